#!/usr/bin/env bash
# Canon CRW files: pixshow and exiftool (-n) read the same date, owner, make,
# model, firmware, serial number, ISO, shutter speed and focus distances from
# the sample CRW files, and pixshow's extracted thumbnail is exiftool's
# preview byte for byte (or both have none).
#   check_crw.sh BIN_DIR CORPUS_DIR SOURCE_DIR
set -u
bin=$(cd "$1" 2>/dev/null && pwd) corpus=$2
cams=$corpus/cameras
[ -d "$cams" ] || { echo "no corpus"; exit 77; }
command -v exiftool >/dev/null || { echo "no exiftool"; exit 77; }
[ -n "$bin" ] && [ -x "$bin/pixshow" ] || { echo "pixshow not built"; exit 77; }
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
export TZ=UTC0  # the date shows in local time; the second reader shows it as stored

fail=0
# ours NICK: the value pixshow lists for a nickname.
ours() { "$bin/pixshow" -o ln -f "$1" "$2" 2>/dev/null | sed -n "s/^$1=\"\(.*\)\"$/\1/p"; }
theirs() { exiftool -n -s3 "-$1" "$2" 2>/dev/null; }
same() { # what, ours, theirs
  if [ "$2" != "$3" ]; then echo "FAIL $name $1: pixshow '$2', exiftool '$3'"; fail=1; fi
}
near() { # what, ours, theirs, tolerance
  if ! awk -v a="$2" -v b="$3" -v t="$4" 'BEGIN { d = a - b; if (d < 0) d = -d; exit !(a != "" && b != "" && d <= t) }'; then
    echo "FAIL $name $1: pixshow '$2', exiftool '$3'"; fail=1
  fi
}
checked=0
for name in CanonRaw.crw exiv2-canon-powershot-s40.crw; do
  f=$cams/$name
  [ -f "$f" ] || continue
  checked=$((checked + 1))
  same date "$(ours crw-date "$f")" "$(theirs DateTimeOriginal "$f")"
  same owner "$(ours crw-owner "$f")" "$(theirs OwnerName "$f")"
  same make "$(ours crw-vendor "$f")" "$(theirs Make "$f")"
  same model "$(ours crw-model "$f")" "$(theirs Model "$f")"
  same firmware "$(ours crw-firm-ver "$f")" "$(theirs CanonFirmwareVersion "$f")"
  # exiftool names the 0x180B number a serial number for some models only.
  serial=$(theirs SerialNumber "$f")
  [ -n "$serial" ] && same serial "$(ours crw-serial-num "$f")" "$serial"
  same iso "$(ours crw-iso "$f")" "$(theirs CanonRaw:BaseISO "$f")"
  # "1/n" against the exposure time in seconds, n rounded.
  shutter=$(ours crw-shutter "$f")
  near shutter "$(echo "$shutter" | sed -n 's|^1/||p')" "$(awk -v t="$(theirs ExposureTime "$f")" 'BEGIN { if (t > 0) print 1 / t }')" 0.5
  near focus-upper "$(ours crw-focus-upper "$f")" "$(theirs FocusDistanceUpper "$f")" 0.0005
  near focus-lower "$(ours crw-focus-lower "$f")" "$(theirs FocusDistanceLower "$f")" 0.0005
  # The thumbnail.
  cp "$f" "$scratch/a.crw"
  rm -f "$scratch/a-th.jpg"
  # A file without a thumbnail may end with a failure status: compare files only.
  (cd "$scratch" && "$bin/pixshow" -t . a.crw) >/dev/null 2>&1
  exiftool -b -ThumbnailImage "$f" >"$scratch/theirs.jpg" 2>/dev/null
  if [ -s "$scratch/theirs.jpg" ]; then
    cmp -s "$scratch/a-th.jpg" "$scratch/theirs.jpg" || { echo "FAIL $name thumbnail differs"; fail=1; }
  elif [ -e "$scratch/a-th.jpg" ]; then
    echo "FAIL $name: pixshow extracted a thumbnail exiftool does not see"; fail=1
  fi
done
[ "$checked" -gt 0 ] || { echo "no CRW samples"; exit 77; }
[ "$fail" = 0 ] && echo "CRW values agree with exiftool on $checked files"
exit $fail
