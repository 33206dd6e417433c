// Canon CRW reader: the metadata block, its field records and formats, and
// the preview's position.
#include "core/exif_crw.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "core/exif_buf.h"
#include "core/exif_catalogue.h"
#include "core/exif_record.h"
#include "support/blob.h"

using namespace pixlore;
using namespace blob;

namespace {

int32_t row_of(const char *nickname) { return catalogue_find_nickname(nickname); }

// Runs crw_read_fields over a file in memory into the library's record.
int read_crw(Bytes file, FILE_RECORD *rec) {
    exif_record_reset(rec);
    MFILE *f = mfopen_memfile(file.data(), (int)file.size(), (int)file.size());
    int rc = crw_read_fields("", "a.crw", f, 0, rec);
    mfclose(f);
    return rc;
}

const FIELD_RECORD *record_of(const FILE_RECORD *rec, const char *nickname) {
    uint32_t tag = exif_catalogue[row_of(nickname)].tag;
    for (uint32_t i = 0; i < rec->field_count; i++)
        if (rec->fields[i].group == GROUP_CANON_RAW && rec->fields[i].tag == tag) return &rec->fields[i];
    return nullptr;
}

}  // namespace

TEST(ExifCrw, Shutter) {
    struct Case {
        int16_t v;
        const char *text;
    } cases[] = {
        {256, "1/256"}, {32, "0.5"}, {-64, "4.0"}, {0, "1.0"}, {-208, "Bulb"}, {48, "0.4"}, {80, "1/6"},
        // Damaged values (found by fuzzing): no integer overflow, no cut text.
        {32767, "1/1.75917e+308"}, {-32768, "inf"}, {-1000, "2553802833.6"}, {992, "1/2.14748e+09"}, {960, "1/1073741824"},
    };
    for (const Case &k : cases) {
        char out[32];
        crw_format_shutter(k.v, out);
        EXPECT_STREQ(out, k.text) << k.v;
    }
}

TEST(ExifCrw, ValueForms) {
    struct Case {
        const char *nickname;
        Bytes value;  // little-endian, as the block stores it
        const char *text;
    } cases[] = {
        {"crw-focus-lower", le16(0xFFFF), "Infinity"},
        {"crw-focus-upper", le16(150), "1.500"},
        {"crw-date", le32(0), "0000:00:00 00:00:00"},
        {"crw-date", le32(0x80000000u), "0000:00:00 00:00:00"},
        {"crw-shutter", le16(0xFF30), "Bulb"},
        {"crw-shutter-delay", le16(25), "2.50"},
        {"crw-custom-2", le16(0x0301), "1"},
        {"crw-custom-15", le16(0xFF02), "2"},
    };
    for (const Case &k : cases) {
        SCOPED_TRACE(k.nickname);
        int32_t row = row_of(k.nickname);
        ASSERT_GT(row, 0);
        Bytes b = k.value;
        BUF_CURSOR c;
        c.big_endian = 0;
        buf_init(&c, nullptr, b.data(), (int64_t)b.size(), 0);
        char out[FIELD_VALUE_SIZE];
        crw_format_value(&c, row, exif_catalogue[row].data_type, 1, &exif_file_record, out);
        EXPECT_STREQ(out, k.text);
    }
}

TEST(ExifCrw, FieldsInsideTheBlock) {
    // A block of 0x2B0 bytes holds the date (0x0000), the focus distances
    // (0x2AA, 0x2AC) and nothing from the shutter (0x2B0) on.
    Bytes block = zeros(0x2B0);
    block[0x2AA] = 0xFF;
    block[0x2AB] = 0xFF;
    block[0x2AC] = 150;
    Bytes thumb = text("JPEGDATA");
    FILE_RECORD *rec = &exif_file_record;
    ASSERT_EQ(read_crw(crw(block, thumb), rec), 0);
    ASSERT_NE(record_of(rec, "crw-date"), nullptr);
    EXPECT_STREQ(record_of(rec, "crw-date")->value, "0000:00:00 00:00:00");
    ASSERT_NE(record_of(rec, "crw-focus-lower"), nullptr);
    EXPECT_STREQ(record_of(rec, "crw-focus-lower")->value, "Infinity");
    EXPECT_EQ(record_of(rec, "crw-focus-lower")->value_offset, 0x2AAu);
    EXPECT_EQ(record_of(rec, "crw-focus-lower")->level, 1);
    EXPECT_STREQ(record_of(rec, "crw-focus-upper")->value, "1.500");
    EXPECT_EQ(record_of(rec, "crw-shutter"), nullptr);
    EXPECT_EQ(record_of(rec, "crw-custom-15"), nullptr);
    for (uint32_t i = 0; i < rec->field_count; i++) {
        const FIELD_RECORD &r = rec->fields[i];
        uint32_t o = r.tag & 0xFFFF;
        EXPECT_LE(o + data_type_size(r.data_type) * r.count, 0x2B0u) << r.name;
    }
    EXPECT_EQ(rec->thumb_offset, CRW_HEADER_LENGTH);
    EXPECT_EQ(rec->thumb_length, thumb.size());
}

TEST(ExifCrw, TextRowsMustFitWhole) {
    // The owner name (32 characters at 0x1D2) does not fit in a block of
    // 0x1D2 + 31 bytes, which still holds the file format (0x178).
    FILE_RECORD *rec = &exif_file_record;
    ASSERT_EQ(read_crw(crw(zeros(0x1D2 + 31)), rec), 0);
    EXPECT_EQ(record_of(rec, "crw-owner"), nullptr);
    EXPECT_NE(record_of(rec, "crw-file-format"), nullptr);
}

TEST(ExifCrw, ThumbnailWithoutRows) {
    Bytes thumb = text("JPEG");
    FILE_RECORD *rec = &exif_file_record;
    ASSERT_EQ(read_crw(crw(zeros(2), thumb), rec), 0);
    EXPECT_EQ(rec->field_count, 0u);
    EXPECT_EQ(rec->thumb_offset, CRW_HEADER_LENGTH);
    EXPECT_EQ(rec->thumb_length, 4u);
}

TEST(ExifCrw, BadBlockPositions) {
    Bytes good = crw(zeros(0x40));
    auto with_tail = [&](uint32_t start, uint32_t end) {
        Bytes b = good;
        size_t n = b.size();
        memcpy(&b[n - 8], le32(start).data(), 4);
        memcpy(&b[n - 4], le32(end).data(), 4);
        return b;
    };
    struct Case {
        const char *what;
        Bytes file;
        int rc;
    } cases[] = {
        {"end before start", with_tail(0x30, 0x10), 11},
        {"empty block", with_tail(0x10, 0x10), 11},
        {"end past the file", with_tail(0, 0x7FFFFFFF), 11},
        {"start and end wrap", with_tail(0xFFFFFFF0u, 0xFFFFFFFFu), 11},
        {"tail cut short", hex("49 49 1A 00 00 00 48 45 41 50 43 43 44 52"), 11},
        {"shorter than the tail", hex("49 49 1A 00 00 00"), 10},
    };
    FILE_RECORD *rec = &exif_file_record;
    for (const Case &k : cases) {
        SCOPED_TRACE(k.what);
        rec->thumb_offset = 77;
        testing::internal::CaptureStderr();
        EXPECT_EQ(read_crw(k.file, rec), k.rc);
        testing::internal::GetCapturedStderr();
        EXPECT_EQ(rec->field_count, 0u);
    }
}

#ifdef PIXLORE_CORPUS_DIR
TEST(ExifCrw, CameraFile) {
    Bytes file;
    try {
        file = read_file(std::string(PIXLORE_CORPUS_DIR) + "/cameras/CanonRaw.crw");
    } catch (...) {
        GTEST_SKIP() << "corpus not present";
    }
    if (file.empty()) GTEST_SKIP() << "corpus not present";
    FILE_RECORD *rec = &exif_file_record;
    ASSERT_EQ(read_crw(file, rec), 0);
    EXPECT_GT(rec->field_count, 20u);
    EXPECT_GT(rec->thumb_offset, 0u);
    EXPECT_LE((uint64_t)rec->thumb_offset + rec->thumb_length, file.size());
}
#endif
