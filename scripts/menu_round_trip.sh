#!/usr/bin/env bash
# Plays the offline round trip through the front end with xdotool, as a
# player would, on a user folder of its own: the intro is skipped, the
# tutorial offer declined, a new world started, the game saved with F5 and
# left through the pause menu, then the world loaded again from the saved
# worlds and saved once more. Passes when the hero stands where it stood.
#   scripts/menu_round_trip.sh [GAME] [OUT_DIR]
# Uses $DISPLAY when it is set (an Xvfb of 1280x720), else starts one.
set -euo pipefail
game=${1:-build/src/lumivarden}
out=${2:-shots/round_trip}
mkdir -p "$out"
user=$(mktemp -d)
xpid=""
if [ -z "${DISPLAY:-}" ]; then
  export DISPLAY=:$((150 + RANDOM % 50))
  Xvfb "$DISPLAY" -screen 0 1280x720x24 -nolisten tcp >/dev/null 2>&1 & xpid=$!
  sleep 1
fi
export SDL_VIDEODRIVER=x11 LIBGL_ALWAYS_SOFTWARE=1 ALSOFT_DRIVERS=null SDL_AUDIODRIVER=dummy
export LUMIVARDEN_USER_DIR="$user"
LUMIVARDEN_USER_DIR="$user" "$game" >"$out/game.log" 2>&1 & gpid=$!
cleanup() { kill "$gpid" 2>/dev/null || true; [ -n "$xpid" ] && kill "$xpid" 2>/dev/null; rm -rf "$user"; }
trap cleanup EXIT

shot() { xwd -root -silent | convert xwd:- "$out/$1.png" 2>/dev/null || true; }
click() { xdotool mousemove "$1" "$2" click 1; sleep "${3:-1}"; }
alive() { kill -0 "$gpid" 2>/dev/null || { echo "the game exited; see $out/game.log" >&2; exit 1; }; }
# Lines of the game's log holding a text; waiting for one more of them than
# were there before an action paces the script by what the game did, not by
# guessed delays that a slow machine overruns.
seen() { grep -cF -- "$1" "$out/game.log" || true; }
wait_past() {  # TEXT COUNT_BEFORE [SECONDS]
  local limit=$(( ${3:-180} * 10 ))
  for ((k = 0; k < limit; ++k)); do
    [ "$(seen "$1")" -gt "$2" ] && return 0
    alive; sleep 0.1
  done
  echo "no \"$1\" in $out/game.log" >&2; exit 1
}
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
click 640 440 2                     # "Нет, сразу играть"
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
