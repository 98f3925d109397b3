/*
 * Fills the progress bar gradually towards the share of bots sunk and switches on a group of stars
 * at a quarter, a half and the full bar. Each progress event stores the new counts and starts a
 * routine that moves the slider. The stars follow the slider's value and not the share itself, so
 * they appear as the bar passes their marks.
 */
#include "battle/ProgressUI.h"

#include "battle/ProgressController.h"
#include "platform/core/Fields.h"
#include "platform/core/Time.h"
#include "platform/ui/Slider.h"
#include "platform/ui/TweenScale.h"

void ProgressUI::fields(bs::FieldVisitor& v) {
    v.field("slider", slider);
    v.field("tweenScalesStars0", tweenScalesStars0);
    v.field("tweenScalesStars1", tweenScalesStars1);
    v.field("tweenScalesStars2", tweenScalesStars2);
    v.field("isCheckStar0", isCheckStar0);
    v.field("isCheckStar1", isCheckStar1);
    v.field("isCheckStar2", isCheckStar2);
    v.field("currentDieBot", currentDieBot);
    v.field("maxDieBot", maxDieBot);
}

void ProgressUI::awake() {
    if (slider) slider->setValue(0.f);
}

void ProgressUI::onEnable() {
    ProgressController::OnCheckProgress.subscribe(this, &ProgressUI::OnCheckProgress);
}

void ProgressUI::onDisable() {
    ProgressController::OnCheckProgress.unsubscribe(this, &ProgressUI::OnCheckProgress);
}

void ProgressUI::OnCheckProgress(int current, int max) {
    // Stored as float so that the share is not an integer division: 1 of 3 gives 0.33 and not 0.
    currentDieBot = static_cast<float>(current);
    maxDieBot = static_cast<float>(max);
    startRoutine(ChangeProgressSlider());
}

bs::Routine ProgressUI::ChangeProgressSlider() {
    // Every routine aims at the latest share, so several running at once fill the bar faster.
    while (slider && slider->value() < currentDieBot / maxDieBot) {
        // One routine adds about 0.5 a second, so a rise of 0.25 takes about half a second.
        slider->setValue(slider->value() + 0.5f * bs::Time::deltaTime());
        checkStars(slider->value());
        // A full bar cannot come nearer to a share above it (a goal of no bots).
        if (slider->value() >= slider->maxValue) break;
        co_await bs::Wait::seconds(bs::Time::deltaTime());
    }
}

void ProgressUI::checkStars(float value) {
    // The flag lets each group start once, although this runs on every step of every routine. The
    // tests are separate, so one large step can pass several marks. With a goal of 3, the first
    // bot takes the bar to 0.33 and past this mark, the second to 0.67 and past the next.
    if (value >= 0.25f && !isCheckStar0) {
        isCheckStar0 = true;
        ViewStars(tweenScalesStars0);
    }
    if (value >= 0.5f && !isCheckStar1) {
        isCheckStar1 = true;
        ViewStars(tweenScalesStars1);
    }
    if (value >= 1.f && !isCheckStar2) {
        isCheckStar2 = true;
        ViewStars(tweenScalesStars2);
    }
}

// The stars appear through their tweens, which are only enabled here, so a tween that is already
// enabled in the scene would not wait for its mark.
void ProgressUI::ViewStars(const std::vector<bs::Ref<bs::TweenScale>>& listStars) {
    for (const auto& tween : listStars)
        if (tween) tween->setEnabled(true);
}
