#!/usr/bin/env bash
# Plays an old tunnel through the front end with xdotool, on a user folder of
# its own: a new world is started from the menu, saved and left; its save is
# then given a tunnel dug long ago eight layers under the hero, with the hero
# in it and the flashlight on (aged_tunnel_layout.py); the world is loaded
# again from the menu and the hero looks down the tunnel while cave life
# dresses it. Passes when the cave age file holds the world's key after the
# hero walked into the tunnel's webs.
#   scripts/aged_tunnel.sh [GAME] [OUT_DIR]
# Uses $DISPLAY when it is set (an Xvfb of 1280x720), else starts one.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/lib/play_helpers.sh"
play_begin "${1:-build/src/lumivarden}" "${2:-shots/aged_tunnel}"
export SDL_MOUSE_RELATIVE_MODE_WARP=1
play_launch

play_new_world
play_save_and_leave

python3 "$(dirname "$0")/aged_tunnel_layout.py" "$user/saves"

play_load_newest
# The flashlight off and on again: the loaded hero's torch is lit by the key.
sleep 2; xdotool key k; sleep 0.5; xdotool key k
# The first neighbourhood recheck comes 20 s after the world starts.
sleep 26; alive
shot tunnel
# Under rock the view is dark but for the torch; the open sky is bright.
light=$(convert "$out/tunnel.png" -colorspace gray -format "%[fx:mean]" info:)
python3 -c "import sys; sys.exit(0 if float('$light') < 0.3 else 1)" || {
  echo "the hero did not wake in the tunnel (view brightness $light)" >&2; exit 1; }
for k in $(seq 4); do xdotool mousemove_relative -- 0 40; sleep 0.3; done
sleep 1; shot tunnel_floor
for k in $(seq 8); do xdotool mousemove_relative -- 0 -40; sleep 0.3; done
sleep 1; shot tunnel_ceiling
for k in $(seq 4); do xdotool mousemove_relative -- 0 40; sleep 0.3; done
# Into the pockets at the side, a step down the tunnel.
xdotool keydown w; sleep 0.5; xdotool keyup w
for k in $(seq 8); do xdotool mousemove_relative -- 40 0; sleep 0.3; done
for k in $(seq 8); do xdotool mousemove_relative -- 0 40; sleep 0.3; done
sleep 1; shot pocket_right
for k in $(seq 16); do xdotool mousemove_relative -- -40 0; sleep 0.3; done
sleep 1; shot pocket_left
for k in $(seq 8); do xdotool mousemove_relative -- 40 0; sleep 0.3; done
for k in $(seq 8); do xdotool mousemove_relative -- 0 -40; sleep 0.3; done
# Down the tunnel, through whatever webs hang in it; the ages are written
# within 30 s, and when the world is left.
xdotool keydown w; sleep 2.5; xdotool keyup w
sleep 1; shot walked
xdotool key Escape; sleep 1
menus=$(seen "to the main menu")
click 640 420 1
wait_past "to the main menu" "$menus"; sleep 2
python3 - "$user/cave_age.json" <<'PY'
import json, sys
doc = json.load(open(sys.argv[1]))
keys = [k for k in doc if k.startswith("slot:world_")]
print("cave ages of", keys, {k: {p: len(c) for p, c in doc[k].get("torn", {}).items()} for k in keys})
sys.exit(0 if keys else 1)
PY
