#pragma once

#include <chrono>
#include <string>
#include <vector>

namespace bs {

// A request header or a form field.
struct HttpField {
    std::string name;
    std::string value;
};

struct HttpOptions {
    // Sent as given. A name or value holding a line break is refused, so a value taken from elsewhere
    // cannot add headers of its own.
    std::vector<HttpField> headers;
    // Zero means no limit. The total limit covers the whole exchange, body included.
    std::chrono::milliseconds connectTimeout{30000};
    std::chrono::milliseconds timeout{0};
    // Redirects followed before the request fails; 0 returns the redirect response itself.
    int maxRedirects = 10;
};

}  // namespace bs
