#!/usr/bin/env bash
# The picture is whole again after the window system lost it: after the
# window was unmapped and mapped again, and after another window lay across
# it and went away. The game sends only what changed from one tick to the
# next, so a repaint it missed would stay wrong on the screen. (No window
# manager, no backing store: the server keeps nothing of a covered window.)
. "$(dirname "$0")/lib.sh"
need xdotool import convert compare
start_x
frame first 1

for scale in 1 2; do
    [ "$scale" = 2 ] && { kill "$XVFB_PID"; wait "$XVFB_PID" 2>/dev/null; start_x 1600x1000; }
    panel="$((500 * scale)),$((330 * scale))"
    start_game --scale "$scale"
    wait_for 'shot open; [ "$(pixels open "$panel")" = 804000 ]' 5 || fail "(scale $scale) no panel after the first ticks"

    xdotool windowunmap --sync "$WID"
    xdotool windowmap --sync "$WID"
    sleep 0.3
    shot remapped
    d=$(differ remapped first "$scale")
    [ "$d" = 0 ] || fail "(scale $scale) after an unmap and a map, $d pixels differ from the picture"

    # Another window over part of it, shifted so that what it leaves behind
    # differs from the game's own picture; then moved off the screen.
    game=$GAME_PID window=$WID
    start_game
    other=$GAME_PID otherwid=$WID
    GAME_PID=$game WID=$window
    xdotool windowmove --sync "$otherwid" 300 160
    sleep 0.3
    xdotool windowmove --sync "$otherwid" 2000 2000
    sleep 0.3
    shot uncovered
    kill "$other"
    wait "$other" 2>/dev/null
    d=$(differ uncovered first "$scale")
    [ "$d" = 0 ] || fail "(scale $scale) after another window went across it, $d pixels differ from the picture"
    kill "$GAME_PID"
    wait "$GAME_PID"
    GAME_PID=
    echo "(scale $scale) whole after an unmap and map and after another window went across"
done
echo "ok"
