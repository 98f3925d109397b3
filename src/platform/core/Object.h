#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace bs {

// Base of everything a Ref<T> can point at (objects and components). Each live Object owns one slot of
// a process-wide table; a slot's serial never repeats, so a Ref to a destroyed (or freed) object reads as
// empty at once, even after its memory is reused and even across engine restarts.
class Object {
public:
    Object();
    virtual ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    std::uint32_t slot() const { return slot_; }
    std::uint64_t serial() const { return serial_; }
    // False from the moment the object is destroyed.
    bool alive() const { return alive_; }

protected:
    // Marks the object dead: every Ref to it reads empty from now on.
    void markDead();

private:
    std::uint32_t slot_;
    std::uint64_t serial_;
    bool alive_ = true;
};

namespace detail {
struct SlotEntry {
    Object* ptr = nullptr;
    std::uint64_t serial = 0;
};
// The table itself: constant-initialised, so it exists before any object is made and outlives them
// all, and a look-up through a Ref reads it directly.
extern constinit std::vector<SlotEntry> gSlotTable;
inline std::vector<SlotEntry>& slotTable() {
    return gSlotTable;
}

inline Object* resolve(std::uint32_t slot, std::uint64_t serial) {
    if (serial == 0) return nullptr;
    const auto& t = slotTable();
    if (slot >= t.size()) return nullptr;
    const SlotEntry& e = t[slot];
    return e.serial == serial ? e.ptr : nullptr;
}
}  // namespace detail

}  // namespace bs
