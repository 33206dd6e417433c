#!/usr/bin/env bash
# pixamend's erase, thumbnail and dimension actions over copies of every
# camera JPEG (of the corpus, or of PIXLORE_PHOTOS: tests/scripts/photos.sh):
# /e a, /e e, /e i, /e x, /t a, /t r and /s. What an action erases must be
# gone in exiftool's view (every group, unknown tags included) and nothing
# else may change.
#   check_amend_erase.sh BIN_DIR CORPUS_DIR SOURCE_DIR
set -u
bin=$(cd "$1" && pwd) corpus=$2 src=$(cd "$3" && pwd)
. "$src/tests/scripts/photos.sh"
cams=$(photo_dir "$corpus") || { echo "no corpus"; exit 77; }
photo_files "$cams" jpg jpeg
command -v exiftool >/dev/null || { echo "no exiftool"; exit 77; }
[ -x "$bin/pixamend" ] || { echo "pixamend not built"; exit 77; }
compare="python3 $src/tests/scripts/amend_compare.py"
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
mkdir "$scratch/w"

# Expectations per action, over exiftool -G0:1 names ("EXIF:IFD0:Artist"; amend_compare.py takes the copies of family 4 together).
expect() { # action -> json
  case "$1" in
    # Maker notes and PrintIM data live inside the EXIF block; every APP13
    # segment goes with the IPTC data.
    ea) echo '{"changed_ok": ["EXIF:*", "MakerNotes:*", "PrintIM:*", "IPTC:*", "XMP:*", "FlashPix:*", "Photoshop:*", "APP13:*"], "erased": ["EXIF:", "IPTC:", "XMP:", "FlashPix:", "Photoshop:"]}' ;;
    ee) echo '{"changed_ok": ["EXIF:*", "MakerNotes:*", "PrintIM:*"], "erased": ["EXIF:"]}' ;;
    ei) echo '{"changed_ok": ["IPTC:*", "Photoshop:*", "APP13:*"], "erased": ["IPTC:", "Photoshop:"]}' ;;
    ex) echo '{"changed_ok": ["XMP:*"], "erased": ["XMP:"]}' ;;
    # A file without EXIF is first given its software field and EXIF version.
    tr) echo '{"changed_ok": ["EXIF:IFD1:*"], "erased": ["EXIF:IFD1:"], "new_ok": ["EXIF:ExifIFD:ExifVersion", "EXIF:IFD0:Software"]}' ;;
    ta) echo '{"changed_ok": ["EXIF:IFD1:*"], "new_ok": ["EXIF:IFD1:*", "EXIF:ExifIFD:ExifVersion", "EXIF:IFD0:Software"], "present": ["EXIF:IFD1:ThumbnailLength"]}' ;;
    s)  echo '{"changed_ok": ["EXIF:ExifIFD:ExifImageWidth", "EXIF:ExifIFD:ExifImageHeight"], "new_ok": ["EXIF:ExifIFD:ExifImageWidth", "EXIF:ExifIFD:ExifImageHeight", "EXIF:ExifIFD:ExifVersion", "EXIF:IFD0:Software"], "size": 1}' ;;
  esac
}

. "$src/tests/scripts/amend_known.sh"

fail=0
checked=0
known_count=0
for f in "${photos[@]}"; do
  name=$(basename "$f")
  for action in ea ee ei ex tr ta s; do
    case $action in
      ea) opts=(/e a) ;; ee) opts=(/e e) ;; ei) opts=(/e i) ;; ex) opts=(/e x) ;;
      tr) opts=(/t r) ;; ta) opts=(/t a) ;; s) opts=(/s) ;;
    esac
    work=$scratch/w/$name
    cp "$f" "$work"
    chmod u+w "$work"
    exiftool -a -u -j -G0:1:4 -n "$work" >"$scratch/b.json" 2>/dev/null
    (cd "$scratch/w" && "$bin/pixamend" /b /q "${opts[@]}" "$name") >"$scratch/out" 2>"$scratch/err"
    status=$?
    if [ $status -ne 0 ]; then
      if grep -q "could not be read whole\|File ends before the image data\|FotoStation trailer" "$scratch/err" && cmp -s "$f" "$work"; then
        continue
      fi
      # No thumbnail can be made of a file whose image data was stripped.
      if [ "$action" = ta ] && cmp -s "$f" "$work"; then continue; fi
      echo "$name ${opts[*]}: status $status: $(head -3 "$scratch/err")"
      fail=1
      continue
    fi
    checked=$((checked + 1))
    exiftool -a -u -j -G0:1:4 -n "$work" >"$scratch/a.json" 2>/dev/null
    expect $action >"$scratch/e.json"
    out=$($compare exiftool "$scratch/b.json" "$scratch/a.json" "$scratch/e.json") || {
      why=$(known "$name")
      if [ -n "$why" ]; then
        echo "$name ${opts[*]}: known fault ($why): $(echo "$out" | head -2)"
        known_count=$((known_count + 1))
      else
        echo "$name ${opts[*]}: $out"
        fail=1
      fi
    }
  done
  rm -f "$scratch/w/"*
done
echo "$checked runs checked, $known_count known faults told"
[ $checked -gt 0 ] || exit 77
exit $fail
