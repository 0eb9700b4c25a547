#!/usr/bin/env bash
# Runs in an X server under openbox: a window ended by SIGTERM, SIGHUP (as a
# logout ends it) or SIGINT keeps its size, place and maximised state as at
# Ctrl+Q, and the program ends as the signal ends it.
#   signals_x.sh PROGRAM XKEYS
set -euo pipefail
program=$1 xkeys=$2
title="VORLEK Classic 2.0"
. "$(dirname "$0")/desktop_test.sh"
export SDL_AUDIODRIVER=dummy

area() { "$xkeys" wait "$title" 5; }
area_is_not() { [ "$(area)" != "$1" ]; }
kept() { grep -F -x -q "$1" "$XDG_CONFIG_HOME/vorlek/vorlek.ini"; }

openbox & pids+=($!)
wait_for sh -c 'xprop -root _NET_SUPPORTING_WM_CHECK | grep -q "window id"'

# signal, what the player did to the window before it came
cases=(
    "TERM resized"
    "HUP resized"
    "INT resized"
    "TERM maximised"
    "HUP maximised"
)
for case in "${cases[@]}"; do
    read -r signal change <<<"$case"
    echo "--- SIG$signal to a $change window"
    export XDG_CONFIG_HOME=$dir/$signal-$change
    # A program started in the background of a script ignores SIGINT, and
    # one ignored from the start stays ignored (nohup): the default comes back.
    env --default-signal=SIGINT "$program" --scores "$dir/Scores.sys" & pids+=($!)
    game=${pids[-1]}
    wait_for area >/dev/null
    start=$(area)
    id=$(xdotool search --name "^$title\$" | head -1)
    if [ "$change" = resized ]; then
        xdotool windowsize "$id" 400 560
        xdotool windowmove "$id" 130 90
        wait_for area_is_not "$start"
        # It settles where the window manager puts it.
        wait_for sh -c "[ \"\$('$xkeys' wait '$title' 5)\" = \"\$(sleep 0.3; '$xkeys' wait '$title' 5)\" ]"
        read -r x y w h <<<"$(area)"
        echo "window now at: $x $y $w $h"
        [ "$w $h" = "400 560" ] || { echo "the window manager did not take the size" >&2; exit 1; }
    else
        "$xkeys" state "$title" add maximized
        wait_for area_is_not "$start"
        read -r x y w h <<<"$start"
        echo "maximised from: $start"
    fi
    kill "-$signal" "$game"
    status=0
    wait "$game" || status=$?
    echo "ended with status $status"
    [ "$status" -eq $((128 + $(kill -l "$signal"))) ] || { echo "expected the ending of SIG$signal" >&2; exit 1; }
    cat "$XDG_CONFIG_HOME/vorlek/vorlek.ini"
    kept "size=${w}x${h}"
    kept "place=$x,$y"
    if [ "$change" = maximised ]; then kept "maximised=true"; else kept "maximised=false"; fi
done
echo "each signal kept the window's settings"
