#include "platform/core/GameObject.h"

#include "platform/core/Component.h"
#include "platform/core/Engine.h"

namespace bs {

GameObject::GameObject(std::string name) : name_(std::move(name)), transform_(*this) {}

GameObject::~GameObject() {
    // Children are freed with their own entries; make sure none points back here, nor keeps world
    // values worked out through this object.
    for (Transform* c : transform_.children()) {
        c->parent_ = nullptr;
        c->forgetWorld();
    }
    transform_.detachFromParent();
}

void GameObject::setActive(bool active) {
    if (activeSelf_ == active || !alive()) return;
    activeSelf_ = active;
    Engine::current().propagateActive(*this);
}

void GameObject::onParentChanged() {
    if (Engine::exists() && alive()) Engine::current().propagateActive(*this);
}

Component& GameObject::addComponent(std::unique_ptr<Component> c, const ComponentType& type) {
    Component& ref = *c;
    attach(std::move(c), type);
    return ref;
}

// The owner, type name and moment mask are set before the engine is told, because awake() may run
// inside componentAttached(). typeName_ points into type, so type must outlive the component.
void GameObject::attach(std::unique_ptr<Component> c, const ComponentType& type) {
    Component* raw = c.get();
    raw->gameObject_ = this;
    raw->typeName_ = &type.name;
    raw->momentMask_ = type.momentMask;
    components_.push_back(std::move(c));
    Engine::current().componentAttached(*raw);
}

Component* GameObject::getComponentByTypeName(std::string_view typeName) const {
    for (const auto& c : components_)
        if (c->alive() && c->typeName() == typeName) return c.get();
    return nullptr;
}

bool GameObject::sendMessage(std::string_view method, const std::string& argument) {
    bool handled = false;
    // Indexed, with size() read on each pass, because a handler may add components and so
    // reallocate the vector.
    for (std::size_t i = 0; i < components_.size(); ++i) {
        Component* c = components_[i].get();
        if (c->alive() && c->receiveMessage(method, argument)) handled = true;
    }
    return handled;
}

}  // namespace bs
