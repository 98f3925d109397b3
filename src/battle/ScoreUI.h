#pragma once

#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/core/Ref.h"

namespace bs {
class Text;
class TweenScale;
}  // namespace bs

// The battle's score label: shows the match score and pops at every change.
class ScoreUI : public bs::Component {
public:
    bs::Ref<bs::Text> textScore;
    bs::Ref<bs::TweenScale> tweenScaleScore;
    int currentScore = 0;

    void fields(bs::FieldVisitor& v) override;
    void awake() override;
    void onEnable() override;
    void onDisable() override;

    void OnViewScore(int value);
    void ViewScore();
    void StartValue();
    void PlayAnimation();
    void Init();

    // Another event whose amounts every enabled label shows, as it shows the match score (the win panel
    // announces the video reward this way). Registered once at start-up; the same source twice counts once.
    static void AddViewScoreSource(bs::Event<int>& source);

private:
    static std::vector<bs::Event<int>*>& extraSources();
};
