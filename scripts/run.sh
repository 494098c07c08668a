#!/usr/bin/env bash
# Builds the game and its data (no tests, no benchmarks) and runs it on its default data set.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
VELMORA_BUILD_TARGETS=velmora bash "$root/scripts/build.sh" "$root/build"
exec "$root/build/velmora" "$@"
