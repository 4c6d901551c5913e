#!/usr/bin/env bash
# scripts/package.sh makes the Debian package: its fields, dependencies apt knows, its
# files, a valid menu entry and metainfo; installed into a throw-away root it looks words
# up, and purged it leaves nothing behind.
#   package_test.sh SOURCE_DIR BUILD_DIR
set -u
top=$1
build=$2
source "$(dirname "${BASH_SOURCE[0]}")/as_root.sh"
source "$(dirname "${BASH_SOURCE[0]}")/../tool/check.sh"

bash "$top/scripts/package.sh" "$build" "$work/out" > "$work/package.log" 2>&1
check "package.sh exit" 0 $?
deb=$work/out/torvane_1.0.0_amd64.deb
if [ ! -f "$deb" ]; then
  cat "$work/package.log"
  echo "FAIL: no $deb"
  exit 1
fi
echo "package: $(basename "$deb"), $(stat -c %s "$deb") bytes"

field() { dpkg-deb --field "$deb" "$1"; }
check "Package" torvane "$(field Package)"
check "Version" 1.0.0 "$(field Version)"
check "Architecture" "$(dpkg --print-architecture)" "$(field Architecture)"
depends=$(field Depends)
for library in libqt6webenginewidgets6 libqt6webenginecore6-bin libsqlite3-0 libicu72 libstdc++6; do
  check "depends on $library" 1 "$(echo "$depends" | tr ',' '\n' | grep -c "^ *$library\b")"
done
for name in $(echo "$depends" | tr ',' '\n' | sed 's/^ *//; s/ .*//'); do
  check "apt knows $name" yes "$(apt-cache show "$name" > /dev/null 2>&1 && echo yes)"
done

# apt resolves every dependency (simulated: this machine keeps its /usr).
apt-get install -s "$deb" > "$work/apt.log" 2>&1
check "apt-get install resolves" 1 "$(grep -c '^Inst torvane ' "$work/apt.log")"

mkdir -p "$work/unpacked"
dpkg-deb -x "$deb" "$work/unpacked"
desktop-file-validate "$work/unpacked/usr/share/applications/torvane.desktop"
check "desktop entry valid" 0 $?
appstreamcli validate --no-net "$work/unpacked/usr/share/metainfo/cn.torvane.Torvane.metainfo.xml" > "$work/appstream.log"
check "metainfo valid" 0 $?
check "no page packed" "" "$(dpkg-deb -c "$deb" | grep temp.html)"
check "no test packed" "" "$(dpkg-deb -c "$deb" | grep -i test)"

# A throw-away root with an empty package database; the libraries are the host's.
root=$work/root
mkdir -p "$root/var/lib/dpkg/info" "$root/var/lib/dpkg/updates"
touch "$root/var/lib/dpkg/status"
dpkg_root() { dpkg --root="$root" --log=/dev/null --force-script-chrootless "$@"; }
dpkg_root --force-depends -i "$deb" > "$work/dpkg.log" 2>&1
check "dpkg -i exit" 0 $?
check "installed" "install ok installed" "$(dpkg-query --admindir="$root/var/lib/dpkg" -W -f='${Status}' torvane)"
out=$(env HOME="$work" "$root/usr/bin/torvane-dict" lookup bearing)
check "installed lookup" yes "$(echo "$out" | grep -q '^bearing:' && echo yes)"
check "root's page beside the program" yes "$(test -s "$root/usr/lib/torvane/tmp/temp.html" && echo yes)"

dpkg_root --purge torvane > "$work/dpkg.log" 2>&1
check "dpkg --purge exit" 0 $?
check "nothing left after purge" "" "$(cd "$root" && find . -path ./var -prune -o ! -name . -print)"

if [ "$failures" -ne 0 ]; then
  cat "$work/package.log" "$work/apt.log" "$work/dpkg.log"
  echo "$failures check(s) failed"
  exit 1
fi
echo "Debian package: all checks passed"
