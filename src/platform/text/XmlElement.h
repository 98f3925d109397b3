#pragma once

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace pugi {
struct xml_node_struct;
}

namespace bs {

// A read-only handle to one element of an XmlDocument. The handle shares ownership of the parsed
// tree, so it stays valid after the document object is gone or has parsed another text. A default
// or "not found" handle is null: every query on it answers empty.
class XmlElement {
public:
    XmlElement() = default;

    bool isNull() const { return node_ == nullptr; }
    explicit operator bool() const { return node_ != nullptr; }

    std::string name() const;

    bool hasAttribute(std::string_view name) const;
    std::optional<std::string> attribute(std::string_view name) const;
    std::string attributeOr(std::string_view name, std::string_view fallback) const;
    std::vector<std::pair<std::string, std::string>> attributes() const;

    // The concatenated character data (text and CDATA) of every descendant, in document order.
    std::string innerText() const;

    // Element children only: text, comments and processing instructions are skipped.
    std::vector<XmlElement> children() const;
    std::vector<XmlElement> children(std::string_view name) const;
    XmlElement firstChild(std::string_view name) const;
    XmlElement lastChild(std::string_view name) const;
    bool hasChildElements() const;

    // Every descendant element (not this one) with the name, in document order.
    std::vector<XmlElement> elementsByTagName(std::string_view name) const;

    XmlElement parent() const;

    friend bool operator==(const XmlElement& a, const XmlElement& b) { return a.node_ == b.node_; }

private:
    friend class XmlDocument;
    XmlElement(std::shared_ptr<const void> owner, pugi::xml_node_struct* node);
    XmlElement wrap(pugi::xml_node_struct* node) const;

    std::shared_ptr<const void> owner_;
    pugi::xml_node_struct* node_ = nullptr;
};

}  // namespace bs
