/*
 * Shows the global score and keeps it current. The first value comes from the stored preferences
 * on awake; later ones arrive as the argument of MenuUpgrade's event, with no second read of the
 * store.
 */
#include "battle/MenuUIScore.h"

#include "battle/MenuUpgrade.h"
#include "platform/core/Fields.h"
#include "platform/ui/Text.h"
#include "platform/ui/TweenScale.h"
#include "services/NumberText.h"
#include "services/PrefsHelper.h"

void MenuUIScore::fields(bs::FieldVisitor& v) {
    v.field("textScore", textScore);
    v.field("tweenScaleScore", tweenScaleScore);
    v.field("currentScore", currentScore);
}

void MenuUIScore::awake() {
    Init();
}

void MenuUIScore::onEnable() {
    MenuUpgrade::OnNewScore.subscribe(this, &MenuUIScore::OnNewScore);
}

void MenuUIScore::onDisable() {
    MenuUpgrade::OnNewScore.unsubscribe(this, &MenuUIScore::OnNewScore);
}

void MenuUIScore::Init() {
    StartValue();
}

void MenuUIScore::StartValue() {
    currentScore = PrefsHelper::GetInt("GlobalScore", 0);
    ViewScore();
}

void MenuUIScore::ViewScore() {
    if (textScore) textScore->text = NumberText::formatInt(currentScore);
}

void MenuUIScore::OnNewScore(int value) {
    currentScore = value;
    ViewScore();
    // The text is already updated here, so a label without a tween still shows the new score.
    if (!tweenScaleScore) return;
    // Rewinding before enabling lets a purchase made during a running pop start it afresh.
    tweenScaleScore->resetToBeginning();
    tweenScaleScore->setEnabled(true);
}
