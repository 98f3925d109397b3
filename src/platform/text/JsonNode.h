#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace bs {

// A read-only view of one value of a JsonTree. It shares ownership of the parsed tree, so it stays
// valid on its own. Looking up what is not there gives a missing node; every read on a missing node or
// on a value of another type gives the fallback, never an exception.
class JsonNode {
public:
    JsonNode() = default;

    bool exists() const { return value_ != nullptr; }
    explicit operator bool() const { return exists(); }

    bool isNull() const;
    bool isBool() const;
    bool isNumber() const;
    bool isInteger() const;  // a number written without fraction or exponent
    bool isString() const;
    bool isArray() const;
    bool isObject() const;

    // Elements of an array or members of an object; 0 for anything else.
    std::size_t size() const;

    JsonNode member(std::string_view key) const;
    JsonNode operator[](std::string_view key) const { return member(key); }
    bool contains(std::string_view key) const;
    JsonNode at(std::size_t index) const;
    JsonNode operator[](std::size_t index) const { return at(index); }

    // Member names of an object, in the order of the text.
    std::vector<std::string> keys() const;
    // Elements of an array, or the member values of an object, in order.
    std::vector<JsonNode> elements() const;

    std::optional<std::string> getString() const;
    std::optional<bool> getBool() const;
    // Integers succeed only when the number is whole and fits the type (2.0 does, 2.5 does not).
    std::optional<std::int32_t> getInt() const;
    std::optional<std::int64_t> getInt64() const;
    std::optional<double> getDouble() const;

    std::string asString(std::string_view fallback = {}) const;
    bool asBool(bool fallback = false) const;
    std::int32_t asInt(std::int32_t fallback = 0) const;
    std::int64_t asInt64(std::int64_t fallback = 0) const;
    double asDouble(double fallback = 0.0) const;
    // A number beyond the range of a float reads as the fallback.
    float asFloat(float fallback = 0.0f) const;

    // The node as JSON text: compact with indent < 0, else pretty-printed. A string keeps its quotes.
    // A missing node prints as the empty string.
    std::string dump(int indent = -1) const;

private:
    friend class JsonTree;
    JsonNode(std::shared_ptr<const void> owner, const void* value);
    JsonNode wrap(const void* value) const;

    std::shared_ptr<const void> owner_;
    const void* value_ = nullptr;
};

}  // namespace bs
