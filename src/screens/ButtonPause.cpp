#include "screens/ButtonPause.h"

#include "battle/StateGame.h"

bool ButtonPause::receiveMessage(std::string_view method, const std::string&) {
    if (method != "OnPause") return false;
    OnPause();
    return true;
}

// Only a running match pauses: the return from a pause puts the match back to Game, which after a win or
// a loss would start counting a finished battle again.
void ButtonPause::OnPause() {
    if (StateGame::CurrentState == StateGame::Stats::Game) StateGame::ChangeState(StateGame::Stats::Pause);
}
