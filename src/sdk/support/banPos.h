#pragma once

#include <string>

namespace QuorConfigsParser {

// Where the banner sits: x one of "left", "center", "right"; y one of "top", "center", "bottom".
struct banPos {
    std::string x;
    std::string y;

    bool operator==(const banPos&) const = default;
};

}  // namespace QuorConfigsParser
