#!/usr/bin/env bash
# Whether data/screenshot.png, the picture software centres show, is still
# what a runner draws for data/screenshot.txt:
#   tests/package/screenshot.sh RUNNER
# When the picture of the game changes, scripts/screenshot.sh redraws it.
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
runner=$1
# Skipped without the tools, but never in CI (CI=true), where it fails.
for tool in convert compare; do
    command -v "$tool" >/dev/null && continue
    [ "${CI:-}" = true ] && { echo "FAIL: $tool is not installed (CI=true: nothing is skipped)" >&2; exit 1; }
    echo "SKIP: $tool is not installed (scripts/deps.sh test)"; exit 77
done
work=$(mktemp -d "${TMPDIR:-/tmp}/korvane-screenshot.XXXXXX")
trap 'rm -rf "$work"' EXIT
"$root/scripts/screenshot.sh" "$runner" "$work/screenshot.png"
differ=$(compare -metric AE "$root/data/screenshot.png" "$work/screenshot.png" null: 2>&1) || true
if [ "$differ" != 0 ]; then
    echo "FAIL: data/screenshot.png differs from the runner's picture in $differ pixels:" \
         "redraw it with scripts/screenshot.sh and commit it" >&2
    exit 1
fi
