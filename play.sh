#!/usr/bin/env bash
# Installs what is missing, builds the release preset, and opens the game
# with the options given (./play.sh --assist --scale 2; korvane --help lists
# them). KORVANE_BUILD=DIR opens DIR/korvane as it is, with nothing installed
# or built.
set -euo pipefail
cd "$(dirname "$0")"
if [ -n "${KORVANE_BUILD:-}" ]; then
    exec "$KORVANE_BUILD/korvane" "$@"
fi
scripts/deps.sh play
scripts/build.sh release
exec build/release/korvane "$@"
