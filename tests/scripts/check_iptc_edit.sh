#!/usr/bin/env bash
# One IPTC edit (pixamend /a ip-city=X) over copies of every camera JPEG and
# TIFF (of the corpus, or of PIXLORE_PHOTOS: tests/scripts/photos.sh) and of
# the builder-made IPTC fixtures (tests/pixlore_make_fixtures:
# two Photoshop APP13 segments, repeated By-lines, an IPTC digest, a
# resource cut across segments, a TIFF with both IPTC fields). exiftool
# (-a -u -G1:4 -n -j, every group, unknown tags included) must show City changed and nothing else but
# the digest and record versions the writer adds, with no new warning;
# exiv2 no new warning or error; the digest must match the new datasets.
#   check_iptc_edit.sh BIN_DIR CORPUS_DIR SOURCE_DIR
set -u
bin=$(cd "$1" && pwd) corpus=$2 src=$(cd "$3" && pwd)
command -v exiftool >/dev/null && command -v exiv2 >/dev/null || { echo "no exiftool/exiv2"; exit 77; }
[ -x "$bin/pixamend" ] && [ -x "$bin/pixshow" ] || { echo "pixamend not built"; exit 77; }
maker=$bin/../tests/pixlore_make_fixtures
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
mkdir "$scratch/w" "$scratch/fixtures"

files=()
if [ -x "$maker" ]; then
  "$maker" "$scratch/fixtures" >/dev/null || { echo "fixture maker failed"; exit 1; }
  files+=("$scratch"/fixtures/*.jpg "$scratch"/fixtures/*.tif)
fi
. "$src/tests/scripts/photos.sh"
if cams=$(photo_dir "$corpus"); then
  photo_files "$cams" jpg jpeg tif tiff
  files+=("${photos[@]}")
fi
[ ${#files[@]} -gt 0 ] || { echo "no corpus and no fixtures"; exit 77; }

. "$src/tests/scripts/edit_common.sh"

fail=0 passed=0 refused=0
for f in "${files[@]}"; do
  name=$(basename "$f")
  work=$scratch/w/$name
  cp "$f" "$work"
  chmod u+w "$work"
  exiftool -a -u -G1:4 -n -j "$work" >"$scratch/b.json" 2>/dev/null
  notes_before=$(exiv2_notes "$work")
  (cd "$scratch/w" && "$bin/pixamend" /b /a ip-city=X "$name") >"$scratch/out" 2>"$scratch/err"
  status=$?
  if [ $status -ne 0 ]; then
    judge_refusal "$name" "$f" "$work" $status "$scratch/err"
    continue
  fi
  exiftool -a -u -G1:4 -n -j "$work" >"$scratch/a.json" 2>/dev/null
  bad=0
  out=$(python3 "$src/tests/scripts/iptc_compare.py" "$scratch/b.json" "$scratch/a.json" X) ||
    { echo "$name: exiftool: $out" | head -6; bad=1; }
  [ "$(exiv2_notes "$work")" -le "$notes_before" ] ||
    { echo "$name: exiv2 reports new warnings: $(exiv2 -pa "$work" 2>&1 >/dev/null | head -3)"; bad=1; }
  digest=$(exiftool -s3 -IPTCDigest "$work" 2>/dev/null) current=$(exiftool -s3 -CurrentIPTCDigest "$work" 2>/dev/null)
  [ -z "$digest" ] || [ "$digest" = "$current" ] ||
    { echo "$name: IPTC digest $digest, the datasets give $current"; bad=1; }
  shown=$("$bin/pixshow" /o l /f ip-city "$work" 2>/dev/null)
  [ "$shown" = X ] || { echo "$name: pixshow reads back '$shown'"; bad=1; }
  if [ $bad -eq 0 ]; then passed=$((passed + 1)); else fail=1; fi
done
echo "${#files[@]} files: $passed passed, $refused refused unchanged, $((${#files[@]} - passed - refused)) failed"
exit $fail
