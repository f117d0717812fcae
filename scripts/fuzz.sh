#!/usr/bin/env bash
# Builds the libFuzzer targets with clang under AddressSanitizer and
# UndefinedBehaviorSanitizer into build-fuzz/, writes their seed corpora with
# the program's own writers, and runs every target for SECONDS seconds
# (default 30). A crash, leak, timeout (30 s for one input, generous for a
# loaded machine) or sanitizer report fails the script;
# the reproducer is left in build-fuzz/artifacts/.
#   scripts/fuzz.sh            # about 30 s per target, as CI runs it
#   scripts/fuzz.sh 3600       # a long run: one hour per target
#   FUZZ_TARGETS="reversal" scripts/fuzz.sh 600   # some targets only
#   FUZZ_RUNS=10000000 scripts/fuzz.sh 86400       # until ten million executions each
#   FUZZ_FORK=2 FUZZ_RUNS=10000000 scripts/fuzz.sh 86400   # the same, two processes per target
#   FUZZ_TOGETHER=1 FUZZ_FORK_slice_job_run=2 FUZZ_TARGETS="settings_file slice_job_run" scripts/fuzz.sh 3000
#                              # the targets at the same time, the slice run on two processes
# Corpora grow in build-fuzz/corpus/<target>/ and are reused by later runs.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds="${1:-30}"
# Absolute: the targets work inside their own scratch folder.
build="$PWD/build-fuzz"
targets=(${FUZZ_TARGETS:-dzt_header hd_file segy_reel nav_files medt_marks gpr_input_submit reversal headless_driver mala_line
  processing_chain convert_input dzx_marks position_readers slice_job_file converter_command slice_set slice_job_run settings_file})

CC=clang CXX=clang++ cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKARVEL_SANITIZE=ON \
  -DKARVEL_FUZZ=ON -DKARVEL_BUILD_TESTS=OFF -DKARVEL_BUILD_BENCH=OFF >/dev/null
cmake --build "$build" -j "$(nproc)" --target fuzz_seeds "${targets[@]/#/fuzz_}"

# Freed memory is not handed back to the system every few seconds: over a
# long run those releases (and the flushes they cause) grew to a sixth of a
# target's time.
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1:allocator_may_return_null=1:allocator_release_to_os_interval_ms=-1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
mkdir -p "$build/artifacts" "$build/logs"
seeds="$build/seeds"
rm -rf "$seeds"
"$build/fuzz/fuzz_seeds" "$seeds"
mkdir -p "$seeds/headless_driver"
cp scripts/smoke.script "$seeds/headless_driver/smoke.script"
cp scripts/demo.job "$seeds/slice_job_file/demo.job"

# FUZZ_FORK=N runs each target as N child processes sharing one corpus (one
# run, its executions counted together). A child's timeout, memory overrun
# or crash still ends the run, as it does without children.
# FUZZ_FORK_<target>=N sets it for one target.
# FUZZ_TOGETHER=1 runs the targets at the same time instead of one after
# the other (each still on its own corpus, log and processes).
run_target() {
  local target="$1"
  local forks="FUZZ_FORK_$target"
  forks="${!forks:-${FUZZ_FORK:-}}"
  local fork=()
  if [ -n "$forks" ]; then
    fork=(-fork="$forks" -ignore_crashes=0 -ignore_timeouts=0 -ignore_ooms=0)
  fi
  local corpus="$build/corpus/$target"
  mkdir -p "$corpus"
  local log="$build/logs/$target.log"
  echo "fuzz_$target: ${seconds} s"
  # HD info files are a few kilobytes of short lines, and 8 KB of script
  # holds a few hundred user actions: longer inputs only slow those targets'
  # search (the HD target reads each input twice; the driver's cost grows
  # with every action). Job files, command files, position logs and the
  # remembered form values are short texts as well (the values' target,
  # which reads and writes each input twice, slowed from 3,400 to 2,500
  # inputs a second as its inputs grew past 10 KB).
  local max_len=65536
  case "$target" in
    hd_file | headless_driver | slice_job_file | slice_job_run | converter_command | position_readers | settings_file) max_len=8192 ;;
  esac
  # -rss_limit_mb bounds the memory of any single input: an allocation sized
  # from a declared count rather than the file fails the run.
  # One process per corpus: -reload=0 stops libFuzzer relisting the corpus
  # folder every second for other processes' finds (it grows to ten thousand
  # files over a long run).
  # -entropic_scale_per_exec_time: quick inputs are mutated more often than
  # slow ones (every input still is); the driver's target ran 2.6 times as
  # many inputs a second and found more new ones.
  # -purge_allocator_interval: libFuzzer empties the sanitizer's caches every
  # second once the process holds half its memory limit, which a long run
  # reaches in minutes; the thousands of page releases each time then took
  # most of the run. Once a minute keeps the memory in bounds all the same.
  if ! "$build/fuzz/fuzz_$target" "$corpus" "$seeds/$target" -max_total_time="$seconds" -timeout=30 -reload=0 -entropic_scale_per_exec_time=1 \
      -purge_allocator_interval=60 -rss_limit_mb=1024 -max_len="$max_len" -runs="${FUZZ_RUNS:--1}" -print_final_stats=1 -artifact_prefix="$build/artifacts/$target-" "${fork[@]}" \
      >"$log" 2>&1; then
    echo "fuzz_$target FAILED; see $log"
    tail -n 40 "$log"
    return 1
  fi
}

# With children the executions are on the last progress line instead.
executions() {
  { grep -E '^stat::number_of_executed_units' "$1" || grep -E '^#[0-9]+: ' "$1" | tail -n 1; } | sed "s/^/  /" || true
}

status=0
if [ -n "${FUZZ_TOGETHER:-}" ]; then
  pids=()
  for target in "${targets[@]}"; do
    run_target "$target" &
    pids+=($!)
  done
  for i in "${!targets[@]}"; do
    wait "${pids[$i]}" || status=1
    executions "$build/logs/${targets[$i]}.log"
  done
else
  for target in "${targets[@]}"; do
    run_target "$target" || status=1
    executions "$build/logs/$target.log"
  done
fi
exit "$status"
