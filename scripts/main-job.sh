#!/usr/bin/env bash
# Sets up, builds, and runs the main job: a headless run of the program
# through its start-up and main menu.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
scripts/build.sh build -DKARVEL_BUILD_TESTS=OFF
out=${KARVEL_DEMO_DIR:-$PWD/out/demo}
mkdir -p "$out/drives/c"
KARVEL_DRIVES="$out/drives" build/app/karvel --script scripts/smoke.script
