#!/usr/bin/env bash
# Plays every script of tests/scripts/ with a given runner and keeps what it
# printed and the frames it wrote, one folder a script:
#   scripts/play-scripts.sh RUNNER OUTDIR [WRAPPER...]
# OUTDIR/NAME/stdout holds the dumps, OUTDIR/NAME/*.png the frames. A
# WRAPPER (for example qemu-aarch64) runs the runner through it. Two such
# folders from two builds are compared with `diff -r`.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
runner=$(realpath "$1"); out=$2; shift 2
mkdir -p "$out"
for script in "$root"/tests/scripts/*.txt; do
    name=$(basename "$script" .txt)
    rm -rf "${out:?}/$name"; mkdir -p "$out/$name"
    (cd "$out/$name" && "$@" "$runner" "$script" >stdout)
done
