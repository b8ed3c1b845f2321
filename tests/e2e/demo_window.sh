#!/usr/bin/env bash
# Starts the real program on a freshly generated demo disc under a real X server and checks that
# the main window appeared: it saves a screenshot of itself after loading and closes.
set -euo pipefail
kraeved=$1
mkdisc=$2
if ! command -v xvfb-run >/dev/null; then
  echo "xvfb-run is not installed"; exit 77
fi
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
"$mkdisc" "$work/disc" >/dev/null
export KRAEVED_WINDIR="$work/system"
unset QT_QPA_PLATFORM
cd "$work/disc"
timeout 120 xvfb-run -a -s "-screen 0 1024x768x24" "$kraeved" WIN --screenshot "$work/shot.png"
test -s "$work/shot.png"
size=$(stat -c %s "$work/shot.png")
echo "screenshot: $size bytes"
# A blank window compresses to a few kilobytes; the contents page with its picture does not.
test "$size" -gt 20000
# The run was counted and the settings written at close.
grep -q . "$work/system/KRAEVED.INI"
# A screenshot that cannot be saved is a failure, not a silent success.
if timeout 120 xvfb-run -a -s "-screen 0 1024x768x24" "$kraeved" WIN --screenshot "$work/no/such/folder/shot.png"; then
  echo "a screenshot that could not be saved was reported as success"; exit 1
fi
