#!/usr/bin/env bash
# The processor time the real program takes, paced, at 1024 x 768 under a
# virtual X server (Xvfb): idle in the main menu, on the machine page with
# its live preview, and playing each machine of the data folder. Prints the
# share of one core for each.
#
#   bench/cpu_under_xvfb.sh [PROGRAM] [SECONDS]
#
# PROGRAM is the built program (default build-rel/zufallskiste2) with its
# data folder DATAS next to it; SECONDS the length of each measurement
# (default 10). The program runs on a copy of the folder without what
# earlier runs wrote there (settings, machine states, hiscores), so that it
# starts as on a first start and nothing of the build's DATAS changes; it
# then chooses the full-screen mode of the screen's size, 1024 x 768, on the
# graphics page, so that frames are drawn at that size and go straight into
# the window (a first start takes 800 x 600, scaled; ZK_FIRST_MODE=1 keeps
# that mode). LP_NUM_THREADS, when set, goes to the program as it stands.
# Needs Xvfb, xdotool and bc; installs nothing, and says what is missing. ZK_SHOTS=DIR saves a screenshot of
# each screen measured there (with ImageMagick's import), to check that the
# clicks landed.
set -euo pipefail
cd "$(dirname "$0")/.."
program="${1:-build-rel/zufallskiste2}"
seconds="${2:-10}"

missing=()
command -v Xvfb >/dev/null || missing+=("Xvfb (Debian package xvfb)")
command -v xdotool >/dev/null || missing+=("xdotool (Debian package xdotool)")
command -v bc >/dev/null || missing+=("bc (Debian package bc)")
if [ ${#missing[@]} -gt 0 ]; then
  echo "missing: ${missing[*]}" >&2
  echo "install with: apt-get install xvfb xdotool bc" >&2
  exit 2
fi
if [ ! -x "$program" ] || [ ! -d "$(dirname "$program")/DATAS" ]; then
  echo "no program with a data folder at $program (build it first, e.g." >&2
  echo "  cmake -S . -B build-rel -G Ninja -DCMAKE_BUILD_TYPE=Release && cmake --build build-rel)" >&2
  exit 2
fi

work=$(mktemp -d)
xvfb_pid=""
program_pid=""
cleanup() {
  # The program ends before its copy of the data folder goes (it writes
  # its settings on the way out).
  if [ -n "$program_pid" ]; then kill "$program_pid" 2>/dev/null || true; wait "$program_pid" 2>/dev/null || true; fi
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT
cp "$program" "$work/zufallskiste2"
cp -r "$(dirname "$program")/DATAS" "$work/DATAS"
# What the program writes: the settings, and per machine its state, its
# hiscore, its competition hiscore and copies of damaged ones.
rm -f "$work/DATAS/FIRSTINT.CFG" "$work/DATAS/.zufallskiste2.lock"
find "$work/DATAS/Machines" -type f \( -iname '*.cfg' -o -iname '*.shi' -o -iname '*.hi' -o -iname '*.bad' \) -delete
mapfile -t machines < <(cd "$work/DATAS/Machines" && ls -- *.txt | LC_ALL=C sort | sed 's/\.txt$//')

# A display number nobody uses.
display=90
while [ -e "/tmp/.X11-unix/X$display" ] || [ -e "/tmp/.X$display-lock" ]; do display=$((display + 1)); done
Xvfb ":$display" -screen 0 1024x768x24 -nolisten tcp >/dev/null 2>&1 &
xvfb_pid=$!
export DISPLAY=":$display"
for _ in $(seq 50); do xdotool getmouselocation >/dev/null 2>&1 && break; sleep 0.1; done

(cd "$work" && exec ./zufallskiste2 -E >"$work/program.log" 2>&1) &
program_pid=$!

# Points of the menus at 1024 x 768 (800 x 600 layout scaled).
click() { xdotool mousemove "$1" "$2" click "${3:-1}"; sleep "${4:-2}"; }
key() { xdotool keydown "$1"; sleep 0.3; xdotool keyup "$1"; sleep "${2:-2}"; }
rest() { xdotool mousemove 1020 764; sleep 2; }
alive() { kill -0 "$program_pid" 2>/dev/null || { echo "the program ended; its output:" >&2; cat "$work/program.log" >&2; exit 1; }; }
ticks() { awk '{print $14 + $15}' "/proc/$program_pid/stat"; }
# The share of one core over the measurement, in percent; Action, when
# given, runs once a second meanwhile (playing).
measure() {
  alive
  local a b t0 t1
  a=$(ticks); t0=$(date +%s.%N)
  if [ -n "${1:-}" ]; then
    local end=$((SECONDS + seconds))
    while [ $SECONDS -lt $end ]; do $1; done
  else
    sleep "$seconds"
  fi
  b=$(ticks); t1=$(date +%s.%N)
  echo "scale=1; ($b - $a) * 100 / ($(getconf CLK_TCK) * ($t1 - $t0))" | bc
}
play() { key space 0.7; }
# One line of the table: Label, then the share measured (with Action).
report() {
  if [ -n "${ZK_SHOTS:-}" ] && command -v import >/dev/null; then
    mkdir -p "$ZK_SHOTS"
    import -window root "$ZK_SHOTS/${1// /-}.png"
  fi
  printf '%-28s %s\n' "$1" "$(measure "${2:-}")"
}

sleep 6 # loading
alive
click 511 274 1 # ENGLISH (the language choice of a first start)
if [ "${ZK_FIRST_MODE:-0}" != 1 ]; then
  click 512 434 1 # SETUP
  click 512 332 1 # SETUP GRAPHICS
  # SCREEN: a right click steps to the next mode, from 16 bit 800 x 600
  # (the first start's) to 16 bit 1024 x 768; BACK applies it.
  click 512 238 3 1
  click 512 602 1 3 # BACK
  click 512 128 1   # BACK TO MAIN MENU
fi
rest
printf '%-28s %s\n' "screen" "CPU (% of one core)"
report "main menu, idle"
click 512 356 1 3 # CHOOSE SLOTMACHINE
rest
report "machine page"
for i in "${!machines[@]}"; do
  key Escape       # to the main menu
  click 512 279 1 5 # START "<machine>"
  key F1 1          # a coin
  report "playing ${machines[$i]}" play
  key Escape 3      # back to the machine page
  click 512 192 3   # MACHINE: the next one
done
mode="1024 x 768"
[ "${ZK_FIRST_MODE:-0}" = 1 ] && mode="800 x 600 scaled to 1024 x 768"
echo "LP_NUM_THREADS=${LP_NUM_THREADS:-chosen by the program}, $(nproc) cores, ${seconds} s each, mode $mode"
