#!/usr/bin/env bash
# Runs a command as a client of its own Wayland compositor, as xvfb-run does for X:
#
#   weston-run.sh [--scale N] [--size WIDTHxHEIGHT] COMMAND [ARGS...]
#
# Starts weston's headless backend (an output of WIDTHxHEIGHT logical pixels, 1280x800 unless
# told, at output scale N, 1 unless told) on a socket and a runtime folder of its own, runs
# COMMAND with WAYLAND_DISPLAY and QT_QPA_PLATFORM=wayland, stops the compositor and exits with
# COMMAND's code. Exit code 77 (skipped) when weston is not installed.
set -euo pipefail
scale=1
size=1280x800
while [ $# -gt 0 ]; do
  case "$1" in
    --scale) scale=$2; shift 2 ;;
    --size) size=$2; shift 2 ;;
    *) break ;;
  esac
done
if ! command -v weston >/dev/null; then
  echo "skipped: weston is not installed (package weston)"; exit 77
fi
runtime=$(mktemp -d)
chmod 700 "$runtime"
# No panel: the output's whole area is the desktop, as on the X server of the other runs.
printf '[core]\nidle-time=0\n[shell]\npanel-position=none\n' >"$runtime/weston.ini"
socket="wayland-test-$$"
XDG_RUNTIME_DIR=$runtime weston --config="$runtime/weston.ini" --backend=headless-backend.so \
  --width="${size%x*}" --height="${size#*x}" --scale="$scale" --socket="$socket" \
  >"$runtime/weston.log" 2>&1 &
weston_pid=$!
trap 'kill $weston_pid 2>/dev/null; wait $weston_pid 2>/dev/null; rm -rf "$runtime"' EXIT
for _ in $(seq 100); do
  [ -S "$runtime/$socket" ] && break
  kill -0 $weston_pid 2>/dev/null || { cat "$runtime/weston.log"; echo "weston did not start" >&2; exit 1; }
  sleep 0.1
done
[ -S "$runtime/$socket" ] || { cat "$runtime/weston.log"; echo "weston opened no socket" >&2; exit 1; }
unset DISPLAY
set +e
XDG_RUNTIME_DIR=$runtime WAYLAND_DISPLAY=$socket QT_QPA_PLATFORM=wayland "$@"
code=$?
set -e
exit $code
