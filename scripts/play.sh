#!/usr/bin/env bash
# Installs what is missing, builds the release game (with its music and intro)
# and starts it: the intro plays (any key skips it), then the main menu opens.
# Arguments go to the game (e.g. scripts/play.sh --server --port=27015).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/deps.sh
cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=Release -DLV_BENCH=OFF >/dev/null
cmake --build build/release -j "$(nproc)" --target lumivarden intro_asset
exec build/release/src/lumivarden "$@"
