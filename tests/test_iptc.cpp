// IPTC module: the dataset table, the per-file list and its pool, the
// Photoshop resource walk and the IIM reader, and the lookups.
#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <string>

#include "blocks/iptc.h"
#include "core/exif_catalogue.h"

using namespace pixlore;

namespace {

int value_list_rows(const VALUE_ITEM *list) {
    int n = 0;
    while (list && list[n].keyword) n++;
    return n;
}

int bytes_list_rows(const BYTES_ITEM *list) {
    int n = 0;
    while (list && list[n].keyword) n++;
    return n;
}

}  // namespace

// ---------------------------------------------------------------------------
// Table integrity

TEST(IptcTable, RowsEndRowAndInvariants) {
    // The end row is the first and only row with resource id 0xFFFF.
    for (int row = 0; row < IPTC_END_ROW; row++) {
        SCOPED_TRACE(row);
        EXPECT_NE(iptc_dataset_table[row].resource_id, IPTC_RES_END);
    }
    const IPTC_DATASET_DEF &end = iptc_dataset_table[IPTC_END_ROW];
    EXPECT_EQ(end.resource_id, 0xFFFF);
    EXPECT_EQ(end.record, 0);
    EXPECT_EQ(end.dataset, 255);
    EXPECT_STREQ(end.nickname, "end-of-table");
    EXPECT_STREQ(end.name, "End of Table");
    EXPECT_EQ(end.type, IPTC_T_TEXT);
    EXPECT_EQ(end.max_length, 255);
    EXPECT_EQ(end.max_repeats, 0);

    std::set<std::string> nicknames;
    std::set<const void *> lists;
    int notes = 0, iim_rows = 0, resource_rows = 0, not_standard = 0;
    int prev_key = -1;
    for (int row = 0; row < IPTC_END_ROW; row++) {
        SCOPED_TRACE(row);
        const IPTC_DATASET_DEF &d = iptc_dataset_table[row];
        ASSERT_NE(d.nickname, nullptr);
        ASSERT_NE(d.name, nullptr);
        EXPECT_TRUE(nicknames.insert(d.nickname).second) << "duplicate nickname " << d.nickname;
        EXPECT_TRUE(d.max_repeats == 1 || d.max_repeats == IPTC_REPEATABLE);
        EXPECT_EQ(d.count, 0);
        // A max length of 1 selects a numeric list, any other a byte-sequence list.
        EXPECT_FALSE(d.value_list && d.bytes_list);
        if (d.value_list) {
            EXPECT_EQ(d.max_length, 1);
        }
        if (d.bytes_list) {
            EXPECT_NE(d.max_length, 1);
        }
        if (d.value_list) lists.insert(d.value_list);
        if (d.bytes_list) lists.insert(d.bytes_list);
        if (d.note) notes++;
        if (!d.standard) not_standard++;
        // Rows other than 0 and 106 are editable, selectable by group names.
        bool fixed = row == 0 || row == 106;
        EXPECT_EQ(d.editable, fixed ? 0 : 1);
        EXPECT_EQ(d.slot, fixed ? IPTC_SLOT_NEVER : IPTC_SLOT_FREE);
        if (d.resource_id == IPTC_RES_IIM) {
            iim_rows++;
            int key = d.record * 256 + d.dataset;
            EXPECT_GT(key, prev_key) << "IIM rows are in record and dataset order";
            prev_key = key;
        } else if (row != 0) {
            resource_rows++;
            EXPECT_EQ(d.record, 0);
            EXPECT_EQ(d.dataset, 255);
        }
    }
    EXPECT_EQ(iim_rows, 103);
    EXPECT_EQ(resource_rows, 3);
    EXPECT_EQ(notes, 7);
    EXPECT_EQ(not_standard, 14);  // rows 0, 69-73, 76-80, 104-106
    EXPECT_EQ(lists.size(), 13u);

    int list_total = 0;
    for (const void *l : lists) {
        for (int row = 0; row < IPTC_END_ROW; row++) {
            const IPTC_DATASET_DEF &d = iptc_dataset_table[row];
            if (d.value_list == l) { list_total += value_list_rows(d.value_list); break; }
            if (d.bytes_list == l) { list_total += bytes_list_rows(d.bytes_list); break; }
        }
    }
    EXPECT_EQ(list_total, 135);
}

TEST(IptcTable, KeyRows) {
    struct Case {
        int row;
        uint16_t resource;
        uint16_t record;
        int32_t dataset;
        const char *nickname;
        const char *name;
        uint16_t type;
        uint16_t max_length;
        uint16_t repeats;
    };
    const Case cases[] = {
        {0, IPTC_RES_NONE, 0, 0, "Unknown", "Unknown", IPTC_T_TEXT, 1999, 999},
        {1, IPTC_RES_IIM, 1, 0, "ip1-version", "Dataset 1 Record Version", IPTC_T_U16, 1, 1},
        {11, IPTC_RES_IIM, 1, 90, "ip1-char-set", "Coded Character Set", IPTC_T_TEXT, 32, 1},
        {15, IPTC_RES_IIM, 2, 0, "ip-version", "Dataset 2 Record Version", IPTC_T_U16, 1, 1},
        {24, IPTC_RES_IIM, 2, 20, "ip-suppcat", "Supplemental-Categories", IPTC_T_TEXT, 32, 999},
        {26, IPTC_RES_IIM, 2, 25, "ip-keyword", "Keywords", IPTC_T_TEXT, 1999, 999},
        {38, IPTC_RES_IIM, 2, 55, "ip-date", "Creation Date", IPTC_T_DATE, 8, 1},
        {39, IPTC_RES_IIM, 2, 60, "ip-time", "Creation Time", IPTC_T_TIME, 11, 1},
        {58, IPTC_RES_IIM, 2, 120, "ip-caption", "Caption", IPTC_T_TEXT, 1999, 1},
        {80, IPTC_RES_IIM, 2, 232, "ip-exif-info", "Camera EXIF Information", IPTC_T_TEXT, 1999, 1},
        {81, IPTC_RES_IIM, 3, 0, "ip3-version", "Dataset 3 Record Version", IPTC_T_U16, 1, 1},
        {85, IPTC_RES_IIM, 3, 40, "ip3-pix-size-scan", "Pixel Size - Scan Dirctn", IPTC_T_U16, 1, 1},
        {86, IPTC_RES_IIM, 3, 50, "ip3-pix-size-perp", "Pixel Size - Perpedicular", IPTC_T_U16, 1, 1},
        {100, IPTC_RES_IIM, 3, 135, "ip3-bits-per-comp", "Bits per Component", IPTC_T_BYTES, 3, 1},
        {103, IPTC_RES_IIM, 7, 90, "ip7-obj-size", "Object Size Announced", IPTC_T_U32, 1, 1},
        {104, IPTC_RES_COPYRIGHT, 0, 255, "ip-copyrighted", "Mark as Copyrighted", IPTC_T_U16, 1, 1},
        {105, IPTC_RES_URL, 0, 255, "ip-url", "Image URL", IPTC_T_TEXT, 255, 1},
        {106, IPTC_RES_EXIF, 0, 255, "ip-exif", "Embedded EXIF", IPTC_T_BYTES, 255, 1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.row);
        const IPTC_DATASET_DEF &d = iptc_dataset_table[c.row];
        EXPECT_EQ(d.resource_id, c.resource);
        EXPECT_EQ(d.record, c.record);
        EXPECT_EQ(d.dataset, c.dataset);
        EXPECT_STREQ(d.nickname, c.nickname);
        EXPECT_STREQ(d.name, c.name);
        EXPECT_EQ(d.type, c.type);
        EXPECT_EQ(d.max_length, c.max_length);
        EXPECT_EQ(d.max_repeats, c.repeats);
    }
    EXPECT_STREQ(iptc_dataset_table[21].note,
                 "One digit in the range 1-8.\n             1=Most Urgent, 5=Normal Urgency, 8=Least Urgent");
    EXPECT_STREQ(iptc_dataset_table[66].note,
                 "Two numeric characters with leading zeros. \n             eg: 08 indicates a sample size of 8 bits");
    EXPECT_EQ(iptc_dataset_table[1].note, iptc_dataset_table[81].note);
}

TEST(IptcTable, ValueListRows) {
    // Sizes of the lists, by the row that points to them.
    struct Case { int row; int rows; };
    const Case sizes[] = {{11, 42}, {34, 4}, {62, 3}, {64, 17}, {74, 30}, {87, 4}, {89, 8},
                          {93, 3}, {94, 8}, {95, 4}, {97, 8}, {99, 2}, {104, 2}};
    for (const Case &c : sizes) {
        SCOPED_TRACE(c.row);
        const IPTC_DATASET_DEF &d = iptc_dataset_table[c.row];
        EXPECT_EQ(d.value_list ? value_list_rows(d.value_list) : bytes_list_rows(d.bytes_list), c.rows);
    }
    const char *name = nullptr;
    // Character sets store their ISO 2022 escapes; the Japanese one is 4 bytes.
    const BYTES_ITEM *cs = iptc_dataset_table[11].bytes_list;
    EXPECT_EQ(cs[0].length, 3);
    EXPECT_EQ(0, memcmp(cs[0].bytes, "\x1B\x2B\x40", 3));
    EXPECT_TRUE(bytes_list_find_bytes(cs, 0, reinterpret_cast<const uint8_t *>("\x1B\x24\x2B\x42"), 4, &name));
    EXPECT_STREQ(name, "Japanese characters (JIS X 0208-1983)");
    EXPECT_TRUE(bytes_list_find_bytes(cs, 0, reinterpret_cast<const uint8_t *>("\x1B\x25\x47"), 3, &name));
    EXPECT_STREQ(name, "UCS Transformation Format (UTF-8)");
    EXPECT_STREQ(cs[41].keyword, "196");
    // Texts as the program always had them.
    EXPECT_TRUE(value_list_find_value(iptc_dataset_table[87].value_list, 0, 1, &name));
    EXPECT_STREQ(name, "Reduced Redolution Image");
    EXPECT_TRUE(bytes_list_find_bytes(iptc_dataset_table[74].bytes_list, 0,
                                      reinterpret_cast<const uint8_t *>("27"), 2, &name));
    EXPECT_STREQ(name, "Tidningarnas Telegrambyra NITF ");
    EXPECT_TRUE(value_list_find_value(iptc_dataset_table[62].value_list, 0, 'L', &name));
    EXPECT_STREQ(name, "Landscape");
    EXPECT_TRUE(value_list_find_value(iptc_dataset_table[104].value_list, 0, 256, &name));
    EXPECT_STREQ(name, "Yes");
    int32_t value = -1;
    EXPECT_TRUE(value_list_find_text(iptc_dataset_table[95].value_list, 0, "270", &value));
    EXPECT_EQ(value, 3);
}

TEST(IptcTable, RecordNames) {
    EXPECT_STREQ(iptc_record_name(0), "Photoshop");
    EXPECT_STREQ(iptc_record_name(2), "IPTC 2: Editorial");
    EXPECT_STREQ(iptc_record_name(7), "IPTC 7: Subfile Size");
    EXPECT_STREQ(iptc_record_name(9), "IPTC 9: Post Subfile Descriptor");
    EXPECT_STREQ(iptc_record_name(10), "Unknown");
    EXPECT_STREQ(iptc_record_name(12), "Unknown");
    EXPECT_STREQ(iptc_record_name(255), "Unknown");
}
