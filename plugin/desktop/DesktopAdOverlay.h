#pragma once

#include <string>

namespace bs {

enum class DesktopAdKind { Interstitial, RewardedVideo };

const char* desktopAdKindName(DesktopAdKind kind);  // "interstitial", "rewardedVideo"

// The full-screen in-house ad the plugin shows for an interstitial or a rewarded video. The host draws
// it (title, text, the seconds left and, once closable, a close button) and calls close() when the
// player presses that button; the plugin runs the countdown and reports what happened.
//
// An interstitial can be closed once its close button has appeared; a rewarded video can be closed at
// any time, but only one that ran to the end of its countdown earns the reward.
class DesktopAdOverlay {
public:
    DesktopAdOverlay(DesktopAdKind kind, double countdown, double closableAfter, std::string title,
                     std::string text);

    DesktopAdKind kind() const { return kind_; }
    const std::string& title() const { return title_; }
    const std::string& text() const { return text_; }

    // Seconds of the countdown still to run (0 once it has ended).
    double secondsLeft() const;
    bool closable() const;
    bool watchedToEnd() const { return elapsed_ >= countdown_; }

    // The player's close button. False (and nothing happens) while it is not closable or once closed.
    bool close();
    bool isClosed() const { return closed_; }

    // The plugin's clock. Returns true on the one step that finds the countdown over.
    bool advance(double seconds);
    double elapsed() const { return elapsed_; }
    // Seconds since the countdown ended (0 before).
    double secondsOver() const;

private:
    DesktopAdKind kind_;
    double countdown_;
    double closableAfter_;
    std::string title_;
    std::string text_;
    double elapsed_ = 0;
    bool closed_ = false;
    bool ended_ = false;
};

}  // namespace bs
