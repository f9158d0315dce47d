#!/usr/bin/env bash
# Builds everything with AddressSanitizer and UndefinedBehaviorSanitizer (the
# asan preset, build/asan) and runs the tests labelled unit, slow and assets
# there: all but the window tests under Xvfb (e2e). The first report of either
# sanitizer fails its test; the sanitizers' options are in the test preset.
# The headless runner the tests start is the sanitized one of build/asan.
# Arguments go to ctest (e.g. -R Headless).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/build.sh asan >/dev/null
ctest --preset asan -j"$(scripts/build.sh --jobs)" "$@"
