#!/usr/bin/env bash
# Installs what is missing, builds and runs every test; exits non-zero on any
# failure. With --sanitize, builds into build-asan with clang, AddressSanitizer
# and UndefinedBehaviorSanitizer (cmake/sanitize.cmake; the tree also holds the
# fuzz targets of scripts/fuzz_smoke.sh) and runs the tests there.
set -euo pipefail
cd "$(dirname "$0")"
scripts/install-deps.sh

dir=build
args=()
skip=()
if [ "${1:-}" = "--sanitize" ]; then
  dir=build-asan
  args=(-C cmake/sanitize.cmake)
  export ASAN_OPTIONS=detect_leaks=0:abort_on_error=1
  export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
  # The real programs under Xvfb run in the optimised pass only: under the
  # sanitizers the widget tests drive the same code, and the programs cost
  # several times the processor time there.
  skip=(-E '^program/')
fi
# CI builds no benchmarks (they are programs, not tests) and its optimised
# pass no line tables; a developer's run builds both.
bench=ON
[ "${CI:-}" = true ] && bench=OFF
args+=(-DNM_BENCH=$bench)
if [ "$dir" = build ]; then
  lines=ON
  [ "${CI:-}" = true ] && lines=OFF
  args+=(-DNM_LINE_TABLES=$lines)
fi
scripts/build.sh "$dir" "${args[@]}"
export QT_QPA_PLATFORM=offscreen
ctest --test-dir "$dir" --output-on-failure -j "$(nproc)" --timeout 900 "${skip[@]}"
