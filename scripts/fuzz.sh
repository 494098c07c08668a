#!/usr/bin/env bash
# Builds the fuzz targets with clang (AddressSanitizer, UndefinedBehaviorSanitizer, libFuzzer) and runs
# each for a while on its seed corpus and its kept inputs.
# Usage: scripts/fuzz.sh [seconds per target, default 30] [target names...]
# Build folder: VELMORA_FUZZ_DIR, else the sanitized tests' (VELMORA_SANITIZE_DIR, default build-asan/).
# New inputs go to a scratch copy of the corpus; a crash, leak, hang or sanitizer report fails the run and
# leaves its input beside the copy. Run as root, the targets run as the user nobody.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build=${VELMORA_FUZZ_DIR:-${VELMORA_SANITIZE_DIR:-$root/build-asan}}
seconds=${1:-30}
shift || true
bash "$root/scripts/install-deps.sh"
# The sanitized tests' folder: scripts/sanitize.sh builds the fuzz programs too, and leaves nothing to build.
bash "$root/scripts/configure-sanitized.sh" "$build"
cmake --build "$build" -j "${VELMORA_JOBS:-$(nproc)}" --target velmora_fuzz

targets=("$@")
if [ ${#targets[@]} -eq 0 ]; then
  for f in "$root"/fuzz/*Fuzz.cpp; do targets+=("$(basename "$f" .cpp)"); done
fi
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
# Each target runs for its full time on one core; as many run side by side as the machine has cores
# (VELMORA_FUZZ_JOBS), so the whole run takes the time of one target per core instead of all in a row.
jobs=${VELMORA_FUZZ_JOBS:-$(nproc)}
fuzz_one() {
  local name=$1 work
  work=$(mktemp -d "/tmp/velmora-fuzz-$name.XXXXXX")
  cp "$build/fuzz/$name" "$work/"
  mkdir -p "$work/corpus"
  cp -r "$build/fuzz/corpus/$name/." "$work/corpus/"
  [ -d "$root/fuzz/regressions/$name" ] && cp -r "$root/fuzz/regressions/$name/." "$work/corpus/"
  local run=()
  if [ "$(id -u)" -eq 0 ] && command -v setpriv >/dev/null; then
    # Nothing a target does may reach the files of the machine: as nobody it can write only its scratch copy.
    chown -R nobody:nogroup "$work"
    chmod 755 "$work"
    run=(setpriv --reuid=nobody --regid=nogroup --clear-groups)
  fi
  if (cd "$work" && env TMPDIR="$work" "${run[@]}" "./$name" -max_total_time="$seconds" -timeout=10 \
        -rss_limit_mb=2048 -print_final_stats=1 corpus >"$work/log" 2>&1); then
    { echo "== $name: $seconds s"
      grep -E '^stat::number_of_executed_units|^stat::average_exec_per_sec|cov: ' "$work/log" | tail -3; } >"$results/$name"
    rm -rf "$work"
  else
    { echo "== $name: $seconds s"; tail -40 "$work/log"
      echo "== $name FAILED: input and log kept in $work"; } >"$results/$name"
    return 1
  fi
}
results=$(mktemp -d /tmp/velmora-fuzz-results.XXXXXX)
failed=0
running=0
for name in "${targets[@]}"; do
  if [ "$running" -ge "$jobs" ]; then
    wait -n || failed=1
    running=$((running - 1))
  fi
  fuzz_one "$name" &
  running=$((running + 1))
done
while [ "$running" -gt 0 ]; do
  wait -n || failed=1
  running=$((running - 1))
done
for name in "${targets[@]}"; do cat "$results/$name" 2>/dev/null || echo "== $name: no result"; done
rm -rf "$results"
exit $failed
