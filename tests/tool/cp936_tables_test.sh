#!/usr/bin/env bash
# The code page 936 table of the Windows build (the system's converter, under wine)
# against the one of the native build (ICU): they must be the same, byte for byte.
set -u
windows_dump=$1
native_dump=$2
source "$(dirname "${BASH_SOURCE[0]}")/check.sh"

"$windows_dump" > "$work/windows.bin"
check "the Windows table is written" 0 $?
"$native_dump" > "$work/native.bin"
check "the native table is written" 0 $?
check "the tables have their size" 327680 "$(wc -c < "$work/windows.bin")"
check "the tables are the same" same "$(cmp "$work/windows.bin" "$work/native.bin" && echo same)"
characters=$(od -An -v -tu1 -w3 -j 131072 "$work/windows.bin" | awk '$3 == 1' | wc -l)
check "characters of the Windows table" 24070 "$characters"
exit $((failures > 0))
