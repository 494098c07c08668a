#!/usr/bin/env bash
# Configures (once) the build folder given for the sanitized tests and the fuzz targets alike: clang with
# AddressSanitizer, UndefinedBehaviorSanitizer and libFuzzer's coverage, so that scripts/sanitize.sh and
# scripts/fuzz.sh compile the project once between them. No benchmarks: none runs sanitized. The test
# programs precompile their most used headers (the Release build, which compiles without, still finds a
# missing include).
# Usage: scripts/configure-sanitized.sh <build-dir>
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build=$1
if [ -f "$build/CMakeCache.txt" ]; then
  if grep -q '^VELMORA_SANITIZE:BOOL=ON$' "$build/CMakeCache.txt" && grep -q '^VELMORA_FUZZ:BOOL=ON$' "$build/CMakeCache.txt"; then
    exit 0
  fi
  # A folder configured otherwise (another compiler) cannot be switched over: it is configured afresh.
  echo "$build was configured for another build: configuring it again with clang, sanitizers and fuzzing"
  rm -rf "$build/CMakeCache.txt" "$build/CMakeFiles"
fi
# ccache, where installed, makes a rebuild after a small change cheap.
launcher=()
if command -v ccache >/dev/null; then
  launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache -DCMAKE_C_COMPILER_LAUNCHER=ccache)
fi
cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Release -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
  -DVELMORA_SANITIZE=ON -DVELMORA_FUZZ=ON -DVELMORA_BENCH=OFF -DVELMORA_TEST_PCH=ON "${launcher[@]}"
