#!/usr/bin/env bash
# Runs a command on the X display in DISPLAY under a window manager (openbox), as a desktop
# would, for tests of what a window manager does to the program's windows (maximising, placing):
#
#   xvfb-run -a wm-run.sh COMMAND [ARGS...]
#
# Starts openbox, waits until it manages the screen, runs COMMAND with KRAEVED_WINDOW_MANAGER=1,
# stops the window manager and exits with COMMAND's code. Exit code 77 (skipped) when openbox is
# not installed.
set -euo pipefail
if ! command -v openbox >/dev/null || ! command -v xprop >/dev/null; then
  echo "skipped: openbox or xprop is not installed (packages openbox, x11-utils)"; exit 77
fi
log=$(mktemp)
openbox --sm-disable >"$log" 2>&1 &
wm_pid=$!
trap 'kill $wm_pid 2>/dev/null; wait $wm_pid 2>/dev/null; rm -f "$log"' EXIT
for _ in $(seq 100); do
  xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q "window id" && break
  kill -0 $wm_pid 2>/dev/null || { cat "$log"; echo "openbox did not start" >&2; exit 1; }
  sleep 0.1
done
xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q "window id" ||
  { cat "$log"; echo "openbox does not manage the screen" >&2; exit 1; }
set +e
KRAEVED_WINDOW_MANAGER=1 "$@"
code=$?
set -e
exit $code
