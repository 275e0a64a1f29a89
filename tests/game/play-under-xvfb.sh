#!/bin/sh
# Plays Trotters in a virtual X display with real key and mouse events: main
# screen, mode choice, a name, a training sprint tapped to the finish, the
# results, back to the main screen, the exit question, the end screen, quit.
# A screenshot of each screen goes to the output folder.
#
# A busy machine may make the game slow: every step waits for what the game
# shows (a colour at a point, the game's end) rather than for a fixed time,
# with limits far beyond a normal run.
#
# usage: play-under-xvfb.sh TROTTERS DATADIR USERDIR OUTDIR
# The game reads its data from DATADIR and keeps the player's files in
# USERDIR; either may be empty, and the program finds that folder itself. Exit code 77 when Xvfb cannot be started (the caller skips), 0 when
# the script ran to its end (the caller checks what the game left behind).
set -u
TROTTERS=$1
DATADIR=$2
USERDIR=$3
OUT=$4
mkdir -p "$OUT"

for tool in Xvfb xdotool import; do
    command -v "$tool" >/dev/null 2>&1 || { echo "no $tool"; exit 77; }
done

# Xvfb picks a free display itself and reports its number, so that runs in
# parallel never share one.
DISPLAYFILE=$(mktemp)
GAME=
Xvfb -displayfd 3 -screen 0 800x600x24 -nolisten tcp 3>"$DISPLAYFILE" >/dev/null 2>&1 &
XVFB=$!
# Nothing of ours outlives the script, however it ends.
cleanup() {
    [ -n "$GAME" ] && kill $GAME 2>/dev/null
    kill $XVFB 2>/dev/null
    rm -f "$DISPLAYFILE"
}
trap cleanup EXIT
trap 'exit 1' INT TERM
i=0
until [ -s "$DISPLAYFILE" ]; do
    i=$((i + 1))
    if [ $i -gt 100 ] || ! kill -0 $XVFB 2>/dev/null; then
        echo "Xvfb did not start"
        exit 77
    fi
    sleep 0.1
done
export DISPLAY=:$(head -n 1 "$DISPLAYFILE")
i=0
until xdotool getdisplaygeometry >/dev/null 2>&1; do
    i=$((i + 1))
    if [ $i -gt 50 ]; then
        echo "Xvfb does not answer on $DISPLAY"
        exit 77
    fi
    sleep 0.1
done

# A real window on the virtual display, whatever video driver the caller
# chose for itself; no sound card is needed. The game is started from another
# folder: where it reads and writes depends on its options only.
cd /
set --
[ -n "$DATADIR" ] && set -- "$@" --data-dir "$DATADIR"
[ -n "$USERDIR" ] && set -- "$@" --user-dir "$USERDIR"
env -u SDL_VIDEODRIVER SDL_AUDIODRIVER=dummy "$TROTTERS" "$@" &
GAME=$!
WID=$(timeout 120 xdotool search --sync --onlyvisible --pid $GAME 2>/dev/null | head -1)
if [ -z "$WID" ]; then
    echo "the game showed no window"
    kill $GAME $XVFB 2>/dev/null
    exit 1
fi
xdotool windowmove --sync "$WID" 0 0 2>/dev/null
xdotool windowactivate --sync "$WID" 2>/dev/null
xdotool windowfocus --sync "$WID" 2>/dev/null

pixel() { import -window root -crop "1x1+$1+$2" txt:- 2>/dev/null | grep -o '#[0-9A-Fa-f]\{6\}' | head -n 1; }
# Waits until the colour at (X, Y) satisfies TEST (a shell function given the
# colour), polling for up to a minute; 1 when it never did.
wait_colour() {
    n=0
    while [ $n -lt 300 ]; do
        c=$(pixel "$1" "$2")
        [ -n "$c" ] && "$3" "$c" && return 0
        sleep 0.2
        n=$((n + 1))
    done
    return 1
}
# The main screen's sky is blue, the loading screen before it red (and the
# window black before its first frame).
is_sky() {
    r=$(printf '%d' "0x$(echo "$1" | cut -c2-3)")
    b=$(printf '%d' "0x$(echo "$1" | cut -c6-7)")
    [ "$b" -gt $((r + 64)) ]
}
if ! wait_colour 5 5 is_sky; then
    echo "the main screen never came"
    exit 1
fi

shot() { sleep 0.3; import -window root "$OUT/$1.png"; }
key() { xdotool key --window "$WID" "$@"; sleep 0.3; }
click() { xdotool mousemove --window "$WID" "$1" "$2"; sleep 0.2; xdotool click 1; sleep 0.4; }

shot 01-main
click 110 563                   # "Play"
shot 02-mode
click 158 216                   # the training mode button
xdotool type --delay 100 "Pinky"
shot 03-names
key Return                      # to the sports
shot 04-sports
SPORTS=$(pixel 5 50)
click 504 136                   # the sprint starts at once
# The race's top bar covers that point from the race's first frame on.
not_sports() { [ "$1" != "$SPORTS" ]; }
if ! wait_colour 5 50 not_sports; then
    echo "the race never started"
    exit 1
fi
sleep 1
# Taps at about fifteen a second from here on, in the background, until the
# race is over: the first starts the countdown, those before the shot
# count for nothing, the rest run the pig to the finish, and the first after
# the exit delay leaves the race. The race is over when the display's top bar
# is gone: its colour at one point, taken during the countdown, changes; the
# last picture with it shows the finish.
# In short runs of xdotool, so that the first taps come at once even on a
# busy machine (xdotool reads its whole list before the first key).
TAPS=$(n=0; while [ $n -lt 50 ]; do printf 'space '; n=$((n + 1)); done)
TAPPID=$(mktemp)
(while :; do
    xdotool key --window "$WID" --delay 60 $TAPS &
    echo $! >"$TAPPID"
    wait $!
done) &
TAPPER=$!
sleep 2
shot 05-countdown
BAR=$(pixel 5 50)
i=0
while [ $i -lt 300 ]; do
    sleep 0.4
    [ "$(pixel 5 50)" = "$BAR" ] || break
    import -window root "$OUT/07-finished.png"
    [ $i -eq 12 ] && cp "$OUT/07-finished.png" "$OUT/06-running.png"
    i=$((i + 1))
done
kill $TAPPER 2>/dev/null
wait $TAPPER 2>/dev/null
kill "$(cat "$TAPPID")" 2>/dev/null
rm -f "$TAPPID"
shot 08-results
key Escape                      # the sports screen
key Escape                      # names
key Escape                      # mode choice
key Escape                      # main screen
click 692 563                   # "Exit"
shot 09-exit-question
click 300 502                   # "Yes"
shot 10-end-screen
sleep 4
# Any key quits once the end screen's delay is over; a key pressed before
# that, on a slow machine, does nothing, so one goes every second.
i=0
while kill -0 $GAME 2>/dev/null && [ $i -lt 600 ]; do
    [ $((i % 10)) -eq 0 ] && xdotool key --window "$WID" space 2>/dev/null
    sleep 0.1
    i=$((i + 1))
done
if kill -0 $GAME 2>/dev/null; then
    echo "the game did not quit"
    kill $GAME
fi
wait $GAME
CODE=$?
GAME=
echo "game exited with $CODE"
exit 0
