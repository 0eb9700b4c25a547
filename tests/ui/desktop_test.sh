# Sourced by the tests that drive a real desktop (bash).
#
# A scratch folder, $dir, and the programs the test starts, $pids: however
# the test ends, each is ended and waited for, then the folder is removed
# (the game keeps its settings as a signal ends it, into the folder).
dir=$(mktemp -d)
pids=()
trap 'for p in "${pids[@]}"; do kill "$p" 2>/dev/null || true; done; for p in "${pids[@]}"; do wait "$p" 2>/dev/null || true; done; rm -rf "$dir"' EXIT
# A session's own runtime folder, where a Wayland compositor puts its socket.
export XDG_RUNTIME_DIR=$dir/runtime
mkdir -m 700 "$XDG_RUNTIME_DIR"

# What the programs the test started are doing, and the X server's windows:
# said when a wait is in vain, since what a loaded machine got stuck on is
# seldom seen twice.
show_programs() {
    local p
    for p in "${pids[@]}"; do
        kill -0 "$p" 2>/dev/null || { echo "process $p: gone" >&2; continue; }
        ps -o pid=,stat=,etime=,time=,wchan:24=,args= -p "$p" >&2 || true
        if command -v gdb >/dev/null; then
            gdb -p "$p" -batch -ex "thread apply all bt 12" 2>/dev/null | grep -E "^#|^Thread" | head -n 80 >&2 || true
        fi
    done
    if [ -n "${DISPLAY:-}" ] && command -v xwininfo >/dev/null; then
        echo "windows with a name:" >&2
        xwininfo -root -tree 2>&1 | grep -E '^ +0x[0-9a-f]+ "' | head -n 40 >&2 || true
    fi
    uptime >&2 || true
}

# wait_for COMMAND... runs the command until it succeeds, for 90 seconds at
# the most: how soon a window shows or a key takes effect depends on how busy
# the machine is, so a test waits for what it needs and never for a number
# of milliseconds.
wait_for() {
    local deadline=$((SECONDS + 90))
    until "$@"; do
        ((SECONDS < deadline)) || { echo "waited in vain for: $*" >&2; show_programs; return 1; }
        sleep 0.1
    done
}

# shoot FILE takes a screenshot of the X screen; a test whose desktop covers
# only part of it defines its own after this file.
shoot() { import -window root "$1"; }
# shoot_until NAME MODE MULTIPLE takes screenshots into $out until one passes
# $check's MODE check at that multiple; the last one and what the check said
# of it stay there as NAME.png and NAME.txt.
shoot_until() {
    local deadline=$((SECONDS + 90))
    until shoot "$out/$1.png" && "$check" "$out/$1.png" "$2" "$3" >"$out/$1.txt"; do
        ((SECONDS < deadline)) || { echo "no screenshot passed the $2 check at ${3}x; the last is $out/$1.png" >&2; cat "$out/$1.txt" >&2; return 1; }
        sleep 0.1
    done
}
# Where the checked screenshot NAME found the picture: X Y.
picture_at() { sed -n 's/.*picture at \([0-9]*\),\([0-9]*\) .*/\1 \2/p' "$out/$1.txt"; }
