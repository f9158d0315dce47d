#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test.
set -euo pipefail
cd "$(dirname "$0")"
scripts/deps.sh test
scripts/build.sh -DKORVANE_TESTS=ON
ctest --test-dir build --output-on-failure -j"$(nproc)"
