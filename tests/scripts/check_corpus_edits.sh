#!/usr/bin/env bash
# The edit checks of check_fixture_edits.sh over every camera JPEG and TIFF
# of the corpus, or of PIXLORE_PHOTOS (tests/scripts/photos.sh): one EXIF, one IPTC and one XMP edit by pixamend, a pixtime
# shift and pixclone copies into a plain JPEG and a plain TIFF, each read back by exiftool on
# every group (maker notes and unknown tags included) and by exiv2. A file
# either passes or is refused with status 1 and a message, untouched.
#   check_corpus_edits.sh BIN_DIR CORPUS_DIR SOURCE_DIR
set -u
bin=$(cd "$1" && pwd) corpus=$2 src=$(cd "$3" && pwd)
maker=$bin/../tests/pixlore_make_fixtures
. "$src/tests/scripts/photos.sh"
cams=$(photo_dir "$corpus") || { echo "no corpus: skipped"; exit 77; }
photo_files "$cams" jpg jpeg tif tiff
[ ${#photos[@]} -gt 0 ] || { echo "no photos in $cams: skipped"; exit 77; }
for p in pixamend pixtime pixclone; do [ -x "$bin/$p" ] || { echo "no $p: skipped"; exit 77; }; done
[ -x "$maker" ] || { echo "pixlore_make_fixtures not built: skipped"; exit 77; }
command -v exiftool >/dev/null && command -v exiv2 >/dev/null || { echo "no exiftool/exiv2: skipped"; exit 77; }
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
"$maker" "$scratch" >/dev/null || exit 1
exec python3 "$src/tests/scripts/fixture_edits.py" --files "$bin" "$scratch" "${photos[@]}"
