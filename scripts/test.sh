#!/usr/bin/env bash
# Sets up, builds under AddressSanitizer and UndefinedBehaviorSanitizer with
# warnings as errors, and runs the whole test suite.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
scripts/build.sh build-test -DCMAKE_BUILD_TYPE=Debug -DKARVEL_SANITIZE=ON -DKARVEL_WERROR=ON -DKARVEL_BUILD_BENCH=OFF
export QT_QPA_PLATFORM=offscreen
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
# A test that hangs fails after five minutes instead of holding up the run.
ctest --test-dir build-test --output-on-failure --timeout 300 -j "$(nproc)"
# Every parser's fuzz target for a bounded time (FUZZ_SECONDS each, 30 by
# default); a crash, leak or sanitizer report fails the run.
scripts/fuzz.sh "${FUZZ_SECONDS:-30}"
