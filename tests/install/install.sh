#!/usr/bin/env bash
# Installs the build into a scratch prefix, and with DESTDIR, and runs the
# installed programs from there: after the prefix has been moved elsewhere
# they still find their wave files; where the program's folder cannot hold
# the score file, it is kept in the user's data folder.
#   install.sh BUILD_DIR SCRATCH_DIR BINDIR DATADIR   (the last two as the build installs them)
set -euo pipefail
build=$1 scratch=$2 bin=$3 data=$4
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }
id=org.vorlek.Vorlek

rm -rf "$scratch"
mkdir -p "$scratch"
cmake --install "$build" --prefix "$scratch/prefix" > /dev/null

files=($bin/vorlek $bin/vorlek-script $data/sound/Down.wav $data/sound/Stop.wav
       $data/sound/One.wav share/applications/$id.desktop share/metainfo/$id.metainfo.xml
       share/man/man6/vorlek.6.gz share/man/man6/vorlek-script.6.gz share/doc/vorlek/copyright
       share/doc/vorlek/changelog.gz)
for size in 16 22 24 32 48 64 128 256; do files+=("share/icons/hicolor/${size}x${size}/apps/$id.png"); done
for file in "${files[@]}"; do
    [ -f "$scratch/prefix/$file" ] || fail "the install has no $file"
done
for size in 16 256; do
    dimensions=$(identify -format '%wx%h' "$scratch/prefix/share/icons/hicolor/${size}x${size}/apps/$id.png")
    [ "$dimensions" = "${size}x${size}" ] || fail "the ${size}x${size} icon is $dimensions"
done

# A relocated prefix: the program finds its files from its own place.
mv "$scratch/prefix" "$scratch/moved"
game=$scratch/moved/$bin/vorlek
"$game" --version | grep -qx 'vorlek 2\.0' || fail "the installed vorlek --version"
help=$("$game" --help)
grep -qx "Sound cues:  $scratch/moved/$data/sound" <<< "$help" || fail "sound cues not found from the moved prefix: $help"

# The installed folder is not the user's to write: the table goes to the user's data folder.
as_user=()
if [ "$(id -u)" = 0 ]; then
    as_user=(setpriv --reuid=65534 --regid=65534 --clear-groups)
    chmod -R a+rX "$scratch"
else
    chmod a-w "$scratch/moved/$bin"
fi
help=$(XDG_DATA_HOME=$scratch/data "${as_user[@]}" "$game" --help)
grep -qx "High scores: $scratch/data/vorlek/Scores.sys" <<< "$help" || fail "a read-only install keeps its table elsewhere: $help"
chmod u+w "$scratch/moved/$bin"

# The installed window starts and paints, and the installed runner plays.
QT_QPA_PLATFORM=offscreen SDL_AUDIODRIVER=dummy "$game" --quit-after-first-frame 2> /dev/null ||
    fail "the installed window did not start"
out=$(printf 'next 1 2\nmenu mnuNew\ntick 3\nprint\n' | "$scratch/moved/$bin/vorlek-script" --scores "$scratch/Scores.sys")
grep -qx '17 \.\.00\.\.\.\.' <<< "$out" || fail "the installed runner's game: $out"

# DESTDIR puts the same files under a staging root.
DESTDIR=$scratch/root cmake --install "$build" --prefix /usr > /dev/null
for file in "${files[@]}"; do
    [ -f "$scratch/root/usr/$file" ] || fail "the DESTDIR install has no usr/$file"
done

[ "$failures" = 0 ] && echo "install: all as expected"
exit $((failures > 0))
