#!/usr/bin/env bash
# A recording played back in the real window with --replay: the player's
# mouse and keys count for nothing while it plays, every hash of it holds,
# and the picture after its last tick is, pixel for pixel, the runner's
# frame at the same point, at scale 1 and at scale 3. The recording is one
# made by record.sh.
. "$(dirname "$0")/lib.sh"
need xdotool import convert od md5sum
rec="$(cd "$(dirname "$0")/../recordings" && pwd)/window.txt"
ticks=$(awk '/^tick/ {n += $2} END {print n}' "$rec")
start_x 1700x1100  # room for the window at scale 3
xdotool mousemove 799 599  # the pointer off the window until the test moves it

# The game's stdout comes through a pipe, read the moment it speaks.
mkfifo "$WORK/said"
exec 5<>"$WORK/said"
GAME_OUT="$WORK/said" start_game --replay "$rec"

# The player's input, early in the replay: none of it may count.
xdotool mousemove --window "$WID" 10 10 mousedown 1 mousemove --window "$WID" 300 300 mouseup 1
xdotool key o
xdotool mousemove --window "$WID" 170 300 click 1
xdotool mousemove 799 599

IFS= read -r -t 10 line <&5 || fail "the game said nothing as the replay started"
[[ "$line" == "korvane: the replay's keys: "* ]] || fail "the game said first: $line"
IFS= read -r -t 60 line <&5 || fail "the replay did not end within a minute"
kill -STOP "$GAME_PID"
shot last
expected="korvane: the replay is over after tick $ticks; the game is live"
[ "$line" = "$expected" ] || fail "the game said: $line"
[ -s "$WORK/game.err" ] && fail "stderr: $(cat "$WORK/game.err")"
[ "$(convert "$WORK/last.png" -format '%wx%h' info:)" = 530x340 ] || fail "the screenshot is not the client area"

# The runner's frames after the recording's last tick and a few more (the
# game goes on live once the replay is over, so the screenshot may be of a
# tick later on a busy machine).
{
    cat "$rec"
    echo "frame $WORK/f0.png"
    for ((j = 1; j <= 40; j++)); do echo tick; echo "frame $WORK/f$j.png"; done
} >"$WORK/frames.txt"
"$KORVANE_HEADLESS" "$WORK/frames.txt" >/dev/null 2>"$WORK/runner.err" || fail "the runner: $(cat "$WORK/runner.err")"
rgb() { convert "$1" -alpha off -depth 8 rgb:- | md5sum | cut -d' ' -f1; }
# match SHOT: which of the runner's frames the screenshot is (at scale 1).
match() {
    local want j
    want=$(rgb "$1")
    for ((j = 0; j <= 40; j++)); do
        if [ "$(rgb "$WORK/f$j.png")" = "$want" ]; then
            echo "$j"
            return 0
        fi
    done
    return 1
}
j=$(match "$WORK/last.png") ||
    fail "the window's picture is none of the runner's frames after tick $ticks and the 40 ticks after it"
echo "ok: the window after tick $((ticks + j)) is the runner's frame of that tick ($j after the replay's last)"

# Again at --scale 3, where only the parts that changed are enlarged at each
# tick: every 3 x 3 square of the window is one pixel of the frame.
kill "$GAME_PID" && kill -CONT "$GAME_PID" && wait "$GAME_PID" 2>/dev/null  # stopped for the shot
GAME_PID=
GAME_OUT="$WORK/said" start_game --replay "$rec" --scale 3
IFS= read -r -t 10 line <&5 || fail "the game said nothing as the replay started at scale 3"
IFS= read -r -t 60 line <&5 || fail "the replay did not end within a minute at scale 3"
kill -STOP "$GAME_PID"
shot last3
[ "$(convert "$WORK/last3.png" -format '%wx%h' info:)" = 1590x1020 ] || fail "the screenshot at scale 3 is not the client area"
convert "$WORK/last3.png" -alpha off -sample 530x340 "$WORK/small3.png"
convert "$WORK/small3.png" -sample 1590x1020 "$WORK/again3.png"
d=$(compare -metric AE "$WORK/last3.png" "$WORK/again3.png" null: 2>&1 | awk '{print $1}')
[ "$d" = 0 ] || fail "$d pixels of the window at scale 3 differ from the rest of their 3 x 3 square"
j=$(match "$WORK/small3.png") ||
    fail "the window's picture at scale 3 is none of the runner's frames after tick $ticks and the 40 ticks after it"
echo "ok: at scale 3 the window after tick $((ticks + j)) is the runner's frame of that tick, enlarged"
