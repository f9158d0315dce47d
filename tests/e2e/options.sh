#!/usr/bin/env bash
# The command line, before any display is opened: --help and --version print
# on stdout and end with status 0; a mistake is one line on stderr and
# status 2. None of them needs a display.
. "$(dirname "$0")/lib.sh"
export -n DISPLAY WAYLAND_DISPLAY

run() { timeout 10 env -u DISPLAY -u WAYLAND_DISPLAY "$KORVANE" "$@" >"$WORK/out" 2>"$WORK/err"; }

run --help
[ $? -eq 0 ] || fail "--help: exit status not 0"
grep -q '^usage: korvane ' "$WORK/out" || fail "--help: stdout: $(cat "$WORK/out")"
grep -q -- '--scale N' "$WORK/out" || fail "--help does not tell of --scale"
[ -s "$WORK/err" ] && fail "--help: stderr: $(cat "$WORK/err")"

run --version
[ $? -eq 0 ] || fail "--version: exit status not 0"
grep -q '^korvane [0-9]' "$WORK/out" || fail "--version: stdout: $(cat "$WORK/out")"
[ "$(wc -l <"$WORK/out")" -eq 1 ] || fail "--version: not one line"

# A full stdout is a failure, not a silent success.
if [ -w /dev/full ]; then
    timeout 10 "$KORVANE" --help >/dev/full 2>"$WORK/err"
    [ $? -eq 1 ] || fail "--help into a full stdout: exit status not 1"
    [ "$(cat "$WORK/err")" = "korvane: cannot write the output" ] || fail "--help into a full stdout: stderr: $(cat "$WORK/err")"
fi

for args in "--fullscreen" "--scale 0" "--scale 9" "--scale" "--scale two" "extra" "--scale 2 --scale 3"; do
    read -r -a a <<<"$args"
    run "${a[@]}"
    refused "$args" $? 2 '^korvane: '
done
echo "ok"
