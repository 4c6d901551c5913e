#!/usr/bin/env bash
# cmake --install into a prefix owned by root, then the installed program used by a user
# who cannot write it (nobody): the page goes to the user's folder with its assets, the
# user's own dictionary comes first, and nothing is written under the prefix.
#   install_test.sh BUILD_DIR INSTALLED_WINDOW_TEST
set -u
build=$1
window_test=$2
source "$(dirname "${BASH_SOURCE[0]}")/as_root.sh"
source "$(dirname "${BASH_SOURCE[0]}")/../tool/check.sh"
chmod 755 "$work"
user=nobody

prefix=$work/prefix
appdir=$prefix/lib/torvane
(umask 022 && cmake --install "$build" --prefix "$prefix" > "$work/install.log") || { cat "$work/install.log"; exit 1; }

# --- the layout --------------------------------------------------------------------
for file in bin/torvane bin/torvane-dict lib/torvane/torvane lib/torvane/torvane-dict lib/torvane/data/dict.mdb \
            lib/torvane/tmp/welcome.html lib/torvane/tmp/images/result.png lib/torvane/tmp/images/6.png \
            lib/torvane/tmp/js/jquery.js share/applications/torvane.desktop share/metainfo/cn.torvane.Torvane.metainfo.xml \
            share/icons/hicolor/16x16/apps/torvane.png share/icons/hicolor/32x32/apps/torvane.png \
            share/icons/hicolor/256x256/apps/torvane.png; do
  check "installed $file" yes "$(test -f "$prefix/$file" && echo yes)"
done
check "command link" ../lib/torvane/torvane "$(readlink "$prefix/bin/torvane")"
check "no page installed" no "$(test -e "$appdir/tmp/temp.html" && echo yes || echo no)"
desktop-file-validate "$prefix/share/applications/torvane.desktop"
check "desktop entry valid" 0 $?
appstreamcli validate --no-net "$prefix/share/metainfo/cn.torvane.Torvane.metainfo.xml" > "$work/appstream.log"
check "metainfo valid" 0 $?
exec_command=$(sed -n 's/^Exec=\([^ ]*\).*/\1/p' "$prefix/share/applications/torvane.desktop")
check "menu entry starts the installed program" torvane "$exec_command"

# --- as a user who cannot write the prefix -----------------------------------------
home=$work/home
mkdir -p "$home" "$work/shots"
chown "$user" "$home" "$work/shots"
as_user() { runuser -u "$user" -- env -i HOME="$home" PATH="$prefix/bin:/usr/bin:/bin" LANG=C.UTF-8 "$@"; }
find "$prefix" -printf '%P %s %T@ %m\n' | sort > "$work/before"

out=$(as_user torvane-dict lookup bearing 2> "$work/err")
check "lookup as $user exit" 0 $?
check "lookup as $user finds bearing" yes "$(echo "$out" | grep -q '^bearing:' && echo yes)"
check "lookup as $user: no error" "" "$(cat "$work/err")"
own=$home/.cache/torvane/tmp
check "page in the user's folder" yes "$(test -s "$own/temp.html" && echo yes)"
for asset in welcome.html images/result.png images/6.png js/jquery.js; do
  check "asset $asset copied" same "$(cmp -s "$appdir/tmp/$asset" "$own/$asset" && echo same)"
done

as_user XDG_CACHE_HOME="$home/elsewhere" torvane-dict lookup bearing > /dev/null
check "XDG_CACHE_HOME exit" 0 $?
check "XDG_CACHE_HOME names the cache" yes "$(test -s "$home/elsewhere/torvane/tmp/temp.html" && echo yes)"

# The user's own dictionary comes first; a damaged one is named in the error.
printf '自己的轴承\tbearing of my own\n' > "$work/own.tsv"
chmod 644 "$work/own.tsv"
mkdir -p "$home/.local/share/torvane"
chown -R "$user" "$home/.local"
as_user torvane-dict import "$work/own.tsv" -o "$home/.local/share/torvane/dict.mdb" > /dev/null
check "own dictionary used" "bearing of my own:自己的轴承" "$(as_user torvane-dict lookup bearing)"
as_user sh -c 'echo "not a dictionary" > "$HOME/.local/share/torvane/dict.mdb"'
as_user torvane-dict lookup bearing > /dev/null 2> "$work/err"
check "damaged own dictionary exit" 2 $?
check "the error names the user's file" 1 "$(grep -c "$home/.local/share/torvane/dict.mdb" "$work/err")"
rm -rf "$home/.local/share/torvane"

# The page folder's own tests, where permissions bind.
cp "$build/bin/torvane_core_tests" "$work/torvane_core_tests"
as_user "$work/torvane_core_tests" --gtest_filter='PageFolderTest.*' > "$work/core.log" 2>&1
check "page folder tests as $user" 0 $?
check "page folder tests as $user: none skipped" 0 "$(grep -c '\[  SKIPPED \]' "$work/core.log")"

# The window, from the installed folder: the pages come from the user's copy, with icons.
cp "$window_test" "$work/InstalledWindowTest"
chmod 755 "$work/InstalledWindowTest"
as_user TORVANE_INSTALLED_APP_DIR="$appdir" TORVANE_EXPECTED_PAGE_FOLDER="$own" TORVANE_SCREENSHOT_DIR="$work/shots" \
  xvfb-run -a -s "-screen 0 1280x1024x24" "$work/InstalledWindowTest" > "$work/window.log" 2>&1
check "installed window test" 0 $?
grep -E '^(PASS|FAIL|SKIP|Totals)|FAIL!|Loc:' "$work/window.log"

# The menu entry's command starts the program, which makes the user's page folder.
home2=$work/home2
mkdir -p "$home2" && chown "$user" "$home2"
timeout 120 runuser -u "$user" -- env -i HOME="$home2" PATH="$prefix/bin:/usr/bin:/bin" LANG=C.UTF-8 \
  xvfb-run -a -s "-screen 0 1280x1024x24" "$exec_command" > "$work/program.log" 2>&1 &
program=$!
for _ in $(seq 600); do
  [ -s "$home2/.cache/torvane/tmp/welcome.html" ] && break
  kill -0 "$program" 2>/dev/null || break
  sleep 0.1
done
check "the program started from the menu command runs" yes "$(kill -0 "$program" 2>/dev/null && echo yes)"
check "the program made the user's page folder" yes "$(test -s "$home2/.cache/torvane/tmp/welcome.html" && echo yes)"
kill "$program" 2>/dev/null
wait "$program" 2>/dev/null

find "$prefix" -printf '%P %s %T@ %m\n' | sort > "$work/after"
check "nothing written under the prefix" "" "$(diff "$work/before" "$work/after")"

# A changed installed asset reaches the user's copy at the next lookup.
echo '<!-- changed -->' >> "$appdir/tmp/welcome.html"
as_user torvane-dict lookup bearing > /dev/null
check "changed asset refreshed" same "$(cmp -s "$appdir/tmp/welcome.html" "$own/welcome.html" && echo same)"

# A missing page folder is still an error, named.
mkdir -p "$work/notmp/data" && cp "$appdir/data/dict.mdb" "$work/notmp/data/"
as_user torvane-dict lookup --app-dir "$work/notmp" bearing > /dev/null 2> "$work/err"
check "missing tmp exit" 2 $?
check "missing tmp named" 1 "$(grep -c "$work/notmp/tmp" "$work/err")"

# Where the program's folder can be written (here by root) it is used as it always was.
mkdir -p "$work/roothome"
env HOME="$work/roothome" "$prefix/bin/torvane-dict" lookup bearing > /dev/null
check "writable folder: page beside the program" yes "$(test -s "$appdir/tmp/temp.html" && echo yes)"
check "writable folder: no user copy" no "$(test -e "$work/roothome/.cache" && echo yes || echo no)"

if [ -n "${TORVANE_SCREENSHOT_DIR:-}" ]; then
  cp "$work"/shots/*.png "$TORVANE_SCREENSHOT_DIR"/ 2>/dev/null
fi
if [ "$failures" -ne 0 ]; then
  sed -n '1,80p' "$work/window.log"
  echo "$failures check(s) failed"
  exit 1
fi
echo "install as a user: all checks passed"
