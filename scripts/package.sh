#!/usr/bin/env bash
# Builds the Debian package torvane_VERSION_ARCH.deb: the build and the default dictionary
# first when they are not there, then CPack.
#   bash scripts/package.sh [BUILD_DIR [OUTPUT_DIR]]   (defaults: build, build/package)
set -euo pipefail
top=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build=$(realpath -m "${1:-${TORVANE_BUILD_DIR:-$top/build}}")
out=$(realpath -m "${2:-$build/package}")

for tool in cpack dpkg-shlibdeps dpkg-deb; do
  command -v "$tool" >/dev/null || { echo "error: $tool is missing (run: bash scripts/setup.sh test)" >&2; exit 2; }
done
if [ ! -f "$build/CMakeCache.txt" ]; then
  cmake -S "$top" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
fi
cmake --build "$build" --parallel --target torvane torvane-dict runtime_assets
bash "$top/scripts/prepare-dictionary.sh" "$build/bin"

mkdir -p "$out"
cpack --config "$build/CPackConfig.cmake" -B "$out" >/dev/null
rm -rf "$out/_CPack_Packages"
deb=$(ls -t "$out"/torvane_*.deb | head -n 1)
echo "== $deb ($(du -h "$deb" | cut -f1))"
