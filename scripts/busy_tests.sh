#!/usr/bin/env bash
# Runs the tests on a machine made busy on purpose: two busy loops per core
# run beside them, as on a shared CI machine, so that a test that waits a
# fixed time instead of for what it needs shows here before it fails in CI.
# Two suites, as ./test.sh runs them, both by default:
# - --units: the unit and widget tests (every test but ^program/) in the
#   sanitizer tree build-asan/ (./test.sh, or scripts/build.sh build-asan
#   -C cmake/sanitize.cmake -DNM_BENCH=OFF);
# - --programs: the program tests (^program/, the real programs under Xvfb)
#   in the optimised tree build/, which must hold the programs and
#   nm_program_tests (scripts/build.sh build --programs
#   --target=nm_program_tests).
# CTEST_REGEX picks tests within the suite. RUNS (default 3) runs one after
# another, stopping at the first that fails; each prints its wall time and
# the load average.
# Usage: scripts/busy_tests.sh [--units|--programs] [RUNS [CTEST_REGEX]]
set -euo pipefail
cd "$(dirname "$0")/.."
suites=(units programs)
case ${1:-} in
  --units) suites=(units); shift ;;
  --programs) suites=(programs); shift ;;
esac
runs=${1:-3}
regex=${2:-}

# The tree of a suite and ctest's choice of its tests.
pick() {
  if [ "$1" = units ]; then
    tree=build-asan chosen=(-E '^program/' ${regex:+-R "$regex"})
  else
    tree=build chosen=(-R "${regex:-^program/}")
  fi
}
for suite in "${suites[@]}"; do
  pick "$suite"
  [ -d "$tree" ] || { echo "$tree/ is missing: build it first (see above)" >&2; exit 2; }
done
# As ./test.sh runs them.
export QT_QPA_PLATFORM=offscreen
export ASAN_OPTIONS=detect_leaks=0:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1

busy=()
stop_busy() {
  for pid in "${busy[@]}"; do kill "$pid" 2>/dev/null || true; done
  wait 2>/dev/null || true
}
trap stop_busy EXIT
for _ in $(seq $(($(nproc) * 2))); do
  (while :; do :; done) &
  busy+=($!)
done
# Let the load average climb towards the busy loops before the first run.
sleep 30

for run in $(seq "$runs"); do
  for suite in "${suites[@]}"; do
    pick "$suite"
    start=$(date +%s)
    rc=0
    ctest --test-dir "$tree" --output-on-failure -j "$(nproc)" --timeout 900 "${chosen[@]}" || rc=$?
    end=$(date +%s)
    echo "run $run of $runs, $suite: $((end - start)) s wall, load average $(cut -d' ' -f1-3 /proc/loadavg)," \
      "$([ "$rc" = 0 ] && echo passed || echo FAILED)"
    [ "$rc" = 0 ] || exit "$rc"
  done
done
