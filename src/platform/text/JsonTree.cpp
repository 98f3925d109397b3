/*
 * Turns JSON text into a shared nlohmann tree and hands out its top value as a node that owns the
 * tree. Exceptions from the parser and from the depth check end inside parse(), which turns them
 * into the error text.
 */
#include "platform/text/JsonTree.h"

#include <memory>
#include <stdexcept>

#include <nlohmann/json.hpp>

namespace bs {

namespace {

using Json = nlohmann::ordered_json;

struct TooDeep : std::runtime_error {
    TooDeep() : std::runtime_error("nesting deeper than " + std::to_string(JsonTree::maxDepth) + " levels") {}
};

// nlohmann's messages start with an internal tag ("[json.exception.parse_error.101] ") that tells a
// reader nothing.
std::string withoutTag(const char* what) {
    std::string message(what);
    if (message.rfind("[json.exception.", 0) == 0) {
        std::size_t end = message.find("] ");
        if (end != std::string::npos) message.erase(0, end + 2);
    }
    return message;
}

}  // namespace

bool JsonTree::parse(std::string_view text) {
    error_.clear();
    root_ = {};
    auto limitDepth = [](int depth, Json::parse_event_t event, Json&) {
        if ((event == Json::parse_event_t::object_start || event == Json::parse_event_t::array_start) &&
            depth >= maxDepth) {
            // Depth counts from 0 at the outermost bracket, so 512 nested levels pass and the
            // 513th throws. Returning false would merely drop the value and parse on.
            throw TooDeep();
        }
        return true;
    };
    try {
        auto tree = std::make_shared<Json>(Json::parse(text.begin(), text.end(), limitDepth));
        // Taken before the move below, which leaves the local pointer empty.
        const void* top = tree.get();
        root_ = JsonNode(std::move(tree), top);
        return true;
    } catch (const Json::exception& e) {
        error_ = withoutTag(e.what());
    } catch (const std::exception& e) {
        error_ = e.what();
    }
    return false;
}

JsonTree JsonTree::fromText(std::string_view text) {
    JsonTree tree;
    tree.parse(text);
    return tree;
}

}  // namespace bs
