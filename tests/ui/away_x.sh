#!/usr/bin/env bash
# Runs inside xvfb-run: under a real window manager (openbox), a message box
# of the game is transient for its window, and a game in progress pauses when
# another X client takes the focus, the pause in the recording, which still
# checks.
#   away_x.sh PROGRAM XKEYS SCRIPT_PROGRAM
set -euo pipefail
program=$1 xkeys=$2 script=$3
title="VORLEK Classic 2.0"
. "$(dirname "$0")/desktop_test.sh"


openbox & pids+=($!)
wait_for xprop -root _NET_SUPPORTING_WM_CHECK >/dev/null 2>&1
wait_for sh -c 'xprop -root _NET_SUPPORTING_WM_CHECK | grep -q "window id"'

# A recorded game that cannot be shown: its message box is transient for the
# main window, which the window manager is told through WM_TRANSIENT_FOR.
XDG_CONFIG_HOME=$dir SDL_AUDIODRIVER=dummy "$program" --scores "$dir/Scores.sys" --replay "$dir/missing.vorlek" &
pids+=($!)
transient_box() {
    local id
    for id in $(xwininfo -root -tree | grep -F "\"$title\"" | awk '{print $1}'); do
        xprop -id "$id" WM_TRANSIENT_FOR 2>/dev/null | grep -q "window id" && return 0
    done
    return 1
}
wait_for transient_box || {
    echo "the windows of the game:" >&2
    for id in $(xwininfo -root -tree | grep -F "\"$title\"" | awk '{print $1}'); do
        echo "$id $(xprop -id "$id" WM_NAME WM_TRANSIENT_FOR _NET_WM_WINDOW_TYPE 2>&1 | tr '\n' ' ')" >&2
        xwininfo -id "$id" | grep -E "Map State|geometry" >&2 || true
    done
    exit 1
}
echo "the message box is transient for the main window"
kill "${pids[-1]}"

XDG_CONFIG_HOME=$dir SDL_AUDIODRIVER=dummy "$program" --scores "$dir/Scores.sys" --record "$dir/game.vorlek" &
pids+=($!)
wait_for "$xkeys" wait "$title" 5 >/dev/null
echo "window at: $("$xkeys" wait "$title" 5)"
"$xkeys" key "$title" F2
wait_for grep -qx "menu mnuNew" "$dir/game.vorlek"
if grep -qx "menu mnuPause" "$dir/game.vorlek"; then
    echo "paused before the focus went" >&2
    exit 1
fi

# Another program opens and the window manager gives it the focus.
xmessage -name away "another program" & pids+=($!)
wait_for grep -qx "menu mnuPause" "$dir/game.vorlek"
echo "the game paused when the focus went to another program"

"$xkeys" close "$title"
wait_for grep -q "^print" "$dir/game.vorlek"
result=$("$script" --check "$dir/game.vorlek")
echo "$result"
[ "$result" = "replay matches" ]
