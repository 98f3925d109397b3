/*
 * Keeps key and value pairs in a vector, in the order the keys were first set, and looks them up
 * by a linear scan while they are few and through an open-addressing hash index once there are
 * more than kIndexThreshold. Lookups go through position, and the list constructor and operator[]
 * add through set, which keeps keys unique and the index in step. A slot holds an entry's position
 * plus one, so 0 can mark a free slot.
 */
#include "sdk/support/QuorJsonTable.h"

#include <functional>

namespace QuorUtils {

// If a key repeats in the list, the later value wins but keeps the earlier place.
QuorJsonTable::QuorJsonTable(std::initializer_list<Entry> entries) {
    for (const Entry& e : entries) set(e.first, e.second);
}

QuorJsonTable::QuorJsonTable(const QuorJsonTable& other) = default;
QuorJsonTable::QuorJsonTable(QuorJsonTable&& other) noexcept = default;
QuorJsonTable& QuorJsonTable::operator=(const QuorJsonTable& other) = default;
QuorJsonTable& QuorJsonTable::operator=(QuorJsonTable&& other) noexcept = default;
QuorJsonTable::~QuorJsonTable() = default;

std::ptrdiff_t QuorJsonTable::position(std::string_view key) const noexcept {
    if (slots_.empty()) {
        for (std::size_t i = 0; i < entries_.size(); ++i) {
            if (entries_[i].first == key) return static_cast<std::ptrdiff_t>(i);
        }
        return -1;
    }
    // The slot count is a power of two, so the mask replaces a modulo. The probe loop has no other
    // end than a match or a free slot, so the index must never fill up.
    const std::size_t mask = slots_.size() - 1;
    for (std::size_t s = std::hash<std::string_view>{}(key)&mask;; s = (s + 1) & mask) {
        const std::size_t slot = slots_[s];
        if (slot == 0) return -1;
        if (entries_[slot - 1].first == key) return static_cast<std::ptrdiff_t>(slot - 1);
    }
}

// Expects a key that isn't indexed yet and at least one free slot; it checks neither.
void QuorJsonTable::indexInsert(std::size_t pos) {
    const std::size_t mask = slots_.size() - 1;
    std::size_t s = std::hash<std::string_view>{}(entries_[pos].first) & mask;
    while (slots_[s] != 0) s = (s + 1) & mask;
    slots_[s] = pos + 1;
}

void QuorJsonTable::rebuildIndex() {
    // Doubles until at least half the slots are free: 20 entries need 40, so 16 grows through 32
    // to 64.
    std::size_t capacity = 16;
    while (capacity < entries_.size() * 2) capacity *= 2;
    slots_.assign(capacity, 0);
    for (std::size_t i = 0; i < entries_.size(); ++i) indexInsert(i);
}

const QuorJsonValue* QuorJsonTable::find(std::string_view key) const noexcept {
    const std::ptrdiff_t p = position(key);
    return p < 0 ? nullptr : &entries_[static_cast<std::size_t>(p)].second;
}

QuorJsonValue* QuorJsonTable::find(std::string_view key) noexcept {
    const std::ptrdiff_t p = position(key);
    return p < 0 ? nullptr : &entries_[static_cast<std::size_t>(p)].second;
}

void QuorJsonTable::set(std::string key, QuorJsonValue value) {
    const std::ptrdiff_t p = position(key);
    if (p >= 0) {
        entries_[static_cast<std::size_t>(p)].second = std::move(value);
        return;
    }
    entries_.emplace_back(std::move(key), std::move(value));
    // Small tables leave slots_ empty, which position takes as the sign to scan.
    if (entries_.size() <= kIndexThreshold) return;
    // Keep the index at most half full so probes stay short.
    if (slots_.size() < entries_.size() * 2) {
        // This also builds the first index, when slots_ is still empty, and enters the earlier
        // entries along with the new one.
        rebuildIndex();
    } else {
        indexInsert(entries_.size() - 1);
    }
}

// A missing key is added with a null value. The reference points into the vector, so adding
// another key later may invalidate it.
QuorJsonValue& QuorJsonTable::operator[](std::string_view key) {
    if (QuorJsonValue* v = find(key)) return *v;
    set(std::string(key), QuorJsonValue());
    return *find(key);
}

// Order doesn't matter. With equal sizes and unique keys, finding each entry in the other table is
// enough, with no check in the opposite direction.
bool QuorJsonTable::operator==(const QuorJsonTable& other) const {
    if (size() != other.size()) return false;
    for (const Entry& e : entries_) {
        const QuorJsonValue* v = other.find(e.first);
        if (v == nullptr || !(*v == e.second)) return false;
    }
    return true;
}

}  // namespace QuorUtils
