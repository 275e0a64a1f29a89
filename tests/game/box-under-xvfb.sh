#!/bin/sh
# Starts Trotters where it cannot start (an empty game folder) on a virtual X
# display, so that it shows its error box, then terminates the game: the box
# and every process that draws it must end with it.
#
# usage: box-under-xvfb.sh TROTTERS GAMEDIR SIGNAL
# Exit code 77 when no virtual display can run (the caller skips), 0 when the
# box came up and went with the game, 1 otherwise (with the reason).
set -u
if [ "${BOX_UNDER_XVFB_INNER:-}" != 1 ]; then
    command -v xvfb-run >/dev/null 2>&1 || { echo "no xvfb-run"; exit 77; }
    BOX_UNDER_XVFB_INNER=1 exec xvfb-run -a -s "-screen 0 800x600x24 -nolisten tcp" \
        sh "$0" "$@"
fi
TROTTERS=$1
cd "$2"
env -u SDL_VIDEODRIVER SDL_AUDIODRIVER=dummy "$TROTTERS" --data-dir . --user-dir . \
    >stdout.txt 2>stderr.txt &
GAME=$!
# The box is up once the game has a child (the box may draw in a further one).
BOX=
i=0
while [ -z "$BOX" ]; do
    i=$((i + 1))
    if [ $i -gt 100 ] || ! kill -0 $GAME 2>/dev/null; then
        echo "no box came up"
        kill -KILL $GAME 2>/dev/null
        exit 1
    fi
    sleep 0.1
    BOX=$(pgrep -P $GAME | head -n 1)
done
sleep 0.5
DRAWER=$(pgrep -P $BOX | head -n 1)
[ -z "$DRAWER" ] && DRAWER=$BOX
kill "-$3" $GAME
i=0
while kill -0 $BOX 2>/dev/null || kill -0 $DRAWER 2>/dev/null; do
    # Dead but not yet reaped counts as gone.
    STATES=$(ps -o stat= -p $BOX,$DRAWER | tr -d ' \n' | tr -d Z)
    [ -z "$STATES" ] && break
    i=$((i + 1))
    if [ $i -gt 30 ]; then
        echo "the box outlived the game: $(ps -o pid=,stat=,args= -p $BOX,$DRAWER)"
        kill -KILL $GAME $BOX $DRAWER 2>/dev/null
        exit 1
    fi
    sleep 0.1
done
wait $GAME 2>/dev/null
exit 0
