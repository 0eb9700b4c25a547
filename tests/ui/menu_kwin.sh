#!/usr/bin/env bash
# Runs in an X server: KWin's Wayland desktop (kwin_wayland, drawn into that
# server) and the game on it through Qt's Wayland platform, as a player's
# Plasma session runs it. A menu opened with the mouse and closed with Escape
# gives the keyboard back to the window through an instant in which the
# program has none (the menu's surface has gone, the window's has not got the
# keyboard yet): Pause When Away lets that pass and the game goes on. Another
# program that takes the keyboard still pauses it.
#   menu_kwin.sh PROGRAM SCREEN_CHECK SCRIPT_PROGRAM OUTPUT_DIR
set -euo pipefail
program=$1 check=$2 script=$3 out=$4
. "$(dirname "$0")/wayland_test.sh"

# KWin's window lies at the X screen's top left.
shoot() { import -window root -crop 1280x800+0+0 +repage "$1"; }

# KWin's binary carries a file capability (cap_sys_resource) that a
# container refuses to start it with; a copy has none, and KWin needs none.
kwin=$(command -v kwin_wayland) || { echo "menu_kwin.sh needs KWin (Debian's kwin-wayland)" >&2; exit 1; }
cp "$kwin" "$dir/kwin_wayland"
# Windows open in the middle of the screen, each the same way every time.
printf '[Windows]\nPlacement=Centered\n' >"$XDG_CONFIG_HOME/kwinrc"
xdotool mousemove 1290 810  # outside KWin's window until it is up
"$dir/kwin_wayland" --x11-display "$DISPLAY" --socket vorlek-kwin --width 1280 --height 800 \
    >"$out/kwin.log" 2>&1 & pids+=($!)
wait_for test -S "$XDG_RUNTIME_DIR/vorlek-kwin"
export WAYLAND_DISPLAY=vorlek-kwin QT_QPA_PLATFORM=wayland

start_game
shoot_until start empty 1
read -r x y <<<"$(picture_at start)"
echo "window's picture at $x,$y"
# A click on the game gives KWin's window the X server's keyboard.
click $((x + 100)) $((y + 300))
xdotool key F2
wait_for recorded "menu mnuNew"

echo "--- menus opened with the mouse and closed with Escape: the game goes on"
# Menu, the menu bar's first, lies over the picture's top left corner.
for round in 1 2 3 4 5; do
    popups=$(count 'get_popup' "$protocol")
    click $((x + 25)) $((y - 9))
    wait_for said 'get_popup' $((popups + 1))
    # Escape is let go once the menu has gone, as a player's finger is: when
    # KWin had both the press and the let-go while the menu was still open
    # (xdotool's key sends them at once, and a loaded machine can be slow to
    # close the menu), it gave the keyboard to no surface until the next key,
    # though the program asked for it back.
    xdotool keydown Escape
    wait_for said 'xdg_popup@[0-9]+\.destroy' $((popups + 1))
    xdotool keyup Escape
    wait_for keyboard_back
    xdotool key Down
    wait_for recorded "key Down" "$round"
done
blips=$(count 'wl_keyboard@[0-9]+\.leave\([0-9]+, nil\)' "$protocol")
echo "the program was without the keyboard $blips times as a menu closed"
# Without such an instant this test would show nothing: KWin 5.27 gives one
# at each menu closed so.
((blips >= 1)) || { echo "KWin gave the keyboard straight back: nothing was tested" >&2; exit 1; }
# The game runs on: its recorded time goes on a second past the last menu
# closed, well past any such instant, and no pause came meanwhile.
last_at() { grep -E '^at [0-9]+$' "$dir/game.vorlek" | tail -n 1 | cut -d' ' -f2; }
closed_at=$(last_at)
went_on() { recorded "menu mnuPause" || (($(last_at) >= closed_at + 1000)); }
wait_for went_on
if recorded "menu mnuPause"; then
    echo "the game paused as a menu closed" >&2
    exit 1
fi
echo "no pause from $closed_at ms to $(last_at) ms of the game"

echo "--- another program takes the keyboard: the game pauses"
weston-terminal >/dev/null 2>&1 & pids+=($!)
wait_for recorded "menu mnuPause"
kill "${pids[-1]}"

kill -TERM "$game"
wait "$game" || true
result=$("$script" --check "$dir/game.vorlek")
echo "$result"
[ "$result" = "replay matches" ]
