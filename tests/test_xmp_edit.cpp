// XMP editing: value encoding by value type, value list and range (also as a
// check only), setting and deleting by row and sub-part, serialising into
// the packet block, the APP1 segment and the empty packet.
#include "blocks/xmp_edit.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstring>
#include <string>
#include <vector>

#include "blocks/xmp.h"
#include "blocks/xmp_nick.h"
#include "blocks/xmp_wrapper.h"
#include "core/exif_charset.h"
#include "core/exif_memfile.h"
#include "core/exif_read.h"
#include "core/pixlore.h"
#include "support/blob.h"
#include "support/fixtures.h"
#include "support/real_tools.h"

using namespace pixlore;
using fixtures::SettingsGuard;
using fixtures::stderr_of;

namespace {

// Resolves a nickname for tests that need the row but not its sub-part, which is dropped. A result
// of 0 or less fails the test through EXPECT_GT; ASSERT_GT cannot be used in a function that
// returns a value, so the bad row is still returned to the caller.
int row_of(const char *nickname)
{
    const char *sub_part = nullptr;
    int row = xmp_find_nickname(nickname, &sub_part);
    EXPECT_GT(row, 0) << nickname;
    return row;
}

// Fixture for the edit tests. They all work on the global xmp_record, so SetUp gives it a new file
// and the empty packet before a test, and TearDown frees and resets it afterwards. Nodes, encoded
// values and pool space from one test therefore do not reach the next.
class XmpEdit : public ::testing::Test {
protected:
    // googletest runs this once, before the first SetUp of the suite.
    static void SetUpTestSuite() { xmp_startup(); }
    void SetUp() override
    {
        // The record is prepared for a file first and then given its packet. A test thus starts
        // with a 3550-byte block and a context whose one property is exif:ExifVersion, which later
        // node counts include.
        xmp_new_file("dir", "name.jpg");
        xmp_create_empty_block(&xmp_record);
    }
    void TearDown() override
    {
        xmp_free_record(&xmp_record);
        xmp_reset_record("", "");
    }
    // Held as a member because googletest builds a new fixture object for each test, and several
    // tests change fields of exif_settings such as cmd_cp and no_errors.
    SettingsGuard settings_;

    // Encodes for a file; the encoded text, or "" after a failure.
    EXIF_ERROR encode(const char *nickname, const char *text, std::string *encoded)
    {
        // Starts as null so that a call that succeeds without setting it gives an empty text
        // instead of reading a stray pointer.
        const char *out = nullptr;
        // The last argument is the check-only flag; false asks for the encoded text as well as the
        // verdict.
        EXIF_ERROR rc = xmp_encode_value(&xmp_record, row_of(nickname), text, &out, false);
        *encoded = rc == EXIF_OK && out != nullptr ? out : "";
        return rc;
    }
};

// ---------------------------------------------------------------------------
// Encoding

TEST_F(XmpEdit, ValuesByTypeListAndRange)
{
    // An empty expected text stands for a failure and also for a valid empty result, as with " , "
    // and the empty camera make, so the return code has to be compared too. The codes follow the
    // kind of fault: 20 for a malformed number, 70 for one out of range, 23 for too many list
    // items, 25 for a text the value list refuses, 68 for a bad True/False, 18 for a bad date and
    // 69 for a struct container.
    struct {
        const char *nickname;
        const char *text;
        EXIF_ERROR rc;
        const char *encoded;
    } const cases[] = {
        // integers, range 2000..50000 inclusive
        {"xraw-temp", "2000", 0, "2000"},
        {"xraw-temp", "50000", 0, "50000"},
        {"xraw-temp", "1999", 70, ""},
        {"xraw-temp", "50001", 70, ""},
        {"xraw-temp", "  +2500 ", 0, "+2500"},
        {"xraw-temp", "25x", 20, ""},
        {"xraw-temp", "", 20, ""},
        {"xraw-temp", "   ", 20, ""},
        {"xraw-temp", "-", 20, ""},
        {"xraw-temp", "99999999999999999999", 20, ""},  // past 64 bits, not wrapped into the range
        // decimals, range -4..4
        {"xraw-exposure", "-0.50", 0, "-0.50"},
        {"xraw-exposure", "-4", 0, "-4.0"},
        {"xraw-exposure", ".5", 0, "0.5"},
        {"xraw-exposure", "4.01", 70, ""},
        {"xraw-exposure", ".", 20, ""},
        {"xraw-exposure", "1.2.3", 20, ""},
        // rationals
        {"xtif-x-res", "1.05", 0, "105/100"},
        {"xtif-x-res", "1/3", 0, "1/3"},
        {"xtif-x-res", "-0.5", 0, "-5/10"},
        {"xtif-x-res", "7", 0, "7/1"},
        {"xtif-x-res", "-3/4", 0, "-3/4"},
        {"xtif-x-res", "1/", 20, ""},
        {"xtif-x-res", "/3", 20, ""},
        {"xtif-x-res", "/", 20, ""},
        {"xtif-x-res", "1/0", 20, ""},
        {"xtif-x-res", " undef ", 0, "0/0"},  // shown for a rational that holds no value
        {"xtif-x-res", "Undef", 20, ""},
        {"xtif-x-res", "3/4/5", 20, ""},
        {"xtif-x-res", "2147483647/1", 0, "2147483647/1"},
        {"xtif-x-res", "2147483648/1", 20, ""},     // past "%d"
        {"xtif-x-res", "0.0000000001", 20, ""},     // denominator 10^10
        {"xtif-x-res", "1/99999999999999999999", 20, ""},
        // True/False
        {"fl-fired", "yes", 0, "True"},
        {"fl-fired", "Y", 0, "True"},
        {"fl-fired", "TRUE", 0, "True"},
        {"fl-fired", "f", 0, "False"},
        {"fl-fired", "No", 0, "False"},
        {"fl-fired", "maybe", 68, ""},
        // number lists
        {"xraw-tone-curve", "3 4", 0, "3, 4"},
        {"xraw-tone-curve", "3 4 5", 23, ""},
        {"xaux-lens-info", "28/10 56/10", 0, "28/10 56/10"},
        {"xaux-lens-info", "2.8, 5.6", 0, "28/10 56/10"},
        {"xaux-lens-info", "1\n2,3 4", 0, "1/1 2/1 3/1 4/1"},
        {"xaux-lens-info", "1 2 3 4 5", 23, ""},
        {"xaux-lens-info", "6.0 72.0 undef undef", 0, "60/10 720/10 0/0 0/0"},
        {"xaux-lens-info", "1 x", 20, ""},
        {"xaux-lens-info", "1/0", 20, ""},
        {"xaux-lens-info", "0000000000000000000000000000000000000001", 20, ""},  // 40 characters
        {"xaux-lens-info", " , ", 0, ""},
        // value lists: numbers by keyword, abbreviation or name; stored texts
        {"fl-return", "detected", 0, "3"},
        {"fl-return", "NO", 0, "2"},
        {"fl-return", "No Strobe Return Detection", 0, "0"},
        {"fl-return", "2", 25, ""},  // a number the list names is given by its name
        // a number the list has no name for is listed as stored, and taken so
        {"xex-color-space", "-1", 0, "-1"},
        {"xex-color-space", " 7 ", 0, "7"},
        {"xex-color-space", "sRGB", 0, "1"},
        {"xex-color-space", "65535", 25, ""},
        {"xex-color-space", "-1x", 25, ""},
        {"fl-return", "1", 0, "1"},
        {"xrr-mask-markers", "a", 0, "All"},
        {"xrr-mask-markers", "some", 25, ""},
        // dates
        {"xmp-date-create", "2011:02:05 10:20:30", 0, "2011-02-05T10:20:30+00:00"},
        {"xmp-date-create", "yesterday", 18, ""},
        // every form an XMP date takes, written as given
        {"xmp-date-create", "2008", 0, "2008"},
        {"xmp-date-create", "2008-05", 0, "2008-05"},
        {"xmp-date-create", "2008-05-04", 0, "2008-05-04"},
        {"xmp-date-create", "2008-05-04T16:47", 0, "2008-05-04T16:47"},
        {"xmp-date-create", "2008-05-04T16:47Z", 0, "2008-05-04T16:47Z"},
        {"xmp-date-create", "2008-05-04T16:47:24", 0, "2008-05-04T16:47:24"},
        {"xmp-date-create", " 2008-05-04T16:47:24+09:00 ", 0, "2008-05-04T16:47:24+09:00"},
        {"xmp-date-create", "2003-03-03T03:33:33.333+03:00", 0, "2003-03-03T03:33:33.333+03:00"},
        {"xmp-date-create", "2003-03-03T03:33:33.3-05:30", 0, "2003-03-03T03:33:33.3-05:30"},
        {"xph-date-create", "1993-01-01T03:11:11.311Z", 0, "1993-01-01T03:11:11.311Z"},
        {"xmp-date-create", "2008-13", 18, ""},
        {"xmp-date-create", "2008-05-04T24:00", 18, ""},
        {"xmp-date-create", "2008-05-04T16:47:24+0900", 18, ""},
        // a time of day with its zone, as packets hold a GPS time; without
        // its zone the date parser refuses it
        {"xex-gps-timestamp", "14:58:24Z", 0, "14:58:24Z"},
        {"xex-gps-timestamp", "14:58:24.25+01:00", 0, "14:58:24.25+01:00"},
        {"xex-gps-timestamp", "14:58Z", 0, "14:58Z"},
        {"xex-gps-timestamp", "14:58:24", 18, ""},
        {"xex-gps-timestamp", "24:58:24Z", 18, ""},
        // struct containers
        {"xex-flash", "x", 69, ""},
        // texts
        {"xtif-make", "Canon", 0, "Canon"},
        {"xtif-make", "", 0, ""},
    };
    // The EXPECT checks let the remaining rows run after a mismatch, and the trace names the
    // nickname and text that failed. Encoding does not put a value in the tree, so the rows do not
    // depend on each other's properties.
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.nickname) + "=" + c.text);
        std::string encoded;
        EXPECT_EQ(encode(c.nickname, c.text, &encoded), c.rc);
        EXPECT_EQ(encoded, c.encoded);
    }
}

TEST_F(XmpEdit, EncodersDirectly)
{
    // Calls the encoders without a row. The two zeros passed to xmp_encode_decimal put no limit on
    // the value here: 1.05, 2.50 and 007 are all accepted.
    XMP_CONTEXT *context = xmp_record.context;
    const char *out = nullptr;
    ASSERT_EQ(xmp_encode_decimal(context, "1.05", 0, 0, false, &out), 0);
    EXPECT_STREQ(out, "1.05");
    ASSERT_EQ(xmp_encode_decimal(context, "2.50", 0, 0, false, &out), 0);
    EXPECT_STREQ(out, "2.50");
    // Two things are easily lost here: the sign, since the whole part is 0 and cannot carry it,
    // and the zero after the point, without which the text would become -0.5.
    ASSERT_EQ(xmp_encode_decimal(context, "-0.05", 0, 0, false, &out), 0);
    EXPECT_STREQ(out, "-0.05");
    // Leading zeros go and a missing fraction becomes ".0", while trailing zeros that were given,
    // as in 2.50, stay.
    ASSERT_EQ(xmp_encode_decimal(context, "007", 0, 0, false, &out), 0);
    EXPECT_STREQ(out, "7.0");
    // This 19-digit number is below the int64_t maximum of 9223372036854775807, so the refusal
    // comes from a tighter limit than overflow. The next case has 19 digits after the point and is
    // refused in the same way.
    EXPECT_EQ(xmp_encode_decimal(context, "1234567890123456789", 0, 0, false, &out), 20);
    EXPECT_EQ(xmp_encode_decimal(context, "1.1234567890123456789", 0, 0, false, &out), 20);

    int64_t whole = 0, part = 0, numerator = 0, denominator = 0;
    int digits = 0;
    // The fraction carries the sign as well, because a whole part of 0 cannot be negative. "-0.50"
    // gives whole 0, part -50 and 2 digits, meaning -50/100; the digit count is what tells .5 from
    // .05.
    ASSERT_EQ(xmp_parse_decimal("-0.50", &whole, &part, &digits), 0);
    EXPECT_EQ(whole, 0);
    EXPECT_EQ(part, -50);
    EXPECT_EQ(digits, 2);
    ASSERT_EQ(xmp_parse_rational("-28/10", &numerator, &denominator), 0);
    EXPECT_EQ(numerator, -28);
    EXPECT_EQ(denominator, 10);
    // A number without a slash is not a rational to this parser, although xmp_encode_value turns
    // "7" into "7/1" for a rational row.
    EXPECT_EQ(xmp_parse_rational("28", &numerator, &denominator), 20);

    // An item type the lists do not know.
    exif_settings->no_errors = 0;
    // The error switch is cleared just before because the message itself is compared. The value
    // "1" is well formed, so the code 58 comes from the item type 3.
    std::string message = stderr_of([&] { EXPECT_EQ(xmp_encode_number_list(context, "1", 3, 4, false, &out), 58); });
    EXPECT_EQ(message, "Internal Error: Unexpected data type 3 in xmp_encode_number_list\n");
}

TEST_F(XmpEdit, ValidationStoresNothing)
{
    // The same kinds of fault as in the encoding table, run with the check-only flag and no
    // record. A text with a substitution, or one with several items for a list row, passes here
    // because its final value depends on the file.
    struct {
        const char *nickname;
        const char *text;
        EXIF_ERROR rc;
    } const cases[] = {
        {"xraw-temp", "1999", 70},
        {"xraw-temp", "2000", 0},
        {"xtif-x-res", "1/0", 20},
        {"xaux-lens-info", "1 x", 20},     // each token is checked
        {"xaux-lens-info", "1 2 3 4 5", 23},
        {"fl-fired", "maybe", 68},
        {"fl-return", "sometimes", 25},
        {"xex-color-space", "-1", 0},
        {"xmp-date-create", "yesterday", 18},
        {"xex-flash", "x", 69},
        {"xraw-temp", "{date-taken}", 0},  // substitutions are tested per file
        {"xdc-subject", "a;b", 0},         // items of a list row are tested per file
        {"xtif-make", "Canon", 0},
    };
    XMP_CONTEXT *context = xmp_record.context;
    // The calls below get no record, but the global record is still there, so its pool is watched
    // for any space taken during a check.
    int remaining = context->pool->remaining();
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.nickname) + "=" + c.text);
        // A marker text that an encoder would not produce for these cases. Finding it unchanged
        // shows that the output pointer was left alone on success as well as on failure.
        const char *out = "untouched";
        EXPECT_EQ(xmp_encode_value(nullptr, row_of(c.nickname), c.text, &out, true), c.rc);
        EXPECT_STREQ(out, "untouched");
    }
    EXPECT_EQ(context->pool->remaining(), remaining);
    // Row 0 and XMP_PROPERTY_END both lie outside the table, so usable rows run from 1 to
    // XMP_PROPERTY_END - 1. The null output pointer is accepted as far as this check, since a
    // check writes no result.
    EXPECT_EQ(xmp_encode_value(nullptr, 0, "x", nullptr, true), 48);
    EXPECT_EQ(xmp_encode_value(nullptr, XMP_PROPERTY_END, "x", nullptr, true), 48);
    // Without the check-only flag, a call that has neither a record nor a place for the result is
    // refused with 58, even though the row and text are valid.
    EXPECT_EQ(xmp_encode_value(nullptr, row_of("xtif-make"), "x", nullptr, false), 58);
}

TEST_F(XmpEdit, SubstitutionsTakeTheFileValues)
{
    // A file whose packet gives the camera make.
    std::string packet =
        "<x:xmpmeta xmlns:x='adobe:ns:meta/'><rdf:RDF xmlns:rdf='http://www.w3.org/1999/02/22-rdf-syntax-ns#'>"
        "<rdf:Description rdf:about='' xmlns:tiff='http://ns.adobe.com/tiff/1.0/'><tiff:Make>Pentax</tiff:Make>"
        "</rdf:Description></rdf:RDF></x:xmpmeta>";
    fixtures::MemFile file(blob::Bytes(packet.begin(), packet.end()));
    // The empty packet made by SetUp is dropped first, so that the substitutions below find just
    // the properties of the packet read here.
    xmp_free_record(&xmp_record);
    xmp_new_file("dir", "name.jpg");
    ASSERT_EQ(xmp_read_block(file.f, 0, (int64_t)packet.size(), &xmp_record), 0);
    std::string encoded;
    EXPECT_EQ(encode("xdc-source", "{xtif-make} copy", &encoded), 0);
    EXPECT_EQ(encoded, "Pentax copy");
    // The packet has a make but no model, and a substitution without a value is an error of its
    // own, 72, not an empty text.
    EXPECT_EQ(encode("xdc-source", "{xtif-model}", &encoded), 72);
    // The text becomes "Pentax" before it is tested as an integer, hence 20. A check without a
    // file could not find this, which is why it lets substitutions pass.
    EXPECT_EQ(encode("xraw-temp", "{xtif-make}", &encoded), 20);  // tested once expanded
}

TEST_F(XmpEdit, TextsAreConvertedWhole)
{
    // 2000 characters of a one-byte page take 4000 bytes of UTF-8.
    exif_settings->cmd_cp = CP_LATIN1;
    std::string encoded;
    // 0xE9 is e acute in Latin-1 and becomes the two bytes C3 A9. The result is twice as long as
    // the input, so an output buffer sized by the input length would cut it.
    ASSERT_EQ(encode("xdc-source", std::string(2000, '\xE9').c_str(), &encoded), 0);
    std::string e_acute;
    for (int i = 0; i < 2000; i++)
        e_acute += "\xC3\xA9";
    EXPECT_EQ(encoded, e_acute);
    // A text the template engine cuts at its buffer ends on a whole character.
    exif_settings->cmd_cp = CP_UTF8;
    // The leading x shifts the two-byte characters so that a cut after 2000 bytes would leave a
    // lone C3 at the end. The expected text is 1 + 1998 = 1999 bytes: the x and 999 whole
    // characters.
    ASSERT_EQ(encode("xdc-source", ("x" + e_acute).c_str(), &encoded), 0);
    EXPECT_EQ(encoded, "x" + e_acute.substr(0, 1998));
}

TEST_F(XmpEdit, FullPoolIsRefusedNotStored)
{
    STRING_POOL *pool = xmp_record.context->pool;
    // The filler takes its own length plus a NUL, so remaining() - 3 characters leave 2 bytes
    // free. "Canon" needs 6 and is refused; "3" needs exactly 2.
    std::string filler((size_t)pool->remaining() - 3, 'x');
    // The filler itself has to be stored, otherwise the pool would not be nearly full and the
    // refusals below would prove nothing.
    ASSERT_NE(pool->add(filler.c_str()), XMPW_POOL_FULL);
    std::string encoded;
    EXPECT_EQ(encode("xtif-make", "Canon", &encoded), 44);
    EXPECT_EQ(encode("fl-return", "detected", &encoded), 0);  // "3" and its NUL still fit
    EXPECT_EQ(encoded, "3");
    // By now "3" has used the last 2 bytes. That it fitted also shows that the refused "Canon" had
    // taken no space.
    EXPECT_EQ(encode("xraw-temp", "2500", &encoded), 44);
}

// ---------------------------------------------------------------------------
// The empty packet, serialising and the APP1 segment

// Every node of a context as "path=value" in the toolkit's order.
std::vector<std::string> nodes_of(XMP_CONTEXT *context)
{
    // A schema node has an empty path and value and so appears as "=", and an array or struct
    // appears with an empty value, as in "dc:subject=". Texts are copied into strings while the
    // iterator is alive, so the result does not depend on it or on the context.
    std::vector<std::string> nodes;
    XMP_ITER *iter = xmp_iter_create(context);
    const char *schema, *path, *value;
    XMPW_OPTIONS options;
    while (xmp_iter_get_next(iter, &schema, &path, &value, &options))
        nodes.push_back(std::string(path) + "=" + value);
    xmp_iter_delete(iter);
    return nodes;
}

// The packet of a block parsed again.
std::vector<std::string> reparsed(const uint8_t *block, int size)
{
    // The block size counts the terminating NUL, which is not part of the packet text, so the
    // parser gets one byte less.
    XMP_CONTEXT *copy = xmp_context_create((const char *)block, size - 1);
    EXPECT_NE(copy, nullptr);
    // Equal node lists before and after a round trip mean the same paths, values and order. Node
    // options such as bag or sequence are not part of these strings.
    std::vector<std::string> nodes = nodes_of(copy);
    xmp_context_delete(copy);
    return nodes;
}

TEST_F(XmpEdit, EmptyPacket)
{
    // The size includes the NUL: 3549 characters of text and 1 byte for the terminator.
    EXPECT_EQ(xmp_record.packet_size, 3550);
    EXPECT_EQ(xmp_record.packet_offset, 0);
    EXPECT_EQ(xmp_record.new_or_grown, 1);
    EXPECT_EQ(xmp_record.count, 0);
    // Built up to the first NUL, so a length of 3549 also shows that no NUL stands earlier in the
    // block.
    std::string text((const char *)xmp_record.packet);
    ASSERT_EQ(text.size(), 3549u);
    std::string markup =
        "<?xpacket begin=\"\" id=\"W5M0MpCehiHzreSzNTczkc9d\"?>\n"
        "<x:xmpmeta xmlns:x=\"adobe:ns:meta/\" x:xmptk=\"XMP Core 4.4.0\">\n"
        "   <rdf:RDF xmlns:rdf=\"http://www.w3.org/1999/02/22-rdf-syntax-ns#\">\n"
        "      <rdf:Description rdf:about=\"\"\n"
        "            xmlns:exif=\"http://ns.adobe.com/exif/1.0/\">\n"
        "         <exif:ExifVersion>0221</exif:ExifVersion>\n"
        "      </rdf:Description>\n"
        "   </rdf:RDF>\n"
        "</x:xmpmeta>\n";
    std::string padding;
    // The padding brings the text to its full length: 31 lines of 101 bytes and one of 22 make
    // 3153, and with 377 bytes of markup and the 19-byte trailer that is 3549.
    for (int i = 0; i < 31; i++)
        padding += std::string(100, ' ') + "\n";
    padding += std::string(21, ' ') + "\n";
    EXPECT_EQ(text, markup + padding + "<?xpacket end=\"w\"?>");
    // The "=" entry is the schema node, which comes before the properties of its namespace.
    std::vector<std::string> expected = {"=", "exif:ExifVersion=0221"};
    EXPECT_EQ(nodes_of(xmp_record.context), expected);

    // A second empty packet replaces the first without leaking it.
    int live = exif_live_blocks();
    xmp_create_empty_block(&xmp_record);
    EXPECT_EQ(exif_live_blocks(), live);
}

TEST_F(XmpEdit, SerialiseKeepsOrGrowsTheBlock)
{
    // Kept to tell a block that was reused from a new one of the same size.
    uint8_t *block = xmp_record.packet;
    ASSERT_EQ(xmp_set_value(&xmp_record, row_of("xtif-make"), "", "Canon"), 0);
    ASSERT_EQ(xmp_serialize_block(xmp_record.context, &xmp_record.packet, &xmp_record.packet_size), 0);
    EXPECT_EQ(xmp_record.packet, block);  // still fits: same block, same size
    EXPECT_EQ(xmp_record.packet_size, 3550);
    // The new property is paid for out of the padding, so the text still fills the block up to its
    // NUL.
    EXPECT_EQ(std::strlen((const char *)xmp_record.packet), 3549u);
    EXPECT_EQ(reparsed(xmp_record.packet, xmp_record.packet_size), nodes_of(xmp_record.context));

    // Grown by 9000 bytes of text: the first 2048-byte step that takes it.
    ASSERT_EQ(xmp_set_value(&xmp_record, row_of("xdc-source"), "", std::string(9000, 's').c_str()), 0);
    ASSERT_EQ(xmp_serialize_block(xmp_record.context, &xmp_record.packet, &xmp_record.packet_size), 0);
    int size = xmp_record.packet_size;
    // Growth counts from the size the block already had, so it is the difference from 3550 that is
    // a multiple of 2048, not the size itself.
    EXPECT_EQ((size - 3550) % 2048, 0);
    EXPECT_GT(size, 9000);
    // Serialising into one step less has to fail; otherwise the block would have grown further
    // than needed.
    std::vector<char> smaller((size_t)size);
    EXPECT_EQ(xmpw_serialize(xmp_record.context, smaller.data(), size - 2048), XMPW_SERIAL_TOO_SMALL);
    EXPECT_EQ(std::strlen((const char *)xmp_record.packet), (size_t)size - 1);
    EXPECT_EQ(reparsed(xmp_record.packet, size), nodes_of(xmp_record.context));

    // A block made for a much larger packet comes out at the same step as
    // one step at a time would give.
    ASSERT_EQ(xmp_set_value(&xmp_record, row_of("xdc-source"), "", std::string(60000, 's').c_str()), 0);
    // With no block to start from, sizes count from 0, which makes the result a plain multiple of
    // 2048 and comparable with the loop below.
    uint8_t *packet = nullptr;
    int from_nothing = 0;
    ASSERT_EQ(xmp_serialize_block(xmp_record.context, &packet, &from_nothing), 0);
    // Setting dc:source again replaces the 9000-byte text, so the packet needs a little over 60000
    // bytes. The buffer covers every step up to 39 * 2048 = 79872, and the loop has no other
    // bound.
    smaller.resize(80000);
    int stepped = 2048;
    while (xmpw_serialize(xmp_record.context, smaller.data(), stepped) != XMPW_SERIAL_OK)
        stepped += 2048;
    EXPECT_EQ(from_nothing, stepped);
    EXPECT_GT(stepped, 60000);
    // The block was made for a local pointer, not for the record, so TearDown does not know of it
    // and it has to be freed here.
    exif_mfree(packet, EXIF_OWNER_XM);
}

TEST_F(XmpEdit, SerialiseFailureLeavesNoBlock)
{
    // A failed call frees the block it was given and clears both pointer and size. The live count
    // falls by exactly one, and TearDown then finds no stale pointer in the record.
    int live = exif_live_blocks();
    EXPECT_EQ(xmp_serialize_block(nullptr, &xmp_record.packet, &xmp_record.packet_size), 67);
    EXPECT_EQ(xmp_record.packet, nullptr);
    EXPECT_EQ(xmp_record.packet_size, 0);
    EXPECT_EQ(exif_live_blocks(), live - 1);
}

TEST_F(XmpEdit, App1Segment)
{
    // Filled with 0xAA so that bytes past the end of the segment show whether they were written.
    std::vector<uint8_t> out(70000, 0xAA);
    MFILE *file = mfopen_memfile(out.data(), (int)out.size(), 0);
    ASSERT_EQ(xmp_write_app1(file, xmp_record.packet, xmp_record.packet_size), 0);
    // The segment is 2 bytes of marker, 2 of length, the 29-byte identifier and the packet.
    EXPECT_EQ(mftell(file), 4 + 29 + 3550);
    mfclose(file);
    EXPECT_EQ(out[0], 0xFF);
    EXPECT_EQ(out[1], 0xE1);
    // The length field is big-endian and counts itself but not the marker: 2 + 29 + 3550 = 3581.
    EXPECT_EQ(out[2] * 256 + out[3], 3581);
    // The length is given to the string because the identifier ends in a NUL that belongs to it;
    // without it the expected text would stop at 28 characters.
    EXPECT_EQ(std::string((const char *)&out[4], 29), std::string("http://ns.adobe.com/xap/1.0/\0", 29));
    EXPECT_EQ(std::memcmp(&out[33], xmp_record.packet, 3550), 0);
    EXPECT_EQ(out[33 + 3550], 0xAA);

    // The largest packet one segment holds, and one byte more.
    std::vector<uint8_t> packet(65505, ' ');
    file = mfopen_memfile(out.data(), (int)out.size(), 0);
    // The 16-bit length field holds at most 65535, and 65535 - 2 - 29 leaves 65504 bytes for the
    // packet.
    ASSERT_EQ(xmp_write_app1(file, packet.data(), 65504), 0);
    EXPECT_EQ(out[2] * 256 + out[3], 65535);
    mfclose(file);
    // Refilled because the segment just written used this buffer, and the next check needs to see
    // that its first byte stays as it was.
    std::fill(out.begin(), out.end(), 0xAA);
    file = mfopen_memfile(out.data(), (int)out.size(), 0);
    exif_settings->no_errors = 0;
    std::string message = stderr_of([&] { EXPECT_EQ(xmp_write_app1(file, packet.data(), 65505), 17); });
    EXPECT_EQ(message, "Error: XMP packet of 65505 bytes is too long for a JPEG APP1 segment (at most 65504 bytes).\n");
    EXPECT_EQ(mftell(file), 0);  // no length field written, none wrapped
    EXPECT_EQ(out[0], 0xAA);
    mfclose(file);

    // A write that fails ends the segment with its code.
    struct {
        // The capacities run out in turn within the marker (1 of 2 bytes), the length field (3 of
        // 4), the identifier (20 of 33) and the packet (40 of 3583), so each of the four writes is
        // made to fail once.
        int capacity;
        int64_t written;
    } const cases[] = {{1, 0}, {3, 2}, {20, 4}, {40, 33}};
    exif_settings->no_errors = 1;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.capacity);
        file = mfopen_memfile(out.data(), c.capacity, 0);
        EXPECT_EQ(xmp_write_app1(file, xmp_record.packet, xmp_record.packet_size), 12);
        EXPECT_LE(mftell(file), c.capacity);
        mfclose(file);
    }
}

// ---------------------------------------------------------------------------
// Setting and deleting

// The nodes of the record's tree below the schema nodes, "path=value".
std::vector<std::string> properties()
{
    std::vector<std::string> out;
    // A node of the schema level has an empty path, so its string starts with the equals sign. Any
    // node string holds at least that character, which makes the index 0 valid.
    for (const std::string &node : nodes_of(xmp_record.context))
        if (node[0] != '=')
            out.push_back(node);
    return out;
}

// Applies one edit: "nick[sub]=value" sets, "-nick[sub]" deletes.
EXIF_ERROR edit(const std::string &what)
{
    // A leading minus means delete; one in the value does not, since "xraw-exposure=-0.50" starts
    // with its nickname. The split is at the first equals sign, so a value may contain more of
    // them.
    bool remove = what[0] == '-';
    std::string spec = remove ? what.substr(1) : what.substr(0, what.find('='));
    const char *sub_part = nullptr;
    int row = xmp_find_nickname(spec.c_str(), &sub_part);
    EXPECT_GT(row, 0) << spec;
    // The parser leaves the pointer null when the nickname has no brackets, while the edit calls
    // take an empty string for that case.
    std::string sub = sub_part != nullptr ? sub_part : "";
    if (remove)
        return xmp_delete_value(&xmp_record, row, sub.c_str());
    const char *value = nullptr;
    // The value is encoded before the tree is touched, so a refused value returns its code and
    // changes nothing.
    EXIF_ERROR rc = xmp_encode_value(&xmp_record, row, what.substr(what.find('=') + 1).c_str(), &value, false);
    return rc != EXIF_OK ? rc : xmp_set_value(&xmp_record, row, sub.c_str(), value);
}

TEST_F(XmpEdit, ArraysBySubPart)
{
    // The rows run in order on one bag and build on each other. Items count from 1; when setting,
    // [0] puts an item in front and [*] or [] at the end, but [0] names nothing to delete and
    // gives 65. Deleting [2] from z,A,b,c,d removes A and moves the rest down.
    struct {
        const char *edit;
        EXIF_ERROR rc;
        const char *subjects;  // the bag's items afterwards
    } const cases[] = {
        {"xdc-subject=a", 0, "a"},  // creates the bag
        {"xdc-subject[]=b", 0, "a,b"},
        {"xdc-subject[1]=A", 0, "A,b"},
        {"xdc-subject[5]=c", 0, "A,b,c"},  // past the end: appended
        {"xdc-subject[0]=z", 0, "z,A,b,c"},
        {"xdc-subject[*]=d", 0, "z,A,b,c,d"},
        {"-xdc-subject[2]", 0, "z,b,c,d"},
        {"-xdc-subject[9]", 63, "z,b,c,d"},
        {"-xdc-subject[0]", 65, "z,b,c,d"},
        {"-xdc-subject", 0, ""},
        {"-xdc-subject", 63, ""},
        {"-xdc-subject[1]", 63, ""},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.edit);
        EXPECT_EQ(edit(c.edit), c.rc);
        std::string items;
        // The bracket is part of the 11 characters compared, which keeps out the node of the bag
        // itself, "dc:subject=".
        for (const std::string &node : properties())
            if (node.compare(0, 11, "dc:subject[") == 0)
                items += (items.empty() ? "" : ",") + node.substr(node.find('=') + 1);
        EXPECT_EQ(items, c.subjects);
    }
    // A language is no subscript of a bag (the nickname parser drops one
    // before it comes here).
    EXPECT_EQ(xmp_set_value(&xmp_record, row_of("xdc-subject"), "[de]", "e"), 65);
    // A subscript without its closing bracket is refused with the same code as a language.
    EXPECT_EQ(xmp_set_value(&xmp_record, row_of("xdc-subject"), "[x", "e"), 65);
    EXPECT_EQ(xmp_delete_value(&xmp_record, row_of("xdc-subject"), "[de]"), 65);
    // The one property left is exif:ExifVersion. The bag had been deleted, so a set call that
    // created it before checking the subscript would show here.
    EXPECT_EQ(properties().size(), 1u);  // and no empty bag is left
    ASSERT_EQ(edit("xdc-subject=a"), 0);
    std::vector<std::string> all = properties();
    // exif:ExifVersion, the bag node and its single item.
    ASSERT_EQ(all.size(), 3u);
    EXPECT_EQ(all[1], "dc:subject=");
    XMPW_OPTIONS options = 0;
    XMP_ITER *iter = xmp_iter_create(xmp_record.context);
    const char *schema, *path, *value;
    // Stops at the bag node, leaving that node's options in the variable; the body is empty
    // because the condition does all the work.
    while (xmp_iter_get_next(iter, &schema, &path, &value, &options) && std::strcmp(path, "dc:subject") != 0) {
    }
    xmp_iter_delete(iter);
    // Masks out the other option bits: the array bit has to be set and the ordered bit clear,
    // since an ordered array would be a sequence.
    EXPECT_EQ(options & (XMPW_IS_ARRAY | XMPW_ARRAY_ORDERED), XMPW_IS_ARRAY);  // a bag
}

TEST_F(XmpEdit, LanguageAlternatives)
{
    // A title without a sub-part is stored under the default language, so it is fixed here. The
    // later [en] edit then meets the entry that already holds "Hello".
    std::snprintf(xmp_default_lang, sizeof(xmp_default_lang), "%s", "en");
    ASSERT_EQ(edit("xdc-title=Hello"), 0);
    ASSERT_EQ(edit("xdc-title[de]=Hallo"), 0);
    ASSERT_EQ(edit("xdc-title[en]=Hi"), 0);
    exif_settings->no_errors = 0;
    // Alternatives are chosen by language and not by position, so an index is refused, with a
    // message that names it.
    std::string message = stderr_of([&] { EXPECT_EQ(edit("xdc-title[2]=x"), 65); });
    EXPECT_EQ(message, "Error: Numeric array index [2] specified on lang-alt field title.\n");
    const char *text = nullptr, *lang = nullptr;
    const char *dc = xmp_schemas[XMP_NS_DC].uri;
    ASSERT_TRUE(xmpw_get_localized_text(xmp_record.context, dc, "title", "de", &text, &lang));
    EXPECT_STREQ(text, "Hallo");
    ASSERT_TRUE(xmpw_get_localized_text(xmp_record.context, dc, "title", "en", &text, &lang));
    EXPECT_STREQ(text, "Hi");
    // A single language cannot be deleted and gives 65; the title goes as a whole, with all its
    // languages.
    EXPECT_EQ(edit("-xdc-title[de]"), 65);
    EXPECT_EQ(edit("-xdc-title"), 0);
    EXPECT_FALSE(xmpw_property_exists(xmp_record.context, dc, "title"));
}

TEST_F(XmpEdit, StructFieldsInTheirOwnNamespace)
{
    // The edits add up in one tree. The two xrr-alt-paths rows show this: without a sub-part the
    // second value is appended as item 2 instead of replacing the first.
    struct {
        const char *edit;
        const char *node;  // the node the edit made
    } const cases[] = {
        {"fl-fired=yes", "exif:Flash/exif:Fired=True"},
        {"xrr-doc-id=uuid:1", "xmpMM:DerivedFrom/stRef:documentID=uuid:1"},
        {"xrr-alt-paths=/a", "xmpMM:DerivedFrom/stRef:alternatePaths[1]=/a"},
        {"xrr-alt-paths=/b", "xmpMM:DerivedFrom/stRef:alternatePaths[2]=/b"},
        {"oecf-names=n1", "exif:OECF/exif:Names[1]=n1"},
        {"oecf-values=1/2", "exif:OECF/exif:Values[1]=1/2"},
        {"cfa-values=2", "exif:CFAPattern/exif:Values[1]=2"},
        {"dsd-settings=s", "exif:DeviceSettingDescription/exif:Settings[1]=s"},
        {"plus-version=1.2", "plus:Version=1.2"},  // namespaces the toolkit does not know at first
        {"red-item-id=r1", "Iptc4xmpExt:RegistryEntryDetails/Iptc4xmpExt:RegItemId=r1"},
        {"ao-title=T", "Iptc4xmpExt:ArtworkOrObjectDetails/Iptc4xmpExt:AOTitle[1]=T"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.edit);
        ASSERT_EQ(edit(c.edit), 0);
        std::vector<std::string> all = properties();
        EXPECT_NE(std::find(all.begin(), all.end(), c.node), all.end());
        // Nothing lands at the top level under the field's own name.
        for (const std::string &node : all) {
            // A nested node's path begins with its parent, as in
            // "xmpMM:DerivedFrom/stRef:documentID", so a path that begins with the field's own
            // prefix means it was stored outside its struct.
            EXPECT_NE(node.compare(0, 6, "stRef:"), 0);
            EXPECT_NE(node.substr(0, node.find('=')), "exif:Names");
            EXPECT_NE(node.substr(0, node.find('=')), "exif:Fired");
        }
    }
    EXPECT_EQ(edit("-xrr-doc-id"), 0);
    EXPECT_EQ(edit("-xrr-doc-id"), 63);
    // Removing item 1 moves "/b" from index 2 to 1, which is the path looked for below.
    EXPECT_EQ(edit("-xrr-alt-paths[1]"), 0);
    EXPECT_EQ(edit("-oecf-names"), 0);
    // The exif:Flash struct exists by now, made by the fl-fired edit, but it has no mode field; a
    // missing field gives 63 just like a missing property.
    EXPECT_EQ(edit("-fl-mode"), 63);
    std::vector<std::string> all = properties();
    EXPECT_EQ(std::find(all.begin(), all.end(), "xmpMM:DerivedFrom/stRef:documentID=uuid:1"), all.end());
    EXPECT_NE(std::find(all.begin(), all.end(), "xmpMM:DerivedFrom/stRef:alternatePaths[1]=/b"), all.end());

    // The tree written out parses again with the same properties.
    ASSERT_EQ(xmp_serialize_block(xmp_record.context, &xmp_record.packet, &xmp_record.packet_size), 0);
    EXPECT_EQ(reparsed(xmp_record.packet, xmp_record.packet_size), nodes_of(xmp_record.context));
}

TEST_F(XmpEdit, SimpleProperties)
{
    EXPECT_EQ(edit("-xtif-make"), 63);
    ASSERT_EQ(edit("xtif-make=Canon"), 0);
    // Setting a simple property again replaces its value, so tiff:Make is expected once, as Nikon.
    ASSERT_EQ(edit("xtif-make=Nikon"), 0);
    ASSERT_EQ(edit("xraw-exposure=-0.50"), 0);
    ASSERT_EQ(edit("i4x-country-code=COD"), 0);  // one code from a closed list, no array
    std::vector<std::string> expected = {"exif:ExifVersion=0221", "tiff:Make=Nikon", "crs:Exposure=-0.50",
                                         "Iptc4xmpCore:CountryCode=COD"};
    EXPECT_EQ(properties(), expected);
    EXPECT_EQ(edit("-xtif-make"), 0);
    EXPECT_EQ(edit("-xtif-make"), 63);
    // A struct container cannot take a plain text. The encoder refuses the row with 69, and the
    // set call, reached here without it, with 66.
    EXPECT_EQ(xmp_set_value(&xmp_record, row_of("xex-flash"), "", "x"), 66);
    XMP_CONTEXT *context = xmp_record.context;
    // Taken out for two calls to see a record without a tree: setting fails with 66, while
    // deleting reports 63, nothing there. It is put back afterwards so that TearDown can free it.
    xmp_record.context = nullptr;
    EXPECT_EQ(xmp_set_value(&xmp_record, row_of("xtif-make"), "", "x"), 66);
    EXPECT_EQ(xmp_delete_value(&xmp_record, row_of("xtif-make"), ""), 63);
    xmp_record.context = context;
}

// ---------------------------------------------------------------------------
// Sample files, checked by the bridge and by exiftool

// The edits every sample file gets, and what exiftool -X -n shows of each.
struct SAMPLE_EDIT {
    const char *edit;
    const char *shown;  // text of exiftool's element for the property
};
// The texts hold for files that already have these properties, because simple values are replaced
// and array items appended; both subjects must therefore be found. Rationals are written as
// fractions and shown as decimals: 1.05 is stored as 105/100.
const SAMPLE_EDIT sample_edits[] = {
    {"xtif-make=Pixlore Make", "<XMP-tiff:Make>Pixlore Make</XMP-tiff:Make>"},
    {"xdc-subject=pixlore-alpha", "<rdf:li>pixlore-alpha</rdf:li>"},
    {"xdc-subject=pixlore-beta", "<rdf:li>pixlore-beta</rdf:li>"},
    {"xdc-title[de]=Hallo Welt", "<XMP-dc:Title-de>Hallo Welt</XMP-dc:Title-de>"},
    {"fl-fired=yes", "<XMP-exif:FlashFired>True</XMP-exif:FlashFired>"},
    {"xrr-doc-id=uuid:pixlore-1", "<XMP-xmpMM:DerivedFromDocumentID>uuid:pixlore-1</XMP-xmpMM:DerivedFromDocumentID>"},
    {"xrr-alt-paths=/pixlore/path",  // lists of one item are shown flat
     "<XMP-xmpMM:DerivedFromAlternatePaths>/pixlore/path</XMP-xmpMM:DerivedFromAlternatePaths>"},
    {"oecf-names=pixlore-name", "<XMP-exif:OECFNames>pixlore-name</XMP-exif:OECFNames>"},
    {"xraw-exposure=-0.50", "<XMP-crs:Exposure>-0.50</XMP-crs:Exposure>"},
    {"xtif-x-res=1.05", "<XMP-tiff:XResolution>1.05</XMP-tiff:XResolution>"},
    {"xaux-lens-info=24 70 2.8 4", "<XMP-aux:LensInfo>24 70 2.8 4</XMP-aux:LensInfo>"},
    {"xmp-date-create=2011:02:05 10:20:30", "<XMP-xmp:CreateDate>2011:02:05 10:20:30+00:00</XMP-xmp:CreateDate>"},
};

// Every sample JPEG, with its own packet or the empty one, takes the edits;
// the packet written parses again to the same tree, and exiftool reads every
// edited property from the APP1 segment written for it.
TEST_F(XmpEdit, SampleFilesEditedPacketsReadBack)
{
    std::vector<std::string> files = real_tools::corpus_files("cameras", {".jpg"});
    if (files.empty())
        GTEST_SKIP() << "sample files absent";
    blob::TempDir out;
    exif_settings->no_errors = 1;
    exif_settings->no_warnings = 1;
    int with_packet = 0;
    for (const std::string &path : files) {
        SCOPED_TRACE(path);
        FILE_RECORD *record;
        IPTC_LIST *list;
        XMP_RECORD *xmp;
        exif_read_file(nullptr, path.c_str(), nullptr, 0, &record, &list, &xmp, 0);
        // Reading a file fills the global record, and a null context afterwards means there was no
        // usable packet. Such a file gets the empty one, so all files go through the same edits.
        if (xmp_record.context != nullptr)
            with_packet++;
        else
            xmp_create_empty_block(&xmp_record);
        for (const SAMPLE_EDIT &e : sample_edits)
            ASSERT_EQ(edit(e.edit), 0) << e.edit;
        ASSERT_EQ(xmp_serialize_block(xmp_record.context, &xmp_record.packet, &xmp_record.packet_size), 0);
        ASSERT_EQ(reparsed(xmp_record.packet, xmp_record.packet_size), nodes_of(xmp_record.context));

        // Larger than any segment that can be written, which is 65535 bytes plus the 2-byte
        // marker.
        std::vector<uint8_t> segment(70000);
        MFILE *file = mfopen_memfile(segment.data(), (int)segment.size(), 0);
        ASSERT_EQ(xmp_write_app1(file, xmp_record.packet, xmp_record.packet_size), 0);
        // The position is read before the file is closed, and cuts the buffer to the bytes written
        // so that no zeros follow the segment in the JPEG.
        segment.resize((size_t)mftell(file));
        mfclose(file);
        // Named after the sample so that a failure can be traced back to it. Two samples of the
        // same name would share one output and make the final count fall short.
        out.write(path.substr(path.rfind('/') + 1), blob::jpeg({blob::Bytes(segment.begin(), segment.end())}));
    }
    // At least four samples must bring a packet of their own, or the test would do little more
    // than edit the empty one.
    EXPECT_GT(with_packet, 3);
    // Checked this late on purpose of order: the edits, the round trips and the writing have
    // already been tested when the tool is absent.
    if (!real_tools::have_tool("exiftool"))
        GTEST_SKIP() << "exiftool absent";
    int status = 0;
    std::string shown = real_tools::shell_output("exiftool -q -X -n " + real_tools::quoted(out.path()) + "/*.jpg", &status);
    ASSERT_EQ(status, 0);
    size_t descriptions = 0;
    // Cuts the output into one piece per rdf:Description, that is per file, so that a value found
    // for one file cannot hide its absence in another.
    for (size_t at = shown.find("<rdf:Description"); at != std::string::npos; descriptions++) {
        size_t next = shown.find("<rdf:Description", at + 1);
        // The last piece has no following element and runs to the end of the output.
        std::string one = shown.substr(at, next == std::string::npos ? std::string::npos : next - at);
        SCOPED_TRACE(one.substr(0, one.find('>')));
        for (const SAMPLE_EDIT &e : sample_edits)
            EXPECT_NE(one.find(e.shown), std::string::npos) << e.edit;
        at = next;
    }
    // A file the tool left out would not fail the searches above, so the number of pieces is
    // compared with the number of samples.
    EXPECT_EQ(descriptions, files.size());
}

// The hostile files' packets that parse take the same edits (a property of
// the wrong form may refuse one) and serialise to a packet that parses again.
TEST_F(XmpEdit, HostileFilesEditedPacketsReadBack)
{
    std::vector<std::string> files = real_tools::corpus_files("hostile", {""});
    if (files.empty())
        GTEST_SKIP() << "sample files absent";
    exif_settings->no_errors = 1;
    exif_settings->no_warnings = 1;
    for (const std::string &path : files) {
        SCOPED_TRACE(path);
        FILE_RECORD *record;
        IPTC_LIST *list;
        XMP_RECORD *xmp;
        exif_read_file(nullptr, path.c_str(), nullptr, 0, &record, &list, &xmp, 0);
        // A file without a parsed packet is passed over instead of getting the empty one, which
        // other tests already cover.
        if (xmp_record.context == nullptr)
            continue;
        for (const SAMPLE_EDIT &e : sample_edits) {
            EXIF_ERROR rc = edit(e.edit);
            // 66 is what the set call gives when the tree cannot take the value. Any other code
            // would be a fault of the encoder or the sub-part, and the edits themselves are known
            // to be valid.
            EXPECT_TRUE(rc == 0 || rc == 66) << e.edit << " " << rc;
        }
        ASSERT_EQ(xmp_serialize_block(xmp_record.context, &xmp_record.packet, &xmp_record.packet_size), 0);
        EXPECT_EQ(reparsed(xmp_record.packet, xmp_record.packet_size), nodes_of(xmp_record.context));
    }
}

}  // namespace
