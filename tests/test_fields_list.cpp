// pixfields' field listing: the data-type lines, value lists (camera rows,
// byte lists, editable or not), and a completeness check of the listing
// against the four tables.
#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

#include "blocks/iptc.h"
#include "blocks/xmp.h"
#include "core/exif_catalogue.h"
#include "core/exif_makernote.h"
#include "core/exif_pseudo.h"
#include "support/fixtures.h"
#include "support/show_support.h"
#include "tools/fields_list.h"
#include "tools/fields_main.h"

using namespace pixlore;
using fixtures::stdout_of;

namespace {

// Each case captures what print_type_values writes and compares the whole line, indent and newline
// included. Count 0 means an open number, 1 takes the singular wording and a larger count is
// printed. Strings differ: without the iptc flag a count of 20 gives 19 bytes, yet a count of 1
// still gives 1 and 0 gives the 1999-byte limit.
TEST(FieldsList, TypeValueLines) {
    struct Case {
        DATA_TYPE type;
        uint32_t count;
        // Changes the meaning of a string's count: 20 prints as exactly 19 bytes with 0, and as an
        // upper limit of 20 bytes with 1.
        int iptc;
        const char *line;
    } cases[] = {
        {DT_UBYTE, 0, 0, "     Values: Variable length binary data\n"},
        {DT_UNDEFINED, 1, 0, "     Values: One byte of binary data\n"},
        {DT_SBYTE, 4, 0, "     Values: 4 bytes of binary data\n"},
        {DT_STRING, 0, 0, "     Values: Text string up to 1999 bytes long\n"},
        {DT_STRING, 1, 0, "     Values: Text string 1 byte long\n"},
        {DT_STRING, 20, 0, "     Values: Text string 19 bytes long\n"},  // the terminator not counted
        {DT_STRING, 20, 1, "     Values: Text string up to 20 bytes long\n"},
        {DT_USHORT, 0, 0, "     Values: Any number of integers in the range 0 to 65535\n"},
        {DT_USHORT, 1, 0, "     Values: An integer in the range 0 to 65535\n"},
        {DT_USHORT, 3, 0, "     Values: 3 integers in the range 0 to 65535\n"},
        {DT_ULONG, 1, 0, "     Values: An integer in the range 0 to 4294967295\n"},
        {DT_SHORT_OR_LONG, 2, 0, "     Values: 2 integers in the range 0 to 4294967295\n"},
        {DT_URATIONAL, 0, 0, "     Values: Any number of positive rational numbers\n"},
        {DT_URATIONAL, 1, 0, "     Values: A positive rational number\n"},
        {DT_URATIONAL, 3, 0, "     Values: 3 positive rational numbers\n"},
        {DT_SSHORT, 1, 0, "     Values: An integer in the range -32768 to 32767\n"},
        {DT_SLONG, 0, 0, "     Values: Any number of integers in the range -2147483648 to 2147483647\n"},
        {DT_SLONG, 2, 0, "     Values: 2 integers in the range -2147483648 to 2147483647\n"},
        {DT_SRATIONAL, 0, 0, "     Values: Any number of positive or negative rational numbers\n"},
        {DT_SRATIONAL, 1, 0, "     Values: A positive or negative rational number\n"},
        {DT_SRATIONAL, 2, 0, "     Values: 2 positive or negative rational numbers\n"},
        {DT_IPTC_DATE, 8, 1, "     Values: A date in the format YYYYMMDD\n"},
        {DT_IPTC_TIME, 11, 1, "     Values: A time in the format HHMMSS +/-ZZZZ\n"},
        {DT_ZERO, 1, 0, "     Not editable (data type ZERO not supported for editing)\n"},
        {DT_FLOAT, 1, 0, "     Not editable (data type SIGNED FLOAT not supported for editing)\n"},
        {DT_DOUBLE, 1, 0, "     Not editable (data type DOUBLE FLOAT not supported for editing)\n"},
        {DT_IFD, 1, 0, "     Not editable (data type IFD OFFSET not supported for editing)\n"},
    };
    for (const Case &k : cases) {
        // DT_STRING with count 20 occurs twice, so those two traces read alike; the expected line
        // tells which iptc flag failed.
        SCOPED_TRACE(std::to_string(k.type) + "/" + std::to_string(k.count));
        EXPECT_EQ(stdout_of([&] { print_type_values(k.type, k.count, k.iptc); }), k.line);
    }
}

// Pins the exact columns of the value lists. With the second argument 1 the keyword and
// abbreviation are printed; with 0 both columns stay blank and only the value and its meaning
// remain.
TEST(FieldsList, ValueLists) {
    // An index into camera_table. List items that carry it get the "only" suffix with that
    // camera's make and model; items with 0 get no suffix.
    const int cam = 1;
    const std::string only = std::string(" (") + camera_table[cam].make + " " + camera_table[cam].model + " only)\n";
    // 65535 is the top of the unsigned 16-bit range, so a value handled as signed would show up as
    // -1. The row of null pointers ends the list.
    const VALUE_ITEM numbers[] = {{0, 1, "One", "one", "o"}, {cam, 65535, "Max", "max", "m"}, {0, 0, nullptr, nullptr, nullptr}};
    // The value is a character code. Printed under DT_STRING it appears quoted as 'N', whereas the
    // list above, under DT_USHORT, appears as digits.
    const VALUE_ITEM letters[] = {{0, 'N', "North", "north", "n"}, {0, 0, nullptr, nullptr, nullptr}};
    const uint8_t n_bytes[] = {'N', 0};
    // Byte values are not printed: both rows must show three dots in the value column, whatever
    // n_bytes holds.
    const BYTES_ITEM bytes[] = {{0, n_bytes, 2, "North", "north", "n"}, {cam, n_bytes, 2, "Cam", "cam", "c"},
                                {0, nullptr, 0, nullptr, nullptr, nullptr}};
    const std::string head = "             -----Value----- Abbrev --Num- ------Meaning-------\n";
    EXPECT_EQ(stdout_of([&] { print_value_list(numbers, 1, DT_USHORT); }),
              head + "     Values: one             o          1  One                 \n" +
                  "             max             m      65535  Max                 " + only);
    EXPECT_EQ(stdout_of([&] { print_value_list(numbers, 0, DT_USHORT); }),
              head + "     Values:                            1  One                 \n" +
                  "                                    65535  Max                 " + only);
    EXPECT_EQ(stdout_of([&] { print_value_list(letters, 1, DT_STRING); }),
              head + "     Values: north           n        'N'  North               \n");
    EXPECT_EQ(stdout_of([&] { print_value_list(letters, 0, DT_STRING); }),
              head + "     Values:" + std::string(27, ' ') + "'N'  North               \n");
    EXPECT_EQ(stdout_of([&] { print_byte_value_list(bytes, 1); }),
              head + "     Values: north           n        ...  North               \n" +
                  "             cam             c        ...  Cam                 " + only);
    EXPECT_EQ(stdout_of([&] { print_byte_value_list(bytes, 0); }),
              head + "     Values:                            ...  North               \n" +
                  "                                        ...  Cam                 " + only);
}

// One listed row: its section, the name as shown and the tag column.
typedef std::tuple<int, std::string, std::string> LISTED;

// Pads to at least four lower-case digits, so 0x2 becomes "0002" and 0x9003 becomes "9003". A
// value above 0xFFFF would give more digits, which is why the EXIF caller masks its tag first.
std::string hex4(uint32_t v) {
    char b[16];
    snprintf(b, sizeof b, "%.4x", (unsigned)v);
    return b;
}

// The rows the listing must show when it shows every field, from the tables.
std::vector<LISTED> expected_rows() {
    // Rows are gathered in table order, which need not be the order of the listing, so the caller
    // sorts both sides before comparing. Sections are numbered 0 EXIF, 1 IPTC, 2 XMP and 3 derived
    // fields.
    std::vector<LISTED> rows;
    for (int r = 1; r < EXIF_END_ROW; r++) {
        // The 0xFFFF test looks at the whole tag, while the tag column shows just its low 16 bits.
        const FIELD_DEF &f = exif_catalogue[r];
        // An IFD pointer is never named by a list (the nickname lookups pass it over).
        if (f.slot != SLOT_NEVER && !f.ifd_pointer && f.tag != 0xFFFF) rows.emplace_back(0, f.nickname, hex4(f.tag & 0xFFFF));
    }
    for (int r = 1; r < IPTC_END_ROW; r++) {
        const IPTC_DATASET_DEF &d = iptc_dataset_table[r];
        if (d.slot == IPTC_SLOT_NEVER) continue;
        char tag[16];
        // Record 2, dataset 25 becomes "2.025". Rows outside the IIM resource get five dashes
        // instead, one more than the XMP and derived rows, and listed_rows relies on that
        // difference.
        snprintf(tag, sizeof tag, "%d.%03d", d.record, d.dataset & 0xFF);
        rows.emplace_back(1, d.nickname, d.resource_id == IPTC_RES_IIM ? tag : "-----");
    }
    for (int r = 1; r < XMP_PROPERTY_END; r++) {
        const XMP_PROPERTY_DEF &p = xmp_properties[r];
        if (p.schema == 0 || p.slot == XMP_SLOT_NEVER) continue;
        // A non-zero member is an offset added to r that leads to the row of the enclosing
        // structure, not a row number in itself. The shown name is then parent, dot, own nickname.
        std::string name = p.member ? std::string(xmp_properties[r + p.member].nickname) + "." + p.nickname : p.nickname;
        // The brackets go on after the parent's name has been joined, so they end the full name.
        if (p.kind >= 1 && p.kind <= 5) name += "[]";
        rows.emplace_back(2, name, p.exif_tag == XMP_NO_TAG ? "----" : hex4(p.exif_tag));
    }
    for (int r = 1; r < PSEUDO_END_ROW; r++)
        if (pseudo_fields[r].slot != SLOT_NEVER) rows.emplace_back(3, pseudo_fields[r].nickname, "----");
    return rows;
}

// The rows of a listing: a row line begins with two blanks and a name; its
// section follows from the attribute letters.
std::vector<LISTED> listed_rows(const std::string &text) {
    std::vector<LISTED> rows;
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line)) {
        // Keeps lines with exactly two leading blanks. That drops the column heading, whose third
        // character is a dash, the section headings, which start at the margin, and the
        // deeper-indented lines such as "     Values:".
        if (line.size() < 3 || line[0] != ' ' || line[1] != ' ' || line[2] == ' ' || line[2] == '-') continue;
        std::istringstream words(line);
        std::string name, attr, tag;
        // Only the first three words count; the description is ignored. A line with fewer words
        // leaves tag empty and would then surface as an extra row.
        words >> name >> attr >> tag;
        // The order of the tests matters. XRWS decides first, then -R-- together with four dashes
        // means a derived field, then a dot or five dashes means IPTC, and the rest is EXIF. So
        // "IRWS 2.025" gives 1 and "ERWS 9003" gives 0.
        int section = attr == "XRWS" ? 2 : attr == "-R--" && tag == "----" ? 3 : tag.find('.') != std::string::npos || tag == "-----" ? 1 : 0;
        rows.emplace_back(section, name, tag);
    }
    return rows;
}

// Every row a list can select appears exactly once, with its nickname and
// tag, in the brief and in the detail listing; nothing else is listed.
TEST(FieldsList, EveryRowExactlyOnce) {
    show_support::SelectionGuard guard;
    std::vector<LISTED> want = expected_rows();
    std::sort(want.begin(), want.end());
    // A floor on the table size, so that empty tables matched by an empty listing cannot pass.
    ASSERT_GT(want.size(), 1500u);
    for (int detail : {0, 1}) {
        SCOPED_TRACE(detail ? "detail" : "brief");
        // The second argument 1 asks for every field whatever is selected; SelectedRowsOnly passes
        // 0.
        std::vector<LISTED> got = listed_rows(stdout_of([&] { print_field_definitions(detail, 1); }));
        std::sort(got.begin(), got.end());
        std::vector<LISTED> missing, extra;
        // set_difference needs both inputs sorted alike and counts repeats: a row wanted once but
        // listed twice leaves one copy in extra.
        std::set_difference(want.begin(), want.end(), got.begin(), got.end(), std::back_inserter(missing));
        std::set_difference(got.begin(), got.end(), want.begin(), want.end(), std::back_inserter(extra));
        // The streamed text is evaluated only when the check fails, so front() is not called on an
        // empty vector.
        EXPECT_TRUE(missing.empty()) << std::get<1>(missing.front());
        EXPECT_TRUE(extra.empty()) << std::get<1>(extra.front());
        EXPECT_EQ(got.size(), want.size());
    }
    // Per section, the counts the tables give.
    int sections[4] = {0, 0, 0, 0};
    for (const LISTED &l : want) sections[std::get<0>(l)]++;
    int derived = 0;
    for (int r = 1; r < PSEUDO_END_ROW; r++) derived += pseudo_fields[r].slot != SLOT_NEVER;
    // Both counts come from the same table and the same condition; the literal on the next line is
    // what pins the table itself.
    EXPECT_EQ(sections[3], derived);
    EXPECT_EQ(sections[3], 20);  // rows 7..26 of the pseudo-field table
}

// With a selection, only the selected rows are shown, each under its heading.
TEST(FieldsList, SelectedRowsOnly) {
    show_support::SelectionGuard guard;
    // A failing ASSERT inside the lambda leaves just the lambda, so the checks below still run.
    std::string err = fixtures::stderr_of([] { ASSERT_EQ(pixfields_parse_field_list("date-taken,ip-keyword"), 0); });
    EXPECT_EQ(err, "");
    // Two names from two tables give two headings; a section without a selected row prints no
    // heading at all.
    EXPECT_EQ(stdout_of([] { print_field_definitions(0, 0); }),
              "\n  ------- Field Name ------ -Attr- -Tag- ----- Description ----------\n"
              "\nImage    \n  date-taken                 ERWS  9003  Date/Time Taken\n"
              "\nIPTC 2: Editorial\n  ip-keyword                 IRWS  2.025 Keywords\n");
}

}  // namespace
