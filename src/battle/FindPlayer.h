#pragma once

#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"

// Finds the player's ship by its TypeObject kind and keeps it; the cache survives scene loads and a
// destroyed ship counts as empty.
class FindPlayer {
public:
    static bs::Ref<bs::GameObject> player;
    // The ship's placement, or null when there is no active Player-tagged object.
    static bs::Transform* Find();
};
