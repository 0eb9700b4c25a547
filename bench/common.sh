# Sourced by the cost scripts (bench/*_cost.sh): an X server of their own, and
# the figures of a series. The script sets work, its scratch folder, first.

# Starts Xvfb on a display it picks itself and writes once it listens, and
# exports DISPLAY; xvfb is the server's PID.
start_x() {
    exec 3> "$work/display"
    Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 2> "$work/xvfb.log" &
    xvfb=$!
    exec 3>&-
    for _ in $(seq 50); do [ -s "$work/display" ] && break; sleep 0.1; done
    export DISPLAY=":$(cat "$work/display")"
}

# min / median / max of the numbers on standard input; n/a for none
stats() { sort -g | awk '{ v[NR] = $1 } END { if (!NR) { printf "n/a"; exit } printf "%s / %s / %s", v[1], (NR % 2 ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2), v[NR] }'; }
median() { sort -g | awk '{ v[NR] = $1 } END { print (NR % 2 ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2) }'; }
# a / b, as "1.23x"; n/a when b is 0
ratio() { awk -v a="$1" -v b="$2" 'BEGIN { if (b == 0) printf "n/a"; else printf "%.2fx", a / b }'; }
