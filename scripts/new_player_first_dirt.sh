#!/usr/bin/env bash
# A new player's first dirt, through the front end with xdotool, on a user
# folder of its own: the intro is skipped and the first-run offer declined
# (back to the menu), "Новая игра" with a hero who is not the engineer (the
# scientist, picked in the hero picker), the wake; then the bench from the kit
# is set down, E at it opens its crafting panel, planks, sticks and the
# wooden shovel are made there, and the shovel digs the grass. Passes when
# the saved hero carries the shovel and the dirt it dug.
#
# Felling a tree by script would need a walk to one; the one log a player
# cuts first is written into the save between leaving and loading instead,
# the only step not played through the game.
#   scripts/new_player_first_dirt.sh [GAME] [OUT_DIR]
# Uses $DISPLAY when it is set (an Xvfb of 1280x720), else starts one.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/lib/play_helpers.sh"
play_begin "${1:-build/src/lumivarden}" "${2:-shots/first_dirt}"
play_launch
# The newest slot's hero: its inventory as "id:count" pairs, and the
# counts of the wooden shovel (134) and dirt (2).
hero_bag() {
  python3 - "$user/saves" "$@" <<'PY'
import json, pathlib, sys
slot = sorted(pathlib.Path(sys.argv[1]).glob("world_*.json"))[-1]
doc = json.loads(slot.read_text())
inv = doc["player"]["inventory"]
if len(sys.argv) > 2 and sys.argv[2] == "add_log":
    inv["5"] = inv.get("5", 0) + 1
    slot.write_text(json.dumps(doc))
print(" ".join(f"{k}:{v}" for k, v in sorted(inv.items(), key=lambda kv: int(kv[0]))),
      "| shovel", inv.get("134", 0), "dirt", inv.get("2", 0), "| hero", doc.get("hero"))
PY
}

sleep 3; alive
xdotool key space; sleep 2          # skips the intro
shot offer
click 640 456 2                     # "Нет, спасибо": back to the main menu
shot menu
click 640 331 2                     # "Новая игра"
click 545 366 2                     # the hero button opens the picker
click 1133 153 1                    # ▶: the scientist
shot picker
click 960 342 2                     # "Готово"
shot new_world
woke=$(seen "пробуждение завершено")
click 640 422 1                     # "Начать"
wait_past "пробуждение завершено" "$woke"; sleep 1
alive; shot woke                    # facing open ground, the pod behind
play_save_and_leave
hero_bag add_log
play_load_newest
sleep 4; alive
xdotool key 1; sleep 0.3            # the bench from the kit
xdotool mousemove_relative -- 0 250; sleep 0.5
placed=$(seen "Поставил: Верстак")
xdotool click 3                     # set down where the view meets the floor
wait_past "Поставил: Верстак" "$placed" 10
xdotool key e; sleep 1              # E at the bench: its crafting panel
shot bench_panel
click 283 402 0.5                   # planks
click 489 186 0.7                   # "Создать"
click 471 402 0.5                   # sticks
click 489 186 0.7
click 306 360 0.7                   # "Инструменты"
click 471 402 0.5                   # the wooden shovel
shot shovel_recipe
click 489 186 0.7
shot shovel_made
xdotool key Escape; sleep 0.7
xdotool key 5; sleep 0.5            # the shovel took the first free belt slot
xdotool mousemove_relative -- 400 0; sleep 0.5   # away from the bench, to open grass
shot aim_grass
xdotool mousedown 1; sleep 1.5; xdotool mouseup 1; sleep 0.5
shot dug
saves=$(seen "Игра сохранена")
xdotool key F5; wait_past "Игра сохранена" "$saves"
bag=$(hero_bag); echo "the hero carries: $bag"
grep -o '\[hud\] .*' "$out/game.log" | tail -n 12
python3 - "$bag" <<'PY'
import re, sys
m = re.search(r"shovel (\d+) dirt (\d+)", sys.argv[1])
shovel, dirt = int(m.group(1)), int(m.group(2))
print(f"wooden shovel {shovel}, dirt {dirt}")
sys.exit(0 if shovel == 1 and dirt >= 1 else 1)
PY
