# Sourced by the tests that play the game on a Wayland desktop (bash), after
# program, check, script and out are set: desktop_test.sh's scratch folder
# and waits, and what the game's own WAYLAND_DEBUG log says. The log is kept
# in $out as protocol.log, so that a failed run can be read afterwards.
mkdir -p "$out"
rm -f "$out"/*.png "$out"/*.txt "$out"/protocol.log
. "$(dirname "${BASH_SOURCE[0]}")/desktop_test.sh"
export XDG_CONFIG_HOME=$dir/config SDL_AUDIODRIVER=dummy
mkdir -p "$XDG_CONFIG_HOME"
protocol=$out/protocol.log

# start_game: the game, recording into $dir/game.vorlek and logging the
# protocol it speaks; $game is its process, $main_surface the surface that
# first had the keyboard (its main window's) once it has.
start_game() {
    WAYLAND_DEBUG=client "$program" --scores "$dir/Scores.sys" --record "$dir/game.vorlek" 2>"$protocol" & pids+=($!)
    game=${pids[-1]}
    wait_for sh -c "grep -q 'wl_keyboard@[0-9]*\.enter' '$protocol'"
    main_surface=$(grep -oE 'wl_keyboard@[0-9]+\.enter\([0-9]+, wl_surface@[0-9]+' "$protocol" | head -n 1 |
        grep -oE 'wl_surface@[0-9]+')
}
count() { grep -cE "$1" "$2" || true; }
# recorded LINE [N]: the recording has the line at least N times (1).
recorded() { [ "$(count "^$1\$" "$dir/game.vorlek")" -ge "${2:-1}" ]; }
# said PATTERN [N]: the protocol log matches at least N times (1).
said() { [ "$(count "$1" "$protocol")" -ge "${2:-1}" ]; }
# The surface the compositor last gave the keyboard to, as wl_surface@N; none after a leave.
keyboard_at() {
    grep -oE 'wl_keyboard@[0-9]+\.(enter\([0-9]+, wl_surface@[0-9]+|leave)' "$protocol" | tail -n 1 |
        grep -oE 'wl_surface@[0-9]+' || true
}
keyboard_back() { [ "$(keyboard_at)" = "$main_surface" ]; }
click() { xdotool mousemove "$1" "$2" click 1; }
