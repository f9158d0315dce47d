#!/usr/bin/env bash
# The window under a flood of resizes from two other clients, 20,000 a
# second each (korvane-x-storm), for 10 s; every one is a configure notice
# to the game. While it lasts:
# - the ticks keep coming: the recording, which has every tick on disk as
#   it runs, never stands still for a second;
# - the game's memory stays under 64 MB at its peak;
# - SIGTERM, and in a second game the window manager's close, end it within
#   a second with status 0; the recording then ends with its closing hash
#   and holds to it in the runner.
. "$(dirname "$0")/lib.sh"
need xwininfo xdotool
start_x
[ -n "${KORVANE_X_STORM:-}" ] || fail "KORVANE_X_STORM is not set"

STORM_PIDS=()
storm() {  # storm SECONDS: the two clients, in the background
    local i
    for i in 1 2; do
        "$KORVANE_X_STORM" "$WID" 20000 "$1" >>"$WORK/storm.out" 2>&1 &
        STORM_PIDS+=($!)
    done
}
stop_storm() {
    local p
    for p in "${STORM_PIDS[@]}"; do kill "$p" 2>/dev/null; wait "$p" 2>/dev/null; done
    STORM_PIDS=()
}
trap 'stop_storm; cleanup' EXIT
peak_kb() { awk '/^VmHWM:/ {print $2}' "/proc/$GAME_PID/status"; }

rec="$WORK/game.txt"
start_game --record "$rec"
wait_for '[ "$(ticks "$rec")" -gt 0 ]' 5 || fail "no tick before the flood"
storm 10
# The longest time the tick count stood still, over 8 s of the flood.
gap=0 last=$(ticks "$rec") since=$(date +%s%N) end=$(( $(date +%s%N) + 8000000000 ))
while now=$(date +%s%N); [ "$now" -lt "$end" ]; do
    n=$(ticks "$rec")
    if [ "$n" != "$last" ]; then
        last=$n since=$now
    elif [ $(( (now - since) / 1000000 )) -gt "$gap" ]; then
        gap=$(( (now - since) / 1000000 ))
    fi
    sleep 0.01
done
peak=$(peak_kb)
echo "flood: $last ticks in 8 s, the longest without one $gap ms; peak memory $peak kB"
end_game TERM
for p in "${STORM_PIDS[@]}"; do wait "$p"; done  # to the storm's end, which says what it sent
STORM_PIDS=()
echo "SIGTERM under the flood ended the game in $TOOK ms ($(paste -sd' ' "$WORK/storm.out"))"
[ "$gap" -le 1000 ] || fail "no tick for $gap ms under the flood"
[ "$peak" -lt 65536 ] || fail "peak memory $peak kB under the flood"
[ "$TOOK" -le 1000 ] || fail "SIGTERM took $TOOK ms under the flood"
[ "$STATUS" -eq 0 ] || fail "exit status $STATUS after SIGTERM under the flood"
tail -n 1 "$rec" | grep -Eqx 'hash [0-9a-f]{16}' || fail "the recording ends with: $(tail -n 1 "$rec")"
"$KORVANE_HEADLESS" "$rec" >/dev/null 2>"$WORK/runner.err" || fail "the runner: $(cat "$WORK/runner.err")"

start_game
storm 10
sleep 3
kill -0 "$GAME_PID" || fail "the game ended under the flood"
end_game close
stop_storm
[ "$TOOK" -le 1000 ] || fail "the close took $TOOK ms under the flood"
[ "$STATUS" -eq 0 ] || fail "exit status $STATUS after the close under the flood"
echo "the close under the flood ended the game in $TOOK ms"
echo "ok"
