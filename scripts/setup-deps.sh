#!/usr/bin/env bash
# Installs the Debian 12 packages the program, its tests and its tools need. Idempotent; runs
# as root or through sudo.
set -euo pipefail

packages=(
  build-essential cmake ninja-build pkg-config clang libclang-rt-14-dev clang-format git
  qt6-base-dev qt6-charts-dev libqt6opengl6-dev qt6-qpa-plugins qt6-wayland qt6-translations-l10n
  libjpeg62-turbo-dev libmpv-dev libxapian-dev libzim-dev libiso9660-dev libcdio-dev
  xorriso genisoimage cdrdao
  fonts-liberation fonts-dejavu-core
  ffmpeg
  xvfb xauth x11-xserver-utils openbox x11-utils weston libgl1-mesa-dri
  poppler-utils
  kiwix-tools zim-tools chromium chromium-driver python3-selenium tidy
  desktop-file-utils appstream
  at-spi2-core python3-pyatspi dbus
  python3
)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi
as_root=()
if [ "$(id -u)" -ne 0 ]; then
  as_root=(sudo)
fi
export DEBIAN_FRONTEND=noninteractive
"${as_root[@]}" apt-get update -q
"${as_root[@]}" apt-get install -y -q --no-install-recommends "${missing[@]}"
