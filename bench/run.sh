#!/usr/bin/env bash
# Times pixshow against two reference listers on one directory of photographs,
# in the same run: each program lists every file of the directory once per
# timed run, output to /dev/null, after one untimed run that warms the cache.
# Whole-process wall time, best of the runs; the ratios are printed last.
#
#   bench/run.sh DIR [RUNS]             time the three programs on DIR
#   bench/run.sh --copies N OUT [SRC]   first fill OUT with N copies of the JPEG
#                                       files of SRC (default ../shared/corpus/cameras)
#
# The reference programs are the Debian packages exiv2 (exiv2 -pa) and
# libimage-exiftool-perl (exiftool); they are installed when missing (as root).
set -euo pipefail
cd "$(dirname "$0")/.."

if [ "${1:-}" = "--copies" ]; then
  count=${2:?count}; out=${3:?output directory}; src=${4:-../shared/corpus/cameras}
  mkdir -p "$out"
  mapfile -t jpegs < <(find "$src" -maxdepth 1 -type f \( -iname '*.jpg' -o -iname '*.jpeg' \) | sort)
  [ ${#jpegs[@]} -gt 0 ] || { echo "no JPEG files in $src" >&2; exit 1; }
  for ((i = 0; i < count; i++)); do
    f=${jpegs[$((i % ${#jpegs[@]}))]}
    cp "$f" "$out/$(printf '%05d' "$i")-$(basename "$f")"
  done
  echo "$count copies of ${#jpegs[@]} JPEG files in $out"
  exit 0
fi

dir=${1:?usage: bench/run.sh DIR [RUNS]}
runs=${2:-3}
pixshow=${PIXSHOW:-build/programs/pixshow}
if [ ! -x "$pixshow" ]; then
  cmake -S . -B build -DCMAKE_BUILD_TYPE=Release >/dev/null
  cmake --build build -j4 --target pixshow >/dev/null
fi
need=()
command -v exiv2 >/dev/null || need+=(exiv2)
command -v exiftool >/dev/null || need+=(libimage-exiftool-perl)
if [ ${#need[@]} -gt 0 ]; then
  apt-get update -qq
  DEBIAN_FRONTEND=noninteractive apt-get install -y -qq "${need[@]}" >/dev/null
fi

mapfile -t files < <(find "$dir" -maxdepth 1 -type f | sort)
echo "${#files[@]} files in $dir, best of $runs runs"

# Best wall time in seconds of the command, after one warm-up run.
best_time() {
  "$@" >/dev/null 2>&1 || true
  local best="" t0 t1 t
  for ((r = 0; r < runs; r++)); do
    t0=$(date +%s.%N)
    "$@" >/dev/null 2>&1 || true
    t1=$(date +%s.%N)
    t=$(awk -v a="$t0" -v b="$t1" 'BEGIN { print b - a }')
    if [ -z "$best" ] || awk -v t="$t" -v b="$best" 'BEGIN { exit !(t < b) }'; then best=$t; fi
  done
  printf '%.3f' "$best"
}

t_pixshow=$(best_time "$pixshow" -q "$dir")
t_exiv2=$(best_time exiv2 -pa "${files[@]}")
t_exiftool=$(best_time exiftool "$dir")
printf '%-22s %8s s\n' "pixshow DIR" "$t_pixshow" "exiv2 -pa FILES" "$t_exiv2" "exiftool DIR" "$t_exiftool"
ratio() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.4f", (b > 0 ? a / b : 0) }'; }
printf 'pixshow / exiv2    = %s (at most 0.2)\n' "$(ratio "$t_pixshow" "$t_exiv2")"
printf 'pixshow / exiftool = %s (at most 0.01)\n' "$(ratio "$t_pixshow" "$t_exiftool")"
