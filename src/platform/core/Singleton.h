#pragma once

#include "platform/core/Engine.h"
#include "platform/core/Ref.h"

namespace bs {

// The two single-instance forms of components reached through a static `Instance`.
//
// Scene singleton: the last one created wins; destroyed, it leaves Instance empty.
template <class T>
void claimSceneInstance(Ref<T>& instance, T& self) {
    instance = Ref<T>(&self);
}
template <class T>
void releaseInstance(Ref<T>& instance, T& self) {
    if (instance.get() == &self) instance.reset();
}

// Persistent singleton: a second copy destroys its own object (returns false); the first survives
// scene loads.
template <class T>
bool claimPersistentInstance(Ref<T>& instance, T& self) {
    if (instance && instance.get() != &self) {
        Engine::current().destroy(self.gameObject());
        return false;
    }
    instance = Ref<T>(&self);
    Engine::current().dontDestroyOnLoad(self.gameObject());
    return true;
}

}  // namespace bs
