#!/usr/bin/env bash
# Lays the screenshots of a playthrough run into one grid picture, for a person to look at:
#   tools/contact-sheet.sh RUN [SECONDS] [OUT.png]
# RUN is a run of tests/data/playthrough (start, true-ending, kavi-ending, somi-ending). The
# game replays RUN.input and takes a picture every SECONDS (default 3) of game time; each
# picture becomes a 320 x 180 cell labelled with its frame and the time. The sheet goes to
# OUT.png (default contact-sheet-RUN.png). Needs a built game in build/ (the test command
# builds it) and Debian's python3-pil; runs under Xvfb when no display is set.
set -euo pipefail
cd "$(dirname "$0")/.."

RUN=${1:?usage: tools/contact-sheet.sh RUN [SECONDS] [OUT.png]}
SECONDS_BETWEEN=${2:-3}
OUT=${3:-contact-sheet-$RUN.png}
SCRIPT=tests/data/playthrough/$RUN.input
PLAN=tests/data/playthrough/$RUN.milestones
[ -f "$SCRIPT" ] && [ -f "$PLAN" ] || { echo "contact-sheet: no run \"$RUN\" in tests/data/playthrough" >&2; exit 2; }
[ -x build/vantor ] || { echo "contact-sheet: build/vantor is missing; run ./tools/run-tests.sh or ./tools/run-game.sh first" >&2; exit 2; }

FRAMES=$(/usr/bin/python3 -c 'import json,sys; print(json.load(open(sys.argv[1]))["frames"])' "$PLAN")
EVERY=$(/usr/bin/python3 -c 'import sys; print(max(1, round(float(sys.argv[1]) / 0.017)))' "$SECONDS_BETWEEN")
SHOTS=$(mktemp -d)
trap 'rm -rf "$SHOTS"' EXIT

args=(--frame-time 0.017 --frames "$FRAMES" --input "$SCRIPT" --skip-drawing)
for ((frame = EVERY; frame < FRAMES; frame += EVERY)); do
    args+=(--screenshot "$frame:$SHOTS/$(printf '%06d' "$frame").png")
done
run=(./build/vantor "${args[@]}")
if [ -z "${DISPLAY:-}" ]; then
    ALSOFT_DRIVERS=null xvfb-run -a -s "-screen 0 1280x720x24" "${run[@]}" > /dev/null
else
    ALSOFT_DRIVERS=null "${run[@]}" > /dev/null
fi

/usr/bin/python3 - "$SHOTS" "$OUT" <<'PY'
import math, os, sys
from PIL import Image, ImageDraw
shots, out = sys.argv[1], sys.argv[2]
names = sorted(n for n in os.listdir(shots) if n.endswith(".png"))
if not names:
    sys.exit("contact-sheet: the run took no pictures")
cell_w, cell_h, label_h, columns = 320, 180, 16, 8
rows = math.ceil(len(names) / columns)
sheet = Image.new("RGB", (columns * cell_w, rows * (cell_h + label_h)), (24, 24, 24))
draw = ImageDraw.Draw(sheet)
for i, name in enumerate(names):
    frame = int(name[:-4])
    x, y = (i % columns) * cell_w, (i // columns) * (cell_h + label_h)
    with Image.open(os.path.join(shots, name)) as shot:
        sheet.paste(shot.convert("RGB").resize((cell_w, cell_h), Image.BILINEAR), (x, y + label_h))
    draw.text((x + 4, y + 2), "frame %d  %.1f s" % (frame, frame * 0.017), fill=(230, 230, 230))
sheet.save(out)
print("contact-sheet: %d pictures -> %s" % (len(names), out))
PY
