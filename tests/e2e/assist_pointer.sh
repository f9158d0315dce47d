#!/usr/bin/env bash
# korvane --assist in the real window: while `m` waits for its click the
# pointer over the map is a crosshair, while `a` waits a hand, and anywhere
# else, and once the order is given or its click went nowhere, it is the
# pointer as it was. The shapes are read back from the X server (XFixes) and
# held against what the server gives a program that asks for the cursor
# font's crosshair and hand itself. The click's mark shows on the cell for a
# moment. Without --assist the pointer never changes.
. "$(dirname "$0")/lib.sh"
need xdotool import convert
[ -n "${KORVANE_CURSOR_IMAGE:-}" ] || fail "KORVANE_CURSOR_IMAGE is not set"
start_x
pointer() { "$KORVANE_CURSOR_IMAGE"; }
is() { wait_for "[ \"\$(pointer)\" = \"$2\" ]" 3 || fail "$1: the pointer is $(pointer), not $2"; }

xdotool mousemove 700 500
cross=$("$KORVANE_CURSOR_IMAGE" --font 130)  # XC_tcross
hand=$("$KORVANE_CURSOR_IMAGE" --font 60)    # XC_hand2
sleep 0.2
plain=$(pointer)
[ "$cross" != "$plain" ] && [ "$hand" != "$plain" ] && [ "$cross" != "$hand" ] ||
    fail "the shapes cannot be told apart: $plain, $cross, $hand"

start_game --assist
xdotool mousemove --window "$WID" 100 100
is "over the map" "$plain"
xdotool mousemove --window "$WID" 2 3 mousedown 1 mousemove --window "$WID" 150 9 \
    mousemove --window "$WID" 335 15 mouseup 1
sleep 0.2
xdotool key m
xdotool mousemove --window "$WID" 170 130
is "a move armed" "$cross"
xdotool mousemove --window "$WID" 400 130
is "a move armed, over the panel" "$plain"
xdotool mousemove --window "$WID" 170 130
is "a move armed, back over the map" "$cross"

# The click: the mark's middle, white, on the cell (160, 120) for about half
# a second, under the fog too; then gone.
xdotool click 1
is "the move given" "$plain"
# Each look holds the game still, so that a slow screenshot costs the mark at
# most the one tick that the held-up timer events merge into.
look() {
    kill -STOP "$GAME_PID"
    shot "$1"
    kill -CONT "$GAME_PID"
}
marked() { look mark; [ "$(pixels mark 169,129 170,130)" = "$(printf 'ffffff\nffffff')" ]; }
unmarked() { look after; [ "$(pixels after 169,129)" != ffffff ]; }
wait_for marked 2 || fail "no mark on the cell ordered"
wait_for unmarked 5 || fail "the mark is still there 5 s later"

xdotool key a
is "an attack armed" "$hand"
# A press over the panel gives no order; its release ends the mode.
xdotool mousemove --window "$WID" 400 200 click 1
xdotool mousemove --window "$WID" 200 200
is "the attack's click went nowhere" "$plain"
xdotool key m
is "a move armed again" "$cross"
xdotool key a
is "an attack armed over the move" "$hand"
kill "$GAME_PID"; wait "$GAME_PID" 2>/dev/null; GAME_PID=

# Without --assist nothing of it.
start_game
xdotool mousemove --window "$WID" 2 3 mousedown 1 mousemove --window "$WID" 335 15 mouseup 1
sleep 0.2
xdotool key m
xdotool mousemove --window "$WID" 170 130
sleep 0.3
[ "$(pointer)" = "$plain" ] || fail "without --assist the pointer changed: $(pointer)"
xdotool click 1
sleep 0.15
shot plainmark
[ "$(pixels plainmark 169,129)" != ffffff ] || fail "without --assist a mark showed"
echo "ok: plain $plain, move $cross, attack $hand"
