#!/usr/bin/env bash
# Times pixshow on one directory of photographs against what reading the
# files costs at least and against two reference listers, all in the same
# run: `cat` of every file and a plain reader (bench/read64k.c: opens each
# file, reads its first 64 KB, closes it), then exiv2 -pa and exiftool.
# pixshow lists the directory three ways: the display (its default), SQL
# INSERTs of its default fields, and a header list of two EXIF fields. Then
# one pixshow call on one file without XMP is timed against one cat of the
# same file (CALLS calls in a row, the time of one). Each command runs once
# untimed, which warms the cache, then RUNS times, output to /dev/null:
# whole-process wall time, best of the runs. The ratios are printed last.
#
#   bench/run.sh DIR [RUNS] [CALLS]     time everything on DIR (RUNS 5, CALLS 200)
#   bench/run.sh --copies N OUT SRC     first make N files in OUT: copies, in turn,
#                                       of the JPEG files of the folder SRC (the
#                                       project has no photographs of its own to
#                                       copy; SRC may be left out where the sample
#                                       folder ../shared/corpus/cameras is there)
#
# PIXSHOW names the pixshow to time (default build/programs/pixshow, built
# when missing); PIXSHOW_BASE another one, an older build, timed in the same
# run for a before-and-after comparison. The reference programs are the
# Debian packages exiv2 and libimage-exiftool-perl; they are installed when
# missing (as root).
set -euo pipefail
cd "$(dirname "$0")/.."
. bench/lib.sh

if [ "${1:-}" = "--copies" ]; then
  count=${2:?usage: bench/run.sh --copies N OUT SRC}
  out=${3:?usage: bench/run.sh --copies N OUT SRC}
  src=${4:-../shared/corpus/cameras}
  [ -d "$src" ] || { echo "bench/run.sh: no folder $src to copy photographs from; name one: --copies N OUT SRC" >&2; exit 1; }
  mkdir -p "$out"
  mapfile -t jpegs < <(find "$src" -maxdepth 1 -type f \( -iname '*.jpg' -o -iname '*.jpeg' \) | sort)
  [ ${#jpegs[@]} -gt 0 ] || { echo "bench/run.sh: no JPEG files in $src" >&2; exit 1; }
  for ((i = 0; i < count; i++)); do
    f=${jpegs[$((i % ${#jpegs[@]}))]}
    cp "$f" "$out/$(printf '%05d' "$i")-$(basename "$f")"
  done
  used=$((count < ${#jpegs[@]} ? count : ${#jpegs[@]}))
  if [ "$used" -eq ${#jpegs[@]} ]; then
    echo "$count files in $out, copies of the ${#jpegs[@]} JPEG files of $src"
  else
    echo "$count files in $out, copies of $used of the ${#jpegs[@]} JPEG files of $src"
  fi
  exit 0
fi

dir=${1:?usage: bench/run.sh DIR [RUNS] [CALLS]}
runs=${2:-5}
calls=${3:-200}
pixshow=${PIXSHOW:-build/programs/pixshow}
bench_build pixshow "$pixshow"
bench_need_references
reader=build/bench/read64k
if [ ! -x "$reader" ] || [ bench/read64k.c -nt "$reader" ]; then
  mkdir -p build/bench
  cc -O2 -o "$reader" bench/read64k.c
fi

mapfile -t files < <(find "$dir" -maxdepth 1 -type f | sort)
[ ${#files[@]} -gt 0 ] || { echo "bench/run.sh: no files in $dir" >&2; exit 1; }
# The file of the single calls: the first with EXIF data and no XMP packet.
one=""
for f in "${files[@]}"; do
  if grep -qa 'Exif' "$f" && ! grep -qa 'http://ns.adobe.com/xap/1.0/' "$f"; then one=$f; break; fi
done
[ -n "$one" ] || one=${files[0]}
echo "${#files[@]} files in $dir, best of $runs runs; single calls on $one, $calls in a row"

declare -A took
row() {  # row NAME SECONDS
  took[$1]=$2
  printf '%-34s %9s s\n' "$1" "$2"
}
row "cat FILES" "$(best_time cat "${files[@]}")"
row "read64k FILES" "$(best_time "$reader" "${files[@]}")"
row "exiv2 -pa FILES" "$(best_time exiv2 -pa "${files[@]}")"
row "exiftool DIR" "$(best_time exiftool "$dir")"
names=(pixshow)
[ -n "${PIXSHOW_BASE:-}" ] && names+=(base)
for name in "${names[@]}"; do
  p=$pixshow
  [ "$name" = base ] && p=$PIXSHOW_BASE
  row "$name DIR" "$(best_time "$p" -q "$dir")"
  row "$name -o s DIR" "$(best_time "$p" -q -o s "$dir")"
  row "$name -o lh -f make,model DIR" "$(best_time "$p" -q -o lh -f make,model "$dir")"
done
took[cat1]=$(best_calls cat "$one")
printf '%-34s %9s ms\n' "cat FILE (one call)" "${took[cat1]}"
for name in "${names[@]}"; do
  p=$pixshow
  [ "$name" = base ] && p=$PIXSHOW_BASE
  took[${name}1]=$(best_calls "$p" "$one")
  printf '%-34s %9s ms\n' "$name FILE (one call)" "${took[${name}1]}"
done

echo
for name in "${names[@]}"; do
  c=${took[cat FILES]}
  printf '%s / cat:      display %s (at most 1.3), -o s %s, -o lh %s (at most 1.0), one call %s (at most 2.0)\n' \
    "$name" "$(ratio "${took[$name DIR]}" "$c")" "$(ratio "${took[$name -o s DIR]}" "$c")" \
    "$(ratio "${took[$name -o lh -f make,model DIR]}" "$c")" "$(ratio "${took[${name}1]}" "${took[cat1]}")"
  printf '%s / read64k:  display %s, -o s %s, -o lh %s\n' "$name" \
    "$(ratio "${took[$name DIR]}" "${took[read64k FILES]}")" "$(ratio "${took[$name -o s DIR]}" "${took[read64k FILES]}")" \
    "$(ratio "${took[$name -o lh -f make,model DIR]}" "${took[read64k FILES]}")"
  printf '%s / exiv2 = %s (at most 0.2), / exiftool = %s (at most 0.01)\n' "$name" \
    "$(ratio "${took[$name DIR]}" "${took[exiv2 -pa FILES]}")" "$(ratio "${took[$name DIR]}" "${took[exiftool DIR]}")"
done
