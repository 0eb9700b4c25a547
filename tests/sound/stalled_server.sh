#!/usr/bin/env bash
# Runs inside an X server (tests/ui/in_x.sh): the real program with a sound server that does not
# answer. Two servers: one that accepts the game's connection and never says a
# word (vorlek-silent-server), and a real PulseAudio that is stopped with
# SIGSTOP in the middle of a game, once the game's stream is on it. Each time
# F2, a key and the close box must take effect while the server hangs: the
# game records every event it handles as it handles it, so the recording
# shows when each was taken; the close box ends the process. Each effect is
# waited for with a generous ceiling; nothing here is timed against a figure.
# The milliseconds each took are printed, for bench/stalled_server.sh.
#   stalled_server.sh PROGRAM XKEYS SILENT_SERVER WORK_DIR
set -euo pipefail
program=$1 xkeys=$2 silent=$3 work=$4
title="VORLEK Classic 2.0"
question="Vorlek"  # the title of New Game's question
ceiling=${STALLED_CEILING:-30}  # seconds; a window held by the server took some 90 before
rm -rf "$work"
mkdir -p "$work"
pids=()
stopped=""
cleanup() {
    local p
    [ -n "$stopped" ] && kill -CONT "$stopped" 2> /dev/null || true
    for p in "${pids[@]}"; do kill "$p" 2> /dev/null || true; done
    for p in "${pids[@]}"; do wait "$p" 2> /dev/null || true; done
}
trap cleanup EXIT
unset SDL_AUDIODRIVER PULSE_SINK PULSE_COOKIE PULSE_RUNTIME_PATH
export QT_QPA_PLATFORM=xcb

now() { date +%s%N; }

# Waits for a condition for $ceiling seconds at most; prints the
# milliseconds since START. Fails, saying what, when it never comes.
effect() {  # label, start, command...
    local label=$1 start=$2
    shift 2
    local deadline=$((SECONDS + ceiling))
    until "$@"; do
        if ((SECONDS >= deadline)); then
            echo "FAIL: $label did not take effect within $ceiling s" >&2
            return 1
        fi
        sleep 0.01
    done
    echo "$label $(( ($(now) - start) / 1000000 )) ms"
}

recorded() { grep -q -x -- "$2" "$1" 2> /dev/null; }
count_recorded() { [ "$(grep -c -x -- "$2" "$1" 2> /dev/null || true)" -ge "$3" ]; }
ended() { ! kill -0 "$1" 2> /dev/null; }
has_stream() { [ -n "$(pactl list short sink-inputs 2> /dev/null)" ]; }

start_game() {  # folder: sets game
    local dir=$1
    mkdir -p "$dir/config" "$dir/home"
    XDG_CONFIG_HOME=$dir/config HOME=$dir/home "$program" --scores "$dir/Scores.sys" --record "$dir/game.vorlek" \
        > "$dir/out" 2> "$dir/err" &
    game=$!
    pids+=("$game")
    "$xkeys" wait "$title" "$ceiling" > /dev/null
}

# The close box, and then nothing of the game is left running.
close_game() {  # folder
    local start
    start=$(now)
    "$xkeys" close "$title"
    effect "close box" "$start" ended "$game"
    wait "$game" || { echo "FAIL: the game ended with status $?" >&2; sed 's/^/  | /' "$1/err" >&2; return 1; }
}

echo "== a server that accepts and never answers"
dir=$work/silent
mkdir -p "$dir"
"$silent" "$dir/native" > "$dir/accepted" &
pids+=($!)
effect "server listening" "$(now)" test -S "$dir/native" > /dev/null
export PULSE_SERVER=unix:$dir/native
start_game "$dir"
# The game looks for the server shortly after its start: from here on its
# connection is held unanswered.
effect "connection held" "$(now)" grep -q accepted "$dir/accepted" > /dev/null
start=$(now); "$xkeys" key "$title" F2
effect "F2" "$start" recorded "$dir/game.vorlek" "menu mnuNew"
start=$(now); "$xkeys" key "$title" Left
effect "key" "$start" recorded "$dir/game.vorlek" "key Left"
close_game "$dir"
said=$(grep -c 'no sound' "$dir/err" || true)
if [ "$said" -gt 1 ]; then echo "FAIL: no sound said $said times" >&2; cat "$dir/err" >&2; exit 1; fi

echo "== PulseAudio stopped in the middle of a game"
if ! command -v pulseaudio > /dev/null; then echo "no pulseaudio here: skipped"; exit 0; fi
dir=$work/stopped
mkdir -p "$dir/run" "$dir/home"
chmod 700 "$dir/run"
XDG_RUNTIME_DIR=$dir/run HOME=$dir/home pulseaudio -n --daemonize=no --exit-idle-time=-1 --use-pid-file=no \
    -L "module-null-sink sink_name=vorlek_test" -L module-native-protocol-unix > "$dir/server.log" 2>&1 &
server=$!
pids+=("$server")
export PULSE_SERVER=unix:$dir/run/pulse/native
effect "server up" "$(now)" pactl info > /dev/null 2>&1
start_game "$dir"
start=$(now); "$xkeys" key "$title" F2
effect "F2, server running" "$start" recorded "$dir/game.vorlek" "menu mnuNew"
effect "the game's stream on the server" "$(now)" has_stream > /dev/null
kill -STOP "$server"
stopped=$server
start=$(now); "$xkeys" key "$title" Left
effect "key" "$start" recorded "$dir/game.vorlek" "key Left"
# Another F2 asks whether to give up the game; Return, once the question is
# on the screen, takes its default, Yes.
start=$(now); "$xkeys" key "$title" F2
"$xkeys" wait "$question" "$ceiling" > /dev/null
"$xkeys" key "$question" Return
effect "F2" "$start" count_recorded "$dir/game.vorlek" "menu mnuNew" 2
close_game "$dir"
kill -CONT "$server"
stopped=""
