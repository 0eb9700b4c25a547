#!/usr/bin/env bash
# The game on the desktop's accessibility bus, as a screen reader finds it:
# a session bus of its own (which starts the accessibility bus and its
# registry when asked), Qt's bridge switched on as a screen reader would,
# and accessibility.py reading the tree and the events. In English.
#   accessibility.sh PROGRAM XKEYS SCRATCH_DIR SPAWN_POINTS      (inside in_x.sh)
# SPAWN_POINTS: the points of a piece that enters the well.
set -euo pipefail
program=$1 xkeys=$2 scratch=$3 spawn_points=$4
here=$(dirname "$0")
rm -rf "$scratch"
mkdir -p "$scratch/config"
export XDG_CONFIG_HOME=$scratch/config SDL_AUDIODRIVER=dummy QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1
export LANG=C LC_ALL=C LANGUAGE=
# Debian's own Python, which has pyatspi, whatever python3 is first on PATH.
exec dbus-run-session -- /usr/bin/python3 "$here/accessibility.py" "$program" "$xkeys" "$scratch/Scores.sys" "$spawn_points"
