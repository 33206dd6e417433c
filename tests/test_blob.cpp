// The fixture builder that reader tests rely on: TIFF layout in both byte
// orders, maker-note offset bases, hostile fields, JPEG segments and the
// other containers, checked byte by byte through the buffer cursor.
#include "support/blob.h"

#include <gtest/gtest.h>

#include <string>

#include "core/exif_buf.h"

using namespace blob;
using pixlore::BUF_CURSOR;

namespace {

// A cursor over a TIFF blob whose header is at offset 0.
struct Reader {
    Bytes b;
    BUF_CURSOR c;
    explicit Reader(const Bytes &bytes, bool be) : b(bytes) {
        // The cursor reads the reader's own copy b, since callers pass the temporary that build()
        // returns; bytes itself may be gone after the constructor.
        pixlore::buf_init(&c, nullptr, b.data(), (int64_t)b.size(), 0);
        // The order is the caller's word and is not read from the blob, so the same reader also
        // serves JPEG and RAF bytes, which have no TIFF header at 0.
        c.big_endian = be;
    }
    // Every read seeks first, so the checks may jump about and be reordered freely.
    uint16_t u16at(uint32_t at) {
        pixlore::buf_set_pos(&c, at);
        return pixlore::exif_get2(&c);
    }
    uint32_t u32at(uint32_t at) {
        pixlore::buf_set_pos(&c, at);
        return pixlore::exif_get4(&c);
    }
    // The range must lie inside b: it is cut with plain iterators, past the cursor and its error
    // count.
    std::string str(uint32_t at, size_t n) { return std::string(b.begin() + at, b.begin() + at + n); }
};

TEST(Blob, TiffLayoutBothOrders) {
    for (bool be : {MM, II}) {
        SCOPED_TRACE(be ? "MM" : "II");
        Tiff t(be);
        // The pointer names its IFD by index before that IFD exists: the next ifd() call makes
        // number 1.
        int ifd0 = t.ifd({ascii(0x010F, "Canon"), shorts(0x0112, {6}), sub(0x8769, 1)});
        int exif = t.ifd({rationals(0x829A, {{1, 60}}), shorts(0x8827, {100, 200, 300})});
        int ifd1 = t.ifd({longs(0x0201, {0x12345678})});
        t.chain(ifd0, ifd1);
        Reader r(t.build(), be);
        EXPECT_EQ(r.str(0, 2), be ? "MM" : "II");
        EXPECT_EQ(r.u16at(2), 42);
        EXPECT_EQ(r.u32at(4), 8u);
        EXPECT_EQ(t.ifd_offset(ifd0), 8u);
        EXPECT_EQ(r.u16at(8), 3);
        // Make: type 2, count 6, value out of line, holding the text and its NUL.
        EXPECT_EQ(r.u16at(10), 0x010F);
        EXPECT_EQ(r.u16at(12), 2);
        EXPECT_EQ(r.u32at(14), 6u);
        // 18 is 8 + 2 + 8: the IFD's start, its entry count, then the tag, type and count of the
        // first 12-byte entry.
        uint32_t make_at = r.u32at(18);
        EXPECT_EQ(make_at, t.value_offset(ifd0, 0));
        EXPECT_EQ(r.str(make_at, 6), std::string("Canon\0", 6));
        // Orientation fits in the value field, left-justified.
        EXPECT_EQ(r.u16at(8 + 2 + 12 + 8), 6);
        // For an inline value the builder reports the value field itself, here 30.
        EXPECT_EQ(t.value_offset(ifd0, 1), 8u + 2 + 12 + 8);
        // The EXIF pointer and the chain.
        EXPECT_EQ(r.u32at(8 + 2 + 24 + 8), t.ifd_offset(exif));
        // The link to the next IFD follows the three entries: 8 + 2 + 36 = 46.
        EXPECT_EQ(r.u32at(8 + 2 + 36), t.ifd_offset(ifd1));
        EXPECT_EQ(r.u16at(t.ifd_offset(exif)), 2);
        uint32_t rat = r.u32at(t.ifd_offset(exif) + 2 + 8);
        EXPECT_EQ(r.u32at(rat), 1u);
        EXPECT_EQ(r.u32at(rat + 4), 60u);
        // Three SHORTs take 6 bytes, more than the 4 of the value field, so the field holds an
        // offset and the third number lies 4 bytes past it.
        uint32_t iso = r.u32at(t.ifd_offset(exif) + 2 + 12 + 8);
        EXPECT_EQ(r.u16at(iso + 4), 300);
        EXPECT_EQ(r.u32at(t.ifd_offset(exif) + 2 + 24), 0u);  // end of the EXIF chain
        EXPECT_EQ(r.u32at(t.ifd_offset(ifd1) + 2 + 8), 0x12345678u);
        EXPECT_EQ(r.c.errors, 0);
        // TIFF wants IFDs to begin on a word boundary.
        EXPECT_EQ(t.ifd_offset(exif) % 2, 0u);
        EXPECT_EQ(t.ifd_offset(ifd1) % 2, 0u);
    }
}

TEST(Blob, MakerNoteBases) {
    for (NoteBase base : {NOTE_TIFF_BASE, NOTE_START_BASE}) {
        SCOPED_TRACE(base);
        Tiff t(MM);
        // The note's IFD is made first because note() needs its index, yet it must not become
        // IFD0.
        int mn = t.ifd({ascii(0x0006, "EOS 5D"), shorts(0x0001, {1})});
        t.ifd({note(0x927C, textz("SIG"), mn, base)});
        Reader r(t.build(), MM);
        // IFD0 is the first IFD not embedded; the note's IFD sits inside the
        // note after the prefix.
        EXPECT_EQ(r.u32at(4), 8u);
        uint32_t note_at = r.u32at(8 + 2 + 8);
        EXPECT_EQ(r.str(note_at, 4), std::string("SIG\0", 4));
        EXPECT_EQ(t.ifd_offset(mn), note_at + 4);
        uint32_t count = r.u32at(8 + 2 + 4);
        EXPECT_EQ(count, 4u + 2 + 24 + 4 + 8);  // prefix, IFD, "EOS 5D\0" padded
        EXPECT_EQ(r.u16at(t.ifd_offset(mn)), 2);
        uint32_t model_field = r.u32at(t.ifd_offset(mn) + 2 + 8);
        // The same stored field means two things: an offset from the TIFF header, or one from the
        // first byte of the note, prefix included.
        uint32_t model_at = base == NOTE_TIFF_BASE ? model_field : note_at + model_field;
        EXPECT_EQ(model_at, t.value_offset(mn, 0));
        EXPECT_EQ(r.str(model_at, 7), std::string("EOS 5D\0", 7));
        EXPECT_LT(model_at, note_at + count);
    }
}

TEST(Blob, HostileFields) {
    Tiff t(II);
    // The gap comes between the 8-byte header and the first IFD, which moves IFD0 to 108.
    t.gap = 100;
    int ifd0 = t.ifd({field(0x8769, 4, 1, 0xDEADBEAF), raw(0x010F, 2, 0xFFFFFFFF, text("ab"))});
    t.next_raw(ifd0, 8 + 100);  // points at itself
    // Only the stored count is false: the two real entries are still laid out, so the link stays
    // at 108 + 2 + 24.
    t.count_raw(ifd0, 0xDEAD);
    Reader r(t.build(), II);
    EXPECT_EQ(r.u16at(108), 0xDEAD);
    EXPECT_EQ(r.u32at(4), 108u);
    EXPECT_EQ(r.u32at(108 + 2 + 8), 0xDEADBEAFu);
    EXPECT_EQ(r.u32at(108 + 2 + 12 + 4), 0xFFFFFFFFu);  // the count as given
    EXPECT_EQ(r.str(108 + 2 + 12 + 8, 2), "ab");       // the data as given
    EXPECT_EQ(r.u32at(108 + 2 + 24), 108u);
    // The builder can be added to and built again; root then picks which IFD the header points at.
    int other = t.ifd({});
    t.root = other;
    Reader r1(t.build(), II);
    EXPECT_EQ(r1.u32at(4), t.ifd_offset(other));
    EXPECT_EQ(r1.u16at(t.ifd_offset(other)), 0);
    // The raw offset wins over root, which is still set.
    t.ifd0_raw = 0x7FFFFFFF;
    t.magic = 43;
    Reader r2(t.build(), II);
    EXPECT_EQ(r2.u32at(4), 0x7FFFFFFFu);
    EXPECT_EQ(r2.u16at(2), 43);
}

TEST(Blob, JpegSegments) {
    Tiff t(MM);
    t.ifd({ascii(0x010F, "X")});
    Bytes tiff = t.build();
    Bytes j = jpeg({app0_jfif(), app1_exif(tiff), app1_xmp("<x/>"), sof0(640, 480)});
    Reader r(j, MM);
    EXPECT_EQ(r.u16at(0), 0xFFD8);
    EXPECT_EQ(r.u16at(2), 0xFFE0);
    // A segment's length counts its own two bytes but not the marker, so a length of 16 at offset
    // 4 puts the next marker at 20.
    uint32_t p = 2 + 2 + r.u16at(4);
    EXPECT_EQ(r.u16at(p), 0xFFE1);
    EXPECT_EQ(r.u16at(p + 2), 2 + 6 + tiff.size());
    EXPECT_EQ(r.str(p + 4, 6), std::string("Exif\0\0", 6));
    EXPECT_EQ(Bytes(j.begin() + p + 10, j.begin() + p + 10 + tiff.size()), tiff);
    p += 2 + r.u16at(p + 2);
    EXPECT_EQ(r.u16at(p), 0xFFE1);
    EXPECT_EQ(r.u16at(p + 2), 2 + 29 + 4);
    EXPECT_EQ(r.str(p + 4, 29), std::string("http://ns.adobe.com/xap/1.0/\0", 29));
    p += 2 + r.u16at(p + 2);
    EXPECT_EQ(r.u16at(p), 0xFFC0);
    // Height comes before width in the frame header, after marker, length and one precision byte,
    // while sof0() takes width first.
    EXPECT_EQ(r.u16at(p + 5), 480);
    EXPECT_EQ(r.u16at(p + 7), 640);
    p += 2 + r.u16at(p + 2);
    EXPECT_EQ(r.u16at(p), 0xFFDA);
    EXPECT_EQ(r.u16at((uint32_t)j.size() - 2), 0xFFD9);

    Bytes fpxr = app2_fpxr(2, 1, 0, fpxr_propset() + wave(8));
    // The high length byte is expected to be 00, so this holds only while the segment stays under
    // 256 bytes. After the signature and its NUL come version 0, type 2, index 1 and offset 0.
    EXPECT_EQ(to_hex(Bytes(fpxr.begin(), fpxr.begin() + 17)), "ff e2 00 " + to_hex(Bytes{(uint8_t)(fpxr.size() - 2)}) +
                                                                     " 46 50 58 52 00 00 02 00 01 00 00 00 00");
    Bytes ps = app13_photoshop(ps_resource(0x0404, iim(2, 5, text("title"))));
    EXPECT_EQ(to_hex(Bytes(ps.begin() + 4, ps.begin() + 18)), to_hex(textz("Photoshop 3.0")));
    EXPECT_EQ(to_hex(Bytes(ps.begin() + 18, ps.end())),
              "38 42 49 4d 04 04 00 00 00 00 00 0a 1c 02 05 00 05 74 69 74 6c 65");
    // The length is written as given, even below the 2 that a real segment needs.
    EXPECT_EQ(segment_len(0xFFE1, 1, Bytes{}), hex("FF E1 00 01"));
}

TEST(Blob, Containers) {
    Bytes j = jpeg({sof0(1, 1)});
    Bytes f = raf(j);
    Reader r(f, MM);
    EXPECT_EQ(r.str(0, 15), "FUJIFILMCCD-RAW");
    EXPECT_EQ(r.u16at(86), RAF_JPEG_OFFSET);
    EXPECT_EQ(Bytes(f.begin() + RAF_JPEG_OFFSET, f.end()), j);

    Bytes m = mrw({mrw_block("PRD", zeros(3)), mrw_block("TTW", text("MM"))});
    // The length 0x15 is 21: 8 + 3 bytes for PRD and 8 + 2 for TTW. The closing aa bb lies outside
    // it.
    EXPECT_EQ(to_hex(m), "00 4d 52 4d 00 00 00 15 00 50 52 44 00 00 00 03 00 00 00 00 54 54 57 00 00 00 02 4d 4d aa bb");

    Bytes c = crw(text("META"), text("TH"));
    Reader rc(c, II);
    EXPECT_EQ(rc.u32at(2), CRW_HEADER_LENGTH);
    EXPECT_EQ(rc.str(6, 8), "HEAPCCDR");
    uint32_t end = (uint32_t)c.size();
    // The file ends with two 10-byte directory entries and the directory's own offset, so end - 22
    // is the size of the first entry's data, the 2 bytes of "TH", and end - 18 its offset. Offsets
    // count from the end of the header.
    EXPECT_EQ(rc.u32at(end - 22), 2u);
    EXPECT_EQ(rc.str(CRW_HEADER_LENGTH + rc.u32at(end - 18), 2), "TH");
    // The last word is where the directory starts; META is stored right before it, so that offset
    // also marks where META ends.
    uint32_t ms = rc.u32at(end - 8), me = rc.u32at(end - 4);
    EXPECT_EQ(rc.str(CRW_HEADER_LENGTH + ms, me - ms), "META");

    Bytes tiff = Tiff(II).build();
    Bytes e = eps_dos("%!PS\n", tiff);
    Reader re(e, II);
    EXPECT_EQ(re.u32at(0), 0xC6D3D0C5u);
    EXPECT_EQ(re.str(re.u32at(4), re.u32at(8)), "%!PS\n");
    // The DOS header holds offset and length pairs: PostScript at 4 and 8, TIFF at 20 and 24.
    EXPECT_EQ(Bytes(e.begin() + re.u32at(20), e.begin() + re.u32at(20) + re.u32at(24)), tiff);

    // Five bytes at three a line give one full hex line and a short one; the number after
    // BeginPhotoshop counts bytes, not digits.
    Bytes p = epsf(hex("38 42 49 4D 0a"), 3);
    EXPECT_EQ(std::string(p.begin(), p.end()),
              "%!PS-Adobe-3.0 EPSF-3.0\n%%BoundingBox: 0 0 10 10\n%BeginPhotoshop: 5\n% 384249\n% 4D0A\n"
              "%EndPhotoshop\n%%EOF\n");
}

TEST(Blob, TempFiles) {
    std::string where;
    {
        // The inner scope ends the directory's life before the last check, which is why its path
        // is kept outside.
        TempDir d;
        where = d.path();
        std::string p = d.write("x.bin", hex("01 02"));
        EXPECT_EQ(read_file(p), hex("01 02"));
        EXPECT_EQ(d.file("y"), where + "/y");
    }
    // An unreadable file comes back as no bytes, so empty here stands for a file that is gone.
    EXPECT_TRUE(read_file(where + "/x.bin").empty());
}

}  // namespace
