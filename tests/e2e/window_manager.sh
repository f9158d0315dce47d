#!/usr/bin/env bash
# The window under a real window manager (openbox) and a storm of what one
# lets other clients do to it. The game lives through all of it, says
# nothing on stderr, and a SIGTERM then ends it at once with status 0:
# - resizes to sizes above and below its own, 30 and 60 a second (the
#   window system gives the window a new surface for each; whatever the
#   game sends of its picture must lie inside the surface of the moment);
#   first without a window manager, then under openbox, at scale 1 and 2;
# - the window unmapped and mapped again every 2 ms (openbox frames it and
#   takes the frame away each time; requests about a frame that has just
#   gone fail, and must not end the game).
#   KORVANE_STORM_SECONDS=S makes each storm S seconds long (default 5; the
#   unmaps take about twice as long).
. "$(dirname "$0")/lib.sh"
need xdotool xwininfo
start_x 1600x1200  # room for the window at scale 2
secs=${KORVANE_STORM_SECONDS:-5}

alive() {
    kill -0 "$GAME_PID" 2>/dev/null && ! gone ||
        fail "$1: the game died: $(cat "$WORK/game.err")"
}

# resizes RATE: a storm of $secs seconds at RATE resizes a second, from one
# xdotool that sleeps between them; SENT is how many, RATE_HAD the rate it
# kept.
resizes() {
    local rate=$1 i start took
    for ((i = 0; i < secs * rate; i++)); do
        echo "windowsize $WID $((60 + i * 37 % 420)) $((60 + i * 53 % 300))"
        echo "sleep $(awk "BEGIN {print 1 / $rate}")"
    done >"$WORK/storm.xdo"
    start=$(date +%s%N)
    xdotool - <"$WORK/storm.xdo" >/dev/null 2>&1
    took=$(( ($(date +%s%N) - start) / 1000000 ))
    alive "$rate resizes a second"
    SENT=$((secs * rate))
    RATE_HAD=$(awk "BEGIN {printf \"%.0f\", $SENT * 1000 / $took}")
}

# The game ends as asked, and the window of the moment was the 530 x 340 it
# keeps coming back to (each pixel SCALE times larger).
finish() {
    local want="$((530 * ${2:-1})) $((340 * ${2:-1}))"
    wait_for '[ "$(client_size)" = "$want" ]' 2 || fail "$1: the client area stays $(client_size)"
    end_game TERM
    [ "$TOOK" -le 1000 ] || fail "$1: SIGTERM took $TOOK ms"
    [ "$STATUS" -eq 0 ] || fail "$1: exit status $STATUS after SIGTERM"
    [ -s "$WORK/game.err" ] && fail "$1: stderr: $(cat "$WORK/game.err")"
    echo "$1: survived; SIGTERM ended it in $TOOK ms"
}

start_game
resizes 60
finish "no window manager, $SENT resizes at 60 a second ($RATE_HAD kept)"

start_wm
for args in "30 1" "60 1" "30 2"; do
    set -- $args
    start_game --scale "$2"
    resizes "$1"
    finish "openbox, scale $2: $SENT resizes at $1 a second ($RATE_HAD kept)" "$2"
done

start_game
# From one xdotool, a few milliseconds apart: time enough for openbox to
# frame the window each time, and for the game to hear of the frame.
for ((i = 0; i < 400 * secs; i++)); do
    echo "windowunmap $WID"; echo "sleep 0.002"; echo "windowmap $WID"; echo "sleep 0.002"
done >"$WORK/maps.xdo"
start=$(date +%s%N)
timeout "$((secs * 3 + 5))" xdotool - <"$WORK/maps.xdo" >/dev/null 2>&1
took=$(( ($(date +%s%N) - start) / 1000000 ))
n=$((400 * secs))
alive "unmapped and mapped $n times"
xdotool windowmap "$WID" 2>/dev/null
xdotool windowsize "$WID" 400 300
finish "openbox: $n times unmapped and mapped in $took ms"
echo "ok"
