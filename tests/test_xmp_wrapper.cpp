// XMP bridge: string pool, option bits, contexts and iteration, namespaces,
// serialisation and property access over Exempi.
#include "blocks/xmp_wrapper.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <dirent.h>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "blocks/xmp_kept.h"
#include "core/pixlore.h"
#include "support/fixtures.h"

using namespace pixlore;
using fixtures::SettingsGuard;

namespace {

// The slash at the end belongs to each URI: namespaces are matched as exact text, so a shortened
// form would name another namespace.
const char *const NS_DC = "http://purl.org/dc/elements/1.1/";
const char *const NS_EXIF = "http://ns.adobe.com/exif/1.0/";
const char *const NS_TIFF = "http://ns.adobe.com/tiff/1.0/";
const char *const NS_MM = "http://ns.adobe.com/xap/1.0/mm/";

// A packet around the given rdf:Description content and namespace
// declarations.
std::string packet(const std::string &xmlns, const std::string &body)
{
    // The body is pasted in as raw XML. A prefix used in it has to be declared in xmlns or be rdf
    // or x, which the frame declares; otherwise the XML parse fails. The blank after rdf:about=''
    // separates that attribute from the first declaration.
    return "<?xpacket begin='' id='W5M0MpCehiHzreSzNTczkc9d'?>\n"
           "<x:xmpmeta xmlns:x='adobe:ns:meta/'>"
           "<rdf:RDF xmlns:rdf='http://www.w3.org/1999/02/22-rdf-syntax-ns#'>"
           "<rdf:Description rdf:about='' " +
           xmlns + ">" + body +
           "</rdf:Description></rdf:RDF></x:xmpmeta>\n<?xpacket end='w'?>";
}

// The length travels apart from the text, so the NUL bytes inside a UTF-16 packet get through as
// well. The caller owns the result, releases it with xmp_context_delete, and has to check it for
// null when the packet may be refused.
XMP_CONTEXT *parse(const std::string &text)
{
    return xmp_context_create(text.data(), (int)text.size());
}

// Every node of the context as "path=value/options" in the toolkit's order.
std::vector<std::string> walk(XMP_CONTEXT *context)
{
    // Each node is copied into strings of its own, so the result outlives both the iterator and
    // the context, and trees of two contexts can be compared after either is gone. A schema node
    // has an empty path and an empty value and therefore reads "=/8000".
    std::vector<std::string> nodes;
    XMP_ITER *iter = xmp_iter_create(context);
    const char *schema, *path, *value;
    XMPW_OPTIONS options;
    // Sixteen bytes are ample: the slash, at most eight hex digits of a 32-bit value and the
    // terminator make ten.
    char opts[16];
    while (xmp_iter_get_next(iter, &schema, &path, &value, &options)) {
        std::snprintf(opts, sizeof(opts), "/%x", options);
        nodes.push_back(std::string(path) + "=" + value + opts);
    }
    xmp_iter_delete(iter);
    return nodes;
}

// The values of the items of an array, read back by walking the tree.
std::string items(XMP_CONTEXT *context, const std::string &array)
{
    std::string joined;
    for (const std::string &node : walk(context)) {
        // With array "dc:subject" the first test wants "dc:subject[", which passes
        // "dc:subject[1]=k1/0" but not the array's own node "dc:subject=/20". The second drops
        // nodes below an item: in "dc:title[1]/?xml:lang=x-default/2" a slash comes before the
        // equals sign, so it is a qualifier and not an item.
        if (node.compare(0, array.size() + 1, array + "[") != 0 || node.find('/') < node.find('='))
            continue;
        size_t eq = node.find('=');
        if (!joined.empty())
            joined += ",";
        // The value lies between the first equals sign and the last slash. In "dc:subject[1]=k1/0"
        // these are at 13 and 16, so two characters from 14 on are taken, "k1". Searching for the
        // slash from the right keeps a value that contains slashes whole.
        joined += node.substr(eq + 1, node.rfind('/') - eq - 1);
    }
    return joined;
}

// Tests that need a running toolkit use this fixture. Googletest builds a new fixture object for
// each test, so settings_ spans exactly one test body; several bodies change fields of
// exif_settings and do not put them back themselves.
class XmpBridge : public ::testing::Test {
protected:
    // Runs once before the first test of the suite, not once per test. This start is the one that
    // the second xmp_init and the single xmp_term in MalformedPacketIsRefused are counted against.
    static void SetUpTestSuite() { ASSERT_TRUE(xmp_init()); }
    SettingsGuard settings_;
};

// ---------------------------------------------------------------------------
// String pool

TEST(XmpStringPool, AddStopsAtCapacity)
{
    // Two texts of four characters take 5 bytes each with their terminators and fill the 10
    // exactly. After that even the empty text is refused, since it still needs one byte for its
    // terminator.
    STRING_POOL pool;
    ASSERT_TRUE(pool.init(10));
    const char *a = pool.add("abcd");
    const char *b = pool.add("efgh");
    EXPECT_STREQ(a, "abcd");
    EXPECT_STREQ(b, "efgh");
    EXPECT_EQ(pool.remaining(), 0);
    char *cursor = pool.cursor;
    // The comparison is by address: a refused add hands back one shared message text, never null,
    // so a caller can print the result blindly or compare the pointer to detect the failure. The
    // cursor has to stay where it was, or a failed add would eat space.
    EXPECT_EQ(pool.add("x"), XMPW_POOL_FULL);
    EXPECT_STREQ(pool.add(""), "String Pool Full");
    EXPECT_EQ(pool.cursor, cursor);
    EXPECT_STREQ(a, "abcd");
    EXPECT_STREQ(b, "efgh");
}

TEST(XmpStringPool, AddExactlyAtTheEdge)
{
    STRING_POOL pool;
    ASSERT_TRUE(pool.init(5));
    EXPECT_EQ(pool.add_n("abcde", 5), XMPW_POOL_FULL);  // needs 6
    EXPECT_STREQ(pool.add_n("abcde", 4), "abcd");       // needs 5
    EXPECT_EQ(pool.remaining(), 0);
    // By arithmetic alone a length of -1 needs -1 + 1 = 0 bytes and would fit even this full pool,
    // so the refusal has to look at the sign.
    EXPECT_EQ(pool.add_n("a", -1), XMPW_POOL_FULL);
}

TEST(XmpStringPool, AppendExtendsTheLastText)
{
    STRING_POOL pool;
    ASSERT_TRUE(pool.init(100));
    // Measured as a difference: "a" costs 2 bytes with its terminator, and each append writes over
    // the old terminator and so costs only its own characters, 2 + 1 + 1 = 4. The address in p
    // stays good throughout because the text grows in place.
    int before = pool.remaining();
    const char *p = pool.add("a");
    EXPECT_TRUE(pool.append("b"));
    EXPECT_TRUE(pool.append("c"));
    EXPECT_STREQ(p, "abc");
    EXPECT_EQ(before - pool.remaining(), 4);
    // Only the first two characters of the longer text are taken, as the length says.
    EXPECT_TRUE(pool.append_n("defgh", 2));
    EXPECT_STREQ(p, "abcde");
}

TEST(XmpStringPool, AppendOnAnEmptyPoolWritesAtBase)
{
    STRING_POOL pool;
    ASSERT_TRUE(pool.init(8));
    // With nothing added yet there is no terminator to step back over; stepping back anyway would
    // write in front of base. "xy" and its terminator use 3 of the 8 bytes, which leaves 5.
    EXPECT_TRUE(pool.append("xy"));
    EXPECT_STREQ(pool.base, "xy");
    EXPECT_EQ(pool.remaining(), 5);
}

TEST(XmpStringPool, AppendStepsBackOverOneTerminatorOnly)
{
    STRING_POOL pool;
    ASSERT_TRUE(pool.init(20));
    const char *a = pool.add("a");
    const char *empty = pool.add("");
    // The pool now holds 'a', NUL, NUL. The append overwrites just the last NUL, so the empty text
    // becomes "b"; skipping back over both would have turned the first text into "ab" behind its
    // holder's back.
    EXPECT_TRUE(pool.append("b"));
    EXPECT_STREQ(a, "a");  // the text before the empty one is left alone
    EXPECT_STREQ(empty, "b");
}

TEST(XmpStringPool, AppendRefusesWhatDoesNotFit)
{
    STRING_POOL pool;
    ASSERT_TRUE(pool.init(6));
    const char *p = pool.add("abc");  // 4 bytes
    EXPECT_TRUE(pool.append("de"));   // "abcde" fills all 6
    // Refusal is whole: no part of the text is written and the terminator of "abcde" stays in
    // place.
    EXPECT_FALSE(pool.append("f"));
    EXPECT_STREQ(p, "abcde");
    EXPECT_EQ(pool.remaining(), 0);
}

TEST(XmpStringPool, AppendFailsAfterAFailedAdd)
{
    STRING_POOL pool;
    ASSERT_TRUE(pool.init(8));
    const char *p = pool.add("abc");
    // "abc" took 4 of the 8 bytes and "toolong" needs 8, so this add fails with 4 bytes still
    // free. The append below would fit, which shows that it is refused because of the failed add
    // and not for lack of room.
    EXPECT_EQ(pool.add("toolong"), XMPW_POOL_FULL);
    // The caller now holds "String Pool Full"; appending must not extend
    // "abc" in its place.
    EXPECT_FALSE(pool.append("x"));
    EXPECT_STREQ(p, "abc");
    // "de" brings the use from 4 to 7 bytes and the appended "f" to 8, the full size.
    const char *q = pool.add("de");  // a successful add lifts the refusal
    EXPECT_TRUE(pool.append("f"));
    EXPECT_STREQ(q, "def");
}

TEST(XmpStringPool, InitRules)
{
    // A pool without a buffer behaves like a full one: add returns the message, append returns
    // false, and nothing dereferences the null base. A refused init leaves it in that state, which
    // is why init(4) can still succeed afterwards.
    STRING_POOL none;
    EXPECT_EQ(none.base, nullptr);
    EXPECT_EQ(none.remaining(), 0);
    EXPECT_EQ(none.add("a"), XMPW_POOL_FULL);
    EXPECT_FALSE(none.append("a"));
    EXPECT_FALSE(none.init(0));
    EXPECT_FALSE(none.init(-5));
    EXPECT_EQ(none.base, nullptr);
    EXPECT_TRUE(none.init(4));
    // A second init must not replace the buffer, since texts handed out earlier point into it.
    EXPECT_FALSE(none.init(4));  // the first buffer is kept
    EXPECT_EQ(none.size, 4);
}

TEST(XmpStringPool, ContextHelpers)
{
    // Without a context there is no pool to write to, and callers see the same answers as from a
    // full pool, so they need no check of their own.
    EXPECT_EQ(xmpw_pool_add(nullptr, "a", 0), XMPW_POOL_FULL);
    EXPECT_FALSE(xmpw_pool_append(nullptr, "a", 0));
}

TEST(XmpTextHelpers, FindAndSkip)
{
    EXPECT_EQ(xmpw_find_char("a[b]", '['), 1);
    EXPECT_EQ(xmpw_find_char("ab", '['), -1);
    EXPECT_EQ(xmpw_find_char("", 'a'), -1);
    EXPECT_EQ(xmpw_find_char(nullptr, 'a'), -1);
    // The terminator does not count as a character to be found: the answer is -1 and not the
    // length 2.
    EXPECT_EQ(xmpw_find_char("ab", '\0'), -1);
    // The first value runs from 2 to 7 and the second from 9 to 14, the end of the text. Blanks
    // and commas separate; the slash does not, so "28/10" stays one piece. Alternating the two
    // helpers, each fed the other's result, walks the list.
    const char *text = " ,28/10, 56/10";
    EXPECT_EQ(xmpw_skip_separators(text, 0), 2);
    EXPECT_EQ(xmpw_skip_to_separator(text, 2), 7);
    EXPECT_EQ(xmpw_skip_separators(text, 7), 9);
    EXPECT_EQ(xmpw_skip_to_separator(text, 9), 14);
    EXPECT_EQ(xmpw_skip_separators(text, 14), 14);  // never past the end
    EXPECT_EQ(xmpw_skip_separators(" , ", 0), 3);
}

// ---------------------------------------------------------------------------
// Option bits

TEST(XmpOptions, EveryBitMapsBothWays)
{
    // No single shift converts the bits: 0x1 to 0x100 move by 4 places, 0x200 to 0x800 by 7,
    // 0x1000 and 0x2000 by 8, and 0x8000 by 16. The toolkit side is unsigned because its top bit,
    // 0x80000000, does not fit a signed 32-bit integer.
    struct {
        XMPW_OPTIONS bridge;
        uint32_t toolkit;
    } const cases[] = {
        {0x1, 0x10},       {0x2, 0x20},       {0x4, 0x40},         {0x8, 0x80},    {0x10, 0x100},
        {0x20, 0x200},     {0x40, 0x400},     {0x80, 0x800},       {0x100, 0x1000}, {0x200, 0x10000},
        {0x400, 0x20000},  {0x800, 0x40000},  {0x1000, 0x100000},  {0x2000, 0x200000},
        {0x8000, 0x80000000u},
    };
    // The unions gathered in the loop are then converted in one go, which shows that the bits are
    // translated independently and none hides another when several are set.
    XMPW_OPTIONS all = 0;
    uint32_t all_toolkit = 0;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.bridge);
        EXPECT_EQ(xmpw_options_from_toolkit(c.toolkit), c.bridge);
        EXPECT_EQ(xmpw_options_to_toolkit(c.bridge), c.toolkit);
        all |= c.bridge;
        all_toolkit |= c.toolkit;
    }
    EXPECT_EQ(xmpw_options_from_toolkit(all_toolkit), all);
    EXPECT_EQ(xmpw_options_to_toolkit(all), all_toolkit);
    // The bridge's value in between is 0x1e5: these bits all lie in the range that moves by 4
    // places, so nothing is lost on the way there and back.
    EXPECT_EQ(xmpw_options_to_toolkit(xmpw_options_from_toolkit(0x1e50)), 0x1e50u);  // lang-alt item bits
}

TEST(XmpOptions, BitsOutsideTheTableAreDropped)
{
    // Toolkit: value is a URI, insert before/after, 0x80000 and the
    // implementation's reserved bits.
    EXPECT_EQ(xmpw_options_from_toolkit(0x2 | 0x4000 | 0x8000 | 0x80000 | 0x70000000), 0);
    // Bridge bit 0x4000 is the gap in the table above, between 0x2000 and 0x8000. Unknown bits
    // vanish silently, and as the next check shows they do not disturb a known one beside them:
    // 0x20 still becomes 0x200.
    EXPECT_EQ(xmpw_options_to_toolkit(0x4000 | 0x10000 | 0x40000000), 0u);
    EXPECT_EQ(xmpw_options_to_toolkit(0x4000 | 0x20), 0x200u);
}

// ---------------------------------------------------------------------------
// Contexts and iteration

TEST_F(XmpBridge, IteratorYieldsSchemaThenProperty)
{
    XMP_CONTEXT *context = parse(packet("xmlns:tiff='http://ns.adobe.com/tiff/1.0/'", "<tiff:Make>Canon</tiff:Make>"));
    ASSERT_NE(context, nullptr);
    XMP_ITER *iter = xmp_iter_create(context);
    ASSERT_NE(iter, nullptr);
    const char *schema = nullptr, *path = nullptr, *value = nullptr;
    // Started at -1, a value no node here reports, so that a call which forgot to store the
    // options could not pass.
    XMPW_OPTIONS options = -1;
    ASSERT_TRUE(xmp_iter_get_next(iter, &schema, &path, &value, &options));
    EXPECT_STREQ(schema, NS_TIFF);
    EXPECT_STREQ(path, "");
    EXPECT_STREQ(value, "");
    EXPECT_EQ(options, XMPW_SCHEMA_NODE);
    ASSERT_TRUE(xmp_iter_get_next(iter, &schema, &path, &value, &options));
    EXPECT_STREQ(schema, NS_TIFF);
    EXPECT_STREQ(path, "tiff:Make");
    EXPECT_STREQ(value, "Canon");
    EXPECT_EQ(options, 0);
    // The end is reported by the return value alone. The pointers from the last good step are
    // still there, compared here by address, and asking again after the end keeps giving false
    // instead of starting over.
    const char *kept = path;
    EXPECT_FALSE(xmp_iter_get_next(iter, &schema, &path, &value, &options));
    EXPECT_EQ(path, kept);  // outputs untouched at the end
    EXPECT_FALSE(xmp_iter_get_next(iter, &schema, &path, &value, &options));
    xmp_iter_delete(iter);
    xmp_context_delete(context);
}

TEST_F(XmpBridge, IteratorOrderOverArraysStructsAndQualifiers)
{
    XMP_CONTEXT *context = parse(packet(
        "xmlns:dc='http://purl.org/dc/elements/1.1/' xmlns:exif='http://ns.adobe.com/exif/1.0/'",
        "<dc:title><rdf:Alt><rdf:li xml:lang='x-default'>T</rdf:li></rdf:Alt></dc:title>"
        "<dc:subject><rdf:Bag><rdf:li>k1</rdf:li><rdf:li>k2</rdf:li></rdf:Bag></dc:subject>"
        "<exif:Flash rdf:parseType='Resource'><exif:Fired>True</exif:Fired><exif:Mode>2</exif:Mode></exif:Flash>"));
    ASSERT_NE(context, nullptr);
    // Parents come before their children and a schema node opens each namespace. The options add
    // up from the bridge's bits: an alternative of languages is 0x20 + 0x40 + 0x80 + 0x100 =
    // 0x1e0, a plain bag 0x20, a struct 0x10. The item with a language carries 5, and its xml:lang
    // follows it as a node of its own with 2.
    std::vector<std::string> expected = {
        "=/8000",
        "dc:title=/1e0",
        "dc:title[1]=T/5",
        "dc:title[1]/?xml:lang=x-default/2",
        "dc:subject=/20",
        "dc:subject[1]=k1/0",
        "dc:subject[2]=k2/0",
        "=/8000",
        "exif:Flash=/10",
        "exif:Flash/exif:Fired=True/0",
        "exif:Flash/exif:Mode=2/0",
    };
    EXPECT_EQ(walk(context), expected);
    xmp_context_delete(context);
}

TEST_F(XmpBridge, MalformedPacketIsRefused)
{
    // The text breaks off inside a tag, so it is not well-formed XML. The length passed below is
    // one less than sizeof, which leaves out the terminator of the literal.
    static const char bad[] = "<x:xmpmeta xmlns:x='adobe:ns:meta/'><rdf:RDF";
    exif_settings->no_errors = 1;
    testing::internal::CaptureStderr();
    XMP_CONTEXT *context = xmp_context_create(bad, (int)sizeof(bad) - 1);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    EXPECT_EQ(context, nullptr);

    // The same input again with messages allowed: the result is still null, and now one line names
    // the toolkit's error number, its text and the function that caught it.
    exif_settings->no_errors = 0;
    testing::internal::CaptureStderr();
    context = xmp_context_create(bad, (int)sizeof(bad) - 1);
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "Error: Caught XMP_Error 201 : XML parsing failure in xmp_context_create()\n");
    EXPECT_EQ(context, nullptr);

    // A second start and one stop leave the toolkit running, silently.
    testing::internal::CaptureStderr();
    // Starts are counted: the fixture made the first, this is the second, and one stop leaves one
    // open. The parse below proves that the toolkit still works.
    EXPECT_TRUE(xmp_init());
    xmp_term();
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    static const char good[] = "";
    // A length of 0 is not an error; it gives a context with an empty tree, which the later tests
    // use as their blank start. A null pointer or a negative length, by contrast, gives null.
    context = xmp_context_create(good, 0);
    EXPECT_NE(context, nullptr);
    xmp_context_delete(context);

    // Arguments the toolkit never sees.
    EXPECT_EQ(xmp_context_create(nullptr, 10), nullptr);
    EXPECT_EQ(xmp_context_create(bad, -1), nullptr);
}

TEST_F(XmpBridge, IteratorOutlivingItsContextIsInert)
{
    XMP_CONTEXT *context = parse(packet("xmlns:tiff='http://ns.adobe.com/tiff/1.0/'", "<tiff:Make>Canon</tiff:Make>"));
    ASSERT_NE(context, nullptr);
    XMP_ITER *first = xmp_iter_create(context);
    // Two iterators hang on one context, and the second is deleted while the first is in use. The
    // context has to forget the deleted one, because deleting the context reaches out to the
    // iterators still alive and clears their context pointer.
    XMP_ITER *second = xmp_iter_create(context);
    const char *schema = nullptr, *path = nullptr, *value = nullptr;
    XMPW_OPTIONS options = 0;
    ASSERT_TRUE(xmp_iter_get_next(first, &schema, &path, &value, &options));
    xmp_iter_delete(second);
    xmp_context_delete(context);
    // A cleared pointer is what makes the leftover iterator harmless: stepping it reports the end
    // and a prefix lookup gives null. It still belongs to the caller, who has to delete it after
    // the context has gone.
    EXPECT_EQ(first->context, nullptr);
    EXPECT_FALSE(xmp_iter_get_next(first, &schema, &path, &value, &options));
    EXPECT_EQ(xmpw_get_ns_prefix(first, NS_TIFF), nullptr);
    xmp_iter_delete(first);
    // Both delete functions take null, so clean-up code can call them without testing, and
    // creating an iterator from null gives null.
    xmp_iter_delete(nullptr);
    xmp_context_delete(nullptr);
    EXPECT_EQ(xmp_iter_create(nullptr), nullptr);
}

TEST_F(XmpBridge, TraceDumpsTheTree)
{
    exif_settings->trace = 1;
    // The dump is written while the context is created, so capturing has to begin before the
    // parse. It ends before the assertion on the context, because a failing ASSERT leaves the
    // function and would leave standard output redirected.
    testing::internal::CaptureStdout();
    XMP_CONTEXT *context = parse(packet("xmlns:dc='http://purl.org/dc/elements/1.1/'",
                                        "<dc:subject><rdf:Bag><rdf:li>k1</rdf:li></rdf:Bag></dc:subject>"));
    std::string out = testing::internal::GetCapturedStdout();
    ASSERT_NE(context, nullptr);
    // The dump shows the toolkit's own option values: dc:subject has 0x200 here and 0x20 in a
    // walk, the schema 0x80000000 and 0x8000. The item, whose options are 0, gets no bracketed
    // value.
    EXPECT_EQ(out,
              "Dumping XMP object\n"
              "\n   http://purl.org/dc/elements/1.1/  dc:  (0x80000000 : schema)\n"
              "      dc:subject = \"\"  (0x200)\n"
              "         dc:subject[1] = \"k1\"\n");
    xmp_context_delete(context);
}

TEST(XmpDumpCallback, WritesOrReportsErrno)
{
    FILE *out = std::tmpfile();
    ASSERT_NE(out, nullptr);
    // Zero means success to the toolkit's dump function. The file position shows that exactly the
    // three bytes asked for were written.
    EXPECT_EQ(xmpw_dump_callback(out, "abc", 3), 0);
    EXPECT_EQ(std::ftell(out), 3);
    std::fclose(out);
    // A stream opened for reading refuses writes, which provokes the error without needing a full
    // disk. The callback has to return something other than 0 so that the failure is passed on.
    FILE *in = std::fopen("/dev/null", "r");
    ASSERT_NE(in, nullptr);
    EXPECT_NE(xmpw_dump_callback(in, "abc", 3), 0);
    std::fclose(in);
}

// ---------------------------------------------------------------------------
// Namespaces

TEST_F(XmpBridge, NamespaceLookups)
{
    XMP_CONTEXT *context = parse(packet("xmlns:tiff='http://ns.adobe.com/tiff/1.0/'", "<tiff:Make>Canon</tiff:Make>"));
    ASSERT_NE(context, nullptr);
    XMP_ITER *iter = xmp_iter_create(context);
    // The packet declares only tiff, yet exif is found: the lookup asks the toolkit's registry of
    // namespaces and not the packet. The prefix comes with its colon.
    const char *prefix = xmpw_get_ns_prefix(iter, NS_EXIF);
    EXPECT_STREQ(prefix, "exif:");
    // Three outcomes to keep apart: a known name gives its text, an unknown one an empty text, and
    // a missing context gives null. The empty text lets callers print or join the result without a
    // test for null.
    const char *unknown = xmpw_get_ns_prefix(iter, "http://example.com/nowhere/");
    ASSERT_NE(unknown, nullptr);
    EXPECT_STREQ(unknown, "");
    EXPECT_STREQ(prefix, "exif:");  // pooled copies stay
    EXPECT_STREQ(xmpw_get_ns_name(context, "dc:"), NS_DC);
    // The colon after the prefix may be left out; both spellings find the same URI.
    EXPECT_STREQ(xmpw_get_ns_name(context, "dc"), NS_DC);
    const char *none = xmpw_get_ns_name(context, "zzqx:");
    ASSERT_NE(none, nullptr);
    EXPECT_STREQ(none, "");
    EXPECT_EQ(xmpw_get_ns_name(nullptr, "dc:"), nullptr);
    xmp_iter_delete(iter);
    xmp_context_delete(context);
}

// ---------------------------------------------------------------------------
// Serialisation

TEST_F(XmpBridge, SerialiseAtTheProbedMinimumLength)
{
    XMP_CONTEXT *context = parse(packet("xmlns:tiff='http://ns.adobe.com/tiff/1.0/'", "<tiff:Make>Canon</tiff:Make>"));
    ASSERT_NE(context, nullptr);
    std::vector<char> buffer(20000, 'Q');
    ASSERT_EQ(xmpw_serialize(context, buffer.data(), (int)buffer.size()), XMPW_SERIAL_OK);
    // The buffer size sets the length of the packet: the text is padded until it and its
    // terminator fill all 20000 bytes, so 19999 characters are expected.
    EXPECT_EQ(std::strlen(buffer.data()), buffer.size() - 1);  // padded to the full length

    // Smallest buffer that takes the packet: the toolkit's layout decides.
    int low = 1, high = (int)buffer.size();
    // Bisection for the smallest size that succeeds. The answer stays within low to high: high has
    // succeeded, or is the starting size that did so above, and everything below low has failed.
    // It relies on every larger size working once one works. Since mid is always below high, the
    // range shrinks at each turn and the loop ends.
    while (low < high) {
        int mid = low + (high - low) / 2;
        if (xmpw_serialize(context, buffer.data(), mid) == XMPW_SERIAL_OK)
            high = mid;
        else
            low = mid + 1;
    }
    int fits = low;  // the packet's shortest length + 1
    // Guards the search itself: if tiny sizes were wrongly accepted, fits would come out near 1
    // and the offsets below would make no sense.
    ASSERT_GT(fits, 100);

    // The search wrote into this buffer many times, so it is filled afresh. A 'Q' still standing
    // at index fits, the first byte outside the size given, shows that nothing was written past
    // the end.
    std::fill(buffer.begin(), buffer.end(), 'Q');
    ASSERT_EQ(xmpw_serialize(context, buffer.data(), fits), XMPW_SERIAL_OK);
    std::string text(buffer.data());
    EXPECT_EQ((int)text.size(), fits - 1);
    EXPECT_EQ(text.compare(0, 16, "<?xpacket begin="), 0);
    EXPECT_NE(text.find("<tiff:Make>Canon</tiff:Make>"), std::string::npos);
    EXPECT_EQ(text.substr(text.size() - 19), "<?xpacket end=\"w\"?>");
    EXPECT_EQ(buffer[fits], 'Q');

    std::fill(buffer.begin(), buffer.end(), 'Q');
    // One byte less than the minimum is refused before anything is written, so a caller never
    // finds half a packet in its buffer. With sizes 1 and 0 not even a terminator is stored.
    EXPECT_EQ(xmpw_serialize(context, buffer.data(), fits - 1), XMPW_SERIAL_TOO_SMALL);
    EXPECT_EQ(std::string(buffer.data(), 200), std::string(200, 'Q'));  // untouched
    EXPECT_EQ(xmpw_serialize(context, buffer.data(), 1), XMPW_SERIAL_TOO_SMALL);
    EXPECT_EQ(xmpw_serialize(context, buffer.data(), 0), XMPW_SERIAL_TOO_SMALL);
    EXPECT_EQ(buffer[0], 'Q');
    // Null arguments give a result different from TOO_SMALL. That matters to callers that enlarge
    // the buffer and try again for as long as they see TOO_SMALL: with the same code for both they
    // would never stop.
    EXPECT_EQ(xmpw_serialize(nullptr, buffer.data(), 5000), XMPW_SERIAL_FAILED);
    EXPECT_EQ(xmpw_serialize(context, nullptr, 5000), XMPW_SERIAL_FAILED);

    // The serialised packet parses back to the same tree.
    std::string again(buffer.size(), '\0');
    // A size of 4000 yields 3999 characters and a terminator, and exactly those 3999 are parsed
    // again. The padding lies inside the packet and adds no nodes to the tree.
    ASSERT_EQ(xmpw_serialize(context, &again[0], 4000), XMPW_SERIAL_OK);
    XMP_CONTEXT *copy = xmp_context_create(again.data(), 3999);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(walk(copy), walk(context));
    xmp_context_delete(copy);
    xmp_context_delete(context);
}

// ---------------------------------------------------------------------------
// Names the toolkit would reword

// The whole packet the context serialises to, at the shortest length.
std::string serialised(XMP_CONTEXT *context)
{
    std::vector<char> out(2048);
    int result;
    // Grows in steps of 2048 until the packet fits. A failure of another kind also ends the loop
    // and is reported by the check below. As the serialiser pads to the buffer, the text is 2047
    // characters long when the first try succeeds; tests therefore search in it and do not compare
    // it whole.
    while ((result = xmpw_serialize(context, out.data(), (int)out.size())) == XMPW_SERIAL_TOO_SMALL)
        out.resize(out.size() + 2048);
    EXPECT_EQ(result, XMPW_SERIAL_OK);
    return std::string(out.data());
}

// The same packet in UTF-16 (big-endian when big, else little-endian).
std::string utf16(const std::string &ascii, bool big)
{
    std::string out;
    for (char c : ascii) {
        out += big ? '\0' : c;
        out += big ? c : '\0';
    }
    return out;
}

// The toolkit's parser moves aliases onto the properties they stand for
// (dropping one whose target is there with another value) and a "uuid:"
// rdf:about into xmpMM:InstanceID; through the bridge every packet keeps
// them as written, in the tree, the walk and the packet written back.
TEST_F(XmpBridge, AliasesAndAboutStayAsWritten)
{
    const std::string exif_xmp = "xmlns:exif='http://ns.adobe.com/exif/1.0/' xmlns:xmp='http://ns.adobe.com/xap/1.0/'";
    // Written out in full because packet() puts rdf:about='' in the description, while this case
    // needs the attribute without its prefix and with a "uuid:" value. It also carries an alias as
    // an attribute and an ordinary element beside it.
    const std::string about = "<?xpacket begin='' id='W5M0MpCehiHzreSzNTczkc9d'?>\n"
                              "<x:xmpmeta xmlns:x='adobe:ns:meta/'>"
                              "<rdf:RDF xmlns:rdf='http://www.w3.org/1999/02/22-rdf-syntax-ns#'>"
                              "<rdf:Description about='uuid:1234' xmlns:tiff='http://ns.adobe.com/tiff/1.0/'"
                              " tiff:Software='Tool'><tiff:Make>C</tiff:Make></rdf:Description>"
                              "</rdf:RDF></x:xmpmeta>\n<?xpacket end='w'?>";
    // The rows differ in where an alias can stand: as element or attribute, with a foreign or no
    // prefix, empty, and inside a struct. Prefixes come back as the registered ones, so
    // e:DateTimeDigitized reads exif:DateTimeDigitized. The last row has the internal suffix in
    // its value, where it must survive: taking the marks off may touch names but not text.
    struct {
        const char *what;
        std::string packet;
        std::vector<std::string> nodes;  // the walk, schema nodes left out
        std::vector<std::string> shown;  // texts of the packet written back
    } const cases[] = {
        {"an alias beside its target, with another value",
         packet(exif_xmp, "<exif:DateTimeDigitized>2008-05-04T16:47:24+09:00</exif:DateTimeDigitized>"
                          "<xmp:CreateDate>2008-05-04T16:47:25+09:00</xmp:CreateDate>"),
         {"exif:DateTimeDigitized=2008-05-04T16:47:24+09:00/0", "xmp:CreateDate=2008-05-04T16:47:25+09:00/0"},
         {"<exif:DateTimeDigitized>2008-05-04T16:47:24+09:00</exif:DateTimeDigitized>",
          "<xmp:CreateDate>2008-05-04T16:47:25+09:00</xmp:CreateDate>"}},
        {"an alias alone, under a prefix of its own, and an empty one",
         packet("xmlns:e='http://ns.adobe.com/exif/1.0/' xmlns:t='http://ns.adobe.com/tiff/1.0/'",
                "<e:DateTimeDigitized>2001</e:DateTimeDigitized><t:Artist/>"),
         {"exif:DateTimeDigitized=2001/0", "tiff:Artist=/0"},
         {"<exif:DateTimeDigitized>2001</exif:DateTimeDigitized>", "<tiff:Artist/>"}},
        {"an alias as an attribute, a uuid about without its prefix",
         about,
         {"tiff:Software=Tool/0", "tiff:Make=C/0"},
         {"rdf:about=\"uuid:1234\"", "<tiff:Software>Tool</tiff:Software>"}},
        {"the same in UTF-16",
         utf16(about, true),
         {"tiff:Software=Tool/0", "tiff:Make=C/0"},
         {"rdf:about=\"uuid:1234\"", "<tiff:Software>Tool</tiff:Software>"}},
        {"an alias in the default namespace, a struct field of an alias's name",
         packet("xmlns:exif='http://ns.adobe.com/exif/1.0/' xmlns:tiff='http://ns.adobe.com/tiff/1.0/'",
                "<Artist xmlns='http://ns.adobe.com/tiff/1.0/'>A</Artist>"
                "<exif:Flash rdf:parseType='Resource'><tiff:Artist>B</tiff:Artist></exif:Flash>"),
         {"tiff:Artist=A/0", "exif:Flash=/10", "exif:Flash/tiff:Artist=B/0"},
         {"<tiff:Artist>A</tiff:Artist>", "<tiff:Artist>B</tiff:Artist>"}},
        {"a text that looks like the suffix",
         packet("xmlns:tiff='http://ns.adobe.com/tiff/1.0/'",
                std::string("<tiff:Artist>x") + XMPW_KEPT_SUFFIX + "&lt;tiff:Make" + XMPW_KEPT_SUFFIX +
                    "&gt;</tiff:Artist>"),
         {std::string("tiff:Artist=x") + XMPW_KEPT_SUFFIX + "<tiff:Make" + XMPW_KEPT_SUFFIX + ">/0"},
         {std::string("<tiff:Artist>x") + XMPW_KEPT_SUFFIX + "&lt;tiff:Make" + XMPW_KEPT_SUFFIX +
          "&gt;</tiff:Artist>"}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        XMP_CONTEXT *context = parse(c.packet);
        ASSERT_NE(context, nullptr);
        std::vector<std::string> nodes;
        // A schema node ends in "/8000" and is left out, as its last five characters show;
        // "tiff:Artist=/0" ends in "st=/0" and stays. Every string from walk() here is longer than
        // five characters, which the subtraction needs, since size() is unsigned.
        for (const std::string &node : walk(context))
            if (node.back() != '0' || node.compare(node.size() - 5, 5, "/8000") != 0)
                nodes.push_back(node);
        EXPECT_EQ(nodes, c.nodes);
        std::string text = serialised(context);
        for (const std::string &shown : c.shown)
            EXPECT_NE(text.find(shown), std::string::npos) << shown << "\n" << text;
        // An InstanceID would mean that the toolkit had taken over the uuid from rdf:about; the
        // mark that prevents this has to be gone again from the text written out.
        EXPECT_EQ(text.find("InstanceID"), std::string::npos) << text;
        EXPECT_EQ(text.find(std::string(XMPW_KEPT_ABOUT)), std::string::npos) << text;
        // Reading the written packet again must give the same nodes, so keeping the names works
        // just as well on the bridge's own output and does not drift with repeated saving.
        XMP_CONTEXT *again = parse(text);
        ASSERT_NE(again, nullptr);
        EXPECT_EQ(walk(again), walk(context));
        xmp_context_delete(again);
        xmp_context_delete(context);
    }
}

// The toolkit rewrites some properties as it reads a packet and as it
// writes one: it dates a GPS time from exif:DateTimeOriginal, moves
// xmpDM:copyright into dc:rights, gives the one item beside x-default of
// an alternative the default's text, and (for an edit) gives dc: arrays and
// exif:UserComment their schemas' forms. Through the bridge the values stay
// as written, and so do the forms of what an edit does not name.
TEST_F(XmpBridge, ToolkitRewritesAreUndone)
{
    const std::string ns = "xmlns:exif='http://ns.adobe.com/exif/1.0/' xmlns:dc='http://purl.org/dc/elements/1.1/'"
                           " xmlns:xmpDM='http://ns.adobe.com/xmp/1.0/DynamicMedia/' xmlns:my='http://example.com/my/'";
    // The default item stands second and its language is spelled with capitals, so the code has to
    // recognise it without relying on place or case. The expected walk has it first: "By default"
    // is item 1 and "In English" item 2.
    const std::string two = "<rdf:Alt><rdf:li xml:lang='en-US'>In English</rdf:li>"
                            "<rdf:li xml:lang='X-Default'>By default</rdf:li></rdf:Alt>";
    // The last rows read one input in three ways. A simple dc:subject becomes an array with one
    // item when merely listed, stays simple when an edit reads the packet, and becomes an array
    // again when that edit names dc:subject itself; dc:description, which the edit does not name,
    // stays simple beside it.
    struct {
        const char *what;
        std::string body;
        bool forms;          // an edit's read (xmpw_keep_forms)
        const char *edited;  // a dc: property the edit names, or null
        std::vector<std::string> shown;   // texts of the packet written back
        std::vector<std::string> walked;  // nodes of the walk, at their place
    } const cases[] = {
        {"a GPS time without its date",
         "<exif:GPSTimeStamp>14:58:24Z</exif:GPSTimeStamp><exif:DateTimeOriginal>2002-07-13T15:58:28</exif:DateTimeOriginal>",
         false, nullptr, {"<exif:GPSTimeStamp>14:58:24Z</exif:GPSTimeStamp>"}, {"exif:GPSTimeStamp=14:58:24Z/0"}},
        {"the audio copyright beside dc:rights",
         "<xmpDM:copyright>Audio</xmpDM:copyright><dc:rights><rdf:Alt><rdf:li xml:lang='x-default'>Rights</rdf:li>"
         "</rdf:Alt></dc:rights>",
         false, nullptr, {"<xmpDM:copyright>Audio</xmpDM:copyright>", ">Rights</rdf:li>"}, {"xmpDM:copyright=Audio/0"}},
        {"two items, one of them x-default, in a struct too",
         "<my:a>" + two + "</my:a><my:s rdf:parseType='Resource'><my:b>" + two + "</my:b></my:s>",
         false, nullptr, {">In English</rdf:li>", ">By default</rdf:li>"},
         {"my:a[1]=By default/5", "my:a[2]=In English/5", "my:s/my:b[2]=In English/5"}},
        {"simple values of dc: arrays, an edit's read",
         "<dc:subject>one</dc:subject><dc:description>Plain</dc:description><exif:UserComment>C</exif:UserComment>",
         true, nullptr,
         {"<dc:subject>one</dc:subject>", "<dc:description>Plain</dc:description>", "<exif:UserComment>C</exif:UserComment>"},
         {"dc:subject=one/0"}},
        {"the same, the edit naming dc:subject",
         "<dc:subject>one</dc:subject><dc:description>Plain</dc:description>", true, "subject",
         {"<rdf:li>one</rdf:li>", "<dc:description>Plain</dc:description>"}, {"dc:subject[1]=one/0"}},
        {"the same, a listing's read",
         "<dc:subject>one</dc:subject>", false, nullptr, {"<rdf:li>one</rdf:li>"}, {"dc:subject[1]=one/0"}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        // Both calls set state that the next parse looks at, so they have to come before it. The
        // switch is turned off directly after the parse and ahead of the assertion, which may
        // leave the function and would otherwise carry the edit's setting into later tests.
        xmpw_keep_forms(c.forms);
        if (c.edited != nullptr)
            xmpw_edits_property(NS_DC, c.edited);
        XMP_CONTEXT *context = parse(packet(ns, c.body));
        xmpw_keep_forms(false);
        ASSERT_NE(context, nullptr);
        const std::vector<std::string> nodes = walk(context);
        // Nodes are looked up by their complete text, index and options included, so a right value
        // at the wrong place in the array fails as well.
        for (const std::string &node : c.walked)
            EXPECT_NE(std::find(nodes.begin(), nodes.end(), node), nodes.end()) << node << "\n" << testing::PrintToString(nodes);
        // The item inserted to steer the toolkit carries a language of its own; it must show
        // neither in the walk nor in the packet written out below.
        for (const std::string &node : nodes)
            EXPECT_EQ(node.find(XMPW_KEPT_ITEM_LANG), std::string::npos) << node;
        const std::string text = serialised(context);
        for (const std::string &shown : c.shown)
            EXPECT_NE(text.find(shown), std::string::npos) << shown << "\n" << text;
        EXPECT_EQ(text.find(XMPW_KEPT_ITEM_LANG), std::string::npos) << text;
        EXPECT_EQ(text.find(XMPW_KEPT_SUFFIX), std::string::npos) << text;
        xmp_context_delete(context);
    }
}

// Kept names are longer inside the toolkit than in the packet: the packet
// still comes out at exactly the length asked for, down to the shortest.
TEST_F(XmpBridge, KeptNamesSerialiseAtTheLengthAsked)
{
    XMP_CONTEXT *context = parse(packet("xmlns:tiff='http://ns.adobe.com/tiff/1.0/'",
                                        "<tiff:Artist>A</tiff:Artist><tiff:DateTime>2001</tiff:DateTime>"));
    ASSERT_NE(context, nullptr);
    // The upper bound is not tried beforehand here. Were no size up to it accepted, the search
    // would end at 20000 and the first serialisation below would fail.
    int low = 1, high = 20000;  // the smallest buffer that takes the packet
    std::vector<char> probe((size_t)high);
    while (low < high) {
        int mid = low + (high - low) / 2;
        if (xmpw_serialize(context, probe.data(), mid) == XMPW_SERIAL_OK)
            high = mid;
        else
            low = mid + 1;
    }
    const int fits = low;
    ASSERT_GT(fits, 100);
    // Taking marks off makes the text shorter after the toolkit has laid it out, and the padding
    // has to make up for that. The sizes try no slack, a single byte of it, and plenty. Each
    // buffer has one extra byte, whose 'Q' reveals a write past the size given.
    for (int size : {fits, fits + 1, fits + 3000}) {
        SCOPED_TRACE(size);
        std::vector<char> buffer((size_t)size + 1, 'Q');
        ASSERT_EQ(xmpw_serialize(context, buffer.data(), size), XMPW_SERIAL_OK);
        EXPECT_EQ(std::strlen(buffer.data()), (size_t)size - 1);
        EXPECT_EQ(buffer[(size_t)size], 'Q');
        std::string text(buffer.data());
        EXPECT_NE(text.find("<tiff:Artist>A</tiff:Artist>"), std::string::npos) << text;
        EXPECT_EQ(text.substr(text.size() - 19), "<?xpacket end=\"w\"?>");
    }
    std::vector<char> buffer((size_t)fits, 'Q');
    EXPECT_EQ(xmpw_serialize(context, buffer.data(), fits - 1), XMPW_SERIAL_TOO_SMALL);
    EXPECT_EQ(buffer[0], 'Q');

    // Edits through the bridge reach the kept names, not the toolkit's
    // targets; a name set anew is kept as well.
    EXPECT_TRUE(xmpw_set_property(context, NS_TIFF, "Artist", "B"));
    EXPECT_TRUE(xmpw_set_property(context, NS_EXIF, "DateTimeDigitized", "2002"));
    EXPECT_TRUE(xmpw_delete_property(context, NS_TIFF, "DateTime"));
    const std::string text = serialised(context);
    EXPECT_NE(text.find("<tiff:Artist>B</tiff:Artist>"), std::string::npos) << text;
    EXPECT_NE(text.find("<exif:DateTimeDigitized>2002</exif:DateTimeDigitized>"), std::string::npos) << text;
    EXPECT_EQ(text.find("DateTime<"), std::string::npos) << text;
    // Had the new date been folded onto its target, the packet would hold a property with the xmp
    // prefix.
    EXPECT_EQ(text.find("xmp:"), std::string::npos) << text;
    xmp_context_delete(context);
}

// Every cut of a packet (an unclosed tag, a quote without its end, a
// comment or CDATA section left open) is scanned without reading past its
// end, and the scan only ever adds the marks: taking them off gives the
// packet back.
TEST(XmpKept, EveryCutOfAPacketOnlyGainsMarks)
{
    // Packs the traps into one packet: an alias name in a comment and in a CDATA section, where it
    // is only text, a '>' inside a quoted attribute, an empty element, and an alternative with
    // exactly two items.
    const std::string text =
        "<?xpacket begin='' id='W5M0MpCehiHzreSzNTczkc9d'?><!-- <tiff:Artist> --><x:xmpmeta xmlns:x='adobe:ns:meta/'>"
        "<rdf:RDF xmlns:rdf='http://www.w3.org/1999/02/22-rdf-syntax-ns#'><rdf:Description rdf:about=\"uuid:9\" "
        "xmlns:tiff='http://ns.adobe.com/tiff/1.0/' tiff:Software='a>b'><tiff:Artist>x<![CDATA[</tiff:Artist>]]>"
        "</tiff:Artist><tiff:DateTime/><tiff:Model><rdf:Alt><rdf:li xml:lang='x-default'>a</rdf:li><rdf:li>b</rdf:li>"
        "</rdf:Alt></tiff:Model></rdf:Description></rdf:RDF></x:xmpmeta><?xpacket end='w'?>";
    const std::string item = std::string("<rdf:li xml:lang=\"") + XMPW_KEPT_ITEM_LANG + "\">kept</rdf:li>";
    // The bound is inclusive, so the last round scans the packet whole; the first scans nothing at
    // all, where the empty vector may hand over a null pointer with length 0.
    for (size_t n = 0; n <= text.size(); n++) {
        SCOPED_TRACE(n);
        const std::vector<char> cut(text.begin(), text.begin() + (long)n);  // no terminator to lean on
        std::string out;
        int changes = xmpw_keep_names(cut.data(), cut.size(), &out);
        // Zero means that nothing had to be marked, and the output is then not looked at.
        if (changes == 0)
            continue;
        // Each search starts again from the beginning after an erase, because the text has moved
        // up. What remains must equal the input cut at n, byte for byte: the scan may insert but
        // not reorder, drop or rewrite.
        for (const std::string &mark : {std::string(XMPW_KEPT_SUFFIX), std::string(XMPW_KEPT_ABOUT), item})
            for (size_t at = out.find(mark); at != std::string::npos; at = out.find(mark))
                out.erase(at, mark.size());
        EXPECT_EQ(out, text.substr(0, n));
    }
    std::string out;
    int items = 0;
    // The total adds up as 1 for about, 1 for Software, 2 for the opening and closing Artist tags,
    // 1 for the empty DateTime element and 1 for the added item. The Artist in the comment and the
    // one in the CDATA section are not counted.
    EXPECT_EQ(xmpw_keep_names(text.data(), text.size(), &out, &items), 6);  // about, Software, Artist twice, DateTime
    EXPECT_EQ(items, 1);                                                       // and an item of the alternative
    // Two items of one text, or three, are left to the toolkit.
    const std::string same = "<rdf:Alt><rdf:li xml:lang='x-default'>a</rdf:li><rdf:li xml:lang='en'>a</rdf:li></rdf:Alt>";
    const std::string three = "<rdf:Alt><rdf:li xml:lang='x-default'>a</rdf:li><rdf:li xml:lang='en'>b</rdf:li>"
                              "<rdf:li xml:lang='de'>c</rdf:li></rdf:Alt>";
    for (const std::string &alt : {same, three}) {
        const std::string p = packet("xmlns:my='http://example.com/my/'", "<my:a>" + alt + "</my:a>");
        EXPECT_EQ(xmpw_keep_names(p.data(), p.size(), &out, &items), 0) << alt;
    }
}

// Every alias the table names is one the toolkit folds; so a name missing
// from it would be folded, and one wrongly in it would only be kept.
TEST(XmpKept, TableHoldsTheToolkitsAliases)
{
    // This test does not use the fixture, so it makes a start of its own and also works when run
    // alone.
    ASSERT_TRUE(xmp_init());
    struct {
        const char *ns, *name;
        bool alias;
    } const cases[] = {
        {"http://ns.adobe.com/tiff/1.0/", "Artist", true},
        {"http://ns.adobe.com/tiff/1.0/", "Make", false},
        {"http://ns.adobe.com/exif/1.0/", "DateTimeDigitized", true},
        {"http://ns.adobe.com/exif/1.0/", "DateTimeOriginal", false},
        {"http://ns.adobe.com/photoshop/1.0/", "Caption", true},
        {"http://ns.adobe.com/photoshop/1.0/", "City", false},
        {"http://ns.adobe.com/xap/1.0/", "Keywords", true},
        {"http://ns.adobe.com/xap/1.0/rights/", "Copyright", true},
        {"http://ns.adobe.com/pdf/1.3/", "Producer", false},
        {"http://ns.adobe.com/png/1.0/", "CreationTime", true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(xmpw_is_toolkit_alias(c.ns, c.name, std::strlen(c.name)), c.alias);
        // Marked or not, the name reaches the toolkit as the table says.
        int kept = 0;
        // The out parameter tells whether a mark was put on. For Make the path is the name itself
        // and kept is 0; for Artist it is 1 and the path is longer, and stripping leads back to
        // the plain name in both cases.
        std::string path = xmpw_toolkit_path(c.ns, c.name, &kept);
        EXPECT_EQ(kept, c.alias ? 1 : 0);
        std::string back = path;
        xmpw_strip_kept(&back);
        EXPECT_EQ(back, c.name);
    }
    // Only the first step of a path can be an alias, and the mark goes right behind its name,
    // ahead of the index: tiff:Artist gets it while [2] and /x:y follow unchanged. The count may
    // be left out by passing null.
    EXPECT_EQ(xmpw_toolkit_path("http://ns.adobe.com/tiff/1.0/", "tiff:Artist[2]/x:y", nullptr),
              std::string("tiff:Artist") + XMPW_KEPT_SUFFIX + "[2]/x:y");
}

// ---------------------------------------------------------------------------
// Property access

TEST_F(XmpBridge, ArrayIndexMapping)
{
    // Items count from 1. Starting from a,b: 0 puts the new text in front, -1 puts it at the end,
    // and a positive index replaces that item, so 2 gives a,x. The bag is parsed anew for each
    // row, so no row builds on another.
    struct {
        int index;
        const char *expected;
    } const cases[] = {
        {0, "x,a,b"},
        {-1, "a,b,x"},
        {1, "x,b"},
        {2, "a,x"},
    };
    std::string bag = packet("xmlns:dc='http://purl.org/dc/elements/1.1/'",
                             "<dc:subject><rdf:Bag><rdf:li>a</rdf:li><rdf:li>b</rdf:li></rdf:Bag></dc:subject>");
    for (const auto &c : cases) {
        SCOPED_TRACE(c.index);
        XMP_CONTEXT *context = parse(bag);
        ASSERT_NE(context, nullptr);
        EXPECT_TRUE(xmpw_set_array_item(context, NS_DC, "subject", c.index, "x"));
        EXPECT_EQ(items(context, "dc:subject"), c.expected);
        xmp_context_delete(context);
    }
    XMP_CONTEXT *context = parse(bag);
    // With two items, 3 would still be taken as the next free place, but 4 would leave a gap. An
    // index below -1 has no meaning, and a missing array is not created by adding to it. None of
    // the refused calls changes the bag.
    EXPECT_FALSE(xmpw_set_array_item(context, NS_DC, "subject", 4, "x"));  // past the end
    EXPECT_FALSE(xmpw_set_array_item(context, NS_DC, "subject", -2, "x"));
    EXPECT_FALSE(xmpw_set_array_item(context, NS_DC, "nosuch", -1, "x"));
    EXPECT_EQ(items(context, "dc:subject"), "a,b");
    // The toolkit takes the index one past the last item as an append.
    EXPECT_TRUE(xmpw_set_array_item(context, NS_DC, "subject", 3, "c"));
    EXPECT_EQ(items(context, "dc:subject"), "a,b,c");
    // Takes the third item away again, so that the checks below start from a,b.
    EXPECT_TRUE(xmpw_delete_array_item(context, NS_DC, "subject", 3));

    EXPECT_TRUE(xmpw_array_item_exists(context, NS_DC, "subject", 1));
    EXPECT_TRUE(xmpw_array_item_exists(context, NS_DC, "subject", 2));
    // For a lookup -1 stands for the last item, while 0, which means "in front" when setting,
    // names no item at all.
    EXPECT_TRUE(xmpw_array_item_exists(context, NS_DC, "subject", -1));
    EXPECT_FALSE(xmpw_array_item_exists(context, NS_DC, "subject", 3));
    EXPECT_FALSE(xmpw_array_item_exists(context, NS_DC, "subject", 0));

    // The items behind a deleted one move up, so b is now item 1. Deleting the last one too leaves
    // no items, and index 0 is refused for deletion as it is for a lookup.
    EXPECT_TRUE(xmpw_delete_array_item(context, NS_DC, "subject", 1));
    EXPECT_EQ(items(context, "dc:subject"), "b");
    EXPECT_TRUE(xmpw_delete_array_item(context, NS_DC, "subject", -1));
    EXPECT_EQ(items(context, "dc:subject"), "");
    EXPECT_FALSE(xmpw_delete_array_item(context, NS_DC, "subject", 0));
    xmp_context_delete(context);
}

TEST_F(XmpBridge, EmptyContainersTakeTheirForm)
{
    // The forms build on one another: each row keeps the flags of the one before and adds a
    // further one, giving 0x20, 0x60, 0xe0 and 0x1e0, which are the digits expected behind the
    // slash.
    struct {
        XMPW_OPTIONS options;
        const char *name;
        const char *node;
    } const cases[] = {
        {XMPW_IS_ARRAY, "subject", "dc:subject=/20"},
        {XMPW_IS_ARRAY | XMPW_ARRAY_ORDERED, "creator", "dc:creator=/60"},
        {XMPW_IS_ARRAY | XMPW_ARRAY_ORDERED | XMPW_ARRAY_ALT, "type", "dc:type=/e0"},
        {XMPW_IS_ARRAY | XMPW_ARRAY_ORDERED | XMPW_ARRAY_ALT | XMPW_ARRAY_ALTTEXT, "title", "dc:title=/1e0"},
    };
    static const char empty[] = "";
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        XMP_CONTEXT *context = xmp_context_create(empty, 0);
        ASSERT_NE(context, nullptr);
        EXPECT_TRUE(xmpw_set_node_options(context, NS_DC, c.name, c.options));
        std::vector<std::string> nodes = walk(context);
        // One schema node and the array: an empty container is kept in the tree and can be walked
        // although it has no items. The assertion protects the access to nodes[1].
        ASSERT_EQ(nodes.size(), 2u);
        EXPECT_EQ(nodes[1], c.node);
        // The first item goes into the empty array by either end.
        EXPECT_TRUE(xmpw_set_array_item(context, NS_DC, c.name, -1, "one"));
        EXPECT_TRUE(xmpw_set_array_item(context, NS_DC, c.name, 0, "zero"));
        EXPECT_EQ(items(context, std::string("dc:") + c.name), "zero,one");
        xmp_context_delete(context);
    }
}

TEST_F(XmpBridge, StructFieldsInTheirOwnAndAnotherNamespace)
{
    static const char empty[] = "";
    XMP_CONTEXT *context = xmp_context_create(empty, 0);
    ASSERT_NE(context, nullptr);
    EXPECT_FALSE(xmpw_struct_field_exists(context, NS_EXIF, "Flash", "Fired"));
    // Setting a field creates the struct around it when there is none yet, unlike adding an item
    // to a missing array, which fails.
    EXPECT_TRUE(xmpw_set_struct_field(context, NS_EXIF, "Flash", "Fired", "True"));
    EXPECT_TRUE(xmpw_struct_field_exists(context, NS_EXIF, "Flash", "Fired"));
    // Struct and field may be given with or without a prefix. A bare name takes the namespace
    // passed in, so both spellings lead to the same field.
    EXPECT_TRUE(xmpw_struct_field_exists(context, NS_EXIF, "exif:Flash", "exif:Fired"));
    EXPECT_FALSE(xmpw_struct_field_exists(context, NS_EXIF, "Flash", "Mode"));

    // A field whose name carries its own prefix lies in that namespace.
    EXPECT_TRUE(xmpw_set_struct_field(context, NS_MM, "DerivedFrom", "stRef:documentID", "doc-1"));
    EXPECT_TRUE(xmpw_struct_field_exists(context, NS_MM, "DerivedFrom", "stRef:documentID"));
    EXPECT_FALSE(xmpw_struct_field_exists(context, NS_MM, "DerivedFrom", "documentID"));  // xmpMM:documentID
    EXPECT_FALSE(xmpw_set_struct_field(context, NS_MM, "DerivedFrom", "zzqx:documentID", "x"));  // unknown prefix

    // The refused call with the unknown prefix must not leave anything behind: each struct has
    // just the one field set above, under a schema node of its own.
    std::vector<std::string> expected = {
        "=/8000", "exif:Flash=/10", "exif:Flash/exif:Fired=True/0",
        "=/8000", "xmpMM:DerivedFrom=/10", "xmpMM:DerivedFrom/stRef:documentID=doc-1/0",
    };
    EXPECT_EQ(walk(context), expected);

    EXPECT_TRUE(xmpw_delete_struct_field(context, NS_MM, "DerivedFrom", "stRef:documentID"));
    EXPECT_FALSE(xmpw_struct_field_exists(context, NS_MM, "DerivedFrom", "stRef:documentID"));
    EXPECT_TRUE(xmpw_delete_struct_field(context, NS_EXIF, "Flash", "Fired"));
    EXPECT_FALSE(xmpw_struct_field_exists(context, NS_EXIF, "Flash", "Fired"));
    // A namespace the registry does not know gives no prefix, hence no path.
    EXPECT_FALSE(xmpw_set_struct_field(context, "http://example.com/nowhere/", "S", "f", "v"));
    xmp_context_delete(context);
}

TEST_F(XmpBridge, SimplePropertiesAndAliases)
{
    static const char empty[] = "";
    XMP_CONTEXT *context = xmp_context_create(empty, 0);
    ASSERT_NE(context, nullptr);
    EXPECT_FALSE(xmpw_property_exists(context, NS_TIFF, "Make"));
    EXPECT_TRUE(xmpw_set_property(context, NS_TIFF, "Make", "Canon"));
    EXPECT_TRUE(xmpw_property_exists(context, NS_TIFF, "Make"));
    EXPECT_TRUE(xmpw_property_exists(context, NS_TIFF, "tiff:Make"));
    // A null value still creates the property, so callers who want it gone have to use the delete
    // function.
    EXPECT_TRUE(xmpw_set_property(context, NS_TIFF, "Model", nullptr));  // set as the empty text
    EXPECT_TRUE(xmpw_property_exists(context, NS_TIFF, "Model"));
    EXPECT_TRUE(xmpw_delete_property(context, NS_TIFF, "Make"));
    EXPECT_FALSE(xmpw_property_exists(context, NS_TIFF, "Make"));
    EXPECT_TRUE(xmpw_delete_property(context, NS_TIFF, "Make"));  // nothing to delete is no error

    // tiff:Artist, which the toolkit knows as an alias of dc:creator[1], is
    // set as itself and read back under its own name.
    EXPECT_TRUE(xmpw_set_property(context, NS_TIFF, "Artist", "Me"));
    // Had the alias been followed, the text would have arrived in dc:creator as an item; its
    // absence shows that setting, looking up and deleting all work on the name the caller gave.
    EXPECT_FALSE(xmpw_property_exists(context, NS_DC, "creator"));
    EXPECT_TRUE(xmpw_property_exists(context, NS_TIFF, "tiff:Artist"));
    std::vector<std::string> nodes = walk(context);
    EXPECT_NE(std::find(nodes.begin(), nodes.end(), "tiff:Artist=Me/0"), nodes.end());
    EXPECT_TRUE(xmpw_delete_property(context, NS_TIFF, "Artist"));
    EXPECT_FALSE(xmpw_property_exists(context, NS_TIFF, "Artist"));

    // A missing context, namespace or name gives false before any use is made of it.
    EXPECT_FALSE(xmpw_set_property(nullptr, NS_TIFF, "Make", "x"));
    EXPECT_FALSE(xmpw_set_property(context, nullptr, "Make", "x"));
    EXPECT_FALSE(xmpw_property_exists(context, NS_TIFF, nullptr));
    xmp_context_delete(context);
}

TEST_F(XmpBridge, FailuresPrintNothing)
{
    std::string bag = packet("xmlns:dc='http://purl.org/dc/elements/1.1/'",
                             "<dc:subject><rdf:Bag><rdf:li>a</rdf:li></rdf:Bag></dc:subject>");
    XMP_CONTEXT *context = parse(bag);
    ASSERT_NE(context, nullptr);
    // Messages are allowed here, so the silence is the doing of the property functions themselves:
    // they report failure through false alone, whereas creating a context from a bad packet prints
    // a line under the same setting.
    exif_settings->no_errors = 0;
    testing::internal::CaptureStderr();
    EXPECT_FALSE(xmpw_set_array_item(context, NS_DC, "subject", 9, "x"));  // out of bounds
    EXPECT_FALSE(xmpw_set_property(context, NS_DC, "zzqx:subject", "x"));  // unknown prefix
    EXPECT_FALSE(xmpw_set_property(context, NS_DC, "subject", "x"));       // an array has no value
    EXPECT_FALSE(xmpw_property_exists(context, NS_DC, "subject[0]"));
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    xmp_context_delete(context);
}

// Every packet of the sample files, the hostile ones included, parses or is
// refused without a word under the no-errors flag, walks, and serialises.
TEST_F(XmpBridge, CorpusPacketsRoundTrip)
{
    int packets = 0;
    for (const char *folder : {"cameras", "hostile"}) {
        std::string dir = std::string(PIXLORE_CORPUS_DIR) + "/" + folder;
        DIR *d = opendir(dir.c_str());
        // A folder that is not there is passed over, so the test also runs where the samples are
        // not installed; if no packet turns up at all, it ends as skipped.
        if (d == nullptr)
            continue;
        std::vector<std::string> names;
        while (dirent *e = readdir(d))
            if (e->d_name[0] != '.')
                names.push_back(dir + "/" + e->d_name);
        closedir(d);
        for (const std::string &name : names) {
            std::ifstream in(name, std::ios::binary);
            std::stringstream bytes;
            bytes << in.rdbuf();
            const std::string data = bytes.str();
            std::vector<std::pair<size_t, size_t>> found;  // offset, length
            if (name.size() > 4 && name.compare(name.size() - 4, 4, ".xmp") == 0)
                found.push_back({0, data.size()});
            // The URI has 28 characters; the length of 29 takes in the terminator of the literal,
            // since the marker in a JPEG file ends with a NUL byte and the packet starts right
            // behind it.
            const std::string signature("http://ns.adobe.com/xap/1.0/", 29);
            for (size_t at = data.find(signature); at != std::string::npos; at = data.find(signature, at + 1)) {
                // Without a segment header in front, the packet is taken to run to the end of the
                // file.
                size_t length = data.size() - (at + 29);
                // FF E1 opens an APP1 segment, followed by its length in two bytes, high byte
                // first. That length counts itself and the 29 bytes of the marker, 31 in all: a
                // length of 256 leaves 225 for the packet. One that reaches beyond the file, as in
                // a truncated sample, is ignored. The test of at keeps the look back inside the
                // data.
                if (at >= 4 && (unsigned char)data[at - 4] == 0xFF && (unsigned char)data[at - 3] == 0xE1) {
                    size_t segment = ((unsigned char)data[at - 2] << 8) | (unsigned char)data[at - 1];
                    if (segment >= 31 && segment - 31 <= length)
                        length = segment - 31;
                }
                found.push_back({at + 29, length});
            }
            for (const auto &packet : found) {
                SCOPED_TRACE(name + " @" + std::to_string(packet.first));
                packets++;
                exif_settings->no_errors = 1;
                testing::internal::CaptureStderr();
                XMP_CONTEXT *context = xmp_context_create(data.data() + packet.first, (int)packet.second);
                EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
                // A refusal is a valid outcome for a damaged sample; what matters is that it was
                // silent.
                if (context == nullptr)
                    continue;
                size_t nodes = walk(context).size();
                std::vector<char> out(2048);
                int result;
                // The cap ends the loop for a packet that would never fit; the result is then
                // still TOO_SMALL and the assertion below names the sample through the trace.
                while ((result = xmpw_serialize(context, out.data(), (int)out.size())) == XMPW_SERIAL_TOO_SMALL &&
                       out.size() < 4000000)
                    out.resize(out.size() + 2048);
                ASSERT_EQ(result, XMPW_SERIAL_OK);
                XMP_CONTEXT *again = xmp_context_create(out.data(), (int)std::strlen(out.data()));
                ASSERT_NE(again, nullptr);
                // Only the numbers of nodes are compared, not their texts.
                EXPECT_EQ(walk(again).size(), nodes);
                xmp_context_delete(again);
                xmp_context_delete(context);
            }
        }
    }
    if (packets == 0)
        GTEST_SKIP() << "no sample files";
}

TEST(XmpLanguage, Split)
{
    // The generic part ends at the first hyphen and the specific one is the whole tag. A hyphen
    // with nothing on one side is dropped: "en-" gives "en" twice, "-GB" an empty generic part and
    // "GB". The last two rows are too long for the buffers and are cut to 30 characters, still
    // terminated.
    struct {
        const char *language;
        const char *generic;
        const char *specific;
    } const cases[] = {
        {"en", "en", "en"},
        {"en-GB", "en", "en-GB"},
        {"en-", "en", "en"},
        {"-GB", "", "GB"},
        {"-", "", ""},
        {"", "", ""},
        {"x-default", "x", "x-default"},
        {"abcdefghijklmnopqrstuvwxyz01234567", "abcdefghijklmnopqrstuvwxyz0123", "abcdefghijklmnopqrstuvwxyz0123"},
        {"de-abcdefghijklmnopqrstuvwxyz0123", "de", "de-abcdefghijklmnopqrstuvwxyz0"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.language);
        char generic[XMPW_LANG_SIZE];
        char specific[XMPW_LANG_SIZE];
        xmpw_split_language(c.language, generic, specific);
        EXPECT_STREQ(generic, c.generic);
        EXPECT_STREQ(specific, c.specific);
    }
}

TEST_F(XmpBridge, LocalizedText)
{
    XMP_CONTEXT *context = parse(packet("xmlns:dc='http://purl.org/dc/elements/1.1/'",
                                        "<dc:title><rdf:Alt><rdf:li xml:lang='x-default'>Default</rdf:li>"
                                        "<rdf:li xml:lang='de-DE'>Titel</rdf:li></rdf:Alt></dc:title>"));
    ASSERT_NE(context, nullptr);
    // A text that no packet here contains, so a call that returned true without storing its
    // results would be noticed.
    const char *value = "unset";
    const char *actual = "unset";
    EXPECT_TRUE(xmpw_get_localized_text(context, NS_DC, "title", "x-default", &value, &actual));
    EXPECT_STREQ(value, "Default");
    EXPECT_STREQ(actual, "x-default");
    EXPECT_TRUE(xmpw_get_localized_text(context, NS_DC, "title", "de", &value, &actual));
    EXPECT_STREQ(actual, "de-DE");  // the generic form finds the specific item
    EXPECT_TRUE(xmpw_get_localized_text(context, NS_DC, "title", "fr", &value, &actual));
    EXPECT_STREQ(actual, "x-default");  // no French item: the default one

    // Reset first because the calls above left real texts in both. When nothing is found they are
    // set to null, unlike the iterator's outputs, which stay as they were; so a caller must check
    // before printing.
    value = actual = "unset";
    EXPECT_FALSE(xmpw_get_localized_text(context, NS_DC, "description", "en", &value, &actual));
    EXPECT_EQ(value, nullptr);
    EXPECT_EQ(actual, nullptr);

    // A first item in a new lang-alt: the toolkit adds x-default beside it.
    EXPECT_TRUE(xmpw_set_localized_text(context, NS_DC, "description", "en-GB", "Colour"));
    EXPECT_TRUE(xmpw_get_localized_text(context, NS_DC, "description", "en-GB", &value, &actual));
    EXPECT_STREQ(value, "Colour");
    EXPECT_STREQ(actual, "en-GB");
    EXPECT_TRUE(xmpw_get_localized_text(context, NS_DC, "description", "x-default", &value, &actual));
    EXPECT_STREQ(value, "Colour");
    // The alternative exists by now, so this adds a further item and the lookup finds it by its
    // own language instead of falling back to the default.
    EXPECT_TRUE(xmpw_set_localized_text(context, NS_DC, "description", "de", "Farbe"));
    EXPECT_TRUE(xmpw_get_localized_text(context, NS_DC, "description", "de", &value, &actual));
    EXPECT_STREQ(value, "Farbe");
    EXPECT_STREQ(actual, "de");
    xmp_context_delete(context);
}

TEST_F(XmpBridge, LocalizedTextIsConvertedToTheCommandPage)
{
    // The packet is UTF-8, where the last letter takes the two bytes C3 A9; in Latin-1 it is the
    // single byte E9. The text handed out is therefore a converted copy for the command line and
    // not the bytes stored in the tree.
    exif_settings->cmd_cp = SETTINGS_CP_LATIN1;
    XMP_CONTEXT *context = parse(packet("xmlns:dc='http://purl.org/dc/elements/1.1/'",
                                        "<dc:title><rdf:Alt><rdf:li xml:lang='x-default'>Caf\xc3\xa9</rdf:li>"
                                        "</rdf:Alt></dc:title>"));
    ASSERT_NE(context, nullptr);
    const char *value = nullptr;
    const char *actual = nullptr;
    EXPECT_TRUE(xmpw_get_localized_text(context, NS_DC, "title", "x-default", &value, &actual));
    EXPECT_STREQ(value, "Caf\xe9");
    xmp_context_delete(context);
}

}  // namespace

// UTF-16 packets as UTF-8: either byte order, found by a mark or by '<'
// beside a NUL; a UTF-32 mark or plain UTF-8 is no UTF-16 packet. A text
// that is no whole UTF-16 (a lone surrogate, an odd last byte) is refused
// when the conversion must be exact, and mended otherwise.
TEST(XmpKept, Utf16PacketsAsUtf8) {
    const std::string bad = "\xEF\xBF\xBD";  // U+FFFD
    // Lengths are given for the texts with NUL bytes, which would otherwise end at the first one.
    // In the first row D83D DE00 is a surrogate pair for U+1F600, four bytes in UTF-8, and the
    // byte order mark is carried over as EF BB BF. The fifth begins like a little-endian UTF-16
    // mark; only the two zero bytes after it tell that it is UTF-32.
    struct Case {
        std::string bytes;
        bool exact_ok, lax_ok;
        std::string utf8;  // of the lax conversion, when it converts
    } cases[] = {
        {std::string("\xFE\xFF\0<\0x\xD8\x3D\xDE\x00", 10), true, true, "\xEF\xBB\xBF<x\xF0\x9F\x98\x80"},
        {std::string("<\0x\0\xE9\0", 6), true, true, "<x\xC3\xA9"},
        {std::string("<\0x\0\x00\xD8y\0", 8), false, true, "<x" + bad + "y"},
        {std::string("<\0x\0y", 5), false, true, "<x"},
        {std::string("\xFF\xFE\0\0<\0\0\0", 8), false, false, ""},
        {"<x:xmpmeta", false, false, ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.bytes));
        std::string out;
        const uint8_t *p = (const uint8_t *)c.bytes.data();
        // The same bytes are converted under both rules. The output is compared only where the
        // conversion is expected to succeed, so nothing is said about its content after a refusal.
        // Where both succeed they have to agree, as there was nothing to mend.
        EXPECT_EQ(xmpw_utf16_as_utf8(p, c.bytes.size(), true, &out), c.exact_ok);
        if (c.exact_ok) EXPECT_EQ(out, c.utf8);
        EXPECT_EQ(xmpw_utf16_as_utf8(p, c.bytes.size(), false, &out), c.lax_ok);
        if (c.lax_ok) EXPECT_EQ(out, c.utf8);
    }
}
