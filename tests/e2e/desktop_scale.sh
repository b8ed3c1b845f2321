#!/usr/bin/env bash
# Runs tst_desktopscale on a display that scales through the desktop's own mechanism:
#
#   desktop_scale.sh MODE TEST REFERENCE_DIR
#
# MODE: x-reference (an X server at 100 %, which writes REFERENCE_DIR), x192, x144 and x120 (an
# X server with Xft.dpi 192, 144 and 120, as desktops set it for 200 %, 150 % and 125 %),
# x-screen2 and x-screen125 (an X server at 96 dpi with QT_SCREEN_SCALE_FACTORS=2 or 1.25, as
# KDE sets a screen's factor), wayland-reference
# and wayland (weston's headless backend at output scale 1 and 2, on a socket of its own).
# Every mode shows the same 1280x800 logical pixels, but x-1067 and x-screen180 (1067x600
# logical pixels, at 100 % and as a 1920x1080 screen at 180 %), which run only the test that
# the window's content fills it. Exit code 77 (skipped) when the display's programs are missing.
set -euo pipefail
mode=$1
test=$2
reference=$3
export KRAEVED_SCALE_REFERENCE=$reference
unset QT_QPA_PLATFORM QT_SCALE_FACTOR QT_SCREEN_SCALE_FACTORS QT_ENABLE_HIGHDPI_SCALING
unset WAYLAND_DISPLAY DISPLAY
only=() # the test functions to run, all when empty

on_x() { # DPI WIDTHxHEIGHT EXPECTED [VARIABLE=VALUE...]
  command -v xvfb-run >/dev/null || { echo "skipped: xvfb-run is not installed (package xvfb)"; exit 77; }
  command -v xrdb >/dev/null || { echo "skipped: xrdb is not installed (package x11-xserver-utils)"; exit 77; }
  # -noreset: the server keeps its resources when xrdb, its first client, disconnects.
  local dpi=$1 size=$2 expected=$3
  shift 3
  env KRAEVED_SCALE_EXPECTED="$expected" "$@" xvfb-run -a -s "-noreset -screen 0 ${size}x24" \
    bash -c 'echo "Xft.dpi: $0" | xrdb -nocpp -merge && QT_QPA_PLATFORM=xcb exec "$@"' \
    "$dpi" "$test" "${only[@]}"
}

on_weston() { # SCALE
  KRAEVED_SCALE_EXPECTED=$1 "$(dirname "$0")/weston-run.sh" --scale "$1" --size 1280x800 "$test"
}

case "$mode" in
  x-reference) on_x 96 1280x800 1 ;;
  x192) on_x 192 2560x1600 2 ;;
  x144) on_x 144 1920x1200 1.5 ;;
  x120) on_x 120 1600x1000 1.25 ;;
  x-screen2) on_x 96 2560x1600 2 QT_SCREEN_SCALE_FACTORS=2 ;;
  x-screen125) on_x 96 1600x1000 1.25 QT_SCREEN_SCALE_FACTORS=1.25 ;;
  x-1067) only=(fillsTheWindow); on_x 96 1067x600 1 ;;
  x-screen180) only=(fillsTheWindow); on_x 96 1920x1080 1.8 QT_SCREEN_SCALE_FACTORS=1.8 ;;
  wayland-reference) on_weston 1 ;;
  wayland) on_weston 2 ;;
  *) echo "unknown mode $mode" >&2; exit 2 ;;
esac
