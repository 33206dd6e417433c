// IFD walk: chains, sub-IFDs, multi-IFD arrays, maker notes, the error
// budget, walked-IFD detection and the record side effects; hostile
// fixtures must finish at once.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "core/exif_buf.h"
#include "core/exif_catalogue.h"
#include "core/exif_filetype.h"
#include "core/exif_format.h"
#include "core/exif_ifd.h"
#include "core/exif_makernote.h"
#include "core/exif_memfile.h"
#include "core/exif_record.h"
#include "core/pixlore.h"
#include "support/blob.h"
#include "support/fixtures.h"

using namespace pixlore;
using namespace blob;
using fixtures::SettingsGuard;

namespace {

FILE_RECORD* record() {
    static FILE_RECORD r;
    return &r;
}

struct Walk {
    int result = -1;
    std::string out;  // standard output (trace)
    std::string err;  // standard error
};

// Walks TIFF data that starts at file offset 0 (a TIFF file) or, for a JPEG,
// the TIFF header at tiff_start. The window holds window_length bytes of the
// file (all of it by default); farther offsets are read from the file.
Walk walk(const Bytes& file, uint16_t file_type = FT_TIFF, int64_t tiff_start = 0, int64_t window_length = -1,
          uint32_t parent = PARENT_TIFF) {
    FILE_RECORD* r = record();
    exif_record_reset(r);
    strcpy(r->file_name, "t.tif");
    std::vector<uint8_t> data(file);
    MFILE* f = mfopen_memfile(data.data(), (int)data.size(), (int)data.size());
    EXPECT_NE(f, nullptr);
    std::vector<uint8_t> window(window_length < 0 ? data.size() : (size_t)window_length, 0);
    memcpy(window.data(), data.data(), std::min(window.size(), data.size()));
    BUF_CURSOR c;
    buf_init(&c, f, window.data(), (int64_t)window.size(), 0);
    c.file_type = file_type;
    c.tiff_base = tiff_start;
    c.big_endian = data[tiff_start] == 'M' ? 1 : 0;
    c.pos = tiff_start + 4;
    uint32_t ifd0 = exif_get4(&c);
    Walk w;
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    w.result = ifd_walk(&c, ifd0, parent, 0, 0, r);
    w.err = testing::internal::GetCapturedStderr();
    w.out = testing::internal::GetCapturedStdout();
    mfclose(f);
    return w;
}

// The first field record with the tag (and group, when given); null when none.
const FIELD_RECORD* rec_of(uint32_t tag, int group = -1) {
    FILE_RECORD* r = record();
    for (uint32_t i = 0; i < r->field_count; i++)
        if (r->fields[i].tag == tag && (group < 0 || r->fields[i].group == group)) return &r->fields[i];
    return nullptr;
}

int count_fields(uint32_t tag) {
    int n = 0;
    for (uint32_t i = 0; i < record()->field_count; i++) n += record()->fields[i].tag == tag;
    return n;
}

std::string value(uint32_t tag, int group = -1) {
    const FIELD_RECORD* f = rec_of(tag, group);
    return f ? f->value : "<none>";
}

// A raw IFD in the given byte order: entries (tag, type, count, value field) and the next offset.
struct RawEntry {
    uint16_t tag, type;
    uint32_t count, field;
};
Bytes raw_ifd(bool be, std::vector<RawEntry> entries, uint32_t next = 0) {
    Bytes b = u16((uint16_t)entries.size(), be);
    for (const RawEntry& e : entries) {
        b += u16(e.tag, be);
        b += u16(e.type, be);
        b += u32(e.count, be);
        b += u32(e.field, be);
    }
    return b + u32(next, be);
}

}  // namespace

TEST(IfdWalk, ChainsSubIfdsAndThumbnailInBothByteOrders) {
    for (bool be : {II, MM}) {
        SCOPED_TRACE(be ? "MM" : "II");
        Tiff u(be);
        // IFD0 is the first IFD added; the EXIF IFD is number 1.
        int i0 = u.ifd({ascii(0x010F, "Canon"), ascii(0x0110, "Canon EOS 40D"), rationals(0x011A, {{72, 1}}), sub(0x8769, 1)});
        u.ifd({rationals(0x829A, {{1, 60}}), rationals(0x829D, {{28, 10}})});
        int i2 = u.ifd({longs(0x0201, {1000}), longs(0x0202, {500})});
        u.chain(i0, i2);
        Walk w = walk(u.build());
        EXPECT_EQ(w.result, 0);
        EXPECT_EQ(w.err, "");
        EXPECT_EQ(record()->field_count, 7u);
        EXPECT_EQ(value(0x010F, 0), "Canon");
        EXPECT_EQ(value(0x011A, 0), "72");
        EXPECT_EQ(value(0x829A, 2), "1/60");
        EXPECT_EQ(value(0x829D, 2), "2.8");
        EXPECT_EQ(rec_of(0x829A)->level, 1);
        EXPECT_EQ(rec_of(0x829A)->sequence, 0u);
        EXPECT_EQ(rec_of(0x8769), nullptr);  // no record for the pointer
        ASSERT_NE(rec_of(0x0201, 3), nullptr);
        EXPECT_EQ(rec_of(0x0201, 3)->sequence, 1u);
        EXPECT_EQ(rec_of(0x0201, 3)->level, 0);
        EXPECT_EQ(record()->thumb_offset, 1000u);
        EXPECT_EQ(record()->thumb_length, 500u);
        EXPECT_EQ(record()->camera_id, 1);
        EXPECT_EQ(rec_of(0x010F)->name, std::string(exif_catalogue[rec_of(0x010F)->row].long_name));
    }
}

TEST(IfdWalk, UnknownTagsAndTheThumbnailOfAJpeg) {
    Tiff t(MM);
    int i0 = t.ifd({shorts(0xC0DE, {7})});
    int i1 = t.ifd({longs(0x0201, {100}), longs(0x0202, {20})});
    t.chain(i0, i1);
    Bytes file = cat({hex("FFD8 FFE1 0000"), text("Exif"), zeros(2), t.build()});
    Walk w = walk(file, FT_JPEG, 12);
    EXPECT_EQ(w.result, 0);
    ASSERT_NE(rec_of(0xC0DE), nullptr);
    EXPECT_STREQ(rec_of(0xC0DE)->name, "Field 0xc0de     ");
    EXPECT_EQ(rec_of(0xC0DE)->row, 0u);
    EXPECT_EQ(value(0xC0DE), "7");
    EXPECT_EQ(rec_of(0xC0DE)->value_offset, 12u + 8 + 2 + 8);  // the value field, as a file offset
    EXPECT_EQ(record()->thumb_offset, 112u);                   // TIFF offset 100 in the file
}

TEST(IfdWalk, EntryLimit) {
    for (int n : {IFD_MAX_ENTRIES, IFD_MAX_ENTRIES + 1}) {
        SCOPED_TRACE(n);
        std::vector<Entry> entries;
        for (int i = 0; i < n; i++) entries.push_back(shorts((uint16_t)(0xC000 + i), {1}));
        Tiff t(II);
        t.ifd(entries);
        SettingsGuard g;
        exif_settings->trace = 1;
        Walk w = walk(t.build());
        EXPECT_EQ(w.result, 0);
        const bool read = n == IFD_MAX_ENTRIES;
        EXPECT_EQ(record()->field_count, read ? (uint32_t)n : 0u);
        EXPECT_EQ(record()->exif_skipped, read ? 0u : 1u);
        bool ignored = w.out.find("Number of IFD entries (501) exceed maximum sane value (500). IFD ignored.\n") !=
                       std::string::npos;
        EXPECT_EQ(ignored, !read);
    }
}

TEST(IfdWalk, ErrorBudget) {
    // Each entry of an unknown type costs one error; past 100 the walk stops.
    for (int bad : {100, 101}) {
        SCOPED_TRACE(bad);
        std::vector<RawEntry> entries;
        for (int i = 0; i < bad; i++) entries.push_back({(uint16_t)(0xC000 + i), (uint16_t)(i % 2 ? 0 : 99), 1, 0});
        entries.push_back({0xC0DE, 3, 1, 5});
        Bytes ifd0 = raw_ifd(II, entries, 0);
        uint32_t ifd1_at = 8 + (uint32_t)ifd0.size();
        ifd0 = raw_ifd(II, entries, ifd1_at);
        Bytes file = cat({text("II"), le16(42), le32(8), ifd0, raw_ifd(II, {{0xC0DF, 3, 1, 6}})});
        Walk w = walk(file);
        EXPECT_EQ(w.result, 0);
        // The entries of unknown types are left out, and with the budget
        // spent the entry and the IFD behind them too.
        if (bad == 100) {
            EXPECT_EQ(w.err, "Warning: File t.tif: EXIF data could only partly be read (100 IFDs or entries left out)\n");
            EXPECT_EQ(value(0xC0DE), "5");
            EXPECT_EQ(value(0xC0DF), "6");
        } else {
            EXPECT_EQ(w.err, "Error: (t.tif) Too many format errors detected, EXIF data may be incomplete\n"
                             "Warning: File t.tif: EXIF data could only partly be read (103 IFDs or entries left out)\n");
            EXPECT_EQ(rec_of(0xC0DE), nullptr);
            EXPECT_EQ(rec_of(0xC0DF), nullptr);
        }
    }
}

TEST(IfdWalk, ReadsPastTheWindowCountTowardTheBudget) {
    // An IFD claiming 150 entries in a file that ends after 10 of them.
    Bytes ifd = raw_ifd(II, {{0xC000, 3, 1, 1}});
    ifd[0] = 150;
    Bytes file = cat({text("II"), le16(42), le32(8), ifd, Bytes(110, 0)});
    SettingsGuard g;
    exif_settings->no_errors = 0;
    Walk w = walk(file);
    EXPECT_EQ(w.result, 0);
    EXPECT_EQ(value(0xC000), "1");
    EXPECT_NE(w.err.find("Error: (t.tif) Too many format errors detected, EXIF data may be incomplete\n"),
              std::string::npos);
}

TEST(IfdWalk, WalkedIfdsAreNotWalkedAgain) {
    struct LoopCase {
        const char* what;
        Bytes file;
        int fields;
    };
    auto header = [](bool be) { return cat({be ? text("MM") : text("II"), u16(42, be), u32(8, be)}); };
    // IFD0 at 8: one entry (18 bytes); IFD1 at 26.
    std::vector<LoopCase> cases = {
        {"chain to itself", header(II) + raw_ifd(II, {{0xC000, 3, 1, 1}}, 8), 1},
        {"chain back", header(MM) + raw_ifd(MM, {{0xC000, 3, 1, 1}}, 26) + raw_ifd(MM, {{0xC001, 3, 1, 2}}, 8), 2},
        {"empty IFD to itself", header(II) + raw_ifd(II, {}, 8), 0},
        {"EXIF pointer to its own IFD", header(II) + raw_ifd(II, {{0xC000, 3, 1, 1}, {0x8769, 4, 1, 8}}), 1},
        {"EXIF IFD chained to itself", header(II) + raw_ifd(II, {{0x8769, 4, 1, 26}}) + raw_ifd(II, {{0x829D, 5, 1, 0}}, 26), 1},
        {"SubIFDs twice the same", header(II) + raw_ifd(II, {{0x014A, 4, 2, 26}}) + le32(34) + le32(34) + raw_ifd(II, {{0xC000, 3, 1, 1}}), 1},
    };
    for (const LoopCase& k : cases) {
        SCOPED_TRACE(k.what);
        SettingsGuard g;
        exif_settings->trace = 1;
        Walk w = walk(k.file);
        EXPECT_EQ(w.result, 0);
        EXPECT_EQ(record()->field_count, (uint32_t)k.fields);
        EXPECT_NE(w.out.find("already walked. IFD ignored.\n"), std::string::npos) << w.out;
    }
}

TEST(IfdWalk, MakerNotePointingBackIsNotWalked) {
    // A Nikon maker note without signature whose IFD is IFD0 itself.
    Bytes hdr = cat({text("II"), le16(42), le32(8)});
    // IFD0 at 8 with 3 entries (42 bytes): Make at 50, Model at 56, EXIF at 64.
    Bytes ifd0 = raw_ifd(II, {{0x010F, 2, 6, 50}, {0x0110, 2, 5, 56}, {0x8769, 4, 1, 64}});
    Bytes exif = raw_ifd(II, {{0x927C, 7, 100, 8}});
    Bytes file = cat({hdr, ifd0, textz("NIKON"), textz("E950"), zeros(3), exif, zeros(100)});
    ASSERT_EQ(file.size(), 64u + 18 + 100);
    Walk w = walk(file);
    EXPECT_EQ(w.result, 0);
    EXPECT_EQ(record()->camera_id, 37);
    EXPECT_EQ(count_fields(0x010F), 1);
    EXPECT_EQ(record()->field_count, 2u);
}

TEST(IfdWalk, HugeCountsAreNeverInline) {
    // count * 4 wraps to 4 in 32 bits: the value is at the offset in the field.
    Bytes file = cat({text("II"), le16(42), le32(8), raw_ifd(II, {{0xC000, 4, 0x40000001, 0}})});
    SettingsGuard g;
    exif_settings->no_errors = 1;
    Walk w = walk(file);
    EXPECT_EQ(w.result, 0);
    ASSERT_NE(rec_of(0xC000), nullptr);
    EXPECT_EQ(rec_of(0xC000)->value_offset, 0u);
    EXPECT_EQ(std::string(rec_of(0xC000)->value).substr(0, 10), "2771273 8 ");  // read from offset 0
    // A huge value whose offset lies past the file cannot be reached: it is
    // skipped and the walk goes on, but the read has failed.
    Bytes far = cat({text("II"), le16(42), le32(8), raw_ifd(II, {{0xC001, 3, 1, 9}, {0xC000, 7, 0xFFFFFFFF, 0x7FFFFFF0}, {0xC002, 3, 1, 9}})});
    w = walk(far);
    EXPECT_NE(w.result, 0);
    EXPECT_EQ(value(0xC001), "9");
    EXPECT_EQ(rec_of(0xC000), nullptr);
    EXPECT_EQ(value(0xC002), "9");
    EXPECT_EQ(record()->exif_skipped, 1u);
}

TEST(IfdWalk, MultiIfdArrays) {
    auto file_with = [](std::vector<uint32_t> elements, uint32_t count) {
        // IFD0 at 8 (18 bytes), the array at 26, element IFDs after it.
        Bytes b = cat({text("II"), le16(42), le32(8), raw_ifd(II, {{0x014A, 4, count, 26}})});
        for (uint32_t e : elements) b += le32(e);
        return b;
    };
    {
        SCOPED_TRACE("three elements");
        uint32_t a = 26 + 12;
        Bytes b = file_with({a, a + 18, a + 36}, 3);
        b += raw_ifd(II, {{0x0100, 3, 1, 10}}) + raw_ifd(II, {{0x0100, 3, 1, 11}}) + raw_ifd(II, {{0x0100, 3, 1, 12}});
        Walk w = walk(b);
        EXPECT_EQ(w.result, 0);
        ASSERT_EQ(record()->field_count, 3u);
        for (uint32_t i = 0; i < 3; i++) {
            EXPECT_EQ(record()->fields[i].sequence, 0x30000u + i);
            EXPECT_EQ(record()->fields[i].group, 23 + i);
            EXPECT_EQ(record()->fields[i].level, 1);
            EXPECT_EQ(std::string(record()->fields[i].value), std::to_string(10 + i));
        }
    }
    {
        SCOPED_TRACE("stops at the first element that cannot be reached");
        uint32_t a = 26 + 12;
        Bytes b = file_with({a, 0x7FFFFFF0, a + 18}, 3);
        b += raw_ifd(II, {{0x0100, 3, 1, 10}}) + raw_ifd(II, {{0x0100, 3, 1, 12}});
        Walk w = walk(b);
        EXPECT_EQ(w.result, 0);
        EXPECT_EQ(record()->field_count, 1u);
        EXPECT_EQ(record()->exif_skipped, 2u);  // that element and the one behind it
    }
    {
        SCOPED_TRACE("a failure is not overwritten by a later success");
        uint32_t a = 26 + 8;
        Bytes b = file_with({a, a + 18}, 2);
        b += raw_ifd(II, {{0x010E, 2, 100, 0x7FFFFFF0}}) + raw_ifd(II, {{0x0100, 3, 1, 12}});
        Walk w = walk(b);
        EXPECT_NE(w.result, 0);
        EXPECT_EQ(record()->field_count, 1u);  // the second element is still read
        EXPECT_EQ(record()->exif_skipped, 1u);
    }
    {
        SCOPED_TRACE("a huge count reads only the offsets present");
        uint32_t a = 26 + 4;
        Bytes b = file_with({a}, 0xFFFFFFFF) + raw_ifd(II, {{0x0100, 3, 1, 10}});
        Walk w = walk(b);
        EXPECT_EQ(w.result, 0);
        EXPECT_EQ(record()->field_count, 1u);
    }
}

TEST(IfdWalk, WhatTheWalkLeavesOutOfTheFilesOwnTreeIsCounted) {
    const uint32_t FAR = 0x7FFFFFF0;  // past the end of every fixture
    // IFD0 with Make, Model and a pointer to the EXIF IFD (IFD 1); the EXIF
    // IFD holds the given entries, the image width and a Nikon maker note
    // (IFD 2) holding the note entries.
    auto file = [](std::vector<Entry> exif, std::vector<Entry> in_note) {
        Tiff t(II);
        t.ifd({ascii(0x010F, "NIKON"), ascii(0x0110, "E990"), sub(0x8769, 1)});
        exif.push_back(shorts(0xA002, {640}));
        exif.push_back(blob::note(0x927C, {}, 2));
        t.ifd(exif);
        in_note.push_back(shorts(0x0003, {3}));
        t.ifd(in_note);
        return t.build();
    };
    std::vector<Entry> many;
    for (int i = 0; i <= IFD_MAX_ENTRIES; i++) many.push_back(shorts((uint16_t)(0xC000 + i), {1}));
    Tiff big(II);
    big.ifd({ascii(0x010F, "NIKON"), sub(0x8769, 1)});
    big.ifd(many);
    Tiff unreachable_note(II);
    unreachable_note.ifd({ascii(0x010F, "NIKON"), ascii(0x0110, "E990"), sub(0x8769, 1)});
    unreachable_note.ifd({field(0x927C, 7, 100, FAR), shorts(0xA002, {640})});
    struct SkipCase {
        const char* what;
        Bytes tiff;
        uint32_t skipped;
        bool failed;  // the walk's result is a failure
    } cases[] = {
        {"nothing left out", file({}, {}), 0, false},
        {"a value that cannot be reached", file({field(0x9003, 2, 20, FAR)}, {}), 1, true},
        {"an entry of an unknown type", file({raw(0xA003, 0, 1, le32(640))}, {}), 1, false},
        {"an IFD that cannot be reached", file({field(0xA005, 4, 1, FAR)}, {}), 1, false},
        {"an IFD of too many entries", big.build(), 1, false},
        {"a value inside the maker note", file({}, {field(0x0004, 2, 20, FAR)}), 0, true},
        {"an unknown type inside the maker note", file({}, {raw(0x0005, 0, 1, le32(1))}), 0, false},
        {"a maker note that cannot be reached", unreachable_note.build(), 1, false},
    };
    SettingsGuard g;
    exif_settings->no_errors = 1;  // the memory file's own seek errors
    for (const SkipCase& k : cases) {
        SCOPED_TRACE(k.what);
        Walk w = walk(k.tiff);
        EXPECT_EQ(record()->exif_skipped, k.skipped);
        EXPECT_EQ(w.result != 0, k.failed) << w.result;
        // Whatever was left out, the entries behind it are read.
        if (k.tiff != big.build()) {
            EXPECT_NE(rec_of(0xA002), nullptr);
        }
        if (k.failed || k.skipped != 0) {
            EXPECT_EQ(w.err.find("Warning: File t.tif: EXIF data could only partly be read ("), 0u) << w.err;
        } else {
            EXPECT_EQ(w.err, "");
        }
    }
    // A chain that leads back leaves nothing out.
    Walk w = walk(cat({text("II"), le16(42), le32(8), raw_ifd(II, {{0xC000, 3, 1, 1}}, 8)}));
    EXPECT_EQ(record()->exif_skipped, 0u);
    EXPECT_EQ(w.err, "");
}

TEST(IfdEntry, TypeAndCountChecks) {
    struct EntryCase {
        const char* what;
        uint32_t parent;
        RawEntry e;
        int errors;
        bool pushed;
        const char* text;
    } cases[] = {
        {"SHORT for a SHORT-or-LONG row", PARENT_TIFF, {0x0100, 3, 1, 640}, 0, true, "640"},
        {"LONG for a SHORT-or-LONG row", PARENT_TIFF, {0x0100, 4, 1, 640}, 0, true, "640"},
        {"SHORT for a RATIONAL row", PARENT_TIFF, {0x011A, 3, 1, 72}, 1, true, "72"},
        {"unknown type 0", PARENT_TIFF, {0x0100, 0, 1, 640}, 1, false, ""},
        {"unknown type 16", PARENT_TIFF, {0x0100, 16, 1, 640}, 1, false, ""},
        {"count differs from the row", 0x8769, {0x9000, 7, 3, 0x00323230}, 1, true, "022"},
    };
    for (const EntryCase& k : cases) {
        SCOPED_TRACE(k.what);
        FILE_RECORD* r = record();
        exif_record_reset(r);
        strcpy(r->file_name, "t.tif");
        std::vector<uint8_t> w = raw_ifd(II, {k.e});
        BUF_CURSOR c;
        buf_init(&c, nullptr, w.data(), (int64_t)w.size(), 0);
        c.big_endian = 0;
        c.pos = 2;
        int errors = -1;
        EXPECT_EQ(ifd_entry(&c, k.parent, 0, 0, r, &errors), 0);
        EXPECT_EQ(c.pos, 14);
        EXPECT_EQ(errors, k.errors);
        EXPECT_EQ(r->field_count, k.pushed ? 1u : 0u);
        if (k.pushed && r->field_count == 1) {
            EXPECT_STREQ(r->fields[0].value, k.text);
        }
    }
}

TEST(IfdWalk, ModelBeforeMakeMatchesTheModelAlone) {
    Tiff t(II);
    t.ifd({ascii(0x0110, "DiMAGE 5"), ascii(0x010F, "Minolta Co., Ltd.")});
    Walk w = walk(t.build());
    EXPECT_EQ(w.result, 0);
    EXPECT_EQ(record()->camera_id, 28);
}

TEST(IfdWalk, TraceLinesAreIndentedByLevel) {
    Tiff t(II);
    t.ifd({shorts(0xC000, {1}), sub(0x8769, 1)});
    t.ifd({shorts(0xC001, {2})});
    SettingsGuard g;
    exif_settings->trace = 1;
    Walk w = walk(t.build());
    EXPECT_NE(w.out.find("IFD contains 2 entries, parent=ffffffff, seq=0x0\n"), std::string::npos) << w.out;
    EXPECT_NE(w.out.find("   IFD contains 1 entries, parent=8769, seq=0x0\n"), std::string::npos) << w.out;
    EXPECT_NE(w.out.find("Entering nested IFD, offset="), std::string::npos);
    EXPECT_NE(w.out.find("   IFD Entry: Image     unknown         tag=0xc001, level=1, seq=       0, data_type=USH, count=1, file_offset="),
              std::string::npos)
        << w.out;
}

// ---------------------------------------------------------------------------
// Maker notes

namespace {

// A file whose IFD0 holds Make and Model and an EXIF IFD holding the maker note bytes.
Bytes with_makernote(bool be, const std::string& make, const std::string& model, const Bytes& note_bytes,
                     std::vector<Entry> exif_extra = {}) {
    Tiff t(be);
    t.ifd({ascii(0x010F, make), ascii(0x0110, model), sub(0x8769, 1)});
    std::vector<Entry> exif = exif_extra;
    exif.push_back(undefined(0x927C, note_bytes));
    t.ifd(exif);
    return t.build();
}

}  // namespace

TEST(MakerNote, NikonType3WithItsOwnBigEndianHeader) {
    Tiff inner(MM);
    inner.ifd({shorts(0x0002, {0, 200}), ascii(0x0004, "FINE  ")});
    Bytes note = inner.build();
    Bytes prefixed = hex("4E696B6F6E0002000000") + note;
    Walk w = walk(with_makernote(II, "NIKON CORPORATION", "NIKON D70", prefixed));
    EXPECT_EQ(w.result, 0);
    EXPECT_EQ(w.err, "");
    EXPECT_EQ(record()->camera_id, 40);
    EXPECT_EQ(record()->mn_big_endian, 1);
    EXPECT_EQ(value(0x0002, 18), "0 200");
    EXPECT_EQ(value(0x0004, 18), "FINE  ");
    EXPECT_EQ(rec_of(0x0002, 18)->level, 2);
    EXPECT_EQ(rec_of(0x927C), nullptr);
}

TEST(MakerNote, SignatureChecks) {
    // A maker-note IFD in big-endian order with one inline SHORT (tag 1 = 2).
    Bytes be_ifd = raw_ifd(MM, {{0x0001, 3, 1, 0x00020000}});
    Bytes le_ifd = raw_ifd(II, {{0x0001, 3, 1, 2}});
    struct NoteCase {
        const char* what;
        bool be;
        const char* make;
        const char* model;
        Bytes note;
        int32_t camera;
        int group;        // group of the tag-1 record, -1 none
        const char* err;  // standard error
    } cases[] = {
        {"Nikon without signature", II, "NIKON", "E990", le_ifd, 37, 9, ""},
        {"Nikon type 1 signature", II, "NIKON", "E950", hex("4E696B6F6E000100") + le_ifd, 39, 8, ""},
        {"Nikon signature not known", II, "NIKON", "E950", hex("4E696B6F6E000900") + le_ifd, 0, -1,
         "Warning: Unrecognised Nikon Maker Note format. Maker note will not be interpretted\n"},
        {"Pentax AOC MM", II, "PENTAX Corporation ", "K10D", hex("414F43004D4D") + be_ifd, 13, 29, ""},
        {"Pentax AOC II", MM, "PENTAX Corporation ", "K10D", hex("414F43004949") + le_ifd, 12, 29, ""},
        {"Pentax AOC", II, "PENTAX Corporation ", "K10D", hex("414F43000000") + le_ifd, 10, 29, ""},
        {"Pentax unknown prefix", II, "PENTAX Corporation ", "K10D", hex("585958000000") + le_ifd, 0, -1,
         "Warning: Unrecognised Pentax Maker Note format. Maker note will not be interpretted\n"},
        {"Ricoh prefix wrong, still walked", MM, "RICOH      ", "Caplio", hex("5269636F68CF0000") + be_ifd, 43, 35,
         "Warning: RICOH       Maker Note prefix is incorrect (0x5269636f68cf0000)\n"},
        {"Canon with 3 entries", II, "Canon", "Canon EOS 40D", raw_ifd(II, {{1, 3, 1, 2}, {2, 3, 1, 2}, {3, 3, 1, 2}}), 0, -1, ""},
        {"Sony", II, "SONY", "DSC-W7", hex("534F4E592044534320000000") + le_ifd, 46, 40, ""},
    };
    for (const NoteCase& k : cases) {
        SCOPED_TRACE(k.what);
        Walk w = walk(with_makernote(k.be, k.make, k.model, k.note));
        EXPECT_EQ(w.result, 0);
        EXPECT_EQ(w.err, k.err);
        EXPECT_EQ(record()->camera_id, k.camera);
        const FIELD_RECORD* f = rec_of(0x0001, k.group);
        if (k.group >= 0) {
            ASSERT_NE(f, nullptr);
            EXPECT_EQ(f->level, 2);
        } else {
            // Not walked: the maker note is one field of bytes.
            ASSERT_NE(rec_of(0x927C, 2), nullptr);
            EXPECT_EQ(rec_of(0x927C, 2)->count, (uint32_t)k.note.size());
        }
    }
}

TEST(MakerNote, TheNoteIsRememberedAsOneBlock) {
    Tiff t(II);
    t.ifd({ascii(0x010F, "Canon"), ascii(0x0110, "Canon EOS 40D"), sub(0x8769, 1)});
    t.ifd({blob::note(0x927C, {}, 2)});
    t.ifd({shorts(0x00C1, {1}), shorts(0x00C2, {2}), shorts(0x00C3, {3}), shorts(0x00C4, {4}), shorts(0x00C5, {5}),
           ascii(0x00C6, "a value outside the entry")});
    Bytes tiff = t.build();
    Walk w = walk(tiff);
    EXPECT_EQ(w.result, 0);
    const MAKERNOTE_BLOCK& mn = record()->makernote;
    EXPECT_EQ(mn.walked, 1);
    EXPECT_EQ(mn.tiff_offset, t.ifd_offset(2));
    EXPECT_EQ(mn.length, 2 + 6 * 12 + 4 + 26u);
    EXPECT_EQ(mn.shift, 0);
    // A note that is not an IFD (three entries) is a block too.
    Walk g = walk(with_makernote(II, "Canon", "Canon EOS 40D", raw_ifd(II, {{1, 3, 1, 2}, {2, 3, 1, 2}, {3, 3, 1, 2}})));
    EXPECT_EQ(record()->makernote.walked, 0);
    EXPECT_EQ(record()->makernote.length, 2 + 3 * 12 + 4u);
    ASSERT_NE(rec_of(0x927C, 2), nullptr);
    EXPECT_EQ(record()->makernote.offset, rec_of(0x927C, 2)->value_offset);
}

TEST(MakerNote, PentaxBigEndianValuesInALittleEndianFile) {
    Bytes note = hex("414F43004D4D") + raw_ifd(MM, {{0xC0DE, 3, 1, 0x01020000}});
    Walk w = walk(with_makernote(II, "PENTAX Corporation ", "K10D", note));
    EXPECT_EQ(value(0xC0DE, 29), "258");
}

TEST(MakerNote, CanonWithSixEntriesIsWalked) {
    Tiff u(II);
    u.ifd({ascii(0x010F, "Canon"), ascii(0x0110, "Canon EOS 40D"), sub(0x8769, 1)});
    u.ifd({blob::note(0x927C, {}, 2)});
    u.ifd({shorts(0x00C1, {1}), shorts(0x00C2, {2}), shorts(0x00C3, {3}), shorts(0x00C4, {4}), shorts(0x00C5, {5}),
           shorts(0x00C6, {6})});
    Walk w = walk(u.build());
    EXPECT_EQ(w.result, 0);
    EXPECT_EQ(record()->camera_id, 1);
    EXPECT_EQ(value(0x00C6, 11), "6");
}

TEST(MakerNote, FujifilmCountsFromItsStartInLittleEndian) {
    // The note's IFD at byte 12, offsets from the note's first byte, little-endian in a big-endian file.
    Tiff inner(II);
    inner.gap = 4;
    inner.ifd({ascii(0x1000, "NORMAL "), shorts(0x1001, {3})});
    Bytes note = inner.build();
    Bytes sig = hex("46554A4946494C4D0C000000");
    std::copy(sig.begin(), sig.end(), note.begin());
    Walk w = walk(with_makernote(MM, "FUJIFILM", "FinePix", note));
    EXPECT_EQ(w.result, 0);
    EXPECT_EQ(record()->camera_id, 9);
    EXPECT_EQ(record()->mn_big_endian, 0);
    EXPECT_EQ(value(0x1000, 15), "NORMAL ");
    ASSERT_NE(rec_of(0x1001, 15), nullptr);
    EXPECT_EQ(std::string(rec_of(0x1001, 15)->value).empty(), false);
}

TEST(MakerNote, UnreachableMakerNoteLeavesTheCamera) {
    Tiff t(II);
    t.ifd({ascii(0x010F, "NIKON"), ascii(0x0110, "E990"), sub(0x8769, 1)});
    t.ifd({field(0x927C, 7, 100, 0x7FFFFFF0)});
    SettingsGuard g;
    exif_settings->trace = 1;
    Walk w = walk(t.build());
    EXPECT_EQ(w.result, 0);
    EXPECT_EQ(record()->camera_id, 37);
    EXPECT_NE(w.out.find("out of bounds. IFD ignored.\n"), std::string::npos);
}

TEST(MakerNote, TheNotesOwnByteOrderIsTaken) {
    // Six inline SHORT entries (Canon reads a note of five or fewer as bytes).
    auto six = [](bool be) {
        return raw_ifd(be, {{0x00C1, 3, 1, be ? 0x00010000u : 1u}, {0x00C2, 3, 1, be ? 0x00020000u : 2u},
                            {0x00C3, 3, 1, be ? 0x00030000u : 3u}, {0x00C4, 3, 1, be ? 0x00040000u : 4u},
                            {0x00C5, 3, 1, be ? 0x00050000u : 5u}, {0x00C6, 3, 1, be ? 0x01020000u : 0x0102u}});
    };
    Bytes le_ifd = raw_ifd(II, {{0xC0DE, 3, 1, 0x0102}});
    Bytes be_ifd = raw_ifd(MM, {{0xC0DE, 3, 1, 0x01020000}});
    struct OrderCase {
        const char* what;
        bool file_be;
        const char* make;
        Bytes note;
        int32_t camera;
        int group;
        uint32_t tag;
        uint8_t mn_big_endian;
        const char* err;
    } cases[] = {
        {"Canon note in the file's order", II, "Canon", six(II), 1, 11, 0x00C6, 0, ""},
        {"little-endian Canon note in a big-endian file", MM, "Canon", six(II), 1, 11, 0x00C6, 0, ""},
        {"big-endian Canon note in a little-endian file", II, "Canon", six(MM), 1, 11, 0x00C6, 1, ""},
        {"Pentax AOC II, Make without the blank", MM, "PENTAX Corporation", hex("414F43004949") + le_ifd, 12, 29,
         0xC0DE, 0, ""},
        {"Pentax AOC MM, Make without the blank", II, "PENTAX Corporation", hex("414F43004D4D") + be_ifd, 13, 29,
         0xC0DE, 1, ""},
        {"Olympus MM note, the II row's Make", II, "OLYMPUS IMAGING CORP.  ", hex("4F4C594D505553004D4D0300") + be_ifd,
         21, 62, 0xC0DE, 1, ""},
    };
    for (const OrderCase& k : cases) {
        SCOPED_TRACE(k.what);
        Walk w = walk(with_makernote(k.file_be, k.make, "M1", k.note));
        EXPECT_EQ(w.result, 0);
        EXPECT_EQ(w.err, k.err);
        EXPECT_EQ(record()->camera_id, k.camera);
        EXPECT_EQ(value(k.tag, k.group), "258");
        EXPECT_EQ(record()->mn_big_endian, k.mn_big_endian);
    }
}

TEST(MakerNote, MakeWithoutItsRowsBlanksFindsItsCamera) {
    Bytes note = hex("4F4C594D50000200") + raw_ifd(II, {{0x0200, 4, 1, 7}});
    struct MakeCase {
        const char* what;
        Entry make;
    } cases[] = {
        {"the row's Make", ascii(0x010F, "OLYMPUS CORPORATION    ")},
        {"without the blanks", ascii(0x010F, "OLYMPUS CORPORATION")},
        {"with trailing NULs", raw(0x010F, 2, 24, text("OLYMPUS CORPORATION") + zeros(5))},
    };
    for (const MakeCase& k : cases) {
        SCOPED_TRACE(k.what);
        Tiff t(II);
        t.ifd({k.make, ascii(0x0110, "E-1"), sub(0x8769, 1)});
        t.ifd({undefined(0x927C, note)});
        Walk w = walk(t.build());
        EXPECT_EQ(w.result, 0);
        EXPECT_EQ(record()->camera_id, 18);
        ASSERT_NE(rec_of(0x0200, 7), nullptr);
        EXPECT_EQ(rec_of(0x927C), nullptr);  // not a field of bytes
    }
}

namespace {

// A Canon maker note whose offsets count as if it stood at TIFF offset base:
// camera settings (tag 1: macro mode 1, quality 5, easy shooting mode 2) and
// image type out of line (gap bytes after the IFD), four inline entries, and
// with trailer the 8 bytes "II*\0" and base that end a Canon note.
Bytes canon_note(uint32_t base, bool trailer, uint32_t gap = 0) {
    const uint16_t n = 6;
    uint32_t values = base + 2 + 12 * n + 4 + gap;
    Bytes settings;
    for (uint16_t i = 0; i < 46; i++) settings += le16(i == 0 ? 92 : i == 1 ? 1 : i == 3 ? 5 : i == 11 ? 2 : 0);
    Bytes type = textz("Canon EOS 40D");
    Bytes b = raw_ifd(II, {{0x0001, 3, 46, values}, {0x0006, 2, (uint32_t)type.size(), values + 92},
                           {0x00C3, 3, 1, 3}, {0x00C4, 3, 1, 4}, {0x00C5, 3, 1, 5}, {0x00C6, 3, 1, 6}});
    b += zeros(gap) + settings + type;
    if (trailer) b += text("II") + le16(42) + le32(base);
    return b;
}

// A JPEG's TIFF data (the file's TIFF header at 12) with the Canon note at
// the TIFF offset where the EXIF IFD puts it, its offsets counting as if it
// stood `moved` bytes earlier.
// The note's entry claims short bytes fewer than it holds.
Bytes jpeg_with_canon_note(int32_t moved, bool trailer, uint32_t* note_at, uint32_t gap = 0, uint32_t short_by = 0) {
    auto build = [short_by](const Bytes& note) {
        Tiff t(II);
        t.ifd({ascii(0x010F, "Canon"), ascii(0x0110, "Canon EOS 40D"), ascii(0x0131, "An editor that moved the note"),
               sub(0x8769, 1)});
        Entry mn = undefined(0x927C, note);
        mn.count -= short_by;
        t.ifd({rationals(0x829A, {{1, 60}}), mn});
        return t;
    };
    Tiff first = build(canon_note(0, trailer, gap));
    first.build();
    *note_at = first.value_offset(1, 1);
    Tiff t = build(canon_note(*note_at - moved, trailer, gap));
    return cat({hex("FFD8 FFE1 0000"), text("Exif"), zeros(2), t.build()});
}

}  // namespace

TEST(MakerNote, ANoteMovedWithoutItsOffsetsIsReadWithTheShift) {
    struct ShiftCase {
        const char* what;
        int32_t moved;
        bool trailer;
        uint32_t gap;   // bytes between the IFD and its values
        int32_t shift;  // found
    } cases[] = {
        {"in place", 0, true, 0, 0},
        {"in place, values after a gap", 0, false, 2, 0},
        {"moved by 128, the trailer tells", 128, true, 0, 128},
        {"moved by 128, the layout tells", 128, false, 0, 128},
        {"moved by 128, values after a gap, the trailer tells", 128, true, 2, 128},
        {"moved back by 64", -64, true, 0, -64},
    };
    for (const ShiftCase& k : cases) {
        SCOPED_TRACE(k.what);
        uint32_t at = 0;
        Bytes file = jpeg_with_canon_note(k.moved, k.trailer, &at, k.gap);
        Walk w = walk(file, FT_JPEG, 12);
        EXPECT_EQ(w.result, 0);
        EXPECT_EQ(w.err, k.shift == 0 ? std::string()
                                      : "Warning: File t.tif: maker note moved by " + std::to_string(k.shift) +
                                            " bytes without its offsets; read with them moved as well\n");
        EXPECT_EQ(record()->makernote.shift, k.shift);
        EXPECT_EQ(record()->makernote.tiff_offset, at);
        EXPECT_EQ(value(0x00010001, 11), "Macro");
        EXPECT_EQ(value(0x00030001, 11), "Superfine");
        EXPECT_EQ(value(0x000B0001, 11), "Landscape");
        EXPECT_EQ(value(0x0006, 11), "Canon EOS 40D");
        EXPECT_EQ(value(0x00C6, 11), "6");
        // Value offsets are where the data lie in the file.
        const uint32_t values = 12 + at + 2 + 12 * 6 + 4 + k.gap;
        ASSERT_NE(rec_of(0x0006, 11), nullptr);
        EXPECT_EQ(rec_of(0x0006, 11)->value_offset, values + 92);
        EXPECT_EQ(rec_of(0x00030001, 11)->value_offset, values + 6);
    }
}

TEST(MakerNote, ANoteIsShiftedOnlyOnClearEvidence) {
    // An editor moved the note and fixed its offsets but not the trailer:
    // the values lie right where they are, so the trailer is not believed.
    uint32_t at = 0;
    Bytes file = jpeg_with_canon_note(0, true, &at);
    const size_t trailer_at = 12 + at + canon_note(0, true).size() - 4;
    file[trailer_at] = (uint8_t)(file[trailer_at] - 100);
    Walk w = walk(file, FT_JPEG, 12);
    EXPECT_EQ(w.err, "");
    EXPECT_EQ(record()->makernote.shift, 0);
    EXPECT_EQ(value(0x00030001, 11), "Superfine");
    // Moved values that would not all fit in the note even shifted stay as
    // they are (read, wrongly, where the offsets say).
    file = jpeg_with_canon_note(128, false, &at);
    const size_t type_field = 12 + at + 2 + 12 + 8;  // the image type's value offset
    file[type_field + 1] = (uint8_t)(file[type_field + 1] + 4);
    w = walk(file, FT_JPEG, 12);
    EXPECT_EQ(record()->makernote.shift, 0);
    EXPECT_EQ(w.err.find("maker note moved"), std::string::npos);
    // A note in place whose last value runs past the length its entry gives:
    // its values start where its IFD ends, so it reads as it stands.
    file = jpeg_with_canon_note(0, false, &at, 0, 4);
    w = walk(file, FT_JPEG, 12);
    EXPECT_EQ(w.err, "");
    EXPECT_EQ(record()->makernote.shift, 0);
    EXPECT_EQ(value(0x00030001, 11), "Superfine");
}

// ---------------------------------------------------------------------------
// Blocks held in fields

namespace {

// Photoshop reader that walks the value as an embedded TIFF block.
int walk_embedded(BUF_CURSOR* c) {
    BUF_CURSOR copy;
    buf_copy(c, &copy);
    buf_set_tiff_base_here(&copy);
    return ifd_walk(&copy, 0, PARENT_EMBEDDED, 0, 0, record());
}

}  // namespace

TEST(IfdWalk, NestingOfEmbeddedBlocksIsCapped) {
    int32_t ps_row = catalogue_find_tag(0, 0x8649, true);
    ASSERT_NE(ps_row, 0);
    uint16_t ps_type = exif_catalogue[ps_row].data_type;
    for (int depth : {5, 20}) {
        SCOPED_TRACE(depth);
        Tiff innermost(II);
        innermost.ifd({ascii(0x010F, "Inner")});
        Bytes block = innermost.build();
        for (int i = 0; i < depth; i++) {
            Tiff t(II);
            t.ifd({raw(0x8649, ps_type, (uint32_t)block.size(), block)});
            block = t.build();
        }
        FORMAT_BLOCK_READERS readers = {nullptr, nullptr, walk_embedded};
        format_set_block_readers(&readers);
        Walk w = walk(block);
        format_set_block_readers(nullptr);
        EXPECT_EQ(w.result, 0);
        EXPECT_EQ(rec_of(0x010F) != nullptr, depth == 5);
    }
}

// ---------------------------------------------------------------------------
// Camera files: the maker note of each maker lands in the group its Make selects.

#ifdef PIXLORE_CORPUS_DIR
TEST(IfdWalk, CameraFilesOfEachMaker) {
    struct CameraCase {
        const char* file;
        int32_t camera;
        int group;
    } cases[] = {
        {"Canon.jpg", 1, 11},
        {"Casio.jpg", 26, 10},
        {"Casio2.jpg", 27, 10},
        {"FujiFilm.jpg", 9, 15},
        {"Minolta.jpg", 32, 17},
        {"Nikon.jpg", 37, 9},
        {"exiv2-nikon-e950.jpg", 39, 8},
        {"NikonD70.jpg", 41, 18},
        {"Olympus.jpg", 22, 14},
        {"OlympusE1.jpg", 18, 7},
        {"Olympus2.jpg", 20, 62},
        {"Panasonic.jpg", 42, 31},
        {"Pentax.jpg", 13, 29},
        {"Ricoh.jpg", 43, 35},
        {"Sony.jpg", 46, 40},
    };
    std::string dir = std::string(PIXLORE_CORPUS_DIR) + "/cameras/";
    for (const CameraCase& k : cases) {
        SCOPED_TRACE(k.file);
        Bytes file;
        FILE* f = fopen((dir + k.file).c_str(), "rb");
        if (f == nullptr) GTEST_SKIP() << "corpus not present";
        int ch;
        while ((ch = fgetc(f)) != EOF) file.push_back((uint8_t)ch);
        fclose(f);
        // The TIFF header of the first APP1 "Exif" segment.
        size_t p = 2, tiff = 0;
        while (p + 10 <= file.size()) {
            uint16_t marker = (uint16_t)(file[p] << 8 | file[p + 1]);
            uint16_t length = (uint16_t)(file[p + 2] << 8 | file[p + 3]);
            if (marker == 0xFFE1 && memcmp(&file[p + 4], "Exif", 4) == 0) {
                tiff = p + 10;
                break;
            }
            p += 2 + length;
        }
        ASSERT_NE(tiff, 0u);
        SettingsGuard g;
        exif_settings->no_warnings = 1;
        Walk w = walk(file, FT_JPEG, (int64_t)tiff);
        EXPECT_EQ(w.result, 0);
        EXPECT_EQ(record()->camera_id, k.camera);
        int in_group = 0, maker_level = 0;
        for (uint32_t i = 0; i < record()->field_count; i++) {
            const FIELD_RECORD& r = record()->fields[i];
            if (r.group == k.group) {
                in_group++;
                maker_level = r.level;
            }
        }
        EXPECT_GT(in_group, 3);
        EXPECT_EQ(maker_level, 2);
        EXPECT_EQ(rec_of(0x927C), nullptr);
    }
}
#endif

TEST(IfdWalk, AtMost1024IfdsPerWalk) {
    // A chain of 1030 IFDs of one entry each (18 bytes): the first 1024 are
    // walked, the 1025th costs one error and ends the chain there.
    const int n = 1030;
    Bytes file = cat({text("II"), le16(42), le32(8)});
    for (int i = 0; i < n; i++)
        file += raw_ifd(II, {{0xC000, 3, 1, (uint32_t)i}}, i + 1 < n ? 8 + 18 * (uint32_t)(i + 1) : 0);
    SettingsGuard g;
    exif_settings->trace = 1;
    Walk w = walk(file);
    EXPECT_EQ(w.result, 0);
    EXPECT_EQ(record()->field_count, (uint32_t)IFD_MAX_WALKED);
    EXPECT_EQ(record()->fields[IFD_MAX_WALKED - 1].value, std::to_string(IFD_MAX_WALKED - 1));
    EXPECT_NE(w.out.find("Number of IFDs exceeds maximum sane value (1024). IFD ignored.\n"), std::string::npos);
}

TEST(IfdWalk, ThumbnailOnlyFromThumbnailGroups) {
    // An Olympus maker note keeps its quality under 0x0201 and 0x0202: no
    // thumbnail comes from it.
    Tiff t(II);
    t.ifd({ascii(0x010F, "OLYMPUS OPTICAL CO.,LTD"), ascii(0x0110, "C3030Z"), sub(0x8769, 1)});
    t.ifd({note(0x927C, hex("4F 4C 59 4D 50 00 01 00"), 2)});
    t.ifd({shorts(0x0201, {2, 1, 0}), longs(0x0202, {700})});
    Walk w = walk(t.build());
    EXPECT_EQ(w.result, 0);
    EXPECT_EQ(record()->camera_id, 22);
    const FIELD_RECORD* quality = rec_of(0x0201);
    ASSERT_NE(quality, nullptr);
    EXPECT_NE(quality->group, 3);
    EXPECT_EQ(record()->thumb_offset, 0u);
    EXPECT_EQ(record()->thumb_length, 0u);
}
