#!/usr/bin/env bash
# The tutorial's last zone from the menu, for a player who finished the first
# nine on an earlier run (their progress file says so): the intro is skipped,
# the first-run offer's "Да, пройти обучение" opens the training ground, the
# course resumes at zone 10 (the rocket), its first lines are said and its
# first task is set. Passes when the game's log shows zone 10's steps up to
# "z10_enter"; screenshots of the zone go to OUT_DIR. The zones before it
# are walked step by step through the hero scene by the tutorial tests
# (TutorialCourse in tests/tutorial).
#   scripts/tutorial_zone_ten.sh [GAME] [OUT_DIR]
# Uses $DISPLAY when it is set (an Xvfb of 1280x720), else starts one.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/lib/play_helpers.sh"
play_begin "${1:-build/src/lumivarden}" "${2:-shots/tutorial_zone_ten}"
echo '{"gift":false,"graduated":false,"zone":9}' >"$user/tutorial.json"
play_launch
play_into_tutorial offer
wait_past "[tutorial] zone 10 of 10, step z10_intro" 0 60
alive; shot zone_ten                # the badge "зона 10 из 10: Ракета" and the drone's line
wait_past "[tutorial] zone 10 of 10, step z10_enter" 0 60
sleep 1; alive
shot enter_task                     # "Зайди в ракету!" with the W keycap
grep -o '\[tutorial\] .*' "$out/game.log"
