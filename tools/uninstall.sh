#!/bin/sh
# Removes what make install put in place: the files named in LIST (one path
# a line, as make install wrote it), then the suite's own folders once they
# are empty, then LIST itself.
set -e
list=${1:-build/installed.txt}
if [ ! -f "$list" ]; then
    echo "$list: no record of an installation from this build" >&2
    exit 1
fi
n=0
while IFS= read -r f || [ -n "$f" ]; do
    [ -n "$f" ] || continue
    if [ -e "$f" ] || [ -L "$f" ]; then
        rm -f -- "$f"
        n=$((n + 1))
    fi
done <"$list"
sed -n -e 's|/kymo/VGA\.DRV$|/kymo|p' -e 's|/doc/kymo/copyright$|/doc/kymo|p' "$list" |
    while IFS= read -r d; do
        rmdir -- "$d" 2>/dev/null || true
    done
rm -f -- "$list"
echo "Removed $n files."
