#!/usr/bin/env bash
# The waves in assets/sound/ are the ones assets/generate.py makes from the
# list of them, byte for byte: a cue listed in waves.txt that the generator
# has no sound for, or a wave that was changed by hand, fails here.
#   generated_waves.sh SOURCE_DIR SCRATCH_DIR
set -euo pipefail
source=$1 scratch=$2
rm -rf "$scratch"
mkdir -p "$scratch"
python3 "$source/assets/generate.py" --waves "$scratch"
failures=0
while read -r word wave; do
    case "$word" in ''|'#'*) continue ;; esac
    if ! cmp -s "$scratch/$wave" "$source/assets/sound/$wave"; then
        echo "FAIL: the $word cue's $wave is not what assets/generate.py makes"
        failures=$((failures + 1))
    fi
done < "$source/assets/sound/waves.txt"
[ "$failures" -eq 0 ]
