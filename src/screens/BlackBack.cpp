/*
 * Fades a full backdrop image by moving one shared alpha, colorBack.a, a step per frame. awake()
 * takes the image's designed colour as the goal of the fade-in and hides it, OnActive() starts a
 * Fade() routine, and apply() copies the colour to the image. A fade-out that reaches zero also
 * returns the match to the Game state.
 */
#include "screens/BlackBack.h"

#include <algorithm>
#include <cmath>

#include "battle/StateGame.h"
#include "platform/core/Fields.h"
#include "platform/core/Log.h"
#include "platform/core/Singleton.h"
#include "platform/core/Time.h"
#include "platform/ui/Image.h"

bs::Ref<BlackBack> BlackBack::Instance;

void BlackBack::fields(bs::FieldVisitor& v) {
    v.field("imageBack", imageBack);
    v.field("colorBack", colorBack);
    v.field("maxAlpha", maxAlpha);
}

void BlackBack::awake() {
    bs::claimSceneInstance(Instance, *this);
    imageBack = bs::Ref<bs::Image>(getComponentInChildren<bs::Image>(true));
    if (!imageBack) {
        bs::Log::error("BlackBack on \"" + gameObject().name() + "\" has no image below it");
        return;
    }
    colorBack = imageBack->color;
    // A damaged alpha must not leave a fade that never reaches its end.
    maxAlpha = std::isnan(colorBack.a) ? 0.f : std::clamp(colorBack.a, 0.f, 1.f);
    colorBack.a = 0.f;
    apply();
    imageBack->raycastTarget = false;
    imageBack->setEnabled(false);
}

void BlackBack::onDestroy() { bs::releaseInstance(Instance, *this); }

void BlackBack::OnActive(bool isActive) {
    if (!imageBack) return;
    imageBack->raycastTarget = isActive;
    // Enabled for a fade-out too, as the image has to be drawn until it is clear.
    imageBack->setEnabled(true);
    startRoutine(Fade(isActive ? maxAlpha : 0.f));
}

void BlackBack::apply() {
    if (imageBack) imageBack->color = colorBack;
}

bs::Routine BlackBack::Fade(float target) {
    for (;;) {
        // Exact comparison works because both branches below clamp to the target. A fade-out begun
        // at alpha 0 ends here, without changing the match state.
        if (colorBack.a == target) co_return;
        // At speed 4 a maxAlpha of 0.6 takes 0.15 seconds.
        const float step = kFadeSpeed * bs::Time::unscaledDeltaTime();
        if (target == 0.f && colorBack.a > 0.f) {
            colorBack.a -= step;
            if (colorBack.a <= 0.f) {
                colorBack.a = 0.f;
                apply();
                StateGame::ChangeState(StateGame::Stats::Game);
            }
        }
        if (target == maxAlpha && colorBack.a < maxAlpha) colorBack.a = std::min(colorBack.a + step, maxAlpha);
        apply();
        co_await bs::Wait::nextFrame();
    }
}
