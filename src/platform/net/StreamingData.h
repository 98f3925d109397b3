#pragma once

#include <string>
#include <string_view>

#include "platform/net/HttpOptions.h"
#include "platform/net/HttpRequest.h"

namespace bs {

// The app's read-only streaming data. Its folder is a file-system path, or a locator ("file://...",
// "http://...") when the data lives inside a package; a location holding "://" is fetched through the
// HTTP client, anything else is read from the file system.
class StreamingData {
public:
    struct ReadResult {
        bool ok = false;
        std::string data;
        std::string error;
    };

    // Application::streamingAssetsPath() unless set.
    static std::string path();
    static void setPath(std::string path);
    static void resetPath();

    // Joins with a single "/" whatever the base is.
    static std::string combine(std::string_view base, std::string_view name);
    static std::string locate(std::string_view name) { return combine(path(), name); }

    static bool isLocator(std::string_view location) {
        return location.find("://") != std::string_view::npos;
    }

    // Blocking read of the whole content.
    static ReadResult read(std::string_view location, const HttpOptions& options = {});
    static ReadResult readFile(std::string_view path);
    // Runs on a worker thread; a plain path is read through its file:// address.
    static HttpRequest readAsync(std::string_view location, HttpOptions options = {});
    static ReadResult toReadResult(const HttpResponse& response);
};

}  // namespace bs
