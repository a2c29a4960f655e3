#!/bin/sh
# Idle CPU of the real program: the game waiting for a lever, under an Xvfb
# of its own. Prints the share of one core the program used over the
# measured seconds and its peak memory (VmHWM), with the 5 % target.
#
#   bench/idle_cpu.sh [BUILD_DIR] [SECONDS]
#
# In the same run: the way the program shows its screen by itself, in its
# window and in desktop full screen (Ctrl+F7 sent with xdotool), then SDL's GL
# renderer (the accelerated path, here on the CPU rasteriser) and its software
# renderer, forced through SDL's own SDL_RENDER_DRIVER; and what a present
# costs, by bench_present_bench.
set -eu
build=$(cd "${1:-build}" && pwd)
seconds=${2:-30}
target_percent=5
ticks=$(getconf CLK_TCK)
. "$(dirname "$0")/xvfb.sh"

cpu_ticks() { awk '{print $14 + $15}' "/proc/$1/stat"; }

measure() {  # label, SDL_RENDER_DRIVER or "", "full" for full screen
  (cd "$build/game" && if [ -n "$2" ]; then export SDL_RENDER_DRIVER="$2"; fi &&
    exec "$build/kirinuma") >/dev/null 2>&1 &
  pid=$!
  sleep 3  # start-up and loading are not idle time
  if [ "${3:-}" = full ]; then
    xdotool keydown Control_L key F7 keyup Control_L
    sleep 2
  fi
  before=$(cpu_ticks $pid 2>/dev/null) || before=
  sleep "$seconds"
  after=$(cpu_ticks $pid 2>/dev/null) || after=
  hwm=$(awk '/^VmHWM/ {print $2}' "/proc/$pid/status" 2>/dev/null) || hwm=
  if [ -z "$before" ] || [ -z "$after" ] || [ -z "$hwm" ]; then
    code=0
    wait $pid || code=$?
    echo "$1: the program ended before the measurement did (exit $code)"
    return
  fi
  kill $pid
  wait $pid 2>/dev/null || true
  awk -v l="$1" -v t=$((after - before)) -v hz="$ticks" -v s="$seconds" -v h="$hwm" \
      -v goal=$target_percent 'BEGIN {
        printf "%-16s idle cpu %5.1f %% of a core over %d s (target %d %%), VmHWM %.1f MB\n",
               l, 100 * t / (hz * s), s, goal, h / 1024 }'
}

measure "chosen, window" ""
if command -v xdotool >/dev/null; then measure "chosen, full screen" "" full; fi
measure "forced opengl" opengl
measure "forced software" software
if [ -x "$build/bench_present_bench" ]; then
  (cd "$build/game" && "$build/bench_present_bench" 2>/dev/null | grep '^BM_')
fi
