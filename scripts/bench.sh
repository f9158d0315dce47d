#!/usr/bin/env bash
# Builds the bench preset (Release, -O2) into build/bench/ and prints the
# figures of docs/performance.md:
#   1. time per tick and share of the 50 ms tick (Google Benchmark);
#   2. a whole 6000-tick game without input, as whole processes, painted and
#      unpainted (/usr/bin/time);
#   3. instructions per tick as the hosts run it (TForm1::Timer1Timer, the
#      tick, and TForm1::PaintFrame, its picture when shown) under callgrind,
#      on each starting state and over a game without input (independent of
#      the load).
# Extra arguments go to the benchmark binary, e.g. --benchmark_filter=Tick/.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh bench
scripts/build.sh bench
bin=build/bench

echo "== machine"
lscpu | grep -E '^(Model name|CPU\(s\)|Thread|Core)' || true

echo "== time per tick (median of 5 repetitions)"
"$bin/korvane_bench" --benchmark_repetitions=5 --benchmark_report_aggregates_only=true "$@"

echo "== whole game of 6000 ticks, whole process (median of 5)"
whole() {
    local label=$1; shift
    local runs=()
    for _ in 1 2 3 4 5; do
        runs+=("$( { /usr/bin/time -f '%e %U' "$@" >/dev/null; } 2>&1 | tail -1)")
    done
    printf '%s\n' "${runs[@]}" | sort -n | sed -n 3p | awk -v l="$label" '{printf "%-44s wall %s s  user %s s\n", l, $1, $2}'
}
whole "korvane-headless, tick 6000 (painted)" sh -c "echo 'tick 6000' | $bin/korvane-headless"
whole "korvane-bench-game painted 6000" "$bin/korvane-bench-game" painted 6000
whole "korvane-bench-game unpainted 6000" "$bin/korvane-bench-game" unpainted 6000

echo "== instructions per tick, callgrind"
# Only what runs inside the tick and its picture is counted. Two runs that differ by 200
# ticks cancel what is not a tick (the first tick's loading of the font).
count() {
    local out
    out=$(mktemp)
    valgrind --tool=callgrind --callgrind-out-file="$out" --toggle-collect='TForm1::Timer1Timer()' \
        --toggle-collect='TForm1::PaintFrame()' \
        "$bin/korvane-bench-game" "$@" >/dev/null 2>&1
    callgrind_annotate "$out" 2>/dev/null | awk '/PROGRAM TOTALS/ {gsub(",", "", $1); print $1}'
    rm -f "$out"
}
for start in opening busiest dense-footmen dense-battle; do
    a=$(count "$start" 50)
    b=$(count "$start" 250)
    printf '%-14s tick: %8d instructions per tick\n' "$start" $(( (b - a) / 200 ))
done
a=$(count painted 1000)
b=$(count painted 3000)
printf '%-14s tick: %8d instructions per tick, ticks 1001..3000 of the game without input\n' game $(( (b - a) / 2000 ))
