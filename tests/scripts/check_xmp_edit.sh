#!/usr/bin/env bash
# One XMP edit (pixamend -a xdc-title=X) over a copy of every camera JPEG and
# TIFF (of the corpus, or of PIXLORE_PHOTOS: tests/scripts/photos.sh).
# exiftool (every group, unknown tags included) must show the title changed and nothing else
# but what a packet written anew carries: the toolkit's name (x:xmptk names
# the program that wrote the packet) and, in a packet made for a file that
# had none, exif:ExifVersion equal to the file's own EXIF version. No new
# exiftool warning, no new exiv2 warning or error. A file whose packet cannot
# be read is refused with status 1 and left as it was.
#   check_xmp_edit.sh BIN_DIR CORPUS_DIR SOURCE_DIR
set -u
bin=$(cd "$1" && pwd) corpus=$2 src=$(cd "$3" && pwd)
. "$src/tests/scripts/photos.sh"
cams=$(photo_dir "$corpus") || { echo "no corpus"; exit 77; }
photo_files "$cams" jpg jpeg tif tiff
command -v exiftool >/dev/null && command -v exiv2 >/dev/null || { echo "no exiftool/exiv2"; exit 77; }
[ -x "$bin/pixamend" ] || { echo "pixamend not built"; exit 77; }
compare="python3 $src/tests/scripts/amend_compare.py"
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
mkdir "$scratch/w"

# A packet that was there: the title changes (dc:title gains the item of
# the default language beside x-default), and the packet names its writer.
cat >"$scratch/edited.json" <<'JSON'
{"set": {"XMP-dc:Title": "X"},
 "new_ok": ["XMP-dc:Title-*", "XMP-x:XMPToolkit"],
 "changed_ok": ["XMP-x:XMPToolkit"]}
JSON
# A packet made anew: besides, its writer's name and the file's EXIF version.
cat >"$scratch/new.json" <<'JSON'
{"set": {"XMP-dc:Title": "X"},
 "new_ok": ["XMP-dc:Title-*", "XMP-x:XMPToolkit"],
 "same_as": {"XMP-exif:ExifVersion": "ExifIFD:ExifVersion"}}
JSON

fail=0 edited=0 refused=0 total=0
. "$src/tests/scripts/edit_common.sh"

for f in "${photos[@]}"; do
  name=$(basename "$f")
  work=$scratch/w/$name
  cp "$f" "$work"
  chmod u+w "$work"
  total=$((total + 1))
  exiftool -a -u -G1:4 -n -j "$work" >"$scratch/b.json" 2>/dev/null
  had_xmp=$(grep -c '"XMP-' "$scratch/b.json")
  notes_before=$(exiv2_notes "$work")

  (cd "$scratch/w" && "$bin/pixamend" /b -a xdc-title=X "$name") >"$scratch/out" 2>"$scratch/err"
  status=$?
  if [ $status -ne 0 ]; then
    judge_refusal "$name" "$f" "$work" $status "$scratch/err"
    continue
  fi
  exiftool -a -u -G1:4 -n -j "$work" >"$scratch/a.json" 2>/dev/null
  expect=$scratch/edited.json
  [ "$had_xmp" -gt 0 ] || expect=$scratch/new.json
  ok=1
  out=$($compare exiftool "$scratch/b.json" "$scratch/a.json" "$expect") || { echo "$name: exiftool: $out" | head -8; ok=0; }
  [ "$(exiv2_notes "$work")" -le "$notes_before" ] ||
    { echo "$name: exiv2 reports new warnings: $(exiv2 -pa "$work" 2>&1 >/dev/null | head -3)"; ok=0; }
  if [ $ok -eq 1 ]; then edited=$((edited + 1)); else fail=1; fi
done
echo "$total files: $edited edited with only the title changed, $refused refused unchanged, $((total - edited - refused)) failed"
[ $total -gt 0 ] || exit 77
exit $fail
