#!/usr/bin/env bash
# The time controls of a live game in the real window (--assist --record):
# paused for 2 s no tick comes (the recording's ticks and the picture stand),
# the Footmen selected and sent while paused show their outlines only after
# the resume; Left after tick 300 shows the runner's frame of the tick 100
# before (the enemy's soldiers in red, the assisted mode's boxes and bars
# left out); at 4 times the game plays some 80 ticks a second (which also
# gets it to tick 300 sooner); and the
# recording, holding the game as now played, passes the runner.
. "$(dirname "$0")/lib.sh"
need xdotool import convert compare od
start_x
rec="$WORK/game.txt"
start_game --assist --record "$rec"
xdotool mousemove --window "$WID" 450 100
wait_for '[ "$(ticks "$rec")" -ge 1 ]' 5 || fail "no tick within 5 s"

# 4 times: four ticks a period of 50 ms.
xdotool key bracketright bracketright
t0=$(ticks "$rec") s0=$(date +%s%N)
sleep 2
t1=$(ticks "$rec") s1=$(date +%s%N)
rate=$(( (t1 - t0) * 1000000000 / (s1 - s0) ))
[ "$rate" -ge 65 ] && [ "$rate" -le 85 ] || fail "at 4x the game played $rate ticks a second"
echo "ok: at 4x, $rate ticks a second"

wait_for '[ "$(ticks "$rec")" -ge 300 ]' 10 || fail "no 300 ticks within 10 s"
xdotool key space
sleep 0.3
paused=$(ticks "$rec")
shot still1
sleep 2
shot still2
[ "$(ticks "$rec")" -eq "$paused" ] || fail "ticks came while paused: $paused, then $(ticks "$rec")"
compare -metric AE "$WORK/still1.png" "$WORK/still2.png" null: 2>/dev/null || fail "the picture moved while paused"
echo "ok: paused 2 s at tick $paused, no tick and the same picture"

# `,` back to tick 300 a tick at a time, then Left: 100 ticks back, paused
# there; the recording holds the game up to there.
for ((t = paused; t > 300; t--)); do xdotool key comma; done
wait_for '[ "$(ticks "$rec")" -eq 300 ]' 5 || fail "after , the recording has $(ticks "$rec") ticks"
paused=300
xdotool key Left
wait_for '[ "$(ticks "$rec")" -eq $((paused - 100)) ]' 5 || fail "after Left the recording has $(ticks "$rec") ticks"
at=$((paused - 100))
sleep 0.3
shot back
# The map of the runner's frame of that tick, beside the window's: a pixel
# fits where it is the runner's, or the runner's with red and blue exchanged
# (an enemy soldier), or a life bar's colour.
printf 'tick %d\nframe %s\ntick 100\nframe %s\n' "$at" "$WORK/f.png" "$WORK/later.png" | "$KORVANE_HEADLESS" >/dev/null ||
    fail "the runner made no frame"
misfits() {
    local map="-crop 340x340+0+0 +repage"
    convert "$WORK/$1.png" -alpha off $map "$WORK/w.png"
    convert "$WORK/$2.png" -alpha off $map "$WORK/r.png"
    convert "$WORK/r.png" -separate -swap 0,2 -combine "$WORK/rs.png"
    differing() { convert "$1" "$2" -compose difference -composite -threshold 0 -separate -evaluate-sequence max "$3"; }
    differing "$WORK/w.png" "$WORK/r.png" "$WORK/d1.png"
    differing "$WORK/w.png" "$WORK/rs.png" "$WORK/d2.png"
    convert "$WORK/w.png" -fill white -opaque '#00e000' -opaque '#c00000' -opaque '#000000' -fill black +opaque white -negate "$WORK/nb.png"
    convert "$WORK/d1.png" "$WORK/d2.png" -compose multiply -composite "$WORK/nb.png" -compose multiply -composite \
        -format '%[fx:int(mean*w*h+0.5)]' info:
}
n=$(misfits back f)
[ "$n" -eq 0 ] || fail "after Left the window's map is not the runner's frame of tick $at: $n pixels differ"
[ "$(misfits back later)" -gt 0 ] || fail "the frames of ticks $at and $((at + 100)) look alike"
echo "ok: Left from tick $paused shows the runner's frame of tick $at"

# Paused, the Footmen selected and sent: nothing shows until the resume.
xdotool mousemove --window "$WID" 2 3 mousedown 1 \
    mousemove --window "$WID" 150 9 mousemove --window "$WID" 335 15 mouseup 1
xdotool key m
xdotool mousemove --window "$WID" 170 130 click 1
xdotool mousemove --window "$WID" 450 100
sleep 0.5
shot ordered
[ "$(ticks "$rec")" -eq "$at" ] || fail "a tick came with the orders"
[ "$(count ordered 340x1+0+20 0000ff)" -eq 0 ] || fail "the outlines show before a tick"
xdotool key space
wait_for 'shot resumed; [ "$(count resumed 340x1+0+20 0000ff)" -gt 0 ]' 5 || fail "no outlines after the resume"
echo "ok: the order given while paused shows after the resume"

end_game close
[ "$STATUS" -eq 0 ] || fail "exit status $STATUS"
if [ -s "$WORK/game.err" ]; then fail "stderr: $(cat "$WORK/game.err")"; fi
"$KORVANE_HEADLESS" "$rec" >/dev/null 2>"$WORK/runner.err" || fail "the runner: $(cat "$WORK/runner.err")"
echo "ok: the recording passes the runner to its closing hash"
