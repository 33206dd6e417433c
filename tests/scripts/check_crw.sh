#!/usr/bin/env bash
# Canon CRW files: pixshow and exiftool (-n) read the same values from the
# sample CRW files (date under two time zones, texts, serial number, ISO,
# shutter speed, aperture, focus distances, focal lengths, settings), and
# pixshow's extracted thumbnail is exiftool's preview byte for byte (or both
# have none), also from a copy whose properties heap is damaged. Then the
# EXIF shutter speed of every sample file shows as exiftool shows it. The
# files are those of the corpus, or of PIXLORE_PHOTOS (every .crw file in
# it, in any case: tests/scripts/photos.sh).
#   check_crw.sh BIN_DIR CORPUS_DIR SOURCE_DIR
set -u
bin=$(cd "$1" 2>/dev/null && pwd) corpus=$2 src=$(cd "$3" && pwd)
. "$src/tests/scripts/photos.sh"
cams=$(photo_dir "$corpus") || { echo "no corpus"; exit 77; }
command -v exiftool >/dev/null || { echo "no exiftool"; exit 77; }
[ -n "$bin" ] && [ -x "$bin/pixshow" ] || { echo "pixshow not built"; exit 77; }
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

fail=0
# ours NICK FILE: the value pixshow lists for a nickname.
ours() { "$bin/pixshow" -o ln -f "$1" "$2" 2>/dev/null | sed -n "s/^$1=\"\(.*\)\"$/\1/p"; }
theirs() { exiftool -n -s3 "-$1" "$2" 2>/dev/null; }
same() { # what, ours, theirs
  if [ "$2" != "$3" ]; then echo "FAIL $name $1: pixshow '$2', exiftool '$3'"; fail=1; fi
}
want() { # what, got, wanted
  if [ "$2" != "$3" ]; then echo "FAIL $name $1: '$2', wanted '$3'"; fail=1; fi
}
near() { # what, ours, theirs, tolerance
  if ! awk -v a="$2" -v b="$3" -v t="$4" 'BEGIN { d = a - b; if (d < 0) d = -d; exit !(a != "" && b != "" && d <= t) }'; then
    echo "FAIL $name $1: pixshow '$2', exiftool '$3'"; fail=1
  fi
}
# Rows compared as they are (=) or as numbers within a tolerance: nickname,
# exiftool tag, tolerance. The value lists name Canon's third stops by their
# nominal numbers (3.5 for f/3.56, 0.6 for 2/3 EV): 0.07 covers them.
rows='
crw-owner OwnerName =
crw-vendor Make =
crw-model Model =
crw-firm-ver CanonFirmwareVersion =
crw-orig-file-name OriginalFileName =
crw-thumb-file-name ThumbnailFileName =
crw-file-format CanonFileDescription =
crw-iso CanonRaw:BaseISO =
crw-rotation Rotation =
crw-param-contrast Contrast =
crw-param-saturation Saturation =
crw-param-sharpness Sharpness =
crw-bulb-duration BulbDuration =
crw-aperture FNumber 0.07
crw-exp-comp ExposureCompensation 0.07
crw-flash-comp FlashExposureComp 0.07
crw-aeb-value AEBBracketValue 0.07
crw-focus-upper FocusDistanceUpper 0.0005
crw-focus-lower FocusDistanceLower 0.0005
crw-focal-len-used FocalLength 0.005
crw-zoom-lower MinFocalLength 0.005
crw-zoom-upper MaxFocalLength 0.005
'
# thumbnail FILE LABEL: pixshow's extracted thumbnail of FILE is exiftool's.
thumbnail() {
  cp "$1" "$scratch/a.crw"
  rm -f "$scratch/a-th.jpg"
  # A file without a thumbnail may end with a failure status: compare files only.
  (cd "$scratch" && "$bin/pixshow" -t . a.crw) >/dev/null 2>&1
  exiftool -b -ThumbnailImage "$1" >"$scratch/theirs.jpg" 2>/dev/null
  if [ -s "$scratch/theirs.jpg" ]; then
    cmp -s "$scratch/a-th.jpg" "$scratch/theirs.jpg" || { echo "FAIL $2 thumbnail differs"; fail=1; }
  elif [ -e "$scratch/a-th.jpg" ]; then
    echo "FAIL $2: pixshow extracted a thumbnail exiftool does not see"; fail=1
  fi
}
checked=0
photo_files "$cams" crw
for f in "${photos[@]}"; do
  name=${f##*/}
  checked=$((checked + 1))
  # The camera's clock, the same wherever the file is read.
  for zone in UTC0 America/New_York; do
    same "date in $zone" "$(TZ=$zone ours crw-date "$f")" "$(TZ=$zone theirs DateTimeOriginal "$f")"
  done
  # exiftool once for all rows: a tab-separated line, "-" for a tag it lacks.
  IFS=$'\t' read -r -a yours < <(exiftool -T -n $(awk 'NF { printf " -%s", $2 }' <<<"$rows") "$f" 2>/dev/null)
  k=0
  while read -r nick tag tolerance; do
    [ -n "$nick" ] || continue
    theirs_value=${yours[$k]:-}
    [ "$theirs_value" = "-" ] && theirs_value=
    if [ "$tolerance" = "=" ]; then
      same "$nick" "$(ours "$nick" "$f")" "$theirs_value"
    else
      near "$nick" "$(ours "$nick" "$f")" "$theirs_value" "$tolerance"
    fi
    k=$((k + 1))
  done <<<"$rows"
  # exiftool names the 0x180B number a serial number for some models only.
  serial=$(theirs SerialNumber "$f")
  [ -n "$serial" ] && same serial "$(ours crw-serial-num "$f")" "$serial"
  # "1/n" against the exposure time in seconds, n rounded.
  shutter=$(ours crw-shutter "$f")
  near shutter "$(echo "$shutter" | sed -n 's|^1/||p')" "$(awk -v t="$(theirs ExposureTime "$f")" 'BEGIN { if (t > 0) print 1 / t }')" 0.5
  thumbnail "$f" "$name"
done
[ "$checked" -gt 0 ] || { echo "no CRW samples"; exit 77; }

# A copy of the S40 file whose root directory places the properties heap
# past the end of the file: one warning naming the file, status 0, and the
# preview still extracted as exiftool extracts it.
f=$cams/exiv2-canon-powershot-s40.crw
if [ -f "$f" ]; then
  name="damaged copy"
  u32() { od -An -j "$2" -N 4 -t u4 "$1" | tr -d ' '; }
  u16() { od -An -j "$2" -N 2 -t u2 "$1" | tr -d ' '; }
  size=$(stat -c %s "$f")
  h=$(u32 "$f" 2) dir=$(u32 "$f" $((size - 4)))
  count=$(u16 "$f" $((h + dir)))
  cp "$f" "$scratch/damaged.crw"
  for ((i = 0; i < count; i++)); do
    entry=$((h + dir + 2 + 10 * i))
    [ "$(u16 "$f" "$entry")" = $((0x300A)) ] || continue
    printf '\360\377\377\377' | dd of="$scratch/damaged.crw" bs=1 seek=$((entry + 2)) conv=notrunc 2>/dev/null
  done
  cmp -s "$f" "$scratch/damaged.crw" && { echo "FAIL $name: no properties heap entry found"; fail=1; }
  err=$(cd "$scratch" && "$bin/pixshow" damaged.crw 2>&1 >/dev/null); status=$?
  want status "$status" 0
  want warning "$err" "Warning: Damaged Canon Raw heap in damaged.crw; records in the damaged part are skipped"
  thumbnail "$scratch/damaged.crw" "$name"
fi

# EXIF shutter speeds (APEX) as exiftool prints them: "1/N" with N = 2^t
# rounded. A stored value no shutter has (exiftool: 0 or less) is skipped.
shutters=0
while IFS=$'\t' read -r name printed stored; do
  awk -v t="$stored" 'BEGIN { exit !(t > 0) }' || continue
  same shutter "$(ours shutter "$cams/$name")" "$printed"
  shutters=$((shutters + 1))
done < <(exiftool -T -FileName -ExifIFD:ShutterSpeedValue -ExifIFD:ShutterSpeedValue# "$cams" 2>/dev/null)
[ "$fail" = 0 ] && echo "CRW values agree with exiftool on $checked files, shutter speeds on $shutters"
exit $fail
