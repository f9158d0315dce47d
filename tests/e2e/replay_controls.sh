#!/usr/bin/env bash
# A replay in the real window, controlled with its keys and its bar: paused,
# the picture stands still; sought forward and back, stepped, and clicked
# on the bar, the picture is the runner's frame of the tick it went to; at
# four times the speed every picture shown is that of a fourth tick, about
# eighty ticks a second. The replay's box over the panel's lower part is
# the window's own and is left out of every comparison.
. "$(dirname "$0")/lib.sh"
need xdotool import convert md5sum
rec="$(cd "$(dirname "$0")/../recordings" && pwd)/training.txt"
start_x

# What the box covers: x 341..529, y 224..339 of the picture.
BOX="rectangle 341,224 529,339"
masked() { convert "$1" -alpha off -fill black -draw "$BOX" -depth 8 rgb:- | md5sum | cut -c1-32; }

# The recording up to its tick T, with what follows that tick, without its
# hash lines; frames FROM TO: the runner's frame after each of those ticks.
prefix() {
    awk -v t="$2" '/^tick/ { n = NF > 1 ? $2 : 1; if (done == t) exit
                            run = t - done < n ? t - done : n; print "tick " run; done += run
                            if (run < n) exit; next }
                   /^hash/ { next } { print }' "$1"
}
frames() {
    awk -v lo="$1" -v hi="$2" -v dir="$WORK" '
        /^tick/ { n = NF > 1 ? $2 : 1
                  for (i = 0; i < n; i++) { print "tick"; done++
                                            if (done >= lo) print "frame " dir "/t" done ".png"
                                            if (done >= hi) exit } next }
        /^hash/ { next } { print }' "$rec" | "$KORVANE_HEADLESS" >/dev/null || fail "the runner made no frames"
}
frames 95 200
for t in 0 300 400 401 402 ; do
    { prefix "$rec" $t; echo "frame $WORK/t$t.png"; } | "$KORVANE_HEADLESS" >/dev/null || fail "no frame of tick $t"
done
declare -A tick_of  # the masked picture of each frame from 95 to 200, to its tick
for ((t = 95; t <= 200; t++)); do
    h=$(masked "$WORK/t$t.png")
    [ -n "${tick_of[$h]:-}" ] && fail "ticks ${tick_of[$h]} and $t of the recording look alike"
    tick_of[$h]=$t
done

start_game --replay "$rec"
xdotool mousemove --window "$WID" 170 100
sleep 0.3

# Paused: a second later, the same picture.
xdotool key space
sleep 0.3
shot still1
sleep 1
shot still2
[ "$(masked "$WORK/still1.png")" = "$(masked "$WORK/still2.png")" ] || fail "the picture moved while paused"
echo "ok: paused, the picture stands still for a second"

# shows T: within 5 s the window shows the runner's frame of tick T.
shows() {
    local want
    want=$(masked "$WORK/t$1.png")
    wait_for 'shot now; [ "$(masked "$WORK/now.png")" = "$want" ]' 5 || fail "the window does not show tick $1 ($2)"
    echo "ok: $2: the window shows the runner's frame of tick $1"
}
xdotool key Home
shows 0 "Home"
xdotool key Right Right Right
shows 300 "Right three times from the start"
xdotool key Right Right Right Left Left
shows 400 "on to 600, then back to 400"
xdotool key period period
shows 402 "two ticks on"
xdotool key comma
shows 401 "one tick back"

# The bar: a click at x goes to the tick under x (the bar's inside runs
# from x 349 to 521 over the whole recording).
ticks=$(awk '/^tick/ {n += NF > 1 ? $2 : 1} END {print n}' "$rec")
x=365
t=$(( ((x - 349) * ticks + 86) / 172 ))
{ prefix "$rec" $t; echo "frame $WORK/t$t.png"; } | "$KORVANE_HEADLESS" >/dev/null || fail "no frame of tick $t"
xdotool mousemove --window "$WID" $x 278 click 1 mousemove --window "$WID" 170 100
shows $t "a click on the bar"
x=420
t=$(( ((x - 349) * ticks + 86) / 172 ))
{ prefix "$rec" $t; echo "frame $WORK/t$t.png"; } | "$KORVANE_HEADLESS" >/dev/null || fail "no frame of tick $t"
xdotool mousemove --window "$WID" 500 278 mousedown 1 mousemove --window "$WID" 380 276 \
    mousemove --window "$WID" $x 200 mouseup 1 mousemove --window "$WID" 170 100
shows $t "a drag along the bar and off it, let go at x $x"

# Four times the speed, from tick 100: each picture is that of tick
# 100 + 4k, and the ticks go about four each 50 ms.
xdotool key Home Right bracketright bracketright
shows 100 "Right from the start"
start=$(date +%s%N)
xdotool key space
for i in 1 2 3; do shot fast$i; sleep 0.15; done
xdotool key space
end=$(date +%s%N)
sleep 0.3
shot stopped
for name in fast1 fast2 fast3 stopped; do
    t=${tick_of[$(masked "$WORK/$name.png")]:-}
    [ -n "$t" ] || fail "$name: the window shows none of the ticks 95 to 200"
    [ $(( (t - 100) % 4 )) -eq 0 ] || fail "$name: tick $t at four times the speed from 100"
    echo "ok: at 4x the window showed tick $t"
done
ms=$(( (end - start) / 1000000 ))
rate=$(( (t - 100) * 1000 / ms ))
[ "$rate" -ge 40 ] && [ "$rate" -le 120 ] || fail "$((t - 100)) ticks in $ms ms at four times the speed"
echo "ok: at 4x, $((t - 100)) ticks in $ms ms between resume and pause ($rate a second)"
[ -s "$WORK/game.err" ] && fail "stderr: $(cat "$WORK/game.err")"
exit 0
