#pragma once

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace bs {
class Text;
class TweenScale;
}  // namespace bs

// The menu's label of the global score: the stored score when the menu opens, then the score left after
// every upgrade bought, with a short pop.
class MenuUIScore : public bs::Component {
public:
    bs::Ref<bs::Text> textScore;
    bs::Ref<bs::TweenScale> tweenScaleScore;
    int currentScore = 0;

    void fields(bs::FieldVisitor& v) override;
    void awake() override;
    void onEnable() override;
    void onDisable() override;

    void OnNewScore(int value);
    void ViewScore();
    void StartValue();
    void Init();
};
