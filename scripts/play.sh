#!/usr/bin/env bash
# Installs what is missing, builds the release game and starts it. Arguments
# go to the game (e.g. scripts/play.sh --server --port=27015).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/deps.sh
cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=Release -DLV_BENCH=OFF >/dev/null
cmake --build build/release -j "$(nproc)" --target lumivarden
exec build/release/src/lumivarden "$@"
