#!/usr/bin/env bash
# Start-up side by side: the game to the first frame of its title screen and out
# (`vantor --frames 1`), the SFML peer drawing one sprite for its shortest run
# (../shared/peers/sfml_sprites 1 1 1) and a bare SDL2 + OpenGL window that clears and
# swaps one frame (bench/bare_window.c, built here) at the game's window size. Under one
# virtual display the three run in turn, ROUNDS times; each run's wall time and peak
# resident memory come from /usr/bin/time. Prints per program the min and median in ms and
# MiB, and the game's ratio to the SFML peer (time) and its memory above the bare window.
#
# Environment: BUILD_DIR (default build; the game is built there when missing), OURS (the
# game executable, default BUILD_DIR/vantor: another build of it to compare), PEERS (default
# ../shared/peers), ROUNDS (default 9), KEEP_RUNS (a file to keep every run's figures in, one
# "program ms KiB" line each).
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${BUILD_DIR:-$root/build}"
peers="${PEERS:-$root/../shared/peers}"
rounds="${ROUNDS:-9}"
ours="${OURS:-$build/vantor}"

if [ -z "${STARTUP_BENCH_UNDER_XVFB:-}" ]; then
    [ -x /tmp/peers/sfml_sprites ] || "$peers/build.sh"
    [ -x "$ours" ] || cmake --build "$build" --target vantor -j2
    mkdir -p "$build/bench"
    # shellcheck disable=SC2046
    cc -O2 -o "$build/bench/bare_window" "$root/bench/bare_window.c" $(pkg-config --cflags --libs sdl2 gl)
    export STARTUP_BENCH_UNDER_XVFB=1 BUILD_DIR="$build"
    exec xvfb-run -a -s "-screen 0 1280x720x24" "$0" "$@"
fi

cd "$root"
config_value() { sed -n "s/.*\"$1\": *\([0-9]*\).*/\1/p" Resources/Config.json | head -1; }
width="$(config_value width)" height="$(config_value height)"
export ALSOFT_DRIVERS=null

runs="$(mktemp)"
timing="$(mktemp)"
trap 'rm -f "$runs" "$timing"' EXIT

# Runs "$@" once; appends "NAME ms KiB" to the runs file. Wall time from the nanosecond
# clock (time's own %e has 10 ms steps), peak RSS from /usr/bin/time's %M.
measure() {
    local name="$1"
    shift
    local start end
    start="$(date +%s%N)"
    if ! /usr/bin/time -f "%e %M" -o "$timing" "$@" >/dev/null 2>&1; then
        echo "startup-vs-peers: $name failed: $*" >&2
        exit 1
    fi
    end="$(date +%s%N)"
    echo "$name $(((end - start) / 1000000)) $(awk '{ print $2 }' "$timing")" >>"$runs"
}

for ((r = 0; r < rounds; ++r)); do
    measure ours "$ours" --frames 1 --frame-time 0.017
    measure sfml /tmp/peers/sfml_sprites 1 1 1
    measure bare "$build/bench/bare_window" "$width" "$height"
done
[ -z "${KEEP_RUNS:-}" ] || cp "$runs" "$KEEP_RUNS"

# column 2 = ms, 3 = KiB
stat_of() {
    awk -v name="$1" -v col="$2" '$1 == name { print $col }' "$runs" | sort -g |
        awk -v what="$3" '{ v[NR] = $1 } END {
            if (what == "min") print v[1];
            else print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'
}
mib() { awk -v k="$1" 'BEGIN { printf "%.1f", k / 1024 }'; }

echo "start-up to the first frame, $rounds interleaved rounds, window ${width}x${height} (ours, bare) and 1280x720 (SFML)"
printf '%-6s %8s %8s %9s %9s\n' program min_ms med_ms min_MiB med_MiB
for name in ours sfml bare; do
    printf '%-6s %8s %8s %9s %9s\n' "$name" "$(stat_of "$name" 2 min)" "$(stat_of "$name" 2 median)" \
        "$(mib "$(stat_of "$name" 3 min)")" "$(mib "$(stat_of "$name" 3 median)")"
done
# Ratios taken round by round (each round's three runs are neighbours in time).
awk '$1 == "ours" { o = $2; om = $3 } $1 == "sfml" { s = $2 } $1 == "bare" { print o / s, (om - $3) / 1024 }' "$runs" >"$timing"
ratio() { awk -v col="$1" '{ print $col }' "$timing" | sort -g | awk '{ v[NR] = $1 } END {
    printf "min %.2f, median %.2f", v[1], (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }
echo "ours / sfml time: $(ratio 1)"
echo "ours above the bare window, MiB: $(ratio 2)"
