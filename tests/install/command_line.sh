#!/usr/bin/env bash
# The programs' command lines: help and version without a display, a usage
# line and status 2 for what they do not know, one line and status 1 when
# the game has no display.
#   command_line.sh VORLEK VORLEK_SCRIPT
set -uo pipefail
game=$1 runner=$2
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

# expect STATUS OUT_PATTERN ERR_LINES ERR_PATTERN -- COMMAND...
expect() {
    local status=$1 out_pattern=$2 err_lines=$3 err_pattern=$4
    shift 5
    local out err code
    out=$(env -u DISPLAY -u WAYLAND_DISPLAY QT_QPA_PLATFORM=xcb "$@" 2>/tmp/vorlek-cl-err.$$)
    code=$?
    err=$(cat /tmp/vorlek-cl-err.$$)
    rm -f /tmp/vorlek-cl-err.$$
    [ "$code" = "$status" ] || fail "$*: status $code, expected $status"
    [[ "$out" =~ $out_pattern ]] || fail "$*: standard output [$out] does not match [$out_pattern]"
    local lines
    lines=$(printf '%s' "$err" | grep -c '' || true)
    [ "$lines" = "$err_lines" ] || fail "$*: $lines lines on standard error, expected $err_lines: [$err]"
    [[ "$err" =~ $err_pattern ]] || fail "$*: standard error [$err] does not match [$err_pattern]"
}

# The version first, on a line of its own, then the licence.
expect 0 '^vorlek 2\.0'$'\n''Licence: MIT$' 0 '^$' -- "$game" --version
expect 0 '^usage: vorlek .*High scores: .*Sound cues: ' 0 '^$' -- "$game" --help
expect 2 '^$' 2 "^vorlek: unknown argument '--bogus'"$'\n''usage: vorlek ' -- "$game" --bogus
expect 2 '^$' 2 '^vorlek: no file after ' -- "$game" --scores
expect 1 '^$' 1 "^vorlek: cannot open the game's window: " -- "$game"
expect 0 '^vorlek-script 2\.0'$'\n''Licence: MIT$' 0 '^$' -- "$runner" --version
expect 0 '^usage: vorlek-script ' 0 '^$' -- "$runner" --help
expect 2 '^$' 2 "^vorlek-script: unknown option '--bogus'"$'\n''usage: vorlek-script ' -- "$runner" --bogus

[ "$failures" = 0 ] && echo "command lines: all as expected"
exit $((failures > 0))
