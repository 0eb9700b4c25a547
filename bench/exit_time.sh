#!/usr/bin/env bash
# How long the game lives on after Exit and after its close box, during a game
# (the gravity steps' cues keep the sound device open).
#   bench/exit_time.sh BUILD_DIR [RUNS]
# Needs Xvfb (xvfb-run). Each figure is from the moment the click or the close
# request is sent to the moment the process has ended, as min / median / max.
set -euo pipefail
build=$(cd "${1:?usage: $0 BUILD_DIR [RUNS]}" && pwd)
runs=${2:-10}
if [ -z "${DISPLAY:-}" ]; then exec xvfb-run -a -s "-screen 0 640x480x24" "$0" "$build" "$runs"; fi
xkeys=$build/vorlek-xkeys
title="VORLEK Classic 2.0"
export SDL_AUDIODRIVER=${SDL_AUDIODRIVER:-dummy}

now() { date +%s%N; }

# One run: starts a game and ends the program the given way.
once() {  # how: exit or close
    "$build/vorlek" > /dev/null 2>&1 &
    local pid=$!
    read -r x y _ _ < <("$xkeys" wait "$title" 10)
    sleep 0.3
    "$xkeys" key "$title" F2
    sleep 1.2
    local start
    if [ "$1" = exit ]; then
        "$xkeys" click $((x + 20)) $((y + 10))  # the menu "Menu", whose third item is Exit
        sleep 0.3
        start=$(now)
        "$xkeys" click $((x + 40)) $((y + 73)) &
    else
        start=$(now)
        "$xkeys" close "$title" &
    fi
    while kill -0 "$pid" 2>/dev/null; do sleep 0.002; done
    echo $(( ($(now) - start) / 1000000 ))
    wait
}

report() {  # label, how
    local times=()
    for _ in $(seq "$runs"); do times+=("$(once "$2")"); done
    printf '%s\n' "${times[@]}" | sort -n | awk -v label="$1" '{ t[NR] = $1 } END {
        printf "%-40s %d / %d / %d ms\n", label, t[1], t[int((NR + 1) / 2)], t[NR] }'
}

echo "== time from Exit or the close box to the end of the process ($runs runs, min / median / max)"
report "Exit, during a game" exit
report "close box, during a game" close
