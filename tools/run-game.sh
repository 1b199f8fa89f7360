#!/usr/bin/env bash
# Builds the game into build/ and starts it. Extra arguments go to the game
# (for example: ./tools/run-game.sh --editor).
set -euo pipefail
cd "$(dirname "$0")/.."

./tools/install-deps.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVANTOR_BENCH=OFF
cmake --build build --target vantor
exec ./build/vantor "$@"
