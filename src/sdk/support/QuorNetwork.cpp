/*
 * Sends HTTP requests with a time limit per kind of operation and reduces each answer to a string.
 * The static operations build their options and form fields with the local helpers, then hand over
 * to bs::HttpClient. They report failure differently: GetRequest raises an event, FileGetRequest
 * throws, and the two POST variants yield empty text. A file download polls the shared atomic
 * stopDownload and clears it at the end, while both POST variants overwrite the shared
 * postRequestResult.
 */
#include "sdk/support/QuorNetwork.h"

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <stdexcept>
#include <system_error>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/net/HttpClient.h"
#include "platform/net/Network.h"

namespace QuorUtils {

bs::Ref<QuorNetwork> QuorNetwork::Instance;
bool QuorNetwork::printDebug = false;
std::atomic<bool> QuorNetwork::stopDownload{false};
std::string QuorNetwork::postRequestResult;
bs::Event<> QuorNetwork::ErrorWebDownload;
QuorLogging::QuorLogger QuorNetwork::quorLogger = QuorLogging::QuorLogger::GetInstance("QuorNetwork: ");

namespace {

// The connect timeout is capped by the total one, so a short total limit is not exceeded by
// connecting alone.
bs::HttpOptions options(int totalMs, bool textContentType) {
    bs::HttpOptions o;
    o.headers.push_back({"User-Agent", std::string(QuorNetwork::kUserAgent)});
    if (textContentType) o.headers.push_back({"Content-Type", std::string(QuorNetwork::kTextContentType)});
    o.timeout = std::chrono::milliseconds(totalMs);
    o.connectTimeout = std::min(o.connectTimeout, o.timeout);
    return o;
}

std::vector<bs::HttpField> form(const std::vector<QuorNetwork::UrlParam>& params) {
    std::vector<bs::HttpField> fields;
    fields.reserve(params.size());
    for (const QuorNetwork::UrlParam& p : params) fields.push_back({p.name, p.value});
    return fields;
}

// A failed exchange and a successful one with an empty body give the same result, so callers
// cannot tell them apart.
std::string answerText(const bs::HttpResponse& response) {
    return response.ok() ? response.body : std::string();
}

}  // namespace

bool QuorNetwork::IsConnected() {
    return bs::Network::internetReachability() != bs::NetworkReachability::NotReachable;
}

std::string QuorNetwork::GetRequest(std::string_view url, std::string_view urlParams) {
    const std::string target = std::string(url) + std::string(urlParams);
    if (printDebug) bs::Log::warning("Request to send : GET " + target);
    const bs::HttpResponse response = bs::HttpClient::get(target, options(kTextTimeoutMs, true));
    if (!response.ok()) {
        ErrorWebDownload.raise();
        return {};
    }
    return response.body;
}

std::string QuorNetwork::FileGetRequest(std::string_view url, std::string_view urlParams,
                                        const std::string& filePathToDownload) {
    const std::string target = std::string(url) + std::string(urlParams);
    if (printDebug) bs::Log::warning("Request to get files : GET " + target);
    // Once the flag is set the exchange ends: the result no longer depends on the rest of the body.
    const bs::HttpResponse response =
        bs::HttpClient::download(target, filePathToDownload, options(kFileTimeoutMs, false),
                                 [](const bs::HttpProgress&) { return !stopDownload.load(); });
    // Reads and clears the flag in one atomic step, so the next download starts unstopped. It is
    // tested before response.ok(), which makes a stop return empty text instead of throwing,
    // whatever status the cut-off exchange has. A stop that arrives after the last progress call
    // also lands here and removes the finished file.
    const bool stopped = stopDownload.exchange(false);
    if (stopped) {
        std::error_code ignored;
        std::filesystem::remove(filePathToDownload, ignored);
        return {};
    }
    if (!response.ok()) throw std::runtime_error("Download of " + target + " failed: " + response.error);
    return "Downloaded file : " + filePathToDownload;
}

std::string QuorNetwork::PostRequest(std::string_view url, const std::vector<UrlParam>& urlParams) {
    const bs::HttpResponse response =
        bs::HttpClient::postForm(url, form(urlParams), options(kPostTimeoutMs, false));
    const std::string text = answerText(response);
    if (printDebug) quorLogger.Log("Auth result : " + text);
    postRequestResult = text;
    return text;
}

// Both parameters are taken by value so that the coroutine frame owns them; references could
// dangle once the caller has returned. The request lives in the frame too, which keeps the
// lambda's reference valid while suspended.
bs::Routine QuorNetwork::PostRequestAsync(std::string url, std::vector<UrlParam> urlParams) {
    bs::HttpRequest request =
        bs::HttpClient::postFormAsync(url, form(urlParams), options(kPostTimeoutMs, false));
    // A named awaiter: g++ 12 may destroy temporaries of a co_await expression twice.
    bs::WaitAwaiter answered = bs::Wait::until([&request] { return request.isDone(); });
    co_await answered;
    const std::string text = answerText(request.wait());
    if (printDebug) quorLogger.Log("Auth result : " + text);
    postRequestResult = text;
}

void QuorNetwork::StopDownload() {
    stopDownload = true;
}

void QuorNetwork::awake() {
    // A duplicate returns before touching stopDownload, so its arrival does not cancel a pending
    // stop.
    if (Instance && Instance.get() != this) {
        bs::destroy(gameObject());
        return;
    }
    Instance = this;
    bs::Engine::current().dontDestroyOnLoad(gameObject());
    stopDownload = false;
}

}  // namespace QuorUtils
