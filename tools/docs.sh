#!/bin/sh
# Records the pictures of the README: each animation run headless with a key
# script, recorded as an animated GIF into docs/.
set -e
top=$(cd "$(dirname "$0")/.." && pwd)
bin="$top/build/bin"
mkdir -p "$top/docs"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

record() { # name, key script, arguments...
    name=$1 keys=$2
    shift 2
    printf 'device = headless\nkeys = %s\nrecord = %s\n' "$keys" "$top/docs/$name.gif" \
        >"$work/VGA.DRV"
    (cd "$work" && "$bin/$name" "$@" >/dev/null)
    echo "docs/$name.gif"
}

# The wave arises, covers the string, and runs off after the key.
record KYMO-GEN "space @250 x @900 esc"
# The standing wave forms and stands.
record KYMO-STA "space @700 esc"
# The path difference stepped to 4/8: the waves cancel; then to 8/8.
record KYMO-PHS "space @430 right @470 right @510 right @550 right @700 right @740 right @780 right @820 right @950 esc"
# The instructions' example.
record KYMO-COR "space @380 esc" 10 50 2.5 45 50 1.97 51 4 1 15 50 3 "Primjer za u~enje"
record KYMO-CTR "space @380 esc" 10 50 2.5 45 50 1.97 51 4 1 15 50 3 "Primjer za u~enje"
# The wave reflected at the fixed end, until the standing wave stands.
record KYMO-REF "space @1000 esc"
