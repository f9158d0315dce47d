# Shared by the end-to-end tests: a private X server, the game in it, and a
# few looks at its window. Sourced by each test; everything a test starts is
# ended by the trap when it leaves, however it leaves.
#
# There is no window manager on the server unless a test starts one
# (start_wm). The game's own part needs none: the caption and the protocols
# are properties on its window, a client's resize reaches the window directly,
# the pointer gives the focus, and the close a window manager would send is
# sent here by korvane-wm-close, the same WM_DELETE_WINDOW client message.
# What a window manager adds (a frame, a work area, maximizing) is tested
# under openbox.
#
# The tests are told where the programs are by the environment:
#   KORVANE           the game
#   KORVANE_WM_CLOSE  the helper that sends WM_DELETE_WINDOW
#   KORVANE_HEADLESS  the runner, for the pictures the window should show
set -uo pipefail

SKIP=77

# A test that cannot run here (a tool missing) says why and is counted as
# skipped; in CI (CI=true) nothing may be skipped, so it fails instead.
#   skip REASON
skip() {
    if [ "${CI:-}" = true ]; then
        echo "FAIL: $* (CI=true: nothing is skipped)" >&2
        exit 1
    fi
    echo "SKIP: $*"
    exit $SKIP
}
WORK=$(mktemp -d "${TMPDIR:-/tmp}/korvane-e2e.XXXXXX")
XVFB_PID=
WM_PID=
GAME_PID=
WID=

cleanup() {
    local status=$?
    # KORVANE_E2E_KEEP=DIR keeps the screenshots and logs of a failed test.
    if [ "$status" -ne 0 ] && [ -n "${KORVANE_E2E_KEEP:-}" ]; then
        mkdir -p "$KORVANE_E2E_KEEP" && cp -r "$WORK" "$KORVANE_E2E_KEEP/"
    fi
    [ -n "$GAME_PID" ] && kill -9 "$GAME_PID" 2>/dev/null
    [ -n "$WM_PID" ] && kill "$WM_PID" 2>/dev/null && wait "$WM_PID" 2>/dev/null
    [ -n "$XVFB_PID" ] && kill "$XVFB_PID" 2>/dev/null && wait "$XVFB_PID" 2>/dev/null
    rm -rf "$WORK"
}
trap cleanup EXIT
trap 'exit 1' INT TERM HUP

fail() {
    echo "FAIL: $*" >&2
    exit 1
}

# After a run that kept its output in $WORK/out and $WORK/err: it ended with
# status WANT and said one line on stderr that matches PATTERN (grep), and
# nothing on stdout.
#   refused NAME STATUS WANT PATTERN
refused() {
    local name=$1 status=$2 want=$3 pattern=$4
    [ "$status" -eq "$want" ] || fail "$name: exit status $status, not $want"
    [ "$(wc -l <"$WORK/err")" -eq 1 ] || fail "$name: stderr is not one line: $(cat "$WORK/err")"
    grep -q -- "$pattern" "$WORK/err" || fail "$name: stderr: $(cat "$WORK/err")"
    [ -s "$WORK/out" ] && fail "$name: stdout: $(cat "$WORK/out")"
    echo "$name: $(cat "$WORK/err")"
}

need() {
    local tool
    for tool in "$@"; do
        command -v "$tool" >/dev/null || skip "$tool is not installed (scripts/deps.sh test)"
    done
}

# Starts Xvfb on the first free display, with a screen of $1 (default
# 800x600) and the server's further options after it (say -extension
# MIT-SHM, to leave one out), and points DISPLAY at it. It never resets: a reset, when the last
# client leaves, would turn away the next one.
start_x() {
    need Xvfb
    # Emptied here, before the server starts: the redirection below empties
    # it only in the child, which may come after the first look at it, and a
    # second server of the same test would then be taken for the first.
    : >"$WORK/display"
    Xvfb -displayfd 3 -screen 0 "${1:-800x600}x24" -nolisten tcp -noreset "${@:2}" 3>"$WORK/display" 2>"$WORK/xvfb.log" &
    XVFB_PID=$!
    local i n
    for ((i = 0; i < 200; i++)); do
        n=$(grep -m1 -x '[0-9][0-9]*' "$WORK/display" 2>/dev/null)
        if [ -n "$n" ]; then
            export DISPLAY=":$n"
            unset WAYLAND_DISPLAY SDL_VIDEODRIVER
            return 0
        fi
        kill -0 "$XVFB_PID" 2>/dev/null || break
        sleep 0.05
    done
    cat "$WORK/xvfb.log" >&2
    fail "Xvfb did not start"
}

# Starts openbox on the server start_x started, with its stock settings (none
# of the user's), and waits until it manages the screen.
start_wm() {
    need openbox xprop
    mkdir -p "$WORK/config"
    XDG_CONFIG_HOME="$WORK/config" openbox --sm-disable >"$WORK/wm.log" 2>&1 &
    WM_PID=$!
    wait_for 'xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q "window id" && xprop -root _NET_WORKAREA | grep -q =' 10 ||
        { cat "$WORK/wm.log" >&2; fail "openbox did not start"; }
}

# "X Y W H" of the work area the window manager gives the windows.
work_area() {
    xprop -root _NET_WORKAREA | awk -F'[=,]' '{print $2 + 0, $3 + 0, $4 + 0, $5 + 0}'
}

# "LEFT RIGHT TOP BOTTOM" of the frame the window manager put around the
# window (0 0 0 0 without one).
frame_extents() {
    local e
    e=$(xprop -id "$WID" _NET_FRAME_EXTENTS 2>/dev/null | awk -F'[=,]' 'NF == 5 {print $2 + 0, $3 + 0, $4 + 0, $5 + 0}')
    echo "${e:-0 0 0 0}"
}

# Starts the game with the arguments given and waits for its window to be
# mapped; sets GAME_PID, WID. Its stdout goes to $GAME_OUT when that is set.
start_game() {
    "$KORVANE" "$@" >"${GAME_OUT:-$WORK/game.out}" 2>"$WORK/game.err" &
    GAME_PID=$!
    local i
    for ((i = 0; i < 200; i++)); do
        WID=$(xdotool search --onlyvisible --pid "$GAME_PID" 2>/dev/null | head -n1)
        [ -n "$WID" ] && return 0
        kill -0 "$GAME_PID" 2>/dev/null || break
        sleep 0.05
    done
    cat "$WORK/game.err" >&2
    fail "the game's window did not appear"
}

# "W H" of the window, as the X server has it.
client_size() {
    xwininfo -id "$WID" | awk '/^  Width:/ {w = $2} /^  Height:/ {h = $2} END {print w, h}'
}

# "X Y" of the window's top-left corner on the screen.
window_position() {
    xwininfo -id "$WID" | awk '/Absolute upper-left X:/ {x = $4} /Absolute upper-left Y:/ {y = $4} END {print x, y}'
}

# Waits up to $2 seconds (default 5) for the shell condition $1 to hold.
wait_for() {
    local cond=$1 deadline=$(( $(date +%s%N) + ${2:-5} * 1000000000 ))
    while :; do
        eval "$cond" && return 0
        [ "$(date +%s%N)" -lt "$deadline" ] || return 1
        sleep 0.05
    done
}

# shot NAME: a screenshot of the window's client area into $WORK/NAME.png.
shot() {
    import -silent -window "$WID" "png:$WORK/$1.png" || fail "import could not take the screenshot $1"
}

# Colours are written rrggbb: ground 00ff00, fog 000000, panel 804000,
# gold line ffff00, outline of a selected unit 0000ff.

# pixels NAME X,Y ...: the colour of each point, one a line.
pixels() {
    local file="$WORK/$1.png" fmt='' p
    shift
    for p in "$@"; do fmt+="%[hex:p{$p}]\n"; done
    convert "$file" -alpha off -format "$fmt" info: | tr 'A-F' 'a-f'
}

# region NAME WxH+X+Y: the colour of every pixel of the region, rows top
# first, one a line.
region() {
    convert "$WORK/$1.png" -alpha off -crop "$2" +repage -depth 8 rgb:- | od -An -v -tx1 -w3 | tr -d ' '
}

# colours NAME WxH+X+Y: the distinct colours of a region, sorted, on one line.
colours() {
    region "$1" "$2" | sort -u | tr '\n' ' ' | sed 's/ $//'
}

# count NAME WxH+X+Y COLOUR: how many pixels of the region have that colour.
count() {
    region "$1" "$2" | grep -c -x "$3"
}

# plain_cells NAME ROW: how many of the 17 cells of a map row show nothing
# but the ground.
plain_cells() {
    region "$1" "340x20+0+$(($2 * 20))" |
        awk '$1 != "00ff00" { c = int((NR - 1) % 340 / 20); if (!(c in busy)) { busy[c] = 1; n++ } } END { print 17 - n }'
}

# Gone: ended, and only waiting for this script to collect its status.
gone() { [ "$(awk '{print $3}' "/proc/$GAME_PID/stat" 2>/dev/null || echo Z)" = Z ]; }

# end_game HOW: ends the game by SIGTERM, SIGHUP (the signal's name) or
# close (the window manager's), waits up to 5 s for it to go, and sets TOOK
# (ms from the sending to its end) and STATUS; fails when it does not end.
end_game() {
    local start
    start=$(date +%s%N)
    case $1 in
        close) "$KORVANE_WM_CLOSE" "$WID" || fail "could not send WM_DELETE_WINDOW" ;;
        *) kill -"$1" "$GAME_PID" ;;
    esac
    wait_for gone 5 || fail "the game still runs 5 s after the $1"
    TOOK=$(( ($(date +%s%N) - start) / 1000000 ))
    wait "$GAME_PID"
    STATUS=$?
    GAME_PID=
}

# ticks FILE: the timer events a recording has so far.
ticks() { awk '/^tick/ {n += $2} END {print n + 0}' "$1"; }

# frame NAME TICKS: the runner's picture after that many ticks of the opening,
# into $WORK/NAME.png.
frame() {
    [ -n "${KORVANE_HEADLESS:-}" ] || fail "KORVANE_HEADLESS is not set"
    printf 'tick %d\nframe %s\n' "$2" "$WORK/$1.png" | "$KORVANE_HEADLESS" >/dev/null || fail "the runner made no frame"
}

# The part of the opening's picture that changes in its first 160 ticks, 8 s
# (the enemy soldiers come into sight there and the Baraks' defenders turn to
# them); everything else stays as the first tick paints it.
OPENING_MOVES=202x60+40+40

# differ SHOT FRAME SCALE: how many pixels of the screenshot differ from the
# frame enlarged SCALE times pixel for pixel, leaving out OPENING_MOVES.
differ() {
    local n=$3 g=${OPENING_MOVES}
    local w=${g%%x*} rest=${g#*x}
    local h=${rest%%+*} x=${rest#*+}
    x=${x%%+*}
    local y=${g##*+}
    local mask="rectangle $((x * n)),$((y * n)) $(((x + w) * n - 1)),$(((y + h) * n - 1))"
    convert "$WORK/$1.png" -alpha off -fill black -draw "$mask" "$WORK/$1.masked.png"
    convert "$WORK/$2.png" -alpha off -sample "$((n * 100))%" -fill black -draw "$mask" "$WORK/$2.masked.png"
    compare -metric AE "$WORK/$1.masked.png" "$WORK/$2.masked.png" null: 2>&1 | awk '{print $1}'
}
