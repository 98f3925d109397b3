/*
 * Chooses the shape, size and colours with which an object is drawn, from its components, type and
 * name. GameLook::styleOf looks for a ShipCore first and only then at the TypeObject type; sizes
 * come from the object's collider where it has one, so the picture follows the physics shape, and
 * from a fixed fallback otherwise. Nothing is stored between calls.
 */
#include "app/GameLook.h"

#include <algorithm>
#include <string>

#include "battle/ShipCore.h"
#include "battle/TypeObject.h"
#include "platform/core/GameObject.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/SphereCollider.h"

namespace bs {
namespace {

// The absolute scale keeps sizes positive on mirrored objects: a length of 6 under a z scale of -1
// stays 6. The fallback is scaled in the same way.
Vec3 boxSize(const GameObject& go, const Vec3& fallback) {
    const Vec3 scale = glm::abs(go.transform().lossyScale());
    if (const auto* box = go.getComponent<BoxCollider>()) return box->size() * scale;
    return fallback * scale;
}

// Works in the x-z plane and ignores height. A sphere takes the larger of the two scales; a box
// takes half its shorter side, so a 10 by 6 box at scale 2 gives 0.5 * min(20, 12) = 6.
float planeRadius(const GameObject& go, float fallback) {
    const Vec3 scale = glm::abs(go.transform().lossyScale());
    const float s = std::max(scale.x, scale.z);
    if (const auto* sphere = go.getComponent<SphereCollider>()) return sphere->radius() * s;
    if (const auto* box = go.getComponent<BoxCollider>())
        return 0.5f * std::min(box->size().x * scale.x, box->size().z * scale.z);
    return fallback * s;
}

HullMeshBuilder::Palette botPalette(const std::string& name) {
    HullMeshBuilder::Palette p;
    p.hull = {0.24f, 0.19f, 0.17f, 1.f};
    p.bottom = {0.14f, 0.11f, 0.10f, 1.f};
    p.deck = {0.42f, 0.33f, 0.25f, 1.f};
    p.mast = {0.20f, 0.14f, 0.10f, 1.f};
    p.sail = {0.78f, 0.14f, 0.12f, 1.f};
    p.flag = {0.08f, 0.08f, 0.08f, 1.f};
    // A prefix test, so a name with a suffix after "Bot1" still matches. Colours not set in a
    // branch keep the values above.
    if (name.rfind("Bot1", 0) == 0) {
        p.hull = {0.18f, 0.20f, 0.24f, 1.f};
        p.sail = {0.66f, 0.10f, 0.16f, 1.f};
    } else if (name.rfind("Bot2", 0) == 0) {
        p.hull = {0.13f, 0.12f, 0.12f, 1.f};
        p.sail = {0.55f, 0.07f, 0.07f, 1.f};
        p.flag = {0.95f, 0.80f, 0.20f, 1.f};
    }
    return p;
}

// An FNV-1a hash of the name, with unsigned arithmetic that wraps by design. Mixing in serial % 6
// lets objects of the same name differ, in up to six ways.
std::uint32_t nameSeed(const GameObject& go) {
    std::uint32_t h = 2166136261u;
    for (char c : go.name()) h = (h ^ static_cast<unsigned char>(c)) * 16777619u;
    return h ^ static_cast<std::uint32_t>(go.serial() % 6);
}

}  // namespace

DrawStyle GameLook::styleOf(const GameObject& go) {
    DrawStyle s;
    if (const auto* ball = go.getComponent<ShipCore>()) {
        // A free ball keeps the default style and returns before its type is looked at.
        if (ball->IsFree) return s;
        s.shape = DrawStyle::Shape::Ball;
        // A radius of 0.5 gives 0.4; a radius of 2 would give 1.6 and is held at 0.8.
        s.size = Vec3(std::clamp(planeRadius(go, 0.5f) * 0.8f, 0.15f, 0.8f));
        return s;
    }
    switch (TypeObject::GetType(go)) {
        case TypeObject::Types::Player:
            s.shape = DrawStyle::Shape::Hull;
            s.size = boxSize(go, Vec3(2.4f, 2.f, 7.f));
            break;
        case TypeObject::Types::Bot:
            s.shape = DrawStyle::Shape::Hull;
            s.size = boxSize(go, Vec3(2.f, 2.f, 6.f));
            s.hull = botPalette(go.name());
            break;
        case TypeObject::Types::Isle:
            s.shape = DrawStyle::Shape::Island;
            s.size = Vec3(planeRadius(go, 8.f));
            s.variant = nameSeed(go);
            break;
        default: break;
    }
    return s;
}

}  // namespace bs
