#!/usr/bin/env bash
# A recorded game of long lines of draws that no event takes: vorlek-script
# --check holds a small multiple of its longest line, not four times the file,
# so that it runs in an address space of 100 MB, says where the recording
# goes wrong and leaves no scratch folder.
#   check_memory.sh VORLEK_SCRIPT SCRATCH_DIR
set -euo pipefail
runner=$1 scratch=$2
rm -rf "$scratch"
mkdir -p "$scratch/tmp"
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

# 40 lines of 500,000 draws: 40 MB of text, 20 million draws, 160 MB as doubles.
zeros=$(printf ' 0%.0s' $(seq 500000))
{
    echo "# recorded by vorlek 2.0"
    echo "#scores "
    echo "at 0"
    for _ in $(seq 40); do echo "rnd$zeros"; done
    echo "menu mnuNew"
    echo "print"
} > "$scratch/long.vorlek"

status=0
TMPDIR=$scratch/tmp prlimit --as=100000000 "$runner" --check "$scratch/long.vorlek" > "$scratch/out" 2> "$scratch/err" ||
    status=$?
[ "$status" = 2 ] || fail "status $status, not 2 for a recording that breaks the language: $(head -c 300 "$scratch/err")"
grep -q '^vorlek-script: line [0-9]*: more than [0-9]* draws wait for the game' "$scratch/err" ||
    fail "the reason: $(head -c 300 "$scratch/err")"
left=$(ls -A "$scratch/tmp")
[ -z "$left" ] || fail "scratch left behind: $left"

[ "$failures" = 0 ] && echo "check memory: all as expected" && rm -rf "$scratch"
exit $((failures > 0))
