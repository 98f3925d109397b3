#pragma once

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "sdk/support/QuorJsonValue.h"

namespace QuorUtils {

// A JSON object: string keys to values, each key at most once. Setting a key that is already there
// replaces its value in place. Members enumerate in the order their keys first appeared, which keeps
// written text and logs stable; the format itself gives member order no meaning, so no caller may
// depend on it.
class QuorJsonTable {
public:
    using Entry = std::pair<std::string, QuorJsonValue>;
    using const_iterator = std::vector<Entry>::const_iterator;

    QuorJsonTable() = default;
    QuorJsonTable(std::initializer_list<Entry> entries);
    QuorJsonTable(const QuorJsonTable& other);
    QuorJsonTable(QuorJsonTable&& other) noexcept;
    QuorJsonTable& operator=(const QuorJsonTable& other);
    QuorJsonTable& operator=(QuorJsonTable&& other) noexcept;
    ~QuorJsonTable();

    std::size_t size() const noexcept { return entries_.size(); }
    bool empty() const noexcept { return entries_.empty(); }
    const_iterator begin() const noexcept { return entries_.begin(); }
    const_iterator end() const noexcept { return entries_.end(); }

    const QuorJsonValue* find(std::string_view key) const noexcept;
    QuorJsonValue* find(std::string_view key) noexcept;
    bool contains(std::string_view key) const noexcept { return find(key) != nullptr; }

    void set(std::string key, QuorJsonValue value);
    // The member of that key, added as null when missing.
    QuorJsonValue& operator[](std::string_view key);

    bool operator==(const QuorJsonTable& other) const;

private:
    // Small tables are scanned; past this size an open-addressing index of entry positions is kept,
    // so a document with very many members does not make decoding quadratic.
    static constexpr std::size_t kIndexThreshold = 8;

    std::ptrdiff_t position(std::string_view key) const noexcept;
    void rebuildIndex();
    void indexInsert(std::size_t position);

    std::vector<Entry> entries_;
    std::vector<std::size_t> slots_;  // entry position + 1; 0 marks an empty slot
};

}  // namespace QuorUtils
