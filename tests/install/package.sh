#!/usr/bin/env bash
# Makes the Debian package from the build, checks its control fields and its
# files, unpacks it into a scratch root (no install onto the machine) and runs
# the programs from there, then validates the desktop entry, the AppStream
# metadata and the package itself with lintian.
#   package.sh BUILD_DIR SCRATCH_DIR BINDIR DATADIR WAVE_LIST
#   (BINDIR and DATADIR as the build installs them; WAVE_LIST assets/sound/waves.txt)
set -euo pipefail
build=$(cd "$1" && pwd) scratch=$2 bin=$3 data=$4 wave_list=$5
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }
id=org.vorlek.Vorlek

rm -rf "$scratch"
mkdir -p "$scratch"
cpack --config "$build/CPackConfig.cmake" -G DEB -B "$scratch" > "$scratch/cpack.log" 2>&1 ||
    { cat "$scratch/cpack.log"; exit 1; }
deb=$scratch/vorlek_2.0_amd64.deb
[ -f "$deb" ] || { ls "$scratch"; echo "FAIL: no $deb"; exit 1; }

field() { dpkg-deb -f "$deb" "$1"; }
[ "$(field Package)" = vorlek ] || fail "Package: $(field Package)"
[ "$(field Version)" = 2.0 ] || fail "Version: $(field Version)"
[ "$(field Section)" = games ] || fail "Section: $(field Section)"
[ "$(field Architecture)" = "$(dpkg --print-architecture)" ] || fail "Architecture: $(field Architecture)"
depends=$(field Depends)
# What dpkg-shlibdeps finds the programs linked against, with versions.
for library in libqt6widgets6 libqt6gui6 libqt6core6 libsdl2-2.0-0 libstdc++6 libc6; do
    grep -Fq ", $library (>= " <<< ", $depends" || fail "Depends lacks $library: $depends"
done
[ -n "$(field Maintainer)" ] || fail "no Maintainer"
# Loaded at run time, so no library scan finds them: on a Wayland desktop
# without Qt's Wayland plugin the game would run through XWayland.
# Qt's own translations, likewise, give its dialog buttons in the player's language.
for recommended in libpulse0 qt6-wayland qt6-translations-l10n; do
    grep -Fq ", $recommended" <<< ", $(field Recommends)" || fail "Recommends lacks $recommended: $(field Recommends)"
done
[ "$(field Description | head -n 1)" = "falling-block puzzle game" ] || fail "Description: $(field Description | head -n 1)"

contents=$(dpkg-deb -c "$deb" | awk '{ print $6 }')
mapfile -t waves < <(awk '!/^#/ && NF { print $2 }' "$wave_list")
[ ${#waves[@]} -gt 0 ] || fail "no wave listed in $wave_list"
expected=(./usr/$bin/vorlek ./usr/$bin/vorlek-script "${waves[@]/#/./usr/$data/sound/}"
          ./usr/share/applications/$id.desktop ./usr/share/metainfo/$id.metainfo.xml
          ./usr/share/man/man6/vorlek.6.gz ./usr/share/man/man6/vorlek-script.6.gz
          ./usr/share/doc/vorlek/copyright ./usr/share/doc/vorlek/changelog.gz
          ./usr/$data/translations/vorlek_de.qm ./usr/$data/translations/vorlek_fr.qm)
for size in 16 22 24 32 48 64 128 256; do expected+=("./usr/share/icons/hicolor/${size}x${size}/apps/$id.png"); done
for file in "${expected[@]}"; do
    grep -qx "$file" <<< "$contents" || fail "the package has no $file"
done

root=$scratch/root
dpkg -x "$deb" "$root"
[ "$("$root/usr/$bin/vorlek" --version)" = "vorlek 2.0"$'\n'"Licence: MIT" ] || fail "the unpacked vorlek --version"
LANG=C LC_ALL=C LANGUAGE= "$root/usr/$bin/vorlek" --help | grep -qx "Sound cues:  $root/usr/$data/sound" ||
    fail "the unpacked vorlek does not find its sound cues"
# The installed program finds its translations: the help in German and in French.
for case in "de_DE.UTF-8|Links und Rechts" "fr_FR.UTF-8|Gauche et Droite"; do
    locale=${case%%|*} words=${case#*|}
    LANG=$locale LC_ALL=$locale LANGUAGE= "$root/usr/$bin/vorlek" --help | grep -q "^$words" ||
        fail "the unpacked vorlek --help under $locale has no \"$words\""
done
out=$(printf 'next 1 2\nmenu mnuNew\ntick 3\nprint\n' | "$root/usr/$bin/vorlek-script" --scores "$scratch/Scores.sys")
grep -qx '17 \.\.00\.\.\.\.' <<< "$out" || fail "the unpacked runner's game: $out"

desktop-file-validate "$root/usr/share/applications/$id.desktop" || fail "desktop-file-validate"
appstreamcli validate --no-net "$root/usr/share/metainfo/$id.metainfo.xml" > "$scratch/appstream.log" 2>&1 ||
    { cat "$scratch/appstream.log"; fail "appstreamcli validate"; }
# With the notes shown (-I): an error or a warning fails, and so does any
# hardening note, which tells of a program built without the distribution's
# hardening (checked buffer functions, stack protection, relro and bindnow, PIE).
status=0
lintian -I --fail-on error,warning --tag-display-limit 0 "$deb" > "$scratch/lintian.log" 2>&1 || status=$?
# 1 is a tag at the failing levels, told below; above that lintian itself failed.
[ "$status" -le 1 ] || { cat "$scratch/lintian.log"; fail "lintian did not run (status $status)"; }
if grep -q '^[EW]: ' "$scratch/lintian.log"; then
    cat "$scratch/lintian.log"
    fail "lintian reports errors or warnings"
fi
if grep -q '^[A-Z]: [^ ]*: hardening-' "$scratch/lintian.log"; then
    grep '^[A-Z]: [^ ]*: hardening-' "$scratch/lintian.log"
    fail "lintian finds a program without the distribution's hardening"
fi

[ "$failures" = 0 ] && echo "package: all as expected ($(grep -c '^[IPX]: ' "$scratch/lintian.log" || true) lintian notes)"
exit $((failures > 0))
