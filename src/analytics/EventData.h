#pragma once

#include <cstddef>
#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace Countora {

// The data of an analytics event: string keys to string values, each key at most once, enumerated in
// the order the keys were first set. The native side receives the entries in that order.
class EventData {
public:
    using Entry = std::pair<std::string, std::string>;
    using const_iterator = std::vector<Entry>::const_iterator;

    EventData() = default;
    // Later entries with a key already given replace its value in place.
    EventData(std::initializer_list<Entry> entries);

    std::size_t size() const noexcept { return entries_.size(); }
    bool empty() const noexcept { return entries_.empty(); }
    const_iterator begin() const noexcept { return entries_.begin(); }
    const_iterator end() const noexcept { return entries_.end(); }

    bool contains(std::string_view key) const noexcept { return find(key) != nullptr; }
    const std::string* find(std::string_view key) const noexcept;
    void set(std::string key, std::string value);
    // False when the key was not there.
    bool erase(std::string_view key);

    // The entries as one JSON object, as the logs and debug lines show them.
    std::string toJson() const;

    bool operator==(const EventData&) const = default;

private:
    std::vector<Entry> entries_;
};

}  // namespace Countora
