#!/bin/sh
# The window fits the screen it opens on, at a whole scale not above the one
# asked for. Run inside an X server (xvfb-run):
#   fits_screen.sh PROGRAM EXPECTED_WIDTH
set -eu
program=$1
expected_width=$2
config=$(mktemp -d)
trap 'kill "$pid" 2>/dev/null || true; rm -rf "$config"' EXIT
XDG_CONFIG_HOME=$config "$program" --scores "$config/Scores.sys" &
pid=$!
# Wait for the window to be mapped, for as long as a loaded machine needs.
i=0
until xwininfo -name "VORLEK Classic 2.0" >"$config/window" 2>/dev/null && grep -q "Map State: IsViewable" "$config/window"; do
    i=$((i + 1))
    [ "$i" -lt 600 ] || { echo "no window"; exit 1; }
    sleep 0.1
done
width=$(sed -n 's/^ *Width: //p' "$config/window")
height=$(sed -n 's/^ *Height: //p' "$config/window")
screen_height=$(xwininfo -root | sed -n 's/^ *Height: //p')
echo "window ${width}x${height}, screen height $screen_height, QT_SCALE_FACTOR=${QT_SCALE_FACTOR:-}"
[ "$width" -eq "$expected_width" ] || { echo "expected width $expected_width"; exit 1; }
[ "$height" -le "$screen_height" ] || { echo "taller than the screen"; exit 1; }
