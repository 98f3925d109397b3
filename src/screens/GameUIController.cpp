/*
 * Reacts to match state changes by bringing up the backdrop and the matching panel, and asks for
 * an ad at once or after a delay. State changes and ad closings arrive as events while the
 * component is enabled; button presses arrive by name through receiveMessage, which routes them to
 * the matching action. The panels and the backdrop are each tested before use, so a scene that
 * lacks one still runs the rest of the reaction.
 */
#include "screens/GameUIController.h"

#include "platform/core/Fields.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "screens/BlackBack.h"
#include "screens/ClickSound.h"
#include "screens/InterstitialController.h"
#include "screens/ScreenMessages.h"
#include "sdk/bridge/Ad.h"
#include "services/CustomLevelLoader.h"

bs::Event<> GameUIController::OnNoInternet;

void GameUIController::fields(bs::FieldVisitor& v) {
    v.field("pausePanel", pausePanel);
    v.field("winPanel", winPanel);
    v.field("losePanel", losePanel);
}

void GameUIController::onEnable() {
    StateGame::OnNewState.subscribe(this, &GameUIController::OnNewState);
    QuorEvents::Ad::Interstitial::Closed.subscribe(this, &GameUIController::OnInterstitialClosed);
}

void GameUIController::onDisable() {
    StateGame::OnNewState.unsubscribe(this, &GameUIController::OnNewState);
    QuorEvents::Ad::Interstitial::Closed.unsubscribe(this, &GameUIController::OnInterstitialClosed);
}

// The result tells the caller whether the name was handled; the argument is ignored.
bool GameUIController::receiveMessage(std::string_view method, const std::string&) {
    if (method == "OnReturn") OnReturn();
    else if (method == "OnRestart") OnRestart();
    else if (method == "OnMenu") OnMenu();
    else if (method == "OnSound") OnSound();
    else if (method == "OnPrivacy") OnPrivacy();
    else return false;
    return true;
}

void GameUIController::OnNewState(StateGame::Stats newState) {
    auto backdropOn = [] {
        if (BlackBack::Instance) BlackBack::Instance->OnActive(true);
    };
    switch (newState) {
        case StateGame::Stats::Game: break;
        case StateGame::Stats::Pause:
            InterstitialController::Show();
            backdropOn();
            if (pausePanel) pausePanel->setActive(true);
            playClickSound();
            break;
        case StateGame::Stats::Lose:
            startRoutine(DelayedInterstitial());
            backdropOn();
            if (losePanel) losePanel->setActive(true);
            break;
        case StateGame::Stats::Win:
            // The backdrop comes up at once, while the ad request and the win panel each wait 0.5
            // s in their own routine, the ad's started first.
            startRoutine(DelayedInterstitial());
            backdropOn();
            startRoutine(DelayedWinPanel());
            break;
    }
}

// The wait counts real time, so a time scale of 0 does not hold it up.
bs::Routine GameUIController::DelayedInterstitial() {
    co_await bs::Wait::realSeconds(kPanelDelay);
    InterstitialController::Show();
}

bs::Routine GameUIController::DelayedWinPanel() {
    co_await bs::Wait::realSeconds(kPanelDelay);
    // Tested after the wait, since the panel may have gone during those 0.5 s.
    if (winPanel) winPanel->setActive(true);
}

// The ad's pause keeps the time scale the game had before it; when that was a running battle and the
// pause panel is up, the battle would go on behind the panel. It stays paused until the player returns.
void GameUIController::OnInterstitialClosed() {
    // Outside Pause the time scale is left as it is, and a scale already at 0 needs no write.
    if (StateGame::CurrentState == StateGame::Stats::Pause && bs::Time::timeScale() > 0.f) bs::Time::setTimeScale(0.f);
}

// Clears the overlay only: neither the match state nor the time scale is set here.
void GameUIController::OnReturn() {
    if (BlackBack::Instance) BlackBack::Instance->OnActive(false);
    if (pausePanel) pausePanel->setActive(false);
    playClickSound();
}

void GameUIController::OnRestart() {
    CustomLevelLoader::LoadLevel("Game");
    playClickSound();
}

void GameUIController::OnMenu() {
    CustomLevelLoader::LoadLevel("Menu");
    playClickSound();
}

void GameUIController::OnSound() {
    bs::Log::error("OnSound");
    playClickSound();
}

void GameUIController::OnPrivacy() {
    bs::Log::error("OnPrivacy");
    openPrivacyOrRaise(OnNoInternet);
    playClickSound();
}
