#!/usr/bin/env bash
# Configures and builds one preset of CMakePresets.json into build/PRESET:
#   scripts/build.sh [PRESET] [--target TARGET]... [CONFIGURE-ARGUMENT]...
#     PRESET     dev (default), release, package, asan, fuzz, bench, clang,
#                O0, aarch64, web or windows
#     --target   only these targets (default: the preset's own)
#     the rest goes to the configure step (e.g. -DKORVANE_HOMEPAGE=...)
#   scripts/build.sh --jobs    prints the number of parallel jobs
# The jobs of the build (and of the scripts' ctest runs): KORVANE_JOBS,
# else every processor. ccache, where installed, caches the compiles,
# shared between clones of the tree.
set -euo pipefail
cd "$(dirname "$0")/.."
jobs=${KORVANE_JOBS:-$(nproc)}
if [ "${1:-}" = --jobs ]; then echo "$jobs"; exit 0; fi
preset=${1:-dev}
shift $(( $# > 0 ? 1 : 0 ))
targets=() configure=()
while [ $# -gt 0 ]; do
    case $1 in
        --target) targets+=(--target "$2"); shift 2 ;;
        *) configure+=("$1"); shift ;;
    esac
done
if command -v ccache >/dev/null; then
    configure+=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
    export CCACHE_BASEDIR=$PWD CCACHE_NOHASHDIR=1
fi
cmake --preset "$preset" "${configure[@]}" >/dev/null
cmake --build --preset "$preset" -j"$jobs" "${targets[@]}"
