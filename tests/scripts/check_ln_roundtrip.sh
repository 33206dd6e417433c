#!/usr/bin/env bash
# What pixshow lists, pixamend takes back. Every value that pixshow prints
# in its list form with the values as stored (`/u /n 00 /o ln /f exif`, and
# `/u /n 00 /o ln /f iptc,xmp`), fed back through `pixamend /l /a @-` into a
# copy of another file, a TIFF and a JPEG, must read back identical, in
# pixshow and in exiftool. The EXIF fields fed are those a copy of the
# whole source takes (IFD0 but for its image structure, the EXIF, GPS and
# interoperability IFDs; no maker-note or thumbnail field). Fields pixamend
# refuses as not editable or unknown are counted apart; any other refusal,
# and any value that reads back otherwise, fails unless it is a known fault
# below. The sources are the sample files of the corpus, or the photos of
# PIXLORE_PHOTOS (tests/scripts/photos.sh; CRW sources have no list form of
# their fields and are passed over), and the builder's files of values a
# copy must carry as stored. Prints per source file: fields listed, fields fed,
# fields identical.
#   check_ln_roundtrip.sh BIN_DIR CORPUS_DIR SOURCE_DIR
set -u
bin=$(realpath "$1") src=$(realpath "$3")
. "$src/tests/scripts/photos.sh"
maker=$bin/../tests/pixlore_make_fixtures
for p in pixshow pixamend pixfields; do [ -x "$bin/$p" ] || { echo "no $p: skipped"; exit 77; }; done
[ -x "$maker" ] || { echo "pixlore_make_fixtures not built: skipped"; exit 77; }
command -v exiftool >/dev/null || { echo "no exiftool: skipped"; exit 77; }
command -v python3 >/dev/null || { echo "no python3: skipped"; exit 77; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir "$work/fixtures"
"$maker" "$work/fixtures" >/dev/null || exit 1
photos=()
if corpus=$(photo_dir "$2"); then photo_files "$corpus" jpg jpeg tif tiff orf arw raf mrw eps; fi

python3 - "$bin" "$work" "${photos[@]}" <<'PYTHON'
import json, os, re, shutil, subprocess, sys

bin_dir, work = sys.argv[1:3]
photos = sys.argv[3:]
fixtures = os.path.join(work, "fixtures")
SHOWS = [[bin_dir + "/pixshow", "-q", "-u", "-n", "00", "-o", "ln", "-f", "exif", "//"],
         [bin_dir + "/pixshow", "-q", "-u", "-n", "00", "-o", "ln", "-f", "iptc,xmp", "//"]]
AMEND = [bin_dir + "/pixamend", "-b", "-l", "-a", "@-", "//"]
# Destinations without a maker note: the builder's plain files, which the
# sample files' own stand beside.
DESTS = {"tif": os.path.join(fixtures, "destination.tif.in"), "jpg": os.path.join(fixtures, "destination.jpg.in")}

# What the list form cannot carry, by source file and problem text ("*"
# for any file), each with the reason.
KNOWN = [
    ("stored-values\\..*", r"exiftool IFD0:(ImageDescription|Artist)",
     "an EXIF text longer than the 2000 characters a value of an add list holds (pixclone copies it whole)"),
    ("stored-values\\..*", r"exiftool (IFD0:Copyright|IPTC:City)|ip-city: listed \['before'\]",
     "a text holding a NUL: the list shows it up to the NUL (pixclone copies it whole)"),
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

def listings(path):
    """The EXIF listing and the IPTC and XMP listing of the file."""
    return [subprocess.run(show + [path], capture_output=True).stdout.decode("utf-8", "surrogateescape").strip("\n")
            for show in SHOWS]

def listing(path):
    return ",".join(p for p in listings(path) if p)

def values(pairs):
    out = {}
    for name, value in pairs:
        out.setdefault(name, []).append(value)
    return out

# The catalogue's EXIF fields by nickname: group heading, attributes, tag;
# and their long names, for pixamend's messages that name a field so.
long_names, exif_fields = {}, {}
fields = subprocess.run([bin_dir + "/pixfields", "-f", "exif"], capture_output=True).stdout.decode("utf-8", "replace")
heading = None
for line in fields.splitlines():
    if line and not line.startswith(" "):
        heading = line.strip()
    m = re.match(r"^  (\S+)\s+(\S{4})\s+([0-9a-f]{4})\s+(.*\S)\s*$", line)
    if m:
        long_names.setdefault(m.group(4), set()).add(m.group(1))
        exif_fields.setdefault(m.group(1), (heading, m.group(2), int(m.group(3), 16)))

# IFD0 tags describing the source's own image, and the blocks IFD0 holds:
# a copy of the whole source leaves them.
IMAGE_TAGS = [(0x00FE, 0x0109), (0x010A, 0x010A), (0x0111, 0x0111), (0x0115, 0x0119), (0x011C, 0x011C),
              (0x0122, 0x0125), (0x0129, 0x0129), (0x012D, 0x012D), (0x013D, 0x0155), (0x0200, 0x0214),
              (0x828D, 0x828E), (0x8773, 0x8773), (0xC612, 0xC7FF), (0x02BC, 0x02BC), (0x83BB, 0x83BB),
              (0x8649, 0x8649)]

def fed_exif_pair(name):
    """Whether a pair of the EXIF listing is one a copy of the whole source takes."""
    if name not in exif_fields:
        return False  # a maker-note field of a sub-directory, a field no row names
    heading, attributes, tag = exif_fields[name]
    if heading not in ("Camera", "Image", "GPS", "InterOp") or attributes[2] != "W":
        return False
    return heading != "Camera" or not any(a <= tag <= b for a, b in IMAGE_TAGS)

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

runs = []   # (label, source path, listed pairs, fed pairs, dest before, dest after, stderr)
sources = photos + [os.path.join(fixtures, f) for f in ("stored-values.jpg", "stored-values.tif")]
os.mkdir(work + "/out")
for src in sources:
    name = os.path.basename(src)
    exif, blocks = (parse_ln(text) for text in listings(src))
    pairs = exif + blocks
    fed = [(n, v) for n, v in exif if fed_exif_pair(n)] + blocks
    if not fed:
        continue
    text = ",".join('%s="%s"' % (n, re.sub(r'(\\*)("|$)', lambda m: m.group(1) * 2 + ("\\" + m.group(2) if m.group(2) else ""), v))
                    for n, v in fed).encode("utf-8", "surrogateescape")
    for kind, dest in sorted(DESTS.items()):
        out = "%s/out/%s.%s" % (work, name, kind)
        shutil.copy(dest, out)
        r = subprocess.run(AMEND + [out], input=text, capture_output=True)
        runs.append((kind, src, pairs, fed, dest, out, r.stderr.decode("utf-8", "replace")))

# exiftool once over every file met.
paths = sorted({p for run in runs for p in (run[1], run[4], run[5])})
def tag_lists(pairs):
    """Each tag with the sorted list of its values: the copies of a tag met
    more than once (family 4, Copy1, ...) join it, and a JPEG's IPTC blocks
    of several segments (IPTC2, ...) are one, as the programs read them."""
    tags, source = {}, ""
    for key, value in pairs:
        if key == "SourceFile":
            source = value
            continue
        parts = [p for p in key.split(":") if not re.fullmatch(r"Copy\d+", p)]
        if parts[0].startswith("IPTC") and parts[0][4:].isdigit() and not source.lower().endswith((".tif", ".tiff")):
            parts[0] = "IPTC"
        tags.setdefault(":".join(parts), []).append(value)
    tags = {k: sorted(v, key=repr) for k, v in tags.items()}
    tags["SourceFile"] = source
    return tags

tool = json.loads(subprocess.run(["exiftool", "-j", "-a", "-G1:4", "-n", "-q", "-q"] + paths,
                                 capture_output=True).stdout.decode("utf-8", "replace") or "[]",
                  object_pairs_hook=lambda pairs: pairs)
tool = [tag_lists(t) for t in tool]
by_file = {os.path.realpath(t["SourceFile"]): t for t in tool}
GROUPS = re.compile(r"^(IFD0|ExifIFD|GPS|InteropIFD|IPTC|XMP-[^:]*):")
REWRITTEN = {"XMP-x:XMPToolkit"}  # the toolkit that wrote the packet names itself

fail = 0
known_seen = {}
total = {"jpg": [0, 0, 0], "tif": [0, 0, 0]}
for label, src, listed, fed, before, after, err in runs:
    name = os.path.basename(src)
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
    s, b, a = (by_file.get(os.path.realpath(p), {}) for p in (src, before, after))
    for tag, value in s.items():
        if not GROUPS.match(tag) or tag in REWRITTEN or tag not in a or a[tag] == value or b.get(tag) == a[tag]:
            continue
        if tag.startswith("IFD0:") and label == "tif" and tag in b:
            continue  # the TIFF's own image fields are not fed
        problems.append("exiftool %s: source %r, written %r" % (tag, value, a[tag]))
    if a.get("ExifTool:Warning") and a.get("ExifTool:Warning") != b.get("ExifTool:Warning"):
        problems.append("exiftool warns: %s" % a["ExifTool:Warning"])
    t = total[label]
    t[0] += len(listed)
    t[1] += taken
    t[2] += identical
    print("into %s %-45s listed %4d  fed %4d  identical %4d" % (label, name, len(listed), taken, identical))
    for p in problems:
        reason = known(name, p)
        if reason:
            known_seen.setdefault(reason, set()).add(name)
            print("    known: " + p)
        else:
            print("    FAIL " + p)
            fail = 1
for label, t in total.items():
    print("into %s, all files: listed %d, fed %d, identical %d" % (label, t[0], t[1], t[2]))
for reason, where in sorted(known_seen.items()):
    print("known fault (%s): %s" % (reason, ", ".join(sorted(where))))
print("FAILED" if fail else "passed: every value fed reads back identical, but for the known faults")
sys.exit(fail)
PYTHON
