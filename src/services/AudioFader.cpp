/*
 * Moves the volume of the object's audio source a step each frame, then stops the source if asked
 * and destroys or disables itself. The source is looked up once in start and used by update;
 * without one, the component removes itself.
 */
#include "services/AudioFader.h"

#include "platform/audio/AudioSource.h"
#include "platform/core/Engine.h"
#include "platform/core/Time.h"
#include "platform/core/math.h"

void AudioFader::fields(bs::FieldVisitor& v) {
    v.field("DestroyOnEnd", DestroyOnEnd);
    v.field("StopOnEnd", StopOnEnd);
    v.field("From", From);
    v.field("To", To);
    v.field("FadeTime", FadeTime);
    v.field("s", s);
    v.field("timer", timer);
}

void AudioFader::start() {
    s = getComponent<bs::AudioSource>();
    if (!s) {
        bs::destroy(*this);
        return;
    }
    s->setVolume(From);
}

void AudioFader::update() {
    if (!s) {
        bs::destroy(*this);
        return;
    }
    float delta = bs::Time::deltaTime();
    if (delta == 0.f) delta = bs::Time::fixedDeltaTime();
    // The end is taken on a frame after the timer has passed FadeTime, so To is set exactly rather
    // than left at the last interpolated step.
    if (timer > FadeTime) {
        s->setVolume(To);
        if (StopOnEnd) s->stop();
        if (DestroyOnEnd)
            bs::destroy(*this);
        else
            setEnabled(false);
        return;
    }
    // A zero fade time is a jump, not a division by zero.
    s->setVolume(bs::math::lerp(From, To, FadeTime > 0.f ? timer / FadeTime : 1.f));
    timer += delta;
}
