/*
 * Runs the start-up status sequence and decides whether a start popup may be offered.
 * SetStatusInside resets the position, and NextStatus announces a status and starts a timer that
 * calls NextStatus again, until the list ends. A loaded interstitial sets adsLoaded and
 * TokenCancel, which wakes the timer at its next step and changes how the rest is played. The
 * state is static, so there is one sequence at a time.
 */
#include "platform/core/Random.h"
#include "platform/storage/Settings.h"
#include "sdk/bridge/NativeBridge.h"
#include "sdk/bridge/QuorEvents.h"
#include "sdk/support/QuorNetwork.h"

namespace QuorEvents {

void QuorEvents::SetStatusInside(std::vector<std::string> _statuses, bool isProcess) {
    if (statusTimer_.running()) {
        stopRoutine(statusTimer_);
        // The stopped timer no longer reaches its own reset, so its elapsed time and a pending
        // cancel would leak into the first status of the new sequence.
        acum = 0;
        TokenCancel = false;
    }
    statuses = std::move(_statuses);
    isProcessStatus = isProcess;
    indexStatus = -1;
    adsLoaded = false;
    NextStatus();
}

void QuorEvents::NextStatus() {
    const int count = statuses ? static_cast<int>(statuses->size()) : 0;
    // With an interstitial loaded, a process sequence still shows its remaining statuses but with
    // short waits; another sequence jumps past the end and finishes in this call.
    if (adsLoaded) {
        if (isProcessStatus)
            fastChange = true;
        else
            indexStatus = count;
    }
    ++indexStatus;
    if (indexStatus >= count) {
        InterstitialLoadedEvent.unsubscribe(this, &QuorEvents::interstitialLoadedEvent);
        InterstitialFailedEvent.unsubscribe(this, &QuorEvents::interstitialFailedEvent);
        NativeBridge::RemoveInterstitialListener();
        EndShowStatus.raise();
        if (adsLoaded) {
            bs::Settings::setInt(NAME_LAST_STARTUP_DAY, localDayOfYear());
            bs::Settings::save();
            shown = true;
        }
        firstShow = true;
        return;
    }
    // An empty or missing list has already finished above, so count is not zero here. With
    // ALL_TIME 10 and 4 statuses, a is 2.5, the wait lies between 1.25 and 2.5 seconds, and the
    // value sent with the status lies between 1.5 and 0.75.
    const float a = static_cast<float>(ALL_TIME) / static_cast<float>(count);
    float d = bs::Random::range(a * 0.5f, a);
    if (fastChange) d = static_cast<float>(bs::Random::range(2, 4));
    if (indexStatus != 0)
        ChangeStatus.raise((*statuses)[static_cast<std::size_t>(indexStatus)], (a * 0.75f) / d);
    if (!alive() || !gameObject().activeInHierarchy()) {
        quorLogger.LogError("The status sequence stopped: its object is inactive");
        return;
    }
    statusTimer_ = startRoutine(StatusTimer(d, [this] { NextStatus(); }));
}

bs::Routine QuorEvents::StatusTimer(float interval, std::function<void()> callback) {
    for (;;) {
        if (acum >= interval || TokenCancel) {
            // Both are cleared before the callback because it may start the next timer, which
            // counts on the same variables.
            acum = 0;
            TokenCancel = false;
            callback();
            co_return;
        }
        acum += deltaInterval;
        co_await bs::Wait::seconds(deltaInterval);
    }
}

void QuorEvents::interstitialLoadedEvent() {
    quorLogger.Log("interstitialLoadedEvent");
    adsLoaded = true;
    TokenCancel = true;
}

void QuorEvents::interstitialFailedEvent() {}

bool QuorEvents::isShowStartPopup() {
    if (!Instance) return false;
    try {
        if (firstShow) return false;
        // Registered before the other conditions are tested, so ListenerReady, the answer of
        // isShowExitPopup, is refreshed even when no start popup is due.
        ListenerReady = NativeBridge::SetInterstitialListener(currentObjectName);
        if (shown || !QuorUtils::QuorNetwork::IsConnected() || !ListenerReady) return false;
        if (bs::Settings::getInt(NAME_LAST_STARTUP_DAY, -1) != localDayOfYear()) return true;
        // The stored day is today, so remembering it in shown spares later calls the settings
        // lookup. The default of -1 matches no day of the year.
        shown = true;
        return false;
    } catch (const std::exception& e) {
        quorLogger.LogError(std::string("isShowStartPopup Error. Message: ") + e.what());
        return false;
    }
}

bool QuorEvents::isShowExitPopup() {
    return ListenerReady;
}

}  // namespace QuorEvents
