#!/usr/bin/env bash
# Plays the start of the tutorial through the front end with xdotool, on a
# user folder of its own: the intro is skipped and the first-run offer's
# "Да, пройти обучение" opens the training ground; pictures of the first
# zone with the drone speaking, the help line once the step is 20 s old, the
# drone beside the hero and the pause menu with the course's note; then out
# to the menu and in again through "Новая игра" → "Обучение".
#   scripts/tutorial_tour.sh [GAME] [OUT_DIR]
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/lib/play_helpers.sh"
play_begin "${1:-build/src/lumivarden}" "${2:-shots/tutorial}"
play_launch
play_into_tutorial menu_offer
sleep 12; alive
shot zone_first                     # the first zone, the drone and its subtitle
sleep 26; alive
shot zone_help                      # the look step is past 20 s: its help line
for k in 1 2 3 4; do xdotool mousemove_relative -- 200 0; sleep 0.2; done
sleep 1
shot zone_drone                     # turned right: the drone beside the hero
sleep 4
shot zone_drone_after
xdotool key Escape; sleep 1
shot pause
menus=$(seen "to the main menu")
click 640 424 1                     # "Выйти в меню"
wait_past "to the main menu" "$menus"; sleep 2
alive; shot menu
click 640 331 2                     # "Новая игра"
shot new_world
starts=$(seen "into the tutorial")
click 640 478 1                     # "▶  Обучение"
wait_past "into the tutorial" "$starts"
sleep 12; alive
shot zone_again                     # the course again, from the menu's button
