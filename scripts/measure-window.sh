#!/usr/bin/env bash
# Measures the game in its window while it plays, in a private X server:
# the processor time it uses (user + system, from /proc/PID/stat) as a share
# of one core, its resident memory and its threads. The battle is left to
# run as it opens: the enemy soldiers march and the fighting starts.
#   scripts/measure-window.sh [SECONDS]     default 20; build the dev preset
#                                           first (scripts/build.sh)
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-20}
game=build/dev/korvane
[ -x "$game" ] || { echo "no $game: run scripts/build.sh first" >&2; exit 1; }
command -v Xvfb >/dev/null || { echo "Xvfb is needed: scripts/deps.sh test" >&2; exit 1; }

work=$(mktemp -d)
xvfb= pid=
trap 'stop' EXIT
stop() {
    [ -n "$pid" ] && kill "$pid" 2>/dev/null && wait "$pid" 2>/dev/null
    [ -n "$xvfb" ] && kill "$xvfb" 2>/dev/null && wait "$xvfb" 2>/dev/null
    rm -rf "$work"
}
Xvfb -displayfd 3 -screen 0 800x600x24 -nolisten tcp -noreset 3>"$work/display" 2>/dev/null &
xvfb=$!
for _ in $(seq 100); do grep -q '^[0-9]' "$work/display" 2>/dev/null && break; sleep 0.05; done
export DISPLAY=":$(head -n1 "$work/display")"

"$game" &
pid=$!
sleep 2  # past the start-up

ticks() { awk '{print $14 + $15}' "/proc/$1/stat"; }   # utime + stime
hz=$(getconf CLK_TCK)
g0=$(ticks "$pid") x0=$(ticks "$xvfb") t0=$(date +%s%N)
sleep "$seconds"
g1=$(ticks "$pid") x1=$(ticks "$xvfb") t1=$(date +%s%N)
status=$(cat "/proc/$pid/status")

awk -v g=$((g1 - g0)) -v x=$((x1 - x0)) -v hz="$hz" -v ns=$((t1 - t0)) 'BEGIN {
    s = ns / 1e9
    printf "over %.1f s of play:\n", s
    printf "  game processor time    %.2f%% of one core\n", 100 * g / hz / s
    printf "  X server (presenting)  %.2f%% of one core\n", 100 * x / hz / s
}'
echo "$status" | awk '/^VmRSS:/ {rss = $2} /^VmHWM:/ {hwm = $2} /^Threads:/ {n = $2}
    END {printf "  resident memory        %d kB (peak %d kB)\n  threads                %d\n", rss, hwm, n}'
