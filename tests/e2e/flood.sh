#!/usr/bin/env bash
# The window under a flood of input keeps its tick, its memory and its ears.
# The flood: two xdotool processes sending, as fast as they can, a key that
# is not in the keymap (xdotool rewrites the keyboard mapping for each such
# key, and every rewrite is a notice to every client) between pointer moves.
# While it lasts:
# - the ticks keep coming: a resize is undone by the next tick's
#   FixClientSize within a second, probe after probe;
# - the game's memory stays under 64 MB at its peak;
# - SIGTERM, and in a second game the window manager's close, end it within
#   a second with exit status 0.
# And a resize to 20000 x 20000 allocates nothing of that size: memory stays
# under 64 MB at its peak and the client area is back within a second.
. "$(dirname "$0")/lib.sh"
need xdotool xwininfo
start_x

FLOOD_PIDS=()
flood() {  # flood SECONDS: the two xdotool processes, in the background
    local i
    for i in 1 2; do
        timeout "$1" xdotool - <"$WORK/flood.xdo" >/dev/null 2>&1 &
        FLOOD_PIDS+=($!)
    done
}
stop_flood() {
    local p
    for p in "${FLOOD_PIDS[@]}"; do kill "$p" 2>/dev/null; wait "$p" 2>/dev/null; done
    FLOOD_PIDS=()
}
trap 'stop_flood; cleanup' EXIT

peak_kb() { awk '/^VmHWM:/ {print $2}' "/proc/$GAME_PID/status"; }

# ends_within_a_second HOW: sends the end, and checks the time and the status.
ends_within_a_second() {
    local start took status
    start=$(date +%s%N)
    case $1 in
        SIGTERM) kill -TERM "$GAME_PID" ;;
        close) "$KORVANE_WM_CLOSE" "$WID" || fail "could not send WM_DELETE_WINDOW" ;;
    esac
    wait_for gone 5 || fail "the game still runs 5 s after the $1 under the flood"
    took=$(( ($(date +%s%N) - start) / 1000000 ))
    wait "$GAME_PID"
    status=$?
    GAME_PID=
    [ "$took" -le 1000 ] || fail "the game took $took ms to end after the $1 under the flood"
    [ "$status" -eq 0 ] || fail "exit status $status after the $1 under the flood"
    echo "$1 under the flood: ended in $took ms with status 0"
}

start_game
for ((i = 0; i < 3000; i++)); do
    echo "mousemove --window $WID $((i % 300 + 10)) $((i % 200 + 10))"
    echo "key --delay 0 eacute"
done >"$WORK/flood.xdo"

flood 20
slowest=0
deadline=$(( $(date +%s) + 6 ))
probes=0
while [ "$(date +%s)" -lt "$deadline" ]; do
    xdotool windowsize "$WID" 500 300
    start=$(date +%s%N)
    wait_for '[ "$(client_size)" = "530 340" ]' 1 || fail "no tick for a second under the flood (probe $probes); peak memory $(peak_kb) kB"
    took=$(( ($(date +%s%N) - start) / 1000000 ))
    [ "$took" -gt "$slowest" ] && slowest=$took
    probes=$((probes + 1))
    sleep 0.1
done
[ "$(peak_kb)" -lt 65536 ] || fail "peak memory $(peak_kb) kB under the flood"
echo "under the flood: $probes resizes undone, the slowest in $slowest ms; peak memory $(peak_kb) kB"
ends_within_a_second SIGTERM
stop_flood

start_game
xdotool windowsize "$WID" 20000 20000
wait_for '[ "$(client_size)" = "530 340" ]' 1 || fail "a second after a resize to 20000 x 20000 the client area is $(client_size)"
sleep 0.2
[ "$(peak_kb)" -lt 65536 ] || fail "peak memory $(peak_kb) kB after a resize to 20000 x 20000"
echo "resize to 20000 x 20000: back to 530 x 340, peak memory $(peak_kb) kB"

flood 20
sleep 3
kill -0 "$GAME_PID" || fail "the game ended under the flood"
ends_within_a_second close
stop_flood
echo "ok"
