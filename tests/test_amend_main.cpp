// pixamend's command line and main loop: the thumbnail option and the option
// scan as tables, the usage screen, and the real executable over small files
// of its own: every combination error, single files and walks, the file
// types it refuses, files it could not read whole, and the exit statuses.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "blocks/iptc.h"
#include "blocks/xmp.h"
#include "core/exif_getopt.h"
#include "core/exif_ifd.h"
#include "core/pixlore.h"
#include "support/blob.h"
#include "support/edit_fixtures.h"
#include "support/fixtures.h"
#include "support/iptc_fixtures.h"
#include "support/real_tools.h"
#include "writer/amend_main.h"
#include "writer/exif_edit.h"

using namespace blob;
using namespace pixlore;

namespace {

// pixamend_parse_options over "pixamend" and args, from fresh settings.
struct SCAN {
    int result;
    std::string out, err;
};

SCAN scan(const std::vector<std::string> &args) {
    init_settings(0, 0);
    std::vector<std::string> all = {"pixamend"};
    all.insert(all.end(), args.begin(), args.end());
    std::vector<char *> argv;
    for (std::string &a : all) argv.push_back(&a[0]);
    argv.push_back(nullptr);
    char16_t **wide = nullptr;
    argv_to_wide((int)all.size(), argv.data(), &wide);
    char **narrow = nullptr;
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    SCAN s;
    s.result = pixamend_parse_options((int)all.size(), wide, &narrow);
    fflush(stdout);
    s.out = testing::internal::GetCapturedStdout();
    s.err = testing::internal::GetCapturedStderr();
    free_argv(narrow);
    free_argv(wide);
    return s;
}

class AmendOptionsTest : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        iptc_startup();
        xmp_startup();
        find_edit_field_ids();
    }
    fixtures::SettingsGuard settings;
};

TEST_F(AmendOptionsTest, ThumbnailOption) {
    char cwd[AMEND_PATH_SIZE];
    ASSERT_NE(getcwd(cwd, sizeof cwd), nullptr);
    struct Case {
        const char *arg;
        int result;
        int32_t action, width, height;
        std::string err;
    };
    // clang-format off
    // argument            scan  action  width height  message
    const Case cases[] = {
        {"r",                 1, THUMB_REMOVE,   -1,  -1, ""},
        {"rubbish",           1, THUMB_REMOVE,   -1,  -1, ""},
        {"a",                 1, THUMB_GENERATE, -1,  -1, ""},
        {"a,100",             1, THUMB_GENERATE, 100, -1, ""},
        {"a,100x50",          1, THUMB_GENERATE, 100, 50, ""},
        {"a,100X50",          1, THUMB_GENERATE, 100, -1, ""},
        {"a,20x20",           1, THUMB_GENERATE, 20,  20, ""},
        {"a,1024x1024",       1, THUMB_GENERATE, 1024, 1024, ""},
        {"a,19",             -1, THUMB_GENERATE, 19,  -1, "Error: Specified thumbnail size 19 too small (must be 20 or higher)\n"},
        {"a,100x0",          -1, THUMB_GENERATE, 100, 0,  "Error: Invalid parameter '100x0' to '/t a' option.\n"},
        {"a,100x",           -1, THUMB_GENERATE, 100, 0,  "Error: Invalid parameter '100x' to '/t a' option.\n"},
        {"a,100x19",         -1, THUMB_GENERATE, 100, 19, "Error: Specified thumbnail height 19 too small (must be 20 or higher)\n"},
        {"a,abc",            -1, THUMB_GENERATE, 0,   -1, "Error: Invalid parameter 'abc' to '/t a' option.\n"},
        {"a,",               -1, THUMB_GENERATE, 0,   -1, "Error: Invalid parameter '' to '/t a' option.\n"},
        {"a,1025",           -1, THUMB_GENERATE, 1025, -1, "Error: Specified thumbnail size too large (must be 1024 or lower)\n"},
        {"a,99999999999999", -1, THUMB_GENERATE, 1025, -1, "Error: Specified thumbnail size too large (must be 1024 or lower)\n"},
        {"a,100x99999999999",-1, THUMB_GENERATE, 100, 1025, "Error: Specified thumbnail height too large (must be 1024 or lower)\n"},
        {"a;100",            -1, THUMB_NONE,     -1,  -1, "Invalid thumbnail add action 'a;100' in /t option, ignored.\n"},
        {"x",                -1, THUMB_NONE,     -1,  -1, "Unknown thumbnail action 'x' in /t option, ignored.\n"},
        {"A",                -1, THUMB_NONE,     -1,  -1, "Unknown thumbnail action 'A' in /t option, ignored.\n"},
        {"a,@t.jpg",          1, THUMB_USER_FILE, -1, -1, ""},
        {"a,@/abs/t.jpg",     1, THUMB_USER_FILE, -1, -1, ""},
    };
    // clang-format on
    for (const Case &c : cases) {
        SCOPED_TRACE(c.arg);
        SCAN s = scan({"/t", c.arg});
        EXPECT_EQ(s.result, c.result == 1 ? 3 : -1);
        EXPECT_EQ(edit_options.thumb_action, c.action);
        EXPECT_EQ(amend_command.thumb_width, c.width);
        EXPECT_EQ(amend_command.thumb_height, c.height);
        EXPECT_EQ(s.err, c.err);
        EXPECT_EQ(edit_options.exif_add, c.action >= THUMB_GENERATE ? 1 : 0);
        EXPECT_EQ(edit_options.exif_remove, c.action == THUMB_REMOVE ? 1 : 0);
    }
    scan({"/t", "a,@t.jpg"});
    EXPECT_EQ(std::string(amend_command.thumb_path), std::string(cwd) + "/t.jpg");
    scan({"/t", "a,@/abs/t.jpg"});
    EXPECT_STREQ(amend_command.thumb_path, "/abs/t.jpg");
    scan({"/b"});
    EXPECT_STREQ(amend_command.thumb_path, "error: file not set");
}

TEST_F(AmendOptionsTest, MakeAbsolutePath) {
    char cwd[AMEND_PATH_SIZE], out[AMEND_PATH_SIZE];
    ASSERT_NE(getcwd(cwd, sizeof cwd), nullptr);
    EXPECT_EQ(make_absolute_path("/x/y.jpg", out), 0);
    EXPECT_STREQ(out, "/x/y.jpg");
    EXPECT_EQ(make_absolute_path("d/y.jpg", out), 0);
    EXPECT_EQ(std::string(out), std::string(cwd) + "/d/y.jpg");
    // A name the system could not take is refused, never cut.
    EXPECT_EQ(make_absolute_path(std::string(AMEND_PATH_SIZE, 'n').c_str(), out), 1);
    EXPECT_EQ(make_absolute_path(("/" + std::string(AMEND_PATH_SIZE, 'n')).c_str(), out), 1);
    SCAN s = scan({"/t", "a,@" + std::string(AMEND_PATH_SIZE, 'n')});
    EXPECT_EQ(s.result, -1);
    EXPECT_NE(s.err.find("Error: Thumbnail file name "), std::string::npos);
}

TEST_F(AmendOptionsTest, ScanTable) {
    struct Case {
        std::vector<std::string> args;
        int result;
        std::string out, err;
    };
    const std::string erase_warning =
        "Warning: Can't specify /e option with /a, /r, /t, or /s options.\n"
        "         /e option ignored.\n";
    // clang-format off
    const Case cases[] = {
        {{"/y", "/b"},                      3, "", ""},
        {{"/b", "/y"},                     -1, "", "Error: /y option must be the first option on the command line.\n"},
        {{"/e", "q"},                       3, "Error: Invalid erase option '/e q' specified.\n", ""},
        {{"/e", "a", "/t", "r"},            5, "", erase_warning},
        {{"/e", "x", "/s"},                 4, "", erase_warning},
        {{"/q", "/e", "x", "/s"},           5, "", ""},
        {{"/c", "xx"},                     -1, "", "Error: Quote character (/c xx) is invalid\n"},
        {{"/j", "bad!"},                   -1, "", "Error: Separator character (/j bad!) is invalid\n"},
        {{"/h", "/k"},                     -1, "Pixlore: illegal option -- k\n", ""},
        {{"/t", "a,19", "/t", "r"},        -1, "", "Error: Specified thumbnail size 19 too small (must be 20 or higher)\n"},
        {{"/b", "/d", "/q", "//", "/b"},    5, "", ""},
        {{"/b", "x.jpg", "/q"},             2, "", ""},
        {{"/a"},                           -1, "Pixlore: option requires an argument -- a\n", ""},
        {{"-b", "-?"},                      3, "", ""},
        {{"/p", "exif=nosuch"},            -1, "", "Error: Unrecognised EXIF character set name 'NOSUCH' on /p option.\n"},
        {{"/p", "iptc=utf8", "/b"},         4, "", ""},
    };
    // clang-format on
    for (const Case &c : cases) {
        std::string trace;
        for (const std::string &a : c.args) trace += a + " ";
        SCOPED_TRACE(trace);
        SCAN s = scan(c.args);
        EXPECT_EQ(s.result, c.result);
        EXPECT_EQ(s.out, c.out);
        EXPECT_EQ(s.err, c.err);
    }
}

TEST_F(AmendOptionsTest, ScanSetsOptions) {
    SCAN s = scan({"/b", "/d", "/q", "/i", "/u", "/z", "/c", "'", "/j", ",", "//", "/x.jpg"});
    EXPECT_EQ(s.result, 12);
    EXPECT_EQ(edit_options.backup, 0);
    EXPECT_EQ(edit_options.quote_char, '\'');
    EXPECT_EQ(exif_settings->separator, ',');
    EXPECT_EQ(exif_settings->debug, 1);
    EXPECT_EQ(exif_settings->no_warnings, 1);
    EXPECT_EQ(exif_settings->unicode_comment, 1);
    EXPECT_EQ(exif_settings->trace, 1);
    EXPECT_EQ(amend_command.include_subdirs, 1);

    s = scan({});
    EXPECT_EQ(s.result, 0);
    EXPECT_EQ(amend_command.show_version, 1);
    EXPECT_EQ(edit_options.backup, 1);
    EXPECT_EQ(edit_options.quote_char, '"');

    // Each erase letter sets its own flags; the first character counts.
    struct Erase {
        const char *arg;
        uint8_t exif, flashpix, iptc, xmp;
    };
    for (const Erase &e : {Erase{"a", 1, 1, 1, 1}, Erase{"Exif", 1, 0, 0, 0}, Erase{"f", 0, 1, 0, 0},
                           Erase{"I", 0, 0, 1, 0}, Erase{"xmp", 0, 0, 0, 1}}) {
        SCOPED_TRACE(e.arg);
        scan({"/e", e.arg});
        EXPECT_EQ(edit_options.erase_exif, e.exif);
        EXPECT_EQ(edit_options.erase_flashpix, e.flashpix);
        EXPECT_EQ(edit_options.erase_iptc, e.iptc);
        EXPECT_EQ(edit_options.erase_xmp, e.xmp);
    }
    scan({"/e", "a", "/t", "a"});
    EXPECT_EQ(edit_options.erase_exif | edit_options.erase_flashpix | edit_options.erase_iptc |
                  edit_options.erase_xmp,
              0);

    // The add and remove lists fill the tables, and each file starts from them.
    scan({"/a", "artist=X,copyright=Y", "/r", "make"});
    EXPECT_EQ(exif_edit_table.count, 3);
    EXPECT_EQ(exif_edit_table.base_count, 3);
    EXPECT_EQ(edit_options.exif_add, 1);
    EXPECT_EQ(edit_options.exif_remove, 1);
    scan({"/b"});
    EXPECT_EQ(exif_edit_table.count, 0);
    EXPECT_EQ(exif_edit_table.base_count, 0);
}

TEST_F(AmendOptionsTest, UsageScreen) {
    std::string out = fixtures::stdout_of([] {
        pixamend_usage();
        fflush(stdout);
    });
    EXPECT_EQ(std::count(out.begin(), out.end(), '\n'), 63);
    EXPECT_EQ(out.find('%'), std::string::npos);
    const std::string head = "\nNAME\n\n   pixamend - add/remove meta data fields from one or more image files\n\n";
    const std::string tail = "            command.\n   /?       Display this usage information\n\n";
    EXPECT_EQ(out.substr(0, head.size()), head);
    EXPECT_EQ(out.substr(out.size() - tail.size()), tail);
    EXPECT_NE(out.find("   pixamend [options] [/a field-value-list] [/r field-list] \\\n"
                       "                      [/t [r | a | a,size | a,wwwxhhh | a,@filename]] \\\n"),
              std::string::npos);
    EXPECT_NE(out.find("            repeating fields.\n"
                       "   /l       EXIF values of the /a lists that follow are as stored, as\n"
                       "            'pixshow /u' lists them (no templates, value names or units).\n"
                       "   /p [cmd=xxx]"),
              std::string::npos);
    EXPECT_NE(out.find("            These value can also be set using the PIXLORE_CS_CMD, \n"
                       "            PIXLORE_CS_EXIF, PIXLORE_CS_IPTC environment variables.\n"),
              std::string::npos);
}

// ---------------------------------------------------------------------------
// The executable

struct RUN {
    int status;
    std::string out, err;
};

std::string slurp(const std::string &path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

std::string shell_quote(const std::string &text) {
    std::string q = "'";
    for (char c : text) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return q + "'";
}

std::string bin(const char *program) { return std::string(PIXLORE_BIN_DIR) + "/" + program; }

RUN run(const std::string &dir, const char *program, const std::vector<std::string> &args,
        const std::string &input = "") {
    TempDir io;
    std::string cmd = "cd " + shell_quote(dir) + " && " + shell_quote(bin(program));
    for (const std::string &a : args) cmd += " " + shell_quote(a);
    std::ofstream(io.file("in"), std::ios::binary) << input;
    cmd += " <" + shell_quote(io.file("in")) + " >" + shell_quote(io.file("out")) + " 2>" +
           shell_quote(io.file("err"));
    int raw = system(cmd.c_str());
    RUN r;
    r.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    r.out = slurp(io.file("out"));
    r.err = slurp(io.file("err"));
    return r;
}

Bytes exif_jpeg(const std::string &artist = "") {
    Tiff t(II);
    std::vector<Entry> ifd0 = {ascii(0x010F, "Canon"), ascii(0x0110, "EOS")};
    if (!artist.empty()) ifd0.push_back(ascii(0x013B, artist));
    int i0 = t.ifd(ifd0);
    int exif = t.ifd({rationals(0x829A, {{1, 60}})});
    t.entries(i0).push_back(sub(0x8769, exif));
    return jpeg({app1_exif(t.build()), sof0(64, 48)});
}

Bytes exif_tiff() {
    Tiff t(II);
    t.ifd({ascii(0x010F, "Canon"), longs(0x0100, {8}), longs(0x0101, {8})});
    return t.build();
}

// A JPEG whose copyright value lies past the end of its data: the reader
// skips it and reads on, but the file's EXIF is read only in part.
Bytes partial_exif_jpeg() {
    Tiff t(II);
    t.ifd({ascii(0x010F, "Canon"), ascii(0x013B, "Old"), field(0x8298, 2, 40, 0x7FFFFF00),
           ascii(0xA430, "Owner")});
    return jpeg({app1_exif(t.build()), sof0(64, 48)});
}

class AmendRunTest : public ::testing::Test {
  protected:
    void SetUp() override {
        if (access(bin("pixamend").c_str(), X_OK) != 0) GTEST_SKIP() << "pixamend is not built";
    }
    RUN amend(const std::vector<std::string> &args, const std::string &input = "") {
        return run(dir.path(), "pixamend", args, input);
    }
    // The value pixshow lists for a nickname, "" when none.
    std::string shown(const std::string &file, const std::string &nickname) {
        RUN r = run(dir.path(), "pixshow", {"/o", "l", "/f", nickname, file});
        std::string v = r.out;
        while (!v.empty() && (v.back() == '\n' || v.back() == '\r')) v.pop_back();
        if (v.size() >= 2 && v.front() == '"' && v.back() == '"') v = v.substr(1, v.size() - 2);
        return v;
    }
    bool exists(const std::string &name) { return access(dir.file(name).c_str(), F_OK) == 0; }
    TempDir dir;
};

TEST_F(AmendRunTest, ScreensAndCombinationErrors) {
    RUN r = amend({});
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out.substr(0, 37), "\npixamend V3.1.4 - 05-February-2011\n\n");

    r = amend({"/h"});
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out.substr(0, 7), "\nNAME\n\n");
    r = amend({"/?"});
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out.substr(0, 7), "\nNAME\n\n");

    struct Case {
        std::vector<std::string> args;
        int status;
        std::string out, err;
    };
    const std::string no_action = "Error: No valid edit action specified\n";
    const std::string erase_warning =
        "Warning: Can't specify /e option with /a, /r, /t, or /s options.\n"
        "         /e option ignored.\n";
    // clang-format off
    const Case cases[] = {
        {{"/h", "/k"},                      1, "Pixlore: illegal option -- k\n", ""},
        {{"/b", "a.jpg"},                   1, "", no_action},
        {{"/e", "q", "a.jpg"},              1, "Error: Invalid erase option '/e q' specified.\n", no_action},
        {{"/e", "a", "/a", "nosuch=1", "a.jpg"}, 1, "", "Unknown field 'nosuch' ignored.\n" + erase_warning + no_action},
        {{"/t", "a,19", "a.jpg"},           1, "", "Error: Specified thumbnail size 19 too small (must be 20 or higher)\n"},
        {{"/t", "a,100x0", "a.jpg"},        1, "", "Error: Invalid parameter '100x0' to '/t a' option.\n"},
        {{"/b", "/y", "/t", "r", "a.jpg"},  1, "", "Error: /y option must be the first option on the command line.\n"},
        {{"/c", "xx", "/t", "r", "a.jpg"},  1, "", "Error: Quote character (/c xx) is invalid\n"},
        {{"/a", "@", "a.jpg"},              1, "", "Error: File name expected after @ on command line argument\n" + no_action},
    };
    // clang-format on
    dir.write("a.jpg", exif_jpeg());
    const Bytes before = read_file(dir.file("a.jpg"));
    for (const Case &c : cases) {
        std::string trace;
        for (const std::string &a : c.args) trace += a + " ";
        SCOPED_TRACE(trace);
        r = amend(c.args);
        EXPECT_EQ(r.status, c.status);
        EXPECT_EQ(r.out, c.out);
        EXPECT_EQ(r.err, c.err);
    }
    EXPECT_EQ(read_file(dir.file("a.jpg")), before);
    EXPECT_FALSE(exists("a-be.jpg"));
}

TEST_F(AmendRunTest, EditsOneFileKeepingBackup) {
    dir.write("a.jpg", exif_jpeg("Old"));
    const Bytes before = read_file(dir.file("a.jpg"));
    RUN r = amend({"/a", "artist=New Artist", "a.jpg"});
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(read_file(dir.file("a-be.jpg")), before);
    EXPECT_EQ(shown("a.jpg", "artist"), "New Artist");
    EXPECT_EQ(shown("a.jpg", "make"), "Canon");

    // /b: no backup; the earlier one stays as it was.
    r = amend({"/b", "/r", "artist", "a.jpg"});
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(shown("a.jpg", "artist"), "");
    EXPECT_FALSE(exists("a-be(1).jpg"));
    EXPECT_EQ(read_file(dir.file("a-be.jpg")), before);

    // Removing a field that is not there: the warning; /q silences it.
    r = amend({"/b", "/r", "artist", "a.jpg"});
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.err, "Warning: Could not delete field 'artist', field not found\n");
    r = amend({"/b", "/q", "/r", "artist", "a.jpg"});
    EXPECT_EQ(r.err, "");
}

// A value that cannot be made for a file leaves its field as it was; the
// file's other edits are made, the message names the field and the file,
// and the run ends with status 1. A value refused as the list is read fails
// the run the same way, and a walk prints no success line for such a file.
TEST_F(AmendRunTest, ValueThatCannotBeMadeKeepsTheField) {
    dir.write("a.jpg", exif_jpeg("Old"));
    RUN r = amend({"/b", "/a", "exp-time={make},artist=New", "a.jpg"});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, "Error: File a.jpg: Can't add EXIF field Exposure Time (sec) (value '{make}'): " +
                         std::string(exif_strerror(20)) + "\n");
    EXPECT_EQ(shown("a.jpg", "exp-time"), "1/60");
    EXPECT_EQ(shown("a.jpg", "artist"), "New");

    r = amend({"/b", "/a", "iso-speed=abc,artist=Newer", "a.jpg"});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, "Invalid value specified for iso-speed: " + std::string(exif_strerror(20)) + "\n");
    EXPECT_EQ(shown("a.jpg", "artist"), "Newer");

    ASSERT_EQ(mkdir(dir.file("d").c_str(), 0755), 0);
    dir.write("d/b.jpg", exif_jpeg("B"));
    dir.write("d/c.jpg", exif_jpeg("C"));
    r = amend({"/b", "/a", "artist={artist}{model},copyright={artist}", "d"});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, "b.jpg: Edit successful.\nc.jpg: Edit successful.\n");
    r = amend({"/b", "/a", "date-taken={artist}", "d"});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err, "Error: File d/b.jpg: Can't add EXIF field Date/Time Taken (value '{artist}'): " +
                         std::string(exif_strerror(18)) + "\nError: File d/c.jpg: Can't add EXIF field "
                         "Date/Time Taken (value '{artist}'): " + std::string(exif_strerror(18)) + "\n");
}

// A user thumbnail that cannot be opened is said so once; one that is no
// JPEG is refused; the file edited is untouched either way.
TEST_F(AmendRunTest, UserThumbnailFiles) {
    dir.write("a.jpg", exif_jpeg());
    dir.write("t.tif", exif_tiff());
    dir.write("t.txt", Bytes(60, 'x'));
    dir.write("t.jpg", jpeg({sof0(16, 16)}, Bytes(60, 0x55)));
    const Bytes before = read_file(dir.file("a.jpg"));
    const struct {
        const char *thumb;
        int status;
        std::string err;
    } cases[] = {
        {"nosuch.jpg", 1, "Error: Can't open file " + dir.file("nosuch.jpg") + ": No such file or directory\n"
                          "Failed to open user-supplied thumbnail " + dir.file("nosuch.jpg") + ": Can't open file\n"},
        {"t.txt", 1, "Failed to open user-supplied thumbnail " + dir.file("t.txt") + ": " +
                         exif_strerror(EXIF_ERR_NOT_IMAGE_FILE) + "\n"},
        {"t.tif", 1, "Error: Thumbnail file " + dir.file("t.tif") + " is not a JPEG file.\n"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.thumb);
        RUN r = amend({"/b", "/t", std::string("a,@") + c.thumb, "a.jpg"});
        EXPECT_EQ(r.status, c.status);
        EXPECT_EQ(r.err, c.err);
        EXPECT_EQ(read_file(dir.file("a.jpg")), before);
    }
    RUN r = amend({"/b", "/t", "a,@t.jpg", "a.jpg"});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(shown("a.jpg", "th-if-count"), std::to_string(read_file(dir.file("t.jpg")).size()));
}

// Each file gets its own IPTC block: a TIFF without IPTC, edited after one
// with IPTC, never receives the other file's datasets.
TEST_F(AmendRunTest, IptcBlockBelongsToItsFile) {
    Tiff t(II);
    Bytes iptc = iim(2, 5, text("Title of A")) + iim(2, 120, text("Caption of A")) + Bytes{0, 0};
    t.ifd({ascii(0x010F, "Canon"), longs(0x0100, {8}), longs(0x0101, {8}),
           raw(0x83BB, 4, (uint32_t)iptc.size() / 4, iptc)});
    dir.write("a.tif", t.build());
    dir.write("b.tif", exif_tiff());
    ASSERT_EQ(shown("a.tif", "ip-object"), "Title of A");
    RUN r = amend({"/b", "/q", "/r", "ip-caption", "a.tif", "b.tif"});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(shown("a.tif", "ip-object"), "Title of A");
    EXPECT_EQ(shown("a.tif", "ip-caption"), "");
    EXPECT_EQ(shown("b.tif", "ip-object"), "");
    EXPECT_EQ(shown("b.tif", "make"), "Canon");
}

TEST_F(AmendRunTest, ListFromStandardInputAndEndOfOptions) {
    // As pixclone drives it: the list on standard input, no backup, quiet,
    // debug, and "//" before operands that look like options.
    dir.write("-b.jpg", exif_jpeg());
    RUN r = amend({"/a", "@-", "/b", "/d", "/q", "//", "-b.jpg"}, "artist=Piped,copyright=\"A, B\"");
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(shown("./-b.jpg", "artist"), "Piped");
    EXPECT_EQ(shown("./-b.jpg", "copyright"), "A, B");
    EXPECT_FALSE(exists("-b-be.jpg"));
}

TEST_F(AmendRunTest, WalksDirectories) {
    ASSERT_EQ(mkdir(dir.file("photos").c_str(), 0755), 0);
    ASSERT_EQ(mkdir(dir.file("photos/sub").c_str(), 0755), 0);
    ASSERT_EQ(mkdir(dir.file("elsewhere").c_str(), 0755), 0);
    dir.write("photos/a.jpg", exif_jpeg());
    dir.write("photos/b.jpg", exif_jpeg());
    dir.write("photos/notes.txt", text("not an image\n"));
    dir.write("photos/sub/c.jpg", exif_jpeg());
    dir.write("elsewhere/d.jpg", exif_jpeg());
    ASSERT_EQ(symlink("../elsewhere", dir.file("photos/link-dir").c_str()), 0);

    RUN r = amend({"/a", "artist=W", "photos"});
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out, "a.jpg: Edit successful.\nb.jpg: Edit successful.\n");
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(shown("photos/a.jpg", "artist"), "W");
    EXPECT_EQ(shown("photos/sub/c.jpg", "artist"), "");
    // The backups this run made were not edited again.
    EXPECT_FALSE(exists("photos/a-be-be.jpg"));

    // The backups of the first run stand beside their originals and are no
    // photographs to edit; sub/c.jpg, edited for the first operand, is this
    // run's own output when the second one reaches it.
    r = amend({"/b", "/i", "/a", "artist=V", "photos/sub", "photos"});
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out, "c.jpg: Edit successful.\na.jpg: Edit successful.\nb.jpg: Edit successful.\n");
    EXPECT_TRUE(read_file(dir.file("photos/a-be.jpg")) == exif_jpeg());
    // A link to a directory is never followed.
    EXPECT_EQ(shown("elsewhere/d.jpg", "artist"), "");
    EXPECT_FALSE(exists("elsewhere/d-be.jpg"));
}

TEST_F(AmendRunTest, WalkOfManyFilesEditsEachOnce) {
    // More names than the created-file list holds before it also judges by
    // time: no file is edited twice and no backup is edited.
    ASSERT_EQ(mkdir(dir.file("many").c_str(), 0755), 0);
    const Bytes file = exif_jpeg();
    const int count = 1100;
    for (int i = 0; i < count; i++) dir.write("many/" + std::to_string(10000 + i) + ".jpg", file);
    RUN r = amend({"/q", "/a", "artist=W", "many"});
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(std::count(r.out.begin(), r.out.end(), '\n'), count);
    EXPECT_EQ(r.out.find("-be"), std::string::npos);
    for (int i = 0; i < count; i += 97) {
        const std::string name = "many/" + std::to_string(10000 + i);
        EXPECT_EQ(read_file(dir.file(name + "-be.jpg")), file) << name;
        EXPECT_FALSE(exists(name + "-be-be.jpg"));
    }
}

TEST_F(AmendRunTest, ActionsOnOneFile) {
    Tiff t(II);
    int i0 = t.ifd({ascii(0x010F, "Canon"), ascii(0x013B, "Old")});
    int i1 = t.ifd({longs(0x0201, {0}), longs(0x0202, {4})});
    t.chain(i0, i1);
    const Bytes xmp = text("<x:xmpmeta xmlns:x='adobe:ns:meta/'><rdf:RDF "
                           "xmlns:rdf='http://www.w3.org/1999/02/22-rdf-syntax-ns#'><rdf:Description "
                           "rdf:about='' xmlns:dc='http://purl.org/dc/elements/1.1/'><dc:format>image/jpeg"
                           "</dc:format></rdf:Description></rdf:RDF></x:xmpmeta>");
    dir.write("a.jpg", jpeg({app1_exif(t.build()), app1_xmp(std::string(xmp.begin(), xmp.end())), sof0(64, 48)}));

    // /s: the frame's size into the EXIF width and height.
    RUN r = amend({"/b", "/s", "a.jpg"});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(shown("a.jpg", "width"), "64");
    EXPECT_EQ(shown("a.jpg", "height"), "48");
    // /t r: the thumbnail IFD goes.
    EXPECT_NE(shown("a.jpg", "th-if-count"), "");
    r = amend({"/b", "/t", "r", "a.jpg"});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(shown("a.jpg", "th-if-count"), "");
    // XMP lists split at the separator (/j), values quoted with /c.
    r = amend({"/b", "/j", ",", "/c", "'", "/a", "xdc-subject='x,y',ip-keyword='a,b'", "a.jpg"});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(shown("a.jpg", "ip-keyword"), "a; b");
    EXPECT_EQ(shown("a.jpg", "xdc-subject"), "x;y");
    EXPECT_EQ(shown("a.jpg", "dc-format"), "");
    // /e x and /e e erase their block and nothing else.
    r = amend({"/b", "/e", "x", "a.jpg"});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(shown("a.jpg", "xdc-subject"), "");
    EXPECT_EQ(shown("a.jpg", "artist"), "Old");
    EXPECT_EQ(shown("a.jpg", "ip-keyword"), "a; b");
    r = amend({"/b", "/e", "e", "a.jpg"});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(shown("a.jpg", "artist"), "");
    EXPECT_EQ(shown("a.jpg", "ip-keyword"), "a; b");
}

TEST_F(AmendRunTest, FileTypesAndThumbnails) {
    dir.write("notes.txt", text("not an image at all\n"));
    dir.write("a.tif", exif_tiff());
    dir.write("b.arw", exif_tiff());
    dir.write("c.jpg", exif_jpeg());
    dir.write("not-jpeg.txt", text(std::string(100, 'x')));
    dir.write("big.jpg", jpeg({sof0(8, 8), segment(0xFFE4, zeros(65000)), segment(0xFFE5, zeros(2000))}));

    // Files it does not recognise, named on the command line: said why, and
    // the run reports that a file it was asked to edit was not. A walk
    // passes over them without a word.
    {
        TempDir others;
        const struct {
            const char *name;
            Bytes bytes;
        } unknown[] = {
            {"notes.txt", text("not an image at all\n")},
            {"photo.heic", be32(24) + text("ftypheic") + zeros(12)},
            {"photo.avif", be32(24) + text("ftypavif") + zeros(12)},
            {"cut.jpg", hex("FF D8 FF E1 00")},
        };
        for (const auto &u : unknown) {
            SCOPED_TRACE(u.name);
            others.write(u.name, u.bytes);
            RUN r = run(others.path(), "pixamend", {"/a", "artist=X", u.name});
            EXPECT_EQ(r.status, 1);
            EXPECT_EQ(r.err, "Error: File " + std::string(u.name) + ": File is not a recognised image file type\n");
            EXPECT_EQ(read_file(others.file(u.name)), u.bytes);
        }
        RUN r = run(others.path(), "pixamend", {"/a", "artist=X", "."});
        EXPECT_EQ(r.status, 0);
        EXPECT_EQ(r.err, "");
    }

    // A TIFF file with /t a and /a: the warning, and the addition is made.
    RUN r = amend({"/b", "/t", "a", "/a", "artist=X", "a.tif"});
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.err, "a.tif: Warning - Generation of thumbnails not supported for this file type.\n");
    EXPECT_EQ(shown("a.tif", "artist"), "X");
    // /t a alone on a TIFF file: nothing to do, the file is left alone.
    const Bytes tif = read_file(dir.file("a.tif"));
    EXPECT_EQ(shown("a.tif", "th-comp"), "");
    r = amend({"/t", "a", "a.tif"});
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(read_file(dir.file("a.tif")), tif);
    EXPECT_FALSE(exists("a-be.tif"));

    // An ARW file takes only XMP edits.
    r = amend({"/b", "/a", "artist=X", "b.arw"});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, "Error: File b.arw: Editing of this file type not supported\n");
    // An XMP addition passes the type check; a packet the file has no room
    // for is then refused by the writer, and the file stays as it was.
    const Bytes arw = read_file(dir.file("b.arw"));
    r = amend({"/b", "/a", "xdc-title=T", "b.arw"});
    if (r.status != 0) {
        EXPECT_EQ(read_file(dir.file("b.arw")), arw);
    }

    // A user thumbnail must be a JPEG that fits the thumbnail block.
    const Bytes jpg = read_file(dir.file("c.jpg"));
    r = amend({"/t", "a,@not-jpeg.txt", "c.jpg"});
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find("not-jpeg.txt"), std::string::npos);
    r = amend({"/t", "a,@big.jpg", "c.jpg"});
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find("is larger than 65535 bytes"), std::string::npos);
    EXPECT_EQ(read_file(dir.file("c.jpg")), jpg);
    EXPECT_FALSE(exists("c-be.jpg"));
}

// A TIFF carrying every block as IFD0 fields: XMP (0x02BC), IPTC (0x83BB),
// Photoshop resources (the IPTC datasets and a URL), and EXIF and GPS IFDs.
Bytes tiff_with_blocks(uint16_t magic = 42) {
    const std::string packet = "<x:xmpmeta xmlns:x='adobe:ns:meta/'><rdf:RDF xmlns:rdf='http://www.w3.org/1999/"
                               "02/22-rdf-syntax-ns#'><rdf:Description xmlns:dc='http://purl.org/dc/elements/1.1/'"
                               " dc:format='image/tiff'/></rdf:RDF></x:xmpmeta>";
    Bytes iptc = iim(2, 0, Bytes{0, 2}) + iim(2, 120, text("A caption"));
    while (iptc.size() % 4) iptc.push_back(0);
    const Bytes resources = ps_resource(0x0404, iptc) + ps_resource(0x040B, text("http://x.org/"));
    Tiff t(II);
    t.magic = magic;
    int i0 = t.ifd({ascii(0x010F, "Canon"), longs(0x0100, {8}), longs(0x0101, {8}), bytes(0x02BC, text(packet)),
                    raw(0x83BB, 4, (uint32_t)iptc.size() / 4, iptc), bytes(0x8649, resources)});
    int exif = t.ifd({rationals(0x829A, {{1, 60}})});
    int gps = t.ifd({bytes(0x0000, Bytes{2, 2, 0, 0}), ascii(0x0001, "N")});
    t.entries(i0).push_back(sub(0x8769, exif));
    t.entries(i0).push_back(sub(0x8825, gps));
    return t.build();
}

// /e on a TIFF-like file erases the block it names and nothing else; an ORF
// cannot lose its EXIF IFD (the maker note there is what its raw image is
// read with), so that erase is refused and the file left as it was.
TEST_F(AmendRunTest, EraseFromTiffLikeFiles) {
    const std::string all = "make,main-width,exp-time,gps-ver,gps-lat-ref,ip-caption,ip-url,xdc-format";
    const std::string whole = "Canon,8,1/60,2.2.0.0,North,A caption,http://x.org/,image/tiff";
    const struct {
        const char *letter;
        std::string left;
    } cases[] = {
        {"x", "Canon,8,1/60,2.2.0.0,North,A caption,http://x.org/"},
        {"i", "Canon,8,1/60,2.2.0.0,North,,http://x.org/,image/tiff"},
        {"e", "Canon,8,,,,A caption,http://x.org/,image/tiff"},
        {"a", "Canon,8,,,,,http://x.org/"},
        {"f", whole},
    };
    dir.write("t.tif", tiff_with_blocks());
    const Bytes before = read_file(dir.file("t.tif"));
    auto listed = [&](const char *file) {
        RUN r = run(dir.path(), "pixshow", {"/o", "l", "/f", all, file});
        EXPECT_EQ(r.err, "");
        return r.out.substr(0, r.out.find('\n'));
    };
    ASSERT_EQ(listed("t.tif"), whole);
    for (const auto &c : cases) {
        SCOPED_TRACE(c.letter);
        dir.write("t.tif", before);
        RUN r = amend({"/b", "/e", c.letter, "t.tif"});
        EXPECT_EQ(r.status, 0) << r.err;
        EXPECT_EQ(r.err, "");
        EXPECT_EQ(listed("t.tif"), c.left);
    }
    // Removing the last datasets empties the IPTC field the same way.
    dir.write("t.tif", before);
    RUN r = amend({"/b", "/r", "ip-caption,ip-version", "t.tif"});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(listed("t.tif"), "Canon,8,1/60,2.2.0.0,North,,http://x.org/,image/tiff");
    r = run(dir.path(), "pixshow", {"/o", "ln", "/f", "iptc", "t.tif"});
    EXPECT_EQ(r.out, "ip-url=\"http://x.org/\"\n");
    // Nothing to erase: the file is not rewritten.
    dir.write("t.tif", before);
    EXPECT_EQ(amend({"/b", "/e", "f", "t.tif"}).status, 0);
    EXPECT_EQ(read_file(dir.file("t.tif")), before);

    dir.write("o.orf", tiff_with_blocks(0x4F52));
    const Bytes orf = read_file(dir.file("o.orf"));
    for (const char *letter : {"e", "a"}) {
        RUN r = amend({"/b", "/e", letter, "o.orf"});
        EXPECT_EQ(r.status, 1);
        EXPECT_EQ(r.err, "Error: File o.orf: EXIF data cannot be erased from an ORF file, its raw image needs the "
                         "maker note; file not changed\nError: File o.orf: " +
                             std::string(exif_strerror(EXIF_ERR_EDIT_TYPE_UNSUPPORTED)) + "\n");
        EXPECT_EQ(read_file(dir.file("o.orf")), orf);
    }
    r = amend({"/b", "/e", "x", "o.orf"});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(listed("o.orf"), "Canon,8,1/60,2.2.0.0,North,A caption,http://x.org/");
}

TEST_F(AmendRunTest, PartlyReadExifIsNotRegenerated) {
    dir.write("p.jpg", partial_exif_jpeg());
    const Bytes before = read_file(dir.file("p.jpg"));
    RUN r = amend({"/b", "/a", "artist=New", "p.jpg"});
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find("Error: File p.jpg: EXIF data could not be read whole"), std::string::npos) << r.err;
    EXPECT_EQ(read_file(dir.file("p.jpg")), before);
    // An IPTC-only edit keeps the EXIF segment as it is and goes ahead.
    r = amend({"/b", "/a", "ip-keyword=one", "p.jpg"});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(shown("p.jpg", "ip-keyword"), "one");
    EXPECT_EQ(shown("p.jpg", "artist"), "Old");
}

// A JPEG whose EXIF IFD holds the exposure time and n more entries of
// unknown tags; with bad, the first of them has a type no TIFF reader knows.
Bytes exif_ifd_jpeg(int n, bool bad = false) {
    Tiff t(II);
    int i0 = t.ifd({ascii(0x010F, "Canon"), ascii(0x013B, "Old")});
    std::vector<Entry> exif = {rationals(0x829A, {{1, 60}})};
    for (int i = 0; i < n; i++) exif.push_back(shorts((uint16_t)(0xC000 + i), {(uint16_t)i}));
    if (bad) exif[1].type = 0;
    int e = t.ifd(exif);
    t.entries(i0).push_back(sub(0x8769, e));
    return jpeg({app1_exif(t.build()), sof0(64, 48)});
}

TEST_F(AmendRunTest, LargeExifIfdIsKept) {
    // 211 entries: more than the reader once read, fewer than the writer's limit.
    dir.write("l.jpg", exif_ifd_jpeg(210));
    RUN r = amend({"/b", "/a", "artist=X", "l.jpg"});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(shown("l.jpg", "artist"), "X");
    EXPECT_EQ(shown("l.jpg", "exp-time"), "1/60");
    RUN all = run(dir.path(), "pixshow", {"/o", "ln", "/f", "all", "l.jpg"});
    EXPECT_NE(all.out.find("=\"209\""), std::string::npos) << all.out;  // the last entry
}

TEST_F(AmendRunTest, ExifWithEntriesLeftOutIsNotRegenerated) {
    struct Case {
        const char *what;
        Bytes file;
        const char *left_out;
    } cases[] = {
        {"an IFD of too many entries", exif_ifd_jpeg(IFD_MAX_ENTRIES), "1 IFDs or entries left out"},
        {"an entry of an unknown type", exif_ifd_jpeg(3, true), "1 IFDs or entries left out"},
    };
    for (const Case &k : cases) {
        SCOPED_TRACE(k.what);
        dir.write("s.jpg", k.file);
        RUN r = amend({"/b", "/a", "artist=New", "s.jpg"});
        EXPECT_EQ(r.status, 1);
        EXPECT_EQ(r.err, std::string("Warning: File s.jpg: EXIF data could only partly be read (") + k.left_out +
                             ")\nError: File s.jpg: EXIF data could not be read whole (" + k.left_out +
                             "); file not changed\nError: File s.jpg: Error while reading image file\n");
        EXPECT_EQ(read_file(dir.file("s.jpg")), k.file);
        // An IPTC-only edit keeps the EXIF segment as it is and goes ahead.
        r = amend({"/b", "/q", "/a", "ip-keyword=one", "s.jpg"});
        EXPECT_EQ(r.status, 0) << r.err;
        EXPECT_EQ(shown("s.jpg", "ip-keyword"), "one");
        EXPECT_EQ(shown("s.jpg", "artist"), "Old");
    }
}

TEST_F(AmendRunTest, FillBytesBeforeMarkers) {
    // 0xFF fill bytes after the start of image and between segments.
    Tiff t(II);
    t.ifd({ascii(0x010F, "Canon"), ascii(0x013B, "Old")});
    const Bytes file = jpeg({hex("FF"), app1_exif(t.build()), hex("FF FF"),
                             app13_photoshop(ps_resource(0x0404, iim(2, 120, text("caption")))), hex("FF"),
                             sof0(64, 48)});
    dir.write("f.jpg", file);
    EXPECT_EQ(shown("f.jpg", "artist"), "Old");
    RUN r = amend({"/b", "/a", "artist=New", "f.jpg"});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(shown("f.jpg", "artist"), "New");
    EXPECT_EQ(shown("f.jpg", "make"), "Canon");
    EXPECT_EQ(shown("f.jpg", "ip-caption"), "caption");
    dir.write("g.jpg", file);
    r = amend({"/b", "/a", "ip-keyword=one", "g.jpg"});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(shown("g.jpg", "ip-keyword"), "one");
    EXPECT_EQ(shown("g.jpg", "artist"), "Old");
}

TEST_F(AmendRunTest, WalkWithFailingFile) {
    // A walked file whose edit fails: no success line, the edit's own
    // message, and status 1 after the walk.
    ASSERT_EQ(mkdir(dir.file("w").c_str(), 0755), 0);
    dir.write("w/a.jpg", exif_jpeg());
    dir.write("w/p.jpg", partial_exif_jpeg());
    dir.write("w/z.jpg", exif_jpeg());
    RUN r = amend({"/b", "/a", "artist=Q", "w"});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.out, "a.jpg: Edit successful.\nz.jpg: Edit successful.\n");
    EXPECT_EQ(r.err,
              "Warning: File w/p.jpg: EXIF data could only partly be read (1 IFDs or entries left out)\n"
              "Error: File w/p.jpg: EXIF data could not be read whole (Invalid EXIF offset detected); file not "
              "changed\n");
}

TEST_F(AmendRunTest, LongPaths) {
    // Directories nested past the system's path limit: files above it are
    // edited whatever their path's length; the level that would not fit is
    // refused with a message and the run ends with status 1.
    const std::string level(200, 'd');
    const Bytes file = exif_jpeg();
    dir.write("a.jpg", file);
    const int back = open(".", O_RDONLY | O_DIRECTORY);
    ASSERT_GE(back, 0);
    ASSERT_EQ(chdir(dir.path().c_str()), 0);
    bool made = mkdir("top", 0755) == 0 && chdir("top") == 0;
    for (int i = 0; made && i < 24; i++) {
        made = mkdir(level.c_str(), 0755) == 0 && chdir(level.c_str()) == 0;
        if (made && i == 12) {
            FILE *f = fopen("deep.jpg", "wb");
            made = f != nullptr && fwrite(file.data(), 1, file.size(), f) == file.size();
            if (f) fclose(f);
        }
    }
    ASSERT_EQ(fchdir(back), 0);
    close(back);
    ASSERT_TRUE(made);
    RUN r = amend({"/b", "/i", "/a", "artist=Deep", "top"});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.out, "deep.jpg: Edit successful.\n");
    EXPECT_NE(r.err.find("File name too long"), std::string::npos) << r.err;
    // An operand longer than any path is refused, the others go on.
    r = amend({"/b", "/a", "artist=X", std::string(5000, 'n') + ".jpg", "a.jpg"});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(shown("a.jpg", "artist"), "X");
}

TEST_F(AmendRunTest, FailureStatusAfterAllOperands) {
    dir.write("a.jpg", exif_jpeg());
    dir.write("b.arw", exif_tiff());
    dir.write("c.jpg", exif_jpeg());
    RUN r = amend({"/b", "/a", "artist=Z", "a.jpg", "missing.jpg", "b.arw", "c.jpg"});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(shown("a.jpg", "artist"), "Z");
    EXPECT_EQ(shown("c.jpg", "artist"), "Z");
    EXPECT_NE(r.err.find("missing.jpg"), std::string::npos);
}


// The data of the first Photoshop resource with this id in the bytes, and
// whether there is one.
bool resource_data(const Bytes &file, uint16_t id, Bytes *data) {
    const uint8_t mark[] = {'8', 'B', 'I', 'M', (uint8_t)(id >> 8), (uint8_t)id};
    auto at = std::search(file.begin(), file.end(), mark, mark + sizeof mark);
    if (at == file.end() || file.end() - at < 12) return false;
    size_t size = (size_t)at[8] << 24 | (size_t)at[9] << 16 | (size_t)at[10] << 8 | at[11];  // the fixtures' names are empty
    if ((size_t)(file.end() - at - 12) < size) return false;
    data->assign(at + 12, at + 12 + (long)size);
    return true;
}

// One IPTC edit keeps every dataset and resource of the file: repeats, the
// datasets of every APP13 segment and of a block cut across segments, and
// both IPTC fields of a TIFF; a digest resource then holds the MD5 of the
// new datasets, and none is added where there was none.
TEST_F(AmendRunTest, IptcEditKeepsEveryDataset) {
    struct Case {
        const char *name;
        const char *credit;
        const char *keyword;
        bool digest;
    };
    const Case cases[] = {
        {"two-segments.jpg", "This is credit number one; This is credit number two", "second", true},
        {"cut-block.jpg", "This is credit number one", "", true},
        {"no-digest.jpg", "This is credit number one", "", false},
        {"both-fields.tif", "This is credit number one", "", true},
        {"naa-field.tif", "This is credit number one", "", false},
    };
    std::vector<iptc_fixtures::Fixture> fixtures = iptc_fixtures::all();
    ASSERT_EQ(fixtures.size(), sizeof cases / sizeof cases[0]);
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        auto f = std::find_if(fixtures.begin(), fixtures.end(), [&](const iptc_fixtures::Fixture &x) { return x.name == c.name; });
        ASSERT_NE(f, fixtures.end());
        dir.write(c.name, f->bytes);
        RUN r = amend({"/b", "/a", "ip-city=X", c.name});
        EXPECT_EQ(r.status, 0) << r.err;
        EXPECT_EQ(r.err, "");
        EXPECT_EQ(shown(c.name, "ip-city"), "X");
        EXPECT_EQ(shown(c.name, "ip-byline"), "Byline One; Byline Two");
        EXPECT_EQ(shown(c.name, "ip-contact"), "Desk A; Desk B");
        EXPECT_EQ(shown(c.name, "ip-byline-title"), "Staff");
        EXPECT_EQ(shown(c.name, "ip-credit"), c.credit);
        EXPECT_EQ(shown(c.name, "ip-keyword"), c.keyword);
        Bytes file = read_file(dir.file(c.name)), datasets, digest;
        bool tiff = std::string(c.name).find(".tif") != std::string::npos;
        EXPECT_EQ(resource_data(file, 0x0425, &digest), c.digest);
        if (c.digest) {
            ASSERT_TRUE(resource_data(file, 0x0404, &datasets));
            EXPECT_EQ(to_hex(digest), to_hex(iptc_fixtures::digest(datasets)));
        }
        // A TIFF gets no Photoshop field it did not have.
        if (tiff && !c.digest) {
            EXPECT_FALSE(resource_data(file, 0x0404, &datasets));
        }
    }
}

// A file whose IPTC block could not be read whole gets no IPTC edit (the
// bytes the reader did not take would be lost); other edits keep the block.
TEST_F(AmendRunTest, IptcNotReadWholeIsNotRebuilt) {
    Bytes odd = ps_resource(0x0409, Bytes{1, 2});
    odd[3] = 'X';  // "8BIX": no resource the reader can take
    Bytes app13 = app13_photoshop(ps_resource(0x0404, iim(2, 90, text("Old"))) + odd);
    // The EXIF file with the damaged block before its EXIF segment.
    Bytes exif = exif_jpeg();
    Bytes g(exif.begin(), exif.begin() + 2);
    g += app13;
    g.insert(g.end(), exif.begin() + 2, exif.end());
    dir.write("g.jpg", g);
    RUN r = amend({"/a", "ip-city=X", "g.jpg"});
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find("Error: File g.jpg: IPTC data could not be read whole (Format of IPTC data invalid); "
                         "file not changed\n"),
              std::string::npos)
        << r.err;
    EXPECT_EQ(read_file(dir.file("g.jpg")), g);
    EXPECT_FALSE(exists("g-be.jpg"));
    r = amend({"/b", "/a", "artist=Me", "g.jpg"});
    EXPECT_EQ(r.status, 0) << r.err;
    Bytes after = read_file(dir.file("g.jpg"));
    EXPECT_NE(std::search(after.begin(), after.end(), app13.begin(), app13.end()), after.end());
    EXPECT_EQ(shown("g.jpg", "ip-city"), "Old");
}

// Removing every dataset of a TIFF removes its IPTC-NAA field.
TEST_F(AmendRunTest, TiffWithoutDatasetsLosesItsIptcField) {
    Tiff t(II);
    Bytes iptc = iim(2, 0, Bytes{0, 2}) + iim(2, 5, text("Title")) + Bytes{0, 0, 0};  // whole LONGs
    t.ifd({ascii(0x010F, "Canon"), longs(0x0100, {8}), longs(0x0101, {8}), raw(0x83BB, 4, (uint32_t)iptc.size() / 4, iptc)});
    dir.write("a.tif", t.build());
    auto listing = [&] { return run(dir.path(), "pixshow", {"/o", "ln", "/f", "all", "a.tif"}).out; };
    ASSERT_NE(listing().find("i-p-t-c-fields="), std::string::npos);
    RUN r = amend({"/b", "/r", "ip-version,ip-object", "a.tif"});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(listing(), "main-width=\"8\",main-len=\"8\",make=\"Canon\"\n");
}

// ---------------------------------------------------------------------------
// XMP packets

std::string xmp_packet(const std::string &xmlns, const std::string &body, const std::string &about = "") {
    return "<?xpacket begin='' id='W5M0MpCehiHzreSzNTczkc9d'?>\n<x:xmpmeta xmlns:x='adobe:ns:meta/'>"
           "<rdf:RDF xmlns:rdf='http://www.w3.org/1999/02/22-rdf-syntax-ns#'><rdf:Description rdf:about='" +
           about + "' " + xmlns + ">" + body + "</rdf:Description></rdf:RDF></x:xmpmeta>\n<?xpacket end='w'?>";
}

const char DC_PS[] = "xmlns:dc='http://purl.org/dc/elements/1.1/' xmlns:photoshop='http://ns.adobe.com/photoshop/1.0/'";

Bytes xmp_jpeg(const std::string &packet, const Bytes &exif_tiff_data = {}) {
    std::vector<Bytes> segments;
    if (!exif_tiff_data.empty()) segments.push_back(app1_exif(exif_tiff_data));
    segments.push_back(app1_xmp(packet));
    segments.push_back(app13_photoshop(ps_resource(0x0404, iim(2, 5, text("Object")))));
    segments.push_back(sof0(64, 48));
    return jpeg(segments);
}

Bytes canon_exif(const std::string &exif_version = "") {
    Tiff t(II);
    int i0 = t.ifd({ascii(0x010F, "Canon"), ascii(0x0110, "EOS")});
    std::vector<Entry> exif = {rationals(0x829A, {{1, 60}})};
    if (!exif_version.empty()) exif.insert(exif.begin(), undefined(0x9000, text(exif_version)));
    const int e = t.ifd(exif);
    t.entries(i0).push_back(sub(0x8769, e));
    return t.build();
}

Bytes xmp_tiff(const std::string &packet) {
    Tiff t(II);
    t.ifd({ascii(0x010F, "Canon"), longs(0x0100, {8}), longs(0x0101, {8}),
           raw(0x02BC, 1, (uint32_t)packet.size(), text(packet))});
    return t.build();
}

bool holds(const Bytes &file, const std::string &part) {
    return std::search(file.begin(), file.end(), part.begin(), part.end()) != file.end();
}

// A packet the reader did not take (refused by the toolkit, past the element
// bound, past the size bound) is never replaced: an XMP edit is refused with
// the file untouched, and edits of EXIF or IPTC carry it byte for byte,
// in a JPEG segment as in a TIFF field that the rewrite regenerates.
TEST_F(AmendRunTest, XmpPacketNotReadIsNeverReplaced) {
    std::string duplicate = xmp_packet(DC_PS, "<dc:format>a</dc:format><dc:format>b</dc:format>");
    std::string many = xmp_packet(DC_PS, "<photoshop:DocumentAncestors><rdf:Bag>" +
                                             [] {
                                                 std::string items;
                                                 for (int i = 0; i < 10001; i++) items += "<rdf:li>x</rdf:li>";
                                                 return items;
                                             }() +
                                             "</rdf:Bag></photoshop:DocumentAncestors>");
    struct Case {
        const char *name;
        Bytes file;
        std::string packet;
    } const cases[] = {
        {"dup.jpg", xmp_jpeg(duplicate, canon_exif()), duplicate},
        {"dup.tif", xmp_tiff(duplicate), duplicate},
        {"many.tif", xmp_tiff(many), many},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        dir.write(c.name, c.file);
        for (const char *edit : {"/a", "/r"}) {
            RUN r = amend({"/b", edit, edit[1] == 'a' ? "xdc-title=X" : "xdc-title", c.name});
            EXPECT_EQ(r.status, 1);
            EXPECT_NE(r.err.find(std::string("Error: File ") + c.name +
                                 ": its XMP packet could not be read; XMP edits refused, file not changed\n"),
                      std::string::npos)
                << r.err;
            EXPECT_EQ(read_file(dir.file(c.name)), c.file);
        }
        for (const char *nickname : {"artist", "ip-keyword"}) {
            SCOPED_TRACE(nickname);
            dir.write(c.name, c.file);
            RUN r = amend({"/b", "/q", "/a", std::string(nickname) + "=New", c.name});
            EXPECT_EQ(r.status, 0) << r.err;
            EXPECT_TRUE(holds(read_file(dir.file(c.name)), c.packet));
            EXPECT_EQ(shown(c.name, nickname), "New");
        }
    }

    // Past the size bound: the file is that large, the packet zeros.
    Tiff t(II);
    t.ifd({ascii(0x010F, "Canon"), longs(0x0100, {8}), longs(0x0101, {8}),
           field(0x02BC, 1, (uint32_t)XMP_MAX_PACKET + 1, 0x1000)});
    const std::string big = dir.write("big.tif", t.build());
    ASSERT_EQ(truncate(big.c_str(), (off_t)0x1000 + XMP_MAX_PACKET + 1), 0);  // sparse
    struct stat before;
    ASSERT_EQ(stat(big.c_str(), &before), 0);
    RUN r = amend({"/b", "/a", "xdc-title=X", "big.tif"});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, "Warning: XMP packet in big.tif is larger than 67108864 bytes; it is not read.\n"
                     "Error: File big.tif: its XMP packet could not be read; XMP edits refused, file not changed\n"
                     "Error: File big.tif: Invalid XMP Stream\n");
    struct stat after;
    ASSERT_EQ(stat(big.c_str(), &after), 0);
    EXPECT_EQ(after.st_ino, before.st_ino);
    EXPECT_EQ(after.st_size, before.st_size);
    EXPECT_FALSE(exists("big-be.tif"));
}

// Values given to pixamend are templates: a value whose substitutions all
// come out empty leaves the property as it was; one that cannot be encoded
// is reported, leaves it too, and makes the run fail while the other edits
// are written.
TEST_F(AmendRunTest, XmpValuesThatCannotBeMade) {
    const std::string packet = xmp_packet(DC_PS + std::string(" xmlns:xmp='http://ns.adobe.com/xap/1.0/'"),
                                          "<photoshop:City>Straits of Magellan</photoshop:City>"
                                          "<xmp:CreateDate>2001</xmp:CreateDate>");
    dir.write("a.jpg", xmp_jpeg(packet, canon_exif()));
    RUN r = amend({"/b", "/a", "xph-city={gps-latitude}", "a.jpg"});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(shown("a.jpg", "xph-city"), "Straits of Magellan");
    r = amend({"/b", "/a", "xdc-rights={gps-latitude}", "a.jpg"});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_FALSE(holds(read_file(dir.file("a.jpg")), "dc:rights"));

    r = amend({"/b", "/a", "xmp-date-create={make},xdc-title=T", "a.jpg"});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, "Can't encode XMP field xmp-date-create: Date format invalid\n");
    EXPECT_EQ(shown("a.jpg", "xmp-date-create"), "2001");
    EXPECT_EQ(shown("a.jpg", "xdc-title"), "T");
    EXPECT_EQ(shown("a.jpg", "xph-city"), "Straits of Magellan");

    // In a walk, a file with a value that could not be made is no success.
    r = amend({"/b", "/a", "xmp-date-create={make},xdc-title=U", "."});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err, "Can't encode XMP field xmp-date-create: Date format invalid\n");
    EXPECT_EQ(shown("a.jpg", "xdc-title"), "U");
}

// A packet made for a file that had none states exif:ExifVersion only as
// the file's own EXIF states it.
TEST_F(AmendRunTest, NewXmpPacketStatesTheFilesExifVersion) {
    struct Case {
        const char *name;
        Bytes file;
        const char *version;
    } const cases[] = {
        {"v0220.jpg", jpeg({app1_exif(canon_exif("0220")), sof0(64, 48)}), "0220"},
        {"none.jpg", jpeg({app1_exif(canon_exif()), sof0(64, 48)}), ""},
        {"noexif.jpg", jpeg({app0_jfif(), sof0(64, 48)}), ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        dir.write(c.name, c.file);
        RUN r = amend({"/b", "/a", "xdc-title=X", c.name});
        EXPECT_EQ(r.status, 0) << r.err;
        EXPECT_EQ(shown(c.name, "xdc-title"), "X");
        EXPECT_EQ(shown(c.name, "xex-version"), c.version);
        EXPECT_EQ(holds(read_file(dir.file(c.name)), "ExifVersion"), c.version[0] != '\0');
    }
}

// An XMP edit changes the property asked for; every other property keeps
// its name and value as the packet wrote them: aliases the toolkit would
// fold into other properties, a uuid rdf:about it would move, dates of every
// form. What pixshow lists of them, pixamend takes back as it was.
TEST_F(AmendRunTest, XmpPropertiesNotEditedKeepTheirValues) {
    const std::string ns = std::string(DC_PS) +
                           " xmlns:xmp='http://ns.adobe.com/xap/1.0/' xmlns:exif='http://ns.adobe.com/exif/1.0/'"
                           " xmlns:tiff='http://ns.adobe.com/tiff/1.0/'";
    const std::string packet = xmp_packet(
        ns,
        "<exif:DateTimeDigitized>2008-05-04T16:47:24+09:00</exif:DateTimeDigitized>"
        "<xmp:CreateDate>2008-05-04T16:47:25+09:00</xmp:CreateDate>"
        "<xmp:ModifyDate>2003-03-03T03:33:33.333+03:00</xmp:ModifyDate>"
        "<xmp:MetadataDate>2008-05</xmp:MetadataDate>"
        "<photoshop:DateCreated>1993-01-01</photoshop:DateCreated>"
        "<exif:DateTimeOriginal>2008-05-04T16:47</exif:DateTimeOriginal>"
        "<tiff:Artist>Ann</tiff:Artist><tiff:DateTime>2008</tiff:DateTime>",
        "uuid:faf5bdd5-ba3d-11da-ad31-d33d75182f1b");
    dir.write("a.jpg", xmp_jpeg(packet, canon_exif("0221")));
    const char *const fields = "xex-date-digi,xmp-date-create,xmp-date-modify,xmp-date-metadata,xph-date-create,"
                               "xex-date-taken,xtif-artist,xtif-date-time";
    const std::string listed = "xex-date-digi=\"2008-05-04T16:47:24+09:00\",xmp-date-create=\"2008-05-04T16:47:25+09:00\","
                               "xmp-date-modify=\"2003-03-03T03:33:33.333+03:00\",xmp-date-metadata=\"2008-05\","
                               "xph-date-create=\"1993-01-01\",xex-date-taken=\"2008-05-04T16:47\","
                               "xtif-artist=\"Ann\",xtif-date-time=\"2008\"\n";
    RUN before = run(dir.path(), "pixshow", {"/o", "ln", "/f", fields, "a.jpg"});
    EXPECT_EQ(before.out, listed);
    const bool exiftool = real_tools::have_tool("exiftool") && real_tools::have_tool("python3");
    int status = 0;
    if (exiftool) real_tools::shell_output("exiftool -a -u -G1:4 -n -j " + dir.file("a.jpg") + " >" + dir.file("b.json"), &status);

    RUN r = amend({"/b", "/a", "xdc-title=X", "a.jpg"});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(run(dir.path(), "pixshow", {"/o", "ln", "/f", fields, "a.jpg"}).out, listed);
    const Bytes after = read_file(dir.file("a.jpg"));
    EXPECT_TRUE(holds(after, "rdf:about=\"uuid:faf5bdd5-ba3d-11da-ad31-d33d75182f1b\""));
    EXPECT_FALSE(holds(after, "InstanceID"));
    EXPECT_TRUE(holds(after, "<tiff:Artist>Ann</tiff:Artist>"));
    EXPECT_FALSE(holds(after, "dc:creator"));

    // The listing taken back into a file without XMP gives the same values.
    dir.write("b.jpg", jpeg({app1_exif(canon_exif("0221")), sof0(64, 48)}));
    std::string list = before.out.substr(0, before.out.size() - 1);
    r = amend({"/b", "/a", "@-", "b.jpg"}, list);
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(run(dir.path(), "pixshow", {"/o", "ln", "/f", fields, "b.jpg"}).out, listed);

    if (!exiftool) GTEST_SKIP() << "exiftool absent";
    real_tools::shell_output("exiftool -a -u -G1:4 -n -j " + dir.file("a.jpg") + " >" + dir.file("a.json"), &status);
    dir.write("expect.json", text("{\"set\": {\"XMP-dc:Title\": \"X\"}, \"new_ok\": [\"XMP-dc:Title-*\"],"
                                  " \"changed_ok\": [\"XMP-x:XMPToolkit\"]}"));
    std::string out = real_tools::shell_output("python3 " PIXLORE_SOURCE_DIR "/tests/scripts/amend_compare.py exiftool " +
                                                   dir.file("b.json") + " " + dir.file("a.json") + " " +
                                                   dir.file("expect.json"),
                                               &status);
    EXPECT_EQ(status, 0) << out;
}

// The bytes of the fixture the builder makes under this name.
Bytes edit_fixture(const std::string &name) {
    for (const fixtures::Fixture &f : fixtures::edit_fixtures())
        if (f.name == name) return f.bytes;
    ADD_FAILURE() << "no fixture " << name;
    return Bytes();
}

// The EXIF APP1 segment of a JPEG file, marker and length included; empty
// when there is none.
Bytes exif_segment(const Bytes &file) {
    for (size_t at = 2; at + 4 <= file.size() && file[at] == 0xFF;) {
        const size_t length = (size_t)file[at + 2] << 8 | file[at + 3];
        if (file[at + 1] == 0xE1 && at + 10 <= file.size() && std::equal(file.begin() + (long)at + 4,
                                                                          file.begin() + (long)at + 10, "Exif\0\0"))
            return Bytes(file.begin() + (long)at, file.begin() + (long)std::min(file.size(), at + 2 + length));
        if (file[at + 1] == 0xDA) break;
        at += 2 + length;
    }
    return Bytes();
}

// exiftool on every group (-a -u -G1:4 -n -j) of a file into json; false when
// exiftool or python3 is not there.
bool exiftool_json(const std::string &file, const std::string &json) {
    if (!real_tools::have_tool("exiftool") || !real_tools::have_tool("python3")) return false;
    int status = 0;
    real_tools::shell_output("exiftool -a -u -G1:4 -n -j " + real_tools::quoted(file) + " >" + real_tools::quoted(json),
                             &status);
    return status == 0;
}

// amend_compare.py over two exiftool listings and the expectations: "" when
// they hold, else what differs.
std::string exiftool_differences(const std::string &before, const std::string &after, const std::string &expect) {
    int status = 0;
    std::string out = real_tools::shell_output("python3 " PIXLORE_SOURCE_DIR "/tests/scripts/amend_compare.py exiftool " +
                                                   before + " " + after + " " + expect,
                                               &status);
    return status == 0 ? "" : out + " (status " + std::to_string(status) + ")";
}

// A JPEG with IFD0, EXIF and GPS fields, IPTC datasets and an XMP packet.
Bytes located_jpeg() {
    Tiff t(II);
    int i0 = t.ifd({ascii(0x010F, "Canon"), ascii(0x0110, "EOS")});
    int e = t.ifd({rationals(0x829A, {{1, 60}})});
    int g = t.ifd({bytes(0x0000, {2, 2, 0, 0}), ascii(0x0001, "N"), rationals(0x0002, {{54, 1}, {59, 1}, {2280, 100}}),
                   ascii(0x0003, "W"), rationals(0x0004, {{1, 1}, {54, 1}, {5100, 100}}),
                   rationals(0x0007, {{14, 1}, {58, 1}, {24, 1}}), ascii(0x0012, "WGS-84")});
    t.entries(i0).push_back(sub(0x8769, e));
    t.entries(i0).push_back(sub(0x8825, g));
    const std::string packet =
        xmp_packet(DC_PS + std::string(" xmlns:xmp='http://ns.adobe.com/xap/1.0/'"),
                   "<dc:title><rdf:Alt><rdf:li xml:lang='x-default'>Title</rdf:li></rdf:Alt></dc:title>"
                   "<dc:subject><rdf:Bag><rdf:li>one</rdf:li></rdf:Bag></dc:subject><xmp:Rating>4</xmp:Rating>");
    Bytes iptc = iim(2, 0, be16(4)) + iim(2, 90, text("City")) + iim(2, 120, text("Caption")) + iim(2, 25, text("kw"));
    return jpeg({app1_exif(t.build()), app1_xmp(packet), app13_photoshop(ps_resource(0x0404, iptc)), sof0(64, 48)});
}

// A remove pattern removes every field it matches of the three kinds the
// file holds, quietly passing over those it lacks; one that matches none of
// the file's fields gets the usual warning, and the file is left as it was.
TEST_F(AmendRunTest, RemovePatternRemovesEveryMatch) {
    struct Case {
        const char *pattern;
        std::vector<std::string> gone, kept;
    } const cases[] = {
        {"gps-*", {"gps-ver", "gps-lat-ref", "gps-latitude", "gps-longitude", "gps-time", "gps-geodetic"},
         {"make", "exp-time", "ip-city", "xdc-title"}},
        {"ip-c*", {"ip-city", "ip-caption"}, {"ip-keyword", "gps-latitude", "xdc-title"}},
        {"xdc-*", {"xdc-title", "xdc-subject"}, {"xmp-rating", "ip-city", "gps-lat-ref"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.pattern);
        dir.write("a.jpg", located_jpeg());
        std::map<std::string, std::string> before;
        for (const std::string &n : c.kept) before[n] = shown("a.jpg", n);
        for (const std::string &n : c.gone) EXPECT_NE(shown("a.jpg", n), "") << n;
        RUN r = amend({"/b", "/r", c.pattern, "a.jpg"});
        EXPECT_EQ(r.status, 0);
        EXPECT_EQ(r.err, "");
        for (const std::string &n : c.gone) EXPECT_EQ(shown("a.jpg", n), "") << n;
        for (const std::string &n : c.kept) EXPECT_EQ(shown("a.jpg", n), before[n]) << n;

        // Nothing of it left: the warning, and the file stays as it is.
        const Bytes done = read_file(dir.file("a.jpg"));
        r = amend({"/r", c.pattern, "a.jpg"});
        EXPECT_EQ(r.status, 0);
        EXPECT_EQ(r.err, std::string("Warning: Could not delete field '") + c.pattern + "', field not found\n");
        EXPECT_EQ(read_file(dir.file("a.jpg")), done);
        EXPECT_EQ(names_in(dir.path()), "a.jpg");
    }

    // What a user sees: exiftool reads the GPS group empty, every other
    // group as it was.
    dir.write("g.jpg", located_jpeg());
    if (!exiftool_json(dir.file("g.jpg"), dir.file("b.json"))) GTEST_SKIP() << "exiftool absent";
    RUN r = amend({"/b", "/r", "gps-*", "g.jpg"});
    ASSERT_EQ(r.status, 0) << r.err;
    ASSERT_TRUE(exiftool_json(dir.file("g.jpg"), dir.file("a.json")));
    dir.write("expect.json", text("{\"erased\": [\"GPS:\"], \"changed_ok\": [\"GPS:*\"]}"));
    EXPECT_EQ(exiftool_differences(dir.file("b.json"), dir.file("a.json"), dir.file("expect.json")), "");
    EXPECT_TRUE(holds(read_file(dir.file("b.json")), "\"GPS:GPSLatitudeRef\""));
}

// When not one of the changes asked for can be made, the file is not
// written: byte for byte as it was, no backup, no temporary file, and a walk
// tells no success for it.
TEST_F(AmendRunTest, NothingMadeLeavesTheFileAsItWas) {
    struct Case {
        const char *what;
        std::vector<std::string> args;
        int status;
        std::string err;
    } const cases[] = {
        {"both values fail", {"/a", "iso-speed={make},date-taken={model}"}, 1,
         "Error: File a.jpg: Can't add EXIF field ISO Speed (value '{make}'): Invalid number specified\n"
         "Error: File a.jpg: Can't add EXIF field Date/Time Taken (value '{model}'): Date format invalid\n"},
        {"a field that is not there", {"/r", "artist"}, 0, "Warning: Could not delete field 'artist', field not found\n"},
        {"empty substitutions in three kinds", {"/a", "copyright={artist},ip-city={artist},xdc-title={artist}"}, 0, ""},
        {"an XMP value that fails", {"/a", "xmp-date-create={make}"}, 1,
         "Can't encode XMP field xmp-date-create: Date format invalid\n"},
    };
    const Bytes original = exif_jpeg();
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        dir.write("a.jpg", original);
        std::vector<std::string> args = c.args;
        args.push_back("a.jpg");
        RUN r = amend(args);
        EXPECT_EQ(r.status, c.status);
        EXPECT_EQ(r.err, c.err);
        EXPECT_EQ(read_file(dir.file("a.jpg")), original);
        EXPECT_EQ(names_in(dir.path()), "a.jpg");
    }
    RUN r = amend({"/q", "/r", "artist", "."});
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(names_in(dir.path()), "a.jpg");
}

// A JPEG whose IFD0 holds only the Exif IFD's pointer: its IPTC and XMP are
// edited with the EXIF segment carried byte for byte; an EXIF edit that
// gives IFD0 a field of its own is made, one that does not is refused,
// saying why, with the file left as it was.
TEST_F(AmendRunTest, PointerOnlyIfd0KeepsItsExifSegment) {
    const Bytes original = edit_fixture("pointer-only-ifd0.jpg");
    dir.write("p.jpg", original);
    RUN r = amend({"/b", "/a", "ip-city=Paris", "p.jpg"});
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(shown("p.jpg", "ip-city"), "Paris");
    EXPECT_EQ(exif_segment(read_file(dir.file("p.jpg"))), exif_segment(original));
    r = amend({"/b", "/a", "xdc-title=T", "p.jpg"});
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(shown("p.jpg", "xdc-title"), "T");
    EXPECT_EQ(exif_segment(read_file(dir.file("p.jpg"))), exif_segment(original));

    const Bytes edited = read_file(dir.file("p.jpg"));
    r = amend({"/a", "comment=New", "p.jpg"});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, "Error: File p.jpg: its IFD0 holds no field of its own, which the EXIF writer cannot lay out; "
                     "EXIF edits refused, file not changed\nError: File p.jpg: " +
                         std::string(exif_strerror(EXIF_ERR_EDIT_TYPE_UNSUPPORTED)) + "\n");
    EXPECT_EQ(read_file(dir.file("p.jpg")), edited);
    EXPECT_EQ(names_in(dir.path()), "p.jpg");
    r = amend({"/b", "/a", "artist=A", "p.jpg"});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(shown("p.jpg", "artist"), "A");
    EXPECT_EQ(shown("p.jpg", "comment"), "Only comment");
    EXPECT_EQ(shown("p.jpg", "ip-city"), "Paris");
}

// A copy of the IPTC datasets in a FotoStation trailer after the image data
// is beyond what a segment edit reaches: IPTC edits and erasures are refused,
// the file as it was; every other edit is made, the trailer carried along.
TEST_F(AmendRunTest, FotoStationTrailerRefusesIptcEdits) {
    const Bytes original = edit_fixture("fotostation-trailer.jpg");
    const Bytes trailer(original.end() - (39 + 58), original.end());  // its two records
    struct Case {
        std::vector<std::string> args;
        int status;
    } cases[] = {
        {{"/a", "ip-city=Paris"}, 1}, {{"/r", "ip-caption"}, 1}, {{"/e", "i"}, 1}, {{"/e", "a"}, 1},
        {{"/a", "artist=A"}, 0},      {{"/a", "xdc-title=T"}, 0}, {{"/e", "x"}, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.args[0] + " " + c.args[1]);
        dir.write("f.jpg", original);
        std::vector<std::string> args = {"/b"};
        args.insert(args.end(), c.args.begin(), c.args.end());
        args.push_back("f.jpg");
        RUN r = amend(args);
        EXPECT_EQ(r.status, c.status) << r.err;
        const Bytes after = read_file(dir.file("f.jpg"));
        if (c.status == 1) {
            EXPECT_EQ(r.err.rfind("Error: File f.jpg: a copy of its IPTC data lies in a FotoStation trailer", 0), 0u)
                << r.err;
            EXPECT_EQ(after, original);
        } else {
            ASSERT_GE(after.size(), trailer.size());
            EXPECT_EQ(Bytes(after.end() - (long)trailer.size(), after.end()), trailer);
        }
        EXPECT_EQ(names_in(dir.path()), "f.jpg");
    }
}

// The XMP toolkit rewrites some properties as it reads and writes a packet
// (a GPS time given a date from elsewhere, the audio copyright moved into
// dc:rights, the item beside x-default given its text, simple values made
// arrays): an edit of another property leaves each as the packet wrote it.
TEST_F(AmendRunTest, XmpEditKeepsWhatTheToolkitWouldRewrite) {
    dir.write("x.jpg", edit_fixture("xmp-as-written.jpg"));
    const char *const fields = "xex-gps-timestamp,xdc-description,xdc-rights,xdc-subject,xdc-creator,xex-user-comment";
    const std::string listed = run(dir.path(), "pixshow", {"/o", "ln", "/f", fields, "x.jpg"}).out;
    EXPECT_NE(listed.find("xex-gps-timestamp=\"14:58:24Z\""), std::string::npos) << listed;
    const bool exiftool = exiftool_json(dir.file("x.jpg"), dir.file("b.json"));

    RUN r = amend({"/b", "/a", "xmp-rating=3", "x.jpg"});
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.err, "");
    const Bytes after = read_file(dir.file("x.jpg"));
    for (const char *kept : {"<exif:GPSTimeStamp>14:58:24Z</exif:GPSTimeStamp>", ">In English</rdf:li>",
                             ">By default</rdf:li>", "<dc:rights>Plain rights</dc:rights>",
                             "<xmpDM:copyright>Audio copyright</xmpDM:copyright>", "<dc:subject>one</dc:subject>",
                             "<exif:UserComment>A plain comment</exif:UserComment>", "<xmp:Rating>3</xmp:Rating>"})
        EXPECT_TRUE(holds(after, kept)) << kept;
    EXPECT_FALSE(holds(after, "pixlore-kept"));
    EXPECT_EQ(run(dir.path(), "pixshow", {"/o", "ln", "/f", fields, "x.jpg"}).out, listed);

    // Values kept in their simple form fill templates as ever.
    r = amend({"/b", "/a", "artist={xdc-rights},copyright={xdc-subject}", "x.jpg"});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(shown("x.jpg", "artist"), "Plain rights");
    EXPECT_EQ(shown("x.jpg", "copyright"), "one");

    // A property the edit names takes its schema's form to take the value.
    r = amend({"/b", "/a", "xdc-subject=two", "x.jpg"});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(shown("x.jpg", "xdc-subject"), "one;two");
    EXPECT_EQ(shown("x.jpg", "xex-gps-timestamp"), "14:58:24Z");

    if (!exiftool) GTEST_SKIP() << "exiftool absent";
    ASSERT_TRUE(exiftool_json(dir.file("x.jpg"), dir.file("a.json")));
    dir.write("expect.json", text("{\"set\": {\"XMP-xmp:Rating\": 3, \"IFD0:Artist\": \"Plain rights\","
                                  " \"IFD0:Copyright\": \"one\"}, \"append\": {\"XMP-dc:Subject\": [\"two\"]},"
                                  " \"new_ok\": [\"XMP-x:XMPToolkit\"], \"changed_ok\": [\"XMP-x:XMPToolkit\"]}"));
    EXPECT_EQ(exiftool_differences(dir.file("b.json"), dir.file("a.json"), dir.file("expect.json")), "");
}

}  // namespace
