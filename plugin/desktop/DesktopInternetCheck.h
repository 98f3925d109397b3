#pragma once

#include <functional>
#include <string>
#include <vector>

#include "DesktopPluginScript.h"
#include "platform/net/HttpRequest.h"

namespace bs {

// Connectivity checks as the plugin performs them: the device's reachability first, then, when an
// address is given (or the script names one), an HTTP probe with a time limit on a worker thread that
// the plugin polls on its step, so the main thread never waits. Any HTTP answer counts as connected; a
// transport failure or time-out does not. Only http and https addresses are probed.
class DesktopInternetCheck {
public:
    using Answer = std::function<void(bool connected)>;

    DesktopInternetCheck(DesktopPluginScript::Internet script, Answer answer);
    ~DesktopInternetCheck();

    // Checks of an address already being probed wait for that probe instead of starting another.
    void checkOnce(const std::string& url);
    // One check at once, then one every `seconds` (at least 1) until stop(). Starting again replaces
    // the address and interval.
    void start(const std::string& url, int seconds);
    // Ends the periodic checks; a probe of theirs still running is dropped unanswered.
    void stop();
    bool isChecking() const { return periodic_; }
    double interval() const { return interval_; }
    std::size_t probesRunning() const { return probes_.size(); }

    void advance(double seconds);

private:
    struct Probe {
        HttpRequest request;
        std::string url;
        bool periodic = false;
        int answers = 1;  // one-off checks of the same address share one probe, each still answered
    };
    void check(const std::string& url, bool periodic);

    DesktopPluginScript::Internet script_;
    Answer answer_;
    std::vector<Probe> probes_;
    bool periodic_ = false;
    std::string periodicUrl_;
    double interval_ = 0;
    double untilNext_ = 0;
};

}  // namespace bs
