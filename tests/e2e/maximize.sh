#!/usr/bin/env bash
# Under a real window manager (openbox), the window that was maximized, made
# fullscreen, or maximized in one direction only comes back to its client
# area at the next ticks, whole and painted; and the game goes on.
. "$(dirname "$0")/lib.sh"
need wmctrl xwininfo xprop import convert
start_x 1920x1080
start_wm

# The window's state as the window manager keeps it, one word a line.
wm_state() { xprop -id "$WID" _NET_WM_STATE | sed 's/.*=//; s/_NET_WM_STATE_//g; s/,/\n/g' | tr -d ' '; }

for scale in 1 2; do
    w=$((530 * scale)) h=$((340 * scale))
    start_game --scale "$scale"
    [ "$(client_size)" = "$w $h" ] || fail "(scale $scale) opened with a client area of $(client_size)"
    for how in maximized_vert,maximized_horz fullscreen maximized_vert maximized_horz; do
        # Held still while the window manager does it, so the change is
        # seen for sure before the ticks undo it.
        kill -STOP "$GAME_PID"
        wmctrl -ir "$WID" -b add,"$how"
        wait_for '[ "$(client_size)" != "$w $h" ]' 5 || { kill -CONT "$GAME_PID"; fail "(scale $scale) $how did not change the window"; }
        kill -CONT "$GAME_PID"
        wait_for '[ "$(client_size)" = "$w $h" ]' 3 ||
            fail "(scale $scale) after $how the client area stays $(client_size) ($(wm_state | tr '\n' ' '))"
        # Painted to its edges: the panel's ground down the last column and
        # along the bottom row, as every picture has it.
        edges="1x${h}+$((w - 1))+0 $((189 * scale))x1+$((341 * scale))+$((h - 1))"
        wait_for 'shot back; [ "$(colours back ${edges% *}) $(colours back ${edges#* })" = "804000 804000" ]' 3 ||
            fail "(scale $scale) after $how the panel's edges show $(colours back ${edges% *}) / $(colours back ${edges#* })"
        wm_state | grep -q -x -e MAXIMIZED_VERT -e MAXIMIZED_HORZ -e FULLSCREEN &&
            fail "(scale $scale) after $how the window manager still has it as $(wm_state | tr '\n' ' ')"
        echo "scale $scale, $how: back to $(client_size)"
    done
    kill -0 "$GAME_PID" || fail "the game has ended"
    kill "$GAME_PID"
    wait "$GAME_PID" 2>/dev/null
    GAME_PID=
done
echo "ok"
