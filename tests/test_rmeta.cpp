// RMETA block: the Ricoh custom fields of an APP5 segment.
#include "blocks/rmeta.h"

#include <gtest/gtest.h>

#include <string>

#include "core/exif_catalogue.h"
#include "core/exif_memfile.h"
#include "core/exif_record.h"
#include "support/blob.h"

using namespace pixlore;
using namespace blob;

namespace {

const int64_t AT = 1000;  // file offset of the block in the tests' files

Bytes item(uint16_t id, const Bytes &data, bool big_endian = MM) {
    // The length counts two bytes more than the item's data.
    return u16(id, big_endian) + u16((uint16_t)(data.size() + 2), big_endian) + data;
}

Bytes charset_item(bool big_endian = MM) {
    // The count and the text, then padding: the walk skips L - 2 bytes behind the count.
    return u16(0, big_endian) + u16(10, big_endian) + u16(5, big_endian) + text("ASCII") + zeros(3);
}

Bytes block(const Bytes &items, const std::string &order = "MM") {
    return textz("RMETA") + text(order) + hex("01 00 00 00") + items + zeros(2);
}

// Runs rmeta_read_app5 over block data standing at file offset AT; returns
// standard output (trace on when asked) and standard error in out and err.
void read_block(const Bytes &data, bool trace, std::string *out, std::string *err) {
    Bytes file = zeros(AT) + data;
    MFILE *f = mfopen_memfile(file.data(), (int)file.size(), (int)file.size());
    mfseek(f, AT, SEEK_SET);
    exif_record_reset(&exif_file_record);
    uint8_t old = exif_settings->trace;
    exif_settings->trace = trace;
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    rmeta_read_app5("", "r.jpg", f, (int32_t)data.size(), &exif_file_record);
    *err = testing::internal::GetCapturedStderr();
    *out = testing::internal::GetCapturedStdout();
    exif_settings->trace = old;
    mfclose(f);
}

}  // namespace

TEST(Rmeta, NamesAndValues) {
    Bytes names = textz("A") + textz("B");
    Bytes values = textz("1") + textz("2");
    Bytes data = block(charset_item() + item(1, names) + item(2, values));
    std::string out, err;
    read_block(data, true, &out, &err);
    EXPECT_EQ(err, "");
    const FILE_RECORD *rec = &exif_file_record;
    ASSERT_EQ(rec->field_count, 4u);
    struct Want {
        const char *nickname;
        const char *value;
        uint32_t offset;
        uint8_t n;
    } want[] = {
        {"rc-name1", "A", AT + 12 + 14 + 4, 1},
        {"rc-name2", "B", AT + 12 + 14 + 4 + 2, 2},
        {"rc-value1", "1", AT + 12 + 14 + 4 + 4 + 4, 1},
        {"rc-value2", "2", AT + 12 + 14 + 4 + 4 + 4 + 2, 2},
    };
    for (int i = 0; i < 4; i++) {
        SCOPED_TRACE(want[i].nickname);
        const FIELD_RECORD &r = rec->fields[i];
        int32_t row = catalogue_find_nickname(want[i].nickname);
        EXPECT_EQ(r.group, GROUP_RICOH_CUSTOM);
        EXPECT_EQ(r.tag, exif_catalogue[row].tag);
        EXPECT_EQ(r.row, (uint32_t)row);
        EXPECT_STREQ(r.name, exif_catalogue[row].long_name);
        EXPECT_STREQ(r.value, want[i].value);
        EXPECT_EQ(r.value_offset, want[i].offset);
        EXPECT_EQ(r.data_type, DT_STRING);
        EXPECT_EQ(r.count, 1u);
        EXPECT_EQ(r.raw[0], want[i].n);
    }
    EXPECT_EQ(out,
              "   APP5 'RMETA' block found.\n"
              "   RMETA: Byte order is Motorola\n"
              "   RMETA: Field 0, Length 10\n"
              "      Character set is 'ASCII'\n"
              "   RMETA: Field 1, Length 6\n"
              "      Field Name  1 = 'A'\n"
              "      Field Name  2 = 'B'\n"
              "   RMETA: Field 2, Length 6\n"
              "      Field Value 1 = '1'\n"
              "      Field Value 2 = '2'\n");
}

TEST(Rmeta, Limits) {
    std::string out, err;
    // Six names give five records; the sixth is ignored.
    Bytes six = textz("a") + textz("b") + textz("c") + textz("d") + textz("e") + textz("f");
    read_block(block(item(1, six, II), "II"), false, &out, &err);
    EXPECT_EQ(exif_file_record.field_count, 5u);
    EXPECT_STREQ(exif_file_record.fields[4].value, "e");
    // A text without its NUL ends at its item.
    read_block(block(item(1, text("abc")) + item(2, textz("x"))), false, &out, &err);
    ASSERT_EQ(exif_file_record.field_count, 2u);
    EXPECT_STREQ(exif_file_record.fields[0].value, "abc");
    EXPECT_EQ(exif_file_record.fields[0].count, 3u);
    // An item whose length claims more than the block holds.
    Bytes huge = textz("RMETA") + text("MM") + hex("01 00 00 00") + hex("00 01 FF FF") + text("abc");
    read_block(huge, false, &out, &err);
    ASSERT_EQ(exif_file_record.field_count, 1u);
    EXPECT_STREQ(exif_file_record.fields[0].value, "abc");
    read_block(huge + textz("defghij"), false, &out, &err);
    ASSERT_EQ(exif_file_record.field_count, 1u);
    EXPECT_STREQ(exif_file_record.fields[0].value, "abcdefghij");
    // Items of length 0 and 1 move the walk on by their id and length only.
    read_block(block(hex("00 07 00 00 00 07 00 01") + item(2, textz("v"))), false, &out, &err);
    EXPECT_EQ(exif_file_record.field_count, 1u);
}

TEST(Rmeta, IgnoredBlocks) {
    struct Case {
        const char *what;
        Bytes data;
        int64_t length;  // given data length, -1: the data's size
        const char *out;  // with trace
        const char *err;
    } cases[] = {
        {"other header", textz("RMETB") + text("MM") + zeros(20), -1,
         "APP5 block ignored, 'RMETA' header missing ('RMETB')\n", ""},
        {"byte order XY", textz("RMETA") + text("XY") + zeros(20), -1, "   APP5 'RMETA' block found.\n",
         "RMETA: Invalid Byte order '0x5859'\n"},
        {"short read", textz("RMETA") + text("MM") + zeros(4), 40,
         "RMETA: APP5 data block too short (12) to be a Photoshop IPTC data\n", ""},
        {"header cut short", textz("RMETA") + text("MM"), -1,
         "RMETA: APP5 data block too short (8) to be a Photoshop IPTC data\n", ""},
    };
    for (const Case &k : cases) {
        SCOPED_TRACE(k.what);
        for (bool trace : {false, true}) {
            Bytes file = zeros(AT) + k.data;
            MFILE *f = mfopen_memfile(file.data(), (int)file.size(), (int)file.size());
            mfseek(f, AT, SEEK_SET);
            exif_record_reset(&exif_file_record);
            exif_settings->trace = trace;
            testing::internal::CaptureStdout();
            testing::internal::CaptureStderr();
            int32_t n = k.length < 0 ? (int32_t)k.data.size() : (int32_t)k.length;
            rmeta_read_app5("", "r.jpg", f, n, &exif_file_record);
            std::string err = testing::internal::GetCapturedStderr();
            std::string out = testing::internal::GetCapturedStdout();
            exif_settings->trace = 0;
            mfclose(f);
            EXPECT_EQ(out, trace ? k.out : "");
            EXPECT_EQ(err, k.err);
            EXPECT_EQ(exif_file_record.field_count, 0u);
        }
    }
}

TEST(Rmeta, ClosingTraceLines) {
    std::string out, err;
    read_block(block(item(1, textz("A") + textz("B")) + item(2, textz("1"))), true, &out, &err);
    EXPECT_NE(out.find("   RMETA: Number of field names (2) does not match number of field values (1)\n"),
              std::string::npos);
    EXPECT_EQ(out.find("did not finish"), std::string::npos);
    read_block(block(item(1, textz("A"))) + zeros(3), true, &out, &err);
    EXPECT_NE(out.find("   RMETA: Parsing did not finish exactly at end of block (3)\n"), std::string::npos);
}

#ifdef PIXLORE_CORPUS_DIR
TEST(Rmeta, RicohSample) {
    // The camera's block: the walk takes L - 2 bytes behind each length
    // field (behind the count for the character set) and ends exactly one
    // byte before the block's last byte, with five names and five values.
    Bytes file;
    try {
        file = read_file(std::string(PIXLORE_CORPUS_DIR) + "/cameras/Ricoh2.jpg");
    } catch (...) {
        GTEST_SKIP() << "corpus not present";
    }
    if (file.size() < 2600) GTEST_SKIP() << "corpus not present";
    const int64_t marker = 2520;  // the APP5 segment of this sample
    ASSERT_EQ(file[marker], 0xFF);
    ASSERT_EQ(file[marker + 1], 0xE5);
    int32_t n = file[marker + 2] << 8 | file[marker + 3];
    MFILE *f = mfopen_memfile(file.data(), (int)file.size(), (int)file.size());
    mfseek(f, marker + 4, SEEK_SET);
    exif_record_reset(&exif_file_record);
    exif_settings->trace = 1;
    testing::internal::CaptureStdout();
    rmeta_read_app5("", "Ricoh2.jpg", f, n - 2, &exif_file_record);
    std::string out = testing::internal::GetCapturedStdout();
    exif_settings->trace = 0;
    mfclose(f);
    EXPECT_EQ(out.find("did not finish"), std::string::npos) << out;
    EXPECT_EQ(out.find("does not match"), std::string::npos) << out;
    ASSERT_EQ(exif_file_record.field_count, 10u);
    EXPECT_STREQ(exif_file_record.fields[0].value, "Sign type");
    EXPECT_STREQ(exif_file_record.fields[4].value, "Azimuth");
    EXPECT_STREQ(exif_file_record.fields[5].value, "Information");
    EXPECT_STREQ(exif_file_record.fields[9].value, "E");
}
#endif
