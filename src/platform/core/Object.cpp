/*
 * Hands out and recycles the table slots through which references find their objects. The
 * constructor takes a slot with a fresh serial, markDead() blanks the entry, and the destructor
 * returns the slot for reuse.
 */
#include "platform/core/Object.h"

namespace bs {
namespace {
// Starts at 1 because resolve() treats serial 0 as empty.
std::uint64_t gNextSerial = 1;
std::vector<std::uint32_t>& freeSlots() {
    static std::vector<std::uint32_t> f;
    return f;
}
}  // namespace

namespace detail {
std::vector<SlotEntry>& slotTable() {
    static std::vector<SlotEntry> t;
    return t;
}
}  // namespace detail

Object::Object() : serial_(gNextSerial++) {
    auto& table = detail::slotTable();
    auto& fs = freeSlots();
    if (!fs.empty()) {
        slot_ = fs.back();
        fs.pop_back();
    } else {
        slot_ = static_cast<std::uint32_t>(table.size());
        table.emplace_back();
    }
    table[slot_] = {this, serial_};
}

Object::~Object() {
    auto& e = detail::slotTable()[slot_];
    if (e.serial == serial_) e = {};
    freeSlots().push_back(slot_);
}

// The slot is not given back here; the destructor does that, so it is returned just once.
void Object::markDead() {
    if (!alive_) return;
    alive_ = false;
    auto& e = detail::slotTable()[slot_];
    if (e.serial == serial_) e.serial = 0;
    e.ptr = nullptr;
}

}  // namespace bs
