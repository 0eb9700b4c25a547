#!/usr/bin/env bash
# The README's shared table, as real programs of other users meet it: a
# table of root's group 4510 (root:4510 0664) in root's folder (0755), saved
# by vorlek-script run as a player of the group (setpriv), while a user
# outside the group, who may only read the table, holds a read lock on it
# from the system's Python (that of root's PATH may be one the user cannot run), as in:
#   python3 -c 'import fcntl,os,time; fd=os.open(T, os.O_RDONLY); fcntl.lockf(fd, fcntl.LOCK_SH); time.sleep(3600)'
# - the save goes through, whatever the reader holds;
# - on a ramfs, which keeps no user attributes, the save waits 2 s, fails
#   naming the reader's process and leaves the table as it was;
# - under a file size limit (prlimit) smaller than the new table, the save
#   fails with that reason, in the player's own folder and in root's, and the
#   program lives on: it goes to its end, leaving the table and nothing else.
#   real_users.sh SCRIPT_PROGRAM
set -euo pipefail
runner=$1
if [ "$(id -u)" -ne 0 ]; then
    echo "needs root to act as other users (CI runs as root)"
    exit 77
fi
dir=$(mktemp -d)
chmod 755 "$dir"
reader_pid=
cleanup() {
    [ -z "$reader_pid" ] || kill "$reader_pid" 2>/dev/null || true
    mountpoint -q "$dir/ram" && umount "$dir/ram"
    rm -rf "$dir"
}
trap cleanup EXIT

player=(setpriv --reuid=4511 --regid=4511 --groups=4510)
reader=(setpriv --reuid=4512 --regid=4512 --clear-groups)

# A game that ends with 600 points, which enter the table at the top, and the name Dora.
script=$dir/game.script
{
    echo "log off"
    echo "next 1 1 1"
    echo "menu mnuNew"
    for row in $(seq 1 18); do echo "row $row 0000000."; done
    echo "set Score 600"
    echo "log on"
    echo "tick"
    echo "type Dora"
    echo "ok"
} >"$script"
chmod 644 "$script"

fresh() {  # FILE OWNER: a table of ten places of no score, of OWNER and the group
    local i
    : >"$1"
    for i in $(seq 1 10); do printf '"Anonymous","0"\r\n' >>"$1"; done
    chown "$2:4510" "$1"
    chmod 664 "$1"
}
first_record() { head -n 1 "$1" | tr -d '\r'; }
# The lines of the runner's output that tell how the save went.
saves() { grep -E '^save' "$dir/out" || true; }

hold_read_lock() {  # TABLE
    "${reader[@]}" /usr/bin/python3 -c '
import fcntl, os, sys, time
fd = os.open(sys.argv[1], os.O_RDONLY)
fcntl.lockf(fd, fcntl.LOCK_SH)
print("held", flush=True)
time.sleep(3600)' "$1" >"$dir/reader" &
    reader_pid=$!
    local deadline=$((SECONDS + 30))
    until grep -q held "$dir/reader"; do
        ((SECONDS < deadline)) || { echo "the reader did not lock the table" >&2; exit 1; }
        sleep 0.1
    done
}
let_go() { kill "$reader_pid"; wait "$reader_pid" 2>/dev/null || true; reader_pid=; }

echo "--- a reader's read lock holds up no save"
mkdir -m 755 "$dir/games"
table=$dir/games/Scores.sys
fresh "$table" 0
hold_read_lock "$table"
"${player[@]}" "$runner" --scores "$table" "$script" >"$dir/out"
let_go
echo "$(saves)"
[ "$(saves)" = "save" ]
[ "$(first_record "$table")" = '"Dora","600"' ] || { echo "the table does not hold the entry" >&2; exit 1; }
[ "$(stat -c '%u:%g %a' "$table")" = "0:4510 664" ] || { echo "the table lost its owner, group or mode" >&2; exit 1; }

echo "--- where no save can mark the table, the reader holds the save up, which says so"
mkdir -m 755 "$dir/ram"
mount -t ramfs -o mode=0755 ramfs "$dir/ram"
table=$dir/ram/Scores.sys
fresh "$table" 0
before=$(md5sum <"$table")
hold_read_lock "$table"
"${player[@]}" "$runner" --scores "$table" "$script" >"$dir/out"
expected="save failed: $table: a program that reads the table (process $reader_pid) has held a read lock on it for more than 2 s, and on this file system no save can shut out other saves but by a write lock, which a read lock holds up; nothing saved"
let_go
echo "$(saves)"
[ "$(saves)" = "$expected" ] || { echo "expected: $expected" >&2; exit 1; }
[ "$(md5sum <"$table")" = "$before" ] || { echo "the table changed" >&2; exit 1; }
umount "$dir/ram"

echo "--- under a file size limit, the save fails with its reason and the program lives on"
mkdir -m 755 "$dir/own"
chown 4511:4511 "$dir/own"
for table in "$dir/own/Scores.sys" "$dir/games/Scores.sys"; do
    owner=0
    [ "$table" = "$dir/own/Scores.sys" ] && owner=4511
    fresh "$table" "$owner"
    before=$(md5sum <"$table")
    # Its output goes through a pipe, which the limit does not count.
    status=0
    "${player[@]}" prlimit --fsize=105 "$runner" --scores "$table" "$script" | cat >"$dir/out" || status=$?
    echo "$(saves)"
    [ "$status" -eq 0 ] || { echo "the runner ended with status $status" >&2; exit 1; }
    expected="save failed: $table: the new table is larger than the file size limit of 105 bytes; nothing saved"
    [ "$(saves)" = "$expected" ] || { echo "expected: $expected" >&2; exit 1; }
    [ "$(md5sum <"$table")" = "$before" ] || { echo "the table changed" >&2; exit 1; }
    left=$(ls -A "$(dirname "$table")")
    [ "$left" = "Scores.sys" ] || { echo "left beside the table: $left" >&2; exit 1; }
done
