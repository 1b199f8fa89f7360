#!/usr/bin/env bash
# Installs the game into a temporary prefix, makes the prefix read-only and runs the
# installed executable from another folder with a fresh HOME: the run must succeed, change
# nothing under the prefix or in the folder it was started from, and leave its own files
# (the editor's window layout, the logs) in the user folders.
# Usage: installed-run.sh CMAKE BUILD_FOLDER. Needs a display (xvfb-run) like the other
# integration tests.
set -euo pipefail
CMAKE=$1
BUILD=$2

WORK=$(mktemp -d)
cleanup() { chmod -R u+w "$WORK" 2>/dev/null || true; rm -rf "$WORK"; }
trap cleanup EXIT
PREFIX=$WORK/prefix
fail() { echo "FAIL: $*" >&2; exit 1; }
[ -n "${DISPLAY:-}" ] || fail "integration tests need a display: run them under xvfb-run"

"$CMAKE" --install "$BUILD" --prefix "$PREFIX" >/dev/null
for file in bin/vantor share/vantor/Resources/Levels.json share/vantor/Resources/Config.json \
  share/applications/vantor.desktop share/icons/hicolor/256x256/apps/vantor.png; do
  [ -e "$PREFIX/$file" ] || fail "the install has no $file"
done

snapshot() { (cd "$PREFIX" && find . -printf '%p %y %s %T@ %m\n' | LC_ALL=C sort); }
chmod -R a-w "$PREFIX"
before=$(snapshot)

mkdir -p "$WORK/home" "$WORK/elsewhere"
status=0
(
  cd "$WORK/elsewhere"
  unset XDG_DATA_HOME XDG_CONFIG_HOME XDG_STATE_HOME XDG_CACHE_HOME
  export HOME=$WORK/home ALSOFT_DRIVERS=null
  "$PREFIX/bin/vantor" --editor --frames 200 --frame-time 0.017 >"$WORK/stdout.txt" 2>"$WORK/stderr.txt"
) || status=$?
[ "$status" -eq 0 ] || { cat "$WORK/stderr.txt" >&2; fail "the installed game exited with $status"; }
grep -q "Ran 200 frames" "$WORK/stdout.txt" || fail "no \"Ran 200 frames\" in: $(cat "$WORK/stdout.txt")"

after=$(snapshot)
[ "$before" = "$after" ] || { diff <(echo "$before") <(echo "$after") >&2 || true; fail "the run changed the prefix"; }
[ -z "$(ls -A "$WORK/elsewhere")" ] || fail "the run wrote into the folder it was started from: $(ls -A "$WORK/elsewhere")"
[ -s "$WORK/home/.config/vantor/imgui.ini" ] || fail "no editor layout in \$HOME/.config/vantor: $(cd "$WORK/home" && find .)"
grep -q "Permission denied\|Read-only" "$WORK/stderr.txt" && fail "the run tried to write somewhere it may not: $(cat "$WORK/stderr.txt")"
echo "installed run: prefix unchanged; user files: $(cd "$WORK/home" && find . -type f | LC_ALL=C sort | tr '\n' ' ')"
