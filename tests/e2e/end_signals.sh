#!/usr/bin/env bash
# SIGTERM, SIGINT and SIGHUP end the game within a second at every moment,
# also where it waits on others:
# - reading a replay from a pipe whose writer wrote two lines and stays
#   open (and from /dev/stdin, so that Ctrl-C works there): status 0, and
#   no recording made;
# - making its window under a window manager that does not map it (openbox
#   stopped): status 0, and the recording made for the game removed, as
#   when the window never opened (also one named by the game in DIR with
#   --record DIR/);
# and a game killed while the X server attaches its shared memory leaves
# no segment behind.
. "$(dirname "$0")/lib.sh"
need xdotool ipcs
start_x

# ended HOW: sends the signal HOW to the game, waits up to 5 s for it to go,
# and sets TOOK (ms) and STATUS.
ended() {
    local start
    start=$(date +%s%N)
    kill -"$1" "$GAME_PID"
    wait_for gone 5 || fail "$2: the game still runs 5 s after SIG$1"
    TOOK=$(( ($(date +%s%N) - start) / 1000000 ))
    wait "$GAME_PID"
    STATUS=$?
    GAME_PID=
    [ "$TOOK" -le 1000 ] || fail "$2: SIG$1 took $TOOK ms"
    [ "$STATUS" -eq 0 ] || fail "$2: exit status $STATUS after SIG$1"
    [ -e "$WORK/rec.txt" ] && fail "$2: a recording was left: $(cat "$WORK/rec.txt")"
    echo "$2: SIG$1 ended the game in $TOOK ms, status 0, no recording left"
}

# A writer that wrote two lines and keeps the pipe open for 20 s more.
WRITER_PID=
trap '[ -n "$WRITER_PID" ] && kill "$WRITER_PID" 2>/dev/null; [ -n "$WM_PID" ] && kill -CONT "$WM_PID" 2>/dev/null; cleanup' EXIT
mkfifo "$WORK/replay"
for sig in TERM INT; do
    (printf 'tick\nkey s\n'; exec sleep 20) >"$WORK/replay" &
    WRITER_PID=$!
    "$KORVANE" --replay "$WORK/replay" --record "$WORK/rec.txt" >/dev/null 2>"$WORK/game.err" &
    GAME_PID=$!
    sleep 1
    ended "$sig" "a replay from a pipe that stays open"
    kill "$WRITER_PID" 2>/dev/null; wait "$WRITER_PID" 2>/dev/null; WRITER_PID=
done
(echo "$BASHPID" >"$WORK/writer"; printf 'tick\nkey s\n'; exec sleep 20) 2>/dev/null |
    { "$KORVANE" --replay /dev/stdin --record "$WORK/rec.txt" >/dev/null 2>"$WORK/game.err" &
      echo $! >"$WORK/pid"; wait $!; echo $? >"$WORK/status"; } &
wait_for '[ -s "$WORK/writer" ]' 5 || fail "the writer to /dev/stdin did not start"
WRITER_PID=$(cat "$WORK/writer")
wait_for '[ -s "$WORK/pid" ]' 5 || fail "the game on /dev/stdin did not start"
GAME_PID=$(cat "$WORK/pid")
sleep 1
# The shell's children are not ours to wait for here: gone is enough.
start=$(date +%s%N)
kill -INT "$GAME_PID"
wait_for '! kill -0 "$GAME_PID" 2>/dev/null' 5 || fail "--replay /dev/stdin: the game still runs 5 s after SIGINT"
TOOK=$(( ($(date +%s%N) - start) / 1000000 ))
GAME_PID=
[ "$TOOK" -le 1000 ] || fail "--replay /dev/stdin: SIGINT took $TOOK ms"
wait_for '[ -s "$WORK/status" ]' 5 || fail "--replay /dev/stdin: no exit status"
[ "$(cat "$WORK/status")" -eq 0 ] || fail "--replay /dev/stdin: exit status $(cat "$WORK/status") after SIGINT"
[ -e "$WORK/rec.txt" ] && fail "--replay /dev/stdin: a recording was left"
echo "--replay /dev/stdin: SIGINT ended the game in $TOOK ms, status 0, no recording left"
kill "$WRITER_PID" 2>/dev/null; WRITER_PID=

# The window manager stopped before the game starts: its window is never
# mapped.
start_wm
kill -STOP "$WM_PID"
for sig in TERM INT HUP; do
    "$KORVANE" --record "$WORK/rec.txt" >/dev/null 2>"$WORK/game.err" &
    GAME_PID=$!
    sleep 2
    [ -e "$WORK/rec.txt" ] || fail "the game made no recording before its window"
    [ -z "$(xdotool search --onlyvisible --pid "$GAME_PID" 2>/dev/null)" ] || fail "the window was mapped"
    ended "$sig" "a window never mapped"
    [ -s "$WORK/game.err" ] && fail "stderr: $(cat "$WORK/game.err")"
done
# The same with --record DIR/: the file named for the game there goes too.
mkdir "$WORK/recs"
"$KORVANE" --record "$WORK/recs/" >/dev/null 2>"$WORK/game.err" &
GAME_PID=$!
sleep 2
[ -n "$(ls -A "$WORK/recs")" ] || fail "--record DIR/: the game made no recording before its window"
ended TERM "--record DIR/, a window never mapped"
[ -z "$(ls -A "$WORK/recs")" ] || fail "--record DIR/: a recording was left: $(ls -A "$WORK/recs")"
kill -CONT "$WM_PID"

# Killed inside the attach of its shared memory (after the window is
# mapped and the segment made): no segment of the game's is left.
[ -n "${KORVANE_KILL_IN_SHM_ATTACH:-}" ] || fail "KORVANE_KILL_IN_SHM_ATTACH is not set"
LD_PRELOAD="$KORVANE_KILL_IN_SHM_ATTACH" "$KORVANE" >/dev/null 2>"$WORK/game.err" &
GAME_PID=$!
wait "$GAME_PID"
status=$?
pid=$GAME_PID GAME_PID=
[ "$status" -eq 137 ] || fail "killed in the attach: exit status $status, not 137 (SIGKILL)"
left=$(ipcs -m -p | awk -v pid="$pid" '$3 == pid')
[ -z "$left" ] || fail "killed in the attach, the game left its segment: $(ipcs -m | awk -v id="$(echo "$left" | awk '{print $1; exit}')" '$2 == id')"
echo "killed in the attach of its shared memory: no segment of pid $pid left"
echo "ok"
