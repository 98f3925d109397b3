#!/usr/bin/env bash
# Installs what is missing, builds the game and plays it: in a window when a display exists,
# otherwise a headless battle that prints what happens. Extra arguments go to the player.
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/install-deps.sh
cmake --preset ci >/dev/null
cmake --build --preset ci -j "$(nproc)" --target broadside
if [ -n "${DISPLAY:-}" ] && [ "${1:-}" != "--headless" ]; then
  exec ./build/ci/src/app/broadside "$@"
fi
exec ./build/ci/src/app/broadside --headless "$@"
