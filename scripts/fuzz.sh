#!/usr/bin/env bash
# Builds every libFuzzer target with clang, AddressSanitizer and UndefinedBehaviorSanitizer in
# build/fuzz, then runs each for a bounded time on its seed corpus (fuzz/corpus/<target>).
# Fails on any crash, hang, leak or sanitizer report. Usage: scripts/fuzz.sh [seconds per target]
# Extra configure arguments may be given in BROADSIDE_FUZZ_CMAKE_ARGS.
set -euo pipefail

seconds="${1:-60}"
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="$root/build/fuzz"

cmake -S "$root" -B "$build" -G Ninja \
  -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
  -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DBROADSIDE_BUILD_FUZZ=ON -DBROADSIDE_SANITIZE=ON \
  -DBROADSIDE_BUILD_TESTS=OFF -DBROADSIDE_BUILD_BENCH=OFF ${BROADSIDE_FUZZ_CMAKE_ARGS:-} >/dev/null
if ! cmake --build "$build" --target help | grep -q '^fuzz_all'; then
  echo "fuzz: the build has no fuzz targets (the top CMakeLists.txt must add fuzz/ under BROADSIDE_BUILD_FUZZ)" >&2
  exit 1
fi
cmake --build "$build" --target fuzz_all -j"$(nproc)"

# The targets that read files write their inputs into a folder of this run, removed afterwards.
export TMPDIR="$build/tmp"
rm -rf "$TMPDIR" && mkdir -p "$TMPDIR"
trap 'rm -rf "$TMPDIR"' EXIT

export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=1}"
export UBSAN_OPTIONS="${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}"

shopt -s nullglob
targets=("$build"/fuzz/fuzz_*)
if [ ${#targets[@]} -eq 0 ]; then
  echo "fuzz: no fuzz targets were built" >&2
  exit 1
fi

failed=()
for bin in "${targets[@]}"; do
  [ -x "$bin" ] || continue
  name="$(basename "$bin")"
  seeds="$root/fuzz/corpus/$name"
  work="$build/corpus/$name"
  artifacts="$build/artifacts/$name"
  mkdir -p "$work" "$artifacts"
  corpora=("$work")
  [ -d "$seeds" ] && corpora+=("$seeds")
  echo "fuzz: $name for ${seconds}s"
  if ! "$bin" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -print_final_stats=1 \
      -artifact_prefix="$artifacts/" "${corpora[@]}" >"$build/$name.log" 2>&1; then
    echo "fuzz: $name FAILED (log: $build/$name.log, inputs: $artifacts/)" >&2
    tail -n 40 "$build/$name.log" >&2
    failed+=("$name")
  else
    grep -E '^stat::number_of_executed_units|^Done' "$build/$name.log" || true
  fi
done

if [ ${#failed[@]} -ne 0 ]; then
  echo "fuzz: failed: ${failed[*]}" >&2
  exit 1
fi
echo "fuzz: all ${#targets[@]} targets ran clean"
