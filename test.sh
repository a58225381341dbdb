#!/usr/bin/env bash
# Installs what is missing, builds and runs every test once; exits non-zero
# on any failure. Two trees:
# - build-asan/ (cmake/sanitize.cmake): clang with AddressSanitizer and
#   UndefinedBehaviorSanitizer; every test but the real programs runs here,
#   and the tree also holds the fuzz targets of scripts/fuzz_smoke.sh.
# - build/: the optimised programs as ./run.sh builds them, with the tests
#   that run them under Xvfb (tests/program) and the tests of large inputs
#   (named "*Large*"), which the sanitizer tree leaves out: there they would
#   take many times as long and only repeat the small inputs' checks.
# A developer's run also builds the benchmarks (bench/) into build/bin/.
set -euo pipefail
cd "$(dirname "$0")"
scripts/install-deps.sh
export QT_QPA_PLATFORM=offscreen

# CI builds no benchmarks (they are programs, not tests) and no line tables
# in the optimised tree.
bench=ON
lines=ON
if [ "${CI:-}" = true ]; then
  bench=OFF
  lines=OFF
fi

# The unit and widget tests under the sanitizers.
ASAN_OPTIONS=detect_leaks=0:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
  scripts/build.sh build-asan -C cmake/sanitize.cmake -DNM_BENCH=OFF
ASAN_OPTIONS=detect_leaks=0:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
  ctest --test-dir build-asan --output-on-failure -j "$(nproc)" --timeout 900 -E '^program/'

# The real programs, optimised.
large=(estimatefile print)
targets=(--programs --target=nm_program_tests)
for t in "${large[@]}"; do targets+=("--target=nm_${t}_tests"); done
[ "$bench" = ON ] && targets=()
scripts/build.sh build -DNM_BENCH=$bench -DNM_LINE_TABLES=$lines "${targets[@]}"
ctest --test-dir build --output-on-failure -j "$(nproc)" --timeout 900 -R '^program/'
for t in "${large[@]}"; do
  build/bin/nm_${t}_tests --gtest_brief=1 --gtest_filter='*Large*'
done
