#!/usr/bin/env bash
# Builds the fuzz targets of the file readers with clang (libFuzzer,
# AddressSanitizer, UndefinedBehaviorSanitizer) in the sanitizer tree
# build-asan (cmake/sanitize.cmake): only they and the libraries they link,
# nothing when ./test.sh built them already. Runs each a short
# while on its corpus (fuzz/corpus/<target>) and the files the fuzzers found
# faults with (tests/data/fuzz/<target>). Exits non-zero on a crash, a failed
# check of a target, a hang or a memory blow-up; the input is kept in
# build-asan/artifacts. FUZZ_SECONDS sets the time per target (default 12),
# for which the corpora are mutated; FUZZ_MUTATE=0 only replays them.
# FUZZ_SEED (default 1) fixes the mutations, so that a run passes or fails
# alike on every machine that gets as far; FUZZ_SEED=0 draws a new seed.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
dir=build-asan
seconds=${FUZZ_SECONDS:-12}
mutate=${FUZZ_MUTATE:-1}
seed=${FUZZ_SEED:-1}
targets=(nm8 legacy nv4 gd1 rep migrate rp8 nrp designer)

cmake -S . -B "$dir" -G Ninja -C cmake/sanitize.cmake >/dev/null
cmake --build "$dir" -j "$(nproc)" --target "${targets[@]/%/_fuzz}" sample_files

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$dir/artifacts"
export TMPDIR=$work QT_QPA_PLATFORM=offscreen QT_LOGGING_RULES="nm.*=false"
export ASAN_OPTIONS=quarantine_size_mb=32:allocator_release_to_os_interval_ms=-1
export LSAN_OPTIONS=suppressions=$PWD/fuzz/lsan_suppressions.txt
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
for t in "${targets[@]}"; do
  mkdir -p "$work/corpus-$t"
  corpora=("$work/corpus-$t")
  [ -d "fuzz/corpus/$t" ] && corpora+=("fuzz/corpus/$t")
  # The targets of versions 7, 6 and 5, DOS and .gd1/.gd2 start from the
  # sample generator's files.
  case $t in legacy | nv4 | gd1) "$dir/bin/sample_files" "$work/corpus-$t" ;; esac
  # The walk over embedded layouts: the samples of the versions that carry
  # them, behind the byte that chooses the version (.nm7 1 ... .gd2 6).
  if [ "$t" = rep ]; then
    "$dir/bin/sample_files" "$work/samples"
    for f in "$work"/samples/{small,empty}.{nm7,nm6,nm5,gd3,gd2}; do
      case $f in *.nm7) v=1 ;; *.nm6) v=2 ;; *.nm5) v=3 ;; *.gd3) v=5 ;; *.gd2) v=6 ;; esac
      { printf "\\$(printf '%03o' "$v")"; cat "$f"; } >"$work/corpus-$t/$(basename "$f")"
    done
  fi
  # The migration tool's readers: the samples of every kind it reads, behind
  # the byte that chooses the kind (.nm7 0, .nm6 1, .nm5 2, .nv4 3, .nm4 4,
  # .nm3 5).
  if [ "$t" = migrate ]; then
    "$dir/bin/sample_files" "$work/samples"
    for f in "$work"/samples/*.{nm7,nm6,nm5,nv4,nm4,nm3}; do
      case $f in *.nm7) v=0 ;; *.nm6) v=1 ;; *.nm5) v=2 ;; *.nv4) v=3 ;; *.nm4) v=4 ;; *.nm3) v=5 ;; esac
      { printf "\\$(printf '%03o' "$v")"; cat "$f"; } >"$work/corpus-$t/$(basename "$f")"
    done
  fi
  [ -d "tests/data/fuzz/$t" ] && corpora+=("tests/data/fuzz/$t")
  echo "fuzzing $t"
  # A slow shared machine may take a few seconds for a large input now and
  # then; a real hang takes far longer than the ten allowed here.
  rc=0
  limit=(-max_total_time="$seconds" -seed="$seed")
  [ "$mutate" = 1 ] || limit=(-runs=0)
  "$dir/bin/${t}_fuzz" -timeout=10 -rss_limit_mb=512 "${limit[@]}" -print_final_stats=1 \
    -artifact_prefix="$dir/artifacts/$t-" "${corpora[@]}" >"$work/$t.log" 2>&1 || rc=$?
  grep -E '^(INFO: seed corpus|#[0-9]+ +DONE|stat::(number_of_executed_units|peak_rss_mb))' "$work/$t.log" || true
  if [ "$rc" -ne 0 ]; then
    tail -n 80 "$work/$t.log"
    echo "fuzz target $t failed; its input is in $dir/artifacts"
    exit 1
  fi
done
