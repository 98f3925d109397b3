/*
 * Parses XML text with pugixml and keeps the tree behind a shared pointer that the element handles
 * copy. A parse either replaces the tree and its root or clears both and fills in the error with a
 * readable position.
 */
#include "platform/text/XmlDocument.h"

#include <algorithm>

#include <pugixml.hpp>

namespace bs {

namespace {

void locate(std::string_view text, std::size_t offset, int& line, int& column) {
    offset = std::min(offset, text.size());
    line = 1;
    std::size_t lineStart = 0;
    for (std::size_t i = 0; i < offset; ++i) {
        if (text[i] == '\n') {
            ++line;
            lineStart = i + 1;
        }
    }
    column = static_cast<int>(offset - lineStart) + 1;
}

}  // namespace

bool XmlDocument::parse(std::string_view text) {
    // A new document for each parse, since handles from the previous one may still share the old
    // tree.
    auto document = std::make_shared<pugi::xml_document>();
    // parse_default keeps whitespace inside text runs and expands the predefined and numeric
    // entities only; DOCTYPE declarations are skipped, never followed.
    pugi::xml_parse_result result =
        document->load_buffer(text.data(), text.size(), pugi::parse_default, pugi::encoding_auto);
    error_ = {};
    if (!result) {
        tree_.reset();
        root_ = nullptr;
        loaded_ = false;
        error_.description = result.description();
        error_.offset = static_cast<std::size_t>(std::max<std::ptrdiff_t>(result.offset, 0));
        locate(text, error_.offset, error_.line, error_.column);
        error_.message = "line " + std::to_string(error_.line) + ", column " + std::to_string(error_.column) +
                         ": " + error_.description;
        return false;
    }
    // The root is read before the move empties the local pointer.
    root_ = document->document_element().internal_object();
    tree_ = std::move(document);
    loaded_ = true;
    return true;
}

XmlDocument XmlDocument::fromText(std::string_view text) {
    XmlDocument document;
    document.parse(text);
    return document;
}

XmlElement XmlDocument::documentElement() const {
    if (root_ == nullptr) return {};
    return XmlElement(tree_, root_);
}

std::vector<XmlElement> XmlDocument::elementsByTagName(std::string_view name) const {
    XmlElement root = documentElement();
    std::vector<XmlElement> result;
    if (!root) return result;
    // The search below the root leaves the root out, so it is tested here, first in document
    // order.
    if (root.name() == name) result.push_back(root);
    std::vector<XmlElement> below = root.elementsByTagName(name);
    result.insert(result.end(), below.begin(), below.end());
    return result;
}

}  // namespace bs
