#!/usr/bin/env bash
# Fuzzes opening and querying a dictionary file for a bounded time (default 300 s):
#   bash scripts/fuzz.sh [SECONDS] [TARGET]
# TARGET is open_and_query_fuzzer (the store, the default) or jet_reader_fuzzer (the
# Access reader alone, header included).
# The fuzzers are the main build with TORVANE_FUZZ on, in build-fuzz/, built with clang;
# they need clang and libclang-rt-14-dev. Findings (crashes, hangs) land in
# build-fuzz/findings; copy each into tests/fixtures/jet-damaged/, where the tests replay them.
set -euo pipefail
seconds=${1:-300}
target=${2:-open_and_query_fuzzer}
top=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
out="$top/build-fuzz"
# Only the lookup core, the fuzzers and torvane-dict (for the seeds) are needed here.
CXX=clang++ cmake -S "$top" -B "$out" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTORVANE_FUZZ=ON \
  -DTORVANE_BUILD_UI=OFF -DTORVANE_BUILD_TESTS=OFF -DTORVANE_BUILD_BENCH=OFF >/dev/null
cmake --build "$out" --parallel --target "$target" torvane-dict
mkdir -p "$out/corpus" "$out/findings"
export ASAN_OPTIONS=detect_leaks=0
# Seeds: a dictionary in each format we write, damaged files we already know, a real Access file.
tool="$out/bin/torvane-dict"
printf '轴承\tbearing\n滚动轴承\trolling bearing\n主轴\tspindle\n' > "$out/seed.tsv"
"$tool" import "$out/seed.tsv" -o "$out/corpus/seed.sqlite" >/dev/null
"$tool" export --format jet "$out/corpus/seed.sqlite" -o "$out/corpus/seed.jet" >/dev/null
cp "$top"/tests/fixtures/jet-damaged/* "$out/corpus/" 2>/dev/null || true
for f in access-jet4-datetest.mdb access97-dict.mdb access97-dict-large.mdb; do
  cp "$top/../shared/fixtures/$f" "$out/corpus/" 2>/dev/null || true
done
"$out/bin/$target" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -max_len=300000 \
  -artifact_prefix="$out/findings/" "$out/corpus" 2>&1 | tail -n 25
echo "findings:"; ls -la "$out/findings"
