#!/usr/bin/env bash
# Times pixamend setting one EXIF field (Artist) on every file of a directory
# of photographs against two reference writers, in the same run: pixamend
# with its backups kept and with /b, `exiv2 -M"set Exif.Image.Artist X"` and
# `exiftool -overwrite_original -Artist=X`. Every timed run starts from a
# fresh copy of the directory (copied untimed); whole-process wall time, best
# of the runs, after one untimed warm-up run each. The ratios are printed
# last. With PIXAMEND_BASE set to another build of pixamend (the one before
# a change), that build is timed in the same run too, its runs taking turns
# with the others'. Where strace is installed, the system calls each program
# makes per file are counted as well (strace -c -f, one run on a fresh copy).
#
#   bench/amend.sh DIR [RUNS]             time the runs on copies of DIR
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

# The commands timed, by name; each run of a round times every one of them
# once, in turn, so that the machine's load weighs on all alike.
base=${PIXAMEND_BASE:+$(realpath "$PIXAMEND_BASE")}
names=(amend amend_b exiv2 exiftool)
run_amend() { "$pixamend" /q /a artist=X .; }
run_amend_b() { "$pixamend" /q /b /a artist=X .; }
run_exiv2() { exiv2 -M"set Exif.Image.Artist X" ./*; }
run_exiftool() { exiftool -q -overwrite_original -Artist=X .; }
run_base() { "$base" /q /a artist=X .; }
run_base_b() { "$base" /q /b /a artist=X .; }
[ -z "$base" ] || names+=(base base_b)

# Wall time in seconds of one run of the named command in a fresh copy of DIR.
time_once() {
  local t0 t1
  rm -rf "$work/d"
  cp -r "$dir" "$work/d"
  sync
  t0=$(date +%s.%N)
  (cd "$work/d" && "run_$1" >/dev/null 2>&1) || true
  t1=$(date +%s.%N)
  awk -v a="$t0" -v b="$t1" 'BEGIN { print b - a }'
}

# Best of $runs rounds after one warm-up round: t_<name>, and the spread
# (slowest / best) s_<name>.
declare -A best worst
for ((r = -1; r < runs; r++)); do
  for n in "${names[@]}"; do
    t=$(time_once "$n")
    [ $r -ge 0 ] || continue
    if [ -z "${best[$n]:-}" ] || awk -v t="$t" -v b="${best[$n]}" 'BEGIN { exit !(t < b) }'; then best[$n]=$t; fi
    if [ -z "${worst[$n]:-}" ] || awk -v t="$t" -v b="${worst[$n]}" 'BEGIN { exit !(t > b) }'; then worst[$n]=$t; fi
  done
done
for n in "${names[@]}"; do
  printf -v "t_$n" '%.3f' "${best[$n]}"
  printf -v "s_$n" '%.2f' "$(awk -v a="${worst[$n]}" -v b="${best[$n]}" 'BEGIN { print (b > 0 ? a / b : 0) }')"
done

printf '%-40s %8s s  (slowest run %s times that)\n' \
  "pixamend /a artist=X DIR" "$t_amend" "$s_amend" "pixamend /b /a artist=X DIR" "$t_amend_b" "$s_amend_b" \
  "exiv2 -M\"set Exif.Image.Artist X\" FILES" "$t_exiv2" "$s_exiv2" \
  "exiftool -overwrite_original -Artist=X" "$t_exiftool" "$s_exiftool"
[ -z "$base" ] || printf '%-40s %8s s  (slowest run %s times that)\n' "base pixamend /a artist=X DIR" "$t_base" \
  "$s_base" "base pixamend /b /a artist=X DIR" "$t_base_b" "$s_base_b"
ratio() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.4f", (b > 0 ? a / b : 0) }'; }
printf 'pixamend / exiv2        = %s (backups kept; at most 0.3)\n' "$(ratio "$t_amend" "$t_exiv2")"
printf 'pixamend /b / exiv2     = %s (at most 0.5)\n' "$(ratio "$t_amend_b" "$t_exiv2")"
printf 'pixamend / exiftool     = %s\n' "$(ratio "$t_amend" "$t_exiftool")"
if [ -n "$base" ]; then
  printf 'base pixamend / exiv2    = %s\n' "$(ratio "$t_base" "$t_exiv2")"
  printf 'base pixamend /b / exiv2 = %s\n' "$(ratio "$t_base_b" "$t_exiv2")"
fi

# System calls per file, from one run of each on a fresh copy.
if command -v strace >/dev/null; then
  calls() {
    rm -rf "$work/d"
    cp -r "$dir" "$work/d"
    (cd "$work/d" && strace -c -f -o "$work/calls" bash -c "$(declare -f "$1"); $(declare -p pixamend base); $1" \
      >/dev/null 2>&1) || true
    awk -v n="$count" '$NF == "total" { printf "%.1f", $4 / n }' "$work/calls"
  }
  printf 'system calls per file: pixamend %s, /b %s, exiv2 %s' "$(calls run_amend)" "$(calls run_amend_b)" \
    "$(calls run_exiv2)"
  [ -z "$base" ] || printf ', base pixamend %s, /b %s' "$(calls run_base)" "$(calls run_base_b)"
  printf '\n'
fi
