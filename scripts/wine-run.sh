#!/usr/bin/env bash
# Runs a program of the windows build under wine, in a wine prefix of the
# tree's own (build/wine, or WINEPREFIX where set), made on first use
# quietly: no debug output, no prompts to install Mono or Gecko.
#   scripts/wine-run.sh PROGRAM.exe [ARGUMENT]...
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
export WINEPREFIX=${WINEPREFIX:-$root/build/wine}
export WINEDEBUG=${WINEDEBUG:--all} WINEARCH=win64
export WINEDLLOVERRIDES=${WINEDLLOVERRIDES:-mscoree,mshtml=}
if [ ! -f "$WINEPREFIX/system.reg" ]; then
    mkdir -p "$WINEPREFIX"
    # One maker of the prefix at a time; the others wait for it.
    (
        flock 9
        if [ ! -f "$WINEPREFIX/system.reg" ]; then
            DISPLAY= wineboot --init >/dev/null 2>&1 || true
            wineserver --wait || true
        fi
    ) 9>"$WINEPREFIX.lock"
fi
exec wine "$@"
