#!/usr/bin/env bash
# Installs what is missing, builds, and opens the game.
set -euo pipefail
cd "$(dirname "$0")"
scripts/deps.sh play
scripts/build.sh
if [ -x build/korvane ]; then
    exec build/korvane
fi
# Without the window yet: play a short demo headless and show the end state.
build/korvane-headless assets/demo.txt
