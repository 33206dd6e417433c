// XMP layer: the namespace and property tables, start-up language, reading a
// packet into the per-file record, linking and display values.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <chrono>
#include <cstring>
#include <string>
#include <vector>

#include "blocks/xmp.h"
#include "blocks/xmp_wrapper.h"
#include "core/exif_catalogue.h"
#include "core/exif_memfile.h"
#include "core/exif_read.h"
#include "core/exif_record.h"
#include "core/pixlore.h"
#include "support/blob.h"
#include "support/fixtures.h"

using namespace pixlore;

namespace {

// The same URI that packet() declares for stEvt. It is not one of the standard rows, so a packet
// that uses it has to claim a spare row of xmp_schemas.
const char *const STEVT_URI = "http://ns.adobe.com/xap/1.0/sType/ResourceEvent#";

// A packet with one rdf:Description holding body, and the namespaces it uses.
std::string packet(const std::string &body)
{
    // body is inserted as it is, without escaping, so callers must pass well-formed XML that uses
    // the prefixes declared here, unless a refusal is what they want. Attributes are in single
    // quotes to keep the C++ literals readable. Three elements are open around body, a number that
    // the nesting arithmetic in XmpLimits.Scan depends on.
    return "<?xpacket begin='' id='W5M0MpCehiHzreSzNTczkc9d'?>\n"
           "<x:xmpmeta xmlns:x='adobe:ns:meta/'>\n"
           "<rdf:RDF xmlns:rdf='http://www.w3.org/1999/02/22-rdf-syntax-ns#'>\n"
           "<rdf:Description rdf:about=''\n"
           " xmlns:exif='http://ns.adobe.com/exif/1.0/'\n"
           " xmlns:tiff='http://ns.adobe.com/tiff/1.0/'\n"
           " xmlns:dc='http://purl.org/dc/elements/1.1/'\n"
           " xmlns:aux='http://ns.adobe.com/exif/1.0/aux/'\n"
           " xmlns:xmpMM='http://ns.adobe.com/xap/1.0/mm/'\n"
           " xmlns:stEvt='http://ns.adobe.com/xap/1.0/sType/ResourceEvent#'\n"
           " xmlns:bmsp='http://ns.adobe.com/StockPhoto/1.0/'>\n" +
           body +
           "</rdf:Description>\n</rdf:RDF>\n</x:xmpmeta>\n<?xpacket end='w'?>";
}

// Reads text (behind lead bytes of other data) through a memory file.
int read_text(const std::string &text, int lead = 0)
{
    // With lead above 0 the packet starts at a nonzero file offset, which shows that the reader
    // honours the offset it is given. The vector is gone when the function returns, so what tests
    // later find in xmp_record must not point into it.
    std::vector<char> file((size_t)lead, 'x');
    file.insert(file.end(), text.begin(), text.end());
    MFILE *f = mfopen_memfile(file.data(), (int)file.size(), (int)file.size());
    // EXPECT and not ASSERT: the fatal gtest assertions can only be used in functions that return
    // void.
    EXPECT_NE(f, nullptr);
    // Sets the file name that the warnings quote ("dir/name.jpg" or "name.jpg" in the expected
    // texts) and clears the marks of the previous file. It must come before the read, or messages
    // would carry an older name.
    xmp_new_file("dir", "name.jpg");
    int rc = xmp_read_block(f, lead, (int64_t)text.size(), &xmp_record);
    mfclose(f);
    return rc;
}

// Index of the first field of the current record with exactly this path, array indexes included
// ("dc:title[1]"). It gives -1 when there is none, so callers assert on the result before they
// index fields with it.
int find_path(const char *path)
{
    for (int i = 0; i < xmp_record.count; ++i)
        if (std::strcmp(xmp_record.fields[i].path, path) == 0)
            return i;
    return -1;
}

// Property-table row whose built path is path; -1 when none.
int find_path_row(const char *path)
{
    // Larger than the 200 bytes the table's own paths are compared in, so no row's path is cut
    // here and a cut path cannot give a false match.
    char built[256];
    for (int row = 0; row < XMP_PROPERTY_END; ++row) {
        xmp_build_path(row, built, (int)sizeof built);
        if (std::strcmp(built, path) == 0)
            return row;
    }
    return -1;
}

// Returns the first row with the nickname. Some nicknames occur twice, and then the lower row
// wins: "xrt-certificate" gives 147, not 168. Row 0 is searched too, so callers that need a real
// property assert a result above 0, which also rules out the -1 of an unknown name.
int find_nickname(const char *nick)
{
    for (int row = 0; row < XMP_PROPERTY_END; ++row)
        if (std::strcmp(xmp_properties[row].nickname, nick) == 0)
            return row;
    return -1;
}

// The tests work on globals: xmp_record, the xmp_schemas table and exif_settings. This fixture
// puts them back after each test, so that one test's spare schema rows, fields or switches do not
// show up in the next.
class Xmp : public ::testing::Test {
protected:
    // Runs once for the whole suite, not before each test. A test that calls xmp_startup() itself
    // must therefore leave the start-up state as it found it.
    static void SetUpTestSuite() { xmp_startup(); }
    // gtest calls this also after a failed ASSERT has left the test body early, so the tests need
    // no clean-up of their own on that path. The settings guard is a member and is destroyed
    // later, with the fixture, so its values are the ones that last.
    void TearDown() override
    {
        xmp_free_record(&xmp_record);
        xmp_reset_record("", "");
        exif_settings->no_errors = 0;
        exif_settings->trace = 0;
    }
    fixtures::SettingsGuard settings;  // what a test changes of the settings goes back
};

// ---------------------------------------------------------------------------
// Tables

TEST_F(Xmp, PropertyTableIntegrity)
{
    // Row count and the two fixed rows.
    ASSERT_EQ(sizeof(xmp_properties) / sizeof(xmp_properties[0]), (size_t)XMP_PROPERTY_ROWS + 1);
    // Row 0 stands for a property the table does not know. The path and schema lookups return 0
    // for "no match", so this row can never describe a real property.
    EXPECT_STREQ(xmp_properties[0].nickname, "xmp-unknown");
    EXPECT_STREQ(xmp_properties[0].name, "?:?");
    EXPECT_EQ(xmp_properties[0].schema, 0);
    EXPECT_EQ(xmp_properties[0].slot, XMP_SLOT_NEVER);
    // The array has one element more than XMP_PROPERTY_ROWS for this end row. The loops below stop
    // before it.
    const XMP_PROPERTY_DEF &end = xmp_properties[XMP_PROPERTY_END];
    EXPECT_EQ(end.schema, XMP_SCHEMA_END);
    EXPECT_STREQ(end.name, "None");
    EXPECT_STREQ(end.nickname, "None");
    for (int row = 1; row < XMP_PROPERTY_END; ++row)
        EXPECT_GE(xmp_properties[row].schema, 1) << "row " << row;

    int structs = 0;
    for (int row = 0; row < XMP_PROPERTY_END; ++row) {
        SCOPED_TRACE(row);
        const XMP_PROPERTY_DEF &d = xmp_properties[row];
        ASSERT_GE(d.value_type, 0);
        ASSERT_LT(d.value_type, XMP_VALUE_TYPE_COUNT);
        ASSERT_GE(d.kind, 0);
        ASSERT_LT(d.kind, XMP_KIND_COUNT);
        EXPECT_STREQ(d.sub_part, "");
        // Row 0 and struct rows are marked as never having an output slot; each other row starts
        // switched off and can get one.
        EXPECT_EQ(d.slot, (row == 0 || d.kind == XMP_KIND_STRUCT) ? XMP_SLOT_NEVER : XMP_SLOT_OFF);
        // A row translates its value by number or by bytes, or not at all. With both lists set it
        // would be unclear which one applies.
        EXPECT_FALSE(d.value_list != nullptr && d.bytes_list != nullptr);
        if (d.kind == XMP_KIND_STRUCT) {
            ++structs;
            EXPECT_EQ(d.member, 0);
        }
        // member is 0 for a top-level row and otherwise the negative distance to the parent
        // struct. If a struct were at row 10, its members at rows 11 and 12 would hold -1 and -2,
        // and row + member gives 10 for both.
        if (d.member < 0) {
            // Every member's parent is a top-level struct row, and the
            // members of one struct follow it without a gap.
            int parent = row + d.member;
            ASSERT_GE(parent, 1);
            EXPECT_EQ(xmp_properties[parent].kind, XMP_KIND_STRUCT);
            EXPECT_EQ(xmp_properties[parent].member, 0);
            const XMP_PROPERTY_DEF &prev = xmp_properties[row - 1];
            // The row before a member must be either the struct itself or another member of the
            // same struct. In the example, row 12 looks at row 11, whose 11 - 1 is again 10. An
            // unrelated row put between them has member 0 and is not the parent, so the check
            // fails.
            EXPECT_TRUE(prev.member == 0 ? parent == row - 1 : row - 1 + prev.member == parent);
        }
        // Keeps row + member from going below 0, whatever the sign of member.
        EXPECT_GE(d.member, -row);
    }
    // A fixed count, to be raised or lowered together with the table when a struct row is added or
    // removed.
    EXPECT_EQ(structs, 14);

    // Nicknames are unique but for the rows kept as listed: 147-151 repeat
    // 168-172, and 323 and 324 share one.
    for (int a = 1; a < XMP_PROPERTY_END; ++a)
        for (int b = a + 1; b < XMP_PROPERTY_END; ++b) {
            // Compares each pair once, as b starts behind a. A shared nickname matters because a
            // lookup by nickname reaches only the lower of the two rows.
            if (std::strcmp(xmp_properties[a].nickname, xmp_properties[b].nickname) != 0)
                continue;
            // The first range pairs each row with the one 21 further on: 147 with 168, up to 151
            // with 172. A row inserted in front of these moves the numbers, and this line has to
            // follow.
            bool allowed = (a >= 147 && a <= 151 && b == a + 21) || (a == 323 && b == 324);
            EXPECT_TRUE(allowed) << "rows " << a << " and " << b << " share "
                                 << xmp_properties[a].nickname;
        }
    EXPECT_EQ(find_nickname("xrt-certificate"), 147);
    EXPECT_EQ(find_nickname("i4x-subj-code"), 323);
    EXPECT_NE(xmp_properties[323].help, nullptr);
    EXPECT_EQ(xmp_properties[324].help, nullptr);
    EXPECT_EQ(find_nickname("xex-subj-dist-range"), 96);

    // Key rows: schema runs, paths, ranges, value lists and help texts.
    for (int row = 1; row <= 26; ++row)
        EXPECT_EQ(xmp_properties[row].schema, XMP_NS_TIFF) << row;
    for (int row = 27; row <= 124; ++row)
        EXPECT_EQ(xmp_properties[row].schema, XMP_NS_EXIF) << row;
    EXPECT_NE(xmp_properties[125].schema, XMP_NS_EXIF);
    char path[200];
    // A member's path is the parent's name, a slash and its own name, while a top-level row gives
    // its name alone. The two parts may come from different namespaces, as row 194 shows with
    // xmpMM: and stRef:.
    xmp_build_path(48, path, sizeof(path));
    EXPECT_STREQ(path, "exif:Flash/exif:Fired");
    xmp_build_path(194, path, sizeof(path));
    EXPECT_STREQ(path, "xmpMM:DerivedFrom/stRef:documentID");
    xmp_build_path(158, path, sizeof(path));
    EXPECT_STREQ(path, "dc:identifier");
    const XMP_PROPERTY_DEF &temp = xmp_properties[find_nickname("xraw-temp")];
    EXPECT_EQ(temp.minimum, 2000);
    EXPECT_EQ(temp.maximum, 50000);
    const XMP_PROPERTY_DEF &urgency = xmp_properties[find_nickname("xph-urgency")];
    EXPECT_EQ(urgency.minimum, 1);
    EXPECT_EQ(urgency.maximum, 8);
    // A tag field of 0 is not the same as having no tag. Code that asks whether a row has an EXIF
    // tag must compare with XMP_NO_TAG and not with zero.
    EXPECT_EQ(xmp_properties[25].exif_tag, 0u);
    EXPECT_EQ(xmp_properties[1].exif_tag, XMP_NO_TAG);
    EXPECT_EQ(xmp_properties[102].exif_tag, 0x0005u);
    EXPECT_NE(xmp_properties[49].value_list, nullptr);
    EXPECT_NE(xmp_properties[223].bytes_list, nullptr);
    EXPECT_EQ(xmp_properties[143].bytes_list[0].length, 5);  // "JPEG" and its NUL
    // Compares the pointers, not the characters: both rows refer to one and the same help text.
    EXPECT_EQ(xmp_properties[100].help, xmp_properties[117].help);
    EXPECT_EQ(std::strncmp(xmp_properties[18].help, "Sampling ratio", 14), 0);
}

TEST_F(Xmp, TagListsResolve)
{
    int rows = 0;
    // An entry with row 0 ends the list, which works because row 0 is never a real property. Each
    // entry names the catalogue group to search, as a tag number alone does not identify a
    // catalogue row.
    for (const XMP_TAG_LIST *t = xmp_tag_lists; t->row != 0; ++t, ++rows) {
        const XMP_PROPERTY_DEF &d = xmp_properties[t->row];
        SCOPED_TRACE(d.nickname);
        ASSERT_NE(d.exif_tag, XMP_NO_TAG);
        int32_t crow = catalogue_find_tag(t->group, d.exif_tag, true);
        ASSERT_GT(crow, 0);
        // Pointer comparison: the property must use the catalogue's own list and not a copy, so
        // that a change to the catalogue reaches the XMP display as well.
        EXPECT_EQ(d.value_list, exif_catalogue[crow].value_list);
        EXPECT_EQ(d.bytes_list, exif_catalogue[crow].bytes_list);
        // Integer rows translate numbers, text rows (GPS references) bytes.
        if (d.value_type == XMP_TYPE_INTEGER)
            EXPECT_NE(d.value_list, nullptr);
        else
            EXPECT_NE(d.bytes_list, nullptr);
    }
    EXPECT_EQ(rows, XMP_TAG_LIST_ROWS);
}

TEST_F(Xmp, NamespaceTable)
{
    // The table ends with a null URI, while spare rows hold an empty string. Code that walks the
    // table must tell the two apart: null ends the walk, an empty URI is only a row not in use.
    ASSERT_EQ(xmp_schemas[XMP_SCHEMA_ROWS].uri, nullptr);
    EXPECT_STREQ(xmp_schemas[0].prefix, "fatalerror");
    EXPECT_STREQ(xmp_schemas[XMP_NS_EXIF].prefix, "exif:");
    EXPECT_STREQ(xmp_schemas[XMP_NS_AUX].description, "XMP EXIF 1.0 Auxillary");
    for (int i = XMP_SCHEMA_STANDARD; i < XMP_SCHEMA_ROWS; ++i)
        EXPECT_STREQ(xmp_schemas[i].uri, "") << i;

    // The toolkit knows every standard URI under the row's prefix (but for
    // the stock-photo namespace, which it registers as "bmsp:").
    ASSERT_EQ(read_text(packet("<exif:ExifVersion>0220</exif:ExifVersion>\n")), 0);
    // The prefix query goes through an iterator, and an iterator needs a context. That is why a
    // small packet is read first, although its content does not matter here.
    XMP_ITER *iter = xmp_iter_create(xmp_record.context);
    ASSERT_NE(iter, nullptr);
    for (int i = 1; i < XMP_SCHEMA_STANDARD; ++i) {
        SCOPED_TRACE(xmp_schemas[i].prefix);
        const char *prefix = xmpw_get_ns_prefix(iter, xmp_schemas[i].uri);
        ASSERT_NE(prefix, nullptr);
        EXPECT_STREQ(prefix, i == XMP_NS_ASP ? "bmsp:" : xmp_schemas[i].prefix);
    }
    // Deleted while the context it was created from still exists; TearDown frees that context with
    // the record.
    xmp_iter_delete(iter);
}

TEST_F(Xmp, RegisterAndResetSchemas)
{
    // Start from the standard rows only, so that the row numbers expected below do not depend on
    // what ran before.
    xmp_reset_record("", "");
    EXPECT_EQ(xmp_schema_by_uri(""), 0);  // spare rows are not in use
    EXPECT_EQ(xmp_schema_by_prefix("exif:"), XMP_NS_EXIF);
    EXPECT_EQ(xmp_schema_by_uri("http://purl.org/dc/elements/1.1/"), XMP_NS_DC);
    // Static, because the table keeps pointers to these texts and does not copy them. They must
    // still be there when the rows are looked up and reset.
    static char uris[12][40];
    for (int i = 0; i < 11; ++i) {
        std::snprintf(uris[i], sizeof(uris[i]), "urn:test:%d", i);
        // Spare rows are handed out in order, here 27 to 37. The eleven URIs share the prefix
        // "t:", so a prefix that is already present does not stop a registration.
        EXPECT_EQ(xmp_register_schema(uris[i], "t:"), XMP_SCHEMA_STANDARD + i);
    }
    // With the eleven spare rows taken, the table is full. The result is then 0, the same value as
    // for "not found", and no row changes.
    EXPECT_EQ(xmp_register_schema("urn:test:full", "f:"), 0);
    EXPECT_EQ(xmp_schema_by_uri(uris[10]), 37);
    EXPECT_STREQ(xmp_schemas[37].description, uris[10]);
    // Sets by hand what reading does when a packet's prefix differs from the table's. A lookup by
    // prefix then accepts either one.
    xmp_schemas[XMP_NS_EXIF].found_prefix = "ex:";
    EXPECT_EQ(xmp_schema_by_prefix("ex:"), XMP_NS_EXIF);

    // The reset must undo both kinds of change: registered rows are emptied and the count goes
    // back, and prefixes noted on standard rows are dropped.
    xmp_reset_record("", "");
    EXPECT_EQ(xmp_schema_count, XMP_SCHEMA_STANDARD);
    EXPECT_EQ(xmp_schema_by_uri(uris[0]), 0);
    EXPECT_EQ(xmp_schema_by_prefix("t:"), 0);
    EXPECT_EQ(xmp_schema_by_prefix("ex:"), 0);
    EXPECT_STREQ(xmp_schemas[XMP_SCHEMA_STANDARD].uri, "");
}

// A child path is the parent's path followed by '/' or '['. A shared beginning is not enough:
// "exif:FlashpixVersion" starts with "exif:Flash" but goes on with 'p'. A path is not its own
// child.
TEST(XmpPaths, ChildPathsAndElements)
{
    struct Case {
        const char *parent, *path;
        bool child;
    } cases[] = {
        {"exif:Flash", "exif:Flash/exif:Fired", true},
        {"exif:Flash", "exif:FlashpixVersion", false},
        {"dc:title[1]", "dc:title[1]/?xml:lang", true},
        {"dc:title[1]", "dc:title[10]", false},
        {"dc:subject", "dc:subject[2]", true},
        {"dc:subject", "dc:subject", false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.path);
        // Checks one direction only: a child must start with the parent's path, but a path that
        // starts with it need not be a child, and the Flashpix case is allowed to pass the prefix
        // test.
        EXPECT_TRUE(xmp_starts_with(c.parent, c.path) || !c.child);
        EXPECT_EQ(xmp_is_child_path(c.parent, c.path), c.child);
    }
    EXPECT_STREQ(xmp_path_last_element("exif:Flash/exif:Fired"), "exif:Fired");
    EXPECT_STREQ(xmp_path_last_element("dc:title"), "dc:title");
    // A slash in first position does not separate two elements, so the text comes back whole.
    EXPECT_STREQ(xmp_path_last_element("/x"), "/x");
    // The local name is what follows the prefix in the last element; the '?' that marks a
    // qualifier goes with the prefix. A name without a colon is returned unchanged.
    EXPECT_STREQ(xmp_path_local_name("dc:title[1]/?xml:lang"), "lang");
    EXPECT_STREQ(xmp_path_local_name("title"), "title");

    // The array index is ignored in the lookup, so "dc:subject[2]" finds the row of dc:subject.
    EXPECT_EQ(xmp_find_def_by_path("dc:subject[2]", XMP_NS_DC), 164);
    EXPECT_EQ(xmp_find_def_by_path("exif:Flash/exif:Fired", XMP_NS_EXIF), 48);
    EXPECT_EQ(xmp_find_def_by_path("xmpMM:DerivedFrom/stRef:documentID", XMP_NS_ST_REF), 194);
    // The schema must be that of the last path element. With the parent's namespace, xmpMM, the
    // same path finds nothing.
    EXPECT_EQ(xmp_find_def_by_path("xmpMM:DerivedFrom/stRef:documentID", XMP_NS_XMP_MM), 0);
    // Rows 147 and 168 describe the same property; the lower one is found.
    EXPECT_EQ(xmp_find_def_by_path("xmpRights:Certificate", XMP_NS_XMP_RIGHTS), 147);
    EXPECT_EQ(xmp_find_def_by_path("dc:nothing", XMP_NS_DC), 0);
}

// ---------------------------------------------------------------------------
// Display values

TEST(XmpDisplay, RationalToDecimal)
{
    // A text that is not a complete fraction is copied as it is, cut to 29 characters. 0 and 7
    // places both come out with six decimals, so a number of places out of range falls back to
    // that. A zero denominator gives 0.0, but 0/0 gives "undef", so that an absent value cannot be
    // taken for a zero.
    struct Case {
        const char *text;
        int places;
        const char *want;
    } cases[] = {
        {"28/10", 1, "2.8"}, {"5/0", 1, "0.0"},   {"7/1", 1, "7.0"},     {"72", 1, "72"},
        {"", 1, ""},         {"/5", 1, "/5"},     {"5/", 1, "5/"},       {"-3/4", 2, "-0.75"},
        {"1/3", 3, "0.333"}, {"1/3", 5, "0.33333"}, {"1/3", 7, "0.333333"}, {"1/3", 0, "0.333333"},
        {"abcdefghijklmnopqrstuvwxyz0123456789", 1, "abcdefghijklmnopqrstuvwxyz012"},
        {"0/0", 1, "undef"}, {"00/0", 3, "undef"}, {"0/5", 1, "0.0"},  // no value is no zero
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text);
        char out[XMP_DECIMAL_SIZE];
        // Filled with a letter so that a result without its terminating NUL shows up in the
        // comparison and does not pass by luck on a zeroed buffer.
        std::memset(out, 'z', sizeof(out));
        xmpw_rational_to_decimal(c.text, out, c.places);
        EXPECT_STREQ(out, c.want);
    }
}

TEST_F(Xmp, DisplayValues)
{
    ASSERT_EQ(read_text(packet("<exif:ExifVersion>0220</exif:ExifVersion>\n")), 0);
    // The packet was read only to obtain this context for xmp_display_value; the raw values come
    // from the case table.
    XMP_CONTEXT *ctx = xmp_record.context;
    // Lens values are lists split at blanks and commas, and each item is converted by itself. In
    // the third case 1/2 becomes 0.5, while the 32-character fraction beside it is too long and
    // stays whole, not cut. A list of separators alone gives an empty text.
    struct Case {
        const char *nick, *raw, *want;
    } cases[] = {
        {"xtif-x-res", "28/10", "2.8"},
        {"xtif-x-res", "123456789012345678901234567890/1", "123456789012345678901234567890/1"},
        {"xaux-lens-info", "1/2 123456789012345678901234567890/1", "0.5 123456789012345678901234567890/1"},
        {"xex-exp-time", "1/60", "1/60"},  // exposure time stays as stored
        {"xaux-lens-info", "28/10,56/10", "2.8 5.6"},
        {"xaux-lens-info", " 28/10 , 7/1 5 ", "2.8 7.0 5"},
        {"xaux-lens-info", " , ", ""},
        {"fl-mode", "3", "Auto Mode"},
        {"fl-mode", "9", "9"},       // not in the list
        {"fl-mode", "auto", "auto"}, // not a number
        {"xex-gps-diff", "1", "Correction Applied"},
        {"xtif-make", "Canon", "Canon"},
        {"xtif-width", "3000", "3000"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.nick) + " " + c.raw);
        int row = find_nickname(c.nick);
        // Rules out both -1 for an unknown nickname and row 0, which has no conversion of its own
        // to test.
        ASSERT_GT(row, 0);
        const char *out = nullptr;
        xmp_display_value(ctx, row, c.raw, &out);
        EXPECT_STREQ(out, c.want);
    }
    // Lists of the catalogue: orientation names, GPS references kept.
    const char *out = nullptr;
    const XMP_PROPERTY_DEF &orient = xmp_properties[find_nickname("xtif-orient")];
    ASSERT_NE(orient.value_list, nullptr);
    const char *name1 = nullptr;
    // The expected name is fetched from the catalogue list, so this test holds no copy of the text
    // and still agrees if the wording there changes.
    ASSERT_TRUE(value_list_find_value(orient.value_list, ALL_CAMERAS, 1, &name1));
    xmp_display_value(ctx, find_nickname("xtif-orient"), "1", &out);
    EXPECT_STREQ(out, name1);
    xmp_display_value(ctx, find_nickname("xtif-orient"), "99", &out);
    EXPECT_STREQ(out, "99");
    xmp_display_value(ctx, find_nickname("xex-gps-speed-ref"), "K", &out);
    EXPECT_STREQ(out, "K");
    // Given a value beforehand to show that a failed lookup leaves the caller's pointer alone.
    // Callers can therefore set the raw text as the default and ignore the result.
    const char *name = "unchanged";
    EXPECT_FALSE(xmp_choice_text(xmp_properties[50].value_list, "7", &name));
    EXPECT_STREQ(name, "unchanged");
    EXPECT_TRUE(xmp_choice_text(xmp_properties[50].value_list, "2", &name));
    EXPECT_STREQ(name, "Compulsory Flash Suppression");
}

// ---------------------------------------------------------------------------
// Start-up language

TEST_F(Xmp, DefaultLanguageFromEnvironment)
{
    // The two sides of the limit: 28 characters is the longest language accepted, 29 the first one
    // refused.
    std::string lang28(28, 'a'), lang29(29, 'b');
    ::setenv("PIXLORE_XMP_LANG", lang28.c_str(), 1);
    xmp_startup();
    EXPECT_STREQ(xmp_default_lang, lang28.c_str());

    ::setenv("PIXLORE_XMP_LANG", lang29.c_str(), 1);
    testing::internal::CaptureStderr();
    xmp_startup();
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "Error: Environment variable PIXLORE_XMP_LANG value '" + lang29 +
                  "' too long (>28 characters), ignored.\n");
    // The previous start-up had accepted lang28, so "en" here shows that a refused value brings
    // back the default and does not keep the earlier language.
    EXPECT_STREQ(xmp_default_lang, "en");

    ::setenv("PIXLORE_XMP_LANG", "de-CH", 1);
    xmp_startup();
    EXPECT_STREQ(xmp_default_lang, "de-CH");
    ::unsetenv("PIXLORE_XMP_LANG");
    // Needed for the tests that follow as well as for the check: xmp_default_lang is global and
    // the suite runs xmp_startup() only once, so "de-CH" would otherwise stay.
    xmp_startup();
    EXPECT_STREQ(xmp_default_lang, "en");
}

// ---------------------------------------------------------------------------
// Reading packets

TEST_F(Xmp, FlashStructAndFollowingProperty)
{
    ASSERT_EQ(read_text(packet("<exif:Flash rdf:parseType='Resource'>\n"
                               " <exif:Fired>True</exif:Fired>\n"
                               " <exif:Return>3</exif:Return>\n"
                               " <exif:Mode>1</exif:Mode>\n"
                               "</exif:Flash>\n"
                               "<exif:FlashpixVersion>0100</exif:FlashpixVersion>\n")),
              0);
    int flash = find_path("exif:Flash");
    ASSERT_GE(flash, 0);
    const XMP_FIELD &f = xmp_record.fields[flash];
    EXPECT_EQ(f.kind, XMP_FIELD_STRUCT);
    EXPECT_EQ(f.depth, 1);
    EXPECT_STREQ(xmp_properties[f.row].nickname, "xex-flash");
    EXPECT_EQ(f.schema, XMP_NS_EXIF);
    // A top-level property has depth 1, and its parent is the schema node at depth 0, not -1 or
    // itself.
    EXPECT_EQ(xmp_record.fields[f.parent].kind, XMP_FIELD_SCHEMA);

    struct Member {
        const char *path, *nick, *display;
    } members[] = {
        {"exif:Flash/exif:Fired", "fl-fired", "True"},
        {"exif:Flash/exif:Return", "fl-return", "Strobe Return Light Detected"},
        {"exif:Flash/exif:Mode", "fl-mode", "Compulsory Flash Firing"},
    };
    for (const Member &m : members) {
        SCOPED_TRACE(m.path);
        int i = find_path(m.path);
        ASSERT_GE(i, 0);
        const XMP_FIELD &c = xmp_record.fields[i];
        EXPECT_EQ(c.kind, XMP_FIELD_SIMPLE);
        EXPECT_EQ(c.depth, 2);
        EXPECT_EQ(c.parent, flash);
        EXPECT_STREQ(xmp_properties[c.row].nickname, m.nick);
        // name is the last path element with its prefix. Skipping the 11 characters of
        // "exif:Flash/" in the expected path leaves, for example, "exif:Fired".
        EXPECT_STREQ(c.name, m.path + std::strlen("exif:Flash/"));
        EXPECT_STREQ(c.display_value, m.display);
    }
    // The next property shares the struct's name as a prefix but is no member.
    int fpx = find_path("exif:FlashpixVersion");
    ASSERT_GE(fpx, 0);
    const XMP_FIELD &v = xmp_record.fields[fpx];
    EXPECT_EQ(v.depth, 1);
    // Linking must go by xmp_is_child_path and not by a plain prefix comparison, or this field
    // would be hung under exif:Flash.
    EXPECT_NE(v.parent, flash);
    EXPECT_EQ(v.kind, XMP_FIELD_SIMPLE);
    EXPECT_STREQ(xmp_properties[v.row].nickname, "xex-flashpix-ver");
    EXPECT_STREQ(v.local_name, "FlashpixVersion");
}

TEST_F(Xmp, LangAltTitle)
{
    ASSERT_EQ(read_text(packet("<dc:title><rdf:Alt>\n"
                               " <rdf:li xml:lang='x-default'>Caf\xC3\xA9</rdf:li>\n"
                               "</rdf:Alt></dc:title>\n")),
              0);
    // One title makes three nested fields: the array at depth 1, its item at depth 2 and the
    // item's language at depth 3. Array indexes in paths count from 1.
    int title = find_path("dc:title");
    int item = find_path("dc:title[1]");
    int lang = find_path("dc:title[1]/?xml:lang");
    ASSERT_GE(title, 0);
    ASSERT_GE(item, 0);
    ASSERT_GE(lang, 0);
    const XMP_FIELD *fs = xmp_record.fields;
    EXPECT_EQ(fs[title].kind, XMP_FIELD_ARRAY);
    EXPECT_EQ(fs[title].depth, 1);
    EXPECT_EQ(fs[title].row, 165);
    EXPECT_EQ(fs[item].kind, XMP_FIELD_QUALIFIED);
    EXPECT_EQ(fs[item].depth, 2);
    EXPECT_EQ(fs[item].parent, title);
    // The raw value keeps the UTF-8 bytes of the packet; the accented letter is still two bytes.
    EXPECT_STREQ(fs[item].raw_value, "Caf\xC3\xA9");
    EXPECT_EQ(fs[lang].kind, XMP_FIELD_QUALIFIER);
    EXPECT_EQ(fs[lang].depth, 3);
    EXPECT_EQ(fs[lang].parent, item);
    EXPECT_STREQ(fs[lang].raw_value, "x-default");
}

TEST_F(Xmp, ForeignNamespaceRegisteredForOneFile)
{
    ASSERT_EQ(read_text(packet("<xmpMM:History><rdf:Seq>\n"
                               " <rdf:li rdf:parseType='Resource'>\n"
                               "  <stEvt:action>saved</stEvt:action>\n"
                               " </rdf:li>\n"
                               "</rdf:Seq></xmpMM:History>\n")),
              0);
    // Of the namespaces packet() declares, only stEvt needs a new row here. It gets the first
    // spare one, number 27.
    EXPECT_EQ(xmp_schema_count, XMP_SCHEMA_STANDARD + 1);
    EXPECT_STREQ(xmp_schemas[27].uri, STEVT_URI);
    EXPECT_STREQ(xmp_schemas[27].prefix, "stEvt:");
    EXPECT_EQ(xmp_schema_by_prefix("stEvt:"), 27);
    int action = find_path("xmpMM:History[1]/stEvt:action");
    ASSERT_GE(action, 0);
    EXPECT_EQ(xmp_record.fields[action].schema, 27);
    EXPECT_STREQ(xmp_record.fields[action].schema_uri, STEVT_URI);
    int item = find_path("xmpMM:History[1]");
    ASSERT_GE(item, 0);
    EXPECT_EQ(xmp_record.fields[item].kind, XMP_FIELD_STRUCT);
    EXPECT_EQ(xmp_record.fields[action].parent, item);
    // The array is at depth 1, its item at depth 2 and the item's member at depth 3, so an array
    // item counts as a level of its own.
    EXPECT_EQ(xmp_record.fields[action].depth, 3);

    // The next file starts with the standard rows only.
    ASSERT_EQ(read_text(packet("<exif:ExifVersion>0220</exif:ExifVersion>\n")), 0);
    EXPECT_EQ(xmp_schema_count, XMP_SCHEMA_STANDARD);
    EXPECT_STREQ(xmp_schemas[27].uri, "");
    EXPECT_EQ(xmp_schema_by_uri(STEVT_URI), 0);
    EXPECT_EQ(xmp_schema_by_prefix("stEvt:"), 0);

    // Freeing the record forgets the rows too: their texts were in its pool.
    ASSERT_EQ(read_text(packet("<xmpMM:History><rdf:Seq><rdf:li rdf:parseType='Resource'>"
                               "<stEvt:action>saved</stEvt:action></rdf:li></rdf:Seq>"
                               "</xmpMM:History>\n")),
              0);
    EXPECT_EQ(xmp_schema_count, XMP_SCHEMA_STANDARD + 1);
    // After the record is freed, a row left in the table would point into released memory, so the
    // free has to shorten the table as well as clear the record.
    xmp_free_record(&xmp_record);
    EXPECT_EQ(xmp_schema_count, XMP_SCHEMA_STANDARD);
    EXPECT_EQ(xmp_record.count, 0);
    EXPECT_EQ(xmp_record.context, nullptr);
    EXPECT_EQ(xmp_record.packet, nullptr);
}

TEST_F(Xmp, ToolkitPrefixRecordedAsFoundPrefix)
{
    ASSERT_EQ(read_text(packet("<bmsp:ModelReleaseID>m1</bmsp:ModelReleaseID>\n")), 0);
    ASSERT_NE(xmp_schemas[XMP_NS_ASP].found_prefix, nullptr);
    EXPECT_STREQ(xmp_schemas[XMP_NS_ASP].found_prefix, "bmsp:");
    EXPECT_EQ(xmp_schema_by_prefix("bmsp:"), XMP_NS_ASP);
    EXPECT_EQ(xmp_schemas[XMP_NS_EXIF].found_prefix, nullptr);
    // The prefix was noted for one file only and must not affect how the next file's prefixes are
    // looked up.
    xmp_reset_record("", "");
    EXPECT_EQ(xmp_schemas[XMP_NS_ASP].found_prefix, nullptr);
}

TEST_F(Xmp, BadBlocksAreRefused)
{
    std::string good = packet("<exif:ExifVersion>0220</exif:ExifVersion>\n");
    std::vector<char> file(good.begin(), good.end());
    // Any block that is empty, negative in size or offset, or not wholly inside the file is
    // refused with 11. Offset 1 with the full size reaches one byte too far, which catches a check
    // that looks at the size alone.
    struct Case {
        int64_t offset, size;
        int rc;
    } cases[] = {
        {0, 0, 11},
        {0, -5, 11},
        {0, (int64_t)file.size() + 1, 11},
        {1, (int64_t)file.size(), 11},       // runs one byte past the end
        {(int64_t)file.size(), 1, 11},
        {-1, 10, 11},
        {0, (int64_t)file.size(), 0},
    };
    // Taken before any read, so that the comparison after the loop shows a block kept by a refused
    // read as well as one that freeing the record overlooks.
    int live = exif_live_blocks();
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << c.offset << " " << c.size);
        MFILE *f = mfopen_memfile(file.data(), (int)file.size(), (int)file.size());
        ASSERT_NE(f, nullptr);
        xmp_new_file("", "");
        exif_settings->no_errors = 1;
        EXPECT_EQ(xmp_read_block(f, c.offset, c.size, &xmp_record), c.rc);
        exif_settings->no_errors = 0;
        mfclose(f);
        // A refused block must leave the record empty, with nothing from an earlier read for
        // callers to take as this file's data.
        if (c.rc != 0) {
            EXPECT_EQ(xmp_record.packet, nullptr);
            EXPECT_EQ(xmp_record.context, nullptr);
            EXPECT_EQ(xmp_record.count, 0);
        }
    }
    // The last case succeeds and leaves a filled record, which has to go before the blocks are
    // counted.
    xmp_free_record(&xmp_record);
    EXPECT_EQ(exif_live_blocks(), live);

    // The message of a refused size.
    MFILE *f = mfopen_memfile(file.data(), (int)file.size(), (int)file.size());
    testing::internal::CaptureStderr();
    EXPECT_EQ(xmp_read_block(f, 0, 0, &xmp_record), 11);
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "Error: XMP block of 0 bytes at file offset 0 does not fit in the file.\n");
    mfclose(f);
}

// A packet the toolkit refuses: one warning naming the file (not the
// bridge's error), and the record says so.
TEST_F(Xmp, MalformedPacketLeavesEmptyRecord)
{
    int live = exif_live_blocks();
    const std::string bad = "<x:xmpmeta xmlns:x='adobe:ns:meta/'><rdf:RDF><unclosed>";
    // Silences errors but not warnings, which have their own switch. The one line expected below
    // is therefore the warning alone.
    exif_settings->no_errors = 1;
    testing::internal::CaptureStderr();
    EXPECT_EQ(read_text(bad, 3), 60);
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "Warning: File dir/name.jpg: XMP packet could not be read (XMP_Error 201 : XML parsing failure)\n");
    EXPECT_EQ(xmp_record.count, 0);
    EXPECT_EQ(xmp_record.packet, nullptr);
    EXPECT_EQ(xmp_record.context, nullptr);
    EXPECT_EQ(xmp_record.refused, 1);
    // refused records that the toolkit turned the packet down, unread that its content is not in
    // the record. Both are set here, because the empty field list alone looks like a file without
    // XMP.
    EXPECT_EQ(xmp_record.unread, 1);
    EXPECT_EQ(exif_live_blocks(), live);
    // The quiet switch hides the message but must not hide the fact: refused is still set.
    // TearDown does not touch no_warnings; the settings guard puts it back.
    exif_settings->no_warnings = 1;  // /q
    testing::internal::CaptureStderr();
    EXPECT_EQ(read_text(bad), 60);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    EXPECT_EQ(xmp_record.refused, 1);
    xmp_new_file("dir", "next.jpg");
    EXPECT_EQ(xmp_record.refused, 0);
}

TEST_F(Xmp, SecondPacketReplacesFirst)
{
    std::string a = packet("<exif:ExifVersion>0220</exif:ExifVersion>\n");
    std::string b = packet("<tiff:Make>Canon</tiff:Make>\n");
    std::string both = a + b;
    int live = exif_live_blocks();
    MFILE *f = mfopen_memfile(&both[0], (int)both.size(), (int)both.size());
    // Called once for both reads, as they belong to one file. The second read itself has to
    // release what the first one left.
    xmp_new_file("", "");
    ASSERT_EQ(xmp_read_block(f, 0, (int64_t)a.size(), &xmp_record), 0);
    ASSERT_EQ(xmp_read_block(f, (int64_t)a.size(), (int64_t)b.size(), &xmp_record), 0);
    mfclose(f);
    // Counted after mfclose, so that only what the record holds can make the difference.
    EXPECT_EQ(exif_live_blocks(), live + 1);  // one packet block, not two
    EXPECT_EQ(xmp_record.packet_offset, (int64_t)a.size());
    EXPECT_GE(find_path("tiff:Make"), 0);
    EXPECT_LT(find_path("exif:ExifVersion"), 0);
    // The reader's reset for the next file releases what this one left.
    xmp_reset_record("", "next.jpg");
    EXPECT_EQ(exif_live_blocks(), live);
    EXPECT_EQ(xmp_record.context, nullptr);
}

TEST_F(Xmp, RecordHoldsAtMostOneThousandFields)
{
    // Schema node, the bag, then its items: 1002 nodes for 1000 items.
    std::string items;
    for (int i = 1; i <= 1000; ++i)
        items += "<rdf:li>k" + std::to_string(i) + "</rdf:li>";
    testing::internal::CaptureStderr();
    ASSERT_EQ(read_text(packet("<dc:subject><rdf:Bag>" + items + "</rdf:Bag></dc:subject>\n")), 0);
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "Warning: XMP packet has more than 1000 properties, the rest are ignored.\n");
    // Fields 0 and 1 are the schema node and the bag, so item n is at index n + 1. The last index,
    // 999, holds item 998, and items 999 and 1000 are dropped with a single warning.
    ASSERT_EQ(xmp_record.count, XMP_MAX_FIELDS);
    const XMP_FIELD &last = xmp_record.fields[XMP_MAX_FIELDS - 1];
    EXPECT_STREQ(last.path, "dc:subject[998]");
    EXPECT_EQ(last.depth, 2);
    EXPECT_EQ(last.parent, find_path("dc:subject"));
}

TEST_F(Xmp, TraceListsEveryField)
{
    exif_settings->trace = 1;
    testing::internal::CaptureStdout();
    int rc = read_text(packet("<tiff:Make>Canon</tiff:Make>\n"));
    std::string out = testing::internal::GetCapturedStdout();
    // Switched off before the first check, so that a failing ASSERT cannot leave tracing on for
    // what follows.
    exif_settings->trace = 0;
    ASSERT_EQ(rc, 0);
    // Two listings are expected: one with the depth in parentheses and the option bits, and one
    // with "Level" lines that add the schema's description.
    EXPECT_NE(out.find("\n(0) XMP Schema: http://ns.adobe.com/tiff/1.0/ ()\n"), std::string::npos);
    EXPECT_NE(out.find("   (1) XMP Field: http://ns.adobe.com/tiff/1.0/, tiff:Make=Canon (00000000)\n"),
              std::string::npos);
    EXPECT_NE(out.find("Level 0, http://ns.adobe.com/tiff/1.0/ (XMP TIFF 1.0)\n"), std::string::npos);
    EXPECT_NE(out.find("   Level 1, tiff:Make = 'Canon'(Canon), opt=0x0\n"), std::string::npos);
}

TEST_F(Xmp, CameraFilePacketReadsWithLinkedRows)
{
    std::string path = std::string(PIXLORE_CORPUS_DIR) + "/cameras/XMP.jpg";
    MFILE *f = mfopen(path.c_str(), "rb");
    if (f == nullptr)
        GTEST_SKIP() << path << " not present";
    // Find the first APP1 segment that holds an XMP packet.
    static const char SIGNATURE[] = "http://ns.adobe.com/xap/1.0/";
    // Position 2 is the first segment, behind the two-byte start marker of the JPEG file.
    int64_t pos = 2, offset = -1, size = 0;
    // Room for the marker, the length and the signature. sizeof counts the signature's NUL, which
    // is stored in the file too and has to match.
    unsigned char head[4 + sizeof(SIGNATURE)];
    // Walks from segment to segment and stops at the first match, at the scan data (0xDA), at a
    // byte that is not a marker, or when too little is left to read.
    while (offset < 0 && mfseek(f, pos, 0) == 0 && mfread(head, 1, sizeof(head), f) == sizeof(head) &&
           head[0] == 0xFF && head[1] != 0xDA) {
        // The length is big-endian. It includes its own two bytes but not the marker.
        int64_t length = head[2] * 256 + head[3];
        // The signature has to be compared because EXIF data uses the same APP1 marker.
        if (head[1] == 0xE1 && std::memcmp(head + 4, SIGNATURE, sizeof(SIGNATURE)) == 0) {
            // The packet starts behind 4 bytes of marker and length and the 29 of the signature. A
            // segment at 2 with length 1000 gives offset 35 and size 1000 - 2 - 29 = 969, and the
            // next segment is at 1004.
            offset = pos + 4 + (int64_t)sizeof(SIGNATURE);
            size = length - 2 - (int64_t)sizeof(SIGNATURE);
        }
        pos += 2 + length;
    }
    ASSERT_GT(offset, 0);
    xmp_new_file("cameras", "XMP.jpg");
    ASSERT_EQ(xmp_read_block(f, offset, size, &xmp_record), 0);
    mfclose(f);
    EXPECT_STREQ(xmp_record.file_name, "XMP.jpg");
    EXPECT_EQ(xmp_record.packet_offset, offset);
    EXPECT_EQ(xmp_record.packet_size, size);
    ASSERT_GT(xmp_record.count, 20);

    int linked = 0;
    for (int i = 0; i < xmp_record.count; ++i) {
        const XMP_FIELD &x = xmp_record.fields[i];
        SCOPED_TRACE(x.path);
        // Once the read returns, linking must have reached every field, including those the
        // property table does not know.
        EXPECT_NE(x.kind, XMP_FIELD_UNLINKED);
        if (x.kind == XMP_FIELD_SCHEMA) {
            EXPECT_EQ(x.depth, 0);
            continue;
        }
        // Only deeper fields are tested, as the parent of a depth 1 field is a schema node and not
        // a path it continues. A parent comes before its children, so a single forward pass over
        // the fields can rely on it.
        if (x.depth > 1) {
            ASSERT_LT(x.parent, i);
            EXPECT_EQ(xmp_record.fields[x.parent].depth, x.depth - 1);
            EXPECT_TRUE(xmp_is_child_path(xmp_record.fields[x.parent].path, x.path));
        }
        // Row 0 is allowed, since a real file may hold properties the table lacks. They are just
        // not counted.
        if (x.row != 0)
            ++linked;
    }
    EXPECT_GT(linked, 10);
    int city = find_path("photoshop:City");
    ASSERT_GE(city, 0);
    EXPECT_STREQ(xmp_properties[xmp_record.fields[city].row].nickname, "xph-city");
    EXPECT_STREQ(xmp_record.fields[city].display_value, "Kingston");
    int creator = find_path("dc:creator[1]");
    ASSERT_GE(creator, 0);
    EXPECT_STREQ(xmp_record.fields[creator].raw_value, "Phil Harvey");
    EXPECT_EQ(xmp_record.fields[xmp_record.fields[creator].parent].row, 154);
}

}  // namespace

// ---------------------------------------------------------------------------
// Packets the toolkit is not given, and limits met while reading

namespace {

std::string repeat(const std::string &s, int n)
{
    std::string out;
    // Reserved in one step because the limit tests ask for up to 100,000 copies.
    out.reserve(s.size() * (size_t)n);
    for (int i = 0; i < n; ++i)
        out += s;
    return out;
}

// A packet nesting rdf:Bag/rdf:li items levels deep under dc:subject: each
// level adds two open elements.
std::string nested_bags(int levels)
{
    // "x" sits in the innermost item. With the three elements of the frame and dc:subject, n
    // levels open 2n + 4 elements: 90 levels make 184.
    return packet("<dc:subject>" + repeat("<rdf:Bag><rdf:li>", levels) + "x" +
                  repeat("</rdf:li></rdf:Bag>", levels) + "</dc:subject>\n");
}

// The packet in tag 700 of a TIFF whose IFD0 also holds a make, read
// through the read driver (under the given name) in seconds.
double read_tiff_with_packet(const std::string &xmp, const char *name, std::string *err)
{
    // Tag 0x02BC is 700, stored as bytes (type 1) with the packet's size as its count. The make in
    // the same IFD serves as a witness that reading went on past the packet.
    blob::Tiff t;
    t.ifd({blob::ascii(0x010F, "Canon"), blob::raw(0x02BC, 1, (uint32_t)xmp.size(), blob::text(xmp))});
    blob::Bytes file = t.build();
    FILE_RECORD *rec;
    IPTC_LIST *iptc;
    XMP_RECORD *x;
    // Started after the file has been built, so the time measured is that of reading and not of
    // putting together a large packet.
    auto start = std::chrono::steady_clock::now();
    testing::internal::CaptureStderr();
    EXPECT_EQ(exif_read_file("", name, file.data(), (int64_t)file.size(), &rec, &iptc, &x, 1), 0);
    *err = testing::internal::GetCapturedStderr();
    double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    // A refused packet must not cost the file its other fields: the EXIF make has to be there in
    // each case.
    bool make = false;
    for (uint32_t i = 0; i < rec->field_count; ++i)
        make = make || (rec->fields[i].tag == 0x010F && std::strcmp(rec->fields[i].value, "Canon") == 0);
    EXPECT_TRUE(make) << "the rest of the file is read";
    return seconds;
}

}  // namespace

TEST(XmpLimits, Scan)
{
    // Opening elements of the packet() frame: x:xmpmeta, rdf:RDF, rdf:Description.
    const int frame = 3;
    // Results are 0 for within the limits, 1 for too deep and 2 for too many elements and
    // attributes. With a nesting limit of 200 the last two cases use (200 - 3 - 1) / 2 = 98
    // levels, which open exactly 200 elements, and 99 levels, which open 202. The texts need not
    // be complete XML, as the scan only counts.
    struct Case {
        const char *what;
        std::string text;
        int result;
    } cases[] = {
        {"nesting at the limit", repeat("<a>", XMP_MAX_NESTING), 0},
        {"nesting past the limit", repeat("<a>", XMP_MAX_NESTING + 1), 1},
        {"closed elements do not nest", repeat("<a></a>", XMP_MAX_NESTING + 1), 0},
        {"empty elements do not nest", repeat("<a x='1' />", XMP_MAX_NESTING + 1), 0},
        {"elements at the limit", repeat("<a/>", XMP_MAX_ITEMS), 0},
        {"elements past the limit", repeat("<a/>", XMP_MAX_ITEMS + 1), 2},
        {"attributes count", "<a " + repeat("b='1' ", XMP_MAX_ITEMS) + "/>", 2},
        {"'=' and '>' inside quotes", "<a b='=>=' c=\"'>'\">" + repeat("<a>", XMP_MAX_NESTING - 1), 0},
        {"comment", "<!--" + repeat("<a>", XMP_MAX_NESTING + 1) + "-->", 0},
        {"CDATA", "<a><![CDATA[" + repeat("<a>", XMP_MAX_NESTING + 1) + "]]></a>", 0},
        {"processing instruction", "<?xpacket begin='<a>'?>" + repeat("<a>", XMP_MAX_NESTING), 0},
        {"unclosed comment", "<a><!--<a><a>", 0},
        {"cut inside a tag", "<a b='", 0},
        {"real frame at the limit", nested_bags((XMP_MAX_NESTING - frame - 1) / 2), 0},
        {"real frame past the limit", nested_bags((XMP_MAX_NESTING - frame - 1) / 2 + 1), 1},
    };
    for (const Case &k : cases) {
        SCOPED_TRACE(k.what);
        // The scan gets the raw bytes and their length, so a text that ends inside a tag or a
        // comment must end the count and not run past the buffer.
        EXPECT_EQ(xmp_packet_limits(k.text.data(), (int64_t)k.text.size()), k.result);
    }
}

TEST_F(Xmp, OversizedPacketsAreNotParsed)
{
    struct Case {
        const char *what;
        std::string xmp;
        const char *warning;
    } cases[] = {
        {"30,000 levels", nested_bags(15000), "Warning: XMP packet in deep.tif nests deeper than 200 levels; it is not read.\n"},
        {"100,000 siblings", packet(repeat("<dc:a>1</dc:a>", 100000)),
         "Warning: XMP packet in deep.tif holds more than 10000 elements and attributes; it is not read.\n"},
    };
    for (const Case &k : cases) {
        SCOPED_TRACE(k.what);
        std::string err;
        double seconds = read_tiff_with_packet(k.xmp, "deep.tif", &err);
        EXPECT_EQ(err, k.warning);
        // A generous bound. It fails if such a packet is parsed after all, since avoiding that
        // cost is the reason for scanning it first.
        EXPECT_LT(seconds, 2.0);
        EXPECT_EQ(xmp_record.count, 0);
        EXPECT_EQ(xmp_record.context, nullptr);
        EXPECT_EQ(xmp_record.packet, nullptr);
        EXPECT_EQ(xmp_record.unread, 1);  // no edit may replace it
    }
    // Just within the bounds the packet is read.
    std::string err;
    // 90 levels open 184 elements, under the limit of 200.
    read_tiff_with_packet(nested_bags(90), "deep.tif", &err);
    EXPECT_EQ(err, "");
    EXPECT_GE(find_path("dc:subject"), 0);
}

// A packet the reader does not take leaves the record marked unread, so
// that the writer keeps it and refuses XMP edits; the next file starts
// unmarked.
TEST_F(Xmp, PacketsNotReadAreMarked)
{
    struct Case {
        const char *what;
        std::string xmp;
        int rc;
        int unread;
    } const cases[] = {
        {"refused by the toolkit", packet("<dc:format>a</dc:format><dc:format>b</dc:format>\n"), 60, 1},
        {"not XML", "<x:xmpmeta xmlns:x='adobe:ns:meta/'><rdf:RDF><unclosed>", 60, 1},
        {"read", packet("<dc:format>a</dc:format>\n"), 0, 0},
    };
    // Keeps errors out of the test output; the return code and the mark are what is compared.
    exif_settings->no_errors = 1;
    for (const Case &k : cases) {
        SCOPED_TRACE(k.what);
        EXPECT_EQ(read_text(k.xmp, 5), k.rc);
        EXPECT_EQ(xmp_record.unread, k.unread);
    }
    // Fills the record with a refused packet again, so that the reset has a mark to clear; the
    // last case of the loop had left none.
    read_text(cases[0].xmp);
    xmp_reset_record("", "next.jpg");
    EXPECT_EQ(xmp_record.unread, 0);
}

// Past XMP_MAX_PACKET bytes a packet is not handed to the toolkit, whose
// tree would cost about four times as much: one warning, nothing allocated.
TEST_F(Xmp, PacketsPastTheSizeBoundAreNotRead)
{
    blob::TempDir dir;
    const std::string path = dir.write("big.tif", blob::Bytes{});
    ASSERT_EQ(truncate(path.c_str(), (off_t)XMP_MAX_PACKET + 16), 0);  // sparse: no disk space taken
    MFILE *f = mfopen(path.c_str(), "rb");
    ASSERT_NE(f, nullptr);
    // Counted after the file is opened, so the open file itself does not enter the comparison.
    const int live = exif_live_blocks();
    xmp_new_file("", "big.tif");
    testing::internal::CaptureStderr();
    // The block ends at bound + 9, inside the file of bound + 16 bytes. The refusal can therefore
    // only come from the size bound, and the code is 60, not the 11 of a block that does not fit.
    EXPECT_EQ(xmp_read_block(f, 8, XMP_MAX_PACKET + 1, &xmp_record), 60);
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "Warning: XMP packet in big.tif is larger than 67108864 bytes; it is not read.\n");
    EXPECT_EQ(exif_live_blocks(), live);
    EXPECT_EQ(xmp_record.packet, nullptr);
    EXPECT_EQ(xmp_record.unread, 1);
    // At the bound it goes to the toolkit, which refuses bytes of zeros.
    xmp_new_file("", "big.tif");
    testing::internal::CaptureStderr();
    // One byte less passes the bound. The packet is then really read and handed over, and the
    // result differs from the case above by refused being set.
    EXPECT_EQ(xmp_read_block(f, 8, XMP_MAX_PACKET, &xmp_record), 60);
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "Warning: File big.tif: XMP packet could not be read (XMP_Error 201 : XML parsing failure)\n");
    EXPECT_EQ(xmp_record.refused, 1);
    EXPECT_EQ(exif_live_blocks(), live);
    mfclose(f);
}

TEST_F(Xmp, OversizedPacketsUnderAWalkOfPixshow)
{
    // Every file of the walk is listed, the one after the oversized packets
    // with its own packet, and the run ends at once with status 0.
    auto tiff = [](const std::string &xmp) {
        blob::Tiff t;
        t.ifd({blob::ascii(0x010F, "Canon"), blob::raw(0x02BC, 1, (uint32_t)xmp.size(), blob::text(xmp))});
        return t.build();
    };
    blob::TempDir dir;
    dir.write("a.tif", tiff(nested_bags(15000)));
    dir.write("b.tif", tiff(packet(repeat("<dc:a>1</dc:a>", 100000))));
    dir.write("c.tif", tiff(packet("<tiff:Make>XmpMake</tiff:Make>\n")));
    // Runs the real program in the directory, so the paths in its output start with "./". Standard
    // error is merged in because the warnings are searched for in the same text.
    std::string command = "cd '" + dir.path() + "' && '" PIXLORE_BIN_DIR "/pixshow' -r . 2>&1";
    auto start = std::chrono::steady_clock::now();
    FILE *p = popen(command.c_str(), "r");
    ASSERT_NE(p, nullptr);
    std::string out;
    char buf[4096];
    size_t n;
    // Reads to the end before pclose; a program that still had output to write could otherwise be
    // stuck on a full pipe or cut off.
    while ((n = fread(buf, 1, sizeof buf, p)) > 0)
        out.append(buf, n);
    int status = pclose(p);
    double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    // pclose returns the wait status, so 0 means a normal exit with status 0, and a crash fails
    // here too.
    EXPECT_EQ(status, 0) << out;
    EXPECT_LT(seconds, 5.0);
    // The EXIF make of c.tif is "Canon", so "XmpMake" can only come from its packet. It shows that
    // the two refused packets before it did not switch XMP reading off for the rest of the walk.
    for (const char *line : {"FILE: ./a.tif\n", "FILE: ./b.tif\n", "FILE: ./c.tif\n", "Make                          : XmpMake\n",
                             "Warning: XMP packet in a.tif nests deeper than 200 levels; it is not read.\n"})
        EXPECT_NE(out.find(line), std::string::npos) << line << out.substr(0, 2000);
}

TEST_F(Xmp, NamespacesPastTheTableWarnOnce)
{
    // 15 namespaces the table does not know, for 11 spare rows.
    std::string decls, props;
    // Each round declares one namespace and uses it in one property. Eleven of them get a row; the
    // last four find the table full.
    for (int i = 0; i < 15; ++i) {
        std::string p = "ns" + std::to_string(i);
        decls += " xmlns:" + p + "='http://example.com/" + p + "/'";
        props += "<" + p + ":v>" + std::to_string(i) + "</" + p + ":v>";
    }
    std::string xmp = "<x:xmpmeta xmlns:x='adobe:ns:meta/'><rdf:RDF xmlns:rdf='http://www.w3.org/1999/02/22-rdf-syntax-ns#'>"
                      "<rdf:Description rdf:about='' xmlns:tiff='http://ns.adobe.com/tiff/1.0/'" + decls + ">" +
                      "<tiff:Make>Canon</tiff:Make>" + props + "</rdf:Description></rdf:RDF></x:xmpmeta>";
    testing::internal::CaptureStderr();
    // The name given here does not appear in the warning, because read_text() sets "name.jpg"
    // before it reads.
    xmp_reset_record("dir", "many.jpg");
    ASSERT_EQ(read_text(xmp), 0);
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "Warning: XMP packet in name.jpg uses more namespaces than the schema table holds; "
              "their properties have no schema.\n");
    int make = find_path("tiff:Make");
    ASSERT_GE(make, 0);
    EXPECT_GT(xmp_record.fields[make].row, 0);
    EXPECT_STREQ(xmp_record.fields[make].display_value, "Canon");
    // The property of the last namespace is still recorded by its path; it only goes without a
    // schema row.
    EXPECT_GE(find_path("ns14:v"), 0);
}

TEST_F(Xmp, FullStringPoolWarnsOnce)
{
    // Nested structures with long names: the paths grow with the depth and
    // fill the pool long before the field or nesting limits.
    std::string name(250, 'n');
    std::string open, close;
    // Each level adds about 255 characters to the path, and each field stores its full path. The
    // total thus grows with the square of the depth, to well over a million characters at 100
    // levels, while the nesting stays near 104 of the allowed 200.
    for (int i = 0; i < 100; ++i) {
        open += "<dc:" + name + std::to_string(i) + " rdf:parseType='Resource'>";
        // The closing tag goes in front, so the innermost element is closed first.
        close = "</dc:" + name + std::to_string(i) + ">" + close;
    }
    testing::internal::CaptureStderr();
    ASSERT_EQ(read_text(packet(open + "<dc:leaf>1</dc:leaf>" + close)), 0);
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "Warning: XMP packet in name.jpg fills the string pool; the rest of it is not read.\n");
    ASSERT_GT(xmp_record.count, 2);
    // The packet has 102 nodes: the schema, 100 structures and the leaf. Fewer than 100 in the
    // record shows that reading stopped early, without failing the file.
    EXPECT_LT(xmp_record.count, 100);
    for (int i = 0; i < xmp_record.count; ++i) {
        // A field whose texts no longer fit must be left out. The pool's own message must not turn
        // up as if it were a path or a value of the file.
        EXPECT_STRNE(xmp_record.fields[i].path, "String Pool Full");
        EXPECT_STRNE(xmp_record.fields[i].display_value, "String Pool Full");
    }
}

TEST_F(Xmp, PathAndPrefixBuffersAtTheirEdge)
{
    // Paths longer than any row's are compared in a 200-byte buffer: 199
    // characters fit, longer ones match nothing.
    int flash = find_path_row("exif:Flash");
    ASSERT_GT(flash, 0);
    // Taken from the found row, so that the lookups below fail on the path alone and not on the
    // namespace.
    int schema = xmp_properties[flash].schema;
    // The five characters of the prefix and the five of "Flash" are taken off the fill, so the
    // paths are exactly 199, 200 and 310 characters long. Each of them ends in "Flash", which must
    // not be enough for a match.
    std::string filler = "exif:";
    struct Case {
        std::string path;
        bool found;
    } cases[] = {
        {"exif:Flash", true},
        {"exif:Flash[1]", true},
        {filler + std::string(199 - filler.size() - 5, 'x') + "Flash", false},
        {filler + std::string(200 - filler.size() - 5, 'x') + "Flash", false},
        {filler + std::string(300, 'x') + "Flash", false},
    };
    for (const Case &k : cases) {
        SCOPED_TRACE(k.path.size());
        EXPECT_EQ(xmp_find_def_by_path(k.path.c_str(), schema), k.found ? flash : 0);
    }
    // A built path is cut to the buffer given.
    char out[11];
    // "exif:Flash" has 10 characters and needs 11 bytes with its NUL. With 10 bytes the last
    // letter is dropped, and the result is still terminated.
    xmp_build_path(flash, out, 11);
    EXPECT_STREQ(out, "exif:Flash");
    xmp_build_path(flash, out, 10);
    EXPECT_STREQ(out, "exif:Flas");

    // A struct field's prefix (with its ':') is looked up in a 200-byte
    // buffer: 199 characters are found, 200 are not looked up.
    // The table keeps the prefix texts it is given: they live to the end.
    const std::string p199(198, 'p'), p200(199, 'q');
    // The numbers in the names count the colon: 198 letters and ':' make 199 characters, 199
    // letters and ':' make 200.
    const std::string with199 = p199 + ":", with200 = p200 + ":";
    int row199 = xmp_register_schema("http://example.com/199/", with199.c_str());
    int row200 = xmp_register_schema("http://example.com/200/", with200.c_str());
    // Both registrations succeed, so the null result for the longer prefix below comes from the
    // lookup's limit and not from a row that was never made.
    ASSERT_GT(row199, 0);
    ASSERT_GT(row200, 0);
    EXPECT_STREQ(xmp_get_subfield_schema_name(nullptr, ("exif:Flash/" + p199 + ":x").c_str()),
                 "http://example.com/199/");
    EXPECT_EQ(xmp_get_subfield_schema_name(nullptr, ("exif:Flash/" + p200 + ":x").c_str()), nullptr);
}
