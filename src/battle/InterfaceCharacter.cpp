/*
 * Drives one reusable health bar. ActivateInterface ties it to a ship and shows it, ChangeSlider
 * sets its fill, and lateUpdate moves it to the ship's place on the screen. The shared death event
 * hides the bar and marks it free for another ship.
 */
#include "battle/InterfaceCharacter.h"

#include "battle/BaseHealth.h"
#include "battle/FindCamera.h"
#include "platform/core/Fields.h"
#include "platform/render/Camera.h"
#include "platform/render/Screen.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Slider.h"

void InterfaceCharacter::fields(bs::FieldVisitor& v) {
    v.field("IsFree", IsFree);
    v.field("sliderHealth", sliderHealth);
    v.field("sliderFill", sliderFill);
    v.field("sliderBack", sliderBack);
    v.field("transformTarget", transformTarget);
    v.field("point", point);
    v.field("drawPositionVector", drawPositionVector);
    v.field("colorPlayer", colorPlayer);
    v.field("colorPlayerBack", colorPlayerBack);
    v.field("colorBot", colorBot);
    v.field("colorBotBack", colorBotBack);
    v.field("camera", camera);
}

void InterfaceCharacter::onEnable() {
    BaseHealth::OnDie.subscribe(this, &InterfaceCharacter::DeleteBot);
}

void InterfaceCharacter::onDisable() {
    BaseHealth::OnDie.unsubscribe(this, &InterfaceCharacter::DeleteBot);
}

void InterfaceCharacter::ActivateInterface(bs::GameObject& target, TypeObject::Types type) {
    ApplyTypeSlider(type);
    transformTarget = &target;
    IsFree = false;
    gameObject().setActive(true);
    // A newly bound bar starts full, whatever its previous ship left on the slider.
    if (sliderHealth) sliderHealth->setValue(1.f);
}

void InterfaceCharacter::ApplyTypeSlider(TypeObject::Types type) {
    // Every type other than Player gets the bot colours.
    const bool player = type == TypeObject::Types::Player;
    if (sliderFill) sliderFill->color = player ? colorPlayer : colorBot;
    if (sliderBack) sliderBack->color = player ? colorPlayerBack : colorBotBack;
}

void InterfaceCharacter::ChangeSlider(int maxHealth, int currentHealth) {
    if (IsFree || !sliderHealth) return;
    // The casts keep the fraction: 30 of 40 gives 0.75, where integer division would give 0.
    sliderHealth->setValue(static_cast<float>(currentHealth) / static_cast<float>(maxHealth));
}

void InterfaceCharacter::DeleteBot(bs::GameObject& object) {
    // The event reports every ship's death, so only the bar bound to that very object reacts.
    if (transformTarget.get() == &object) DeactivateInterface();
}

void InterfaceCharacter::DeactivateInterface() {
    gameObject().setActive(false);
    // The target reference is left as it is; IsFree is what tells that the bar is available, and
    // ChangeSlider ignores calls while it is set.
    IsFree = true;
}

void InterfaceCharacter::lateUpdate() {
    MoveInterface();
}

void InterfaceCharacter::MoveInterface() {
    if (!camera) {
        // The frame that looks for the camera does not move the bar; placement starts with the
        // next lateUpdate once a camera has been found.
        camera = FindCamera::Find();
        return;
    }
    if (!transformTarget) return;
    const bs::Vec3 viewport = camera->worldToViewportPoint(transformTarget->transform().position());
    point = bs::Vec2(viewport.x, viewport.y);
    // The viewport coordinates are fractions of the screen, so x = 0.5 on a screen 1920 wide
    // becomes 960. The depth is dropped.
    drawPositionVector = bs::Vec3(viewport.x * static_cast<float>(bs::Screen::width()),
                                  viewport.y * static_cast<float>(bs::Screen::height()), 0.f);
    if (bs::RectTransform* rect = getComponent<bs::RectTransform>())
        rect->setScreenPosition(bs::Vec2(drawPositionVector.x, drawPositionVector.y));
}
