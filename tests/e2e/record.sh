#!/usr/bin/env bash
# A game played through the real window with --record: a drag over the top
# row, `m` and a click, `a` and a click on an enemy soldier, a Baraks
# selected and `v`, then `s` and `o`; closed the way a window manager closes
# it. The recording is a script of the runner that tells what happened in
# order, and the runner plays it through every hash check to the last one,
# the window's state at its close.
#   KORVANE_RECORDING_OUT=FILE keeps a copy of the recording (that is how
#   tests/recordings/window.txt was made).
. "$(dirname "$0")/lib.sh"
need xdotool import convert od
start_x
rec="$WORK/game.txt"
start_game --record "$rec"

wait_for 'shot open; [ "$(pixels open 500,330)" = 804000 ]' 5 || fail "no picture after the first ticks"
[ "$(head -c 2 "$rec")" = "# " ] || fail "the recording does not start with its header"

xdotool mousemove --window "$WID" 2 3 mousedown 1 \
    mousemove --window "$WID" 150 9 mousemove --window "$WID" 335 15 mouseup 1
wait_for 'shot selected; [ "$(colours selected 340x1+0+20)" = 0000ff ]' 5 || fail "the drag selected nothing"
xdotool key m
xdotool mousemove --window "$WID" 170 130 click 1
wait_for 'shot left; [ "$(plain_cells left 0)" -ge 9 ]' 10 || fail "the Footmen did not leave the top row"
# The front row of the enemy is at y 160; an attack order needs no sight.
xdotool key a
xdotool mousemove --window "$WID" 170 170 click 1
sleep 0.5
# The Baraks on the left: a click on it selects it, and `v` trains.
xdotool mousemove --window "$WID" 90 50 click 1
xdotool key v
sleep 1
xdotool key s
xdotool key o
sleep 6  # past the second hundred ticks

end_game close
[ "$STATUS" -eq 0 ] || fail "exit status $STATUS"
[ -s "$WORK/game.err" ] && fail "stderr: $(cat "$WORK/game.err")"

# What the recording says.
head -n 1 "$rec" | grep -Eq '^# Trelmo Korvane: a game recorded by korvane [0-9.]+ on [0-9]{4}-[0-9]{2}-[0-9]{2} [0-9:]{8} UTC$' ||
    fail "header: $(head -n 1 "$rec")"
for k in m a v s o; do grep -qx "key $k" "$rec" || fail "no 'key $k' in the recording"; done
for e in down move up; do grep -q "^$e -\?[0-9]* -\?[0-9]*$" "$rec" || fail "no '$e' in the recording"; done
grep -qx 'down 2 3' "$rec" && grep -qx 'up 335 15' "$rec" || fail "the drag is not where it was made"
bad=$(grep -Evx '#.*|tick [0-9]+|(down|move|up) -?[0-9]+ -?[0-9]+|key [!-~]|hash [0-9a-f]{16}' "$rec")
[ -z "$bad" ] || fail "lines a recording has no business with: $bad"
awk '/^tick/ && prev ~ /^tick/ {exit 1} {prev = $0}' "$rec" || fail "two tick lines in a row: the runs are not one line each"
ticks=$(awk '/^tick/ {n += $2} END {print n}' "$rec")
hashes=$(grep -c '^hash ' "$rec")
[ "$hashes" -eq $((ticks / 100 + 1)) ] || fail "$hashes hash lines for $ticks ticks"
tail -n 1 "$rec" | grep -Eqx 'hash [0-9a-f]{16}' || fail "the last line is no hash: $(tail -n 1 "$rec")"

# The runner plays it through every check.
"$KORVANE_HEADLESS" "$rec" >"$WORK/runner.out" 2>"$WORK/runner.err"
status=$?
[ "$status" -eq 0 ] || fail "the runner stops with status $status: $(cat "$WORK/runner.err")"
[ -s "$WORK/runner.out" ] && fail "the runner printed: $(head -c 200 "$WORK/runner.out")"

[ -n "${KORVANE_RECORDING_OUT:-}" ] && cp "$rec" "$KORVANE_RECORDING_OUT"
echo "ok: $ticks ticks, $(grep -vc '^#' "$rec") lines, $hashes hash checks held"
