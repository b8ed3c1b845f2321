#!/usr/bin/env bash
# Walks the real program on a freshly generated demo disc as a screen reader does: an X server
# (xvfb-run), a session bus of its own (dbus-run-session) and the AT-SPI registry, with
# atspi_walk.py as the reader. Skipped (77) where one of them is not installed.
set -euo pipefail
kraeved=$(realpath "$1")
mkdisc=$(realpath "$2")
here=$(cd "$(dirname "$0")" && pwd)
for tool in xvfb-run dbus-run-session; do
  if ! command -v "$tool" >/dev/null; then
    echo "$tool is not installed"; exit 77
  fi
done
if [ ! -x /usr/libexec/at-spi-bus-launcher ]; then
  echo "at-spi2-core is not installed"; exit 77
fi
# Debian's Python, which has pyatspi, even where another Python comes first on PATH.
if ! /usr/bin/python3 -c 'import gi; gi.require_version("Atspi", "2.0"); import pyatspi' 2>/dev/null; then
  echo "python3-pyatspi is not installed"; exit 77
fi
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
"$mkdisc" "$work/disc" >/dev/null
mkdir -p "$work/system"
export XDG_RUNTIME_DIR="$work/runtime"
mkdir -p -m 700 "$XDG_RUNTIME_DIR"
unset QT_QPA_PLATFORM
# A server number of its own to start from: two runs that both look for a free one from 99
# can pick the same.
timeout 120 xvfb-run -a -n $((100 + RANDOM % 900)) -s "-screen 0 1280x1024x24" \
  dbus-run-session -- /usr/bin/python3 "$here/atspi_walk.py" "$kraeved" "$work/disc" "$work/system"
