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

# wait_for COMMAND... runs the command until it succeeds, for 90 seconds at
# the most: how soon a window shows or a key takes effect depends on how busy
# the machine is, so a test waits for what it needs and never for a number
# of milliseconds.
wait_for() {
    local deadline=$((SECONDS + 90))
    until "$@"; do
        ((SECONDS < deadline)) || { echo "waited in vain for: $*" >&2; return 1; }
        sleep 0.1
    done
}
