#!/usr/bin/env bash
# The web page's tests: builds the site (the web preset, build/web/site), the
# page as one file (build/web/korvane.html) and the native runner and window
# (build/dev) they hold it to, then plays the page in Debian's chromium,
# headless, driven by puppeteer-core from web/node_modules (scripts/deps.sh
# web installs all of it), the site served alone; and tests the loopback
# server itself:
#   scripts/web-tests.sh [--test-name-pattern=...]   arguments go to node --test
set -euo pipefail
cd "$(dirname "$0")/.."
jobs=$(scripts/build.sh --jobs)
[ -d web/node_modules/puppeteer-core ] || { echo "web-tests: no puppeteer-core: scripts/deps.sh web" >&2; exit 2; }
[ -x /usr/bin/chromium ] || { echo "web-tests: no /usr/bin/chromium: scripts/deps.sh web" >&2; exit 2; }
cmake --preset web >/dev/null
cmake --build build/web -j"$jobs" >/dev/null
[ -f build/dev/CMakeCache.txt ] || cmake --preset dev >/dev/null
cmake --build build/dev -j"$jobs" --target korvane-headless korvane >/dev/null
exec node --test "$@" web/tests/serve.test.mjs web/tests/page.test.mjs web/tests/replay-url.test.mjs web/tests/one-file.test.mjs
