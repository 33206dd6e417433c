#!/usr/bin/env bash
# pixclone against exiftool over pairs of sample files, in a scratch folder:
# JPEG to JPEG (direct merge), JPEG to TIFF and CRW to JPEG (the pipeline),
# a field list, file to directory and directory to directory, and hostile
# file names through both ways. The destination shows the source's copied
# fields, its image data is unchanged, its backup holds the old file, and no
# name ever runs as a command.
#   check_pixclone.sh BIN_DIR CORPUS_DIR SOURCE_DIR
set -euo pipefail
bin=$(realpath "$1") corpus=$(realpath -m "$2/cameras")
[ -d "$corpus" ] || { echo "no sample files: skipped"; exit 77; }
for p in pixclone pixshow pixamend; do [ -x "$bin/$p" ] || { echo "no $p: skipped"; exit 77; }; done
command -v exiftool >/dev/null || { echo "no exiftool: skipped"; exit 77; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"
fail=0
bad() { echo "FAIL: $*"; fail=1; }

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

same_tags() {  # source destination tag...
  local s=$1 d=$2 t; shift 2
  for t in "$@"; do
    [ "$(tag "$s" "$t")" = "$(tag "$d" "$t")" ] || bad "$d: $t is '$(tag "$d" "$t")', source has '$(tag "$s" "$t")'"
  done
}

# 1. JPEG to JPEG, direct merge (the destination has metadata: /o).
cp "$corpus/Canon.jpg" src.jpg
cp "$corpus/Nikon.jpg" dst.jpg
cp dst.jpg dst.orig
before=$(scan_hash dst.jpg)
"$bin/pixclone" -o src.jpg dst.jpg >/dev/null || bad "direct merge failed"
same_tags src.jpg dst.jpg Make Model DateTimeOriginal ExposureTime FNumber
[ "$(scan_hash dst.jpg)" = "$before" ] || bad "direct merge changed the image data"
cmp -s dst-be.jpg dst.orig || bad "direct merge: backup differs from the old file"

# 2. JPEG to TIFF: the pipeline.
for t in mini9.tif Reagan.tiff; do
  [ -f "$corpus/$t" ] || continue
  cp "$corpus/$t" "dst-$t"
  cp "dst-$t" orig.tif
  "$bin/pixclone" src.jpg "dst-$t" >/dev/null || bad "pipeline into $t failed"
  same_tags src.jpg "dst-$t" Make Model DateTimeOriginal
  cmp -s "$(ls dst-"${t%.*}"-be.* | head -n 1)" orig.tif || bad "$t: backup differs from the old file"
done

# 3. CRW to JPEG: the CRW template.
for c in CanonRaw.crw exiv2-canon-powershot-s40.crw; do
  [ -f "$corpus/$c" ] || continue
  cp "$corpus/exiv2-empty.jpg" "crw-$c.jpg"
  before=$(scan_hash "crw-$c.jpg")
  "$bin/pixclone" -o "$corpus/$c" "crw-$c.jpg" >/dev/null || bad "CRW pipeline from $c failed"
  same_tags "$corpus/$c" "crw-$c.jpg" Make Model DateTimeOriginal
  [ "$(scan_hash "crw-$c.jpg")" = "$before" ] || bad "CRW pipeline changed the image data of $c"
done

# 4. A field list: only the fields named.
cp "$corpus/exiv2-empty.jpg" list.jpg
"$bin/pixclone" -f make,model src.jpg list.jpg >/dev/null || bad "field list copy failed"
same_tags src.jpg list.jpg Make Model
[ -z "$(tag list.jpg ExposureTime)" ] || bad "field list copied ExposureTime too"

# 5. File to directory and directory to directory.
mkdir -p from to
cp "$corpus/Canon.jpg" from/IMG_1.jpg
cp "$corpus/Sony.jpg" from/IMG_2.jpg
cp "$corpus/exiv2-empty.jpg" to/IMG_1.jpg
cp "$corpus/exiv2-empty.jpg" to/img_1.old.jpg
cp "$corpus/exiv2-empty.jpg" to/IMG-1.jpg
cp "$corpus/exiv2-empty.jpg" to/IMG_2.jpg
"$bin/pixclone" -o -m . from/IMG_1.jpg to >/dev/null || bad "file to directory failed"
same_tags from/IMG_1.jpg to/IMG_1.jpg Make Model
same_tags from/IMG_1.jpg to/img_1.old.jpg Make Model  # the name before the extension, case ignored
[ -z "$(tag to/IMG-1.jpg Make)" ] || bad "/m . matched IMG-1.jpg"
rm -f to/*-be*
"$bin/pixclone" -o -m . from to >/dev/null || bad "directory to directory failed"
same_tags from/IMG_2.jpg to/IMG_2.jpg Make Model
# One run makes each backup once and never takes it up as a destination.
[ -e to/IMG_1-be.jpg ] && [ ! -e to/IMG_1-be-be.jpg ] && [ ! -e "to/IMG_1-be(1).jpg" ] ||
  bad "backups of the directory run: $(ls to | tr '\n' ' ')"

# 6. Hostile names, through the merge and through the pipeline.
mkdir -p hostile && cd hostile
src=$'-a $(touch pwned) `touch pwned2`; "q" \'s\'\n\xff\xfe.jpg'
dst=$'-d ;touch pwned3; $(id)\n.jpg'
tif=$'--tif $(touch pwned4) "x".tif'
cp "$corpus/Canon.jpg" "./$src"
cp "$corpus/exiv2-empty.jpg" "./$dst"
cp "$corpus/mini9.tif" "./$tif"
"$bin/pixclone" -o // "$src" "$dst" >/dev/null || bad "merge with hostile names failed"
same_tags "./$src" "./$dst" Make Model
"$bin/pixclone" // "$src" "$tif" >/dev/null || bad "pipeline with hostile names failed"
same_tags "./$src" "./$tif" Make Model
ls | grep -q '^pwned' && bad "a file name ran as a command"
cd ..

[ "$fail" -eq 0 ] && echo "pixclone: all checks passed"
exit "$fail"
