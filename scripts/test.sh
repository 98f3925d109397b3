#!/usr/bin/env bash
# Installs what is missing, builds everything and runs every test.
#   scripts/test.sh            the normal build (build/ci)
#   scripts/test.sh --sanitize address + undefined-behaviour sanitizers (build/asan)
set -euo pipefail
cd "$(dirname "$0")/.."

preset=ci
if [ "${1:-}" = "--sanitize" ]; then
  preset=asan
  export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=1}"
  export UBSAN_OPTIONS="${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}"
fi

./scripts/install-deps.sh
jobs=$(nproc)
cmake --preset "$preset" >/dev/null
cmake --build --preset "$preset" -j "$jobs"

# No sound card and maybe no display: OpenAL writes to nothing, the window tests run under Xvfb.
export ALSOFT_DRIVERS=null
export BROADSIDE_NO_BROWSER=1
export BROADSIDE_DISPLAY_TESTS=1
runner=()
if [ -z "${DISPLAY:-}" ] && command -v xvfb-run >/dev/null; then
  runner=(xvfb-run -a -s "-screen 0 1280x720x24")
fi
if [ "$preset" = asan ]; then
  # The window tests load the system's X, D-Bus and GL drivers, which keep memory to the end of the
  # process by design: leak checking stays on for everything else.
  "${runner[@]}" ctest --preset "$preset" -j "$jobs" --timeout 600 -LE 'display|jvm'
  ASAN_OPTIONS="${ASAN_OPTIONS/detect_leaks=1/detect_leaks=0}" \
    "${runner[@]}" ctest --preset "$preset" -j "$jobs" --timeout 600 -L display
  # The JVM keeps its own allocations to the end of the process, which the leak checker reports.
  ASAN_OPTIONS="${ASAN_OPTIONS/detect_leaks=1/detect_leaks=0}" \
    ctest --preset "$preset" -j "$jobs" --timeout 600 -L jvm
else
  "${runner[@]}" ctest --preset "$preset" -j "$jobs" --timeout 600
fi
