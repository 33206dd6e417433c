#!/usr/bin/env python3
"""What a pixclone copy must leave in its destination, group by group, as
exiftool (-a -G0:1:4 -D -n -u) reads the source and the destination before
and after it. Every tag of the destination afterwards is the source's or
its own, as the kind of copy says, and nothing else changes.

  merge     JPEG into JPEG without a field list: the EXIF block (maker note
            and thumbnail included), the FlashPix and the Photoshop blocks
            are the source's, whole; the XMP and everything else stay.
  pipeline  any other copy without a field list: the XMP packet and the
            Photoshop block (IPTC included) are the source's, whole, where
            the source has one; the EXIF fields of IFD0 (but for those
            describing the source's image and the tags the catalogue does
            not know there), of the EXIF, GPS and interoperability IFDs are
            the source's, the destination's others stay; the thumbnail, the
            maker notes and everything else stay.
  list T... a field list: the exiftool tags named (group:tag) are the
            source's (where the source has them under that name), a tag
            named with a leading '~' may change (a new packet's toolkit, a
            CRW field that a template maps onto an EXIF tag); everything
            else stays.

A refused copy (status 1) must leave the destination byte for byte as it
was; that is checked by the callers.

  clone_compare.py --dump FILE > FILE.json     what the comparison reads of a file
  clone_compare.py BIN_DIR MODE SOURCE BEFORE.json AFTER [GROUP:TAG...]
    (SOURCE and AFTER as image files or --dump output)
Prints one line per problem and exits 1 when there is any.
"""
import json
import os
import re
import subprocess
import sys

# Tags that describe the file rather than its metadata, or the places a
# rewrite moves blocks to, by family-1 name or tag.
VOLATILE_FAMILIES = ("File", "System", "Composite", "ExifTool")
VOLATILE_TAGS = {"ThumbnailOffset", "StripOffsets", "PreviewImageStart", "ExifOffset", "GPSInfo", "InteropOffset",
                 "MakerNoteOffset", "SubIFDs", "OtherImageStart", "JpgFromRawStart", "MPImageStart",
                 "CurrentIPTCDigest", "ExifByteOrder", "TileOffsets"}

# IFD0 tags describing the source's own image (the copy's IMAGE_TAG_RANGES).
IMAGE_TAGS = [(0x00FE, 0x0109), (0x010A, 0x010A), (0x0111, 0x0111), (0x0115, 0x0119), (0x011C, 0x011C),
              (0x0122, 0x0125), (0x0129, 0x0129), (0x012D, 0x012D), (0x013D, 0x0155), (0x0200, 0x0214),
              (0x828D, 0x828E), (0x8773, 0x8773), (0xC612, 0xC7FF)]
# Tags of the EXIF IFD the copy leaves: the maker note and the file's layout.
NOT_COPIED_EXIF = {0x927C, 0xEA1C, 0xEA1D}
MAIN_GROUPS = ("IFD0", "ExifIFD", "GPS", "InteropIFD")
# Blocks exiftool names as groups of their own that an EXIF tag of IFD0 (or
# a maker note) holds.
EXIF_HELD = {"PrintIM": 0xC4A5}
# What every new EXIF block is given, when the destination had none.
NEW_EXIF = {"IFD0:Software", "ExifIFD:ExifVersion"}


def pairs_hook(pairs):
    """A tag's entry ({"id", "val"}) as it is; of the file's object, every
    key with the list of its entries (a key met twice keeps both)."""
    if {k for k, _ in pairs} <= {"id", "val", "num"}:
        return dict(pairs)
    out = {}
    for k, v in pairs:
        out.setdefault(k, []).append(v)
    return out


def exiftool_json(path, groups, *tags):
    r = subprocess.run(["exiftool", "-a", groups, "-D", "-n", "-u", "-j", path] + list(tags), capture_output=True,
                       text=True, errors="replace")
    data = json.loads(r.stdout or "[{}]", object_pairs_hook=pairs_hook)
    return data[0] if data else {}


COPY = re.compile(r"Copy\d+")


def holders(path):
    """For each tag of the blocks of EXIF_HELD (by copy number and name),
    the block that holds it, from the path of blocks exiftool gives."""
    found = {}
    for key in exiftool_json(path, "-G5:4", *("-%s:all" % f for f in EXIF_HELD)):
        parts = key.split(":")
        if len(parts) >= 2 and "-" in parts[0]:
            steps = parts[0].split("-")
            copy = parts[1] if len(parts) == 3 and COPY.fullmatch(parts[1]) else ""
            found[(steps[-1], copy, parts[-1])] = steps[-2] if len(steps) > 1 else ""
    return found


def read_tags(path):
    """family-1 group:tag -> {"family": family 0, "id": tag id, "values": [...]}.
    IPTC copies of one JPEG's segments (IPTC2, ...) count as one group, as
    the programs read them; in a TIFF, IPTC2 is the Photoshop field's copy.
    A block that several places may hold (PrintIM) is named by its holder:
    PrintIM@IFD0, PrintIM@MakerNotes."""
    data = exiftool_json(path, "-G0:1:4")
    tiff = path.lower().endswith((".tif", ".tiff"))
    held = holders(path) if any(k.split(":")[0] in EXIF_HELD for k in data) else {}
    tags = {}
    for key, entries in data.items():
        # Family 4 names the copies of a tag met more than once (Copy1, ...).
        parts = key.split(":")
        copy = next((p for p in parts if COPY.fullmatch(p)), "")
        parts = [p for p in parts if not COPY.fullmatch(p)]
        if len(parts) == 2:
            parts = [parts[0], parts[0], parts[1]]
        if len(parts) != 3:
            continue
        family, group, tag = parts
        if family in EXIF_HELD:
            group = family + "@" + held.get((family, copy, tag), "")
        if group.startswith("IPTC") and group[4:].isdigit() and not tiff:
            group = "IPTC"
        for e in entries:
            entry = tags.setdefault(group + ":" + tag, {"family": family, "id": e.get("id"), "values": []})
            v = e.get("val")
            entry["values"].extend(v if isinstance(v, list) and v and all(isinstance(c, list) for c in v) else [v])
    for entry in tags.values():
        entry["values"] = sorted(entry["values"], key=repr)
    return tags


def load(path):
    if path.endswith(".json"):
        with open(path) as f:
            return json.load(f)
    return read_tags(path)


_known_ifd0 = None


def known_ifd0(bin_dir):
    """Tag numbers of the IFD0 fields the catalogue knows (pixfields' "Camera" group)."""
    global _known_ifd0
    if _known_ifd0 is None:
        out = subprocess.run([os.path.join(bin_dir, "pixfields"), "-f", "exif"], capture_output=True,
                             text=True, errors="replace").stdout
        _known_ifd0, group = set(), None
        for line in out.splitlines():
            if line and not line.startswith(" "):
                group = line.strip()
            m = re.match(r"^  (\S+)\s+\S{4}\s+([0-9a-fA-F]{4})\s", line)
            if m and group == "Camera":
                _known_ifd0.add(int(m.group(2), 16))
    return _known_ifd0


def volatile(key, entry):
    group, tag = key.split(":", 1)
    return group in VOLATILE_FAMILIES or entry["family"] in VOLATILE_FAMILIES or tag in VOLATILE_TAGS


def tag_id(entry):
    return entry["id"] if isinstance(entry["id"], int) else -1


def exif_copied(key, entry, bin_dir, keep_camera):
    """Whether a copy without a field list takes this EXIF tag of the source."""
    group = key.split(":", 1)[0]
    tid = tag_id(entry)
    if group == "IFD0":
        if any(a <= tid <= b for a, b in IMAGE_TAGS) or tid not in known_ifd0(bin_dir):
            return False
        return not (keep_camera and tid in (0x010F, 0x0110))
    return group in MAIN_GROUPS and tid not in NOT_COPIED_EXIF


def owner(key, entry, mode, source, bin_dir, keep_camera, listed):
    """Whose value the tag must have afterwards: "source", "dest", or "either"
    (the source's where it has the tag, else the destination's)."""
    group = key.split(":", 1)[0]
    family = entry["family"]
    has = lambda fam: any(e["family"] == fam for e in source.values())
    if mode == "list":
        if "~" + key in listed:
            return "any"
        return ("source" if key in source else "any") if key in listed else "dest"
    if "@" in group:
        holder = group.split("@", 1)[1]
        if holder == "MakerNotes":
            family = "MakerNotes"
        elif holder != "IFD0":
            return "dest"
    if mode == "merge":
        # exiftool counts the Canon raw data of an APP0 segment, the
        # Qualcomm data of an APP7 one and a Minolta raw file's own blocks
        # among maker notes: the merge keeps them.
        if group in ("CIFF", "Qualcomm", "MinoltaRaw"):
            return "dest"
        if family in ("EXIF", "MakerNotes") or family in EXIF_HELD:
            return "source" if has("EXIF") else "dest"
        if family in ("IPTC", "Photoshop"):
            return "source" if has("IPTC") or has("Photoshop") else "dest"
        if family == "FlashPix":
            return "source" if has("FlashPix") else "dest"
        return "dest"
    if family == "XMP":
        return "source" if has("XMP") else "dest"
    if family in ("IPTC", "Photoshop"):
        return "source" if has("IPTC") or has("Photoshop") else "dest"
    if family == "EXIF" and group in MAIN_GROUPS:
        return "either"
    if family in EXIF_HELD:
        # Copied with the IFD0 tag that holds it.
        copied = exif_copied("IFD0:", {"id": EXIF_HELD[family]}, bin_dir, keep_camera)
        return "source" if copied and any(k.startswith(group + ":") for k in source) else "dest"
    return "dest"


def short(values):
    text = repr(values)
    return text if len(text) <= 80 else text[:60] + "... (%d characters)" % len(text)


def problems(bin_dir, mode, source, before, after, listed=(), source_tiff=False, dest_tiff=False):
    out = []
    keep_camera = mode == "pipeline" and any(e["family"] == "MakerNotes" for e in before.values())
    for key in sorted(set(source) | set(before) | set(after)):
        entry = after.get(key) or before.get(key) or source.get(key)
        if volatile(key, entry) or key.endswith((":Warning", ":Error")):
            continue
        group, tag = key.split(":", 1)
        # A JPEG's datasets go into a TIFF's IPTC-NAA field, whole, and its
        # resources into the Photoshop field, whose copy of the datasets
        # exiftool lists as IPTC2 and after; the digest covers the datasets
        # where they now lie.
        # The other way, the datasets of both fields go into one APP13 block.
        iptc_copy = group.startswith("IPTC") and group[4:].isdigit()
        if mode == "pipeline" and dest_tiff != source_tiff and iptc_copy:
            continue
        if mode == "pipeline" and dest_tiff and not source_tiff and key == "Photoshop:IPTCDigest":
            continue
        who = owner(key, entry, mode, source, bin_dir, keep_camera, listed)
        src_entry = source.get(key)
        if who == "any":
            continue
        if who == "either":
            who = "source" if src_entry and exif_copied(key, src_entry, bin_dir, keep_camera) else "dest"
        want = (source if who == "source" else before).get(key)
        got = after.get(key)
        # A new EXIF block, or a new EXIF IFD, has the fields every one is
        # given where the copy brings none.
        if want is None and got is not None and key in NEW_EXIF and (mode == "list" or key not in source) and \
                not any(k.startswith(key.split(":")[0] + ":") for k in before):
            continue
        wv = want["values"] if want else None
        gv = got["values"] if got else None
        if wv != gv:
            out.append("%s is %s, the %s's %s" % (key, short(gv), "source" if who == "source" else "destination",
                                                  short(wv)))
    warnings = lambda tags: {str(w) for w in tags.get("ExifTool:Warning", {"values": []})["values"]}
    for w in sorted(warnings(after) - warnings(before) - warnings(source)):
        out.append("new exiftool warning: %s" % w)
    return out


def main():
    if len(sys.argv) == 3 and sys.argv[1] == "--dump":
        json.dump(read_tags(sys.argv[2]), sys.stdout)
        return 0
    if len(sys.argv) < 6:
        sys.exit(__doc__)
    bin_dir, mode, src, before, after = sys.argv[1:6]
    listed = sys.argv[6:]
    found = problems(bin_dir, mode, load(src), load(before), load(after), listed,
                     src.lower().endswith((".tif", ".tiff")), after.lower().endswith((".tif", ".tiff")))
    for p in found:
        print(p)
    return 1 if found else 0


if __name__ == "__main__":
    sys.exit(main())
