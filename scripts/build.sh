#!/usr/bin/env bash
# Configures and builds one preset of CMakePresets.json into build/PRESET:
#   scripts/build.sh [PRESET]    dev (default), release, asan, fuzz, bench
# Extra arguments go to the configure step (e.g. -DKORVANE_HOMEPAGE=...).
set -euo pipefail
cd "$(dirname "$0")/.."
preset=${1:-dev}
shift $(( $# > 0 ? 1 : 0 ))
cmake --preset "$preset" "$@" >/dev/null
cmake --build --preset "$preset" -j"$(nproc)"
