#!/usr/bin/env bash
# Installs what is missing, builds the game and plays it. Every run starts in the start-up scene, which
# brings the services up and goes through the loading screen to the menu. In a window when a display
# exists: Play in the menu starts a battle (steer with the arrows/WASD, a gamepad or the on-screen
# stick; Escape pauses; the win and lose panels lead on to the menu or the next try). Otherwise headless, where
# the autopilot starts a battle from the menu and every happening is printed (bot spawned, volley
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
