#!/usr/bin/env bash
# Configures and builds into DIR (default build/) with extra CMake options.
# usage: scripts/build.sh [DIR] [CMAKE OPTIONS...]
set -euo pipefail
cd "$(dirname "$0")/.."
dir=${1:-build}
shift || true
cmake -S . -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo "$@" >/dev/null
cmake --build "$dir" -j "$(nproc)"
