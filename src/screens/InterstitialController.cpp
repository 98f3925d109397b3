/*
 * Lets an ad request through only from delay + 60 s of scene time; ResetDelay at 25 s moves that
 * to 85 s.
 */
#include "screens/InterstitialController.h"

#include "platform/core/Time.h"
#include "sdk/bridge/Ad.h"

float InterstitialController::delay = 0.f;

bool InterstitialController::isView() { return bs::Time::timeSinceLevelLoad() >= delay + DELAY_ON_START; }

void InterstitialController::Show() {
    if (isView()) QuorEvents::Ad::Interstitial::Show();
}

void InterstitialController::ResetDelay() { delay = bs::Time::timeSinceLevelLoad(); }
