// EXIF/TIFF generation: the layout of regenerated structures (even offsets,
// thumbnails, multi-instance SubIFDs, maker notes in their own base and byte
// order, strips), the limits, and the round trip of every camera file with
// no edit and with the fixed edit through our own reader.
#include "writer/exif_write.h"

#include <dirent.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "blocks/iptc.h"
#include "blocks/xmp.h"
#include "core/exif_catalogue.h"
#include "core/exif_filetype.h"
#include "support/blob.h"
#include "support/fixtures.h"
#include "support/write_support.h"
#include "writer/exif_edit.h"

using namespace pixlore;
using namespace blob;
using namespace write_support;

namespace {

class ExifWrite : public testing::Test {
  protected:
    static void SetUpTestSuite() {
        iptc_startup();
        xmp_startup();
    }
    fixtures::SettingsGuard settings;
};

uint32_t get(const std::vector<uint8_t> &b, size_t at, int size, bool be) {
    uint32_t v = 0;
    for (int i = 0; i < size; i++) v = be ? v << 8 | b.at(at + i) : v | (uint32_t)b.at(at + i) << (8 * i);
    return v;
}

// An entry of the IFD at `ifd` (offsets from `base` in bytes): its tag,
// type, count and value field.
struct RawEntry {
    uint16_t tag, type;
    uint32_t count, value;
};
std::vector<RawEntry> raw_entries(const std::vector<uint8_t> &b, size_t base, uint32_t ifd, bool be,
                                  uint32_t *next = nullptr) {
    std::vector<RawEntry> v;
    uint16_t n = (uint16_t)get(b, base + ifd, 2, be);
    for (uint16_t i = 0; i < n; i++) {
        size_t e = base + ifd + 2 + 12 * i;
        v.push_back({(uint16_t)get(b, e, 2, be), (uint16_t)get(b, e + 2, 2, be), get(b, e + 4, 4, be),
                     get(b, e + 8, 4, be)});
    }
    if (next) *next = get(b, base + ifd + 2 + 12 * n, 4, be);
    return v;
}
const RawEntry *entry(const std::vector<RawEntry> &v, uint16_t tag) {
    for (const RawEntry &e : v)
        if (e.tag == tag) return &e;
    return nullptr;
}

// Regenerates a file read from bytes and reads the result back.
struct RoundTrip {
    ReadCopy before, after;
    std::vector<uint8_t> out;
    EXIF_ERROR rc = -1;
};
RoundTrip round_trip(const std::vector<uint8_t> &src, const char *name, bool edit = false,
                     std::vector<FieldKey> *touched = nullptr) {
    RoundTrip t;
    t.before = read_copy(src, name);
    ReadCopy edited = read_copy(src, name);
    if (edit) {
        std::vector<FieldKey> k = fixed_edit(edited.rec.get());
        if (touched) *touched = k;
    }
    if (t.before.rc != EXIF_OK) return t;
    t.out = regenerate(src, edited.rec.get(), &t.rc);
    if (t.rc == EXIF_OK) t.after = read_copy(t.out, name);
    return t;
}

std::string lines(const std::vector<std::string> &v) {
    std::string s;
    for (const std::string &l : v) s += l + "\n";
    return s;
}

const FIELD_RECORD *field_of(const FILE_RECORD *rec, uint16_t group, uint32_t tag) {
    for (uint32_t i = 0; i < rec->field_count; i++)
        if (rec->fields[i].group == group && rec->fields[i].tag == tag) return &rec->fields[i];
    return nullptr;
}

}  // namespace

TEST_F(ExifWrite, JpegLayoutEvenOffsetsAndThumbnail) {
    Bytes thumb(6000);
    for (size_t i = 0; i < thumb.size(); i++) thumb[i] = (uint8_t)(i * 7);
    Tiff t(MM);
    t.ifd({ascii(0x010F, "Make"), ascii(0x0110, "Model"), sub(0x8769, 1)});
    t.ifd({undefined(0x9286, text("ABCDE")), rationals(0x829A, {{1, 60}})});  // 5 bytes, then an 8-byte value
    int ifd1 = t.ifd({shorts(0x0103, {6}), longs(0x0201, {0}), longs(0x0202, {6000})});
    t.chain(0, ifd1);
    Bytes tiff = t.build();
    // The thumbnail behind the TIFF data; its offset in IFD1.
    uint32_t thumb_at = (uint32_t)tiff.size();
    uint32_t field_at = t.value_offset(ifd1, 1);
    tiff[field_at] = (uint8_t)(thumb_at >> 24);
    tiff[field_at + 1] = (uint8_t)(thumb_at >> 16);
    tiff[field_at + 2] = (uint8_t)(thumb_at >> 8);
    tiff[field_at + 3] = (uint8_t)thumb_at;
    Bytes src = jpeg({app1_exif(tiff + thumb)});
    RoundTrip r = round_trip(src, "a.jpg");
    ASSERT_EQ(r.rc, 0);
    EXPECT_EQ(lines(diff_records(r.before.rec.get(), r.after.rec.get())), "");
    const std::vector<uint8_t> &o = r.out;
    // SOI, then FF E1, the length N + 10, "Exif\0\0", then "MM", 42, 8.
    ASSERT_GT(o.size(), 20u);
    EXPECT_EQ(get(o, 2, 2, true), 0xFFE1u);
    uint32_t length = get(o, 4, 2, true);
    EXPECT_EQ(memcmp(&o[6], "Exif\0\0MM\0\x2a\0\0\0\x08", 14), 0);
    const size_t base = 12;
    uint32_t next = 0;
    std::vector<RawEntry> ifd0 = raw_entries(o, base, 8, true, &next);
    ASSERT_EQ(ifd0.size(), 3u);
    for (const RawEntry &e : ifd0) {
        if (e.count * (e.type == 2 ? 1 : 4) > 4) {
            EXPECT_EQ(e.value % 2, 0u) << e.tag;
        }
    }
    std::vector<RawEntry> exif = raw_entries(o, base, entry(ifd0, 0x8769)->value, true);
    ASSERT_EQ(exif.size(), 2u);
    uint32_t five = entry(exif, 0x9286)->value, eight = entry(exif, 0x829A)->value;
    EXPECT_EQ(five % 2, 0u);
    EXPECT_EQ(eight, five + 6);  // the next even offset
    EXPECT_EQ(o[base + five + 5], 0);  // the pad byte
    std::vector<RawEntry> th = raw_entries(o, base, next, true);
    const RawEntry *off = entry(th, 0x0201), *len = entry(th, 0x0202);
    ASSERT_TRUE(off && len);
    EXPECT_EQ(off->type, 4);
    EXPECT_EQ(off->count, 1u);
    EXPECT_EQ(len->value, 6000u);
    EXPECT_EQ(off->value % 2, 0u);
    EXPECT_TRUE(std::equal(thumb.begin(), thumb.end(), o.begin() + base + off->value));
    // The segment ends two zero bytes after the N bytes of TIFF data.
    uint32_t n = length - 10;
    EXPECT_EQ(o[base + n], 0);
    EXPECT_EQ(o[base + n + 1], 0);
    EXPECT_EQ(get(o, 2 + 2 + length, 2, true), 0xFFDAu);
    EXPECT_EQ(r.after.rec->thumb_length, 6000u);
}

// A TIFF whose IFD0 holds no entry but chains to IFD1 (found by the
// fuzzer): written from its records, IFD1 would come back as IFD0. Refused.
TEST_F(ExifWrite, ChainWithoutIfd0IsRefused) {
    Tiff t(II);
    t.ifd({});
    t.ifd({shorts(0x0103, {6}), longs(0x0201, {0}), longs(0x0202, {0})});
    t.chain(0, 1);
    Bytes file = t.build();
    ReadCopy before = read_copy(file, "x.tif");
    ASSERT_EQ(before.rc, EXIF_OK);
    ASSERT_GT(before.rec->field_count, 0u);
    ASSERT_EQ(before.rec->fields[0].sequence, 1u);
    EXIF_ERROR rc = EXIF_OK;
    std::vector<uint8_t> out = regenerate(file, before.rec.get(), &rc);
    EXPECT_EQ(rc, EXIF_ERR_EDIT_FAILED);
    EXPECT_TRUE(out.empty());
}

TEST_F(ExifWrite, NewThumbnailTakesThePlaceOfTheOld) {
    Tiff t(II);
    t.ifd({ascii(0x010F, "Make")});
    int ifd1 = t.ifd({longs(0x0201, {0}), longs(0x0202, {3})});
    t.chain(0, ifd1);
    Bytes src = jpeg({app1_exif(t.build() + hex("FFD8FF"))});
    ReadCopy r = read_copy(src, "a.jpg");
    Bytes fresh = hex("FFD8 0001 0203 FFD9");
    r.rec->thumb_request.block = fresh.data();
    r.rec->thumb_length = (uint32_t)fresh.size();
    EXIF_ERROR rc = -1;
    std::vector<uint8_t> out = regenerate(src, r.rec.get(), &rc);
    ASSERT_EQ(rc, 0);
    ReadCopy back = read_copy(out, "a.jpg");
    ASSERT_EQ(back.rc, 0);
    EXPECT_EQ(back.rec->thumb_length, fresh.size());
    ASSERT_LE(back.rec->thumb_offset + fresh.size(), out.size());
    EXPECT_EQ(Bytes(out.begin() + back.rec->thumb_offset, out.begin() + back.rec->thumb_offset + fresh.size()), fresh);
}

TEST_F(ExifWrite, SubIfdsWithThreeInstances) {
    Tiff t(II);
    Entry subs = longs(0x014A, {0, 0, 0});
    t.ifd({shorts(0x0100, {16}), subs});
    int a = t.ifd({shorts(0x0100, {1})});
    int b = t.ifd({shorts(0x0100, {2})});
    int c = t.ifd({shorts(0x0100, {3})});
    Bytes tiff = t.build();
    // The SubIFDs array holds the three IFD offsets.
    uint32_t arr = t.value_offset(0, 1);
    int ifds[3] = {a, b, c};
    for (int i = 0; i < 3; i++) {
        uint32_t o = t.ifd_offset(ifds[i]);
        for (int k = 0; k < 4; k++) tiff[arr + 4 * i + k] = (uint8_t)(o >> (8 * k));
    }
    RoundTrip r = round_trip(tiff, "a.tif");
    ASSERT_EQ(r.before.rc, 0) << to_hex(tiff);
    ASSERT_EQ(r.rc, 0);
    EXPECT_EQ(lines(diff_records(r.before.rec.get(), r.after.rec.get())), "");
    ASSERT_NE(field_of(r.after.rec.get(), 25, 0x0100), nullptr);
    EXPECT_STREQ(field_of(r.after.rec.get(), 25, 0x0100)->value, "3");
    std::vector<RawEntry> ifd0 = raw_entries(r.out, 0, 8, false);
    const RawEntry *p = entry(ifd0, 0x014A);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->type, 4);
    EXPECT_EQ(p->count, 3u);
    for (uint32_t i = 0; i < 3; i++) {
        std::vector<RawEntry> inst = raw_entries(r.out, 0, get(r.out, p->value + 4 * i, 4, false), false);
        ASSERT_EQ(inst.size(), 1u);
        EXPECT_EQ(inst[0].value, i + 1);
    }
    EXPECT_EQ(count_ifd_entries(r.before.rec.get(), 0, 0, 0), 2);
    EXPECT_EQ(count_ifd_entries(r.before.rec.get(), 24, 1, 0x30001), 1);
}

namespace {

Bytes with_makernote(bool be, const std::string &make, const std::string &model, const Bytes &note_bytes) {
    Tiff t(be);
    t.ifd({ascii(0x010F, make), ascii(0x0110, model), sub(0x8769, 1)});
    t.ifd({shorts(0x9207, {2}), undefined(0x927C, note_bytes)});
    return t.build();
}

}  // namespace

TEST_F(ExifWrite, MakerNotesKeepTheirBaseAndByteOrder) {
    // Nikon type 3 (offset base 3): signature and a big-endian TIFF header in a little-endian file.
    Tiff nikon(MM);
    nikon.ifd({shorts(0x0002, {0, 200}), ascii(0x0004, "FINE  ")});
    Bytes nikon_note = hex("4E696B6F6E0002000000") + nikon.build();
    // Fujifilm (offset base 2): little-endian, offsets from its first byte, in a big-endian file.
    Tiff fuji(II);
    fuji.gap = 4;
    fuji.ifd({ascii(0x1000, "NORMAL "), shorts(0x1001, {3})});
    Bytes fuji_note = fuji.build();
    Bytes sig = hex("46554A4946494C4D0C000000");
    std::copy(sig.begin(), sig.end(), fuji_note.begin());
    struct Case {
        const char *what;
        bool be;
        const char *make;
        Bytes note;
        uint16_t group;
        Bytes prologue;   // bytes at the maker note's start
        bool note_be;     // byte order of its entries
        size_t ifd_at;    // its IFD's place in the maker note
    } cases[] = {
        {"Nikon type 3", II, "NIKON CORPORATION", nikon_note, 18, hex("4E696B6F6E00020000004D4D002A00000008"), true,
         18},
        {"Fujifilm", MM, "FUJIFILM", fuji_note, 15, sig, false, 12},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        Bytes src = jpeg({app1_exif(with_makernote(c.be, c.make, "X", c.note))});
        RoundTrip r = round_trip(src, "a.jpg");
        ASSERT_EQ(r.rc, 0);
        EXPECT_EQ(lines(diff_records(r.before.rec.get(), r.after.rec.get())), "");
        EXPECT_NE(field_of(r.after.rec.get(), c.group, 0x0002 + (c.group == 15 ? 0x0FFE : 0)), nullptr);
        const size_t base = 12;
        std::vector<RawEntry> ifd0 = raw_entries(r.out, base, 8, c.be);
        std::vector<RawEntry> exif = raw_entries(r.out, base, entry(ifd0, 0x8769)->value, c.be);
        const RawEntry *mn = entry(exif, 0x927C);
        ASSERT_NE(mn, nullptr);
        EXPECT_EQ(mn->type, 7);
        size_t at = base + mn->value;
        EXPECT_TRUE(std::equal(c.prologue.begin(), c.prologue.end(), r.out.begin() + at));
        EXPECT_EQ(get(r.out, at + c.ifd_at, 2, c.note_be), 2u);  // two entries, in the note's own order
        EXPECT_GE(mn->count, c.ifd_at + 2 + 24 + 4);
    }
}

TEST_F(ExifWrite, NikonPreviewMovesWithItsMakerNote) {
    Tiff inner(MM);
    inner.ifd({shorts(0x0002, {0, 200}), sub(0x0011, 1)});
    inner.ifd({shorts(0x0103, {6}), longs(0x0201, {0}), longs(0x0202, {6})});
    Bytes note = inner.build();
    uint32_t at = (uint32_t)note.size(), field_at = inner.value_offset(1, 1);
    for (int k = 0; k < 4; k++) note[field_at + k] = (uint8_t)(at >> (24 - 8 * k));
    Bytes preview = hex("FFD8 0102 FFD9");
    Bytes src = jpeg({app1_exif(with_makernote(II, "NIKON CORPORATION", "X", hex("4E696B6F6E0002000000") + note +
                                                                               preview))});
    RoundTrip r = round_trip(src, "a.jpg");
    ASSERT_EQ(r.rc, 0);
    EXPECT_EQ(lines(diff_records(r.before.rec.get(), r.after.rec.get())), "");
    const FIELD_RECORD *off = field_of(r.after.rec.get(), 34, 0x0201);
    ASSERT_NE(off, nullptr);
    // The preview's offset counts from the maker note's own TIFF header.
    std::string out(r.out.begin(), r.out.end());
    size_t header = out.find("Nikon");
    ASSERT_NE(header, std::string::npos);
    header += 10;
    uint32_t moved = (uint32_t)strtoul(off->value, nullptr, 10);
    ASSERT_LE(header + moved + preview.size(), r.out.size());
    EXPECT_EQ(Bytes(r.out.begin() + header + moved, r.out.begin() + header + moved + preview.size()), preview);
}

namespace {

// The maker note a TIFF structure at `base` of a file holds: the TIFF offset
// and count of the EXIF IFD's MakerNote entry, and its bytes.
struct NoteAt {
    uint32_t offset = 0, count = 0;
    uint16_t type = 0;
    Bytes bytes;
};
NoteAt note_at(const std::vector<uint8_t> &f, size_t base) {
    NoteAt n;
    bool be = f.at(base) == 'M';
    std::vector<RawEntry> ifd0 = raw_entries(f, base, get(f, base + 4, 4, be), be);
    const RawEntry *exif = entry(ifd0, 0x8769);
    if (exif == nullptr) return n;
    std::vector<RawEntry> ifd = raw_entries(f, base, exif->value, be);
    const RawEntry *mn = entry(ifd, 0x927C);
    if (mn == nullptr) return n;
    n.offset = mn->value;
    n.count = mn->count;
    n.type = mn->type;
    if (base + mn->value + mn->count <= f.size())
        n.bytes = Bytes(f.begin() + (long)(base + mn->value), f.begin() + (long)(base + mn->value + mn->count));
    return n;
}

Bytes bytes_at(const std::vector<uint8_t> &f, size_t at, size_t n) {
    return at + n <= f.size() ? Bytes(f.begin() + (long)at, f.begin() + (long)(at + n)) : Bytes{};
}

void set32(Bytes &b, size_t at, uint32_t v, bool be) {
    Bytes x = u32(v, be);
    std::copy(x.begin(), x.end(), b.begin() + (long)at);
}

// A TIFF structure: IFD0 with Make, Model and the EXIF pointer (IFD 0), the
// EXIF IFD with one field and the maker note (IFD 1), the note's IFD (IFD 2).
struct NoteTiff {
    Tiff t;
    explicit NoteTiff(bool be, const std::string &make, const std::string &model, const Bytes &prefix,
                      std::vector<Entry> note_fields, const Bytes &suffix = {})
        : t(be) {
        t.ifd({ascii(0x010F, make), ascii(0x0110, model), sub(0x8769, 1)});
        t.ifd({shorts(0x9207, {2}), note(0x927C, prefix, 2, NOTE_TIFF_BASE, suffix)});
        t.ifd(std::move(note_fields));
    }
    // TIFF offset of the note (after build).
    uint32_t note_offset() const { return t.value_offset(1, 1); }
};

std::vector<Entry> canon_fields() {
    return {shorts(0x0001, {0, 2, 0, 4, 0, 1}), ascii(0x0006, "Canon EOS 40D"), ascii(0x0007, "Firmware 1.0.0"),
            ascii(0x0009, "Owner of the camera"), longs(0x0008, {1001}), longs(0x0010, {0x80000190})};
}

// A Canon note that ends with the trailer later readers find its base by:
// "II*\0" and the note's offset from the TIFF header.
Bytes canon_with_trailer() {
    NoteTiff n(II, "Canon", "Canon EOS 40D", {}, canon_fields(), Bytes(8, 0));
    Bytes tiff = n.t.build();
    uint32_t at = n.note_offset() + (uint32_t)note_at(tiff, 0).count - 8;
    Bytes trailer = text("II*") + Bytes{0} + le32(n.note_offset());
    std::copy(trailer.begin(), trailer.end(), tiff.begin() + at);
    return tiff;
}

// A Canon note moved by an earlier editor without its offsets: each
// out-of-line value is 16 bytes behind where its offset says.
const int32_t CANON_SHIFT = 16;
Bytes canon_shifted() {
    std::vector<Entry> f = canon_fields();
    f.insert(f.begin(), undefined(0x0000, Bytes(CANON_SHIFT, 0)));  // room in front of the values
    NoteTiff n(II, "Canon", "Canon EOS 40D", {}, f);
    Bytes tiff = n.t.build();
    for (int k = 1; k < (int)f.size(); k++) {
        if (type_size(f[k].type) * f[k].data.size() <= 4 && f[k].nums.size() * type_size(f[k].type) <= 4) continue;
        uint32_t field = n.t.ifd_offset(2) + 2 + 12 * (uint32_t)k + 8;
        set32(tiff, field, get(tiff, field, 4, false) - CANON_SHIFT, false);
    }
    return tiff;
}

// An Olympus E-1 note: its sub-directories are byte blocks whose own
// entries count their offsets from the file's TIFF header.
Bytes olympus_byte_blocks() {
    auto build = [](uint32_t block_at) {
        Bytes block = le16(2) + le16(0x0100) + le16(3) + le32(1) + le32(7) + le16(0x0101) + le16(2) + le32(12) +
                      le32(block_at + 30) + le32(0) + text("D4040 serial");
        NoteTiff n(II, "OLYMPUS CORPORATION    ", "E-1", hex("4F4C594D50000200"),
                   {shorts(0x0200, {0, 1, 2}), undefined(0x2010, block), ascii(0x0207, "SX151")});
        Bytes tiff = n.t.build();
        return std::make_pair(tiff, n.t.value_offset(2, 1));
    };
    auto first = build(0);
    return build(first.second).first;
}

// A Ricoh note of text, not an IFD: its walk gives no field.
Bytes ricoh_text() {
    Tiff t(MM);
    t.ifd({ascii(0x010F, "RICOH      "), ascii(0x0110, "RDC-5300"), sub(0x8769, 1)});
    t.ifd({shorts(0x9207, {2}), undefined(0x927C, text("Rv0207;Sf6C84;Rg76;Bg60;Gg42;Ll0;Ld0;Aj0000;Bn0473800;"))});
    return t.build();
}

// A note of a camera the suite does not know, with an interoperability IFD
// behind it: bytes whose offsets nobody knows.
Bytes unknown_note() {
    Tiff t(II);
    t.ifd({ascii(0x010F, "Nobody"), ascii(0x0110, "X1"), sub(0x8769, 1)});
    t.ifd({shorts(0x9207, {2}), undefined(0x927C, le16(1) + le16(5) + le16(2) + le32(4) + le32(200) + text("abcdefgh")),
           sub(0xA005, 2)});
    t.ifd({ascii(0x0001, "R98")});
    return t.build();
}

// A Pentax note whose preview and one value lie outside the note, behind
// the TIFF structure (its other value, right behind its IFD, shows that it
// was not moved).
Bytes pentax_pointing_out(const std::string &preview = "PREVIEW!") {
    NoteTiff n(MM, "PENTAX Corporation", "Optio", hex("414F43000000"),
               {shorts(0x0001, {0}), longs(0x0003, {(uint32_t)preview.size()}), longs(0x0004, {0}),
                undefined(0x0006, text("INSIDE!!")), undefined(0x0E00, Bytes(8, 1))});
    Bytes tiff = n.t.build();
    uint32_t out = (uint32_t)tiff.size();
    set32(tiff, n.t.value_offset(2, 2), out, true);
    set32(tiff, n.t.ifd_offset(2) + 2 + 12 * 4 + 8, out + (uint32_t)preview.size(), true);
    return tiff + text(preview) + text("OUTSIDE!");
}

}  // namespace

// Every kind of maker note comes back as the bytes it was, at the TIFF
// offset it had, in a JPEG or a TIFF file, whether the file is rewritten as
// read or with the fixed edit (which moves what stands around the note).
TEST_F(ExifWrite, MakerNotesAreKeptAsTheirBytes) {
    struct Case {
        const char *what;
        Bytes tiff;
        int32_t shift;        // set in the record, as a reader that found it would
        size_t outside;       // bytes behind the TIFF structure the note points at
    } cases[] = {
        {"Canon note with its trailer", canon_with_trailer(), 0, 0},
        {"Canon note shifted by an earlier editor", canon_shifted(), CANON_SHIFT, 0},
        {"Olympus note with byte-block sub-directories", olympus_byte_blocks(), 0, 0},
        {"Ricoh note of text", ricoh_text(), 0, 0},
        {"note of an unknown camera", unknown_note(), 0, 0},
        {"Pentax note pointing outside itself", pentax_pointing_out(), 0, 16},
    };
    for (const Case &c : cases) {
        for (const char *name : {"a.jpg", "a.tif"}) {
            for (bool edit : {false, true}) {
                SCOPED_TRACE(std::string(c.what) + ", " + name + (edit ? ", fixed edit" : ", as read"));
                const bool jpg = name[2] == 'j';
                const size_t base = jpg ? 12 : 0;
                Bytes src = jpg ? jpeg({app1_exif(c.tiff)}) : c.tiff;
                const NoteAt was = note_at(src, base);
                ASSERT_GT(was.count, 0u);
                ReadCopy before = read_copy(src, name);
                ReadCopy work = read_copy(src, name);
                ASSERT_EQ(before.rc, 0);
                work.rec->makernote.shift = c.shift;
                std::vector<FieldKey> touched;
                if (edit) touched = fixed_edit(work.rec.get());
                EXIF_ERROR rc = -1;
                std::vector<uint8_t> out = regenerate(src, work.rec.get(), &rc);
                ASSERT_EQ(rc, 0);
                ReadCopy after = read_copy(out, name);
                EXPECT_EQ(lines(diff_records(before.rec.get(), after.rec.get(), touched)), "");
                NoteAt now = note_at(out, base);
                EXPECT_EQ(now.offset, was.offset);
                EXPECT_EQ(now.count, was.count);
                EXPECT_EQ(now.type, 7);
                EXPECT_EQ(now.bytes, was.bytes);
                if (c.outside > 0) {
                    size_t behind = base + c.tiff.size() - c.outside;
                    EXPECT_EQ(bytes_at(out, behind, c.outside), bytes_at(src, behind, c.outside));
                }
            }
        }
    }
}

// Data the note points at outside itself, in two spans that touch at an odd
// offset (a preview of odd length with a value right behind it), stays as
// it was when a longer value pushes the data area past both: the pad byte
// that evens the first span's end is the second one's first byte.
TEST_F(ExifWrite, TouchingSpansOutsideTheNoteKeepTheirBytes) {
    const Bytes tiff = pentax_pointing_out("PREVIEW");
    const size_t outside = 15;
    for (const char *name : {"a.jpg", "a.tif"}) {
        SCOPED_TRACE(name);
        const bool jpg = name[2] == 'j';
        const size_t base = jpg ? 12 : 0;
        Bytes src = jpg ? jpeg({app1_exif(tiff)}) : tiff;
        ReadCopy r = read_copy(src, name);
        ASSERT_EQ(r.rc, 0);
        const FIELD_RECORD *model = field_of(r.rec.get(), 0, 0x0110);
        ASSERT_NE(model, nullptr);
        static const std::string longer(599, 'm');
        FIELD_RECORD *m = const_cast<FIELD_RECORD *>(model);
        m->count = (uint32_t)longer.size() + 1;
        m->value_data = (uint8_t *)longer.c_str();
        EXIF_ERROR rc = -1;
        std::vector<uint8_t> out = regenerate(src, r.rec.get(), &rc);
        ASSERT_EQ(rc, 0);
        const size_t behind = base + tiff.size() - outside;
        EXPECT_EQ(bytes_at(out, behind, outside), text("PREVIEWOUTSIDE!"));
        ReadCopy after = read_copy(out, name);
        ASSERT_EQ(after.rc, 0);
        const FIELD_RECORD *read_back = field_of(after.rec.get(), 0, 0x0110);
        ASSERT_NE(read_back, nullptr);
        EXPECT_EQ(read_back->count, longer.size() + 1);
        EXPECT_EQ(bytes_at(out, read_back->value_offset, longer.size()), text(longer));
    }
}

// A Canon field that holds a file offset into the note moves with the TIFF
// header when the EXIF segment moves in the file.
TEST_F(ExifWrite, CanonFileOffsetMovesWithTheSegment) {
    std::vector<Entry> f = canon_fields();
    f.push_back(longs(0x0083, {0}));
    NoteTiff n(II, "Canon", "Canon EOS-1D Mark III", {}, f);
    Bytes tiff = n.t.build();
    const uint32_t app0 = 100 + 4, tiff_at = 2 + app0 + 10;
    // It points at the owner's name, in the note.
    uint32_t owner = n.t.value_offset(2, 3);
    uint32_t field = n.t.value_offset(2, (int)f.size() - 1);
    set32(tiff, field, tiff_at + owner, false);
    Bytes src = jpeg({segment(0xFFE0, Bytes(100, 0)), app1_exif(tiff)});
    ReadCopy r = read_copy(src, "a.jpg");
    EXIF_ERROR rc = -1;
    std::vector<uint8_t> out = regenerate(src, r.rec.get(), &rc);  // the segment moves to the file's byte 2
    ASSERT_EQ(rc, 0);
    NoteAt now = note_at(out, 12);
    ASSERT_EQ(now.offset, n.note_offset());
    uint32_t moved = get(out, 12 + field, 4, false);
    EXPECT_EQ(moved, tiff_at + owner - app0);
    EXPECT_EQ(bytes_at(out, moved, 19), text("Owner of the camera"));
    // Nothing else in the note changed.
    Bytes expect = note_at(src, tiff_at).bytes;
    set32(expect, field - n.note_offset(), moved, false);
    EXPECT_EQ(now.bytes, expect);
}

// A note that cannot stay where it is, and so cannot be kept intact, is
// refused: one whose bytes run past the end of the file.
TEST_F(ExifWrite, NoteThatCannotBeKeptIsRefused) {
    NoteTiff n(II, "Canon", "Canon EOS 40D", {}, canon_fields());
    Bytes tiff = n.t.build();
    set32(tiff, n.t.ifd_offset(1) + 2 + 12 + 4, 60000, false);  // the MakerNote entry's count
    for (const char *name : {"a.jpg", "a.tif"}) {
        SCOPED_TRACE(name);
        Bytes src = name[2] == 'j' ? jpeg({app1_exif(tiff)}) : tiff;
        ReadCopy r = read_copy(src, name);
        ASSERT_EQ(r.rc, 0);
        EXIF_ERROR rc = -1;
        std::string err = fixtures::stderr_of([&] { regenerate(src, r.rec.get(), &rc); });
        EXPECT_EQ(rc, EXIF_ERR_EDIT_FAILED);
        EXPECT_EQ(err, std::string("Error: File ") + name + ": The maker note cannot be kept where it is. File not changed.\n");
    }
}

// Entries that share one value keep sharing one copy of it: the rewrite
// is never much larger than the file.
TEST_F(ExifWrite, SharedValuesAreCopiedOnce) {
    struct Case {
        const char *what;
        uint32_t step;  // each entry's value starts this far behind the last one's
    } cases[] = {{"one string for every entry", 0}, {"overlapping strings", 1}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        const int entries = 150;
        const uint32_t length = 20000;
        Tiff t(II);
        std::vector<Entry> fields = {ascii(0x010F, "Make")};
        for (int i = 0; i < entries; i++) fields.push_back(field((uint16_t)(0xC000 + i), 2, length - c.step * i, 0));
        t.ifd(fields);
        Bytes tiff = t.build();
        uint32_t string_at = (uint32_t)tiff.size();
        for (int i = 0; i < entries; i++) set32(tiff, t.value_offset(0, i + 1), string_at + c.step * i, false);
        Bytes src = tiff + Bytes(length - 1, 'x') + Bytes{0};
        RoundTrip r = round_trip(src, "a.tif");
        ASSERT_EQ(r.rc, 0);
        EXPECT_EQ(lines(diff_records(r.before.rec.get(), r.after.rec.get())), "");
        EXPECT_LT(r.out.size(), src.size() + 100);
    }
}

// Thumbnail pointers are one SHORT or LONG each, and stay so; any other
// form (the writer fuzz target's finds) cannot be rewritten and is refused.
TEST_F(ExifWrite, ThumbnailPointersKeepTheirForm) {
    struct Case {
        Entry offset, length;
        EXIF_ERROR rc;
    } cases[] = {
        {shorts(0x0201, {0}), shorts(0x0202, {3}), 0},
        {longs(0x0201, {0}), shorts(0x0202, {3}), 0},
        {rationals(0x0201, {{0, 1}}), longs(0x0202, {3}), EXIF_ERR_EDIT_FAILED},
        {numbers(0x0201, 4, std::vector<uint64_t>(33, 0)), longs(0x0202, {3}), EXIF_ERR_EDIT_FAILED},
        {longs(0x0201, {0}), numbers(0x0202, 4, std::vector<uint64_t>(205, 3)), EXIF_ERR_EDIT_FAILED},
    };
    exif_settings->no_errors = 1;
    for (const Case &c : cases) {
        SCOPED_TRACE(std::to_string(c.offset.type) + "/" + std::to_string(c.length.type));
        Tiff t(II);
        t.ifd({ascii(0x010F, "Make")});
        t.ifd({c.offset, c.length});
        t.chain(0, 1);
        Bytes tiff = t.build();
        if (c.offset.type == 3) tiff[t.value_offset(1, 0)] = (uint8_t)tiff.size();
        if (c.offset.type == 4) set32(tiff, t.value_offset(1, 0), (uint32_t)tiff.size(), false);
        Bytes src = jpeg({app1_exif(tiff + hex("FFD8FF"))});
        RoundTrip r = round_trip(src, "a.jpg");
        EXPECT_EQ(r.rc, c.rc);
        if (r.rc != 0) continue;
        EXPECT_EQ(lines(diff_records(r.before.rec.get(), r.after.rec.get())), "");
        uint32_t ifd1 = 0;
        raw_entries(r.out, 12, get(r.out, 12 + 4, 4, false), false, &ifd1);
        std::vector<RawEntry> th = raw_entries(r.out, 12, ifd1, false);
        ASSERT_EQ(th.size(), 2u);
        EXPECT_EQ(th[0].type, c.offset.type);
        EXPECT_EQ(th[1].type, c.length.type);
        EXPECT_EQ(bytes_at(r.out, 12 + (th[0].value & (c.offset.type == 3 ? 0xFFFF : 0xFFFFFFFF)), 3), hex("FFD8FF"));
    }
}

namespace {

// Applies edits ("+nick=value" adds or changes, "-nick" removes) to the
// record of src, as pixamend does, and regenerates it.
struct Edited {
    EXIF_ERROR rc = -1;
    std::string err;
    std::vector<uint8_t> out;
};
Edited edited(const Bytes &src, const char *name, const std::vector<std::string> &edits) {
    find_edit_field_ids();
    edit_run_options = &edit_options;
    EDIT_TABLE &t = exif_edit_table;
    t.count = 0;
    for (const std::string &edit : edits) EXPECT_TRUE(edit_entry_from(edit, &t.entries[t.count++])) << edit;
    ReadCopy r = read_copy(src, name);
    Edited x;
    if (r.rc != 0) return x;
    x.err = fixtures::stderr_of([&] {
        x.rc = apply_exif_edits(r.rec.get(), &xmp_record);
        if (x.rc == 0) x.out = regenerate(src, r.rec.get(), &x.rc);
    });
    t.count = 0;
    return x;
}

}  // namespace

// A field of the maker note is changed inside the copied note when its new
// value fits where the old one was, and removed from its entry table;
// anything else the note has no room for is refused, and says so.
TEST_F(ExifWrite, MakerNoteFieldEdits) {
    std::vector<Entry> f = canon_fields();
    f.push_back(sub(0x0090, 3));
    NoteTiff n(II, "Canon", "Canon EOS 40D", {}, f);
    n.t.ifd({bytes(0x0000, {0}), bytes(0x0009, {0})});
    Bytes src = jpeg({app1_exif(n.t.build())});
    const NoteAt was = note_at(src, 12);
    const std::string refused = "Error: File a.jpg: Maker-note field ";
    struct Case {
        std::vector<std::string> edits;
        uint16_t tag;       // the field edited, in the note's first IFD
        const char *value;  // its value afterwards, null when gone
        std::string err;    // refused with this message
    } cases[] = {
        {{"+cn-owner=Me"}, 0x0009, "Me", ""},
        {{"+cn-image-num=7"}, 0x0008, "000-0007", ""},
        {{"-cn-owner"}, 0x0009, nullptr, ""},
        {{"+cn-owner=Owner of the camera!!"}, 0, nullptr,
         refused + "0x0009 has a new value longer than the old one, and the maker note has no room for it. File not changed.\n"},
        {{"+cn-body-num=12345"}, 0, nullptr,
         refused + "0x000c is not in the maker note and cannot be added to it. File not changed.\n"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.edits[0]);
        Edited x = edited(src, "a.jpg", c.edits);
        if (!c.err.empty()) {
            EXPECT_EQ(x.rc, EXIF_ERR_EDIT_FAILED);
            EXPECT_EQ(x.err, c.err);
            EXPECT_TRUE(x.out.empty());
            continue;
        }
        ASSERT_EQ(x.rc, 0) << x.err;
        ReadCopy before = read_copy(src, "a.jpg"), after = read_copy(x.out, "a.jpg");
        EXPECT_EQ(lines(diff_records(before.rec.get(), after.rec.get(), {{GROUP_CANON, c.tag}})), "");
        const FIELD_RECORD *v = field_of(after.rec.get(), GROUP_CANON, c.tag);
        if (c.value == nullptr) {
            EXPECT_EQ(v, nullptr);
        } else {
            ASSERT_NE(v, nullptr);
            EXPECT_STREQ(v->value, c.value);
        }
        NoteAt now = note_at(x.out, 12);
        EXPECT_EQ(now.offset, was.offset);
        EXPECT_EQ(now.count, was.count);
    }
    // A field of a sub-directory of the note given a new value, or taken
    // away, as the edit step leaves it (no catalogue row of such a field
    // takes edits today).
    for (bool removed : {false, true}) {
        SCOPED_TRACE(removed ? "sub-directory field removed" : "sub-directory field changed");
        ReadCopy r = read_copy(src, "a.jpg");
        FIELD_RECORD *f = nullptr;
        for (uint32_t i = 0; i < r.rec->field_count; i++)
            if (r.rec->fields[i].group == GROUP_CANON_CF1D && r.rec->fields[i].tag == 0x0009) f = &r.rec->fields[i];
        ASSERT_NE(f, nullptr);
        exif_note_edits_clear();
        if (removed) {
            exif_note_edit_removed(f);
            f->index = FIELD_INDEX_DELETED;
        } else {
            f->value_offset = 0;
            f->raw[0] = 1;
        }
        EXIF_ERROR rc = -1;
        std::string err = fixtures::stderr_of([&] { regenerate(src, r.rec.get(), &rc); });
        EXPECT_EQ(rc, EXIF_ERR_EDIT_FAILED);
        EXPECT_EQ(err, refused + "0x0009 lies in a part of the maker note that cannot be changed. File not changed.\n");
    }
}

TEST_F(ExifWrite, StripsAreCopiedToEvenOffsets) {
    Tiff t(MM);
    const uint32_t lengths[4] = {3, 5, 1, 7};
    t.ifd({shorts(0x0100, {4}), longs(0x0111, {0, 0, 0, 0}), longs(0x0117, {3, 5, 1, 7})});
    Bytes tiff = t.build();
    uint32_t arr = t.value_offset(0, 1);
    Bytes strips;
    for (int i = 0; i < 4; i++) {
        uint32_t at = (uint32_t)(tiff.size() + strips.size());
        for (int k = 0; k < 4; k++) tiff[arr + 4 * i + k] = (uint8_t)(at >> (24 - 8 * k));
        for (uint32_t k = 0; k < lengths[i]; k++) strips.push_back((uint8_t)(0x10 * (i + 1) + k));
    }
    RoundTrip r = round_trip(tiff + strips, "a.tif");
    ASSERT_EQ(r.rc, 0);
    EXPECT_EQ(lines(diff_records(r.before.rec.get(), r.after.rec.get())), "");
    std::vector<RawEntry> ifd0 = raw_entries(r.out, 0, 8, true);
    uint32_t new_arr = entry(ifd0, 0x0111)->value;
    uint32_t prev_end = 0;
    for (int i = 0; i < 4; i++) {
        uint32_t at = get(r.out, new_arr + 4 * i, 4, true);
        EXPECT_EQ(at % 2, 0u);
        EXPECT_GE(at, prev_end);
        prev_end = at + lengths[i];
        for (uint32_t k = 0; k < lengths[i]; k++) EXPECT_EQ(r.out.at(at + k), 0x10 * (i + 1) + k);
    }
}

TEST_F(ExifWrite, OrfKeepsItsHeader) {
    for (const char *magic : {"IIRO", "IIRS", "MMRO", "MMRS"}) {
        SCOPED_TRACE(magic);
        bool be = magic[0] == 'M';
        Tiff t(be);
        t.magic = (uint16_t)(be ? magic[2] << 8 | magic[3] : magic[3] << 8 | magic[2]);
        t.ifd({ascii(0x010F, "OLYMPUS"), shorts(0x0112, {1})});
        RoundTrip r = round_trip(t.build(), "a.orf");
        ASSERT_EQ(r.before.rec->file_type, FT_ORF);
        ASSERT_EQ(r.rc, 0);
        EXPECT_EQ(memcmp(r.out.data(), magic, 4), 0);
        EXPECT_EQ(lines(diff_records(r.before.rec.get(), r.after.rec.get())), "");
    }
}

namespace {

// A record holding n entries of IFD0, the first with a value of `value_size` bytes.
std::unique_ptr<FILE_RECORD> built_record(int n, uint32_t value_size, std::vector<uint8_t> *value) {
    std::unique_ptr<FILE_RECORD> rec(new FILE_RECORD);
    memset(rec.get(), 0, sizeof(FILE_RECORD) - sizeof rec->fields);
    rec->file_type = FT_JPEG;
    rec->big_endian = 1;
    rec->field_count = (uint32_t)n;
    value->assign(value_size, 0x55);
    for (int i = 0; i < n; i++) {
        FIELD_RECORD &f = rec->fields[i];
        memset(&f, 0, sizeof f);
        f.tag = (uint32_t)(0x1000 + i);
        f.index = (uint16_t)i;
        f.data_type = 7;
        f.count = i == 0 ? value_size : 1;
        f.value_data = i == 0 ? value->data() : nullptr;
    }
    return rec;
}

}  // namespace

TEST_F(ExifWrite, Limits) {
    exif_settings->no_errors = 1;
    // IFD0 of one entry: N = 8 + 2 + 12 + 4 + the value, padded to even.
    struct Case {
        int entries;
        uint32_t value_size;
        EXIF_ERROR rc;
    } cases[] = {
        {IFD_WRITE_MAX_ENTRIES, 5, 0},
        {IFD_WRITE_MAX_ENTRIES + 1, 5, EXIF_ERR_EDIT_FAILED},
        {1, 65534 - 36, 0},                       // N + 10 = 65534
        {1, 65535 - 36, EXIF_ERR_EXIF_TOO_LONG},  // odd: the pad makes it 65536
        {1, 65536 - 36, EXIF_ERR_EXIF_TOO_LONG},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::to_string(c.entries) + " entries, value of " + std::to_string(c.value_size));
        std::vector<uint8_t> value;
        std::unique_ptr<FILE_RECORD> rec = built_record(c.entries, c.value_size, &value);
        EXIF_ERROR rc = -1;
        std::vector<uint8_t> out = regenerate({0xFF, 0xD8}, rec.get(), &rc);
        EXPECT_EQ(rc, c.rc);
        if (rc == 0) {
            EXPECT_LE(get(out, 4, 2, true), 65535u);
        }
    }
    exif_settings->no_errors = 0;
    std::vector<uint8_t> value;
    std::unique_ptr<FILE_RECORD> rec = built_record(1, 70000, &value);
    strcpy(rec->file_name, "big.jpg");
    EXIF_ERROR rc = -1;
    EXPECT_EQ(fixtures::stderr_of([&] { regenerate({0xFF, 0xD8}, rec.get(), &rc); }),
              "Error: File big.jpg: Generated EXIF data too long. File not changed.\n");
}

TEST_F(ExifWrite, ShortStripOffsetsThatNoLongerFitFail) {
    // The strip's two bytes stand between the header and IFD0, where a SHORT
    // offset reaches them; written behind the 70000-byte value, it cannot.
    Tiff t(II);
    t.gap = 2;
    t.ifd({shorts(0x0100, {1}), shorts(0x0111, {8}), shorts(0x0117, {2}), undefined(0x9999, Bytes(70000, 1))});
    Bytes tiff = t.build();
    tiff[8] = 5;
    tiff[9] = 6;
    ReadCopy r = read_copy(tiff, "a.tif");
    ASSERT_EQ(r.rc, 0);
    EXIF_ERROR rc = -1;
    exif_settings->no_errors = 1;
    regenerate(tiff, r.rec.get(), &rc);
    EXPECT_EQ(rc, EXIF_ERR_EXIF_TOO_LONG);
}

// Every camera JPEG and TIFF, regenerated with no edit and with the fixed
// edit, reads back with the same records except the edited ones; the entry
// counts written are those count_ifd_entries gives.

namespace {

std::vector<std::string> camera_files() {
    std::vector<std::string> names;
    std::string dir = std::string(PIXLORE_CORPUS_DIR) + "/cameras";
    DIR *d = opendir(dir.c_str());
    if (d == nullptr) return names;
    while (struct dirent *e = readdir(d)) {
        std::string n = e->d_name;
        std::string ext = n.size() > 4 ? n.substr(n.rfind('.') + 1) : "";
        if (ext == "jpg" || ext == "tif" || ext == "tiff") names.push_back(dir + "/" + n);
    }
    closedir(d);
    std::sort(names.begin(), names.end());
    return names;
}

// Entry counts of IFD0's chain and of the EXIF, GPS and interoperability IFDs
// as written, beside count_ifd_entries for them.
void check_counts(const FILE_RECORD *rec, const std::vector<uint8_t> &out) {
    bool be = out.at(rec->file_type == FT_JPEG ? 12 : 0) == 'M';
    size_t base = rec->file_type == FT_JPEG ? 12 : 0;
    uint32_t ifd = 8;
    for (uint32_t seq = 0; ifd != 0 && seq < 8; seq++) {
        uint16_t group = 0xFFFF;
        for (uint32_t i = 0; i < rec->field_count && group == 0xFFFF; i++)
            if (rec->fields[i].level == 0 && rec->fields[i].sequence == seq && rec->fields[i].tag <= 0xFFFF)
                group = rec->fields[i].group;
        uint32_t next = 0;
        std::vector<RawEntry> e = raw_entries(out, base, ifd, be, &next);
        EXPECT_EQ((int)e.size(), count_ifd_entries(rec, group, 0, seq)) << "IFD " << seq;
        struct Sub {
            uint16_t tag, group, level;
        } subs[] = {{0x8769, 2, 1}, {0x8825, 16, 1}};
        for (const Sub &s : subs) {
            const RawEntry *p = seq == 0 ? entry(e, s.tag) : nullptr;
            if (!p) continue;
            std::vector<RawEntry> se = raw_entries(out, base, p->value, be);
            EXPECT_EQ((int)se.size(), count_ifd_entries(rec, s.group, s.level, 0)) << "pointer " << s.tag;
            const RawEntry *interop = s.group == 2 ? entry(se, 0xA005) : nullptr;
            if (interop) {
                EXPECT_EQ((int)raw_entries(out, base, interop->value, be).size(), count_ifd_entries(rec, 5, 2, 0));
            }
        }
        ifd = next;
    }
}

}  // namespace

TEST_F(ExifWrite, CameraFilesRoundTrip) {
    std::vector<std::string> files = camera_files();
    if (files.empty()) GTEST_SKIP() << "corpus not present";
    exif_settings->no_errors = 1;
    exif_settings->no_warnings = 1;
    int regenerated = 0;
    for (const std::string &path : files) {
        SCOPED_TRACE(path);
        Bytes src = read_file(path);
        std::string name = path.substr(path.rfind('/') + 1);
        ReadCopy first = read_copy(src, name.c_str());
        if (first.rc != 0 || first.rec->field_count == 0) continue;
        for (bool edit : {false, true}) {
            SCOPED_TRACE(edit ? "fixed edit" : "no edit");
            std::vector<FieldKey> touched;
            RoundTrip r = round_trip(src, name.c_str(), edit, &touched);
            ASSERT_EQ(r.rc, 0);
            ASSERT_EQ(r.after.rc, 0);
            EXPECT_EQ(lines(diff_records(r.before.rec.get(), r.after.rec.get(), touched)), "");
            if (!edit) check_counts(r.before.rec.get(), r.out);
            if (edit) {
                const FIELD_RECORD *artist = field_of(r.after.rec.get(), 0, 0x013B);
                ASSERT_NE(artist, nullptr);
                EXPECT_STREQ(artist->value, ARTIST);
                const FIELD_RECORD *sat = field_of(r.after.rec.get(), 16, 0x0008);
                ASSERT_NE(sat, nullptr);
                EXPECT_STREQ(sat->value, SATELLITES);
                EXPECT_EQ(field_of(r.after.rec.get(), 0, 0x0132), nullptr);
            }
        }
        regenerated++;
    }
    EXPECT_GT(regenerated, 40);
}
