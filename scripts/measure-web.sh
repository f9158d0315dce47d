#!/usr/bin/env bash
# The web page's figures (docs/web.md), measured side by side in one run:
# the tick native, as WebAssembly under node and in the page in chromium;
# navigation to the first picture; the site's size gzipped.
#   scripts/measure-web.sh [SCREENSHOT.png]   also a screenshot of the page at scale 2
set -euo pipefail
cd "$(dirname "$0")/.."
jobs=$(scripts/build.sh --jobs)
cmake --preset web >/dev/null
cmake --build build/web -j"$jobs" --target site korvane-bench-game >/dev/null
cmake --preset bench >/dev/null
cmake --build build/bench -j"$jobs" --target korvane-bench-game korvane_bench korvane_bench_window >/dev/null
[ -f build/dev/CMakeCache.txt ] || cmake --preset dev >/dev/null
cmake --build build/dev -j"$jobs" --target korvane-headless >/dev/null
exec node web/tests/measure.mjs "$@"
