#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test.
set -euo pipefail
cd "$(dirname "$0")"
scripts/deps.sh test
scripts/build.sh -DKORVANE_TESTS=ON
ctest --test-dir build --output-on-failure -j"$(nproc)"
# The same scripts played by clang, -O0 and 64-bit ARM (under qemu) builds,
# each byte for byte what the build above printed and drew.
scripts/compare-builds.sh
# The same tests built with AddressSanitizer and UndefinedBehaviorSanitizer,
# then half a minute of fuzzing for each fuzz target.
scripts/sanitize.sh
scripts/fuzz.sh 30
