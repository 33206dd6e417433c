// Template engine: literal text, braces, escapes, sections, quote escaping,
// truncation, output to standard output, and file-name rendering.
#include "core/exif_template.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "blocks/iptc.h"
#include "blocks/xmp.h"
#include "core/exif_catalogue.h"
#include "core/exif_list.h"
#include "core/exif_record.h"
#include "core/pixlore.h"
#include "support/fresh_file.h"

using namespace pixlore;

namespace {

// Each test starts from the same path and two fields, and the expected strings below are built
// from them. A test that needs other values adds them with field() before it expands a template.
class Template : public fixtures::FreshFile {
  protected:
    void SetUp() override {
        start("/photos", "IMG_0001.JPG");
        // The double quotes make this value show whether quote escaping was applied; the colons in
        // the date below do the same for file-name cleaning.
        field("artist", "say \"hi\" twice");
        field("date-taken", "2009:07:04 18:05:09");
    }
};

// One expansion and its outcome. The result is 0 once a well-formed name in braces has been met,
// even an unknown or absent one, and 45 when the text held none. Section markers do not count as
// names. A template without markers is all section 1.
struct Case {
    const char *tmpl;
    uint16_t section;
    const char *expected;
    int result;
};

TEST_F(Template, Cases) {
    // A backslash, dot or space inside braces stops them from being a name, so the text is copied
    // as it stands and gives 45. An unknown name made of valid characters is copied too but gives
    // 0. Letter case in names is ignored.
    const Case cases[] = {
        {"{file-base}-th.jpg", 1, "IMG_0001-th.jpg", 0},
        {"no braces at all", 1, "no braces at all", 45},
        {"{no-such-name}.jpg", 1, "{no-such-name}.jpg", 0},     // written back, counted
        {"{{file-base}", 1, "{IMG_0001", 0},
        {"a{x{file-base}", 1, "a{xIMG_0001", 0},
        {"a}b", 1, "a}b", 45},
        {"x{file-ba", 1, "x{file-ba", 45},                        // unterminated at the end
        {"{file-base\\x}", 1, "{file-base\\x}", 45},
        {"{file.base}", 1, "{file.base}", 45},
        {"{file base}", 1, "{file base}", 45},
        {"{FILE-BASE}", 1, "IMG_0001", 0},
        {"a\\\\b\\nc\\td\\re", 1, "a\\b\nc\td\re", 45},
        {"\\q", 1, "\\q", 45},
        {"end\\", 1, "end\\", 45},
        {"\\{file-base}", 1, "\\IMG_0001", 0},                   // the backslash stays, the brace still opens
        {"\\}", 1, "\\}", 45},
        {"{date-digi}", 1, "", 0},                                // absent: empty, still counted
        {"[{exif}]", 1, "[]", 0},                                 // group nickname: empty
        {"{artist}", 1, "say \\\"hi\\\" twice", 0},              // quotes escaped in values
        {"\"{file-base}\"", 1, "\"IMG_0001\"", 0},                // and never in literal text
        {"caf\xc3\xa9 {file-ext}", 1, "caf\xc3\xa9 JPG", 0},
        {"{file-name-full}", 1, "/photos/IMG_0001.JPG", 0},
        {"{aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa}", 1,
         "{aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa}", 0},  // 51 characters: written back
        {"", 1, "", 45},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.tmpl);
        char out[257];
        // The nonzero fill means the terminator has to come from template_expand; leftover zeros
        // could hide a missing one, above all where the expected text is empty.
        memset(out, 'Z', sizeof out);
        EXPECT_EQ(template_expand(c.tmpl, (int)strlen(c.tmpl), c.section, out, sizeof out), c.result);
        EXPECT_EQ(std::string(out), c.expected);
    }
}

// The length argument ends the template, not the terminator. Eleven characters are exactly
// "{file-base}", so "xyz" is never reached; five leave "{file" with no closing brace, which is
// copied as literal text and gives 45.
TEST_F(Template, LengthLimitsTheTemplate) {
    char out[64];
    EXPECT_EQ(template_expand("{file-base}xyz", 11, 1, out, sizeof out), 0);
    EXPECT_STREQ(out, "IMG_0001");
    EXPECT_EQ(template_expand("{file-base}xyz", 5, 1, out, sizeof out), 45);
    EXPECT_STREQ(out, "{file");
}

TEST_F(Template, Sections) {
    // The line break right after a marker belongs to the marker and is dropped, while the one
    // before the next marker is kept. Section 0 is therefore "Name\n", without a leading break.
    const char *t = "{exif-head}\nName\n{exif-file}\n{file-name}\n{EXIF-TAIL}\nEnd";
    const Case cases[] = {
        {t, 0, "Name\n", 45},
        {t, 1, "IMG_0001.JPG\n", 0},
        {t, 2, "End", 45},
        {"before{exif-tail}after{file-base}", 1, "before", 45},
        {"before{exif-tail}after{file-base}", 2, "afterIMG_0001", 0},
        {"{exif-head}{file-base}{exif-head}x", 0, "IMG_0001x", 0},
        {"{exif-head}\n\nH", 0, "\nH", 45},                 // one line break dropped
        // Every section sees the same markers, whichever is rendered.
        {"{exif-head}h{{exif-tail}t", 2, "t", 45},
        {"{exif-head}h{{exif-tail}t", 0, "h{", 45},
        {"{exif-head}h\\{exif-tail}t", 2, "t", 45},
    };
    for (const Case &c : cases) {
        // Several cases share one template, so the trace needs the section number to tell them
        // apart.
        SCOPED_TRACE(std::string(c.tmpl) + " section " + std::to_string(c.section));
        char out[257];
        EXPECT_EQ(template_expand(c.tmpl, (int)strlen(c.tmpl), c.section, out, sizeof out), c.result);
        EXPECT_EQ(std::string(out), c.expected);
    }
}

TEST_F(Template, Truncation) {
    char out[10];
    // Ten bytes hold nine characters and the terminator. The cut itself is not reported: 45 here
    // says just that no name was met.
    EXPECT_EQ(template_expand("abcdefghijkl", 12, 1, out, sizeof out), 45);
    EXPECT_STREQ(out, "abcdefghi");
    // A value is cut where it stops fitting; the result still counts it.
    EXPECT_EQ(template_expand("ab{file-name}", 13, 1, out, sizeof out), 0);
    EXPECT_STREQ(out, "abIMG_000");
    // An escaped quote needs both places: "say \"" is 6, the pair does not fit in 5.
    char small[6];
    EXPECT_EQ(template_expand("{artist}", 8, 1, small, sizeof small), 0);
    EXPECT_STREQ(small, "say ");
    char one[1];
    // A one-byte buffer has room for the terminator alone, so the output is an empty string.
    EXPECT_EQ(template_expand("abc", 3, 1, one, sizeof one), 45);
    EXPECT_STREQ(one, "");
}

TEST_F(Template, OtherQuoteCharacter) {
    // The escaped character follows this setting. With a single quote chosen, the double quotes in
    // artist pass through unchanged and "it's" gains a backslash.
    exif_settings->quote = '\'';
    field("copyright", "it's");
    char out[64];
    EXPECT_EQ(template_expand("{artist}|{copyright}", 20, 1, out, sizeof out), 0);
    EXPECT_STREQ(out, "say \"hi\" twice|it\\'s");
}

// Values between the template's quotes read back through the list scanner
// exactly, whatever backslashes and quotes they hold.
TEST_F(Template, QuotedValuesReadBackExactly) {
    // The hard values end in a backslash or put one before a quote. Written carelessly, a final
    // backslash would escape the template's own closing quote and the value would run on into the
    // next pair.
    const struct {
        const char *nickname, *value;
    } cases[] = {{"make", "plain"}, {"model", "a\\\"b"}, {"copyright", "C:\\dir\\"},
                 {"description", "\\\\\"\\"}, {"artist", "say \"hi\" twice"}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.value);
        // SetUp has already stored artist with this same value.
        if (strcmp(c.nickname, "artist") != 0) field(c.nickname, c.value);
        std::string t = std::string("v=\"{") + c.nickname + "}\",next=\"x\"";
        char out[128];
        ASSERT_EQ(template_expand(t.c_str(), (int)t.size(), 1, out, sizeof out), 0);
        const char *pos = out, *name = nullptr, *value = nullptr;
        list_scan_init('"', ',');
        list_next_pair(&pos, out + strlen(out), &name, &value, '"');
        EXPECT_STREQ(name, "v");
        EXPECT_STREQ(value, c.value);
        // The second pair proves that the first value ended at the right quote, since both calls
        // advance the same position.
        list_next_pair(&pos, out + strlen(out), &name, &value, '"');
        EXPECT_STREQ(name, "next");
        EXPECT_STREQ(value, "x");
    }
}

TEST_F(Template, StandardOutput) {
    testing::internal::CaptureStdout();
    const char *t = "<{artist}>\\n\"";
    // A null buffer of size 0 sends the text to standard output, with the same rules: the value's
    // quotes are escaped, the literal one is not.
    EXPECT_EQ(template_expand(t, (int)strlen(t), 1, nullptr, 0), 0);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "<say \\\"hi\\\" twice>\n\"");
}

TEST_F(Template, FileNames) {
    // These values try to add directories, use each separator, stand for the current directory, or
    // supply nothing.
    field("model", "../../etc");
    field("copyright", "a/b\\c:d");
    field("description", ".");
    field("make", "");
    // Here 45 also covers names that cannot be used: all fields empty, or a last path part that is
    // empty or just dots. Dots from a value become dashes when they would make up a whole part, so
    // two "." values give "--", but ".x" stays.
    struct NameCase {
        const char *tmpl;
        const char *expected;
        int result;
    } cases[] = {
        {"{date-taken}.jpg", "2009-07-04 18-05-09.jpg", 0},
        {"{artist}.jpg", "say -hi- twice.jpg", 0},         // no quote escaping in names
        {"{copyright}.jpg", "a-b-c-d.jpg", 0},
        {"{model}/{file-base}.jpg", "..-..-etc/IMG_0001.jpg", 0},
        {"x/{description}/y{file-ext}", "x/-/yJPG", 0},    // "." from a value names no directory
        {"{description}{description}", "--", 0},
        {"{description}x", ".x", 0},
        {"../thumbs/{file-base}.jpg", "../thumbs/IMG_0001.jpg", 0},  // literal text may
        {"./{file-base}.{description}", "./IMG_0001..", 0},
        {"{date-digi}.jpg", ".jpg", 45},                    // every field absent
        {"{make}{date-digi}.jpg", ".jpg", 45},              // or empty
        {"{exif}.jpg", ".jpg", 45},
        {"{file-base}/..", "IMG_0001/..", 45},             // a name made only of dots
        {"...", "...", 45},
        {"{file-base}/", "IMG_0001/", 45},
        {"{unknown-name}", "{unknown-name}", 0},
    };
    for (const NameCase &c : cases) {
        SCOPED_TRACE(c.tmpl);
        char out[257];
        EXPECT_EQ(render_name_template(c.tmpl, (int)strlen(c.tmpl), out, sizeof out), c.result);
        EXPECT_EQ(std::string(out), c.expected);
    }
    char out[257];
    EXPECT_EQ(template_expand_name("{copyright} {model}", 19, out, sizeof out, '_'), 0);
    EXPECT_STREQ(out, "a_b_c:d .._.._etc");  // separators only: the caller cleans the rest
    // Replacing a lone "." with "." would still name a directory, so an underscore is used
    // instead.
    EXPECT_EQ(template_expand_name("{description}", 13, out, sizeof out, '.'), 0);
    EXPECT_STREQ(out, "_");
    // A slash as the replacement would put separators back into the value, so a dash takes its
    // place.
    EXPECT_EQ(template_expand_name("{copyright}", 11, out, sizeof out, '/'), 0);
    EXPECT_STREQ(out, "a-b-c:d");
    char small[8];
    // Unlike template_expand, a name that does not fit is an error: 12 characters into 8 bytes
    // return 8, though the first seven are still written and terminated.
    EXPECT_EQ(template_expand_name("{file-name}", 11, small, sizeof small, '-'), 8);
    EXPECT_STREQ(small, "IMG_000");
}

}  // namespace
