#!/usr/bin/env bash
# pixamend's erase, thumbnail and dimension actions over copies of every
# camera JPEG: /e a, /e e, /e i, /e x, /t a, /t r and /s. What an action
# erases must be gone in exiftool's view and nothing else may change.
#   check_amend_erase.sh BIN_DIR CORPUS_DIR SOURCE_DIR
set -u
bin=$(cd "$1" && pwd) corpus=$2 src=$(cd "$3" && pwd)
cams=$corpus/cameras
[ -d "$cams" ] || { echo "no corpus"; exit 77; }
command -v exiftool >/dev/null || { echo "no exiftool"; exit 77; }
[ -x "$bin/pixamend" ] || { echo "pixamend not built"; exit 77; }
compare="python3 $src/tests/scripts/amend_compare.py"
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
mkdir "$scratch/w"

# Expectations per action, over exiftool -G0:1 names ("EXIF:IFD0:Artist").
expect() { # action -> json
  case "$1" in
    ea) echo '{"changed_ok": ["EXIF:*", "MakerNotes:*", "IPTC:*", "XMP:*", "FlashPix:*", "Photoshop:*"], "erased": ["EXIF:", "MakerNotes:", "IPTC:", "XMP:", "FlashPix:", "Photoshop:"]}' ;;
    ee) echo '{"changed_ok": ["EXIF:*", "MakerNotes:*"], "erased": ["EXIF:", "MakerNotes:"]}' ;;
    ei) echo '{"changed_ok": ["IPTC:*", "Photoshop:*"], "erased": ["IPTC:", "Photoshop:"]}' ;;
    ex) echo '{"changed_ok": ["XMP:*"], "erased": ["XMP:"]}' ;;
    tr) echo '{"changed_ok": ["EXIF:IFD1:*"], "erased": ["EXIF:IFD1:"]}' ;;
    ta) echo '{"changed_ok": ["EXIF:IFD1:*"], "new_ok": ["EXIF:IFD1:*"], "present": ["EXIF:IFD1:ThumbnailLength"]}' ;;
    s)  echo '{"changed_ok": ["EXIF:ExifIFD:ExifImageWidth", "EXIF:ExifIFD:ExifImageHeight"], "new_ok": ["EXIF:ExifIFD:ExifImageWidth", "EXIF:ExifIFD:ExifImageHeight", "EXIF:ExifIFD:ExifVersion"], "size": 1}' ;;
  esac
}

fail=0
checked=0
for f in "$cams"/*.jpg; do
  name=$(basename "$f")
  for action in ea ee ei ex tr ta s; do
    case $action in
      ea) opts=(/e a) ;; ee) opts=(/e e) ;; ei) opts=(/e i) ;; ex) opts=(/e x) ;;
      tr) opts=(/t r) ;; ta) opts=(/t a) ;; s) opts=(/s) ;;
    esac
    work=$scratch/w/$name
    cp "$f" "$work"
    exiftool -j -G0:1 -n "$work" >"$scratch/b.json" 2>/dev/null
    (cd "$scratch/w" && "$bin/pixamend" /b /q "${opts[@]}" "$name") >"$scratch/out" 2>"$scratch/err"
    status=$?
    if [ $status -ne 0 ]; then
      if grep -q "could not be read whole" "$scratch/err" && cmp -s "$f" "$work"; then continue; fi
      # No thumbnail can be made of a file whose image data was stripped.
      if [ "$action" = ta ] && cmp -s "$f" "$work"; then continue; fi
      echo "$name ${opts[*]}: status $status: $(head -3 "$scratch/err")"
      fail=1
      continue
    fi
    checked=$((checked + 1))
    exiftool -j -G0:1 -n "$work" >"$scratch/a.json" 2>/dev/null
    expect $action >"$scratch/e.json"
    out=$($compare exiftool "$scratch/b.json" "$scratch/a.json" "$scratch/e.json") || {
      echo "$name ${opts[*]}: $out"
      fail=1
    }
  done
  rm -f "$scratch/w/"*
done
echo "$checked runs checked"
[ $checked -gt 0 ] || exit 77
exit $fail
