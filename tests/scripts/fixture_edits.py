#!/usr/bin/env python3
"""Runs pixamend, pixtime and pixclone over the edit fixtures and checks the
results with exiftool (every group, maker notes and unknown tags included)
and exiv2, the way a user finds out: what the edit set must read back, and
every other value must read back as it was, with no new warning. A program
may refuse a file where the table below allows it: then it must exit 1 with
a message and leave the file byte for byte as it was, with nothing beside it.

  fixture_edits.py BIN_DIR MAKE_FIXTURES [NAME...]
  fixture_edits.py --files BIN_DIR DESTINATIONS_DIR FILE...

The second form runs the same cases over files given (the camera corpus),
copying each into the scratch folder first, with the destinations of the
copies taken from DESTINATIONS_DIR (as the fixture maker writes them); any of them may be refused,
cleanly, and the refusals are counted. Exit status 0 when every case
passes, 1 otherwise; one line per case.
"""
import concurrent.futures
import datetime
import json
import os
import shutil
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import clone_compare  # noqa: E402

# Tags that describe the file rather than its metadata, or the places a
# rewrite moves blocks to.
VOLATILE_GROUPS = ("System:", "File:", "Composite:", "ExifTool:ExifToolVersion")
VOLATILE_TAGS = ("ThumbnailOffset", "StripOffsets", "PreviewImageStart", "ExifOffset", "GPSInfo",
                 "InteropOffset", "MakerNoteOffset", "SubIFDs", "OtherImageStart", "JpgFromRawStart",
                 "MPImageStart")
# Tags an edit may add or change besides the one it sets.
DIGESTS = ("Photoshop:IPTCDigest", "Photoshop:CurrentIPTCDigest", "File:CurrentIPTCDigest")

EDITS = {
    "exif": (["-b", "-a", "artist=Fixture Artist"], {"IFD0:Artist": "Fixture Artist"}, ()),
    "iptc": (["-b", "-a", "ip-city=Fixture City"], {"IPTC:City": "Fixture City"},
             ("IPTC:ApplicationRecordVersion", "IPTC:EnvelopeRecordVersion") + DIGESTS),
    "xmp": (["-b", "-a", "xdc-title=Fixture Title"], {"XMP-dc:Title": "Fixture Title"},
            ("XMP-x:XMPToolkit", "XMP-dc:Title-*")),
}
# Tags a rewrite may add when they repeat what the file already says
# elsewhere: a new packet's EXIF version, a TIFF's IPTC copied into its
# Photoshop field.
ECHOES = {"XMP-exif:ExifVersion": "ExifIFD:ExifVersion"}
# What each case may do besides succeed: "refuse" must refuse, "either"
# may. Cases not named must succeed.
OUTCOME = {
    ("xmp-rejected.jpg", "xmp"): "refuse",
    ("tiff-blocks.tif", "xmp"): "refuse",
    ("odd-thumbnail.jpg", "exif"): "either",
    # Its trailer's copy of the IPTC datasets can neither be kept in step
    # nor be copied.
    ("fotostation-trailer.jpg", "iptc"): "refuse",
    ("fotostation-trailer.jpg", "clone"): "refuse",
    ("fotostation-trailer.jpg", "clone-tiff"): "refuse",
    # A value out of reach is never read, so the EXIF data cannot be rewritten or copied.
    ("value-past-segment.jpg", "exif"): "refuse",
    ("value-past-segment.jpg", "time"): "refuse",
    ("value-past-segment.jpg", "clone"): "refuse",
    ("value-past-segment.jpg", "clone-tiff"): "refuse",
}
DATES = ("ModifyDate", "DateTimeOriginal", "CreateDate")
DATE_GROUPS = ("IFD0:", "IFD1:", "ExifIFD:", "SubIFD")
# What every new EXIF block is given.
NEW_EXIF = ("IFD0:Software", "ExifIFD:ExifVersion")


def is_tiff(name):
    """A TIFF by its extension, in any case (.tif, .TIFF)."""
    return name.lower().endswith((".tif", ".tiff"))


def is_jpeg(name):
    return name.lower().endswith((".jpg", ".jpeg"))


def pairs_hook(pairs):
    out = {}
    for k, v in pairs:
        out.setdefault(k, []).append(v)
    return out


def exiftool(path):
    """Every tag exiftool shows, each with the list of its values in the
    order shown. Family 4 names repeated tags apart ("IPTC:Copy1:Credit"):
    the copies join their tag's list, in an order of their own (exiftool's
    copy numbers do not follow the file), while a list tag's items keep
    theirs; a value exiftool gives as a list of such copies counts as
    copies too. In a JPEG the IPTC blocks of every segment make one group:
    exiftool names a second Photoshop segment's datasets IPTC2, and a
    rewrite merges the segments into one block in file order. (In a TIFF,
    IPTC2 is the copy of the datasets its Photoshop field holds.)"""
    r = subprocess.run(["exiftool", "-a", "-G1:4", "-u", "-n", "-j", path], capture_output=True, text=True,
                       errors="replace")
    data = json.loads(r.stdout or "[{}]", object_pairs_hook=pairs_hook)
    found = {}
    for key, values in (data[0] if data else {}).items():
        parts = key.split(":")
        if len(parts) == 3 and parts[1].startswith("Copy") and parts[1][4:].isdigit():
            del parts[1]
        if parts[0].startswith("IPTC") and parts[0][4:].isdigit() and not is_tiff(path):
            parts[0] = "IPTC"
        for v in values:
            copies = v if isinstance(v, list) and v and all(isinstance(c, list) for c in v) else [v]
            found.setdefault(":".join(parts), []).extend(copies)
    return {k: sorted(v, key=repr) if len(v) > 1 else v for k, v in found.items()}


def exiv2_notes(path):
    r = subprocess.run(["exiv2", "-pa", path], capture_output=True, text=True, errors="replace")
    return sum(1 for line in r.stderr.splitlines() if "warning" in line.lower() or "error" in line.lower())


def volatile(key):
    return key.startswith(VOLATILE_GROUPS) or key.rsplit(":", 1)[-1] in VOLATILE_TAGS or key == "SourceFile"


def warnings(tags):
    return {w for w in tags.get("ExifTool:Warning", [])}


def allowed(key, may_change):
    return any(key == m or (m.endswith("*") and key.startswith(m[:-1])) for m in may_change)


def echoes(key, before, after):
    """True for a tag whose value another tag of the file has: a new packet's
    EXIF version, and a TIFF's datasets in its Photoshop field (IPTC2), which
    follow those of its IPTC-NAA field."""
    if key.startswith("IPTC2:"):
        return after.get(key) == after.get("IPTC:" + key[6:])
    if key in before:
        return False
    if key in ECHOES:
        return after.get(key) == before.get(ECHOES[key])
    return False


def compare(before, after, expect, may_change):
    """Lines describing how after differs from before beyond what is expected."""
    problems = []
    for key, want in expect.items():
        got = after.get(key)
        if got != [want]:
            problems.append("%s is %r, expected %r" % (key, got, want))
    for key in sorted(set(before) | set(after)):
        if key in expect or allowed(key, may_change) or volatile(key) or key == "ExifTool:Warning":
            continue
        if echoes(key, before, after):
            continue
        if before.get(key) != after.get(key):
            problems.append("%s was %r, now %r" % (key, before.get(key), after.get(key)))
    new = warnings(after) - warnings(before)
    if new:
        problems.append("new exiftool warning: %s" % "; ".join(sorted(new)))
    return problems


def is_date(values):
    try:
        return len(values) == 1 and bool(datetime.datetime.strptime(str(values[0]), "%Y:%m:%d %H:%M:%S"))
    except ValueError:
        return False


def shifted(value):
    t = datetime.datetime.strptime(value, "%Y:%m:%d %H:%M:%S") + datetime.timedelta(hours=1)
    return t.strftime("%Y:%m:%d %H:%M:%S")


class Case:
    def __init__(self, top, name, op):
        self.dir = os.path.join(top, "%s-%s" % (op, name))
        os.mkdir(self.dir)
        self.name, self.op = name, op
        self.path = os.path.join(self.dir, name)

    def run(self, argv):
        r = subprocess.run(argv, cwd=self.dir, capture_output=True, text=True, errors="replace", timeout=120)
        return r.returncode, (r.stdout + r.stderr).strip()


def refusal(case, original, status, output, target=None, target_original=None):
    """None when the run refused the file cleanly, else what is wrong. A
    copy is refused only when its destination, too, is as it was."""
    if status != 1:
        return "status %d: %s" % (status, output[:300])
    if not output:
        return "status 1 without a message"
    with open(case.path, "rb") as f:
        if f.read() != original:
            return "refused (%s) but the file changed" % output[:200]
    if target is not None:
        with open(target, "rb") as f:
            if f.read() != target_original:
                return "refused (%s) but the destination changed" % output[:200]
    left = sorted(set(os.listdir(case.dir)) - {case.name, "dest.jpg", "dest.tif"})
    if left:
        return "refused but left %s" % left
    return None


def check_case(bin_dir, fixtures_dir, top, name, op, any_may_refuse=False):
    case = Case(top, name, op)
    src = os.path.join(fixtures_dir, name)
    shutil.copy(src, case.path)
    with open(src, "rb") as f:
        original = f.read()
    before = exiftool(case.path)
    notes_before = exiv2_notes(case.path)
    outcome = "either" if any_may_refuse else OUTCOME.get((name, op), "ok")
    target = case.path
    if op in EDITS:
        args, expect, may_change = EDITS[op]
        status, output = case.run([os.path.join(bin_dir, "pixamend")] + args + [name])
        if op == "exif" and not any(k.startswith("IFD0:") for k in before):
            may_change = may_change + NEW_EXIF
    elif op == "time":
        dates = {k: v for k, v in before.items() if k.startswith(DATE_GROUPS) and k.rsplit(":", 1)[-1] in DATES}
        expect = {k: shifted(v[0]) for k, v in dates.items() if is_date(v)}
        # Dates elsewhere (maker notes) may move with them.
        may_change = tuple(k for k, v in before.items() if k not in expect and is_date(v))
        # A date field that holds no date of this form ("2004-07-13T21:23:44Z")
        # cannot be shifted: pixtime may refuse the file, and must not
        # change that field.
        if len(expect) < len(dates) and outcome == "ok":
            outcome = "either"
        status, output = case.run([os.path.join(bin_dir, "pixtime"), "-a", "01:00:00", name])
    else:  # clone: the fixture's metadata into a plain JPEG, or (clone-tiff) a plain TIFF
        dest = "dest.tif" if op == "clone-tiff" else "dest.jpg"
        target = os.path.join(case.dir, dest)
        shutil.copy(os.path.join(fixtures_dir, "destination%s.in" % dest[4:]), target)
        with open(target, "rb") as f:
            target_original = f.read()
        dest_before = clone_compare.read_tags(target)
        dest_notes = exiv2_notes(target)
        status, output = case.run([os.path.join(bin_dir, "pixclone"), "-b", "-o", name, dest])
    if status != 0:
        if outcome == "ok":
            return "FAIL", "status %d: %s" % (status, output[:300])
        why = refusal(case, original, status, output, *((target, target_original) if target != case.path else ()))
        return ("FAIL", why) if why else ("refused", output.splitlines()[0] if output else "")
    if outcome == "refuse":
        return "FAIL", "should have been refused, exit 0: %s" % output[:200]
    notes = []
    if op.startswith("clone"):
        # Every group of the destination: the source's blocks and fields
        # where the copy takes them, the destination's own everywhere else.
        mode = "merge" if op == "clone" and name.endswith(".jpg") else "pipeline"
        problems = clone_compare.problems(bin_dir, mode, clone_compare.read_tags(case.path), dest_before,
                                          clone_compare.read_tags(target),
                                          source_tiff=name.endswith((".tif", ".tiff")), dest_tiff=op == "clone-tiff")
        if exiv2_notes(target) > max(dest_notes, notes_before):
            r = subprocess.run(["exiv2", "-pa", target], capture_output=True, text=True, errors="replace")
            problems.append("new exiv2 warning or error: %s" % r.stderr.strip().splitlines()[0])
    else:
        after = exiftool(target)
        problems = compare(before, after, expect, may_change)
        if exiv2_notes(case.path) > notes_before:
            r = subprocess.run(["exiv2", "-pa", case.path], capture_output=True, text=True, errors="replace")
            problems.append("new exiv2 warning or error: %s" % r.stderr.strip().splitlines()[0])
        if os.path.getsize(case.path) > 2 * len(original) + 65536:
            problems.append("grew from %d to %d bytes" % (len(original), os.path.getsize(case.path)))
    if problems:
        return "FAIL", "; ".join(problems[:6]) + (" (and %d more)" % (len(problems) - 6) if len(problems) > 6 else "")
    return "ok", "; ".join(notes)


def main():
    files_mode = len(sys.argv) > 1 and sys.argv[1] == "--files"
    args = sys.argv[2:] if files_mode else sys.argv[1:]
    if len(args) < 2:
        sys.exit(__doc__)
    bin_dir = args[0]
    top = tempfile.mkdtemp(prefix="pixlore-fixtures-")
    try:
        fixtures_dir = os.path.join(top, "in")
        os.mkdir(fixtures_dir)
        if files_mode:
            for kind in ("jpg", "tif"):
                shutil.copy(os.path.join(args[1], "destination.%s.in" % kind), fixtures_dir)
            names = []
            for f in args[2:]:
                shutil.copy(f, os.path.join(fixtures_dir, os.path.basename(f)))
                names.append(os.path.basename(f))
        else:
            listing = subprocess.run([args[1], fixtures_dir], capture_output=True, text=True, check=True).stdout
            names = [line.split("\t", 1)[0] for line in listing.splitlines() if line]
            only = set(args[2:])
            names = [n for n in names if not only or n in only]
        failed = refused = 0
        cases = [(name, op) for name in names
                 for op in ("exif", "iptc", "xmp", "time", "clone") + (("clone-tiff",) if is_jpeg(name) else ())]
        # Each case works in a folder of its own: four at a time.
        with concurrent.futures.ThreadPoolExecutor(max_workers=4) as pool:
            verdicts = pool.map(lambda c: check_case(bin_dir, fixtures_dir, top, c[0], c[1], files_mode), cases)
            for (name, op), (verdict, why) in zip(cases, verdicts):
                print("%-8s %-26s %-6s %s" % (verdict, name, op, why))
                failed += verdict == "FAIL"
                refused += verdict == "refused"
        print("%d cases failed, %d refused" % (failed, refused))
        return 1 if failed else 0
    finally:
        shutil.rmtree(top, ignore_errors=True)


if __name__ == "__main__":
    sys.exit(main())
