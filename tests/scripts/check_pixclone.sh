#!/usr/bin/env bash
# pixclone against exiftool over pairs of sample files, in a scratch folder:
# JPEG to JPEG (direct merge), JPEG to TIFF, the raw and EPS sources (the
# copy of fields), a field list, file to directory and directory to
# directory, and hostile file names. Every group exiftool shows of each
# destination afterwards is the source's or its own as the copy says
# (clone_compare.py), its image data is unchanged, its backup holds the old
# file, and no name ever runs as a command. A copy that ends with status 1
# must have left its destination byte for byte as it was.
#   check_pixclone.sh BIN_DIR CORPUS_DIR SOURCE_DIR
set -euo pipefail
bin=$(realpath "$1") corpus=$(realpath -m "$2/cameras") src=$(realpath "$3")
[ -d "$corpus" ] || { echo "no sample files: skipped"; exit 77; }
for p in pixclone pixshow pixamend pixfields; do [ -x "$bin/$p" ] || { echo "no $p: skipped"; exit 77; }; done
command -v exiftool >/dev/null || { echo "no exiftool: skipped"; exit 77; }
command -v python3 >/dev/null || { echo "no python3: skipped"; exit 77; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"
fail=0
bad() { echo "FAIL: $*"; fail=1; }
compare=$src/tests/scripts/clone_compare.py

# The value of one tag as exiftool reads it (-n), "" when absent.
tag() { exiftool -q -q -n -s3 "-$2" "$1" 2>/dev/null | head -n 1; }

# The bytes from the start of scan on: the image data a metadata copy must not touch.
scan_hash() {
  python3 - "$1" <<'EOF'
import hashlib, sys
d = open(sys.argv[1], 'rb').read()
i = 2
while i + 4 <= len(d) and d[i] == 0xFF and d[i + 1] != 0xDA:
    i += 2 + int.from_bytes(d[i + 2:i + 4], 'big')
print(hashlib.sha1(d[i:]).hexdigest())
EOF
}

# copy MODE SOURCE DESTINATION [TAG...] -- PIXCLONE_ARGS...: runs pixclone
# on a fresh backup-less copy and compares every group; a refusal must
# leave the destination as it was and say why.
copy() {
  local mode=$1 s=$2 d=$3 tags=() args=()
  shift 3
  while [ $# -gt 0 ] && [ "$1" != "--" ]; do tags+=("$1"); shift; done
  [ $# -gt 0 ] && shift
  args=("$@")
  cp "$d" before.bin
  python3 "$compare" --dump "$d" >before.json
  local status=0
  "$bin/pixclone" -b -o "${args[@]}" // "$s" "$d" >out.txt 2>err.txt || status=$?
  if [ "$status" -ne 0 ]; then
    if [ "$status" -eq 1 ] && cmp -s before.bin "$d" && [ -s err.txt ]; then
      echo "refused: $(basename "$s") into $(basename "$d"): $(head -1 err.txt)"
    else
      bad "$(basename "$s") into $(basename "$d"): status $status, destination changed: $(head -3 err.txt)"
    fi
    return
  fi
  local found
  found=$(python3 "$compare" "$bin" "$mode" "$s" before.json "$d" "${tags[@]}") ||
    bad "$(basename "$s") into $(basename "$d"): $(echo "$found" | head -5)"
}

cp "$corpus/exiv2-empty.jpg" plain.jpg
cp "$corpus/mini9.tif" plain.tif

# 1. JPEG to JPEG, direct merge (the destination has metadata: /o).
cp "$corpus/Canon.jpg" src.jpg
cp "$corpus/Nikon.jpg" dst.jpg
cp dst.jpg dst.orig
before=$(scan_hash dst.jpg)
"$bin/pixclone" -o src.jpg dst.jpg >/dev/null || bad "direct merge failed"
[ "$(tag dst.jpg Make)" = "Canon" ] || bad "direct merge: Make is '$(tag dst.jpg Make)'"
[ "$(scan_hash dst.jpg)" = "$before" ] || bad "direct merge changed the image data"
cmp -s dst-be.jpg dst.orig || bad "direct merge: backup differs from the old file"
cp dst.orig dst.jpg
copy merge src.jpg dst.jpg

# 2. JPEG to TIFF and TIFF to JPEG and TIFF, the copy of fields; the backup
# holds the old destination.
for t in mini9.tif Reagan.tiff; do
  [ -f "$corpus/$t" ] || continue
  cp "$corpus/$t" "dst-$t"
  cp "dst-$t" orig.tif
  "$bin/pixclone" src.jpg "dst-$t" >/dev/null || bad "copy into $t failed"
  cmp -s "$(ls dst-"${t%.*}"-be.* | head -n 1)" orig.tif || bad "$t: backup differs from the old file"
  cp orig.tif "dst-$t"
  copy pipeline src.jpg "dst-$t"
  cp "$corpus/$t" "src-$t"
  cp "$corpus/Sony.jpg" to-jpeg.jpg
  before=$(scan_hash to-jpeg.jpg)
  copy pipeline "src-$t" to-jpeg.jpg
  [ "$(scan_hash to-jpeg.jpg)" = "$before" ] || bad "copy from $t changed the image data"
  cp plain.tif to-tiff.tif
  copy pipeline "src-$t" to-tiff.tif
done

# 3. The other sources: the raw files, EPS and TIFF files of other kinds into
# a JPEG and a TIFF (a Minolta MRW file's EXIF is merged into a JPEG); CRW
# through its template (Make, Model and the date taken, as exiftool shows
# them in the source's own groups).
for r in FujiFilm.raf Minolta.mrw PostScript.eps exiv2-bug922.tif GeoTiff.tif ExifTool.tif; do
  [ -f "$corpus/$r" ] || continue
  cp plain.jpg "from-$r.jpg"
  case $r in *.mrw) into_jpeg=merge ;; *) into_jpeg=pipeline ;; esac  # an MRW file's EXIF is merged into a JPEG
  copy "$into_jpeg" "$corpus/$r" "from-$r.jpg"
  cp plain.tif "from-$r.tif"
  copy pipeline "$corpus/$r" "from-$r.tif"
done
for c in CanonRaw.crw exiv2-canon-powershot-s40.crw; do
  [ -f "$corpus/$c" ] || continue
  cp "$corpus/exiv2-empty.jpg" "crw-$c.jpg"
  before=$(scan_hash "crw-$c.jpg")
  copy list "$corpus/$c" "crw-$c.jpg" "~IFD0:Make" "~IFD0:Model" "~ExifIFD:DateTimeOriginal" "~ExifIFD:ISO" \
    "~ExifIFD:FNumber" "~ExifIFD:ApertureValue" "~ExifIFD:ExposureTime" "~ExifIFD:ShutterSpeedValue" \
    "~ExifIFD:ExposureCompensation" "~IFD0:Software" "~ExifIFD:ExifVersion"
  for t in Make Model; do
    [ "$(tag "crw-$c.jpg" "$t")" = "$(tag "$corpus/$c" "$t")" ] || bad "CRW $c: $t is '$(tag "crw-$c.jpg" "$t")'"
  done
  [ "$(scan_hash "crw-$c.jpg")" = "$before" ] || bad "CRW copy changed the image data of $c"
done

# 4. Field lists: only the fields named, exactly as the source stores them,
# into a JPEG and a TIFF; a whole group takes its block whole.
for d in plain.jpg plain.tif; do
  cp "$d" "list-$d"
  copy list src.jpg "list-$d" IFD0:Make IFD0:Model ExifIFD:ExposureTime -- -f make,model,exp-time
  cp "$corpus/IPTC.jpg" iptc-src.jpg
  cp "$d" "iptc-$d"
  copy list iptc-src.jpg "iptc-$d" IPTC:City IPTC:Keywords IPTC:ApplicationRecordVersion -- -f ip-city,ip-keyword
done
cp "$corpus/XMP.jpg" xmp-src.jpg
cp plain.jpg xmp-list.jpg
copy list xmp-src.jpg xmp-list.jpg XMP-dc:Creator XMP-dc:Subject "~XMP-x:XMPToolkit" -- -f xdc-creator,xdc-subject

# 5. File to directory and directory to directory.
mkdir -p from to
cp "$corpus/Canon.jpg" from/IMG_1.jpg
cp "$corpus/Sony.jpg" from/IMG_2.jpg
cp "$corpus/exiv2-empty.jpg" to/IMG_1.jpg
cp "$corpus/exiv2-empty.jpg" to/img_1.old.jpg
cp "$corpus/exiv2-empty.jpg" to/IMG-1.jpg
cp "$corpus/exiv2-empty.jpg" to/IMG_2.jpg
"$bin/pixclone" -o -m . from/IMG_1.jpg to >/dev/null || bad "file to directory failed"
for f in IMG_1.jpg img_1.old.jpg; do  # the name before the extension, case ignored
  [ "$(tag "to/$f" Make)" = "Canon" ] || bad "file to directory: $f has Make '$(tag "to/$f" Make)'"
done
[ -z "$(tag to/IMG-1.jpg Make)" ] || bad "/m . matched IMG-1.jpg"
rm -f to/*-be*
"$bin/pixclone" -o -m . from to >/dev/null || bad "directory to directory failed"
[ "$(tag to/IMG_2.jpg Make)" = "SONY" ] || bad "directory to directory: IMG_2.jpg has Make '$(tag to/IMG_2.jpg Make)'"
# One run makes each backup once and never takes it up as a destination.
[ -e to/IMG_1-be.jpg ] && [ ! -e to/IMG_1-be-be.jpg ] && [ ! -e "to/IMG_1-be(1).jpg" ] ||
  bad "backups of the directory run: $(ls to | tr '\n' ' ')"

# 6. Hostile names, through the merge and through the copy of fields.
mkdir -p hostile && cd hostile
s=$'-a $(touch pwned) `touch pwned2`; "q" \'s\'\n\xff\xfe.jpg'
d=$'-d ;touch pwned3; $(id)\n.jpg'
t=$'--tif $(touch pwned4) "x".tif'
cp "$corpus/Canon.jpg" "./$s"
cp "$corpus/exiv2-empty.jpg" "./$d"
cp "$corpus/mini9.tif" "./$t"
copy merge "./$s" "./$d"
copy pipeline "./$s" "./$t"
ls | grep -q '^pwned' && bad "a file name ran as a command"
cd ..

[ "$fail" -eq 0 ] && echo "pixclone: all checks passed"
exit "$fail"
