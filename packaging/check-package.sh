#!/usr/bin/env bash
# Builds the Debian package from a build folder and tries it as a fresh
# machine would: its dependencies are checked against the machine's package
# database, its files unpacked into a scratch root, and the programs there
# create an installation and start on it.
#
#   packaging/check-package.sh BUILD_FOLDER
set -euo pipefail
build="$(cd "$1" && pwd)"
scratch="$(mktemp -d /tmp/personnel-package.XXXXXX)"
trap 'rm -rf "$scratch"' EXIT

(cd "$build" && cpack -G DEB -B "$build/package" >"$scratch/cpack.log" 2>&1) || { cat "$scratch/cpack.log"; exit 1; }
deb="$(ls -t "$build"/package/personnel_*.deb | head -n 1)"
echo "== $deb"
dpkg-deb --info "$deb" | sed -n '/Package:/,$p'

# Every dependency names a package this machine can have (installed here).
depends="$(dpkg-deb --field "$deb" Depends)"
for p in libqt6sql6-sqlite libqt6sql6-psql libsodium23 libxlsxwriter libshp2 fonts-farsiweb postgresql-client; do
  grep -q "$p" <<<"$depends" || { echo "missing dependency $p in: $depends"; exit 1; }
done
dpkg --dry-run -i "$deb" >"$scratch/dry-run.log" 2>&1 || { cat "$scratch/dry-run.log"; exit 1; }

# The files, unpacked into a scratch root.
dpkg-deb -x "$deb" "$scratch/root"
contents="$(dpkg-deb -c "$deb")"
for f in ./usr/bin/personnel ./usr/bin/personnel-admin ./usr/lib/personnel/personnel ./usr/lib/personnel/personnel-admin \
         ./usr/lib/personnel/help/Html/index.htm ./usr/share/applications/personnel.desktop \
         ./usr/share/icons/hicolor/scalable/apps/personnel.svg; do
  grep -q " $f\$\| $f ->" <<<"$contents" || { echo "the package lacks $f"; exit 1; }
done
grep -q '^Name\[fa\]=' "$scratch/root/usr/share/applications/personnel.desktop"
if command -v desktop-file-validate >/dev/null; then desktop-file-validate "$scratch/root/usr/share/applications/personnel.desktop"; fi

bin="$scratch/root/usr/bin"
"$bin/personnel-admin" version
echo 'pkg-pass' | "$bin/personnel-admin" init --sqlite "$scratch/data" --password-stdin >/dev/null 2>&1
token="$(echo 'pkg-pass' | "$bin/personnel-admin" user token 1 --password-stdin --sqlite "$scratch/data")"
# The program starts on it, logs in from the command line, draws its window and ends.
QT_QPA_PLATFORM=offscreen PERSONNEL_SCREENSHOT="$scratch/shot.png" timeout 60 "$bin/personnel" --sqlite "$scratch/data" 1 "$token" \
  >"$scratch/program.log" 2>&1 || { cat "$scratch/program.log"; exit 1; }
test -s "$scratch/shot.png" || { echo "the installed program drew no window"; cat "$scratch/program.log"; exit 1; }
echo "== the installed programs work"
