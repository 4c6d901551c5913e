#!/usr/bin/env bash
# torvane-dict end to end: import a small TSV, look words up, check exit codes and output.
set -u
tool=$1
source "$(dirname "${BASH_SOURCE[0]}")/check.sh"

mkdir -p "$work/app/data" "$work/app/tmp"
printf '# engineering terms\n轴承\tbearing\n滚动轴承\trolling bearing\n\n方位\tbearing angle\n泰文\t\xe0\xb8\x81\n轴\tshaft\r\n' > "$work/terms.tsv"

"$tool" import "$work/terms.tsv" -o "$work/app/data/dict.mdb" > "$work/out" 2> "$work/err"
check "import exit" 0 $?
check "import reports the damaged line" 1 "$(grep -c 'terms.tsv:6:' "$work/err")"

out=$("$tool" lookup --app-dir "$work/app" bearing)
check "lookup exit" 0 $?
check "exact match first" "bearing:轴承" "$(echo "$out" | head -n 1)"
check "all matches" 3 "$(echo "$out" | wc -l)"
check "page written" 1 "$(test -s "$work/app/tmp/temp.html" && echo 1)"

out=$("$tool" lookup --app-dir "$work/app" 轴)
check "too short exit" 1 $?
check "too short prints nothing" "" "$out"

"$tool" lookup --app-dir "$work/app" gearbox > "$work/out"
check "not found exit" 1 $?
check "not found output" "" "$(cat "$work/out")"

"$tool" lookup --app-dir "$work/app" 泰文 > "$work/out"
check "damaged line left out" 1 $?

"$tool" lookup --app-dir "$work/nowhere" bearing 2> "$work/err"
check "missing dictionary exit" 2 $?
check "missing dictionary names the file" 1 "$(grep -c 'nowhere/data/dict.mdb' "$work/err")"

printf 'only one field\n' > "$work/bad.tsv"
"$tool" import "$work/bad.tsv" -o "$work/bad.mdb" 2> "$work/err"
check "malformed import exit" 2 $?
check "malformed import names the line" 1 "$(grep -c 'bad.tsv:1:' "$work/err")"
check "no half-written dictionary" "" "$(ls "$work" | grep bad.mdb)"

"$tool" frobnicate 2> /dev/null
check "unknown command exit" 2 $?

exit $((failures > 0))
