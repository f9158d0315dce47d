#!/usr/bin/env bash
# Installs what is missing, builds, and opens the game.
set -euo pipefail
cd "$(dirname "$0")"
scripts/deps.sh play
scripts/build.sh -DKORVANE_TESTS=OFF
exec build/korvane
