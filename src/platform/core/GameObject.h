#pragma once

#include <cstddef>
#include <cstdint>
#include <limits>
#include <memory>
#include <string>
#include <string_view>
#include <typeinfo>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/core/Transform.h"
#include "platform/core/TypeRegistry.h"

namespace bs {

class Component;

namespace detail {
// dynamic_cast<T*>(c) for a live component, with the answer kept per concrete type: whether that type
// converts to T, and the distance from its Component part to its T part, which is the same for every
// object of the type. Look-ups by type ask this for each component they pass, so the type walk (and
// its name comparisons) happens once per pair of types instead of once per component and call.
template <class T>
T* componentAs(Component* c) {
    // An open-addressed table per T and thread; once full, further types are cast every time.
    constexpr int kBits = 5;
    constexpr std::size_t kSlots = std::size_t{1} << kBits;
    constexpr std::int32_t kNot = std::numeric_limits<std::int32_t>::min();
    struct Kept {
        const std::type_info* types[kSlots];
        std::int32_t offsets[kSlots];
    };
    thread_local constinit Kept kept{};
    const std::type_info* type = &typeid(*c);
    std::size_t i = static_cast<std::size_t>(
        (reinterpret_cast<std::uintptr_t>(type) * 0x9E3779B97F4A7C15ull) >> (64 - kBits));
    for (std::size_t probe = 0; probe < kSlots; ++probe, i = (i + 1) % kSlots) {
        if (kept.types[i] == type)
            return kept.offsets[i] == kNot
                       ? nullptr
                       : reinterpret_cast<T*>(reinterpret_cast<char*>(c) + kept.offsets[i]);
        if (kept.types[i]) continue;
        T* t = dynamic_cast<T*>(c);
        kept.types[i] = type;
        kept.offsets[i] =
            t ? static_cast<std::int32_t>(reinterpret_cast<char*>(t) - reinterpret_cast<char*>(c)) : kNot;
        return t;
    }
    return dynamic_cast<T*>(c);
}
}  // namespace detail

// A scene object: a name, an active flag, one transform and a list of components.
class GameObject final : public Object {
public:
    explicit GameObject(std::string name);
    ~GameObject() override;

    const std::string& name() const { return name_; }
    void setName(std::string n) { name_ = std::move(n); }
    Transform& transform() { return transform_; }
    const Transform& transform() const { return transform_; }

    // One of 32 layers; cameras draw the layers their culling mask names. Out-of-range values are clamped.
    int layer() const { return layer_; }
    // For example, -3 becomes 0 and 40 becomes 31.
    void setLayer(int layer) { layer_ = layer < 0 ? 0 : layer > 31 ? 31 : layer; }

    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const { return activeInHierarchy_; }
    void setActive(bool active);

    // Creates the component; on an active object its awake() and onEnable() run inside this call.
    template <class T, class... Args>
    T& addComponent(Args&&... args) {
        auto c = std::make_unique<T>(std::forward<Args>(args)...);
        // Taken before the move, which leaves c empty. The reference survives later additions,
        // since a growing vector moves the owning pointers and not the components.
        T& ref = *c;
        attach(std::move(c), TypeRegistry::instance().ensure<T>());
        return ref;
    }
    Component& addComponent(std::unique_ptr<Component> c, const ComponentType& type);

    template <class T>
    T* getComponent() const {
        for (const auto& c : components_)
            if (c->alive())
                if (T* t = detail::componentAs<T>(c.get())) return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> getComponents() const {
        std::vector<T*> out;
        for (const auto& c : components_)
            if (c->alive())
                if (T* t = detail::componentAs<T>(c.get())) out.push_back(t);
        return out;
    }
    template <class T>
    T* getComponentInChildren(bool includeInactive = false) const {
        if (!includeInactive && !activeInHierarchy_) return nullptr;
        if (T* t = getComponent<T>()) return t;
        for (Transform* ch : transform_.children())
            if (T* t = ch->gameObject().getComponentInChildren<T>(includeInactive)) return t;
        return nullptr;
    }
    template <class T>
    void getComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const {
        if (!includeInactive && !activeInHierarchy_) return;
        for (const auto& c : components_)
            if (c->alive())
                if (T* t = detail::componentAs<T>(c.get())) out.push_back(t);
        for (Transform* ch : transform_.children())
            ch->gameObject().getComponentsInChildren<T>(out, includeInactive);
    }
    template <class T>
    std::vector<T*> getComponentsInChildren(bool includeInactive = false) const {
        std::vector<T*> out;
        getComponentsInChildren<T>(out, includeInactive);
        return out;
    }
    template <class T>
    T* getComponentInParent() const {
        for (const GameObject* g = this; g; g = g->transform_.parent() ? &g->transform_.parent()->gameObject() : nullptr)
            if (T* t = g->getComponent<T>()) return t;
        return nullptr;
    }
    Component* getComponentByTypeName(std::string_view typeName) const;

    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

    // Delivers a message to every live component of the object; true when one handled it.
    bool sendMessage(std::string_view method, const std::string& argument = {});

    int sceneHandle() const { return sceneHandle_; }
    bool isTemplate() const { return isTemplate_; }
    bool survivesSceneLoads() const { return dontDestroyOnLoad_; }

    void onParentChanged();

private:
    friend class Engine;
    friend class Transform;
    void attach(std::unique_ptr<Component> c, const ComponentType& type);
    void refreshActive();

    std::string name_;
    Transform transform_;
    std::vector<std::unique_ptr<Component>> components_;
    bool activeSelf_ = true;
    // Starts false although activeSelf_ starts true: a new object does not count as active in the
    // hierarchy until this is set.
    bool activeInHierarchy_ = false;
    bool held_ = false;  // under construction: nothing is awoken until the tree is complete
    bool isTemplate_ = false;
    bool dontDestroyOnLoad_ = false;
    int sceneHandle_ = 0;
    int layer_ = 0;
};

inline Transform& Component::transform() const {
    return gameObject_->transform();
}
inline const std::string& Component::name() const {
    return gameObject_->name();
}

// These forward to the owner, which attach() sets after the component is built, so a component's
// constructor must not call them.
template <class T>
T* Component::getComponent() const {
    return gameObject_->getComponent<T>();
}
template <class T>
T* Component::getComponentInChildren(bool includeInactive) const {
    return gameObject_->getComponentInChildren<T>(includeInactive);
}
template <class T>
T* Component::getComponentInParent() const {
    return gameObject_->getComponentInParent<T>();
}

}  // namespace bs
