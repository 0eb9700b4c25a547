#!/usr/bin/env bash
# Runs in an X server of 1920x1080 under openbox, as a player's desktop is:
# full screen by F11 fills the screen and F11 gives back the window's size and
# place, fully drawn; after a menu is closed with Escape the arrows move the
# piece, also after one opened by its access key; About is a dialog of the
# window, whole on the screen; a maximised window shows its picture at 2x, centred; the size and
# place are where the window opens next time; a message box opens centred
# over the window.
#   desktop_x.sh PROGRAM XKEYS SCREEN_CHECK SCRIPT_PROGRAM OUTPUT_DIR
set -euo pipefail
program=$1 xkeys=$2 check=$3 script=$4 out=$5
title="VORLEK Classic 2.0"
mkdir -p "$out"
rm -f "$out"/*.png
. "$(dirname "$0")/desktop_test.sh"
export XDG_CONFIG_HOME=$dir/config SDL_AUDIODRIVER=dummy

# The main window's client area as X Y W H (without the window manager's frame).
area() { "$xkeys" wait "$title" 5; }
area_is() { [ "$(area)" = "$1" ]; }
area_is_not() { [ "$(area)" != "$1" ]; }
recorded() { grep -qx "$1" "$dir/game.vorlek"; }

openbox & pids+=($!)
wait_for sh -c 'xprop -root _NET_SUPPORTING_WM_CHECK | grep -q "window id"'

"$program" --scores "$dir/Scores.sys" --record "$dir/game.vorlek" 2>"$dir/stderr" & pids+=($!)
game=${pids[-1]}
wait_for area >/dev/null
start=$(area)
echo "window at: $start"
read -r x y w h <<<"$start"
if [ "$w $h" != "290 419" ]; then
    echo "expected a window of 290x419 at first" >&2
    exit 1
fi

# The keys count from the moment the window shows.
"$xkeys" key "$title" F2
wait_for recorded "menu mnuNew"
shoot_until playing drawn 1

echo "--- F11 fills the screen, at the largest whole multiple"
"$xkeys" key "$title" F11
wait_for area_is "0 0 1920 1080"
shoot_until full drawn 2
read -r px py <<<"$(picture_at full)"
menu_bar=$((2 * py - (1080 - 800)))  # the picture lies centred below the menu bar
echo "picture at $px,$py; menu bar $menu_bar pixels"
[ "$px" -eq $(((1920 - 580) / 2)) ] || { echo "not centred across the screen" >&2; exit 1; }
((menu_bar >= 10 && menu_bar < 60)) || { echo "not centred under the menu bar" >&2; exit 1; }

echo "--- F11 again gives back the size and place, fully drawn"
"$xkeys" key "$title" F11
wait_for area_is "$start"
shoot_until back drawn 1

echo "--- after a menu is closed with Escape, the arrows move the piece"
# A drop-down menu of the program's is on the screen: a window of its own
# over the others, which the window manager does not frame (Qt names its type
# only the first time a menu opens). The window manager's own 1x1 window is not one.
menu_open() {
    local id info
    for id in $(xwininfo -root -children | awk '$1 ~ /^0x/ {print $1}'); do
        info=$(xwininfo -id "$id")
        grep -q "IsViewable" <<<"$info" || continue
        grep -q "Override Redirect State: yes" <<<"$info" && ! grep -q "Width: 1$" <<<"$info" && return 0
        xprop -id "$id" _NET_WM_WINDOW_TYPE 2>/dev/null | grep -q "DROPDOWN_MENU\|POPUP_MENU" && return 0
    done
    return 1
}
menu_closed() { ! menu_open; }
"$xkeys" click $((x + 80)) $((y + menu_bar / 2))
wait_for menu_open
"$xkeys" key "$title" Escape
wait_for menu_closed
"$xkeys" key "$title" Left
wait_for recorded "key Left"
"$xkeys" key "$title" Down
wait_for recorded "key Down"

echo "--- Alt and a menu's access key open it; Escape closes it and the arrows move the piece"
xdotool key alt+o
wait_for menu_open
"$xkeys" key "$title" Escape
wait_for menu_closed
"$xkeys" key "$title" Right
wait_for recorded "key Right"

echo "--- About, by its access keys, is a dialog of the window, whole on the screen"
xdotool key alt+a
wait_for menu_open
xdotool key a
about_geometry() {
    local id
    id=$(xwininfo -root -tree | grep -F '"About..."' | awk '{print $1}' | head -1)
    [ -n "$id" ] && xwininfo -id "$id" | grep -q IsViewable || return 1
    xprop -id "$id" WM_TRANSIENT_FOR | grep -q "window id" || return 1
    xwininfo -id "$id" | awk '/Absolute upper-left X/{x=$4} /Absolute upper-left Y/{y=$4} /Width/{w=$2} /Height/{h=$2} END{print x, y, w, h}'
}
wait_for about_geometry >/dev/null
read -r ax ay aw ah <<<"$(about_geometry)"
echo "About at $ax $ay $aw $ah"
import -window root "$out/about.png"
((ax >= 0 && ay >= 0 && ax + aw <= 1920 && ay + ah <= 1080)) || { echo "About is not whole on the screen" >&2; exit 1; }
wait_for recorded "menu mnuA"
"$xkeys" close "About..."
wait_for sh -c '! xwininfo -name "About..." 2>/dev/null | grep -q IsViewable'
# About paused the game, as the player turned away to it; the player goes on.
pauses() { [ "$(grep -c -x "menu mnuPause" "$dir/game.vorlek")" -eq "$1" ]; }
wait_for pauses 1
"$xkeys" key "$title" F3
wait_for pauses 2

echo "--- maximised, the picture at 2x, centred"
"$xkeys" state "$title" add maximized
wait_for area_is_not "$start"
read -r mx my mw mh <<<"$(area)"
echo "maximised: $mx $my $mw $mh"
shoot_until maximised drawn 2
read -r px py <<<"$(picture_at maximised)"
[ "$px" -eq $((mx + (mw - 580) / 2)) ] || { echo "not centred across the window" >&2; exit 1; }
((py >= my && py + 800 <= my + mh)) || { echo "not inside the window" >&2; exit 1; }
"$xkeys" state "$title" remove maximized
wait_for area_is "$start"

echo "--- closed and opened again: the same size and place"
"$xkeys" close "$title"
wait_for sh -c "! kill -0 $game 2>/dev/null"
result=$("$script" --check "$dir/game.vorlek")
echo "$result"
[ "$result" = "replay matches" ]
grep -F -x -e "size=290x419" "$XDG_CONFIG_HOME/vorlek/vorlek.ini"
"$program" --scores "$dir/Scores.sys" & pids+=($!)
wait_for area >/dev/null
echo "opened again at: $(area)"
wait_for area_is "$start"
kill "${pids[-1]}"
wait_for sh -c "! xwininfo -name '$title' >/dev/null 2>&1"

echo "--- a message box opens centred over the window"
"$program" --scores "$dir/Scores.sys" --replay "$dir/missing.vorlek" & pids+=($!)
box_centre() {
    local id geometry
    for id in $(xwininfo -root -tree | grep -F "\"$title\"" | awk '{print $1}'); do
        xprop -id "$id" WM_TRANSIENT_FOR 2>/dev/null | grep -q "window id" || continue
        geometry=$(xwininfo -id "$id" | awk '/Absolute upper-left X/{x=$4} /Absolute upper-left Y/{y=$4} /Width/{w=$2} /Height/{h=$2} END{print int(x + w / 2), int(y + h / 2)}')
        echo "$geometry"
        return 0
    done
    return 1
}
wait_for box_centre >/dev/null
read -r bx by <<<"$(box_centre)"
read -r x y w h <<<"$(area)"
echo "box centred at $bx,$by; window centre $((x + w / 2)),$((y + h / 2))"
# Centred across; down, Qt may keep the box's title bar on the screen.
((bx - (x + w / 2) <= 2 && (x + w / 2) - bx <= 2)) || { echo "the box is not over the window's centre" >&2; exit 1; }
((by > y && by < y + h)) || { echo "the box is not over the window" >&2; exit 1; }
kill "${pids[-1]}"
