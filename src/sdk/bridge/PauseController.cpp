/*
 * Pauses time and sound on an interstitial's impression and restores them when it closes. The
 * static fields carry the remembered values from PauseApp to ResumeApp, and needToPause tells the
 * per-frame routine when to stop.
 */
#include "sdk/bridge/PauseController.h"

#include "platform/audio/AudioListener.h"
#include "platform/core/Time.h"
#include "sdk/bridge/Ad.h"

namespace QuorEvents {
namespace {

constexpr int kPauseTag = 0;
constexpr int kResumeTag = 1;
// Only its address matters, as the subscription key; the tags tell the two handlers apart.
const int kOwner = 0;

}  // namespace

bool PauseController::needToPause = false;
bool PauseController::previousAudioListenerPauseState = false;
float PauseController::previousTimeScale = 1;

void PauseController::Init() {
    Ad::Interstitial::Impression.unsubscribe(&kOwner, kPauseTag);
    Ad::Interstitial::Closed.unsubscribe(&kOwner, kResumeTag);
    Ad::Interstitial::Impression.subscribe(&kOwner, kPauseTag, [] { PauseApp(); });
    Ad::Interstitial::Closed.subscribe(&kOwner, kResumeTag, [] { ResumeApp(); });
}

void PauseController::PauseApp() {
    // Set first, since SetPauseIfNecessery runs only while this holds.
    needToPause = true;
    // A second pause while already paused keeps the values remembered by the first.
    if (bs::Time::timeScale() > 0) previousTimeScale = bs::Time::timeScale();
    if (!bs::AudioListener::pause()) previousAudioListenerPauseState = false;
    // The current values have to be read above before these two writes replace them.
    bs::Time::setTimeScale(0);
    bs::AudioListener::setPause(true);
}

void PauseController::ResumeApp() {
    needToPause = false;
    bs::Time::setTimeScale(previousTimeScale);
    bs::AudioListener::setPause(previousAudioListenerPauseState);
}

bs::Routine PauseController::SetPauseIfNecessery() {
    while (needToPause) {
        // If the game sets 0.5 during the ad, PauseApp remembers 0.5 and returns the scale to 0,
        // so closing the ad resumes at 0.5.
        if (bs::Time::timeScale() > 0) PauseApp();
        auto next = bs::Wait::nextFrame();
        co_await next;
    }
}

void PauseController::reset() {
    Ad::Interstitial::Impression.unsubscribe(&kOwner, kPauseTag);
    Ad::Interstitial::Closed.unsubscribe(&kOwner, kResumeTag);
    needToPause = false;
    previousAudioListenerPauseState = false;
    previousTimeScale = 1;
}

}  // namespace QuorEvents
