#!/bin/sh
# Plays each event once in the real game on a virtual X display with SDL's
# disk audio driver, so that what the mixer hands the sound card lands in a
# file, and prints the peak and RMS level of each event's mix (sox).
#
# usage: scripts/measure-mix.sh [GAMEDIR [OUTDIR]]   (defaults build/game, build/mix)
# Needs Xvfb, xdotool and sox. Each event takes about half a minute.
set -u
ROOT=$(cd "$(dirname "$0")/.." && pwd)
GAMEDIR=$(cd "${1:-$ROOT/build/game}" && pwd)
OUT=${2:-$ROOT/build/mix}
mkdir -p "$OUT"
OUT=$(cd "$OUT" && pwd)
TROTTERS=$ROOT/build/bin/Trotters
for tool in Xvfb xdotool sox; do
    command -v "$tool" >/dev/null 2>&1 || { echo "no $tool"; exit 77; }
done

DISPLAYFILE=$(mktemp)
Xvfb -displayfd 3 -screen 0 800x600x24 -nolisten tcp 3>"$DISPLAYFILE" >/dev/null 2>&1 &
XVFB=$!
GAME=
TAPPER=
cleanup() {
    [ -n "$TAPPER" ] && kill $TAPPER 2>/dev/null
    [ -n "$GAME" ] && kill $GAME 2>/dev/null
    kill $XVFB 2>/dev/null
    rm -f "$DISPLAYFILE"
}
trap cleanup EXIT
trap 'exit 1' INT TERM
i=0
until [ -s "$DISPLAYFILE" ]; do
    i=$((i + 1)); [ $i -gt 100 ] && { echo "Xvfb did not start"; exit 77; }
    sleep 0.1
done
export DISPLAY=:$(head -n 1 "$DISPLAYFILE")

# taps SECONDS RATE [ACTION_EVERY]: the rhythm key RATE times a second, the
# action key every ACTION_EVERY taps.
taps() {
    n=0; keys=
    total=$(($1 * $2))
    while [ $n -lt $total ]; do
        n=$((n + 1)); keys="$keys space"
        [ -n "${3:-}" ] && [ $((n % $3)) -eq 0 ] && keys="$keys Return"
    done
    xdotool key --window "$WID" --delay $((1000 / $2)) $keys
}

# play NAME X Y PLAN: the sport's button on the sports screen, then the plan.
play() {
    NAME=$1
    rm -f "$OUT/$NAME.raw"
    cd "$GAMEDIR"
    env -u SDL_VIDEODRIVER SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE="$OUT/$NAME.raw" "$TROTTERS" &
    GAME=$!
    WID=$(timeout 15 xdotool search --sync --onlyvisible --pid $GAME 2>/dev/null | head -1)
    [ -z "$WID" ] && { echo "$NAME: the game showed no window"; return; }
    xdotool windowmove --sync "$WID" 0 0 windowactivate --sync "$WID" windowfocus --sync "$WID" 2>/dev/null
    sleep 3
    xdotool mousemove --window "$WID" 110 563 click 1; sleep 0.6   # Play
    xdotool mousemove --window "$WID" 158 216 click 1; sleep 0.6   # training
    xdotool type --delay 80 "Mix"; xdotool key --window "$WID" Return; sleep 0.6
    xdotool mousemove --window "$WID" "$2" "$3" click 1; sleep 3
    shift 3
    "$@"
    sleep 4
    kill $GAME 2>/dev/null; wait $GAME 2>/dev/null; GAME=
}

sprint() { taps 24 15; }
hurdles() { taps 26 15 12; }
tries() { for t in 1 2 3; do taps 5 15; xdotool key --window "$WID" Return; sleep 5; xdotool key --window "$WID" space; sleep 2.5; done; }
hammer() { for t in 1 2 3; do taps 5 15; xdotool key --window "$WID" Return; sleep 7; xdotool key --window "$WID" space; sleep 1; done; }
rope() { taps 16 16; sleep 10; }
weights() { taps 20 16; sleep 8; }

play sprint 504 136 sprint
play hurdles 694 136 hurdles
play longjump 220 290 tries
play javelin 410 290 tries
play hammer 600 290 hammer
play rope 124 136 rope
play weights 314 136 weights

printf '%-10s %9s %9s %8s\n' event "peak dB" "RMS dB" seconds
for f in sprint hurdles longjump javelin hammer rope weights; do
    [ -s "$OUT/$f.raw" ] || { echo "$f: nothing recorded"; continue; }
    sox -t raw -r 44100 -e signed -b 16 -c 2 "$OUT/$f.raw" -n stats 2>&1 |
        awk -v n=$f '/Pk lev dB/{p=$4} /RMS lev dB/{r=$4} /Length s/{l=$3} END{printf "%-10s %9s %9s %8s\n", n, p, r, l}'
done
