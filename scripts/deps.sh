#!/usr/bin/env bash
# Installs the Debian packages the game needs that this machine lacks.
#   scripts/deps.sh play    what building and playing needs
#   scripts/deps.sh test    that, plus what the tests need
#   scripts/deps.sh bench   what building needs, plus what scripts/bench.sh needs
set -euo pipefail

build_pkgs=(g++ cmake make pkg-config libpng-dev libfreetype-dev libfontconfig-dev
            fonts-liberation libsdl2-dev libx11-dev)
test_pkgs=(libgtest-dev xvfb xauth xdotool imagemagick x11-utils desktop-file-utils
           clang libclang-rt-14-dev libbenchmark-dev
           dpkg-dev file lintian appstream man-db groff-base)
bench_pkgs=(libbenchmark-dev valgrind)

pkgs=("${build_pkgs[@]}")
case "${1:-play}" in
    test) pkgs+=("${test_pkgs[@]}") ;;
    bench) pkgs+=("${bench_pkgs[@]}") ;;
esac

missing=()
for p in "${pkgs[@]}"; do
    status=$(dpkg-query -W -f='${Status}' "$p" 2>/dev/null || true)
    [ "$status" = "install ok installed" ] || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "Installing: ${missing[*]}"
sudo=()
[ "$(id -u)" -eq 0 ] || sudo=(sudo)
export DEBIAN_FRONTEND=noninteractive
"${sudo[@]}" apt-get update -qq
"${sudo[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
