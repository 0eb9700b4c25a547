#!/usr/bin/env bash
# What gamepads cost the game: threads, wakings and CPU over 10 s idle (no
# game) and 10 s of play at the 500 ms interval, on an Xvfb server of its own
# with SDL's dummy sound driver:
#   bench/pad_cost.sh BUILD_DIR BASE_BUILD_DIR [ROUNDS]
# 1. The program itself, vorlek, of BUILD_DIR and of BASE_BUILD_DIR (a build
#    of the game before gamepads), alternating, ROUNDS times: perf stat over
#    every thread (context switches, voluntary or not) from 3 s after start-up,
#    and the threads in /proc/PID/task at the end. The game watches this
#    machine's /dev/input, where there is one; it has no pad.
# 2. vorlek-bench-pad-window (bench/pad_window.cpp): the same window in a
#    program that measures itself (getrusage: the voluntary context switches
#    of every thread that ran), its device folder a scratch folder that it
#    watches, with no pad and with one of SDL's virtual pads plugged in: idle,
#    paused and in play. A virtual pad has no kernel device to wake the game,
#    so while no game runs it is looked at four times a second; a real pad
#    wakes the game only when it is used.
# Needs Xvfb and perf (Debian's linux-perf), as root; vorlek-xkeys is built
# with the tests. Figures are min / median / max.
set -euo pipefail
usage="usage: pad_cost.sh BUILD_DIR BASE_BUILD_DIR [ROUNDS]"
build=$(cd "${1:?$usage}" && pwd)
base=$(cd "${2:?$usage}" && pwd)
rounds=${3:-3}
xkeys=$build/vorlek-xkeys
harness=$build/vorlek-bench-pad-window
title="VORLEK Classic 2.0"
work=$(mktemp -d)
. "$(dirname "$0")/common.sh"

cleanup() {
    [ -n "${pid:-}" ] && kill "$pid" 2>/dev/null || true
    [ -n "${xvfb:-}" ] && kill "$xvfb" 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT

start_x
export SDL_AUDIODRIVER=dummy XDG_RUNTIME_DIR=$work \
    XDG_CONFIG_HOME=$work/config QT_QPA_PLATFORM=xcb
echo "Xvfb on $DISPLAY; $(nproc) cores; load $(cut -d' ' -f1-3 /proc/loadavg); /dev/input: $(ls /dev/input 2>/dev/null | wc -l) entries"

# One stretch of the program: idle or play; appends CPU, context switches and threads.
measure() {  # name, program, idle|play
    local name=$1 program=$2 what=$3
    "$program" > /dev/null 2>&1 &
    pid=$!
    "$xkeys" wait "$title" 30 > /dev/null
    sleep 1
    [ "$what" = play ] && "$xkeys" key "$title" F2
    sleep 2
    perf stat -x, -e task-clock,context-switches -p "$pid" -o "$work/p" sleep 10 > /dev/null 2>&1
    ls "/proc/$pid/task" | wc -l >> "$work/$name.$what.threads"
    kill "$pid"; wait "$pid" 2>/dev/null || true; pid=
    # perf says "<not counted>" for a program that never ran meanwhile: nothing.
    awk -F, '/task-clock/ { print ($1 ~ /not/ ? 0 : $1) }' "$work/p" >> "$work/$name.$what.cpu"
    awk -F, '/context-switches/ { print ($1 ~ /not/ ? 0 : $1) }' "$work/p" >> "$work/$name.$what.cs"
}

echo "== the program, $rounds rounds alternating, 10 s each from 3 s after start-up"
for _ in $(seq "$rounds"); do
    for what in idle play; do
        measure base "$base/vorlek" "$what"
        measure pads "$build/vorlek" "$what"
    done
done
for what in idle play; do
    for name in base pads; do
        echo "$what, $name: threads $(stats < "$work/$name.$what.threads"); context switches $(stats < "$work/$name.$what.cs"); CPU ms $(stats < "$work/$name.$what.cpu")"
    done
done

echo "== the window measuring itself, $rounds rounds, 10 s each"
cases=("no pad, idle|" "no pad, play|--play" "virtual pad, idle|--pad" "virtual pad, paused|--pad --pause"
    "virtual pad, play|--pad --play")
for _ in $(seq "$rounds"); do
    for entry in "${cases[@]}"; do
        IFS='|' read -r label args <<< "$entry"
        # shellcheck disable=SC2086
        "$harness" $args 10 2> /dev/null | tail -1 >> "$work/h.${label// /_}"
    done
done
for entry in "${cases[@]}"; do
    IFS='|' read -r label _ <<< "$entry"
    file="$work/h.${label// /_}"
    echo "$label: pads $(sed 's/^pads \([0-9]*\),.*/\1/' "$file" | sort -u | tr '\n' ' ')\
threads $(sed 's/.*then \([0-9]*\),.*/\1/' "$file" | stats); wakings $(sed 's/.*wakings \([0-9]*\),.*/\1/' "$file" | stats); \
CPU ms $(sed 's/.*CPU ms \([0-9.]*\).*/\1/' "$file" | stats)"
done
