#!/usr/bin/env bash
# A recording played back in the real window with --replay: the player's
# mouse and keys count for nothing while it plays, every hash of it holds,
# it waits at its end, and the picture there is, pixel for pixel, the
# runner's frame after its last tick (the replay's box aside), at scale 1
# and at scale 3. The recording is one made by record.sh.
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
expected="korvane: the replay is at its end after tick $ticks; Return plays on"
[ "$line" = "$expected" ] || fail "the game said: $line"
[ -s "$WORK/game.err" ] && fail "stderr: $(cat "$WORK/game.err")"
[ "$(convert "$WORK/last.png" -format '%wx%h' info:)" = 530x340 ] || fail "the screenshot is not the client area"

# The runner's frame after the recording's last tick: the window waits
# there, its replay's box (x 341..529, y 224..339) over the panel.
{ cat "$rec"; echo "frame $WORK/f0.png"; } >"$WORK/frames.txt"
"$KORVANE_HEADLESS" "$WORK/frames.txt" >/dev/null 2>"$WORK/runner.err" || fail "the runner: $(cat "$WORK/runner.err")"
rgb() { convert "$1" -alpha off -fill black -draw "rectangle 341,224 529,339" -depth 8 rgb:- | md5sum | cut -d' ' -f1; }
match() { [ "$(rgb "$1")" = "$(rgb "$WORK/f0.png")" ]; }
match "$WORK/last.png" || fail "the window's picture at the end is not the runner's frame after tick $ticks"
echo "ok: the window waits at tick $ticks, the runner's frame of that tick"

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
match "$WORK/small3.png" || fail "the window's picture at scale 3 at the end is not the runner's frame after tick $ticks"
echo "ok: at scale 3 the window at tick $ticks is the runner's frame of that tick, enlarged"
