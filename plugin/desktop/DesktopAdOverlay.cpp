/*
 * Runs the clock of one full-screen ad: elapsed time grows with each step until the ad is closed,
 * and the seconds left, the closable state and the time over are derived from it.
 */
#include "DesktopAdOverlay.h"

#include <algorithm>
#include <cmath>

namespace bs {

const char* desktopAdKindName(DesktopAdKind kind) {
    return kind == DesktopAdKind::Interstitial ? "interstitial" : "rewardedVideo";
}

// With a countdown of 5 and a closableAfter of 8, an interstitial becomes closable at 5. The clamp
// uses countdown_, which must therefore stay declared before closableAfter_.
DesktopAdOverlay::DesktopAdOverlay(DesktopAdKind kind, double countdown, double closableAfter, std::string title,
                                   std::string text)
    : kind_(kind),
      countdown_(std::max(0.0, countdown)),
      closableAfter_(kind == DesktopAdKind::RewardedVideo ? 0.0 : std::clamp(closableAfter, 0.0, countdown_)),
      title_(std::move(title)),
      text_(std::move(text)) {}

double DesktopAdOverlay::secondsLeft() const { return std::max(0.0, countdown_ - elapsed_); }

bool DesktopAdOverlay::closable() const { return !closed_ && elapsed_ >= closableAfter_; }

double DesktopAdOverlay::secondsOver() const { return std::max(0.0, elapsed_ - countdown_); }

bool DesktopAdOverlay::close() {
    if (!closable()) return false;
    closed_ = true;
    return true;
}

bool DesktopAdOverlay::advance(double seconds) {
    if (closed_) return false;
    if (std::isfinite(seconds) && seconds > 0) elapsed_ += seconds;
    if (ended_ || elapsed_ < countdown_) return false;
    ended_ = true;
    return true;
}

}  // namespace bs
