#!/usr/bin/env bash
# --record and --replay are settled before a window could open, so no
# display is needed: a recording that would write over a file is refused,
# a replay with a bad line too (and then no recording is made), and a
# recording made for a game whose display cannot be opened is not left
# behind.
. "$(dirname "$0")/lib.sh"
export -n DISPLAY WAYLAND_DISPLAY SDL_VIDEODRIVER
unset DISPLAY WAYLAND_DISPLAY SDL_VIDEODRIVER

run() {
    timeout 10 "$KORVANE" "$@" >"$WORK/out" 2>"$WORK/err"
    status=$?
}

echo precious >"$WORK/old.txt"
run --record "$WORK/old.txt"
refused "a recording over a file" "$status" 1 '^korvane: ".*old.txt" exists already'
[ "$(cat "$WORK/old.txt")" = precious ] || fail "the file was written over"

run --record "$WORK/no/such/dir/new.txt"
refused "a recording that cannot be made" "$status" 1 '^korvane: '

run --record
refused "--record without a FILE" "$status" 2 '^korvane: '

printf 'tick 3\nbogus\n' >"$WORK/bad.txt"
run --replay "$WORK/bad.txt" --record "$WORK/new.txt"
[ "$status" -eq 2 ] || fail "a bad replay: status $status"
[ "$(cat "$WORK/err")" = "line 2: unknown command 'bogus'" ] || fail "a bad replay: $(cat "$WORK/err")"
[ -e "$WORK/new.txt" ] && fail "a bad replay left a recording behind"

run --record "$WORK/new.txt"
[ "$status" -eq 1 ] || fail "no display: status $status"
grep -q '^korvane: cannot open the display' "$WORK/err" || fail "no display: $(cat "$WORK/err")"
[ -e "$WORK/new.txt" ] && fail "a game that never started left its recording behind"
[ -s "$WORK/out" ] && fail "stdout: $(cat "$WORK/out")"
echo "ok"
