#!/usr/bin/env bash
# Runs inside xvfb-run: starts the real program, checks its empty well, presses
# F2 as a player would, lets a few gravity steps pass and finds the falling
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

echo "window at: $("$xkeys" wait "$title" 30)"
sleep 0.5
import -window root "$out/start.png"
"$check" "$out/start.png" empty

"$xkeys" key "$title" F2
sleep 1.8  # the first step comes 500 ms after New Game, then one each 500 ms
import -window root "$out/playing.png"
"$check" "$out/playing.png" piece

"$xkeys" hold "$title" Down 2500
import -window root "$out/held-down.png"
"$check" "$out/held-down.png" held

kill -0 "$pid"  # still running
