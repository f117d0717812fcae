#!/usr/bin/env bash
# Builds the slice engine's tests, the threading helpers' tests and the
# programs the end-to-end slice runs drive under ThreadSanitizer into
# build-tsan/, and runs them: any data race or lock-order report fails.
# Only these targets are built, so the step stays a few minutes on a clean
# clone. Warnings are the AddressSanitizer build's to refuse: at -O2 with
# ThreadSanitizer GCC warns of std::optional values it cannot follow.
#   scripts/tsan.sh
#   JOBS=3 scripts/tsan.sh     # on a shared machine
set -euo pipefail
cd "$(dirname "$0")/.."
build=build-tsan
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKARVEL_SANITIZE=thread -DKARVEL_WERROR=OFF \
  -DKARVEL_BUILD_BENCH=OFF >/dev/null
cmake --build "$build" -j "${JOBS:-$(nproc)}" --target slice_tests platform_tests e2e_tests

# Every suite of the slice tests, the parallel helpers, and the end-to-end
# runs that slice (karvel-cli slice, karvel --script, processed and
# topographic runs, the folder lock).
suites=$("$build/tests/slice_tests" --gtest_list_tests | sed -n 's/^\([^ ].*\)\.$/\1/p' | paste -sd'|')
suites+="|ParallelFor|WorkerPool"
suites+="|SliceCommand|SliceScriptTest|ProcessedSlice|TieLevellingSlice|SliceLock|SliceMapKeys|Topography|WorkflowTest"

export QT_QPA_PLATFORM=offscreen
export TSAN_OPTIONS="halt_on_error=1:second_deadlock_stack=1:suppressions=$PWD/tests/tsan_suppressions.supp"
ctest --test-dir "$build" --output-on-failure -j "${JOBS:-$(nproc)}" -R "^($suites)\."
