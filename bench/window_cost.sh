#!/usr/bin/env bash
# The game window's cost against the bare Qt window of the same menus and
# labels, on an Xvfb server of its own:
#   bench/window_cost.sh BUILD_DIR [RUNS]
# 1. start-up to the first painted frame and peak resident memory, the two
#    programs alternating run by run under /usr/bin/time, then hyperfine in
#    both orders;
# 2. CPU used idle, with no game, over 10 s;
# 3. playing at the 500 ms interval: CPU, gravity steps and repaints over 10 s;
# 4. fast drops at 1 ms: the Down key pressed for every piece of a game; the
#    steps' timestamps give the rate reached, CPU over the steps the cost of one.
# Needs Xvfb, hyperfine and perf (Debian's linux-perf), and root for perf's
# probes on the game's own functions. Every figure is printed as min / median /
# max where it has more than one sample.
set -euo pipefail
build=$(cd "${1:?usage: window_cost.sh BUILD_DIR [RUNS]}" && pwd)
runs=${2:-30}
game=$build/vorlek
bare=$build/vorlek-bench-bare-window
xkeys=$build/vorlek-xkeys
title="VORLEK Classic 2.0"
work=$(mktemp -d)

cleanup() {
    [ -n "${pid:-}" ] && kill "$pid" 2>/dev/null || true
    [ -n "${xvfb:-}" ] && kill "$xvfb" 2>/dev/null || true
    perf probe -q -d 'probe_vorlek:*' 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT

# Xvfb picks a free display and writes its number once it listens.
exec 3> "$work/display"
Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 2> "$work/xvfb.log" &
xvfb=$!
exec 3>&-
for _ in $(seq 50); do [ -s "$work/display" ] && break; sleep 0.1; done
export DISPLAY=":$(cat "$work/display")" QT_QPA_PLATFORM=xcb SDL_AUDIODRIVER=dummy XDG_RUNTIME_DIR=$work
echo "Xvfb on $DISPLAY; $(nproc) cores; load $(cut -d' ' -f1-3 /proc/loadavg)"

# min / median / max of the numbers on standard input
stats() { sort -g | awk '{ v[NR] = $1 } END { printf "%s / %s / %s", v[1], (NR % 2 ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2), v[NR] }'; }

echo "== start-up to the first frame and peak memory, $runs runs each, alternating"
for i in $(seq "$runs"); do
    for p in game bare; do
        prog=$game; [ $p = bare ] && prog=$bare
        /usr/bin/time -f "%e %M" -o "$work/t" "$prog" --quit-after-first-frame > /dev/null 2>&1
        read -r seconds kb < "$work/t"
        echo "$seconds" >> "$work/$p.seconds"
        echo "$kb" >> "$work/$p.kb"
    done
done
for p in game bare; do
    echo "$p: elapsed s $(stats < "$work/$p.seconds"); peak RSS KB $(stats < "$work/$p.kb")"
done

echo "== hyperfine, both orders, $runs runs each"
hyperfine -N --warmup 3 --runs "$runs" --export-csv "$work/h1.csv" \
    "$game --quit-after-first-frame" "$bare --quit-after-first-frame" > /dev/null 2>&1
hyperfine -N --warmup 3 --runs "$runs" --export-csv "$work/h2.csv" \
    "$bare --quit-after-first-frame" "$game --quit-after-first-frame" > /dev/null 2>&1
# The CSV's columns: command, mean, stddev, median, user, system, min, max (seconds).
for csv in h1 h2; do
    awk -F, 'NR > 1 { split($1, words, " "); n = split(words[1], path, "/");
                      printf "%s: s %.3f / %.3f / %.3f\n", path[n], $7, $4, $8 }' "$work/$csv.csv"
done

# CPU milliseconds and context switches of process $1 over $2 seconds, and the
# counts of the events in $3. perf says "<not counted>" for what never ran: 0.
measure() {
    perf stat -x, -e "task-clock,context-switches$3" -p "$1" sleep "$2" 2>&1 | sed 's/<not counted>/0/' |
        awk -F, '{ printf "%s=%s ", $3, $1 } END { print "" }'
}

perf probe -q -d 'probe_vorlek:*' 2>/dev/null || true
# One probe a call: perf finds the step by its name, the repaint (which has a
# cold clone) only by its address.
address() { nm "$game" | awk -v want="$1" '$2 == "T" && $3 == want { print "0x" $1; exit }'; }
perf probe -q -x "$game" -a 'tick=_ZN6vorlek6Engine13OnGravityTickEv'
perf probe -q -x "$game" -a "paint=$(address _ZN6vorlek2ui8MainView10paintEventEP11QPaintEvent | sed 's/^0x0*/0x/')"

echo "== idle, no game, 10 s after start-up"
idle() {  # label, environment, program
    env $2 "$3" > /dev/null 2>&1 &
    pid=$!
    sleep 3
    echo "$1: $(measure $pid 10 "$4")"
    kill $pid; wait $pid 2>/dev/null || true; pid=
}
idle "game, sound on SDL's dummy device" SDL_AUDIODRIVER=dummy "$game" ,probe_vorlek:tick,probe_vorlek:paint
idle "game, no sound device" SDL_AUDIODRIVER=none "$game" ,probe_vorlek:tick,probe_vorlek:paint
idle "bare window" SDL_AUDIODRIVER=dummy "$bare" ""

echo "== playing at the 500 ms interval, 10 s from New Game"
"$game" > /dev/null 2>&1 &
pid=$!
"$xkeys" wait "$title" 30 > /dev/null
sleep 1
"$xkeys" key "$title" F2
echo "game: $(measure $pid 10 ,probe_vorlek:tick,probe_vorlek:paint)"
kill $pid; wait $pid 2>/dev/null || true; pid=

echo "== fast drops at 1 ms: in each of 5 games, Down pressed for every piece, the pieces spread over the well"
for round in 1 2 3 4 5; do
    "$game" > /dev/null 2>&1 &
    pid=$!
    "$xkeys" wait "$title" 30 > /dev/null
    sleep 1
    "$xkeys" key "$title" F2
    perf record -q -e probe_vorlek:tick -e task-clock -c 1000000 -p $pid -o "$work/drop$round.data" 2> /dev/null &
    recorder=$!
    sleep 0.5
    for piece in $(seq 24); do
        case $((piece % 4)) in
            0) "$xkeys" key "$title" Left Left Left ;;
            1) "$xkeys" key "$title" Right Right Right ;;
            2) "$xkeys" key "$title" Left ;;
        esac
        "$xkeys" hold "$title" Down 30
        sleep 0.05
    done
    kill -INT $recorder; wait $recorder 2>/dev/null || true
    kill $pid; wait $pid 2>/dev/null || true; pid=
    perf script -i "$work/drop$round.data" -F time,event 2> /dev/null | tr -d ':' >> "$work/drop.txt"
    echo "--- game over" >> "$work/drop.txt"
done
# Steps less than 20 ms apart belong to a fast drop; the CPU samples (one per
# millisecond of CPU) that come between two such steps are their cost.
awk -v gaps="$work/gaps" '
    /game over/ { last = 0; next }
    $2 ~ /tick/ { fast = last && $1 - last < 0.020; if (fast) { print ($1 - last) * 1000 > gaps; n++ } last = $1; next }
    $2 ~ /task-clock/ { if (fast) cpu++ }
    END { printf "fast steps %d, CPU ms between them %d, CPU per fast step %.3f ms\n", n, cpu, cpu / n }' "$work/drop.txt"
echo "milliseconds between fast steps: $(stats < "$work/gaps")"
awk '{ s += $1 } END { printf "steps per second over the fast drops: %.0f\n", NR * 1000 / s }' "$work/gaps"
