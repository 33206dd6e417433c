// File-type recognition: the two tables, the signature/extension matrix,
// extensions, peeking at a file and opening an image file.
#include "core/exif_filetype.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <unistd.h>

#include "core/exif_buf.h"
#include "core/exif_fileio.h"
#include "core/pixlore.h"
#include "support/blob.h"

using namespace pixlore;
using blob::Bytes;

namespace {

// Feeds hand-built byte windows, in-memory files and small files on disk to the recogniser and
// compares the reported type with fixed expectations. The first tests pin the signature and
// attribute tables, the next drive exif_file_type over a cursor and check what it leaves there,
// and the later ones climb through the peek to the file opener and whole files. They share the
// global settings and the count of live blocks, so the test that switches tracing on switches it
// off again, and two of the tests that open files compare the count before and after.
template <typename F>
std::string stdout_of(F f) {
    // Only one capture per stream can be active at a time, so f must not capture standard output
    // itself.
    testing::internal::CaptureStdout();
    f();
    return testing::internal::GetCapturedStdout();
}

// Callers may drop the result: the hostile-file test uses this just to keep error messages out of
// the test log.
template <typename F>
std::string stderr_of(F f) {
    testing::internal::CaptureStderr();
    f();
    return testing::internal::GetCapturedStderr();
}

TEST(FileType, TablesIntegrity) {
    // Signature rows, then extension rows, then the end row.
    int i = 0;
    // A zero length ends the signature rows. i is declared outside the loop because the next loop
    // goes on from the row where this one stops.
    for (; file_magic[i].length != 0; i++) {
        SCOPED_TRACE(i);
        EXPECT_STREQ(file_magic[i].extension, "");
        EXPECT_NE(file_magic[i].signature, nullptr);
    }
    EXPECT_EQ(i, 13);
    for (; file_magic[i].name != nullptr; i++) EXPECT_STRNE(file_magic[i].extension, "");
    EXPECT_EQ(i, 14);
    EXPECT_EQ(file_magic[14].type, FT_UNKNOWN);
    // This value does not reach the cursor: the matrix below shows that an unknown file leaves the
    // caller's byte order as it was.
    EXPECT_EQ(file_magic[14].big_endian, 1);
    EXPECT_EQ(file_magic[14].extension, nullptr);

    EXPECT_STREQ(file_magic[0].name, "JPEG");
    EXPECT_EQ(memcmp(file_magic[0].signature, "\xFF\xD8", 2), 0);
    EXPECT_EQ(file_magic[2].big_endian, 0);
    EXPECT_STREQ(file_magic[3].name, "Fujifilm .RAF");
    EXPECT_EQ(file_magic[3].length, 15);
    EXPECT_EQ(memcmp(file_magic[3].signature, "FUJIFILMCCD-RAW", 15), 0);
    // Signatures are compared with memcmp and an explicit length because some hold zero bytes;
    // this one starts with one, so a string compare would see it as empty.
    EXPECT_EQ(memcmp(file_magic[4].signature, "\0MRM", 4), 0);
    EXPECT_EQ(memcmp(file_magic[6].signature, "II\x1a\0\0\0HEAPCCDR", 14), 0);
    EXPECT_EQ(file_magic[7].length, 23);
    EXPECT_EQ(memcmp(file_magic[7].signature, "%!PS-Adobe-3.0 EPSF-3.0", 23), 0);
    EXPECT_STREQ(file_magic[12].name, "Olympus .ORFom");
    EXPECT_EQ(memcmp(file_magic[12].signature, "MMRO", 4), 0);
    EXPECT_STREQ(file_magic[13].name, "Sony .ARW");
    EXPECT_STREQ(file_magic[13].extension, "arw");
    EXPECT_EQ(file_magic[13].type, FT_ARW);
    // No row yields FT_WAVE, although the type has a name in the attribute table. That is why a
    // window starting with RIFF comes out as unknown in the matrix.
    for (i = 0; i < FILE_MAGIC_ROWS; i++) EXPECT_NE(file_magic[i].type, FT_WAVE) << i;

    // Both arrays are indexed by the FILE_TYPE value, so their order must follow the type numbers;
    // a type inserted in the middle shifts every entry after it.
    const char *names[FILE_TYPE_COUNT] = {"Fujifilm .RAF", "Minolta .MRW", "JPEG", "TIFF", "Wave Audio", "Canon .CRW",
                                          "EPSF-3.0", "EPS DOS", "Olympus .ORF", "Sony .ARW", "Unknown"};
    const int edit_kinds[FILE_TYPE_COUNT] = {1, 1, 2, 2, 0, 0, 0, 0, 2, 1, 0};
    for (int t = 0; t < FILE_TYPE_COUNT; t++) {
        SCOPED_TRACE(t);
        const FILE_TYPE_INFO *info = file_type_attrs(t);
        EXPECT_STREQ(info->name, names[t]);
        EXPECT_EQ(info->jpeg_offset_pos, t == FT_RAF ? 86 : 0);
        EXPECT_EQ(info->edit_kind, edit_kinds[t]);
        EXPECT_EQ(info->segment_based, t == FT_JPEG || t == FT_MRW);
        EXPECT_EQ(info->direct_merge, t == FT_JPEG);
        EXPECT_EQ(info->eps, t == FT_EPSF || t == FT_EPS_DOS);
    }
    // 11 is the first value after the eleven names. Out-of-range types get the Unknown entry
    // instead of an index past the table.
    EXPECT_STREQ(file_type_attrs(11)->name, "Unknown");
    EXPECT_STREQ(file_type_attrs(0xFFFF)->name, "Unknown");
}

// Content and name together decide; the byte order and the cursor position
// follow the row that matched.
TEST(FileType, SignatureAndExtensionMatrix) {
    // Thirty zero bytes make each window longer than the longest signature, 23 bytes, so a row
    // that fails to match does so by content and not for lack of bytes.
    const Bytes pad = blob::zeros(30);
    // The signature decides first and the extension refines only a TIFF result: "MM\0*" named
    // x.ARW becomes FT_ARW but keeps the order and position of the TIFF row, while a JPEG named
    // a.arw stays JPEG. Without a signature, the arw extension alone gives FT_ARW with order 1 and
    // position 0.
    struct Case {
        Bytes head;
        const char *name;
        FILE_TYPE type;
        int big_endian;   // -1: left as the caller set it (2)
        int64_t pos;
    } cases[] = {
        {blob::hex("49 49 2A 00") + pad, "a.tif", FT_TIFF, 0, 4},
        {blob::hex("49 49 2A 00") + pad, "a.arw", FT_ARW, 0, 4},
        {blob::hex("49 49 2A 00") + pad, "a", FT_TIFF, 0, 4},
        {blob::hex("4D 4D 00 2A") + pad, "x.ARW", FT_ARW, 1, 4},
        {blob::hex("4D 4D 00 2A") + pad, "x.jpg", FT_TIFF, 1, 4},
        {blob::hex("FF D8 FF E1") + pad, "a.arw", FT_JPEG, 1, 2},
        {blob::text("IIRO") + pad, "a.orf", FT_ORF, 0, 4},
        {blob::text("MMRO") + pad, "a", FT_ORF, 1, 4},
        {blob::text("IIRS") + pad, "a", FT_ORF, 0, 4},
        {blob::text("MMRS") + pad, "a.arw", FT_ORF, 1, 4},
        {blob::text("FUJIFILMCCD-RAW 0201") + pad, "a.raf", FT_RAF, 1, 15},
        {blob::hex("00 4D 52 4D") + pad, "a.mrw", FT_MRW, 1, 4},
        {blob::hex("49 49 1A 00 00 00") + blob::text("HEAPCCDR") + pad, "a.crw", FT_CRW, 0, 14},
        {blob::hex("4D 4D 00 10 00 00") + blob::text("HEAPCCDR") + pad, "a.crw", FT_CRW, 1, 14},
        {blob::hex("49 49 1A 00 00 00") + blob::text("HEAPCCDX") + pad, "a.crw", FT_UNKNOWN, -1, 0},
        {blob::text("%!PS-Adobe-3.0 EPSF-3.0\n") + pad, "a.eps", FT_EPSF, 0, 23},
        {blob::text("%!PS-Adobe-3.0\n") + pad, "a.eps", FT_UNKNOWN, -1, 0},
        {blob::hex("C5 D0 D3 C6") + pad, "a.eps", FT_EPS_DOS, 0, 4},
        {blob::text("RIFF") + pad, "a.wav", FT_UNKNOWN, -1, 0},
        {blob::text("garbage") + pad, "a.arw", FT_ARW, 1, 0},
        {blob::text("garbage") + pad, "A.ARW", FT_ARW, 1, 0},
        {blob::text("garbage") + pad, "a.arw.jpg", FT_UNKNOWN, -1, 0},
        {blob::text("garbage") + pad, "arw", FT_UNKNOWN, -1, 0},
        {blob::text("garbage") + pad, "dir.arw/photo", FT_UNKNOWN, -1, 0},
        {blob::text("garbage") + pad, "", FT_UNKNOWN, -1, 0},
    };
    for (const Case &k : cases) {
        SCOPED_TRACE(testing::Message() << k.name << " " << blob::to_hex(Bytes(k.head.begin(), k.head.begin() + 6)));
        Bytes w = k.head;
        BUF_CURSOR c;
        buf_init(&c, nullptr, w.data(), (int64_t)w.size(), 0);
        // 2 stands for neither byte order, so a failed match that still wrote to the field would
        // show.
        c.big_endian = 2;
        EXPECT_EQ(exif_file_type(k.name, &c), k.type);
        EXPECT_EQ(c.big_endian, k.big_endian < 0 ? 2 : k.big_endian);
        // A near miss must not move the cursor: HEAPCCDX agrees with the signature for 13 of 14
        // bytes and still leaves the position at 0.
        EXPECT_EQ(c.pos, k.pos);
        EXPECT_EQ(c.errors, 0);
    }
}

// A window shorter than a signature never matches it, and nothing is read
// past the window.
TEST(FileType, ShortWindow) {
    uint8_t w[16];
    memcpy(w, "MM\0*", 4);
    BUF_CURSOR c;
    // The array holds all four TIFF bytes but the window admits three, so a read past the window
    // would find a match and fail the test. The 14-byte case below works the same way.
    buf_init(&c, nullptr, w, 3, 0);
    EXPECT_EQ(exif_file_type("a", &c), FT_UNKNOWN);
    buf_init(&c, nullptr, w, 4, 0);
    EXPECT_EQ(exif_file_type("a", &c), FT_TIFF);
    memcpy(w, "FUJIFILMCCD-RAW", 15);
    buf_init(&c, nullptr, w, 14, 0);
    EXPECT_EQ(exif_file_type("a", &c), FT_UNKNOWN);
    EXPECT_EQ(c.errors, 0);
}

TEST(FileType, Trace) {
    Bytes w = blob::hex("49 49 2A 00 08 00 00 00");
    BUF_CURSOR c;
    buf_init(&c, nullptr, w.data(), 8, 0);
    // The trace setting is global and is cleared right after the call, or later tests would print
    // trace lines too.
    exif_settings->trace = 1;
    std::string out = stdout_of([&] { exif_file_type("x.arw", &c); });
    exif_settings->trace = 0;
    EXPECT_EQ(out,
              "Image file type 3 (TIFF), id_len 4, byte_order_mm 0\n\n"
              "Image file type 9 (Sony .ARW), id_len 0, byte_order_mm 1 based on file extension\n\n");
    // The second trace line prints the extension row's own byte order, 1; the cursor keeps the 0
    // set by the II signature.
    EXPECT_EQ(c.big_endian, 0);
}

// The extension is whatever follows the last dot of the whole path, in lower case. A dot in a
// directory name therefore counts: "dir.x/photo" gives "x/photo", which equals no extension in the
// table. Long extensions are cut to 20 characters.
TEST(FileType, Extension) {
    struct Case {
        const char *name;
        const char *ext;
    } cases[] = {
        {"photo.JPG", "jpg"},
        {"a.b.c", "c"},
        {"noext", ""},
        {"trailing.", ""},
        {"dir.x/photo", "x/photo"},
        {".profile", "profile"},
        {"a.ABCDEFGHIJKLMNOPQRSTUVWXYZ", "abcdefghijklmnopqrst"},
    };
    for (const Case &k : cases) {
        SCOPED_TRACE(k.name);
        // The four spare bytes act as a guard: the 26-letter extension must be cut before it
        // touches the first of them.
        char out[FILE_EXT_SIZE + 4];
        memset(out, 'Z', sizeof out);
        file_type_from_extension(k.name, out);
        EXPECT_STREQ(out, k.ext);
        EXPECT_EQ(out[FILE_EXT_SIZE], 'Z');
    }
}

TEST(FileType, PeekEquals) {
    Bytes b = blob::text("FUJIFILMCCD-RAW");
    MFILE *f = mfopen_memfile(b.data(), (int)b.size(), (int)b.size());
    ASSERT_NE(f, nullptr);
    // Starting at 4 shows that the peek compares from the current position, not from the start,
    // and puts the position back whether or not the bytes agree.
    ASSERT_EQ(mfseek(f, 4, SEEK_SET), 0);
    EXPECT_EQ(mf_peek_equals(f, "FILM", 4), 1);
    EXPECT_EQ(mftell(f), 4);
    EXPECT_EQ(mf_peek_equals(f, "FILX", 4), 0);
    // 4 + 11 = 15 ends exactly at the last byte of the file, the longest compare that can succeed
    // from here.
    EXPECT_EQ(mf_peek_equals(f, "FILMCCD-RAW", 11), 1);
    EXPECT_EQ(mf_peek_equals(f, "FILMCCD-RAW!", 12), 0);  // past the end
    EXPECT_EQ(mftell(f), 4);
    EXPECT_EQ(mf_peek_equals(f, "", 0), 1);
    mfclose(f);
}

TEST(FileTypeDeathTest, PeekLongerThan100EndsTheProcess) {
    Bytes b(200, 0);
    // EXPECT_EXIT runs the block in a child process and matches its pattern against the child's
    // standard error, hence the redirection. 101 is the smallest length over the limit, and the
    // file holds 200 bytes, so running out of data cannot be the cause.
    EXPECT_EXIT(
        {
            dup2(2, 1);  // the ASSERT message goes to standard output
            MFILE *f = mfopen_memfile(b.data(), 200, 200);
            mf_peek_equals(f, b.data(), 101);
        },
        testing::ExitedWithCode(1), "ASSERT failed at [0-9]+ in .*exif_filetype.cpp");
}

TEST(FileType, OpenImageFile) {
    blob::TempDir dir;
    Bytes jpeg = blob::jpeg({blob::app0_jfif(), blob::sof0(4, 3)});
    // Both slices below are taken from this image, so it needs at least 50 bytes. 50 is accepted
    // and 49 refused, though both start with the same signature.
    ASSERT_GE(jpeg.size(), 50u);
    std::string ok = dir.write("ok.jpg", Bytes(jpeg.begin(), jpeg.begin() + 50));
    std::string short49 = dir.write("short.jpg", Bytes(jpeg.begin(), jpeg.begin() + 49));
    std::string unknown = dir.write("unknown.jpg", blob::zeros(100));
    int live = exif_live_blocks();

    // 99 is no file type, so the check after the call proves that the opener wrote one.
    FILE_TYPE t = 99;
    MFILE *f = nullptr;
    EXPECT_EQ(open_image_file(ok.c_str(), "rb", &t, &f), 0);
    EXPECT_EQ(t, FT_JPEG);
    ASSERT_NE(f, nullptr);
    // Recognition has to read the start of the file, yet the caller receives it positioned at 0.
    EXPECT_EQ(mftell(f), 0);
    EXPECT_EQ(close_file_checked(f), 0);

    EXPECT_EQ(open_image_file(short49.c_str(), "rb", &t, &f), EXIF_ERR_NOT_IMAGE_FILE);
    // f still held the handle closed above, so null here shows that a failed call overwrites it.
    EXPECT_EQ(f, nullptr);
    EXPECT_EQ(open_image_file(unknown.c_str(), "rb", &t, &f), EXIF_ERR_NOT_IMAGE_FILE);
    EXPECT_EQ(t, FT_UNKNOWN);
    EXPECT_EQ(f, nullptr);
    EXPECT_EQ(exif_live_blocks(), live);  // nothing left open

    std::string missing = dir.file("missing.jpg");
    std::string err = stderr_of([&] { EXPECT_EQ(open_image_file(missing.c_str(), "rb", &t, &f), EXIF_ERR_OPEN_FILE); });
    EXPECT_EQ(err, "Error: Can't open file " + missing + ": No such file or directory\n");
    EXPECT_EQ(f, nullptr);
    EXPECT_EQ(exif_live_blocks(), live);
}

}  // namespace

// Real camera files are recognised by their content, read in place.
TEST(FileTypeCorpus, CameraFiles) {
    std::string dir = std::string(PIXLORE_CORPUS_DIR) + "/cameras";
    // A machine without the corpus skips the test instead of failing it.
    if (access(dir.c_str(), R_OK) != 0) GTEST_SKIP() << "no corpus at " << dir;
    struct Case {
        const char *name;
        FILE_TYPE type;
    } cases[] = {
        {"Canon.jpg", FT_JPEG},        {"CanonRaw.crw", FT_CRW},  {"FujiFilm.raf", FT_RAF},
        {"Minolta.mrw", FT_MRW},       {"ExifTool.tif", FT_TIFF}, {"Reagan.tiff", FT_TIFF},
        {"PostScript.eps", FT_EPSF},   {"Writer.jpg", FT_JPEG},   {"exiv2-canon-powershot-s40.crw", FT_CRW},
    };
    for (const Case &k : cases) {
        SCOPED_TRACE(k.name);
        std::string p = dir + "/" + k.name;
        FILE_TYPE t = 99;
        MFILE *f = nullptr;
        // A fatal assertion, since the lines after it use the handle.
        ASSERT_EQ(open_image_file(p.c_str(), "rb", &t, &f), 0);
        EXPECT_EQ(t, k.type);
        close_file_checked(f);
    }
}

// Files made to crash readers: recognition reads nothing it should not and
// leaves nothing open, whatever they hold.
TEST(FileTypeCorpus, HostileFiles) {
    std::string dir = std::string(PIXLORE_CORPUS_DIR) + "/hostile";
    if (access(dir.c_str(), R_OK) != 0) GTEST_SKIP() << "no corpus at " << dir;
    int live = exif_live_blocks();
    int seen = 0;
    for (const auto &entry : std::filesystem::directory_iterator(dir)) {
        if (!entry.is_regular_file()) continue;
        std::string p = entry.path().string();
        SCOPED_TRACE(p);
        FILE_TYPE t = 99;
        MFILE *f = nullptr;
        stderr_of([&] {
            EXIF_ERROR r = open_image_file(p.c_str(), "rb", &t, &f);
            EXPECT_TRUE(r == 0 || r == EXIF_ERR_NOT_IMAGE_FILE) << r;
            // A handle is returned exactly when the call succeeds, so a refused file leaves the
            // caller nothing to close.
            EXPECT_EQ(r == 0, f != nullptr);
        });
        close_file_checked(f);
        seen++;
    }
    // Without this check an empty directory would pass with nothing tested.
    EXPECT_GT(seen, 0);
    EXPECT_EQ(exif_live_blocks(), live);
}
