#include "platform/core/Object.h"

namespace bs {
namespace {
std::uint64_t gNextSerial = 1;
constinit std::vector<std::uint32_t> gFreeSlots;
std::vector<std::uint32_t>& freeSlots() {
    return gFreeSlots;
}
}  // namespace

namespace detail {
constinit std::vector<SlotEntry> gSlotTable;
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
