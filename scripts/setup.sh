#!/usr/bin/env bash
# Sets up a Debian 12 machine for Torvane, builds it, prepares the default dictionary,
# then either starts the program (run) or runs every test (test).
#   bash scripts/setup.sh run | test
set -euo pipefail

mode=${1:-run}
case "$mode" in run|test) ;; *) echo "usage: $0 run|test" >&2; exit 2 ;; esac

top=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build=${TORVANE_BUILD_DIR:-$top/build}

source "$top/scripts/install-packages.sh"

packages=(
  cmake g++ ninja-build pkg-config
  libsqlite3-dev libicu-dev nlohmann-json3-dev mdbtools
  qt6-base-dev qt6-webengine-dev libqt6webenginecore6-bin fonts-noto-cjk
  libgtest-dev libgmock-dev libbenchmark-dev
  xvfb xauth xdg-utils sqlite3
  dpkg-dev desktop-file-utils appstream
)
install_packages "${packages[@]}"

echo "== building in $build"
# In CI every warning is an error.
werror=OFF
[ "${CI:-}" = true ] && werror=ON
cmake -S "$top" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DTORVANE_WERROR=$werror >/dev/null
cmake --build "$build" --parallel

bash "$top/scripts/prepare-dictionary.sh" "$build/bin"

if [ "$mode" = test ]; then
  echo "== running the tests"
  cd "$build"
  xvfb-run -a -s "-screen 0 1280x1024x24" ctest --output-on-failure --timeout 600 -j "$(nproc)"
else
  exec "$build/bin/torvane"
fi
