#!/usr/bin/env bash
# Runs inside xvfb-run: starts the real program, checks its empty well, presses
# F2 as a player would, waits for the first gravity steps and finds the falling
# piece in a screenshot of the whole screen. Then it holds Down: the server
# repeats the key, and only the piece in play may drop fast, not the next one.
#   smoke.sh PROGRAM XKEYS SCREEN_CHECK OUTPUT_DIR
set -euo pipefail
program=$1 xkeys=$2 check=$3 out=$4
title="VORLEK Classic 2.0"
mkdir -p "$out"
rm -f "$out"/*.png

SDL_AUDIODRIVER=dummy "$program" &
pid=$!
trap 'kill "$pid" 2>/dev/null || true; wait "$pid" 2>/dev/null || true' EXIT

# Takes screenshots until one passes the check (NAME MODE), for 90 seconds at
# the most: how soon the program paints and steps depends on how busy the
# machine is, not on a number of milliseconds. The last screenshot stays.
shoot_until() {
    local deadline=$((SECONDS + 90))
    until import -window root "$out/$1.png" && "$check" "$out/$1.png" "$2"; do
        if ((SECONDS >= deadline)); then
            echo "no screenshot passed the $2 check in 90 s; the last is $out/$1.png" >&2
            return 1
        fi
        sleep 0.1
    done
}

echo "window at: $("$xkeys" wait "$title" 90)"
shoot_until start empty

"$xkeys" key "$title" F2
shoot_until playing piece  # the piece shows at its first step, 500 ms after New Game

# Held long enough for the server to repeat the key (it starts after 660 ms);
# the next piece then falls at its own pace, one row each 500 ms, and stays in
# rows 12 to 19 for some three seconds after the hold, while it is looked for.
"$xkeys" hold "$title" Down 1200
shoot_until held-down held

kill -0 "$pid"  # still running
