#!/usr/bin/env bash
# Installs the Debian packages the game needs that this machine lacks.
#   scripts/deps.sh play    what building and playing needs
#   scripts/deps.sh test    that, plus what the tests need, plus (where it can
#                           be had) what the ARM leg of scripts/compare-builds.sh
#                           needs
#   scripts/deps.sh bench   what building needs, plus what scripts/bench.sh needs
#   scripts/deps.sh web     what building needs, plus what the web page's build
#                           and its browser tests need: Debian's emscripten and
#                           chromium, the sources of Debian's zlib and libpng
#                           (unpacked into build/sources, for the WebAssembly
#                           build), and puppeteer-core from npm (web/package-lock.json);
#                           the test set includes it
set -euo pipefail
cd "$(dirname "$0")/.."

build_pkgs=(g++ cmake make pkg-config libpng-dev libfreetype-dev libfontconfig-dev
            fonts-liberation libsdl2-dev libx11-dev libxext-dev libxrender-dev)
test_pkgs=(libgtest-dev xvfb xauth xdotool imagemagick x11-utils libxfixes-dev openbox wmctrl desktop-file-utils
           clang libclang-rt-14-dev libbenchmark-dev
           dpkg-dev file lintian appstream man-db groff-base ccache time)
bench_pkgs=(libbenchmark-dev valgrind)
# The page: the compiler, the browser its tests drive, dpkg-source to unpack
# the library sources.
web_pkgs=(emscripten chromium dpkg-dev)
# Windows: the cross compiler, wine to run what it builds (its window in an
# Xvfb of its own), zip for the player's download.
windows_pkgs=(g++-mingw-w64-x86-64-posix gcc-mingw-w64-x86-64-posix binutils-mingw-w64-x86-64 wine wine64
              zip dpkg-dev xvfb xauth xdotool imagemagick)
# The ARM leg: the cross compiler, the arm64 libraries through Debian
# multiarch, and qemu-user to run what it builds.
cross_pkgs=(g++-aarch64-linux-gnu qemu-user libstdc++6:arm64 libfreetype-dev:arm64
            libfontconfig-dev:arm64 libpng-dev:arm64 libgtest-dev:arm64)

pkgs=("${build_pkgs[@]}")
case "${1:-play}" in
    test) pkgs+=("${test_pkgs[@]}" "${web_pkgs[@]}" "${windows_pkgs[@]}") ;;
    bench) pkgs+=("${bench_pkgs[@]}") ;;
    web) pkgs+=("${web_pkgs[@]}") ;;
    windows) pkgs+=("${windows_pkgs[@]}") ;;
esac

sudo=()
[ "$(id -u)" -eq 0 ] || sudo=(sudo)
export DEBIAN_FRONTEND=noninteractive

# A name without an architecture means the machine's own; once a second
# architecture is added, dpkg-query answers a bare name for each of them.
native=$(dpkg --print-architecture)
missing() {
    for p in "$@"; do
        if [[ $p == *:* ]]; then
            status=$(dpkg-query -W -f='${Status}' "$p" 2>/dev/null || true)
        else  # architecture-independent packages answer only to the bare name
            status=$(dpkg-query -W -f='${Status}' "$p:$native" 2>/dev/null ||
                     dpkg-query -W -f='${Status}' "$p" 2>/dev/null || true)
        fi
        [ "$status" = "install ok installed" ] || echo "$p"
    done
}

mapfile -t need < <(missing "${pkgs[@]}")
if [ ${#need[@]} -gt 0 ]; then
    echo "Installing: ${need[*]}"
    "${sudo[@]}" apt-get update -qq
    "${sudo[@]}" apt-get install -y -qq --no-install-recommends "${need[@]}"
fi

# Debian's own source packages, fetched with a source list of their own
# (the machine's apt left as it is) and unpacked with Debian's patches:
#   debian_sources DIR PACKAGE:FOLDER...
debian_sources() {
    local dir=$1 p; shift
    rm -rf "$dir"; mkdir -p "$dir/apt/lists/partial" "$dir/download"
    echo "deb-src http://deb.debian.org/debian $(. /etc/os-release && echo "$VERSION_CODENAME") main" >"$dir/apt/sources.list"
    local apt=(-o Dir::Etc::SourceList="$PWD/$dir/apt/sources.list" -o Dir::Etc::SourceParts=/dev/null
               -o Dir::State::Lists="$PWD/$dir/apt/lists" -o APT::Sandbox::User=root)
    apt-get "${apt[@]}" update -qq
    for p in "$@"; do
        (cd "$dir/download" && apt-get "${apt[@]}" source --download-only -qq "${p%%:*}")
        # apt has checked every file against the archive's signed index.
        dpkg-source --no-check -x "$dir"/download/"${p%%:*}"_*.dsc "$dir/${p#*:}" >/dev/null
    done
}

# zlib and libpng for the page and the Windows build, in build/sources.
library_sources() {
    [ -f build/sources/zlib/deflate.c ] && [ -f build/sources/libpng/png.c ] && return
    echo "Fetching the sources of Debian's zlib and libpng into build/sources"
    debian_sources build/sources zlib:zlib libpng1.6:libpng
}

# The web page's part: npm (which a node from elsewhere may bring with it),
# the packages of web/package-lock.json, and the library sources.
web_part() {
    if ! command -v npm >/dev/null; then
        "${sudo[@]}" apt-get install -y -qq --no-install-recommends npm
    fi
    (cd web && npm ls >/dev/null 2>&1) || (cd web && npm ci --no-audit --no-fund --loglevel=error)
    library_sources
}

# The Windows build's part: the library sources, and SDL2's in
# build/windows-sources.
windows_part() {
    library_sources
    [ -f build/windows-sources/sdl2/include/SDL.h ] && return
    echo "Fetching the sources of Debian's SDL2 into build/windows-sources"
    debian_sources build/windows-sources libsdl2:sdl2
}
case "${1:-play}" in test | web) web_part ;; esac
case "${1:-play}" in test | windows) windows_part ;; esac

[ "${1:-play}" = test ] || exit 0
mapfile -t need < <(missing "${cross_pkgs[@]}")
[ ${#need[@]} -gt 0 ] || exit 0
echo "Installing for the ARM leg: ${need[*]}"
added=no
if ! dpkg --print-foreign-architectures | grep -qx arm64; then
    "${sudo[@]}" dpkg --add-architecture arm64 && added=yes
fi
if ! { "${sudo[@]}" apt-get update -qq && "${sudo[@]}" apt-get install -y -qq --no-install-recommends "${need[@]}"; }; then
    # Leave apt as it was, so that later installs do not trip over arm64.
    [ "$added" = no ] || "${sudo[@]}" dpkg --remove-architecture arm64 || true
    [ "$added" = no ] || "${sudo[@]}" apt-get update -qq || true
    echo "deps: the ARM packages cannot be had on this machine; scripts/compare-builds.sh will skip its aarch64 leg (and fail it with CI=true)"
fi
