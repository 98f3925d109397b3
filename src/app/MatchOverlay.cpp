/*
 * Draws the result band over a finished battle in immediate mode, rebuilding it on each onGui call
 * and keeping no state of its own. MatchOverlay::heading decides from the scene's objects and
 * StateGame whether there is anything to show; onGui draws only when it returns a text, and a
 * click on the button hands over to StartFlow.
 */
#include "app/MatchOverlay.h"

#include "app/StartFlow.h"
#include "battle/ProgressController.h"
#include "battle/StateGame.h"
#include "platform/core/Engine.h"
#include "platform/gui/GUI.h"
#include "screens/GameUIController.h"

const char* MatchOverlay::heading() {
    // The match state outlives the battle; the band belongs to the battle scene only.
    if (!bs::Engine::exists() || !bs::Engine::current().findObjectOfType<ProgressController>()) return nullptr;
    // A battle with the screens' own win and lose panels shows the outcome there.
    if (bs::Engine::current().findObjectOfType<GameUIController>()) return nullptr;
    switch (StateGame::CurrentState) {
        case StateGame::Stats::Win: return "Victory!";
        case StateGame::Stats::Lose: return "Defeat";
        default: return nullptr;
    }
}

void MatchOverlay::onGui() {
    const char* title = heading();
    if (!title) return;
    const bs::Vec2 screen = bs::GUI::screenSize();
    const float band = 190.f;
    // The offsets below count from here: at a screen height of 720 the band runs from 265 to 455,
    // the heading from 283 to 383 and the button from 383 to 435.
    const float top = screen.y * 0.5f - band * 0.5f;

    bs::GuiStyle backdrop = bs::GUI::skin().box;
    backdrop.normal.background.color = {0.02f, 0.05f, 0.12f, 0.62f};
    bs::GUI::box({0, top, screen.x, band}, "", backdrop);

    bs::GuiStyle big = bs::GUI::skin().label;
    big.alignment = bs::TextAnchor::MiddleCenter;
    big.fontSize = 72;
    // heading returned a text, so the state is Win or Lose and the second colour means Lose.
    big.normal.textColor = StateGame::CurrentState == StateGame::Stats::Win ? bs::Color{1.f, 0.85f, 0.25f, 1.f}
                                                                             : bs::Color{0.95f, 0.35f, 0.3f, 1.f};
    bs::GUI::label({0, top + 18.f, screen.x, 100.f}, title, big);

    bs::GuiStyle small = big;
    small.fontSize = 28;
    small.normal.textColor = {1.f, 1.f, 1.f, 0.9f};
    small.alignment = bs::TextAnchor::MiddleRight;
    // Right-aligned to end at half the width plus 40, which leaves a gap of 20 before the button.
    bs::GUI::label({0, top + 122.f, screen.x * 0.5f + 40.f, 44.f}, "Press Enter or", small);
    if (bs::GUI::button({screen.x * 0.5f + 60.f, top + 118.f, 180.f, 52.f}, "Menu")) bs::StartFlow::returnToMenu();
}
