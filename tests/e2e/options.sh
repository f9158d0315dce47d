#!/usr/bin/env bash
# The game's command line, all of it settled before a window could open, so
# no display is needed: --help and --version, an unknown option, a recording
# that would write over a file, a replay with a bad line; and a recording
# made for a game whose display then cannot be opened is not left behind.
. "$(dirname "$0")/lib.sh"
export -n DISPLAY WAYLAND_DISPLAY SDL_VIDEODRIVER
unset DISPLAY WAYLAND_DISPLAY SDL_VIDEODRIVER

run() {
    timeout 10 "$KORVANE" "$@" >"$WORK/out" 2>"$WORK/err"
    status=$?
}
one_line() { [ "$(wc -l <"$WORK/err")" -eq 1 ] || fail "$1: stderr is not one line: $(cat "$WORK/err")"; }

run --help
[ "$status" -eq 0 ] && [ ! -s "$WORK/err" ] || fail "--help: status $status, stderr $(cat "$WORK/err")"
head -n 1 "$WORK/out" | grep -q '^usage: korvane ' || fail "--help: $(head -n 1 "$WORK/out")"
grep -q -- '--record FILE' "$WORK/out" && grep -q -- '--replay FILE' "$WORK/out" || fail "--help names not every option"

run --version
[ "$status" -eq 0 ] && grep -Eqx 'korvane [0-9]+(\.[0-9]+)*' "$WORK/out" || fail "--version: $status $(cat "$WORK/out")"

run --fullscreen
[ "$status" -eq 2 ] || fail "an unknown option: status $status"
one_line "an unknown option"
grep -q "^korvane: unknown option '--fullscreen'" "$WORK/err" || fail "an unknown option: $(cat "$WORK/err")"

echo precious >"$WORK/old.txt"
run --record "$WORK/old.txt"
[ "$status" -eq 1 ] || fail "a recording over a file: status $status"
one_line "a recording over a file"
[ "$(cat "$WORK/old.txt")" = precious ] || fail "the file was written over"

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
