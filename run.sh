#!/usr/bin/env bash
# Installs what is missing, builds the programs (not the tests and
# benchmarks: ./test.sh builds those) and starts NM101 on a fresh default
# data folder (~/.local/share/Nemoria unless NM_DATA_DIR names another).
set -euo pipefail
cd "$(dirname "$0")"
scripts/install-deps.sh
scripts/build.sh build --programs
exec build/bin/NM101 "$@"
