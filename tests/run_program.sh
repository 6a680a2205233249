#!/usr/bin/env bash
# Starts the program, lets it run for a few seconds, stops it with SIGTERM
# and expects a clean exit with status 0.
#
#   run_program.sh PROGRAM offscreen   SDL's offscreen video driver
#   run_program.sh PROGRAM xvfb        a virtual X server; also checks that a
#                                      window of the backdrop colour is shown
set -u
program=$1
mode=$2
seconds=${3:-3}

if [ "$mode" = inner ]; then
    fbdir=$4
    "$program" &
    pid=$!
    sleep "$seconds"
    if ! kill -0 "$pid" 2>/dev/null; then
        wait "$pid"
        echo "the program ended by itself, status $?"
        exit 1
    fi
    if command -v xwininfo >/dev/null; then
        xwininfo -root -tree | grep -q '"Tol Vane"' || { echo "no window named Tol Vane"; kill -KILL "$pid"; exit 1; }
    fi
    # The screen's pixels as the X server holds them: count the backdrop
    # colour (#F3E6D0, stored as blue, green, red, pad).
    shown=$(perl -0777 -ne 'my $n = () = /\xd0\xe6\xf3./gs; print $n' "$fbdir/Xvfb_screen0")
    echo "backdrop pixels on screen: $shown"
    if [ "${shown:-0}" -lt 100000 ]; then
        echo "the window does not show its backdrop"
        kill -KILL "$pid"
        exit 1
    fi
    kill -TERM "$pid"
    wait "$pid"
    status=$?
    echo "program exit status $status"
    exit "$status"
fi

case "$mode" in
    offscreen)
        export SDL_VIDEODRIVER=offscreen
        "$program" &
        pid=$!
        sleep "$seconds"
        if ! kill -0 "$pid" 2>/dev/null; then
            wait "$pid"
            echo "the program ended by itself, status $?"
            exit 1
        fi
        kill -TERM "$pid"
        wait "$pid"
        status=$?
        echo "program exit status $status"
        exit "$status"
        ;;
    xvfb)
        unset SDL_VIDEODRIVER
        fbdir=$(mktemp -d)
        trap 'rm -rf "$fbdir"' EXIT
        xvfb-run -a -s "-screen 0 1200x1600x24 -fbdir $fbdir" "$0" "$program" inner "$seconds" "$fbdir"
        ;;
    *)
        echo "unknown mode $mode" >&2
        exit 2
        ;;
esac
