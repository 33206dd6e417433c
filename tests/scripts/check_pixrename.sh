#!/usr/bin/env bash
# pixrename against an independent reader: copies of the camera files of the
# corpus are renamed by date taken and make, with /t. The set of file
# contents (checksums) must be the same before and after, every name must
# begin with the DateTimeOriginal that exiftool reports, names that collide
# must have been numbered, and each file's modification time must be its
# date taken (checked with stat). No file may take a name made of the
# template's pseudo fields alone, and a second run must keep every name. A
# run killed midway must keep every file.
#
#   bash check_pixrename.sh BIN_DIR CORPUS_DIR SOURCE_DIR
set -uo pipefail
bin=${1:?bin dir}; corpus=${2:?corpus dir}
cameras=$corpus/cameras
[ -d "$cameras" ] || { echo "no corpus"; exit 77; }
command -v exiftool >/dev/null && command -v python3 >/dev/null || { echo "exiftool or python3 missing"; exit 77; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir "$work/photos"
cp "$cameras"/* "$work/photos/"
# Two more copies of one photograph: their names collide.
first=$(cd "$work/photos" && ls *.jpg | head -1)
cp "$work/photos/$first" "$work/photos/copy1-$first"
cp "$work/photos/$first" "$work/photos/copy2-$first"
(cd "$work/photos" && sha256sum * | cut -d' ' -f1 | sort) >"$work/before.sums"
(cd "$work/photos" && exiftool -j -n -EXIF:DateTimeOriginal -FileName . 2>/dev/null) >"$work/before.json"

"$bin/pixrename" -q -t -n '{date-taken}_{make}.{file-ext}' "$work/photos" >"$work/out.txt" 2>"$work/err.txt"
echo "pixrename status $? over $(ls "$work/photos" | wc -l) files"

(cd "$work/photos" && sha256sum * | cut -d' ' -f1 | sort) >"$work/after.sums"
(cd "$work/photos" && exiftool -j -n -EXIF:DateTimeOriginal -Make -FileName . 2>/dev/null) >"$work/after.json"
(cd "$work/photos" && for f in *; do printf '%s\t%s\n' "$(stat -c %Y "$f")" "$f"; done) >"$work/mtimes.txt"

status=0
if ! cmp -s "$work/before.sums" "$work/after.sums"; then
  echo "FAIL: the set of file contents changed"
  diff "$work/before.sums" "$work/after.sums" | head
  status=1
fi
python3 - "$work" "$first" <<'PY' || status=1
import datetime, json, os, re, sys, time
work, first = sys.argv[1], sys.argv[2]
after = json.load(open(os.path.join(work, "after.json")))
mtimes = dict(reversed(l.rstrip("\n").split("\t", 1)) for l in open(os.path.join(work, "mtimes.txt")))
failures, renamed, numbered = 0, 0, 0
def fail(msg):
    global failures
    failures += 1
    print("FAIL:", msg)
for e in after:
    name = e["FileName"]
    date = str(e.get("DateTimeOriginal", ""))
    try:
        when = datetime.datetime.strptime(date, "%Y:%m:%d %H:%M:%S")
    except ValueError:
        continue  # no date taken (or none exiftool can read): not checked
    prefix = date.replace(":", "-") + "_"
    if not name.startswith(prefix):
        fail(f"{name}: exiftool reports DateTimeOriginal {date}")
        continue
    renamed += 1
    if re.search(r"\(\d+\)\.[^.]*$", name):
        numbered += 1
    want = int(time.mktime(when.timetuple()))
    if int(mtimes[name]) != want:
        fail(f"{name}: modification time {mtimes[name]}, date taken {date} is {want}")
if numbered < 2:
    fail(f"only {numbered} numbered names; the two copies of {first} collide with it")
print(f"{renamed} names checked against exiftool, {numbered} numbered, {failures} failures")
sys.exit(1 if failures else 0)
PY

# No file took a name made of pseudo fields alone ("_.jpg" for a file with
# neither date nor make), and a second run over the renamed folder keeps
# every name.
if ls "$work/photos" | grep -E '^_(\([0-9]+\))?\.[^.]*$'; then
  echo "FAIL: files without any field of the template were renamed"
  status=1
fi
ls "$work/photos" >"$work/names1.txt"
"$bin/pixrename" -q -n '{date-taken}_{make}.{file-ext}' "$work/photos" >/dev/null 2>&1
ls "$work/photos" >"$work/names2.txt"
if cmp -s "$work/names1.txt" "$work/names2.txt"; then
  echo "second run: all $(wc -l <"$work/names1.txt") names kept"
else
  echo "FAIL: a second run renamed files"
  diff "$work/names1.txt" "$work/names2.txt" | head
  status=1
fi

# Killed in the middle of a run: every photograph is still there, under its
# old name or a new one.
mkdir "$work/many"
for i in $(seq 1 12); do for f in "$cameras"/*.jpg; do cp "$f" "$work/many/$i-$(basename "$f")"; done; done
(cd "$work/many" && sha256sum * | cut -d' ' -f1 | sort) >"$work/many-before.sums"
"$bin/pixrename" -q -n '{date-taken}_{make}.{file-ext}' "$work/many" >/dev/null 2>&1 &
pid=$!
sleep 0.05
kill -9 "$pid" 2>/dev/null
wait "$pid" 2>/dev/null
(cd "$work/many" && sha256sum * | cut -d' ' -f1 | sort) >"$work/many-after.sums"
if cmp -s "$work/many-before.sums" "$work/many-after.sums"; then
  echo "killed run: all $(wc -l <"$work/many-after.sums") files kept"
else
  echo "FAIL: a run killed midway lost or changed files"
  status=1
fi
exit $status
