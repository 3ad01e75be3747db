#!/usr/bin/env bash
# First launches, over and over, each on a fresh user folder, to catch a fault
# that shows only now and then (a race between the intro, the music's worker,
# the sound output's mixer and the world's workers). Each run leaves the intro
# to play out with no input and waits for the menu; "idle" then quits from the
# menu, "world" declines the offer, starts a new world, walks a few steps,
# saves and leaves to the menu, then quits. A run fails when the game exits
# with an error or its log holds a sanitizer report or an abort; its user
# folder is kept beside its log.
#   scripts/first_launch_hunt.sh GAME RUNS idle|world OUT_DIR
# Meant for a sanitizer build. Uses $DISPLAY when it is set (an Xvfb of
# 1280x720), else starts one.
set -uo pipefail
game=$1 runs=$2 mode=$3 out=$4
mkdir -p "$out"
xpid=""
if [ -z "${DISPLAY:-}" ]; then
  export DISPLAY=:$((150 + RANDOM % 50))
  Xvfb "$DISPLAY" -screen 0 1280x720x24 -nolisten tcp >/dev/null 2>&1 & xpid=$!
  sleep 1
fi
trap '[ -n "$xpid" ] && kill "$xpid" 2>/dev/null' EXIT
export SDL_VIDEODRIVER=x11 LIBGL_ALWAYS_SOFTWARE=1 ALSOFT_DRIVERS=null SDL_AUDIODRIVER=dummy
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=0:halt_on_error=1}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
export TSAN_OPTIONS=${TSAN_OPTIONS:-halt_on_error=0}
click() { xdotool mousemove "$1" "$2" click 1; sleep "${3:-1}"; }
# Waits (up to SECONDS) until the log holds TEXT at least COUNT times.
wait_for() {  # TEXT COUNT SECONDS
  for ((k = 0; k < $3 * 10; ++k)); do
    [ "$(grep -cF -- "$1" "$log")" -ge "$2" ] && return 0
    kill -0 "$gpid" 2>/dev/null || return 1
    sleep 0.1
  done
  return 1
}
failed=0
for ((r = 1; r <= runs; ++r)); do
  user=$(mktemp -d)
  log="$out/run_$r.log"
  LUMIVARDEN_USER_DIR=$user "$game" >"$log" 2>&1 & gpid=$!
  # The intro plays out by itself. The menu hears keys from its first frame
  # on, a moment after the log line; a little jitter lets the threads meet
  # at other moments each run.
  wait_for "to the main menu" 1 120
  sleep "$((1 + RANDOM % 4)).$((RANDOM % 10))"
  if [ "$mode" = world ]; then
    xdotool key Escape; sleep 1.5      # the offer, as "Нет"
    click 640 331 2                    # "Новая игра"
    click 640 422 0                    # "Начать"
    wait_for "пробуждение завершено" 1 240
    xdotool keydown w; sleep 3; xdotool keyup w
    sleep "$((8 + RANDOM % 8))"
    xdotool key Escape; sleep 1.5
    click 640 420 0                    # "Сохранить и выйти в меню"
    wait_for "to the main menu" 2 120
    sleep 2
  fi
  xdotool key Escape; sleep 0.5        # the offer, if it is still up
  click 640 499 0                      # "Выход"
  wait_for "[app] bye" 1 60
  for ((k = 0; k < 600; ++k)); do kill -0 "$gpid" 2>/dev/null || break; sleep 0.1; done
  kill "$gpid" 2>/dev/null && echo "run $r: still running after its bye; ended" >>"$out/summary"
  wait "$gpid"; rc=$?
  found=$(grep -cE "Sanitizer|runtime error|corrupted|double free|free\(\)|Assertion|terminate called" "$log")
  echo "run $r: exit $rc, sanitizer or abort lines $found, woke $(grep -cF "пробуждение завершено" "$log")" >>"$out/summary"
  if [ "$rc" -ne 0 ] || [ "$found" -gt 0 ]; then
    failed=$((failed + 1))
    cp -r "$user" "$out/user_$r"
  fi
  rm -rf "$user"
done
echo "$runs runs, $failed failed" | tee -a "$out/summary"
[ "$failed" -eq 0 ]
