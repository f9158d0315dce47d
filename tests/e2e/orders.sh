#!/usr/bin/env bash
# The player's road through the real window: a drag over the top row selects
# the Footmen (their outlines show), `m` arms the move, a click further down
# sends them, and a later screenshot shows them gone from the top row and the
# fog lifted around the cell they were sent to. Upper-case `M` does nothing.
. "$(dirname "$0")/lib.sh"
need xdotool import convert od
start_x
start_game

wait_for 'shot open; [ "$(pixels open 500,330)" = 804000 ]' 5 || fail "no picture after the first ticks"
[ "$(pixels open 170,130)" = 000000 ] || fail "the cell the Footmen will be sent to is not under fog at the start"

# Drag from (2, 3) to (335, 15): the rectangle meets every cell of the top row.
xdotool mousemove --window "$WID" 2 3 mousedown 1 \
    mousemove --window "$WID" 150 9 mousemove --window "$WID" 335 15 mouseup 1
# The rings of the 17 selected Footmen share the line y 20.
wait_for 'shot selected; [ "$(colours selected 340x1+0+20)" = 0000ff ]' 5 ||
    fail "no outlines under the top row after the drag: $(colours selected 340x1+0+20)"

# `M` is not `m`: a click after it is a new selection, here of nothing.
xdotool key M
xdotool mousemove --window "$WID" 170 130 click 1
wait_for 'shot unselected; [ "$(colours unselected 340x1+0+20)" = 00ff00 ]' 5 ||
    fail "after M and a click on empty ground the Footmen are still selected"
[ "$(plain_cells unselected 0)" -eq "$(plain_cells open 0)" ] || fail "the Footmen moved without an order"

xdotool mousemove --window "$WID" 2 3 mousedown 1 \
    mousemove --window "$WID" 150 9 mousemove --window "$WID" 335 15 mouseup 1
wait_for 'shot selected; [ "$(colours selected 340x1+0+20)" = 0000ff ]' 5 || fail "the second drag selected nothing"
xdotool key m
xdotool mousemove --window "$WID" 170 130 click 1

# The walk, a cell a second. Within the first cells most of the top row is
# empty (no enemy soldier is near it yet; a few Footmen may go round by it),
# and cell (8, 6) comes out of the fog once a Footman stands next to it.
wait_for 'shot left; [ "$(plain_cells left 0)" -ge 9 ]' 10 ||
    fail "the Footmen did not leave the top row: $(plain_cells left 0) of its cells plain"
wait_for 'shot arrived; [ "$(pixels arrived 170,130)" != 000000 ]' 20 ||
    fail "no Footman came near the cell they were sent to"
kill -0 "$GAME_PID" || fail "the game has ended"
echo "ok: $(plain_cells left 0) of 17 cells of the top row left plain"
