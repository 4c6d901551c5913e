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

# A Chinese keyword arrives as typed, and stdout holds exactly the bytes of the lines.
"$tool" lookup --app-dir "$work/app" 轴承 > "$work/out"
check "a Chinese keyword exit" 0 $?
check "a Chinese keyword is looked up" "$(printf '轴承:bearing\n滚动轴承:rolling bearing\n' | od -An -tx1)" "$(od -An -tx1 < "$work/out")"

# A folder with Chinese in its name, for the dictionary and the page.
mkdir -p "$work/机械词典/data" "$work/机械词典/tmp"
cp "$work/app/data/dict.mdb" "$work/机械词典/data/"
"$tool" lookup --app-dir "$work/机械词典" bearing > /dev/null
check "a Chinese folder exit" 0 $?
check "a Chinese folder gets the page" 1 "$(test -s "$work/机械词典/tmp/temp.html" && echo 1)"
"$tool" lookup --app-dir "$work/机械词典/无" bearing 2> "$work/err"
check "a Chinese folder in a message" 1 "$(grep -cF "$(shown_path "$work/机械词典/无/data/dict.mdb")" "$work/err")"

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
check "missing dictionary names the file" 1 "$(grep -cF "$(shown_path "$work/nowhere/data/dict.mdb")" "$work/err")"

printf '轴承\tbearing\r\r\n' > "$work/crcr.tsv"
"$tool" import "$work/crcr.tsv" -o "$work/crcr.mdb" 2> "$work/err"
check "a CR inside a line exit" 2 $?
check "a CR inside a line names it" 1 "$(grep -c 'crcr.tsv:1: a carriage return' "$work/err")"

# A pasted keyword far longer than any term: an answer, in bounded memory.
long=$(printf '轴%.0s' $(seq 40000))
# (wine alone needs more address space than the limit allows.)
if on_windows; then
    "$tool" lookup --app-dir "$work/app" "$long" > /dev/null 2> "$work/err"
else
    (ulimit -v 400000; "$tool" lookup --app-dir "$work/app" "$long" > /dev/null 2> "$work/err")
fi
check "a very long keyword finds nothing" 1 $?

printf 'only one field\n' > "$work/bad.tsv"
"$tool" import "$work/bad.tsv" -o "$work/bad.mdb" 2> "$work/err"
check "malformed import exit" 2 $?
check "malformed import names the line" 1 "$(grep -c 'bad.tsv:1:' "$work/err")"
check "no half-written dictionary" "" "$(ls "$work" | grep bad.mdb)"

# Outputs: never the input, never a file that is not a regular one, never a user's .part.
cp "$work/terms.tsv" "$work/same.tsv"
"$tool" import "$work/same.tsv" -o "$work/same.tsv" 2> "$work/err"
check "import onto its input exit" 2 $?
check "import onto its input keeps it" "$(cat "$work/terms.tsv")" "$(cat "$work/same.tsv")"
if ! on_windows; then
    ln -s same.tsv "$work/alias.tsv"
    "$tool" import "$work/alias.tsv" -o "$work/same.tsv" 2> /dev/null
    check "the input by another name is refused too" 2 $?
fi
cp "$work/app/data/dict.mdb" "$work/copy.mdb"
"$tool" export "$work/copy.mdb" -o "$work/copy.mdb" 2> /dev/null
check "export onto its input exit" 2 $?
check "export onto its input keeps it" "$(cmp "$work/app/data/dict.mdb" "$work/copy.mdb" && echo same)" same
if ! on_windows; then
    mkfifo "$work/fifo"
    "$tool" import "$work/terms.tsv" -o "$work/fifo" 2> "$work/err"
    check "output onto a FIFO exit" 2 $?
    check "output onto a FIFO is explained" 1 "$(grep -c 'no regular file' "$work/err")"
    check "the FIFO stays" 1 "$(test -p "$work/fifo" && echo 1)"
fi
printf 'mine' > "$work/new.mdb.part"
"$tool" import "$work/terms.tsv" -o "$work/new.mdb" > /dev/null
check "import beside a user's .part exit" 0 $?
check "a user's .part is untouched" mine "$(cat "$work/new.mdb.part")"
check "no temporary file left" "" "$(ls -A "$work" | grep '\.tmp-')"

# Files that are no regular ones and resource limits exist only on POSIX systems.
if ! on_windows; then
    # A page beyond the file-size limit is an error, not a killed process, and leaves nothing.
    mkdir -p "$work/big/data" "$work/big/tmp"
    for i in $(seq 3000); do printf '轴承%s\tbearing %s\n' "$i" "$i"; done > "$work/big.tsv"
    "$tool" import "$work/big.tsv" -o "$work/big/data/dict.mdb" > /dev/null
    (ulimit -f 8; "$tool" lookup --app-dir "$work/big" bearing > /dev/null 2> "$work/err")
    check "page over the size limit exit" 2 $?
    check "page over the size limit is explained" 1 "$(grep -c 'temp.html' "$work/err")"
    check "page over the size limit leaves nothing" "" "$(ls -A "$work/big/tmp")"

    # A dictionary path that is no regular file answers at once with the reason.
    mkdir -p "$work/odd/data" "$work/odd/tmp"
    mkfifo "$work/odd/data/dict.mdb"
    timeout 10 "$tool" lookup --app-dir "$work/odd" bearing 2> "$work/err"
    check "a FIFO as the dictionary exit" 2 $?
    check "a FIFO as the dictionary is explained" 1 "$(grep -c 'no regular file' "$work/err")"
    rm "$work/odd/data/dict.mdb"
    ln -s dict.mdb "$work/odd/data/dict.mdb"
    "$tool" lookup --app-dir "$work/odd" bearing 2> "$work/err"
    check "a symbolic link loop exit" 2 $?
    check "a symbolic link loop is no missing file" 0 "$(grep -c 'does not exist' "$work/err")"
    rm "$work/odd/data/dict.mdb"
else
    mkdir -p "$work/odd/data" "$work/odd/tmp"
fi
cp "$work/app/data/dict.mdb" "$work/odd/data/dict.mdb"
rmdir "$work/odd/tmp"
printf 'x' > "$work/odd/tmp"
"$tool" lookup --app-dir "$work/odd" bearing 2> "$work/err"
check "a tmp that is a file exit" 2 $?
check "a tmp that is a file is explained" 1 "$(grep -c 'is a file, not a directory' "$work/err")"

"$tool" frobnicate 2> /dev/null
check "unknown command exit" 2 $?

exit $((failures > 0))
