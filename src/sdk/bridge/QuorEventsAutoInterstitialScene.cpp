/*
 * Builds or refreshes the list of scenes that may bring an automatic interstitial, using the scene
 * names held by the project information: one path fills in a list that is missing, the other
 * recomputes the skip flags of an existing one in place.
 */
#include <algorithm>

#include "sdk/bridge/QuorEvents.h"
#include "sdk/support/QuorProjectInfoInside.h"

namespace QuorEvents {

QuorEvents::AutoInterstitialScene::ListRef QuorEvents::AutoInterstitialScene::UpdateList(ListRef source,
                                                                                         bool fromInspector) {
    const std::shared_ptr<std::vector<std::string>>& names =
        QuorConfigsParser::QuorProjectInfoInside::autoInterstitialScenes;
    if (!fromInspector) {
        if (source) return source;
        auto built = std::make_shared<List>();
        if (names)
            for (const std::string& name : *names) built->emplace_back(name, false);
        return built;
    }
    ListRef list = source ? source : std::make_shared<List>();
    // Without project names the flags stay as they were. With names "A" and "B", an entry "C" gets
    // skip = true and an entry "A" gets false, whatever they held before.
    if (names)
        for (AutoInterstitialScene& entry : *list)
            entry.skip = std::find(names->begin(), names->end(), entry.name) == names->end();
    return list;
}

}  // namespace QuorEvents
