#!/usr/bin/env bash
# pixamend (one EXIF, one IPTC and one XMP edit), pixtime and pixclone over
# the edit fixtures the builder makes (tests/support/edit_fixtures.cpp):
# every group exiftool shows, maker notes and unknown tags included, must
# read back as it was but for what the edit set, with no new exiftool
# warning and no new exiv2 error; a file may be refused only where the
# table in fixture_edits.py says so, untouched and with a message. Runs from
# the repository alone.
#   check_fixture_edits.sh BIN_DIR CORPUS_DIR SOURCE_DIR
set -u
bin=$(cd "$1" && pwd) src=$(cd "$3" && pwd)
maker=$bin/../tests/pixlore_make_fixtures
for p in pixamend pixtime pixclone; do [ -x "$bin/$p" ] || { echo "no $p: skipped"; exit 77; }; done
[ -x "$maker" ] || { echo "pixlore_make_fixtures not built: skipped"; exit 77; }
command -v exiftool >/dev/null && command -v exiv2 >/dev/null || { echo "no exiftool/exiv2: skipped"; exit 77; }
exec python3 "$src/tests/scripts/fixture_edits.py" "$bin" "$maker"
