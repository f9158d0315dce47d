#!/usr/bin/env bash
# korvane --assist through a whole game the enemy wins
# (tests/recordings/enemy-wins.txt, replayed with --record), and beside it
# the same replay recorded without --assist:
#   - stdout says who won, after how long and how many fell, at the tick the
#     last own unit is gone, and the box over the map says it too;
#   - the picture is the runner's frame of its tick with every difference a
#     pixel of the enemy's soldiers turned from blue to red, and there are
#     such pixels (the box aside);
#   - the two recordings are the same line for line, and the runner plays
#     the assisted one through every hash.
# The replays play at 8x (`]` three times), the assisted one only until
# tick 800 of its recording, then at 1x again for the end: the recordings
# follow the ticks whatever the speed, and the end is seen at its own tick
# (at a higher speed the assisted mode looks once a period, and would say
# "by" the period's last tick).
. "$(dirname "$0")/lib.sh"
need xdotool import convert compare
game="$(cd "$(dirname "$0")/../recordings" && pwd)/enemy-wins.txt"
start_x 1400x900
xdotool mousemove 1399 899

# keys WID KEY...: the keys to that window, the pointer (which gives the
# focus) over its panel for them, then back in the corner.
keys() {
    local wid=$1
    shift
    xdotool mousemove --window "$wid" 450 100 sleep 0.1 key "$@" sleep 0.1 mousemove 1399 899
}

# Without --assist, moved below where the other window opens.
GAME_OUT="$WORK/plain.out" start_game --replay "$game" --record "$WORK/plain.txt"
PLAIN_PID=$GAME_PID PLAIN_WID=$WID
xdotool windowmove "$PLAIN_WID" 0 480
keys "$PLAIN_WID" bracketright bracketright bracketright
trap 'kill -9 "$PLAIN_PID" 2>/dev/null; cleanup' EXIT

mkfifo "$WORK/said"
exec 5<>"$WORK/said"
GAME_OUT="$WORK/said" start_game --assist --replay "$game" --record "$WORK/assisted.txt"
keys "$WID" bracketright bracketright bracketright
wait_for '[ "$(ticks "$WORK/assisted.txt")" -ge 800 ]' 30 || fail "the assisted replay did not reach tick 800"
keys "$WID" bracketleft bracketleft bracketleft
slowed=$(ticks "$WORK/assisted.txt")
[ "$slowed" -lt 940 ] || fail "the assisted replay went back to 1x only at tick $slowed"
echo "the assisted replay at 1x again from tick $slowed"

# The first line says the replay's keys.
line=
until [[ $line == *" won "* || $line == *"side is left"* ]]; do
    IFS= read -r -t 80 line <&5 || fail "no end within 80 s"
done
kill -STOP "$GAME_PID"
shot end
echo "$line" | grep -Eqx 'korvane: the enemy has won after 0:[0-9]{2} \([0-9]+ ticks\): 19 of yours fell, [0-9]+ of theirs' ||
    fail "the game said: $line"
at=$(echo "$line" | sed -E 's/.*\(([0-9]+) ticks\).*/\1/')
kill -CONT "$GAME_PID"

# The runner's frames from the tick of the end on; the window shows one of
# them, the box over it.
{
    awk -v n="$at" '/^tick/ { if (t + $2 >= n) { print "tick", n - t; exit } t += $2 } { print }' "$game"
    echo "frame $WORK/f0.png"
    for ((j = 1; j <= 40; j++)); do echo tick; echo "frame $WORK/f$j.png"; done
} >"$WORK/frames.txt"
"$KORVANE_HEADLESS" "$WORK/frames.txt" >/dev/null 2>"$WORK/runner.err" || fail "the runner: $(cat "$WORK/runner.err")"
# The end's box, and the replay's box over the panel.
box='rectangle 10,136 329,219 rectangle 341,224 529,339'
[ "$(pixels end 10,136 20,150)" = "$(printf 'ffffff\n000000')" ] || fail "no end box over the map"
convert "$WORK/end.png" -alpha off -fill black -draw "$box" "$WORK/end.m.png"
# The life bars over the hit units: their two colours and the edge around
# them, left out of both pictures (black there in each).
convert "$WORK/end.m.png" -fill white -opaque '#00e000' -opaque '#c00000' -fill black +opaque white \
    -morphology Dilate Square:1 "$WORK/bars.png"
[ "$(convert "$WORK/bars.png" -format '%[fx:mean>0?1:0]' info:)" = 1 ] || fail "no life bar over the fight"
unbarred() { convert "$1" \( "$WORK/bars.png" -negate \) -compose multiply -composite "$1"; }
unbarred "$WORK/end.m.png"
# differing PICTURE OTHER: the pixels where they differ, white, the rest black.
differing() { convert "$1" "$2" -compose difference -composite -threshold 0 -separate -evaluate-sequence max "$3"; }
found=
for ((j = 0; j <= 40; j++)); do
    f="$WORK/f$j.png"
    convert "$f" -alpha off -fill black -draw "$box" "$WORK/f.m.png"
    unbarred "$WORK/f.m.png"
    convert "$WORK/f.m.png" -separate -swap 0,2 -combine "$WORK/f.red.png"
    differing "$WORK/end.m.png" "$WORK/f.m.png" "$WORK/d.png"
    differing "$WORK/end.m.png" "$WORK/f.red.png" "$WORK/dr.png"
    swapped=$(convert "$WORK/d.png" -format '%[fx:int(mean*w*h+0.5)]' info:)
    wrong=$(convert "$WORK/d.png" "$WORK/dr.png" -compose multiply -composite -format '%[fx:int(mean*w*h+0.5)]' info:)
    if [ "$wrong" -eq 0 ] && [ "$swapped" -gt 0 ]; then found=$j; break; fi
done
[ -n "$found" ] || fail "the picture is none of the runner's frames from tick $at on with the enemy in red"
echo "the window after tick $((at + found)): the runner's frame with $swapped pixels of the enemy turned red"

IFS= read -r -t 10 line <&5 || fail "the replay did not end"
ticks=$(awk '/^tick/ {n += $2} END {print n}' "$game")
[ "$line" = "korvane: the replay is at its end after tick $ticks; Return plays on" ] || fail "then the game said: $line"
grep -q 'replay is at its end' "$WORK/plain.out" || wait_for 'grep -q "replay is at its end" "$WORK/plain.out"' 10 ||
    fail "the game without --assist did not end its replay"
grep -q 'has won\|side is left' "$WORK/plain.out" && fail "without --assist the game said: $(cat "$WORK/plain.out")"
for w in "$WID" "$PLAIN_WID"; do "$KORVANE_WM_CLOSE" "$w" || fail "could not close $w"; done
plain_gone() { [ "$(awk '{print $3}' "/proc/$PLAIN_PID/stat" 2>/dev/null || echo Z)" = Z ]; }
wait_for 'gone && plain_gone' 5 || fail "a game still runs after its close"
wait "$GAME_PID"; status=$?; GAME_PID=
[ "$status" -eq 0 ] || fail "exit status $status"
[ -s "$WORK/game.err" ] && fail "stderr: $(cat "$WORK/game.err")"

# The two recordings: the same up to the live ticks each had until it was
# closed (the last run of ticks and the closing hash of the shorter).
a=$(grep -vc '^#' "$WORK/assisted.txt") b=$(grep -vc '^#' "$WORK/plain.txt")
n=$(( (a < b ? a : b) - 2 ))
diff <(grep -v '^#' "$WORK/assisted.txt" | head -n "$n") <(grep -v '^#' "$WORK/plain.txt" | head -n "$n") >"$WORK/rec.diff" ||
    fail "the recordings differ: $(head -5 "$WORK/rec.diff")"
"$KORVANE_HEADLESS" "$WORK/assisted.txt" >"$WORK/runner.out" 2>"$WORK/runner.err" ||
    fail "the runner stops on the assisted recording: $(cat "$WORK/runner.err")"
echo "ok: $line; $n lines of the two recordings the same; every hash held"
