#pragma once

// The one gate through which the screens ask for an interstitial: a request is passed on to the ads
// API only once the current scene has run for DELAY_ON_START seconds of game time (which starts again
// with every scene and stands still while the game is paused) since `delay`.
class InterstitialController {
public:
    static constexpr float DELAY_ON_START = 60.f;
    static float delay;

    static bool isView();
    static void Show();
    // The count starts again from now.
    static void ResetDelay();
};
