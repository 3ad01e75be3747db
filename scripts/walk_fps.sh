#!/usr/bin/env bash
# Walks a new world for a minute under Xvfb (1280x720, Mesa's software
# renderer) and prints the game's own frame figure: with the FPS counter on,
# the game logs the frame rate of every 10 s; the script prints those of the
# walk, their mean, the processor time a frame took over the walk (which a
# busy machine disturbs less than the wall-clock rate) and the game's
# resident memory at the end.
#   scripts/walk_fps.sh [GAME] [OUT_DIR] [SECONDS]
# Uses $DISPLAY when it is set (an Xvfb of 1280x720), else starts one.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/lib/play_helpers.sh"
play_begin "${1:-build/src/lumivarden}" "${2:-shots/walk_fps}"
secs=${3:-60}
# The counter shown from the start; every other setting stays the game's default.
printf '[game]\nshow_fps = true\n' >"$user/settings.cfg"
play_launch
play_new_world
shot start
before=$(seen "[hud] FPS")
cpu_ticks() { awk '{ print $14 + $15 }' "/proc/$gpid/stat"; }
ticks0=$(cpu_ticks)
xdotool keydown w
for ((t = 0; t < secs; t += 5)); do
  sleep 5; alive
  xdotool key space                   # hops up a step in the way
  xdotool mousemove_relative -- 40 0  # a slow turn: new ground keeps streaming in
done
xdotool keyup w
shot end
ticks=$(( $(cpu_ticks) - ticks0 ))
rss_mb=$(( $(ps -o rss= -p "$gpid") / 1024 ))
grep -F "[hud] FPS" "$out/game.log" | tail -n +"$((before + 1))" | sed 's/.*\[hud\] //' >"$out/fps.txt" || true
cat "$out/fps.txt"
awk -v rss="$rss_mb" -v ticks="$ticks" -v hz="$(getconf CLK_TCK)" '{ s += $2; n += 1; frames += $2 * $4 } END {
  if (n == 0) { print "no FPS figure in the log"; exit 1 }
  cpu = 0; if (frames > 0) cpu = 1000 * ticks / hz / frames
  printf "walk: %d windows, mean FPS %.1f, processor %.0f ms a frame; resident memory %d MB\n", n, s / n, cpu, rss }' "$out/fps.txt"
