#!/usr/bin/env bash
# korvane --assist watching a game the enemy wins (tests/recordings/enemy-wins.txt),
# sent straight to the replay's end with End: it waits there at the
# replay's last tick, and the end is told with that picture, after the
# replay's own last line, as it came: at tick 978 with all 19 fallen (the
# seek passes every tick on its way, and the end is watched at each).
. "$(dirname "$0")/lib.sh"
need xdotool
game="$(cd "$(dirname "$0")/../recordings" && pwd)/enemy-wins.txt"
last=$(ticks "$game")
start_x
mkfifo "$WORK/said"
exec 5<>"$WORK/said"
GAME_OUT="$WORK/said" start_game --assist --replay "$game"
xdotool mousemove --window "$WID" 100 100
sleep 0.3
xdotool key End
said=()
line=
until [[ $line == *" won "* || $line == *"side is left"* ]]; do
    IFS= read -r -t 20 line <&5 || fail "no end within 20 s; the game said: ${said[*]}"
    said+=("$line")
done
[ "${said[-2]}" = "korvane: the replay is at its end after tick $last; Return plays on" ] || fail "before the end the game said: ${said[-2]}"
[ "$line" = "korvane: the enemy has won after 0:48 (978 ticks): 19 of yours fell, 0 of theirs" ] ||
    fail "the game said: $line (the replay's last tick is $last)"
echo "End: $line"
end_game close
[ "$STATUS" -eq 0 ] || fail "exit status $STATUS"
if [ -s "$WORK/game.err" ]; then fail "stderr: $(cat "$WORK/game.err")"; fi
