#!/usr/bin/env bash
# Configures (once) and builds incrementally. Usage: scripts/build.sh [build-dir] [extra cmake args...]
# VELMORA_BUILD_TARGETS (space-separated) builds only those targets and what they need; default: all.
# VELMORA_CMAKE_OPTIONS (space-separated) are added to the first configure, e.g. -DVELMORA_BENCH=OFF.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build=${1:-$root/build}
shift || true
bash "$root/scripts/install-deps.sh"
if [ ! -f "$build/CMakeCache.txt" ]; then
  # shellcheck disable=SC2086 # the options are words
  cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Release ${VELMORA_CMAKE_OPTIONS:-} "$@"
fi
targets=()
for t in ${VELMORA_BUILD_TARGETS:-}; do targets+=(--target "$t"); done
cmake --build "$build" -j "${VELMORA_JOBS:-$(nproc)}" "${targets[@]}"
