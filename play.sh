#!/usr/bin/env bash
# Installs what is missing, builds the release preset, and opens the game.
set -euo pipefail
cd "$(dirname "$0")"
scripts/deps.sh play
scripts/build.sh release
exec build/release/korvane
