/*
 * Answers queries on one element by wrapping its raw pugixml pointer in a temporary node. Found
 * elements are wrapped with the same owner, so any of them keeps the tree alive. The two searches
 * over descendants share one iterative walk, while the child queries go along the siblings. Null
 * handles need little special care because pugixml answers calls on an empty node with empty
 * results.
 */
#include "platform/text/XmlElement.h"

#include <pugixml.hpp>

namespace bs {

namespace {

// The type is tested as well because processing instructions also have names.
bool hasName(const pugi::xml_node& node, std::string_view name) {
    return node.type() == pugi::node_element && std::string_view(node.name()) == name;
}

// The next node in document order below `top`, without recursion: deep documents must not exhaust the
// stack.
pugi::xml_node nextInSubtree(const pugi::xml_node& node, const pugi::xml_node& top) {
    // Goes down first, then to the next sibling, then up until an ancestor has one. In
    // <t><a><b/></a><c/></t> with t as top, the walk from a gives b, then c by way of a, then
    // ends.
    if (pugi::xml_node child = node.first_child()) return child;
    pugi::xml_node current = node;
    // Stopping at top before asking for its sibling keeps the walk from leaving the subtree.
    while (current && current != top) {
        if (pugi::xml_node sibling = current.next_sibling()) return sibling;
        current = current.parent();
    }
    return {};
}

}  // namespace

XmlElement::XmlElement(std::shared_ptr<const void> owner, pugi::xml_node_struct* node)
    : owner_(std::move(owner)), node_(node) {}

XmlElement XmlElement::wrap(pugi::xml_node_struct* node) const {
    if (node == nullptr) return {};
    return XmlElement(owner_, node);
}

std::string XmlElement::name() const {
    return pugi::xml_node(node_).name();
}

bool XmlElement::hasAttribute(std::string_view name) const {
    return attribute(name).has_value();
}

// A linear scan in which the first match wins if a name is repeated. An attribute with an empty
// value gives an empty string, an absent one gives nothing; attributeOr() therefore uses its
// fallback just for the absent one.
std::optional<std::string> XmlElement::attribute(std::string_view name) const {
    for (pugi::xml_attribute a : pugi::xml_node(node_).attributes()) {
        if (std::string_view(a.name()) == name) return std::string(a.value());
    }
    return std::nullopt;
}

std::string XmlElement::attributeOr(std::string_view name, std::string_view fallback) const {
    std::optional<std::string> value = attribute(name);
    return value ? *value : std::string(fallback);
}

std::vector<std::pair<std::string, std::string>> XmlElement::attributes() const {
    std::vector<std::pair<std::string, std::string>> result;
    for (pugi::xml_attribute a : pugi::xml_node(node_).attributes()) result.emplace_back(a.name(), a.value());
    return result;
}

std::string XmlElement::innerText() const {
    std::string text;
    pugi::xml_node top(node_);
    if (!top) return text;
    for (pugi::xml_node n = top.first_child(); n; n = nextInSubtree(n, top)) {
        // For <p>a<b>c</b>d</p> this gathers "acd". Text made up of whitespace alone between tags
        // is missing, since parse_default does not put it in the tree.
        if (n.type() == pugi::node_pcdata || n.type() == pugi::node_cdata) text += n.value();
    }
    return text;
}

std::vector<XmlElement> XmlElement::children() const {
    std::vector<XmlElement> result;
    for (pugi::xml_node n : pugi::xml_node(node_).children()) {
        if (n.type() == pugi::node_element) result.push_back(wrap(n.internal_object()));
    }
    return result;
}

std::vector<XmlElement> XmlElement::children(std::string_view name) const {
    std::vector<XmlElement> result;
    for (pugi::xml_node n : pugi::xml_node(node_).children()) {
        if (hasName(n, name)) result.push_back(wrap(n.internal_object()));
    }
    return result;
}

XmlElement XmlElement::firstChild(std::string_view name) const {
    for (pugi::xml_node n = pugi::xml_node(node_).first_child(); n; n = n.next_sibling()) {
        if (hasName(n, name)) return wrap(n.internal_object());
    }
    return {};
}

XmlElement XmlElement::lastChild(std::string_view name) const {
    // Walks backwards from the last child, so the first match met is the last in document order.
    for (pugi::xml_node n = pugi::xml_node(node_).last_child(); n; n = n.previous_sibling()) {
        if (hasName(n, name)) return wrap(n.internal_object());
    }
    return {};
}

bool XmlElement::hasChildElements() const {
    for (pugi::xml_node n : pugi::xml_node(node_).children()) {
        if (n.type() == pugi::node_element) return true;
    }
    return false;
}

std::vector<XmlElement> XmlElement::elementsByTagName(std::string_view name) const {
    std::vector<XmlElement> result;
    pugi::xml_node top(node_);
    if (!top) return result;
    // The walk also goes into elements that match, so a match nested in another match is listed
    // after it.
    for (pugi::xml_node n = top.first_child(); n; n = nextInSubtree(n, top)) {
        if (hasName(n, name)) result.push_back(wrap(n.internal_object()));
    }
    return result;
}

XmlElement XmlElement::parent() const {
    pugi::xml_node p = pugi::xml_node(node_).parent();
    // The parent of the document element is the document node, which is not an element, so the
    // climb ends there with a null handle.
    if (p.type() != pugi::node_element) return {};
    return wrap(p.internal_object());
}

}  // namespace bs
