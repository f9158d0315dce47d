#!/usr/bin/env bash
# Builds everything with AddressSanitizer and UndefinedBehaviorSanitizer into
# build-asan/ and runs the test suite there, all but the window tests under
# Xvfb (label e2e) and any benchmark (label bench); the first report of either
# sanitizer fails its test. The headless runner the tests start is the
# sanitized one of build-asan/. Arguments go to ctest (e.g. -R Headless).
set -euo pipefail
cd "$(dirname "$0")/.."

export ASAN_OPTIONS=detect_leaks=1:strict_string_checks=1:detect_stack_use_after_return=1:check_initialization_order=1:strict_init_order=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
export LSAN_OPTIONS="suppressions=$PWD/tests/lsan.supp:print_suppressions=0"

cmake -S . -B build-asan -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKORVANE_TESTS=ON -DKORVANE_SANITIZE=ON >/dev/null
cmake --build build-asan -j2 >/dev/null
ctest --test-dir build-asan --output-on-failure -j2 -LE 'e2e|bench' "$@"
