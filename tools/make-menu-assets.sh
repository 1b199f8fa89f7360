#!/usr/bin/env bash
# Builds tools/make-menu-assets.cpp and runs it from the repository root: writes the menus'
# pictures to Resources/Assets/. Needs libfreetype-dev and libstb-dev (tools/install-deps.sh).
set -euo pipefail
cd "$(dirname "$0")/.."
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
c++ -std=c++20 -O2 -Wall -Wextra tools/make-menu-assets.cpp -o "$work/make-menu-assets" $(pkg-config --cflags --libs freetype2) -lstb
"$work/make-menu-assets"
