#!/usr/bin/env bash
# Runs inside in_x.sh: under openbox, the player's own keys from the settings
# file play the game through the X server's keyboard, and the recording holds
# the game's keys whichever keys played them, and checks in the runner. A
# [keys] line that cannot stand is said once on standard error.
#   own_keys_x.sh PROGRAM XKEYS SCRIPT_PROGRAM
set -euo pipefail
program=$1 xkeys=$2 script=$3
title="VORLEK Classic 2.0"
. "$(dirname "$0")/desktop_test.sh"

openbox & pids+=($!)
wait_for sh -c 'xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q "window id"'

mkdir -p "$dir/vorlek"
printf '[keys]\nLeft=A\nRight=D\nJump=J\n' >"$dir/vorlek/vorlek.ini"
XDG_CONFIG_HOME=$dir SDL_AUDIODRIVER=dummy "$program" --scores "$dir/Scores.sys" --record "$dir/game.vorlek" \
    2>"$dir/stderr" &
pids+=($!)
echo "window at: $("$xkeys" wait "$title" 30)"
"$xkeys" key "$title" F2
wait_for grep -qx "menu mnuNew" "$dir/game.vorlek"
# The arrow no longer plays: it is recorded as a key the game does not know.
"$xkeys" key "$title" a a d Left
wait_for grep -qx "key 0" "$dir/game.vorlek"
"$xkeys" close "$title"
wait_for grep -q "^print" "$dir/game.vorlek"
wait "${pids[-1]}" || true

lefts=$(grep -cx "key Left" "$dir/game.vorlek" || true)
rights=$(grep -cx "key Right" "$dir/game.vorlek" || true)
echo "recorded: key Left $lefts times, key Right $rights times"
[ "$lefts" = 2 ] && [ "$rights" = 1 ] || { cat "$dir/game.vorlek" >&2; exit 1; }
result=$("$script" --check "$dir/game.vorlek")
echo "$result"
[ "$result" = "replay matches" ]

said=$(grep -c "\[keys\] Jump=J: no action is called Jump" "$dir/stderr" || true)
echo "the line that names no action is said $said time(s)"
[ "$said" = 1 ] || { cat "$dir/stderr" >&2; exit 1; }
# The lines that stand are kept as they were.
grep -qx "Left=A" "$dir/vorlek/vorlek.ini" && grep -qx "Right=D" "$dir/vorlek/vorlek.ini"
