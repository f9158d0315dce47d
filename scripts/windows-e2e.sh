#!/usr/bin/env bash
# The window's end-to-end tests (tests/e2e/) with the Windows build's game
# under wine, each in an Xvfb of its own as natively; the runner that makes
# the pictures the window must show, and that plays the recordings made
# there, is the native one (the release build), and the X helpers are the dev
# build's.
#   scripts/windows-e2e.sh [TEST...]   (default: those that apply, below)
# Builds what it needs. Prints one line a test and ends with status 1 when
# one failed.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
# Those that apply to a window on Windows (docs/windows.md says why each
# other stays native: X's own properties, connection, shared memory, cursor
# and floods of notices; Unix signals; window placement on a screen wine
# sizes for itself; the Linux installation).
tests=(picture options orders close maximize record replay replay_controls replay_takeover replay_end
       assist_end_key assist_game assist_notes live_controls)
[ $# -eq 0 ] || tests=("$@")

scripts/build.sh windows --target korvane >/dev/null
scripts/build.sh release --target korvane-headless >/dev/null
scripts/build.sh dev --target korvane-wm-close --target korvane-cursor-image --target korvane-x-storm >/dev/null

# The game as the tests start it: one program, whose process is the one
# that owns the window. wine's own processes stay a moment after the game
# and speak to the display they started on: a test that starts a second X
# server ends them first.
wrapper=$root/build/windows/korvane-wine
cat >"$wrapper" <<WRAPPER
#!/bin/sh
export WINEPREFIX="$root/build/wine-e2e"
if [ "\$(cat "$root/build/windows/wine-display" 2>/dev/null)" != "\${DISPLAY:-}" ]; then
    wineserver --kill 2>/dev/null
    echo "\${DISPLAY:-}" >"$root/build/windows/wine-display"
fi
exec "$root/scripts/wine-run.sh" "$root/build/windows/korvane.exe" "\$@"
WRAPPER
chmod +x "$wrapper"
export KORVANE=$wrapper
export KORVANE_HEADLESS=$root/build/release/korvane-headless
export KORVANE_WM_CLOSE=$root/build/dev/korvane-wm-close
export KORVANE_CURSOR_IMAGE=$root/build/dev/korvane-cursor-image
export KORVANE_X_STORM=$root/build/dev/korvane-x-storm
# A wine prefix of their own: wine's processes of one prefix share one
# desktop, and those of the unit tests, which run with no display, would
# take it from the window.
export WINEPREFIX=$root/build/wine-e2e

failed=() skipped=()
for t in "${tests[@]}"; do
    # One test at a time, each with a wine of its own: wine's processes
    # speak to the display of the test that started them.
    wineserver --kill 2>/dev/null || true
    rm -f build/windows/wine-display
    start=$SECONDS
    status=0
    timeout 180 bash "tests/e2e/$t.sh" >"build/windows/e2e-$t.log" 2>&1 || status=$?
    case $status in
        0) echo "windows-e2e: $t: passed in $((SECONDS - start)) s" ;;
        77) echo "windows-e2e: $t: SKIPPED, $(tail -n1 "build/windows/e2e-$t.log")"
            skipped+=("$t") ;;
        *) tail -n 20 "build/windows/e2e-$t.log" >&2
           echo "windows-e2e: $t: FAILED (status $status; all of it in build/windows/e2e-$t.log)" >&2
           failed+=("$t") ;;
    esac
done
wineserver --kill 2>/dev/null || true
if [ ${#failed[@]} -gt 0 ]; then
    echo "windows-e2e: FAILED: ${failed[*]}" >&2
    exit 1
fi
echo "windows-e2e: the window under wine passed $((${#tests[@]} - ${#skipped[@]})) tests${skipped[*]:+, skipped ${skipped[*]}}"
