#!/bin/sh
# The window fits the screen it opens on, at the whole scale nearest to the
# one asked for that fits, and says so once when that is not the one asked
# for. Run inside an X server (in_x.sh):
#   fits_screen.sh PROGRAM EXPECTED_WIDTH
set -eu
program=$1
expected_width=$2
config=$(mktemp -d)
# The game keeps its settings as a signal ends it: its folder goes once it has.
trap 'kill "$pid" 2>/dev/null || true; wait "$pid" 2>/dev/null || true; rm -rf "$config"' EXIT
XDG_CONFIG_HOME=$config "$program" --scores "$config/Scores.sys" 2>"$config/stderr" &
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
drawn=$((width / 290))
said=$(grep -c "QT_SCALE_FACTOR=${QT_SCALE_FACTOR:-} is drawn at $drawn," "$config/stderr" || true)
if [ "$(awk -v a="${QT_SCALE_FACTOR:-1}" -v b="$drawn" 'BEGIN { print (a + 0 == b + 0) }')" = 1 ]; then
    [ "$said" -eq 0 ] || { echo "said to be changed, though drawn as asked:"; cat "$config/stderr"; exit 1; }
else
    [ "$said" -eq 1 ] || { echo "not said once that the scale is $drawn:"; cat "$config/stderr"; exit 1; }
fi
cat "$config/stderr"
