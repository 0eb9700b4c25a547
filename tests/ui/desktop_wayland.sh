#!/usr/bin/env bash
# Runs in an X server a little larger than 1920x1080: a Wayland desktop (weston, drawn through
# its X11 back end into that server) and the game on it through Qt's Wayland
# platform, as a player's Wayland session runs it. Keys and clicks go to
# weston's window, pictures come from the X server, and the protocol the game
# speaks is read from its own WAYLAND_DEBUG log:
# F11 fills the screen at 2x and F11 again gives back the window fully drawn;
# after a menu is closed with Escape the arrows move the piece; About is a
# dialog of the main window and pauses the game; another program taking the
# keyboard pauses it; the maximised window shows its picture at 2x, centred.
#   desktop_wayland.sh PROGRAM SCREEN_CHECK SCRIPT_PROGRAM OUTPUT_DIR
set -euo pipefail
program=$1 check=$2 script=$3 out=$4
. "$(dirname "$0")/wayland_test.sh"

# The X screen is a little larger than weston's window, which lies at its
# top left: a screenshot is of weston's window alone.
shoot() { import -window root -crop 1920x1080+0+0 +repage "$1"; }

# Weston takes where the pointer is from its first entry into weston's
# window; a window mapped under the pointer has its pointer off by where the
# pointer was, and its clicks miss. The pointer waits outside until weston is up.
xdotool mousemove 1930 1090
weston --backend=x11-backend.so --use-pixman --width=1920 --height=1080 --socket=vorlek-test \
    --idle-time=0 --log="$dir/weston.log" & pids+=($!)
wait_for test -S "$XDG_RUNTIME_DIR/vorlek-test"
export WAYLAND_DISPLAY=vorlek-test QT_QPA_PLATFORM=wayland
# Keys go to the X window under the pointer: weston's, which covers the
# screen. The pointer rests in its corner, off the game's picture.
rest() { xdotool mousemove 1910 1070; }
rest

start_game
shoot_until start empty 1
if said 'set_max_size\((2|3)[0-9][0-9], '; then
    echo "the window is held at one size:" >&2
    grep set_max_size "$protocol" >&2
    exit 1
fi

xdotool key F2
wait_for recorded "menu mnuNew"
shoot_until playing drawn 1

echo "--- F11 fills the screen, at 2x, centred"
xdotool key F11
wait_for said 'set_fullscreen'
wait_for said 'xdg_toplevel@[0-9]+\.configure\(1920, 1080'
shoot_until full drawn 2
read -r px py <<<"$(picture_at full)"
menu_bar=$((2 * py - (1080 - 800)))
echo "picture at $px,$py; menu bar $menu_bar pixels"
[ "$px" -eq $(((1920 - 580) / 2)) ] || { echo "not centred across the screen" >&2; exit 1; }
((menu_bar >= 10 && menu_bar < 60)) || { echo "not centred under the menu bar" >&2; exit 1; }

echo "--- F11 again: the window as it was, fully drawn"
xdotool key F11
wait_for said 'unset_fullscreen'
shoot_until back drawn 1
read -r x y <<<"$(picture_at back)"
echo "window's picture at $x,$y"

echo "--- after a menu is closed with Escape, the arrows move the piece"
popups=$(grep -c 'get_popup' "$protocol" || true)
click $((x + 80)) $((y - menu_bar / 2))
wait_for said 'get_popup' $((popups + 1))
rest
xdotool key Escape
wait_for said 'xdg_popup@[0-9]+\.destroy' $((popups + 1))
xdotool key Left
wait_for recorded "key Left"
xdotool key Down
wait_for recorded "key Down"

echo "--- About is a dialog of the main window, and the game waits behind it"
click $((x + 220)) $((y - menu_bar / 2))
wait_for said 'get_popup' $((popups + 2))
rest
xdotool key Down Return
wait_for said 'set_title\("About..."\)'
wait_for said 'xdg_toplevel@[0-9]+\.set_parent\(xdg_toplevel@'
grep -E 'set_parent|set_title' "$protocol"
wait_for recorded "menu mnuPause"
shoot "$out/about.png"
xdotool key Escape
# The compositor gives the keyboard back once the dialog has gone.
wait_for said 'xdg_toplevel@[0-9]+\.destroy'
wait_for keyboard_back
xdotool key F3
wait_for recorded "menu mnuPause" 2

echo "--- another program takes the keyboard: the game pauses"
weston-terminal >/dev/null 2>&1 & pids+=($!)
wait_for recorded "menu mnuPause" 3
shoot "$out/away.png"
kill "${pids[-1]}"
wait_for keyboard_back

echo "--- maximised, the picture at 2x, centred"
xdotool key F3
wait_for recorded "menu mnuPause" 4
# The maximise button of the title bar that Qt draws on Wayland, left of its
# close button: 36 pixels in from the picture's right edge, 15 above the menu bar.
large='xdg_toplevel@[0-9]+\.configure\(1[0-9][0-9][0-9], [0-9]+'
before=$(grep -cE "$large" "$protocol" || true)
click $((x + 290 - 36)) $((y - menu_bar - 15))
rest
wait_for said "$large" $((before + 1))
shoot_until maximised drawn 2
read -r mx my <<<"$(picture_at maximised)"
width=$(grep -oE 'xdg_toplevel@[0-9]+\.configure\([0-9]+' "$protocol" | tail -n 1 | grep -oE '[0-9]+$')
echo "maximised to a width of $width; picture at $mx,$my"
# Centred across the window, whose frame is the width weston gave it.
((mx - (width - 580) / 2 <= 4 && (width - 580) / 2 - mx <= 4)) || { echo "not centred across the window" >&2; exit 1; }

echo "--- the game as played checks"
xdotool key ctrl+q
wait_for sh -c "grep -q '^print' '$dir/game.vorlek'"
result=$("$script" --check "$dir/game.vorlek")
echo "$result"
[ "$result" = "replay matches" ]
