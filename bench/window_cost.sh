#!/usr/bin/env bash
# The game window's cost against the bare Qt window of the same menus and
# labels (bench/bare_window.cpp), on an Xvfb server of its own, with SDL's
# dummy sound driver:
#   bench/window_cost.sh BUILD_DIR [RUNS] [PAIRS]
# 1. start-up, from exec to the end of the program that quits once its first
#    frame is painted (the clock read around it, as both programs pay the same
#    for the clock and the exit), and peak resident memory: RUNS runs of each
#    program alternating, on the X server (xcb) and offscreen; and the game
#    with its frames over the X socket (its own choice) and through shared
#    memory (QT_XCB_NO_MITSHM=0, Qt's default);
# 2. idle, no game, 10 s: CPU, wakings of all threads and of the sound thread;
# 3. playing at the 500 ms interval with sound on: PAIRS alternating rounds of
#    10 s, the game from New Game, the bare window repainting its well every
#    500 ms, and the game with its frames through shared memory: CPU and
#    wakings of all threads; the sound thread's wakings; the delay from each
#    gravity step to its cue's first samples;
# 4. fast drops: steps a second, and the first step of each drop against the
#    later ones;
# 5. key press to screen (bench/key_latency.cpp), frames over the socket and
#    through shared memory.
# Needs Xvfb, /usr/bin/time (package time) and perf (Debian's linux-perf), run
# as root for perf's probes. Figures are min / median / max.
set -euo pipefail
build=$(cd "${1:?usage: window_cost.sh BUILD_DIR [RUNS] [PAIRS]}" && pwd)
runs=${2:-20}
pairs=${3:-5}
game=$build/vorlek
bare=$build/vorlek-bench-bare-window
xkeys=$build/vorlek-xkeys
latency=$build/vorlek-bench-key-latency
title="VORLEK Classic 2.0"
work=$(mktemp -d)
. "$(dirname "$0")/common.sh"

cleanup() {
    [ -n "${pid:-}" ] && kill "$pid" 2>/dev/null || true
    [ -n "${xvfb:-}" ] && kill "$xvfb" 2>/dev/null || true
    perf probe -q -d 'probe_vorlek:*' 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT

start_x
export SDL_AUDIODRIVER=dummy XDG_RUNTIME_DIR=$work
echo "Xvfb on $DISPLAY; $(nproc) cores; load $(cut -d' ' -f1-3 /proc/loadavg)"


# Start-up: the two programs (or two set-ups) alternating, wall time and peak RSS.
startup() {  # label, runs, then "name|environment|program" twice
    local label=$1 n=$2 a=$3 b=$4
    rm -f "$work"/s.*
    for _ in $(seq "$n"); do
        for entry in "$a" "$b"; do
            IFS='|' read -r name env program <<< "$entry"
            local start end
            start=$(date +%s%N)
            env $env /usr/bin/time -f "%M" -o "$work/t" "$program" --quit-after-first-frame > /dev/null 2>&1
            end=$(date +%s%N)
            echo "$(( (end - start) / 1000 ))" >> "$work/s.$name.us"
            cat "$work/t" >> "$work/s.$name.kb"
        done
    done
    echo "$label:"
    for entry in "$a" "$b"; do
        IFS='|' read -r name _ _ <<< "$entry"
        echo "  $name: ms $(awk '{ printf "%.1f\n", $1 / 1000 }' "$work/s.$name.us" | stats); peak RSS KB $(stats < "$work/s.$name.kb")"
    done
    local first second
    first=$(cut -d'|' -f1 <<< "$a") second=$(cut -d'|' -f1 <<< "$b")
    echo "  medians: time $(ratio "$(median < "$work/s.$first.us")" "$(median < "$work/s.$second.us")"), \
peak RSS $(ratio "$(median < "$work/s.$first.kb")" "$(median < "$work/s.$second.kb")")"
}

echo "== start-up to the first frame, $runs runs each, alternating"
startup "X server (xcb)" "$runs" "game|QT_QPA_PLATFORM=xcb|$game" "bare|QT_QPA_PLATFORM=xcb|$bare"
startup "offscreen" "$runs" "game|QT_QPA_PLATFORM=offscreen|$game" "bare|QT_QPA_PLATFORM=offscreen|$bare"
startup "the game with its frames over the socket (its own choice) against shared memory (xcb)" "$runs" \
    "socket|QT_QPA_PLATFORM=xcb|$game" "shm|QT_QPA_PLATFORM=xcb QT_XCB_NO_MITSHM=0|$game"

export QT_QPA_PLATFORM=xcb
perf probe -q -d 'probe_vorlek:*' 2>/dev/null || true
# The repaint and the sound callback have cold clones: perf finds them by address.
address() { nm "$game" | awk -v want="$1" '!found && $2 ~ /^[tT]$/ && $3 == want { print "0x" $1; found = 1 }' | sed 's/^0x0*/0x/'; }
perf probe -q -x "$game" -a 'tick=_ZN6vorlek6Engine13OnGravityTickEv'
# SDL's audio callback, which SDL_AUDIODRIVER=dummy makes the sound's way out.
fill=$(address _ZN6vorlek12_GLOBAL__N_17Channel4FillEPvPhi)
[ -n "$fill" ] || { echo "window_cost.sh: $game has no Channel::Fill, the sound callback to probe" >&2; exit 1; }
perf probe -q -x "$game" -a "fill=$fill%return"

# The wakings (voluntary context switches) of the game's sound thread so far; 0 while there is none.
sound_wakings() {
    local total=0
    for task in /proc/"$1"/task/*; do
        grep -q '^SDLAudio' "$task/comm" 2>/dev/null || continue
        total=$((total + $(awk '/^voluntary_ctxt_switches/ { print $2 }' "$task/status")))
    done
    echo "$total"
}

echo "== idle, no game, 10 s after start-up"
"$game" > /dev/null 2>&1 &
pid=$!
sleep 3
before=$(sound_wakings $pid)
perf stat -x, -e task-clock,context-switches -p $pid -o "$work/idle" sleep 10 > /dev/null 2>&1
echo "game: $(awk -F, '/task-clock/ { t = $1 } /context-switches/ { c = $1 } END { printf "%.1f ms CPU, %d wakings", t, c }' "$work/idle"), sound thread $(( $(sound_wakings $pid) - before )) wakings"
kill $pid; wait $pid 2>/dev/null || true; pid=

echo "== playing at the 500 ms interval with sound on, $pairs alternating pairs of 10 s"
# perf stat from 3 s after exec (New Game is pressed at about 1 s) until the
# program is stopped 10 s later; it follows every thread the program starts.
play() {  # name, environment, program...
    local name=$1 env=$2
    shift 2
    env $env perf stat -x, -e task-clock,context-switches -D 3000 -o "$work/p" -- "$@" > /dev/null 2>&1 &
    pid=$!
    if [ "$name" != bare ]; then
        "$xkeys" wait "$title" 30 > /dev/null
        sleep 0.3
        "$xkeys" key "$title" F2
        before=$(sound_wakings "$(pgrep -n -x vorlek)")
    fi
    sleep 13 &
    wait $!
    [ "$name" = game ] && echo $(( $(sound_wakings "$(pgrep -n -x vorlek)") - before )) >> "$work/play.sound"
    pkill -INT -n -f "^$1" || true
    wait $pid 2>/dev/null || true
    pid=
    awk -F, '/task-clock/ { print $1 }' "$work/p" >> "$work/play.$name.cpu"
    awk -F, '/context-switches/ { print $1 }' "$work/p" >> "$work/play.$name.cs"
}
rm -f "$work"/play.*
for _ in $(seq "$pairs"); do
    play game "" "$game"
    play bare "" "$bare" --repaint-well
    play game-shm "QT_XCB_NO_MITSHM=0" "$game"
done
for name in game bare game-shm; do
    echo "$name: CPU ms $(stats < "$work/play.$name.cpu"); wakings $(stats < "$work/play.$name.cs")"
done
echo "medians: game against bare, CPU $(ratio "$(median < "$work/play.game.cpu")" "$(median < "$work/play.bare.cpu")"); \
the game (frames over the socket) against its frames through shared memory, CPU $(ratio "$(median < "$work/play.game.cpu")" "$(median < "$work/play.game-shm.cpu")")"
echo "game's sound thread, wakings in about 12 s of play (24 steps): $(stats < "$work/play.sound")"

# The delay from each gravity step to the first samples of its cue: the
# return of the sound callback that hands them over.
"$game" > /dev/null 2>&1 &
pid=$!
"$xkeys" wait "$title" 30 > /dev/null
sleep 0.5
"$xkeys" key "$title" F2
perf record -q -e probe_vorlek:tick -e probe_vorlek:fill__return -p $pid -o "$work/cue.data" sleep 10 2> /dev/null
kill $pid; wait $pid 2>/dev/null || true; pid=
perf script -i "$work/cue.data" -F time,event 2> /dev/null | tr -d ':' |
    awk '$2 ~ /tick/ { t = $1; next } $2 ~ /fill/ && t { print ($1 - t) * 1000; t = 0 }' > "$work/cue.ms"
echo "step to its cue's first samples, ms: $(stats < "$work/cue.ms") over $(wc -l < "$work/cue.ms") steps"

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
# millisecond of CPU) that come between two such steps are their cost. The
# first gap of each drop is the first fast step's.
awk -v gaps="$work/gaps" -v first="$work/first" -v later="$work/later" '
    /game over/ { last = 0; next }
    $2 ~ /tick/ { fast = last && $1 - last < 0.020
                  if (fast) { gap = ($1 - last) * 1000; print gap > gaps; print gap > (infast ? later : first); n++ }
                  infast = fast; last = $1; next }
    $2 ~ /task-clock/ { if (fast) cpu++ }
    END { printf "fast steps %d, CPU ms between them %d, CPU per fast step %.3f ms\n", n, cpu, cpu / n }' "$work/drop.txt"
echo "milliseconds between fast steps: $(stats < "$work/gaps")"
echo "first step of a drop: $(stats < "$work/first") ms; later steps: $(stats < "$work/later") ms; \
medians $(ratio "$(median < "$work/first")" "$(median < "$work/later")")"
awk '{ s += $1 } END { printf "steps per second over the fast drops: %.0f\n", NR * 1000 / s }' "$work/gaps"

echo "== key press to the frame at the X server, 400 presses during a game"
for choice in "frames over the socket (the game's choice)|" "frames through shared memory|QT_XCB_NO_MITSHM=0"; do
    IFS='|' read -r label env <<< "$choice"
    env $env "$game" > /dev/null 2>&1 &
    pid=$!
    "$xkeys" wait "$title" 30 > /dev/null
    sleep 0.5
    "$xkeys" key "$title" F2
    echo "$label: $("$latency" "$title" 400)"
    kill $pid; wait $pid 2>/dev/null || true; pid=
done
