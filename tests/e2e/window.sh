#!/usr/bin/env bash
# The window as the desktop sees it: the exact caption (in both properties), the place it opens
# at, the 530 x 340 client area, and that area coming back after a client
# has resized the window, whether smaller or larger.
. "$(dirname "$0")/lib.sh"
need xdotool xwininfo xprop
start_x
start_game

caption=$(LC_ALL=C.UTF-8 xprop -id "$WID" -notype _NET_WM_NAME)
[ "$caption" = '_NET_WM_NAME = "Trelmo Korvane (nedokončeno)"' ] || fail "caption: $caption"
# The old property too, for a window manager that reads only it: the same
# text, in a type that can hold it (not Latin-1, which has no "č").
old=$(LC_ALL=C.UTF-8 xprop -id "$WID" WM_NAME)
[ "$old" = 'WM_NAME(COMPOUND_TEXT) = "Trelmo Korvane (nedokončeno)"' ] || fail "WM_NAME: $old"
xprop -id "$WID" WM_CLASS | grep -q '"korvane", "korvane"' || fail "window class: $(xprop -id "$WID" WM_CLASS)"

[ "$(window_position)" = "203 111" ] || fail "opened at $(window_position), not 203 111"
[ "$(client_size)" = "530 340" ] || fail "client area $(client_size), not 530 340"

# The game is held still while the size is changed, so the changed size is
# seen for sure before the ticks put it back.
for size in "300 200" "700 500" "530 100" "100 340"; do
    kill -STOP "$GAME_PID"
    xdotool windowsize "$WID" $size
    [ "$(client_size)" = "$size" ] || { kill -CONT "$GAME_PID"; fail "the resize to $size did not happen"; }
    kill -CONT "$GAME_PID"
    wait_for '[ "$(client_size)" = "530 340" ]' 2 || fail "after a resize to $size the client area stays $(client_size)"
done

kill -0 "$GAME_PID" || fail "the game has ended"
echo "ok"
