// File and segment helpers: ordered reads and writes, positioned reads,
// copies, output files, the segment probes with hostile lengths, the MRW
// block walk and the file-system queries.
#include "core/exif_fileio.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <string>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <sys/xattr.h>
#include <unistd.h>

#include "core/exif_buf.h"
#include "core/exif_filetype.h"
#include "core/pixlore.h"
#include "support/blob.h"
#include "support/fixtures.h"

using namespace pixlore;
using blob::Bytes;
using fixtures::MemFile;
using fixtures::stderr_of;
using testing::MatchesRegex;

namespace {

Bytes counting(size_t n) {
    Bytes b(n);
    // The product alone repeats every 256 bytes. The added i / 251 shifts the pattern, so that a
    // copied chunk in the wrong place shows: index 0 holds 0, index 262144 holds 20.
    for (size_t i = 0; i < n; i++) b[i] = (uint8_t)(i * 7 + i / 251);
    return b;
}

TEST(FileIo, OrderedWrites) {
    struct Case {
        int be;
        const char *expect;
    } cases[] = {
        {1, "ff d8 12 34 56 78"},
        {0, "d8 ff 78 56 34 12"},
    };
    for (const Case &k : cases) {
        SCOPED_TRACE(k.be);
        MemFile m(Bytes{}, 6);
        EXPECT_EQ(mf_write_u16(m.f, 0xFFD8, k.be), 0);
        EXPECT_EQ(mf_write_u32(m.f, 0x12345678, k.be), 0);
        EXPECT_EQ(blob::to_hex(m.data()), k.expect);
        // The memory file is full: both writes are cut.
        EXPECT_EQ(stderr_of([&] { EXPECT_EQ(mf_write_u16(m.f, 1, k.be), EXIF_ERR_WRITE); }),
                  "Error: Data truncated in file write\n");
        EXPECT_EQ(stderr_of([&] { EXPECT_EQ(mf_write_u32(m.f, 1, k.be), EXIF_ERR_WRITE); }),
                  "Error: Data truncated if file write\n");
    }
}

TEST(FileIo, OrderedReads) {
    MemFile m(blob::hex("12 34 56 78 9a"));
    uint16_t v16 = 0;
    uint32_t v32 = 0;
    EXPECT_EQ(mf_read_u16(m.f, &v16, 1), 0);
    EXPECT_EQ(v16, 0x1234);
    // The positioned forms take the offset and the byte order before the value, unlike mf_read_u16
    // above, where the order comes last. Both are integers, so the compiler does not notice a
    // swap.
    EXPECT_EQ(mf_read_u16_at(m.f, 0, 0, &v16), 0);
    EXPECT_EQ(v16, 0x3412);
    EXPECT_EQ(mf_read_u32_at(m.f, 1, 1, &v32), 0);
    EXPECT_EQ(v32, 0x3456789Au);
    EXPECT_EQ(mf_read_u32_at(m.f, 1, 0, &v32), 0);
    EXPECT_EQ(v32, 0x9A785634u);
    // Short reads: 8 without a message; through the positioned forms 10.
    v32 = 7;
    EXPECT_EQ(stderr_of([&] {
                  EXPECT_EQ(mf_seek_set(m.f, 3), 0);
                  EXPECT_EQ(mf_read_u32(m.f, &v32, 1), EXIF_ERR_END_OF_BUFFER);
                  EXPECT_EQ(mf_read_u16_at(m.f, 4, 1, &v16), EXIF_ERR_SEEK);
              }),
              "");
    EXPECT_EQ(v32, 7u);
    EXPECT_EQ(mf_seek_set(m.f, -1), EXIF_ERR_SEEK);
    stderr_of([&] { EXPECT_EQ(mf_read_u32_at(m.f, 100, 1, &v32), EXIF_ERR_SEEK); });
}

TEST(FileIo, PositionedWrites) {
    MemFile m(blob::zeros(8));
    EXPECT_EQ(mf_write_u16_at(m.f, 2, 1, 0xABCD), 0);
    EXPECT_EQ(mf_write_u32_at(m.f, 4, 0, 0x01020304), 0);
    EXPECT_EQ(blob::to_hex(m.data()), "00 00 ab cd 04 03 02 01");
    // The write step fails: still 10, with the write's message.
    EXPECT_EQ(stderr_of([&] { EXPECT_EQ(mf_write_u32_at(m.f, 6, 1, 5), EXIF_ERR_SEEK); }),
              "Error: Data truncated if file write\n");
    EXPECT_EQ(mf_write_block_at(m.f, "m", "xy", 2, 0), 0);
    EXPECT_EQ(m.bytes[0], 'x');
    // mf_write_block_at tells the two failures apart: offset 50 in a file of 8 bytes is a seek
    // error, while three bytes at offset 6 reach the write and fail there. mf_write_u32_at above
    // gives the seek error for a failed write too.
    std::string err = stderr_of([&] { EXPECT_EQ(mf_write_block_at(m.f, "m", "xy", 2, 50), EXIF_ERR_SEEK); });
    EXPECT_THAT(err, testing::HasSubstr("Error: Seek failed for file write m: "));
    m.bytes[6] = 0x55;
    err = stderr_of([&] { EXPECT_EQ(mf_write_block_at(m.f, "m", "xyz", 3, 6), EXIF_ERR_WRITE); });
    EXPECT_THAT(err, testing::StartsWith("Error: Write failed for m at offset 6: "));
    EXPECT_EQ(m.bytes[6], 0x55);  // one item or nothing: not written in part
    err = stderr_of([&] { EXPECT_EQ(mf_write_block(m.f, "m", "abcdefghij", 10), EXIF_ERR_WRITE); });
    EXPECT_THAT(err, testing::StartsWith("Error: Write failed for m at offset: "));
    EXPECT_EQ(mf_write_block(m.f, "m", nullptr, 0), 0);
}

TEST(FileIo, ReadAt) {
    MemFile m(counting(10), 20);
    uint8_t buf[16];
    size_t got = 99;
    EXPECT_EQ(mf_read_at(m.f, 4, 2, buf, &got), 0);
    EXPECT_EQ(got, 4u);
    EXPECT_EQ(buf[0], m.bytes[2]);
    // Four of the eight bytes wanted exist from offset 6. The error comes with the count of bytes
    // read, so a caller can tell how long the tail was.
    EXPECT_EQ(mf_read_at(m.f, 8, 6, buf, &got), EXIF_ERR_END_OF_BUFFER);
    EXPECT_EQ(got, 4u);
    // At the end: nothing read, no error reported by the stream, no message.
    EXPECT_EQ(stderr_of([&] { EXPECT_EQ(mf_read_at(m.f, 4, 10, buf, &got), EXIF_ERR_END_OF_BUFFER); }), "");
    EXPECT_EQ(got, 0u);
    stderr_of([&] { EXPECT_EQ(mf_read_at(m.f, 4, 1000, buf, &got), EXIF_ERR_SEEK); });

    // A stream in error: 11 with the system's text.
    blob::TempDir dir;
    std::string p = dir.write("w.bin", counting(10));
    // Append mode opens for writing alone, so a read fails with a bad descriptor although the file
    // has ten bytes.
    MFILE *w = mfopen(p.c_str(), "ab");
    ASSERT_NE(w, nullptr);
    std::string err = stderr_of([&] { EXPECT_EQ(mf_read_at(w, 4, 0, buf, &got), EXIF_ERR_READ); });
    EXPECT_EQ(err, "Error: Can't read file: Bad file descriptor\n");
    close_file_checked(w);
}

TEST(FileIo, TellAndClose) {
    MemFile m(counting(10));
    ASSERT_EQ(mf_seek_set(m.f, 7), 0);
    EXPECT_EQ(mf_tell_checked(m.f), 7);
    EXPECT_EQ(close_file_checked(nullptr), 0);
}

TEST(FileIo, Copy) {
    // A count of 0 copies to the end of the source; a positive count must be met in full. Chunks
    // are 262144 bytes: for 600001 of 600000 bytes two chunks are written, then the last 75712
    // bytes fall one short of the 75713 wanted and are held back, which leaves 524288.
    struct Case {
        size_t source;   // bytes in the source
        size_t start;    // source position
        int64_t n;
        EXIF_ERROR result;
        size_t written;
    } cases[] = {
        {0, 0, 0, 0, 0},                       // empty source, to the end: nothing, success
        {100, 0, 0, 0, 100},
        {100, 40, 0, 0, 60},
        {100, 0, 100, 0, 100},
        {100, 0, 101, EXIF_ERR_END_OF_BUFFER, 0},   // the short last chunk is not written
        {600000, 0, 0, 0, 600000},             // three chunks
        {600000, 1, 524288, 0, 524288},        // exactly two chunks
        {600000, 0, 600001, EXIF_ERR_END_OF_BUFFER, 524288},
        {100, 0, -1, EXIF_ERR_END_OF_BUFFER, 0},
    };
    for (const Case &k : cases) {
        SCOPED_TRACE(testing::Message() << k.source << " from " << k.start << " n=" << k.n);
        MemFile src(counting(k.source));
        MemFile dst(Bytes{}, 700000);
        ASSERT_EQ(mf_seek_set(src.f, (int64_t)k.start), 0);
        EXPECT_EQ(mf_copy(src.f, dst.f, k.n), k.result);
        Bytes out = dst.data();
        ASSERT_EQ(out.size(), k.written);
        EXPECT_TRUE(std::equal(out.begin(), out.end(), src.bytes.begin() + k.start));
    }
}

TEST(FileIo, CopyFailures) {
    blob::TempDir dir;
    // To the end of a source that fails to read: a read error, not success.
    std::string p = dir.write("src.bin", counting(50));
    // Append mode again makes reads fail. A copy to the end takes a short read as the end of the
    // source, so it has to tell a stream error from that end, or this would pass as an empty file.
    MFILE *src = mfopen(p.c_str(), "ab");
    ASSERT_NE(src, nullptr);
    MemFile dst(Bytes{}, 100);
    std::string err = stderr_of([&] { EXPECT_EQ(mf_copy(src, dst.f, 0), EXIF_ERR_READ); });
    EXPECT_EQ(err, "Error: Can't read file: Bad file descriptor\n");
    close_file_checked(src);

    // A destination that cannot take the bytes.
    MemFile src2(counting(50));
    MemFile small(Bytes{}, 20);
    err = stderr_of([&] { EXPECT_EQ(mf_copy(src2.f, small.f, 50), EXIF_ERR_WRITE); });
    EXPECT_EQ(err, "Error: Data truncated in file write\n");
    EXPECT_EQ(small.data().size(), 20u);  // what was written stays
    MFILE *ro = mfopen(p.c_str(), "rb");
    ASSERT_NE(ro, nullptr);
    ASSERT_EQ(mf_seek_set(src2.f, 0), 0);
    err = stderr_of([&] { EXPECT_EQ(mf_copy(src2.f, ro, 10), EXIF_ERR_WRITE); });
    EXPECT_EQ(err, "Error: Can't write to file: Bad file descriptor\n");
    close_file_checked(ro);
}

TEST(FileIo, CopyRangeAndMarks) {
    MemFile src(counting(40));
    MemFile dst(blob::zeros(10), 64);
    EXPECT_EQ(mf_copy_range(src.f, 30, dst.f, 4, 5), 0);
    Bytes out = dst.data();
    EXPECT_TRUE(std::equal(out.begin() + 4, out.begin() + 9, src.bytes.begin() + 30));
    // Negative offsets: no seek, the current positions are used.
    ASSERT_EQ(mf_seek_set(src.f, 2), 0);
    // The source stands at 2 and the destination at 9, where the first copy ended after 4 + 5
    // bytes. The three bytes go to 9, 10 and 11 and make the file longer than its first ten bytes.
    EXPECT_EQ(mf_copy_range(src.f, -1, dst.f, -1, 3), 0);
    EXPECT_EQ(dst.bytes[9], src.bytes[2]);
    stderr_of([&] { EXPECT_EQ(mf_copy_range(src.f, 500, dst.f, 0, 3), EXIF_ERR_SEEK); });
    stderr_of([&] { EXPECT_EQ(mf_copy_range(src.f, 0, dst.f, 500, 3), EXIF_ERR_SEEK); });

    MemFile seg(Bytes{}, 16);
    // The mark goes high byte first to the destination's current position and the four bytes
    // follow it. No length field is added: a length has to come with the copied range.
    EXPECT_EQ(write_mark_and_copy(src.f, seg.f, 0xFFE1, 10, 4), 0);
    Bytes s = seg.data();
    ASSERT_EQ(s.size(), 6u);
    EXPECT_EQ(s[0], 0xFF);
    EXPECT_EQ(s[1], 0xE1);
    EXPECT_TRUE(std::equal(s.begin() + 2, s.end(), src.bytes.begin() + 10));
}

TEST(FileIo, SeekToFirstMark) {
    MemFile m(counting(10));
    // The fixture begins 00 07, not with a JPEG start mark: the function moves to offset 2 and
    // does not check what it steps over.
    EXPECT_EQ(seek_to_first_mark(m.f, FT_JPEG), 0);
    EXPECT_EQ(mftell(m.f), 2);
    MemFile tiny(Bytes{0xFF}, 1);
    stderr_of([&] { EXPECT_EQ(seek_to_first_mark(tiny.f, FT_JPEG), EXIF_ERR_SEEK); });
}

TEST(FileIoDeathTest, SeekToFirstMarkOtherTypeEndsTheProcess) {
    Bytes b = counting(10);
    EXPECT_EXIT(
        {
            MFILE *f = mfopen_memfile(b.data(), 10, 10);
            seek_to_first_mark(f, FT_TIFF);
        },
        testing::ExitedWithCode(255), "Internal Error: Unexpected file type 3 in seek_to_first_mark\n");
}

// ---------------------------------------------------------------------------
// Output files

TEST(FileIo, CreateOutputFile) {
    blob::TempDir dir;
    char name[512];
    snprintf(name, sizeof name, "%s", dir.file("new.jpg").c_str());
    MFILE *f = nullptr;
    ASSERT_EQ(create_output_file(name, sizeof name, FT_JPEG, &f), 0);
    ASSERT_NE(f, nullptr);
    // The JPEG start mark is already in the file when the stream is handed over, so the caller's
    // bytes follow it. The WAVE file below starts empty.
    EXPECT_EQ(mf_write_block(f, name, "abc", 3), 0);
    close_file_checked(f);
    EXPECT_EQ(blob::to_hex(blob::read_file(dir.file("new.jpg"))), "ff d8 61 62 63");
    EXPECT_EQ(std::string(name), dir.file("new.jpg"));

    snprintf(name, sizeof name, "%s", dir.file("a.wav").c_str());
    ASSERT_EQ(create_output_file(name, sizeof name, FT_WAVE, &f), 0);
    close_file_checked(f);
    EXPECT_EQ(blob::read_file(name).size(), 0u);
}

// A planted file or link is never truncated or followed: the name steps to
// its next numbered form.
TEST(FileIo, CreateOutputFileNeverReplaces) {
    blob::TempDir dir;
    std::string victim = dir.write("victim.txt", blob::text("keep me"));
    dir.write("out.jpg", blob::text("planted"));
    // Two sorts of link are planted: one to an existing file, which a plain open for writing would
    // truncate, and one to a name that does not exist, which it would create. Together with the
    // regular file they use up the plain name, (1) and (2).
    ASSERT_EQ(symlink(victim.c_str(), dir.file("out(1).jpg").c_str()), 0);
    ASSERT_EQ(symlink(dir.file("nowhere").c_str(), dir.file("out(2).jpg").c_str()), 0);
    char name[512];
    snprintf(name, sizeof name, "%s", dir.file("out.jpg").c_str());
    MFILE *f = nullptr;
    ASSERT_EQ(create_output_file(name, sizeof name, FT_JPEG, &f), 0);
    close_file_checked(f);
    EXPECT_EQ(std::string(name), dir.file("out(3).jpg"));
    EXPECT_EQ(blob::to_hex(blob::read_file(name)), "ff d8");
    EXPECT_EQ(blob::read_file(dir.file("out.jpg")), blob::text("planted"));
    EXPECT_EQ(blob::read_file(victim), blob::text("keep me"));
    EXPECT_FALSE(file_exists(dir.file("nowhere").c_str()));

    // The number goes before the last dot of the last path part. A dot that begins that part
    // starts no extension, and neither does one in a directory's name: sub.d/photo becomes
    // sub.d/photo(1), not sub(1).d/photo.
    struct Case {
        const char *name;
        const char *stepped;
    } cases[] = {
        {"noext", "noext(1)"},
        {".hidden", ".hidden(1)"},
        {"a.b.c", "a.b(1).c"},
        {"sub.d/photo", "sub.d/photo(1)"},
    };
    ASSERT_EQ(mkdir(dir.file("sub.d").c_str(), 0700), 0);
    for (const Case &k : cases) {
        SCOPED_TRACE(k.name);
        dir.write(k.name, blob::text("x"));
        snprintf(name, sizeof name, "%s", dir.file(k.name).c_str());
        ASSERT_EQ(create_output_file(name, sizeof name, FT_TIFF, &f), 0);
        close_file_checked(f);
        EXPECT_EQ(std::string(name), dir.file(k.stepped));
        EXPECT_EQ(blob::read_file(dir.file(k.name)), blob::text("x"));
    }
}

TEST(FileIo, CreateOutputFileFailures) {
    blob::TempDir dir;
    char name[512];
    MFILE *f = nullptr;
    // Every numbered name taken.
    dir.write("t.jpg", Bytes{1});
    for (int n = 1; n <= 99; n++) dir.write("t(" + std::to_string(n) + ").jpg", Bytes{1});
    snprintf(name, sizeof name, "%s", dir.file("t.jpg").c_str());
    std::string err = stderr_of([&] { EXPECT_EQ(create_output_file(name, sizeof name, FT_JPEG, &f), EXIF_ERR_OPEN_FILE); });
    EXPECT_EQ(err, "Error: Can't open file " + dir.file("t.jpg") + ": File exists\n");
    EXPECT_EQ(f, nullptr);
    // After the failed attempts the buffer holds the first name again, and the message names that
    // one too, not the last number tried.
    EXPECT_EQ(std::string(name), dir.file("t.jpg"));
    EXPECT_EQ(blob::read_file(dir.file("t(99).jpg")), Bytes{1});
    // The numbered form does not fit the name buffer.
    std::string tight = dir.file("t.jpg");
    std::vector<char> small(tight.begin(), tight.end());
    small.push_back('\0');
    small.push_back('\0');  // room for one more character, not for "(1)"
    // The form with (1) needs three more characters and the buffer has one to spare. The function
    // must measure before it writes; the name is then reported as taken, as in the case above.
    err = stderr_of([&] { EXPECT_EQ(create_output_file(small.data(), small.size(), FT_JPEG, &f), EXIF_ERR_OPEN_FILE); });
    EXPECT_EQ(err, "Error: Can't open file " + tight + ": File exists\n");
    // No such directory.
    snprintf(name, sizeof name, "%s", dir.file("none/x.jpg").c_str());
    err = stderr_of([&] { EXPECT_EQ(create_output_file(name, sizeof name, FT_JPEG, &f), EXIF_ERR_OPEN_FILE); });
    EXPECT_EQ(err, "Error: Can't open file " + dir.file("none/x.jpg") + ": No such file or directory\n");
}

// ---------------------------------------------------------------------------
// Segment probes

// An APP1 segment at offset 2 of a small file: marker, length, data.
struct SegmentFile {
    // The marker is at offset 2, the length at 4 and the data at 6. The length is stored as given
    // and need not match the data, which lets a case claim more or less than the file holds.
    MemFile m;
    SegmentFile(uint16_t marker, uint16_t length, const Bytes &data)
        : m(blob::hex("FF D8") + blob::segment_len(marker, length, data)) {}
};

TEST(SegmentProbe, Xmp) {
    const Bytes sig = blob::textz("http://ns.adobe.com/xap/1.0/");
    ASSERT_EQ(sig.size(), 29u);
    struct Case {
        uint16_t length;
        Bytes data;
        int xmp;
    } cases[] = {
        {28, sig, 0},                      // too short, whatever it holds
        {29, sig, 0},
        {30, sig, 0},                      // signature, but no room for it behind the length
        {31, sig, 1},
        {200, sig + blob::text("<x:xmpmeta/>"), 1},
        {200, blob::text("http://ns.adobe.com/xap/1.0/X"), 0},   // no NUL
        {200, blob::text("Exif") + blob::zeros(30), 0},
        {200, blob::text("http://ns.adobe.com/xap/1.0"), 0},     // the file ends first
        {0xFFFF, sig, 1},
        {0, sig, 0},
    };
    // The length value counts its own two bytes, so 31 is the smallest that leaves room for the 29
    // bytes of signature. A larger claim, such as 0xFFFF, is accepted although the file is
    // shorter, as long as the signature itself can be read.
    for (const Case &k : cases) {
        SCOPED_TRACE(testing::Message() << k.length << " " << blob::to_hex(Bytes(k.data.begin(), k.data.begin() + 4)));
        SegmentFile s(0xFFE1, k.length, k.data);
        uint32_t h = 0;
        EXPECT_EQ(is_xmp_segment(s.m.f, 2, k.length, &h), k.xmp);
        // The header length is set for a negative answer too, so a value of 29 says nothing about
        // whether the segment matched.
        EXPECT_EQ(h, 29u);
    }
    SegmentFile s(0xFFE1, 100, sig);
    uint32_t h = 0;
    std::string err = stderr_of([&] { EXPECT_EQ(is_xmp_segment(s.m.f, 1000, 100, &h), 0); });
    EXPECT_THAT(err, testing::EndsWith(
                         "Error: Can't seek to XMP block file offset: Seek failed while searching for EXIF Marker\n"));
}

TEST(SegmentProbe, FlashPix) {
    const Bytes audio = blob::wave(20);
    // The FPXR header takes 13 bytes and the length value counts its own two. In a later segment
    // of length 60 the data is 60 - 2 - 13 = 45 bytes. A first segment has stream offset 0 and 28
    // more bytes of property set, so for length 100 the data starts at 41 and has 100 - 2 - 41 =
    // 57 bytes.
    struct Case {
        const char *what;
        uint16_t length;      // the segment's length value
        Bytes data;           // the segment's data as stored (may be shorter than length says)
        int32_t result;
        int64_t data_offset;  // from the first byte after the length field
        uint32_t stream_offset, data_length;
    } cases[] = {
        {"too short for the header", 12, blob::textz("FPXR") + blob::hex("00 02 00 01 00 00 00 00"), -1, 0, 0, 0},
        {"13: header but no room", 13, blob::textz("FPXR") + blob::hex("00 02 00 01 00 00 00 05"), -1, 0, 0, 0},
        {"14: header but no room", 14, blob::textz("FPXR") + blob::hex("00 02 00 01 00 00 00 05"), -1, 0, 0, 0},
        {"15: an empty later segment", 15, blob::textz("FPXR") + blob::hex("00 02 00 03 00 00 00 05"), 3, 13, 5, 0},
        {"not FPXR", 60, blob::textz("FPXQ") + blob::zeros(50), -1, 0, 0, 0},
        {"version 1", 60, blob::textz("FPXR") + blob::hex("01 02 00 01 00 00 00 00") + blob::zeros(40), -1, 0, 0, 0},
        {"contents list", 60, blob::textz("FPXR") + blob::hex("00 01 00 01 00 00 00 00") + blob::zeros(40), -2, 0, 0, 0},
        {"later segment", 60, blob::textz("FPXR") + blob::hex("00 02 00 07 00 00 01 00") + blob::zeros(45), 7, 13, 256, 45},
        {"first segment", 100, blob::textz("FPXR") + blob::hex("00 02 00 02 00 00 00 00") + blob::fpxr_propset() + audio, 2, 41, 0, 57},
        {"first segment, 42", 42, blob::textz("FPXR") + blob::hex("00 02 00 02 00 00 00 00") + blob::fpxr_propset(), 2, 0, 0, 0},
        {"first segment, 43", 43, blob::textz("FPXR") + blob::hex("00 02 00 02 00 00 00 00") + blob::fpxr_propset(), 2, 41, 0, 0},
        {"bad byte-order mark", 100, blob::textz("FPXR") + blob::hex("00 02 00 02 00 00 00 00") + blob::fpxr_propset(1, 0xFEFF) + audio, 2, 0, 0, 0},
        {"bad format", 100, blob::textz("FPXR") + blob::hex("00 02 00 02 00 00 00 00") + blob::fpxr_propset(1, 0xFFFE, 1) + audio, 2, 0, 0, 0},
        {"no sections", 100, blob::textz("FPXR") + blob::hex("00 02 00 02 00 00 00 00") + blob::fpxr_propset(0) + audio, 2, 0, 0, 0},
        {"header cut by the file", 100, blob::textz("FPXR") + blob::hex("00 02 00 02 00 00 00 00") + blob::hex("FE FF"), 2, 0, 0, 0},
        {"file ends in the FPXR header", 100, blob::textz("FPXR") + blob::hex("00 02"), -1, 0, 0, 0},
    };
    for (const Case &k : cases) {
        SCOPED_TRACE(k.what);
        SegmentFile s(0xFFE2, k.length, k.data);
        // The function takes no offset: it starts from the stream's position, which the caller has
        // to set past the marker and the length.
        ASSERT_EQ(mf_seek_set(s.m.f, 6), 0);  // first byte after the length field
        // These are values that no case expects, so that a path which leaves an output unset is
        // found. The cases with a negative result expect 0 in all three.
        int64_t off = -5;
        uint32_t soff = 99, len = 99;
        EXPECT_EQ(fpxr_segment_info(s.m.f, k.length, &off, &soff, &len), k.result);
        // The table counts from the position set above while the function returns an offset in the
        // file: 13 becomes 19. A 0 stays 0 and means that no data was found, even when the result
        // is a valid index, as for the first segment of length 42.
        EXPECT_EQ(off, k.data_offset ? 6 + k.data_offset : 0);
        EXPECT_EQ(soff, k.stream_offset);
        EXPECT_EQ(len, k.data_length);
    }
}

TEST(SegmentProbe, Wave) {
    const Bytes w = blob::wave(4);
    struct Case {
        Bytes data;
        uint32_t length;
        int wave;
    } cases[] = {
        {w, (uint32_t)w.size(), 1},
        {w, 12, 1},
        {w, 11, 0},
        {blob::text("RIFF") + blob::le32(4) + blob::text("AVI "), 12, 0},
        {blob::text("RIFX") + blob::le32(4) + blob::text("WAVE"), 12, 0},
        {blob::text("RIFF") + blob::le32(4) + blob::text("WAV"), 12, 0},  // the file ends first
    };
    // A RIFF header is 12 bytes, the RIFF mark, a size and the WAVE mark, so length 12 is accepted
    // and 11 is not although the bytes are the same.
    for (size_t i = 0; i < sizeof cases / sizeof cases[0]; i++) {
        SCOPED_TRACE(i);
        MemFile m(blob::zeros(3) + cases[i].data);
        EXPECT_EQ(is_wave_segment(m.f, 3, cases[i].length), cases[i].wave);
    }
    MemFile m(w);
    std::string err = stderr_of([&] { EXPECT_EQ(is_wave_segment(m.f, 5000, 12), 0); });
    EXPECT_THAT(err, testing::EndsWith(
                         "Error: Can't seek to audio file offset: Seek failed while searching for EXIF Marker\n"));
}

// ---------------------------------------------------------------------------
// MRW blocks

// Runs the block walk over the first window bytes of file.
EXIF_ERROR walk_mrw(const Bytes &file, int64_t window, int64_t *offset, uint32_t *length,
                    uint8_t order = 0) {
    Bytes w = file;
    w.resize((size_t)window, 0);  // a window longer than the file is zero-filled
    BUF_CURSOR c;
    buf_init(&c, nullptr, w.data(), window, 0);
    // The lengths in an MRW file are stored high byte first whatever is set here, so the walk has
    // to read them in that order for itself and leave the cursor's setting as it was.
    c.big_endian = order;
    EXIF_ERROR r = mrw_find_block(&c, offset, length);
    EXPECT_EQ(c.big_endian, order);  // the caller's byte order is kept
    return r;
}

TEST(Mrw, FindsTiffBlock) {
    Bytes tiff = blob::hex("4D 4D 00 2A 00 00 00 08 00 00 00 00 00 00");
    Bytes file = blob::mrw({blob::mrw_block("PRD", blob::zeros(24)), blob::mrw_block("WBG", blob::zeros(4)),
                            blob::mrw_block("TTW", tiff), blob::mrw_block("RIF", blob::zeros(8))});
    int64_t off = 0;
    uint32_t len = 0;
    EXPECT_EQ(walk_mrw(file, 2048, &off, &len), 0);
    // The file header takes 8 bytes, then come 8 + 24 for PRD and 8 + 4 for WBG. The last 8 are
    // the TTW block's own header, so the offset of 60 points at the TIFF data.
    EXPECT_EQ(off, 8 + 32 + 12 + 8);
    EXPECT_EQ(len, tiff.size());
    EXPECT_EQ(Bytes(file.begin() + off, file.begin() + off + len), tiff);
    // The first block.
    file = blob::mrw({blob::mrw_block("TTW", tiff)});
    EXPECT_EQ(walk_mrw(file, 2048, &off, &len, 1), 0);
    EXPECT_EQ(off, 16);
}

// Hostile block lengths: the walk ends at once, whatever the lengths say.
TEST(Mrw, HostileLengthsEnd) {
    // In the wrapping case a block at 8 with length 0xFFFFFFF8 puts the next one at 16 +
    // 0xFFFFFFF8, which is 8 again in 32 bits, and the walk would circle for ever. With zero
    // lengths it still moves on by the 8 header bytes at a time, so the window's end stops it.
    struct Case {
        const char *what;
        Bytes file;
        int64_t window;
    } cases[] = {
        {"no TTW block", blob::mrw({blob::mrw_block("PRD", blob::zeros(24)), blob::mrw_block("WBG", blob::zeros(4))}), 2048},
        {"empty block area", blob::mrw({}), 2048},
        {"window shorter than the header", blob::hex("00 4D 52 4D 00"), 5},
        {"area length 0xFFFFFFFF, block length near 4 GB",
         blob::hex("00 4D 52 4D FF FF FF FF 00 50 52 44 FF FF FF F0") + blob::zeros(64), 2048},
        {"area length 0xFFFFFFFF, zero lengths (zero-filled window)", blob::hex("00 4D 52 4D FF FF FF FF"), 0x40000},
        {"area length 0xFFFFFFFF, lengths that would wrap in 32 bits",
         blob::hex("00 4D 52 4D FF FF FF FF 00 50 52 44 FF FF FF F8 00 54 54 57 00 00 00 04"), 2048},
        {"block beyond the window",
         blob::hex("00 4D 52 4D 00 01 00 00 00 50 52 44 00 00 10 00") + blob::zeros(0x1000) +
             blob::mrw_block("TTW", blob::zeros(8)),
         2048},
        {"TTW after the area's end", blob::hex("00 4D 52 4D 00 00 00 08 00 50 52 44 00 00 00 00 00 54 54 57 00 00 00 04"), 2048},
    };
    // In the last case the area of 8 bytes ends at 16, just where the TTW block begins, so that
    // block does not count. In the one before, the block exists at 4112 but the window ends at
    // 2048.
    for (const Case &k : cases) {
        SCOPED_TRACE(k.what);
        // The two start values must survive: the walk stores an offset and a length when it finds
        // a block and leaves them alone otherwise.
        int64_t off = -1;
        uint32_t len = 7;
        std::string err = stderr_of([&] { EXPECT_EQ(walk_mrw(k.file, k.window, &off, &len), EXIF_ERR_NO_EXIF); });
        EXPECT_EQ(off, -1);
        EXPECT_EQ(len, 7u);
    }
}

// ---------------------------------------------------------------------------
// File-system queries

TEST(FileSystem, SizeAndExistence) {
    blob::TempDir dir;
    std::string p = dir.write("f.bin", blob::zeros(1234));
    EXPECT_EQ(get_file_size(p.c_str()), 1234u);
    EXPECT_EQ(get_file_size(dir.file("missing").c_str()), 0u);
    EXPECT_EQ(file_exists(p.c_str()), 1);
    EXPECT_EQ(file_exists(dir.file("missing").c_str()), 0);
    // A regular file has nothing below it, so this name cannot exist and the answer is a plain no.
    // The overlong name and the link loop further down are different: they leave the question
    // open, and the answer is then yes, which keeps a caller from taking the name as free.
    EXPECT_EQ(file_exists((p + "/below").c_str()), 0);
    ASSERT_EQ(symlink(dir.file("nowhere").c_str(), dir.file("dangling").c_str()), 0);
    EXPECT_EQ(file_exists(dir.file("dangling").c_str()), 1);  // the name is taken
    // A status that fails for another reason: the name may exist.
    std::string too_long = dir.path() + "/" + std::string(5000, 'a');
    EXPECT_EQ(file_exists(too_long.c_str()), 1);
    // The links point at each other, so resolving loop1/x does not end and the system gives up
    // with an error that is not about a missing name.
    ASSERT_EQ(symlink("loop2", dir.file("loop1").c_str()), 0);
    ASSERT_EQ(symlink("loop1", dir.file("loop2").c_str()), 0);
    EXPECT_EQ(file_exists(dir.file("loop1/x").c_str()), 1);
}

TEST(FileSystem, PathType) {
    blob::TempDir dir;
    std::string file = dir.write("f.jpg", Bytes{1});
    std::string fifo = dir.file("fifo");
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    ASSERT_EQ(symlink(file.c_str(), dir.file("link").c_str()), 0);
    struct Case {
        std::string path;
        int type;
        std::string message;
    } cases[] = {
        {".", PATH_DOT, ""},
        {"..", PATH_DOTDOT, ""},
        {dir.path(), PATH_DIRECTORY, ""},
        {file, PATH_FILE, ""},
        {dir.file("link"), PATH_FILE, ""},
        {fifo, PATH_OTHER, "Warning: " + fifo + " is not a regular file or directory; skipped.\n"},
        {"/dev/null", PATH_OTHER, "Warning: /dev/null is not a regular file or directory; skipped.\n"},
        {dir.file("missing"), PATH_ERROR,
         "Error: file " + dir.file("missing") + ": can't determine file type: No such file or directory\n"},
    };
    for (const Case &k : cases) {
        SCOPED_TRACE(k.path);
        std::string err = stderr_of([&] { EXPECT_EQ(get_path_type(k.path.c_str()), k.type); });
        EXPECT_EQ(err, k.message);
    }
    // "." and ".." are answered without the file system, wherever we are.
    exif_settings->no_warnings = 1;
    EXPECT_EQ(stderr_of([&] { EXPECT_EQ(get_path_type(fifo.c_str()), PATH_OTHER); }), "");
    exif_settings->no_warnings = 0;
}

TEST(FileSystem, StdoutIsConsole) {
    // Text still in the buffer is written while descriptor 1 is the real output, or it would end
    // up in /dev/null.
    fflush(stdout);
    int saved = dup(1);
    ASSERT_GE(saved, 0);
    int devnull = open("/dev/null", O_WRONLY);
    ASSERT_GE(devnull, 0);
    dup2(devnull, 1);
    int on_null = stdout_is_console();  // a character device, but no terminal
    // O_NOCTTY keeps the new terminal from becoming the controlling one of the test process.
    // grantpt and unlockpt must both succeed before the other side is opened.
    int pty = posix_openpt(O_RDWR | O_NOCTTY);
    int on_tty = -1;
    if (pty >= 0 && grantpt(pty) == 0 && unlockpt(pty) == 0) {
        int tty = open(ptsname(pty), O_RDWR | O_NOCTTY);
        if (tty >= 0) {
            dup2(tty, 1);
            on_tty = stdout_is_console();
            close(tty);
        }
    }
    // The real output is put back before the results are checked, so that failure messages reach
    // it. In the terminal case this also drops descriptor 1's hold on the terminal, which
    // outlasted close(tty).
    dup2(saved, 1);
    close(saved);
    close(devnull);
    if (pty >= 0) close(pty);
    EXPECT_EQ(on_null, 0);
    if (on_tty >= 0) {
        EXPECT_EQ(on_tty, 1);
    }
}

TEST(FileSystem, CurrentDir) {
    char buf[4096];
    ASSERT_NE(get_current_dir(buf, sizeof buf), nullptr);
    char expect[4096];
    ASSERT_NE(getcwd(expect, sizeof expect), nullptr);
    EXPECT_STREQ(buf, expect);
    // Two bytes hold a slash and the NUL, so the test relies on a working directory other than the
    // root.
    char tiny[2];
    std::string err = stderr_of([&] { EXPECT_EQ(get_current_dir(tiny, sizeof tiny), nullptr); });
    EXPECT_EQ(err, "Error: Current directory name does not fit in 2 bytes\n");
}

TEST(FileSystem, Status) {
    blob::TempDir dir;
    std::string p = dir.write("s.bin", blob::zeros(77));
    MFILE *f = mfopen(p.c_str(), "rb");
    ASSERT_NE(f, nullptr);
    FILE_STATUS st;
    ASSERT_EQ(mf_get_status(f, &st), 0);
    struct stat s;
    ASSERT_EQ(stat(p.c_str(), &s), 0);
    EXPECT_EQ(st.size, 77u);
    EXPECT_EQ(st.mod_time, s.st_mtime);
    EXPECT_GT(st.create_time, 0);
    EXPECT_LE(st.create_time, st.mod_time);
    close_file_checked(f);
    MemFile m(blob::zeros(4));
    EXPECT_EQ(mf_get_status(m.f, &st), -1);
}

}  // namespace

// The real Minolta file, and the block walk over every corpus file's first
// window: it ends, and finds a block only inside the window.
TEST(MrwCorpus, WalkEndsOnAnyBytes) {
    std::string root = PIXLORE_CORPUS_DIR;
    if (access((root + "/cameras").c_str(), R_OK) != 0) GTEST_SKIP() << "no corpus at " << root;
    Bytes mrw = blob::read_file(root + "/cameras/Minolta.mrw");
    int64_t off = 0;
    uint32_t len = 0;
    ASSERT_EQ(walk_mrw(mrw, 2048, &off, &len), 0);
    EXPECT_EQ(off, 0x30);
    // 0x30 + 0x884 is 2228, which is more than the window of 2048: a block is found by its header
    // and may run on past the window, so a caller cannot take its data as loaded.
    EXPECT_EQ(len, 0x884u);
    EXPECT_EQ(blob::to_hex(Bytes(mrw.begin() + off, mrw.begin() + off + 4)), "4d 4d 00 2a");
    for (const char *sub : {"/cameras", "/hostile"}) {
        for (const auto &entry : std::filesystem::directory_iterator(root + sub)) {
            if (!entry.is_regular_file()) continue;
            SCOPED_TRACE(entry.path().string());
            Bytes b = blob::read_file(entry.path().string());
            // The signature is planted so that the walk goes on into the file's own bytes, which
            // then serve as block names and lengths. Files under four bytes are left as they are.
            if (b.size() >= 4) b[0] = 0, b[1] = 'M', b[2] = 'R', b[3] = 'M';  // walk it as MRW
            for (int64_t window : {(int64_t)64, (int64_t)2048, BUF_WINDOW_SIZE}) {
                int64_t o = -1;
                uint32_t l = 0;
                if (walk_mrw(b, window, &o, &l) == 0) {
                    // 16 is the first possible place for block data, after 8 bytes of file header
                    // and 8 of block header. Just the start is held to the window, not the length.
                    EXPECT_GE(o, 16);
                    EXPECT_LE(o, window);
                }
            }
        }
    }
}

namespace {

// A child process that holds path locked until it is told (one byte on its
// pipe) to put the file other in path's place and end.
struct Holder {
    pid_t pid = -1;
    int tell = -1;
    Holder(const std::string &path, const std::string &other) {
        int ready[2], go[2];
        if (pipe(ready) != 0 || pipe(go) != 0) return;
        fflush(nullptr);
        pid = fork();
        if (pid == 0) {
            char c = 0;
            int fd = open(path.c_str(), O_RDONLY);
            if (fd < 0 || flock(fd, LOCK_EX) != 0 || write(ready[1], "r", 1) != 1 || read(go[0], &c, 1) != 1)
                _exit(1);
            // The rename happens while the lock is still held; the lock goes when the child ends.
            // A waiter can thus get the lock on a file that path no longer names, which is the
            // situation the test below needs.
            if (!other.empty()) rename(other.c_str(), path.c_str());
            _exit(0);
        }
        char c = 0;
        if (read(ready[0], &c, 1) != 1) pid = -1;
        tell = go[1];
        close(ready[0]);
        close(ready[1]);
        close(go[0]);
    }
    void release() {
        if (write(tell, "g", 1) != 1) return;
    }
    // The child ends after the byte from release(), so release() has to be called before the
    // object goes out of scope, or the wait has nothing to end it.
    ~Holder() {
        if (pid > 0) waitpid(pid, nullptr, 0);
        close(tell);
    }
};

ino_t inode_of_fd(int fd) {
    struct stat st;
    return fstat(fd, &st) == 0 ? st.st_ino : 0;
}

}  // namespace

// Another holder of the lock makes the edit wait (at most the wait given);
// when it replaced the name meanwhile, the file the name holds then is held.
TEST(HeldFile, LockQueuesAndFollowsTheName) {
    fixtures::SettingsGuard settings;
    exif_settings->no_errors = 0;
    blob::TempDir d;
    std::string path = d.write("p.jpg", counting(100)), other = d.write("other", counting(50));
    // The status is taken now because the child later renames the file away from this name. A
    // rename keeps the inode number, so it identifies the replacement under the new name.
    struct stat replacement;
    ASSERT_EQ(stat(other.c_str(), &replacement), 0);
    {
        Holder h(path, other);
        ASSERT_GT(h.pid, 0);
        EXPECT_EQ(stderr_of([&] { EXPECT_EQ(exif_hold_file(path.c_str(), 0), HOLD_BUSY); }),
                  "Error: File " + path + " is locked by another program. File not changed.\n");
        EXPECT_EQ(exif_held_fd(), -1);
        h.release();
        // The child may rename before or during this call. Either way the lock must end up on the
        // file that path names now: one taken on the old file would guard bytes that are no longer
        // reached by this name.
        EXPECT_EQ(stderr_of([&] { EXPECT_EQ(exif_hold_file(path.c_str(), 10000), HOLD_TAKEN); }), "");
    }
    EXPECT_TRUE(exif_holds_file(path.c_str()));
    EXPECT_FALSE(exif_holds_file(other.c_str()));
    EXPECT_EQ(inode_of_fd(exif_held_fd()), replacement.st_ino);
    // Held, it is ours: another process is refused.
    pid_t pid = fork();
    if (pid == 0) {
        // A flock lock belongs to an open file, not to a process, so the child must open the path
        // again; the descriptor it inherited shares the parent's lock and would not be refused.
        int fd = open(path.c_str(), O_RDONLY);
        _exit(fd >= 0 && flock(fd, LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK ? 0 : 1);
    }
    int status = -1;
    waitpid(pid, &status, 0);
    EXPECT_EQ(status, 0);
    exif_release_held_file();
    EXPECT_EQ(exif_held_fd(), -1);
    EXPECT_FALSE(exif_holds_file(path.c_str()));
}

// What is no regular file, or cannot be opened, is not held, silently: the
// reader says what is wrong with it. A FIFO does not stop the run.
TEST(HeldFile, NothingHeldForWhatCannotBeOpened) {
    fixtures::SettingsGuard settings;
    exif_settings->no_errors = 0;
    blob::TempDir d;
    ASSERT_EQ(mkfifo(d.file("fifo").c_str(), 0600), 0);
    ASSERT_EQ(mkdir(d.file("dir").c_str(), 0700), 0);
    // A blocking open of a FIFO for reading waits for a writer, and there is none here, so that
    // the call returns at all is part of what is tested.
    for (const char *name : {"missing", "fifo", "dir"}) {
        SCOPED_TRACE(name);
        EXPECT_EQ(stderr_of([&] { EXPECT_EQ(exif_hold_file(d.file(name).c_str(), 0), HOLD_NOT_OPENED); }), "");
        EXPECT_EQ(exif_held_fd(), -1);
        EXPECT_EQ(exif_check_held_file(d.file(name).c_str()), EXIF_OK);  // nothing to compare with
    }
}

// The new file takes the original's permission bits without setuid and
// setgid, its extended attributes, but not its file capabilities.
TEST(FileAttributes, CarriedWithoutPrivileges) {
    blob::TempDir d;
    std::string from = d.write("from", counting(10)), to = d.write("to", counting(10));
    // 06754 is setuid and setgid on top of 0754. The target starts at 0600, so the bits it has
    // later must come from the source.
    ASSERT_EQ(chmod(from.c_str(), 06754), 0);
    ASSERT_EQ(chmod(to.c_str(), 0600), 0);
    // Not every file system takes user attributes, and setting capabilities needs privileges. What
    // could not be set is not checked at the end.
    bool user_attrs = setxattr(from.c_str(), "user.a", "1", 1, 0) == 0;
    // A version-2 capability set (CAP_NET_RAW permitted), settable by root.
    const uint8_t caps[20] = {0x00, 0x00, 0x00, 0x02, 0x00, 0x20, 0x00, 0x00};
    bool capabilities = setxattr(from.c_str(), "security.capability", caps, sizeof caps, 0) == 0;
    int f = open(from.c_str(), O_RDONLY), t = open(to.c_str(), O_RDWR);
    ASSERT_TRUE(f >= 0 && t >= 0);
    EXPECT_EQ(mf_copy_file_attributes(f, t, "from"), 0);
    close(f);
    close(t);
    struct stat st;
    ASSERT_EQ(stat(to.c_str(), &st), 0);
    // The mask of 07777 keeps the setuid and setgid bits in the comparison; with 0777 a copied
    // 06000 would go unseen.
    EXPECT_EQ(st.st_mode & 07777, 0754u);
    char b[8];
    if (user_attrs) {
        EXPECT_EQ(getxattr(to.c_str(), "user.a", b, sizeof b), 1);
    }
    if (capabilities) {
        EXPECT_LT(getxattr(to.c_str(), "security.capability", b, sizeof b), 0);
    }
}
