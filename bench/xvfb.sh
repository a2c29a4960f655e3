# Sourced by the benchmark scripts: an Xvfb of their own (no GPU, so GL is
# Mesa's CPU rasteriser), on a display number it picks itself, ended with the
# script; sound through SDL's dummy driver.
command -v Xvfb >/dev/null || { echo "Xvfb is not installed" >&2; exit 2; }
xvfb_fifo=$(mktemp -u)
mkfifo "$xvfb_fifo"
Xvfb -displayfd 3 -screen 0 1280x720x24 -nolisten tcp -noreset 3>"$xvfb_fifo" >/dev/null 2>&1 &
xvfb_pid=$!
read -r xvfb_display <"$xvfb_fifo"
rm -f "$xvfb_fifo"
trap 'kill $xvfb_pid 2>/dev/null' EXIT INT TERM
export DISPLAY=":$xvfb_display" SDL_VIDEODRIVER=x11 SDL_AUDIODRIVER=dummy
unset WAYLAND_DISPLAY
