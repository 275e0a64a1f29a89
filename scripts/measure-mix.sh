#!/bin/sh
# Plays each event once in the real game on a virtual X display with SDL's
# disk audio driver, so that what the mixer hands the sound card lands in a
# file, and prints the peak and RMS level of each event's mix (sox): of the
# whole recording (the menu tune before and after included) and of the
# contest alone. Then the same for every sound file of the data alone.
#
# usage: [EVENTS="sprint ..."] scripts/measure-mix.sh [GAMEDIR [OUTDIR [SOUNDDIR]]]
#        (defaults all seven events, build/game, build/mix,
#        build/data-tree/archive/Data/Sounds)
# Needs Xvfb, xdotool and sox (with Ogg Vorbis for the sound files); with
# ImageMagick's import a screenshot every few seconds of each event goes to
# OUTDIR, to see that the plan played what it meant to. Each event takes
# about a minute.
set -u
ROOT=$(cd "$(dirname "$0")/.." && pwd)
GAMEDIR=$(cd "${1:-$ROOT/build/game}" && pwd)
OUT=${2:-$ROOT/build/mix}
SOUNDS=${3:-$ROOT/build/data-tree/archive/Data/Sounds}
mkdir -p "$OUT"
OUT=$(cd "$OUT" && pwd)
TROTTERS=$ROOT/build/bin/Trotters
for tool in Xvfb xdotool sox; do
    command -v "$tool" >/dev/null 2>&1 || { echo "no $tool"; exit 77; }
done

# The player's settings and highscores of these runs stay out of the home.
USERDIR=$(mktemp -d)
DISPLAYFILE=$(mktemp)
Xvfb -displayfd 3 -screen 0 800x600x24 -nolisten tcp 3>"$DISPLAYFILE" >/dev/null 2>&1 &
XVFB=$!
GAME=
SHOOTER=
cleanup() {
    [ -n "$SHOOTER" ] && kill $SHOOTER 2>/dev/null
    [ -n "$GAME" ] && kill $GAME 2>/dev/null
    kill $XVFB 2>/dev/null
    rm -f "$DISPLAYFILE"
    rm -rf "$USERDIR"
}
trap cleanup EXIT
trap 'exit 1' INT TERM
i=0
until [ -s "$DISPLAYFILE" ]; do
    i=$((i + 1)); [ $i -gt 100 ] && { echo "Xvfb did not start"; exit 77; }
    sleep 0.1
done
export DISPLAY=:$(head -n 1 "$DISPLAYFILE")

now() { date +%s.%N; }
key() { xdotool key --window "$WID" "$1"; sleep 0.4; }

# taps COUNT RATE [ACTION_EVERY]: COUNT taps of the rhythm key, RATE a
# second, and the action key after every ACTION_EVERY taps.
taps() {
    n=0; keys=
    while [ $n -lt $1 ]; do
        n=$((n + 1)); keys="$keys space"
        [ -n "${3:-}" ] && [ $((n % $3)) -eq 0 ] && keys="$keys Return"
    done
    xdotool key --window "$WID" --delay $((1000 / $2)) $keys
}

# play NAME SPORT PLAN: the sport by its index (rope 0, weights 1, sprint 2,
# hurdles 3, long jump 4, javelin 5, hammer 6), then the plan. The menus are
# worked with the keys alone, as a player without a mouse would: Return on
# the main screen and on the modes (training is the mode a fresh game shows),
# a name, Return to the sports, Up to the first sport, Down to the one wanted
# and Return to start it; no button's place on the screen matters. The times
# of the contest's start and of the plan's end, counted from the opening of
# the sound device (the disk driver writes at the pace of real time), go to
# NAME.times.
play() {
    NAME=$1
    rm -f "$OUT/$NAME.raw" "$OUT/$NAME"-*.png
    # Every event starts from a fresh player's folder (the name field would
    # keep the last run's name).
    rm -rf "$USERDIR"; mkdir -p "$USERDIR"
    cd "$GAMEDIR"
    env -u SDL_VIDEODRIVER SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE="$OUT/$NAME.raw" \
        "$TROTTERS" --data-dir "$GAMEDIR" --user-dir "$USERDIR" &
    GAME=$!
    i=0
    until [ -e "$OUT/$NAME.raw" ] || [ $i -gt 100 ]; do sleep 0.1; i=$((i + 1)); done
    T0=$(now)
    WID=$(timeout 15 xdotool search --sync --onlyvisible --pid $GAME 2>/dev/null | head -1)
    [ -z "$WID" ] && { echo "$NAME: the game showed no window"; return; }
    xdotool windowmove --sync "$WID" 0 0 windowactivate --sync "$WID" windowfocus --sync "$WID" 2>/dev/null
    sleep 3
    key Return; key Return
    xdotool type --window "$WID" --delay 80 "Mix"; sleep 0.3
    key Return
    n=0; while [ $n -lt 7 ]; do key Up; n=$((n + 1)); done
    n=0; while [ $n -lt "$2" ]; do key Down; n=$((n + 1)); done
    key Return
    T1=$(now)
    if command -v import >/dev/null 2>&1; then
        (k=0; while :; do sleep 4; k=$((k + 1)); import -window root "$OUT/$NAME-$(printf %02d $k).png"; done) &
        SHOOTER=$!
    fi
    sleep 3
    shift 2
    "$@"
    T2=$(now)
    sleep 4
    [ -n "$SHOOTER" ] && { kill $SHOOTER 2>/dev/null; wait $SHOOTER 2>/dev/null; SHOOTER=; }
    kill $GAME 2>/dev/null; wait $GAME 2>/dev/null; GAME=
    echo "$T0 $T1 $T2" | awk '{printf "%.2f %.2f\n", $2 - $1, $3 - $1}' >"$OUT/$NAME.times"
}

sprint() { taps 360 15; }
hurdles() { taps 390 15 12; }
# tries RUN...: a try for each, a run-up of so many taps, the action key
# (not after a count that ends in "-"), and a key for the next try once it is
# over. A long jump only measures when it takes off just before the board:
# 72 or 74 taps at fifteen a second land in the pit with the crowd's cheer;
# 120 without the jump run past the board into the fall and the shocked crowd.
tries() {
    for t in "$@"; do
        taps "${t%-}" 15
        [ "$t" = "${t%-}" ] && xdotool key --window "$WID" Return
        sleep 5; xdotool key --window "$WID" space; sleep 2.5
    done
}
hammer() { for t in 1 2 3; do taps 75 15; xdotool key --window "$WID" Return; sleep 7; xdotool key --window "$WID" space; sleep 1; done; }
# Fast at sixteen taps a second (the excited crowd), then out of breath.
rope() { taps 256 16; sleep 10; }
# The weight stays up until a cycle ends below level 9, the drop (rattle
# and crowd) comes several seconds after the last tap.
weights() { taps 320 16; sleep 15; }

# EVENTS may name some of them only.
EVENTS=${EVENTS:-sprint hurdles longjump javelin hammer rope weights}
for f in $EVENTS; do
    case $f in
    sprint) play sprint 2 sprint ;;
    hurdles) play hurdles 3 hurdles ;;
    longjump) play longjump 4 tries 72 74 120- ;;
    javelin) play javelin 5 tries 75 75 75 ;;
    hammer) play hammer 6 hammer ;;
    rope) play rope 0 rope ;;
    weights) play weights 1 weights ;;
    *) echo "no event $f" ;;
    esac
done

# levels [FORMAT OPTIONS] FILE: "peak RMS seconds", of the part that TRIM
# (sox's trim effect's arguments, if any) keeps.
TRIM=
levels() {
    sox "$@" -n ${TRIM:+trim $TRIM} stats 2>&1 |
        awk '/Pk lev dB/{p=$4} /RMS lev dB/{r=$4} /Length s/{l=$3} END{printf "%9s %9s %8s", p, r, l}'
}

RAW="-t raw -r 44100 -e signed -b 16 -c 2"
printf '%-10s %9s %9s %8s  %9s %9s %8s\n' event "peak dB" "RMS dB" seconds "contest" "RMS dB" seconds
for f in $EVENTS; do
    [ -s "$OUT/$f.raw" ] || { echo "$f: nothing recorded"; continue; }
    printf '%-10s %s  ' $f "$(levels $RAW "$OUT/$f.raw")"
    # The contest alone: from a second after it was started to the plan's end.
    read -r t1 t2 <"$OUT/$f.times"
    from=$(echo "$t1" | awk '{print $1 + 1}')
    len=$(echo "$t1 $t2" | awk '{print $2 - $1 - 1}')
    TRIM="$from $len"
    echo "$(levels $RAW "$OUT/$f.raw")"
    TRIM=
done

if [ -d "$SOUNDS" ]; then
    echo
    printf '%-36s %9s %9s %8s\n' sound "peak dB" "RMS dB" seconds
    find "$SOUNDS" -name '*.ogg' | sort | while read -r s; do
        printf '%-36s %s\n' "${s#"$SOUNDS"/}" "$(levels "$s")"
    done
fi
