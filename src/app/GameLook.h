#pragma once

#include "platform/render/DrawStyle.h"

namespace bs {

class GameObject;

// How the battle's objects look in the window: the player's ship in warm wood with white sails, the bots
// dark with red sails (each bot kind a little different), islands in sand and green, cannon-balls in
// flight as small dark spheres. Everything else (spawn triggers, water tiles, the camera) is not drawn.
class GameLook {
public:
    static DrawStyle styleOf(const GameObject& go);
};

}  // namespace bs
