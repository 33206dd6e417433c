# Helpers of the benchmarks (sourced): building a program, installing the
# reference programs, timing a command as it stands, on fresh copies, or one
# call of it.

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
  printf '%.4f' "$best"
}

# Best wall time in seconds of the command, after one warm-up run; uses
# $runs.
best_time() { best_time_fresh : "$@"; }

# Milliseconds of one call of the command: $calls calls in a row, the best
# of $runs such rows after one warm-up row.
best_calls() {
  local best="" t0 t1 t r i
  for ((r = -1; r < runs; r++)); do
    t0=$(date +%s.%N)
    for ((i = 0; i < calls; i++)); do "$@" >/dev/null 2>&1 || true; done
    t1=$(date +%s.%N)
    [ $r -ge 0 ] || continue
    t=$(awk -v a="$t0" -v b="$t1" -v n="$calls" 'BEGIN { print (b - a) * 1000 / n }')
    if [ -z "$best" ] || awk -v t="$t" -v b="$best" 'BEGIN { exit !(t < b) }'; then best=$t; fi
  done
  printf '%.3f' "$best"
}

ratio() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.4f", (b > 0 ? a / b : 0) }'; }
