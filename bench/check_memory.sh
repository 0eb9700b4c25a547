#!/usr/bin/env bash
# Peak memory of vorlek-script --check on recordings of every size it takes:
# it reads a line at a time, so a file of the largest size accepted should
# cost about what a small one does.
#   bench/check_memory.sh BUILD_DIR
# Prints, for each recording, its size and the runner's peak resident set
# (the kernel's maxrss of the finished child).
set -euo pipefail
build=$(cd "${1:?usage: $0 BUILD_DIR}" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

python3 - "$work" <<'PY'
import sys
work = sys.argv[1]
top = "# recorded by vorlek 2.0, a game of VORLEK Classic 2.0\n#scores \n"
events = "at 0\nrnd 0.36 0.5\nmenu mnuNew\n"
tail = "at 1\nmenu mnuEnd\n"
# About 1 KiB of play.
with open(f"{work}/small.vorlek", "w") as f:
    f.write(top + events + "at 0\ntick\n" * 100 + tail)
# Just under 256 MiB, the most a recording may hold: ticks and keys.
most = (256 << 20) - 4096
tail = "at 999999999\nmenu mnuEnd\n"
with open(f"{work}/largest.vorlek", "w") as f:
    f.write(top + events)
    written, at = len(top) + len(events), 0
    while True:
        chunk = "".join(f"at {at + i}\nkey 37\nkeyup 37\ntick\n" for i in range(4096))
        if written + len(chunk) + len(tail) >= most:
            break
        f.write(chunk)
        written, at = written + len(chunk), at + 4096
    f.write(tail)
# The same with the longest top: a table of 1 MiB, as hex.
with open(f"{work}/largest-top.vorlek", "w") as f:
    f.write(top.replace("#scores ", "#scores " + "41" * (1 << 20)))
    f.write(events + "at 0\ntick\n" * 100 + tail)
PY

for name in small largest largest-top; do
    python3 - "$build/vorlek-script" "$work/$name.vorlek" "$work/$name.sys" <<'PY'
import os, resource, subprocess, sys
program, recording, table = sys.argv[1:]
run = subprocess.run([program, "--check", recording], capture_output=True, text=True)
peak = resource.getrusage(resource.RUSAGE_CHILDREN).ru_maxrss
print(f"{os.path.basename(recording):20} {os.path.getsize(recording):>11} bytes   peak RSS {peak:>7} KiB   "
      f"status {run.returncode}: {(run.stdout + run.stderr).strip()[:60]}")
PY
done
