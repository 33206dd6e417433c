// IPTC module: the dataset table, the per-file list and its pool, the
// Photoshop resource walk and the IIM reader, and the lookups.
#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <string>
#include <vector>

#include "blocks/iptc.h"
#include "core/exif_buf.h"
#include "core/exif_catalogue.h"
#include "core/exif_charset.h"
#include "core/exif_filetype.h"
#include "core/exif_memfile.h"
#include "core/pixlore.h"
#include "support/fixtures.h"

using namespace pixlore;
using fixtures::SettingsGuard;

namespace {

// A row with a null keyword ends a list, so the count leaves that row out. A null list counts as 0
// rows, which lets the caller pass a table row's pointer without testing it first.
int value_list_rows(const VALUE_ITEM *list) {
    int n = 0;
    while (list && list[n].keyword) n++;
    return n;
}

// The same count for byte-sequence lists. It stops at the null keyword and not at a zero length,
// so a list that loses its end row would be read past its end.
int bytes_list_rows(const BYTES_ITEM *list) {
    int n = 0;
    while (list && list[n].keyword) n++;
    return n;
}

}  // namespace

// ---------------------------------------------------------------------------
// Table integrity

TEST(IptcTable, RowsEndRowAndInvariants) {
    iptc_new_file("", "");  // the run-time counts start at 0 for every file
    // The end row is the first and only row with resource id 0xFFFF.
    for (int row = 0; row < IPTC_END_ROW; row++) {
        SCOPED_TRACE(row);
        EXPECT_NE(iptc_dataset_table[row].resource_id, IPTC_RES_END);
    }
    // The end row sits at index IPTC_END_ROW itself, one past the last real row. Loops over the
    // table therefore run with row < IPTC_END_ROW and do not meet it.
    const IPTC_DATASET_DEF &end = iptc_dataset_table[IPTC_END_ROW];
    EXPECT_EQ(end.resource_id, 0xFFFF);
    EXPECT_EQ(end.record, 0);
    EXPECT_EQ(end.dataset, 255);
    EXPECT_STREQ(end.nickname, "end-of-table");
    EXPECT_STREQ(end.name, "End of Table");
    EXPECT_EQ(end.type, IPTC_T_TEXT);
    EXPECT_EQ(end.max_length, 255);
    EXPECT_EQ(end.max_repeats, 0);

    // insert().second is false when the text is already in the set, so a repeated nickname fails
    // at the second row that has it. A nickname search gives the first match from its start row,
    // so a duplicate would hide the later row from a search from row 0.
    std::set<std::string> nicknames;
    // Holds addresses, not contents: a list that several rows point to is one entry here, and both
    // kinds of list go into the same set.
    std::set<const void *> lists;
    int notes = 0, iim_rows = 0, resource_rows = 0, not_standard = 0;
    // Below the smallest possible key, so the first IIM row passes the strict comparison. That row
    // is dataset 1:0 with key 256.
    int prev_key = -1;
    for (int row = 0; row < IPTC_END_ROW; row++) {
        SCOPED_TRACE(row);
        const IPTC_DATASET_DEF &d = iptc_dataset_table[row];
        ASSERT_NE(d.nickname, nullptr);
        ASSERT_NE(d.name, nullptr);
        EXPECT_TRUE(nicknames.insert(d.nickname).second) << "duplicate nickname " << d.nickname;
        EXPECT_TRUE(d.max_repeats == 1 || d.max_repeats == IPTC_REPEATABLE);
        // The counts live in the table and change while a file is read, so this holds only because
        // iptc_new_file ran at the top of the test. Without that call, a test that read datasets
        // earlier in the same process could make it fail.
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
            // Record and dataset become one number, for example 1:90 gives 346 and 2:25 gives 537.
            // The comparison is strict, so it also rules out two rows for the same record and
            // dataset.
            int key = d.record * 256 + d.dataset;
            EXPECT_GT(key, prev_key) << "IIM rows are in record and dataset order";
            prev_key = key;
        } else if (row != 0) {
            // These are the Photoshop resources with a row of their own. They have no IIM record,
            // and record 0 with dataset 255 is the key that iptc_find_dataset_def must be given to
            // find them.
            resource_rows++;
            EXPECT_EQ(d.record, 0);
            EXPECT_EQ(d.dataset, 255);
        }
    }
    // With row 0 the counts account for the whole table: 1 + 103 + 3 = 107 rows, numbered 0 to
    // 106. A new dataset row changes this count and shifts the row numbers written out in the
    // tests below.
    EXPECT_EQ(iim_rows, 103);
    EXPECT_EQ(resource_rows, 3);
    EXPECT_EQ(notes, 7);
    EXPECT_EQ(not_standard, 14);  // rows 0, 69-73, 76-80, 104-106
    EXPECT_EQ(lists.size(), 13u);

    // Adds up the sizes of the distinct lists. The set kept just the address, so the inner loop
    // looks for the first row that uses it to learn which kind of list it is, and the break keeps
    // a shared list from being added twice.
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

// Pins row numbers to datasets. The tests below use bare numbers such as 26 for keywords, 58 for
// the caption and 104 to 106 for the resources, so a moved row should show up here first.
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
    // EXPECT_EQ on two char pointers compares the addresses, unlike the EXPECT_STREQ lines above.
    // The two version rows must point to one and the same text.
    EXPECT_EQ(iptc_dataset_table[1].note, iptc_dataset_table[81].note);
}

TEST(IptcTable, ValueListRows) {
    // Sizes of the lists, by the row that points to them.
    struct Case { int row; int rows; };
    // One row is named for each list, and the sizes add up to 135, the total that the integrity
    // test finds by going through the table. A longer or shorter list has to be changed in both
    // places.
    const Case sizes[] = {{11, 42}, {34, 4}, {62, 3}, {64, 17}, {74, 30}, {87, 4}, {89, 8},
                          {93, 3}, {94, 8}, {95, 4}, {97, 8}, {99, 2}, {104, 2}};
    for (const Case &c : sizes) {
        SCOPED_TRACE(c.row);
        const IPTC_DATASET_DEF &d = iptc_dataset_table[c.row];
        // No row has both kinds of list, so a null value_list means that the row's list, if it has
        // one, is in bytes_list.
        EXPECT_EQ(d.value_list ? value_list_rows(d.value_list) : bytes_list_rows(d.bytes_list), c.rows);
    }
    const char *name = nullptr;
    // Character sets store their ISO 2022 escapes; the Japanese one is 4 bytes.
    const BYTES_ITEM *cs = iptc_dataset_table[11].bytes_list;
    // The entries carry their length because the sequences differ in size. The lookups below pass
    // a length for the same reason: 4 bytes for the Japanese set, 3 for UTF-8.
    EXPECT_EQ(cs[0].length, 3);
    EXPECT_EQ(0, memcmp(cs[0].bytes, "\x1B\x2B\x40", 3));
    EXPECT_TRUE(bytes_list_find_bytes(cs, 0, reinterpret_cast<const uint8_t *>("\x1B\x24\x2B\x42"), 4, &name));
    EXPECT_STREQ(name, "Japanese characters (JIS X 0208-1983)");
    EXPECT_TRUE(bytes_list_find_bytes(cs, 0, reinterpret_cast<const uint8_t *>("\x1B\x25\x47"), 3, &name));
    EXPECT_STREQ(name, "UCS Transformation Format (UTF-8)");
    // Index 41 is the last of the 42 rows, so this checks the end of the list where cs[0] checked
    // its start.
    EXPECT_STREQ(cs[41].keyword, "196");
    // Texts as the program always had them.
    EXPECT_TRUE(value_list_find_value(iptc_dataset_table[87].value_list, 0, 1, &name));
    EXPECT_STREQ(name, "Reduced Redolution Image");
    EXPECT_TRUE(bytes_list_find_bytes(iptc_dataset_table[74].bytes_list, 0,
                                      reinterpret_cast<const uint8_t *>("27"), 2, &name));
    EXPECT_STREQ(name, "Tidningarnas Telegrambyra NITF ");
    EXPECT_TRUE(value_list_find_value(iptc_dataset_table[62].value_list, 0, 'L', &name));
    EXPECT_STREQ(name, "Landscape");
    // 256 is the 16-bit value of the bytes 01 00. The bytes 00 01 are shown as "Yes" too, as
    // ResourcesWithPaddingAndKinds checks, although the value looked up there is 1.
    EXPECT_TRUE(value_list_find_value(iptc_dataset_table[104].value_list, 0, 256, &name));
    EXPECT_STREQ(name, "Yes");
    // Starts at a value that is not the expected one, so the check below passes only if the lookup
    // really wrote its result. This is the reverse direction, from the shown text "270" to the
    // stored number 3.
    int32_t value = -1;
    EXPECT_TRUE(value_list_find_text(iptc_dataset_table[95].value_list, 0, "270", &value));
    EXPECT_EQ(value, 3);
}

// Record 0 stands for the Photoshop resources, which have no IIM record. Numbers from 10 up give
// "Unknown" and not a null pointer, so the result can be printed as it is.
TEST(IptcTable, RecordNames) {
    EXPECT_STREQ(iptc_record_name(0), "Photoshop");
    EXPECT_STREQ(iptc_record_name(2), "IPTC 2: Editorial");
    EXPECT_STREQ(iptc_record_name(7), "IPTC 7: Subfile Size");
    EXPECT_STREQ(iptc_record_name(9), "IPTC 9: Post Subfile Descriptor");
    EXPECT_STREQ(iptc_record_name(10), "Unknown");
    EXPECT_STREQ(iptc_record_name(12), "Unknown");
    EXPECT_STREQ(iptc_record_name(255), "Unknown");
}

// ---------------------------------------------------------------------------
// Fixtures: Photoshop blocks and IIM datasets built byte by byte.

namespace {

typedef std::vector<uint8_t> Bytes;

// High byte first, as Photoshop blocks, IIM datasets and JPEG segments store their numbers: 0x0409
// becomes 04 09. Bits above the low 16 are dropped without a word.
void put16(Bytes &b, uint32_t v) {
    b.push_back(static_cast<uint8_t>(v >> 8));
    b.push_back(static_cast<uint8_t>(v));
}

void put32(Bytes &b, uint32_t v) {
    put16(b, v >> 16);
    put16(b, v & 0xFFFF);
}

// Copies by the string's size and not up to a NUL. A plain literal still ends at its first NUL
// when it is turned into a std::string, so data with zero bytes needs a string built with an
// explicit length.
void put(Bytes &b, const std::string &s) { b.insert(b.end(), s.begin(), s.end()); }

void put(Bytes &b, const Bytes &s) { b.insert(b.end(), s.begin(), s.end()); }

// One IIM dataset: 0x1C, record, dataset, big-endian length, the value.
Bytes iim(int record, int dataset, const std::string &value) {
    // The header takes 5 bytes, so iim(2, 25, "a") is 1C 02 19 00 01 61, six bytes in all. The
    // offsets expected by the tests are worked out from this size. The length field has 16 bits,
    // so value must stay below 65536 bytes.
    Bytes b = {0x1C, static_cast<uint8_t>(record), static_cast<uint8_t>(dataset)};
    put16(b, static_cast<uint32_t>(value.size()));
    put(b, value);
    return b;
}

// One Photoshop resource, padded as Photoshop writes it; size_field
// overrides the stored size (for hostile blocks).
Bytes resource(uint16_t id, const std::string &name, const Bytes &data,
               int64_t size_field = -1) {
    // The layout is "8BIM", a 2-byte id, the name with its length byte, a 4-byte size and then the
    // data. With an empty name the header is 4 + 2 + 2 + 4 = 12 bytes, the number used in the
    // expected offsets.
    Bytes b;
    put(b, "8BIM");
    put16(b, id);
    b.push_back(static_cast<uint8_t>(name.size()));
    put(b, name);
    // The length byte and the name together must take an even number of bytes. An empty name gets
    // one zero byte, making 2, while "abc" takes 1 + 3 = 4 and needs none.
    if (name.size() % 2 == 0) b.push_back(0);
    // The parameter is 64 bits wide so that -1 can mean the real size while 0xFFFFFFFF remains a
    // size that a test can ask for.
    put32(b, size_field < 0 ? static_cast<uint32_t>(data.size()) : static_cast<uint32_t>(size_field));
    put(b, data);
    // The pad byte is not counted in the size field: 3 bytes of data are stored with size 3 and
    // take 4 bytes. The reader has to step over the pad to find the next "8BIM".
    if (data.size() % 2) b.push_back(0);
    return b;
}

// APP13 segment data: "Photoshop 3.0", NUL, then the resources.
Bytes app13(const std::vector<Bytes> &resources) {
    Bytes b;
    // The literal has 13 characters. A length of 14 takes in its closing NUL, which belongs to the
    // header, so the resources begin at offset 14.
    put(b, std::string("Photoshop 3.0", 14));
    for (const Bytes &r : resources) put(b, r);
    return b;
}

Bytes concat(const std::vector<Bytes> &parts) {
    Bytes b;
    for (const Bytes &p : parts) put(b, p);
    return b;
}

// Takes the text by value_length and not up to a NUL, so a wrong length in the list shows as a
// wrong string in the test.
std::string value_of(int index) {
    const IPTC_DATASET &d = iptc_list.datasets[index];
    return std::string(d.value ? d.value : "(null)", d.value_length);
}

// Saves and restores the settings around each test, and starts the IPTC
// state afresh.
class Iptc : public ::testing::Test {
protected:
    void SetUp() override {
        // settings_ is a member, so it exists before SetUp runs and goes after TearDown. This
        // change and those the tests make to exif_settings therefore last for one test.
        exif_settings->iptc_cp = CP_UNKNOWN;  // bytes as stored unless a test converts
        iptc_startup();
        iptc_new_file("dir", "file.jpg");
        // The installed walk does not belong to the state of a file: iptc_new_file leaves it in
        // place, as BlockWithoutHeader relies on. It has to be cleared by hand, here and in
        // TearDown.
        iptc_set_tiff_walk(nullptr);
    }
    void TearDown() override {
        iptc_set_tiff_walk(nullptr);
    }

    // Reads segment data through a memory file, as the marker scan does;
    // stored_length may claim more bytes than the data has.
    int read_app13(const Bytes &data, int32_t stored_length = -1) {
        // The memory file works on a buffer that must outlive it, so the bytes are copied into a
        // member of the fixture and the caller's constant data is left alone.
        file_ = data;
        file_.push_back(0);  // a memory file needs a capacity of at least 1
        // The capacity includes the extra byte but the length does not. Empty data thus gives a
        // file of capacity 1 and length 0, and the added zero is not part of what the reader may
        // see.
        MFILE *f = mfopen_memfile(file_.data(), static_cast<int>(file_.size()),
                                  static_cast<int>(data.size()));
        EXPECT_NE(f, nullptr);
        int rc = iptc_read_app13("dir", "file.jpg", f,
                                 stored_length < 0 ? static_cast<int32_t>(data.size()) : stored_length);
        // The file is closed before the test looks at the list, so value_of and the lookups must
        // work from what the reader kept in memory.
        mfclose(f);
        return rc;
    }

    // Walks IIM datasets (or Photoshop resources) held in memory.
    void cursor_over(Bytes &data, BUF_CURSOR *c, uint8_t big_endian = 1) {
        // Set before buf_init, which has to leave the byte order as it finds it. Tests pass 0 to
        // show that IIM numbers are read big-endian whatever the cursor says.
        c->big_endian = big_endian;
        // The cursor points into the caller's vector, which must stay alive and keep its size
        // while the cursor is used. The window is said to begin at file offset 1000, so a dataset
        // at the start of data has its value at 1005, and a mix-up of window position and file
        // offset shows at once.
        buf_init(c, nullptr, data.data(), static_cast<int64_t>(data.size()), 1000);
    }

    SettingsGuard settings_;
    Bytes file_;
};

}  // namespace

// ---------------------------------------------------------------------------
// Start-up, lookups and pool

TEST_F(Iptc, StartupRemembersRows) {
    // Index 0 to 2 stands for record 1 to 3. The rows are those of datasets 1:0, 2:0 and 3:0, the
    // version numbers that open each of these records.
    EXPECT_EQ(iptc_list.version_rows[0], 1);
    EXPECT_EQ(iptc_list.version_rows[1], 15);
    EXPECT_EQ(iptc_list.version_rows[2], 81);
    EXPECT_EQ(iptc_list.copyright_row, 104);
    EXPECT_EQ(iptc_list.url_row, 105);
    EXPECT_EQ(iptc_list.exif_row, 106);
    EXPECT_STREQ(iptc_list.directory, "dir");
    EXPECT_STREQ(iptc_list.file_name, "file.jpg");
}

TEST_F(Iptc, FindDatasetDefAndNickname) {
    EXPECT_EQ(iptc_find_dataset_def(IPTC_RES_IIM, 2, 25), 26);
    EXPECT_EQ(iptc_find_dataset_def(IPTC_RES_IIM, 2, 25 + 256), 26);  // low byte counts
    EXPECT_EQ(iptc_find_dataset_def(IPTC_RES_IIM, 2, 26), 27);
    // Row 0, the "Unknown" row, is the answer for a key without a row, so the result can be used
    // as an index without a test. The nickname search below differs: there 0 is a real match and
    // -1 means nothing was found.
    EXPECT_EQ(iptc_find_dataset_def(IPTC_RES_IIM, 2, 99), 0);
    EXPECT_EQ(iptc_find_dataset_def(IPTC_RES_IIM, 9, 0), 0);
    EXPECT_EQ(iptc_find_dataset_def(IPTC_RES_URL, 0, 255), 105);
    EXPECT_EQ(iptc_find_dataset_def(IPTC_RES_END, 0, 255), 0);  // the end row is no row

    struct Case { const char *nickname; int start; int row; };
    // The search goes upwards from the start row and takes the first match. "ip-*" from 0 gives 15
    // because the rows of record 1 begin with "ip1-", and from 27 it gives row 27 itself. A start
    // below 0 counts as 0, and a start past the last row finds nothing.
    const Case cases[] = {
        {"ip-keyword", 0, 26},
        {"ip-key*", 0, 26},
        {"IP-KEYWORD", 0, -1},  // case counts
        {"ip-*", 27, 27},
        {"ip-*", 0, 15},
        {"ip3-*", 82, 82},
        {"Unknown", 0, 0},
        {"ip-keywords", 0, -1},
        {"ip-keywor", 0, -1},
        {"end-of-table", 0, -1},  // never found
        {"e*", 0, -1},
        {"*", 0, 0},
        {"*", 106, 106},
        {"*", 107, -1},
        {"", 0, -1},
        {nullptr, 0, -1},
        {"ip-caption", -5, 58},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.nickname ? c.nickname : "(null)");
        EXPECT_EQ(iptc_find_nickname_from(c.nickname, c.start), c.row);
    }
    EXPECT_EQ(iptc_find_nickname("ip-url"), 105);
    // Only the first 50 characters are compared.
    std::string longer = std::string(60, 'x');
    EXPECT_EQ(iptc_find_nickname(longer.c_str()), -1);
}

TEST_F(Iptc, PoolFitsExactlyAndJoins) {
    EXPECT_EQ(iptc_pool_remaining(), IPTC_POOL_SIZE);
    // A text in the pool also takes a byte for its NUL. This one uses IPTC_POOL_SIZE - 9 bytes and
    // so leaves 9.
    std::string big(IPTC_POOL_SIZE - 10, 'a');
    ASSERT_NE(iptc_pool_add(big.data(), static_cast<int>(big.size())), nullptr);
    EXPECT_EQ(iptc_pool_remaining(), 9);
    // 9 bytes left: a text of 8 and its NUL fit, one of 9 does not.
    EXPECT_EQ(iptc_pool_add("123456789", 9), nullptr);
    EXPECT_EQ(iptc_pool_remaining(), 9);
    char *t = iptc_pool_add("1234", 4);
    ASSERT_NE(t, nullptr);
    EXPECT_STREQ(t, "1234");
    EXPECT_EQ(iptc_pool_remaining(), 4);
    // An empty text, then an append: it joins the last non-empty text.
    ASSERT_NE(iptc_pool_add("", 0), nullptr);
    EXPECT_TRUE(iptc_pool_append("56", 2));
    EXPECT_STREQ(t, "123456");
    // An append adds just its own characters, because the NUL is already paid for: "1234" took 5
    // of the 9 bytes, "123456" takes 7, and 2 are left. The empty text added in between has used
    // up nothing.
    EXPECT_EQ(iptc_pool_remaining(), 2);
    // An append that does not fit leaves the pool as it was.
    EXPECT_FALSE(iptc_pool_append("789", 3));
    EXPECT_STREQ(t, "123456");
    EXPECT_EQ(iptc_pool_remaining(), 2);
    EXPECT_TRUE(iptc_pool_append("7", 1));
    EXPECT_STREQ(t, "1234567");
    EXPECT_EQ(iptc_pool_remaining(), 1);
    // Reserving more than fits marks the pool full.
    EXPECT_EQ(iptc_pool_reserve(1), 0);
    EXPECT_EQ(iptc_pool_remaining(), 0);
    EXPECT_EQ(iptc_pool_add("", 0), nullptr);
    // The whole pool is free again for the next file, so texts handed out earlier may be
    // overwritten. A pointer such as t must not be used after this call.
    iptc_new_file("", "");
    EXPECT_EQ(iptc_pool_remaining(), IPTC_POOL_SIZE);
    // Reserving takes the bytes written at the next position.
    char *next = iptc_pool_next();
    memcpy(next, "xyz", 3);
    // The bytes are written first and reserved afterwards. The call returns the number of
    // characters taken and ends them with a NUL, which is why 4 bytes are gone from the pool for 3
    // characters.
    EXPECT_EQ(iptc_pool_reserve(3), 3);
    EXPECT_STREQ(next, "xyz");
    EXPECT_EQ(iptc_pool_remaining(), IPTC_POOL_SIZE - 4);
}

// ---------------------------------------------------------------------------
// Photoshop resources and APP13 segments

TEST_F(Iptc, App13WithThreeKeywords) {
    Bytes iimdata = concat({iim(2, 25, "a"), iim(2, 25, "b"), iim(2, 25, "c")});
    Bytes seg = app13({resource(IPTC_RES_IIM, "", iimdata)});
    ASSERT_EQ(read_app13(seg), 0);
    ASSERT_EQ(iptc_list.count, 3);
    for (int i = 0; i < 3; i++) {
        SCOPED_TRACE(i);
        const IPTC_DATASET &d = iptc_list.datasets[i];
        EXPECT_EQ(d.row, 26);
        EXPECT_EQ(d.resource_id, IPTC_RES_IIM);
        EXPECT_EQ(d.record, 2);
        EXPECT_EQ(d.dataset, 25);
        // sequence counts the repeats of one dataset from 0. It equals the list index here because
        // the segment holds nothing but keywords.
        EXPECT_EQ(d.sequence, i);
        EXPECT_EQ(d.name_length, 0);
        EXPECT_EQ(d.stored_length, 1);
        // Header (14) + resource header (4 + 2 + 2 + 4) + each dataset's 5 bytes.
        EXPECT_EQ(d.stored_offset, 14u + 12u + 5u + 6u * i);
        EXPECT_EQ(d.edited_value, nullptr);
    }
    EXPECT_EQ(value_of(0), "a");
    // The table's count and the list are kept side by side: the count tells how many entries a row
    // has, and iptc_first_dataset tells where the first of them is in the list.
    EXPECT_EQ(iptc_dataset_table[26].count, 3);
    EXPECT_EQ(iptc_first_dataset(26), 0);
    EXPECT_STREQ(iptc_field_value_text(26), "a; b; c");
    // The joined text is made anew at each call, so a new separator shows at once without reading
    // the file again. The space after it is added by the join and is not part of the setting.
    exif_settings->separator = ',';
    EXPECT_STREQ(iptc_field_value_text(26), "a, b, c");
    // A row without any dataset in the file gives the empty text and not a null pointer.
    EXPECT_STREQ(iptc_field_value_text(58), "");
}

TEST_F(Iptc, ResourcesWithPaddingAndKinds) {
    // Odd name length and odd size, then further resources.
    Bytes seg = app13({
        resource(0x0409, "abc", Bytes{1, 2, 3}),
        resource(IPTC_RES_URL, "", Bytes{'h', 't', 't', 'p'}),
        resource(IPTC_RES_COPYRIGHT, "cr", Bytes{0, 1}),
        resource(IPTC_RES_IIM, "IIM", iim(2, 120, "caption")),
    });
    ASSERT_EQ(read_app13(seg), 0);
    ASSERT_EQ(iptc_list.count, 4);
    // Id 0x0409 has no row, so it is listed under row 0 with a fixed text in place of its bytes.
    // Its real id, name, offset and length are kept, and with those the bytes can still be fetched
    // from the file.
    const IPTC_DATASET &opaque = iptc_list.datasets[0];
    EXPECT_EQ(opaque.row, 0);
    EXPECT_EQ(opaque.resource_id, 0x0409);
    EXPECT_EQ(opaque.record, 0);
    EXPECT_EQ(opaque.dataset, 0);
    EXPECT_STREQ(opaque.resource_name, "abc");
    EXPECT_EQ(value_of(0), "Opaque data");
    EXPECT_EQ(opaque.stored_offset, 14u + 4 + 2 + 4 + 4);  // name "abc" needs no pad
    EXPECT_EQ(opaque.stored_length, 3);
    EXPECT_EQ(iptc_list.datasets[1].row, 105);
    EXPECT_EQ(value_of(1), "http");
    EXPECT_EQ(iptc_list.datasets[2].row, 104);
    EXPECT_EQ(value_of(2), "Yes");
    EXPECT_EQ(iptc_list.datasets[3].row, 58);
    EXPECT_STREQ(iptc_list.datasets[3].resource_name, "IIM");
    EXPECT_EQ(iptc_list.datasets[3].name_length, 3);
    EXPECT_EQ(value_of(3), "caption");
    EXPECT_STREQ(iptc_field_value_text(105), "http");

    // The copyright flag: zero is "No", the raw form is the number.
    iptc_new_file("", "");
    ASSERT_EQ(read_app13(app13({resource(IPTC_RES_COPYRIGHT, "", Bytes{0, 0})})), 0);
    EXPECT_EQ(value_of(0), "No");
    iptc_new_file("", "");
    // The text is formed while the block is read, so the setting has to be in place before
    // read_app13. Changing it afterwards would not alter the values already in the list.
    exif_settings->raw_values = 1;
    ASSERT_EQ(read_app13(app13({resource(IPTC_RES_COPYRIGHT, "", Bytes{1, 0})})), 0);
    EXPECT_EQ(value_of(0), "256");
}

TEST_F(Iptc, HostilePhotoshopBlocks) {
    Bytes good = resource(IPTC_RES_URL, "", Bytes{'u', 'r', 'l', 's'});
    Bytes header(app13({}));
    struct Case {
        const char *what;
        Bytes data;
        int32_t stored_length;  // -1: the data's size
        int rc;
        int datasets;
        const char *stderr_text;
    };
    Bytes short_header = header;
    put(short_header, "8BIM");
    short_header.push_back(0x04);  // id cut after one byte
    Bytes name_past = header;
    put(name_past, "8BIM");
    put16(name_past, 0x0409);
    name_past.push_back(20);  // a 20-byte name, 3 bytes there
    put(name_past, "abc");
    Bytes size_cut = header;
    put(size_cut, "8BIM");
    put16(size_cut, 0x0409);
    put16(size_cut, 0);
    put16(size_cut, 0);  // only half of the size field
    Bytes trailing = app13({good});
    put(trailing, Bytes{0, 0, 0, 0});
    // The 64 KB case stores 0x10010, whose low 16 bits are just the 16 bytes that are there; a
    // reader that kept 16 bits would accept it. The 4 GB case would be -1 as a signed 32-bit
    // number. In the cases where a good resource comes before the bad one, that first resource
    // stays in the list although the result is 42.
    const Case cases[] = {
        {"no header", concat({Bytes{'P', 'h', 'o', 't', 'o'}, good}), -1, 42, 0, ""},
        {"header only", header, -1, 0, 0, ""},
        {"empty segment", Bytes{}, -1, 42, 0, ""},
        {"second resource without 8BIM", concat({app13({good}), Bytes{'8', 'B', 'I', 'X', 0, 0}}), -1, 42, 1, ""},
        {"zero padding at the end", trailing, -1, 0, 1, ""},
        {"size past the data", concat({app13({good}), resource(0x0409, "", Bytes{1, 2}, 3)}), -1, 42, 1, ""},
        {"size of 64 KB", app13({resource(0x0409, "", Bytes(16, 7), 0x10000 + 16)}), -1, 42, 0, ""},
        {"size of 4 GB", app13({resource(0x0409, "", Bytes(16, 7), 0xFFFFFFFFu)}), -1, 42, 0, ""},
        {"resource header cut", short_header, -1, 42, 0, ""},
        {"name past the data", name_past, -1, 42, 0, ""},
        {"size field cut", size_cut, -1, 42, 0, ""},
        {"segment shorter than stated", app13({good}), 200, 42, 0, ""},
        {"negative length", app13({good}), -2, 42, 0, ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        iptc_new_file("", "");
        Bytes data = c.data;
        testing::internal::CaptureStderr();
        // read_app13 takes a negative length to mean the size of the data, so it cannot pass one
        // on. The value -2 picks a direct call with length -1, and with no file at all, since the
        // length must be refused before anything is read.
        int rc = c.stored_length == -2 ? iptc_read_app13("", "", nullptr, -1)
                                       : read_app13(data, c.stored_length);
        std::string err = testing::internal::GetCapturedStderr();
        EXPECT_EQ(rc, c.rc);
        EXPECT_EQ(iptc_list.count, c.datasets);
        EXPECT_EQ(err, c.stderr_text);
    }
}

// ---------------------------------------------------------------------------
// Several APP13 segments: one block of resources

namespace {

// A memory JPEG of APP13 segments with the given data, read segment by
// segment as the marker scan does. The file stays open for iptc_read_stored.
struct App13File {
    // f reads this buffer in place, so nothing may be added to it once the file is open. The
    // constructor therefore builds all the segments first and reads them in a second loop.
    Bytes bytes;
    MFILE *f = nullptr;
    int result = 0;  // of the last segment
    explicit App13File(const std::vector<Bytes> &segments) {
        bytes = {0xFF, 0xD8};
        // Offsets and not pointers, because bytes may move in memory each time it grows.
        std::vector<size_t> at;
        for (const Bytes &data : segments) {
            at.push_back(bytes.size());
            put16(bytes, 0xFFED);
            // The length of a JPEG segment counts its own two bytes but not the marker. That is
            // why 2 is added here, and why 4 bytes are skipped below to reach the data.
            put16(bytes, static_cast<uint32_t>(data.size() + 2));
            put(bytes, data);
        }
        f = mfopen_memfile(bytes.data(), static_cast<int>(bytes.size()), static_cast<int>(bytes.size()));
        // Called once, before the loop. The segments after the first are then taken as more of the
        // same block; a call for each segment would empty the list between them.
        iptc_new_file("", "x.jpg");
        for (size_t i = 0; i < at.size(); i++) {
            mfseek(f, static_cast<int64_t>(at[i] + 4), 0);
            result = iptc_read_app13("", "x.jpg", f, static_cast<int32_t>(segments[i].size()));
        }
    }
    ~App13File() { mfclose(f); }
    // The stored bytes of list entry i, read back as the block builder does.
    std::string stored(int i) const {
        const IPTC_DATASET &d = iptc_list.datasets[i];
        // Room for the stored length, cut to what was really read. A value may lie in two
        // segments, with a marker and a header between its halves, so it is fetched through
        // iptc_read_stored and not by a plain read at the offset.
        std::string out(d.stored_length, '\0');
        size_t got = 0;
        EXPECT_EQ(iptc_read_stored(f, d.stored_offset, d.stored_length, reinterpret_cast<uint8_t *>(&out[0]), &got), 0);
        out.resize(got);
        return out;
    }
};

// Segment data: the header, then the given bytes.
Bytes ps_segment(const Bytes &resources) { return concat({app13({}), resources}); }

}  // namespace

TEST_F(Iptc, App13SegmentsFormOneBlock) {
    const Bytes url = resource(IPTC_RES_URL, "", Bytes{'h', 't', 't', 'p'});
    const Bytes iims = resource(IPTC_RES_IIM, "", concat({iim(2, 25, "alpha"), iim(2, 25, "beta")}));
    const Bytes block = concat({iims, url});
    // The sum is the resource header, the dataset header and two letters, so the first segment
    // ends after "al" and the second goes on with "pha".
    const size_t in_value = 12 + 5 + 2;  // inside "alpha"
    Bytes odd_url = resource(IPTC_RES_URL, "", Bytes{'x', 'y', 'z'});
    odd_url.pop_back();  // no pad byte: the resource ends with its segment
    Bytes garbage = resource(0x0409, "", Bytes{1, 2});
    garbage[3] = 'X';  // "8BIX"
    struct Case {
        const char *what;
        std::vector<Bytes> segments;
        std::vector<std::string> values;
        int result;
    };
    // An error in one segment stays with the file: after the "8BIX" segment the next one is read
    // and gives "http", yet the result is still 42. The Adobe_CM segment lacks the Photoshop
    // header and is passed over without an error. A cut resource counts as an error only if no
    // later segment completes it.
    const Case cases[] = {
        {"two whole blocks", {app13({url}), app13({resource(IPTC_RES_IIM, "", iim(2, 120, "two"))})},
         {"http", "two"}, 0},
        {"a dataset cut across segments",
         {ps_segment(Bytes(block.begin(), block.begin() + in_value)), ps_segment(Bytes(block.begin() + in_value, block.end()))},
         {"alpha", "beta", "http"}, 0},
        {"a resource header cut",
         {ps_segment(Bytes(block.begin(), block.begin() + 5)), ps_segment(Bytes(block.begin() + 5, block.end()))},
         {"alpha", "beta", "http"}, 0},
        {"odd resource ending with its segment", {ps_segment(odd_url), app13({iims})}, {"xyz", "alpha", "beta"}, 0},
        {"zero padding at a segment's end", {concat({app13({url}), Bytes{0, 0}}), app13({iims})},
         {"http", "alpha", "beta"}, 0},
        {"the last segment ends inside a resource", {ps_segment(Bytes(block.begin(), block.begin() + in_value))}, {}, 42},
        {"garbage in one segment, the next is read", {ps_segment(garbage), app13({url})}, {"http"}, 42},
        {"another kind of APP13 between", {app13({url}), Bytes{'A', 'd', 'o', 'b', 'e', '_', 'C', 'M', 0, 1}, app13({iims})},
         {"http", "alpha", "beta"}, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        App13File file(c.segments);
        EXPECT_EQ(file.result, c.result);
        EXPECT_EQ(iptc_read_result(), c.result);
        ASSERT_EQ(iptc_list.count, c.values.size());
        for (size_t i = 0; i < c.values.size(); i++) {
            EXPECT_EQ(value_of(static_cast<int>(i)), c.values[i]);
            EXPECT_EQ(file.stored(static_cast<int>(i)), c.values[i]);  // found where the reader saw it
        }
    }
}

TEST_F(Iptc, App13SegmentsBeyondTheLimit) {
    // One more segment than a file's block takes: not read, and the list is
    // not whole.
    std::vector<Bytes> segments(IPTC_MAX_SEGMENTS + 1, app13({resource(0x0409, "", Bytes(IPTC_SEGMENT_RESOURCES - 13, 1))}));
    // The data is 13 bytes short of the segment's limit because the resource header takes 12 and
    // the pad may take one more. Every segment thus fits by itself, and just the number of them is
    // too large.
    App13File file(segments);
    EXPECT_EQ(file.result, 43);
    EXPECT_EQ(iptc_list.count, IPTC_MAX_SEGMENTS);
}

TEST_F(Iptc, TraceLines) {
    exif_settings->trace = 1;
    Bytes seg = app13({resource(0x0409, "n", Bytes{9}), resource(IPTC_RES_URL, "", Bytes{}),
                       resource(IPTC_RES_IIM, "", concat({iim(2, 25, "k"), Bytes{0, 0, 0, 0, 0}}))});
    testing::internal::CaptureStdout();
    EXPECT_EQ(read_app13(seg), 0);
    // The trace lines may still be in the stdio buffer, while the capture collects what reaches
    // the output file.
    fflush(stdout);
    std::string out = testing::internal::GetCapturedStdout();
    // The type is printed in hexadecimal. Rem counts the bytes left after the dataset's value,
    // here the five zeros, and the zero mark found next is noted and ends the walk without an
    // error.
    EXPECT_EQ(out,
              "IPTC: Photoshop header detected\n"
              "IPTC: Type= 409, Name=n, Len=1\n"
              "IPTC: Image URL (len 0)\n"
              "IPTC: Mark=1c02, Field=2:25, Name=k, Len=1, Rem=5\n"
              "IPTC: field mark of 0x0000 ignored\n");
    testing::internal::CaptureStdout();
    EXPECT_EQ(read_app13(Bytes{'8', 'B', 'I', 'M'}), 42);
    // The caller states 20 bytes but the data has 14. The message gives the number that was there,
    // not the number stated.
    EXPECT_EQ(read_app13(app13({}), 20), 42);
    // The line prints four bytes without leading zeros: AB, 1 and two missing bytes become
    // "ab100".
    EXPECT_EQ(read_app13(concat({app13({}), Bytes{0xAB, 1}})), 42);
    fflush(stdout);
    out = testing::internal::GetCapturedStdout();
    EXPECT_EQ(out,
              "APP13 Block does not contain Photoshop IPTC data\n"
              "IPTC: APP13 data block too short (14) to be a Photoshop IPTC data\n"
              "IPTC: Photoshop header detected\n"
              "IPTC: Chunk header not found: ab100\n");  // missing bytes read as 0
}

// ---------------------------------------------------------------------------
// IIM datasets

TEST_F(Iptc, IimRepeatsMarksAndTruncation) {
    struct Case {
        const char *what;
        Bytes data;
        int rc;
        std::vector<std::string> values;  // value texts in list order
        const char *stderr_text;
        bool whole;  // every byte is in a dataset or is padding
    };
    Bytes past = iim(2, 105, "headline");
    // Index 4 is the low byte of the length, after the mark, the record, the dataset number and
    // the high byte.
    past[4] = 20;  // length 20, 8 bytes there
    // The return code is 0 for all of these, damaged or not. What tells them apart is
    // iptc_read_result: zeros up to the end are padding, but a dataset behind a zero mark, two
    // skipped bytes or a cut header mean that the list does not account for the whole block. A
    // length past the end is cut to the 8 bytes that are there.
    const Case cases[] = {
        {"second caption kept", concat({iim(2, 120, "one"), iim(2, 120, "two")}), 0, {"one", "two"}, "", true},
        {"categories repeat", concat({iim(2, 20, "x"), iim(2, 20, "y"), iim(2, 20, "z")}), 0,
         {"x", "y", "z"}, "", true},
        {"length past the end", past, 0, {"headline"},
         "Warning: IPTC Field ip-headline long than remaining data length, truncating\n", true},
        {"zero mark ends quietly", concat({iim(2, 5, "obj"), Bytes{0, 0}, iim(2, 10, "5")}), 0, {"obj"}, "", false},
        {"zero padding after the last", concat({iim(2, 5, "obj"), Bytes(7, 0)}), 0, {"obj"}, "", true},
        {"missing mark", concat({Bytes{0x1D, 0x02}, iim(2, 10, "5")}), 0, {"5"},
         "Warning: IPTC Caption field mark missing (1d02)\n", false},
        {"fewer than 5 bytes left", concat({iim(2, 10, "5"), Bytes{0x1C, 2, 5, 0}}), 0, {"5"}, "", false},
        {"unknown dataset", iim(2, 99, "?"), 0, {"?"}, "", true},
        {"empty value", iim(2, 131, ""), 0, {""}, "", true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        iptc_new_file("", "");
        Bytes data = c.data;
        BUF_CURSOR cur;
        cursor_over(data, &cur);
        testing::internal::CaptureStderr();
        int rc = iptc_parse_iim(&cur, &iptc_list, "", 0);
        std::string err = testing::internal::GetCapturedStderr();
        EXPECT_EQ(rc, c.rc);
        EXPECT_EQ(err, c.stderr_text);
        EXPECT_EQ(iptc_read_result() == 0, c.whole);
        ASSERT_EQ(iptc_list.count, c.values.size());
        for (size_t i = 0; i < c.values.size(); i++) EXPECT_EQ(value_of(static_cast<int>(i)), c.values[i]);
        EXPECT_EQ(cur.pos, 0);  // the caller's cursor does not move
    }
    // The unknown dataset is listed under row 0 with its own keys.
    iptc_new_file("", "");
    Bytes data = iim(2, 99, "?");
    BUF_CURSOR cur;
    cursor_over(data, &cur);
    iptc_parse_iim(&cur, &iptc_list, "name", 4);
    // Row 0 has no keys of its own that fit, so the entry must carry the record and dataset
    // numbers from the file. Without them, two unknown datasets could not be told apart.
    EXPECT_EQ(iptc_list.datasets[0].row, 0);
    EXPECT_EQ(iptc_list.datasets[0].record, 2);
    EXPECT_EQ(iptc_list.datasets[0].dataset, 99);
    EXPECT_STREQ(iptc_list.datasets[0].resource_name, "name");
    EXPECT_EQ(iptc_list.datasets[0].stored_offset, 1005u);  // window at file offset 1000
}

TEST_F(Iptc, IimValueForms) {
    struct Case {
        const char *what;
        int record, dataset;
        std::string stored;
        const char *text;
        const char *raw_text;
    };
    // Strings with zero bytes are given with their length, since a literal would end at the first
    // NUL. Numbers are made from the bytes that are there, so 01 02 in a 4-byte field gives 258,
    // and FF FF FF FE is shown as signed, -2. A number that its list does not name is shown as a
    // number, "Q" as 81, while an unknown byte sequence gives "Unknown value"; the raw form shows
    // the stored characters for both.
    const Case cases[] = {
        {"text", 2, 105, "Headline", "Headline", "Headline"},
        {"date", 2, 55, "20110205", "2011/02/05", "20110205"},
        {"short date", 2, 55, "2011", "2011", "2011"},
        {"time", 2, 60, "140533+0100", "140533+0100", "140533+0100"},
        {"u16 of two bytes", 1, 0, std::string("\x00\x02", 2), "2", "2"},
        {"u16 of one byte", 3, 20, std::string("\x07", 1), "7", "7"},
        {"u16 big-endian", 3, 20, std::string("\x01\x00", 2), "256", "256"},
        {"u32", 7, 20, std::string("\x00\x01\x00\x00", 4), "65536", "65536"},
        {"u32 above 2^31", 7, 20, std::string("\xFF\xFF\xFF\xFE", 4), "-2", "-2"},
        {"u32 short", 7, 20, std::string("\x01\x02", 2), "258", "258"},
        {"bytes", 3, 60, std::string("\x01\x02\xFF", 3), "1 2 255", "1 2 255"},
        {"numeric list", 2, 131, "L", "Landscape", "L"},
        {"numeric list, no name", 2, 131, "Q", "81", "Q"},
        {"numeric list of bytes", 3, 55, std::string("\x01", 1), "Reduced Redolution Image", "1"},
        {"byte list", 2, 42, "02", "Object Replace", "02"},
        {"byte list, no name", 2, 42, "09", "Unknown value", "09"},
        {"byte list, other length", 2, 42, "0", "Unknown value", "0"},
        {"character set", 1, 90, "\x1B%G", "UCS Transformation Format (UTF-8)", "\x1B%G"},
    };
    for (int raw = 0; raw <= 1; raw++) {
        exif_settings->raw_values = static_cast<uint8_t>(raw);
        for (const Case &c : cases) {
            SCOPED_TRACE(std::string(c.what) + (raw ? " (raw)" : ""));
            iptc_new_file("", "");
            Bytes data = iim(c.record, c.dataset, c.stored);
            BUF_CURSOR cur;
            // The cursor of a little-endian TIFF: IIM numbers stay big-endian.
            cursor_over(data, &cur, 0);
            ASSERT_EQ(iptc_parse_iim(&cur, &iptc_list, "", 0), 0);
            ASSERT_EQ(iptc_list.count, 1);
            EXPECT_EQ(value_of(0), raw ? c.raw_text : c.text);
        }
    }
}

TEST_F(Iptc, DecodeValueStaysInsideTheValue) {
    char buffer[IPTC_DECODE_SIZE];
    const char *text = nullptr;
    int length = -1;
    Bytes data(1000, 200);
    BUF_CURSOR cur;
    cursor_over(data, &cur);
    // 1000 bytes of "200 " would be 3999 characters: cut at whole numbers.
    iptc_decode_value(&cur, 100, 1000, buffer, &text, &length);
    // Each number takes four characters with its space, the last one three: 500 numbers make 500 *
    // 4 - 1 = 1999 characters. The other 500 numbers are left out, and none is cut in the middle.
    EXPECT_EQ(length, 1999);
    EXPECT_EQ(static_cast<int>(strlen(text)), 1999);
    // The cursor passes the whole value although the text was cut. It has to, or the next dataset
    // would be looked for inside this one.
    EXPECT_EQ(cur.pos, 1000);
    // A value past the cursor's end gives the empty text and does not move.
    cursor_over(data, &cur);
    // Two bytes remain after this, and the call below asks for four.
    buf_skip(&cur, 998);
    iptc_decode_value(&cur, 83, 4, buffer, &text, &length);
    EXPECT_STREQ(text, "");
    EXPECT_EQ(length, 0);
    EXPECT_EQ(cur.pos, 998);
    // Text passes through: the pointer is into the window.
    iptc_decode_value(&cur, 58, 2, buffer, &text, &length);
    // Nothing is copied and no NUL is added, so the text is good just for the length given with it
    // and for as long as the window exists. A caller that keeps it has to copy it first, as the
    // pool does.
    EXPECT_EQ(reinterpret_cast<const uint8_t *>(text), data.data() + 998);
    EXPECT_EQ(length, 2);
}

TEST_F(Iptc, GetBytesAndAlign) {
    Bytes data = {1, 2, 3, 4, 5};
    BUF_CURSOR cur;
    cursor_over(data, &cur);
    uint8_t out[8] = {0};
    EXPECT_EQ(get_bytes(&cur, out, 3), 0);
    EXPECT_EQ(out[2], 3);
    EXPECT_EQ(cur.pos, 3);
    testing::internal::CaptureStderr();
    // A request is met in full or not at all: the position stays at 3, so the two bytes left can
    // still be read.
    EXPECT_EQ(get_bytes(&cur, out, 3), 42);  // two bytes left: the file fails, the program goes on
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "Error: Attempt to read past end of buffer in get_bytes()\n");
    EXPECT_EQ(cur.pos, 3);
    iptc_align_even(&cur, false);
    EXPECT_EQ(cur.pos, 4);
    iptc_align_even(&cur, false);
    EXPECT_EQ(cur.pos, 4);
    buf_set_pos(&cur, 1);
    // With true, the byte that is stepped over is also set to 0. That writes into the caller's
    // buffer, where data[1] was 2, and is the reason cursor_over takes its data by a reference
    // that is not const.
    iptc_align_even(&cur, true);
    EXPECT_EQ(cur.pos, 2);
    EXPECT_EQ(data[1], 0);
}

TEST_F(Iptc, ListAndPoolLimits) {
    // The 201st dataset gives 43 and ends the walk; 200 stay.
    Bytes many;
    // Two more than the list holds, so that there is still something to read when the walk has to
    // stop at the 201st.
    for (int i = 0; i < 202; i++) put(many, iim(2, 25, "k"));
    BUF_CURSOR cur;
    cursor_over(many, &cur);
    EXPECT_EQ(iptc_parse_iim(&cur, &iptc_list, "", 0), 43);
    EXPECT_EQ(iptc_list.count, 200);
    EXPECT_EQ(iptc_dataset_table[26].count, 200);
    EXPECT_EQ(iptc_read_result(), 43);  // the list cannot be written back whole

    // Values of 1990 bytes: the eleventh does not fit the pool; 44, ten stay.
    iptc_new_file("", "");
    Bytes big;
    // A different letter for each value shows which ones were kept: the tenth, at index 9, is all
    // "j". Each takes 1991 bytes of the pool with its NUL.
    for (int i = 0; i < 12; i++) put(big, iim(2, 25, std::string(1990, static_cast<char>('a' + i))));
    cursor_over(big, &cur);
    EXPECT_EQ(iptc_parse_iim(&cur, &iptc_list, "", 0), 44);
    EXPECT_EQ(iptc_read_result(), 44);
    EXPECT_EQ(iptc_list.count, 10);
    EXPECT_EQ(iptc_dataset_table[26].count, 10);  // the refused value is not counted
    EXPECT_EQ(value_of(9), std::string(1990, 'j'));
    // Joining needs a copy in the pool: there is no room for it.
    testing::internal::CaptureStderr();
    // The failure gives an empty text and a warning, not a null pointer and not a joined text with
    // values missing from it. The ten values themselves remain in the list.
    EXPECT_STREQ(iptc_field_value_text(26), "");
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "Warning: String pool full, some values may be truncated\n");
    exif_settings->no_warnings = 1;
    testing::internal::CaptureStderr();
    EXPECT_STREQ(iptc_field_value_text(26), "");
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
}

TEST_F(Iptc, JoinedTexts) {
    // Appends that do not fit are dropped; the first value stays whole.
    std::string a(1999, 'a');
    Bytes data = concat({iim(2, 25, a), iim(2, 25, "x")});
    BUF_CURSOR cur;
    cursor_over(data, &cur);
    ASSERT_EQ(iptc_parse_iim(&cur, &iptc_list, "", 0), 0);
    // The joined text is 2002 characters long. The limit of 1999 holds for a single value and does
    // not cut the joined one.
    EXPECT_EQ(std::string(iptc_field_value_text(26)), a + "; x");
    // With the pool nearly full, the appended value is dropped with its
    // separator and the first value stays whole.
    ASSERT_NE(iptc_pool_reserve(iptc_pool_remaining() - 2000 - 1), 0);
    // The reservation took a NUL as well, so 2000 bytes were left. That is just enough for the
    // first value's 1999 characters and its own NUL, with no byte for "; x".
    EXPECT_EQ(std::string(iptc_field_value_text(26)), a);

    // An empty first value joins the next to itself, not to an earlier text.
    iptc_new_file("", "");
    data = concat({iim(2, 105, "head"), iim(2, 25, ""), iim(2, 25, "def")});
    cursor_over(data, &cur);
    ASSERT_EQ(iptc_parse_iim(&cur, &iptc_list, "", 0), 0);
    // The empty value still counts as the first of two, hence the separator at the start. The
    // pool's append goes to the last text that is not empty, which could be "head" here, so the
    // next two checks make sure that "head" was not changed.
    EXPECT_STREQ(iptc_field_value_text(26), "; def");
    EXPECT_EQ(value_of(0), "head");
    EXPECT_STREQ(iptc_field_value_text(53), "head");

    // Repeats with other datasets between them are all joined.
    iptc_new_file("", "");
    data = concat({iim(2, 25, "k1"), iim(2, 25, "k2"), iim(2, 105, "h"), iim(2, 25, "k3")});
    cursor_over(data, &cur);
    ASSERT_EQ(iptc_parse_iim(&cur, &iptc_list, "", 0), 0);
    EXPECT_EQ(iptc_dataset_table[26].count, 3);
    EXPECT_STREQ(iptc_field_value_text(26), "k1; k2; k3");
    // Numbers outside the table, below it or at the end row, give the empty text. The -1 of a
    // failed nickname search can therefore be passed straight on.
    EXPECT_STREQ(iptc_field_value_text(-1), "");
    EXPECT_STREQ(iptc_field_value_text(IPTC_END_ROW), "");
}

TEST_F(Iptc, ConvertsFromTheIptcCodePage) {
    // Latin-1 keywords shown in UTF-8: each grows, and both are joined whole.
    exif_settings->iptc_cp = 28591;
    exif_settings->cmd_cp = 65001;
    // The second literal is split because a hexadecimal escape takes all the hexadecimal digits
    // that follow, and "be" would be read as part of it.
    Bytes data = concat({iim(2, 25, "caf\xE9"), iim(2, 25, "\xFC" "ber")});
    BUF_CURSOR cur;
    cursor_over(data, &cur);
    ASSERT_EQ(iptc_parse_iim(&cur, &iptc_list, "", 0), 0);
    EXPECT_EQ(value_of(0), "caf\xC3\xA9");
    // value_length belongs to the converted text and stored_length to the bytes in the file: E9 is
    // one byte, C3 A9 are two. Reading the value back from the file needs the stored length.
    EXPECT_EQ(iptc_list.datasets[0].value_length, 5);
    EXPECT_EQ(iptc_list.datasets[0].stored_length, 4);
    EXPECT_STREQ(iptc_field_value_text(26), "caf\xC3\xA9; \xC3\xBC" "ber");
}

// ---------------------------------------------------------------------------
// Photoshop blocks held in TIFF fields and EPS files

namespace {

struct WalkCall {
    int calls;
    int64_t tiff_base, pos, length;
    uint32_t offset, parent;
    std::string head;
};
// The walk is a plain function without an argument for the caller's own data, so what it saw has
// to be left in a global variable. The test clears it before each case.
WalkCall walk_call;

int record_walk(BUF_CURSOR *c, uint32_t tiff_offset, uint32_t parent) {
    walk_call.calls++;
    walk_call.tiff_base = c->tiff_base;
    walk_call.pos = c->pos;
    walk_call.length = c->length;
    walk_call.offset = tiff_offset;
    walk_call.parent = parent;
    // Looks at the two bytes without moving the cursor. The pointer is null when fewer than two
    // are left, hence the test before it is used.
    const uint8_t *p = buf_peek(c, 2);
    walk_call.head = p ? std::string(reinterpret_cast<const char *>(p), 2) : "";
    return 0;
}

}  // namespace

TEST_F(Iptc, BlockWithoutHeader) {
    // Ten bytes: the big-endian TIFF header, pointing to offset 8, and there a directory with no
    // entries.
    Bytes tiff = {'M', 'M', 0, 42, 0, 0, 0, 8, 0, 0};
    // One byte before the block: padding counts from the block's first byte.
    Bytes data = concat({Bytes{0xFF}, resource(IPTC_RES_IIM, "abc", iim(2, 120, "read")),
                         resource(IPTC_RES_EXIF, "", tiff), resource(IPTC_RES_URL, "u", Bytes{'w'})});
    struct Case { uint16_t file_type; int calls; const char *trace; };
    const Case cases[] = {
        {FT_EPSF, 1, "IPTC: Embedded EXIF: '' to be processed for image type 'EPSF-3.0'(6)\n"},
        {FT_EPS_DOS, 1, "IPTC: Embedded EXIF: '' to be processed for image type 'EPS DOS'(7)\n"},
        {FT_TIFF, 0, "IPTC: Embedded EXIF present but ignored for file type 'TIFF'(3)\n"},
    };
    iptc_set_tiff_walk(record_walk);
    exif_settings->trace = 1;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.file_type);
        iptc_new_file("", "");
        walk_call = WalkCall();
        BUF_CURSOR cur;
        cursor_over(data, &cur, 0);
        // The file type alone decides what happens to the embedded EXIF: in the two EPS kinds it
        // goes to the walk, in a TIFF it is listed and ignored. The bytes are the same in all
        // three cases.
        cur.file_type = c.file_type;
        // The block now begins at an odd position. A reader that padded to even positions of the
        // window, and not of the block, would miss the second resource.
        buf_skip(&cur, 1);
        testing::internal::CaptureStdout();
        EXPECT_EQ(iptc_parse_photoshop(&cur, false), 0);
        fflush(stdout);
        std::string out = testing::internal::GetCapturedStdout();
        EXPECT_NE(out.find(c.trace), std::string::npos) << out;
        // The IIM resource's datasets are read without the header too.
        ASSERT_EQ(iptc_list.count, 3);
        EXPECT_EQ(iptc_list.datasets[0].record, 2);
        EXPECT_EQ(iptc_list.datasets[0].dataset, 120);
        EXPECT_EQ(value_of(0), "read");
        EXPECT_EQ(iptc_list.datasets[1].row, 106);
        EXPECT_EQ(iptc_list.datasets[1].stored_length, tiff.size());
        EXPECT_EQ(iptc_list.datasets[2].row, 105);
        EXPECT_EQ(value_of(2), "w");
        EXPECT_EQ(walk_call.calls, c.calls);
        if (c.calls) {
            // 1 byte + IIM resource (4+2+4+4 + 9, padded to 10) + the EXIF resource header (12).
            int64_t data_pos = 1 + 24 + 12;
            // The base moves to the start of the embedded TIFF, here 37, because the offsets
            // inside it count from its own first byte. The length ends with the same resource, at
            // 47, so the walk cannot run on into the URL resource behind it.
            EXPECT_EQ(walk_call.tiff_base, data_pos);
            EXPECT_EQ(walk_call.pos, data_pos);
            EXPECT_EQ(walk_call.length, data_pos + 10);
            EXPECT_EQ(walk_call.offset, 0u);
            EXPECT_EQ(walk_call.parent, 0xDDDDDDDDu);
            EXPECT_EQ(walk_call.head, "MM");
            EXPECT_EQ(iptc_list.datasets[1].stored_offset, 1000u + data_pos);
        }
    }
    // Without a walk installed the resource is only listed.
    iptc_set_tiff_walk(nullptr);
    iptc_new_file("", "");
    BUF_CURSOR cur;
    cursor_over(data, &cur, 0);
    cur.file_type = FT_EPSF;
    buf_skip(&cur, 1);
    testing::internal::CaptureStdout();
    EXPECT_EQ(iptc_parse_photoshop(&cur, false), 0);
    // The trace is still switched on. The captured text is dropped, as just the list matters here.
    testing::internal::GetCapturedStdout();
    EXPECT_EQ(iptc_list.count, 3);
}

TEST_F(Iptc, TiffFieldReaders) {
    // A little-endian TIFF's IPTC-NAA field: the datasets are big-endian.
    Bytes data = concat({iim(3, 20, std::string("\x01\x02", 2)), iim(2, 25, "k")});
    BUF_CURSOR cur;
    cursor_over(data, &cur, 0);
    cur.file_type = FT_TIFF;
    EXPECT_EQ(iptc_read_tiff_iim(&cur), 0);
    ASSERT_EQ(iptc_list.count, 2);
    // 01 02 is 258 in big-endian order. Had the cursor's little-endian order been used, it would
    // be 513.
    EXPECT_EQ(value_of(0), "258");
    EXPECT_STREQ(iptc_list.datasets[1].resource_name, "");
    // Its Photoshop field: resources without the header.
    iptc_new_file("", "");
    data = concat({resource(IPTC_RES_URL, "", Bytes{'u'}), resource(IPTC_RES_IIM, "", iim(2, 25, "k"))});
    cursor_over(data, &cur, 0);
    cur.file_type = FT_TIFF;
    EXPECT_EQ(iptc_read_tiff_photoshop(&cur), 0);
    ASSERT_EQ(iptc_list.count, 2);
    EXPECT_EQ(iptc_list.datasets[0].row, 105);
    EXPECT_EQ(value_of(1), "k");
    // A file with both fields: the datasets come from the first met, the
    // other's copy is not read again.
    Bytes naa = iim(2, 25, "naa");
    cursor_over(naa, &cur, 0);
    EXPECT_EQ(iptc_read_tiff_iim(&cur), 0);
    // The keyword from the Photoshop field and the URL are still the two entries. The second field
    // is skipped with result 0, since a second copy of the datasets is no error.
    EXPECT_EQ(iptc_list.count, 2);
    iptc_new_file("", "");
    cursor_over(naa, &cur, 0);
    EXPECT_EQ(iptc_read_tiff_iim(&cur), 0);
    cursor_over(data, &cur, 0);
    EXPECT_EQ(iptc_read_tiff_photoshop(&cur), 0);
    // In this order the IIM datasets of the Photoshop field are skipped, but its other resources
    // are not. The list holds "naa" and the URL, and the keyword "k" is missing.
    ASSERT_EQ(iptc_list.count, 2);
    EXPECT_EQ(value_of(0), "naa");
    EXPECT_EQ(iptc_list.datasets[1].row, 105);
}

// ---------------------------------------------------------------------------
// Real files, read in place

namespace {

// Reads every APP13 segment of a JPEG file as the marker scan does, into one
// block. Returns the result of the last segment, -1 when the file is absent,
// -2 when it has no APP13 segment.
int read_jpeg_app13(const std::string &name, int *segments) {
    std::string path = std::string(PIXLORE_CORPUS_DIR) + "/cameras/" + name;
    FILE *fp = fopen(path.c_str(), "rb");
    if (!fp) return -1;
    static Bytes file;
    // Filled with zeros for each file, so nothing remains from the one before. At most the first 1
    // MiB of a file is read; an APP13 segment behind that would not be found.
    file.assign(1 << 20, 0);
    size_t n = fread(file.data(), 1, file.size(), fp);
    fclose(fp);
    MFILE *f = mfopen_memfile(file.data(), static_cast<int>(file.size()), static_cast<int>(n));
    int rc = -2;
    *segments = 0;
    iptc_new_file("", name.c_str());
    size_t p = 2;
    // Starts behind the two bytes that open a JPEG file. A marker and its length need four bytes,
    // so a shorter rest ends the loop.
    while (p + 4 <= n) {
        unsigned marker = file[p] << 8 | file[p + 1];
        unsigned length = file[p + 2] << 8 | file[p + 3];
        // Compressed image data follows the start-of-scan segment and has no segment lengths to go
        // by, so the walk ends there. The length counts its own two bytes; anything smaller would
        // give a negative data length below.
        if (marker == 0xFFDA || length < 2) break;
        if (marker == 0xFFED) {
            mfseek(f, static_cast<int64_t>(p + 4), 0);
            rc = iptc_read_app13("", name.c_str(), f, static_cast<int32_t>(length - 2));
            (*segments)++;
        }
        // The marker is not part of the length, so its two bytes are added to reach the next one.
        p += 2 + length;
    }
    mfclose(f);
    return rc;
}

}  // namespace

TEST_F(Iptc, CameraFiles) {
    int segments = 0;
    int rc = read_jpeg_app13("IPTC.jpg", &segments);
    // A missing file is the one reason to skip. A file without an APP13 segment gives -2 and fails
    // the check that follows.
    if (rc == -1) GTEST_SKIP() << "corpus not present";
    EXPECT_EQ(rc, 0);
    EXPECT_EQ(segments, 1);
    EXPECT_EQ(iptc_list.count, 24 + 19);  // the IIM datasets and the other resources
    EXPECT_STREQ(iptc_field_value_text(iptc_find_nickname("ip-version")), "2");
    EXPECT_STREQ(iptc_field_value_text(iptc_find_nickname("ip-caption")), "A witty caption");
    EXPECT_STREQ(iptc_field_value_text(iptc_find_nickname("ip-date")), "2004/02/26");
    EXPECT_STREQ(iptc_field_value_text(iptc_find_nickname("ip-suppcat")), "amazing; image; utilities");
    EXPECT_STREQ(iptc_field_value_text(iptc_find_nickname("ip-keyword")), "ExifTool; Test; IPTC");
    EXPECT_STREQ(iptc_field_value_text(iptc_find_nickname("ip-urgency")), "8");
    EXPECT_STREQ(iptc_field_value_text(iptc_find_nickname("ip-copyright")), "Copyright 2004 Phil Harvey");
    EXPECT_EQ(iptc_dataset_table[104].count, 1);
    EXPECT_EQ(iptc_dataset_table[105].count, 1);
    EXPECT_EQ(iptc_dataset_table[0].count, 17);

    rc = read_jpeg_app13("iptc-psAPP13-wIPTC1-psAPP13-wIPTC2.jpg", &segments);
    if (rc == -1) GTEST_SKIP() << "corpus file not present";
    EXPECT_EQ(rc, 0);
    EXPECT_EQ(segments, 2);
    EXPECT_STREQ(iptc_field_value_text(iptc_find_nickname("ip-credit")),
                 "This is credit number one; This is credit number two");
    EXPECT_STREQ(iptc_field_value_text(iptc_find_nickname("ip-version")), "0; 0");
    EXPECT_EQ(iptc_dataset_table[54].count, 2);
    // Each segment has two datasets, the version and the credit, and 20 resources without IIM
    // data. The second segment's entries are added to the first's, even where they repeat them.
    EXPECT_EQ(iptc_list.count, 2 * (2 + 20));  // the datasets and resources of both segments

    EXPECT_EQ(read_jpeg_app13("iptc-noAPP13.jpg", &segments), -2);
}
