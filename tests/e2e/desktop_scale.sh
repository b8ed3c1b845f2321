#!/usr/bin/env bash
# Runs tst_desktopscale on a display that scales through the desktop's own mechanism:
#
#   desktop_scale.sh MODE TEST REFERENCE_DIR
#
# MODE: x-reference (an X server at 100 %, which writes REFERENCE_DIR), x192 and x144 (an X
# server with Xft.dpi 192 and 144, as desktops set it for 200 % and 150 %), wayland-reference
# and wayland (weston's headless backend at output scale 1 and 2, on a socket of its own).
# Every mode shows the same 1280x800 logical pixels. Exit code 77 (skipped) when the display's
# programs are missing.
set -euo pipefail
mode=$1
test=$2
reference=$3
export KRAEVED_SCALE_REFERENCE=$reference
unset QT_QPA_PLATFORM QT_SCALE_FACTOR QT_SCREEN_SCALE_FACTORS QT_ENABLE_HIGHDPI_SCALING
unset WAYLAND_DISPLAY DISPLAY

on_x() { # DPI WIDTHxHEIGHT EXPECTED
  command -v xvfb-run >/dev/null || { echo "skipped: xvfb-run is not installed (package xvfb)"; exit 77; }
  command -v xrdb >/dev/null || { echo "skipped: xrdb is not installed (package x11-xserver-utils)"; exit 77; }
  # -noreset: the server keeps its resources when xrdb, its first client, disconnects.
  KRAEVED_SCALE_EXPECTED=$3 xvfb-run -a -s "-noreset -screen 0 ${2}x24" \
    bash -c 'echo "Xft.dpi: $0" | xrdb -nocpp -merge && QT_QPA_PLATFORM=xcb exec "$1"' "$1" "$test"
}

on_weston() { # SCALE
  if ! command -v weston >/dev/null; then
    echo "skipped: weston is not installed (package weston)"; exit 77
  fi
  runtime=$(mktemp -d)
  chmod 700 "$runtime"
  printf '[core]\nidle-time=0\n[shell]\npanel-position=none\n' >"$runtime/weston.ini"
  socket="kraeved-scale-$$"
  XDG_RUNTIME_DIR=$runtime weston --config="$runtime/weston.ini" --backend=headless-backend.so \
    --width=1280 --height=800 --scale="$1" --socket="$socket" >"$runtime/weston.log" 2>&1 &
  weston_pid=$!
  trap 'kill $weston_pid 2>/dev/null; wait $weston_pid 2>/dev/null; rm -rf "$runtime"' EXIT
  for _ in $(seq 100); do
    [ -S "$runtime/$socket" ] && break
    kill -0 $weston_pid 2>/dev/null || { cat "$runtime/weston.log"; echo "weston did not start"; exit 1; }
    sleep 0.1
  done
  [ -S "$runtime/$socket" ] || { cat "$runtime/weston.log"; echo "weston did not open its socket"; exit 1; }
  XDG_RUNTIME_DIR=$runtime WAYLAND_DISPLAY=$socket QT_QPA_PLATFORM=wayland \
    KRAEVED_SCALE_EXPECTED=$1 "$test"
}

case "$mode" in
  x-reference) on_x 96 1280x800 1 ;;
  x192) on_x 192 2560x1600 2 ;;
  x144) on_x 144 1920x1200 1.5 ;;
  wayland-reference) on_weston 1 ;;
  wayland) on_weston 2 ;;
  *) echo "unknown mode $mode" >&2; exit 2 ;;
esac
