#!/usr/bin/env bash
# Builds the fuzz targets of fuzz/ with clang (the fuzz preset, build/fuzz),
# replays their seed corpus once (ctest --preset fuzz), and runs both targets
# at once for a while, each with JOBS workers (libFuzzer's -jobs/-workers),
# from the seed corpus in fuzz/corpus/ and what earlier runs here found
# (build/fuzz/corpus/). A broken rule, a crash or a sanitizer report ends the
# run; the input that did it is kept in build/fuzz/artifacts/, and
# build/fuzz/korvane_fuzz_NAME THAT-FILE runs it again.
#   scripts/fuzz.sh [SECONDS] [JOBS]    seconds for each worker (default 30),
#                                       workers for each target (default 1)
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-30}
jobs=${2:-1}

scripts/build.sh fuzz >/dev/null
ctest --preset fuzz

export LSAN_OPTIONS="suppressions=$PWD/tests/lsan.supp:print_suppressions=0"
mkdir -p build/fuzz/artifacts
root=$PWD

# One target: its workers write their logs into build/fuzz/run-NAME/.
fuzz() {
    local name=$1 corpus=build/fuzz/corpus/$1 dir=build/fuzz/run-$1
    mkdir -p "$corpus"
    rm -rf "$dir" && mkdir -p "$dir"
    # Scripts get room for long lines; an input of the input target holds
    # a few dozen events, which is what its tick budget can use.
    local options=(-max_len=2048)
    [ "$name" = input ] && options=(-max_len=512)
    [ -f "fuzz/$name.dict" ] && options+=(-dict="$root/fuzz/$name.dict")
    [ "$jobs" -gt 1 ] && options+=(-jobs="$jobs" -workers="$jobs")
    (cd "$dir" && "$root/build/fuzz/korvane_fuzz_$name" -max_total_time="$seconds" -timeout=20 \
        -rss_limit_mb=2048 -print_final_stats=1 -artifact_prefix="$root/build/fuzz/artifacts/$name-" \
        "${options[@]}" "$root/$corpus" "$root/fuzz/corpus/$name" >main.log 2>&1)
}

# What the workers of a target did, summed: inputs run, their rate, the ticks
# and events checked, and the coverage the last worker to finish reached.
summary() {
    local name=$1 dir=build/fuzz/run-$1 logs
    # With workers, main.log repeats each worker's fuzz-N.log.
    logs=("$dir"/fuzz-*.log)
    [ -e "${logs[0]}" ] || logs=("$dir/main.log")
    cat "${logs[@]}" | awk -v name="$name" -v seconds="$seconds" -v jobs="$jobs" '
        /^stat::number_of_executed_units:/ { runs += $2 }
        /^stat::new_units_added:/ { added += $2 }
        /^stat::peak_rss_mb:/ { if ($2 > rss) rss = $2 }
        /^checked:/ { ticks += $2; events += $4 }
        /DONE/ { for (i = 1; i <= NF; i++) { if ($i == "cov:") cov = $(i + 1); if ($i == "ft:") ft = $(i + 1) } }
        END {
            printf "%s: %d inputs run by %d worker(s), %d a second each; %d ticks and %d events checked; ",
                name, runs, jobs, runs / seconds / jobs, ticks, events
            printf "coverage %s edges, %s features; %d new inputs; peak %d MB\n", cov, ft, added, rss
        }'
}

echo "fuzzing script and input for ${seconds}s, $jobs worker(s) each"
fuzz script & script=$!
fuzz input & input=$!
failed=0
for name in script input; do
    pid=$script; [ "$name" = input ] && pid=$input
    if ! wait "$pid"; then
        tail -n 60 build/fuzz/run-$name/*.log
        echo "fuzz target $name failed; the input is in build/fuzz/artifacts/" >&2
        failed=1
    fi
done
[ "$failed" = 0 ] || exit 1
summary script
summary input
