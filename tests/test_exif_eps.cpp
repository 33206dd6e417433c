// EPSF-3.0 containers: the "%BeginPhotoshop:" block and its hexadecimal lines.
#include "blocks/exif_eps.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "blocks/iptc.h"
#include "core/exif_buf.h"
#include "core/exif_filetype.h"
#include "core/exif_record.h"
#include "support/blob.h"

using namespace pixlore;
using namespace blob;

namespace {

// Decodes the text behind the cursor; *got receives the block as a vector.
int decode(const std::string &s, uint32_t n, Bytes *got, std::string *err) {
    Bytes b = text(s);
    BUF_CURSOR c;
    buf_init(&c, nullptr, b.data(), (int64_t)b.size(), 0);
    uint8_t *block = nullptr;
    testing::internal::CaptureStderr();
    int rc = eps_hex_decode(&c, n, &block);
    *err = testing::internal::GetCapturedStderr();
    got->clear();
    if (block != nullptr) {
        // A returned block is n bytes long however few were decoded. With n 8 and a single line of
        // 1111, the copy holds 0x11 0x11 and six zeros. The block belongs to the caller, who frees
        // it under the decoder's owner tag.
        got->assign(block, block + n);
        exif_mfree(block, EXIF_OWNER_EP);
    }
    return rc;
}

}  // namespace

TEST(ExifEps, HexPairsAndPrefixes) {
    const uint8_t t[] = "a0Ff1G";
    // The end pointer is exclusive and leaves out the literal's closing NUL. Both digits of a pair
    // must lie before it, and their case does not matter.
    EXPECT_EQ(eps_hex_byte(t, t + 6), 0xA0);
    EXPECT_EQ(eps_hex_byte(t + 2, t + 6), 0xFF);
    EXPECT_EQ(eps_hex_byte(t + 4, t + 6), EPS_BAD_HEX);  // G
    EXPECT_EQ(eps_hex_byte(t, t + 1), EPS_BAD_HEX);      // not wholly before the end
    const uint8_t p[] = "ab% 12%x";
    const uint8_t *pos = p;
    // The skip passes over ab, the percent sign at index 2 and the blank at index 3, and stops on
    // the digit at 4. From there the next percent sign, at 6, has no blank behind it: the result
    // is false and the position stays on that sign.
    EXPECT_TRUE(eps_skip_comment_prefix(&pos, p + 8));
    EXPECT_EQ(pos, p + 4);
    pos = p + 4;
    EXPECT_FALSE(eps_skip_comment_prefix(&pos, p + 8));
    EXPECT_EQ(pos, p + 6);
    pos = p + 4;
    EXPECT_FALSE(eps_skip_comment_prefix(&pos, p + 6));  // no '%' before the end
    EXPECT_EQ(pos, p + 6);
    const uint8_t q[] = "%";
    pos = q;
    EXPECT_FALSE(eps_skip_comment_prefix(&pos, q + 1));  // a '%' at the very end
    EXPECT_EQ(pos, q);
}

TEST(ExifEps, Decode) {
    std::string line1 = "% " + std::string(32, '0') + "\n";
    struct Case {
        const char *what;
        std::string text;
        uint32_t n;
        int rc;
        const char *err;
        size_t nonzero;  // decoded bytes that are not 0 (the fixture uses 0x11)
    } cases[] = {
        {"two lines, 28 bytes", "\n% " + std::string(28, '1') + "\n% " + std::string(28, '1') + "\n%EndPhotoshop\n", 28,
         0, "", 28},
        {"CRLF lines", "\r\n% 1111\r\n% 1111\r\n%EndPhotoshop", 4, 0, "", 4},
        {"blank ends a line", "\n% 1111 2222\n% 1111\n%End\n", 4, 0, "", 4},
        {"G in a line", "\n% 11G1\n%End\n", 4, 57, "Error: Invalid hexadecimal character found\n"
                                               "EPS hex decode error: final len 1 != expected len 4\n", 1},
        {"more digits than the count", "\n% 11111111\n% 11\n%End", 3, 57,
         "EPS hex decode error: final len 4 != expected len 3\n", 0},
        {"count reached, block goes on", "\n% 111111\n% 11\n%End", 3, 59,
         "EPS hex decode error: invalid hex char found\n", 0},
        {"lines end early", "\n% 1111\n%End\n" + std::string(40, ' '), 8, 0, "", 2},
        {"count larger than the text", "\n% 1111\n%End\n", 1000, 8,
         "EPS hex decode error: ran off end og buffer\n", 0},
        {"text ends in a line", "\n% 111111", 4, 57, "EPS hex decode error: final len 3 != expected len 4\n", 0},
        {"count below 3", "\n% 11\n%End", 2, 57, "EPS hex decode error: final len 0 != expected len 2\n", 0},
    };
    // The blank case shows that the rest of a line is dropped: 1111 gives two bytes, 2222 is
    // passed over, and the next line gives the other two. Had 2222 counted, four bytes would be
    // reached with a line still to come, which fails with 59.
    for (const Case &k : cases) {
        SCOPED_TRACE(k.what);
        Bytes got;
        std::string err;
        EXPECT_EQ(decode(k.text, k.n, &got, &err), k.rc);
        EXPECT_EQ(err, k.err);
        if (k.rc == 0) {
            ASSERT_EQ(got.size(), k.n);
            size_t nonzero = 0;
            for (uint8_t b : got) nonzero += b != 0;
            EXPECT_EQ(nonzero, k.nonzero);
        } else {
            EXPECT_TRUE(got.empty());
        }
    }
}

TEST(ExifEps, Directive) {
    struct Case {
        const char *what;
        std::string text;
        int rc;
        const char *out;  // trace
    } cases[] = {
        {"no directive", "%!PS-Adobe-3.0 EPSF-3.0\n%%EOF\n", 3,
         "EPSF V3.0 file does not contain a '%BeginPhotoshop:' directive.\n"},
        {"count 0", "%!PS-Adobe-3.0 EPSF-3.0\n%beginphotoshop:\n%EndPhotoshop\n", 3,
         "EPSF V3.0: Photoshop block byte count = 0\n"},
        {"huge count", "%!PS-Adobe-3.0 EPSF-3.0\n%BeginPhotoshop: 99999999999999\n% 00\n", 8,
         "EPSF V3.0: Photoshop block byte count = -1\n"},
        {"not a resource", "%!PS-Adobe-3.0 EPSF-3.0\n%beginphotoshop:    3\n% 010203\n%EndPhotoshop\n", 42,
         "EPSF V3.0: Photoshop block byte count = 3\n"},
    };
    for (const Case &k : cases) {
        SCOPED_TRACE(k.what);
        Bytes b = text(k.text);
        b.resize(0x1000, 0);
        BUF_CURSOR c;
        buf_init(&c, nullptr, b.data(), (int64_t)b.size(), 0);
        c.file_type = FT_EPSF;
        // 23 is the length of the first line without its line feed, 14 + 1 + 8 characters, so the
        // search starts on the line feed.
        buf_skip(&c, 23);  // as type recognition leaves it
        // The byte count shows in the trace output, so tracing is switched on for the call and off
        // again after it, as the settings are shared with other tests.
        exif_settings->trace = 1;
        testing::internal::CaptureStdout();
        testing::internal::CaptureStderr();
        int rc = eps_read_photoshop_block("", "a.eps", &c, &exif_file_record);
        testing::internal::GetCapturedStderr();
        std::string out = testing::internal::GetCapturedStdout();
        exif_settings->trace = 0;
        EXPECT_EQ(rc, k.rc);
        // Just the beginning is compared, since a run that gets past the count may trace more. The
        // huge count does not fit 32 bits and is reported as -1, not as a cut value.
        EXPECT_EQ(out.substr(0, strlen(k.out)), k.out);
    }
}

TEST(ExifEps, ResourcesOfTheBlock) {
    // A lower-case directive with the count 28 and two lines of 28 digits.
    Bytes res = ps_resource(0x0409, text("0123456789abcdef"));
    // The count in the directive below is written out as 28, so the resource must have that size:
    // 12 bytes in front of the data and 16 of data.
    ASSERT_EQ(res.size(), 28u);
    std::string eps = "%!PS-Adobe-3.0 EPSF-3.0\n%beginphotoshop: 28\n";
    char t[3];
    for (size_t i = 0; i < res.size(); i++) {
        // Fourteen bytes make 28 digits. A new line therefore starts at byte 0 and at byte 14, the
        // second with a line feed that ends the first.
        if (i % 14 == 0) eps += i ? "\n% " : "% ";
        snprintf(t, sizeof t, "%02x", res[i]);
        eps += t;
    }
    eps += "\n%EndPhotoshop\n";
    Bytes b = text(eps);
    b.resize(0x1000, 0);
    BUF_CURSOR c;
    buf_init(&c, nullptr, b.data(), (int64_t)b.size(), 0);
    c.file_type = FT_EPSF;
    iptc_new_file("", "a.eps");
    EXPECT_EQ(eps_read_photoshop_block("", "a.eps", &c, &exif_file_record), 0);
    ASSERT_EQ(iptc_list.count, 1);
    EXPECT_EQ(iptc_list.datasets[0].resource_id, 0x0409);
    EXPECT_STREQ(iptc_list.datasets[0].value, "Opaque data");
    EXPECT_EQ(iptc_list.datasets[0].stored_offset, 12u);  // counted from the block's start
}
