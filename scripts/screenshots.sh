#!/usr/bin/env bash
# Starts the program on a freshly generated demo disc under a virtual X server at 1280x1024 and
# at 1024x768 and saves screenshots of every page of the main window, the viewer, the usage
# notice and a prompt with standard buttons, one program run each.
#
#   scripts/screenshots.sh [BUILD_DIR]
#
# The pictures go to BUILD_DIR/screenshots/WIDTHxHEIGHT/NAME.png (BUILD_DIR defaults to build/),
# NAME being page1 … page6, viewer, notice, prompt or search. Boxes are saved without a window frame.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "${1:-$top/build}" && pwd)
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
for size in 1280x1024 1024x768; do
  mkdir -p "$out/$size"
  # One system folder per screen size: the settings carry over between the runs, as for a user.
  export KRAEVED_WINDIR="$work/system-$size"
  for what in page1 page2 page3 page4 page5 page6 viewer notice prompt search; do
    rm -f "$out/$size/$what.png"
    (cd "$work/disc" &&
      timeout 120 xvfb-run -a -s "-screen 0 ${size}x24" \
        "$build/app/kraeved" WIN --screenshot "$out/$size/$what.png" --capture "$what")
    if [ ! -s "$out/$size/$what.png" ]; then
      echo "no screenshot: $size $what" >&2
      exit 1
    fi
  done
done
echo "Screenshots: $out/1280x1024 and $out/1024x768"
