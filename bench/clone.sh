#!/usr/bin/env bash
# Times pixclone copying the metadata of one JPEG into many destination JPEGs,
# by the direct merge and by the copy of fields a field list takes (the
# fields put into each destination through pixamend's writer), against
# exiftool (one process for all destinations) and exiv2 (-ea from the source,
# then -ia into every destination), in the same run. Each timed run starts
# from fresh copies of the destinations; whole-process wall time, best of the
# runs; the ratios are printed last.
#
#   bench/clone.sh SRC DIR [RUNS]   SRC: the source JPEG; DIR: the destinations
#                                   (made with bench/run.sh --copies 500 DIR)
set -euo pipefail
cd "$(dirname "$0")/.."

src=$(realpath "${1:?usage: bench/clone.sh SRC DIR [RUNS]}")
dir=$(realpath "${2:?usage: bench/clone.sh SRC DIR [RUNS]}")
runs=${3:-3}
bin=${PIXLORE_BIN:-build/programs}
if [ ! -x "$bin/pixclone" ]; then
  cmake -S . -B build -DCMAKE_BUILD_TYPE=Release >/dev/null
  cmake --build build -j4 --target pixclone >/dev/null
fi
bin=$(realpath "$bin")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# Best wall time in seconds of `setup; command` where only the command is
# timed; setup lays out fresh destinations in $work/d.
best_time() {
  local setup=$1; shift
  local best="" t0 t1 t
  for ((r = 0; r <= runs; r++)); do
    rm -rf "$work/d"; cp -r "$dir" "$work/d"; $setup
    t0=$(date +%s.%N)
    "$@" >/dev/null 2>&1 || true
    t1=$(date +%s.%N)
    t=$(awk -v a="$t0" -v b="$t1" 'BEGIN { print b - a }')
    [ "$r" -eq 0 ] && continue  # warm-up
    if [ -z "$best" ] || awk -v t="$t" -v b="$best" 'BEGIN { exit !(t < b) }'; then best=$t; fi
  done
  printf '%.3f' "$best"
}
none() { :; }
exv_setup() {
  exiv2 -f -ea -l "$work" "$src" >/dev/null 2>&1 || true
  local exv="$work/$(basename "${src%.*}").exv"
  for f in "$work"/d/*; do cp "$exv" "${f%.*}.exv"; done
}
exv_insert() { exiv2 -ia "$work"/d/*.jpg "$work"/d/*.JPG 2>/dev/null; }

n=$(find "$dir" -maxdepth 1 -type f | wc -l)
echo "$n destinations in $dir, best of $runs runs"
t_merge=$(best_time none "$bin/pixclone" -o -m 0 "$src" "$work/d")
t_merge_b=$(best_time none "$bin/pixclone" -b -o -m 0 "$src" "$work/d")
t_pipe=$(best_time none "$bin/pixclone" -o -m 0 -f exif-common "$src" "$work/d")
t_exiftool=$(best_time none exiftool -q -overwrite_original -TagsFromFile "$src" -all:all "$work/d")
t_exiv2=$(best_time exv_setup exv_insert)
printf '%-34s %8s s\n' "pixclone (direct merge)" "$t_merge" "pixclone /b (merge, fsync each)" "$t_merge_b" \
  "pixclone /f (copy of fields)" "$t_pipe" \
  "exiftool -TagsFromFile" "$t_exiftool" "exiv2 -ia (after -ea)" "$t_exiv2"
ratio() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.4f", (b > 0 ? a / b : 0) }'; }
printf 'merge / exiv2       = %s (at most 0.5)\n' "$(ratio "$t_merge" "$t_exiv2")"
printf 'merge /b / exiv2    = %s\n' "$(ratio "$t_merge_b" "$t_exiv2")"
printf 'merge / exiftool    = %s\n' "$(ratio "$t_merge" "$t_exiftool")"
printf 'fields / exiv2      = %s (at most 0.5)\n' "$(ratio "$t_pipe" "$t_exiv2")"
printf 'fields / exiftool   = %s\n' "$(ratio "$t_pipe" "$t_exiftool")"
