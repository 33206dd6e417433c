#!/usr/bin/env bash
# What pixshow lists, pixamend takes back. Every value that pixshow prints
# with the options of pixclone's pipeline (`/u /n 00 /o ln /f exif`, the
# EXIF fields as stored, and `/n 00 /o ln /f iptc,xmp`), fed back through
# `pixamend /l /a @-` into a copy of another sample file, must read back
# identical, in pixshow and in exiftool. The fields are those pixclone's
# pipeline chooses (all it can write: no maker-note, thumbnail or image
# structure fields), recorded as it feeds pixamend for a TIFF destination,
# then given to pixamend for a JPEG destination too. Fields pixamend refuses
# as not editable or unknown are counted apart; any other refusal, and any
# value that reads back otherwise, fails unless it is a known fault below.
# CRW sources take the template path, not a listing, and are passed over.
# The sources are the sample files of the corpus, or the photos of
# PIXLORE_PHOTOS (tests/scripts/photos.sh); the destinations are two sample
# files without a maker note, or else the builder's plain JPEG and TIFF.
# Prints per source file: fields listed, fields fed, fields identical.
#   check_ln_roundtrip.sh BIN_DIR CORPUS_DIR SOURCE_DIR
set -u
bin=$(realpath "$1") src=$(realpath "$3")
. "$src/tests/scripts/photos.sh"
corpus=$(photo_dir "$2") || { echo "no sample files: skipped"; exit 77; }
for p in pixclone pixshow pixamend pixfields; do [ -x "$bin/$p" ] || { echo "no $p: skipped"; exit 77; }; done
command -v exiftool >/dev/null || { echo "no exiftool: skipped"; exit 77; }
command -v python3 >/dev/null || { echo "no python3: skipped"; exit 77; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
photo_files "$corpus" jpg jpeg tif tiff orf arw raf mrw eps
jpeg_dest=$corpus/exiv2-gc.jpg tiff_dest=$corpus/mini9.tif
if [ ! -f "$jpeg_dest" ] || [ ! -f "$tiff_dest" ]; then
  maker=$bin/../tests/pixlore_make_fixtures
  [ -x "$maker" ] || { echo "no destination files: skipped"; exit 77; }
  mkdir "$work/dest"
  "$maker" "$work/dest" >/dev/null || { echo "fixture maker failed"; exit 1; }
  jpeg_dest=$work/dest/destination.jpg.in tiff_dest=$work/dest/destination.tif.in
fi

# pixclone finds pixamend beside itself: a copy of it beside a pixamend that
# records the listing it is given shows what the pipeline feeds.
mkdir "$work/bin"
cp "$bin/pixclone" "$work/bin/pixclone"
ln -s "$bin/pixshow" "$work/bin/pixshow"
cat >"$work/bin/pixamend" <<EOF
#!/usr/bin/env bash
tee "\$ROUNDTRIP_FED" | "$bin/pixamend" "\$@"
EOF
chmod +x "$work/bin/pixamend"

python3 - "$bin" "$corpus" "$work" "$jpeg_dest" "$tiff_dest" "${photos[@]}" <<'PYTHON'
import json, os, re, shutil, subprocess, sys

bin_dir, corpus, work, jpeg_dest, tiff_dest = sys.argv[1:6]
photos = sys.argv[6:]
SHOWS = [[bin_dir + "/pixshow", "-q", "-u", "-n", "00", "-o", "ln", "-f", "exif", "//"],
         [bin_dir + "/pixshow", "-q", "-n", "00", "-o", "ln", "-f", "iptc,xmp", "//"]]
AMEND = [bin_dir + "/pixamend", "-b", "-l", "-a", "@-", "//"]
CLONE = [work + "/bin/pixclone", "-b", "-o", "//"]

# Faults that lie outside the EXIF value steps, by source file and problem
# text ("*" for any file), each with what goes wrong.
KNOWN = [
    ("PhotoMechanic.jpg", r"ip-category: cut|exiftool IPTC:Category",
     "a source value longer than its dataset allows is cut by the IPTC encoder (with its warning)"),
    ("Reagan.tiff", r"ip-byline: cut|exiftool IPTC:By-line",
     "a source value longer than its dataset allows is cut by the IPTC encoder (with its warning)"),
    ("*", r"ip[0-9]*-[a-z0-9-]+: listed \[('[^']*'), \1\], reads back \[\1\]",
     "a dataset that may not repeat, stored twice with the same value: an add list keeps one"),
    ("iptc-psAPP13-wIPTC1-psAPP13-wIPTC2.jpg", r"exiftool IPTC:Credit|ip-credit: ",
     "its two Photoshop APP13 segments repeat datasets that may not repeat: both are read, an add list keeps one"),
    # The number is copied exactly (0 as 0/1); the listing names no data
    # type, so the written field can only take the catalogue's.
]

def known(name, problem):
    for files, pattern, why in KNOWN:
        if (files == "*" or re.fullmatch(files, name)) and re.match(pattern, problem):
            return why
    return None

def parse_ln(text):
    """The pairs of a pixshow /o ln listing, by the rules of core/exif_list.h."""
    pairs, i, n = [], 0, len(text)
    while True:
        while i < n and text[i] in ", \t\r\n\0":
            i += 1
        if i >= n:
            return pairs
        eq = text.find("=", i)
        if eq < 0:
            return pairs
        name = text[i:eq].strip()
        i = eq + 1
        if i < n and text[i] == '"':
            i += 1
            value = []
            while i < n:
                if text[i] == "\\":
                    j = i
                    while j < n and text[j] == "\\":
                        j += 1
                    run = j - i
                    if j < n and text[j] == '"':
                        value.append("\\" * (run // 2))
                        if run % 2:
                            value.append('"')
                            i = j + 1
                            continue
                        i = j
                        continue
                    value.append("\\" * run)
                    i = j
                elif text[i] == '"':
                    i += 1
                    break
                else:
                    value.append(text[i])
                    i += 1
            pairs.append((name, "".join(value)))
        else:
            j = i
            while j < n and text[j] not in ",\n":
                j += 1
            pairs.append((name, text[i:j].rstrip()))
            i = j

def listing(path):
    parts = [subprocess.run(show + [path], capture_output=True).stdout.decode("utf-8", "surrogateescape").strip("\n")
             for show in SHOWS]
    return ",".join(p for p in parts if p)

def values(pairs):
    out = {}
    for name, value in pairs:
        out.setdefault(name, []).append(value)
    return out

# Long names of the catalogue, for pixamend's messages that name a field so.
long_names = {}
fields = subprocess.run([bin_dir + "/pixfields", "-f", "exif"], capture_output=True).stdout.decode("utf-8", "replace")
for line in fields.splitlines():
    m = re.match(r"^  (\S+)\s+\S{4}\s+[0-9a-f]{4}\s+(.*\S)\s*$", line)
    if m:
        long_names.setdefault(m.group(2), set()).add(m.group(1))

def refusals(err, pairs):
    """Nicknames pixamend did not take: kind -> set, and the failures."""
    excluded, failed = set(), {}
    listed = {n for n, _ in pairs}
    for line in err.splitlines():
        m = re.match(r"Invalid value specified for (\S+): (.*)$", line)
        if m:
            if m.group(2) == "Editing of this field is not permitted":
                excluded.add(m.group(1))
            else:
                failed[m.group(1)] = m.group(2)
            continue
        m = re.match(r"Unknown field '(.*)' ignored\.$", line)
        if m:
            excluded.add(m.group(1))
            continue
        m = re.match(r"Error: File .*: Can't add field (.*), required IFD not found$", line)
        if m:
            excluded.update(long_names.get(m.group(1), set()) & listed)
            continue
        m = re.match(r"Error: File .*: Can't add (?:EXIF|IPTC) field (.*?)(?: \(value '.*'\))?: (.*)$", line, re.S)
        if m:
            for nick in long_names.get(m.group(1), {m.group(1)}) & listed or {m.group(1)}:
                failed[nick] = m.group(2)
            continue
        m = re.match(r"(?:Can't encode XMP field |Warning: Could not add XMP field ')([^' :]+)'?: (.*)$", line)
        if m:
            failed[m.group(1)] = m.group(2)
            continue
        m = re.match(r"Warning: Field (\S+) longer than \d+ bytes, truncating\.$", line)
        if m:
            failed[m.group(1)] = "cut"
    return excluded, failed

runs = []   # (label, source, listed pairs, fed pairs, dest before, dest after, stderr)
os.mkdir(work + "/out")
for src in photos:
    name = os.path.basename(src)
    pairs = parse_ln(listing(src))
    if not pairs:
        continue
    # Into a TIFF through pixclone's pipeline, recording what it feeds.
    out = "%s/out/%s.tif" % (work, name)
    shutil.copy(tiff_dest, out)
    fed_path = out + ".fed"
    env = dict(os.environ, ROUNDTRIP_FED=fed_path)
    r = subprocess.run(CLONE + [src, out], capture_output=True, env=env)
    fed_text = open(fed_path, "rb").read() if os.path.exists(fed_path) else b""
    fed = parse_ln(fed_text.decode("utf-8", "surrogateescape"))
    runs.append(("pixclone", name, pairs, fed, tiff_dest, out, r.stderr.decode("utf-8", "replace")))
    # The same listing into a JPEG through pixamend itself (the destination
    # taken into another sample file).
    dest = jpeg_dest
    if os.path.realpath(src) == os.path.realpath(jpeg_dest):
        dest = os.path.join(corpus, "GPS.jpg")
        if not os.path.isfile(dest):
            continue
    out = "%s/out/%s.jpg" % (work, name)
    shutil.copy(dest, out)
    r = subprocess.run(AMEND + [out], input=fed_text, capture_output=True)
    runs.append(("pixamend", name, pairs, fed, dest, out, r.stderr.decode("utf-8", "replace")))

# exiftool once over every file met.
source_of = {os.path.basename(p): p for p in photos}
paths = sorted({p for run in runs for p in (source_of[run[1]], run[4], run[5])})
tool = json.loads(subprocess.run(["exiftool", "-j", "-G1", "-n", "-q", "-q"] + paths,
                                 capture_output=True).stdout.decode("utf-8", "replace") or "[]")
by_file = {os.path.realpath(t["SourceFile"]): t for t in tool}
GROUPS = re.compile(r"^(IFD0|ExifIFD|GPS|InteropIFD|IPTC|XMP-[^:]*):")
REWRITTEN = {"XMP-x:XMPToolkit"}  # the toolkit that wrote the packet names itself

fail = 0
known_seen = {}
total = {"pixamend": [0, 0, 0], "pixclone": [0, 0, 0]}
for label, name, listed, fed, before, after, err in runs:
    excluded, failed = refusals(err, fed)
    got = values(parse_ln(listing(after)))
    want = values(fed)
    taken = identical = 0
    problems = []
    for nick, vals in want.items():
        if nick in excluded:
            continue
        taken += 1
        have = got.get(nick, [])
        why = failed.get(nick)
        if why is None and (have == vals or (len(vals) > 1 and have[-len(vals):] == vals) or
                            (len(vals) == 1 and have[-1:] == vals)):
            identical += 1
            continue
        problems.append("%s: %s" % (nick, why if why else "listed %r, reads back %r" % (vals[:3], have[:3])))
    # exiftool: a tag the write gave a value must have the source's value.
    s, b, a = (by_file.get(os.path.realpath(p), {}) for p in (source_of[name], before, after))
    for tag, value in s.items():
        if not GROUPS.match(tag) or tag in REWRITTEN or tag not in a or a[tag] == value or b.get(tag) == a[tag]:
            continue
        if tag.startswith("IFD0:") and label == "pixclone":
            continue  # the TIFF's own image fields are not copied
        problems.append("exiftool %s: source %r, written %r" % (tag, value, a[tag]))
    if a.get("ExifTool:Warning") and a.get("ExifTool:Warning") != b.get("ExifTool:Warning"):
        problems.append("exiftool warns: %s" % a["ExifTool:Warning"])
    t = total[label]
    t[0] += len(listed)
    t[1] += taken
    t[2] += identical
    print("%-9s %-45s listed %4d  fed %4d  identical %4d" % (label, name, len(listed), taken, identical))
    for p in problems:
        reason = known(name, p)
        if reason:
            known_seen.setdefault(reason, set()).add(name)
            print("    known: " + p)
        else:
            print("    FAIL " + p)
            fail = 1
for label, t in total.items():
    print("%-9s all files: listed %d, fed %d, identical %d" % (label, t[0], t[1], t[2]))
for reason, where in sorted(known_seen.items()):
    print("known fault (%s): %s" % (reason, ", ".join(sorted(where))))
print("FAILED" if fail else "passed: every value fed reads back identical, but for the known faults")
sys.exit(fail)
PYTHON
