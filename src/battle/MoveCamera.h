#pragma once

#include "platform/core/Component.h"
#include "platform/core/math.h"

// The game camera: follows the player's ship at an offset and may keep it in view.
class MoveCamera : public bs::Component {
public:
    bs::Ref<bs::GameObject> player;
    float speed = 5;
    bool isApplyCurrentCameraPosition = false;
    bs::Vec3 offsetPosition{0.f};
    bool isLookAt = false;
    bs::Vec3 offsetLookAt{0.f};

    void fields(bs::FieldVisitor& v) override;
    void awake() override;
    void fixedUpdate() override;

    void Init();
    void Zoom();
};
