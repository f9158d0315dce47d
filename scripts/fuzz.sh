#!/usr/bin/env bash
# Builds the fuzz targets of fuzz/ with clang (the fuzz preset, build/fuzz),
# replays their seed corpus once (ctest --preset fuzz), and runs each one for
# a while, from the seed corpus in fuzz/corpus/ and what earlier runs here
# found (build/fuzz/corpus/). A broken rule, a crash or a sanitizer report
# ends the run; the input that did it is kept in build/fuzz/artifacts/, and
# build/fuzz/korvane_fuzz_NAME THAT-FILE runs it again.
#   scripts/fuzz.sh [SECONDS]    seconds for each target (default 30)
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-30}

cmake --preset fuzz >/dev/null
cmake --build --preset fuzz -j2 >/dev/null
ctest --preset fuzz

export LSAN_OPTIONS="suppressions=$PWD/tests/lsan.supp:print_suppressions=0"
mkdir -p build/fuzz/artifacts
for name in script input; do
    corpus=build/fuzz/corpus/$name
    log=build/fuzz/fuzz-$name.log
    mkdir -p "$corpus"
    # Scripts get room for long lines; an input of the input target holds
    # a few dozen events, which is what its tick budget can use.
    options=(-max_len=2048)
    [ "$name" = input ] && options=(-max_len=512)
    [ -f "fuzz/$name.dict" ] && options+=(-dict="fuzz/$name.dict")
    echo "fuzzing $name for ${seconds}s"
    if ! build/fuzz/korvane_fuzz_"$name" -max_total_time="$seconds" -timeout=20 -rss_limit_mb=2048 \
            -print_final_stats=1 -artifact_prefix="build/fuzz/artifacts/$name-" "${options[@]}" \
            "$corpus" "fuzz/corpus/$name" >"$log" 2>&1; then
        tail -n 60 "$log"
        echo "fuzz target $name failed; the input is in build/fuzz/artifacts/" >&2
        exit 1
    fi
    grep -E '^#[0-9]+[[:space:]]+DONE' "$log" | tail -n 1 || true
    grep -E '^stat::(number_of_executed_units|average_exec_per_sec|new_units_added|peak_rss_mb)|^checked:' "$log" || true
done
