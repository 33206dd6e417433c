#!/usr/bin/env bash
# Round trip of the writer over every camera JPEG and TIFF (of the corpus,
# or of PIXLORE_PHOTOS: tests/scripts/photos.sh): each copy is
# rewritten with its EXIF/TIFF structure regenerated (tests/pixlore_regen),
# once as read and once with the fixed edit (Artist changed, GPSSatellites
# added, DateTime or else Software removed), and must show in exiftool
# (-a -u -j -G1:4 -n) and exiv2 (-pa) every other tag with its value unchanged, in
# every group, the maker-note groups and the maker note's own bytes
# included, and no new error or warning. Offsets that move with the data are
# not compared.
#   bash check_writer_roundtrip.sh BIN_DIR CORPUS_DIR SOURCE_DIR
set -u
bin_dir=$1 corpus=$2 scripts=$(cd "$3" && pwd)/tests/scripts
regen="$bin_dir/../tests/pixlore_regen"
. "$scripts/photos.sh"
cams=$(photo_dir "$corpus") || { echo "corpus not present"; exit 77; }
photo_files "$cams" jpg jpeg tif tiff
[ -x "$regen" ] || { echo "pixlore_regen not built"; exit 77; }
command -v exiftool >/dev/null && command -v exiv2 >/dev/null || { echo "exiftool or exiv2 missing"; exit 77; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

failed=0 checked=0
for src in "${photos[@]}"; do
  name=$(basename "$src")
  for mode in plain edit; do
    dir="$work/$mode"; mkdir -p "$dir"
    cp "$src" "$dir/$name"; chmod u+w "$dir/$name"
    args=(); [ $mode = edit ] && args=(-e)
    if ! "$regen" "${args[@]}" "$dir/$name" 2>"$work/regen.err"; then
      # A file the reader finds no EXIF in is not regenerated.
      # A file the reader finds no EXIF in is not regenerated; nor is one
      # whose segments end before the image data (the rewrite refuses it).
      grep -q "does not contain EXIF\|no IFD0 field\|File ends before the image data" "$work/regen.err" && continue
      echo "FAIL $name ($mode): pixlore_regen: $(cat "$work/regen.err")"; failed=$((failed + 1)); continue
    fi
    checked=$((checked + 1))
    exiftool -a -u -j -G1:4 -n "$src" >"$work/a.json" 2>/dev/null
    exiftool -a -u -j -G1:4 -n "$dir/$name" >"$work/b.json" 2>/dev/null
    exiv2 -pa "$src" >"$work/a.exiv2" 2>"$work/a.exiv2err"
    exiv2 -pa "$dir/$name" >"$work/b.exiv2" 2>"$work/b.exiv2err"
    if ! python3 - "$work" "$mode" "$name" "$scripts" <<'PY'
import json, re, sys
work, mode, name, scripts = sys.argv[1:5]
sys.path.insert(0, scripts)
from amend_compare import Repeated, load_exiftool, same
# Tags whose values are positions in the file, and what names a file.
moving = re.compile(r"(Offset|Offsets|Start|Pointer|Tag$|^SourceFile$|IFD$|ByteCount)", re.I)
def tool_tags(path):
    # Every copy of a tag of a group, in any order (family 4 numbers copies
    # across groups, so a field removed in one renumbers those of another).
    d = load_exiftool(path)
    return {k: v for k, v in d.items()
            if not k.startswith("System:") and k not in ("SourceFile", "ExifTool:ExifToolVersion")}
def values(v):
    return list(v) if isinstance(v, Repeated) else [v]
a, b = tool_tags(work + "/a.json"), tool_tags(work + "/b.json")
edited = {"IFD0:Artist", "GPS:GPSSatellites", "GPS:GPSVersionID", "IFD0:ModifyDate", "IFD0:Software"}
problems = []
for k in sorted(set(a) | set(b)):
    tag = k.split(":", 1)[-1]
    if mode == "edit" and (k in edited or k.startswith("Composite:")):
        continue
    if moving.search(tag) or tag in ("ExifByteOrder",):
        continue
    if k.startswith("ExifTool:"):
        for w in values(b.get(k, Repeated())):
            if w not in values(a.get(k, Repeated())):
                problems.append("exiftool new %s: %s" % (k, w))
    elif k not in b:
        problems.append("exiftool lost %s = %.80s" % (k, a[k]))
    elif k not in a:
        problems.append("exiftool new %s = %.80s" % (k, b[k]))
    elif not same(a[k], b[k]):
        problems.append("exiftool changed %s: %.60s -> %.60s" % (k, a[k], b[k]))
if mode == "edit":
    if b.get("IFD0:Artist") != "Pixlore round trip": problems.append("exiftool: Artist not set")
    if str(b.get("GPS:GPSSatellites")) != "7": problems.append("exiftool: GPSSatellites not set")
def exiv2_tags(path, pointers):
    tags = {}
    for line in open(path, errors="replace"):
        parts = line.split(None, 3)
        if len(parts) < 3: continue
        # Pointers to the file's own directories ("Ifd", written as LONG) hold
        # offsets; those inside the maker note stay as they are.
        if parts[1] == "Ifd" and parts[0].split(".")[1] in ("Image", "Photo", "Iop", "GPSInfo", "Thumbnail"):
            pointers.add(parts[0])
        tags.setdefault(parts[0], []).append(line.rstrip("\n"))
    return tags
pointers = set()
ea, eb = exiv2_tags(work + "/a.exiv2", pointers), exiv2_tags(work + "/b.exiv2", pointers)
edited2 = {"Exif.Image.Artist", "Exif.GPSInfo.GPSSatellites", "Exif.GPSInfo.GPSVersionID", "Exif.Image.DateTime",
           "Exif.Image.Software", "Exif.Image.GPSTag"}
for k in sorted(set(ea) | set(eb)):
    if mode == "edit" and k in edited2: continue
    if moving.search(k.split(".")[-1]) or k.endswith("JPEGInterchangeFormat") or k.endswith("SubIFDs"): continue
    if k in pointers: continue
    if ea.get(k) != eb.get(k):
        problems.append("exiv2 %s: %.70s -> %.70s" % (k, ea.get(k), eb.get(k)))
errs_a = set(open(work + "/a.exiv2err", errors="replace").read().splitlines())
for line in open(work + "/b.exiv2err", errors="replace").read().splitlines():
    if line not in errs_a and name not in line.replace(work, ""):
        problems.append("exiv2 new message: " + line)
for p in problems[:12]: print("   ", p)
sys.exit(1 if problems else 0)
PY
    then
      echo "FAIL $name ($mode)"; failed=$((failed + 1))
    fi
  done
done
echo "$checked regenerated files checked, $failed failed"
[ "$checked" -gt 0 ] && [ "$failed" -eq 0 ]
