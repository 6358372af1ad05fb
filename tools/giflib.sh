#!/bin/sh
# The source of Debian's giflib, which the browser edition compiles for its
# GIF recording: fetched with apt-get source into DIR (once) and unpacked
# with Debian's patches. apt-get checks the source package against the
# archive's signed index, and dpkg-source checks its files against the
# package's own checksums, before anything is unpacked. tools/deps.sh runs
# it at set-up (make web, make test), once it has made the archive's sources
# known to apt: the build itself fetches nothing.
set -e
dir=$1
[ -n "$dir" ] || { echo "usage: giflib.sh DIR" >&2; exit 2; }
[ -f "$dir/egif_lib.c" ] && exit 0
work="$dir.download"
rm -rf "$work"
mkdir -p "$work"
cd "$work"
apt-get source -qq --download-only giflib
dpkg-source -q -x giflib_*.dsc giflib
cd - >/dev/null
rm -rf "$dir"
mv "$work/giflib" "$dir"
rm -rf "$work"
