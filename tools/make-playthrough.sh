#!/bin/bash
# Plans every playthrough run: vantor_playbot plays each run's route in the game and writes
# tests/data/playthrough/RUN.input and RUN.milestones. Run from the repository root after
# building (ninja -C build vantor_playbot); it needs a display, so it starts one with
# xvfb-run at the 1280 x 720 the playthrough test replays on. Names of runs may be given;
# by default every run is planned.
set -eo pipefail
cd "$(dirname "$0")/.."
RUNS=${*:-"start true-ending kavi-ending somi-ending"}
for run in $RUNS; do
    route=tests/data/playthrough/routes/$run.route
    [ -f "$route" ] || { echo "no route $route" >&2; exit 1; }
    echo "planning $run"
    xvfb-run -a -s "-screen 0 1280x720x24" env ALSOFT_DRIVERS=null \
        ./build/vantor_playbot "$route" "tests/data/playthrough/$run" | grep '^Playbot:'
done
