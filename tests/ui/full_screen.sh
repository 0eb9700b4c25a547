#!/bin/sh
# A start with full screen kept fills the screen, also without a window
# manager. Run inside an X server (in_x.sh):   full_screen.sh PROGRAM [XKEYS]
set -eu
program=$1 xkeys=${2:-}
config=$(mktemp -d)
# The game keeps its settings as a signal ends it: its folder goes once it has.
trap 'kill "$pid" 2>/dev/null || true; wait "$pid" 2>/dev/null || true; rm -rf "$config"' EXIT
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
screen_size=$(echo "$screen" | sed 's/^\([0-9]*\)x\([0-9]*\).*/\1 \2/')
kill "$pid"
wait "$pid" 2>/dev/null || true

[ -n "$xkeys" ] || exit 0
# Under openbox, a window started in full screen leaves it, by F11 or by
# Escape, for a normal window with its frame: at the size and place kept, or,
# where none is kept or the kept one does not fit, at the size it opens at
# (290x419 here), never the screen's. Closed in full screen, it keeps that
# normal size.
title="VORLEK Classic 2.0"
openbox & wm=$!
trap 'kill "$pid" "$wm" 2>/dev/null || true; wait "$pid" "$wm" 2>/dev/null || true; rm -rf "$config"' EXIT
wait_for() {
    i=0
    until "$@"; do
        i=$((i + 1))
        [ "$i" -lt 300 ] || { echo "waited in vain for: $*" >&2; return 1; }
        sleep 0.1
    done
}
wait_for sh -c 'xprop -root _NET_SUPPORTING_WM_CHECK | grep -q "window id"'
area() { "$xkeys" wait "$title" 5; }
area_is() { [ "$(area)" = "$1" ]; }
area_size_is() { [ "$(area | cut -d' ' -f3-)" = "$1" ]; }
# openbox draws its frame (a title bar) round the window, and it is not in full screen.
framed() {
    id=$(xdotool search --name "^$title\$" | head -1)
    ! xprop -id "$id" _NET_WM_STATE | grep -q FULLSCREEN &&
        xprop -id "$id" _NET_FRAME_EXTENTS | grep -q '= [0-9]*, [0-9]*, [1-9]'
}
kept() { grep -F -x -q "$1" "$config/vorlek/vorlek.ini"; }
# settings beside fullScreen=true; the key that leaves; the area after it
# (X Y W H, or W H where the place is the window manager's)
while IFS='|' read -r settings key expected; do
    echo "--- started in full screen with [$settings], left by $key"
    w=$(echo "$expected" | awk '{print $(NF - 1)}') h=$(echo "$expected" | awk '{print $NF}')
    printf '[window]\nfullScreen=true\n%b' "$settings" >"$config/vorlek/vorlek.ini"
    XDG_CONFIG_HOME=$config "$program" --scores "$config/Scores.sys" &
    pid=$!
    wait_for area_is "0 0 $screen_size"
    "$xkeys" key "$title" "$key"
    if [ "$w $h" = "$expected" ]; then wait_for area_size_is "$expected"; else wait_for area_is "$expected"; fi
    wait_for framed
    echo "a normal window: $(area)"
    "$xkeys" close "$title"
    wait "$pid" || true
    kept "fullScreen=false"
    kept "size=${w}x$h"

    printf '[window]\nfullScreen=true\n%b' "$settings" >"$config/vorlek/vorlek.ini"
    XDG_CONFIG_HOME=$config "$program" --scores "$config/Scores.sys" &
    pid=$!
    wait_for area_is "0 0 $screen_size"
    "$xkeys" close "$title"
    wait "$pid" || true
    kept "fullScreen=true"
    kept "size=${w}x$h"
    echo "closed in full screen, it keeps its normal size: ${w}x$h"
done <<'CASES'
|F11|290 419
|Escape|290 419
size=100000x100000\n|Escape|290 419
size=100000x100000\nplace=10,10\n|F11|290 419
size=400x560\nplace=100,80\n|Escape|100 80 400 560
size=400x560\n|F11|400 560
CASES
echo "each start in full screen left it for a normal window"
