#!/bin/sh
# A start with full screen kept fills the screen. Run inside an X server
# (xvfb-run):   full_screen.sh PROGRAM
set -eu
program=$1
config=$(mktemp -d)
trap 'kill "$pid" 2>/dev/null || true; rm -rf "$config"' EXIT
mkdir -p "$config/vorlek"
printf '[window]\nfullScreen=true\n' >"$config/vorlek/vorlek.ini"
XDG_CONFIG_HOME=$config "$program" --scores "$config/Scores.sys" &
pid=$!
screen=$(xwininfo -root | sed -n 's/^ *-geometry //p')
# Wait, for as long as a loaded machine needs, for the window to fill the screen.
i=0
until xwininfo -name "VORLEK Classic 2.0" >"$config/window" 2>/dev/null &&
    [ "$(sed -n 's/^ *-geometry //p' "$config/window")" = "$screen" ]; do
    i=$((i + 1))
    [ "$i" -lt 600 ] || { echo "the window does not fill the screen ($screen):"; cat "$config/window"; exit 1; }
    sleep 0.1
done
echo "window fills the screen: $screen"
