// Files that real photo libraries hold and that a careless writer damages:
// maker notes with a trailer, moved by an editor, in another byte order,
// holding sub-directories as byte blocks, of an unknown make or as text,
// reaching directories and previews past their own bytes; a value past the
// end of its segment; an Exif IFD of 211 entries; two Photoshop APP13
// segments; repeated IPTC datasets; an XMP packet the toolkit rejects;
// values shared by many entries; thumbnail pointers of an odd type; fill
// bytes before markers. Written by pixlore_make_fixtures for the real-tool
// checks and the fuzzers' seeds, and read by the unit tests.
#ifndef PIXLORE_TESTS_SUPPORT_EDIT_FIXTURES_H
#define PIXLORE_TESTS_SUPPORT_EDIT_FIXTURES_H

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "support/blob.h"

namespace fixtures {

using blob::Bytes;

// A piece of TIFF data whose bytes depend on the TIFF offset it is placed
// at (an IFD and its values, a maker note). Its size must not.
using Block = std::function<Bytes(uint32_t at)>;

// One IFD entry for layout_ifd: inline or out-of-line data, or a block
// placed in the IFD's data area (a sub-IFD the entry points at, or an
// UNDEFINED value laid out where it lands).
struct Entry {
    uint16_t tag = 0;
    uint16_t type = 0;
    uint32_t count = 0;     // 0: the data's size in values of the type
    Bytes data;             // the value as stored, in the IFD's byte order
    Block block;            // or this, placed in the data area
    bool pointer = false;   // block: the entry is a LONG offset of it (count 1)
    int same_as = -1;       // >= 0: points at the value of that earlier entry
};

Entry ascii(uint16_t tag, const std::string &s);              // NUL added
Entry ascii_n(uint16_t tag, const std::string &s, size_t n);  // padded with NULs to n
Entry undef(uint16_t tag, const Bytes &b);
Entry shorts(uint16_t tag, const std::vector<uint16_t> &v, bool be);
Entry longs(uint16_t tag, const std::vector<uint32_t> &v, bool be);
Entry rationals(uint16_t tag, const std::vector<std::pair<uint32_t, uint32_t>> &v, bool be);
Entry sub_ifd(uint16_t tag, Block ifd);   // LONG offset of a block (a sub-IFD, strip, thumbnail)
Entry undef_block(uint16_t tag, Block b);  // UNDEFINED value laid out where it lands

// An IFD at `at` (after `prefix` bytes, such as a maker-note signature):
// count, entries, next-IFD offset, then each value longer than 4 bytes at
// an even offset. next, when given, is laid out after the data area and
// linked.
Bytes layout_ifd(const std::vector<Entry> &entries, bool be, uint32_t at, const Bytes &prefix = {},
                 const Block &next = nullptr);
Block ifd_block(std::vector<Entry> entries, bool be, Bytes prefix = {}, Block next = nullptr);

// A TIFF header in the given order and IFD0 at offset 8.
Bytes tiff(bool be, const Block &ifd0);

// A Canon maker note: camera settings, image type, firmware, owner, serial
// number. shift: the offsets inside are written as if the note stood shift
// bytes before where it is placed (as an editor leaves a note it moved
// without fixing them). trailer: ends with "II*\0" (or "MM\0*") and the
// TIFF offset the note's offsets count for.
Block canon_note(bool be, int32_t shift, bool trailer);

struct Fixture {
    std::string name;  // file name, with the extension of its type
    std::string what;  // what it stands for
    Bytes bytes;
};

// Every fixture, in a fixed order.
std::vector<Fixture> edit_fixtures();

// The bytes of the fixture of that name (std::logic_error when none).
Bytes edit_fixture(const std::string &name);

// A plain JPEG with a little EXIF, and a plain TIFF with one strip: the
// destinations for copies.
Bytes plain_destination();
Bytes plain_tiff_destination();

}  // namespace fixtures

#endif
