/*
 * Finds a header by a linear scan in order of arrival, telling an absent header (nullopt) from one
 * with an empty value.
 */
#include "platform/net/HttpResponse.h"

#include <algorithm>
#include <cctype>

namespace bs {

std::optional<std::string> HttpResponse::header(std::string_view name) const {
    auto sameName = [name](const HttpField& field) {
        return std::equal(field.name.begin(), field.name.end(), name.begin(), name.end(), [](char a, char b) {
            // std::tolower is undefined for negative values other than EOF, hence the casts.
            return std::tolower(static_cast<unsigned char>(a)) == std::tolower(static_cast<unsigned char>(b));
        });
    };
    auto it = std::find_if(headers.begin(), headers.end(), sameName);
    if (it == headers.end()) return std::nullopt;
    return it->value;
}

}  // namespace bs
