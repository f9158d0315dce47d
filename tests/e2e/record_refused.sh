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
one_line() { [ "$(wc -l <"$WORK/err")" -eq 1 ] || fail "$1: stderr is not one line: $(cat "$WORK/err")"; }

echo precious >"$WORK/old.txt"
run --record "$WORK/old.txt"
[ "$status" -eq 1 ] || fail "a recording over a file: status $status"
one_line "a recording over a file"
grep -q "^korvane: .*old.txt exists already" "$WORK/err" || fail "a recording over a file: $(cat "$WORK/err")"
[ "$(cat "$WORK/old.txt")" = precious ] || fail "the file was written over"

run --record "$WORK/no/such/dir/new.txt"
[ "$status" -eq 1 ] || fail "a recording that cannot be made: status $status"
one_line "a recording that cannot be made"

run --record
[ "$status" -eq 2 ] || fail "--record without a FILE: status $status"
one_line "--record without a FILE"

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
