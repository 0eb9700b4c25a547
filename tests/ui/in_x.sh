#!/usr/bin/env bash
# Runs a command in an X server of its own, with fonts of its own:
#   in_x.sh WIDTHxHEIGHT COMMAND...
# The server picks its own display number and says which (-displayfd), so
# that tests started together never race for one, as xvfb-run -a can.
set -euo pipefail
size=$1
shift
dir=$(mktemp -d)
server=
cleanup() {
    [ -z "$server" ] || { kill "$server" 2>/dev/null || true; wait "$server" 2>/dev/null || true; }
    rm -rf "$dir"
}
trap cleanup EXIT
mkfifo "$dir/display"
# The session's fonts are the test's own, the DejaVu and Liberation fonts that
# the test command installs, with the desktop's usual rules for them: what a
# test measures (a menu bar's height, a label's width) is then the same
# whatever other fonts the machine has and prefers.
if [ -z "${FONTCONFIG_FILE:-}" ]; then
    cat >"$dir/fonts.conf" <<EOF
<?xml version="1.0"?>
<!DOCTYPE fontconfig SYSTEM "fonts.dtd">
<fontconfig>
  <dir>/usr/share/fonts/truetype/dejavu</dir>
  <dir>/usr/share/fonts/truetype/liberation</dir>
  <cachedir>$dir/font-cache</cachedir>
  <include ignore_missing="yes">/etc/fonts/conf.d</include>
</fontconfig>
EOF
    export FONTCONFIG_FILE=$dir/fonts.conf
fi
Xvfb -displayfd 3 -screen 0 "${size}x24" -nolisten tcp -noreset 3>"$dir/display" 2>"$dir/server.log" &
server=$!
if ! read -r -t 60 number <"$dir/display"; then
    echo "in_x.sh: the X server did not start:" >&2
    cat "$dir/server.log" >&2
    exit 1
fi
export DISPLAY=":$number"
unset WAYLAND_DISPLAY
"$@"
