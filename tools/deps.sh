#!/bin/sh
# Installs the Debian packages that building and testing need, when they are
# missing, and says which. Through sudo when not root.
#   sh tools/deps.sh           everything: the programs, their tests, the
#                              browser edition and its tests
#   sh tools/deps.sh package   the programs and their Debian package alone
#                              (make deb: no test tools)
set -e
need="g++ cmake make pkg-config libsdl2-dev libpng-dev libgif-dev libx11-dev dpkg-dev file"
missing=""
if [ "${1:-}" != package ]; then
    need="$need libgtest-dev libbenchmark-dev xvfb xdotool openbox clang libclang-rt-14-dev \
lintian desktop-file-utils appstream man-db emscripten chromium python3-pil"
    # Node and npm may come from a package of their own that has npm inside.
    command -v node >/dev/null || missing="$missing nodejs"
    command -v npm >/dev/null || missing="$missing npm"
fi
for p in $need; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" ||
        missing="$missing $p"
done
sudo=""
[ "$(id -u)" -eq 0 ] || sudo=sudo
# The browser edition compiles giflib from Debian's source package
# (tools/giflib.sh): apt must know the archive's sources.
if [ "${1:-}" != package ] && ! apt-cache showsrc giflib 2>/dev/null | grep -q '^Package: giflib'; then
    # The same archives as the binary packages come from: each entry of
    # Debian's archive (signed with its keyring) again for the sources.
    echo "Adding the sources of Debian's archive to apt"
    for f in /etc/apt/sources.list.d/*.sources; do
        [ -f "$f" ] && [ "$f" != /etc/apt/sources.list.d/kymo-deb-src.sources ] || continue
        awk 'BEGIN { RS = ""; ORS = "\n\n" }
             /debian-archive-keyring/ && /(^|\n)Types: deb(\n|$)/ {
                 sub(/(^|\n)Types: deb(\n|$)/, "\nTypes: deb-src\n"); sub(/^\n/, ""); print }' "$f"
    done | $sudo tee /etc/apt/sources.list.d/kymo-deb-src.sources >/dev/null
    if [ -f /etc/apt/sources.list ]; then
        sed -n 's/^deb \(.*\)/deb-src \1/p' /etc/apt/sources.list |
            $sudo tee /etc/apt/sources.list.d/kymo-deb-src.list >/dev/null
    fi
    $sudo apt-get update -qq
fi
[ -z "$missing" ] && exit 0
echo "Installing:$missing"
export DEBIAN_FRONTEND=noninteractive
$sudo apt-get update -qq
# shellcheck disable=SC2086
$sudo apt-get install -y -qq $missing
