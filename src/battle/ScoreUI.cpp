/*
 * Shows the latest amount received from ScoreController::OnViewScore or from an extra source.
 * Every amount takes the same path: OnViewScore stores it, rewrites the text and restarts the
 * scale tween. At awake the text is written without the tween.
 */
#include "battle/ScoreUI.h"

#include <algorithm>

#include "battle/ScoreController.h"
#include "platform/core/Fields.h"
#include "platform/ui/Text.h"
#include "platform/ui/TweenScale.h"
#include "services/NumberText.h"

void ScoreUI::fields(bs::FieldVisitor& v) {
    v.field("textScore", textScore);
    v.field("tweenScaleScore", tweenScaleScore);
    v.field("currentScore", currentScore);
}

void ScoreUI::awake() {
    Init();
}

void ScoreUI::onEnable() {
    ScoreController::OnViewScore.subscribe(this, &ScoreUI::OnViewScore);
    // The list is read only here, so a label that is already enabled does not hear a source added
    // later until it is enabled again.
    for (bs::Event<int>* source : extraSources()) source->subscribe(this, &ScoreUI::OnViewScore);
}

void ScoreUI::onDisable() {
    ScoreController::OnViewScore.unsubscribe(this, &ScoreUI::OnViewScore);
    for (bs::Event<int>* source : extraSources()) source->unsubscribe(this, &ScoreUI::OnViewScore);
}

void ScoreUI::Init() {
    StartValue();
}

void ScoreUI::StartValue() {
    ViewScore();
}

void ScoreUI::OnViewScore(int value) {
    currentScore = value;
    ViewScore();
    PlayAnimation();
}

void ScoreUI::ViewScore() {
    if (textScore) textScore->text = NumberText::formatInt(currentScore);
}

void ScoreUI::PlayAnimation() {
    if (!tweenScaleScore) return;
    // Rewinding first makes an amount that arrives in the middle of a pop start the pop again.
    tweenScaleScore->resetToBeginning();
    tweenScaleScore->setEnabled(true);
}

// Keeps only the address, so the source must outlive the labels that use it.
void ScoreUI::AddViewScoreSource(bs::Event<int>& source) {
    auto& list = extraSources();
    if (std::find(list.begin(), list.end(), &source) == list.end()) list.push_back(&source);
}

std::vector<bs::Event<int>*>& ScoreUI::extraSources() {
    static std::vector<bs::Event<int>*> list;
    return list;
}
