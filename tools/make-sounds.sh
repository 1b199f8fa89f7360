#!/usr/bin/env bash
# Builds tools/make-sounds.cpp and runs it from the repository root: writes the game's sounds
# to Resources/Sounds/, the audio test fixtures to tests/data/audio/ and the decoder's fuzz
# seeds to fuzz/corpus/fuzz_sound_decoder/. Needs libvorbis-dev (tools/install-deps.sh).
set -euo pipefail
cd "$(dirname "$0")/.."
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
c++ -std=c++20 -O2 -Wall -Wextra tools/make-sounds.cpp -o "$work/make-sounds" $(pkg-config --cflags --libs vorbisenc vorbis ogg)
"$work/make-sounds"
