#!/usr/bin/env bash
# Starts the program on a freshly generated demo disc under a virtual X server at 1280x1024 and
# at 1024x768 and saves screenshots of every page of the main window, the viewer, the usage
# notice and a prompt with standard buttons, one program run each.
#
#   scripts/screenshots.sh [BUILD_DIR] [--scaled]
#
# --scaled saves the same windows on a desktop of 1280x800 logical pixels at 100 %, at 200 %
# and 150 % as desktops set them under X (Xft.dpi 192 and 144) and at 200 % under a Wayland
# compositor (weston's headless backend at output scale 2), into
# BUILD_DIR/screenshots/scale-{100,xft192,xft144,wayland2}/NAME.png, in device pixels.
#
# The pictures go to BUILD_DIR/screenshots/WIDTHxHEIGHT/NAME.png (BUILD_DIR defaults to build/),
# NAME being page1 … page6, viewer, compare, notice, prompt, search, bookmarks, viewer-zoom,
# compare-zoom or magnifier. Boxes are saved without a window frame.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
scaled=0
dir=""
for a in "$@"; do
  case "$a" in
    --scaled) scaled=1 ;;
    *) dir=$a ;;
  esac
done
build=$(cd "${dir:-$top/build}" && pwd)
out="$build/screenshots"

if [ ! -x "$build/app/kraeved" ] || [ ! -x "$build/tools/mkdisc/kraeved-mkdisc" ]; then
  cmake --build "$build" --target kraeved kraeved-mkdisc
fi
command -v xvfb-run >/dev/null || { echo "xvfb-run is not installed (package xvfb)" >&2; exit 1; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
"$build/tools/mkdisc/kraeved-mkdisc" "$work/disc" --second-disc "$work/disc2" >/dev/null

unset QT_QPA_PLATFORM
export KRAEVED_MPV_AO=null
captures="page1 page2 page3 page4 page5 page6 viewer compare notice prompt search bookmarks viewer-zoom compare-zoom magnifier"

# One run of the program per capture, on the display the arguments' runner gives it.
shoot() { # FOLDER RUNNER...
  local folder=$1
  shift
  mkdir -p "$folder"
  for what in $captures; do
    rm -f "$folder/$what.png"
    (cd "$work/disc" && timeout 120 "$@" "$build/app/kraeved" WIN --screenshot "$folder/$what.png" \
      --capture "$what")
    if [ ! -s "$folder/$what.png" ]; then
      echo "no screenshot: $folder $what" >&2
      exit 1
    fi
  done
}

if [ $scaled = 1 ]; then
  command -v xrdb >/dev/null || { echo "xrdb is not installed (package x11-xserver-utils)" >&2; exit 1; }
  # An X server whose resources say Xft.dpi: DPI (-noreset keeps them after xrdb leaves).
  xft='echo "Xft.dpi: $0" | xrdb -nocpp -merge && QT_QPA_PLATFORM=xcb exec "$@"'
  export KRAEVED_WINDIR="$work/system-scaled"
  shoot "$out/scale-100" xvfb-run -a -s "-noreset -screen 0 1280x800x24" sh -c "$xft" 96
  shoot "$out/scale-xft192" xvfb-run -a -s "-noreset -screen 0 2560x1600x24" sh -c "$xft" 192
  shoot "$out/scale-xft144" xvfb-run -a -s "-noreset -screen 0 1920x1200x24" sh -c "$xft" 144
  shoot "$out/scale-wayland2" "$top/tests/e2e/weston-run.sh" --scale 2 --size 1280x800
  echo "Screenshots: $out/scale-100, scale-xft192, scale-xft144, scale-wayland2"
  exit 0
fi

for size in 1280x1024 1024x768; do
  mkdir -p "$out/$size"
  # One system folder per screen size: the settings carry over between the runs, as for a user.
  export KRAEVED_WINDIR="$work/system-$size"
  shoot "$out/$size" xvfb-run -a -s "-screen 0 ${size}x24"
done
echo "Screenshots: $out/1280x1024 and $out/1024x768"
