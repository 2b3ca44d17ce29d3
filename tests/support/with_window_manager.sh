#!/bin/sh
# Runs a test on the X display under a window manager, which decorates the program's
# windows and places them by their outer frames, as a user's desktop does: a window
# placed by its inner rectangle then hangs past the screen's edge by its title bar.
openbox --sm-disable >/dev/null 2>&1 &
manager=$!
# The manager has taken the display once it names its check window on the root.
waited=0
until xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q "window id"; do
  waited=$((waited + 1))
  if [ "$waited" -gt 600 ] || ! kill -0 "$manager" 2>/dev/null; then
    echo "the window manager did not start" >&2
    exit 1
  fi
  sleep 0.1
done
"$@"
status=$?
kill "$manager"
wait "$manager" 2>/dev/null
exit "$status"
