#!/usr/bin/env bash
# Frame time side by side with SFML 2.5 drawing the same sprites one draw call each
# (../shared/peers/sfml_sprites). Builds the peer and our FrameBench, then, under one
# virtual display, runs ours and the peer in turn (ours, peer, ours, peer, ...) at 0, 1,000,
# 5,000 and 10,000 sprites with 1 and 4 textures, and prints per count the two medians of
# the per-run median wall time per frame and the ratio ours / SFML taken pair by pair
# (min and median).
#
# Environment: BUILD_DIR (default build-bench, configured Release with benchmarks on when
# missing), PEERS (default ../shared/peers), ROUNDS (pairs per case, default 5), FRAMES
# (measured frames per run, default 60), COUNTS and TEXTURES (space-separated lists).
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${BUILD_DIR:-$root/build-bench}"
peers="${PEERS:-$root/../shared/peers}"
rounds="${ROUNDS:-5}"
frames="${FRAMES:-60}"
counts="${COUNTS:-0 1000 5000 10000}"
textures="${TEXTURES:-1 4}"

if [ -z "${FRAME_BENCH_UNDER_XVFB:-}" ]; then
    [ -x /tmp/peers/sfml_sprites ] || "$peers/build.sh"
    if [ ! -f "$build/CMakeCache.txt" ]; then
        cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DVANTOR_TESTS=OFF -DVANTOR_BENCH=ON
    fi
    cmake --build "$build" --target FrameBench -j2
    export FRAME_BENCH_UNDER_XVFB=1 BUILD_DIR="$build"
    exec xvfb-run -a -s "-screen 0 1280x720x24" "$0" "$@"
fi

ours="$build/bench/FrameBench"
peer=/tmp/peers/sfml_sprites
wall() { sed -n 's/.*median_wall_ms=\([0-9.]*\).*/\1/p'; }

printf '%-8s %-8s %12s %12s %10s %10s  %s\n' sprites textures ours_ms sfml_ms ratio_min ratio_med "ours: draws, graphics new/frame, malloc/frame"
for count in $counts; do
    for t in $textures; do
        ratios=() oursTimes=() peerTimes=() detail=""
        for ((r = 0; r < rounds; ++r)); do
            line="$("$ours" "$count" "$frames" "$t")"
            a="$(wall <<<"$line")"
            b="$("$peer" "$count" "$frames" "$t" | wall)"
            oursTimes+=("$a") peerTimes+=("$b")
            ratios+=("$(awk -v a="$a" -v b="$b" 'BEGIN { printf "%.3f", a / b }')")
            detail="$(sed -n 's/.*draws=\([0-9]*\) graphics_new_per_frame=\([0-9.]*\) malloc_per_frame=\([0-9.]*\).*/\1, \2, \3/p' <<<"$line")"
        done
        median() { printf '%s\n' "$@" | sort -g | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }
        minimum() { printf '%s\n' "$@" | sort -g | head -1; }
        printf '%-8s %-8s %12s %12s %10s %10s  %s\n' "$count" "$t" "$(median "${oursTimes[@]}")" "$(median "${peerTimes[@]}")" \
            "$(minimum "${ratios[@]}")" "$(median "${ratios[@]}")" "$detail"
    done
done
