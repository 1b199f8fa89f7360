#!/usr/bin/env bash
# Takes the README's pictures of the game with the game itself: each level starts, runs a
# few seconds of scripted play (hold D, one jump) and writes one frame to docs/screenshots/.
# Needs a built game in build/ (./tools/run-game.sh or the test command builds it); runs
# under Xvfb when no display is set.
set -euo pipefail
cd "$(dirname "$0")/.."

OUT=docs/screenshots
mkdir -p "$OUT"
INPUT=$(mktemp)
trap 'rm -f "$INPUT"' EXIT
printf '10 down D\n50 down Space\n56 up Space\n100 up D\n' > "$INPUT"

shoot() {  # level, frame, picture name
    local run=(./build/vantor --level "$1" --frame-time 0.017 --input "$INPUT" --frames $(($2 + 2)) --screenshot "$2:$OUT/$3.png")
    if [ -z "${DISPLAY:-}" ]; then
        ALSOFT_DRIVERS=null xvfb-run -a -s "-screen 0 1280x720x24" "${run[@]}" > /dev/null
    else
        ALSOFT_DRIVERS=null "${run[@]}" > /dev/null
    fi
}

shoot "Level 1.json" 60 title
shoot "Level 15.json" 120 crystal-caverns
shoot "Level 17.json" 120 amethyst-seas
shoot "Level 18.json" 120 verdant-forest
