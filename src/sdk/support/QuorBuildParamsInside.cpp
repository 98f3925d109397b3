/*
 * Holds the one process-wide copy of the build values, which the parser writes field by field and
 * QuorBuildParams copies. A parse that stops midway leaves some fields filled, so _loaded, not the
 * fields, tells whether they may be used.
 */
#include "sdk/support/QuorBuildParamsInside.h"

namespace QuorConfigsParser {

std::string QuorBuildParamsInside::bundle;
std::string QuorBuildParamsInside::innerID;
std::string QuorBuildParamsInside::platform;
std::vector<std::string> QuorBuildParamsInside::language;
std::string QuorBuildParamsInside::payment;
bool QuorBuildParamsInside::hasBanner = false;
std::string QuorBuildParamsInside::build_type;
bool QuorBuildParamsInside::_loaded = false;

void QuorBuildParamsInside::Reset() {
    bundle.clear();
    innerID.clear();
    platform.clear();
    language.clear();
    payment.clear();
    hasBanner = false;
    build_type.clear();
    _loaded = false;
}

}  // namespace QuorConfigsParser
