#!/usr/bin/env bash
# Plays filling a bucket and cooking a soup through the front end with
# xdotool, on a user folder of its own: a new world is started from the
# menu, saved and left; its save is then laid out as a small kitchen around
# the hero (a stone floor with one pond cell ahead, a stove with a pot, a
# grid controller and a charged battery beyond it, and a bag of an empty
# bucket, a raw chicken and two potatoes); the world is loaded again from
# the menu, the hero fills the bucket at the pond, opens the pot, loads it
# and cooks chicken soup. Passes when the pot holds the soup in the save.
#   scripts/bucket_soup.sh [GAME] [OUT_DIR]
# Uses $DISPLAY when it is set (an Xvfb of 1280x720), else starts one.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/lib/play_helpers.sh"
play_begin "${1:-build/src/lumivarden}" "${2:-shots/bucket_soup}"
# The held pointer is read from warps, which synthetic motion reaches.
export SDL_MOUSE_RELATIVE_MODE_WARP=1
play_launch
# The view turns with mouse motion while the game holds the pointer. It is
# first turned all the way down, where the pitch stops, and then raised in
# steps of 40 pixels, each given time to be read: from there the same count
# of steps always ends on the same spot.
look_down() {
  for k in $(seq 15); do xdotool mousemove_relative -- 0 100; sleep 0.2; done
  sleep 0.5
}
raise() {  # STEPS
  for k in $(seq "$1"); do xdotool mousemove_relative -- 0 -40; sleep 0.4; done
  sleep 0.5
}

# A new world from the menu, saved and left again.
play_new_world
play_save_and_leave

# The kitchen, laid out in the save around where the hero stands.
python3 "$(dirname "$0")/bucket_soup_kitchen.py" "$user/saves"

play_load_newest
sleep 5; alive
shot kitchen
# Down at the pond and hold the mine button: the bucket fills.
look_down; raise 6
shot at_the_pond
filled=$(seen "Ведро полное")
xdotool mousedown 1; sleep 0.3; xdotool mouseup 1
wait_past "Ведро полное" "$filled" 10
sleep 0.5; shot bucket_full
# Up at the pot on the stove: the mine button on it opens its panel.
raise 9
shot at_the_pot
xdotool mousedown 1; sleep 0.3; xdotool mouseup 1; sleep 1
shot pot_panel
click 391 496 1                     # "Положить все продукты"
shot pot_loaded
click 632 496 2                     # "Варить"
shot cooking
# The pot cooks on game time; the save is read every 15 s until it holds the soup.
pot_holds_soup() {
  python3 - "$user/saves" <<'PY'
import json, pathlib, sys
slot = sorted(pathlib.Path(sys.argv[1]).glob("world_*.json"))[-1]
doc = json.loads(slot.read_text())
pots = [p for p in doc["props"] if p["item"] == 173]
bio = pots[0]["bio"] if pots else {}
print("the pot holds", bio)
sys.exit(0 if bio.get("218", 0) >= 1 else 1)
PY
}
done_cooking=""
for try in $(seq 24); do
  sleep 15; alive
  saves=$(seen "Игра сохранена")
  xdotool key F5; wait_past "Игра сохранена" "$saves"
  if pot_holds_soup; then done_cooking=1; break; fi
done
shot soup
xdotool mousedown 1; sleep 0.3; xdotool mouseup 1; sleep 1   # the pot's panel again
shot soup_in_pot
[ -n "$done_cooking" ] || { echo "no soup in the pot" >&2; exit 1; }
