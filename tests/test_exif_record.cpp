// File record: reset, appending field records, finding them, their order and
// sort, and the split of the date taken.
#include "core/exif_record.h"

#include <gtest/gtest.h>

#include <cstring>
#include <ctime>
#include <string>
#include <utime.h>

#include "core/exif_catalogue.h"
#include "core/exif_date.h"
#include "support/blob.h"

using namespace pixlore;

namespace {

// The tests work on the global record and not on one of their own, because field_index_of_row
// takes no record argument and has to find the fields pushed here.
class FileRecord : public testing::Test {
  protected:
    FILE_RECORD *rec = &exif_file_record;
    // This empties the count but not the slots, so text from an earlier test may still stand
    // behind field_count.
    void SetUp() override { exif_record_reset(rec); }
    // The defaults suit tests that look only at group, tag and value. A failed push is recorded as
    // a failure, but the ASSERT leaves only this helper and the test goes on.
    void push(uint16_t group, uint32_t tag, const char *value, uint16_t level = 0, uint32_t seq = 0,
              uint32_t row = 0, uint32_t offset = 0) {
        ASSERT_EQ(push_field(rec, group, level, seq, tag, row, "name", value, offset, DT_STRING, 1, nullptr), 0);
    }
};

TEST_F(FileRecord, Reset) {
    // Every value set from here on differs from its default, so a member that the reset forgot
    // would be seen.
    rec->field_count = 17;
    rec->thumb_offset = rec->thumb_length = 5;
    rec->audio_offset = rec->audio_length = 6;
    rec->image_width = rec->image_height = 7;
    rec->file_size = 8;
    rec->camera_id = 9;
    rec->big_endian = rec->mn_big_endian = 0;
    rec->date_parts_pending = 0;
    rec->thumb_request.width = rec->thumb_request.height = -1;
    // Any non-null address will do; it is only compared with null afterwards.
    rec->thumb_request.block = (uint8_t *)rec;
    strcpy(rec->mod_time, "2001:01:01 00:00:00");
    strcpy(rec->fields[3].value, "stays");
    rec->exif_seg.offset = 44;  // segment positions belong to the marker scan
    exif_record_reset(rec);
    EXPECT_EQ(rec->field_count, 0u);
    EXPECT_EQ(rec->thumb_offset, 0u);
    EXPECT_EQ(rec->thumb_length, 0u);
    EXPECT_EQ(rec->audio_offset, 0u);
    EXPECT_EQ(rec->audio_length, 0u);
    EXPECT_EQ(rec->image_width, 0);
    EXPECT_EQ(rec->image_height, 0);
    EXPECT_EQ(rec->file_size, 0u);
    EXPECT_EQ(rec->camera_id, 0);
    EXPECT_EQ(rec->big_endian, 1);
    EXPECT_EQ(rec->mn_big_endian, 1);
    EXPECT_EQ(rec->date_parts_pending, 1);
    EXPECT_EQ(rec->thumb_request.block, nullptr);
    EXPECT_EQ(rec->thumb_request.width, 0);
    EXPECT_EQ(rec->thumb_request.height, 0);
    EXPECT_STREQ(rec->thumb_request.orientation, "");
    EXPECT_STREQ(rec->mod_time, "YYYY:MM:DD HH:MM:SS");
    EXPECT_STREQ(rec->create_time, "YYYY:MM:DD HH:MM:SS");
    EXPECT_EQ(rec->exif_seg.offset, 44u);
    // The field records are not cleared: resetting costs the same for 4000 as for 0.
    EXPECT_STREQ(rec->fields[3].value, "stays");
}

// A slash is put between directory and name unless the directory is empty, null or already ends in
// one. The directory itself is stored as it was given.
TEST_F(FileRecord, Names) {
    struct Case {
        const char *dir, *name, *path;
    } cases[] = {
        {"photos", "a.jpg", "photos/a.jpg"},
        {"photos/", "a.jpg", "photos/a.jpg"},
        {"/", "a.jpg", "/a.jpg"},
        {"", "a.jpg", "a.jpg"},
        {nullptr, "sub/a.jpg", "sub/a.jpg"},  // slashes stay as given
    };
    for (const Case &k : cases) {
        SCOPED_TRACE(k.path);
        ASSERT_EQ(exif_record_set_names(rec, k.dir, k.name), 0);
        EXPECT_STREQ(rec->directory, k.dir ? k.dir : "");
        EXPECT_STREQ(rec->file_name, k.name);
        EXPECT_STREQ(rec->path, k.path);
    }
    // Long paths are kept whole; one that does not fit is refused, never cut.
    std::string dir(3000, 'd'), name(200, 'n');
    // The joined path is 3000 + 1 + 200 = 3201 characters and still fits.
    ASSERT_EQ(exif_record_set_names(rec, dir.c_str(), name.c_str()), 0);
    EXPECT_EQ(std::string(rec->path), dir + "/" + name);
    // As long as the whole buffer, which leaves no room for the closing zero, so this name is
    // refused on its own account.
    std::string too_long(FILE_RECORD_PATH_SIZE, 'x');
    testing::internal::CaptureStderr();
    EXPECT_EQ(exif_record_set_names(rec, dir.c_str(), too_long.c_str()), EXIF_ERR_OPEN_FILE);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "Error: Can't open file " + too_long + ": File name too long\n");
    // A refusal leaves the names empty, so the names of the successful call before it cannot be
    // mistaken for the current file.
    EXPECT_STREQ(rec->path, "");
    EXPECT_STREQ(rec->file_name, "");
    testing::internal::CaptureStderr();
    // Directory and name would each fit alone, but joined they make 3000 + 1 + 1200 = 4201
    // characters. The joined length is therefore what counts.
    EXPECT_EQ(exif_record_set_names(rec, dir.c_str(), std::string(1200, 'n').c_str()), EXIF_ERR_OPEN_FILE);
    testing::internal::GetCapturedStderr();
}

TEST_F(FileRecord, Status) {
    blob::TempDir dir;
    std::string p = dir.write("s.jpg", blob::zeros(321));
    struct utimbuf times = {1000000000, 1000000000};  // 2001-09-09 01:46:40 UTC
    // The time is stamped after the file is written, since writing would set it again, and before
    // the file is opened for the check.
    ASSERT_EQ(utime(p.c_str(), &times), 0);
    MFILE *f = mfopen(p.c_str(), "rb");
    ASSERT_NE(f, nullptr);
    ASSERT_EQ(exif_record_set_status(rec, f), 0);
    mfclose(f);
    EXPECT_EQ(rec->file_size, 321u);
    char expect[32];
    // The expected text comes from the same formatting function, so the test does not depend on
    // the time zone of the machine.
    format_time(1000000000, expect, sizeof expect);
    EXPECT_STREQ(rec->mod_time, expect);
    // The birth time where the file system keeps one (the file was made just
    // now, after its stamped modification time), else the modification time.
    char now[32];
    // One second is added in case the clock moved on between making the file and this line. The
    // times can be compared as strings because their parts have fixed widths and run from year to
    // second.
    format_time(time(nullptr) + 1, now, sizeof now);
    EXPECT_GE(strcmp(rec->create_time, expect), 0);
    EXPECT_LE(strcmp(rec->create_time, now), 0);

    exif_record_reset(rec);
    uint8_t buf[4] = {0};
    MFILE *m = mfopen_memfile(buf, 4, 4);
    // A memory file has no status to ask for, so the call gives -1 and leaves the size and the
    // times at their defaults.
    EXPECT_EQ(exif_record_set_status(rec, m), -1);
    mfclose(m);
    EXPECT_EQ(rec->file_size, 0u);
    EXPECT_STREQ(rec->mod_time, "YYYY:MM:DD HH:MM:SS");
}

TEST_F(FileRecord, PushFillsRecord) {
    const uint8_t raw[4] = {1, 2, 3, 4};
    ASSERT_EQ(push_field(rec, 2, 1, 0x00030001, 0x829A, 139, "Exposure Time", "1/60", 1234, DT_URATIONAL, 1, raw), 0);
    // Null is allowed for the name, the value and the raw bytes; the record then holds empty
    // strings and four zero bytes.
    ASSERT_EQ(push_field(rec, 0, 0, 0, 0x010F, 15, nullptr, nullptr, 0, DT_STRING, 6, nullptr), 0);
    EXPECT_EQ(rec->field_count, 2u);
    const FIELD_RECORD &f = rec->fields[0];
    EXPECT_EQ(f.group, 2);
    EXPECT_EQ(f.level, 1);
    EXPECT_EQ(f.sequence, 0x00030001u);
    // The index is the position at the time of the push, 0 here and 1 for the next record. Sorting
    // later moves the record but keeps this number.
    EXPECT_EQ(f.index, 0);
    EXPECT_EQ(f.sub_index, 0);
    EXPECT_EQ(f.tag, 0x829Au);
    EXPECT_EQ(f.row, 139u);
    EXPECT_EQ(f.value_offset, 1234u);
    EXPECT_EQ(f.data_type, DT_URATIONAL);
    EXPECT_EQ(f.count, 1u);
    EXPECT_EQ(f.value_data, nullptr);
    EXPECT_EQ(memcmp(f.raw, raw, 4), 0);
    EXPECT_STREQ(f.name, "Exposure Time");
    EXPECT_STREQ(f.value, "1/60");
    const FIELD_RECORD &g = rec->fields[1];
    EXPECT_EQ(g.index, 1);
    EXPECT_STREQ(g.name, "");
    EXPECT_STREQ(g.value, "");
    // Joined with OR, the four bytes give 0 only if every one of them is 0.
    EXPECT_EQ(g.raw[0] | g.raw[1] | g.raw[2] | g.raw[3], 0);
}

TEST_F(FileRecord, PushCutsTexts) {
    std::string name(150, 'n'), value(2500, 'v');
    // Takes slot 0, so that the next push lands in slot 1, where old text is planted first.
    push(0, 1, "x");
    strcpy(rec->fields[1].value, "old");  // whatever a slot held before
    ASSERT_EQ(push_field(rec, 0, 0, 0, 1, 0, name.c_str(), value.c_str(), 0, DT_STRING, 1, nullptr), 0);
    // Names keep 99 characters and values 1999; longer texts are cut without an error.
    EXPECT_EQ(strlen(rec->fields[1].name), 99u);
    EXPECT_EQ(std::string(rec->fields[1].value), value.substr(0, 1999));
    // A value of exactly 1999 characters sits at the limit and has to survive whole.
    ASSERT_EQ(push_field(rec, 0, 0, 0, 1, 0, "", std::string(1999, 'w').c_str(), 0, DT_STRING, 1, nullptr), 0);
    EXPECT_EQ(strlen(rec->fields[2].value), 1999u);
}

TEST_F(FileRecord, PushStopsAt4000) {
    for (uint32_t i = 0; i < EXIF_MAX_FIELDS; i++)
        ASSERT_EQ(push_field(rec, 0, 0, 0, i, 0, "n", "v", 0, DT_STRING, 1, nullptr), 0);
    EXPECT_EQ(rec->fields[3999].index, 3999);
    // The refused push must change neither the count nor the last record, which the checks below
    // confirm.
    EXPECT_EQ(push_field(rec, 3, 0, 0, 0x1234, 0, "late", "late", 0, DT_STRING, 1, nullptr), EXIF_ERR_TOO_MANY_FIELDS);
    EXPECT_EQ(rec->field_count, 4000u);
    EXPECT_EQ(rec->fields[3999].tag, 3999u);
    EXPECT_STREQ(rec->fields[3999].value, "v");
}

TEST_F(FileRecord, FindField) {
    push(GROUP_EXIF, 0x829A, "1/60");
    push(GROUP_CANON, 0x0001010F, "element");  // an array element: never found by the 16-bit tag
    push(GROUP_IFD0, 0x010F, "Canon", 0, 0, 0, 100);
    push(GROUP_CANON, 0x010F, "later", 1, 0, 0, 200);
    // Searches all groups and gives the first match. The element pushed before it has 0x010F as
    // its low half but 1 as its high half, so it is passed over.
    EXPECT_STREQ(find_field(rec, 0x010F), "Canon");
    EXPECT_EQ(find_field(rec, 0x0110), nullptr);
    // The group decides between the two records with this tag: 200 for Canon, 100 for IFD0.
    EXPECT_EQ(find_field_offset(rec, GROUP_CANON, 0x010F), 200);
    EXPECT_EQ(find_field_offset(rec, GROUP_IFD0, 0x010F), 100);
    EXPECT_EQ(find_field_offset(rec, GROUP_GPS, 0x010F), -1);
    // The whole 32-bit tag is compared here, so the element can be found. Its offset is 0 from the
    // default of push, which is why "not found" has to be -1.
    EXPECT_EQ(find_field_offset(rec, GROUP_CANON, 0x0001010F), 0);
    // The records still stand in their slots, but the search ends at the count and finds nothing.
    rec->field_count = 0;
    EXPECT_EQ(find_field(rec, 0x010F), nullptr);
}

// The pushes below fill records 0 to 6, and the numbers in the checks refer to them. A record is a
// row's own when group and tag match. It is borrowed when only the tag matches and its group has
// no row for that tag.
TEST_F(FileRecord, RecordOfARow) {
    int32_t make = catalogue_find_nickname("make");
    int32_t date = catalogue_find_nickname("date-taken");
    ASSERT_GT(make, 0);
    ASSERT_EQ(exif_catalogue[make].group, GROUP_IFD0);
    ASSERT_EQ(catalogue_find_tag(GROUP_SONY, 0x9003, true), 0);  // Sony has no row of its own
    push(GROUP_CANON, 0x010F, "maker note make");      // Canon has a row for 0x010F: not make's
    push(GROUP_IFD0, 0x0001010F, "element");           // another tag
    push(GROUP_SONY, 0x9003, "sony blob");             // borrows date-taken
    push(GROUP_IFD0, 0x010F, "Canon", 0, 0, /*row*/ 0);  // the stored row is not compared
    push(GROUP_EXIF, 0x9003, "2003:12:18 13:51:33");
    push(GROUP_IFD0, 0x010F, "second");
    push(GROUP_GENERIC, 0x9003, "generic blob");       // borrows date-taken too
    struct Case {
        uint32_t record;
        int32_t row;
        FIELD_STANDING standing;
    } standings[] = {
        {0, make, FIELD_NOT_OF_ROW}, {1, make, FIELD_NOT_OF_ROW}, {2, date, FIELD_BORROWED},
        {3, make, FIELD_OWN},        {4, date, FIELD_OWN},        {6, date, FIELD_BORROWED},
        {4, make, FIELD_NOT_OF_ROW}, {3, -1, FIELD_NOT_OF_ROW},   {3, EXIF_CATALOGUE_ROWS, FIELD_NOT_OF_ROW},
    };
    // Rows outside the catalogue, -1 and EXIF_CATALOGUE_ROWS, are allowed and give
    // FIELD_NOT_OF_ROW.
    for (const Case &c : standings)
        EXPECT_EQ(field_standing(&rec->fields[c.record], c.row), c.standing) << c.record << " " << c.row;

    // Own records first, before and after borrowed ones; among equals the
    // first or the last.
    EXPECT_EQ(field_index_for_row(rec, make, FIELD_PICK_FIRST), 3);
    EXPECT_EQ(field_index_for_row(rec, make, FIELD_PICK_LAST), 5);
    // Records 2 and 6 are borrowed and 4 is the only own one, so both picks give 4 although a
    // borrowed record stands on either side of it.
    EXPECT_EQ(field_index_for_row(rec, date, FIELD_PICK_FIRST), 4);
    EXPECT_EQ(field_index_for_row(rec, date, FIELD_PICK_LAST), 4);
    rec->fields[4].tag = 0x9004;  // no own record left: the borrowed ones
    EXPECT_EQ(field_index_for_row(rec, date, FIELD_PICK_FIRST), 2);
    EXPECT_EQ(field_index_for_row(rec, date, FIELD_PICK_LAST), 6);
    // Nothing with the model tag was pushed, and the rows outside the catalogue below give the
    // same -1.
    EXPECT_EQ(field_index_for_row(rec, catalogue_find_nickname("model"), FIELD_PICK_FIRST), -1);
    EXPECT_EQ(field_index_for_row(rec, -1, FIELD_PICK_LAST), -1);
    EXPECT_EQ(field_index_for_row(rec, EXIF_CATALOGUE_ROWS, FIELD_PICK_LAST), -1);
    // By group and whole tag only: the first own record, never a borrowed one.
    EXPECT_EQ(field_index_of_row(make), 3);
    EXPECT_EQ(field_index_of_row(date), -1);
    EXPECT_EQ(field_index_of_row(-1), -1);

    // A better standing replaces a worse one under both picks. Equal standings replace only under
    // FIELD_PICK_LAST, and a record that is not of the row replaces nothing.
    struct Replace {
        FIELD_STANDING held, later;
        bool first, last;  // replaces with FIELD_PICK_FIRST, with FIELD_PICK_LAST
    } replaces[] = {
        {FIELD_NOT_OF_ROW, FIELD_NOT_OF_ROW, false, false}, {FIELD_NOT_OF_ROW, FIELD_BORROWED, true, true},
        {FIELD_BORROWED, FIELD_BORROWED, false, true},      {FIELD_BORROWED, FIELD_OWN, true, true},
        {FIELD_OWN, FIELD_BORROWED, false, false},          {FIELD_OWN, FIELD_OWN, false, true},
        {FIELD_OWN, FIELD_NOT_OF_ROW, false, false},
    };
    for (const Replace &r : replaces) {
        EXPECT_EQ(field_pick_replaces(r.held, r.later, FIELD_PICK_FIRST), r.first) << r.held << r.later;
        EXPECT_EQ(field_pick_replaces(r.held, r.later, FIELD_PICK_LAST), r.last) << r.held << r.later;
    }
}

// The keys count in turn: group, level, sequence, low half of the tag, high half. So 0x0001FFFF
// comes after 0x00020001, although it is the smaller number, because FFFF is above 0001.
TEST_F(FileRecord, Order) {
    struct Key {
        uint16_t group, level;
        uint32_t sequence, tag;
    };
    struct Case {
        Key a, b;
        int order;
    } cases[] = {
        {{0, 0, 0, 0x10F}, {0, 0, 0, 0x10F}, 0},
        {{0, 5, 9, 0xFFFF}, {2, 0, 0, 0}, -1},          // group first
        {{3, 1, 0, 0}, {3, 0, 9, 9}, 1},                // then level
        {{3, 1, 0x80000000u, 0}, {3, 1, 1, 9}, 1},      // then sequence, unsigned
        {{3, 1, 2, 0x0001FFFF}, {3, 1, 2, 0x00020001}, 1},  // then the tag's low half
        {{3, 1, 2, 0x0002010F}, {3, 1, 2, 0x0001010F}, 1},  // then its high half
        {{3, 1, 2, 0x8000010F}, {3, 1, 2, 0x0001010F}, 1},
        {{0xFFFF, 0, 0, 0}, {1, 0, 0, 0}, 1},
    };
    for (const Case &k : cases) {
        // Starts from zeroed records, so only the four key members can differ.
        FIELD_RECORD a{}, b{};
        a.group = k.a.group, a.level = k.a.level, a.sequence = k.a.sequence, a.tag = k.a.tag;
        b.group = k.b.group, b.level = k.b.level, b.sequence = k.b.sequence, b.tag = k.b.tag;
        SCOPED_TRACE(testing::Message() << std::hex << a.tag << " " << b.tag);
        EXPECT_EQ(field_record_order(&a, &b), k.order);
        // Swapping the two must flip the sign; a sort needs this to give a definite order.
        EXPECT_EQ(field_record_order(&b, &a), -k.order);
    }
}

TEST_F(FileRecord, Sort) {
    // The walk's order: IFD0, EXIF, a maker note, back in IFD0's chain.
    push(GROUP_IFD0, 0x0110, "model");
    push(GROUP_IFD0, 0x010F, "make");
    push(GROUP_EXIF, 0x9003, "date", 1);
    push(GROUP_CANON, 0x0001, "cn1", 2);
    push(GROUP_EXIF, 0x829A, "exp", 1);
    push(GROUP_IFD0, 0x010F, "make again");  // equal key: keeps its place after "make"
    push(GROUP_THUMB, 0x0201, "thumb", 0, 1);
    push(GROUP_IFD0, 0x0112, "orientation", 0, 1);
    exif_sort_fields(rec);
    // Group decides first, which sends the Canon record to the end. Within IFD0 the orientation
    // follows the model because its sequence is 1, and the exposure 0x829A comes before the date
    // 0x9003.
    const char *expect[] = {"make", "make again", "model", "orientation", "exp", "date", "thumb", "cn1"};
    ASSERT_EQ(rec->field_count, 8u);
    for (int i = 0; i < 8; i++) EXPECT_STREQ(rec->fields[i].value, expect[i]) << i;
    // Records move whole: the index still tells where the walk met them.
    EXPECT_EQ(rec->fields[0].index, 1);
    EXPECT_EQ(rec->fields[7].index, 3);
    for (uint32_t i = 1; i < rec->field_count; i++)
        EXPECT_LE(field_record_order(&rec->fields[i - 1], &rec->fields[i]), 0);

    // Without the sort the walk's order stays; an empty record sorts to nothing.
    exif_record_reset(rec);
    exif_sort_fields(rec);
    EXPECT_EQ(rec->field_count, 0u);
}

TEST_F(FileRecord, SortReversedFull) {
    // Tags run from 4000 down to 1 while the offset counts up from 0, so the full table starts in
    // exactly reversed order.
    for (uint32_t i = 0; i < EXIF_MAX_FIELDS; i++)
        ASSERT_EQ(push_field(rec, 0, 0, 0, EXIF_MAX_FIELDS - i, 0, "n", std::to_string(i).c_str(), i, 3, 1, nullptr), 0);
    exif_sort_fields(rec);
    for (uint32_t i = 0; i < EXIF_MAX_FIELDS; i++) {
        ASSERT_EQ(rec->fields[i].tag, i + 1);
        // Slot 0 must hold tag 1, which was pushed last with offset 3999. Checking the offset as
        // well shows that the rest of the record moved along with its key.
        ASSERT_EQ(rec->fields[i].value_offset, EXIF_MAX_FIELDS - 1 - i);
    }
}

TEST_F(FileRecord, SplitDateTaken) {
    int32_t row = catalogue_find_nickname("date-taken");
    ASSERT_GT(row, 0);
    // The parts are cut at fixed columns and not at the colons, so the row of nines still gives
    // "99" for each two-digit part. A month outside 1 to 12 is named "xxx", and text that ends
    // early leaves the later parts short or empty.
    struct Case {
        const char *value;
        const char *parts[8];  // year, two-digit year, month, month name, day, hour, minute, second
    } cases[] = {
        {"2007:03:09 14:05:33", {"2007", "07", "03", "Mar", "09", "14", "05", "33"}},
        {"1999:12:31 23:59:59", {"1999", "99", "12", "Dec", "31", "23", "59", "59"}},
        {"2007:13:09 14:05:33", {"2007", "07", "13", "xxx", "09", "14", "05", "33"}},
        {"2007:00:09", {"2007", "07", "00", "xxx", "09", "", "", ""}},
        {"2007:0", {"2007", "07", "0", "xxx", "", "", "", ""}},
        {"20", {"20", "", "", "xxx", "", "", "", ""}},
        {"    :  :     :  :  ", {"    ", "  ", "  ", "xxx", "  ", "  ", "  ", "  "}},
        {"2007:99999999999999999999 x", {"2007", "07", "99", "xxx", "99", "99", "99", "99"}},
    };
    for (const Case &k : cases) {
        SCOPED_TRACE(k.value);
        exif_record_reset(rec);
        push(GROUP_EXIF, 0x9003, "1111:11:11 11:11:11", 1, 0, (uint32_t)row);
        push(GROUP_EXIF, 0x9003, k.value, 1, 0, (uint32_t)row);  // the last one counts
        // Has the neighbouring tag and comes last, so a split that simply took the final record
        // would give 2222.
        push(GROUP_EXIF, 0x9004, "2222:02:02 02:02:02", 1, 0, (uint32_t)row + 1);
        split_date_taken(rec);
        EXPECT_EQ(rec->date_parts_pending, 0);
        const char *got[8] = {rec->dt_year, rec->dt_year2, rec->dt_month, rec->dt_month_name,
                              rec->dt_day, rec->dt_hour, rec->dt_minute, rec->dt_second};
        for (int i = 0; i < 8; i++) EXPECT_STREQ(got[i], k.parts[i]) << i;
    }
    // A maker note's tag 0x9003 borrows the date-taken row; it comes after the
    // EXIF record once sorted, yet the EXIF record's date is the one split.
    exif_record_reset(rec);
    push(GROUP_EXIF, 0x9003, "2005:05:27 17:19:34", 1, 0, (uint32_t)row);
    // Pushed after the EXIF record, so taking the last match alone would split this text. An own
    // record goes before a borrowed one.
    push(GROUP_SONY, 0x9003, "01dc7346011a004201c2014e0012", 2, 0, (uint32_t)row);
    split_date_taken(rec);
    EXPECT_STREQ(rec->dt_year, "2005");
    EXPECT_STREQ(rec->dt_month_name, "May");
    // Only a borrowed record: it is taken as it stands.
    exif_record_reset(rec);
    push(GROUP_SONY, 0x9003, "2001:02:03 04:05:06", 2, 0, (uint32_t)row);
    split_date_taken(rec);
    EXPECT_STREQ(rec->dt_year, "2001");
    // No date-taken record: every part is empty.
    exif_record_reset(rec);
    // The stored row number is that of date-taken here and in the next record, but the tags
    // differ. The choice goes by tag and group, so neither is used.
    push(GROUP_EXIF, 0x9004, "2007:03:09 14:05:33", 1, 0, (uint32_t)row);  // not the row's tag
    push(GROUP_CANON, 0x0001, "2007:03:09 14:05:33", 1, 0, (uint32_t)row);
    // Plants old text after the reset, so the empty year below has to come from the split itself.
    strcpy(rec->dt_year, "9999");
    split_date_taken(rec);
    // The flag drops even when no date was found, so it says that the split has run, not that it
    // found something.
    EXPECT_EQ(rec->date_parts_pending, 0);
    EXPECT_STREQ(rec->dt_year, "");
    EXPECT_STREQ(rec->dt_month_name, "");
    EXPECT_STREQ(rec->dt_second, "");
}

}  // namespace
