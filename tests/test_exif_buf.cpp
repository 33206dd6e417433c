// Buffer cursor: byte order, overruns and their markers, skips, writers,
// TIFF offsets, refills from the file and rationals.
#include "core/exif_buf.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "core/exif_filetype.h"
#include "core/pixlore.h"
#include "support/blob.h"

using namespace pixlore;
using testing::MatchesRegex;

namespace {

// Runs f with GoogleTest's stderr capture on and returns what it printed. GoogleTest allows one
// stderr capture at a time, so f must not call stderr_of itself.
template <typename F>
std::string stderr_of(F f) {
    testing::internal::CaptureStderr();
    f();
    return testing::internal::GetCapturedStderr();
}

// The stdout twin of stderr_of. GoogleTest reports failures on stdout, so when an EXPECT inside f
// fails, its report ends up in the returned text too.
template <typename F>
std::string stdout_of(F f) {
    testing::internal::CaptureStdout();
    f();
    return testing::internal::GetCapturedStdout();
}

// A memory file over bytes that the test keeps alive.
struct MemFile {
    std::vector<uint8_t> bytes;
    MFILE *f = nullptr;
    explicit MemFile(std::vector<uint8_t> b, int extra_capacity = 0) : bytes(std::move(b)) {
        // Taken before the resize, so n stays the length of the data while bytes.size() grows to
        // the capacity.
        size_t n = bytes.size();
        bytes.resize(n + extra_capacity, 0x77);  // capacity beyond the data never shows
        // The file works on the vector's own storage, so it is opened only after the resize, which
        // may move that storage. Later code must not grow bytes.
        f = mfopen_memfile(bytes.data(), (int)bytes.size(), (int)n);
    }
    // The destructor body runs before the members are destroyed, so the file is closed while its
    // bytes still exist.
    ~MemFile() { mfclose(f); }
};

// Bytes 0, 1, 2, ... of a file of n bytes.
std::vector<uint8_t> counting(size_t n) {
    // Byte i holds i * 3 + 1 modulo 256: index 0 gives 1, index 5 gives 16. No value repeats
    // within 256 bytes, so a read from a slightly wrong offset shows up as a wrong value.
    std::vector<uint8_t> b(n);
    for (size_t i = 0; i < n; i++) b[i] = (uint8_t)(i * 3 + 1);
    return b;
}

TEST(BufCursor, InitSetsWindow) {
    uint8_t w[8] = {0};
    BUF_CURSOR c;
    // These fields are dirtied first, so that the checks below tell what buf_init resets from what
    // it leaves alone.
    c.big_endian = 1;
    c.file_type = FT_JPEG;
    c.errors = 5;
    buf_init(&c, nullptr, w, 8, 100);
    EXPECT_EQ(c.errors, 0);
    EXPECT_EQ(c.file_type, FT_UNKNOWN);
    EXPECT_EQ(c.big_endian, 1);  // left as it was
    EXPECT_EQ(c.pos, 0);
    EXPECT_EQ(c.tiff_base, 0);
    EXPECT_EQ(buf_file_offset(&c), 100);
    EXPECT_EQ(buf_tiff_to_file_offset(&c, 6), 106);
}

TEST(BufCursor, ByteOrder) {
    uint8_t w[4] = {0x12, 0x34, 0x56, 0x78};
    struct Case {
        int be;
        uint16_t get2;
        uint32_t get4;
    } cases[] = {
        {1, 0x1234, 0x12345678},
        {0, 0x3412, 0x78563412},
    };
    // The same four bytes go through each reader, with the cursor rewound in between. Only
    // buf_get2_be gives the same result in both rounds.
    for (const Case &k : cases) {
        SCOPED_TRACE(k.be);
        BUF_CURSOR c;
        buf_init(&c, nullptr, w, 4, 0);
        c.big_endian = (uint8_t)k.be;
        EXPECT_EQ(buf_get2(&c), k.get2);
        buf_set_pos(&c, 0);
        EXPECT_EQ(exif_get2(&c), k.get2);
        buf_set_pos(&c, 0);
        EXPECT_EQ(buf_get2_be(&c), 0x1234);  // big-endian whatever the cursor says
        EXPECT_EQ(buf_get2_be(&c), 0x5678);
        buf_set_pos(&c, 0);
        EXPECT_EQ(buf_get4(&c), k.get4);
        buf_set_pos(&c, 0);
        EXPECT_EQ(exif_get4(&c), k.get4);
        EXPECT_EQ(c.pos, 4);
        EXPECT_EQ(c.errors, 0);
    }
}

// Every reader at the edge: the marker, the position afterwards, one error
// counted and the reader's own message.
TEST(BufCursor, OverrunsReturnMarkers) {
    // Picks the function to call in the switch below, so that one table can cover readers with
    // different return types.
    enum Reader { GET2, GET4, GET2_BE, EXIF_GET2, EXIF_GET4 };
    struct Case {
        Reader reader;
        int64_t at;        // position in a 6-byte window
        uint32_t value;
        int64_t pos_after;
        const char *message;
    } cases[] = {
        {GET2, 5, 0xDEAD, 5, "Error: Attempt to read past end of buffer\\([0-9]+\\)\\.\n"},
        {GET2, 4, 0x0D10, 6, ""},
        {GET4, 3, 0xDEADBEAF, 5, "Error: Attempt to read past end of buffer\\([0-9]+\\)\\.\n"},
        {GET4, 2, 0x070A0D10, 6, ""},
        {GET2_BE, 5, 0xDEAD, 5, "Error: Attempt to read past end of buffer\\([0-9]+\\)\\.\n"},
        {EXIF_GET2, 5, 0xDEAD, 5, "Error: Attempt to read past end of buffer \\([0-9]+\\)\n"},
        {EXIF_GET4, 3, 0xDEADBEAF, 3, "Error: Attempt to read past end of buffer\\([0-9]+\\)\n"},
        {EXIF_GET4, 7, 0xDEADBEAF, 7, "Error: Attempt to read past end of buffer\\([0-9]+\\)\n"},
        {GET4, 9, 0xDEADBEAF, 5, "Error: Attempt to read past end of buffer\\([0-9]+\\)\\.\n"},
    };
    // The window holds 01 04 07 0A 0D 10 in hex, so a big-endian 16-bit read at 4 gives 0x0D10 and
    // a 32-bit read at 2 gives 0x070A0D10.
    std::vector<uint8_t> w = counting(6);
    for (const Case &k : cases) {
        SCOPED_TRACE(testing::Message() << "reader " << k.reader << " at " << k.at);
        BUF_CURSOR c;
        buf_init(&c, nullptr, w.data(), 6, 0);
        c.big_endian = 1;
        // buf_set_pos accepts positions beyond the window, such as 7 and 9 here; it is the
        // following read that has to fail.
        buf_set_pos(&c, k.at);
        uint32_t v = 0;
        std::string err = stderr_of([&] {
            switch (k.reader) {
            case GET2: v = buf_get2(&c); break;
            case GET4: v = buf_get4(&c); break;
            case GET2_BE: v = buf_get2_be(&c); break;
            case EXIF_GET2: v = exif_get2(&c); break;
            case EXIF_GET4: v = exif_get4(&c); break;
            }
        });
        EXPECT_EQ(v, k.value);
        // The two 32-bit readers differ after an overrun: buf_get4 moves to the window's last
        // byte, from 3 as well as from 9, while exif_get4 stays where it was.
        EXPECT_EQ(c.pos, k.pos_after);
        // An empty message marks a row whose read succeeds. MatchesRegex must match the whole
        // text, so such a row also proves that nothing was printed.
        EXPECT_EQ(c.errors, k.message[0] ? 1 : 0);
        EXPECT_THAT(err, MatchesRegex(k.message));
    }
}

TEST(BufCursor, FourByteWindowThenOverrun) {
    uint8_t w[4] = {1, 2, 3, 4};
    BUF_CURSOR c;
    buf_init(&c, nullptr, w, 4, 0);
    c.big_endian = 0;
    EXPECT_EQ(buf_get4(&c), 0x04030201u);
    // The first read left the position at 4, one past the end. The failing read pulls it back to
    // 3, so a failed buf_get4 can move the cursor backwards.
    std::string err = stderr_of([&] { EXPECT_EQ(buf_get4(&c), 0xDEADBEAFu); });
    EXPECT_EQ(c.pos, 3);  // the window's last byte
    EXPECT_EQ(c.errors, 1);
    EXPECT_FALSE(err.empty());
    // One byte left at the last byte: 16-bit reads fail and keep the position.
    stderr_of([&] { EXPECT_EQ(buf_get2(&c), 0xDEAD); });
    EXPECT_EQ(c.pos, 3);
    EXPECT_EQ(c.errors, 2);
}

TEST(BufCursor, NoErrorsFlagSilencesButCounts) {
    uint8_t w[2] = {0};
    BUF_CURSOR c;
    buf_init(&c, nullptr, w, 2, 0);
    // The settings are global, so the flag is put back by hand below; otherwise later tests would
    // lose their messages. EXPECT does not leave the function on failure, so the reset is still
    // reached.
    exif_settings->no_errors = 1;
    std::string err = stderr_of([&] {
        EXPECT_EQ(exif_get4(&c), 0xDEADBEAFu);
        EXPECT_EQ(buf_put4(&c, 1), EXIF_ERR_END_OF_BUFFER);
    });
    exif_settings->no_errors = 0;
    EXPECT_EQ(err, "");
    // Two calls failed but one error is counted: the read adds to the counter, while the refused
    // write reports itself through its return value only.
    EXPECT_EQ(c.errors, 1);
}

TEST(BufCursor, EmptyWindowReadsNothing) {
    uint8_t w[1] = {9};
    BUF_CURSOR c;
    buf_init(&c, nullptr, w, 0, 0);
    stderr_of([&] {
        EXPECT_EQ(buf_get2(&c), 0xDEAD);
        EXPECT_EQ(buf_get4(&c), 0xDEADBEAFu);
    });
    // With no last byte to fall back to, the failed buf_get4 leaves the position at 0 and not at
    // -1.
    EXPECT_EQ(c.pos, 0);
    EXPECT_EQ(c.errors, 2);
    EXPECT_EQ(buf_peek(&c, 1), nullptr);
    EXPECT_EQ(buf_remaining(&c), 0);
}

TEST(BufCursor, SkipPastEndLeavesEveryReadFailing) {
    std::vector<uint8_t> w = counting(8);
    BUF_CURSOR c;
    buf_init(&c, nullptr, w.data(), 8, 0);
    c.big_endian = 1;
    buf_skip(&c, 6);
    EXPECT_EQ(c.pos, 6);
    buf_skip(&c, 2);  // exactly to the end: no error
    EXPECT_EQ(c.pos, 8);
    buf_set_pos(&c, 4);
    // A plain sum would give 4 + 10 = 14. A skip that overruns is counted from the last byte
    // instead, so the position becomes 17, well outside the window.
    std::string err = stderr_of([&] { buf_skip(&c, 10); });
    EXPECT_THAT(err, MatchesRegex("Error: Attempt to skip past end of buffer\\(10,[0-9]+\\).*\n"));
    EXPECT_EQ(c.pos, 7 + 10);  // from the last byte
    err = stderr_of([&] {
        EXPECT_EQ(buf_get2(&c), 0xDEAD);
        EXPECT_EQ(exif_get4(&c), 0xDEADBEAFu);
        EXPECT_EQ(buf_put2(&c, 7), EXIF_ERR_END_OF_BUFFER);
    });
    // Only the two failed reads are counted; neither the overrunning skip nor the refused write
    // adds an error.
    EXPECT_EQ(c.errors, 2);
    EXPECT_EQ(buf_remaining(&c), 0);
    // Huge skips never overflow the position.
    stderr_of([&] {
        // Adding INT64_MAX repeatedly would wrap a plain 64-bit sum to a negative position. The
        // check below wants the cursor to stay past the end, where reads keep failing.
        for (int i = 0; i < 100; i++) buf_skip(&c, INT64_MAX);
    });
    EXPECT_GT(c.pos, 8);
    stderr_of([&] { EXPECT_EQ(buf_get2(&c), 0xDEAD); });
    // Back inside: a negative skip within the window moves back.
    buf_set_pos(&c, 6);
    buf_skip(&c, -4);
    EXPECT_EQ(c.pos, 2);
    // 2 - 3 would land before the window. This is handled like an overrun: the cursor ends up past
    // the end and not at a negative position.
    stderr_of([&] { buf_skip(&c, -3); });
    EXPECT_GT(c.pos, 8);
}

TEST(BufCursor, Writers) {
    struct Case {
        int be;
        const char *expect;
    } cases[] = {
        {1, "12 34 ab cd 12 34 56 78 01 02 03"},
        {0, "34 12 ab cd 78 56 34 12 01 02 03"},
    };
    for (const Case &k : cases) {
        SCOPED_TRACE(k.be);
        // The buffer has twelve bytes but the window only eleven. The last byte keeps 0xEE as a
        // guard that shows any write beyond the window.
        std::vector<uint8_t> w(12, 0xEE);
        BUF_CURSOR c;
        buf_init(&c, nullptr, w.data(), 11, 0);
        c.big_endian = (uint8_t)k.be;
        EXPECT_EQ(buf_put2(&c, 0x1234), 0);
        EXPECT_EQ(buf_put2_be(&c, 0xABCD), 0);
        EXPECT_EQ(buf_put4(&c, 0x12345678), 0);
        const uint8_t three[3] = {1, 2, 3};
        EXPECT_EQ(buf_put_bytes(&c, three, 3), 0);
        // 2 + 2 + 4 + 3 bytes fill the window exactly, so a write that ends at the window's end is
        // still allowed.
        EXPECT_EQ(c.pos, 11);
        EXPECT_EQ(blob::to_hex(blob::Bytes(w.begin(), w.begin() + 11)), k.expect);
        // At the end nothing is written and the position stays.
        std::string err = stderr_of([&] {
            EXPECT_EQ(buf_put2(&c, 1), EXIF_ERR_END_OF_BUFFER);
            EXPECT_EQ(buf_put_bytes(&c, three, 1), EXIF_ERR_END_OF_BUFFER);
        });
        EXPECT_THAT(err, MatchesRegex("(Error: Attempt to write past end of buffer\\([0-9]+\\).*\n){2}"));
        EXPECT_EQ(c.pos, 11);
        EXPECT_EQ(w[11], 0xEE);
        buf_set_pos(&c, 9);
        stderr_of([&] { EXPECT_EQ(buf_put4(&c, 0xFFFFFFFF), EXIF_ERR_END_OF_BUFFER); });
        // Two bytes were free at position 9, but a four-byte write is all or nothing: index 9
        // still holds the 2 from the earlier buf_put_bytes.
        EXPECT_EQ(w[9], 2);
        EXPECT_EQ(c.pos, 9);
    }
}

TEST(BufCursor, PutBytesRefusesCountsAbove65535) {
    // The window has room for 70000 bytes, so the refusal below comes from the limit on the count
    // and not from the window's end.
    std::vector<uint8_t> w(70000, 0), src(70000, 0x5A);
    BUF_CURSOR c;
    buf_init(&c, nullptr, w.data(), (int64_t)w.size(), 0);
    std::string err = stderr_of([&] { EXPECT_EQ(buf_put_bytes(&c, src.data(), 65536), EXIF_ERR_VALUE_TOO_LONG); });
    EXPECT_EQ(err, "Error: Attempt to write 65536 bytes at once (at most 65535); nothing written.\n");
    EXPECT_EQ(c.pos, 0);
    EXPECT_EQ(w[0], 0);  // not cut to 0 or to 65536 & 0xFFFF bytes
    EXPECT_EQ(buf_put_bytes(&c, src.data(), 65535), 0);
    EXPECT_EQ(c.pos, 65535);
    EXPECT_EQ(w[65534], 0x5A);
    // The byte after the 65535 copied ones is still 0, so the largest allowed count copies exactly
    // that many.
    EXPECT_EQ(w[65535], 0);
}

TEST(BufCursor, PeekIsBounded) {
    std::vector<uint8_t> w = counting(5);
    BUF_CURSOR c;
    buf_init(&c, nullptr, w.data(), 5, 0);
    buf_set_pos(&c, 2);
    EXPECT_EQ(buf_remaining(&c), 3);
    ASSERT_NE(buf_peek(&c, 3), nullptr);
    EXPECT_EQ(buf_peek(&c, 4), nullptr);
    // Indexes 2 to 4 of the counting pattern: 2 * 3 + 1 = 7, then 10 and 13.
    const uint8_t tail[3] = {7, 10, 13};
    EXPECT_EQ(buf_peek_equals(&c, tail, 3), 1);
    // tail has only three bytes, so the window check has to come before the comparison; comparing
    // first would read past the array.
    EXPECT_EQ(buf_peek_equals(&c, tail, 4), 0);
    buf_set_pos(&c, -1);
    EXPECT_EQ(buf_peek(&c, 1), nullptr);
    // Peeks that do not fit answer with null or 0 and leave the error counter alone, so callers
    // can probe for a signature without side effects.
    EXPECT_EQ(c.errors, 0);
}

TEST(BufCursor, SeekInsideWindowOnlyMoves) {
    std::vector<uint8_t> w = counting(16);
    BUF_CURSOR c;
    buf_init(&c, nullptr, w.data(), 16, 1000);
    buf_set_pos(&c, 4);
    buf_set_tiff_base_here(&c);  // a TIFF header at file offset 1004
    // The base is at index 4, so TIFF offset 8 is index 12, or file offset 1012. The target is
    // inside the window, which is why no alternate buffer is needed.
    EXPECT_EQ(buf_seek_tiff(&c, 8, nullptr, 0), 0);
    EXPECT_EQ(c.pos, 12);
    EXPECT_EQ(buf_file_offset(&c), 1012);
    EXPECT_EQ(buf_tiff_to_file_offset(&c, 8), 1012);
    EXPECT_EQ(buf_seek_tiff(&c, 0, nullptr, 0), 0);
    EXPECT_EQ(c.pos, 4);
}

TEST(BufCursor, SeekOutsideWithoutAltBuffer) {
    std::vector<uint8_t> w = counting(16);
    BUF_CURSOR c;
    buf_init(&c, nullptr, w.data(), 16, 0);
    buf_set_pos(&c, 3);
    // Offset 15 is the last of the 16 bytes and already counts as outside, so the seek would need
    // a buffer to refill into.
    std::string err = stderr_of([&] { EXPECT_EQ(buf_seek_tiff(&c, 15, nullptr, 0), EXIF_ERR_END_OF_BUFFER); });
    EXPECT_EQ(err, "Internal Error: No alt buffer specified when when setting buffer offset.\n");
    uint8_t alt[4];
    // A buffer of size 0 is refused just like a null one, and the cursor keeps both its window and
    // its position.
    stderr_of([&] { EXPECT_EQ(buf_seek_tiff(&c, 15, alt, 0), EXIF_ERR_END_OF_BUFFER); });
    EXPECT_EQ(c.pos, 3);
    EXPECT_EQ(c.start, w.data());
}

// Offsets at and around the window's last byte: the last byte itself counts
// as outside and refills the window from the file.
TEST(BufCursor, SeekAtLastByteRefills) {
    MemFile file(counting(64));
    std::vector<uint8_t> win(file.bytes.begin(), file.bytes.begin() + 16);
    std::vector<uint8_t> alt(16, 0xCC);
    BUF_CURSOR c;
    buf_init(&c, file.f, win.data(), 16, 0);
    c.big_endian = 1;
    EXPECT_EQ(buf_seek_tiff(&c, 14, alt.data(), 16), 0);
    EXPECT_EQ(c.start, win.data());
    EXPECT_EQ(c.pos, 14);
    // The refill starts the new window at the target, so pos becomes 0 and file_offset 15.
    // tiff_base drops to 0 - 15 = -15, which keeps the TIFF header at file offset 0.
    EXPECT_EQ(buf_seek_tiff(&c, 15, alt.data(), 16), 0);
    EXPECT_EQ(c.start, alt.data());
    EXPECT_EQ(c.pos, 0);
    EXPECT_EQ(c.file_offset, 15);
    EXPECT_EQ(c.tiff_base, -15);
    EXPECT_EQ(alt[0], file.bytes[15]);
    // Bytes 15 and 16 lay on either side of the old window's end; after the refill one read takes
    // both.
    EXPECT_EQ(buf_get2(&c), (uint16_t)(file.bytes[15] << 8 | file.bytes[16]));
}

// The TIFF base lies before the window start after a refill: offsets both
// below and above the window resolve to the right file bytes.
TEST(BufCursor, TiffBaseBeforeWindowStart) {
    MemFile file(counting(200));
    std::vector<uint8_t> win(16), alt1(16), alt2(16);
    BUF_CURSOR c;
    // A TIFF header at file offset 20; the window starts at file offset 100,
    // as after locating IFD0 far from the header.
    ASSERT_EQ(buf_fill_window(file.f, 100, win.data(), 16), 16);
    buf_init(&c, file.f, win.data(), 16, 100);
    // tiff_base is relative to the window's start, so a header 80 bytes before it gives -80. TIFF
    // offset 85 then is index 5, or file offset 105.
    c.tiff_base = 20 - 100;
    c.big_endian = 1;
    EXPECT_EQ(buf_tiff_to_file_offset(&c, 80), 100);
    EXPECT_EQ(buf_seek_tiff(&c, 85, nullptr, 0), 0);  // inside: file 105
    EXPECT_EQ(buf_file_offset(&c), 105);
    EXPECT_EQ(buf_peek(&c, 1)[0], file.bytes[105]);
    EXPECT_EQ(buf_seek_tiff(&c, 10, alt1.data(), 16), 0);  // below the window: file 30
    EXPECT_EQ(buf_file_offset(&c), 30);
    EXPECT_EQ(buf_peek(&c, 1)[0], file.bytes[30]);
    // The window now starts at 30, so the base must have become 20 - 30 = -10 for TIFF offset 0 to
    // resolve to the header at 20 again.
    EXPECT_EQ(buf_tiff_to_file_offset(&c, 0), 20);
    EXPECT_EQ(buf_seek_tiff(&c, 150, alt2.data(), 16), 0);  // above: file 170
    EXPECT_EQ(buf_file_offset(&c), 170);
    EXPECT_EQ(buf_peek(&c, 1)[0], file.bytes[170]);
    EXPECT_EQ(buf_tiff_to_file_offset(&c, 10), 30);
}

TEST(BufCursor, CopyKeepsOldWindowAfterRefill) {
    MemFile file(counting(100));
    std::vector<uint8_t> win(file.bytes.begin(), file.bytes.begin() + 10), alt(10);
    BUF_CURSOR c, copy;
    buf_init(&c, file.f, win.data(), 10, 0);
    buf_copy(&c, &copy);
    EXPECT_EQ(copy.start, c.start);
    // The copy shares the window pointer, not the bytes. The refill goes into alt and changes only
    // c, so the copy stays usable as long as win is alive and unchanged.
    ASSERT_EQ(buf_seek_tiff(&c, 50, alt.data(), 10), 0);
    EXPECT_EQ(copy.start, win.data());
    EXPECT_EQ(buf_seek_tiff(&copy, 2, nullptr, 0), 0);
    EXPECT_EQ(buf_peek(&copy, 1)[0], file.bytes[2]);
    EXPECT_EQ(buf_peek(&c, 1)[0], file.bytes[50]);
    EXPECT_EQ(win[0], file.bytes[0]);  // the window left behind is untouched
}

// A short refill zero-fills the rest of the window: bytes past the end of the
// file read as zeros, never as what the buffer held before.
TEST(BufCursor, ShortRefillZeroFills) {
    // Two fill patterns separate two mistakes: 0x77 would show up if the refill read beyond the
    // file's data, 0xCC if it left old buffer contents in place.
    MemFile file(counting(40), 64);  // capacity beyond the data holds 0x77
    std::vector<uint8_t> win(8), alt(32, 0xCC);
    BUF_CURSOR c;
    buf_fill_window(file.f, 0, win.data(), 8);
    buf_init(&c, file.f, win.data(), 8, 0);
    c.big_endian = 1;
    // Four bytes of data are left from offset 36, so the other 28 bytes of the window have to come
    // from zero-filling.
    ASSERT_EQ(buf_seek_tiff(&c, 36, alt.data(), 32), 0);
    EXPECT_EQ(buf_get4(&c), (uint32_t)file.bytes[36] << 24 | file.bytes[37] << 16 | file.bytes[38] << 8 | file.bytes[39]);
    EXPECT_EQ(buf_get4(&c), 0u);
    for (int i = 4; i < 32; i++) ASSERT_EQ(alt[i], 0) << i;
    // Reading the filled-in zeros is no overrun: the window still counts as 32 bytes long, so no
    // error is recorded.
    EXPECT_EQ(c.errors, 0);
}

TEST(BufCursor, RefillFailures) {
    // Nothing to read at the offset: 11 with the system's text; the cursor is
    // left on the alternate buffer, which holds zeros only.
    MemFile file(counting(20), 100);
    std::vector<uint8_t> win(8), alt(16, 0xCC);
    BUF_CURSOR c;
    buf_init(&c, file.f, win.data(), 8, 0);
    std::string err = stderr_of([&] { EXPECT_EQ(buf_seek_tiff(&c, 50, alt.data(), 16), EXIF_ERR_READ); });
    EXPECT_EQ(err, "Can't read context data: End of file\n");
    EXPECT_EQ(c.start, alt.data());
    EXPECT_EQ(alt[0], 0);
    // The seek fails (past the memory file's capacity): 10.
    buf_init(&c, file.f, win.data(), 8, 0);
    // The cursor is initialised again before each case, because the failed read above left it on
    // the alternate buffer.
    stderr_of([&] { EXPECT_EQ(buf_seek_tiff(&c, 5000, alt.data(), 16), EXIF_ERR_SEEK); });
    // No file at all: the seek fails.
    buf_init(&c, nullptr, win.data(), 8, 0);
    EXPECT_EQ(buf_seek_tiff(&c, 100, alt.data(), 16), EXIF_ERR_SEEK);
    // A hostile offset near 4 GB computes in 64 bits.
    buf_init(&c, file.f, win.data(), 8, 0);
    stderr_of([&] { EXPECT_EQ(buf_seek_tiff(&c, 0xDEADBEAF, alt.data(), 16), EXIF_ERR_SEEK); });
}

TEST(BufCursor, JpegOffsetLimit) {
    // The file is longer than 0xFFFF bytes, so a refusal can only come from the JPEG limit and not
    // from running out of data.
    MemFile file(counting(0x11000));
    std::vector<uint8_t> win(16), alt(16);
    BUF_CURSOR c;
    buf_init(&c, file.f, win.data(), 16, 0);
    c.file_type = FT_JPEG;
    buf_set_pos(&c, 3);
    exif_settings->trace = 1;
    std::string out = stdout_of([&] { EXPECT_EQ(buf_seek_tiff(&c, 0xFFFF, alt.data(), 16), EXIF_ERR_BAD_OFFSET); });
    exif_settings->trace = 0;
    EXPECT_EQ(out, "Warning: Invalid offset detected: 65535\n");
    EXPECT_EQ(c.pos, 3);
    EXPECT_EQ(c.start, win.data());
    // With trace off the same offset is refused with the same code, but without the warning.
    EXPECT_EQ(stdout_of([&] { EXPECT_EQ(buf_seek_tiff(&c, 0xFFFF, alt.data(), 16), EXIF_ERR_BAD_OFFSET); }), "");
    // 65534 is the largest offset accepted for a JPEG, one below the refused 65535.
    EXPECT_EQ(buf_seek_tiff(&c, 0xFFFE, alt.data(), 16), 0);
    EXPECT_EQ(buf_file_offset(&c), 0xFFFE);
    // Other types take any offset.
    c.file_type = FT_TIFF;
    // The window now starts at file offset 65534, so 65536 lies at index 2 and is reached without
    // a refill.
    EXPECT_EQ(buf_seek_tiff(&c, 0x10000, alt.data(), 16), 0);
}

TEST(BufCursor, RebaseKeepsFileOffsets) {
    std::vector<uint8_t> a(32), b(32);
    BUF_CURSOR c;
    buf_init(&c, nullptr, a.data(), 32, 500);
    buf_set_pos(&c, 12);
    c.tiff_base = -40;
    // With these numbers the TIFF offset resolves to 500 - 40 + 60 = 520 and the cursor stands at
    // 512. Only such file offsets are compared, as pos and tiff_base may change with the new
    // window.
    int64_t before = buf_tiff_to_file_offset(&c, 60), here = buf_file_offset(&c);
    buf_rebase(&c, b.data(), 32);
    EXPECT_EQ(c.start, b.data());
    EXPECT_EQ(buf_tiff_to_file_offset(&c, 60), before);
    EXPECT_EQ(buf_file_offset(&c), here);
}

TEST(BufCursor, Rationals) {
    struct Case {
        uint32_t num, den;
        float value;
        uint8_t fractional;
    } cases[] = {
        {1, 3, 1.0f / 3, 1},
        {8, 2, 4.0f, 0},
        {5, 0, 0.0f, 0},
        {5, 2, 2.5f, 1},
        {0xFFFFFFFF, 1, 4294967295.0f, 0},
        {300, 100, 3.0f, 0},
    };
    for (const Case &k : cases) {
        SCOPED_TRACE(testing::Message() << k.num << "/" << k.den);
        blob::Bytes w = blob::le32(k.num) + blob::le32(k.den);
        BUF_CURSOR c;
        buf_init(&c, nullptr, w.data(), 8, 0);
        c.big_endian = 0;
        // Preset to a value that is neither 0 nor 1, so the check fails if the flag is never
        // written.
        uint8_t frac = 9;
        EXPECT_FLOAT_EQ(exif_get_rational(&c, &frac), k.value);
        EXPECT_EQ(frac, k.fractional);
        // All eight bytes are consumed even for 5/0, which gives 0 and no division, so the next
        // value is read from the right place.
        EXPECT_EQ(c.pos, 8);
    }
    // Past the end: both halves read as markers.
    blob::Bytes w = blob::be32(6);
    BUF_CURSOR c;
    buf_init(&c, nullptr, w.data(), 4, 0);
    c.big_endian = 1;
    // The four bytes hold the numerator 6; the denominator lies past the end and reads as
    // 0xDEADBEAF, or 3735928559, hence the tiny quotient and one error. The flag pointer may be
    // null.
    stderr_of([&] { EXPECT_FLOAT_EQ(exif_get_rational(&c, nullptr), 6.0f / 0xDEADBEAFu); });
    EXPECT_EQ(c.errors, 1);
}

TEST(BufCursor, FillWindowZeroFills) {
    MemFile file(counting(10));
    std::vector<uint8_t> w(16, 0xCC);
    // Returns the bytes really read: 10 - 4 = 6. They fill indexes 0 to 5, and the zeros start at
    // 6.
    EXPECT_EQ(buf_fill_window(file.f, 4, w.data(), 16), 6);
    EXPECT_EQ(w[0], file.bytes[4]);
    EXPECT_EQ(w[5], file.bytes[9]);
    EXPECT_EQ(w[6], 0);
    EXPECT_EQ(w[15], 0);
    std::fill(w.begin(), w.end(), 0xCC);
    // Offset 1000 is beyond the file's capacity, so the result is -1; the window is still cleared,
    // so stale bytes cannot be taken for file data.
    stderr_of([&] { EXPECT_EQ(buf_fill_window(file.f, 1000, w.data(), 16), -1); });
    EXPECT_EQ(w[0], 0);
}

}  // namespace
