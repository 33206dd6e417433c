#!/usr/bin/env bash
# Times pixtime against two reference programs shifting the EXIF dates of
# one directory of photographs by one hour, in the same run: each timed run
# works on a fresh copy of the directory (made untimed), after one untimed
# warm-up run. Whole-process wall time, best of the runs; ratios last.
#
#   bench/time.sh [COPIES] [RUNS]   COPIES copies (default 2000) of the JPEG
#                                   files of ../shared/corpus/cameras
#
# The references are exiv2 (exiv2 -a 01:00:00 adjust) and exiftool
# (exiftool -overwrite_original "-AllDates+=1"), installed when missing.
set -euo pipefail
cd "$(dirname "$0")/.."
. bench/lib.sh
copies=${1:-2000}
runs=${2:-3}
pixtime=${PIXTIME:-build/programs/pixtime}
bench_build pixtime "$pixtime"
bench_need_references

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
bench/run.sh --copies "$copies" "$work/master" >/dev/null
echo "$copies JPEG copies, best of $runs runs"

# The command runs in a fresh copy of the master directory as $work/run.
fresh() { rm -rf "$work/run"; cp -r "$work/master" "$work/run"; }
t_pixtime=$(best_time_fresh fresh "$pixtime" -a 01:00:00 "$work/run")
t_exiv2=$(best_time_fresh fresh sh -c 'exiv2 -a 01:00:00 adjust "$0"/*' "$work/run")
t_exiftool=$(best_time_fresh fresh exiftool -q -q -overwrite_original "-AllDates+=1" "$work/run")
printf '%-40s %8s s\n' "pixtime /a 01:00:00 DIR" "$t_pixtime" "exiv2 -a 01:00:00 adjust FILES" "$t_exiv2" \
  "exiftool -overwrite_original -AllDates+=1" "$t_exiftool"
printf 'pixtime / exiv2    = %s (at most 0.2)\n' "$(ratio "$t_pixtime" "$t_exiv2")"
printf 'pixtime / exiftool = %s\n' "$(ratio "$t_pixtime" "$t_exiftool")"
