#pragma once

#include <string>
#include <string_view>

#include "platform/text/JsonNode.h"

namespace bs {

// A JSON text parsed into a read-only tree that keeps the members of every object in text order.
// Malformed input never throws: parse() answers false and error() says what and where.
class JsonTree {
public:
    // Deeper nesting is rejected so that no later walk over the tree can exhaust the stack.
    static constexpr int maxDepth = 512;

    JsonTree() = default;

    // Replaces the previous tree. Nodes taken from the previous tree stay valid.
    bool parse(std::string_view text);
    static JsonTree fromText(std::string_view text);

    bool isLoaded() const { return root_.exists(); }
    const std::string& error() const { return error_; }

    // The top value; missing when nothing was parsed successfully.
    JsonNode root() const { return root_; }
    JsonNode operator[](std::string_view key) const { return root_.member(key); }

private:
    JsonNode root_;
    std::string error_;
};

}  // namespace bs
