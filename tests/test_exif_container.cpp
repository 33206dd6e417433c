// Containers: the TIFF header of each file type, the JPEG marker scan and the
// frame size.
#include "core/exif_container.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <string>

#include "blocks/iptc.h"
#include "blocks/xmp.h"
#include "core/exif_buf.h"
#include "core/exif_filetype.h"
#include "core/exif_record.h"
#include "support/blob.h"

using namespace pixlore;
using namespace blob;

namespace {

// A file in memory with the reader's first window over it, its type
// recognised as the read driver does.
struct Opened {
    // Held by value so that a file built in the constructor call itself, as eps_dos() is below,
    // lives as long as the handle over it.
    Bytes data;
    MFILE *f = nullptr;
    // 262144 bytes. Anything further into a file needs a refill, which the test with IFD0 at
    // 300000 relies on.
    uint8_t window[0x40000];
    BUF_CURSOR c;

    // The order matters: the window is filled before the cursor is set on it, and the type is
    // recognised through that cursor. The global record then gets type and name, since the
    // messages checked below name the file.
    explicit Opened(const Bytes &bytes, const char *name = "x.jpg") : data(bytes) {
        f = mfopen_memfile(data.data(), (int)data.size(), (int)data.size());
        buf_fill_window(f, 0, window, sizeof window);
        c.big_endian = 1;
        buf_init(&c, f, window, sizeof window, 0);
        c.file_type = exif_file_type(name, &c);
        exif_file_record.file_type = c.file_type;
        strcpy(exif_file_record.file_name, name);
        strcpy(exif_file_record.path, name);
    }
    ~Opened() { mfclose(f); }
    // A copy would close the same handle twice, and its cursor would still point into the window
    // of the other object.
    Opened(const Opened &) = delete;
    Opened &operator=(const Opened &) = delete;
};

// The smallest useful TIFF: a header and one IFD with one tag. The IFD follows the 8-byte header,
// which is why the tests expect 8 for IFD0.
Bytes small_tiff(bool order = II) {
    Tiff t(order);
    t.ifd({ascii(0x010F, "Canon")});
    return t.build();
}

class ExifContainer : public testing::Test {
  protected:
    // Runs once, before the first test of the suite. The global file record and the dataset list
    // are shared by the tests, so whatever a test relies on there has to be set or reset by the
    // test itself or the function it calls.
    static void SetUpTestSuite() {
        iptc_startup();
        xmp_startup();
    }
};

}  // namespace

TEST_F(ExifContainer, JpegExifAfterApp0) {
    Bytes file = jpeg({app0_jfif(), app1_exif(small_tiff())});
    Opened o(file);
    uint32_t ifd0 = 0;
    // An ASSERT, because the offsets checked afterwards mean nothing if no header was found.
    ASSERT_EQ(find_tiff_header(&o.c, &ifd0), 0);
    EXPECT_EQ(ifd0, 8u);
    // The window was refilled from the APP1 length field and the cursor kept
    // its JPEG type (the offset limit of a JPEG cursor depends on it).
    const int64_t app1_length_field = 2 + (int64_t)app0_jfif().size() + 2;
    // 2 bytes for the start of image, the APP0 segment, then 2 for the APP1 marker.
    EXPECT_EQ(o.c.file_offset, app1_length_field);
    EXPECT_EQ(o.c.file_type, FT_JPEG);
    // TIFF offset 0 lies behind the 2-byte length field and the 6 bytes of "Exif" with its two
    // NULs.
    EXPECT_EQ(buf_tiff_to_file_offset(&o.c, 0), app1_length_field + 2 + 6);
    // The cursor was opened with big_endian = 1, so the 0 comes from the "II" in the header.
    EXPECT_EQ(exif_file_record.big_endian, 0);
}

TEST_F(ExifContainer, JpegHeaderCases) {
    Bytes tiff_mm43 = text("MM") + be16(43) + be32(8);
    // Result 3 means that no usable header was found. The byte after "Exif" must be NUL, but the
    // one after that may be anything. A wrong magic number prints a message, a wrong byte order
    // does not, and both end as 3. Segments of length 0 must end the search instead of holding it
    // at the same place.
    struct Case {
        const char *what;
        Bytes file;
        int rc;
        const char *err;
    } cases[] = {
        {"first segment SOS", hex("FF D8 FF DA 00 02 00 00"), 3, ""},
        {"Exif NUL 0xFF", jpeg({segment(0xFFE1, text("Exif") + Bytes{0, 0xFF} + small_tiff(MM))}), 0, ""},
        {"no NUL after Exif", jpeg({segment(0xFFE1, text("Exif") + Bytes{1, 0} + small_tiff())}), 3, ""},
        {"MM with 43", jpeg({app1_exif(tiff_mm43)}), 3,
         "Error: file x.jpg -TIFF tag value 2b incorrect (expected 2a)\n"},
        {"byte order XY", jpeg({app1_exif(text("XY") + le16(42) + le32(8))}), 3, ""},
        {"APP1 of 6 bytes", jpeg({segment_len(0xFFE1, 6, text("Exif"))}), 3, ""},
        {"XMP APP1 before EXIF", jpeg({app1_xmp("<x/>"), app1_exif(small_tiff())}), 0, ""},
        {"file ends in a segment", hex("FF D8 FF E0 00 10 00"), 3, ""},
        {"length 0 segments", hex("FF D8 FF E0 00 00 FF E0 00 00"), 3, ""},
    };
    for (const Case &k : cases) {
        SCOPED_TRACE(k.what);
        // Opened before the capture starts, so the captured text comes from the search alone.
        Opened o(k.file);
        uint32_t ifd0 = 0;
        testing::internal::CaptureStderr();
        EXPECT_EQ(find_tiff_header(&o.c, &ifd0), k.rc);
        EXPECT_EQ(testing::internal::GetCapturedStderr(), k.err);
    }
}

TEST_F(ExifContainer, CheckTiffHeader) {
    // Called directly, the check tells its failures apart: 4 for the byte order, 7 for the magic
    // number. The JPEG search above turns both into 3.
    struct Case {
        Bytes header;
        int rc;
        uint8_t big_endian;
        uint32_t ifd0;
    } cases[] = {
        {text("II") + le16(42) + le32(8), 0, 0, 8},
        {text("MM") + be16(42) + be32(0x12345), 0, 1, 0x12345},
        {text("MX") + be16(42) + be32(8), 4, 0, 0},
        {text("MM") + be16(43) + be32(8), 7, 1, 0},
    };
    for (const Case &k : cases) {
        SCOPED_TRACE(to_hex(k.header));
        Bytes b = k.header;
        BUF_CURSOR c;
        // Starts at 1 so that the "MX" row shows the flag being put back to 0. In the row with 43
        // the order was already accepted before the magic number failed, so it stays 1.
        c.big_endian = 1;
        // No file stands behind this cursor; the 8 header bytes are all there is to read.
        buf_init(&c, nullptr, b.data(), (int64_t)b.size(), 0);
        uint32_t ifd0 = 0;
        testing::internal::CaptureStderr();
        EXPECT_EQ(check_tiff_header(&c, &ifd0), k.rc);
        testing::internal::GetCapturedStderr();
        EXPECT_EQ(c.big_endian, k.big_endian);
        // The record follows the cursor in the failing rows too.
        EXPECT_EQ(exif_file_record.big_endian, k.big_endian);
        // Stays at the 0 set above unless the whole header is accepted.
        EXPECT_EQ(ifd0, k.ifd0);
        EXPECT_EQ(c.tiff_base, 0);
    }
}

TEST_F(ExifContainer, TiffIfd0FarIntoTheFile) {
    Tiff t(II);
    // The header takes the first 8 bytes, so this gap puts IFD0 at exactly 300000, outside the
    // first window.
    t.gap = 300000 - 8;
    t.ifd({ascii(0x010F, "Far")});
    Bytes file = t.build();
    Opened o(file, "far.tif");
    ASSERT_EQ(o.c.file_type, FT_TIFF);
    uint32_t ifd0 = 0;
    ASSERT_EQ(find_tiff_header(&o.c, &ifd0), 0);
    EXPECT_EQ(ifd0, 300000u);
    EXPECT_EQ(o.c.file_offset, 300000);
    // The window now starts at IFD0 and the base turns TIFF offsets into positions in it: 300000 -
    // 300000 = 0. Offset 0 of the TIFF lies 300000 bytes before the window.
    EXPECT_EQ(o.c.tiff_base, -300000);
    EXPECT_EQ(buf_get2(&o.c), 1);  // the entry count of IFD0
    // An IFD0 offset past the end of a memory file cannot be reached.
    Bytes bad = text("II") + le16(42) + le32(0x7FFFFFF0);
    // Both header fields are valid here, so the search gets as far as moving to the IFD and fails
    // there, with 10 instead of 3.
    Opened b(bad, "bad.tif");
    testing::internal::CaptureStderr();
    EXPECT_EQ(find_tiff_header(&b.c, &ifd0), 10);
    testing::internal::GetCapturedStderr();
}

TEST_F(ExifContainer, OtherContainers) {
    Bytes exif_jpeg = jpeg({app1_exif(small_tiff(MM))});
    Tiff orf(II);
    orf.ifd({ascii(0x010F, "OLYMPUS")});
    Bytes orf_file = orf.build();
    // The byte order "II" stays; only the two bytes of the magic number change from 42 to "RO".
    // The search must accept that for this type.
    orf_file[2] = 'R';
    orf_file[3] = 'O';
    // RAF carries a whole JPEG and MRW a block named TTW with the TIFF inside; in both, IFD0 is
    // counted from the inner TIFF header, hence 8. The ARW row is a plain TIFF that its extension
    // alone makes an ARW. Without an inner TIFF the result is 3.
    struct Case {
        const char *what;
        const char *name;
        Bytes file;
        uint16_t type;
        int rc;
        uint32_t ifd0;
    } cases[] = {
        {"RAF", "a.raf", raf(exif_jpeg), FT_RAF, 0, 8},
        {"RAF without Exif", "a.raf", raf(jpeg({app0_jfif()})), FT_RAF, 3, 0},
        {"MRW", "a.mrw", mrw({mrw_block("PRD", zeros(8)), mrw_block("TTW", small_tiff(MM))}), FT_MRW, 0, 8},
        {"MRW without TTW", "a.mrw", mrw({mrw_block("PRD", zeros(8))}), FT_MRW, 3, 0},
        {"ORF", "a.orf", orf_file, FT_ORF, 0, 8},
        {"ARW by extension", "a.arw", small_tiff(MM), FT_ARW, 0, 8},
        {"CRW", "a.crw", crw(zeros(16)), FT_CRW, 3, 0},
        {"EPSF-3.0", "a.eps", epsf(zeros(4)), FT_EPSF, 3, 0},
    };
    for (const Case &k : cases) {
        SCOPED_TRACE(k.what);
        Opened o(k.file, k.name);
        // find_tiff_header() goes by the type in the cursor, so a wrong type would make the checks
        // below test another container.
        ASSERT_EQ(o.c.file_type, k.type);
        uint32_t ifd0 = 0;
        EXPECT_EQ(find_tiff_header(&o.c, &ifd0), k.rc);
        EXPECT_EQ(ifd0, k.ifd0);
    }
    // Set up by hand to give the cursor types that have no search at all. They return 49, which
    // keeps them apart from a container that was searched in vain.
    BUF_CURSOR c;
    uint8_t b[8] = {0};
    buf_init(&c, nullptr, b, 8, 0);
    uint32_t ifd0 = 0;
    c.file_type = FT_WAVE;
    EXPECT_EQ(find_tiff_header(&c, &ifd0), 49);
    c.file_type = FT_UNKNOWN;
    EXPECT_EQ(find_tiff_header(&c, &ifd0), 49);
}

TEST_F(ExifContainer, EpsDosPreview) {
    Bytes tiff = small_tiff(MM);
    // A preview beyond 64 KB is reached through the full 32-bit offset.
    Bytes file = eps_dos(std::string(70000, '%'), tiff);
    // The messages below put a preview behind two PostScript bytes at 32, so the header has 30
    // bytes and this preview starts at 70030. Its low 16 bits alone would lead to 4494, inside the
    // PostScript text.
    Opened o(file, "a.eps");
    ASSERT_EQ(o.c.file_type, FT_EPS_DOS);
    uint32_t ifd0 = 0;
    ASSERT_EQ(find_tiff_header(&o.c, &ifd0), 0);
    EXPECT_EQ(ifd0, 8u);
    EXPECT_EQ(o.c.file_offset, (int64_t)EPS_DOS_HEADER_LENGTH + 70000);
    // The window was refilled at the preview itself, so TIFF offsets count from its first byte.
    EXPECT_EQ(o.c.tiff_base, 0);
    EXPECT_EQ(o.c.big_endian, 1);

    // The codes 4 and 7 of check_tiff_header() come through unchanged here, unlike in a JPEG, and
    // share one message. A file without a preview is no error: 3 and no text.
    struct Case {
        const char *what;
        Bytes preview;
        int rc;
        const char *err;
    } cases[] = {
        {"bad byte order", text("XY") + le16(42) + le32(8), 4,
         "Error: File a.eps: its TIFF preview at offset 32 has no TIFF header\n"},
        {"bad magic", text("II") + le16(43) + le32(8), 7,
         "Error: File a.eps: its TIFF preview at offset 32 has no TIFF header\n"},
        {"no preview", Bytes{}, 3, ""},
    };
    for (const Case &k : cases) {
        SCOPED_TRACE(k.what);
        Opened e(eps_dos("%!", k.preview), "a.eps");
        testing::internal::CaptureStderr();
        EXPECT_EQ(find_tiff_header(&e.c, &ifd0), k.rc);
        EXPECT_EQ(testing::internal::GetCapturedStderr(), k.err);
    }
    // A preview offset beyond the end of a memory file cannot be reached.
    Bytes far = eps_dos("%!", tiff);
    // Bytes 20 to 23 hold the preview offset, lowest byte first. It was 32 and becomes 0x7F0000F0.
    far[20] = 0xF0;
    far[23] = 0x7F;
    Opened e(far, "a.eps");
    testing::internal::CaptureStderr();
    EXPECT_EQ(find_tiff_header(&e.c, &ifd0), 10);
    testing::internal::GetCapturedStderr();
}

TEST_F(ExifContainer, JpegExifSkipsSegmentsCheaply) {
    // Tens of thousands of tiny segments before the EXIF segment: each costs
    // a read of its marker and length, not a new window.
    std::vector<Bytes> segs(30000, segment(0xFFE0, Bytes{}));
    segs.push_back(app1_exif(small_tiff()));
    Bytes file = jpeg(segs);
    Opened o(file);
    // Taken after the file is opened, so building and recognising it does not count towards the
    // limit.
    auto t0 = std::chrono::steady_clock::now();
    uint32_t ifd0 = 0;
    EXPECT_EQ(find_tiff_header(&o.c, &ifd0), 0);
    double secs = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    EXPECT_LT(secs, 3.0);
    // Start of image, 30000 segments of 4 bytes (marker and length), then the APP1 marker: 120004.
    EXPECT_EQ(o.c.file_offset, 2 + 30000 * 4 + 2);
}

TEST_F(ExifContainer, MarkerScanPositions) {
    Bytes exif = app1_exif(small_tiff());
    Bytes xmp = app1_xmp("<x:xmpmeta xmlns:x='adobe:ns:meta/'/>");
    Bytes other_app1 = segment(0xFFE1, text("http://ns.example/other") + Bytes{0});
    Bytes ps = app13_photoshop(ps_resource(0x0404, iim(2, 120, text("c"))));
    Bytes file = jpeg({app0_jfif(), xmp, other_app1, exif, ps, ps, sof0(640, 480)});
    MFILE *f = mfopen_memfile(file.data(), (int)file.size(), (int)file.size());
    FILE_RECORD *rec = &exif_file_record;
    // Stale values, as a previous file would leave them in the record. The file has no audio, so
    // audio_length must be back at 0 after the scan.
    rec->exif_seg = {1, 1};
    rec->audio_length = 99;
    int32_t w = 0, h = 0;
    scan_jpeg_markers("", "x.jpg", f, &w, &h);
    mfclose(f);
    // Position of the current segment's marker. The record points 2 bytes further, at the length
    // field, and its length likewise leaves out the marker.
    uint32_t at = 2 + (uint32_t)app0_jfif().size();
    EXPECT_EQ(rec->xmp_seg.offset, at + 2);
    EXPECT_EQ(rec->xmp_seg.length, xmp.size() - 2);
    // Steps over the XMP segment and the APP1 of another kind, which was passed over without being
    // recorded.
    at += (uint32_t)(xmp.size() + other_app1.size());
    // An APP1 counts as the EXIF segment only when it begins with "Exif".
    EXPECT_EQ(rec->exif_seg.offset, at + 2);
    EXPECT_EQ(rec->exif_seg.length, exif.size() - 2);
    at += (uint32_t)exif.size();
    // The first of two APP13 segments is recorded.
    EXPECT_EQ(rec->app13_seg.offset, at + 2);
    EXPECT_EQ(rec->app13_seg.length, ps.size() - 2);
    // An offset of 0 means that the file has no such segment; a real one cannot start there, where
    // the start of image is.
    EXPECT_EQ(rec->fpxr_run.offset, 0u);
    EXPECT_EQ(rec->app5_seg.offset, 0u);
    EXPECT_EQ(rec->audio_length, 0u);
    EXPECT_EQ(w, 640);
    EXPECT_EQ(h, 480);
}

TEST_F(ExifContainer, FillBytesBeforeMarkers) {
    // 0xFF fill bytes after the start of image and between segments.
    Bytes exif = app1_exif(small_tiff());
    Bytes ps = app13_photoshop(ps_resource(0x0404, iim(2, 120, text("c"))));
    Bytes file = jpeg({hex("FF"), exif, hex("FF FF FF"), ps, hex("FF"), sof0(640, 480), hex("FF FF")});
    {
        Opened o(file);
        uint32_t ifd0 = 0;
        EXPECT_EQ(find_tiff_header(&o.c, &ifd0), 0);
        // One fill byte moves the APP1 marker from 2 to 3.
        EXPECT_EQ(o.c.file_offset, 3 + 2);  // the window starts at the EXIF segment's length
    }
    MFILE *f = mfopen_memfile(file.data(), (int)file.size(), (int)file.size());
    FILE_RECORD *rec = &exif_file_record;
    int32_t w = 0, h = 0;
    // Empties the dataset list, so that the count of 1 below comes from this scan.
    iptc_new_file("", "x.jpg");
    scan_jpeg_markers("", "x.jpg", f, &w, &h);
    EXPECT_EQ(rec->exif_seg.offset, 3u + 2);
    EXPECT_EQ(rec->exif_seg.length, exif.size() - 2);
    // Start of image and one fill byte, the EXIF segment, three more fill bytes, then the APP13
    // marker.
    EXPECT_EQ(rec->app13_seg.offset, 3 + exif.size() + 3 + 2);
    ASSERT_EQ(iptc_list.count, 1);
    EXPECT_EQ(w, 640);
    EXPECT_EQ(h, 480);
    // Cleared so that the size must be found again. jpeg_sof_size() gets the handle as the scan
    // left it and has to find its own way back to the start.
    w = h = 0;
    jpeg_sof_size(f, &w, &h);
    EXPECT_EQ(w, 640);
    EXPECT_EQ(h, 480);
    mfclose(f);
}

// The datasets of every Photoshop APP13 are kept, in file order; an APP13 of
// another kind leaves them alone.
TEST_F(ExifContainer, EveryPhotoshopApp13AddsItsDatasets) {
    Bytes first = app13_photoshop(ps_resource(0x0404, iim(2, 120, text("first"))));
    Bytes last = app13_photoshop(ps_resource(0x0404, iim(2, 120, text("last"))));
    Bytes adobe_cm = segment(0xFFED, text("Adobe_CM") + Bytes{0, 1, 2, 3});
    // The APP13 of another kind is placed after, before and on both sides of a Photoshop one, as
    // either order could lose the datasets.
    struct Case {
        std::vector<Bytes> segments;
        std::vector<std::string> captions;
    } cases[] = {{{first, last}, {"first", "last"}},
                 {{first, adobe_cm}, {"first"}},
                 {{adobe_cm, last, adobe_cm}, {"last"}}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.captions.back());
        Bytes file = jpeg(c.segments);
        MFILE *f = mfopen_memfile(file.data(), (int)file.size(), (int)file.size());
        int32_t w = 0, h = 0;
        // Needed for each file: the scan adds to the list, so captions of the previous case would
        // otherwise be counted again.
        iptc_new_file("", "x.jpg");
        scan_jpeg_markers("", "x.jpg", f, &w, &h);
        mfclose(f);
        std::vector<std::string> captions;
        // Read after the file was closed; the list does not depend on the open handle.
        for (int i = 0; i < iptc_list.count; i++) captions.push_back(iptc_list.datasets[i].value);
        EXPECT_EQ(captions, c.captions);
        EXPECT_EQ(iptc_read_result(), 0);
    }
}

TEST_F(ExifContainer, FlashPixRunAndAudio) {
    Bytes wav = wave(40);
    Bytes first = app2_fpxr(2, 3, 0, fpxr_propset() + wav);
    // Cut or padded to 102 bytes, the marker and a length of 100. The length field, high byte
    // first, is then rewritten to match.
    first.resize(100 + 2, 0);  // length field 100
    first[2] = 0;
    first[3] = 100;
    // 15 is the 2-byte length field and the 13-byte FlashPix header, so the length comes to 200
    // and the segment to 202 bytes.
    Bytes second = app2_fpxr(2, 3, 100, zeros(200 - 15));
    Bytes third = app2_fpxr(2, 3, 300, zeros(300 - 15));
    ASSERT_EQ(second.size(), 202u);
    ASSERT_EQ(third.size(), 302u);
    Bytes file = jpeg({app0_jfif(), first, second, third, sof0(8, 8)});
    MFILE *f = mfopen_memfile(file.data(), (int)file.size(), (int)file.size());
    int32_t w = 0, h = 0;
    scan_jpeg_markers("", "x.jpg", f, &w, &h);
    mfclose(f);
    const FILE_RECORD *rec = &exif_file_record;
    uint32_t at = 2 + (uint32_t)app0_jfif().size();
    EXPECT_EQ(rec->fpxr_run.offset, at + 2);
    // The run starts at the first length field, so the first marker is not part of it, while the
    // markers of the following segments are: 604 in all.
    EXPECT_EQ(rec->fpxr_run.length, 100u + 202u + 302u);
    // The stream's first piece holds Wave audio behind the 13-byte FlashPix
    // header and the 28-byte property-set header.
    EXPECT_EQ(rec->audio_offset, at + 4 + 13 + 28);
    // Just the audio bytes in this first piece: 57.
    EXPECT_EQ(rec->audio_length, 100u - 15 - 28);
    EXPECT_EQ(rec->audio_stream, 3u);
    // The marker of the second segment, where the stream goes on.
    EXPECT_EQ(rec->audio_next, at + 102);
}

TEST_F(ExifContainer, MarkerScanHostileLengths) {
    // Segment lengths below their headers: XMP APP1 of 29 and 30 bytes,
    // APP5 and APP13 of 0 and 1. Nothing is read from them or recorded.
    Bytes sig = text("http://ns.adobe.com/xap/1.0/") + Bytes{0};
    // The signature with its NUL has 29 bytes, so with the length field an XMP segment needs at
    // least 31. Lengths of 0 and 1 do not even cover the length field, and subtracting from them
    // without a check would wrap around.
    Bytes cases[] = {
        segment_len(0xFFE1, 29, Bytes(sig.begin(), sig.begin() + 27)),
        segment_len(0xFFE1, 30, Bytes(sig.begin(), sig.begin() + 28)),
        hex("FF E5 00 00"), hex("FF E5 00 01 00"), hex("FF ED 00 00"), hex("FF ED 00 01 00"),
    };
    for (const Bytes &seg : cases) {
        SCOPED_TRACE(to_hex(seg));
        Bytes file = hex("FF D8") + seg + sof0(3, 4) + hex("FF DA 00 02") + sig;
        MFILE *f = mfopen_memfile(file.data(), (int)file.size(), (int)file.size());
        int32_t w = 0, h = 0;
        scan_jpeg_markers("", "x.jpg", f, &w, &h);
        mfclose(f);
        const FILE_RECORD *rec = &exif_file_record;
        // The record still held the segments of earlier files, so the zeros also show that the
        // scan cleared it.
        EXPECT_EQ(rec->xmp_seg.offset, 0u);
        EXPECT_EQ(rec->exif_seg.offset, 0u);
        EXPECT_EQ(rec->app5_seg.offset, 0u);
        EXPECT_EQ(rec->app13_seg.offset, 0u);
    }
}

TEST_F(ExifContainer, FrameSize) {
    // A frame header holds the precision, then the height, then the width, so 00 20 00 30 is 48
    // wide and 32 high. Marker C4 lies among the SOF codes but holds Huffman tables and must be
    // passed over. A size of -1 stands for no frame found.
    struct Case {
        const char *what;
        Bytes file;
        int32_t w, h;
    } cases[] = {
        {"SOF0 after APP0", jpeg({app0_jfif(), sof0(1024, 768)}), 1024, 768},
        {"SOF2", jpeg({segment(0xFFC2, hex("08 00 20 00 30 03"))}), 0x30, 0x20},
        {"DHT is no frame", jpeg({segment(0xFFC4, hex("08 00 20 00 30 03"))}), -1, -1},
        {"SOS first", jpeg({}), -1, -1},
        {"file ends", hex("FF D8 FF E0 00 40 00 00"), -1, -1},
    };
    TempDir dir;
    for (const Case &k : cases) {
        SCOPED_TRACE(k.what);
        Bytes b = k.file;
        MFILE *f = mfopen_memfile(b.data(), (int)b.size(), (int)b.size());
        // Without a frame, jpeg_sof_size() leaves the caller's values alone, and the -1 shows it.
        int32_t w = -1, h = -1;
        jpeg_sof_size(f, &w, &h);
        mfclose(f);
        EXPECT_EQ(w, k.w);
        EXPECT_EQ(h, k.h);
        Bytes padded = k.file + zeros(64);  // open_image_file wants 50 bytes
        std::string path = dir.write("f.jpg", padded);
        get_image_size(path.c_str(), &w, &h);
        // get_image_size() differs here: it sets both values to 0 when there is no frame.
        EXPECT_EQ(w, k.w < 0 ? 0 : k.w);
        EXPECT_EQ(h, k.h < 0 ? 0 : k.h);
    }
    // Back to -1, so that the zeros for a file that is no JPEG must have been written by the call.
    int32_t w = -1, h = -1;
    std::string tif = dir.write("t.tif", small_tiff() + zeros(64));
    get_image_size(tif.c_str(), &w, &h);
    EXPECT_EQ(w, 0);
    EXPECT_EQ(h, 0);
    testing::internal::CaptureStderr();
    get_image_size(dir.file("missing.jpg").c_str(), &w, &h);
    std::string err = testing::internal::GetCapturedStderr();
    // Searched for instead of compared, so further text on stderr does not matter.
    EXPECT_NE(err.find("Error: Can't open file " + dir.file("missing.jpg") + " to determine image size.\n"),
              std::string::npos);
}
