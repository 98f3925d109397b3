#pragma once

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

// Silences all game audio while an interstitial or a rewarded video is on screen, on every platform. One
// persistent instance; copies in later scenes go away.
class ForcePauseIOS : public bs::Component {
public:
    static bs::Ref<ForcePauseIOS> Instance;

    void awake() override;
    void onEnable() override;
    void onDisable() override;
    void onDestroy() override;

    void InterstitialImpression();
    void InterstitialClosed();
};
