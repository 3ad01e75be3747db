# Shared by the scripts that play the game through its front end with
# xdotool: a display, the game started on a user folder of its own with its
# log captured, and the helpers that click, take screenshots and wait on the
# log. Sourced, not run; the caller has `set -euo pipefail`.

# Sets game, out and user; uses $DISPLAY when it is set (an Xvfb of
# 1280x720), else starts one. Anything the game should see in its
# environment can still be exported between this and play_launch.
play_begin() {  # GAME OUT_DIR
  game=$1
  out=$2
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
}

# Starts the game with its console in $out/game.log; on leaving, the game
# and any display started here end and the user folder goes.
play_launch() {
  "$game" >"$out/game.log" 2>&1 & gpid=$!
  trap play_cleanup EXIT
}
play_cleanup() { kill "$gpid" 2>/dev/null || true; [ -n "$xpid" ] && kill "$xpid" 2>/dev/null; rm -rf "$user"; }

# ImageMagick when it is there, else the small converter beside this file.
shot() {
  xwd -root -silent >"$out/.shot.xwd" || return 0
  convert xwd:- "$out/$1.png" <"$out/.shot.xwd" 2>/dev/null ||
    python3 "$(dirname "${BASH_SOURCE[0]}")/xwd_png.py" "$out/$1.png" <"$out/.shot.xwd" || true
  rm -f "$out/.shot.xwd"
}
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

# From the intro into the training ground: skip the intro, take a picture
# of the first-run offer, "Да, пройти обучение", and wait until the course
# has begun.
play_into_tutorial() {  # OFFER_SHOT_NAME
  local starts
  sleep 3; alive
  xdotool key space; sleep 2          # skips the intro
  shot "$1"
  starts=$(seen "into the tutorial")
  click 640 354 1                     # "Да, пройти обучение"
  wait_past "into the tutorial" "$starts"
}

# From the intro to a new world: skip the intro, refuse the tutorial, "Новая
# игра", "Начать", and wait until the hero has woken.
play_new_world() {
  sleep 3; alive
  xdotool key space; sleep 2          # skips the intro
  click 640 440 2                     # "Нет, спасибо": back to the main menu
  click 640 331 2                     # "Новая игра"
  local woke; woke=$(seen "пробуждение завершено")
  click 640 422 1                     # "Начать"
  wait_past "пробуждение завершено" "$woke"; sleep 1
}

# In a game: F5, then "Сохранить и выйти в меню", and wait for the menu.
play_save_and_leave() {
  local saves menus
  saves=$(seen "Игра сохранена")
  xdotool key F5; wait_past "Игра сохранена" "$saves"
  xdotool key Escape; sleep 1
  menus=$(seen "to the main menu")
  click 640 420 1                     # "Сохранить и выйти в меню"
  wait_past "to the main menu" "$menus"; sleep 2
}

# From the main menu: "Загрузить мир", the newest world's row, and wait
# until the game says it is loaded.
play_load_newest() {
  local loads
  click 640 275 2                     # "Загрузить мир"
  loads=$(seen "Игра загружена")
  click 605 310 1                     # the world's row
  wait_past "Игра загружена" "$loads"
}
