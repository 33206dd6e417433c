// Applying the EXIF edit table: where additions land, what removals and
// replacements leave, the IFDs created on the way, the block fields of
// TIFF-like files, and the order the generator needs over real files.
#include <gtest/gtest.h>

#include <dirent.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <set>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

#include "blocks/iptc.h"
#include "blocks/iptc_edit.h"
#include "blocks/xmp.h"
#include "core/exif_catalogue.h"
#include "core/exif_filetype.h"
#include "core/exif_read.h"
#include "core/exif_record.h"
#include "support/fixtures.h"
#include "support/show_support.h"
#include "support/write_support.h"
#include "writer/exif_edit.h"

using namespace pixlore;

namespace {

// Records written "group.level.sequence:tag" (tag in hex), blank-separated.
void load_records(const std::string &spec, uint16_t file_type = FT_JPEG) {
    // Everything works on the global exif_file_record, which apply() later hands to the writer, so
    // a call replaces whatever an earlier case left there.
    FILE_RECORD *rec = &exif_file_record;
    exif_record_reset(rec);
    rec->file_type = file_type;
    // Expected raw bytes in the tests are written high byte first because of this setting.
    rec->big_endian = 1;
    ASSERT_EQ(exif_record_set_names(rec, "", "t.jpg"), 0);
    std::istringstream in(spec);
    std::string item;
    while (in >> item) {
        unsigned g, l, s, tag;
        // An ASSERT in a helper returns from the helper alone: a malformed item leaves the records
        // read so far in place and the calling test carries on, marked as failed.
        ASSERT_EQ(sscanf(item.c_str(), "%u.%u.%u:%x", &g, &l, &s, &tag), 4) << item;
        // Every record gets the same value text, type and count, so cases differ just in group,
        // level, sequence and tag. The tag is read as hex without a 16-bit limit, which lets a
        // case load 1010f as an array element.
        push_field(rec, (uint16_t)g, (uint16_t)l, s, tag, (uint32_t)catalogue_find_tag((int32_t)g, tag, false), "",
                   "x", 100, DT_USHORT, 1, nullptr);
    }
}

// Writes the records in the notation load_records reads, so an expected string can be compared as
// text. Tags are padded to four lower-case hex digits: tag 1 becomes "0001", and a larger one such
// as 1010f would keep its five digits.
std::string layout() {
    std::string out;
    char item[40];
    for (uint32_t i = 0; i < exif_file_record.field_count; i++) {
        const FIELD_RECORD &f = exif_file_record.fields[i];
        snprintf(item, sizeof item, "%s%u.%u.%u:%04x", out.empty() ? "" : " ", f.group, f.level, f.sequence, f.tag);
        out += item;
    }
    return out;
}

// "+nick=value" adds, "-nick" removes.
void add_edit(const std::string &edit) {
    EDIT_TABLE &t = exif_edit_table;
    // The entry is built in the first free slot and counted only after parsing succeeds, so a
    // rejected edit leaves the table as it was.
    ASSERT_TRUE(write_support::edit_entry_from(edit, &t.entries[t.count])) << edit;
    t.count++;
}

// Gives each test its own options and an empty edit table and IPTC block. The writer works on
// globals, so what SetUp redirects or clears here must be put back in TearDown, or a later test
// would see it.
class ApplyTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // The start-up calls run once per process, in front of the first test that uses this
        // fixture; the static flag carries over to the fixture objects of later tests.
        static bool started = false;
        if (!started) {
            iptc_startup();
            xmp_startup();
            find_edit_field_ids();
            started = true;
        }
        // Messages must be on: most tests compare the exact text written to stderr, and with
        // errors or warnings off those comparisons would fail.
        exif_settings->no_errors = 0;
        exif_settings->no_warnings = 0;
        // The run uses a copy of the default options, so flags that a test raises do not reach
        // edit_options or the next test.
        options = edit_options;
        edit_run_options = &options;
        exif_edit_table.count = exif_edit_table.base_count = 0;
        // Saved whole before the fields are cleared. The TIFF tests point the block at their own
        // buffers, and TearDown puts this copy back.
        saved_block = iptc_block;
        iptc_block.iim = iptc_block.resources = nullptr;
        iptc_block.iim_length = iptc_block.resources_length = iptc_block.total_length = 0;
        iptc_new_file("", "");
    }
    void TearDown() override {
        // The options member dies with the fixture, so the global pointer has to leave it here;
        // otherwise it would dangle between tests.
        edit_run_options = &edit_options;
        exif_edit_table.count = 0;
        iptc_block = saved_block;
    }
    // Runs the writer over the global records and returns its result, with the text it printed to
    // stderr in err. Entries already in the table decide the two flags; those the writer appends
    // itself during the call come too late for this loop.
    int apply(std::string *err) {
        // The flags the list parsers set for the entries (the writer reads
        // them to tell whether the EXIF block is written anew).
        for (int32_t i = 0; i < exif_edit_table.count; i++) {
            // The flags are only raised here, not lowered. A fresh start comes from the copy SetUp
            // makes, once per test and not once per table row.
            if (exif_edit_table.entries[i].action == EDIT_ADD) options.exif_add = 1;
            if (exif_edit_table.entries[i].action == EDIT_REMOVE) options.exif_remove = 1;
        }
        // The result is passed out through the captured reference, since stderr_of hands back the
        // captured text.
        int r = 0;
        *err = fixtures::stderr_of([&] { r = apply_exif_edits(&exif_file_record, &xmp_record); });
        return r;
    }
    fixtures::SettingsGuard settings;
    EDIT_OPTIONS options;
    IPTC_BLOCK saved_block;
};

// One row of the edit table test: the records before, the edits, and the records, messages and
// result afterwards. Both record strings use the notation of load_records.
struct ApplyCase {
    const char *what;
    const char *records;
    std::vector<std::string> edits;
    // Goes into options.thumb_action. With 1, the group 3 records disappear although the row lists
    // no edits.
    int32_t thumb_action;
    // A sub-IFD stands where its pointer tag would fall in the parent. A new EXIF IFD (pointer
    // 8769) comes after 010f and before a GPS IFD (pointer 8825); a new GPS IFD comes after 8298
    // and the EXIF records. An IFD made this way also gains its version record, 9000 or 0000.
    const char *expected;
    // The whole stderr text, line break included; an empty string demands that nothing was
    // printed.
    const char *message;
    // A refused or failed single edit still gives 0, with its message as the sign. Removing the
    // last IFD0 field gives 32, and the record is gone from the list even so.
    int result;
};

// clang-format off
const ApplyCase apply_cases[] = {
    // what                                  records                                                              edits                                   thumb  expected                                                                                      message                                                                             result
    {"EXIF field around the version",        "0.0.0:0131 2.1.0:9000",                                              {"+f-number=2.8", "+sub-time=12"},     0,    "0.0.0:0131 2.1.0:829d 2.1.0:9000 2.1.0:9290",                                                "",                                                                                 0},
    {"GPS IFD created where 0x8825 stands",  "0.0.0:010f 0.0.0:8298 2.1.0:829a 2.1.0:9000 3.0.1:0103",             {"+gps-lat-ref=N"},                    0,    "0.0.0:010f 0.0.0:8298 2.1.0:829a 2.1.0:9000 16.1.0:0000 16.1.0:0001 3.0.1:0103",             "",                                                                                 0},
    {"EXIF IFD created with its version",    "0.0.0:010f 0.0.0:8825 16.1.0:0000",                                  {"+f-number=4"},                       0,    "0.0.0:010f 2.1.0:829d 2.1.0:9000 0.0.0:8825 16.1.0:0000",                                    "",                                                                                 0},
    {"interoperability IFD created",         "0.0.0:010f 2.1.0:9000 2.1.0:a40c 16.1.0:0000",                       {"+iop-index=R98"},                    0,    "0.0.0:010f 2.1.0:9000 5.2.0:0001 2.1.0:a40c 16.1.0:0000",                                    "",                                                                                 0},
    {"no EXIF IFD for interoperability",     "0.0.0:010f 16.1.0:0000",                                             {"+iop-index=R98"},                    0,    "0.0.0:010f 16.1.0:0000",                                                                     "Error: File t.jpg: Can't add field Interop. Index, required IFD not found\n",     0},
    {"replaced field whose IFD would go",    "0.0.0:010f 40.2.0:0102",                                             {"+sy-quality=1"},                     0,    "0.0.0:010f 40.2.0:0102",                                                                     "Error: File t.jpg: Can't add field Quality, required IFD not found\n",           0},
    {"group 19 replaces every image IFD",    "0.0.0:010f 19.0.0:00fe 19.0.0:0100 20.0.1:0100 20.0.1:0101",         {"+tf-width=640"},                     0,    "0.0.0:010f 19.0.0:00fe 19.0.0:0100 20.0.1:0101",                                             "",                                                                                 0},
    {"removing a field that is not there",   "0.0.0:010f 2.1.0:9000",                                              {"-artist"},                           0,    "0.0.0:010f 2.1.0:9000",                                                                      "Warning: Could not delete field 'artist', field not found\n",                     0},
    {"removing every IFD0 field",            "0.0.0:010f 2.1.0:9000",                                              {"-make"},                             0,    "2.1.0:9000",                                                                                 "Error: Attempt to delete all Camera IFD fields. This is not allowed.\n",          32},
    {"replacing the only IFD0 field",        "0.0.0:010f 2.1.0:9000 16.1.0:0000",                                  {"+make=M", "+xp-title=T"},            0,    "0.0.0:010f 2.1.0:9000 16.1.0:0000 0.0.0:9c9b",                                               "",                                                                                 0},
    {"thumbnail removal",                    "0.0.0:010f 2.1.0:9000 3.0.1:0103 3.0.1:0201 3.0.1:0202",             {},                                    1,    "0.0.0:010f 2.1.0:9000",                                                                      "",                                                                                 0},
    {"empty substitution adds nothing",      "0.0.0:010f 2.1.0:9000",                                              {"+artist={copyright}"},               0,    "0.0.0:010f 2.1.0:9000",                                                                      "",                                                                                 0},
    {"empty substitution keeps the old",     "0.0.0:010f 0.0.0:013b 2.1.0:9000",                                   {"+artist={copyright}"},               0,    "0.0.0:010f 0.0.0:013b 2.1.0:9000",                                                           "",                                                                                 0},
    {"bad value keeps the old",              "0.0.0:010f 2.1.0:8827 2.1.0:9000",                                   {"+iso-speed=abc", "+artist=B"},       0,    "0.0.0:010f 0.0.0:013b 2.1.0:8827 2.1.0:9000",                                                "Error: File t.jpg: Can't add EXIF field ISO Speed (value 'abc'): Invalid number specified\n", 0},
    {"replacement keeps its place",          "0.0.0:010f 0.0.0:013b 0.0.0:8298 2.1.0:9000",                        {"+artist=Me"},                        0,    "0.0.0:010f 0.0.0:013b 0.0.0:8298 2.1.0:9000",                                                "",                                                                                 0},
    {"before every record",                  "0.0.0:010f 2.1.0:9000",                                              {"+description=d"},                    0,    "0.0.0:010e 0.0.0:010f 2.1.0:9000",                                                           "",                                                                                 0},
    {"IFD0 tag after the sub-IFDs",          "0.0.0:010f 2.1.0:829a 5.2.0:0001 16.1.0:0000 3.0.1:0103",            {"+xp-title=T"},                       0,    "0.0.0:010f 2.1.0:829a 5.2.0:0001 16.1.0:0000 0.0.0:9c9b 3.0.1:0103",                         "",                                                                                 0},
    {"EXIF tag after its last sub-IFD",      "0.0.0:010f 2.1.0:829a 5.2.0:0001 5.2.0:0002 3.0.1:0103",             {"+flash-energy=1", "+width=640"},      0,    "0.0.0:010f 2.1.0:829a 2.1.0:a002 5.2.0:0001 5.2.0:0002 2.1.0:a20b 3.0.1:0103",               "",                                                                                 0},
    {"IFD0 tag between two sub-IFDs",        "0.0.0:010f 2.1.0:829a 16.1.0:0000 3.0.1:0103",                       {"+i-p-t-c-fields=1"},                 0,    "0.0.0:010f 0.0.0:83bb 2.1.0:829a 16.1.0:0000 3.0.1:0103",                                    "",                                                                                 0},
    {"array elements are dropped",           "0.0.0:010f 0.0.0:1010f 2.1.0:9000",                                  {},                                    0,    "0.0.0:010f 2.1.0:9000",                                                                      "",                                                                                 0},
    {"thumbnail IFD created last",           "0.0.0:010f 2.1.0:9000",                                              {"+th-comp=jpeg"},                     0,    "0.0.0:010f 2.1.0:9000 3.0.1:0103",                                                           "",                                                                                 0},
};
// clang-format on

TEST_F(ApplyTest, EditCases) {
    // SetUp ran once for the whole loop, so each pass has to renew what a row depends on: the
    // records, the table count and thumb_action.
    for (const ApplyCase &c : apply_cases) {
        SCOPED_TRACE(c.what);
        load_records(c.records);
        exif_edit_table.count = 0;
        for (const std::string &e : c.edits) add_edit(e);
        options.thumb_action = c.thumb_action;
        std::string err;
        EXPECT_EQ(apply(&err), c.result);
        EXPECT_EQ(layout(), c.expected);
        EXPECT_EQ(err, c.message);
    }
}

// Checks where a new record keeps its value: up to four bytes stand in raw, anything longer is
// reached through value_data.
TEST_F(ApplyTest, NewRecordValues) {
    load_records("0.0.0:010f 2.1.0:9000");
    add_edit("+artist=A long artist name");
    add_edit("+f-number=2.8");
    std::string err;
    ASSERT_EQ(apply(&err), 0) << err;
    // The order fixes the indexes used below: 013b lands behind 010f, and 829d comes ahead of 9000
    // inside the EXIF IFD.
    ASSERT_EQ(layout(), "0.0.0:010f 0.0.0:013b 2.1.0:829d 2.1.0:9000");
    const FIELD_RECORD &artist = exif_file_record.fields[1];
    EXPECT_EQ(artist.data_type, DT_STRING);
    // The text has 18 characters; the bound leaves room for a terminator or padding in the count.
    EXPECT_GE(artist.count, 18u);
    // The record points at the table entry's own buffer and holds no copy, so the entry must stay
    // unchanged for as long as the record's value is needed.
    EXPECT_EQ(artist.value_data, exif_edit_table.entries[0].encoded);
    // Offset, raw bytes and value text are empty in a new record; the encoded bytes are the only
    // form of the value it carries.
    EXPECT_EQ(artist.value_offset, 0u);
    EXPECT_EQ(artist.raw[0], 0);
    EXPECT_STREQ(artist.value, "");
    const FIELD_RECORD &fnum = exif_file_record.fields[2];
    EXPECT_EQ(fnum.count, 1u);
    EXPECT_NE(fnum.value_data, nullptr);  // a rational is 8 bytes
    // Loading again throws away the records of the first round, which still point into the table,
    // before its first slot is reused for the next edit.
    load_records("0.0.0:010f 2.1.0:9000");
    exif_edit_table.count = 0;
    add_edit("+iso-speed=100");
    ASSERT_EQ(apply(&err), 0) << err;
    EXPECT_EQ(err, "");
    const FIELD_RECORD &iso = exif_file_record.fields[1];
    EXPECT_EQ(iso.tag, 0x8827u);
    EXPECT_EQ(iso.value_data, nullptr);
    // 100 is 0x0064, so the two bytes of the SHORT are 00 64; the other two of the four inline
    // bytes have to be zero.
    EXPECT_EQ(blob::to_hex(blob::Bytes(iso.raw, iso.raw + 4)), "00 64 00 00");  // big-endian SHORT
}

// A value that cannot be encoded costs only its own entry: the artist edit behind it is still
// carried out and the result stays 0.
TEST_F(ApplyTest, BadValueIsReportedAndSkipped) {
    load_records("0.0.0:010f 2.1.0:9000");
    add_edit("+f-number=abc");
    add_edit("+artist=B");
    std::string err;
    EXPECT_EQ(apply(&err), 0);
    EXPECT_EQ(err, "Error: File t.jpg: Can't add EXIF field F-Number (value 'abc'): " + std::string(exif_strerror(20)) +
                       "\n");
    EXPECT_EQ(layout(), "0.0.0:010f 0.0.0:013b 2.1.0:9000");
}

// The IFD made for an addition gets its version unless the edits give one:
// that one is written as given, wherever it stands in the list.
TEST_F(ApplyTest, VersionsGivenAreWrittenAsGiven) {
    // Neither an EXIF nor a GPS IFD exists, so both are created by the first two edits, while the
    // versions follow later in the list. The writer must look through the whole table before it
    // supplies a default.
    load_records("0.0.0:010f");
    for (const char *e : {"+f-number=4", "+gps-latitude=1 2 3", "+exif-ver=0220", "+gps-ver=2.2.0.0"}) add_edit(e);
    std::string err;
    ASSERT_EQ(apply(&err), 0) << err;
    // One 9000 and one 0000 record show that no default was added beside the given version.
    ASSERT_EQ(layout(), "0.0.0:010f 2.1.0:829d 2.1.0:9000 16.1.0:0000 16.1.0:0002");
    // The defaults would read "0221" and 02 00 00 00, so these bytes can only come from the edits.
    EXPECT_EQ(std::string((const char *)exif_file_record.fields[2].raw, 4), "0220");
    EXPECT_EQ(blob::to_hex(blob::Bytes(exif_file_record.fields[3].raw, exif_file_record.fields[3].raw + 4)),
              "02 02 00 00");
    EXPECT_EQ(exif_edit_table.count, 4);  // nothing of the writer's own
}

TEST_F(ApplyTest, FullTableStopsAdditions) {
    std::string spec;
    // Decimal digits are read back as hex: i = 0 gives tag 0x1000 and i = 3999 gives 0x4999. The
    // tags still rise from record to record, with gaps between them, and fill all 4000 places.
    for (int i = 0; i < 4000; i++) spec += "0.0.0:" + std::to_string(1000 + i) + " ";
    load_records(spec);
    // Artist is tag 013b, below all the loaded tags, so inserting it would have to move every
    // record.
    add_edit("+artist=A");
    std::string err;
    EXPECT_EQ(apply(&err), 0);
    EXPECT_EQ(err, "Warning: EXIF Field table full. Some edit actions may not have been performed.\n");
    EXPECT_EQ(exif_file_record.field_count, 4000u);
    // The last record is still there, so the refused addition did not push it out.
    EXPECT_EQ(exif_file_record.fields[3999].tag, 0x4999u);
}

// IFD0 block fields of a TIFF: the IPTC datasets, the image resources and the
// XMP packet, each from the block built for this file.
TEST_F(ApplyTest, TiffCarriesBlocksAsFields) {
    static uint8_t area[64];
    // The filler differs from zero, so bytes read beyond the datasets would show up as AB where
    // padding is expected.
    memset(area, 0xAB, sizeof area);
    iptc_block.buffer = area;
    iptc_block.capacity = sizeof area;
    // The resources start at offset 4 and run for 30 bytes, ending at 34. The datasets, at offsets
    // 16 to 24, lie inside them, so the two fields draw on overlapping parts of one buffer.
    iptc_block.total_length = 34;
    iptc_block.resources = area + 4;
    iptc_block.resources_length = 30;
    iptc_block.iim = area + 16;
    iptc_block.iim_length = 9;
    // An array of 13 bytes: twelve characters and the terminating zero, which sizeof counts in the
    // packet size below.
    uint8_t packet[] = "<x:xmpmeta/>";
    // Holds just the two members that are swapped, so that the global XMP record can get them
    // back.
    XMP_RECORD saved_packet_owner = {};
    saved_packet_owner.packet = xmp_record.packet;
    saved_packet_owner.packet_size = xmp_record.packet_size;
    xmp_record.packet = packet;
    xmp_record.packet_size = (int)sizeof packet;
    // Set by hand because the edit table is empty and apply() would raise no flags; the writer
    // adds the block fields itself.
    options.iptc_add = 1;
    options.xmp_add = 1;
    // Fields 83bb and 8649 exist and are replaced where they stand, while 02bc is new and has to
    // find its place between 0100 and 83bb.
    load_records("0.0.0:0100 0.0.0:83bb 0.0.0:8649 0.0.0:8769 2.1.0:9000", FT_TIFF);
    std::string err;
    EXPECT_EQ(apply(&err), 0) << err;
    // Restored ahead of the first ASSERT: a failing one leaves the function at once, and the
    // global would keep pointing at the local packet.
    xmp_record.packet = saved_packet_owner.packet;
    xmp_record.packet_size = saved_packet_owner.packet_size;
    ASSERT_EQ(layout(), "0.0.0:0100 0.0.0:02bc 0.0.0:83bb 0.0.0:8649 0.0.0:8769 2.1.0:9000");
    const FIELD_RECORD *f = exif_file_record.fields;
    EXPECT_EQ(f[1].count, sizeof packet);
    // The field points straight at the packet, as the image resources field does at the block;
    // neither is copied.
    EXPECT_EQ(f[1].value_data, packet);
    EXPECT_EQ(f[2].data_type, DT_ULONG);
    EXPECT_EQ(f[2].count, 3u);  // 9 bytes in whole LONGs, the last padded with zeros
    // Nine bytes need three LONGs, 12 bytes. The three bytes behind the datasets in the buffer are
    // AB, so the zeros prove the field does not simply point into the block.
    EXPECT_EQ(std::string((const char *)f[2].value_data, 12), std::string(9, '\xAB') + std::string(3, '\0'));
    EXPECT_EQ(f[3].count, 30u);
    EXPECT_EQ(f[3].value_data, area + 4);
    // A JPEG keeps its blocks as segments.
    exif_edit_table.count = 0;
    // The add flags and the block are still set from the TIFF run, so the file type alone makes
    // the difference.
    load_records("0.0.0:0100 2.1.0:9000", FT_JPEG);
    EXPECT_EQ(apply(&err), 0);
    EXPECT_EQ(layout(), "0.0.0:0100 2.1.0:9000");
}

// After an IPTC rebuild the IPTC-NAA and Photoshop fields of a TIFF hold what
// the block holds, in the fields the file had: nothing is left behind, and
// no field the file did without is added but for resources that need one.
TEST_F(ApplyTest, TiffIptcFieldsFollowTheBlock) {
    static uint8_t area[64];
    struct Case {
        const char *what;
        const char *records;
        // Where there are datasets and nothing else, 21 is the 12 bytes in front of them plus
        // their 9. A dataset length of 0 also makes the iim pointer null.
        int32_t iim_length, resources_length;
        // Decides whether a missing 8649 field is created: with 0x040B in the list it is added,
        // with datasets alone it is not.
        uint16_t other_resource;  // a resource id in the list besides the datasets, or 0
        // Datasets stay out of a new 83bb field when the file had only 8649, since that field
        // already carries them. A field with nothing left to hold is removed.
        const char *expected;
    };
    // clang-format off
    const Case cases[] = {
        {"datasets, neither field before",  "0.0.0:0100",                       9, 21, 0,      "0.0.0:0100 0.0.0:83bb"},
        {"datasets, both fields before",    "0.0.0:0100 0.0.0:83bb 0.0.0:8649", 9, 21, 0,      "0.0.0:0100 0.0.0:83bb 0.0.0:8649"},
        {"datasets, Photoshop field only",  "0.0.0:0100 0.0.0:8649",            9, 21, 0,      "0.0.0:0100 0.0.0:8649"},
        {"datasets and a new URL",          "0.0.0:0100 0.0.0:83bb",            9, 40, 0x040B, "0.0.0:0100 0.0.0:83bb 0.0.0:8649"},
        {"every dataset removed",           "0.0.0:0100 0.0.0:83bb",            0, 0,  0,      "0.0.0:0100"},
        {"datasets gone, resources stay",   "0.0.0:0100 0.0.0:83bb 0.0.0:8649", 0, 12, 0x0409, "0.0.0:0100 0.0.0:8649"},
        {"nothing left in either",          "0.0.0:0100 0.0.0:83bb 0.0.0:8649", 0, 0,  0,      "0.0.0:0100"},
    };
    // clang-format on
    options.iptc_remove = 1;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        memset(area, 0, sizeof area);
        iptc_block.buffer = area;
        iptc_block.capacity = sizeof area;
        iptc_block.total_length = 18 + c.resources_length;
        iptc_block.resources = area + 18;
        iptc_block.resources_length = c.resources_length;
        // Offset 30 is 12 bytes into the resources, which begin at 18.
        iptc_block.iim = c.iim_length ? area + 30 : nullptr;
        iptc_block.iim_length = c.iim_length;
        // The list is started over before the extra resource goes in. The row with 0x040B is
        // followed by one that expects no 8649 field, so nothing may carry over.
        iptc_new_file("", "");
        if (c.other_resource) iptc_add_dataset(&iptc_list, 0, c.other_resource, 0, 0, "x", 1, "", 0, 0, 1);
        // The writer appends its block entries to this same table, so the count has to return to
        // zero before the next case.
        exif_edit_table.count = 0;
        load_records(c.records, FT_TIFF);
        std::string err;
        EXPECT_EQ(apply(&err), 0);
        EXPECT_EQ(err, "");
        EXPECT_EQ(layout(), c.expected);
    }
}

// Calls the helpers that append entries directly, above all at the upper end of the table, where a
// refused entry must leave the count as it was.
TEST_F(ApplyTest, BlockAndVersionEntries) {
    EDIT_TABLE &t = exif_edit_table;
    struct Case {
        const char *what;
        // Only the count is preset; the entries below it are not filled in, which is enough for
        // helpers that append behind it.
        int32_t count;
        // The lambdas capture nothing, so that they convert to this plain function pointer; the
        // table therefore comes in as an argument.
        void (*add)(EDIT_TABLE *);
        // The helpers stop at 3999 entries: XMP takes the count from 3998 to 3999 and is refused
        // there. Versions are added only for groups 2 and 16, and not when the field being added
        // is the version itself. A version without room is dropped without a message.
        int32_t count_after;
        const char *message;
    };
    // clang-format off
    const Case cases[] = {
        {"IPTC and Photoshop",      0,    [](EDIT_TABLE *x) { add_iptc_block_edits(x, IPTC_FIELD_WRITE, IPTC_FIELD_WRITE); },   2,    ""},
        {"Photoshop alone",         0,    [](EDIT_TABLE *x) { add_iptc_block_edits(x, IPTC_FIELD_KEEP, IPTC_FIELD_WRITE); },    1,    ""},
        {"IPTC alone",              0,    [](EDIT_TABLE *x) { add_iptc_block_edits(x, IPTC_FIELD_WRITE, IPTC_FIELD_KEEP); },    1,    ""},
        {"both removed",            0,    [](EDIT_TABLE *x) { add_iptc_block_edits(x, IPTC_FIELD_REMOVE, IPTC_FIELD_REMOVE); }, 2,    ""},
        {"no room for Photoshop",   3999, [](EDIT_TABLE *x) { add_iptc_block_edits(x, IPTC_FIELD_WRITE, IPTC_FIELD_WRITE); },   3999, "Warning: Can't add IPTC Photoshop field - edit table full\n"},
        {"no room at all",          4000, [](EDIT_TABLE *x) { add_iptc_block_edits(x, IPTC_FIELD_WRITE, IPTC_FIELD_WRITE); },   4000, "Warning: Can't add IPTC caption field - edit table full\n"},
        {"XMP",                     3998, [](EDIT_TABLE *x) { add_xmp_block_edit(x); },          3999, ""},
        {"XMP, no room",            3999, [](EDIT_TABLE *x) { add_xmp_block_edit(x); },          3999, "Warning: Can't add XMP fields - edit table full\n"},
        {"EXIF version",            0,    [](EDIT_TABLE *x) { add_ifd_version(2, 0x829D, x); },  1,    ""},
        {"EXIF version itself",     0,    [](EDIT_TABLE *x) { add_ifd_version(2, 0x9000, x); },  0,    ""},
        {"GPS version",             0,    [](EDIT_TABLE *x) { add_ifd_version(16, 1, x); },      1,    ""},
        {"GPS version itself",      0,    [](EDIT_TABLE *x) { add_ifd_version(16, 0, x); },      0,    ""},
        {"version, no room",        3999, [](EDIT_TABLE *x) { add_ifd_version(2, 0x829D, x); },  3999, ""},
        {"other IFD",               0,    [](EDIT_TABLE *x) { add_ifd_version(5, 1, x); },       0,    ""},
    };
    // clang-format on
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        t.count = c.count;
        EXPECT_EQ(fixtures::stderr_of([&] { c.add(&t); }), c.message);
        EXPECT_EQ(t.count, c.count_after);
    }
    t.count = 0;
    // The IPTC entry comes first, then the Photoshop one. A removal takes up a slot like an
    // addition, with an empty value.
    add_iptc_block_edits(&t, IPTC_FIELD_WRITE, IPTC_FIELD_REMOVE);
    EXPECT_EQ(t.entries[0].row, edit_rows.iptc_fields);
    EXPECT_EQ(t.entries[0].action, EDIT_ADD);
    // The type matches the whole LONGs in which the datasets are written.
    EXPECT_EQ(t.entries[0].data_type, DT_ULONG);
    EXPECT_EQ(t.entries[1].row, edit_rows.photoshop);
    EXPECT_EQ(t.entries[1].action, EDIT_REMOVE);
    EXPECT_STREQ(t.entries[1].value, "");
    t.count = 0;
    add_ifd_version(16, 1, &t);
    // Checked through the catalogue: the GPS version is tag 0 of its group, so the row has to be
    // told apart by group as well.
    EXPECT_EQ(exif_catalogue[t.entries[0].row].tag, 0u);
    EXPECT_EQ(exif_catalogue[t.entries[0].row].group, GROUP_GPS);
    EXPECT_STREQ(t.entries[0].value, "2.0.0.0");
    t.count = 0;
    // Any EXIF tag other than 9000 calls for the version; 1 merely stands for such a tag.
    add_ifd_version(2, 1, &t);
    EXPECT_EQ(t.entries[0].row, edit_rows.exif_ver);
    EXPECT_STREQ(t.entries[0].value, "0221");
}

// The width and height entries are made together or not at all, first through the helper alone and
// then through a full run.
TEST_F(ApplyTest, DimensionEdits) {
    FILE_RECORD *rec = &exif_file_record;
    // Freshly loaded records have no image size yet, which leads to the first message and an
    // untouched table.
    load_records("0.0.0:010f 2.1.0:9000");
    snprintf(rec->file_name, sizeof rec->file_name, "%s", "a.jpg");
    EXPECT_EQ(fixtures::stderr_of([&] { add_dimension_edits(rec); }),
              "Error: a.jpg. Could not determine actual image dimensions.\n");
    EXPECT_EQ(exif_edit_table.count, 0);
    rec->image_width = 640;
    rec->image_height = 480;
    // Room for one more entry is not enough for the pair, so the count must stay at 3998 instead
    // of taking the width alone.
    exif_edit_table.count = 3998;
    EXPECT_EQ(fixtures::stderr_of([&] { add_dimension_edits(rec); }),
              "Can't set EXIF data to actual image values, too many fields editted.\n");
    EXPECT_EQ(exif_edit_table.count, 3998);
    exif_edit_table.count = 0;
    // With this option the writer makes the two entries itself; the table is empty when apply() is
    // called.
    options.set_dims = 1;
    std::string err;
    EXPECT_EQ(apply(&err), 0) << err;
    EXPECT_EQ(layout(), "0.0.0:010f 2.1.0:9000 2.1.0:a002 2.1.0:a003");
    EXPECT_STREQ(exif_edit_table.entries[0].value, "640");
    EXPECT_EQ(exif_file_record.fields[2].data_type, DT_ULONG);
    // 480 is 0x01E0, which as a big-endian ULONG fills all four inline bytes.
    EXPECT_EQ(blob::to_hex(blob::Bytes(rec->fields[3].raw, rec->fields[3].raw + 4)), "00 00 01 e0");
}

TEST_F(ApplyTest, GroupsCompatible) {
    // Group 19 as the first argument matches itself and the listed image groups; group 2 matches
    // only itself. This is what lets an edit for group 19 also drop tag 0100 from group 20 in the
    // edit cases.
    for (uint16_t g = 0; g < 64; g++) {
        bool tiff_image = (g >= 20 && g <= 27) || g == 32 || g == 33 || g == 37 || g == 38 || g == 63;
        EXPECT_EQ(groups_compatible(19, g), g == 19 || tiff_image) << g;
        EXPECT_EQ(groups_compatible(2, g), g == 2) << g;
    }
}

// Records are ordered by index, then by sub_index. An insertion shares the index of the record it
// follows and takes a higher sub_index, so the records behind it need no renumbering.
TEST_F(ApplyTest, SortPositionAndOrder) {
    load_records("0.0.0:010f 0.0.0:0110 2.1.0:9000");
    FILE_RECORD *rec = &exif_file_record;
    // Slot 3 lies just past the three loaded records. The copy gives the new record the fields of
    // record 0 until its position is set.
    rec->fields[3] = rec->fields[0];
    // The order becomes 0/0 for record 0, 0/1 for the new one and 1/0 for the next record.
    set_sort_position(0, 3, rec);  // after record 0
    EXPECT_EQ(rec->fields[3].index, 0);
    EXPECT_EQ(rec->fields[3].sub_index, 1);
    rec->fields[4] = rec->fields[0];
    // With nothing to stand behind, the new record takes 0/0 itself, and record 0 must move to 0/1
    // to keep the two apart.
    set_sort_position(-1, 4, rec);  // before all: record 0 moves behind it
    EXPECT_EQ(rec->fields[4].index, 0);
    EXPECT_EQ(rec->fields[4].sub_index, 0);
    EXPECT_EQ(rec->fields[0].sub_index, 1);
    EXPECT_EQ(rec->fields[1].sub_index, 0);  // index 1 is another index
    FIELD_RECORD a = {}, b = {};
    a.index = 1;
    b.index = FIELD_INDEX_DELETED;
    // A deleted record sorts behind a live one, so removals gather at the end of the list after
    // sorting.
    EXPECT_EQ(compare_fields(&a, &b), -1);
    b.index = 1;
    // With equal indexes the sub_index decides: 1/2 comes after 1/0.
    b.sub_index = 2;
    EXPECT_EQ(compare_fields(&b, &a), 1);
    a.sub_index = 2;
    EXPECT_EQ(compare_fields(&a, &b), 0);
}

// ---------------------------------------------------------------------------
// The generator's order over real files

// Empty when the records stand in the generator's order: every IFD's records
// contiguous and in tag order, and each sub-IFD's records directly below the
// IFD above it, where its pointer tag falls in that IFD's tag order.
std::string order_fault(const FILE_RECORD *rec) {
    // One IFD on the path from the outermost down to the current one, identified by group, level
    // and sequence together.
    struct Open {
        uint16_t group, level;
        uint32_t sequence;
        // The highest point reached in this IFD: its last tag, or the pointer tag of a sub-IFD
        // opened below it since.
        uint32_t last_tag;
    };
    std::vector<Open> stack;
    // IFDs that were left for good; a record that returns to one of them means its records are
    // split.
    std::set<std::tuple<uint16_t, uint16_t, uint32_t>> closed;
    char what[160];
    for (uint32_t i = 0; i < rec->field_count; i++) {
        const FIELD_RECORD &f = rec->fields[i];
        if (f.tag > 0xFFFFu) continue;  // array elements and decoded parts: not written
        const uint32_t tag = f.tag;
        auto key = std::make_tuple(f.group, f.level, f.sequence);
        // Leaves deeper IFDs, and a different IFD on the same level. Afterwards the top of the
        // stack is either the record's own IFD or one on a lower-numbered level, which the checks
        // below rely on.
        while (!stack.empty() && (stack.back().level > f.level ||
                                  (stack.back().level == f.level &&
                                   std::make_tuple(stack.back().group, stack.back().level, stack.back().sequence) != key))) {
            closed.insert(std::make_tuple(stack.back().group, stack.back().level, stack.back().sequence));
            stack.pop_back();
        }
        if (!stack.empty() && stack.back().level == f.level) {
            // Only a falling tag is a fault; equal tags in a row pass.
            if (tag < stack.back().last_tag) {
                snprintf(what, sizeof what, "record %u: tag %04x after %04x in group %u", i, tag, stack.back().last_tag,
                         f.group);
                return what;
            }
            stack.back().last_tag = tag;
            continue;
        }
        if (closed.count(key)) {
            snprintf(what, sizeof what, "record %u: group %u level %u seq %u split", i, f.group, f.level, f.sequence);
            return what;
        }
        if (!stack.empty()) {
            // The top is known to have a smaller level here, so the one thing that can be wrong is
            // a skipped level. With an empty stack any level is accepted as a start.
            if (f.level != stack.back().level + 1) {
                snprintf(what, sizeof what, "record %u: level %u below level %u", i, f.level, stack.back().level);
                return what;
            }
            uint16_t pointer = ifd_pointer_tags[f.group & 63];
            if (pointer < stack.back().last_tag) {
                snprintf(what, sizeof what, "record %u: group %u (pointer %04x) after tag %04x", i, f.group, pointer,
                         stack.back().last_tag);
                return what;
            }
            // The parent's position moves on to the pointer. In "0.0.0:010f 2.1.0:9000 0.0.0:013b"
            // IFD0 stands at 8769 after the second record, so 013b is reported as falling behind
            // it.
            stack.back().last_tag = pointer;
        }
        stack.push_back({f.group, f.level, f.sequence, tag});
    }
    return "";
}

// Applies the same five edits to each readable file and checks order and content. It is skipped
// where the corpus directory is not available.
TEST_F(ApplyTest, CorpusKeepsGeneratorOrder) {
    std::string dir = show_support::camera_dir();
    if (dir.empty()) GTEST_SKIP() << "corpus absent";
    std::vector<std::string> names;
    DIR *d = opendir(dir.c_str());
    ASSERT_NE(d, nullptr);
    while (struct dirent *e = readdir(d)) {
        std::string n = e->d_name;
        // The name must be longer than the ending, so a file called just ".jpg" is not taken; the
        // comparison is case-sensitive.
        auto ends = [&](const std::string &s) { return n.size() > s.size() && n.compare(n.size() - s.size(), s.size(), s) == 0; };
        if (ends(".jpg") || ends(".tif") || ends(".tiff")) names.push_back(n);
    }
    closedir(d);
    // readdir gives no fixed order; sorting makes runs over the same files repeatable.
    std::sort(names.begin(), names.end());
    int checked = 0, with_gps_created = 0;
    exif_settings->no_errors = 1;
    exif_settings->no_warnings = 1;
    for (const std::string &name : names) {
        SCOPED_TRACE(name);
        FILE_RECORD *rec;
        IPTC_LIST *iptc;
        XMP_RECORD *xmp;
        std::string path = dir + "/" + name;
        if (exif_read_file("", path.c_str(), nullptr, 0, &rec, &iptc, &xmp, 0) != 0) continue;
        // Files without records are passed over, and the upper limit leaves space for the
        // additions in a table of 4000.
        if (rec->field_count == 0 || rec->field_count > 3900) continue;
        // Some maker notes store their entries out of order; the writer keeps
        // that order, so only files read in order are checked for it.
        const bool in_order = order_fault(rec).empty();
        // Has to be found out before the edits, since the second one creates a GPS IFD where none
        // exists.
        bool had_gps = false;
        for (uint32_t i = 0; i < rec->field_count; i++) had_gps |= rec->fields[i].group == GROUP_GPS;
        exif_edit_table.count = 0;
        add_edit("+artist=Pixlore test");          // change or add in IFD0
        add_edit("+gps-lat-ref=S");                 // into a GPS IFD, made when missing
        add_edit("+xp-title=Title");                // IFD0, above the sub-IFD pointers
        add_edit("+custom-render=1");               // EXIF, above the interoperability IFD
        add_edit("-copyright");                     // remove
        // Called directly, so the fixture's apply() neither raises its flags nor captures stderr
        // here.
        int r = apply_exif_edits(rec, xmp);
        EXPECT_EQ(r, 0);
        if (in_order) {
            EXPECT_EQ(order_fault(rec), "");
        }
        int artist = 0, lat_ref = 0, copyright = 0;
        for (uint32_t i = 0; i < rec->field_count; i++) {
            const FIELD_RECORD &f = rec->fields[i];
            // Array elements and decoded parts, which carry tags above 16 bits, must be gone from
            // every record list the writer returns.
            EXPECT_LE(f.tag, 0xFFFFu);
            // Exactly one artist is wanted whether the file had one or not: an old record must be
            // replaced, not joined by a second.
            artist += f.group == GROUP_IFD0 && f.tag == 0x013B;
            // The level is part of the test, so a new GPS IFD has to stand directly below IFD0.
            lat_ref += f.group == GROUP_GPS && f.tag == 0x0001 && f.level == 1;
            copyright += f.tag == 0x8298 && f.group == GROUP_IFD0;
        }
        EXPECT_EQ(artist, 1);
        EXPECT_EQ(lat_ref, 1);
        EXPECT_EQ(copyright, 0);
        with_gps_created += !had_gps;
        checked += in_order;
    }
    exif_edit_table.count = 0;
    // The loop passes over files it cannot use; these minimums keep the test from passing when
    // hardly any file was checked or needed a new GPS IFD.
    EXPECT_GE(checked, 30);
    EXPECT_GE(with_gps_created, 10);
}

}  // namespace
