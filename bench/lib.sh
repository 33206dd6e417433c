# Helpers of the benchmarks that change files (sourced): building a program,
# installing the reference programs, timing a command on fresh copies.

# Builds the program (Release) when its executable is missing.
bench_build() {
  [ -x "$2" ] && return 0
  cmake -S . -B build -DCMAKE_BUILD_TYPE=Release >/dev/null
  cmake --build build -j4 --target "$1" >/dev/null
}

# Installs exiv2 and exiftool when missing (as root).
bench_need_references() {
  local need=()
  command -v exiv2 >/dev/null || need+=(exiv2)
  command -v exiftool >/dev/null || need+=(libimage-exiftool-perl)
  if [ ${#need[@]} -gt 0 ]; then
    apt-get update -qq
    DEBIAN_FRONTEND=noninteractive apt-get install -y -qq "${need[@]}" >/dev/null
  fi
}

# Best wall time in seconds of the command (after the first argument, a
# command that prepares its input untimed before every run), after one
# warm-up run; uses $runs.
best_time_fresh() {
  local prepare=$1
  shift
  "$prepare"
  "$@" >/dev/null 2>&1 || true
  local best="" t0 t1 t
  for ((r = 0; r < runs; r++)); do
    "$prepare"
    sync
    t0=$(date +%s.%N)
    "$@" >/dev/null 2>&1 || true
    t1=$(date +%s.%N)
    t=$(awk -v a="$t0" -v b="$t1" 'BEGIN { print b - a }')
    if [ -z "$best" ] || awk -v t="$t" -v b="$best" 'BEGIN { exit !(t < b) }'; then best=$t; fi
  done
  printf '%.3f' "$best"
}

ratio() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.4f", (b > 0 ? a / b : 0) }'; }
