/*
 * Reads one value of a parsed JSON tree through an untyped pointer, which keeps the nlohmann types
 * out of the header. The type tests guard the lookups and getters, so a mismatch ends in a missing
 * node or an empty optional before the library could throw. The as... readers add a fallback to
 * those getters. A node found by a lookup carries the same owner as the node it came from, so it
 * keeps the whole tree alive.
 */
#include "platform/text/JsonNode.h"

#include <cmath>
#include <limits>

#include <nlohmann/json.hpp>

namespace bs {

namespace {

using Json = nlohmann::ordered_json;

const Json* asJson(const void* value) {
    return static_cast<const Json*>(value);
}

template <typename Int>
std::optional<Int> wholeNumber(const Json* value) {
    if (value == nullptr) return std::nullopt;
    // The unsigned test has to come first: is_number_integer() is also true for unsigned values,
    // and reading one above the int64 maximum as signed would turn it negative. For int32,
    // 3000000000 exceeds 2147483647 and gives nothing.
    if (value->is_number_unsigned()) {
        auto v = value->get<std::uint64_t>();
        if (v > static_cast<std::uint64_t>(std::numeric_limits<Int>::max())) return std::nullopt;
        return static_cast<Int>(v);
    }
    if (value->is_number_integer()) {
        auto v = value->get<std::int64_t>();
        if (v < std::numeric_limits<Int>::min() || v > std::numeric_limits<Int>::max()) return std::nullopt;
        return static_cast<Int>(v);
    }
    if (value->is_number_float()) {
        double v = value->get<double>();
        // The bounds are powers of two, so they convert to double exactly.
        const double low = static_cast<double>(std::numeric_limits<Int>::min());
        // The upper bound is one past the maximum and therefore exclusive: 2^31 for int32, 2^63
        // for int64. The int64 maximum itself has no exact double and would round up to 2^63.
        const double high = -low;
        // The range is tested before the cast because converting an out-of-range double to an
        // integer is undefined. For int32, 1e3 gives 1000, 2.5 fails since it truncates to 2, and
        // 2147483648.0 fails as it equals the upper bound.
        if (!std::isfinite(v) || std::trunc(v) != v || v < low || v >= high) return std::nullopt;
        return static_cast<Int>(v);
    }
    return std::nullopt;
}

}  // namespace

JsonNode::JsonNode(std::shared_ptr<const void> owner, const void* value)
    : owner_(std::move(owner)), value_(value) {}

// A null pointer becomes a default node without an owner, so a missing node does not keep the tree
// in memory.
JsonNode JsonNode::wrap(const void* value) const {
    if (value == nullptr) return {};
    return JsonNode(owner_, value);
}

// True for a JSON null that is present in the text; a missing node answers false here and is told
// apart by exists().
bool JsonNode::isNull() const {
    return value_ && asJson(value_)->is_null();
}
bool JsonNode::isBool() const {
    return value_ && asJson(value_)->is_boolean();
}
bool JsonNode::isNumber() const {
    return value_ && asJson(value_)->is_number();
}
// Goes by how the number is stored, so 2.0 answers false although getInt() reads it as 2.
bool JsonNode::isInteger() const {
    return value_ && asJson(value_)->is_number_integer();
}
bool JsonNode::isString() const {
    return value_ && asJson(value_)->is_string();
}
bool JsonNode::isArray() const {
    return value_ && asJson(value_)->is_array();
}
bool JsonNode::isObject() const {
    return value_ && asJson(value_)->is_object();
}

std::size_t JsonNode::size() const {
    if (!isArray() && !isObject()) return 0;
    return asJson(value_)->size();
}

JsonNode JsonNode::member(std::string_view key) const {
    if (!isObject()) return {};
    const Json& object = *asJson(value_);
    auto it = object.find(std::string(key));
    if (it == object.end()) return {};
    // The address stays good because the tree is not modified after parsing and the new node
    // shares its ownership.
    return wrap(&*it);
}

bool JsonNode::contains(std::string_view key) const {
    return member(key).exists();
}

JsonNode JsonNode::at(std::size_t index) const {
    // The bounds check is required: the const operator[] of the library does not check the index
    // itself.
    if (!isArray() || index >= asJson(value_)->size()) return {};
    return wrap(&(*asJson(value_))[index]);
}

std::vector<std::string> JsonNode::keys() const {
    std::vector<std::string> result;
    if (!isObject()) return result;
    for (const auto& item : asJson(value_)->items()) result.push_back(item.key());
    return result;
}

std::vector<JsonNode> JsonNode::elements() const {
    std::vector<JsonNode> result;
    if (!isArray() && !isObject()) return result;
    // Iterating an object this way yields its member values without the names, in the same order
    // as keys().
    for (const Json& element : *asJson(value_)) result.push_back(wrap(&element));
    return result;
}

std::optional<std::string> JsonNode::getString() const {
    if (!isString()) return std::nullopt;
    return asJson(value_)->get<std::string>();
}

std::optional<bool> JsonNode::getBool() const {
    if (!isBool()) return std::nullopt;
    return asJson(value_)->get<bool>();
}

std::optional<std::int32_t> JsonNode::getInt() const {
    return wholeNumber<std::int32_t>(asJson(value_));
}

std::optional<std::int64_t> JsonNode::getInt64() const {
    return wholeNumber<std::int64_t>(asJson(value_));
}

// Integers are converted too, and those beyond 2^53 may be rounded to the nearest double.
std::optional<double> JsonNode::getDouble() const {
    if (!isNumber()) return std::nullopt;
    return asJson(value_)->get<double>();
}

std::string JsonNode::asString(std::string_view fallback) const {
    std::optional<std::string> v = getString();
    return v ? *v : std::string(fallback);
}

bool JsonNode::asBool(bool fallback) const {
    return getBool().value_or(fallback);
}
std::int32_t JsonNode::asInt(std::int32_t fallback) const {
    return getInt().value_or(fallback);
}
std::int64_t JsonNode::asInt64(std::int64_t fallback) const {
    return getInt64().value_or(fallback);
}
double JsonNode::asDouble(double fallback) const {
    return getDouble().value_or(fallback);
}

// 1e39 is above the largest float, about 3.4e38, and gives the fallback; 1e-60 passes the test and
// rounds to 0.
float JsonNode::asFloat(float fallback) const {
    std::optional<double> v = getDouble();
    // A double beyond the range of a float has no float value: converting it is undefined.
    if (!v || std::fabs(*v) > static_cast<double>(std::numeric_limits<float>::max())) return fallback;
    return static_cast<float>(*v);
}

std::string JsonNode::dump(int indent) const {
    if (!value_) return {};
    // With the replace handler, invalid UTF-8 in a string prints as the replacement character,
    // where the default handler would throw. The false leaves non-ASCII characters as they are
    // instead of escaping them.
    return asJson(value_)->dump(indent, ' ', false, Json::error_handler_t::replace);
}

}  // namespace bs
