#!/usr/bin/env bash
# Builds Pixlore and runs it or its tests.
#   ./build.sh install   install the Debian packages listed in packages.txt (as root)
#   ./build.sh demo      build, then run pixshow on a sample photograph
#   ./build.sh test      build the normal and the sanitizer trees, run every test in both
set -euo pipefail
cd "$(dirname "$0")"
jobs=$(( $(nproc) < 4 ? $(nproc) : 4 ))  # the machine is shared

install_packages() {
  missing=$(while read -r p; do [ -n "$p" ] && ! dpkg -s "$p" >/dev/null 2>&1 && echo "$p"; done < packages.txt || true)
  if [ -n "$missing" ]; then
    apt-get update -qq
    # shellcheck disable=SC2086
    DEBIAN_FRONTEND=noninteractive apt-get install -y -qq $missing
  fi
}

build() { # build DIR [cmake args...]
  dir=$1; shift
  cmake -S . -B "$dir" "$@" >/dev/null
  cmake --build "$dir" -j "$jobs"
}

case "${1:-test}" in
  install) install_packages ;;
  demo)
    build build
    sample=${2:-../shared/corpus/cameras/Canon.jpg}
    if [ -x build/programs/pixshow ]; then
      build/programs/pixshow "$sample"
    else
      build/tests/pixlore_demo
    fi ;;
  test)
    build build
    (cd build && ctest --output-on-failure -j "$jobs")
    build build-asan -DPIXLORE_SANITIZE=ON -DCMAKE_BUILD_TYPE=Debug
    (cd build-asan && ASAN_OPTIONS=detect_leaks=0 UBSAN_OPTIONS=print_stacktrace=1 ctest --output-on-failure -j "$jobs") ;;
  *) echo "usage: $0 install|demo|test" >&2; exit 2 ;;
esac
