// pixfields: the real executable (screens, statuses, golden listings, list
// files, write errors on standard output) and the field list of /f in process.
#include <gtest/gtest.h>

#include <strings.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "blocks/iptc.h"
#include "blocks/xmp.h"
#include "blocks/xmp_nick.h"
#include "core/exif_catalogue.h"
#include "core/exif_pseudo.h"
#include "support/blob.h"
#include "support/fixtures.h"
#include "support/show_support.h"
#include "tools/fields_main.h"

using namespace pixlore;
using fixtures::stderr_of;
using show_support::RUN;
using show_support::shell_quote;

namespace {

std::string pixfields_path() { return std::string(PIXLORE_BIN_DIR) + "/pixfields"; }

std::string slurp(const std::string &path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

std::string golden(const std::string &name) { return slurp(std::string(PIXLORE_SOURCE_DIR) + "/tests/golden/" + name); }

// Runs pixfields with args, none of the suite's environment variables set;
// standard input from input; standard output into out_target when given (a
// shell redirection target such as /dev/full), else captured.
RUN run(const std::vector<std::string> &args, const std::string &input = "", const std::string &out_target = "") {
    blob::TempDir io;
    std::ofstream(io.file("in"), std::ios::binary) << input;
    std::string cmd =
        "env -u PIXLORE_CS_CMD -u PIXLORE_CS_EXIF -u PIXLORE_CS_IPTC -u PIXLORE_UNICODE_COMMENT -u PIXLORE_XMP_LANG " +
        shell_quote(pixfields_path());
    for (const std::string &a : args) cmd += " " + shell_quote(a);
    cmd += " <" + shell_quote(io.file("in"));
    cmd += " >" + shell_quote(out_target.empty() ? io.file("out") : out_target) + " 2>" + shell_quote(io.file("err"));
    int raw = system(cmd.c_str());
    RUN r;
    r.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    r.out = out_target.empty() ? slurp(io.file("out")) : "";
    r.err = slurp(io.file("err"));
    return r;
}

class PixfieldsRun : public ::testing::Test {
  protected:
    void SetUp() override {
        if (access(pixfields_path().c_str(), X_OK) != 0) GTEST_SKIP() << "pixfields is not built";
    }
};

const char VERSION_TEXT[] =
    "\npixfields V3.1.4 - 05-February-2011\n\n"
    "For usage information enter 'pixfields /h'\n\n"
    "Copyright (c) 2011 The Pixlore Project\n\n"
    "Web  : https://pixlore.example.org/\n"
    "Email: pixlore@example.org\n\n"
    "Build Ref : M1.9 $B1.9 $U1.9 $L1.4 $\n";

const char CHARSET_LINES[] =
    "File In Character Set : ACP\n"
    "File Out Character Set: ACP\n"
    "EXIF Character Set    : LATIN-1\n"
    "IPTC Character Set    : LATIN-1\n";

const char SELECTION[] =
    "date-taken,cn-macro-mode,cn-exp-level-inc,gps-lat-ref,strip-cnt,ip-keyword,ip-urgency,xtif-description,"
    "xex-flash,xtif-make,yyyy";

// Every display, by its options: status, whole standard output, standard error.
TEST_F(PixfieldsRun, Screens) {
    const std::string usage = run({}).out;
    ASSERT_EQ(usage.substr(0, 6), "\nNAME\n");
    EXPECT_NE(usage.find("   pixfields /f field-list [/b]\n"), std::string::npos);
    struct Case {
        std::vector<std::string> args;
        int status;
        std::string out, err;
    } cases[] = {
        {{"/h"}, 0, usage, ""},
        {{"/?"}, 0, usage, ""},
        {{"-h", "operand", "ignored"}, 0, usage, ""},
        {{"/v"}, 0, VERSION_TEXT, ""},
        {{"/g", "/v"}, 0, VERSION_TEXT, ""},  // the last mode wins
        {{"/g"}, 0, golden("pixfields-g.txt"), ""},
        {{"/d", "/g"}, 0, CHARSET_LINES + golden("pixfields-g.txt"), ""},
        {{"/s"}, 0, golden("pixfields-s.txt"), ""},
        {{"/b"}, 0, golden("pixfields-b.txt"), ""},
        {{"/f", SELECTION}, 0, golden("pixfields-f.txt"), ""},
        {{"/f", "all"}, 0, golden("pixfields-all.txt"), ""},
        {{"/x"}, 1, "Pixlore: illegal option -- x\n", ""},
        {{"/d", "/x"}, 1, "Pixlore: illegal option -- x\n" + std::string(CHARSET_LINES), ""},  // scan first
        {{"/f"}, 1, "Pixlore: option requires an argument -- f\n", ""},
        {{"/f", "no-such-field"}, 1, "",
         "Warning: Unknown field name 'no-such-field' ignored.\nError: No valid fields names specified.\n"},
    };
    for (const Case &k : cases) {
        std::string what;
        for (const std::string &a : k.args) what += a + " ";
        SCOPED_TRACE(what);
        RUN r = run(k.args);
        EXPECT_EQ(r.status, k.status);
        EXPECT_EQ(r.out, k.out);
        EXPECT_EQ(r.err, k.err);
    }
}

// /f with the brief flag, in either order; the list from a file and from
// standard input gives the same listing as inline; an unknown name among
// known ones warns and the rest is listed.
TEST_F(PixfieldsRun, FieldListsAndSources) {
    const std::string brief =
        "\n  ------- Field Name ------ -Attr- -Tag- ----- Description ----------\n\nImage    \n"
        "  date-taken                 ERWS  9003  Date/Time Taken\n";
    EXPECT_EQ(run({"/f", "date-taken", "/b"}).out, brief);
    EXPECT_EQ(run({"/b", "/f", "date-taken"}).out, brief);

    blob::TempDir dir;
    std::ofstream(dir.file("list")) << SELECTION << "\n";
    RUN from_file = run({"/f", "@" + dir.file("list")});
    EXPECT_EQ(from_file.status, 0);
    EXPECT_EQ(from_file.out, golden("pixfields-f.txt"));
    RUN from_stdin = run({"/f", "@-"}, std::string(SELECTION) + "\n");
    EXPECT_EQ(from_stdin.status, 0);
    EXPECT_EQ(from_stdin.out, golden("pixfields-f.txt"));

    RUN mixed = run({"/f", "date-taken,bogus", "/b"});
    EXPECT_EQ(mixed.status, 0);
    EXPECT_EQ(mixed.out, brief);
    EXPECT_EQ(mixed.err, "Warning: Unknown field name 'bogus' ignored.\n");

    // A list file too long for the list buffer is refused whole, never cut mid-name.
    std::ofstream(dir.file("long")) << std::string(3000, ' ') << "date-taken\n";
    RUN refused = run({"/f", "@" + dir.file("long")});
    EXPECT_EQ(refused.status, 1);
    EXPECT_EQ(refused.out, "");
    EXPECT_EQ(refused.err, "Error: List file " + dir.file("long") +
                               " is longer than 2047 bytes, list ignored.\nError: No valid fields names specified.\n");
    // An inline list is taken whole, however long.
    std::string long_list = std::string(3000, ',') + "date-taken";
    EXPECT_EQ(run({"/f", long_list, "/b"}).out, brief);

    RUN missing = run({"/f", "@" + dir.file("absent")});
    EXPECT_EQ(missing.status, 1);
    EXPECT_EQ(missing.err, "Error: Can't open file list file " + dir.file("absent") +
                               ": No such file or directory\nError: No valid fields names specified.\n");
}

// A write error on standard output is a failure with a message: a full disk
// and a reader that stops after one line.
TEST_F(PixfieldsRun, WriteErrorsFail) {
    RUN full = run({"/b"}, "", "/dev/full");
    EXPECT_EQ(full.status, 1);
    EXPECT_EQ(full.err, "Error: Can't write to standard output: No space left on device\n");
    RUN small = run({"/v"}, "", "/dev/full");
    EXPECT_EQ(small.status, 1);

    blob::TempDir io;
    std::string cmd = "set -o pipefail; " + shell_quote(pixfields_path()) + " /f all 2>" +
                      shell_quote(io.file("err")) + " | head -1 >/dev/null";
    int raw = system(("bash -c " + shell_quote(cmd)).c_str());
    ASSERT_TRUE(WIFEXITED(raw));
    EXPECT_EQ(WEXITSTATUS(raw), 1);
    EXPECT_EQ(slurp(io.file("err")), "Error: Can't write to standard output: Broken pipe\n");
}

// ---------------------------------------------------------------------------
// The field list in process

class FieldList : public ::testing::Test {
  protected:
    show_support::SelectionGuard guard;
    void SetUp() override {
        exif_settings->no_errors = 0;
        exif_settings->no_warnings = 0;
    }
    // Parses list; the result and the messages.
    int parse(const std::string &list, std::string *err) {
        int rc = -1;
        *err = stderr_of([&] { rc = pixfields_parse_field_list(list.c_str()); });
        return rc;
    }
};

int count_selected_exif() {
    int n = 0;
    for (int r = 0; r < EXIF_CATALOGUE_ROWS; r++) n += exif_catalogue[r].slot >= 0;
    return n;
}

TEST_F(FieldList, NamesAndDuplicates) {
    const char *sub = "";
    const int xmake = xmp_find_nickname("xtif-make", &sub);
    ASSERT_GT(xmake, 0);
    struct Case {
        const char *list;
        int rc;
        std::string err;
    } cases[] = {
        {"date-taken,date-taken", 0, ""},  // EXIF twice: once, silently
        {"ip-keyword,ip-keyword", 0,
         "Warning: Duplicate IPTC field name 'ip-keyword' ignored\nWarning: Unknown field name 'ip-keyword' ignored.\n"},
        {"xtif-make,xtif-make", 0,
         "Warning: Duplicate XMP field name 'xtif-make' (index " + std::to_string(xmake) +
             ") ignored\nWarning: Unknown field name 'xtif-make' ignored.\n"},
        {"yyyy,yyyy", 0,
         "Warning: Duplicate derived field name 'yyyy' ignored\nWarning: Unknown field name 'yyyy' ignored.\n"},
        {"xex-flash,xex-flash", 0, ""},  // struct members again: nothing said
        {"", 1, "Error: No valid fields names specified.\n"},
        {"nope", 1, "Warning: Unknown field name 'nope' ignored.\nError: No valid fields names specified.\n"},
    };
    for (const Case &k : cases) {
        SCOPED_TRACE(k.list);
        std::string err;
        EXPECT_EQ(parse(k.list, &err), k.rc);
        EXPECT_EQ(err, k.err);
    }
    // The selection replaces the one before; the defaults are gone too.
    std::string err;
    ASSERT_EQ(parse("date-taken", &err), 0);
    EXPECT_EQ(count_selected_exif(), 1);
    EXPECT_GE(exif_catalogue[catalogue_find_nickname("date-taken")].slot, 0);
    for (int r = 0; r < PSEUDO_END_ROW; r++) EXPECT_LT(pseudo_fields[r].slot, 0) << r;
}

TEST_F(FieldList, GroupsAndWildcards) {
    std::string err;
    // exif-common: the marked rows of IFD0 and EXIF; twice warns once per member.
    ASSERT_EQ(parse("exif-common", &err), 0);
    EXPECT_EQ(err, "");
    int members = 0;
    for (int r = 0; r < EXIF_END_ROW; r++) {
        const FIELD_DEF &f = exif_catalogue[r];
        bool member = f.exif_common && !f.ifd_pointer && (f.group == GROUP_IFD0 || f.group == GROUP_EXIF);
        members += member;
        EXPECT_EQ(f.slot >= 0, member) << f.nickname;
    }
    ASSERT_GT(members, 0);
    ASSERT_EQ(parse("exif-common,exif-common", &err), 0);
    size_t warnings = 0;
    for (size_t at = 0; (at = err.find("Warning: Duplicate EXIF field name '", at)) != std::string::npos; at++)
        warnings++;
    EXPECT_EQ(warnings, (size_t)members);

    // cn-*: every catalogue row whose nickname begins with cn- and is selectable.
    ASSERT_EQ(parse("cn-*", &err), 0);
    for (int r = 1; r < EXIF_END_ROW; r++) {
        const FIELD_DEF &f = exif_catalogue[r];
        bool want = strncasecmp(f.nickname, "cn-", 3) == 0 && f.slot != SLOT_NEVER && !f.ifd_pointer;
        EXPECT_EQ(f.slot >= 0, want) << f.nickname;
    }

    // all: every row a list may select, in every table, and every derived field.
    ASSERT_EQ(parse("all", &err), 0);
    EXPECT_EQ(err, "");
    for (int r = 1; r < EXIF_END_ROW; r++)
        EXPECT_EQ(exif_catalogue[r].slot != SLOT_NEVER, exif_catalogue[r].slot >= 0) << r;
    for (int r = 1; r < IPTC_END_ROW; r++)
        EXPECT_EQ(iptc_dataset_table[r].slot != IPTC_SLOT_NEVER, iptc_dataset_table[r].slot >= 0) << r;
    for (int r = 1; r < XMP_PROPERTY_END; r++) {
        if (xmp_properties[r].schema != 0) {
            EXPECT_EQ(xmp_properties[r].slot != XMP_SLOT_NEVER, xmp_properties[r].slot >= 0) << r;
        }
    }
    for (int r = 1; r < PSEUDO_END_ROW; r++)
        EXPECT_EQ(pseudo_fields[r].slot != SLOT_NEVER, pseudo_fields[r].slot >= 0) << r;
}

TEST_F(FieldList, SilenceFlags) {
    std::string err;
    exif_settings->no_warnings = 1;
    ASSERT_EQ(parse("ip-keyword,ip-keyword", &err), 0);
    EXPECT_EQ(err, "Warning: Unknown field name 'ip-keyword' ignored.\n");  // an error-class message
    exif_settings->no_errors = 1;
    EXPECT_EQ(parse("nope", &err), 1);
    EXPECT_EQ(err, "");
}

}  // namespace
