#!/usr/bin/env bash
# When the X server goes away under the game, the game ends at once with
# exit status 1 and says so in one line of its own, like its other messages;
# both when the server is killed outright and when it shuts down.
. "$(dirname "$0")/lib.sh"
need xdotool

for how in KILL TERM; do
    start_x
    start_game
    sleep 0.3  # some ticks first
    kill -"$how" "$XVFB_PID"
    wait "$XVFB_PID" 2>/dev/null
    XVFB_PID=
    wait_for gone 5 || fail "(SIG$how) the game still runs 5 s after its X server went"
    wait "$GAME_PID"
    status=$?
    GAME_PID=
    [ "$status" -eq 1 ] || fail "(SIG$how) exit status $status, not 1"
    [ "$(wc -l <"$WORK/game.err")" -eq 1 ] || fail "(SIG$how) stderr is not one line: $(cat "$WORK/game.err")"
    grep -q '^korvane: lost the connection to the display ":[0-9]*": .' "$WORK/game.err" ||
        fail "(SIG$how) stderr: $(cat "$WORK/game.err")"
    echo "(SIG$how) $(cat "$WORK/game.err")"
done
echo "ok"
