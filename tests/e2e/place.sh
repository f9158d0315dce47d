#!/usr/bin/env bash
# Where the window opens on a 1920 x 1080 screen. At scale 1 at (203, 111),
# as always. At a larger scale that fits, all of it on the screen, and under
# a window manager all of it, frame included, in the work area. A scale too
# large for the screen is still what the window gets, told in one line on
# stderr.
. "$(dirname "$0")/lib.sh"
need xdotool xwininfo xprop
start_x 1920x1080

# The window, and with WM its frame, lies within X Y W H.
inside() {
    local ax=$1 ay=$2 aw=$3 ah=$4 x y w h l r t b
    read -r x y <<<"$(window_position)"
    read -r w h <<<"$(client_size)"
    read -r l r t b <<<"$(frame_extents)"
    [ $((x - l)) -ge "$ax" ] && [ $((y - t)) -ge "$ay" ] &&
        [ $((x + w + r)) -le $((ax + aw)) ] && [ $((y + h + b)) -le $((ay + ah)) ]
}

stop_game() {
    kill "$GAME_PID"
    wait "$GAME_PID" 2>/dev/null
    GAME_PID=
}

for wm in none openbox; do
    if [ "$wm" = openbox ]; then
        start_wm
        area=$(work_area)
    else
        area="0 0 1920 1080"
    fi
    for args in "--scale 2" "--scale 3" "--scale auto"; do
        start_game $args
        # Once framed it may move once, within a second; then it stays.
        wait_for 'inside $area' 3 && sleep 1.2 && inside $area ||
            fail "($wm) $args: the window at $(window_position), $(client_size), frame $(frame_extents), is not within $area"
        [ -s "$WORK/game.err" ] && fail "($wm) $args: stderr: $(cat "$WORK/game.err")"
        echo "($wm) $args: at $(window_position), $(client_size), frame $(frame_extents), within $area"
        stop_game
    done
    # At scale 1 nothing moves; under a window manager its frame is there.
    start_game
    read -r l r t b <<<"$(frame_extents)"
    read -r x y <<<"$(window_position)"
    [ "$((x - l)) $((y - t))" = "203 111" ] || fail "($wm) scale 1: the window at $x $y, frame $l $r $t $b, not at 203 111"
    stop_game
    # 2120 x 1360 cannot be on this screen: the window is that size anyway,
    # and stderr says so in one line.
    start_game --scale 4
    [ "$(client_size)" = "2120 1360" ] || fail "($wm) --scale 4: client area $(client_size), not 2120 1360"
    wait_for '[ -s "$WORK/game.err" ]' 2 || fail "($wm) --scale 4: nothing said on stderr"
    [ "$(wc -l <"$WORK/game.err")" = 1 ] || fail "($wm) --scale 4: stderr is not one line: $(cat "$WORK/game.err")"
    grep -q '^korvane: ' "$WORK/game.err" || fail "($wm) --scale 4: stderr: $(cat "$WORK/game.err")"
    echo "($wm) --scale 4: $(cat "$WORK/game.err")"
    stop_game
done
echo "ok"
