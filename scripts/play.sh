#!/usr/bin/env bash
# Installs what is missing, builds the release game (with its music and intro)
# and starts it: the intro plays (any key skips it), then the main menu opens.
# Arguments go to the game (e.g. scripts/play.sh --server --port=27015).
# With --talk it builds and starts the bots' talk service instead
# (scripts/play.sh --talk [--port=8765]).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/deps.sh
cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=Release -DLV_BENCH=OFF >/dev/null
# The music is composed only where the MP3 encoder is installed.
targets="lumivarden intro_asset"
if ninja -C build/release -t targets all 2>/dev/null | grep '^music_assets:' >/dev/null; then targets="$targets music_assets"; fi
if [ "${1:-}" = "--talk" ]; then
  shift
  cmake --build build/release -j "$(nproc)" --target lumivarden-talk
  exec build/release/src/talk/lumivarden-talk "$@"
fi
cmake --build build/release -j "$(nproc)" --target $targets
exec build/release/src/lumivarden "$@"
