#!/usr/bin/env bash
# Builds with AddressSanitizer and UndefinedBehaviorSanitizer into build-asan/ (VELMORA_SANITIZE_DIR), the
# fuzz targets' folder too (scripts/configure-sanitized.sh), and runs every test there, the display ones
# included. Leaks inside system libraries are suppressed by
# library name (scripts/lsan.supp); any report from our own code fails the run. The options below
# judge the programs the build runs (generators); the tests get the same from CTest
# (cmake/VelmoraTest.cmake).
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build=${VELMORA_SANITIZE_DIR:-$root/build-asan}
bash "$root/scripts/install-deps.sh"
bash "$root/scripts/configure-sanitized.sh" "$build"
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1:strict_string_checks=1
export LSAN_OPTIONS=suppressions=$root/scripts/lsan.supp:print_suppressions=0
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
VELMORA_BUILD_DIR=$build bash "$root/scripts/test.sh" "$@"
