#!/usr/bin/env bash
# pixtime against two independent readers: copies of every camera JPEG and
# TIFF file of the corpus are shifted by one hour; exiftool must then report
# each EXIF date (DateTimeOriginal, CreateDate, ModifyDate) one hour later
# than in the original, cmp must show changed bytes only inside date values
# of the original, and exiv2 must report no error it did not report before.
# A run killed midway must leave each file as the first check allows. A
# shift that takes some dates past 9999 must leave those files whole and
# move every date of the others.
#
#   bash check_pixtime.sh BIN_DIR CORPUS_DIR SOURCE_DIR
set -uo pipefail
bin=${1:?bin dir}; corpus=${2:?corpus dir}
cameras=$corpus/cameras
[ -d "$cameras" ] || { echo "no corpus"; exit 77; }
command -v exiftool >/dev/null && command -v exiv2 >/dev/null && command -v python3 >/dev/null ||
  { echo "exiftool, exiv2 or python3 missing"; exit 77; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir "$work/orig" "$work/new"
for f in "$cameras"/*; do
  case "${f,,}" in *.jpg | *.jpeg | *.tif | *.tiff) cp "$f" "$work/orig/"; cp "$f" "$work/new/" ;; esac
done
"$bin/pixtime" -a 01:00:00 "$work/new" >"$work/out.txt" 2>"$work/err.txt"
# A second copy, shifted by a run killed midway: each file keeps its length
# and differs from the original only inside date values.
cp -r "$work/orig" "$work/killed"
"$bin/pixtime" -a 01:00:00 "$work/killed" >/dev/null 2>&1 &
pid=$!
sleep 0.02
kill -9 "$pid" 2>/dev/null
wait "$pid" 2>/dev/null
echo "pixtime status $? over $(ls "$work/new" | wc -l) files, $(wc -l <"$work/out.txt") dates changed"
# A third copy shifted by 7998 years: a file whose dates would all stay
# within 9999 takes every new date, any other keeps all its dates.
cp -r "$work/orig" "$work/far"
"$bin/pixtime" -q -a 7998:00:00 "$work/far" >/dev/null 2>&1
(cd "$work/far" && exiftool -j -n -EXIF:DateTimeOriginal -EXIF:CreateDate -EXIF:ModifyDate . >"$work/far.json" 2>/dev/null)

tags=(-EXIF:DateTimeOriginal -EXIF:CreateDate -EXIF:ModifyDate)
(cd "$work/orig" && exiftool -j -n "${tags[@]}" . >"$work/orig.json" 2>/dev/null)
(cd "$work/new" && exiftool -j -n "${tags[@]}" . >"$work/new.json" 2>/dev/null)
for d in orig new; do
  for f in "$work/$d"/*; do
    exiv2 -pa "$f" 2>&1 >/dev/null | grep -i 'error' | sed "s|$work/$d/||" >"$f.exiv2" || true
  done
done

python3 - "$work" <<'PY'
import datetime, json, os, re, subprocess, sys
work = sys.argv[1]
def by_file(name):
    return {os.path.basename(e["SourceFile"]): e for e in json.load(open(os.path.join(work, name)))}
orig, new = by_file("orig.json"), by_file("new.json")
date_re = re.compile(rb"\d{4}:\d\d:\d\d \d\d:\d\d:\d\d")
failures = 0
def fail(msg):
    global failures
    failures += 1
    print("FAIL:", msg)
checked = 0
for name in sorted(os.listdir(os.path.join(work, "orig"))):
    if name.endswith(".exiv2"):
        continue
    o, n = orig.get(name, {}), new.get(name, {})
    for tag in ("DateTimeOriginal", "CreateDate", "ModifyDate"):
        if tag not in o:
            if tag in n: fail(f"{name}: {tag} appeared")
            continue
        try:
            want = (datetime.datetime.strptime(str(o[tag]), "%Y:%m:%d %H:%M:%S")
                    + datetime.timedelta(hours=1)).strftime("%Y:%m:%d %H:%M:%S")
        except ValueError:
            want = o[tag]  # not a date: left alone
        if str(n.get(tag)) != want:
            fail(f"{name}: {tag} {o[tag]} became {n.get(tag)}, expected {want}")
        checked += 1
    a = open(os.path.join(work, "orig", name), "rb").read()
    for d in ("new", "killed"):
        b = open(os.path.join(work, d, name), "rb").read()
        if len(a) != len(b):
            fail(f"{d}/{name}: length {len(a)} became {len(b)}")
            continue
        # Every changed byte lies inside a date text of the original that is
        # a date text of the new file too.
        spans = [(m.start(), m.end()) for m in date_re.finditer(a)]
        for i in (i for i in range(len(a)) if a[i] != b[i]):
            if not any(s <= i < e and date_re.fullmatch(b[s:e]) for s, e in spans):
                fail(f"{d}/{name}: byte {i} changed outside a date value")
                break
    ea = open(os.path.join(work, "orig", name + ".exiv2")).read()
    eb = open(os.path.join(work, "new", name + ".exiv2")).read()
    if set(eb.splitlines()) - set(ea.splitlines()):
        fail(f"{name}: new exiv2 errors: {eb}")
far = by_file("far.json")
kept = moved = 0
for name in sorted(os.listdir(os.path.join(work, "orig"))):
    if name.endswith(".exiv2"):
        continue
    o, f = orig.get(name, {}), far.get(name, {})
    dates = {t: str(o[t]) for t in ("DateTimeOriginal", "CreateDate", "ModifyDate") if t in o}
    years = [int(v[:4]) for v in dates.values() if re.fullmatch(r"\d{4}:\d\d:\d\d \d\d:\d\d:\d\d", v)]
    same = open(os.path.join(work, "orig", name), "rb").read() == open(os.path.join(work, "far", name), "rb").read()
    if any(y + 7998 > 9999 for y in years):
        kept += 1
        if not same: fail(f"far/{name}: a date would pass 9999, yet the file changed")
    elif years:
        moved += 1
        for t, v in dates.items():
            want = "%04d%s" % (int(v[:4]) + 7998, v[4:]) if re.fullmatch(r"\d{4}:.*", v) else v
            if str(f.get(t)) != want: fail(f"far/{name}: {t} {v} became {f.get(t)}, expected {want}")
print(f"{checked} dates checked, {failures} failures; shifted by 7998 years: {moved} files moved, {kept} kept")
sys.exit(1 if failures else 0)
PY
