// Tests of the thumbnail maker and its bitmap layer: sizes, failures and their
// messages on JPEGs built here with libjpeg, the rescale for every depth, the
// DCT scale choice, and thumbnails of the corpus's JPEGs.
#include <gtest/gtest.h>

#include <unistd.h>

#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include <jpeglib.h>

#include "support/blob.h"
#include "support/fixtures.h"
#include "writer/exif_image.h"
#include "writer/exif_thumb.h"

using namespace pixlore;
using fixtures::SettingsGuard;
using fixtures::stderr_of;

namespace {

using blob::Bytes;
using blob::read_file;
using blob::TempDir;

enum Pattern { GRADIENT, NOISE };

// A JPEG of the given size and number of components (1 grey, 3 RGB, 4 CMYK).
Bytes encode(int w, int h, int components, Pattern pattern = GRADIENT, bool progressive = false) {
    jpeg_compress_struct c;
    jpeg_error_mgr err;
    c.err = jpeg_std_error(&err);
    jpeg_create_compress(&c);
    unsigned char *out = nullptr;
    unsigned long len = 0;
    jpeg_mem_dest(&c, &out, &len);
    c.image_width = (JDIMENSION)w;
    c.image_height = (JDIMENSION)h;
    c.input_components = components;
    c.in_color_space = components == 1 ? JCS_GRAYSCALE : components == 3 ? JCS_RGB : JCS_CMYK;
    jpeg_set_defaults(&c);
    jpeg_set_quality(&c, 90, TRUE);
    if (progressive) jpeg_simple_progression(&c);
    jpeg_start_compress(&c, TRUE);
    std::vector<uint8_t> row((size_t)w * components);
    uint32_t seed = 12345;
    for (int y = 0; y < h; y++) {
        for (size_t i = 0; i < row.size(); i++) {
            seed = seed * 1103515245u + 12345u;
            row[i] = pattern == NOISE ? (uint8_t)(seed >> 24) : (uint8_t)((i / components + y) & 0xFF);
        }
        JSAMPROW r = row.data();
        jpeg_write_scanlines(&c, &r, 1);
    }
    jpeg_finish_compress(&c);
    jpeg_destroy_compress(&c);
    Bytes b(out, out + len);
    free(out);
    return b;
}

// What a strict decode of data finds: width, height, components and the
// number of libjpeg warnings; ok is false when libjpeg gave up.
struct Decoded {
    bool ok = false;
    int width = 0, height = 0, components = 0;
    long warnings = 0;
};

struct StrictErr {
    jpeg_error_mgr pub;
    jmp_buf jump;
};

void strict_exit(j_common_ptr c) { longjmp(reinterpret_cast<StrictErr *>(c->err)->jump, 1); }
void quiet(j_common_ptr) {}

Decoded decode(const uint8_t *data, size_t len) {
    Decoded d;
    jpeg_decompress_struct c;
    StrictErr err;
    c.err = jpeg_std_error(&err.pub);
    err.pub.error_exit = strict_exit;
    err.pub.output_message = quiet;
    jpeg_create_decompress(&c);
    if (setjmp(err.jump) == 0) {
        jpeg_mem_src(&c, data, (unsigned long)len);
        jpeg_read_header(&c, TRUE);
        jpeg_start_decompress(&c);
        std::vector<uint8_t> row((size_t)c.output_width * c.output_components);
        while (c.output_scanline < c.output_height) {
            JSAMPROW r = row.data();
            jpeg_read_scanlines(&c, &r, 1);
        }
        jpeg_finish_decompress(&c);
        d.ok = true;
        d.width = (int)c.output_width;
        d.height = (int)c.output_height;
        d.components = c.output_components;
    }
    d.warnings = err.pub.num_warnings;
    jpeg_destroy_decompress(&c);
    return d;
}

struct Made {
    EXIF_ERROR rc;
    uint8_t *block;
    int32_t width, height;
    uint32_t size;
    std::string err;
};

Made make(const std::string &path, int32_t w, int32_t h) {
    Made m{0, nullptr, w, h, 12345, ""};
    m.err = stderr_of([&] { m.rc = make_thumbnail(path.c_str(), &m.block, 0, 0, &m.width, &m.height, &m.size); });
    return m;
}

// Every size rule and every failing step, on built images: the result, the
// size made (or the request untouched), and the message with the path as %s.
TEST(MakeThumbnail, SizesAndFailures) {
    SettingsGuard settings;
    exif_settings->no_errors = 0;
    TempDir dir;
    const Bytes rgb_wide = encode(3000, 2000, 3);
    struct Case {
        const char *what;
        Bytes file;
        int32_t req_w, req_h;
        EXIF_ERROR rc;
        int32_t w, h;
        const char *message;  // %s is the path
    } cases[] = {
        {"no size: 160 x 120, proportions not kept", rgb_wide, -1, -1, 0, 160, 120, ""},
        {"one number is the longer side (wide)", rgb_wide, 200, -1, 0, 200, 133, ""},
        {"one number is the longer side (tall)", encode(2000, 3000, 3), 200, -1, 0, 133, 200, ""},
        {"square keeps the number both ways", encode(500, 500, 3), 200, -1, 0, 200, 200, ""},
        {"both numbers are used as given", rgb_wide, 100, 100, 0, 100, 100, ""},
        {"a thin strip keeps at least one row", encode(4000, 8, 3), 100, -1, 0, 100, 1, ""},
        {"a thin column keeps at least one column", encode(8, 4000, 3), 100, -1, 0, 1, 100, ""},
        {"a small image is scaled up", encode(10, 10, 3), 200, 150, 0, 200, 150, ""},
        {"progressive source", encode(1200, 800, 3, GRADIENT, true), -1, -1, 0, 160, 120, ""},
        {"greyscale scales but is not written", encode(300, 200, 1), -1, -1, EXIF_ERR_WRITE, -1, -1,
         "Error: Can't create thumbnail for file %s: bits per pixel not supported\n"},
        {"CMYK has no rescale", encode(300, 200, 4), -1, -1, EXIF_ERR_WRITE, -1, -1,
         "Error: Can't scale thumbnail of %s: 32 bits per pixel (CMYK image) not supported\n"},
        {"a thumbnail over 65535 bytes", encode(600, 600, 3, NOISE), 600, 600, EXIF_ERR_WRITE, 600, 600,
         "Error: Can't create thumbnail for file %s: JPEG data larger than the output can hold\n"},
        {"a target beyond the bitmap cap", rgb_wide, 100000, 100000, EXIF_ERR_NO_MEMORY, 100000, 100000,
         "out of memory allocating 30000000000 bytes for output bitmap"},
        {"not a JPEG", Bytes{'h', 'e', 'l', 'l', 'o', '\n'}, -1, -1, EXIF_ERR_READ, -1, -1,
         "Error: Can't read file %s: 2\n"},
        {"empty file", Bytes{}, -1, -1, EXIF_ERR_READ, -1, -1, "Error: Can't read file %s: 2\n"},
        {"cut inside the header", Bytes(rgb_wide.begin(), rgb_wide.begin() + 120), -1, -1, EXIF_ERR_READ, -1, -1,
         "Error: Can't read file %s: 2\n"},
    };
    int n = 0;
    for (const Case &k : cases) {
        SCOPED_TRACE(k.what);
        std::string path = dir.write("img" + std::to_string(n++) + ".jpg", k.file);
        int live = exif_live_blocks();
        Made m = make(path, k.req_w, k.req_h);
        ASSERT_EQ(m.rc, k.rc) << m.err;
        std::string want = k.message;
        size_t at = want.find("%s");
        if (at != std::string::npos) want.replace(at, 2, path);
        EXPECT_EQ(m.err, want);
        if (k.rc != 0) {
            EXPECT_EQ(m.block, nullptr);
            EXPECT_EQ(m.size, 0u);
            EXPECT_EQ(m.width, k.req_w);  // the request is left as it was
            EXPECT_EQ(m.height, k.req_h);
            EXPECT_EQ(exif_live_blocks(), live);
            continue;
        }
        EXPECT_EQ(m.width, k.w);
        EXPECT_EQ(m.height, k.h);
        EXPECT_EQ(exif_live_blocks(), live + 1);
        ASSERT_NE(m.block, nullptr);
        ASSERT_GT(m.size, 0u);
        ASSERT_LE(m.size, (uint32_t)THUMB_BLOCK_SIZE);
        // The size is the JPEG's whole length: it ends with its end-of-image marker.
        EXPECT_EQ(m.block[m.size - 2], 0xFF);
        EXPECT_EQ(m.block[m.size - 1], JPEG_EOI);
        Decoded d = decode(m.block, m.size);
        EXPECT_TRUE(d.ok);
        EXPECT_EQ(d.warnings, 0);
        EXPECT_EQ(d.width, k.w);
        EXPECT_EQ(d.height, k.h);
        EXPECT_EQ(d.components, 3);
        exif_mfree(m.block, EXIF_OWNER_TF);
    }
}

TEST(MakeThumbnail, MissingFileAndSilence) {
    SettingsGuard settings;
    exif_settings->no_errors = 0;
    TempDir dir;
    std::string path = dir.file("missing.jpg");
    Made m = make(path, -1, -1);
    EXPECT_EQ(m.rc, EXIF_ERR_OPEN_FILE);
    EXPECT_EQ(m.err, "Error: Can't open file " + path + " for thumbnail creation: No such file or directory\n");
    EXPECT_EQ(m.block, nullptr);
    exif_settings->no_errors = 1;
    m = make(dir.write("grey.jpg", encode(64, 64, 1)), -1, -1);
    EXPECT_EQ(m.rc, EXIF_ERR_WRITE);
    EXPECT_EQ(m.err, "");
}

// Baseline quality 75: the output's quantisation table is libjpeg's table
// scaled for 75 (first luminance entry 16 x 50 / 100 = 8) and its frame is SOF0.
TEST(MakeThumbnail, BaselineQuality75) {
    TempDir dir;
    Made m = make(dir.write("a.jpg", encode(640, 480, 3)), -1, -1);
    ASSERT_EQ(m.rc, 0) << m.err;
    Bytes b(m.block, m.block + m.size);
    exif_mfree(m.block, EXIF_OWNER_TF);
    size_t dqt = 0, sof0 = 0, sof2 = 0;
    for (size_t i = 2; i + 5 < b.size(); i++) {
        if (b[i] != 0xFF) continue;
        if (b[i + 1] == 0xDB && !dqt) dqt = i;
        if (b[i + 1] == 0xC0) sof0 = i;
        if (b[i + 1] == 0xC2) sof2 = i;
    }
    ASSERT_NE(dqt, 0u);
    EXPECT_EQ(b[dqt + 5], 8);  // table 0, entry 0
    EXPECT_NE(sof0, 0u);
    EXPECT_EQ(sof2, 0u);
}

// A large image is decoded at a reduced DCT scale, never at full size: the
// smallest of 1/8, 1/4, 1/2, 1/1 that still covers the target.
TEST(ImageLayer, DctScaleChoice) {
    struct Case {
        int w, h, tw, th, dw, dh;
    } cases[] = {
        {6000, 4000, 160, 120, 750, 500},    // 24 megapixels at 1/8
        {6000, 4000, 1000, 1000, 1500, 1000},  // 1/4 just covers the height
        {6000, 4000, 1000, 1001, 3000, 2000},  // one row more: 1/2
        {1601, 1201, 200, 151, 201, 151},    // libjpeg rounds up
        {100, 100, 200, 200, 100, 100},      // scaling up decodes at full size
    };
    for (const Case &k : cases) {
        SCOPED_TRACE(std::to_string(k.w) + "x" + std::to_string(k.h) + " for " + std::to_string(k.tw) + "x" +
                     std::to_string(k.th));
        fixtures::MemFile mf(encode(k.w, k.h, 3));
        IMG_READER *r = img_reader_open(mf.f);
        ASSERT_NE(r, nullptr);
        IMG_HEADER h;
        ASSERT_EQ(img_read_header(r, &h), 0);
        EXPECT_EQ(h.width, k.w);
        EXPECT_EQ(h.height, k.h);
        EXPECT_EQ(h.bpp, 24);
        ASSERT_EQ(img_set_target(r, k.tw, k.th, &h), 0);
        EXPECT_EQ(h.width, k.dw);
        EXPECT_EQ(h.height, k.dh);
        std::vector<uint8_t> rows((size_t)(img_row_bytes(h.width, h.bpp) * h.height));
        EXPECT_EQ(img_read_data(r, &h, rows.data()), 0);
        EXPECT_EQ(img_read_data(r, &h, rows.data()), IMG_ERR_ARGS);  // once only
        img_reader_close(r);
    }
}

// libjpeg's error exits come back as results with libjpeg's own text.
TEST(ImageLayer, ErrorsAreResults) {
    fixtures::MemFile junk(Bytes{0x00, 0x11, 0x22, 0x33});
    IMG_READER *r = img_reader_open(junk.f);
    ASSERT_NE(r, nullptr);
    IMG_HEADER h;
    EXPECT_EQ(img_read_header(r, &h), IMG_ERR_DATA);
    EXPECT_STREQ(img_reader_message(r, IMG_ERR_DATA), "Not a JPEG file: starts with 0x00 0x11");
    EXPECT_EQ(img_set_target(r, 10, 10, &h), IMG_ERR_ARGS);
    img_reader_close(r);

    // A frame header claiming libjpeg's largest progressive image asks for more
    // coefficient memory than the decoder may use.
    Bytes big = encode(16, 16, 3, GRADIENT, true);
    for (size_t i = 2; i + 8 < big.size(); i++)
        if (big[i] == 0xFF && big[i + 1] == 0xC2) {
            big[i + 5] = 0xFF, big[i + 6] = 0xDC, big[i + 7] = 0xFF, big[i + 8] = 0xDC;  // 65500 x 65500
            break;
        }
    fixtures::MemFile mf(big);
    r = img_reader_open(mf.f);
    ASSERT_EQ(img_read_header(r, &h), 0);
    ASSERT_EQ(img_set_target(r, 160, 120, &h), 0);
    std::vector<uint8_t> rows((size_t)(img_row_bytes(h.width, h.bpp) * h.height));
    EXPECT_EQ(img_read_data(r, &h, rows.data()), IMG_ERR_DATA);
    img_reader_close(r);

    // The encoder stops at the descriptor's capacity.
    uint8_t small[300];
    int fd = mopen_memfile(small, sizeof small, 0);
    ASSERT_GE(fd, 0);
    IMG_HEADER out = {64, 64, 24};
    std::vector<uint8_t> px((size_t)img_row_bytes(64, 24) * 64, 0x80);
    char msg[IMG_MESSAGE_SIZE];
    EXPECT_EQ(img_write_jpeg(fd, &out, nullptr, px.data(), 75, msg, sizeof msg), IMG_ERR_FULL);
    EXPECT_STREQ(msg, "JPEG data larger than the output can hold");
    mclose(fd);
}

// Nearest neighbour at each depth: target pixel x takes source pixel
// x * sw / dw; rows are padded to 4 bytes and the padding is zero.
TEST(ImageLayer, RescaleEveryDepth) {
    struct Case {
        int bpp;
        int sw, sh, dw, dh;
        std::vector<uint8_t> src, want;
    } cases[] = {
        // 1 bit: source 10110010 01 (10 px) -> 5 px from 0,2,4,6,8 = 1,1,0,1,0
        {1, 10, 1, 5, 1, {0xB2, 0x40, 0, 0}, {0xD0, 0, 0, 0}},
        // 1 bit doubled: 1,0 -> 1,1,0,0
        {1, 2, 1, 4, 1, {0x80, 0, 0, 0}, {0xC0, 0, 0, 0}},
        // 4 bits: 1 2 3 4 -> 1 3 (every other)
        {4, 4, 1, 2, 1, {0x12, 0x34, 0, 0}, {0x13, 0, 0, 0}},
        // 4 bits doubled: 5 6 -> 5 5 6 6
        {4, 2, 1, 4, 1, {0x56, 0, 0, 0}, {0x55, 0x66, 0, 0}},
        // 8 bits, 2 x 2 -> 3 x 3: rows 0,0,1 and columns 0,0,1
        {8, 2, 2, 3, 3, {1, 2, 0, 0, 3, 4, 0, 0}, {1, 1, 2, 0, 1, 1, 2, 0, 3, 3, 4, 0}},
        // 24 bits, 3 x 1 -> 2 x 1: pixels 0 and 1
        {24, 3, 1, 2, 1, {1, 2, 3, 4, 5, 6, 7, 8, 9, 0, 0, 0}, {1, 2, 3, 4, 5, 6, 0, 0}},
        // 24 bits, 1 x 2 -> 1 x 1: row 0
        {24, 1, 2, 1, 1, {9, 8, 7, 0, 6, 5, 4, 0}, {9, 8, 7, 0}},
    };
    for (const Case &k : cases) {
        SCOPED_TRACE(std::to_string(k.bpp) + " bits " + std::to_string(k.sw) + "->" + std::to_string(k.dw));
        ASSERT_EQ((int64_t)k.src.size(), img_row_bytes(k.sw, k.bpp) * k.sh);
        ASSERT_EQ((int64_t)k.want.size(), img_row_bytes(k.dw, k.bpp) * k.dh);
        std::vector<uint8_t> dst(k.want.size(), 0xEE);
        EXPECT_EQ(img_rescale(k.src.data(), k.sw, k.sh, dst.data(), k.dw, k.dh, k.bpp), 0);
        EXPECT_EQ(dst, k.want);
    }
    uint8_t b[8] = {0};
    EXPECT_EQ(img_rescale(b, 1, 1, b, 1, 1, 32), IMG_ERR_DEPTH);
    EXPECT_EQ(img_rescale(b, 1, 1, b, 0, 1, 8), IMG_ERR_ARGS);
    EXPECT_EQ(img_row_bytes(65500LL * 1000, 24), 196500000LL);
}

// Every corpus JPEG: a thumbnail that is made decodes as a JPEG of the size
// reported; every file whose image data decodes cleanly gets one; no file
// (hostile ones too) leaves a block behind on failure.
TEST(MakeThumbnailCorpus, EveryJpeg) {
    std::string root = PIXLORE_CORPUS_DIR;
    if (access((root + "/cameras").c_str(), R_OK) != 0) GTEST_SKIP() << "no corpus at " << root;
    SettingsGuard settings;
    int made = 0, real = 0;
    for (const char *sub : {"/cameras", "/hostile"}) {
        for (const auto &entry : std::filesystem::directory_iterator(root + sub)) {
            if (!entry.is_regular_file()) continue;
            std::string p = entry.path().string();
            Bytes file = read_file(p);
            if (file.size() < 3 || file[0] != 0xFF || file[1] != 0xD8) continue;
            SCOPED_TRACE(p);
            Decoded src = decode(file.data(), file.size());
            bool clean = src.ok && src.warnings == 0 && src.components == 3;
            real += clean;
            int live = exif_live_blocks();
            Made m = make(p, 200, -1);
            if (clean) {
                EXPECT_EQ(m.rc, 0) << m.err;
            }
            if (m.rc != 0) {
                EXPECT_EQ(m.block, nullptr);
                EXPECT_EQ(exif_live_blocks(), live);
                continue;
            }
            made++;
            Decoded d = decode(m.block, m.size);
            EXPECT_TRUE(d.ok);
            EXPECT_EQ(d.width, m.width);
            EXPECT_EQ(d.height, m.height);
            EXPECT_EQ(std::max(m.width, m.height), 200);
            if (src.ok) {
                int64_t other = std::max(src.width, src.height) == src.width
                                    ? (int64_t)src.height * 200 / src.width
                                    : (int64_t)src.width * 200 / src.height;
                if (src.width > src.height) {
                    EXPECT_EQ(m.height, std::max<int64_t>(1, other));
                } else {
                    EXPECT_EQ(m.width, std::max<int64_t>(1, other));
                }
            }
            exif_mfree(m.block, EXIF_OWNER_TF);
        }
    }
    EXPECT_GT(real, 0);
    EXPECT_GE(made, real);
}

}  // namespace
