#pragma once

#include <string>
#include <string_view>

#include "battle/StateGame.h"
#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/core/Ref.h"

// The battle's overlays: the pause, lose and win panels over the backdrop, shown as the match state
// changes, and their buttons ("OnReturn", "OnRestart", "OnMenu", "OnSound", "OnPrivacy"). Pause, lose
// and win are the interstitial placements: pause asks at once, lose and win 0.5 s of real time later.
class GameUIController : public bs::Component {
public:
    static constexpr float kPanelDelay = 0.5f;  // seconds of real time
    static bs::Event<> OnNoInternet;

    bs::Ref<bs::GameObject> pausePanel;
    bs::Ref<bs::GameObject> winPanel;
    bs::Ref<bs::GameObject> losePanel;

    void fields(bs::FieldVisitor& v) override;
    void onEnable() override;
    void onDisable() override;
    bool receiveMessage(std::string_view method, const std::string& argument) override;

    void OnNewState(StateGame::Stats newState);
    void OnReturn();
    void OnRestart();
    void OnMenu();
    void OnSound();
    void OnPrivacy();

private:
    bs::Routine DelayedInterstitial();
    bs::Routine DelayedWinPanel();
    void OnInterstitialClosed();
};
