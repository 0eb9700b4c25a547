# Sourced by the cost scripts (bench/*_cost.sh): an X server of their own, and
# the figures of a series. The script sets work, its scratch folder, first.

# Starts Xvfb on a display it picks itself and writes once it listens, and
# exports DISPLAY; xvfb is the server's PID. SIZE: its screen, 1024x768 unless given.
start_x() {  # [SIZE]
    exec 3> "$work/display"
    Xvfb -displayfd 3 -screen 0 "${1:-1024x768}x24" -nolisten tcp 2> "$work/xvfb.log" &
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

# Every thread of the processes: pid, tid, name, run time in ns, voluntary and
# involuntary switches, one tab-separated line each.
snapshot() {  # file, pids...
    local out=$1 pid task run vol invol name
    shift
    : > "$out"
    for pid in "$@"; do
        for task in /proc/"$pid"/task/*; do
            { read -r run _ < "$task/schedstat" && read -r name < "$task/comm" &&
              read -r vol invol < <(awk '/^voluntary_ctxt_switches/ { v = $2 } /^nonvoluntary_ctxt_switches/ { n = $2 } END { print v, n }' "$task/status")
            } 2> /dev/null || continue
            printf '%s\t%s\t%s\t%s\t%s\t%s\n' "$pid" "${task##*/}" "$name" "$run" "$vol" "$invol" >> "$out"
        done
    done
}

# What the threads did between two snapshots, summed by KEY (name: the
# thread's name; process: the process's name and the thread's): key, CPU ms,
# voluntary, involuntary. A thread born in between counts from its start; one
# that ended is lost, and said so on standard error.
difference() {  # before, after, key
    awk -F'\t' -v key="$3" '
        NR == FNR { run[$1 "/" $2] = $4; vol[$1 "/" $2] = $5; inv[$1 "/" $2] = $6; next }
        { id = $1 "/" $2; seen[id] = 1; pid[id] = $1; name[id] = $3
          if ($1 == $2) process[$1] = $3
          cpu[id] = $4 - run[id]; v[id] = $5 - vol[id]; n[id] = $6 - inv[id] }
        END { for (id in run) if (!(id in seen)) lost++
              for (id in cpu) { k = key == "name" ? name[id] : process[pid[id]] "/" name[id]
                                c[k] += cpu[id]; w[k] += v[id]; i[k] += n[id] }
              for (k in c) printf "%s\t%.2f\t%d\t%d\n", k, c[k] / 1e6, w[k], i[k]
              if (lost) printf "%d threads ended inside the window\n", lost > "/dev/stderr" }' "$1" "$2"
}
