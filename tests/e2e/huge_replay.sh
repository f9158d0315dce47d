#!/usr/bin/env bash
# Replays far beyond any game: none may hold the window. While each plays,
# SIGTERM (and, in a second game, the window manager's close) ends the game
# within a second with status 0, and its memory stays under 64 MB at its
# peak:
# - 200,000 hash checks between two ticks;
# - a million mouse moves between two ticks, as many steps as the window
#   keeps of a replay (one more is refused);
# - 100 MB of `tick 1`, fourteen million ticks (also while it is checked,
#   before the window opens);
# - an endless `tick 1` from a pipe, which never opens the window.
# And a replay with nothing to play says at once that the game is live.
. "$(dirname "$0")/lib.sh"
need xdotool
start_x
peak_kb() { awk '/^VmHWM:/ {print $2}' "/proc/$GAME_PID/status"; }

# plays NAME FILE HOW: the replay FILE in the window for 2 s, then HOW ends it.
plays() {
    local name=$1 file=$2 how=$3 start opened peak
    start=$(date +%s%N)
    start_game --replay "$file"
    opened=$(( ($(date +%s%N) - start) / 1000000 ))
    sleep 2
    kill -0 "$GAME_PID" 2>/dev/null || fail "$name: the game ended: $(cat "$WORK/game.err")"
    peak=$(peak_kb)
    echo "$name: the window open after $opened ms; peak memory $peak kB"
    end_game "$how"
    echo "$name: $how ended the game in $TOOK ms"
    [ "$TOOK" -le 1000 ] || fail "$name: $how took $TOOK ms"
    [ "$STATUS" -eq 0 ] || fail "$name: exit status $STATUS after $how"
    [ "$peak" -lt 65536 ] || fail "$name: peak memory $peak kB"
}

# And at the other end: a replay with nothing to play says at once that
# the game is live (one with a tick waits at its end for Return).
for what in "" "# only a note" "tick 0" "dump"; do
    printf '%s\n' "$what" | head -c "${#what}" >"$WORK/nothing.txt"
    [ -n "$what" ] && echo >>"$WORK/nothing.txt"
    start_game --replay "$WORK/nothing.txt"
    wait_for '[ -s "$WORK/game.out" ]' 5 || fail "the replay '$what' never says the game is live"
    [ "$(cat "$WORK/game.out")" = "korvane: the replay is over before its first tick; the game is live" ] ||
        fail "the replay '$what': $(cat "$WORK/game.out")"
    end_game TERM
done
echo "replays with nothing to play: the game is live at once"

# peak_of FILE: a replay the game refuses, run under GNU time: STATUS, and
# PEAK its peak memory in kB; its output in $WORK/out and $WORK/err.
peak_of() {
    [ -x /usr/bin/time ] || skip "GNU time is not installed (scripts/deps.sh test)"
    timeout 20 /usr/bin/time -f %M -o "$WORK/peak" "$KORVANE" --replay "$1" >"$WORK/out" 2>"$WORK/err"
    STATUS=$?
    PEAK=$(tail -n 1 "$WORK/peak")
}

h=$(printf 'tick\nhash\n' | "$KORVANE_HEADLESS" | awk '{print $2}')
{ echo tick; yes "hash $h" | head -n 200000; echo "tick 100000"; } >"$WORK/hashes.txt"
plays "200,000 hash checks" "$WORK/hashes.txt" TERM
plays "200,000 hash checks" "$WORK/hashes.txt" close
[ -s "$WORK/game.err" ] && fail "the hash checks: stderr: $(cat "$WORK/game.err")"

# As many steps as the window keeps: a tick, the mouse moves, a tick.
{ echo tick; yes "move 10 10" | head -n 999998; echo "tick 100000"; } >"$WORK/moves.txt"
plays "999,998 mouse moves" "$WORK/moves.txt" TERM
plays "999,998 mouse moves" "$WORK/moves.txt" close
# One more is refused, before the window opens.
echo "move 10 10" >>"$WORK/moves.txt"
peak_of "$WORK/moves.txt"
refused "a step more than the window keeps" "$STATUS" 2 '^line 1000001: more than 1000000 steps'
echo "a step more than the window keeps: refused; peak memory $PEAK kB"
[ "$PEAK" -lt 65536 ] || fail "a step more than the window keeps: peak memory $PEAK kB"
rm -f "$WORK/moves.txt"

yes "tick 1" | head -n 14285714 >"$WORK/ticks.txt"
plays "100 MB of tick 1" "$WORK/ticks.txt" TERM
# Before its window opens, while the replay is checked, too.
"$KORVANE" --replay "$WORK/ticks.txt" >/dev/null 2>"$WORK/game.err" &
GAME_PID=$!
sleep 0.5
end_game TERM
echo "100 MB of tick 1, still being checked: TERM ended the game in $TOOK ms"
[ "$TOOK" -le 1000 ] || fail "TERM took $TOOK ms while the replay was checked"
[ "$STATUS" -eq 0 ] || fail "exit status $STATUS after TERM while the replay was checked"
rm -f "$WORK/ticks.txt"

# A replay is checked whole before it plays: an endless one never opens the
# window, but holds no more as it is read, and SIGTERM ends it.
mkfifo "$WORK/endless"
yes "tick 1" >"$WORK/endless" 2>/dev/null &
YES_PID=$!
trap 'kill $YES_PID 2>/dev/null; cleanup' EXIT
"$KORVANE" --replay "$WORK/endless" >/dev/null 2>"$WORK/game.err" &
GAME_PID=$!
sleep 3
peak=$(peak_kb)
end_game TERM
kill $YES_PID 2>/dev/null
echo "endless tick 1 from a pipe: peak memory $peak kB after 3 s; TERM ended the game in $TOOK ms"
[ "$peak" -lt 65536 ] || fail "endless tick 1 from a pipe: peak memory $peak kB"
[ "$TOOK" -le 1000 ] || fail "endless tick 1 from a pipe: TERM took $TOOK ms"
[ "$STATUS" -eq 0 ] || fail "endless tick 1 from a pipe: exit status $STATUS after TERM"
echo "ok"
