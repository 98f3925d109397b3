#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/text/XmlElement.h"

namespace bs {

// An XML text parsed into a read-only tree. Malformed input never throws: parse() answers false and
// error() says what went wrong and where. External entities are never loaded.
class XmlDocument {
public:
    struct Error {
        std::string message;  // "line 3, column 7: Start-end tags mismatch"
        std::string description;
        std::size_t offset = 0;  // byte offset into the text
        int line = 0;            // 1-based
        int column = 0;          // 1-based, in bytes
    };

    XmlDocument() = default;

    // Replaces the previous tree. Handles taken from the previous tree stay valid.
    bool parse(std::string_view text);
    static XmlDocument fromText(std::string_view text);

    bool isLoaded() const { return loaded_; }
    const Error& error() const { return error_; }

    // The root element; null when nothing was parsed successfully.
    XmlElement documentElement() const;
    // Every element with the name, the document element included, in document order.
    std::vector<XmlElement> elementsByTagName(std::string_view name) const;

private:
    std::shared_ptr<const void> tree_;
    pugi::xml_node_struct* root_ = nullptr;
    bool loaded_ = false;
    Error error_;
};

}  // namespace bs
