#!/usr/bin/env bash
# Builds the Debian package from this build folder, unpacks it into a scratch
# root and checks what a desktop needs from it: the files in their places,
# the dependencies, a headless run of the installed game that reads its own
# assets and font, and valid desktop entry and metadata.
set -uo pipefail
build="$1"
cpack="$2"
id=org.zooswap.ZooSwap

scratch=$(mktemp -d "${TMPDIR:-/tmp}/zs-package-XXXXXX")
trap 'rm -rf "$scratch"' EXIT
failed=0
fail() {
  echo "FAIL: $*"
  failed=1
}

if ! "$cpack" -G DEB -B "$scratch/out" --config "$build/CPackConfig.cmake" >"$scratch/cpack.log" 2>&1; then
  cat "$scratch/cpack.log"
  echo "FAIL: cpack"
  exit 1
fi
deb=$(ls "$scratch"/out/zooswap_*.deb 2>/dev/null | head -n 1)
[ -n "$deb" ] || { echo "FAIL: no .deb made"; exit 1; }
echo "package: $(basename "$deb"), $(stat -c %s "$deb") bytes"

depends=$(dpkg-deb -f "$deb" Depends)
for p in libsdl2-2.0-0 libsdl2-image-2.0-0 libsdl2-mixer-2.0-0 libsdl2-ttf-2.0-0; do
  [[ ", $depends," == *", $p "* || ", $depends," == *", $p,"* ]] || fail "Depends lacks $p: $depends"
done

root="$scratch/root"
dpkg -x "$deb" "$root" || { echo "FAIL: dpkg -x"; exit 1; }
usr="$root/usr"
for f in bin/zooswap share/zooswap/assets/Maps/1.txt share/zooswap/assets/fonts/game.ttf \
  share/applications/$id.desktop share/metainfo/$id.metainfo.xml \
  share/icons/hicolor/scalable/apps/$id.svg; do
  [ -f "$usr/$f" ] || fail "missing /usr/$f"
done

# A PNG's width and height are big-endian at bytes 16 to 23.
png_size() {
  local b
  read -r -a b < <(od -An -tu1 -j16 -N8 "$1")
  echo "$(((b[0] << 24) | (b[1] << 16) | (b[2] << 8) | b[3]))x$(((b[4] << 24) | (b[5] << 16) | (b[6] << 8) | b[7]))"
}
for n in 48 64 128 256; do
  icon="$usr/share/icons/hicolor/${n}x${n}/apps/$id.png"
  if [ ! -f "$icon" ]; then
    fail "missing icon ${n}x${n}"
  elif [ "$(png_size "$icon")" != "${n}x${n}" ]; then
    fail "icon ${n}x${n} is $(png_size "$icon")"
  fi
done

# The installed game must use its own files, not the build tree's.
SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy "$usr/bin/zooswap" --frames 30 --verbose \
  --data-dir "$scratch/data" >"$scratch/run.log" 2>&1
rc=$?
[ $rc -eq 0 ] || fail "the installed game exited with $rc"
grep -qF "resources: assets $usr/share/zooswap/assets, font $usr/share/zooswap/assets/fonts/game.ttf" \
  "$scratch/run.log" || fail "the installed game did not use its installed assets and font"
if grep -E "cannot open the game font|Resources: no asset|Resources: cannot read" "$scratch/run.log"; then
  fail "the installed game missed some of its files"
fi
[ -e "$scratch/data/prefs.lock" ] || fail "the installed game did not open its data folder"
[ $failed -eq 0 ] || cat "$scratch/run.log"

desktop="$usr/share/applications/$id.desktop"
desktop-file-validate "$desktop" || fail "desktop-file-validate"
grep -qx "Icon=$id" "$desktop" || fail "the desktop entry names another icon"
exe=$(sed -n 's/^Exec=\([^ ]*\).*/\1/p' "$desktop")
[ -x "$usr/bin/$exe" ] || fail "the desktop entry starts $exe, which is not installed"
grep -qF "<launchable type=\"desktop-id\">$id.desktop</launchable>" "$usr/share/metainfo/$id.metainfo.xml" ||
  fail "the metadata does not launch the desktop entry"
if command -v appstreamcli >/dev/null 2>&1; then
  appstreamcli validate --no-net "$usr/share/metainfo/$id.metainfo.xml" || fail "appstreamcli validate"
else
  echo "appstreamcli not installed: metadata not validated"
fi

[ $failed -eq 0 ] && echo "package ok"
exit $failed
