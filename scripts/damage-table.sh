#!/usr/bin/env bash
# The damage table: every data file of the staged data set in turn missing, cut to half and overwritten
# with random bytes, each in a copy of the program's folder, the real program run on it under Xvfb to
# its menu and a little play (a quick game at the top speed, help opened, column keys, the window
# closed), its sound going to a file. For each run: a crash (a signal or an exit code other than 0), a hang (no window, or
# no end within 30 s of the close), and whether "console.log" names the file ("named", with how many
# lines), names only other files ("wrong") or says nothing of it ("silent").
#
#   scripts/damage-table.sh [build folder] [result file]
#
# Default build/ and /tmp/damage-table.tsv (one row per run: file, damage, outcome, lines, the first
# line naming it). VELMORA_DAMAGE_JOBS runs that many side by side (default 3), each on its own Xvfb.
# VELMORA_DAMAGE_ONLY=<regex> keeps the files whose names match, VELMORA_DAMAGE_RUNS=<list> makes only
# the runs listed ("<file><TAB><missing|half|random>" a line); VELMORA_DAMAGE_PLAY=<seconds> lets
# each game play on that much longer before the window is closed (a wave is read when its sound first
# plays: the alarm, the game's end and the like come only after a while).
set -uo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
stage=$(cd "${1:-$root/build}" && pwd)
result=${2:-/tmp/damage-table.tsv}
jobs=${VELMORA_DAMAGE_JOBS:-3}
work=$(mktemp -d /tmp/velmora-damage.XXXXXX)

# The data files: pictures, fonts, texts and the journey beside the program, and the two sound folders.
mapfile -t all < <(cd "$stage" && {
    find . -maxdepth 1 -type f \( -iname '*.tga' -o -iname '*.bmp' -o -iname '*.ini' -o -iname '*.txt' \) \
        ! -name CMakeCache.txt ! -name CTestTestfile.cmake
    find Sound SoundDescr -maxdepth 1 -type f
} | sed 's|^\./||' | sort)
mapfile -t files < <(printf '%s\n' "${all[@]}" | grep -E "${VELMORA_DAMAGE_ONLY:-.}")

displays=()
cleanup() {
    for pid in $(jobs -p); do kill "$pid" 2>/dev/null; done
    for d in "${displays[@]}"; do
        [ -f "$work/xvfb-$d.pid" ] && kill "$(cat "$work/xvfb-$d.pid")" 2>/dev/null
        [ -f "$work/openbox-$d.pid" ] && kill "$(cat "$work/openbox-$d.pid")" 2>/dev/null
    done
    rm -rf "$work"
}
trap cleanup EXIT

start_display() {
    local d
    for _ in $(seq 50); do
        d=$((150 + RANDOM % 50))
        [ -e "/tmp/.X$d-lock" ] && continue
        Xvfb ":$d" -screen 0 1024x768x24 -nolisten tcp >/dev/null 2>&1 &
        echo $! >"$work/xvfb-$d.pid"
        for _ in $(seq 50); do
            xdpyinfo -display ":$d" >/dev/null 2>&1 && break
            sleep 0.1
        done
        if xdpyinfo -display ":$d" >/dev/null 2>&1; then
            DISPLAY=":$d" openbox >/dev/null 2>&1 &
            echo $! >"$work/openbox-$d.pid"
            sleep 0.5
            echo "$d"
            return 0
        fi
        kill "$(cat "$work/xvfb-$d.pid")" 2>/dev/null
    done
    return 1
}

# The bytes of a damaged file: half of it, or as many random bytes (seeded by its name and the damage).
damage_file() {
    local from=$1 to=$2 how=$3
    rm -f "$to"
    case $how in
    missing) ;;
    half) head -c $(($(stat -c %s "$from") / 2)) "$from" >"$to" ;;
    random) python3 -c 'import random,sys; random.seed(sys.argv[2]); n=int(sys.argv[1]); sys.stdout.buffer.write(bytes(random.getrandbits(8) for _ in range(n)))' \
        "$(stat -c %s "$from")" "$to:$how" >"$to" ;;
    esac
}

# One run: prints file, damage, outcome, lines naming it, the first such line.
one_run() {
    local file=$1 how=$2 display=$3
    local dir="$work/run-$display"
    rm -rf "$dir"
    mkdir -p "$dir/app/Sound" "$dir/app/SoundDescr" "$dir/config/Quarnefel" "$dir/runtime"
    chmod 700 "$dir/runtime"
    cp "$stage/velmora" "$dir/app/"
    (cd "$stage" && cp --parents "${all[@]}" "$dir/app/")
    [ "$how" = none ] || damage_file "$stage/$file" "$dir/app/$file" "$how"
    # Sound goes to a file, so that every wave the run plays is loaded as on a machine with a sound card.
    printf '[general]\nsample-type = int16\nchannels = stereo\n[wave]\nfile = %s\n' "$dir/sound.wav" >"$dir/alsoft.conf"
    printf '[Korvel\\Options]\nFirstTutor=0\nSpeed=9\nStartPos=9\nFullScreen=0\n' >"$dir/config/Quarnefel/Velmora.ini"

    (cd "$dir/app" && exec env DISPLAY=":$display" XDG_CONFIG_HOME="$dir/config" XDG_RUNTIME_DIR="$dir/runtime" \
        VELMORA_HEADLESS=1 VELMORA_DEVICE=Software VELMORA_RENDER_THREADS=1 \
        ALSOFT_DRIVERS=wave ALSOFT_CONF="$dir/alsoft.conf" ./velmora >"$dir/stdout" 2>&1) &
    local pid=$! outcome=ok window
    window=$(DISPLAY=":$display" timeout 30 xdotool search --sync --onlyvisible --name '^Velmora$' 2>/dev/null | head -1)
    if [ -z "$window" ]; then
        if kill -0 "$pid" 2>/dev/null; then outcome=hang; kill -9 "$pid"; fi
    else
        local keys
        # The intro ended, a quick game, help opened and closed, the column keys a few times.
        for keys in "space" "space" "F1" "Escape" "z x c v z z x x" "c c v v z x c v"; do
            DISPLAY=":$display" xdotool windowfocus --sync "$window" key --delay 40 $keys 2>/dev/null
            sleep 0.8
        done
        # A sound's wave is read when the sound first plays: longer play reaches more of them.
        sleep "${VELMORA_DAMAGE_PLAY:-0}"
        DISPLAY=":$display" wmctrl -i -c "$window" 2>/dev/null
    fi
    local waited=0
    while kill -0 "$pid" 2>/dev/null && [ $waited -lt 300 ]; do
        sleep 0.1
        waited=$((waited + 1))
    done
    if kill -0 "$pid" 2>/dev/null; then
        outcome=hang
        kill -9 "$pid" 2>/dev/null
    fi
    wait "$pid" 2>/dev/null
    local code=$?
    [ "$outcome" = ok ] && [ "$code" -ne 0 ] && outcome="crash($code)"
    if grep -qE 'AddressSanitizer|runtime error|Segmentation|Aborted' "$dir/stdout" 2>/dev/null; then
        outcome="crash(sanitizer)"
    fi

    local log="$dir/app/console.log" base naming lines first
    touch "$log"
    base=$(basename "$file")
    # A sound description is also named by its name, as the sound engine writes it.
    naming=$(tr '\\' '/' <"$log" | grep -F -e "/$file\"" -e "\"$base\"" -e "sound description <<$base>> ")
    lines=$(printf '%s' "$naming" | grep -c .)
    first=$(printf '%s' "$naming" | head -1 | sed "s|$dir/app/||g")
    local named=silent
    if [ "$lines" -gt 0 ]; then
        named=named
    elif tr '\\' '/' <"$log" 2>/dev/null | grep -q 'Data file'; then
        named=wrong
        first=$(tr '\\' '/' <"$log" | grep 'Data file' | head -1 | sed "s|$dir/app/||g")
    fi
    printf '%s\t%s\t%s\t%s\t%s\t%s\n' "$file" "$how" "$outcome" "$named" "$lines" "$first"
    rm -rf "$dir"
}

# The runs: every file with every damage, or the lines "<file><TAB><damage>" of VELMORA_DAMAGE_RUNS.
runs=()
if [ -n "${VELMORA_DAMAGE_RUNS:-}" ]; then
    mapfile -t runs <"$VELMORA_DAMAGE_RUNS"
else
    for file in "${files[@]}"; do
        for how in missing half random; do
            runs+=("$file"$'\t'"$how")
        done
    done
fi

worker() {
    local slot=$1 display=$2 i
    for i in "${!runs[@]}"; do
        if [ $((i % jobs)) -eq "$slot" ]; then
            one_run "${runs[$i]%%$'\t'*}" "${runs[$i]#*$'\t'}" "$display" >>"$work/rows-$slot"
        fi
    done
}

echo "${#runs[@]} runs, $jobs at a time" >&2
for slot in $(seq 0 $((jobs - 1))); do
    d=$(start_display) || { echo "no free display" >&2; exit 1; }
    displays+=("$d")
done
# The whole data set first: it must name nothing.
intact=$(one_run "(intact)" none "${displays[0]}")
printf '%s\n' "$intact" | cut -f3- >&2
for slot in $(seq 0 $((jobs - 1))); do
    worker "$slot" "${displays[$slot]}" &
done
wait
sort "$work"/rows-* >"$result"
echo "rows: $(wc -l <"$result") in $result" >&2
awk -F'\t' '{ n[$2" "$4]++; if ($3 != "ok") bad++ }
    END { for (k in n) print k, n[k]; print "crashes or hangs:", bad + 0 }' "$result" | sort >&2
