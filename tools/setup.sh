#!/usr/bin/env bash
# Installs the Debian packages Tolva needs, builds it, and then either runs every
# test ("test") or starts the editor ("run").
#   bash tools/setup.sh test     install, build, run all tests
#   bash tools/setup.sh run      install, build, start the editor
set -euo pipefail
mode=${1:-test}
cd "$(dirname "$0")/.."
src=$(pwd)

packages=(build-essential cmake ninja-build ccache pkg-config
          qt6-base-dev libgl-dev libgtest-dev libgmock-dev libbenchmark-dev libgeos-dev
          fonts-ipafont-gothic hershey-fonts-data)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  sudo_cmd=""
  [ "$(id -u)" -ne 0 ] && sudo_cmd="sudo"
  if [ "$(id -u)" -ne 0 ] && ! command -v sudo >/dev/null; then
    echo "setup: missing packages (${missing[*]}); run as root or install sudo" >&2
    exit 1
  fi
  $sudo_cmd apt-get update
  # env passes the variable through sudo, which clears the environment.
  $sudo_cmd env DEBIAN_FRONTEND=noninteractive apt-get install -y --no-install-recommends "${missing[@]}"
fi

build=${TOLVA_BUILD_DIR:-$src/build}
export CCACHE_BASEDIR="$src"
export CCACHE_DIR=${CCACHE_DIR:-$HOME/.cache/ccache}
export CCACHE_NOHASHDIR=1
cmake -S "$src" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo ${TOLVA_CMAKE_ARGS:-}
jobs=${TOLVA_JOBS:-$(nproc)}
cmake --build "$build" -j "$jobs"

case "$mode" in
  test)
    cd "$build"
    ctest --output-on-failure -j "$jobs"
    ;;
  run)
    exec "$build/editor/Tolva"
    ;;
  *)
    echo "usage: $0 test|run" >&2
    exit 2
    ;;
esac
