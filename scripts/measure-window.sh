#!/usr/bin/env bash
# Measures the game in its window while it plays, each program in a private
# X server of its own, all at the same time so that they share the machine's
# load: the processor time (user + system, from /proc/PID/stat) of the
# program and of its X server as a share of one core, its resident memory and
# its threads. Beside the games runs the yardstick: a minimal SDL2 program,
# built here, that presents a static 530 x 340 32-bit surface through the
# window surface every 50 ms and does nothing else. The battle is left to run
# as it opens: the enemy soldiers march and the fighting starts.
#
# Then the time from launch to the first picture of the game (the gold line
# of the panel on the screen), warm: the median and the best of several
# launches, watched by a small X client built here. The minimal program,
# which shows its picture as soon as its window is there, gives the time
# that SDL and the X server take before any program can show anything.
#
#   scripts/measure-window.sh [-s SECONDS] [-l LAUNCHES] [-a ARGS] [GAME ...]
#     SECONDS   of play measured, default 20 (after 2 s of start-up)
#     LAUNCHES  for the first picture, default 15; 0 skips it
#     ARGS      given to every game, split at spaces (e.g. -a '--scale 3')
#     GAME      the games to measure side by side, default build/dev/korvane
#               (build the dev preset first: scripts/build.sh)
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=20 launches=15 args=()
while getopts s:l:a: opt; do
    case $opt in
        s) seconds=$OPTARG ;;
        l) launches=$OPTARG ;;
        a) read -ra args <<<"$OPTARG" ;;
        *) exit 2 ;;
    esac
done
shift $((OPTIND - 1))
games=("$@")
[ ${#games[@]} -gt 0 ] || games=(build/dev/korvane)
for g in "${games[@]}"; do [ -x "$g" ] || { echo "no $g: run scripts/build.sh first" >&2; exit 1; }; done
command -v Xvfb >/dev/null || { echo "Xvfb is needed: scripts/deps.sh test" >&2; exit 1; }

work=$(mktemp -d)
pids=() servers=()
trap 'stop' EXIT
stop() {
    local p
    for p in "${pids[@]}" "${servers[@]}"; do kill "$p" 2>/dev/null && wait "$p" 2>/dev/null; done
    rm -rf "$work"
}

# The yardstick (a minimal SDL2 program presenting every 50 ms) and the
# watcher of the first picture, both in bench/window/.
cc -O2 -o "$work/minimal" bench/window/minimal.c $(pkg-config --cflags --libs sdl2)
cc -O2 -o "$work/first-picture" bench/window/first-picture.c $(pkg-config --cflags --libs x11)

# start_x N: a private X server whose display goes into $work/display.N
start_x() {
    Xvfb -displayfd 3 -screen 0 3840x2160x24 -nolisten tcp -noreset 3>"$work/display.$1" 2>/dev/null &
    servers[$1]=$!
    for _ in $(seq 200); do grep -q '^[0-9]' "$work/display.$1" 2>/dev/null && return 0; sleep 0.05; done
    echo "Xvfb did not start" >&2
    exit 1
}

programs=("$work/minimal" "${games[@]}")
names=("minimal SDL2 program" "${games[@]}")
for i in "${!programs[@]}"; do
    start_x "$i"
    if [ "$i" -eq 0 ]; then
        DISPLAY=":$(head -n1 "$work/display.$i")" "${programs[$i]}" &
    else
        DISPLAY=":$(head -n1 "$work/display.$i")" "${programs[$i]}" "${args[@]}" &
    fi
    pids[$i]=$!
done
sleep 2  # past the start-up

ticks() { awk '{print $14 + $15}' "/proc/$1/stat"; }   # utime + stime
hz=$(getconf CLK_TCK)
declare -a g0 x0 g1 x1
for i in "${!programs[@]}"; do g0[$i]=$(ticks "${pids[$i]}"); x0[$i]=$(ticks "${servers[$i]}"); done
t0=$(date +%s%N)
sleep "$seconds"
t1=$(date +%s%N)
for i in "${!programs[@]}"; do g1[$i]=$(ticks "${pids[$i]}"); x1[$i]=$(ticks "${servers[$i]}"); done

echo "over $(( (t1 - t0) / 1000000 )) ms of play, side by side${args[*]:+, games given ${args[*]}}:"
printf '  %-34s %9s %9s %10s %10s %8s %7s\n' program "game %" "X %" "RSS kB" "peak kB" threads ratio
base=
for i in "${!programs[@]}"; do
    st=$(cat "/proc/${pids[$i]}/status")
    rss=$(awk '/^VmRSS:/ {print $2}' <<<"$st")
    hwm=$(awk '/^VmHWM:/ {print $2}' <<<"$st")
    thr=$(awk '/^Threads:/ {print $2}' <<<"$st")
    share=$(awk -v g=$((g1[i] - g0[i])) -v hz="$hz" -v ns=$((t1 - t0)) 'BEGIN {printf "%.3f", 100 * g / hz / (ns / 1e9)}')
    xshare=$(awk -v g=$((x1[i] - x0[i])) -v hz="$hz" -v ns=$((t1 - t0)) 'BEGIN {printf "%.3f", 100 * g / hz / (ns / 1e9)}')
    [ -n "$base" ] || base=$share
    ratio=$(awk -v a="$share" -v b="$base" 'BEGIN {if (b > 0) printf "%.2f", a / b; else print "-"}')
    printf '  %-34s %9s %9s %10s %10s %8s %7s\n' "${names[$i]}" "$share" "$xshare" "$rss" "$hwm" "$thr" "$ratio"
done
for i in "${!programs[@]}"; do kill "${pids[$i]}" 2>/dev/null && wait "${pids[$i]}" 2>/dev/null || true; done
pids=()

[ "$launches" -gt 0 ] || exit 0
scale=1
for ((i = 0; i < ${#args[@]}; i++)); do
    [ "${args[$i]}" = --scale ] && scale=${args[$((i + 1))]}
done
echo "launch to the first picture (gold line on screen), $launches warm launches after one to warm up:"
for i in "${!programs[@]}"; do
    d=":$(head -n1 "$work/display.$i")"
    if [ "$i" -eq 0 ]; then run=("${programs[$i]}"); s=1; else run=("${programs[$i]}" "${args[@]}"); s=$scale; fi
    DISPLAY=$d "$work/first-picture" "$s" "${run[@]}" >/dev/null || true
    times=()
    for ((n = 0; n < launches; n++)); do
        t=$(DISPLAY=$d "$work/first-picture" "$s" "${run[@]}") || t=failed
        times+=("$t")
    done
    printf '%s\n' "${times[@]}" | sort -n | awk -v name="${names[$i]}" '
        {v[NR] = $1} END {printf "  %-34s median %s ms, best %s ms\n", name, v[int((NR + 1) / 2)], v[1]}'
done
