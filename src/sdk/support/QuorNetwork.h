#pragma once

#include <atomic>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "sdk/support/QuorLogger.h"

namespace QuorUtils {

// Network status and simple HTTP exchanges of the SDK. The operations are static; the component only
// keeps one instance alive across scene loads. GetRequest, FileGetRequest and PostRequest block the
// calling thread for the whole exchange.
class QuorNetwork : public bs::Component {
public:
    // One form field.
    struct UrlParam {
        std::string name;
        std::string value;
    };

    static constexpr std::string_view kUserAgent = "User-Agent=Mozilla/5.0 Firefox/1.0.7";
    static constexpr std::string_view kTextContentType = "application/x-www-form-urlencoded";
    static constexpr int kTextTimeoutMs = 10000;
    static constexpr int kFileTimeoutMs = 300000;
    // The form POST has no limit of its own in the protocol; this one keeps a dead server from blocking for
    // ever.
    static constexpr int kPostTimeoutMs = 60000;

    static bs::Ref<QuorNetwork> Instance;
    static bool printDebug;
    // Set from any thread to stop a running FileGetRequest; cleared after every file download.
    static std::atomic<bool> stopDownload;
    static std::string postRequestResult;
    // Raised when GetRequest meets a web error.
    static bs::Event<> ErrorWebDownload;
    static QuorLogging::QuorLogger quorLogger;

    // Whether the device reports the internet reachable (carrier data network or local area network).
    static bool IsConnected();
    // GET of url + urlParams; the body as text, or empty after a web error (which raises ErrorWebDownload).
    static std::string GetRequest(std::string_view url, std::string_view urlParams);
    // GET of url + urlParams into the file. Empty when stopped (no file is left), else
    // "Downloaded file : " + path. Failures are thrown as std::runtime_error; the file is then left as it
    // was.
    static std::string FileGetRequest(std::string_view url, std::string_view urlParams,
                                      const std::string& filePathToDownload);
    // Form POST, fields in order; the answer text (empty on failure), also kept in postRequestResult.
    static std::string PostRequest(std::string_view url, const std::vector<UrlParam>& urlParams);
    // The same POST as a routine that resumes on later frames until the answer has arrived.
    static bs::Routine PostRequestAsync(std::string url, std::vector<UrlParam> urlParams);
    static void StopDownload();

    void awake() override;
};

}  // namespace QuorUtils
