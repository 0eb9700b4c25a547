# Sourced by the tests that drive a real desktop. wait_for COMMAND... runs the
# command until it succeeds, for 90 seconds at the most: how soon a window
# shows or a key takes effect depends on how busy the machine is, so a test
# waits for what it needs and never for a number of milliseconds.
wait_for() {
    local deadline=$((SECONDS + 90))
    until "$@"; do
        ((SECONDS < deadline)) || { echo "waited in vain for: $*" >&2; return 1; }
        sleep 0.1
    done
}
