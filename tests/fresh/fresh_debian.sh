#!/usr/bin/env bash
# The README's two commands on a fresh Debian 12, as a new contributor's
# machine has them: a minimal Debian made by debootstrap, a clone of this
# repository and nothing else. In it, with an empty environment,
#   ./build.sh run    must install what it needs, build, and show the game
#                     (on an X server of this machine's, whose window is looked for);
#   CI=true bash .ci/run   (the test command) must pass.
# Prints what each took, the machine's load meanwhile and the suite's counts,
# and leaves the whole log beside the chroot.
#
#   sudo tests/fresh/fresh_debian.sh [--keep] [--as-user] [WORK_DIR]
#
# --as-user   runs both commands as a user who is not root, with sudo, as most
#             contributors do (sudo is then installed in the chroot first).
# --keep      leaves the chroot in WORK_DIR (default /var/tmp/vorlek-fresh).
# Needs root (debootstrap, chroot, mounts) and Debian's mirror; takes about
# half an hour on two cores. Not part of CI.
set -euo pipefail

keep=false as_user=false
while [ $# -gt 0 ]; do
    case "$1" in
        --keep) keep=true ;;
        --as-user) as_user=true ;;
        -*) echo "usage: $0 [--keep] [--as-user] [WORK_DIR]" >&2; exit 2 ;;
        *) break ;;
    esac
    shift
done
work=${1:-/var/tmp/vorlek-fresh}
[ "$(id -u)" -eq 0 ] || { echo "fresh_debian.sh: run it as root (debootstrap and chroot need it)" >&2; exit 2; }
source_tree=$(cd "$(dirname "$0")/../.." && pwd)
root=$work/root
log=$work/fresh.log
mirror=${DEBIAN_MIRROR:-http://deb.debian.org/debian}

for tool in debootstrap Xvfb xwininfo; do
    command -v "$tool" >/dev/null || {
        echo "Installing what the script itself needs"
        apt-get update -qq
        DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends debootstrap xvfb x11-utils
        break
    }
done

mounted=()
xvfb=
cleanup() {
    [ -z "$xvfb" ] || kill "$xvfb" 2>/dev/null || true
    for ((i = ${#mounted[@]} - 1; i >= 0; i--)); do umount -l "${mounted[i]}" 2>/dev/null || true; done
    if ! $keep; then rm -rf "$root"; fi
}
trap cleanup EXIT
mount_in() {  # type or --bind, source, target inside the chroot
    mkdir -p "$root$3"
    if [ "$1" = --bind ]; then mount --bind "$2" "$root$3"; else mount -t "$1" "$2" "$root$3"; fi
    mounted+=("$root$3")
}
say() { echo "$*" | tee -a "$log"; }
load() { cut -d' ' -f1-3 /proc/loadavg; }

rm -rf "$root"
mkdir -p "$root"
: >"$log"
say "== debootstrap (minbase) of bookworm into $root"
start=$SECONDS
debootstrap --variant=minbase bookworm "$root" "$mirror" >>"$log" 2>&1
# A fresh Debian 12 takes its updates and security updates as well.
cat >"$root/etc/apt/sources.list" <<EOF
deb $mirror bookworm main
deb $mirror bookworm-updates main
deb http://deb.debian.org/debian-security bookworm-security main
EOF
say "   $((SECONDS - start)) s"

mount_in proc proc /proc
mount_in sysfs sysfs /sys
mount_in --bind /dev /dev
mount_in devpts devpts /dev/pts
mount_in tmpfs tmpfs /dev/shm
mount_in tmpfs tmpfs /tmp
cp /etc/resolv.conf "$root/etc/resolv.conf"

# A clone, as a contributor gets the sources: what is committed, nothing else.
say "== clone of $(git -C "$source_tree" rev-parse --short HEAD) into /src/vorlek"
git clone -q --no-local "$source_tree" "$root/src/vorlek"

run_in=(chroot "$root" env -i PATH=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin TERM=dumb)
if $as_user; then
    say "== a user who is not root, with sudo"
    "${run_in[@]}" sh -c 'apt-get update -qq && DEBIAN_FRONTEND=noninteractive apt-get install -y -qq sudo' >>"$log" 2>&1
    "${run_in[@]}" useradd -m -s /bin/bash player
    echo "player ALL=(ALL) NOPASSWD: ALL" >"$root/etc/sudoers.d/player"
    "${run_in[@]}" chown -R player: /src/vorlek
    run_in=(chroot --userspec=player:player "$root" env -i HOME=/home/player USER=player
            PATH=/usr/local/bin:/usr/bin:/bin TERM=dumb)
else
    run_in+=(HOME=/root)
fi

# The game's window goes to an X server of this machine's, which the
# chroot reaches through its socket folder.
mkdir -p /tmp/.X11-unix
mount_in --bind /tmp/.X11-unix /tmp/.X11-unix
mkfifo "$work/display"
Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$work/display" 2>>"$log" &
xvfb=$!
read -r -t 60 number <"$work/display"
rm -f "$work/display"

say "== ./build.sh run (load at start: $(load))"
start=$SECONDS
"${run_in[@]}" DISPLAY=":$number" SDL_AUDIODRIVER=dummy bash -c 'cd /src/vorlek && ./build.sh run' >>"$log" 2>&1 &
game=$!
shown=false
until ! kill -0 "$game" 2>/dev/null; do
    if DISPLAY=":$number" xwininfo -name "VORLEK Classic 2.0" 2>/dev/null | grep -q IsViewable; then
        shown=true
        break
    fi
    sleep 1
done
run_time=$((SECONDS - start))
if $shown; then
    say "   the game's window is shown after $run_time s (load: $(load))"
    pkill -TERM -f "^/src/vorlek/build/vorlek$|build/vorlek$" 2>/dev/null || kill "$game" 2>/dev/null || true
    wait "$game" 2>/dev/null || true
    run_ok=true
else
    wait "$game" && status=0 || status=$?
    say "   FAILED: ./build.sh run ended with status $status after $run_time s and showed no window (see $log)"
    run_ok=false
fi

say "== CI=true bash .ci/run (load at start: $(load))"
start=$SECONDS
( while sleep 30; do cut -d' ' -f1 /proc/loadavg; done ) >"$work/loads" &
sampler=$!
"${run_in[@]}" CI=true bash -c 'cd /src/vorlek && bash .ci/run' >"$work/ci.log" 2>&1 && ci_status=0 || ci_status=$?
kill "$sampler" 2>/dev/null || true
cat "$work/ci.log" >>"$log"
ci_time=$((SECONDS - start))
peak=$(sort -n "$work/loads" | tail -n 1)
say "   status $ci_status after $((ci_time / 60)) min $((ci_time % 60)) s (highest load seen: ${peak:-unknown})"
grep -E "tests passed|tests failed out of" "$work/ci.log" | sed 's/^/   /' | tee -a "$log"
grep -E "^\s+[0-9]+ - " "$work/ci.log" | sed 's/^/   failed: /' | tee -a "$log" || true

say "== report"
say "   ./build.sh run: $($run_ok && echo "showed the game after $run_time s" || echo failed)"
say "   test command:   status $ci_status, $((ci_time / 60)) min $((ci_time % 60)) s"
say "   whole log:      $log"
$run_ok && [ "$ci_status" -eq 0 ]
