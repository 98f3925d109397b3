/*
 * Copies the static build values into a new record, so a later Reset or parse does not change a
 * record already handed out. QuorConfigFiles makes one only after _loaded has become true.
 */
#include "sdk/support/QuorBuildParams.h"

#include "sdk/support/QuorBuildParamsInside.h"

namespace QuorConfigsParser {

QuorBuildParams::QuorBuildParams()
    : bundle(QuorBuildParamsInside::bundle),
      innerID(QuorBuildParamsInside::innerID),
      platform(QuorBuildParamsInside::platform),
      language(QuorBuildParamsInside::language),
      payment(QuorBuildParamsInside::payment),
      hasBanner(QuorBuildParamsInside::hasBanner),
      build_type(QuorBuildParamsInside::build_type),
      _loaded(QuorBuildParamsInside::_loaded) {}

}  // namespace QuorConfigsParser
