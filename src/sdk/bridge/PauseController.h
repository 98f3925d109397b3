#pragma once

#include "platform/core/Component.h"
#include "platform/core/Routine.h"

namespace QuorEvents {

// Freezes the game (time scale 0, audio paused) while an interstitial is on screen and restores it
// when the interstitial closes, also across scene loads. Used only through its static members.
class PauseController : public bs::Component {
public:
    // An interstitial is on screen; keep the game paused.
    static bool needToPause;
    static bool previousAudioListenerPauseState;
    static float previousTimeScale;

    // Joins the interstitial's impression (pause) and close (resume); a second call adds nothing.
    static void Init();
    static void PauseApp();
    static void ResumeApp();
    // Once a frame while needToPause is set: pauses again when something restarted time. Started by
    // the SDK core on its object after a scene load.
    static bs::Routine SetPauseIfNecessery();

    // Leaves the events and goes back to the initial values. For tests and restarts.
    static void reset();
};

}  // namespace QuorEvents
