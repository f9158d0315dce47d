#!/usr/bin/env bash
# Draws data/screenshot.png, the picture software centres show: the runner's
# frame of data/screenshot.txt, every pixel doubled as the window shows it at
# --scale 2.
#   scripts/screenshot.sh [RUNNER] [OUT]   (default build/dev/korvane-headless,
#                                           data/screenshot.png)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
runner=$(realpath "${1:-$root/build/dev/korvane-headless}")
out=$(realpath -m "${2:-$root/data/screenshot.png}")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
(cd "$work" && "$runner" "$root/data/screenshot.txt")
convert "$work/frame.png" -filter point -resize 200% -strip "PNG24:$out"
