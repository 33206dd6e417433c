// Canon CRW reader: the heap walk, the rows read from their records, the
// value forms, damaged heaps, the preview, and the camera files.
#include "core/exif_crw.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <string>
#include <utility>

#include "core/exif_buf.h"
#include "core/exif_catalogue.h"
#include "core/exif_record.h"
#include "support/blob.h"
#include "support/fixtures.h"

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

// 16-bit elements, little-endian.
Bytes words(std::initializer_list<uint16_t> values) {
    Bytes b;
    for (uint16_t v : values) b += le16(v);
    return b;
}

// A text padded with NULs to n bytes.
Bytes padded(const std::string &s, size_t n) {
    Bytes b = text(s);
    b.resize(n, 0);
    return b;
}

// The reader's time zone is tz while the object lives.
struct TzGuard {
    std::string old;
    bool had;
    explicit TzGuard(const char *tz) {
        const char *was = getenv("TZ");
        had = was != nullptr;
        if (had) old = was;
        setenv("TZ", tz, 1);
        tzset();
    }
    ~TzGuard() {
        if (had)
            setenv("TZ", old.c_str(), 1);
        else
            unsetenv("TZ");
        tzset();
    }
};

const char *value_of(const FILE_RECORD *rec, const char *nickname) {
    const FIELD_RECORD *f = record_of(rec, nickname);
    return f ? f->value : nullptr;
}

// An image-properties heap laid out unlike the catalogue's reference camera:
// the texts in sub-heaps, a short shot-information record (22 elements: the
// shutter, element 22, is missing), a short camera-settings record (10
// elements), the serial number in its directory entry, no custom functions.
Bytes sample_properties() {
    Bytes shot = words({44, 0, 160, 0, 0, 0, 0, 0, 0, 3, 0, 0, 0, 0, 0, 0, 0, 0, 0, 142, 119, 116});
    Bytes settings = words({20, 0, 0, 0, 2, 1, 0, 1, 0, 0});
    Bytes info = le32(3072) + le32(2048) + le32(0x3F800000) + le32(90) + le32(8) + le32(24) + le32(0);
    Bytes camera = ciff_heap({{0x0810, padded("Andreas Huggel", 32)},
                              {0x080A, padded(std::string("Canon") + '\0' + "Canon PowerShot S40", 32)},
                              {0x3004, ciff_heap({{0x580B, le32(560018150)},
                                                  {0x080B, padded("Firmware Version 1.10", 32)}})}});
    Bytes exif = ciff_heap({{0x5029, words({2, 24, 0, 0})}, {0x102D, settings}, {0x102A, shot}});
    return ciff_heap({{0x0805, padded("a comment", 256)},
                      {0x300B, exif},
                      {0x180E, le32(1114278876) + zeros(8)},
                      {0x2807, camera},
                      {0x2804, ciff_heap({{0x0805, padded("High definition CCD image", 32)}})},
                      {0x1810, info}});
}

// Offset of a text inside bytes.
uint32_t find_text(const Bytes &b, const std::string &s) {
    std::string all(b.begin(), b.end());
    return (uint32_t)all.find(s);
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
        uint16_t units = 1;  // focal units per mm
        bool raw = false;    // the -u form
    } cases[] = {
        {"crw-focus-lower", le16(0xFFFF), "Infinity"},
        {"crw-focus-upper", le16(150), "1.500"},
        {"crw-date", le32(0), "0000:00:00 00:00:00"},
        {"crw-date", le32(0x80000000u), "0000:00:00 00:00:00"},
        {"crw-shutter", le16(0xFF30), "Bulb"},
        {"crw-shutter-delay", le16(25), "2.50"},
        {"crw-custom-2", le16(0x0301), "1"},
        {"crw-custom-15", le16(0xFF02), "2"},
        // Apertures: the list's names where it has one, else the f-number of
        // the Canon exposure steps (99 is f/2.92; 0x0C and 0x14 are thirds).
        {"crw-aperture", le16(96), "2.8"},
        {"crw-aperture", le16(116), "3.5"},
        {"crw-aperture", le16(0x8000), "None"},
        {"crw-aperture", le16(99), "2.9"},
        {"crw-aperture", le16(428), "101.6"},                 // 13 1/3 EV
        {"crw-aperture", le16((uint16_t)-12), "0.9"},         // -1/3 EV
        {"crw-aperture", le16(32767), "1.32634e+154"},        // damaged: no cut text
        {"crw-aperture", le16(99), "99", 1, true},
        // Settings the list does not name: the stored number, signed.
        {"crw-autofocus-mode", le16((uint16_t)-8090), "-8090"},
        {"crw-autofocus-mode", le16(2), "2"},
        {"crw-iso", le16(0xFFFF), "-1"},
        {"crw-exp-comp", le16((uint16_t)-64), "-2.0"},
        {"crw-autofocus-mode", le16((uint16_t)-8090), "-8090", 1, true},
        // Focal lengths in focal units per mm.
        {"crw-focal-len-used", le16(227), "7.09", 32},
        {"crw-zoom-upper", le16(682), "21.31", 32},
        {"crw-zoom-lower", le16(240), "7.50", 32},
        {"crw-zoom-lower", le16(18), "18", 1},
        {"crw-focal-len-used", le16(24), "24", 0},
        {"crw-focal-len-used", le16(0xFFFF), "65535", 1},
        {"crw-focal-len-used", le16(227), "227", 32, true},
    };
    fixtures::SettingsGuard settings;
    for (const Case &k : cases) {
        SCOPED_TRACE(std::string(k.nickname) + " " + k.text);
        int32_t row = row_of(k.nickname);
        ASSERT_GT(row, 0);
        Bytes b = k.value;
        BUF_CURSOR c;
        c.big_endian = 0;
        buf_init(&c, nullptr, b.data(), (int64_t)b.size(), 0);
        exif_settings->raw_values = k.raw;
        char out[FIELD_VALUE_SIZE];
        crw_format_value(&c, row, exif_catalogue[row].data_type, 1, &exif_file_record, k.units, out);
        EXPECT_STREQ(out, k.text);
    }
}

TEST(ExifCrw, RowsComeFromTheirRecords) {
    Bytes props = sample_properties();
    FILE_RECORD *rec = &exif_file_record;
    ASSERT_EQ(read_crw(crw(props), rec), 0);
    struct Case {
        const char *nickname;
        const char *text;  // nullptr: the row's record is absent or too short
    } cases[] = {
        {"crw-date", "2005:04:23 17:54:36"},
        {"crw-rotation", "90"},
        {"crw-file-format", "High definition CCD image"},
        {"crw-owner", "Andreas Huggel"},
        {"crw-vendor", "Canon"},
        {"crw-model", "Canon PowerShot S40"},
        {"crw-firm-ver", "Firmware Version 1.10"},
        {"crw-serial-num", "560018150"},
        {"crw-iso", "100"},
        {"crw-photo-in-seq", "3"},
        {"crw-focus-upper", "1.420"},
        {"crw-focus-lower", "1.190"},
        {"crw-aperture", "3.5"},
        {"crw-shutter", nullptr},
        {"crw-bulb-duration", nullptr},
        {"crw-flash-mode", "Normal"},
        {"crw-drive-mode", "Continuous"},
        {"crw-param-contrast", nullptr},
        {"crw-custom-2", nullptr},
        {"crw-focal-len-used", "24"},
        {"crw-orig-file-name", nullptr},
        {"crw-orient", nullptr},
    };
    for (const Case &k : cases) {
        SCOPED_TRACE(k.nickname);
        const char *v = value_of(rec, k.nickname);
        if (k.text == nullptr) {
            EXPECT_EQ(v, nullptr) << v;
        } else {
            ASSERT_NE(v, nullptr);
            EXPECT_STREQ(v, k.text);
        }
    }
    // Value offsets are positions in the properties heap; a text's count
    // ends with its NUL.
    EXPECT_EQ(record_of(rec, "crw-owner")->value_offset, find_text(props, "Andreas"));
    EXPECT_EQ(record_of(rec, "crw-model")->value_offset, find_text(props, "Canon PowerShot"));
    EXPECT_EQ(record_of(rec, "crw-model")->count, 20u);  // "Canon PowerShot S40" and its NUL
    EXPECT_EQ(record_of(rec, "crw-owner")->count, 15u);
    EXPECT_EQ(record_of(rec, "crw-owner")->level, 1);
}

TEST(ExifCrw, DateIsTheCameraClockInEveryTimeZone) {
    // 1114278876 s on the camera's clock is 2005:04:23 17:54:36; where the
    // file is read does not move it (New York once showed 13:54:36).
    Bytes file = crw(ciff_heap({{0x180E, le32(1114278876) + zeros(8)}}));
    FILE_RECORD *rec = &exif_file_record;
    for (const char *tz : {"UTC0", "America/New_York", "EST5EDT,M3.2.0,M11.1.0", "IST-5:30"}) {
        SCOPED_TRACE(tz);
        TzGuard zone(tz);
        ASSERT_EQ(read_crw(file, rec), 0);
        ASSERT_NE(value_of(rec, "crw-date"), nullptr);
        EXPECT_STREQ(value_of(rec, "crw-date"), "2005:04:23 17:54:36");
    }
}

TEST(ExifCrw, FocalLengthsCountTheCameraSettingsUnits) {
    // Camera settings of n elements: 23 long and 24 short focal length,
    // 25 focal units per mm.
    auto settings = [](size_t n, uint16_t units) {
        Bytes b;
        for (size_t i = 0; i < n; i++) b += le16(i == 23 ? 682 : i == 24 ? 227 : i == 25 ? units : 0);
        return b;
    };
    Bytes focal = words({2, 227, 0, 0});
    struct Case {
        const char *what;
        Bytes props;
        const char *used, *lower, *upper;  // nullptr: absent
    } cases[] = {
        {"32 per mm", ciff_heap({{0x5029, focal}, {0x300B, ciff_heap({{0x102D, settings(26, 32)}})}}), "7.09", "7.09", "21.31"},
        {"1 per mm", ciff_heap({{0x5029, focal}, {0x102D, settings(26, 1)}}), "227", "227", "682"},
        {"0 counts as 1", ciff_heap({{0x5029, focal}, {0x102D, settings(26, 0)}}), "227", "227", "682"},
        {"settings end before the units", ciff_heap({{0x5029, focal}, {0x102D, settings(25, 32)}}), "227", "227", "682"},
        {"no camera settings", ciff_heap({{0x5029, focal}}), "227", nullptr, nullptr},
    };
    FILE_RECORD *rec = &exif_file_record;
    for (const Case &k : cases) {
        SCOPED_TRACE(k.what);
        ASSERT_EQ(read_crw(crw(k.props), rec), 0);
        for (auto [nickname, text] : {std::pair<const char *, const char *>{"crw-focal-len-used", k.used},
                                      {"crw-zoom-lower", k.lower},
                                      {"crw-zoom-upper", k.upper}}) {
            SCOPED_TRACE(nickname);
            const char *v = value_of(rec, nickname);
            if (text == nullptr) {
                EXPECT_EQ(v, nullptr) << v;
            } else {
                ASSERT_NE(v, nullptr);
                EXPECT_STREQ(v, text);
            }
        }
    }
}

TEST(ExifCrw, EveryRowButOrientationHasASource) {
    // A heap holding every record, long enough for every element: all rows
    // but crw-orient are read, each from inside its record.
    Bytes long16(100, 0);
    Bytes props = ciff_heap({{0x180E, zeros(12)}, {0x1810, zeros(28)}, {0x0816, zeros(32)}, {0x0817, zeros(32)},
                             {0x2804, ciff_heap({{0x0805, zeros(32)}})}, {0x0810, zeros(32)},
                             {0x080A, padded(std::string("a") + '\0' + "b", 32)}, {0x080B, zeros(32)},
                             {0x180B, le32(1)}, {0x102A, long16}, {0x102D, long16}, {0x1033, long16},
                             {0x5029, zeros(8)}});
    FILE_RECORD *rec = &exif_file_record;
    ASSERT_EQ(read_crw(crw(props), rec), 0);
    int rows = 0;
    for (int32_t r = 0; r < EXIF_END_ROW; r++)
        if (exif_catalogue[r].group == GROUP_CANON_RAW) rows++;
    EXPECT_EQ(rows, 50);
    EXPECT_EQ(rec->field_count, 49u);
    EXPECT_EQ(record_of(rec, "crw-orient"), nullptr);
    for (uint32_t i = 0; i < rec->field_count; i++)
        EXPECT_LE(rec->fields[i].value_offset + data_type_size(rec->fields[i].data_type) * rec->fields[i].count,
                  props.size())
            << rec->fields[i].name;
}

TEST(ExifCrw, Preview) {
    Bytes jpeg = hex("FF D8 FF D9");
    Bytes props = ciff_heap({});
    struct Case {
        const char *what;
        Bytes file;
        uint32_t offset, length;  // 77, 0: left as it was
    } cases[] = {
        {"JPEG record 0x2007", crw(props, jpeg), CRW_HEADER_LENGTH, 4},
        {"placeholder text, then 0x2008", crw_file(ciff_heap({{0x2007, text("<dummy>")}, {0x2008, jpeg}, {0x300A, props}})),
         CRW_HEADER_LENGTH + 7, 4},
        {"no JPEG at all", crw(props, text("<dummy>")), 77, 0},
        {"no preview record", crw_file(ciff_heap({{0x300A, props}})), 77, 0},
    };
    FILE_RECORD *rec = &exif_file_record;
    for (const Case &k : cases) {
        SCOPED_TRACE(k.what);
        exif_record_reset(rec);
        rec->thumb_offset = 77;
        MFILE *f = mfopen_memfile((uint8_t *)k.file.data(), (int)k.file.size(), (int)k.file.size());
        EXPECT_EQ(crw_read_fields("", "a.crw", f, 0, rec), 0);
        mfclose(f);
        EXPECT_EQ(rec->thumb_offset, k.offset);
        EXPECT_EQ(rec->thumb_length, k.length);
    }
}

TEST(ExifCrw, DamagedRootGivesTheReadFailure) {
    Bytes good = crw(sample_properties());
    auto with_u32 = [&](size_t from_end, uint32_t v) {
        Bytes b = good;
        memcpy(&b[b.size() - from_end], le32(v).data(), 4);
        return b;
    };
    Bytes root_count = good;
    // The root directory holds two entries; claim 0xFFFF.
    uint32_t dir = CRW_HEADER_LENGTH + (uint32_t)(good[good.size() - 4] | good[good.size() - 3] << 8);
    root_count[dir] = 0xFF, root_count[dir + 1] = 0xFF;
    struct Case {
        const char *what;
        Bytes file;
        int rc;
    } cases[] = {
        {"directory offset past the heap", with_u32(4, 0x7FFFFFFF), 11},
        {"directory offset in the last bytes", with_u32(4, (uint32_t)good.size() - CRW_HEADER_LENGTH - 5), 11},
        {"huge root count", root_count, 11},
        {"no properties heap", crw_file(ciff_heap({{0x2007, hex("FFD8")}})), 11},
        {"header length past the file", with_u32(good.size() - 2, 0x10000), 11},
        {"shorter than the header", hex("49 49 1A 00 00 00 48 45 41 50 43 43 44 52"), 11},
        {"header length cut", hex("49 49 1A 00"), 8},
    };
    FILE_RECORD *rec = &exif_file_record;
    for (const Case &k : cases) {
        SCOPED_TRACE(k.what);
        rec->thumb_offset = 77;
        std::string err = fixtures::stderr_of([&] { EXPECT_EQ(read_crw(k.file, rec), k.rc); });
        if (k.rc == 11) {
            EXPECT_NE(err.find("Error: Canon Raw"), std::string::npos) << err;
        }
        EXPECT_EQ(rec->field_count, 0u);
    }
}

TEST(ExifCrw, DamagedPropertiesHeapStillGivesThePreview) {
    // The root directory's last entry is the properties heap: its size lies
    // 12 bytes before the end of the file, its offset 8.
    Bytes jpeg = hex("FF D8 FF D9");
    Bytes good = crw(sample_properties(), jpeg);
    auto with_u32 = [&](size_t from_end, uint32_t v) {
        Bytes b = good;
        memcpy(&b[b.size() - from_end], le32(v).data(), 4);
        return b;
    };
    struct Case {
        const char *what;
        Bytes file;
    } cases[] = {
        {"properties heap past the file", with_u32(12, 0xFFFFFFF0u)},
        {"properties heap offset wraps", with_u32(8, 0xFFFFFFFFu)},
        {"properties heap reaching into the root directory", with_u32(12, (uint32_t)sample_properties().size() + 1)},
    };
    FILE_RECORD *rec = &exif_file_record;
    for (const Case &k : cases) {
        SCOPED_TRACE(k.what);
        rec->thumb_offset = 77;
        rec->thumb_length = 0;
        std::string err = fixtures::stderr_of([&] { EXPECT_EQ(read_crw(k.file, rec), 0); });
        EXPECT_EQ(err, "Warning: Damaged Canon Raw heap in a.crw; records in the damaged part are skipped\n");
        EXPECT_EQ(rec->field_count, 0u);
        EXPECT_EQ(rec->thumb_offset, CRW_HEADER_LENGTH);
        EXPECT_EQ(rec->thumb_length, 4u);
    }
}

TEST(ExifCrw, DamagedSubHeapsAreSkippedWithOneWarning) {
    // Each damaged heap sits beside an intact owner record, which is read.
    Bytes owner = padded("Owner", 32);
    Bytes self_holding = ciff_heap({{0x0810, owner}});
    // A heap that says it holds itself: the sub-heap entry covers the whole heap.
    Bytes loop = zeros(6);
    loop = le16(1) + le16(0x300B) + le32(16) + le32(0) + le32(0);  // 16 bytes, directory at 0
    Bytes deep = ciff_heap({{0x080A, padded("deep", 32)}});
    for (int i = 0; i < 2 * CRW_MAX_DEPTH; i++) deep = ciff_heap({{0x300B, deep}});
    // Overlapping heaps: 64 entries all naming the same sub-heap, nested,
    // would make 64^6 visits without the entry budget.
    Bytes wide = ciff_heap({{0x080B, padded("wide", 32)}});
    for (int level = 0; level < 6; level++) {
        Bytes dir = le16(64);
        for (int i = 0; i < 64; i++) dir += le16(0x300B) + le32((uint32_t)wide.size()) + le32(0);
        wide = wide + dir + le32((uint32_t)wide.size());
    }
    Bytes huge_count = text("xxxx") + le16(0xFFFF) + le32(4);
    Bytes outside = le16(1) + le16(0x0810) + le32(32) + le32(1000) + le32(0);
    struct Case {
        const char *what;
        Bytes heap;
    } cases[] = {
        {"sub-heap holding itself", loop},
        {"nesting past the depth limit", deep},
        {"overlapping sub-heaps", wide},
        {"count that does not fit", huge_count},
        {"record outside its heap", outside},
        {"heap too small for a directory", hex("01 00 00")},
    };
    FILE_RECORD *rec = &exif_file_record;
    for (const Case &k : cases) {
        SCOPED_TRACE(k.what);
        Bytes props = ciff_heap({{0x2807, self_holding}, {0x300B, k.heap}});
        std::string err = fixtures::stderr_of([&] { EXPECT_EQ(read_crw(crw(props), rec), 0); });
        EXPECT_EQ(err, "Warning: Damaged Canon Raw heap in a.crw; records in the damaged part are skipped\n");
        ASSERT_NE(value_of(rec, "crw-owner"), nullptr);
        EXPECT_STREQ(value_of(rec, "crw-owner"), "Owner");
    }
    // Within the depth limit a nested record is found; past it, it is not.
    Bytes nested = ciff_heap({{0x080A, padded("deep", 32)}});
    for (int i = 0; i < CRW_MAX_DEPTH; i++) nested = ciff_heap({{0x300B, nested}});
    EXPECT_EQ(read_crw(crw(nested), rec), 0);
    EXPECT_STREQ(value_of(rec, "crw-vendor"), "deep");
    fixtures::stderr_of([&] { read_crw(crw(ciff_heap({{0x300B, nested}})), rec); });
    EXPECT_EQ(value_of(rec, "crw-vendor"), nullptr);
}

#ifdef PIXLORE_CORPUS_DIR
// Values as a second reader (exiftool -n) gives them for the two cameras:
// DateTimeOriginal, OwnerName, Make, Model, CanonFirmwareVersion,
// SerialNumber (0x180B), BaseISO 100, FNumber 3.56 (CanonRaw; Canon's
// APEX 116 is the list's 3.5) and 2.92 (S40: 99, not in the list),
// ExposureTime 0.015625 (1/64) and 0.0653 (1/15.3), FocusDistanceUpper and
// Lower 1.42 and 1.19 (CanonRaw), 8.92 and 0 (S40), FocalLength,
// MinFocalLength and MaxFocalLength 24, 18, 55 mm (CanonRaw, 1/mm) and
// 7.09375, 7.09375, 21.3125 mm (S40, 32/mm).
TEST(ExifCrw, CameraFiles) {
    struct Case {
        const char *file;
        const char *date, *owner, *model, *firmware, *serial, *aperture, *shutter, *upper, *lower;
        const char *focal, *zoom_lower, *zoom_upper;
        uint32_t thumb_length;
    } cases[] = {
        {"CanonRaw.crw", "2003:11:10 17:39:26", "Phil Harvey", "Canon EOS DIGITAL REBEL", "Firmware Version 1.1.1",
         "560018150", "3.5", "1/64", "1.420", "1.190", "24", "18", "55", 0},
        {"exiv2-canon-powershot-s40.crw", "2005:04:23 17:54:36", "Andreas Huggel", "Canon PowerShot S40",
         "Firmware Version 1.10", "1135765596", "2.9", "1/15", "8.920", "0.000", "7.09", "7.09", "21.31", 4418},
    };
    for (const Case &k : cases) {
        SCOPED_TRACE(k.file);
        std::string path = std::string(PIXLORE_CORPUS_DIR) + "/cameras/" + k.file;
        if (!std::filesystem::exists(path)) GTEST_SKIP() << "corpus not present";
        Bytes file = read_file(path);
        FILE_RECORD *rec = &exif_file_record;
        rec->thumb_offset = 0;
        rec->thumb_length = 0;
        ASSERT_EQ(read_crw(file, rec), 0);
        EXPECT_STREQ(value_of(rec, "crw-date"), k.date);
        EXPECT_STREQ(value_of(rec, "crw-owner"), k.owner);
        EXPECT_STREQ(value_of(rec, "crw-vendor"), "Canon");
        EXPECT_STREQ(value_of(rec, "crw-model"), k.model);
        EXPECT_STREQ(value_of(rec, "crw-firm-ver"), k.firmware);
        EXPECT_STREQ(value_of(rec, "crw-serial-num"), k.serial);
        EXPECT_STREQ(value_of(rec, "crw-iso"), "100");
        EXPECT_STREQ(value_of(rec, "crw-aperture"), k.aperture);
        EXPECT_STREQ(value_of(rec, "crw-shutter"), k.shutter);
        EXPECT_STREQ(value_of(rec, "crw-focus-upper"), k.upper);
        EXPECT_STREQ(value_of(rec, "crw-focus-lower"), k.lower);
        EXPECT_STREQ(value_of(rec, "crw-focal-len-used"), k.focal);
        EXPECT_STREQ(value_of(rec, "crw-zoom-lower"), k.zoom_lower);
        EXPECT_STREQ(value_of(rec, "crw-zoom-upper"), k.zoom_upper);
        // CanonRaw.crw keeps a text placeholder as its preview.
        ASSERT_EQ(rec->thumb_length, k.thumb_length);
        if (k.thumb_length != 0) {
            ASSERT_LE((uint64_t)rec->thumb_offset + rec->thumb_length, file.size());
            const uint8_t *t = file.data() + rec->thumb_offset;
            EXPECT_EQ(to_hex(Bytes(t, t + 3)), "ff d8 ff");
            // The same bytes as the second reader extracts: a JPEG whose end
            // marker is followed by one padding byte.
            EXPECT_EQ(to_hex(Bytes(t + k.thumb_length - 3, t + k.thumb_length)), "ff d9 00");
        }
    }
}

// Every hostile CRW file ends with a defined result, and every record it
// gives lies inside the properties heap.
TEST(ExifCrw, HostileFiles) {
    std::string dir = std::string(PIXLORE_CORPUS_DIR) + "/hostile";
    if (!std::filesystem::exists(dir)) GTEST_SKIP() << "corpus not present";
    int seen = 0;
    for (const auto &entry : std::filesystem::directory_iterator(dir)) {
        if (entry.path().extension() != ".crw") continue;
        SCOPED_TRACE(entry.path().string());
        seen++;
        Bytes file = read_file(entry.path().string());
        FILE_RECORD *rec = &exif_file_record;
        int rc = -1;
        fixtures::stderr_of([&] { rc = read_crw(file, rec); });
        EXPECT_TRUE(rc == 0 || rc == 8 || rc == 10 || rc == 11) << rc;
        for (uint32_t i = 0; i < rec->field_count; i++)
            EXPECT_LE((uint64_t)rec->fields[i].value_offset + rec->fields[i].count, file.size());
        EXPECT_LE((uint64_t)rec->thumb_offset + rec->thumb_length, file.size());
    }
    EXPECT_GT(seen, 0);
}
#endif
