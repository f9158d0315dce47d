#!/usr/bin/env bash
# Replays far beyond any game: none may hold the window. While each plays,
# SIGTERM (and for the first, in a second game, the window manager's close)
# ends the game within a second with status 0, and its memory stays under
# 64 MB at its peak:
# - 200,000 hash checks between two ticks;
# - 2,000,000 mouse moves between two ticks;
# - 100 MB of `tick 1`, fourteen million ticks;
# - an endless `tick 1` from a pipe, whose window opens all the same.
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

h=$(printf 'tick\nhash\n' | "$KORVANE_HEADLESS" | awk '{print $2}')
{ echo tick; yes "hash $h" | head -n 200000; echo "tick 100000"; } >"$WORK/hashes.txt"
plays "200,000 hash checks" "$WORK/hashes.txt" TERM
plays "200,000 hash checks" "$WORK/hashes.txt" close
[ -s "$WORK/game.err" ] && fail "the hash checks: stderr: $(cat "$WORK/game.err")"

{ echo tick; yes "move 10 10" | head -n 2000000; echo "tick 100000"; } >"$WORK/moves.txt"
plays "2,000,000 mouse moves" "$WORK/moves.txt" TERM

yes "tick 1" | head -n 14285714 >"$WORK/ticks.txt"
plays "100 MB of tick 1" "$WORK/ticks.txt" TERM
rm -f "$WORK/ticks.txt"

mkfifo "$WORK/endless"
yes "tick 1" >"$WORK/endless" &
YES_PID=$!
trap 'kill $YES_PID 2>/dev/null; cleanup' EXIT
plays "endless tick 1 from a pipe" "$WORK/endless" TERM
echo "ok"
