#!/bin/sh
# Runs a command on an X server of its own: Xvfb on a free display with
# openbox as its window manager, so that focus, activation and stacking
# behave as on a desktop. The command runs with DISPLAY set and
# QT_QPA_PLATFORM=xcb; the server and openbox end with it.
#   xserver.sh COMMAND [ARG...]
set -eu
tmp=$(mktemp -d /tmp/pelagor-x.XXXXXX)
xpid="" wmpid=""
ende() {
    [ -n "$wmpid" ] && kill "$wmpid" 2>/dev/null || true
    [ -n "$xpid" ] && kill "$xpid" 2>/dev/null || true
    wait 2>/dev/null || true
    rm -rf "$tmp"
}
trap ende EXIT INT TERM
# Xvfb picks a free display itself and writes its number once it listens.
Xvfb -displayfd 3 -screen 0 1600x1000x24 -nolisten tcp 3>"$tmp/display" >"$tmp/xvfb.log" 2>&1 &
xpid=$!
i=0
while [ ! -s "$tmp/display" ]; do
    i=$((i + 1))
    if [ "$i" -gt 300 ] || ! kill -0 "$xpid" 2>/dev/null; then
        echo "xserver.sh: Xvfb did not start" >&2; cat "$tmp/xvfb.log" >&2; exit 1
    fi
    sleep 0.1
done
DISPLAY=":$(head -n1 "$tmp/display")"
export DISPLAY
HOME="$tmp" openbox >"$tmp/openbox.log" 2>&1 &
wmpid=$!
# openbox is ready once it has named itself on the root window.
i=0
until xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'; do
    i=$((i + 1))
    if [ "$i" -gt 300 ] || ! kill -0 "$wmpid" 2>/dev/null; then
        echo "xserver.sh: openbox did not start" >&2; cat "$tmp/openbox.log" >&2; exit 1
    fi
    sleep 0.1
done
export QT_QPA_PLATFORM=xcb
set +e
"$@"
rc=$?
set -e
exit $rc
