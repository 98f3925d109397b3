/*
 * Keeps event data in a plain vector, searched from the front, so that the order of first setting
 * survives. Both the constructor and set() hold each key to one entry, which lets find() and
 * erase() stop at the first match.
 */
#include "analytics/EventData.h"

#include <algorithm>

#include "sdk/support/QuorJSON.h"
#include "sdk/support/QuorJsonTable.h"

namespace Countora {

EventData::EventData(std::initializer_list<Entry> entries) {
    for (const Entry& e : entries) set(e.first, e.second);
}

// The pointer leads into the vector: a later set() or erase() can invalidate it.
const std::string* EventData::find(std::string_view key) const noexcept {
    for (const Entry& e : entries_)
        if (e.first == key) return &e.second;
    return nullptr;
}

// Setting a, b and then a again leaves the order a, b with the new value for a; only a new key
// goes to the end.
void EventData::set(std::string key, std::string value) {
    for (Entry& e : entries_) {
        if (e.first == key) {
            e.second = std::move(value);
            return;
        }
    }
    entries_.emplace_back(std::move(key), std::move(value));
}

// The remaining entries keep their order. A key erased and set again moves to the end.
bool EventData::erase(std::string_view key) {
    const auto it =
        std::find_if(entries_.begin(), entries_.end(), [key](const Entry& e) { return e.first == key; });
    if (it == entries_.end()) return false;
    entries_.erase(it);
    return true;
}

std::string EventData::toJson() const {
    QuorUtils::QuorJsonTable table;
    for (const Entry& e : entries_) table.set(e.first, QuorUtils::QuorJsonValue(e.second));
    // Text values always encode; only non-finite numbers could make the writer give up.
    return QuorUtils::QuorJSON::JsonEncode(QuorUtils::QuorJsonValue(std::move(table))).value_or("{}");
}

}  // namespace Countora
