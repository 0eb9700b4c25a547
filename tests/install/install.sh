#!/usr/bin/env bash
# Installs the build into a scratch prefix, and with DESTDIR, and runs the
# installed programs from there: after the prefix has been moved elsewhere
# they still find their wave files and translations; the score file is kept in
# the user's data folder, never beside the installed program. Then installs it as
# into /usr, /usr/local and a user's ~/.local: the menu entry starts that
# install's game from the PATH a session there has, the manual names the
# installed folders, and a fresh configure picks a folder on that PATH.
#   install.sh SOURCE_DIR BUILD_DIR SCRATCH_DIR BINDIR DATADIR
#   (the last two as the build installs them)
set -euo pipefail
source=$1 build=$2 scratch=$3 bin=$4 data=$5
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }
# The help is read in English, whatever the machine's locale.
export LANG=C LC_ALL=C LANGUAGE=
id=org.vorlek.Vorlek
# The cues' waves, as the one list of them names them.
mapfile -t waves < <(awk '!/^#/ && NF { print $2 }' "$source/assets/sound/waves.txt")
[ ${#waves[@]} -gt 0 ] || fail "no wave listed in $source/assets/sound/waves.txt"

rm -rf "$scratch"
mkdir -p "$scratch"
cmake --install "$build" --prefix "$scratch/prefix" > /dev/null

files=($bin/vorlek $bin/vorlek-script "${waves[@]/#/$data/sound/}"
       share/applications/$id.desktop share/metainfo/$id.metainfo.xml
       share/man/man6/vorlek.6.gz share/man/man6/vorlek-script.6.gz share/doc/vorlek/copyright
       share/doc/vorlek/changelog.gz $data/translations/vorlek_de.qm $data/translations/vorlek_fr.qm)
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
[ "$("$game" --version | head -n 1)" = "vorlek 2.0" ] || fail "the installed vorlek --version"
help=$("$game" --help)
grep -qx "Sound cues:  $scratch/moved/$data/sound" <<< "$help" || fail "sound cues not found from the moved prefix: $help"
LANG=fr_FR.UTF-8 LC_ALL=fr_FR.UTF-8 "$game" --help | grep -q "^Gauche et Droite" ||
    fail "the translations not found from the moved prefix: $(LANG=fr_FR.UTF-8 LC_ALL=fr_FR.UTF-8 "$game" --help)"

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

# Never beside the installed program, not even for root, who may write there:
# the table is the user's, and one put beside the program is where it starts.
help=$(XDG_DATA_HOME=$scratch/data-root "$game" --help)
grep -qx "High scores: $scratch/data-root/vorlek/Scores.sys" <<< "$help" ||
    fail "an install that root may write keeps its table beside the program: $help"
XDG_DATA_HOME=$scratch/data-root "$scratch/moved/$bin/vorlek-script" "$source/tests/golden/hiscore-entry.script" > /dev/null ||
    fail "the installed runner's high score"
[ ! -e "$scratch/moved/$bin/Scores.sys" ] || fail "the installed runner wrote $bin/Scores.sys"
grep -q 'Bob, Jr\.' "$scratch/data-root/vorlek/Scores.sys" 2> /dev/null ||
    fail "the installed runner's high score is not in the user's table"
printf '"Start","5000"\r\n' > "$scratch/moved/$bin/Scores.sys"
help=$(XDG_DATA_HOME=$scratch/data-fresh "$game" --help)
grep -qx "             starting from $scratch/moved/$bin/Scores.sys" <<< "$help" ||
    fail "the help does not name the starting table: $help"
XDG_DATA_HOME=$scratch/data-fresh "$scratch/moved/$bin/vorlek-script" "$source/tests/golden/hiscore-entry.script" > /dev/null ||
    fail "the installed runner's high score over a starting table"
[ "$(cat "$scratch/moved/$bin/Scores.sys")" = $'"Start","5000"\r' ] || fail "the starting table was written"
grep -q '"Start","5000"' "$scratch/data-fresh/vorlek/Scores.sys" 2> /dev/null ||
    fail "the user's table did not start from the starting table"
rm "$scratch/moved/$bin/Scores.sys"

# The installed window starts and paints, and the installed runner plays.
QT_QPA_PLATFORM=offscreen SDL_AUDIODRIVER=dummy "$game" --quit-after-first-frame 2> /dev/null ||
    fail "the installed window did not start"
out=$(printf 'next 1 2\nmenu mnuNew\ntick 3\nprint\n' | "$scratch/moved/$bin/vorlek-script" --scores "$scratch/Scores.sys")
grep -qx '17 \.\.00\.\.\.\.' <<< "$out" || fail "the installed runner's game: $out"

# The program a menu entry's Exec line starts: its first word, with the
# entry's string escapes (\\ for a backslash, %% for a percent sign) and the
# quoting of a word with spaces undone.
desktop_program() {  # ENTRY
    local line word="" i=1 c
    line=$(sed -n 's/^Exec=//p' "$1")
    line=${line//\\\\/\\}
    line=${line//%%/%}
    if [ "${line:0:1}" != '"' ]; then
        printf '%s\n' "${line%% *}"
        return
    fi
    while [ "$i" -lt "${#line}" ]; do
        c=${line:i:1}
        if [ "$c" = '\' ]; then
            word+=${line:i+1:1}
            i=$((i + 2))
            continue
        fi
        [ "$c" = '"' ] && break
        word+=$c
        i=$((i + 1))
    done
    printf '%s\n' "$word"
}

# Each case: the DESTDIR (none for the user's own), the prefix, the PATH a
# session there has (Debian's for a user, with ~/.local/bin added by the
# user's profile), and the home.
home="$scratch/home of a player"
mkdir -p "$home"
debian_path=/usr/local/bin:/usr/bin:/bin:/usr/local/games:/usr/games
cases=("$scratch/root|/usr|$debian_path|$home"
       "$scratch/root-local|/usr/local|$debian_path|$home"
       "|$home/.local|$home/.local/bin:$debian_path|$home")
for case in "${cases[@]}"; do
    IFS='|' read -r root prefix path case_home <<< "$case"
    where="the install into $prefix${root:+ under DESTDIR}"
    DESTDIR=$root HOME=$case_home cmake --install "$build" --prefix "$prefix" > /dev/null
    for file in "${files[@]}"; do
        [ -f "$root$prefix/$file" ] || fail "$where has no $file"
    done
    installed=$root$prefix/$bin/vorlek
    entry=$root$prefix/share/applications/$id.desktop
    desktop-file-validate "$entry" || fail "$where: desktop-file-validate"

    # The menu entry, as a session with that PATH runs it, starts the game of this install.
    program=$(desktop_program "$entry")
    [ -n "$program" ] || { fail "$where: no program in the menu entry: $(grep '^Exec=' "$entry")"; continue; }
    [[ $program == /* ]] && program=$root$program
    staged_path=
    IFS=: read -ra folders <<< "$path"
    for folder in "${folders[@]}"; do staged_path+=${staged_path:+:}$root$folder; done
    found=$(env -i HOME="$case_home" PATH="$staged_path" /bin/sh -c 'command -v "$1"' sh "$program") || found=
    if [ "$(readlink -f "$found")" != "$(readlink -f "$installed")" ]; then
        fail "$where: the menu entry's $(grep '^Exec=' "$entry") starts [$found], not $installed"
    else
        out=$(env -i HOME="$case_home" PATH="$staged_path" /bin/sh -c 'exec "$1" --version' sh "$program")
        [ "$(head -n 1 <<< "$out")" = "vorlek 2.0" ] || fail "$where: the menu entry's program says [$out]"
    fi

    # The installed game finds its installed sound cues.
    help=$(HOME=$case_home "$installed" --help)
    grep -qx "Sound cues:  $root$prefix/$data/sound" <<< "$help" || fail "$where: sound cues: $help"

    # The manuals name this install's folders, as they are shown.
    for manual in vorlek vorlek-script; do
        page=$(MANWIDTH=2000 man -l "$root$prefix/share/man/man6/$manual.6.gz" 2> /dev/null)
        grep -Fq "$prefix/$bin/Scores.sys" <<< "$page" || fail "$where: $manual(6) does not name the starting table $prefix/$bin/Scores.sys"
        grep -Fq 'XDG_DATA_HOME/vorlek/Scores.sys' <<< "$page" || fail "$where: $manual(6) does not name the user's table"
        ! grep -q '@[A-Z_]*@' <<< "$page" || fail "$where: $manual(6) has a blank left: $(grep '@[A-Z_]*@' <<< "$page")"
    done
    page=$(MANWIDTH=2000 man -l "$root$prefix/share/man/man6/vorlek.6.gz" 2> /dev/null)
    grep -Fq "$prefix/$data/sound/" <<< "$page" || fail "$where: vorlek(6) does not name $prefix/$data/sound"
    for wave in "${waves[@]}"; do
        grep -Fq "$wave" <<< "$page" || fail "$where: vorlek(6) does not name the wave $wave"
    done
done

# A fresh configure for each prefix puts the programs where that prefix's
# users have them on PATH: games/ for the system's, bin/ in the user's home.
for case in "/usr|games" "/usr/local|games" "$home/.local|bin"; do
    IFS='|' read -r prefix expected <<< "$case"
    configured=$scratch/configure
    rm -rf "$configured"
    HOME=$home cmake -S "$source" -B "$configured" -G Ninja -DCMAKE_INSTALL_PREFIX="$prefix" \
        -DVORLEK_WITH_UI=OFF -DVORLEK_WITH_TESTS=OFF -DVORLEK_WITH_BENCH=OFF > "$scratch/configure.log" 2>&1 ||
        { cat "$scratch/configure.log"; fail "configure for $prefix"; continue; }
    chosen=$(sed -n 's/^CMAKE_INSTALL_BINDIR:PATH=//p' "$configured/CMakeCache.txt")
    [ "$chosen" = "$expected" ] || fail "a configure for $prefix installs programs into $chosen/, not $expected/"
done

[ "$failures" = 0 ] && echo "install: all as expected"
exit $((failures > 0))
