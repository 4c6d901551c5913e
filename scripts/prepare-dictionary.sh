#!/usr/bin/env bash
# Builds the default dictionary BIN/data/dict.mdb when there is none; a dictionary that
# is already there (a user's own) is never overwritten.
set -euo pipefail
bin=$1
top=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
target="$bin/data/dict.mdb"
if [ -e "$target" ]; then
  echo "== keeping the dictionary $target"
  exit 0
fi
mkdir -p "$bin/data"
cat "$top"/assets/glossary/*.tsv > "$bin/data/glossary.tsv.part"
"$bin/torvane-dict" import "$bin/data/glossary.tsv.part" -o "$target"
rm -f "$bin/data/glossary.tsv.part"
