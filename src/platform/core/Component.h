#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Object.h"
#include "platform/core/Ref.h"
#include "platform/core/Routine.h"

namespace bs {

class Collider;
class FieldVisitor;
class GameObject;
class Transform;

// Which moments a component type overrides; the engine only keeps it in the lists it needs.
enum MomentBits : unsigned {
    kMomentUpdate = 1u << 0,
    kMomentLateUpdate = 1u << 1,
    kMomentFixedUpdate = 1u << 2,
    kMomentGui = 1u << 3,
    kMomentAll = 0xFu,
};

// The base of all behaviour. The engine calls the moments below; see docs/architecture.md for when.
class Component : public Object {
public:
    Component() = default;
    ~Component() override;

    virtual void awake() {}
    virtual void onEnable() {}
    virtual void onDisable() {}
    virtual void start() {}
    virtual void update() {}
    virtual void lateUpdate() {}
    virtual void fixedUpdate() {}
    virtual void onTriggerEnter(Collider&) {}
    virtual void onGui() {}
    virtual void onWillRenderObject() {}
    virtual void onApplicationPause(bool) {}
    virtual void onApplicationFocus(bool) {}
    virtual void onApplicationQuit() {}
    virtual void onLevelWasLoaded(int) {}
    virtual void onDestroy() {}

    // Authored fields in declaration order.
    virtual void fields(FieldVisitor&) {}
    // Message delivery by method name (with at most one string argument); false when not handled.
    virtual bool receiveMessage(std::string_view method, const std::string& argument);

    GameObject& gameObject() const { return *gameObject_; }
    Transform& transform() const;
    const std::string& name() const;
    // The registered type name ("MovePlayer").
    const std::string& typeName() const;

    bool enabled() const { return enabled_; }
    void setEnabled(bool e);
    bool isActiveAndEnabled() const { return enabledCalled_; }

    template <class T>
    T* getComponent() const;
    template <class T>
    T* getComponentInChildren(bool includeInactive = false) const;
    template <class T>
    T* getComponentInParent() const;

    RoutineHandle startRoutine(Routine r);
    void stopRoutine(const RoutineHandle& h);
    void stopAllRoutines();
    // Calls fn after `delay` seconds of game time; repeating every `period` when > 0.
    void invoke(std::function<void()> fn, float delay, std::string tag = {});
    void invokeRepeating(std::function<void()> fn, float delay, float period, std::string tag = {});
    void cancelInvoke(const std::string& tag = {});
    bool isInvoking(const std::string& tag = {}) const;

    unsigned momentMask() const { return momentMask_; }

private:
    friend class Engine;
    friend class GameObject;
    friend class ObjectCopier;

    GameObject* gameObject_ = nullptr;
    const std::string* typeName_ = nullptr;
    unsigned momentMask_ = kMomentAll;
    bool enabled_ = true;
    bool awoken_ = false;
    bool started_ = false;
    bool enabledCalled_ = false;
    bool pendingStart_ = false;
    int listIndex_[4] = {-1, -1, -1, -1};
    std::vector<RoutineState*> routines_;
};

// Moment bits of a component type, found by whether it overrides each moment.
template <class T>
constexpr unsigned momentMaskOf() {
    unsigned m = 0;
    if (!std::is_same_v<decltype(&T::update), void (Component::*)()>) m |= kMomentUpdate;
    if (!std::is_same_v<decltype(&T::lateUpdate), void (Component::*)()>) m |= kMomentLateUpdate;
    if (!std::is_same_v<decltype(&T::fixedUpdate), void (Component::*)()>) m |= kMomentFixedUpdate;
    if (!std::is_same_v<decltype(&T::onGui), void (Component::*)()>) m |= kMomentGui;
    return m;
}

}  // namespace bs

// GameObject needs the complete Component; it also defines the template members above.
#include "platform/core/GameObject.h"
