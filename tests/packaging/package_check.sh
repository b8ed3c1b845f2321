#!/usr/bin/env bash
# Builds the Debian package from the build folder, unpacks it with dpkg -x into a temporary root
# and checks the files, the package's dependencies and the desktop and AppStream files.
# Exits 77 (skipped) when the packaging or validation tools are not installed.
set -euo pipefail
build=$1
for tool in cpack dpkg dpkg-deb desktop-file-validate appstreamcli; do
  command -v "$tool" >/dev/null || { echo "$tool is not installed"; exit 77; }
done

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cpack --config "$build/CPackConfig.cmake" -G DEB -B "$work/out" >"$work/cpack.log" 2>&1 ||
  { cat "$work/cpack.log"; exit 1; }
deb=$(ls "$work"/out/kraeved_*.deb)
echo "package: $(basename "$deb")"

fail() { echo "FAIL: $*" >&2; exit 1; }

# Dependencies are Debian's runtime packages.
depends=$(dpkg-deb -f "$deb" Depends)
echo "Depends: $depends"
for p in libqt6widgets6 libqt6gui6 libqt6core6 libqt6printsupport6 libqt6charts6 libqt6opengl6 \
         libjpeg62-turbo libmpv2 libzim8 fonts-liberation qt6-translations-l10n qt6-qpa-plugins qt6-wayland; do
  grep -qE "(^|, )$p( |,|$)" <<<"$depends" || fail "$p is missing from Depends"
done

root="$work/root"
dpkg -x "$deb" "$root"
app=org.example.Kraeved
for f in usr/bin/kraeved \
         usr/share/applications/$app.desktop \
         usr/share/metainfo/$app.metainfo.xml \
         usr/share/icons/hicolor/scalable/apps/$app.svg \
         usr/share/man/man1/kraeved.1.gz; do
  [ -s "$root/$f" ] || fail "$f is not in the package"
done
[ -x "$root/usr/bin/kraeved" ] || fail "usr/bin/kraeved is not executable"
if [ -f "$(dirname "$0")/../../docs/kraeved-tool.1" ]; then
  [ -s "$root/usr/share/man/man1/kraeved-tool.1.gz" ] || fail "kraeved-tool.1 is not in the package"
fi
# Nothing outside /usr.
extra=$(cd "$root" && find . -mindepth 1 -maxdepth 1 ! -name usr)
[ -z "$extra" ] || fail "files outside /usr: $extra"

# The packaged program runs.
"$root/usr/bin/kraeved" --version | grep -q "^kraeved " || fail "kraeved --version"
# The manual page reads.
gzip -t "$root/usr/share/man/man1/kraeved.1.gz" || fail "kraeved.1.gz is not gzip"
# The desktop entry names the installed icon and program.
grep -qx "Icon=$app" "$root/usr/share/applications/$app.desktop" || fail "desktop entry icon"
grep -qx "Exec=kraeved %f" "$root/usr/share/applications/$app.desktop" || fail "desktop entry Exec"
# Docks group the X11 window (its WM_CLASS is the program's name) with the entry.
grep -qx "StartupWMClass=kraeved" "$root/usr/share/applications/$app.desktop" \
  || fail "desktop entry StartupWMClass"
# It opens disc images, and claims no generic file type.
grep -qx "MimeType=application/x-cd-image;application/x-cue;application/x-cdrdao-toc;" \
  "$root/usr/share/applications/$app.desktop" || fail "desktop entry MimeType"
! grep -q "octet-stream" "$root/usr/share/applications/$app.desktop" \
  "$root/usr/share/metainfo/$app.metainfo.xml" || fail "a claim on application/octet-stream"

desktop-file-validate "$root/usr/share/applications/$app.desktop"
appstreamcli validate --no-net "$root/usr/share/metainfo/$app.metainfo.xml"
echo "package checked"
