/*
 * Keeps the match state and the one before it in statics; ChangeState updates both, and the time
 * scale, before raising the event, so handlers read settled values.
 */
#include "battle/StateGame.h"

#include "platform/core/Time.h"

StateGame::NewStateEventHandler StateGame::OnNewState;
StateGame::Stats StateGame::CurrentState = StateGame::Stats::Game;
StateGame::Stats StateGame::PrevState = StateGame::Stats::Game;

void StateGame::ChangeState(Stats newState) {
    PrevState = CurrentState;
    CurrentState = newState;
    // Lose and Win match neither test, so they keep whatever time scale was in force.
    if (newState == Stats::Pause) bs::Time::setTimeScale(0.f);
    if (newState == Stats::Game) bs::Time::setTimeScale(1.f);
    OnNewState.raise(newState);
}

void StateGame::OnStartLevel() {
    CurrentState = Stats::Game;
    PrevState = Stats::Game;
}

void StateGame::OnViewBanner() {
    if (CurrentState == Stats::Game) ChangeState(Stats::Pause);
}

const char* toString(StateGame::Stats s) {
    switch (s) {
        case StateGame::Stats::Game: return "Game";
        case StateGame::Stats::Pause: return "Pause";
        case StateGame::Stats::Lose: return "Lose";
        case StateGame::Stats::Win: return "Win";
    }
    return "?";
}
