#!/usr/bin/env bash
# What the game's sound costs, in the game and in the sound server it talks
# to, on an Xvfb server of its own:
#   bench/sound_cost.sh BUILD_DIR [PAIRS] [SINK_MONITOR]
# BUILD_DIR holds vorlek (with sound/ beside it), vorlek-bench-bare-window and
# vorlek-xkeys; SINK_MONITOR is vorlek-bench-sink-monitor, by default the one
# in BUILD_DIR. Three set-ups, one after the other:
#   PulseAudio, a null sink, the modules a desktop's sound needs;
#   PipeWire with pipewire-pulse and WirePlumber, a null sink as default sink;
#   no sound server and no sound device at all.
# For each:
# 1. the server alone, no client, 10 s: its CPU and wakings (all threads of
#    all its processes);
# 2. idle, no game, 10 s from 3 s after the start: the game's CPU and wakings,
#    also per thread, and the server's; 1 and 2 alternate, ceil(PAIRS/2)
#    rounds (at least 2);
# 3. playing at the 500 ms interval with sound on: PAIRS alternating rounds
#    of 10 s against the bare window repainting its well every 500 ms, the
#    game and the server measured over the same 10 s;
#    With a server, each pair has also a round of each floor program
#    (vorlek-bench-sound-floor: the same cues, 20 in 10 s, through one
#    corked stream, the server's sample cache, one stream kept playing);
# 4. the same with No Sound chosen, ceil(PAIRS/2) pairs (at least 2); then
#    the sound's cost, the game's CPU in play less its CPU with No Sound plus
#    the server's extra, against each floor's CPU plus the server's extra;
# 5. the delay from each gravity step to its cue's first samples at the null
#    sink's monitor, as vorlek-bench-sink-monitor hears them (with a server);
# 6. where the server's time goes while the game idles (perf record -g).
# SOUND_COST_SETUPS="pipewire none" (say) measures only those set-ups,
# SOUND_COST_FLOORS="cache" only those floors ("" none), SOUND_COST_PROFILE=no
# leaves out section 6.
# Each set-up has scratch runtime, home and config folders; the servers run
# as the caller (root: they warn, and take real-time priority themselves,
# where a desktop's would get it from RealtimeKit).
# The game's figures come from perf stat, which follows every thread the
# program ever starts, and from /proc/PID/task/*: run time in nanoseconds
# (schedstat; stat's clock ticks are 10 ms, as much as the whole game spends
# in 10 s of play), voluntary switches (wakings) and involuntary ones, per
# thread name; a thread that ends inside the window is missing from the
# latter. Between rounds the script waits for the server to have suspended its
# sink, so that a round does not pay for the one before it.
# Needs Xvfb, perf (linux-perf), pulseaudio, pulseaudio-utils (pactl),
# pipewire, pipewire-pulse, wireplumber and dbus; run as root for perf's
# probes. Figures are min / median / max.
set -euo pipefail
build=$(cd "${1:?usage: sound_cost.sh BUILD_DIR [PAIRS] [SINK_MONITOR]}" && pwd)
pairs=${2:-5}
monitor=${3:-$build/vorlek-bench-sink-monitor}
few=$(( (pairs + 1) / 2 ))
[ "$few" -ge 2 ] || few=2
game=$build/vorlek
bare=$build/vorlek-bench-bare-window
xkeys=$build/vorlek-xkeys
floor=$build/vorlek-bench-sound-floor
floors=${SOUND_COST_FLOORS-stream cache open}
[ -x "$floor" ] || floors=""
title="VORLEK Classic 2.0"
tick_symbol=_ZN6vorlek6Engine13OnGravityTickEv
sink=vorlek_bench
work=$(mktemp -d)
. "$(dirname "$0")/common.sh"
program=""  # the program perf stat runs, while it runs: not this shell's child

# This shell's own children that still run (servers, Xvfb, the bus, perf, the
# monitor), and the program under perf.
cleanup() {
    local p
    [ -n "$program" ] && kill "$program" 2>/dev/null || true
    for p in $(jobs -pr); do kill "$p" 2>/dev/null || true; done
    wait 2>/dev/null || true
    perf probe -q -d probe_vorlek:sound_tick 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT
# Without these bash would carry on after a foreground sleep that the signal
# did not reach.
trap 'exit 130' INT
trap 'exit 143' TERM

# Nothing of the caller's sound set-up may reach the game or the servers.
unset PULSE_SERVER PULSE_SINK PULSE_SOURCE PULSE_COOKIE PULSE_RUNTIME_PATH PULSE_STATE_PATH PULSE_PROP \
    PIPEWIRE_REMOTE PIPEWIRE_RUNTIME_DIR PIPEWIRE_CONFIG_DIR PIPEWIRE_LATENCY SDL_AUDIODRIVER SDL_AUDIO_DRIVER \
    AUDIODEV ALSA_CONFIG_PATH JACK_DEFAULT_SERVER DBUS_SESSION_BUS_ADDRESS
# Root's libpulse does not start a server by itself, anyone else's would.
printf 'autospawn = no\n' > "$work/client.conf"
export PULSE_CLIENTCONFIG=$work/client.conf

start_x
export QT_QPA_PLATFORM=xcb

# A session bus of its own, as a desktop has, for WirePlumber and for the
# game's Qt alike; it starts no services, so nothing else joins in.
cat > "$work/bus.conf" <<EOF
<!DOCTYPE busconfig PUBLIC "-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN"
 "http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd">
<busconfig>
  <type>session</type>
  <listen>unix:path=$work/bus</listen>
  <auth>EXTERNAL</auth>
  <policy context="default">
    <allow send_destination="*" eavesdrop="true"/>
    <allow eavesdrop="true"/>
    <allow own="*"/>
  </policy>
</busconfig>
EOF
dbus-daemon --config-file="$work/bus.conf" --nofork 2> "$work/bus.log" &
for _ in $(seq 50); do [ -S "$work/bus" ] && break; sleep 0.1; done
export DBUS_SESSION_BUS_ADDRESS=unix:path=$work/bus
echo "Xvfb on $DISPLAY; $(nproc) cores; load $(cut -d' ' -f1-3 /proc/loadavg); $(uname -r)"
echo "programs from $build; $pairs pairs with sound, $few without, $few rounds of the server alone and idle"


# Per-set-up state: the server's processes, its scratch folders.
server_pids=()
setup=""
root=""

use_folders() {  # set-up name: fresh runtime, home, config and data folders
    root=$work/$1
    mkdir -p "$root/run" "$root/home" "$root/config" "$root/data" "$root/cache" "$root/r"
    chmod 700 "$root/run"
    export XDG_RUNTIME_DIR=$root/run HOME=$root/home XDG_CONFIG_HOME=$root/config XDG_DATA_HOME=$root/data \
        XDG_CACHE_HOME=$root/cache XDG_STATE_HOME=$root/data
}

server_up() {  # waits until the server answers and its null sink is there
    local p
    for _ in $(seq 100); do
        for p in "${server_pids[@]}"; do kill -0 "$p" 2> /dev/null || return 1; done
        if pactl list short sinks 2> /dev/null | grep -q "^[0-9]*[[:space:]]$sink[[:space:]]"; then return 0; fi
        sleep 0.1
    done
    return 1
}

start_pulseaudio() {
    env -u DISPLAY pulseaudio -n --daemonize=no --exit-idle-time=-1 --use-pid-file=no \
        -L "module-null-sink sink_name=$sink" -L module-native-protocol-unix -L module-suspend-on-idle \
        > "$root/server.log" 2>&1 &
        server_pids=($!)
    server_up
}

start_pipewire() {
    env -u DISPLAY pipewire > "$root/pipewire.log" 2>&1 &
        server_pids=($!)
    for _ in $(seq 50); do [ -S "$XDG_RUNTIME_DIR/pipewire-0" ] && break; sleep 0.1; done
    env -u DISPLAY wireplumber > "$root/wireplumber.log" 2>&1 &
        server_pids+=($!)
    env -u DISPLAY pipewire-pulse > "$root/pipewire-pulse.log" 2>&1 &
        server_pids+=($!)
    for _ in $(seq 100); do pactl info > /dev/null 2>&1 && break; sleep 0.1; done
    pactl load-module module-null-sink "sink_name=$sink" > /dev/null 2>&1 || return 1
    server_up || return 1
    pactl set-default-sink "$sink"
}

stop_server() {
    local p
    for p in "${server_pids[@]}"; do kill "$p" 2> /dev/null || true; done
    for p in "${server_pids[@]}"; do wait "$p" 2> /dev/null || true; done
    server_pids=()
}

# Before a round: no client left, and the sink suspended, as a desktop's is
# when nothing sounds. Asking is itself a client, so it is done before the
# round's program starts, never inside a measured window.
settle() {
    [ ${#server_pids[@]} -gt 0 ] || return 0
    local state=""
    for _ in $(seq 150); do
        state=$(pactl list short sinks 2> /dev/null | awk -v s="$sink" '$2 == s { print $NF }')
        if [ "$state" = SUSPENDED ] && [ -z "$(pactl list short sink-inputs 2> /dev/null)" ]; then
            sleep 1
            return 0
        fi
        sleep 0.1
    done
    echo "  (the sink did not suspend within 15 s: $state)"
}

choose_sound() {  # true or false: the player's choice, kept as the game keeps it
    mkdir -p "$XDG_CONFIG_HOME/vorlek"
    printf '[options]\nsound=%s\n' "$1" > "$XDG_CONFIG_HOME/vorlek/vorlek.ini"
}

# The server's CPU and wakings over 10 s with no client.
server_alone() {  # round
    settle
    snapshot "$root/s0" "${server_pids[@]}"
    sleep 10
    snapshot "$root/s1" "${server_pids[@]}"
    difference "$root/s0" "$root/s1" process > "$root/r/alone.$1.server" 2>> "$root/lost"
}

# One window of 10 s, 3 s after the program's start: the program under perf
# stat, whose counters are switched on and off at the window's edges, and the
# threads of it and of the server read from /proc at the same moments.
round() {  # kind (game-sound, game-nosound, idle, bare), round number, program...
    local kind=$1 n=$2 begin pid perfpid ctl=$root/ctl ack=$root/ack reply
    shift 2
    settle
    rm -f "$ctl" "$ack"
    mkfifo "$ctl" "$ack"
    exec 7<> "$ctl" 8<> "$ack"
    begin=$(date +%s%N)
    perf stat -x, -e task-clock,context-switches -D -1 --control "fifo:$ctl,$ack" -o "$root/perf" -- "$@" \
        > "$root/program.log" 2>&1 &
    perfpid=$!
    pid=""
    for _ in $(seq 100); do
        pid=$(pgrep -P "$perfpid" || true)
        [ -n "$pid" ] && [ "$(readlink "/proc/$pid/exe" 2> /dev/null)" = "$(readlink -f "$1")" ] && break
        pid=""
        sleep 0.05
    done
    if [ -z "$pid" ]; then
        echo "  ($kind $n: the program did not start)"
        kill "$perfpid" 2> /dev/null || true
        wait "$perfpid" 2> /dev/null || true
        exec 7>&- 8>&-
        return 1
    fi
    program=$pid
    # Called where a failure is handled (round || round), so set -e does not
    # hold in here: each step that matters is checked.
    local window=yes
    if [ "${kind#game}" != "$kind" ]; then
        if "$xkeys" wait "$title" 30 > /dev/null; then
            sleep 0.3
            "$xkeys" key "$title" F2 || window=no
        else
            window=no
        fi
    fi
    sleep "$(awk -v b="$begin" -v n="$(date +%s%N)" 'BEGIN { w = 3 - (n - b) / 1e9; print (w > 0 ? w : 0) }')"
    snapshot "$root/g0" "$pid"
    snapshot "$root/s0" "${server_pids[@]}"
    local t0 t1 t2 t3 status=0
    t0=$(date +%s%N)
    echo enable >&7
    read -r -t 5 reply <&8 || echo "  (perf did not answer: $kind $n)"
    t1=$(date +%s%N)
    sleep 10
    t2=$(date +%s%N)
    echo disable >&7
    read -r -t 5 reply <&8 || echo "  (perf did not answer: $kind $n)"
    t3=$(date +%s%N)
    snapshot "$root/g1" "$pid"
    snapshot "$root/s1" "${server_pids[@]}"
    local alive=yes
    kill -0 "$pid" 2> /dev/null || alive=no
    # Which sound library the game took, for the headings.
    if [ "$n" = 1 ] && [ "$kind" = game-sound ]; then
        grep -o -E 'lib(pulse|pipewire-0\.3|asound|jack)\.so' "/proc/$pid/maps" 2> /dev/null | sort -u | tr '\n' ' ' > "$root/libraries" || true
    fi
    kill -TERM "$pid" 2> /dev/null || true
    wait "$perfpid" 2> /dev/null || status=$?
    program=""
    exec 7>&- 8>&-
    # A round whose program ended early, or whose window perf did not keep,
    # is not counted; the caller runs it again.
    if [ "$alive" = no ] || [ "$window" = no ] || [ $(( (t1 - t0) / 1000000 )) -gt 100 ] ||
        [ $(( (t3 - t2) / 1000000 )) -gt 100 ]; then
        echo "  ($kind $n not counted: program alive at the end: $alive; New Game pressed: $window; perf took $(( (t1 - t0) / 1000000 )) and \
$(( (t3 - t2) / 1000000 )) ms to switch; perf's status $status)"
        sed 's/^/    | /' "$root/program.log" | tail -20
        sed 's/^/    | /' "$root/perf" | tail -8
        return 1
    fi
    # A counter that never ran (an idle program) reads "<not counted>".
    awk -F, '$3 == "task-clock" { print $1 + 0 }' "$root/perf" >> "$root/r/$kind.perfcpu"
    awk -F, '$3 == "context-switches" { print $1 + 0 }' "$root/perf" >> "$root/r/$kind.perfcs"
    difference "$root/g0" "$root/g1" name > "$root/r/$kind.$n.threads" 2>> "$root/lost"
    if [ ${#server_pids[@]} -gt 0 ]; then
        difference "$root/s0" "$root/s1" process > "$root/r/$kind.$n.server" 2>> "$root/lost"
    fi
    grep -h 'no sound' "$root/program.log" | sort -u >> "$root/said" || true
}

# Totals of the per-round files of a kind: the sums of columns 2 (CPU ms)
# and 3 (wakings) over every line, one line per round.
totals() {  # kind, suffix (threads or server), column
    local f
    for f in "$root"/r/"$1".*."$2"; do
        [ -e "$f" ] || continue
        awk -F'\t' -v c="$3" '{ s += $c } END { print s + 0 }' "$f"
    done
}

# min / median / max per name over the rounds (a name missing from a round
# counts as absent, and the number of rounds it was in is said).
per_name() {  # kind, suffix
    local rounds name
    rounds=$(ls "$root"/r/"$1".*."$2" 2> /dev/null | wc -l)
    cat "$root"/r/"$1".*."$2" 2> /dev/null | cut -f1 | sort -u | while IFS= read -r name; do
        local present
        present=$(cat "$root"/r/"$1".*."$2" | awk -F'\t' -v k="$name" '$1 == k' | wc -l)
        printf '      %-28s CPU ms %s; wakings %s; involuntary %s%s\n' "$name" \
            "$(cat "$root"/r/"$1".*."$2" | awk -F'\t' -v k="$name" '$1 == k { print $2 }' | stats)" \
            "$(cat "$root"/r/"$1".*."$2" | awk -F'\t' -v k="$name" '$1 == k { print $3 }' | stats)" \
            "$(cat "$root"/r/"$1".*."$2" | awk -F'\t' -v k="$name" '$1 == k { print $4 }' | stats)" \
            "$([ "$present" -lt "$rounds" ] && echo " (in $present of $rounds rounds)")"
    done
}

report_program() {  # kind, label
    echo "  $2:"
    echo "    perf, every thread: CPU ms $(stats < "$root/r/$1.perfcpu"); context switches $(stats < "$root/r/$1.perfcs")"
    echo "    /proc, threads alive at the window's end: CPU ms $(totals "$1" threads 2 | stats); wakings $(totals "$1" threads 3 | stats)"
    echo "    per thread name:"
    per_name "$1" threads
}

report_server() {  # kind, label
    [ ${#server_pids[@]} -gt 0 ] || return 0
    echo "  server $2: CPU ms $(totals "$1" server 2 | stats); wakings $(totals "$1" server 3 | stats)"
    per_name "$1" server
}

# The medians against the bare window, and with the server's extra over its
# figure with no client (section 1) added to the game's.
compare() {  # kind
    local g b s a gw bw sw aw
    g=$(median < "$root/r/$1.perfcpu") b=$(median < "$root/r/bare-$1.perfcpu")
    gw=$(totals "$1" threads 3 | median) bw=$(totals "bare-$1" threads 3 | median)
    echo "  medians, game against bare: CPU $(ratio "$g" "$b") ($g against $b ms, perf); wakings $(ratio "$gw" "$bw") ($gw against $bw, /proc)"
    if [ ${#server_pids[@]} -gt 0 ]; then
        s=$(totals "$1" server 2 | median) a=$(totals alone server 2 | median)
        sw=$(totals "$1" server 3 | median) aw=$(totals alone server 3 | median)
        echo "  server's extra over its figure alone: CPU $(awk -v s="$s" -v a="$a" 'BEGIN { printf "%.2f", s - a }') ms, wakings $(awk -v s="$sw" -v a="$aw" 'BEGIN { print s - a }')"
        echo "  (game + server's extra) against bare: CPU $(ratio "$(awk -v g="$g" -v s="$s" -v a="$a" 'BEGIN { print g + s - a }')" "$b"); \
wakings $(ratio "$(awk -v g="$gw" -v s="$sw" -v a="$aw" 'BEGIN { print g + s - a }')" "$bw")"
    fi
}

# What the sound costs, medians: the game's CPU in play with sound less with
# No Sound (perf), and its wakings likewise (/proc), each plus the server's
# extra over its figure alone; a floor's, all of its own plus the server's
# extra. Against the cheapest floor by CPU.
against_floors() {
    local g n a aw s sw gw nw cost wake way f fs fw fsw fcost fwake bestcost="" bestway=""
    [ -n "$floors" ] || return 0
    g=$(median < "$root/r/game-sound.perfcpu") n=$(median < "$root/r/game-nosound.perfcpu")
    gw=$(totals game-sound threads 3 | median) nw=$(totals game-nosound threads 3 | median)
    s=$(totals game-sound server 2 | median) sw=$(totals game-sound server 3 | median)
    a=$(totals alone server 2 | median) aw=$(totals alone server 3 | median)
    cost=$(awk -v g="$g" -v n="$n" -v s="$s" -v a="$a" 'BEGIN { printf "%.2f", g - n + s - a }')
    wake=$(awk -v g="$gw" -v n="$nw" -v s="$sw" -v a="$aw" 'BEGIN { print g - n + s - a }')
    echo "-- the sound's cost against the floor programs (medians, ms per 10 s; the server's extra over its figure alone)"
    echo "  the game: $(awk -v g="$g" -v n="$n" 'BEGIN { printf "%.2f", g - n }') ms of its own (with sound $g, No Sound $n), \
server's extra $(awk -v s="$s" -v a="$a" 'BEGIN { printf "%.2f", s - a }') ms: $cost ms; wakings $wake"
    for way in $floors; do
        [ -s "$root/r/floor-$way.perfcpu" ] || continue
        f=$(median < "$root/r/floor-$way.perfcpu") fw=$(totals "floor-$way" threads 3 | median)
        fs=$(totals "floor-$way" server 2 | median) fsw=$(totals "floor-$way" server 3 | median)
        fcost=$(awk -v f="$f" -v s="$fs" -v a="$a" 'BEGIN { printf "%.2f", f + s - a }')
        fwake=$(awk -v f="$fw" -v s="$fsw" -v a="$aw" 'BEGIN { print f + s - a }')
        echo "  floor $way: $f ms of its own, server's extra $(awk -v s="$fs" -v a="$a" 'BEGIN { printf "%.2f", s - a }') ms: \
$fcost ms; wakings $fwake; the game against it: $(ratio "$cost" "$fcost")"
        if [ -z "$bestcost" ] || awk -v c="$fcost" -v b="$bestcost" 'BEGIN { exit !(c < b) }'; then
            bestcost=$fcost bestway=$way
        fi
    done
    if [ -n "$bestcost" ]; then echo "  the game against the cheapest floor ($bestway): $(ratio "$cost" "$bestcost")"; fi
}

# The delay from each gravity step (perf's probe, on CLOCK_MONOTONIC) to the
# first onset at the sink's monitor (the monitor tool, same clock) whose read
# came after the step, within 200 ms: the estimate of its arrival, and the
# read that brought it, which is the later bound.
cue_onsets() {
    local source layout rate channels pid mon seconds=15
    if [ ! -x "$monitor" ]; then echo "  skipped: no $monitor (built with libpulse-dev)"; return 0; fi
    if ! nm "$game" 2> /dev/null | awk -v s="$tick_symbol" '$2 ~ /^[tT]$/ && $3 == s { found = 1 } END { exit !found }'; then echo "  skipped: $game has no $tick_symbol"; return 0; fi
    source=$sink.monitor
    layout=$(pactl list short sources | awk -v s="$source" '$2 == s { print $(NF - 2), $(NF - 1) }')
    rate=$(awk '{ print $2 + 0 }' <<< "$layout") channels=$(awk '{ print $1 + 0 }' <<< "$layout")
    settle
    choose_sound true
    "$game" > "$root/program.log" 2>&1 &
    pid=$!
    : > "$root/corrected"
    : > "$root/raw"
    "$xkeys" wait "$title" 30 > /dev/null
    sleep 0.3
    "$xkeys" key "$title" F2
    perf probe -q -d probe_vorlek:sound_tick 2> /dev/null || true
    perf probe -q -x "$game" -a "sound_tick=$tick_symbol"
    "$monitor" "$source" "$rate" "$channels" $((seconds + 15)) > "$root/onsets" 2> "$root/monitor.log" &
    mon=$!
    # The steps are recorded once the monitor's stream has caught up.
    for _ in $(seq 100); do grep -q '^settled' "$root/onsets" && break; sleep 0.1; done
    grep -q '^settled' "$root/onsets" || echo "  the monitor's stream did not catch up within 10 s"
    perf record -q -k CLOCK_MONOTONIC -e probe_vorlek:sound_tick -p "$pid" -o "$root/ticks.data" -- sleep "$seconds" 2> /dev/null
    echo "  the game's stream: $(pactl list short sink-inputs | awk 'NR == 1 { print $(NF - 2), $(NF - 1), $NF }'); \
the sink: $(pactl list short sinks | awk -v s="$sink" '$2 == s { print $(NF - 3), $(NF - 2), $(NF - 1), $NF }')"
    kill -TERM "$mon" 2> /dev/null || true
    wait "$mon" || true
    kill "$pid"; wait "$pid" 2> /dev/null || true
    perf probe -q -d probe_vorlek:sound_tick
    perf script -i "$root/ticks.data" -F time 2> /dev/null | tr -d ': ' | awk '{ print "tick", $1 }' > "$root/ticks"
    # Sorted by the time each was seen: a step, or an onset by its read.
    awk '$1 == "onset" { print "onset", $4, $2 }' "$root/onsets" | cat - "$root/ticks" | sort -k2 -g |
        awk -v c="$root/corrected" -v r="$root/raw" '
            $1 == "tick" { if (t) missed++; t = $2; next }
            t && $2 - t <= 0.2 { print ($3 - t) * 1000 > c; print ($2 - t) * 1000 > r; t = 0; next }
            t && $2 - t > 0.2 { missed++; t = 0 }
            END { if (t) missed++; printf "%d\n", missed }' > "$root/missed"
    echo "  $(cat "$root/monitor.log")"
    echo "  step to its cue at the monitor, ms (corrected by the record stream's latency): $(stats < "$root/corrected") over $(wc -l < "$root/corrected") steps"
    echo "  the same, to the return of the read that brought it (the later bound): $(stats < "$root/raw")"
    echo "  steps $(wc -l < "$root/ticks"), onsets $(grep -c '^onset' "$root/onsets"), steps with no onset within 200 ms $(cat "$root/missed")"
}

# Where the server's time goes while the game idles: its call graphs, and the
# functions with most samples of their own.
profile() {
    local pid
    settle
    choose_sound true
    "$game" > "$root/program.log" 2>&1 &
    pid=$!
    sleep 3
    perf record -q -g -F 4000 -p "$(IFS=,; echo "${server_pids[*]}")" -o "$root/profile.data" -- sleep 20 2> /dev/null
    kill "$pid"; wait "$pid" 2> /dev/null || true
    perf report -i "$root/profile.data" --no-children --sort comm,dso,symbol --stdio -g none 2> /dev/null |
        awk '/^# Samples/ { print "  " substr($0, 3) } /^ +[0-9.]+%/ && n++ < 15 { printf "    %7s  %-16s %-26s %s\n", $1, $2, $3, $5 }'
    echo "  by process and object:"
    perf report -i "$root/profile.data" --no-children --sort comm,dso --stdio -g none 2> /dev/null |
        awk '/^ +[0-9.]+%/ && n++ < 12 { printf "    %7s  %-16s %s\n", $1, $2, $3 }'
    echo "  system calls, with all they call:"
    perf report -i "$root/profile.data" --children --sort symbol --stdio -g none 2> /dev/null |
        awk '/^ +[0-9.]+%/ && $4 ~ /^__x64_sys_/ && n++ < 6 { printf "    %7s  %s\n", $1, $4 }'

}

measure() {  # set-up name, heading
    setup=$1
    echo
    echo "=== $2"
    use_folders "$setup"
    : > "$root/lost"
    : > "$root/said"
    server_pids=()
    case $setup in
        pulseaudio) start_pulseaudio || { echo "  the server did not start; skipped:"; sed 's/^/    /' "$root"/*.log; stop_server; return 0; } ;;
        pipewire) start_pipewire || { echo "  the server did not start; skipped:"; sed 's/^/    /' "$root"/*.log; stop_server; return 0; } ;;
    esac
    if [ ${#server_pids[@]} -gt 0 ]; then
        echo "  server: $(pactl info | awk -F': ' '/^Server Name/ { print $2 }'), processes $(for p in "${server_pids[@]}"; do printf '%s(%s) ' "$(cat /proc/$p/comm)" "$p"; done)"
        echo "  sink: $(pactl list short sinks | awk -v s="$sink" '$2 == s { print $2, $(NF - 3), $(NF - 2), $(NF - 1) }')"
    else
        echo "  no server; runtime folder empty: $(ls -A "$XDG_RUNTIME_DIR" | wc -l) entries; /dev/snd $([ -e /dev/snd ] && echo present || echo absent)"
    fi

    if [ ${#server_pids[@]} -gt 0 ]; then
        echo "-- 1 and 2: the server alone, and the game idle (no game), 10 s each, $few rounds alternating"
    else
        echo "-- 2: the game idle (no game), 10 s, $few rounds"
    fi
    choose_sound true
    for n in $(seq "$few"); do
        [ ${#server_pids[@]} -gt 0 ] && server_alone "$n"
        round idle "$n" "$game" || round idle "$n" "$game" || echo "  (idle $n given up)"
    done
    if [ ${#server_pids[@]} -gt 0 ]; then
        echo "  server alone, no client: CPU ms $(totals alone server 2 | stats); wakings $(totals alone server 3 | stats)"
        per_name alone server
    fi
    report_program idle "the game, idle"
    report_server idle "meanwhile"

    echo "-- 3: playing at 500 ms with sound on, $pairs alternating pairs of 10 s"
    for n in $(seq "$pairs"); do
        choose_sound true
        round game-sound "$n" "$game" || round game-sound "$n" "$game" || echo "  (game-sound $n given up)"
        round bare-game-sound "$n" "$bare" --repaint-well || round bare-game-sound "$n" "$bare" --repaint-well ||
            echo "  (bare $n given up)"
        if [ ${#server_pids[@]} -gt 0 ]; then
            for way in $floors; do
                round "floor-$way" "$n" "$floor" "$way" "$build/sound/Down.wav" ||
                    round "floor-$way" "$n" "$floor" "$way" "$build/sound/Down.wav" || echo "  (floor $way $n given up)"
            done
        fi
    done
    echo "  the game's sound library: $(cat "$root/libraries" 2> /dev/null || true)$(sort -u "$root/said" | head -1)"
    report_program game-sound "the game"
    report_server game-sound "during the game's rounds"
    report_program bare-game-sound "the bare window"
    report_server bare-game-sound "during the bare window's rounds"
    compare game-sound
    if [ ${#server_pids[@]} -gt 0 ]; then
        for way in $floors; do
            report_program "floor-$way" "the floor, $way"
            report_server "floor-$way" "during its rounds"
        done
    fi

    echo "-- 4: playing at 500 ms with No Sound chosen, $few alternating pairs of 10 s"
    for n in $(seq "$few"); do
        choose_sound false
        round game-nosound "$n" "$game" || round game-nosound "$n" "$game" || echo "  (game-nosound $n given up)"
        round bare-game-nosound "$n" "$bare" --repaint-well || round bare-game-nosound "$n" "$bare" --repaint-well ||
            echo "  (bare $n given up)"
    done
    report_program game-nosound "the game"
    report_server game-nosound "during the game's rounds"
    report_program bare-game-nosound "the bare window"
    report_server bare-game-nosound "during the bare window's rounds"
    compare game-nosound
    [ ${#server_pids[@]} -gt 0 ] && against_floors

    if [ ${#server_pids[@]} -gt 0 ]; then
        echo "-- 5: from a gravity step to its cue's first samples at the sink's monitor"
        cue_onsets
        if [ "${SOUND_COST_PROFILE:-yes}" != no ]; then
            echo "-- 6: where the server's time goes, idle with the game (no game), 20 s of perf record -g, self samples"
            profile
        fi
    else
        echo "-- 5 and 6: no server, no sink to listen to"
    fi
    if [ -s "$root/lost" ]; then echo "  note: $(sort "$root/lost" | uniq -c | tr -s ' ' | paste -sd ';')"; fi
    stop_server
}

# SOUND_COST_SETUPS picks some of the set-ups, by name.
for choice in ${SOUND_COST_SETUPS:-pulseaudio pipewire none}; do
    case $choice in
        pulseaudio) measure pulseaudio "PulseAudio $(pulseaudio --version | awk '{ print $2 }'), null sink" ;;
        pipewire) measure pipewire "PipeWire $(pipewire --version | awk '/^Linked/ { print $NF }') with pipewire-pulse \
and WirePlumber $(wireplumber --version | awk '/^Linked/ { print $NF }'), null sink" ;;
        none) measure none "no sound server, no sound device" ;;
        *) echo "no set-up called $choice (pulseaudio, pipewire, none)" >&2; exit 2 ;;
    esac
done
