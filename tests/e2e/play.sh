#!/usr/bin/env bash
# ./play.sh hands its options to the game: `./play.sh --assist --scale 2`
# opens the window at 1060 x 680 with the assisted mode's pointer (a
# crosshair over the map while `m` waits for its click). KORVANE_BUILD
# points it at the game under test, so nothing is installed or built here.
. "$(dirname "$0")/lib.sh"
need xdotool xwininfo
[ -n "${KORVANE_CURSOR_IMAGE:-}" ] || fail "KORVANE_CURSOR_IMAGE is not set"
play=$(cd "$(dirname "$0")/../.." && pwd)/play.sh
start_x
xdotool mousemove 700 500
cross=$("$KORVANE_CURSOR_IMAGE" --font 130)  # XC_tcross
sleep 0.2
[ "$cross" != "$("$KORVANE_CURSOR_IMAGE")" ] || fail "the crosshair cannot be told from the plain pointer"

export KORVANE_BUILD
KORVANE_BUILD=$(dirname "$KORVANE")
KORVANE=$play start_game --assist --scale 2
[ "$(client_size)" = "1060 680" ] || fail "client area $(client_size), not 1060 680"
# The top row selected by a drag at doubled coordinates, then `m` over the map.
xdotool mousemove --window "$WID" 4 6 mousedown 1 mousemove --window "$WID" 300 18 \
    mousemove --window "$WID" 670 30 mouseup 1
sleep 0.2
xdotool key m
xdotool mousemove --window "$WID" 340 260
wait_for '[ "$("$KORVANE_CURSOR_IMAGE")" = "$cross" ]' 3 ||
    fail "no crosshair while the move waits: --assist did not reach the game"
end_game TERM
[ "$STATUS" -eq 0 ] || fail "exit status $STATUS after SIGTERM"

# Without options it is the plain game, as before.
KORVANE=$play start_game
[ "$(client_size)" = "530 340" ] || fail "./play.sh alone: client area $(client_size), not 530 340"
echo "ok"
