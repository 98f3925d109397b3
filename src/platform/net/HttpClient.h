#pragma once

#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/net/HttpOptions.h"
#include "platform/net/HttpProgress.h"
#include "platform/net/HttpRequest.h"
#include "platform/net/HttpResponse.h"

namespace bs {

// HTTP over libcurl for http://, https:// and file:// addresses; any other scheme is refused, and
// redirects may lead only to http or https. Server certificates are always verified.
//
// The blocking calls run on the calling thread and call `onProgress` there; it answers false to stop.
// The asynchronous calls run on a worker thread and are polled through the returned HttpRequest.
class HttpClient {
public:
    using ProgressCallback = std::function<bool(const HttpProgress&)>;

    static HttpResponse get(std::string_view url, const HttpOptions& options = {},
                            const ProgressCallback& onProgress = {});
    // The fields are sent url-encoded (application/x-www-form-urlencoded), in order.
    static HttpResponse postForm(std::string_view url, const std::vector<HttpField>& fields,
                                 const HttpOptions& options = {}, const ProgressCallback& onProgress = {});
    // Streams the body to `file` in 256 KiB blocks. The file appears only when the exchange succeeded;
    // on failure or when stopped, what was there before is left untouched.
    static HttpResponse download(std::string_view url, const std::filesystem::path& file,
                                 const HttpOptions& options = {}, const ProgressCallback& onProgress = {});

    static HttpRequest getAsync(std::string_view url, HttpOptions options = {});
    static HttpRequest postFormAsync(std::string_view url, std::vector<HttpField> fields,
                                     HttpOptions options = {});
    static HttpRequest downloadAsync(std::string_view url, std::filesystem::path file,
                                     HttpOptions options = {});

    // "file://" plus the absolute path, escaped so that any file name survives.
    static std::string fileUrl(const std::filesystem::path& path);
    static std::string encodeForm(const std::vector<HttpField>& fields);
    static std::string urlEncode(std::string_view text);
};

}  // namespace bs
