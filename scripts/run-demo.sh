#!/usr/bin/env bash
# Installs what is needed, builds the program, generates the demo disc and starts the program on
# it (with --iso: on its ISO image). Without a display the program runs under xvfb-run and leaves
# a screenshot of the main window in the build folder.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
build="$top/build"

"$top/scripts/setup-deps.sh"
cd "$top"
cmake --preset default
cmake --build --preset default --target kraeved kraeved-mkdisc

demo="$build/demo-disc"
if [ ! -f "$demo/INI/KRAEVED.INF" ] || { command -v xorriso >/dev/null && [ ! -f "$demo.iso" ]; }; then
  "$build/tools/mkdisc/kraeved-mkdisc" "$demo" --second-disc "$build/demo-disc2"
fi
# --iso: the program opens the demo disc's image (written when xorriso is installed) instead of
# its folder, nothing mounted.
disc="$demo"
if [ "${1:-}" = "--iso" ]; then
  shift
  disc="$demo.iso"
fi

if [ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then
  exec "$build/app/kraeved" --disc "$disc" "$@"
fi

# No display: run the main stage directly on a virtual X server and take a screenshot.
shot="$build/kraeved-screenshot.png"
export KRAEVED_WINDIR="${KRAEVED_WINDIR:-$build/demo-system}"
cd "$demo"
if ! xvfb-run -a -s "-screen 0 1024x768x24" "$build/app/kraeved" WIN --disc "$disc" --screenshot "$shot" "$@"; then
  echo "The program failed, or could not save the screenshot $shot." >&2
  exit 1
fi
echo "Screenshot of the main window: $shot"
