#!/usr/bin/env bash
# The lookup benchmark on the default dictionary (run the set-up first):
#   bash scripts/bench.sh            benchmarks, medians of 5 repetitions, and a summary
#   bash scripts/bench.sh --soak     10,000 lookups in a row: memory and open files
set -euo pipefail
top=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
bin=${TORVANE_BUILD_DIR:-$top/build}/bin
if [ "${1:-}" = --soak ]; then
  exec "$bin/torvane_bench" --soak
fi
exec "$bin/torvane_bench" --benchmark_repetitions=5 --benchmark_report_aggregates_only=true "$@"
