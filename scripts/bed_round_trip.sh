#!/usr/bin/env bash
# Plays a night in a bed through the front end with xdotool, as a player
# would, on a user folder of its own: a new world is started from the menu,
# saved with F5 and left; the saved world is then made an evening's save with
# a bed in the bag (a new world starts in the morning, and a bed takes a
# workbench and a chest made first), loaded again from the saved worlds, the
# bed placed from the belt and slept in. Passes when the hero slept to the
# morning: the sleep's own save holds the early-morning clock, and the game
# said so and woke the hero. Screenshots of each step go to OUT_DIR.
#   scripts/bed_round_trip.sh [GAME] [OUT_DIR]
# Uses $DISPLAY when it is set (an Xvfb of 1280x720), else starts one.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/lib/play_helpers.sh"
play_begin "${1:-build/src/lumivarden}" "${2:-shots/bed_round_trip}"
play_launch
slot() { ls "$user"/saves/world_*.json | sort | tail -1; }

play_new_world
alive; shot morning
play_save_and_leave
alive

# The evening: the clock where the sun stands lowest at the hero's place
# (the sky's own turn of the sun), and a bed on the belt's first slot.
python3 - "$(slot)" <<'EOF'
import json, math, sys
path = sys.argv[1]
doc = json.load(open(path, encoding="utf-8"))
p = doc["player"]["pos"]
r = math.sqrt(sum(v * v for v in p[:3]))
up = [v / r for v in p[:3]]
def sun_height(t):
    a = 2 * math.pi * t
    s = [math.cos(a), 0.28 * math.sin(a), math.sin(a)]
    n = math.sqrt(sum(v * v for v in s))
    return sum(u * v / n for u, v in zip(up, s))
night = min((k / 200 for k in range(200)), key=sun_height)
doc["time_of_day"] = night
doc["player"]["inventory"]["164"] = 1
pins = doc["player"].get("hotbar_pinned") or [-1] * 9
pins[0] = 164
doc["player"]["hotbar_pinned"] = pins
json.dump(doc, open(path, "w", encoding="utf-8"), ensure_ascii=False)
print(f"evening at time of day {night:.3f}, sun height {sun_height(night):.2f}")
EOF

play_load_newest
sleep 5
alive; shot evening

# The bed from the belt onto the floor just ahead, within the 4 m that
# props are used from: look down, place.
xdotool key 1; sleep 1
xdotool mousemove_relative --sync -- 0 340; sleep 1
# The placing notice names the bed after the hero's verb ("Поставил: Кровать").
placed=$(seen ": Кровать")
xdotool click 3
wait_past ": Кровать" "$placed" 20
sleep 1; shot bed_placed
# The crosshair still points at the floor the bed now stands on, at its
# near edge: a little higher it rests on the bed.
xdotool mousemove_relative --sync -- 0 -20; sleep 1; shot aim

# Lying down: the veil with its row of Z, then the morning.
slept=$(seen "Вы проспали до утра")
woke=$(seen "пробуждение завершено")
xdotool key e; sleep 1.2
shot veil
wait_past "Вы проспали до утра" "$slept" 30
sleep 0.3; shot waking
wait_past "пробуждение завершено" "$woke" 30
sleep 1; shot morning_after          # the wake-up has levelled the view
alive

python3 - "$(slot)" <<'EOF'
import json, sys
doc = json.load(open(sys.argv[1], encoding="utf-8"))
t = doc["time_of_day"]
print(f"the sleep's save holds the time of day {t:.3f}")
sys.exit(0 if 0.05 <= t <= 0.07 else 1)
EOF
