#!/usr/bin/env bash
# The two ways the window shows its picture, each exactly the runner's
# picture: from shared memory that the X server reads itself (enlarged by the
# server at a larger scale), and, on a server without shared memory or
# without the rendering extension, through the window's surface. Which way
# was taken shows in the shared memory the game made: two pictures of
# 530 x 340 words, or the window's surface of its own size, or none.
. "$(dirname "$0")/lib.sh"
need xdotool import convert compare ipcs
frame first 1

# The sizes of the shared-memory segments the game made, sorted, on one line.
segments() {
    local ids
    ids=$(ipcs -m -p | awk -v p="$GAME_PID" '$3 == p {print $1}')
    [ -n "$ids" ] || { echo none; return; }
    ipcs -m | awk -v ids=" $(echo $ids) " 'index(ids, " " $2 " ") {print $5}' | sort -n | tr '\n' ' ' | sed 's/ $//'
}

# leg SCALE WANT [SERVER OPTIONS]: WANT is what segments() says.
leg() {
    local n=$1 want=$2
    shift 2
    start_x 1800x1100 "$@"
    start_game --scale "$n"
    wait_for "shot open; [ \"\$(pixels open $((500 * n)),$((330 * n)))\" = 804000 ]" 5 ||
        fail "scale $n${*:+ ($*)}: no panel after the first ticks"
    kill -STOP "$GAME_PID"
    shot open
    local got d
    got=$(segments)
    d=$(differ open first "$n")
    kill -CONT "$GAME_PID"
    [ "$got" = "$want" ] || fail "scale $n${*:+ ($*)}: shared memory of $got bytes, not $want"
    [ "$d" = 0 ] || fail "scale $n${*:+ ($*)}: $d pixels of the window differ from the runner's first picture"
    # And after an expose (the window covered and uncovered), all of it again.
    xdotool windowunmap --sync "$WID" windowmap --sync "$WID"
    sleep 0.3
    kill -STOP "$GAME_PID"
    shot exposed
    d=$(differ exposed first "$n")
    kill -CONT "$GAME_PID"
    [ "$d" = 0 ] || fail "scale $n${*:+ ($*)}: after an expose $d pixels differ"
    echo "scale $n${*:+ ($*)}: shared memory $got, the runner's picture"
    kill "$GAME_PID" && wait "$GAME_PID"
    GAME_PID=
    kill "$XVFB_PID" && wait "$XVFB_PID" 2>/dev/null
    XVFB_PID=
}

leg 1 "720800 720800"
leg 3 "720800 720800"
leg 1 none -extension MIT-SHM
leg 2 "2883200" -extension RENDER
echo "ok"
