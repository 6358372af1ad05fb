#!/bin/sh
# Installs the suite built in BUILD (default build) into $PREFIX (default
# /usr/local), below $DESTDIR when that is set, and writes RECORD (default
# BUILD/installed.txt): each installed file as it lies on this machine,
# DESTDIR included, one a line, which tools/uninstall.sh removes.
set -e
build=${1:-build}
record=${2:-$build/installed.txt}
cmake --install "$build" --prefix "${PREFIX:-/usr/local}"
# The manifest that cmake --install has just written names the files as they
# lie below DESTDIR.
while IFS= read -r f || [ -n "$f" ]; do
    [ -n "$f" ] && printf '%s%s\n' "${DESTDIR:-}" "$f"
done <"$build/install_manifest.txt" >"$record"
