#pragma once

#include <cstdint>

#include "platform/core/Event.h"

// The global match state. Never instantiated; lives for the whole run, across scene loads.
class StateGame {
public:
    enum class Stats : std::int32_t { Game = 0, Pause = 1, Lose = 2, Win = 3 };
    using NewStateEventHandler = bs::Event<Stats>;

    static NewStateEventHandler OnNewState;
    static Stats CurrentState;
    static Stats PrevState;

    // Sets the state (even to the one it already has), adjusts the time scale for Pause and Game, then
    // raises OnNewState.
    static void ChangeState(Stats newState);
    // A new battle: back to Game without an event and without touching the time scale.
    static void OnStartLevel();
    // An ad covering the game pauses a running match.
    static void OnViewBanner();
};

const char* toString(StateGame::Stats s);
