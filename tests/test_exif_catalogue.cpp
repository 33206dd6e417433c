// Field catalogue: integrity of the rows and value lists, the tag and
// nickname lookups (against a plain scan), value lists and type checks.
#include "core/exif_catalogue.h"

#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <set>
#include <string>
#include <vector>

using namespace pixlore;

namespace {

// Reference lookups: a scan in row order, as the lookups are defined.
int32_t scan_find_tag(FIELD_GROUP group, uint32_t tag, bool strict) {
    // Zero doubles as the answer for a miss. If no row has the tag, `remembered` stays 0 and both
    // return paths below give 0, so the flag of row 0 makes no difference.
    int32_t remembered = 0;
    for (int32_t row = 0; row < EXIF_END_ROW; row++) {
        if (exif_catalogue[row].tag != tag) continue;
        // The group match is tested before anything else and ends the scan, so within the group
        // the first row wins, and it wins even if it is an IFD pointer.
        if (exif_catalogue[row].group == group) return row;
        // Each later row overwrites the earlier one, so the fallback is the last row with the tag.
        // With tag 0x010F and the EXIF group, the scan passes the rows of the other groups and
        // ends on tf-make.
        remembered = row;
    }
    // Only the last remembered row is tested for being a pointer. If it is one, the answer is 0,
    // and the scan does not go back to an earlier row that is not a pointer.
    if (strict || exif_catalogue[remembered].ifd_pointer) return 0;
    return remembered;
}

// Lower-cases A to Z only, so the result does not depend on the locale. It takes at most n
// characters and stops early at the terminator, so n may be larger than the text.
std::string folded(const char *s, size_t n) {
    std::string out;
    for (size_t i = 0; i < n && s[i]; i++) {
        char c = s[i];
        out += (c >= 'A' && c <= 'Z') ? (char)(c - 'A' + 'a') : c;
    }
    return out;
}

// The start row itself is included in the search. A negative start counts as 0, and a start at or
// past the end row skips the loop and gives -1.
int32_t scan_find_nickname(const char *pattern, int32_t start) {
    size_t n = strlen(pattern);
    // A star is a wildcard only as the last character. The lone pattern "*" leaves a prefix of
    // length 0, which every row that is not an IFD pointer matches.
    bool wild = n > 0 && pattern[n - 1] == '*';
    for (int32_t row = start < 0 ? 0 : start; row < EXIF_END_ROW; row++) {
        const FIELD_DEF &def = exif_catalogue[row];
        if (def.ifd_pointer) continue;
        // With a wildcard the n - 1 characters before the star are compared, so "date-t*" compares
        // six. Without one the whole texts must agree, but only up to 50 characters: two names
        // that first differ after that count as equal here.
        bool match = wild ? folded(def.nickname, n - 1) == folded(pattern, n - 1) &&
                                strlen(def.nickname) >= n - 1
                          : folded(def.nickname, 50) == folded(pattern, 50);
        if (match) return row;
    }
    return -1;
}

// First row with exactly this nickname (IFD pointers included).
int32_t row_of(const char *nickname) {
    // The comparison is exact in case, unlike the nickname lookup, so callers must spell names
    // such as "mns1-flashFired" as stored.
    for (int32_t row = 0; row < EXIF_END_ROW; row++)
        if (strcmp(exif_catalogue[row].nickname, nickname) == 0) return row;
    // A missing name is recorded as a failure without stopping the test. The 0 that follows keeps
    // the caller's use of the result as an index within the table.
    ADD_FAILURE() << "no row " << nickname;
    return 0;
}

// Puts a user row back as it starts, so other tests see the static state.
void clear_user_row(int32_t row) {
    // The catalogue is one table shared by the tests in the process. A row left filled would be
    // found by later lookups and would break the check that user rows start out blank.
    catalogue_fill_user_row(row, TAG_USER_ROW, "", "");
}

}  // namespace

// ---------------------------------------------------------------------------
// Integrity of the transcribed tables

TEST(ExifCatalogue, RowsPerGroupInCatalogueOrder) {
    // Both bounds are inclusive, and the two nicknames pin the ends of the block, so a row that is
    // inserted, dropped or moved across a boundary shows up here.
    struct Block {
        int32_t first, last;
        FIELD_GROUP group;
        const char *first_nick, *last_nick;
    };
    // A group need not be one contiguous run: group 11 has three blocks, with the rows of groups
    // 42 and 41 between them. Code that walks a group must not stop at the first row of another
    // group.
    static const Block blocks[] = {
        {1, 5, 5, "iop-index", "iop-length"},
        {6, 138, 0, "acd-comment", "dng-prof-look-tab-data"},
        {139, 196, 2, "exp-time", "image-id"},
        {197, 225, 3, "th-width", "th-copyright"},
        {226, 256, 16, "gps-ver", "gps-diff-corr"},
        {257, 345, 11, "cn-0000", "cn-cust-func-1d"},
        {346, 367, 42, "cf1d-focus-screen", "cf1d-ais-contin-shoot"},
        {368, 443, 11, "cn-pers-func-1d", "cn-custom-func-2-ifd"},
        {444, 483, 41, "cn-exp-level-inc", "cn-af-point-select"},
        {484, 523, 11, "cn-proc-info", "cn-af-micro-adj-val"},
        {524, 552, 10, "cs-rec-mode", "cs-0e00"},
        {553, 554, 28, "eps-0209", "eps-0f00"},
        {555, 572, 15, "fu-version", "fu-ae-warn"},
        {573, 707, 17, "mn-version", "mn-settings3"},
        {708, 739, 40, "sy-quality", "sy-white-bal"},
        {740, 750, 8, "n1-0002", "n1-0f00"},
        {751, 768, 9, "n2-version", "n2-noise"},
        {769, 865, 18, "n3-version", "n3-0103"},
        {866, 872, 43, "np-compress", "np-ycbcr-posn"},
        {873, 889, 6, "ol-spec-mode", "ol-focus-info"},
        {890, 941, 14, "olc2500l-spec-mode", "olc2500l-1028"},
        {942, 1044, 7, "ol-maker-note-vsn", "ol2-focus-info"},
        {1045, 1159, 62, "ol3-maker-note-vsn", "ol3-unkn-info"},
        {1160, 1224, 31, "pn-quality", "pn-transform2"},
        {1225, 1306, 29, "px-mode", "px-daylight-sav"},
        {1307, 1316, 35, "ro-maker-note-type", "ro-2001"},
        {1317, 1333, 36, "ri-0001", "ri-serial-info"},
        {1334, 1363, 19, "tf-image-type", "tf-copyright"},
        {1364, 1413, 30, "crw-date", "crw-custom-15"},
        {1414, 1423, 39, "rc-name1", "rc-value5"},
    };
    // Starts at 1 because row 0 is outside the blocks. Each block must begin right after the
    // previous one: rows 1 to 5 set this to 6, where the next block starts. The final block ends
    // at 1423, so the user rows must begin at 1424.
    int32_t expect_next = 1;
    for (const Block &b : blocks) {
        SCOPED_TRACE(b.first_nick);
        EXPECT_EQ(b.first, expect_next);
        expect_next = b.last + 1;
        for (int32_t row = b.first; row <= b.last; row++) EXPECT_EQ(exif_catalogue[row].group, b.group) << row;
        EXPECT_STREQ(exif_catalogue[b.first].nickname, b.first_nick);
        EXPECT_STREQ(exif_catalogue[b.last].nickname, b.last_nick);
    }
    EXPECT_EQ(expect_next, EXIF_FIRST_USER_ROW);
    // The array size also counts row 0, the user rows and the end row, which the blocks leave out.
    EXPECT_EQ(sizeof(exif_catalogue) / sizeof(exif_catalogue[0]), (size_t)1435);
}

TEST(ExifCatalogue, FixedRows) {
    // Group 63 is the one that exif_group_name calls "Generic IFD".
    const FIELD_DEF &unknown = exif_catalogue[EXIF_UNKNOWN_ROW];
    EXPECT_EQ(unknown.tag, 0x0000FFFFu);
    EXPECT_EQ(unknown.group, 63);
    EXPECT_STREQ(unknown.nickname, "unknown");
    EXPECT_STREQ(unknown.long_name, "Unknown Field Tag");
    EXPECT_EQ(unknown.data_type, DT_UNDEFINED);

    // This describes the state before any row is filled, so it holds in any test order only if
    // tests that fill user rows clear them again.
    for (int32_t row = EXIF_FIRST_USER_ROW; row < EXIF_END_ROW; row++) {
        const FIELD_DEF &user = exif_catalogue[row];
        SCOPED_TRACE(row);
        EXPECT_EQ(user.tag, TAG_USER_ROW);
        EXPECT_EQ(user.group, 0);
        EXPECT_STREQ(user.nickname, "");
        EXPECT_STREQ(user.long_name, "");
        EXPECT_EQ(user.data_type, DT_UNDEFINED);
        EXPECT_EQ(user.count, 0u);
        EXPECT_EQ(user.slot, SLOT_NEVER);
    }
    // The end row has its own tag and nickname, and the loops in this file that run to
    // EXIF_END_ROW stop just before it.
    const FIELD_DEF &end = exif_catalogue[EXIF_END_ROW];
    EXPECT_EQ(end.tag, TAG_END_ROW);
    EXPECT_STREQ(end.nickname, "end-table");
    EXPECT_STREQ(end.long_name, "**** End of of Table ****");
    EXPECT_EQ(EXIF_FIRST_USER_ROW + EXIF_USER_ROW_COUNT, EXIF_END_ROW);
}

TEST(ExifCatalogue, EveryRowIsWellFormed) {
    for (int32_t row = 0; row < EXIF_END_ROW; row++) {
        const FIELD_DEF &def = exif_catalogue[row];
        SCOPED_TRACE(row);
        // These two are assertions that end the test, because later lines read the characters of
        // both texts and could not do so through a null pointer.
        ASSERT_NE(def.nickname, nullptr);
        ASSERT_NE(def.long_name, nullptr);
        EXPECT_TRUE(def.standard == 'S' || def.standard == '-');
        EXPECT_TRUE(def.data_type <= DT_IFD || def.data_type == DT_SHORT_OR_LONG);
        EXPECT_FALSE(def.value_list && def.bytes_list);  // at most one list
        // A value list translates one integer, so its field must hold exactly one value.
        if (def.value_list) {
            EXPECT_EQ(def.count, 1u);
        }
        // A byte list is matched against a whole sequence, so a count of 1 is ruled out for its
        // row. Other counts, 0 included, pass.
        if (def.bytes_list) {
            EXPECT_NE(def.count, 1u);
        }
        // Row 0 and the user rows are left out: the user rows have empty names by design and would
        // fail the checks on non-empty names.
        if (row >= 1 && row < EXIF_FIRST_USER_ROW) {
            EXPECT_NE(def.nickname[0], 0);
            EXPECT_NE(def.long_name[0], 0);
            // Long names are short display names; the one longer name
            // ("DNG Currrent Pre-Profile Matrix") is kept as recorded.
            if (strcmp(def.nickname, "dng-curr-pre-prof") != 0) {
                EXPECT_LE(strlen(def.long_name), 30u);
            }
            // Positive slots are positions 1 to 11 in the default selection; the two named
            // constants cover the rows that have no position.
            EXPECT_TRUE(def.slot == SLOT_OFF || def.slot == SLOT_NEVER || (def.slot >= 1 && def.slot <= 11));
        }
    }
}

TEST(ExifCatalogue, ThirteenNicknamesOccurTwice) {
    std::map<std::string, int> seen;
    // The user rows must stay out of this count, because they share the empty nickname and would
    // exceed the limit of two. Names are counted with their case as stored, whereas the nickname
    // lookup ignores case.
    for (int32_t row = 1; row < EXIF_FIRST_USER_ROW; row++) seen[exif_catalogue[row].nickname]++;
    std::set<std::string> twice;
    for (const auto &kv : seen) {
        // With at most two rows per name, one further search from the row after the first match
        // reaches every duplicate.
        EXPECT_LE(kv.second, 2) << kv.first;
        if (kv.second == 2) twice.insert(kv.first);
    }
    std::set<std::string> expected = {
        "cn-af-info",     "sy-quality",       "sy-white-bal",   "sy-dyn-range-opt", "ol2-serial-num",
        "ol2-color-matrix", "ol3-serial-num", "ol3-color-matrix", "pn-contrast",    "pn-text-stamp1",
        "pn-text-stamp2", "pn-baby-age2",     "px-zoom"};
    // The sets must be equal, so a new duplicate fails just as a lost one does.
    EXPECT_EQ(twice, expected);
}

TEST(ExifCatalogue, SelectionSlots) {
    static const char *const defaults[] = {"width",    "height",  "exp-time", "f-number", "date-taken", "exp-prog",
                                           "shutter",  "aperture", "exp-bias", "meter-mode", "flash"};
    // Slots count from 1 while the array counts from 0: "width" at index 0 has slot 1 and "flash"
    // at index 10 has slot 11.
    for (int i = 0; i < 11; i++) EXPECT_EQ(exif_catalogue[row_of(defaults[i])].slot, i + 1) << defaults[i];
    int never = 0, positive = 0;
    for (int32_t row = 1; row < EXIF_FIRST_USER_ROW; row++) {
        if (exif_catalogue[row].slot == SLOT_NEVER) never++;
        if (exif_catalogue[row].slot > 0) positive++;
    }
    EXPECT_EQ(never, 106);
    // The loop above found a positive slot on eleven rows, so a total of 11 proves that no other
    // row has one and that no position is used twice.
    EXPECT_EQ(positive, 11);
    // Container and pointer rows that group names never select.
    EXPECT_EQ(exif_catalogue[52].slot, SLOT_NEVER);  // exif-offset
    EXPECT_EQ(exif_catalogue[row_of("x-m-p-fields")].slot, SLOT_NEVER);
    EXPECT_EQ(exif_catalogue[row_of("ol3-2100 Info")].slot, SLOT_NEVER);
}

TEST(ExifCatalogue, ValueListTotals) {
    // Sets of addresses count a shared list once. That is how 366 rows can have a list while there
    // are just 246 + 12 = 258 different lists.
    std::set<const void *> value_lists, bytes_lists;
    int rows_with_list = 0;
    std::map<FIELD_GROUP, int> per_group;
    for (int32_t row = 0; row < EXIF_CATALOGUE_ROWS; row++) {
        const FIELD_DEF &def = exif_catalogue[row];
        if (def.value_list) value_lists.insert(def.value_list);
        if (def.bytes_list) bytes_lists.insert(def.bytes_list);
        if (def.value_list || def.bytes_list) {
            rows_with_list++;
            // An entry appears in the map only when a row with a list is met, so groups without
            // lists, such as 5 or 28, must be absent from the expected map, not present with 0.
            per_group[def.group]++;
        }
    }
    EXPECT_EQ(rows_with_list, 366);
    EXPECT_EQ(value_lists.size(), 246u);
    EXPECT_EQ(bytes_lists.size(), 12u);
    size_t items = 0;
    // A null keyword ends a list. An empty keyword is an ordinary item and is counted, so the loop
    // tests the pointer and not the text.
    for (const void *p : value_lists)
        for (const VALUE_ITEM *it = (const VALUE_ITEM *)p; it->keyword; it++) {
            items++;
            EXPECT_NE(it->name, nullptr);
            EXPECT_NE(it->abbrev, nullptr);
        }
    for (const void *p : bytes_lists)
        for (const BYTES_ITEM *it = (const BYTES_ITEM *)p; it->keyword; it++) {
            items++;
            EXPECT_GE(it->length, 0);
            // An item of length 0 may have a null byte pointer, so code that reads the bytes must
            // look at the length first.
            EXPECT_TRUE(it->length == 0 || it->bytes != nullptr);
        }
    // Items of both kinds of list are added together, and a list shared by several rows adds its
    // items once.
    EXPECT_EQ(items, 1731u);
    // Rows with a list, per group, as the flags of the tables give them.
    std::map<FIELD_GROUP, int> expected = {{0, 11},  {2, 18}, {3, 6},   {16, 12}, {11, 48}, {42, 22},
                                           {41, 39}, {10, 11}, {15, 11}, {17, 55}, {40, 20}, {8, 6},
                                           {9, 1},   {18, 11}, {43, 2},  {6, 2},   {14, 2},  {7, 14},
                                           {62, 14}, {31, 30}, {29, 11}, {35, 1},  {19, 6},  {30, 13}};
    // The expected counts add up to the 366 rows checked above, so a row that gains or loses a
    // list needs both numbers changed.
    EXPECT_EQ(per_group, expected);
}

TEST(ExifCatalogue, SharedListsAndDuplicatedNicknames) {
    // Copies of IFD0 fields share its lists; so do the preview-image rows.
    EXPECT_EQ(exif_catalogue[row_of("th-comp")].value_list, exif_catalogue[row_of("main-comp")].value_list);
    // These checks compare addresses, not contents: an edit to a shared list changes the meaning
    // of values in each row that points to it.
    EXPECT_EQ(exif_catalogue[row_of("tf-orient")].value_list, exif_catalogue[row_of("orient")].value_list);
    EXPECT_EQ(exif_catalogue[row_of("np-res-unit")].value_list, exif_catalogue[row_of("res-unit")].value_list);
    EXPECT_EQ(exif_catalogue[row_of("np-ycbcr-posn")].value_list, exif_catalogue[row_of("ycbcr-posn")].value_list);
    EXPECT_EQ(exif_catalogue[row_of("gps-dest-lat-ref")].bytes_list, exif_catalogue[row_of("gps-lat-ref")].bytes_list);
    // Each of two rows with one nickname has its own list, in catalogue order.
    int32_t wb1 = row_of("sy-white-bal"), wb2 = catalogue_find_nickname_from("sy-white-bal", wb1 + 1);
    // A failed search gives -1, which must not be used as an index below, so the test ends here if
    // there is no second row.
    ASSERT_GT(wb2, wb1);
    const char *name = nullptr;
    // The same nickname does not mean the same coding: "Daylight" is 16 in the first row's list
    // and 5 in the second's. Decoding needs the row that belongs to the field's group, not just
    // its name.
    EXPECT_TRUE(value_list_find_value(exif_catalogue[wb1].value_list, 0, 16, &name));
    EXPECT_STREQ(name, "Daylight");
    EXPECT_TRUE(value_list_find_value(exif_catalogue[wb2].value_list, 0, 5, &name));
    EXPECT_STREQ(name, "Daylight");
    int32_t q1 = row_of("sy-quality"), q2 = catalogue_find_nickname_from("sy-quality", q1 + 1);
    EXPECT_EQ(exif_catalogue[q1].value_list, exif_catalogue[row_of("mns1-image-qual")].value_list);
    EXPECT_TRUE(value_list_find_value(exif_catalogue[q2].value_list, 0, 1, &name));
    EXPECT_STREQ(name, "Fine");
}

TEST(ExifCatalogue, NamesKeptAsRecorded) {
    // The trailing blank here and the triple r in the next name are part of the stored text, so
    // trimming or correcting the table makes these checks fail.
    EXPECT_STREQ(exif_catalogue[row_of("image-type")].long_name, "Image Type ");
    EXPECT_STREQ(exif_catalogue[row_of("dng-curr-pre-prof")].long_name, "DNG Currrent Pre-Profile Matrix");
    // Rows of different groups can share a long name, so it does not identify a field on its own.
    EXPECT_STREQ(exif_catalogue[row_of("tf-width")].long_name, "Main Image Width");  // IFD0's name
    EXPECT_STREQ(exif_catalogue[row_of("mns1-flashFired")].nickname, "mns1-flashFired");
    // Leading and trailing blanks and empty keywords are data.
    int32_t value = -1;
    // Text lookup ignores case but does not trim: three trailing blanks match the stored name,
    // while one blank, tried below, finds nothing.
    EXPECT_TRUE(value_list_find_text(exif_catalogue[row_of("meter-mode")].value_list, 0, "multi-spot   ", &value));
    EXPECT_EQ(value, 4);
    EXPECT_FALSE(value_list_find_text(exif_catalogue[row_of("meter-mode")].value_list, 0, "multi-spot ", &value));
    const char *name = nullptr;
    EXPECT_TRUE(value_list_find_value(exif_catalogue[row_of("gps-alt-ref")].value_list, 0, 0, &name));
    EXPECT_STREQ(name, "Sea Level      ");
    EXPECT_TRUE(value_list_find_value(exif_catalogue[row_of("sy-lens-type")].value_list, 0, 2, &name));
    EXPECT_STREQ(name, " Minolta AF 28-70mm F2.8 G");
    // "0 Unknown//": an empty keyword does not end the list.
    const VALUE_ITEM *meter = exif_catalogue[row_of("cn-meter-mode")].value_list;
    // The empty text finds the item with the empty keyword, whose value is 0. The lookup of 5 that
    // follows succeeds because the search carries on past that item.
    EXPECT_TRUE(value_list_find_text(meter, 0, "", &value));
    EXPECT_EQ(value, 0);
    EXPECT_TRUE(value_list_find_value(meter, 0, 5, &name));
    EXPECT_STREQ(name, "Center Weighted");
}

// ---------------------------------------------------------------------------
// Group and data-type names

TEST(ExifCatalogue, GroupAndTypeNames) {
    // Group names are valid from 0 to 63, some with trailing blanks. The values just outside, 64
    // and -1, give an empty string and not null, so the result can be printed without a test.
    EXPECT_STREQ(exif_group_name(0), "Camera   ");
    EXPECT_STREQ(exif_group_name(19), "TIFF Image ");
    EXPECT_STREQ(exif_group_name(42), "Canon Custom Functions for 1D Models");
    EXPECT_STREQ(exif_group_name(63), "Generic IFD");
    EXPECT_STREQ(exif_group_name(64), "");
    EXPECT_STREQ(exif_group_name(-1), "");

    EXPECT_STREQ(data_type_name(3), "UNSIGNED SHORT");
    // Type 16 stands for a choice between two types. It has a name but no abbreviation, and its
    // size is 0 because the two differ in width, so a size of 0 must not be used as a divisor.
    EXPECT_STREQ(data_type_name(16), "UNSIGNED SHORT or UNSIGNED_LONG");
    EXPECT_STREQ(data_type_name(17), "");
    EXPECT_STREQ(data_type_abbrev(0), "???");
    // The tables end at different places: abbreviations stop at 14, yet type 15 still has a size
    // of 1.
    EXPECT_STREQ(data_type_abbrev(14), "USL");
    EXPECT_STREQ(data_type_abbrev(15), "");
    EXPECT_STREQ(data_type_abbrev(16), "");
    EXPECT_EQ(data_type_size(5), 8u);
    EXPECT_EQ(data_type_size(15), 1u);
    EXPECT_EQ(data_type_size(16), 0u);
    // The largest unsigned value checks that the range test holds far beyond the table, as a type
    // number read from a file can be anything.
    EXPECT_EQ(data_type_size(0xFFFFFFFFu), 0u);
}

// ---------------------------------------------------------------------------
// Tag lookup

TEST(ExifCatalogue, FindTag) {
    int32_t make = row_of("make");
    EXPECT_EQ(exif_catalogue[make].group, GROUP_IFD0);
    EXPECT_EQ(catalogue_find_tag(GROUP_IFD0, 0x010F, false), make);
    EXPECT_EQ(catalogue_find_tag(GROUP_EXIF, 0x010F, false), row_of("tf-make"));  // last row with the tag
    // Strict mode switches off the fallback to other groups, so the same tag that found tf-make
    // above now gives 0.
    EXPECT_EQ(catalogue_find_tag(GROUP_EXIF, 0x010F, true), 0);
    EXPECT_EQ(catalogue_find_tag(GROUP_THUMB, 0x010F, true), row_of("th-make"));
    // Only IFD-pointer rows have the EXIF pointer tag: no fallback to them.
    EXPECT_EQ(catalogue_find_tag(GROUP_IFD0, 0x8769, false), 52);
    EXPECT_EQ(catalogue_find_tag(GROUP_EXIF, 0x8769, false), 0);
    // Array elements carry their number in the high half.
    EXPECT_EQ(catalogue_find_tag(GROUP_CANON, 0x00010001, true), row_of("cn-macro-mode"));
    // All 32 bits of the tag take part in the comparison.
    EXPECT_EQ(catalogue_find_tag(GROUP_CANON, 0x1234ABCD, false), 0);
    // A tag repeated within a group gives its first row.
    EXPECT_EQ(catalogue_find_tag(GROUP_CANON, 0x00130093, true), row_of("cn-live-view-shoot"));
}

TEST(ExifCatalogue, FindTagMatchesScanForEveryTagAndGroup) {
    std::set<uint32_t> tags;
    for (int32_t row = 0; row < EXIF_CATALOGUE_ROWS; row++) {
        tags.insert(exif_catalogue[row].tag);
        // Adding the neighbour of each tag brings in many values that no row has, so misses are
        // compared as well as hits. The sum is unsigned, so it wraps to 0 at the top of the range
        // instead of overflowing.
        tags.insert(exif_catalogue[row].tag + 1);
    }
    tags.insert(0);
    // Groups run from one below the valid range to one above it, to show that an invalid group
    // finds no row of its own but can still use the fallback. The first difference ends the test,
    // which avoids a flood of failures over all combinations.
    for (uint32_t tag : tags)
        for (FIELD_GROUP g = -1; g <= FIELD_GROUP_COUNT; g++)
            for (bool strict : {false, true})
                ASSERT_EQ(catalogue_find_tag(g, tag, strict), scan_find_tag(g, tag, strict))
                    << std::hex << tag << std::dec << " group " << g << " strict " << strict;
}

// ---------------------------------------------------------------------------
// Nickname lookup

TEST(ExifCatalogue, FindNickname) {
    int32_t date = catalogue_find_nickname("date-taken");
    ASSERT_GT(date, 0);
    EXPECT_STREQ(exif_catalogue[date].nickname, "date-taken");
    EXPECT_EQ(catalogue_find_nickname("DATE-TAKEN"), date);
    EXPECT_EQ(catalogue_find_nickname("date-t*"), date);
    // Without a star the whole nickname must match: neither a longer text nor the shortened one
    // below finds the row.
    EXPECT_EQ(catalogue_find_nickname("date-taken-x"), -1);
    EXPECT_EQ(catalogue_find_nickname("date-take"), -1);
    // "" (and null) match only the empty nicknames of the unfilled user rows.
    EXPECT_EQ(catalogue_find_nickname(nullptr), EXIF_FIRST_USER_ROW);
    // The start row is part of the search, so an empty row that is itself the start is returned.
    EXPECT_EQ(catalogue_find_nickname_from("", EXIF_FIRST_USER_ROW + 4), EXIF_FIRST_USER_ROW + 4);
    // IFD pointers are never returned, even for an exact name.
    EXPECT_EQ(catalogue_find_nickname("exif-offset"), -1);
    EXPECT_EQ(catalogue_find_nickname("exif-off*"), -1);
    // Row 0 is not an IFD pointer and takes part in nickname searches, so here 0 is a real match;
    // a miss is -1, unlike in the tag lookup.
    EXPECT_EQ(catalogue_find_nickname("*"), 0);
    EXPECT_EQ(catalogue_find_nickname_from("*", 52), 54);  // skips exif-offset and gps-offset
    // Duplicates: the first, then the second from the next row on.
    int32_t af1 = catalogue_find_nickname("cn-af-info");
    int32_t af2 = catalogue_find_nickname_from("cn-af-info", af1 + 1);
    EXPECT_EQ(af1, 329);
    EXPECT_EQ(af2, 340);
    // Searching from the row after a match is what moves the walk on; starting again at the match
    // itself would return it once more.
    EXPECT_EQ(catalogue_find_nickname_from("cn-af-info", af2 + 1), -1);
    EXPECT_EQ(catalogue_find_nickname("MNS1-flashfired"), row_of("mns1-flashFired"));
    EXPECT_EQ(catalogue_find_nickname("ol3-2100 info"), -1);  // an IFD pointer
    EXPECT_EQ(catalogue_find_nickname("end-table"), -1);  // the end row is never compared
    // A start at the end row leaves nothing to search, and the negative start below is treated as
    // row 0.
    EXPECT_EQ(catalogue_find_nickname_from("date-taken", EXIF_END_ROW), -1);
    EXPECT_EQ(catalogue_find_nickname_from("date-taken", -5), date);
}

TEST(ExifCatalogue, FindNicknameMatchesScan) {
    // The list mixes prefixes, upper case, full names and near misses: "px-zoo" without a star
    // must find nothing although "px-zoom" exists.
    std::vector<std::string> names = {"", "*", "cn-*", "CN-AF*", "n3-*", "tf-*", "x", "ol3-2*", "mns1-FLASHFIRED",
                                      "px-zoom", "px-zoo", "gps-*", "GPS-LAT-REF"};
    for (int32_t row = 0; row < EXIF_CATALOGUE_ROWS; row++) names.push_back(exif_catalogue[row].nickname);
    for (const std::string &name : names) {
        // Row 340 is the second cn-af-info, so starting there checks that the start is inclusive.
        // Row 1423 is the last row before the user rows.
        for (int32_t start : {0, 1, 300, 340, 1000, 1423, 1433}) {
            int32_t expected = scan_find_nickname(name.c_str(), start);
            ASSERT_EQ(catalogue_find_nickname_from(name.c_str(), start), expected) << name << " from " << start;
        }
        // Walking every match from row 0 visits the same rows as the scan.
        int32_t a = -1, b = -1;
        // Both walks begin at -1, so the first search starts at row 0. The limit of 2000 exceeds
        // the 1435 rows, so even "*" reaches its final -1 before the limit.
        for (int guard = 0; guard < 2000; guard++) {
            a = catalogue_find_nickname_from(name.c_str(), a + 1);
            b = scan_find_nickname(name.c_str(), b + 1);
            ASSERT_EQ(a, b) << name;
            if (a < 0) break;
        }
    }
}

TEST(ExifCatalogue, UserRows) {
    // A row in the middle of the user rows is filled while those before it stay blank, so the
    // lookups must not stop at the first empty row.
    int32_t row = EXIF_FIRST_USER_ROW + 2;
    ASSERT_EQ(catalogue_fill_user_row(row, 0xABCD, "tag-abcd", "Undefined field tag-abcd"), 0);
    EXPECT_EQ(exif_catalogue[row].tag, 0xABCDu);
    EXPECT_STREQ(exif_catalogue[row].long_name, "Undefined field tag-abcd");
    // The lookups must see a filled row at once. Anything they keep prepared about the table has
    // to take in changes made by catalogue_fill_user_row.
    EXPECT_EQ(catalogue_find_nickname("TAG-ABCD"), row);
    EXPECT_EQ(catalogue_find_nickname("tag-*"), row);
    // Filling leaves the row in group 0, which is why a strict search in IFD0 finds it, while the
    // EXIF group reaches it only through the fallback.
    EXPECT_EQ(catalogue_find_tag(GROUP_IFD0, 0xABCD, true), row);
    EXPECT_EQ(catalogue_find_tag(GROUP_EXIF, 0xABCD, false), row);
    EXPECT_EQ(catalogue_find_tag(GROUP_EXIF, 0xABCD, true), 0);
    // A user row for a known tag never hides the row of the group itself,
    // but it is the last row with the tag for the fallback.
    int32_t other = EXIF_FIRST_USER_ROW + 3;
    ASSERT_EQ(catalogue_fill_user_row(other, 0x010F, "tag-010f", "Undefined field tag-010f"), 0);
    EXPECT_EQ(catalogue_find_tag(GROUP_IFD0, 0x010F, false), row_of("make"));
    EXPECT_EQ(catalogue_find_tag(GROUP_EXIF, 0x010F, false), other);
    // TAG_USER_ROW is shared by the user rows that are still blank. Group 0 must get the first of
    // them and the other groups the last, which tests both rules on one tag.
    for (uint32_t tag : {0xABCDu, 0x010Fu, TAG_USER_ROW})
        for (FIELD_GROUP g : {0, 2, 19})
            EXPECT_EQ(catalogue_find_tag(g, tag, false), scan_find_tag(g, tag, false)) << tag;
    // Texts are cut to 127 characters; rows outside the user rows are refused.
    std::string long_text(300, 'n');
    // Filling the same row again replaces its earlier contents, and a null text is stored as an
    // empty string.
    ASSERT_EQ(catalogue_fill_user_row(other, 0x1234, long_text.c_str(), nullptr), 0);
    EXPECT_EQ(strlen(exif_catalogue[other].nickname), 127u);
    EXPECT_STREQ(exif_catalogue[other].long_name, "");
    // The rows directly before and after the user rows are tried, and the check of the end row's
    // nickname confirms that the refused call wrote nothing.
    EXPECT_EQ(catalogue_fill_user_row(EXIF_FIRST_USER_ROW - 1, 1, "x", "x"), -1);
    EXPECT_EQ(catalogue_fill_user_row(EXIF_END_ROW, 1, "x", "x"), -1);
    EXPECT_STREQ(exif_catalogue[EXIF_END_ROW].nickname, "end-table");
    // Clearing comes after the last check that needs the filled rows; the search below then
    // confirms that the old nickname can no longer be found.
    clear_user_row(row);
    clear_user_row(other);
    EXPECT_EQ(catalogue_find_nickname("tag-abcd"), -1);
}

TEST(ExifCatalogue, SlotsAreWritable) {
    int32_t row = row_of("make");
    // The slot is saved and put back because the selection test counts positive slots in this same
    // table.
    int32_t saved = exif_catalogue[row].slot;
    exif_catalogue[row].slot = 7;
    EXPECT_EQ(exif_catalogue[row].slot, 7);
    exif_catalogue[row].slot = saved;
}

// ---------------------------------------------------------------------------
// Value lists

TEST(ExifCatalogue, LookupsThroughTheRealLists) {
    const VALUE_ITEM *macro = exif_catalogue[row_of("cn-macro-mode")].value_list;
    const char *name = nullptr;
    int32_t value = -1;
    EXPECT_TRUE(value_list_find_value(macro, 0, 1, &name));
    EXPECT_STREQ(name, "Macro");
    EXPECT_TRUE(value_list_find_text(macro, 0, "macro", &value));
    EXPECT_EQ(value, 1);
    EXPECT_TRUE(value_list_find_text(macro, 0, "M", &value));  // abbreviation, any case
    EXPECT_EQ(value, 1);
    EXPECT_FALSE(value_list_find_value(macro, 0, 3, &name));

    EXPECT_TRUE(value_list_find_value(exif_catalogue[row_of("flash")].value_list, 0, 9, &name));
    EXPECT_STREQ(name, "Flash fired; Compulsory flash mode");

    const BYTES_ITEM *lat = exif_catalogue[row_of("gps-lat-ref")].bytes_list;
    // The stored value is the letter N with its terminating zero, and that zero counts: the first
    // check passes both bytes and matches, while the letter alone, with length 1, does not.
    const uint8_t north[] = {0x4E, 0x00};
    EXPECT_TRUE(bytes_list_find_bytes(lat, 0, north, 2, &name));
    EXPECT_STREQ(name, "North");
    EXPECT_FALSE(bytes_list_find_bytes(lat, 0, north, 1, &name));
    const uint8_t *bytes = nullptr;
    int32_t length = 0;
    EXPECT_TRUE(bytes_list_find_text(lat, 0, "SOUTH", &bytes, &length));
    // The length is asserted first, since the lines below read two bytes through the returned
    // pointer.
    ASSERT_EQ(length, 2);
    EXPECT_EQ(bytes[0], 'S');
    EXPECT_EQ(bytes[1], 0);
    EXPECT_FALSE(bytes_list_find_text(lat, 0, "east", &bytes, &length));

    // A row for one camera: seen by that camera and by "any camera" only.
    const VALUE_ITEM *rec = exif_catalogue[row_of("cs-rec-mode")].value_list;
    EXPECT_TRUE(value_list_find_value(rec, 24, 7, &name));
    EXPECT_STREQ(name, "Panorama");
    // The item for camera 24 is hidden from camera 23 and also from camera 0, so camera 0 means
    // items that apply to all cameras, not a request for every item.
    EXPECT_FALSE(value_list_find_value(rec, 23, 7, &name));
    EXPECT_FALSE(value_list_find_value(rec, 0, 7, &name));
    EXPECT_TRUE(value_list_find_value(rec, ANY_CAMERA, 7, &name));
    EXPECT_TRUE(value_list_find_value(rec, 23, 1, &name));  // camera-0 row
    EXPECT_STREQ(name, "Single Shutter");
    // One word can stand for different values: "night" is 3 for camera 23 and 10 for camera 24.
    // The camera number is therefore needed when turning text into a value as well as the other
    // way round.
    EXPECT_TRUE(value_list_find_text(rec, 23, "night", &value));  // first applicable row
    EXPECT_EQ(value, 3);
    EXPECT_TRUE(value_list_find_text(rec, 24, "night", &value));
    EXPECT_EQ(value, 10);

    // An empty stored byte sequence is a row like any other.
    EXPECT_TRUE(bytes_list_find_bytes(exif_catalogue[row_of("ro-sharpness")].bytes_list, 0, nullptr, 0, &name));
    EXPECT_STREQ(name, "sharp");
}

TEST(ExifCatalogue, CameraRuleAndTextOrder) {
    // Each item holds camera, value, name, keyword and abbreviation in that order, and the item
    // with the null keyword ends the list.
    static const VALUE_ITEM list[] = {
        {5, 1, "Five One", "five-one", "fo"},
        {0, 1, "Any One", "one", "o"},
        {0, 2, "Two", "fo", "t"},   // keyword equal to an earlier abbreviation
        {0, 3, "o", "three", "3"},  // name equal to an earlier abbreviation
        {0, 0, nullptr, nullptr, nullptr},
    };
    const char *name = nullptr;
    int32_t value = -1;
    // Camera 5 may use its own item and those of camera 0, and the first in list order wins.
    // Camera 0 passes over the first item and gets "Any One" for the same value.
    EXPECT_TRUE(value_list_find_value(list, 5, 1, &name));
    EXPECT_STREQ(name, "Five One");
    EXPECT_TRUE(value_list_find_value(list, 0, 1, &name));
    EXPECT_STREQ(name, "Any One");
    // Camera 47 sees the item of camera 5 too, so it acts as the number for any camera.
    EXPECT_TRUE(value_list_find_value(list, 47, 1, &name));
    EXPECT_STREQ(name, "Five One");
    // The search goes item by item and tries all three texts of one before moving on. "FO"
    // therefore stops at the abbreviation in the first item with value 1, before the equal keyword
    // in the third.
    EXPECT_TRUE(value_list_find_text(list, 5, "FO", &value));
    EXPECT_EQ(value, 1);
    // For camera 0 the first item does not apply, so the same text now reaches the keyword in the
    // third item and gives 2.
    EXPECT_TRUE(value_list_find_text(list, 0, "fo", &value));
    EXPECT_EQ(value, 2);
    // The abbreviation in the second item comes before the equal name in the fourth, so the result
    // is 1 and not 3.
    EXPECT_TRUE(value_list_find_text(list, 0, "o", &value));
    EXPECT_EQ(value, 1);
    EXPECT_TRUE(value_list_find_text(list, 0, "any one", &value));
    EXPECT_EQ(value, 1);
    EXPECT_FALSE(value_list_find_text(list, 0, "five-one", &value));
    // A null list or a null text counts as not found, so a row without a list can be passed
    // straight in.
    EXPECT_FALSE(value_list_find_text(nullptr, 0, "x", &value));
    EXPECT_FALSE(value_list_find_value(nullptr, 0, 1, &name));
    EXPECT_FALSE(value_list_find_text(list, 0, nullptr, &value));
    // Outputs are optional.
    EXPECT_TRUE(value_list_find_value(list, 0, 3, nullptr));
    EXPECT_TRUE(value_list_find_text(list, 0, "three", nullptr));
}

TEST(ExifCatalogue, ValuesCompareInTheStoredWidth) {
    const char *name = nullptr;
    // Canon contrast stores 65535 for Low in a SHORT; a signed read gives -1.
    const VALUE_ITEM *contrast = exif_catalogue[row_of("cn-contrast")].value_list;
    // Both sides are cut to the width of the given type before comparing: -1 and 65535 have the
    // same low 16 bits, 0xFFFF, and so find the same item.
    EXPECT_TRUE(value_list_find_value_as(contrast, 0, DT_SSHORT, -1, &name));
    EXPECT_STREQ(name, "Low");
    EXPECT_TRUE(value_list_find_value_as(contrast, 0, DT_USHORT, 65535, &name));
    // Without a type all 32 bits count, and -1 is 0xFFFFFFFF while the list holds 0x0000FFFF.
    EXPECT_FALSE(value_list_find_value(contrast, 0, -1, &name));  // 32 bits
    // Canon raw exposure compensation lists -64 for a signed SHORT.
    const VALUE_ITEM *comp = exif_catalogue[row_of("crw-exp-comp")].value_list;
    // 65472 is 65536 - 64, the unsigned reading of the 16 bits that a signed SHORT reads as -64.
    EXPECT_TRUE(value_list_find_value_as(comp, 0, DT_USHORT, 65472, &name));
    EXPECT_STREQ(name, "-2.0");
    // LONG values compare all 32 bits: 1 is not 65537.
    const VALUE_ITEM *hdr = exif_catalogue[row_of("sy-auto-hdr")].value_list;
    // 65537 is 0x00010001, whose low half is 1. Cutting a LONG to 16 bits would wrongly make the
    // two values equal.
    EXPECT_FALSE(value_list_find_value_as(hdr, 0, DT_ULONG, 1, &name));
    EXPECT_TRUE(value_list_find_value_as(hdr, 0, DT_ULONG, 65537, &name));
    EXPECT_STREQ(name, "On");
    // Values with the top bit set survive as 32-bit patterns.
    const VALUE_ITEM *sn = exif_catalogue[row_of("cn-sn-format")].value_list;
    // The constant is above the largest int32_t, so it is passed as the negative number with the
    // same bits.
    EXPECT_TRUE(value_list_find_value_as(sn, 0, DT_ULONG, (int32_t)0x90000000u, &name));
    EXPECT_STREQ(name, "Format 1");
}

// ---------------------------------------------------------------------------
// Data types

TEST(ExifCatalogue, DataTypeMatches) {
    // The tag is part of each case because the answer can depend on it, not just on the two types.
    struct Case {
        DATA_TYPE row_type;
        uint32_t tag;
        DATA_TYPE stored;
        bool ok;
    };
    // The rule is not symmetric: a signed row accepts the unsigned type of the same width, but an
    // unsigned row refuses the signed one. BYTE and STRING stand in for each other, UNDEFINED does
    // not accept BYTE, and a LONG row takes BYTE for tag 0x83BB but not for its neighbour 0x83BC.
    static const Case cases[] = {
        {DT_SHORT_OR_LONG, 0x0100, DT_USHORT, true},  {DT_SHORT_OR_LONG, 0x0100, DT_ULONG, true},
        {DT_SHORT_OR_LONG, 0x0100, DT_SSHORT, false}, {DT_SHORT_OR_LONG, 0x0100, DT_SHORT_OR_LONG, true},
        {DT_STRING, 0x010F, DT_UBYTE, true},          {DT_UBYTE, 0x0000, DT_STRING, true},
        {DT_USHORT, 0x0103, DT_ULONG, false},         {DT_USHORT, 0x0103, DT_SSHORT, false},
        {DT_SSHORT, 0x1000, DT_USHORT, true},         {DT_SLONG, 0x1000, DT_ULONG, true},
        {DT_SRATIONAL, 0x9201, DT_URATIONAL, true},   {DT_URATIONAL, 0x829A, DT_SRATIONAL, false},
        {DT_ULONG, 0x83BB, DT_UBYTE, true},           {DT_ULONG, 0x83BC, DT_UBYTE, false},
        {DT_UNDEFINED, 0x9000, DT_UNDEFINED, true},   {DT_UNDEFINED, 0x9000, DT_UBYTE, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << c.row_type << " " << c.stored);
        // The other members are zero, which shows that the tag and the row type are enough to
        // decide these cases.
        FIELD_DEF row = {};
        row.tag = c.tag;
        row.data_type = c.row_type;
        EXPECT_EQ(data_type_matches(c.stored, &row), c.ok);
    }
    // A null row matches no type, so the call returns false instead of reading through the
    // pointer.
    EXPECT_FALSE(data_type_matches(DT_USHORT, nullptr));
    // The real IPTC-NAA row accepts BYTE entries.
    EXPECT_TRUE(data_type_matches(DT_UBYTE, &exif_catalogue[catalogue_find_tag(GROUP_IFD0, 0x83BB, true)]));
}
