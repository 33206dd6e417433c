// The directory walk of every program, end to end through the executables:
// a backup beside its original and a temporary file are passed over, a lone
// backup is a file like any other and so is a backup named on the command
// line, and a directory walked twice in one run never takes the first
// pass's output for input.
#include <gtest/gtest.h>

#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "support/blob.h"
#include "support/show_support.h"

using namespace blob;
using show_support::RUN;

namespace {

// A JPEG photograph with make, model and the date taken; `tag` goes into
// the Artist field, so that the files can be told apart.
Bytes photo(const std::string &tag) {
    Tiff t(II);
    int i0 = t.ifd({ascii(0x010F, "Canon"), ascii(0x0110, "EOS"), ascii(0x013B, tag)});
    int e = t.ifd({ascii(0x9003, "2011:02:05 10:20:30")});
    t.entries(i0).push_back(sub(0x8769, e));
    return jpeg({app1_exif(t.build()), sof0(8, 8)});
}

// Directory d of a test directory: a photograph with the backups an earlier
// edit left of it, a backup whose original is gone, and the temporary file
// of a killed run; src.jpg beside d, and directory e with t.jpg.
const char *const OUTPUT_OF_RUNS[] = {"a-be.jpg", "a-be(1).jpg", "pixlore_1a2b0"};

void fill(const TempDir &dir) {
    ASSERT_EQ(mkdir(dir.file("d").c_str(), 0755), 0);
    dir.write("d/a.jpg", photo("a.jpg"));
    for (const char *n : OUTPUT_OF_RUNS) dir.write(std::string("d/") + n, photo(n));
    dir.write("d/lone-be.jpg", photo("lone-be.jpg"));
    dir.write("src.jpg", photo("src.jpg"));
    ASSERT_EQ(mkdir(dir.file("e").c_str(), 0755), 0);
    dir.write("e/t.jpg", photo("t.jpg"));
}

bool programs_built() {
    for (const char *p : {"pixshow", "pixamend", "pixtime", "pixrename", "pixclone"})
        if (!show_support::have_program(p)) return false;
    return true;
}

struct Case {
    const char *program;
    std::vector<std::string> args;  // run in the test directory
    const char *out;                // its whole standard output
    const char *names;              // names in d afterwards (null: not checked)
};

// Runs c in dir and checks its status, its output and the names in d.
void run_case(const Case &c, const TempDir &dir) {
    RUN r = show_support::run_program(c.program, dir.path(), c.args);
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(r.out, c.out);
    if (c.names) {
        EXPECT_EQ(names_in(dir.file("d")), c.names);
    }
}

}  // namespace

TEST(Walk, OutputOfRunsIsPassedOver) {
    if (!programs_built()) GTEST_SKIP() << "the programs are not built";
    // clang-format off
    const Case cases[] = {
        {"pixshow",   {"-o", "l", "-f", "file-name", "d"}, "a.jpg\nlone-be.jpg\n", nullptr},
        {"pixtime",   {"-a", "01:00:00", "d"},
         "d/a.jpg: Date/Time Taken      2011:02:05 10:20:30 -> 2011:02:05 11:20:30\n"
         "d/lone-be.jpg: Date/Time Taken      2011:02:05 10:20:30 -> 2011:02:05 11:20:30\n", nullptr},
        {"pixamend",  {"-b", "-a", "artist=E", "d"},       "a.jpg: Edit successful.\nlone-be.jpg: Edit successful.\n",
         nullptr},
        {"pixclone",  {"-b", "-o", "-m", "0", "src.jpg", "d"},
         "Copying Meta data from src.jpg to a.jpg\nCopying Meta data from src.jpg to lone-be.jpg\n", nullptr},
        {"pixclone",  {"-b", "-o", "-m", "0", "d", "e"},
         "Copying Meta data from a.jpg to t.jpg\nCopying Meta data from lone-be.jpg to t.jpg\n", nullptr},
        {"pixrename", {"-n", "{make}-{artist}", "d"},      "",
         "Canon-a.jpg Canon-lone-be.jpg a-be(1).jpg a-be.jpg pixlore_1a2b0"},
    };
    // clang-format on
    for (const Case &c : cases) {
        SCOPED_TRACE(c.program);
        TempDir dir;
        fill(dir);
        run_case(c, dir);
        for (const char *n : OUTPUT_OF_RUNS) EXPECT_TRUE(read_file(dir.file(std::string("d/") + n)) == photo(n)) << n;
    }
}

// Named on the command line, a backup or a temporary file is processed like
// any file.
TEST(Walk, OperandsAreAlwaysProcessed) {
    if (!programs_built()) GTEST_SKIP() << "the programs are not built";
    // clang-format off
    const Case cases[] = {
        {"pixshow",   {"-o", "l", "-f", "file-name", "d/a-be.jpg"}, "a-be.jpg\n", nullptr},
        {"pixtime",   {"-a", "01:00:00", "d/a-be.jpg", "d/pixlore_1a2b0"},
         "d/a-be.jpg: Date/Time Taken      2011:02:05 10:20:30 -> 2011:02:05 11:20:30\n"
         "d/pixlore_1a2b0: Date/Time Taken      2011:02:05 10:20:30 -> 2011:02:05 11:20:30\n", nullptr},
        {"pixamend",  {"-b", "-a", "artist=E", "d/a-be.jpg"},       "", nullptr},
        {"pixclone",  {"-b", "-o", "src.jpg", "d/a-be.jpg"},        "Copying Meta data from src.jpg to a-be.jpg\n", nullptr},
        {"pixclone",  {"-b", "-o", "d/a-be.jpg", "src.jpg"},        "Copying Meta data from a-be.jpg to src.jpg\n", nullptr},
        {"pixrename", {"-n", "{make}-{artist}", "d/a-be.jpg"},      "",
         "Canon-a-be.jpg a-be(1).jpg a.jpg lone-be.jpg pixlore_1a2b0"},
    };
    // clang-format on
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.program) + " " + c.args[c.args.size() - 1]);
        TempDir dir;
        fill(dir);
        run_case(c, dir);
        const bool writes = std::string(c.program) == "pixtime" || std::string(c.program) == "pixamend";
        if (writes) {
            EXPECT_FALSE(read_file(dir.file("d/a-be.jpg")) == photo("a-be.jpg"));
        }
    }
}

// A directory named twice: the second walk passes over what the first one
// made (backups, extracted files, new names). pixtime makes nothing, and
// shifts the dates again as it would for a file named twice.
TEST(Walk, DirectoryNamedTwice) {
    if (!programs_built()) GTEST_SKIP() << "the programs are not built";
    // clang-format off
    const Case cases[] = {
        {"pixshow",   {"-e", ".", "d", "d"},
         "EXIF fields extracted from d/x.jpg into x.exi\nEXIF fields extracted from d/x.jpg into x(1).exi\n",
         "x(1).exi x.exi x.jpg"},
        {"pixamend",  {"-a", "artist=E", "d", "d"},        "x.jpg: Edit successful.\n", "x-be.jpg x.jpg"},
        {"pixrename", {"-n", "{make}-{file-base}", "d", "d"}, "",                        "Canon-x"},
        {"pixtime",   {"-a", "01:00:00", "d", "d"},
         "d/x.jpg: Date/Time Taken      2011:02:05 10:20:30 -> 2011:02:05 11:20:30\n"
         "d/x.jpg: Date/Time Taken      2011:02:05 11:20:30 -> 2011:02:05 12:20:30\n", "x.jpg"},
    };
    // clang-format on
    for (const Case &c : cases) {
        SCOPED_TRACE(c.program);
        TempDir dir;
        ASSERT_EQ(mkdir(dir.file("d").c_str(), 0755), 0);
        dir.write("d/x.jpg", photo("x"));
        run_case(c, dir);
        if (std::string(c.program) == "pixamend") {
            EXPECT_TRUE(read_file(dir.file("d/x-be.jpg")) == photo("x"));  // the backup holds the original
        }
    }
}
