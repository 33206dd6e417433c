#!/usr/bin/env bash
# Times pixrename against two reference programs renaming one directory of
# photographs by their date taken, in the same run: each timed run works on
# a fresh copy of the directory (made untimed), after one untimed warm-up
# run. Whole-process wall time, best of the runs; ratios last.
#
#   bench/rename.sh [COPIES] [RUNS]   COPIES copies (default 2000) of the JPEG
#                                     files of ../shared/corpus/cameras
#
# The references are exiv2 (exiv2 -r %Y%m%d_%H%M%S rename) and exiftool
# ("-FileName<DateTimeOriginal" -d %Y%m%d_%H%M%S%%-c.%%e), installed when
# missing. exiv2 asks before it would replace a file; it is told to rename
# ("r"), so that it numbers colliding names as the others do.
set -euo pipefail
cd "$(dirname "$0")/.."
. bench/lib.sh
copies=${1:-2000}
runs=${2:-3}
pixrename=${PIXRENAME:-build/programs/pixrename}
bench_build pixrename "$pixrename"
bench_need_references

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
bench/run.sh --copies "$copies" "$work/master" >/dev/null
echo "$copies JPEG copies, best of $runs runs"

fresh() { rm -rf "$work/run"; cp -r "$work/master" "$work/run"; }
t_pixrename=$(best_time_fresh fresh "$pixrename" -n '{yyyy}{mm}{dd}_{hr}{min}{sec}.{file-ext}' "$work/run")
t_exiv2=$(best_time_fresh fresh sh -c 'yes r | exiv2 -r %Y%m%d_%H%M%S rename "$0"/*' "$work/run")
t_exiftool=$(best_time_fresh fresh exiftool -q -q "-FileName<DateTimeOriginal" -d '%Y%m%d_%H%M%S%%-c.%%e' "$work/run")
printf '%-40s %8s s\n' "pixrename /n TEMPLATE DIR" "$t_pixrename" "exiv2 -r %Y%m%d_%H%M%S rename FILES" \
  "$t_exiv2" "exiftool -FileName<DateTimeOriginal" "$t_exiftool"
printf 'pixrename / exiv2    = %s (at most 0.2)\n' "$(ratio "$t_pixrename" "$t_exiv2")"
printf 'pixrename / exiftool = %s\n' "$(ratio "$t_pixrename" "$t_exiftool")"
