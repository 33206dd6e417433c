#!/usr/bin/env bash
# Times pixamend setting one EXIF field (Artist) on every file of a directory
# of photographs against two reference writers, in the same run: pixamend
# with its backups kept and with /b, `exiv2 -M"set Exif.Image.Artist X"` and
# `exiftool -overwrite_original -Artist=X`. Every timed run starts from a
# fresh copy of the directory (copied untimed); whole-process wall time, best
# of the runs, after one untimed warm-up run each. The ratios are printed last.
#
#   bench/amend.sh DIR [RUNS]             time the four runs on copies of DIR
#   bench/amend.sh --copies N OUT [SRC]   first fill OUT with N copies of the JPEG
#                                         files of SRC (as bench/run.sh does)
set -euo pipefail
cd "$(dirname "$0")/.."

if [ "${1:-}" = "--copies" ]; then
  exec bench/run.sh "$@"
fi

dir=${1:?usage: bench/amend.sh DIR [RUNS]}
runs=${2:-3}
pixamend=$(realpath "${PIXAMEND:-build/programs/pixamend}")
if [ ! -x "$pixamend" ]; then
  cmake -S . -B build -DCMAKE_BUILD_TYPE=Release >/dev/null
  cmake --build build -j4 --target pixamend >/dev/null
fi
command -v exiv2 >/dev/null && command -v exiftool >/dev/null || {
  echo "exiv2 and exiftool are needed (packages exiv2, libimage-exiftool-perl)" >&2
  exit 1
}

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
count=$(find "$dir" -maxdepth 1 -type f | wc -l)
echo "$count files in $dir, best of $runs runs, each on a fresh copy"

# Best wall time in seconds of the command run in a fresh copy of DIR, after
# one warm-up run.
best_time() {
  local best="" t0 t1 t r
  for ((r = -1; r < runs; r++)); do
    rm -rf "$work/d"
    cp -r "$dir" "$work/d"
    sync
    t0=$(date +%s.%N)
    (cd "$work/d" && "$@" >/dev/null 2>&1) || true
    t1=$(date +%s.%N)
    [ $r -ge 0 ] || continue
    t=$(awk -v a="$t0" -v b="$t1" 'BEGIN { print b - a }')
    if [ -z "$best" ] || awk -v t="$t" -v b="$best" 'BEGIN { exit !(t < b) }'; then best=$t; fi
  done
  printf '%.3f' "$best"
}

t_amend=$(best_time "$pixamend" /q /a artist=X .)
t_amend_b=$(best_time "$pixamend" /q /b /a artist=X .)
t_exiv2=$(best_time sh -c 'exiv2 -M"set Exif.Image.Artist X" *')
t_exiftool=$(best_time exiftool -q -overwrite_original -Artist=X .)
printf '%-40s %8s s\n' "pixamend /a artist=X DIR" "$t_amend" "pixamend /b /a artist=X DIR" "$t_amend_b" \
  "exiv2 -M\"set Exif.Image.Artist X\" FILES" "$t_exiv2" "exiftool -overwrite_original -Artist=X" "$t_exiftool"
ratio() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.4f", (b > 0 ? a / b : 0) }'; }
printf 'pixamend / exiv2        = %s (backups kept; at most 0.5)\n' "$(ratio "$t_amend" "$t_exiv2")"
printf 'pixamend /b / exiv2     = %s (at most 1)\n' "$(ratio "$t_amend_b" "$t_exiv2")"
printf 'pixamend / exiftool     = %s\n' "$(ratio "$t_amend" "$t_exiftool")"
