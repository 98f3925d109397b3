/*
 * Declares a health bar that can be bound to one ship after another, with its widgets, colours and
 * last computed position held as fields.
 */
#pragma once

#include "battle/TypeObject.h"
#include "platform/core/Component.h"
#include "platform/core/math.h"

namespace bs {
class Camera;
class Image;
class Slider;
}  // namespace bs

// One health bar: follows its ship across the screen and frees itself when the ship sinks.
class InterfaceCharacter : public bs::Component {
public:
    // Cleared by ActivateInterface and set by DeactivateInterface.
    bool IsFree = false;
    bs::Ref<bs::Slider> sliderHealth;
    bs::Ref<bs::Image> sliderFill;
    bs::Ref<bs::Image> sliderBack;
    bs::Ref<bs::GameObject> transformTarget;
    // The ship's last viewport position; drawPositionVector holds the same point scaled to the
    // screen size.
    bs::Vec2 point{0.f};
    bs::Vec3 drawPositionVector{0.f};
    bs::Color colorPlayer{0.f, 1.f, 0.f, 1.f};
    bs::Color colorPlayerBack{0.5f, 0.5f, 0.5f, 1.f};
    bs::Color colorBot{1.f, 0.f, 0.f, 1.f};
    bs::Color colorBotBack{0.5f, 0.5f, 0.5f, 1.f};
    // Filled through FindCamera when empty.
    bs::Ref<bs::Camera> camera;

    void fields(bs::FieldVisitor& v) override;
    void onEnable() override;
    void onDisable() override;
    void lateUpdate() override;

    void ActivateInterface(bs::GameObject& transformTarget, TypeObject::Types type);
    void ApplyTypeSlider(TypeObject::Types type);
    // The bar shows currentHealth divided by maxHealth, so maxHealth must be above 0.
    void ChangeSlider(int maxHealth, int currentHealth);
    void DeleteBot(bs::GameObject& object);
    void DeactivateInterface();
    void MoveInterface();
};
