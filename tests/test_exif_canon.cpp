// Canon and Minolta maker-note decoders: element records of the array tags
// and the forms of the other tags.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "core/exif_buf.h"
#include "core/exif_canon.h"
#include "core/exif_catalogue.h"
#include "core/exif_format.h"
#include "core/exif_record.h"
#include "core/pixlore.h"
#include "support/blob.h"

using namespace pixlore;
using blob::Bytes;

namespace {

// Copies the global settings when created and puts them back at the end of the scope, also when a
// failed ASSERT returns early.
struct SettingsGuard {
    SETTINGS saved = *exif_settings;
    ~SettingsGuard() { *exif_settings = saved; }
};

// One static record serves all the tests here. Pointers into it, such as those from element(),
// show the latest decode only and must be fetched again after the next one.
FILE_RECORD* record() {
    static FILE_RECORD r;
    return &r;
}

enum Maker { CANON, MINOLTA };

// Decodes the value bytes (the whole window) and returns the entry's own text.
std::string decode(Maker maker, uint32_t tag, uint16_t type, uint32_t count, const Bytes& bytes, bool be = false,
                   int32_t camera = 1, int32_t group = 11) {
    // Clears the fields of the previous decode, so the field counts and lookups that follow
    // concern this call alone.
    exif_record_reset(record());
    std::vector<uint8_t> w(bytes);
    BUF_CURSOR c;
    // The window is placed at file offset 1000, which is why the tests expect value offsets of
    // 1000 plus the element's byte position.
    buf_init(&c, nullptr, w.data(), (int64_t)w.size(), 1000);
    c.big_endian = be ? 1 : 0;
    char out[FORMAT_TEXT_SIZE];
    if (maker == CANON)
        decode_canon_makernote(&c, record(), tag, type, count, camera, group, 2, 0, out);
    else
        decode_minolta_makernote(&c, record(), tag, type, count, camera, group, 2, 0, out);
    return out;
}

// Finds the first field with this tag, or null if there is none. An element's tag has its index in
// the high 16 bits and the array's tag in the low ones: 0x001D0001 is element 29 of tag 1.
const FIELD_RECORD* element(uint32_t tag) {
    for (uint32_t i = 0; i < record()->field_count; i++)
        if (record()->fields[i].tag == tag) return &record()->fields[i];
    return nullptr;
}

Bytes shorts_le(std::vector<uint16_t> v) {
    Bytes b;
    for (uint16_t x : v) b += blob::le16(x);
    return b;
}

}  // namespace

TEST(CanonDecoder, CameraSettingsArray) {
    std::vector<uint16_t> v(46, 0);
    // 46 elements of two bytes make 92.
    v[0] = 92;         // the array's length in bytes
    v[1] = 2;          // macro mode
    v[2] = 25;         // self-timer 2.5 s
    v[29] = 0x4010;    // flash details
    std::string own = decode(CANON, 0x0001, DT_USHORT, 46, shorts_le(v));
    EXPECT_EQ(own.substr(0, 9), "92 2 25 0");
    // One record per element that has a catalogue row.
    ASSERT_NE(element(0x00010001), nullptr);
    const FIELD_RECORD* macro = element(0x00010001);
    EXPECT_EQ(macro->group, 11);
    EXPECT_EQ(macro->level, 2);
    EXPECT_EQ(macro->count, 1u);
    EXPECT_EQ(macro->data_type, DT_USHORT);
    // Element 1 starts one 16-bit value into the window: 1000 + 2.
    EXPECT_EQ(macro->value_offset, 1002u);
    EXPECT_EQ(macro->row, (uint32_t)catalogue_find_tag(11, 0x00010001, true));
    EXPECT_EQ(memcmp(macro->raw, macro->value, std::min<size_t>(4, strlen(macro->value))), 0);
    EXPECT_STREQ(element(0x00020001)->value, "2.5sec\n");
    EXPECT_STREQ(element(0x001D0001)->value, "External FpSyncEnabled ");
    // Element 0 is looked up under index 0xFFFF and not 0, since 0x00000001 would be the same as
    // the array's own tag.
    EXPECT_EQ(element(0xFFFF0001), nullptr);  // element 0 has no row
    EXPECT_EQ(element(0x00060001), nullptr);  // nor has element 6
    uint32_t rows = 0;
    for (uint32_t i = 1; i < 46; i++) rows += catalogue_find_tag(11, 0x0001 | (i << 16), true) != 0;
    // Comparing the totals catches extra records as well as missing ones, which the lookups above
    // would not notice.
    EXPECT_EQ(record()->field_count, rows);
}

TEST(CanonDecoder, SelfTimerOffAndNoFlash) {
    // 30 values are just enough to reach the flash details at index 29.
    std::vector<uint16_t> v(30, 0);
    decode(CANON, 0x0001, DT_USHORT, 30, shorts_le(v));
    EXPECT_STREQ(element(0x00020001)->value, "Off");
    EXPECT_STREQ(element(0x001D0001)->value, "None");
}

TEST(CanonDecoder, ElementZeroAndStoredTypeSteps) {
    decode(CANON, 0x0002, DT_USHORT, 4, shorts_le({1, 50, 3, 4}));
    ASSERT_NE(element(0xFFFF0002), nullptr);
    EXPECT_EQ(element(0xFFFF0002)->value_offset, 1000u);
    ASSERT_NE(element(0x00010002), nullptr);
    EXPECT_STREQ(element(0x00010002)->value, "50");
    // Stored as LONG: elements step by four bytes.
    decode(CANON, 0x0002, DT_ULONG, 4, blob::le32(1) + blob::le32(50) + blob::le32(3) + blob::le32(4));
    ASSERT_NE(element(0x00010002), nullptr);
    // The offset is 1000 + 4 here, where the 16-bit form would give 1002, so the step follows the
    // stored type.
    EXPECT_EQ(element(0x00010002)->value_offset, 1004u);
    EXPECT_STREQ(element(0x00010002)->value, "50");
}

TEST(CanonDecoder, ArraysStopAtTheWindowsEnd) {
    SettingsGuard g;
    exif_settings->no_errors = 1;
    // A count far beyond the bytes present: only the elements present.
    decode(CANON, 0x0001, DT_USHORT, 0xFFFFFFFF, shorts_le({92, 2, 25}));
    // Three values are present, so elements 1 and 2 are recorded and element 3 is not, although
    // the count claims over four billion.
    EXPECT_NE(element(0x00010001), nullptr);
    EXPECT_NE(element(0x00020001), nullptr);
    EXPECT_EQ(element(0x00030001), nullptr);
}

TEST(CanonDecoder, OtherTags) {
    struct Case {
        const char* what;
        uint32_t tag;
        uint16_t type;
        uint32_t count;
        Bytes bytes;
        const char* expected;
    } cases[] = {
        {"image number", 0x0008, DT_ULONG, 1, blob::le32(1001234), "100-1234"},
        {"image number with zeros", 0x0008, DT_ULONG, 1, blob::le32(1000012), "100-0012"},
        {"small image number", 0x0008, DT_ULONG, 1, blob::le32(12), "000-0012"},
        {"serial number", 0x000C, DT_ULONG, 1, blob::le32(0x00A13039), "00A112345"},
        {"categories", 0x0023, DT_ULONG, 2, blob::le32(8) + blob::le32(5), "People;Events"},
        {"all categories", 0x0023, DT_ULONG, 2, blob::le32(8) + blob::le32(0x8020),
         "User 3;Category 15"},
        {"no category", 0x0023, DT_ULONG, 2, blob::le32(8) + blob::le32(0), ""},
        {"other tag", 0x0006, DT_STRING, 6, blob::textz("IMG:1"), "IMG:1"},
    };
    // Image numbers split at 10000: 1001234 gives 100 and 1234, padded to three and four digits.
    // The serial number shows its high half in hex and its low half in decimal: 0x3039 is 12345.
    // Categories are bits of the second value: 5 sets bits 0 and 2, 0x8020 sets bits 5 and 15.
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        EXPECT_EQ(decode(CANON, k.tag, k.type, k.count, k.bytes), k.expected);
        // These tags yield only their own text and add no element records.
        EXPECT_EQ(record()->field_count, 0u);
    }
    SettingsGuard g;
    // The separator between categories comes from the settings. The value 3 sets bits 0 and 1, so
    // two names are joined.
    exif_settings->separator = ',';
    EXPECT_EQ(decode(CANON, 0x0023, DT_ULONG, 2, blob::le32(8) + blob::le32(3)), "People,Scenery");
}

namespace {

// Minolta camera settings: 32-bit big-endian values, value k at index k.
Bytes minolta_values(std::vector<uint32_t> v) {
    Bytes b;
    for (uint32_t x : v) b += blob::be32(x);
    return b;
}

}  // namespace

TEST(MinoltaDecoder, NumberingSkips52ExceptOnThe7Hi) {
    std::vector<uint32_t> v(60, 0);
    // Numbering starts at 1, so index 51 is number 52, or 0x34. Camera 29 keeps that number; for
    // camera 32 the same value becomes 53, or 0x35, at an unchanged offset.
    v[51] = 7;  // the 52nd value
    Bytes b = minolta_values(v);
    decode(MINOLTA, 0x0001, DT_UNDEFINED, 240, b, false, 29, 17);
    ASSERT_NE(element(0x00340001), nullptr);
    EXPECT_EQ(element(0x00340001)->value_offset, 1000u + 51 * 4);
    decode(MINOLTA, 0x0001, DT_UNDEFINED, 240, b, false, 32, 17);
    EXPECT_EQ(element(0x00340001), nullptr);
    ASSERT_NE(element(0x00350001), nullptr);
    EXPECT_EQ(element(0x00350001)->value_offset, 1000u + 51 * 4);
    EXPECT_EQ(element(0x00350001)->data_type, DT_ULONG);
}

TEST(MinoltaDecoder, ElementForms) {
    std::vector<uint32_t> v(60, 0);
    v[8] = 40;           // 9: 40 / 8 - 1
    v[9] = 52;           // 10: 52 / 8 - 6
    v[13] = 9;           // 14: 9 / 3 - 2
    v[18] = 384;         // 19: 384 / 256
    v[19] = 1500;        // 20: 1500 / 1000
    v[21] = 0x07D40503;  // 22: date
    v[22] = 0x00090503;  // 23: time
    v[23] = 56;          // 24: 2^(56/16 - 0.5)
    v[28] = 256;         // 29: 2^(256/256)
    v[44] = 60;          // 45: 60 / 8 - 6
    // The cursor is set to little-endian although the values are big-endian, so the texts below
    // come out right only if the decoder ignores the cursor's order.
    std::string own = decode(MINOLTA, 0x0003, DT_UNDEFINED, 240, minolta_values(v), false, 29, 17);
    EXPECT_FALSE(own.empty());
    struct Expect {
        // Counted from 1, so number 24 is v[23]: 56 / 16 - 0.5 = 3, and 2^3 gives "8.0". In number
        // 22, 0x07D4 is the year 2004, followed by one byte each for month and day.
        uint32_t number;
        const char* text;
    } expects[] = {
        {9, "4.00"}, {10, "0.50"}, {14, "1.00"}, {19, "1.500"}, {20, "1.500"}, {22, "2004/05/03"},
        {23, "09:05:03"}, {24, "8.0"}, {29, "2.00"}, {45, "1.50"},
    };
    for (const Expect& e : expects) {
        SCOPED_TRACE(e.number);
        uint32_t tag = 0x0003 | (e.number << 16);
        int32_t row = catalogue_find_tag(17, tag, true);
        if (row == 0) continue;  // no row for this element in the catalogue
        const FIELD_RECORD* f = element(tag);
        ASSERT_NE(f, nullptr);
        const FIELD_DEF& def = exif_catalogue[row];
        // Elements with a list in their catalogue row are passed over; the computed text is
        // checked only for rows without one.
        if (def.value_list != nullptr || def.bytes_list != nullptr) continue;
        EXPECT_STREQ(f->value, e.text);
    }
}

TEST(MinoltaDecoder, OtherTagsReadBigEndian) {
    // 258 is 0x0102; read in the cursor's little-endian order it would come out as 513.
    EXPECT_EQ(decode(MINOLTA, 0x0010, DT_USHORT, 1, blob::be16(258), false, 32, 17), "258");
    SettingsGuard g;
    exif_settings->no_errors = 1;
    decode(MINOLTA, 0x0001, DT_UNDEFINED, 0xFFFFFFFC, minolta_values({1, 2}), false, 32, 17);
    // Eight bytes hold two values, whatever the count claims. The check is an upper bound, so it
    // also holds if an element has no catalogue row.
    EXPECT_LE(record()->field_count, 2u);
}
