#!/usr/bin/env bash
# Builds Pixlore and runs it or its tests.
#   ./build.sh install   install the Debian packages listed in packages.txt (as root)
#   ./build.sh demo [FILE]  build pixshow, then run it on the sample photograph (or on FILE)
#   ./build.sh all       build the six programs in build/ (for `cmake --install build`)
#   ./build.sh test      build the normal and the sanitizer trees, run every test in both
#   ./build.sh sample    write samples/sample.jpg anew with the sample maker
set -euo pipefail
caller=$PWD  # FILE operands are taken from where the script was called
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

build_target() { # build_target TARGET...: only they and what they need, in build/
  cmake -S . -B build >/dev/null
  cmake --build build -j "$jobs" --target "$@"
}

case "${1:-test}" in
  install) install_packages ;;
  demo)
    sample=samples/sample.jpg
    if [ $# -ge 2 ]; then
      case $2 in
        /*) sample=$2 ;;
        *) sample=$caller/$2 ;;
      esac
    fi
    build_target pixshow
    build/programs/pixshow "$sample" ;;
  all) build_target pixshow pixamend pixrename pixtime pixfields pixclone ;;
  sample)
    build_target pixlore_make_sample
    build/tests/pixlore_make_sample samples/sample.jpg ;;
  test)
    build build
    (cd build && ctest --output-on-failure -j "$jobs")
    build build-asan -DPIXLORE_SANITIZE=ON -DCMAKE_BUILD_TYPE=Debug
    (cd build-asan && ASAN_OPTIONS=detect_leaks=0 UBSAN_OPTIONS=print_stacktrace=1 ctest --output-on-failure -j "$jobs") ;;
  *) echo "usage: $0 install|demo [FILE]|all|test|sample" >&2; exit 2 ;;
esac
