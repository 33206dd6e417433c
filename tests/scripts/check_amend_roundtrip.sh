#!/usr/bin/env bash
# pixamend over copies of every camera JPEG and TIFF (of the corpus, or of
# PIXLORE_PHOTOS, tests/scripts/photos.sh; without either, of the edit
# fixtures the builder makes): set Artist, Copyright, DateTimeOriginal, a
# GPS position, IPTC keywords and caption, XMP dc:title and dc:subject, then
# remove one EXIF field. exiftool (every group, unknown tags included) and
# exiv2 must show the new values and every other tag as it was, with no new
# warning and no tag appearing in a group that was there; pixshow must read
# the values back; the "-be" backup must be the original, byte for byte. A
# file may instead be refused: status 1, a message, the file as it was and
# nothing beside it.
#   check_amend_roundtrip.sh BIN_DIR CORPUS_DIR SOURCE_DIR
set -u
bin=$(cd "$1" && pwd) corpus=$2 src=$(cd "$3" && pwd)
command -v exiftool >/dev/null && command -v exiv2 >/dev/null || { echo "no exiftool/exiv2"; exit 77; }
[ -x "$bin/pixamend" ] && [ -x "$bin/pixshow" ] || { echo "pixamend not built"; exit 77; }
compare="python3 $src/tests/scripts/amend_compare.py"
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
mkdir "$scratch/w"
. "$src/tests/scripts/photos.sh"
if cams=$(photo_dir "$corpus"); then
  photo_files "$cams" jpg jpeg tif tiff
else
  maker=$bin/../tests/pixlore_make_fixtures
  [ -x "$maker" ] || { echo "no corpus and no fixture maker"; exit 77; }
  mkdir "$scratch/fixtures"
  "$maker" "$scratch/fixtures" >/dev/null || { echo "fixture maker failed"; exit 1; }
  photo_files "$scratch/fixtures" jpg tif
fi

list='artist=Round Trip,copyright=Pixlore Test,date-taken=2020:01:02 03:04:05,gps-lat-ref=N,gps-latitude="51,30,0",gps-long-ref=W,gps-longitude="0,15,0",ip-keyword=alpha;beta;gamma,ip-caption=A caption,xdc-title=Round trip title,xdc-subject=one;two'

cat >"$scratch/exiftool-set.json" <<'JSON'
{"set": {"IFD0:Artist": "Round Trip", "IFD0:Copyright": "Pixlore Test",
         "ExifIFD:DateTimeOriginal": "2020:01:02 03:04:05",
         "GPS:GPSLatitudeRef": "N", "GPS:GPSLatitude": 51.5,
         "GPS:GPSLongitudeRef": "W", "GPS:GPSLongitude": 0.25,
         "IPTC:Caption-Abstract": "A caption", "XMP-dc:Title": "Round trip title"},
 "append": {"IPTC:Keywords": ["alpha", "beta", "gamma"], "XMP-dc:Subject": ["one", "two"]},
 "new_ok": ["GPS:GPSVersionID", "IPTC:ApplicationRecordVersion", "XMP-x:XMPToolkit",
            "ExifIFD:ExifVersion", "IFD0:Software", "Photoshop:*", "IPTC:EnvelopeRecordVersion",
            "XMP-dc:Title-*", "XMP-exif:ExifVersion", "XMP-xmpMM:InstanceID"],
 "changed_ok": ["XMP-x:XMPToolkit", "XMP-rdf:About"]}
JSON
# A TIFF's Photoshop field holds its datasets again (exiftool's IPTC2): the
# edited ones change or appear there as well.
sed 's/"XMP-xmpMM:InstanceID"\]/"XMP-xmpMM:InstanceID", "IPTC2:Caption-Abstract", "IPTC2:Keywords", "IPTC2:ApplicationRecordVersion"]/
     s/"XMP-rdf:About"\]/"XMP-rdf:About", "IPTC2:Caption-Abstract", "IPTC2:Keywords"]/' \
  "$scratch/exiftool-set.json" >"$scratch/exiftool-set-tiff.json"
cat >"$scratch/exiv2-set.json" <<'JSON'
{"set": {"Exif.Image.Artist": "Round Trip", "Exif.Photo.DateTimeOriginal": "2020:01:02 03:04:05",
         "Iptc.Application2.Caption": "A caption"},
 "changed_ok": ["Exif.Image.Copyright", "Exif.GPSInfo.*", "Iptc.Application2.Keywords",
                "Iptc.Application2.RecordVersion", "Xmp.dc.*", "Xmp.x.*", "Exif.Photo.ExifVersion",
                "Exif.Image.Software", "Iptc.Envelope.*"],
 "new_ok": ["Exif.Image.Copyright", "Exif.GPSInfo.*", "Iptc.Application2.Keywords",
            "Iptc.Application2.RecordVersion", "Xmp.dc.*", "Xmp.x.*", "Exif.Photo.ExifVersion",
            "Exif.Image.Software", "Exif.Image.GPSTag", "Exif.Image.ExifTag", "Iptc.Envelope.ModelVersion",
            "Xmp.exif.ExifVersion", "Xmp.xmpMM.InstanceID"]}
JSON
cat >"$scratch/exiftool-remove.json" <<'JSON'
{"gone": ["IFD0:XResolution"]}
JSON
cat >"$scratch/exiv2-remove.json" <<'JSON'
{"gone": ["Exif.Image.XResolution"]}
JSON

. "$src/tests/scripts/amend_known.sh"

fail=0
checked=0
refused=0
known_count=0
say() {
  local why
  why=$(known "$name")
  if [ -n "$why" ]; then
    echo "$name: known fault ($why): $*" | head -3
    known_count=$((known_count + 1))
  else
    echo "$name: $*"
    fail=1
  fi
}
. "$src/tests/scripts/edit_common.sh"

for f in "${photos[@]}"; do
  name=$(basename "$f")
  ext=${name##*.}
  base=${name%.*}
  work=$scratch/w/$name
  rm -f "$scratch/w/"*
  cp "$f" "$work"
  chmod u+w "$work"
  exiftool -a -u -j -G1:4 -n "$work" >"$scratch/b.json" 2>/dev/null
  exiv2 -pa "$work" >"$scratch/b.txt" 2>/dev/null
  notes_before=$(exiv2_notes "$work")

  (cd "$scratch/w" && "$bin/pixamend" /a "$list" "$name") >"$scratch/out" 2>"$scratch/err"
  status=$?
  if [ $status -ne 0 ]; then
    # Refused: status 1, a message, untouched, nothing made beside it.
    if [ $status -eq 1 ] && [ -s "$scratch/err" ] && cmp -s "$f" "$work" && [ "$(ls -A "$scratch/w")" = "$name" ]; then
      echo "$name: refused, left unchanged: $(head -1 "$scratch/err")"
      refused=$((refused + 1))
    else
      say "status $status: $(head -3 "$scratch/err"); in the folder: $(ls -A "$scratch/w" | tr '\n' ' ')"
    fi
    continue
  fi
  checked=$((checked + 1))
  cmp -s "$f" "$scratch/w/$base-be.$ext" || say "backup differs from the original"
  exiftool -a -u -j -G1:4 -n "$work" >"$scratch/a.json" 2>/dev/null
  exiv2 -pa "$work" >"$scratch/a.txt" 2>/dev/null
  expect=$scratch/exiftool-set.json
  # A TIFF file carries its IPTC datasets both as the IPTC-NAA field and
  # inside the Photoshop field, which exiftool shows as a second group.
  is_tiff "$name" && expect=$scratch/exiftool-set-tiff.json
  out=$($compare exiftool "$scratch/b.json" "$scratch/a.json" "$expect") || say "exiftool: $out"
  out=$($compare exiv2 "$scratch/b.txt" "$scratch/a.txt" "$scratch/exiv2-set.json") || say "exiv2: $out"
  [ "$(exiv2_notes "$work")" -le "$notes_before" ] || say "exiv2 reports new warnings: $(exiv2 -pa "$work" 2>&1 >/dev/null | head -3)"
  shown=$("$bin/pixshow" /o l /f artist,copyright,date-taken,ip-caption "$work" 2>/dev/null)
  want='Round Trip,Pixlore Test,2020:01:02 03:04:05,A caption'
  [ "$shown" = "$want" ] || say "pixshow reads back $shown"

  # Then one EXIF field removed; everything else stays.
  cp "$scratch/a.json" "$scratch/b.json"
  cp "$scratch/a.txt" "$scratch/b.txt"
  had=$(grep -c '"IFD0:XResolution"' "$scratch/b.json")
  (cd "$scratch/w" && "$bin/pixamend" /b /q /r x-res "$name") >"$scratch/out" 2>"$scratch/err" ||
    say "removal status $?: $(cat "$scratch/err")"
  exiftool -a -u -j -G1:4 -n "$work" >"$scratch/a.json" 2>/dev/null
  exiv2 -pa "$work" >"$scratch/a.txt" 2>/dev/null
  if [ "$had" -gt 0 ]; then
    out=$($compare exiftool "$scratch/b.json" "$scratch/a.json" "$scratch/exiftool-remove.json") || say "exiftool after removal: $out"
    out=$($compare exiv2 "$scratch/b.txt" "$scratch/a.txt" "$scratch/exiv2-remove.json") || say "exiv2 after removal: $out"
  fi
done
echo "$checked files edited and checked, $refused refused unchanged, $known_count known faults told"
[ $checked -gt 0 ] || exit 77
exit $fail
