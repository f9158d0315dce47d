#!/usr/bin/env bash
# Measures the game in its window while it plays, against the floor of
# showing a window at all, each program in a private X server of its own,
# all at the same time so that they share the machine's load: the processor
# time of each program and of its X server as a share of one core (the time
# on a processor of all its threads, in nanoseconds, from
# /proc/PID/task/*/schedstat), its resident memory and its threads. The
# floor is bench/window/minimal.c, built here: a window of the game's size
# (times the games' --scale) whose surface is filled once and then only
# presented every 50 ms, with no picture of its own and no copy. Each game is
# reported as a ratio to it, alone and together with its X server (against
# the floor's with its own). The battle is left to run as it opens: the
# enemy soldiers march, the fighting is on from about 13 s to about 85 s,
# and from about 95 s nothing moves any more.
#
# Then the time from launch to the first picture of the game (the gold line
# of the panel on the screen), warm: the median and the best of several
# launches, watched by bench/window/first-picture.c. The floor, which shows
# its picture as soon as its window is there, gives the time that SDL and the
# X server take before any program can show anything.
#
#   scripts/measure-window.sh [-s SECONDS] [-w WAIT] [-r RUNS] [-l LAUNCHES] [-a ARGS] [GAME ...]
#     SECONDS   of play measured, default 30
#     WAIT      seconds of play before the measuring starts, default 15 (the
#               opening fight); 95 measures the quiet after the battle
#     RUNS      fresh starts of every program, default 3; the figures are the
#               medians of the runs
#     LAUNCHES  for the first picture, default 15; 0 skips it
#     ARGS      given to every game, split at spaces (e.g. -a '--scale 3')
#     GAME      the games to measure side by side, default build/dev/korvane
#               (build the dev preset first: scripts/build.sh); GAME@KEYS is
#               the game with KEYS typed into its window (xdotool's names,
#               split at commas) a second after it starts, e.g.
#               build/dev/korvane@space with -a --assist: a paused game
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=30 wait=15 runs=3 launches=15 args=()
while getopts s:w:r:l:a: opt; do
    case $opt in
        s) seconds=$OPTARG ;;
        w) wait=$OPTARG ;;
        r) runs=$OPTARG ;;
        l) launches=$OPTARG ;;
        a) read -ra args <<<"$OPTARG" ;;
        *) exit 2 ;;
    esac
done
shift $((OPTIND - 1))
games=("$@")
[ ${#games[@]} -gt 0 ] || games=(build/dev/korvane)
keys=("")
for i in "${!games[@]}"; do
    k=""
    [[ ${games[$i]} == *@* ]] && k=${games[$i]#*@} && games[$i]=${games[$i]%%@*}
    keys+=("$k")
done
names=("floor (bench/window/minimal.c)")
for i in "${!games[@]}"; do names+=("${games[$i]}${keys[$((i + 1))]:+ (keys ${keys[$((i + 1))]})}"); done
for g in "${games[@]}"; do [ -x "$g" ] || { echo "no $g: run scripts/build.sh first" >&2; exit 1; }; done
command -v Xvfb >/dev/null || { echo "Xvfb is needed: scripts/deps.sh test" >&2; exit 1; }
scale=1
for ((i = 0; i < ${#args[@]}; i++)); do
    [ "${args[$i]}" = --scale ] && scale=${args[$((i + 1))]}
done

work=$(mktemp -d)
pids=() servers=()
trap 'stop' EXIT
stop() {
    local p
    for p in "${pids[@]}" "${servers[@]}"; do kill "$p" 2>/dev/null && wait "$p" 2>/dev/null; done
    rm -rf "$work"
}

# The floor and the watcher of the first picture.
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
for k in "${keys[@]}"; do [ -z "$k" ] || command -v xdotool >/dev/null || { echo "keys need xdotool" >&2; exit 1; }; done
for i in "${!programs[@]}"; do start_x "$i"; done
display() { echo ":$(head -n1 "$work/display.$1")"; }
# The command line of program i: the floor at the games' scale.
command_of() {
    if [ "$1" -eq 0 ]; then run=("${programs[0]}" "$scale"); else run=("${programs[$1]}" "${args[@]}"); fi
}

# Nanoseconds on a processor so far, all threads of the process.
ticks() { cat /proc/"$1"/task/*/schedstat | awk '{t += $1} END {printf "%.0f\n", t}'; }
share() { awk -v t="$1" -v ns="$2" 'BEGIN {printf "%.3f", 100 * t / ns}'; }
echo "$runs runs of $seconds s of play after $wait s, side by side, shares of one core${args[*]:+, games given ${args[*]}}:"
for ((r = 1; r <= runs; r++)); do
    for i in "${!programs[@]}"; do
        command_of "$i"
        DISPLAY=$(display "$i") "${run[@]}" &
        pids[$i]=$!
    done
    # The keys of each game that has some, into its window.
    sleep 1
    for i in "${!programs[@]}"; do
        [ -n "${keys[$i]}" ] || continue
        wid=$(DISPLAY=$(display "$i") xdotool search --sync --onlyvisible --pid "${pids[$i]}" | head -n1)
        DISPLAY=$(display "$i") xdotool mousemove --window "$wid" 450 100 key ${keys[$i]//,/ }
    done
    sleep "$((wait > 1 ? wait - 1 : 0))"
    declare -a g0 x0 g1 x1
    for i in "${!programs[@]}"; do g0[$i]=$(ticks "${pids[$i]}"); x0[$i]=$(ticks "${servers[$i]}"); done
    t0=$(date +%s%N)
    sleep "$seconds"
    t1=$(date +%s%N)
    for i in "${!programs[@]}"; do g1[$i]=$(ticks "${pids[$i]}"); x1[$i]=$(ticks "${servers[$i]}"); done
    line="  run $r:"
    for i in "${!programs[@]}"; do
        st=$(cat "/proc/${pids[$i]}/status")
        game=$(share $((g1[i] - g0[i])) $((t1 - t0)))
        x=$(share $((x1[i] - x0[i])) $((t1 - t0)))
        echo "$game $x $(awk '/^VmRSS:/ {print $2}' <<<"$st") $(awk '/^Threads:/ {print $2}' <<<"$st")" >>"$work/runs.$i"
        line+=" $game+$x"
    done
    echo "$line  (program+X %, in the order below)"
    for i in "${!programs[@]}"; do kill "${pids[$i]}" 2>/dev/null && wait "${pids[$i]}" 2>/dev/null || true; done
    pids=()
done

# The median of column $2 of file $1.
median() { awk -v c="$2" '{print $c}' "$1" | sort -g | awk '{v[NR] = $1} END {print v[int((NR + 1) / 2)]}'; }
echo "medians:"
printf '  %-40s %8s %8s %8s %9s %11s %9s %7s\n' program "prog %" "X %" "both %" "ratio" "both ratio" "RSS kB" threads
for i in "${!programs[@]}"; do
    game=$(median "$work/runs.$i" 1) x=$(median "$work/runs.$i" 2)
    both=$(awk -v a="$game" -v b="$x" 'BEGIN {printf "%.3f", a + b}')
    [ "$i" -gt 0 ] || { floor=$game floorBoth=$both; }
    ratio=$(awk -v a="$game" -v b="$floor" 'BEGIN {if (b > 0) printf "%.2f", a / b; else print "-"}')
    bothRatio=$(awk -v a="$both" -v b="$floorBoth" 'BEGIN {if (b > 0) printf "%.2f", a / b; else print "-"}')
    printf '  %-40s %8s %8s %8s %9s %11s %9s %7s\n' "${names[$i]}" "$game" "$x" "$both" "$ratio" "$bothRatio" \
        "$(median "$work/runs.$i" 3)" "$(median "$work/runs.$i" 4)"
done

[ "$launches" -gt 0 ] || exit 0
echo "launch to the first picture (gold line on screen), $launches warm launches after one to warm up:"
for i in "${!programs[@]}"; do
    command_of "$i"
    d=$(display "$i")
    DISPLAY=$d "$work/first-picture" "$scale" "${run[@]}" >/dev/null || true
    times=()
    for ((n = 0; n < launches; n++)); do
        t=$(DISPLAY=$d "$work/first-picture" "$scale" "${run[@]}") || t=failed
        times+=("$t")
    done
    printf '%s\n' "${times[@]}" | sort -n | awk -v name="${names[$i]}" '
        {v[NR] = $1} END {printf "  %-40s median %s ms, best %s ms\n", name, v[int((NR + 1) / 2)], v[1]}'
done
