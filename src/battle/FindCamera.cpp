#include "battle/FindCamera.h"

#include "battle/TypeObject.h"
#include "platform/core/Engine.h"

bs::Ref<bs::Camera> FindCamera::camera;

bs::Camera* FindCamera::Find() {
    if (camera) return camera.get();
    camera.reset();
    for (TypeObject* t : bs::Engine::current().findObjectsOfType<TypeObject>()) {
        if (t->Type == TypeObject::Types::Camera) {
            // The first camera-tagged object decides, even when it carries no camera component.
            camera = bs::Ref<bs::Camera>(t->gameObject().getComponent<bs::Camera>());
            return camera.get();
        }
    }
    return nullptr;
}
