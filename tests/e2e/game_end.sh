#!/usr/bin/env bash
# Every way a recorded game can end leaves a recording that says so: its
# last line the closing `hash H`, which the runner holds it to; a game whose
# window never opened leaves none at all. And the game does not die with the
# pipe that takes its messages.
. "$(dirname "$0")/lib.sh"
need xdotool
start_x

# closed NAME FILE: the recording FILE ends with its closing hash and plays
# through in the runner.
closed() {
    tail -n 1 "$2" | grep -Eqx 'hash [0-9a-f]{16}' || fail "$1: the recording ends with: $(tail -n 1 "$2")"
    "$KORVANE_HEADLESS" "$2" >/dev/null 2>"$WORK/runner.err" || fail "$1: the runner: $(cat "$WORK/runner.err")"
    echo "$1: $(ticks "$2") ticks recorded, closed with their hash"
}

# SIGHUP (the terminal went) and SIGINT end it as SIGTERM does: at once,
# status 0, the recording closed.
for sig in HUP INT TERM; do
    start_game --record "$WORK/$sig.txt"
    sleep 0.5
    end_game "$sig"
    [ "$STATUS" -eq 0 ] || fail "SIG$sig: exit status $STATUS"
    [ -s "$WORK/game.err" ] && fail "SIG$sig: stderr: $(cat "$WORK/game.err")"
    closed "SIG$sig after $TOOK ms" "$WORK/$sig.txt"
done

# A SIGTERM at any moment of the start: before the window opens nothing is
# left, after it the recording is closed.
for delay in 0.001 0.005 0.01 0.02 0.04 0.08 0.16; do
    rec="$WORK/early-$delay.txt"
    "$KORVANE" --record "$rec" >/dev/null 2>"$WORK/game.err" &
    GAME_PID=$!
    sleep "$delay"
    kill -TERM "$GAME_PID"
    wait_for gone 5 || fail "SIGTERM after $delay s: the game still runs 5 s later"
    wait "$GAME_PID"
    status=$?
    GAME_PID=
    # A signal that comes before the game can take it ends the process at
    # once; that is before the recording is made.
    [ "$status" -eq 0 ] || { [ "$status" -eq 143 ] && [ ! -e "$rec" ]; } ||
        fail "SIGTERM after $delay s: exit status $status"
    if [ -e "$rec" ]; then
        closed "SIGTERM after $delay s" "$rec"
    else
        echo "SIGTERM after $delay s: no recording, the window never opened"
    fi
done

# Messages into a pipe that is gone: the game's first line goes to
# `head -n 1`, which has left when the replay's two failed checks come.
printf 'tick\nhash 0000000000000000\ntick 10\nhash 0000000000000000\ntick 10\n' >"$WORK/bad.txt"
mkfifo "$WORK/pipe"
head -n 1 <"$WORK/pipe" >"$WORK/first" &
"$KORVANE" --replay "$WORK/bad.txt" --record "$WORK/piped.txt" >"$WORK/pipe" 2>&1 &
GAME_PID=$!
wait_for 'WID=$(xdotool search --onlyvisible --pid "$GAME_PID" 2>/dev/null | head -n1); [ -n "$WID" ]' 10 ||
    fail "the piped game's window did not appear"
sleep 2  # the replay's 21 ticks and both checks
kill -0 "$GAME_PID" 2>/dev/null && ! gone || { wait "$GAME_PID"; fail "the game died with status $? when its pipe went"; }
[ -s "$WORK/first" ] || fail "the pipe heard nothing"
end_game close
[ "$STATUS" -eq 0 ] || fail "the piped game: exit status $STATUS"
closed "the game whose pipe went" "$WORK/piped.txt"

# The X server goes: the game says so in its one line, ends with status 1,
# and the recording is closed.
start_game --record "$WORK/lost.txt"
sleep 0.5
kill -KILL "$XVFB_PID"
wait "$XVFB_PID" 2>/dev/null
XVFB_PID=
wait_for gone 5 || fail "the game still runs 5 s after its X server went"
wait "$GAME_PID"
status=$?
GAME_PID=
[ "$status" -eq 1 ] || fail "lost display: exit status $status"
grep -q '^korvane: lost the connection to the display' "$WORK/game.err" || fail "lost display: $(cat "$WORK/game.err")"
closed "lost display" "$WORK/lost.txt"
echo "ok"
