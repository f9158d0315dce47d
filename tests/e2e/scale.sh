#!/usr/bin/env bash
# The window at --scale 2: a client area of 1060 x 680 that comes back after
# a resize, every pixel of the runner's picture shown as a square of 2 x 2,
# and the player's road at doubled coordinates (a drag over the top row
# selects the Footmen, `m` and a click send them) as at scale 1. Then
# --scale auto on a larger screen picks the largest scale that fits in three
# quarters of it.
. "$(dirname "$0")/lib.sh"
need xdotool xwininfo import convert compare od
start_x 1600x1000
frame first 1
start_game --scale 2

[ "$(client_size)" = "1060 680" ] || fail "client area $(client_size), not 1060 680"
wait_for 'shot open; [ "$(pixels open 1000,660)" = 804000 ]' 5 || fail "no panel after the first ticks"
shot open
d=$(differ open first 2)
[ "$d" = 0 ] || fail "$d pixels of the window differ from the runner's first picture enlarged twice"
# And the sample the other way round: the window's pixel (2x, 2y) and its
# neighbours in the square are the picture's (x, y).
for p in 0,0 10,5 170,30 260,50 339,339 340,100 345,10 529,339 500,200; do
    x=${p%,*} y=${p#*,}
    want=$(pixels first "$p")
    for q in "$((2 * x)),$((2 * y))" "$((2 * x + 1)),$((2 * y + 1))"; do
        [ "$(pixels open "$q")" = "$want" ] || fail "window pixel $q is $(pixels open "$q"), the picture's ($p) $want"
    done
done

# Back to 1060 x 680 after a resize, as 530 x 340 at scale 1.
kill -STOP "$GAME_PID"
xdotool windowsize "$WID" 700 500
kill -CONT "$GAME_PID"
wait_for '[ "$(client_size)" = "1060 680" ]' 2 || fail "after a resize the client area stays $(client_size)"

# The drag from (2, 3) to (335, 15) of the picture, at doubled coordinates.
xdotool mousemove --window "$WID" 4 6 mousedown 1 \
    mousemove --window "$WID" 300 18 mousemove --window "$WID" 670 30 mouseup 1
wait_for 'shot selected; convert "$WORK/selected.png" -sample 50% "$WORK/selected.png"; [ "$(colours selected 340x1+0+20)" = 0000ff ]' 5 ||
    fail "no outlines under the top row after the drag: $(colours selected 340x1+0+20)"
# A click on the odd pixel of a square is the same picture pixel: (341, 261) is (170, 130).
xdotool key m
xdotool mousemove --window "$WID" 341 261 click 1
wait_for 'shot left; convert "$WORK/left.png" -sample 50% "$WORK/left.png"; [ "$(plain_cells left 0)" -ge 9 ]' 10 ||
    fail "the Footmen did not leave the top row: $(plain_cells left 0) of its cells plain"
wait_for 'shot arrived; convert "$WORK/arrived.png" -sample 50% "$WORK/arrived.png"; [ "$(pixels arrived 170,130)" != 000000 ]' 20 ||
    fail "no Footman came near the cell they were sent to"
kill -0 "$GAME_PID" || fail "the game has ended"
kill "$GAME_PID"
wait "$GAME_PID"
GAME_PID=

# 3/4 of 2400 x 1600 is 1800 x 1200: scale 3 fits (1590 x 1020), 4 does not.
kill "$XVFB_PID" && wait "$XVFB_PID" 2>/dev/null
start_x 2400x1600
start_game --scale auto
[ "$(client_size)" = "1590 1020" ] || fail "--scale auto on 2400 x 1600: client area $(client_size), not 1590 1020"
echo "ok"
