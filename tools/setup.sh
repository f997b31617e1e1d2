#!/usr/bin/env bash
# Installs the Debian packages Tolva needs, builds it, and then either runs every
# test ("test") or starts the editor ("run").
#   bash tools/setup.sh test     install, build everything, run all tests
#   bash tools/setup.sh run      install, build the editor, start it
set -euo pipefail

usage() {
  echo "usage: bash tools/setup.sh test|run" >&2
  echo "  test  install what is missing, build everything, run all tests" >&2
  echo "  run   install what is missing, build the editor, start it (needs a display)" >&2
}

# The argument and the display are checked before anything is installed or
# built, so a wrong call ends at once instead of after minutes of building.
if [ $# -ne 1 ]; then
  usage
  exit 2
fi
mode=$1
case "$mode" in
  test | run) ;;
  -h | --help | help)
    usage
    exit 0
    ;;
  *)
    echo "setup: unknown argument '$mode'" >&2
    usage
    exit 2
    ;;
esac
# Qt aborts without a display; a platform chosen in QT_QPA_PLATFORM (offscreen,
# vnc, ...) needs none.
if [ "$mode" = run ] && [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ] && [ -z "${QT_QPA_PLATFORM:-}" ]; then
  echo "setup: 'run' needs a display (DISPLAY is not set); without one try: xvfb-run -a bash tools/setup.sh run" >&2
  exit 1
fi

cd "$(dirname "$0")/.."
src=$(pwd)

packages=(build-essential cmake ninja-build ccache pkg-config
          qt6-base-dev libgl-dev libgtest-dev libgmock-dev libbenchmark-dev libgeos-dev libpolyclipping-dev
          fonts-ipafont-gothic hershey-fonts-data poppler-utils qt6-translations-l10n gerbv hp2xx python3-ezdxf
          pcb-rnd-core pcb-rnd-io-alien pcb-rnd-export pcb-rnd-export-extra)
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
# Fresh clones have new file times; ccache still takes their headers.
export CCACHE_SLOPPINESS=${CCACHE_SLOPPINESS:-include_file_mtime,include_file_ctime}
cmake -S "$src" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo ${TOLVA_CMAKE_ARGS:-}
jobs=${TOLVA_JOBS:-$(nproc)}

case "$mode" in
  test)
    cmake --build "$build" -j "$jobs"
    cd "$build"
    ctest --output-on-failure -j "$jobs"
    ;;
  run)
    # The editor and the libraries it links; the test programs are left out.
    cmake --build "$build" -j "$jobs" --target Tolva
    exec "$build/editor/Tolva"
    ;;
esac
