#pragma once

#include "platform/core/Component.h"
#include "platform/core/Fields.h"
#include "platform/core/Ref.h"

namespace bs {
class AudioSource;
}

// One linear volume ramp of the object's audio source, From to To over FadeTime seconds. It advances by
// the frame's step, or by the fixed physics step while the game is paused, so fades finish during a pause.
class AudioFader : public bs::Component {
public:
    bool DestroyOnEnd = true;
    bool StopOnEnd = false;
    float From = 0.f;
    float To = 0.f;
    float FadeTime = 1.5f;
    bs::Ref<bs::AudioSource> s;
    float timer = 0.f;

    void fields(bs::FieldVisitor& v) override;
    void start() override;
    void update() override;
};
