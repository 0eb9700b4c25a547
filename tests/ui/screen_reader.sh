#!/usr/bin/env bash
# A blind player's game, heard through Orca itself: openbox, a session bus of
# its own (which starts the accessibility bus when Orca asks for it), Orca with
# its debug log, and the game. screen_reader.py plays and reads what Orca
# speaks from the log. In the player's language: Orca and the game both
# speak the one the locale names.
#   screen_reader.sh PROGRAM XKEYS SCRATCH_DIR LANGUAGE      (inside in_x.sh)
# LANGUAGE: en or de.
set -euo pipefail
program=$1 xkeys=$2 scratch=$3 language=$4
here=$(dirname "$0")
rm -rf "$scratch"
mkdir -p "$scratch/config" "$scratch/data" "$scratch/runtime" "$scratch/orca" "$scratch/locale"
chmod 700 "$scratch/runtime"
# Orca keeps its settings in a folder of the test's own, so that no earlier
# run and no setting of the machine's user changes what it says.
export HOME=$scratch XDG_CONFIG_HOME=$scratch/config XDG_DATA_HOME=$scratch/data XDG_RUNTIME_DIR=$scratch/runtime
export SDL_AUDIODRIVER=dummy
case "$language" in
    en) export LANG=C.UTF-8 LC_ALL= LANGUAGE= ;;
    de)
        # Orca's words come from C libraries too, which speak the locale's
        # language only where the locale exists: one made for the test, as a
        # German desktop has its own.
        localedef -i de_DE -f UTF-8 "$scratch/locale/de_DE.UTF-8"
        export LOCPATH=$scratch/locale LANG=de_DE.UTF-8 LC_ALL= LANGUAGE=de
        ;;
    *) echo "screen_reader.sh: no language $language" >&2; exit 2 ;;
esac
# Nothing switches Qt's accessibility on by hand: the game finds the screen
# reader on the accessibility bus, as on a player's desktop.
unset QT_LINUX_ACCESSIBILITY_ALWAYS_ON QT_ACCESSIBILITY
openbox --sm-disable >"$scratch/openbox.log" 2>&1 &
wm=$!
trap 'kill $wm 2>/dev/null || true' EXIT
for _ in $(seq 600); do
    xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q "window id" && break
    sleep 0.1
done
# Debian's own Python, which has pyatspi and Orca, whatever python3 is first on PATH.
dbus-run-session -- /usr/bin/python3 "$here/screen_reader.py" "$program" "$xkeys" "$scratch" "$language"
