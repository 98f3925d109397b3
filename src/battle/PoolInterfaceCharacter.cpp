/*
 * Keeps a growing list of bars and reuses the first one marked free before it copies the template.
 * The pool publishes itself through the static Instance in awake and gives that up when it is
 * destroyed. Nothing here clears IsFree, so a bar stays on offer until other code marks it as
 * taken.
 */
#include "battle/PoolInterfaceCharacter.h"

#include "battle/InterfaceCharacter.h"
#include "platform/core/Engine.h"
#include "platform/core/Fields.h"
#include "platform/core/Singleton.h"

bs::Ref<PoolInterfaceCharacter> PoolInterfaceCharacter::Instance;

void PoolInterfaceCharacter::fields(bs::FieldVisitor& v) {
    v.field("interfacesCharacter", interfacesCharacter);
    v.field("parent", parent);
    v.field("template", template_);
}

void PoolInterfaceCharacter::awake() {
    Init();
}

void PoolInterfaceCharacter::onDestroy() {
    bs::releaseInstance(Instance, *this);
}

void PoolInterfaceCharacter::Init() {
    ApplyInstance(this);
}

void PoolInterfaceCharacter::ApplyInstance(PoolInterfaceCharacter* pool) {
    Instance = bs::Ref<PoolInterfaceCharacter>(pool);
}

// Returns null when no bar is free and the template is missing or has no InterfaceCharacter.
InterfaceCharacter* PoolInterfaceCharacter::GetInterfaceCharacter(const std::string& name) {
    InterfaceCharacter* bar = nullptr;
    for (const bs::Ref<InterfaceCharacter>& candidate : interfacesCharacter) {
        if (candidate && candidate->IsFree) {
            bar = candidate.get();
            break;
        }
    }
    if (!bar) bar = SetInterfaceCharacter();
    if (bar) bar->gameObject().setName("Interface_" + name);
    return bar;
}

InterfaceCharacter* PoolInterfaceCharacter::SetInterfaceCharacter() {
    if (!template_) return nullptr;
    // The copy starts at 10000 on each axis, far from the scene until something places it.
    bs::GameObject& copy = bs::instantiate(*template_, bs::Vec3(10000.f), bs::math::identity(),
                                           parent ? &parent->transform() : nullptr);
    InterfaceCharacter* bar = copy.getComponent<InterfaceCharacter>();
    if (!bar) {
        // A copy without the component cannot serve as a bar, so it is removed and never enters
        // the list.
        bs::destroy(copy);
        return nullptr;
    }
    interfacesCharacter.emplace_back(bar);
    return bar;
}
