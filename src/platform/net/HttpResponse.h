#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/net/HttpOptions.h"

namespace bs {

// The outcome of one exchange. A transport failure carries libcurl's code and text (28 for a time-out,
// 7 for a refused connection); an answer with an error status carries the status, the body and the
// status line as its error text.
struct HttpResponse {
    int curlCode = 0;
    std::string error;
    long status = 0;                 // 0 for file:// addresses, which have no status
    std::vector<HttpField> headers;  // of the final response, after redirects
    std::string body;                // empty when the body went to a file
    std::string effectiveUrl;
    std::uint64_t bytesReceived = 0;
    bool cancelled = false;

    bool ok() const { return curlCode == 0 && (status == 0 || (status >= 200 && status < 300)); }
    bool isNetworkError() const { return curlCode != 0; }
    bool isHttpError() const { return curlCode == 0 && status >= 400; }

    // The first header of that name, compared without regard to case.
    std::optional<std::string> header(std::string_view name) const;

    const std::string& text() const { return body; }
    std::span<const std::byte> bytes() const { return std::as_bytes(std::span(body.data(), body.size())); }
};

}  // namespace bs
