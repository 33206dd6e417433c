#!/usr/bin/env python3
"""Compares what exiftool shows of a file before and after one IPTC edit
that sets City.

  iptc_compare.py BEFORE.json AFTER.json CITY

BEFORE.json and AFTER.json: `exiftool -a -G1:4 -n -j` of the file, so that
every copy of a tag is listed (the ":CopyN" part of a key tells copies
apart). Copies are compared as a multiset per group and tag, with the
numbered IPTC groups of further IPTC blocks (IPTC2, ...) taken as IPTC: the
edit writes the datasets of every block into one. After the edit every City
value must be CITY; a record-version dataset may be added; the IPTC digest
may change; no other value may appear, change or go, and no warning may be
new. Prints one line per difference and exits 1 when there is any.
"""
import collections
import json
import os
import re
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from amend_compare import VOLATILE, matches  # noqa: E402

VERSIONS = ("IPTC:ApplicationRecordVersion", "IPTC:EnvelopeRecordVersion", "IPTC:NewsPhotoVersion")
WARNINGS = ("ExifTool:Warning", "ExifTool:Error")


def load(path):
    """(group:tag) -> Counter of values, every copy counted."""
    with open(path, encoding="utf-8", errors="replace") as f:
        objects = json.load(f, object_pairs_hook=lambda pairs: pairs)
    tags = collections.defaultdict(collections.Counter)
    for key, value in (objects[0] if objects else []):
        parts = key.split(":")
        group = re.sub(r"^IPTC\d+$", "IPTC", parts[0])
        # A list tag met twice in one directory comes as one list of both
        # values; met in two directories, as two copies.
        copies = value if isinstance(value, list) and value and all(isinstance(v, list) for v in value) else [value]
        for v in copies:
            tags["%s:%s" % (group, parts[-1])][json.dumps(v, sort_keys=True)] += 1
    return tags


def main():
    before_path, after_path, city = sys.argv[1:4]
    before, after = load(before_path), load(after_path)
    problems = []
    cities = after.get("IPTC:City", collections.Counter())
    if not cities or set(cities) != {json.dumps(city)}:
        problems.append("IPTC:City: expected %r, got %s" % (city, sorted(cities.elements())))
    for tag in sorted(set(before) | set(after)):
        if tag == "IPTC:City" or matches(tag, VOLATILE):
            continue
        b, a = before.get(tag, collections.Counter()), after.get(tag, collections.Counter())
        if tag in WARNINGS:
            new = a - b
            if new:
                problems.append("%s: new %s" % (tag, sorted(new.elements())))
            continue
        if tag in VERSIONS and not (b - a):
            continue  # the writer adds the version of a record it writes
        if a != b:
            lost, gained = b - a, a - b
            problems.append("%s: lost %s, gained %s" % (tag, sorted(lost.elements())[:4], sorted(gained.elements())[:4]))
    for p in problems:
        print(p)
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
