/*
 * Tells through answer_ whether the internet can be reached, either at once from the script and
 * the network state or later from an HTTP request. Pending requests wait in a list of probes. Each
 * advance() starts a periodic check if one is due, removes the finished probes and then delivers
 * their answers.
 */
#include "DesktopInternetCheck.h"

#include <algorithm>
#include <chrono>
#include <cmath>

#include "platform/core/Log.h"
#include "platform/net/HttpClient.h"
#include "platform/net/Network.h"

namespace bs {
namespace {

bool isWebAddress(const std::string& url) {
    // Eight characters cover the longer of the two prefixes, and lower-casing them lets a scheme
    // in capitals pass.
    std::string head = url.substr(0, 8);
    std::transform(head.begin(), head.end(), head.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return head.rfind("http://", 0) == 0 || head.rfind("https://", 0) == 0;
}

}  // namespace

DesktopInternetCheck::DesktopInternetCheck(DesktopPluginScript::Internet script, Answer answer)
    : script_(std::move(script)), answer_(std::move(answer)) {}

DesktopInternetCheck::~DesktopInternetCheck() {
    for (Probe& p : probes_) p.request.cancel();
}

void DesktopInternetCheck::checkOnce(const std::string& url) { check(url, false); }

void DesktopInternetCheck::start(const std::string& url, int seconds) {
    periodic_ = true;
    periodicUrl_ = url;
    interval_ = std::max(1, seconds);
    untilNext_ = interval_;
    check(url, true);
}

void DesktopInternetCheck::stop() {
    periodic_ = false;
    for (Probe& p : probes_)
        if (p.periodic) p.request.cancel();
    // Removing the cancelled probes at once keeps their results from reaching answer_; one-off
    // probes carry on.
    std::erase_if(probes_, [](const Probe& p) { return p.periodic; });
}

void DesktopInternetCheck::check(const std::string& url, bool periodic) {
    if (script_.offline || Network::internetReachability() == NetworkReachability::NotReachable) {
        answer_(false);
        return;
    }
    const std::string& address = url.empty() ? script_.probeUrl : url;
    // With nothing to probe, the reachability test just passed is the whole answer.
    if (address.empty()) {
        answer_(true);
        return;
    }
    if (!isWebAddress(address)) {
        Log::warning("Desktop plugin: internet check address \"" + address + "\" is not http or https");
        answer_(false);
        return;
    }
    // Checks do not pile probes onto a slow network: a periodic one waits for the last, a one-off one
    // joins a probe of the same address.
    for (Probe& p : probes_) {
        if (periodic && p.periodic) return;
        if (!periodic && !p.periodic && p.url == address) {
            // The joined check still gets its own call of answer_ when the shared probe ends.
            ++p.answers;
            return;
        }
    }
    HttpOptions options;
    // The limit is at least a tenth of a second: a script value of 0 gives 100 milliseconds.
    auto limit = std::chrono::milliseconds(static_cast<long long>(std::max(0.1, script_.probeTimeout) * 1000.0));
    options.connectTimeout = limit;
    options.timeout = limit;
    options.maxRedirects = 3;
    probes_.push_back({HttpClient::getAsync(address, options), address, periodic});
}

void DesktopInternetCheck::advance(double seconds) {
    if (periodic_ && std::isfinite(seconds) && seconds > 0) {
        untilNext_ -= seconds;
        if (untilNext_ <= 0) {
            // Missed periods collapse into one check without losing the rhythm: with an interval
            // of 10 and untilNext_ at -23, fmod gives -3 and the next check is due in 7 seconds.
            // start() keeps the interval at 1 or more, so the divisor is not zero.
            untilNext_ = std::fmod(untilNext_, interval_) + interval_;
            check(periodicUrl_, true);
        }
    }
    // Answers are collected first: an answer may start or stop checks and so change the list.
    std::vector<bool> answers;
    for (auto it = probes_.begin(); it != probes_.end();) {
        if (!it->request.isDone()) {
            ++it;
            continue;
        }
        const HttpResponse& r = it->request.result();
        // The HTTP status is not looked at: a result without a network error counts as connected.
        // A cancelled probe gives no answer.
        if (!r.cancelled) answers.insert(answers.end(), it->answers, !r.isNetworkError());
        it = probes_.erase(it);
    }
    for (bool connected : answers) answer_(connected);
}

}  // namespace bs
