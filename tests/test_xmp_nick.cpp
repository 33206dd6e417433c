// XMP nicknames: parsing with sub-parts and its messages, field values for
// a sub-part, listing nicknames and the packet output.
#include "blocks/xmp_nick.h"

#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <sstream>
#include <string>

#include "blocks/xmp.h"
#include "blocks/xmp_wrapper.h"
#include "core/exif_memfile.h"
#include "core/pixlore.h"

using namespace pixlore;

namespace {

// Property-table row of a nickname, found by a plain scan.
int row_named(const char *nickname)
{
    // The scan stops before XMP_PROPERTY_END, so the end row's own nickname is not found here
    // either.
    for (int r = 0; r < XMP_PROPERTY_END; r++)
        if (std::strcmp(xmp_properties[r].nickname, nickname) == 0)
            return r;
    // Not -1, because -1 is what xmp_parse_nickname returns for no match. A nickname missing from
    // the table therefore can't pass a comparison by accident.
    return -2;
}

// Wraps property elements in a complete packet. Only the rdf, dc, tiff and exif prefixes are
// declared here, so a body that uses another prefix must declare it itself.
std::string packet(const std::string &body)
{
    return "<?xpacket begin='' id='W5M0MpCehiHzreSzNTczkc9d'?>\n"
           "<x:xmpmeta xmlns:x='adobe:ns:meta/'>"
           "<rdf:RDF xmlns:rdf='http://www.w3.org/1999/02/22-rdf-syntax-ns#'>"
           "<rdf:Description rdf:about='' xmlns:dc='http://purl.org/dc/elements/1.1/' "
           "xmlns:tiff='http://ns.adobe.com/tiff/1.0/' xmlns:exif='http://ns.adobe.com/exif/1.0/'>" +
           body + "</rdf:Description></rdf:RDF></x:xmpmeta>\n<?xpacket end='w'?>";
}

// Three keywords, a title in three languages (with only x-default and one
// other the toolkit makes both items equal), a make and the Flash struct.
const std::string SAMPLE = packet(
    "<dc:subject><rdf:Bag><rdf:li>k1</rdf:li><rdf:li>k2</rdf:li><rdf:li>k3</rdf:li></rdf:Bag></dc:subject>"
    "<dc:title><rdf:Alt><rdf:li xml:lang='x-default'>Title</rdf:li><rdf:li xml:lang='de'>Titel</rdf:li>"
    "<rdf:li xml:lang='fr'>Titre</rdf:li></rdf:Alt></dc:title>"
    "<tiff:Make>Canon</tiff:Make>"
    "<exif:Flash rdf:parseType='Resource'><exif:Fired>True</exif:Fired></exif:Flash>");

// The tests work on the global xmp_record and the global settings, so each one starts from a fresh
// record with known settings and puts both back afterwards.
class XmpNick : public ::testing::Test {
protected:
    static void SetUpTestSuite() { xmp_startup(); }
    void SetUp() override
    {
        // The copy is taken before the lines below change anything, so TearDown can restore the
        // settings as they were.
        saved_ = *exif_settings;
        exif_settings->no_errors = 0;
        exif_settings->no_warnings = 0;
        // Joined array values use this separator. The expected strings, such as "k1,k2,k3", depend
        // on it until a test sets another one.
        exif_settings->separator = ',';
        xmp_reset_record("", "test.jpg");
    }
    void TearDown() override
    {
        // The record is freed and reset while the test's settings still hold; the saved settings
        // come back last.
        xmp_free_record(&xmp_record);
        xmp_reset_record("", "");
        *exif_settings = saved_;
    }
    // Reads text as the file's packet into the static record.
    void load(const std::string &text)
    {
        // mfopen_memfile is given a writable pointer, so the text is copied. The copy and the file
        // are gone when load() returns, and the tests read the record after that, so its strings
        // must not point into this buffer.
        std::string buffer = text;
        MFILE *file = mfopen_memfile(&buffer[0], (int)buffer.size(), (int)buffer.size());
        // A failing ASSERT in this helper leaves load() only, not the test that called it. The
        // tests check the indexes they get from field() for that reason too.
        ASSERT_NE(file, nullptr);
        ASSERT_EQ(xmp_read_block(file, 0, (int64_t)buffer.size(), &xmp_record), 0);
        mfclose(file);
    }
    // Index of the record's field with that path, -1 when there is none.
    static int field(const char *path)
    {
        // The comparison is on the whole path. Array items have entries of their own, so
        // "dc:subject" finds the array and "dc:subject[2]" its second item.
        for (int i = 0; i < xmp_record.count; i++)
            if (std::strcmp(xmp_record.fields[i].path, path) == 0)
                return i;
        return -1;
    }
    SETTINGS saved_;
};

// ---------------------------------------------------------------------------
// Parsing

TEST_F(XmpNick, Lookups)
{
    const int title = row_named("xdc-title");
    const int flash = row_named("xex-flash");
    const int fired = row_named("fl-fired");
    ASSERT_GT(title, 0);
    ASSERT_GT(flash, 0);
    // The struct's row is directly followed by the row of this member. The lookups with a dot
    // below depend on both rows being present.
    ASSERT_EQ(fired, flash + 1);
    // start is the first row the search may return. Searching for "xdc-title" from title + 1 finds
    // nothing, and a start of -1 or XMP_PROPERTY_END is out of range and also gives -1.
    struct {
        const char *text;
        int start;
        int row;
    } const cases[] = {
        {"xdc-title", 0, title},
        {"title", 0, title},  // the property name
        {"Title", 0, -1},     // case counts
        {"xdc-titl", 0, -1},
        {"xdc-title", title + 1, -1},
        {"xex-flash.fl-fired", 0, fired},
        {"fl-fired", 0, fired},
        {"Flash.Fired", 0, fired},
        {"xex-flash.xex-version", 0, -1},  // not a member of the struct
        {"xex-flash.xex-flash", 0, -1},    // the struct is not its own member
        {"xtif-make.fl-fired", 0, -1},
        {"None", 0, -1},                   // the end row is not a property
        {"", 0, -1},
        {"xdc-title", -1, -1},
        {"xdc-title", XMP_PROPERTY_END, -1},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.text);
        // The marker shows that the parser sets the sub-part itself: it must be an empty string
        // afterwards, even when no row was found.
        const char *sub = "unset";
        testing::internal::CaptureStderr();
        EXPECT_EQ(xmp_parse_nickname(c.text, c.start, &sub), c.row);
        // An unknown but well-formed nickname is reported by the return value alone, without a
        // message.
        EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
        EXPECT_STREQ(sub, "");
    }
    // The sub-part pointer may be null when the caller has no use for it.
    EXPECT_EQ(xmp_find_nickname("xtif-make", nullptr), row_named("xtif-make"));
}

// A wildcard search returns the first matching row at or after the start row. A caller gets all
// matches by searching again from the row after the last hit.
TEST_F(XmpNick, WildcardsFindOneRowAtATime)
{
    int row = xmp_parse_nickname("xex-fl*", 0, nullptr);
    ASSERT_EQ(row, row_named("xex-flash"));
    int next = xmp_parse_nickname("xex-fl*", row + 1, nullptr);
    EXPECT_GT(next, row);
    EXPECT_EQ(std::strncmp(xmp_properties[next].nickname, "xex-fl", 6), 0);
    // No row between the two hits may match the pattern, otherwise the second search would have
    // skipped it.
    for (int r = row + 1; r < next; r++)
        EXPECT_NE(std::strncmp(xmp_properties[r].nickname, "xex-fl", 6), 0) << r;
    // A bare star matches any row, so the first row of the table, 0, is the answer.
    EXPECT_EQ(xmp_parse_nickname("*", 0, nullptr), 0);
    EXPECT_EQ(xmp_parse_nickname("Fir*", 0, nullptr), row_named("fl-fired"));  // by property name
    // With a dot, the pattern after it is matched against the members of the named struct.
    EXPECT_EQ(xmp_parse_nickname("xex-flash.fl-*", 0, nullptr), row_named("fl-fired"));
    EXPECT_EQ(xmp_parse_nickname("zzz*", 0, nullptr), -1);
}

// Two kinds of failure are told apart. A qualifier that doesn't suit the property is ignored: the
// row is still returned, with an empty sub-part. A malformed or overlong nickname gives -1. Both
// print one message.
TEST_F(XmpNick, SubPartsAndTheirMessages)
{
    const int subject = row_named("xdc-subject");
    const int title = row_named("xdc-title");
    const int make = row_named("xtif-make");
    const int fired = row_named("fl-fired");
    // Both sides of the language limit: 30 letters are one too many, 29 are the longest accepted.
    // The strings are named variables because the table below keeps only pointers to their
    // characters.
    const std::string long_lang = "xdc-title[" + std::string(30, 'a') + "]";
    const std::string lang29 = "xdc-title[" + std::string(29, 'a') + "]";
    // One character over the limit of 99 for a whole nickname.
    const std::string too_long = std::string(100, 'x');
    // The expected sub-part keeps its brackets. For lang29 it starts at offset 9, because
    // "xdc-title" has nine characters and the bracket follows.
    struct {
        const char *text;
        int row;
        const char *sub;
        const char *message;
    } const cases[] = {
        {"xdc-subject[2]", subject, "[2]", ""},
        {"xdc-subject[*]", subject, "[*]", ""},
        {"xdc-subject[]", subject, "[]", ""},
        {"xdc-title[de]", title, "[de]", ""},
        {"xdc-title[x-default]", title, "[x-default]", ""},
        {"xdc-title[2]", title, "[2]", ""},
        {lang29.c_str(), title, lang29.c_str() + 9, ""},
        {"xdc-subject[en]", subject, "",
         "Error: Language qualifier [en] specified for non-lang-alt array field xdc-subject, qualifier ignored.\n"},
        {"xtif-make[1]", make, "",
         "Error: Qualifier [1] specified for non-array field xtif-make, qualifier ignored.\n"},
        {"xex-flash.fl-fired[1]", fired, "",
         "Error: Qualifier [1] specified for non-array field fl-fired, qualifier ignored.\n"},
        {"xdc-subject[2", -1, "", "Error: Mismatched brackets found in nickname 'xdc-subject[2'\n"},
        {"xdc-subject2]", -1, "", "Error: Mismatched brackets found in nickname 'xdc-subject2]'\n"},
        {"xdc-subject]2[", -1, "", "Error: Malformed brackets found in nickname 'xdc-subject]2['\n"},
        {"xdc-sub[1]*", -1, "", "Error: Cannot wildcard and bracketed nickname 'xdc-sub[1]*'\n"},
        {".fl-fired", -1, "", "Error: Invalid structure nickname '.fl-fired'\n"},
        {"xex-flash.", -1, "", "Error: Invalid structure nickname 'xex-flash.'\n"},
        {long_lang.c_str(), title, "",
         "Error: Language qualifier [aaaaaaaaaaaaaaaaaaaaaaaaaaaaaa] longer than 29 characters, qualifier ignored.\n"},
        {too_long.c_str(), -1, "",
         "Error: Nickname 'xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx' "
         "longer than 99 characters\n"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.text);
        const char *sub = "unset";
        testing::internal::CaptureStderr();
        EXPECT_EQ(xmp_parse_nickname(c.text, 0, &sub), c.row);
        EXPECT_EQ(testing::internal::GetCapturedStderr(), c.message);
        EXPECT_STREQ(sub, c.sub);

        // The second pass must return the same row: no_errors silences the message and doesn't
        // change the result.
        exif_settings->no_errors = 1;  // the same, silently
        testing::internal::CaptureStderr();
        EXPECT_EQ(xmp_parse_nickname(c.text, 0, &sub), c.row);
        EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
        // Back to reporting, since the next case expects its message again.
        exif_settings->no_errors = 0;
    }
}

TEST(XmpSubParts, Predicates)
{
    // Any sub-part has at most one of the three properties. "[2]" has none because it is an index,
    // "[" has none because it is incomplete, and "[-GB]" counts as a language despite its leading
    // hyphen.
    struct {
        const char *sub;
        bool lang, empty, wildcard;
    } const cases[] = {
        {"", false, true, false},        {"[]", false, true, false},   {"[*]", false, false, true},
        {"[2]", false, false, false},    {"[de]", true, false, false}, {"[x-default]", true, false, false},
        {"[-GB]", true, false, false},   {"[", false, false, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.sub);
        EXPECT_EQ(xmp_is_lang_subpart(c.sub), c.lang);
        EXPECT_EQ(xmp_is_empty_subpart(c.sub), c.empty);
        EXPECT_EQ(xmp_is_wildcard_subpart(c.sub), c.wildcard);
    }
    // A null sub-part is treated like an empty one.
    EXPECT_TRUE(xmp_is_empty_subpart(nullptr));
    // Runs from -1 up to and including XMP_KIND_COUNT, so values at both edges are tried as well.
    // Only kinds 1 to 5 are arrays.
    for (int kind = -1; kind <= XMP_KIND_COUNT; kind++)
        EXPECT_EQ(xmp_is_array_kind(kind), kind >= 1 && kind <= 5) << kind;
}

// ---------------------------------------------------------------------------
// Values

TEST_F(XmpNick, ArrayValuesBySubPart)
{
    load(SAMPLE);
    int subject = field("dc:subject");
    ASSERT_GE(subject, 0);
    // Indexes count from 1, so "[2]" is k2. "[0]" and "[4]" lie outside the three items and give
    // an empty string, as does "[99999999999]", which is too large for a 32-bit int.
    struct {
        const char *sub;
        const char *value;
    } const cases[] = {
        {"", "k1,k2,k3"}, {"[]", "k1,k2,k3"}, {"[*]", "k1,k2,k3"}, {"[2]", "k2"},
        {"[3]", "k3"},    {"[4]", ""},        {"[0]", ""},         {"[99999999999]", ""},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.sub);
        EXPECT_STREQ(xmp_field_value(&xmp_record, subject, c.sub, false), c.value);
        EXPECT_STREQ(xmp_field_value(&xmp_record, subject, c.sub, true), c.value);
    }
    // The separator is read when the value is built, not when the packet is parsed, so the change
    // shows at once in the loaded record. It also stays in force for the joined title below.
    exif_settings->separator = ';';
    EXPECT_STREQ(xmp_field_value(&xmp_record, subject, "", false), "k1;k2;k3");

    int title = field("dc:title");
    ASSERT_GE(title, 0);
    // An empty sub-part means something else for a language alternative than for a bag: it gives
    // the x-default text, not the joined items.
    EXPECT_STREQ(xmp_field_value(&xmp_record, title, "", false), "Title");
    EXPECT_STREQ(xmp_field_value(&xmp_record, title, "[x-default]", false), "Title");
    EXPECT_STREQ(xmp_field_value(&xmp_record, title, "[de]", false), "Titel");
    EXPECT_STREQ(xmp_field_value(&xmp_record, title, "[fr-FR]", false), "Titre");  // generic form
    // A number selects by position here too, whatever the language: the second item is the German
    // one.
    EXPECT_STREQ(xmp_field_value(&xmp_record, title, "[2]", false), "Titel");
    EXPECT_STREQ(xmp_field_value(&xmp_record, title, "[*]", false), "Title;Titel;Titre");

    int make = field("tiff:Make");
    ASSERT_GE(make, 0);
    EXPECT_STREQ(xmp_field_value(&xmp_record, make, "[2]", false), "Canon");  // not a list: the value
    // xmp_field_value drops the index of a plain field silently. Calling xmp_array_value directly
    // gives the same value but reports an internal error.
    testing::internal::CaptureStderr();
    EXPECT_STREQ(xmp_array_value(&xmp_record, make, "[2]", false), "Canon");
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "Internal Error: Unexpected XMP Array index when displaying value, ignoring.\n");

    // Both indexes just outside the record, -1 and count, give an empty string. The result of a
    // failed field() lookup can therefore be passed on.
    EXPECT_STREQ(xmp_field_value(&xmp_record, -1, "", false), "");
    EXPECT_STREQ(xmp_field_value(&xmp_record, xmp_record.count, "", false), "");
}

TEST_F(XmpNick, LocalizedValueWithoutTheLanguageOrProperty)
{
    load(packet("<dc:subject><rdf:Bag><rdf:li>k1</rdf:li></rdf:Bag></dc:subject>"
                "<dc:rights><rdf:Alt><rdf:li xml:lang='x-default'>R</rdf:li></rdf:Alt></dc:rights>"));
    int rights = field("dc:rights");
    ASSERT_GE(rights, 0);
    EXPECT_STREQ(xmp_localized_value(&xmp_record, rights, "[de]"), "R");  // the toolkit falls back to x-default
    int subject = field("dc:subject");
    EXPECT_STREQ(xmp_localized_value(&xmp_record, subject, "[de]"), "Error");  // a bag has no language items
    // One letter over the limit again, this time without the parser in between. A merely absent
    // language would have given "R" as above, so "Error" shows that the length was refused.
    std::string long_lang = "[" + std::string(30, 'a') + "]";
    EXPECT_STREQ(xmp_localized_value(&xmp_record, rights, long_lang.c_str()), "Error");
}

// The body declares the Iptc4xmpExt prefix itself because packet() doesn't. It has three languages
// for the same reason as SAMPLE.
TEST_F(XmpNick, LocalizedValueOfAStructMember)
{
    // The member's lang-alt is addressed by its whole path, not by its last
    // element alone (there is no top-level Iptc4xmpExt:AOTitle).
    load(packet("<Iptc4xmpExt:ArtworkOrObjectDetails xmlns:Iptc4xmpExt='http://iptc.org/std/Iptc4xmpExt/2008-02-29/' "
                "rdf:parseType='Resource'><Iptc4xmpExt:AOTitle><rdf:Alt><rdf:li xml:lang='x-default'>Mona</rdf:li>"
                "<rdf:li xml:lang='it'>Gioconda</rdf:li><rdf:li xml:lang='fr'>Joconde</rdf:li></rdf:Alt>"
                "</Iptc4xmpExt:AOTitle></Iptc4xmpExt:ArtworkOrObjectDetails>"));
    // A slash separates the struct from its member in a path, whereas a nickname uses a dot.
    int title = field("Iptc4xmpExt:ArtworkOrObjectDetails/Iptc4xmpExt:AOTitle");
    ASSERT_GE(title, 0);
    ASSERT_EQ(xmp_record.fields[title].row, row_named("ao-title"));
    EXPECT_STREQ(xmp_field_value(&xmp_record, title, "", false), "Mona");
    EXPECT_STREQ(xmp_field_value(&xmp_record, title, "[it]", false), "Gioconda");
    EXPECT_STREQ(xmp_field_nickname(&xmp_record, row_named("ao-title")), "i4xe-art-obj-details.ao-title");
}

TEST_F(XmpNick, JoinedValueWhenThePoolIsFull)
{
    load(SAMPLE);
    // Loading and looking up the field come first, while the pool still has room; only then is its
    // cursor moved.
    int subject = field("dc:subject");
    ASSERT_GE(subject, 0);
    STRING_POOL *pool = xmp_record.context->pool;
    // Leave room for "k1" and its NUL only.
    pool->cursor = pool->base + pool->size - 3;
    // "k1" and its NUL take exactly the three bytes left, so the first item fits and the join
    // fails later. The result is "error", not the part already joined.
    testing::internal::CaptureStderr();
    EXPECT_STREQ(xmp_array_joined_value(&xmp_record, subject, false), "error");
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "Error: Could not add array instance string to string pool\n");
    // Now not even the first item fits; the outcome and the message are the same.
    pool->cursor = pool->base + pool->size;
    testing::internal::CaptureStderr();
    EXPECT_STREQ(xmp_array_joined_value(&xmp_record, subject, false), "error");
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "Error: Could not add array instance string to string pool\n");
}

// ---------------------------------------------------------------------------
// Listing nicknames

TEST_F(XmpNick, ListingNicknames)
{
    load(SAMPLE);
    EXPECT_STREQ(xmp_field_nickname(&xmp_record, row_named("xtif-make")), "xtif-make");
    // A struct member is listed with its struct's nickname in front, which is the form
    // xmp_parse_nickname accepts.
    EXPECT_STREQ(xmp_field_nickname(&xmp_record, row_named("fl-fired")), "xex-flash.fl-fired");

    int item = field("dc:subject[2]");
    ASSERT_GE(item, 0);
    EXPECT_STREQ(xmp_generate_array_nickname(&xmp_record, item, 2), "xdc-subject[2]");
    int title_item = field("dc:title[1]");
    ASSERT_GE(title_item, 0);
    // The item's position is replaced by its language: dc:title[1] becomes [x-default] and
    // dc:title[3] becomes [fr]. The language comes from the qualifier field that follows the item
    // in the record.
    EXPECT_STREQ(xmp_generate_qualified_nickname(&xmp_record, title_item), "xdc-title[x-default]");
    EXPECT_STREQ(xmp_generate_qualified_nickname(&xmp_record, field("dc:title[3]")), "xdc-title[fr]");

    // Fields without a qualifier: a plain value, and a bag item that has an index but no language.
    // The function reports each and returns the field's path in place of a nickname.
    struct {
        int index;
        const char *result;
        const char *message;
    } const wrong[] = {
        {field("tiff:Make"), "tiff:Make",
         "Internal Error: xmp_generate_qualified_nickname(tiff:Make) call for non-qualified field\n"},
        {field("dc:subject[1]"), "dc:subject[1]",
         "Internal Error: xmp_generate_qualified_nickname(dc:subject[1]) call for non-qualified field\n"},
    };
    for (const auto &c : wrong) {
        SCOPED_TRACE(c.result);
        testing::internal::CaptureStderr();
        EXPECT_STREQ(xmp_generate_qualified_nickname(&xmp_record, c.index), c.result);
        EXPECT_EQ(testing::internal::GetCapturedStderr(), c.message);
    }
    testing::internal::CaptureStderr();
    EXPECT_STREQ(xmp_generate_array_nickname(&xmp_record, field("tiff:Make"), 1), "tiff:Make");
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "Internal Error: xmp_generate_array_nickname(tiff:Make) call for non-array field\n");

    // A qualified field whose next field is no qualifier.
    XMP_FIELD saved = xmp_record.fields[title_item + 1];
    // The field after the item is no longer marked as a qualifier, so the language can't be taken
    // from it and the path is returned.
    xmp_record.fields[title_item + 1].kind = XMP_FIELD_SIMPLE;
    testing::internal::CaptureStderr();
    EXPECT_STREQ(xmp_generate_qualified_nickname(&xmp_record, title_item), "dc:title[1]");
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "Error: field following qualified field 'dc:title[1]' is not a qualifier.\n");
    // The changed field is put back, so TearDown frees the record as it was loaded.
    xmp_record.fields[title_item + 1] = saved;
}

TEST_F(XmpNick, ListingNicknamesWhenThePoolIsFull)
{
    load(SAMPLE);
    STRING_POOL *pool = xmp_record.context->pool;
    // "xex-flash" with its NUL needs 10 of the 12 bytes, but "xex-flash.fl-fired" needs 19. The
    // member's own nickname is returned instead, without the struct in front.
    pool->cursor = pool->base + pool->size - 12;  // "xex-flash" fits, the rest does not
    testing::internal::CaptureStderr();
    EXPECT_STREQ(xmp_field_nickname(&xmp_record, row_named("fl-fired")), "fl-fired");
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "Warning: XMP String Pool full.\n");
    // Both flags are set, so the fallback must work without printing anything.
    exif_settings->no_warnings = 1;
    exif_settings->no_errors = 1;
    testing::internal::CaptureStderr();
    EXPECT_STREQ(xmp_field_nickname(&xmp_record, row_named("fl-fired")), "fl-fired");
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    // Messages are switched on again because the calls below check for their text.
    exif_settings->no_warnings = 0;
    exif_settings->no_errors = 0;

    // No byte is left. field() still works since it only compares paths that are already stored.
    pool->cursor = pool->base + pool->size;
    int item = field("dc:subject[2]");
    // One capture covers both calls, so the messages must also come in the order of the calls.
    testing::internal::CaptureStderr();
    EXPECT_STREQ(xmp_generate_array_nickname(&xmp_record, item, 2), "dc:subject[2]");
    EXPECT_STREQ(xmp_generate_qualified_nickname(&xmp_record, field("dc:title[1]")), "dc:title[1]");
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "Error: Could not generate qualified field name for 'dc:subject[2]'\n"
              "Error: Could not generate qualified field name for 'dc:title[1]'\n");
}

TEST_F(XmpNick, CameraFilePacketByNickname)
{
    const std::string path = std::string(PIXLORE_CORPUS_DIR) + "/cameras/XMP.jpg";
    // The picture is read twice: here as raw bytes to find the packet, and further down through an
    // MFILE for xmp_read_block. Without the picture the test is skipped, not failed.
    std::ifstream in(path, std::ios::binary);
    if (!in)
        GTEST_SKIP() << "no " << path;
    std::stringstream bytes;
    bytes << in.rdbuf();
    const std::string data = bytes.str();
    // The APP1 segment behind the XMP signature (a UTF-16 packet here).
    const std::string signature("http://ns.adobe.com/xap/1.0/", 29);
    // The signature is 28 characters and a NUL. The explicit length 29 keeps the NUL in the
    // string, so it takes part in the search.
    size_t at = data.find(signature);
    ASSERT_NE(at, std::string::npos);
    // The four bytes before the signature are read next: the marker FF E1 and a two-byte length.
    ASSERT_GE(at, 4u);
    ASSERT_EQ((unsigned char)data[at - 4], 0xFF);
    ASSERT_EQ((unsigned char)data[at - 3], 0xE1);
    // The length is big-endian and counts its own 2 bytes and the 29 of the signature, hence 31
    // less for the packet. Length bytes 08 1F, for example, mean 2079 and leave 2048.
    int64_t size = (((unsigned char)data[at - 2] << 8) | (unsigned char)data[at - 1]) - 31;
    MFILE *file = mfopen(path.c_str(), "rb");
    ASSERT_NE(file, nullptr);
    // data holds the whole file from its start, so the position found in it is also the file
    // offset; the packet begins 29 bytes further on.
    ASSERT_EQ(xmp_read_block(file, (int64_t)at + 29, size, &xmp_record), 0);
    mfclose(file);

    struct {
        const char *nickname;
        const char *value;
    } const cases[] = {
        {"xdc-subject", "ExifTool,Test,XMP"},
        {"xdc-subject[2]", "Test"},
        {"xdc-title", "Test IPTC picture"},
        {"xdc-creator", "Phil Harvey"},
        {"xdc-rights[x-default]", "Copyright 2004 Phil Harvey"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.nickname);
        const char *sub = nullptr;
        // The path a nickname takes to a value: it gives a property row and a sub-part, the row
        // leads to a field of the record, and the sub-part selects what to show of that field.
        int row = xmp_find_nickname(c.nickname, &sub);
        ASSERT_GT(row, 0);
        int index = -1;
        // The loop stops at the first field with the row. For "xdc-subject" that has to be the
        // array itself, because the expected value is the joined list.
        for (int i = 0; i < xmp_record.count && index < 0; i++)
            if (xmp_record.fields[i].row == row)
                index = i;
        ASSERT_GE(index, 0);
        EXPECT_STREQ(xmp_field_value(&xmp_record, index, sub, false), c.value);
    }
    EXPECT_STREQ(xmp_generate_array_nickname(&xmp_record, field("dc:subject[3]"), 3), "xdc-subject[3]");
    EXPECT_STREQ(xmp_generate_qualified_nickname(&xmp_record, field("dc:title[1]")), "xdc-title[x-default]");
}

// ---------------------------------------------------------------------------
// Packet output

TEST_F(XmpNick, PrintSerialised)
{
    // Nothing has been loaded into the record yet. That gives 56, the same as a null record, while
    // a successful output returns 0.
    EXPECT_EQ(xmp_print_serialised(&xmp_record), 56);
    EXPECT_EQ(xmp_print_serialised(nullptr), 56);
    load(SAMPLE);
    testing::internal::CaptureStdout();
    EXPECT_EQ(xmp_print_serialised(&xmp_record), 0);
    // The packet must come out byte for byte as it was read, including both xpacket lines and with
    // no line break added at the end.
    EXPECT_EQ(testing::internal::GetCapturedStdout(), SAMPLE);
}

}  // namespace
