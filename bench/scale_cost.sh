#!/usr/bin/env bash
# What the game costs when its picture is drawn enlarged: at its natural size,
# full screen at 1920x1080 (the picture at 2x) and full screen at 3840x2160
# (5x), on X (Xvfb) and on Wayland (weston's headless back end drawing with
# pixman), each server of its own:
#   bench/scale_cost.sh BUILD_DIR [PAIRS]
# Every round shows the same recorded game (vorlek --replay; the game itself
# is recorded first, 20 s at the first level with No Sound, its pieces falling
# untouched), so that every round draws the same steps. Rounds alternate,
# PAIRS times (5 by default): each is measured over 10 s from 3 s after its
# start, which falls inside the game:
#   the game: CPU and context switches (perf stat, which follows every thread
#   it ever has), its threads at the window's end, and per thread name the
#   CPU, wakings and involuntary switches (/proc);
#   the display server: CPU and wakings of all its threads (/proc; on Wayland
#   the weston process, not its desktop-shell client);
#   the game's memory at the window's end (/proc/PID/smaps_rollup): private
#   (clean and dirty), shared, and the resident total.
# On X each set-up runs in three ways: the frames as the game chooses (over
# the socket at the natural size, through shared memory when it opens full
# screen), over the X socket (QT_XCB_NO_MITSHM=1) and through shared memory
# (QT_XCB_NO_MITSHM=0). SCALE_COST_PLATFORMS="x11" (or "wayland") measures
# one platform, SCALE_COST_FRAMES="own" (say) some of the ways on X.
# Needs Xvfb, weston, perf (linux-perf) and vorlek-xkeys (built with the
# tests); run as root for perf. Figures are min / median / max.
set -euo pipefail
build=$(cd "${1:?usage: scale_cost.sh BUILD_DIR [PAIRS]}" && pwd)
pairs=${2:-5}
game=$build/vorlek
xkeys=$build/vorlek-xkeys
title="VORLEK Classic 2.0"
platforms=${SCALE_COST_PLATFORMS:-x11 wayland}
frames=${SCALE_COST_FRAMES:-own socket shm}
work=$(mktemp -d)
. "$(dirname "$0")/common.sh"
servers=()
program=""

cleanup() {
    local p
    [ -n "$program" ] && kill "$program" 2> /dev/null || true
    for p in "${servers[@]}" $(jobs -pr); do kill "$p" 2> /dev/null || true; done
    wait 2> /dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT
trap 'exit 130' INT
trap 'exit 143' TERM

# The game keeps its settings here: No Sound, and full screen or not.
export XDG_CONFIG_HOME=$work/config XDG_RUNTIME_DIR=$work/run SDL_AUDIODRIVER=dummy
mkdir -p "$XDG_CONFIG_HOME/vorlek" "$XDG_RUNTIME_DIR"
chmod 700 "$XDG_RUNTIME_DIR"
unset WAYLAND_DISPLAY QT_QPA_PLATFORM QT_XCB_NO_MITSHM QT_SCALE_FACTOR
settings() {  # full screen: true or false
    printf '[options]\nsound=false\n[window]\nfullScreen=%s\n' "$1" > "$XDG_CONFIG_HOME/vorlek/vorlek.ini"
}

echo "$(nproc) cores; load $(cut -d' ' -f1-3 /proc/loadavg) at $(date -u +%H:%M) UTC; $(uname -r)"

# The game every round shows: 20 s of play from New Game, recorded.
start_x 1024x768
settings false
"$game" --record "$work/game.vorlek" > /dev/null 2>&1 &
program=$!
"$xkeys" wait "$title" 30 > /dev/null
sleep 0.5
"$xkeys" key "$title" F2
sleep 20
"$xkeys" close "$title"
wait "$program" || true
program=""
kill "$xvfb"; wait "$xvfb" 2> /dev/null || true
echo "the game shown: $(grep -c '^tick' "$work/game.vorlek") steps recorded"

# X servers and Wayland compositors, one per screen size: SERVER_<size> is
# how a program reaches it (an environment), PID_<size> its process.
declare -A reach pidof
start_servers() {  # platform
    local size
    for size in 3840x2160 1920x1080; do
        if [ "$1" = x11 ]; then
            start_x "$size"
            reach[$size]="QT_QPA_PLATFORM=xcb DISPLAY=$DISPLAY"
            pidof[$size]=$xvfb
            unset DISPLAY
        else
            local socket=vorlek-scale-$size
            weston --backend=headless-backend.so --use-pixman --width="${size%x*}" --height="${size#*x}" \
                --socket="$socket" --idle-time=0 --log="$work/weston-$size.log" > /dev/null 2>&1 &
            pidof[$size]=$!
            for _ in $(seq 100); do [ -S "$XDG_RUNTIME_DIR/$socket" ] && break; sleep 0.1; done
            reach[$size]="QT_QPA_PLATFORM=wayland WAYLAND_DISPLAY=$socket"
        fi
        servers+=("${pidof[$size]}")
    done
}
stop_servers() {
    local p
    for p in "${servers[@]}"; do kill "$p" 2> /dev/null || true; wait "$p" 2> /dev/null || true; done
    servers=()
}

# One round: the recorded game shown for 13 s, measured from 3 s to 13 s.
round() {  # name, screen size, full screen (true/false), more environment
    local name=$1 size=$2 full=$3 extra=$4 ctl=$work/ctl ack=$work/ack reply pid="" perfpid begin
    settings "$full"
    rm -f "$ctl" "$ack"
    mkfifo "$ctl" "$ack"
    exec 7<> "$ctl" 8<> "$ack"
    begin=$(date +%s%N)
    # shellcheck disable=SC2086
    env ${reach[$size]} $extra perf stat -x, -e task-clock,context-switches -D -1 --control "fifo:$ctl,$ack" \
        -o "$work/perf" -- "$game" --replay "$work/game.vorlek" > "$work/program.log" 2>&1 &
    perfpid=$!
    for _ in $(seq 100); do
        pid=$(pgrep -P "$perfpid" || true)
        [ -n "$pid" ] && [ "$(readlink "/proc/$pid/exe" 2> /dev/null)" = "$(readlink -f "$game")" ] && break
        pid=""
        sleep 0.05
    done
    [ -n "$pid" ] || { echo "  ($name: the game did not start)"; kill "$perfpid" 2> /dev/null || true; exec 7>&- 8>&-; return 1; }
    program=$pid
    sleep "$(awk -v b="$begin" -v n="$(date +%s%N)" 'BEGIN { w = 3 - (n - b) / 1e9; print (w > 0 ? w : 0) }')"
    snapshot "$work/g0" "$pid"
    snapshot "$work/s0" "${pidof[$size]}"
    echo enable >&7
    read -r -t 5 reply <&8 || echo "  (perf did not answer: $name)"
    sleep 10
    echo disable >&7
    read -r -t 5 reply <&8 || echo "  (perf did not answer: $name)"
    snapshot "$work/g1" "$pid"
    snapshot "$work/s1" "${pidof[$size]}"
    awk '/^Private_(Clean|Dirty):/ { p += $2 } /^Shared_(Clean|Dirty):/ { s += $2 } /^Rss:/ { r = $2 }
         END { print p, s, r }' "/proc/$pid/smaps_rollup" > "$work/memory"
    ls "/proc/$pid/task" | wc -l >> "$work/r.$name.threads"
    kill -TERM "$pid" 2> /dev/null || true
    wait "$perfpid" 2> /dev/null || true
    program=""
    exec 7>&- 8>&-
    awk -F, '$3 == "task-clock" { print $1 + 0 }' "$work/perf" >> "$work/r.$name.cpu"
    awk -F, '$3 == "context-switches" { print $1 + 0 }' "$work/perf" >> "$work/r.$name.cs"
    difference "$work/g0" "$work/g1" name > "$work/r.$name.$(wc -l < "$work/r.$name.cpu").threads" 2> /dev/null
    difference "$work/s0" "$work/s1" process 2> /dev/null |
        awk -F'\t' '{ c += $2; w += $3 } END { print c + 0, w + 0 }' >> "$work/r.$name.server"
    awk '{ print $1 }' "$work/memory" >> "$work/r.$name.private"
    awk '{ print $2 }' "$work/memory" >> "$work/r.$name.shared"
    awk '{ print $3 }' "$work/memory" >> "$work/r.$name.rss"
}

report() {  # name, label
    local name=$1 n
    echo "  $2:"
    echo "    game: CPU ms $(stats < "$work/r.$name.cpu"); context switches $(stats < "$work/r.$name.cs"); threads $(stats < "$work/r.$name.threads")"
    echo "    server: CPU ms $(awk '{ print $1 }' "$work/r.$name.server" | stats); wakings $(awk '{ print $2 }' "$work/r.$name.server" | stats)"
    echo "    memory KB: private $(stats < "$work/r.$name.private"); shared $(stats < "$work/r.$name.shared"); resident $(stats < "$work/r.$name.rss")"
    echo "    per thread name (CPU ms, wakings, involuntary switches; medians over the rounds it ran in):"
    cat "$work"/r."$name".*.threads | cut -f1 | sort -u | while IFS= read -r n; do
        printf '      %-20s %s ms, %s, %s (%s rounds)\n' "$n" \
            "$(cat "$work"/r."$name".*.threads | awk -F'\t' -v k="$n" '$1 == k { print $2 }' | median)" \
            "$(cat "$work"/r."$name".*.threads | awk -F'\t' -v k="$n" '$1 == k { print $3 }' | median)" \
            "$(cat "$work"/r."$name".*.threads | awk -F'\t' -v k="$n" '$1 == k { print $4 }' | median)" \
            "$(cat "$work"/r."$name".*.threads | awk -F'\t' -v k="$n" '$1 == k' | wc -l)"
    done
}

against() {  # name, against name
    local g b s t p q
    g=$(median < "$work/r.$1.cpu") b=$(median < "$work/r.$2.cpu")
    s=$(awk '{ print $1 }' "$work/r.$1.server" | median) t=$(awk '{ print $1 }' "$work/r.$2.server" | median)
    p=$(median < "$work/r.$1.private") q=$(median < "$work/r.$2.private")
    echo "  $1 against $2 (medians): game CPU $(ratio "$g" "$b"), server CPU $(ratio "$s" "$t"), \
private memory $(awk -v p="$p" -v q="$q" 'BEGIN { printf "%+.1f MB", (p - q) / 1024 }')"
}

for platform in $platforms; do
    echo
    echo "=== $platform: $pairs rounds of each, alternating"
    start_servers "$platform"
    ways=$([ "$platform" = x11 ] && echo "$frames" || echo "buffers")
    kinds=()
    for way in $ways; do
        extra=""
        [ "$way" = socket ] && extra="QT_XCB_NO_MITSHM=1"
        [ "$way" = shm ] && extra="QT_XCB_NO_MITSHM=0"
        kinds+=("$platform-$way-1x|3840x2160|false|$extra" "$platform-$way-2x|1920x1080|true|$extra"
            "$platform-$way-5x|3840x2160|true|$extra")
    done
    for _ in $(seq "$pairs"); do
        for kind in "${kinds[@]}"; do
            IFS='|' read -r name size full extra <<< "$kind"
            round "$name" "$size" "$full" "$extra" || round "$name" "$size" "$full" "$extra" || echo "  ($name given up)"
        done
    done
    echo "load $(cut -d' ' -f1-3 /proc/loadavg) at $(date -u +%H:%M) UTC"
    for way in $ways; do
        report "$platform-$way-1x" "$way, natural size (1x) on 3840x2160"
        report "$platform-$way-2x" "$way, full screen on 1920x1080 (2x)"
        report "$platform-$way-5x" "$way, full screen on 3840x2160 (5x)"
        against "$platform-$way-2x" "$platform-$way-1x"
        against "$platform-$way-5x" "$platform-$way-1x"
    done
    stop_servers
done
