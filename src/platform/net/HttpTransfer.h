#pragma once

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "platform/net/HttpOptions.h"
#include "platform/net/HttpProgress.h"
#include "platform/net/HttpResponse.h"

namespace bs {

// One exchange over libcurl, run on the calling thread. HttpClient and HttpRequest are built on it.
class HttpTransfer {
public:
    enum class Method { Get, PostForm };

    struct Request {
        Method method = Method::Get;
        std::string url;
        std::vector<HttpField> form;
        HttpOptions options;
        // When set, the body is streamed into this file instead of the response.
        std::filesystem::path outputFile;
    };

    // Called on the transferring thread, often, also while nothing arrives; false stops the exchange.
    using ProgressFunction = std::function<bool(const HttpProgress&)>;

    static HttpResponse perform(const Request& request, const ProgressFunction& onProgress);
};

}  // namespace bs
