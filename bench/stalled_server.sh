#!/usr/bin/env bash
# How long F2, a key and the close box take while the sound server hangs:
# runs tests/sound/stalled_server.sh (a server that accepts and never answers,
# and PulseAudio stopped with SIGSTOP in the middle of a game) RUNS times, each
# on an Xvfb of its own, and gives min / median / max of each figure, from the
# moment the key or the close request is sent to the moment the game has
# recorded the event or ended.
#   bench/stalled_server.sh BUILD_DIR [RUNS]
# STALLED_CEILING (seconds, 30 by default) is how long an effect is waited for.
# Needs xvfb-run, pulseaudio and pulseaudio-utils.
set -euo pipefail
build=$(cd "${1:?usage: stalled_server.sh BUILD_DIR [RUNS]}" && pwd)
runs=${2:-5}
source_dir=$(cd "$(dirname "$0")/.." && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
echo "$runs runs; $(nproc) cores; load $(cut -d' ' -f1-3 /proc/loadavg)"
for n in $(seq "$runs"); do
    xvfb-run -a -s "-screen 0 640x480x24" "$source_dir/tests/sound/stalled_server.sh" "$build/vorlek" \
        "$build/vorlek-xkeys" "$build/vorlek-silent-server" "$work/run" > "$work/run.out" 2>&1 ||
        { echo "run $n failed:"; sed 's/^/  | /' "$work/run.out"; continue; }
    awk '/^== / { section = substr($0, 4); next } / ms$/ { label = $0; sub(/ [0-9]+ ms$/, "", label)
         print section "\t" label "\t" $(NF - 1) }' "$work/run.out" >> "$work/times"
done
[ -s "$work/times" ] || exit 1
cut -f1,2 "$work/times" | awk '!seen[$0]++' | while IFS=$'\t' read -r section label; do
    printf '%-55s %-35s %s ms\n' "$section" "$label" "$(awk -F'\t' -v s="$section" -v l="$label" '$1 == s && $2 == l { print $3 }' \
        "$work/times" | sort -n | awk '{ v[NR] = $1 } END { printf "%s / %s / %s", v[1], v[int((NR + 1) / 2)], v[NR] }')"
done
