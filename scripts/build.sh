#!/usr/bin/env bash
# Configures and builds into the folder given (default build/). Extra
# arguments go to CMake's configure step; with --programs only the programs
# that exist among NM101, NMLayoutV8 and NMMigrate are built (what run.sh
# starts), not the tests and benchmarks, and --target=NAME builds NAME too
# (without either, everything is built).
set -euo pipefail
cd "$(dirname "$0")/.."
dir=${1:-build}
shift || true
configure=()
programs=0
targets=()
for arg in "$@"; do
  case $arg in
    --programs) programs=1 ;;
    --target=*) targets+=(--target "${arg#--target=}") ;;
    *) configure+=("$arg") ;;
  esac
done
cmake -S . -B "$dir" -G Ninja "${configure[@]}" >/dev/null
if [ "$programs" = 1 ]; then
  known=$(ninja -C "$dir" -t targets all)
  for program in NM101 NMLayoutV8 NMMigrate; do
    if grep -q "^$program:" <<<"$known"; then targets+=(--target "$program"); fi
  done
fi
cmake --build "$dir" -j "$(nproc)" "${targets[@]}"
