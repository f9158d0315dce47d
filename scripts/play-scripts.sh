#!/usr/bin/env bash
# Plays every script of tests/scripts/ with a given runner and keeps what it
# printed and the frames it wrote, one folder a script:
#   scripts/play-scripts.sh RUNNER OUTDIR [WRAPPER...]
# OUTDIR/NAME/stdout holds the dumps, OUTDIR/NAME/*.png the frames. A
# WRAPPER (for example qemu-aarch64) runs the runner through it. Two such
# folders from two builds are compared with `diff -r`, or down to the first
# field or pixel with scripts/compare-builds.sh --outputs.
# KORVANE_SCRIPTS, a list of script files, plays those instead.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
runner=$(realpath "$1"); out=$2; shift 2
if [ -n "${KORVANE_SCRIPTS:-}" ]; then
    read -r -a scripts <<<"$KORVANE_SCRIPTS"
else
    scripts=("$root"/tests/scripts/*.txt)
fi
mkdir -p "$out"
for script in "${scripts[@]}"; do
    script=$(realpath "$script")
    name=$(basename "$script" .txt)
    rm -rf "${out:?}/$name"; mkdir -p "$out/$name"
    status=0
    (cd "$out/$name" && "$@" "$runner" "$script" >stdout) || status=$?
    if [ "$status" -ne 0 ]; then
        echo "play-scripts: $(basename "$script"): the runner stopped with status $status" >&2
        exit 1
    fi
done
