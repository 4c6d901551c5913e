#!/usr/bin/env bash
# What the user waits for in the window, under Xvfb, on the default dictionary (run the
# set-up first): Enter to the answer on screen for six keywords, the start-up time, and
# the same pages in a bare browser view (the browser's floor).
#   bash scripts/bench-window.sh [RUNS]
set -euo pipefail
top=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
bin=${TORVANE_BUILD_DIR:-$top/build}/bin
runs=${1:-7}
if [ ! -x "$bin/torvane_window_bench" ] || [ ! -f "$bin/data/dict.mdb" ]; then
  echo "error: $bin/torvane_window_bench or $bin/data/dict.mdb is missing; run: bash scripts/setup.sh test" >&2
  exit 2
fi
screen=(-s "-screen 0 1280x1024x24")
quiet() { grep -v -e '^js:' -e '^  \*' -e '^qt\.' -e '^[A-Z][A-Za-z ]*: ' -e '^Init Parameters' -e '^$' || true; }
xvfb-run -a "${screen[@]}" "$bin/torvane_window_bench" "$bin" "$runs" 2>/dev/null | quiet
echo
xvfb-run -a "${screen[@]}" "$bin/torvane_window_bench" --floor "$bin" "$runs" 2>/dev/null | quiet
