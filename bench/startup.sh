#!/bin/sh
# Start to first frame and peak memory of the real program, each against its
# yardstick in the same run:
# - exec to the first game frame (bench_first_frame: the program on the real
#   platform, ending right after that frame) against the libraries' own
#   one-core decode of the same files (bench_decode_reference), timed whole,
#   in turn, by farm-bench (goal: at most 1.0x);
# - the program's peak memory (VmHWM) at its first frame against the decoded
#   payload that its pictures and sounds hold (goal: at most 1.3x).
#
#   bench/startup.sh [BUILD_DIR] [RUNS]
set -eu
build=$(cd "${1:-build}" && pwd)
runs=${2:-10}
. "$(dirname "$0")/xvfb.sh"
out=$(mktemp)
trap 'kill $xvfb_pid 2>/dev/null; rm -f "$out"' EXIT INT TERM

cd "$build/game"
farm-bench -n "$runs" --vs "$build/bench_decode_reference" -- \
  sh -c "exec $build/bench_first_frame >>$out 2>&1" | grep -E '^(A|B|A/B) (wall|cpu|peak)|^farm'
median() { sort -n | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }
ms=$(sed 's/.*first_frame_ms=\([0-9.]*\).*/\1/' "$out" | median)
hwm=$(sed 's/.*vmhwm_kb=\([0-9]*\).*/\1/' "$out" | median)
payload=$(sed 's/.*payload_bytes=\([0-9]*\).*/\1/' "$out" | median)
awk -v ms="$ms" -v hwm="$hwm" -v payload="$payload" -v n="$(wc -l <"$out")" 'BEGIN {
  printf "first frame from main(): median %.0f ms of %d runs (warm-up included)\n", ms, n
  printf "VmHWM median %.1f MB against a payload of %.1f MB: %.2fx (goal 1.3x)\n",
         hwm / 1024, payload / 1048576, hwm * 1024 / payload }'
