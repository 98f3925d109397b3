#pragma once

#include <cstdint>
#include <type_traits>

#include "platform/core/Object.h"

namespace bs {

// A weak, generation-checked handle to an object or component. It reads as empty from the moment its
// target is destroyed. Never keep raw pointers to scene objects across frames: keep a Ref.
class RefBase {
public:
    RefBase() = default;
    explicit RefBase(const Object* o) : slot_(o ? o->slot() : 0), serial_(o && o->alive() ? o->serial() : 0) {}

    Object* object() const { return detail::resolve(slot_, serial_); }
    void reset() { slot_ = 0, serial_ = 0; }
    void setObject(const Object* o) { *this = RefBase(o); }
    // True when the handle was never set (as opposed to set to something since destroyed).
    bool unset() const { return serial_ == 0; }

private:
    std::uint32_t slot_ = 0;
    std::uint64_t serial_ = 0;
};

template <class T>
class Ref : public RefBase {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(const T* p) : RefBase(p) {}
    Ref(const T& p) : RefBase(&p) {}
    template <class U, class = std::enable_if_t<std::is_base_of_v<T, U>>>
    Ref(const Ref<U>& o) : RefBase(o.get()) {}

    T* get() const {
        Object* o = object();
        return o ? static_cast<T*>(o) : nullptr;
    }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    explicit operator bool() const { return get() != nullptr; }
    bool operator==(const Ref& o) const { return get() == o.get(); }
    bool operator==(const T* p) const { return get() == p; }
    bool operator==(std::nullptr_t) const { return get() == nullptr; }

    template <class U>
    Ref<U> as() const {
        return Ref<U>(dynamic_cast<U*>(get()));
    }
};

}  // namespace bs
