#!/usr/bin/env bash
# Installs what is missing, builds the game and plays it: in a window when a display exists (steer with
# the arrows/WASD, a gamepad or the on-screen stick; Enter plays again after a win or loss), otherwise
# headless, where the autopilot plays a battle and every happening is printed (bot spawned, volley
# fired, hit, bot sunk, score, progress, win or lose), then a summary. Extra arguments go to the player,
# e.g. ./scripts/play.sh --level 1 --seed 7, or --autoplay to watch the autopilot in the window.
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/install-deps.sh
cmake --preset ci >/dev/null
cmake --build --preset ci -j "$(nproc)" --target broadside
if [ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then
  exec ./build/ci/src/app/broadside "$@"
fi
exec ./build/ci/src/app/broadside --headless --autoplay "$@"
