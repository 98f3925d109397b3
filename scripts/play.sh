#!/usr/bin/env bash
# Installs what is missing, builds the game and plays it. Until the renderer lands, the player runs
# headless: the autopilot plays a battle and every happening is printed (bot spawned, volley fired,
# hit, bot sunk, score, progress, win or lose), then a summary. Extra arguments go to the player,
# e.g. ./scripts/play.sh --level 1 --seed 7
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/install-deps.sh
cmake --preset ci >/dev/null
cmake --build --preset ci -j "$(nproc)" --target broadside
exec ./build/ci/src/app/broadside --headless --autoplay "$@"
