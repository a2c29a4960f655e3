#!/bin/sh
# Start to first frame and peak memory of the real program, each against its
# yardstick in the same run:
# - exec to the first game frame (bench_first_frame: the program on the real
#   platform, ending right after that frame) against the libraries' own
#   one-core decode of the same files (bench_decode_reference), both timed
#   whole and in turn by farm-bench (goal: at most 1.0x, below it with the
#   pool); the program as it runs, with no file decoded ahead, and with SDL's
#   GL renderer forced (the accelerated path; here on the CPU rasteriser);
# - the program's peak memory (VmHWM) at its first frame against the decoded
#   payload its pictures and sounds hold (goal: at most 1.3x).
#
#   bench/startup.sh [BUILD_DIR] [RUNS]
set -eu
build=$(cd "${1:-build}" && pwd)
runs=${2:-10}
. "$(dirname "$0")/xvfb.sh"
out=$(mktemp)
trap 'kill $xvfb_pid 2>/dev/null; rm -f "$out"' EXIT INT TERM

median() { sort -n | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }
field() { sed -n "s/.*$1=\([0-9.]*\).*/\1/p" "$out" | median; }

run() {  # label, then the tool's arguments
  label=$1
  shift
  : >"$out"
  echo "== $label"
  farm-bench -n "$runs" --vs "$build/bench_decode_reference" -- \
    sh -c "exec $build/bench_first_frame $* >>$out 2>&1" | grep -E '^(A|B|A/B) (wall|cpu)'
  awk -v ms="$(field first_frame_ms)" -v hwm="$(field vmhwm_kb)" -v payload="$(field payload_bytes)" \
      'BEGIN {
        printf "first frame from main(): median %.0f ms\n", ms
        printf "VmHWM %.1f MiB against a payload of %.1f MiB: %.3fx (goal 1.3x)\n",
               hwm / 1024, payload / 1048576, hwm * 1024 / payload }'
}

cd "$build/game"
run "as the program runs (decoded ahead on $(nproc) processors' pool)"
run "no file decoded ahead" --threads 0
export SDL_RENDER_DRIVER=opengl
run "the GL renderer forced"
