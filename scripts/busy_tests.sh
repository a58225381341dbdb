#!/usr/bin/env bash
# Runs the program tests (the real programs under Xvfb, tests/program) on a
# machine made busy on purpose: two busy loops per core run beside them, as
# on a shared CI machine. RUNS (default 3) runs one after another, stopping
# at the first that fails; each prints its wall time and the load average.
# The optimised tree build/ must hold the programs and nm_program_tests
# (./test.sh or scripts/build.sh build --programs --target=nm_program_tests).
# Usage: scripts/busy_tests.sh [RUNS [CTEST_REGEX]]
set -euo pipefail
cd "$(dirname "$0")/.."
runs=${1:-3}
tests=${2:-'^program/'}
[ -d build ] || { echo "build/ is missing: build the programs and nm_program_tests first" >&2; exit 2; }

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
  start=$(date +%s)
  rc=0
  ctest --test-dir build --output-on-failure -j "$(nproc)" --timeout 900 -R "$tests" || rc=$?
  end=$(date +%s)
  echo "run $run of $runs: $((end - start)) s wall, load average $(cut -d' ' -f1-3 /proc/loadavg)," \
    "$([ "$rc" = 0 ] && echo passed || echo FAILED)"
  [ "$rc" = 0 ] || exit "$rc"
done
