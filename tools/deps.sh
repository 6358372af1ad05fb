#!/bin/sh
# Installs the Debian packages that a step of the build needs, when they are
# missing, and says which before it does; through sudo when not root.
#   sh tools/deps.sh native    the programs (make, make run): a compiler,
#                              CMake, SDL2, libpng, giflib, Xlib
#   sh tools/deps.sh package   the programs and their Debian package (make deb)
#   sh tools/deps.sh web       the programs and the browser edition (make web):
#                              Emscripten, Node.js, and the source of Debian's
#                              giflib, fetched here into build/giflib so that
#                              the build itself needs no network
#   sh tools/deps.sh check     the programs, the package and the plain build's
#                              tests (make check)
#   sh tools/deps.sh test      everything (make test): all of the above, and
#                              Chromium's headless shell and npm for the
#                              browser's tests
# With --list after the step, it only prints the packages that the step
# needs, one a line, installed or not, and changes nothing.
set -e
step=${1:-test}
native="g++ cmake make pkg-config libsdl2-dev libpng-dev libgif-dev libx11-dev"
package="dpkg-dev file"
web="emscripten nodejs"
check="libgtest-dev libbenchmark-dev xvfb xdotool openbox clang libclang-rt-14-dev lintian \
desktop-file-utils appstream man-db python3-pil"
browser="chromium-headless-shell npm"
case $step in
native) need="$native" ;;
package) need="$native $package" ;;
web) need="$native $web" ;;
check) need="$native $package $check" ;;
test) need="$native $package $web $check $browser" ;;
*) echo "usage: deps.sh native|package|web|check|test [--list]" >&2; exit 2 ;;
esac
if [ "${2:-}" = --list ]; then
    for p in $need; do echo "$p"; done
    exit 0
fi
missing=""
for p in $need; do
    case $p in
    # Node and npm may come from a package of their own that has npm inside.
    nodejs | npm) command -v "${p%js}" >/dev/null && continue ;;
    esac
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" ||
        missing="$missing $p"
done
sudo=""
[ "$(id -u)" -eq 0 ] || sudo=sudo
fetch_giflib=""
case $step in web | test) [ -f build/giflib/egif_lib.c ] || fetch_giflib=yes ;; esac
# The browser edition compiles giflib from Debian's source package
# (tools/giflib.sh): apt must know the archive's sources.
if [ -n "$fetch_giflib" ] && ! apt-cache showsrc giflib 2>/dev/null | grep -q '^Package: giflib'; then
    # The same archives as the binary packages come from: each entry of
    # Debian's archive (signed with its keyring) again for the sources.
    echo "Adding the sources of Debian's archive to apt (/etc/apt/sources.list.d/kymo-deb-src.*)"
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
if [ -n "$missing" ]; then
    echo "Installing:$missing"
    export DEBIAN_FRONTEND=noninteractive
    $sudo apt-get update -qq
    # shellcheck disable=SC2086
    $sudo apt-get install -y -qq $missing
fi
if [ -n "$fetch_giflib" ]; then
    echo "Fetching the source of Debian's giflib into build/giflib"
    sh tools/giflib.sh build/giflib
fi
