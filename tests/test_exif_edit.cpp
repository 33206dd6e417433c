// pixamend's edit lists: the list text read whole from the argument, a file
// or standard input, the writer's field rows and pointer tags, and the
// XMP-only test of the edit options.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <dirent.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "core/exif_catalogue.h"
#include "core/exif_list.h"
#include "core/exif_read.h"
#include "core/exif_record.h"
#include "blocks/iptc.h"
#include "blocks/xmp.h"
#include "support/blob.h"
#include "support/fixtures.h"
#include "support/show_support.h"
#include "writer/exif_edit.h"

using namespace pixlore;

namespace {

// Runs f with standard input read from the file.
template <typename F>
void with_stdin(const std::string &path, F f) {
    // The swap below works on the descriptor, while readers of stdin go through the stdio buffer.
    // Input still buffered from the previous source has to go first, or it would be read ahead of
    // the file's own text.
    fflush(stdin);
    // A copy of descriptor 0 is kept because dup2 closes the one it replaces. Without the copy
    // there would be no way back to the original standard input once f has run.
    int saved = dup(0);
    int fd = open(path.c_str(), O_RDONLY);
    dup2(fd, 0);
    close(fd);
    // The end-of-file mark belongs to the stream and outlives a change of descriptor. It is
    // cleared before f, so an earlier read to the end does not make this one look empty, and again
    // after the restore, because f itself reads to the end.
    clearerr(stdin);
    f();
    dup2(saved, 0);
    close(saved);
    clearerr(stdin);
}

// Outcome of one call of the list reader. text tells a null return from a list that is merely
// empty; content alone could not, since it is empty in both cases.
struct ReadResult {
    bool text;
    std::string content;
    std::string err;
};

// Calls read_edit_list with its standard error captured and turns the result into plain strings,
// so the tests can compare text, length and message without owning the buffer.
ReadResult read_list(const std::string &arg) {
    ReadResult r;
    r.err = fixtures::stderr_of([&] {
        int length = -1;
        char *text = read_edit_list(arg.c_str(), "add", &length);
        r.text = text != nullptr;
        if (text) {
            // The content is taken by the reported length, not by the terminator. The strlen check
            // that follows then shows that the two agree: the text is terminated right at its
            // length and has no zero byte inside.
            r.content.assign(text, (size_t)length);
            EXPECT_EQ(strlen(text), (size_t)length);
            // The caller owns the returned buffer and releases it under the EXIF_OWNER_EL tag.
            // That has to come after the copy into content and the strlen check, which both still
            // read it.
            exif_mfree(text, EXIF_OWNER_EL);
        }
    });
    return r;
}

// A list well past the old 2048-byte window, with a value across it.
std::string long_list() {
    std::string list;
    // Each round adds 311 characters: 8 for the name and opening quote, 300 of value, 3 for the
    // closing quote, comma and newline. The loop ends after 17 rounds at 5287. The seventh value
    // covers offsets 1874 to 2173 and so lies across 2048. The letter changes from round to round,
    // so a piece that is lost or read twice changes the content.
    for (int i = 0; list.size() < 5000; i++) list += "artist=\"" + std::string(300, 'a' + i % 26) + "\",\n";
    return list;
}

// Base of the list tests. Messages are compared word for word, so both switches that silence them
// are put to 0 before each test, whatever the settings held before.
class EditListTest : public ::testing::Test {
  protected:
    void SetUp() override {
        exif_settings->no_errors = 0;
        exif_settings->no_warnings = 0;
    }
    fixtures::SettingsGuard settings;
};

// The same 5287 characters go in by all three routes, as the argument itself, as "@file" and as
// "@-", and must come out unchanged with nothing on standard error.
TEST_F(EditListTest, ReadWhole) {
    const std::string list = long_list();
    blob::TempDir dir;
    const std::string file = dir.write("list.txt", blob::text(list));
    const std::string empty = dir.write("empty.txt", {});

    ReadResult inline_list = read_list(list);
    EXPECT_TRUE(inline_list.text);
    EXPECT_EQ(inline_list.content, list);
    EXPECT_EQ(inline_list.err, "");

    ReadResult from_file = read_list("@" + file);
    EXPECT_EQ(from_file.content, list);
    EXPECT_EQ(from_file.err, "");

    // An empty file is a valid list: the result is a non-null text of length 0 and no message is
    // printed.
    ReadResult empty_file = read_list("@" + empty);
    EXPECT_TRUE(empty_file.text);
    EXPECT_EQ(empty_file.content, "");
    EXPECT_EQ(empty_file.err, "");

    ReadResult from_stdin;
    with_stdin(file, [&] { from_stdin = read_list("@-"); });
    EXPECT_EQ(from_stdin.content, list);
    EXPECT_EQ(from_stdin.err, "");
}

// Refusals differ in what they return, and callers must not take null as the sign of every
// failure: "@" alone gives null, while a file that cannot be opened gives an empty text. Both
// print an error.
TEST_F(EditListTest, ReadRefusals) {
    ReadResult alone = read_list("@");
    EXPECT_FALSE(alone.text);
    EXPECT_EQ(alone.err, "Error: File name expected after @ on command line argument\n");

    ReadResult missing = read_list("@/nonexistent/list.txt");
    EXPECT_TRUE(missing.text);
    EXPECT_EQ(missing.content, "");
    EXPECT_EQ(missing.err, "Error: Can't open file list file /nonexistent/list.txt: No such file or directory\n");

    // Standard input past its bound is refused whole, with the bound named.
    blob::TempDir dir;
    // One byte above the bound is the smallest input that must be refused. Blanks will do as
    // content, since the test looks at the size alone and expects no part of the input to be
    // handed back.
    const std::string huge = dir.write("huge.txt", blob::Bytes((size_t)EDIT_LIST_STDIN_MAX + 1, ' '));
    ReadResult too_long;
    with_stdin(huge, [&] { too_long = read_list("@-"); });
    EXPECT_EQ(too_long.content, "");
    EXPECT_EQ(too_long.err,
              "Error: List file - is longer than " + std::to_string(EDIT_LIST_STDIN_MAX) + " bytes, list ignored.\n");
}

// The three tables emptied around a parser test.
class EditParseTest : public EditListTest {
  protected:
    // Adds to the base set-up what the parsers need: the IPTC and XMP start-up calls and empty
    // edit tables.
    void SetUp() override {
        EditListTest::SetUp();
        // The flag is static, so the start-up calls run once per process, however many tests use
        // this fixture.
        static bool started = false;
        if (!started) {
            iptc_startup();
            xmp_startup();
            started = true;
        }
        clear();
    }
    void TearDown() override { clear(); }

  public:
    // Static and public because added_entries, a free function, calls it too. The tables are
    // global and parsing appends to them, so entries left by one list would be counted with the
    // next.
    static void clear() {
        // Resetting the two counts is enough to empty a table here; the entries themselves are not
        // touched, so nothing may be read from them beyond count.
        for (EDIT_TABLE *t : {&exif_edit_table, &iptc_edit_table, &xmp_edit_table}) t->count = t->base_count = 0;
    }
};

// One list and its expected outcome. remove picks parse_remove_list over parse_add_list, and the
// three numbers are the entries each table holds afterwards, which also decide the expected flags.
struct ParseCase {
    const char *what;
    bool remove;
    std::string list;
    int exif, iptc, xmp;  // entries made
    std::string message;  // expected standard error; a trailing '*' compares only what precedes it
};

// Compares exactly unless the expected text ends in '*'. An empty expectation therefore demands
// silence, and it is tested first because back() must not be called on an empty string. If err is
// shorter than the prefix, substr returns what there is and the comparison fails normally.
void expect_message(const std::string &err, const std::string &expected) {
    if (!expected.empty() && expected.back() == '*')
        EXPECT_EQ(err.substr(0, expected.size() - 1), expected.substr(0, expected.size() - 1)) << err;
    else
        EXPECT_EQ(err, expected);
}

// Runs one of the two parsers and returns what it wrote to standard error. The flags stand in the
// order EXIF, IPTC, XMP and are not cleared here, so a caller that checks them has to start from
// zeros.
std::string parse(bool remove, const std::string &list, uint8_t flags[3]) {
    return fixtures::stderr_of([&] {
        if (remove)
            parse_remove_list(list.c_str(), '"', &flags[0], &flags[1], &flags[2]);
        else
            parse_add_list(list.c_str(), '"', &flags[0], &flags[1], &flags[2]);
    });
}

TEST_F(EditParseTest, Cases) {
    // Exactly the longest value accepted. The case that appends a 'w' makes 2001 characters:
    // artist is dropped with an error, model after it is still taken, and the EXIF count is 1.
    const std::string v2000(2000, 'v');
    // clang-format off
    const ParseCase cases[] = {
        // what                          remove list                                                         exif iptc xmp message
        {"one of each table",            false, "artist=Me, ip-keyword=cat, xdc-title=Hello",                1,   1,   1,  ""},
        {"EXIF wins over XMP",           false, "Copyright=X",                                                1,   0,   0,  ""},
        {"IPTC value over its maximum",  false, "ip-category=LONGER",                                         0,   1,   0,  ""},
        {"value with a nickname",        false, "artist={make}",                                              1,   0,   0,  ""},
        {"bad EXIF value",               false, "f-number=abc,artist=A",                                      1,   0,   0,  "Invalid value specified for f-number: *"},
        {"bad XMP value",                false, "xtif-width=wide",                                            0,   0,   0,  "Invalid value specified for xtif-width: *"},
        {"unknown field",                false, "nosuch=1,artist=A",                                          1,   0,   0,  "Unknown field 'nosuch' ignored.\n"},
        {"value of 2000 characters",     false, "artist=\"" + v2000 + "\"",                                  1,   0,   0,  ""},
        {"value of 2001 characters",     false, "artist=" + v2000 + "w,model=M",                              1,   0,   0,  "Error: Value of artist is longer than 2000 characters, field ignored.\n"},
        {"@ alone",                      false, "@",                                                          0,   0,   0,  "Error: File name expected after @ on command line argument\n"},
        {"@ of a missing file",          false, "@/nonexistent/a.txt",                                        0,   0,   0,  "Error: Can't open file list file /nonexistent/a.txt: No such file or directory\n"},
        {"removals of each table",       true,  "artist, ip-keyword, xdc-subject[1], xdc-subject[*]",         1,   1,   2,  ""},
        {"language alternate",           true,  "xdc-title[en]",                                              0,   0,   0,  "Error: Deletion of language alternates not supported, xdc-title[en] ignored.\n"},
        {"language alternate x-default", true,  "xdc-title[x-default],artist",                                1,   0,   0,  "Error: Deletion of language alternates not supported, xdc-title[x-default] ignored.\n"},
        {"unknown name",                 true,  "nosuch",                                                     0,   0,   0,  "Unknown field 'nosuch' ignored.\n"},
        {"remove @ alone",               true,  "@",                                                          0,   0,   0,  "Error: File name expected after @ on command line argument\n"},
    };
    // clang-format on
    for (const ParseCase &c : cases) {
        SCOPED_TRACE(c.what);
        // Cases run one after another on the same global tables, so each has to start from empty
        // ones for its counts to hold.
        clear();
        uint8_t flags[3] = {0, 0, 0};
        expect_message(parse(c.remove, c.list, flags), c.message);
        EXPECT_EQ(exif_edit_table.count, c.exif);
        EXPECT_EQ(iptc_edit_table.count, c.iptc);
        EXPECT_EQ(xmp_edit_table.count, c.xmp);
        // The comparison is with a bool, so a flag must be exactly 1 when its table gained an
        // entry and 0 otherwise. For "f-number=abc,artist=A" the bad value adds nothing, yet
        // artist still sets the EXIF flag; "xtif-width=wide" leaves all three at 0.
        EXPECT_EQ(flags[0], c.exif > 0);
        EXPECT_EQ(flags[1], c.iptc > 0);
        EXPECT_EQ(flags[2], c.xmp > 0);
        for (int i = 0; i < exif_edit_table.count; i++)
            EXPECT_EQ(exif_edit_table.entries[i].action, c.remove ? EDIT_REMOVE : EDIT_ADD);
    }
}

// Looks inside the entries instead of counting them: catalogue row, data type, decoded value and
// the bracketed part of an XMP name.
TEST_F(EditParseTest, EntriesHoldWhatTheListSaid) {
    uint8_t flags[3] = {0, 0, 0};
    // The expected value is 1998 letters, a backslash and a quote, 2000 in all. In the list the
    // last two are written as four characters, so the quoted text is 2002 long and is still
    // accepted: the limit counts the value after its escapes are resolved.
    const std::string v2000 = std::string(1998, 'v') + "\\\"";
    EXPECT_EQ(parse(false, "width=640, artist=\"" + std::string(1998, 'v') + "\\\\\\\"\", xdc-title[en]=Hi", flags),
              "");
    // ASSERT rather than EXPECT, because the lines below index the entries and would read stale
    // ones if the count were short.
    ASSERT_EQ(exif_edit_table.count, 2);
    const EDIT_ENTRY &w = exif_edit_table.entries[0];
    EXPECT_EQ(w.row, catalogue_find_nickname("width"));
    EXPECT_EQ(w.data_type, DT_ULONG);  // SHORT or LONG is kept as LONG
    EXPECT_STREQ(w.value, "640");
    EXPECT_EQ(exif_edit_table.entries[1].value, v2000);
    ASSERT_EQ(xmp_edit_table.count, 1);
    // The brackets are kept as part of sub_part, for a language as well as for an array index.
    EXPECT_STREQ(xmp_edit_table.entries[0].sub_part, "[en]");
    EXPECT_STREQ(xmp_edit_table.entries[0].value, "Hi");
    clear();
    EXPECT_EQ(parse(true, "xdc-subject[12]", flags), "");
    ASSERT_EQ(xmp_edit_table.count, 1);
    EXPECT_STREQ(xmp_edit_table.entries[0].sub_part, "[12]");
    // A removal has no value to hold, and its entry carries an empty string there.
    EXPECT_STREQ(xmp_edit_table.entries[0].value, "");
}

// The limit of 4000 applies to the three tables together, not to each of them.
TEST_F(EditParseTest, LimitOfTheThreeTables) {
    uint8_t flags[3] = {0, 0, 0};
    exif_edit_table.count = 3000;
    iptc_edit_table.count = 500;
    xmp_edit_table.count = 498;
    EXPECT_EQ(parse(false, "artist=a,copyright=b,model=c,make=d", flags),
              "Max number of edit fields reached, model and all fields following ignored.\n");
    EXPECT_EQ(exif_edit_table.count, 3002);
    EXPECT_EQ(parse(false, "make=d", flags), "Max number of edit fields reached, make and all fields following ignored.\n");
    // Now 3001 + 500 + 498 = 3999, so one removal fits and the second is refused. The removal
    // parser words this as a warning, unlike the add parser.
    exif_edit_table.count = 3001;
    EXPECT_EQ(parse(true, "artist,copyright", flags),
              "Warning: Max number of edit fields reached, copyright and all fields following ignored.\n");
    EXPECT_EQ(exif_edit_table.count, 3002);
    // Reaching 4000 is not an error in itself. The message appears when a further field is
    // waiting, and here the list ends with the entry that fills the tables.
    exif_edit_table.count = 3001;
    EXPECT_EQ(parse(false, "artist=a", flags), "");  // the 4000th entry, nothing pending
    EXPECT_EQ(exif_edit_table.count, 3002);
}

// Standard input is read to its end: a list far past 2048 bytes gives every pair.
TEST_F(EditParseTest, LongListOnStandardInput) {
    std::string list;
    // The pairs are separated by a newline alone, without commas. They come to 7390 characters,
    // and the name is the same each time: repeated fields are not merged, so 300 pairs must give
    // 300 entries.
    for (int i = 0; i < 300; i++) list += "artist=\"Name number " + std::to_string(i) + "\"\n";
    ASSERT_GT(list.size(), 6000u);
    blob::TempDir dir;
    const std::string path = dir.write("list.txt", blob::text(list));
    uint8_t flags[3] = {0, 0, 0};
    std::string err;
    with_stdin(path, [&] { err = parse(false, "@-", flags); });
    EXPECT_EQ(err, "");
    ASSERT_EQ(exif_edit_table.count, 300);
    // The last entry shows that reading went on to the end of the input and that the order of the
    // list was kept.
    EXPECT_STREQ(exif_edit_table.entries[299].value, "Name number 299");
}

TEST_F(EditListTest, WriterRowsAndPointerTags) {
    // Has to come before the checks, which read the results from the globals edit_rows and
    // ifd_pointer_tags.
    find_edit_field_ids();
    struct Row {
        int row;
        const char *nickname;
    };
    const EDIT_FIELD_ROWS &r = edit_rows;
    // clang-format off
    const Row rows[] = {
        {r.th_comp, "th-comp"}, {r.th_orient, "th-orient"}, {r.th_x_res, "th-x-res"}, {r.th_y_res, "th-y-res"},
        {r.th_res_unit, "th-res-unit"}, {r.th_if_offset, "th-if-offset"}, {r.th_if_count, "th-if-count"},
        {r.orient, "orient"}, {r.firm_ver, "firm-ver"}, {r.iptc_fields, "i-p-t-c-fields"},
        {r.xmp_fields, "x-m-p-fields"}, {r.photoshop, "photoshop"}, {r.exif_ver, "exif-ver"},
        {r.exif_width, "width"}, {r.exif_height, "height"},
    };
    // clang-format on
    for (const Row &row : rows) {
        // A row of 0 or less stops the test here, before it is used as an index into the
        // catalogue.
        ASSERT_GT(row.row, 0) << row.nickname;
        EXPECT_STREQ(exif_catalogue[row.row].nickname, row.nickname);
    }
    // The nickname alone does not say which width is meant. Tag and group pin the row to the one
    // in the EXIF IFD.
    EXPECT_EQ(exif_catalogue[r.exif_width].tag, 0xA002u);
    EXPECT_EQ(exif_catalogue[r.exif_width].group, GROUP_EXIF);
    // Expected pointer tag by group. Groups can share a tag, as GROUP_TIFF_1_0 and GROUP_TIFF_1_8
    // do with 0x014A, so the table is looked up by group and cannot be read backwards to find one.
    struct Pointer {
        int group;
        uint16_t tag;
    };
    // clang-format off
    const Pointer pointers[] = {
        {GROUP_IFD0, 0xFFFF}, {GROUP_THUMB, 0xFFFF}, {GROUP_EXIF, 0x8769}, {GROUP_GPS, 0x8825},
        {GROUP_INTEROP, 0xA005}, {GROUP_CANON, 0x927C}, {GROUP_TIFF_1_0, 0x014A}, {GROUP_TIFF_1_8, 0x014A},
        {GROUP_OLYMPUS_EQUIP, 0x2010}, {GROUP_RICOH_CAMERA_INFO, 0x2001}, {GROUP_CANON_CF2, 0x0099},
        {GROUP_IFD0_EMBEDDED, 0xDDDD},
        {GROUP_MINOLTA, 0x0001},  // its last link row wins
        {GROUP_GENERIC, 0},       // only the end row names it
        {GROUP_CANON_RAW, 0},
    };
    // clang-format on
    for (const Pointer &p : pointers) EXPECT_EQ(ifd_pointer_tags[p.group], p.tag) << p.group;
}

TEST_F(EditListTest, OnlyXmpEdits) {
    // The answer is true when XMP is added or removed and no EXIF or IPTC edit and no erase goes
    // with it. Even erasing XMP makes it false, while set_dims leaves it true.
    struct Case {
        const char *what;
        // A plain function pointer: the lambdas in the table convert to it because they capture
        // nothing.
        void (*set)(EDIT_OPTIONS *);
        bool only_xmp;
    };
    // clang-format off
    const Case cases[] = {
        {"nothing",             [](EDIT_OPTIONS *) {},                                   false},
        {"XMP add",             [](EDIT_OPTIONS *o) { o->xmp_add = 1; },                 true},
        {"XMP remove",          [](EDIT_OPTIONS *o) { o->xmp_remove = 1; },              true},
        {"XMP and EXIF add",    [](EDIT_OPTIONS *o) { o->xmp_add = 1; o->exif_add = 1; },   false},
        {"XMP and IPTC remove", [](EDIT_OPTIONS *o) { o->xmp_add = 1; o->iptc_remove = 1; }, false},
        {"XMP and erase XMP",   [](EDIT_OPTIONS *o) { o->xmp_add = 1; o->erase_xmp = 1; },   false},
        {"XMP and erase FPX",   [](EDIT_OPTIONS *o) { o->xmp_add = 1; o->erase_flashpix = 1; }, false},
        {"XMP and dimensions",  [](EDIT_OPTIONS *o) { o->xmp_add = 1; o->set_dims = 1; },    true},
    };
    // clang-format on
    for (const Case &c : cases) {
        // Each case changes its own copy, so the global options stay as they are and no case
        // inherits another's. The expected answers rely on the global holding no edits at this
        // point.
        EDIT_OPTIONS o = edit_options;
        c.set(&o);
        EXPECT_EQ(only_xmp_edits(&o), c.only_xmp) << c.what;
    }
}

// pixshow's nickname=value list of one group of a file.
std::string pixshow_listing(const std::string &dir, const std::string &name, const char *group) {
    return show_support::run_pixshow(dir, {"-q", "-n", "00", "-o", "ln", "-f", group, name}).out;
}

// A multimap because a nickname can occur several times in one file, and every value has to be
// kept.
typedef std::multimap<std::string, std::string> PAIR_MAP;

bool has_pair(const PAIR_MAP &pairs, const std::string &name, const std::string &value) {
    // Looks through all values stored under the name, so one match among repeated fields is
    // enough; the comparison is exact.
    auto range = pairs.equal_range(name);
    for (auto it = range.first; it != range.second; ++it)
        if (it->second == value) return true;
    return false;
}

// The listing read back from standard input as the list scanner sees it.
PAIR_MAP scanned_pairs(const std::string &listing) {
    PAIR_MAP pairs;
    blob::TempDir tmp;
    const std::string path = tmp.write("ln.txt", blob::text(listing));
    ReadResult back;
    with_stdin(path, [&] { back = read_list("@-"); });
    // Checked before scanning, so that a difference found later comes from the scanner and not
    // from reading the input.
    EXPECT_EQ(back.content, listing);
    // The scanner moves pos through this text, so back has to stay alive and unchanged until the
    // loop is done.
    const char *pos = back.content.c_str(), *end = pos + back.content.size();
    std::string err = fixtures::stderr_of([&] {
        for (;;) {
            const char *n, *v;
            // Each call advances pos past one pair, and a null name marks the end of the list.
            // Both strings are copied into the map before the next call, so nothing depends on how
            // long n and v stay valid.
            list_next_pair(&pos, end, &n, &v, '"');
            if (!n) break;
            EXPECT_FALSE(list_token_cut()) << n;
            pairs.emplace(n, v);
        }
    });
    EXPECT_EQ(err, "");
    return pairs;
}

// The EXIF and IPTC entries the listing makes as pixamend's add list "@-".
PAIR_MAP added_entries(const std::string &listing) {
    // Cleared on entry so that entries of an earlier listing are not collected, and on leaving so
    // that the caller finds empty tables. The values have been copied into strings by then.
    EditParseTest::clear();
    blob::TempDir tmp;
    const std::string path = tmp.write("ln.txt", blob::text(listing));
    uint8_t flags[3] = {0, 0, 0};
    with_stdin(path, [&] { parse_add_list("@-", '"', &flags[0], &flags[1], &flags[2]); });
    PAIR_MAP entries;
    // Keys are the catalogue's own nicknames, found through the row each entry holds, so they
    // match the names in the listing.
    for (int i = 0; i < exif_edit_table.count; i++)
        entries.emplace(exif_catalogue[exif_edit_table.entries[i].row].nickname, exif_edit_table.entries[i].value);
    for (int i = 0; i < iptc_edit_table.count; i++)
        entries.emplace(iptc_dataset_table[iptc_edit_table.entries[i].row].nickname, iptc_edit_table.entries[i].value);
    EditParseTest::clear();
    return entries;
}

// Values that need every part of the quoting rule come back whole.
TEST_F(EditParseTest, PixshowListReadsBackHardValues) {
    if (!show_support::have_pixshow()) GTEST_SKIP() << "pixshow absent";
    // Each value strains a different spot: a backslash right before the closing quote, quotes and
    // a comma inside the value, a newline with doubled backslashes, and 1901 characters that end
    // in a backslash.
    const std::vector<std::pair<std::string, std::string>> fields = {
        {"artist", "C:\\dir\\"},
        {"copyright", "say \"hi\", a\\\"b, x=y"},
        {"description", "two\nlines \\\\server\\share"},
        {"model", std::string(1900, 'q') + "\\"},
    };
    blob::Tiff t(blob::MM);
    // TIFF wants the entries of an IFD in ascending tag order, which is why the fields are not
    // taken in the order of the table above.
    t.ifd({blob::ascii(0x010E, fields[2].second), blob::ascii(0x0110, fields[3].second),
           blob::ascii(0x013B, fields[0].second), blob::ascii(0x8298, fields[1].second)});
    blob::TempDir dir;
    dir.write("hard.jpg", blob::jpeg({blob::app1_exif(t.build())}));
    const std::string listing = pixshow_listing(dir.path(), "hard.jpg", "exif");
    PAIR_MAP scanned = scanned_pairs(listing);
    PAIR_MAP added = added_entries(listing);
    for (const auto &f : fields) {
        EXPECT_TRUE(has_pair(scanned, f.first, f.second)) << f.first;
        // Exactly one entry per name: a value broken apart at an inner quote or comma could
        // otherwise leave a second one unnoticed.
        EXPECT_EQ(added.count(f.first), 1u) << f.first;
        EXPECT_TRUE(has_pair(added, f.first, f.second)) << f.first;
    }
}

TEST_F(EditParseTest, PixshowListReadsBackExactly) {
    std::string dir = show_support::camera_dir();
    if (dir.empty() || !show_support::have_pixshow()) GTEST_SKIP() << "corpus or pixshow absent";
    std::vector<std::string> names;
    DIR *d = opendir(dir.c_str());
    ASSERT_NE(d, nullptr);
    while (struct dirent *e = readdir(d)) {
        std::string n = e->d_name;
        // The length test comes first because size() - 4 would wrap around for a shorter name and
        // make substr throw.
        if (n.size() > 4 && (n.substr(n.size() - 4) == ".jpg" || n.substr(n.size() - 4) == ".tif")) names.push_back(n);
    }
    closedir(d);
    // readdir promises no order; sorting makes each run take the files in the same sequence.
    std::sort(names.begin(), names.end());
    int compared = 0, entries = 0;
    exif_settings->no_errors = exif_settings->no_warnings = 1;
    for (const std::string &name : names) {
        SCOPED_TRACE(name);
        const std::string listing = pixshow_listing(dir, name, "exif") + pixshow_listing(dir, name, "iptc");
        PAIR_MAP scanned = scanned_pairs(listing);
        FILE_RECORD *rec;
        IPTC_LIST *iptc;
        XMP_RECORD *xmp;
        const std::string path = dir + "/" + name;
        // A file the reader does not accept is passed over here; its listing has already been
        // through the scanner check above.
        if (exif_read_file("", path.c_str(), nullptr, 0, &rec, &iptc, &xmp, 1) != 0) continue;
        // Each EXIF value scanned back is one the reader gave that nickname.
        PAIR_MAP read;
        for (uint32_t i = 0; i < rec->field_count; i++)
            if (rec->fields[i].row > 0) read.emplace(exif_catalogue[rec->fields[i].row].nickname, rec->fields[i].value);
        for (const auto &p : scanned) {
            // The map read holds EXIF fields alone, so IPTC names and others the reader did not
            // give are not compared.
            if (!read.count(p.first)) continue;
            EXPECT_TRUE(has_pair(read, p.first, p.second)) << p.first << "=" << p.second;
            compared++;
        }
        // Each entry the add list keeps holds a value exactly as listed.
        for (const auto &e : added_entries(listing)) {
            EXPECT_TRUE(has_pair(scanned, e.first, e.second)) << e.first << "=" << e.second;
            entries++;
        }
    }
    // The loops above would also succeed if they compared nothing, so lower bounds on both totals
    // make an empty run fail.
    EXPECT_GT(compared, 1000);
    EXPECT_GT(entries, 500);
}

}  // namespace
