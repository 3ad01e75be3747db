#!/usr/bin/env bash
# Plays the offline round trip through the front end with xdotool, as a
# player would, on a user folder of its own: the intro is skipped, the
# tutorial offer declined, a new world started, the game saved with F5 and
# left through the pause menu, then the world loaded again from the saved
# worlds and saved once more. Passes when the hero stands where it stood.
#   scripts/menu_round_trip.sh [GAME] [OUT_DIR]
# Uses $DISPLAY when it is set (an Xvfb of 1280x720), else starts one.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/lib/play_helpers.sh"
play_begin "${1:-build/src/lumivarden}" "${2:-shots/round_trip}"
play_launch
# The hero's feet in the one slot of the user folder.
hero_pos() {
  python3 - "$user/saves" <<'EOF'
import json, pathlib, sys
slots = sorted(pathlib.Path(sys.argv[1]).glob("world_*.json"))
doc = json.loads(slots[-1].read_text())
print(" ".join(repr(v) for v in doc["player"]["pos"]), doc.get("world_name"))
EOF
}

sleep 3; alive
xdotool key space; sleep 2          # skips the intro
shot menu_offer
click 640 440 2                     # "Нет, спасибо": back to the main menu
shot menu
click 640 331 2                     # "Новая игра"
shot new_world
woke=$(seen "пробуждение завершено")
click 640 422 1                     # "Начать"; the planet streams in under the cover
wait_past "пробуждение завершено" "$woke"; sleep 1
alive; shot game
# A few steps away from the landing point, so that a load that put the hero
# back at the landing point could not pass.
xdotool keydown w; sleep 2; xdotool keyup w; sleep 1
saves=$(seen "Игра сохранена")
xdotool key F5; wait_past "Игра сохранена" "$saves"
first=$(hero_pos); echo "saved with F5: $first"
xdotool key Escape; sleep 1
shot pause
menus=$(seen "to the main menu")
click 640 420 1                     # "Сохранить и выйти в меню"
wait_past "to the main menu" "$menus"; sleep 2
alive; shot back_in_menu
left=$(hero_pos); echo "saved on leaving: $left"
click 640 275 2                     # "Загрузить мир"
shot worlds
loads=$(seen "Игра загружена")
click 605 310 1                     # the world's row
wait_past "Игра загружена" "$loads"
# The hero is held until the ground under it is solid; a few seconds more
# for any fall a faulty load would start.
sleep 5
alive; shot loaded
saves=$(seen "Игра сохранена")
xdotool key F5; wait_past "Игра сохранена" "$saves"
again=$(hero_pos); echo "saved after loading: $again"
# The roads taken, in order, as the game logged them.
roads=$(grep -o '\[app\] \(to the main menu\|into a new world\|into a saved world\)' "$out/game.log" | tr '\n' ';')
echo "roads: $roads"
[ "$roads" = "[app] to the main menu;[app] into a new world;[app] to the main menu;[app] into a saved world;" ] || {
  echo "the game did not go menu → new world → menu → saved world" >&2; exit 1; }
python3 - "$left" "$again" <<'EOF'
import math, sys
a = [float(v) for v in sys.argv[1].split()[:3]]
b = [float(v) for v in sys.argv[2].split()[:3]]
d = math.dist(a, b)
print(f"the hero moved {d:.3f} m between leaving and loading")
sys.exit(0 if d < 0.5 else 1)
EOF
