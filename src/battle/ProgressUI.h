#pragma once

#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace bs {
class Slider;
class TweenScale;
}  // namespace bs

// The battle's progress bar: fills at 0.5 per second towards the share of bots sunk and shows each of
// three star groups once, at a quarter, a half and the whole bar.
class ProgressUI : public bs::Component {
public:
    bs::Ref<bs::Slider> slider;
    std::vector<bs::Ref<bs::TweenScale>> tweenScalesStars0;
    std::vector<bs::Ref<bs::TweenScale>> tweenScalesStars1;
    std::vector<bs::Ref<bs::TweenScale>> tweenScalesStars2;
    bool isCheckStar0 = false;
    bool isCheckStar1 = false;
    bool isCheckStar2 = false;
    float currentDieBot = 0.f;
    float maxDieBot = 0.f;

    void fields(bs::FieldVisitor& v) override;
    void awake() override;
    void onEnable() override;
    void onDisable() override;

    void OnCheckProgress(int current, int max);
    bs::Routine ChangeProgressSlider();
    void ViewStars(const std::vector<bs::Ref<bs::TweenScale>>& listStars);

private:
    void checkStars(float value);
};
