#!/usr/bin/env python3
"""Compares what exiftool (-a -u -j -G1:4 -n, or -G0:1:4) or exiv2 (-pa)
shows of a file before and after a pixamend run, in every group, the maker
note's and unknown tags included.

  amend_compare.py exiftool BEFORE.json AFTER.json EXPECT.json
  amend_compare.py exiv2 BEFORE.txt AFTER.txt EXPECT.json

exiftool's family 4 ("IPTC:Copy1:City") keeps every copy of a tag met more
than once in a group; the copies are compared as a multiset, in any order.
In a JPEG file the IPTC blocks of every Photoshop segment are one block
(exiftool names those after the first IPTC2, ...), as the rewrite writes
them; in a TIFF IPTC2 is the copy held in its Photoshop field.

EXPECT.json: {"set": {tag: value}, "append": {tag: [items]}, "gone": [tags],
"new_ok": [tags that may appear], "changed_ok": [tags whose value may change
or that may go], "erased": [prefixes no tag may begin with], "present": [tags
that must be there], "size": 1 (the EXIF image size equals the frame's),
"same_as": {tag: other} (tag may appear or change, and then equals other)}.
A tag name ending in '*' stands for every tag beginning with what precedes
it. A whole group ("XMP-x:*") in new_ok lets tags appear only in a group
the file did not have: a tag that appears in a group that was there (a
value read from other bytes, say) must be named. Prints one line per
difference and exits 1 when there is any.
"""
import json
import re
import sys

# Values that describe the file rather than its metadata, or the places the
# rewrite moves blocks to.
VOLATILE = [
    "SourceFile", "ExifTool:ExifToolVersion", "ExifTool:ExifTool:ExifToolVersion", "System:*", "File:*",
    "Composite:*",
    "*:ThumbnailOffset", "*:StripOffsets", "*:PreviewImageStart", "*:JpgFromRawStart",
    "*:OtherImageStart", "*:ExifByteOrder", "*:CurrentIPTCDigest", "*:IPTCDigest",
    "*:ExifToolVersion",
    "Exif.Image.ExifTag", "Exif.Image.GPSTag", "Exif.Photo.InteroperabilityTag",
    "Exif.Thumbnail.JPEGInterchangeFormat", "Exif.Image.StripOffsets", "Exif.Image.NewSubfileType",
    "Exif.Image.IPTCNAA", "Exif.Image.XMLPacket", "Exif.Image.ImageResources",
    "Exif.Thumbnail.JPEGInterchangeFormatLength", "Exif.Thumbnail.StripOffsets", "*:MPImageStart",
]


def matches(name, patterns):
    local = name.rsplit(":", 1)[-1]
    for p in patterns:
        if p.startswith("*:"):
            tail = p[2:]
            if (local.startswith(tail[:-1]) if tail.endswith("*") else local == tail):
                return True
        elif p.endswith("*"):
            if name.startswith(p[:-1]):
                return True
        elif p == name:
            return True
    return False


class Repeated(list):
    """The values of a tag met more than once in one group (exiftool -a)."""


def repeated(pairs):
    d = {}
    for k, v in pairs:
        if k not in d:
            d[k] = v
        elif isinstance(d[k], Repeated):
            d[k].append(v)
        else:
            d[k] = Repeated([d[k], v])
    return d


class Pairs(list):
    """The members of a JSON object, in order, names repeated."""


def load_exiftool(path):
    with open(path, encoding="utf-8", errors="replace") as f:
        data = json.load(f, object_pairs_hook=Pairs)
    members = data[0] if data else Pairs()
    source = next((v for k, v in members if k == "SourceFile"), "")
    tiff = str(source).lower().endswith((".tif", ".tiff"))
    found = {}
    for key, value in members:
        parts = key.split(":")
        groups = [g for g in parts[:-1] if not re.fullmatch(r"Copy\d+", g)]
        if not tiff:
            groups = [re.sub(r"^IPTC\d+$", "IPTC", g) for g in groups]
        found.setdefault(":".join(groups + parts[-1:]), []).append(value)
    return {k: v[0] if len(v) == 1 else Repeated(v) for k, v in found.items()}


def load_exiv2(path):
    tags = {}
    with open(path, encoding="utf-8", errors="replace") as f:
        for line in f:
            parts = line.rstrip("\n").split(None, 3)
            # A value that spans lines continues on lines without a key.
            if len(parts) < 3 or not parts[0].startswith(("Exif.", "Iptc.", "Xmp.")):
                continue
            key = parts[0]
            value = parts[3] if len(parts) > 3 else ""
            # Repeated keys (IPTC keywords, several IFDs) become lists.
            if key in tags:
                if not isinstance(tags[key], list) or not tags.get("__list__" + key):
                    tags[key] = [tags[key]]
                    tags["__list__" + key] = True
                tags[key].append(value)
            else:
                tags[key] = value
    return {k: v for k, v in tags.items() if not k.startswith("__list__")}


def group_of(tag):
    """The groups of a key ("GPS" of "GPS:GPSLatitude", "EXIF:IFD0" of
    "EXIF:IFD0:Artist", "Iptc.Application2" of exiv2's
    "Iptc.Application2.City")."""
    return tag.rsplit(":" if ":" in tag else ".", 1)[0]


def may_appear(tag, new_ok, groups_before):
    """A new tag is allowed by a pattern that names it, or by a whole group
    that the file did not have."""
    named = [p for p in new_ok if not p.endswith(":*")]
    if matches(tag, named):
        return True
    return matches(tag, new_ok) and group_of(tag) not in groups_before


def as_list(v):
    if v is None:
        return []
    return v if isinstance(v, list) else [v]


def same(a, b):
    if isinstance(a, (int, float)) and isinstance(b, (int, float)):
        return abs(a - b) < 1e-6
    # Tags of one name met more than once in a group are the same in any
    # order (a rewrite may put blocks in another order).
    if isinstance(a, Repeated) and isinstance(b, Repeated):
        return sorted(map(str, a)) == sorted(map(str, b))
    return str(a) == str(b)


def main():
    kind, before_path, after_path, expect_path = sys.argv[1:5]
    load = load_exiftool if kind == "exiftool" else load_exiv2
    before, after = load(before_path), load(after_path)
    with open(expect_path) as f:
        expect = json.load(f)
    sets = expect.get("set", {})
    appends = expect.get("append", {})
    gone = expect.get("gone", [])
    new_ok = expect.get("new_ok", [])
    changed_ok = expect.get("changed_ok", [])
    problems = []
    for tag, value in sets.items():
        if not same(after.get(tag), value):
            problems.append("%s: expected %r, got %r" % (tag, value, after.get(tag)))
    for tag, items in appends.items():
        got = [str(x) for x in as_list(after.get(tag))]
        want = [str(x) for x in as_list(before.get(tag))] + [str(x) for x in items]
        if got != want and got[-len(items):] != [str(x) for x in items]:
            problems.append("%s: expected %r, got %r" % (tag, want, got))
    for tag in gone:
        if tag in after:
            problems.append("%s: still there (%r)" % (tag, after[tag]))
    for prefix in expect.get("erased", []):
        left = [t for t in after if t.startswith(prefix)]
        if left:
            problems.append("%s still there: %s" % (prefix, ", ".join(sorted(left)[:5])))
    for tag in expect.get("present", []):
        if tag not in after:
            problems.append("%s: missing" % tag)
    if expect.get("size"):
        # The EXIF image size equals the frame's.
        for exif_tag, frame_tag in (("EXIF:ExifIFD:ExifImageWidth", "File:File:ImageWidth"),
                                    ("EXIF:ExifIFD:ExifImageHeight", "File:File:ImageHeight")):
            if frame_tag in after and not same(after.get(exif_tag), after[frame_tag]):
                problems.append("%s: %r, frame says %r" % (exif_tag, after.get(exif_tag), after[frame_tag]))
    for tag, other in expect.get("same_as", {}).items():
        if tag in after and not same(before.get(tag), after[tag]) and not same(after[tag], after.get(other)):
            problems.append("%s: %r, but %s is %r" % (tag, after[tag], other, after.get(other)))
    touched = set(sets) | set(appends) | set(gone) | set(expect.get("same_as", {}))
    groups_before = {group_of(t) for t in before if not matches(t, VOLATILE)}
    for tag in sorted(set(before) | set(after)):
        if tag in touched or matches(tag, VOLATILE) or matches(tag, changed_ok):
            continue
        if tag not in after:
            # A warning that went away is no fault.
            if not tag.endswith((":Warning", ":Error")):
                problems.append("%s: lost (was %r)" % (tag, before[tag]))
        elif tag not in before:
            if not may_appear(tag, new_ok, groups_before):
                problems.append("%s: new (%r)%s" % (tag, after[tag], " in a group that was there"
                                                    if group_of(tag) in groups_before else ""))
        elif not same(before[tag], after[tag]):
            problems.append("%s: changed from %r to %r" % (tag, before[tag], after[tag]))
    for p in problems:
        print(p)
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
