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

# Runs the program for the given seconds, then the check (a command, may be
# empty) while it still runs, then stops it; exits with its status.
run_and_stop() {
    local check=$1
    "$program" &
    local pid=$!
    sleep "$seconds"
    if ! kill -0 "$pid" 2>/dev/null; then
        wait "$pid"
        echo "the program ended by itself, status $?"
        exit 1
    fi
    if [ -n "$check" ] && ! $check; then
        kill -KILL "$pid"
        exit 1
    fi
    kill -TERM "$pid"
    wait "$pid"
    local status=$?
    echo "program exit status $status"
    exit "$status"
}

# The window is there and shows the game's picture, drawn by the display
# list over the window's backdrop (#F3E6D0): many pixels are neither the
# backdrop nor the black screen around the window (the X server keeps pixels
# as blue, green, red, pad).
window_shown() {
    if command -v xwininfo >/dev/null && ! xwininfo -root -tree | grep -q '"Tol Vane"'; then
        echo "no window named Tol Vane"
        return 1
    fi
    local shown
    shown=$(perl -0777 -ne 'my $n = 0; for (unpack("V*", $_)) { my $c = $_ & 0xFFFFFF; $n++ if $c && $c != 0xF3E6D0 } print $n' "$fbdir/Xvfb_screen0")
    echo "pixels of the game's picture on screen: $shown"
    [ "${shown:-0}" -ge 100000 ] || { echo "the window shows no picture"; return 1; }
}

case "$mode" in
    offscreen)
        export SDL_VIDEODRIVER=offscreen
        run_and_stop ""
        ;;
    inner)  # inside xvfb-run
        fbdir=$4
        run_and_stop window_shown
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
