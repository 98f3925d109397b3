#pragma once

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/math.h"

namespace bs {
class Image;
}

// The dark backdrop behind every overlay of a scene. It fades in when an overlay opens and out when it
// closes, in real time (it runs while the game is paused), swallows touches while it is up, and puts the
// match back into its running state when a fade-out ends: that is how a battle resumes after the pause.
class BlackBack : public bs::Component {
public:
    static constexpr float kFadeSpeed = 4.f;  // alpha per second of real time
    static bs::Ref<BlackBack> Instance;

    bs::Ref<bs::Image> imageBack;
    bs::Color colorBack{0.f, 0.f, 0.f, 1.f};
    float maxAlpha = 0.f;

    void fields(bs::FieldVisitor& v) override;
    void awake() override;
    void onDestroy() override;

    // Fades in (true) or out (false). A fade already running goes on, so two opposite fades both act.
    void OnActive(bool isActive);
    float alpha() const { return colorBack.a; }

private:
    bs::Routine Fade(float target);
    void apply();
};
