#!/usr/bin/env bash
# The window manager's close (WM_DELETE_WINDOW) ends the game at once with
# exit status 0, nothing on stderr; so does it in the middle of a drag.
. "$(dirname "$0")/lib.sh"
need xdotool
start_x

for during in "play" "drag"; do
    start_game
    sleep 0.5  # some ticks first
    if [ "$during" = drag ]; then
        xdotool mousemove --window "$WID" 10 10 mousedown 1 mousemove --window "$WID" 200 150
    fi
    start=$(date +%s%N)
    "$KORVANE_WM_CLOSE" "$WID" || fail "could not send WM_DELETE_WINDOW"
    wait_for gone 5 || fail "($during) the game still runs 5 s after the close"
    took=$(( ($(date +%s%N) - start) / 1000000 ))
    wait "$GAME_PID"
    status=$?
    GAME_PID=
    [ "$status" -eq 0 ] || fail "($during) exit status $status"
    [ "$took" -le 1000 ] || fail "($during) the game took $took ms to end"
    [ -s "$WORK/game.err" ] && fail "($during) stderr: $(cat "$WORK/game.err")"
    [ "$during" = drag ] && xdotool mouseup 1
    echo "($during) closed in $took ms with status 0"
done
echo "ok"
