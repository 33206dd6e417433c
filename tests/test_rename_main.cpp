// pixrename end to end: the real executable on small files of its own: the
// screens and option errors, template forms with /s and /c, names refused,
// numbered names instead of replaced files, each file renamed once in a walk,
// file times from the date taken, and the exit status after failed files.
#include <gtest/gtest.h>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <ctime>
#include <string>
#include <vector>

#include "support/blob.h"
#include "support/show_support.h"

using namespace blob;
using show_support::RUN;

namespace {

// A JPEG file with make, model and, when given, date-taken and date-digi.
Bytes photo(const std::string &make, const std::string &model, const std::string &taken,
            const std::string &digitised = "", const std::string &modified = "") {
    // Entries go in by rising tag number, as TIFF asks of a directory: 0x010F, 0x0110, then 0x0132
    // when a modified date is given. An empty date string means the entry is left out, not written
    // empty.
    Tiff t(II);
    std::vector<Entry> ifd0 = {ascii(0x010F, make), ascii(0x0110, model)};
    if (!modified.empty()) ifd0.push_back(ascii(0x0132, modified));
    int i0 = t.ifd(ifd0);
    std::vector<Entry> exif;
    if (!taken.empty()) exif.push_back(ascii(0x9003, taken));
    if (!digitised.empty()) exif.push_back(ascii(0x9004, digitised));
    // With neither date given, one harmless number keeps the second directory from being empty, so
    // the file still counts as one with EXIF data and merely has no date in it.
    if (exif.empty()) exif.push_back(shorts(0xA002, {640}));
    int e = t.ifd(exif);
    // The pointer can be added only now, because the second directory's handle exists only after
    // t.ifd(exif). Its tag is higher than those already in ifd0, so the rising order holds.
    t.entries(i0).push_back(sub(0x8769, e));
    return jpeg({app1_exif(t.build()), sof0(8, 8)});
}

// EXIF dates carry no time zone, so the expected values are worked out in the local zone of the
// test process. They match only while the program under test runs in the same zone.
time_t local_time_of(int year, int month, int day, int hour, int minute, int second) {
    struct tm tm = {};
    // struct tm counts years from 1900 and months from 0: 2011 and 2 become 111 and 1.
    tm.tm_year = year - 1900;
    tm.tm_mon = month - 1;
    tm.tm_mday = day;
    tm.tm_hour = hour;
    tm.tm_min = minute;
    tm.tm_sec = second;
    // -1 lets mktime find out whether daylight saving applies on that date. A fixed 0 would put
    // summer dates such as 8 July an hour off in zones that have it.
    tm.tm_isdst = -1;
    return mktime(&tm);
}

// GoogleTest builds a new fixture object for each test, so every test starts with its own
// directory and no file passes from one test to another.
class RenameMainTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // A skip in SetUp also keeps the test body from running, so a build without the executable
        // reports skipped tests instead of failures.
        if (!show_support::have_program("pixrename")) GTEST_SKIP() << "pixrename is not built";
    }
    // Operands are relative to the test's directory, which is why the expected messages hold bare
    // names such as a.jpg and no temporary path.
    RUN run(const std::vector<std::string> &args, const std::string &input = "") {
        return show_support::run_program("pixrename", dir.path(), args, input);
    }
    // Sets access and modification time alike, with zero nanoseconds. A failed ASSERT leaves only
    // this helper, not the calling test, which goes on with its next line.
    void set_mtime(const std::string &name, time_t t) {
        struct timespec times[2] = {{t, 0}, {t, 0}};
        ASSERT_EQ(utimensat(AT_FDCWD, dir.file(name).c_str(), times, 0), 0);
    }
    // A failed stat gives -1, which equals none of the times expected here, so a file that is not
    // there under this name fails the comparison.
    time_t mtime(const std::string &name) {
        struct stat st;
        return stat(dir.file(name).c_str(), &st) == 0 ? st.st_mtime : (time_t)-1;
    }
    time_t atime(const std::string &name) {
        struct stat st;
        return stat(dir.file(name).c_str(), &st) == 0 ? st.st_atime : (time_t)-1;
    }
    TempDir dir;
};

}  // namespace

TEST_F(RenameMainTest, ScreensAndOptionErrors) {
    // A photo with make, model and date, so that the errors in the table come from the options and
    // not from the file.
    dir.write("a.jpg", photo("Canon", "EOS", "2011:02:05 10:20:30"));
    // The two sides of the length limit: 769 bytes are refused in the table, 768 get as far as the
    // rename step below.
    const std::string t768(768, 'x'), t769(769, 'x');
    // Standard output is compared only at its start, because the screens are long; standard error
    // must match in full. An empty out_start therefore puts no demand on standard output.
    struct Case {
        std::vector<std::string> args;
        int status;
        const char *out_start;
        std::string err;
    };
    // clang-format off
    const Case cases[] = {
        {{},                               0, "\npixrename V3.1.4 - 05-February-2011\n\n", ""},
        {{"-v", "a.jpg"},                  0, "\npixrename V3.1.4 - 05-February-2011\n\n", ""},
        {{"-h", "-v"},                     0, "\nNAME\n\n   pixrename - Change image file characteristics based on meta data\n", ""},
        {{"-r", "a.jpg"},                  1, "", "Error: no valid action specified\n"},
        {{"-c", ":", "-n", "{make}.jpg", "a.jpg"}, 1, "",
         "Error: Invalid replacement character ':' specified\n"
         "       Replacement character cannot be any of the following '\\/:*?\"<>|'\n"},
        {{"-c", "", "-n", "{make}.jpg", "a.jpg"}, 1, "",
         "Error: Invalid replacement character '' specified\n"
         "       Replacement character cannot be any of the following '\\/:*?\"<>|'\n"},
        {{"-r", "-y", "-t", "a.jpg"},      1, "", "Error: /y option must be the first option on the command line.\n"},
        {{"-n", "@", "a.jpg"},             1, "", "Error: File name expected after @ on /n command line argument\n"},
        {{"-n", t769, "a.jpg"},            1, "", "Error: File name template (/n option) too long. Must be less than 768 bytes\n"},
        {{"-x", "-t", "a.jpg"},            0, "Pixlore: illegal option -- x\n", ""},  // reported and ignored
        {{"-y", "-t", "a.jpg"},            0, "", ""},
    };
    // clang-format on
    for (const Case &c : cases) {
        // The first case has no arguments, so args[0] may be read only after the check for empty.
        SCOPED_TRACE(c.args.empty() ? "(none)" : c.args[0] + " " + (c.args.size() > 1 ? c.args[1] : ""));
        RUN r = run(c.args);
        EXPECT_EQ(r.status, c.status);
        // substr stops at the end of a shorter output, so output that is too short fails the
        // comparison and does not throw.
        EXPECT_EQ(r.out.substr(0, strlen(c.out_start)), c.out_start);
        EXPECT_EQ(r.err, c.err);
    }
    // 768 bytes are a template; it names no field.
    RUN r = run({"-n", t768, "a.jpg"});
    // The message repeats the template as the would-be name. Reaching it shows that the length
    // check let all 768 bytes through.
    EXPECT_EQ(r.err, "Error: File a.jpg not renamed to '" + t768 + "' because no fields substituted into name\n");
    r = run({"-c", "_", "-h"});
    // The help screen shows the setting in force, so /c has to stand before -h. Without /c the
    // character is '-', as the cases of TemplateForms show.
    EXPECT_NE(r.out.find("   /c x     Set char with which to replace invalid file chars.\n"
                         "            The default value is '_'.\n"),
              std::string::npos)
        << r.out;
    EXPECT_NE(r.out.find("            These value can also be set using the PIXLORE_CS_CMD, \n"
                         "            PIXLORE_CS_EXIF, PIXLORE_CS_IPTC environment variables.\n"),
              std::string::npos);
    // None of the runs above may have renamed the file, neither the refused ones nor those that
    // only set its times.
    EXPECT_EQ(names_in(dir.path()), "a.jpg");
}

TEST_F(RenameMainTest, TemplateForms) {
    // Invalid characters are replaced in the template's own text as well as in values:
    // '{make}/b:c.jpg' gives Canon-b-c.jpg, and make 'A/B' gives A-B.jpg. Dots are replaced when
    // they would be the whole name: '..' alone becomes '--', but '..' before '.jpg' stays. An
    // empty make counts as no field found.
    struct Case {
        std::vector<std::string> options;
        const char *make;
        int status;
        const char *name;  // the file's name afterwards
        const char *err;   // with a.jpg for the file
    };
    // clang-format off
    const Case cases[] = {
        {{"-n", "{make}-{model}.jpg"},       "Canon",  0, "Canon-EOS.jpg", ""},
        {{"-n", "{make}/b:c.jpg"},           "Canon",  0, "Canon-b-c.jpg", ""},
        {{"-n", "my {make}.jpg"},            "Canon",  0, "my Canon.jpg", ""},
        {{"-s", "-n", "my {make}.jpg"},      "Canon",  0, "my-Canon.jpg", ""},
        {{"-c", "_", "-n", "{make}/x.jpg"},  "Canon",  0, "Canon_x.jpg", ""},
        {{"-n", "{make}.jpg"},               "A/B",    0, "A-B.jpg", ""},
        {{"-n", "{make}.jpg"},               "..",     0, "...jpg", ""},
        {{"-n", "{make}"},                   "..",     0, "--", ""},
        {{"-n", "{yyyy}{mm}{dd}.{file-ext}"}, "Canon", 0, "20110205.jpg", ""},
        {{"-n", "@-"},                       "Canon",  0, "Canon.jpg", ""},  // the template from standard input
        {{"-n", "{date-digi}.jpg"},          "Canon",  1, "a.jpg",
         "Error: File a.jpg not renamed to '.jpg' because no fields substituted into name\n"},
        {{"-n", "photo.jpg"},                "Canon",  1, "a.jpg",
         "Error: File a.jpg not renamed to 'photo.jpg' because no fields substituted into name\n"},
        {{"-n", ".{file-ext}"},              "Canon",  1, "a.jpg",
         "Error: File a.jpg not renamed to '.jpg' because new name has no base name\n"},
        {{"-n", "{make}..."},                "",       1, "a.jpg",
         "Error: File a.jpg not renamed to '...' because no fields substituted into name\n"},
        {{"-n", "{file-ext}"},               "Canon",  0, "jpg", ""},
    };
    // clang-format on
    for (const Case &c : cases) {
        SCOPED_TRACE(c.options.back() + " with make " + c.make);
        // Each case needs its own directory, since a successful one takes a.jpg away and leaves a
        // name that could clash with the next case's.
        TempDir d;
        d.write("a.jpg", photo(c.make, "EOS", "2011:02:05 10:20:30"));
        std::vector<std::string> args = c.options;
        args.push_back("a.jpg");
        // Only the '@-' case gets input. Its line ends in a newline, which must not reach the
        // name: the result is Canon.jpg.
        RUN r = show_support::run_program("pixrename", d.path(), args,
                                          c.options.back() == "@-" ? "{make}.jpg\n" : "");
        EXPECT_EQ(r.status, c.status);
        EXPECT_EQ(r.err, c.err);
        // The listing covers the whole directory, so a single name shows both that the new file is
        // there and that the old one is gone.
        EXPECT_EQ(names_in(d.path()), c.name);
    }
}

// Packets are parsed only when the template takes a value from one.
TEST_F(RenameMainTest, XmpValuesInTemplates) {
    // Make stands only in the EXIF data and the label only in the packet, so the first new name
    // proves that both sources were read.
    Tiff t(II);
    t.ifd({ascii(0x010F, "Canon")});
    const std::string packet =
        "<x:xmpmeta xmlns:x='adobe:ns:meta/'><rdf:RDF xmlns:rdf='http://www.w3.org/1999/02/22-rdf-syntax-ns#'>"
        "<rdf:Description rdf:about='' xmlns:xmp='http://ns.adobe.com/xap/1.0/' xmp:Label='Holiday'/>"
        "</rdf:RDF></x:xmpmeta>";
    dir.write("a.jpg", jpeg({app1_exif(t.build()), app1_xmp(packet), sof0(8, 8)}));
    RUN r = run({"-n", "{xmp-label}-{make}.jpg", "a.jpg"});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(names_in(dir.path()), "Holiday-Canon.jpg");
    // This template takes nothing from the packet. {file-base} is the current name without its
    // extension, so Holiday-Canon.jpg becomes Canon-Holiday-Canon.jpg; the step depends on the
    // rename before it.
    r = run({"-n", "{make}-{file-base}.jpg", "Holiday-Canon.jpg"});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(names_in(dir.path()), "Canon-Holiday-Canon.jpg");
}

TEST_F(RenameMainTest, NeverReplacesAFile) {
    // The two photos differ only in their date. That makes their bytes differ, so the checks below
    // can tell which file got which number.
    const Bytes a = photo("Canon", "EOS", "2011:02:05 10:20:30");
    const Bytes b = photo("Canon", "EOS", "2012:03:04 05:06:07");
    dir.write("a.jpg", a);
    dir.write("b.jpg", b);
    dir.write("Canon.jpg", text("someone else's file"));
    // For a.jpg the plain name is taken, so it gets (1); for b.jpg the plain name and (1) are
    // taken, so it gets (2). Numbers follow the order of the operands.
    RUN r = run({"-n", "{make}.jpg", "a.jpg", "b.jpg"});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(names_in(dir.path()), "Canon(1).jpg Canon(2).jpg Canon.jpg");
    EXPECT_TRUE(read_file(dir.file("Canon(1).jpg")) == a);
    EXPECT_TRUE(read_file(dir.file("Canon(2).jpg")) == b);

    // A file whose new name is its own keeps it.
    r = run({"-n", "{make}(1).jpg", "Canon(1).jpg"});
    // The target equals the current name, so the file's own presence must not count as a clash and
    // push it on to another number.
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(names_in(dir.path()), "Canon(1).jpg Canon(2).jpg Canon.jpg");

    // With the plain name and all 99 numbered names taken the file stays.
    TempDir full;
    full.write("x.jpg", a);
    full.write("Canon.jpg", text("0"));
    // Together with Canon.jpg this fills all 100 candidates. Each file holds its own number as
    // text, so an overwritten one would show in its content.
    for (int n = 1; n <= 99; n++) full.write("Canon(" + std::to_string(n) + ").jpg", text(std::to_string(n)));
    r = show_support::run_program("pixrename", full.path(), {"-n", "{make}.jpg", "x.jpg"});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, "Error: Can't rename x.jpg: 'Canon.jpg' and its numbered names up to (99) all exist\n");
    // After the refusal the photo must still be whole under its old name, and the last candidate
    // tried must be untouched.
    EXPECT_TRUE(read_file(full.file("x.jpg")) == a);
    EXPECT_TRUE(read_file(full.file("Canon(99).jpg")) == text("99"));
}

TEST_F(RenameMainTest, EachFileRenamedOnce) {
    // The parent has to exist before photos/sub can be made.
    ASSERT_EQ(mkdir(dir.file("photos").c_str(), 0755), 0);
    ASSERT_EQ(mkdir(dir.file("photos/sub").c_str(), 0755), 0);
    dir.write("photos/a.jpg", photo("Canon", "EOS", "2011:02:05 10:20:30"));
    dir.write("photos/b.jpg", photo("Nikon", "D70", "2011:02:05 10:20:30"));
    dir.write("photos/notes.txt", text("not an image\n"));
    // A valid JPEG with a JFIF header but no EXIF segment. The walk warns about it and goes on,
    // while notes.txt is passed over without a message.
    dir.write("photos/plain.jpg", jpeg({app0_jfif(), sof0(8, 8)}));
    dir.write("photos/sub/c.jpg", photo("Sony", "A1", "2011:02:05 10:20:30"));
    // Every new name sorts after the old one.
    RUN r = run({"-r", "-n", "z{file-base}.jpg", "photos"});
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.err, "Warning: File photos/plain.jpg is JPEG but does not contain EXIF information\n");
    // A walk that met its own results again would turn a.jpg into za.jpg and then zza.jpg. A
    // single z on each name shows that this did not happen.
    EXPECT_EQ(names_in(dir.file("photos")), "notes.txt plain.jpg sub za.jpg zb.jpg");
    EXPECT_EQ(names_in(dir.file("photos/sub")), "zc.jpg");

    // Named twice on the command line, under its old and its new name.
    r = run({"-n", "y{file-base}.jpg", "photos/za.jpg", "photos/yza.jpg"});
    // photos/yza.jpg does not exist when the command starts; the first operand creates it. The
    // second then names a file already handled, and gives neither yyza.jpg nor an error.
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(names_in(dir.file("photos")), "notes.txt plain.jpg sub yza.jpg zb.jpg");

    // A photograph without EXIF data holds nothing to go by: it is told so,
    // and that is no failure.
    r = run({"-t", "photos/plain.jpg"});
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.err, "Error: Cannot extract EXIF fields: Image file does not contain EXIF data\n");

    // Operands that are no photographs fail the run, after the others.
    r = run({"-n", "x{file-base}.jpg", "photos/notes.txt", "photos/missing.jpg", "photos/zb.jpg"});
    // zb.jpg stands last on purpose: its new name shows that the two failures before it did not
    // stop the run, though they still set the exit status.
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err,
              "Error: Cannot extract EXIF fields: File is not a recognised image file type\n"
              "Error: file photos/missing.jpg: can't determine file type: No such file or directory\n");
    EXPECT_EQ(names_in(dir.file("photos")), "notes.txt plain.jpg sub xzb.jpg yza.jpg");
}

TEST_F(RenameMainTest, FileTimesFromTheDateTaken) {
    // The two dates differ, so the check on taken.jpg shows that the date taken wins over the
    // digitised one.
    dir.write("taken.jpg", photo("Canon", "EOS", "2011:02:05 10:20:30", "2010:01:01 00:00:00"));
    dir.write("digi.jpg", photo("Canon", "EOS", "", "2010:07:08 09:10:11"));
    dir.write("mod.jpg", photo("Canon", "EOS", "", "", "2009:07:08 09:10:11"));
    dir.write("none.jpg", photo("Canon", "EOS", ""));
    dir.write("zero.jpg", photo("Canon", "EOS", "0000:00:00 00:00:00"));
    dir.write("blank.jpg", photo("Canon", "EOS", "    :  :     :  :  "));
    // 2011 is not a leap year. mktime alone would quietly turn 29 February into 1 March, so this
    // file shows that the date is checked and refused.
    dir.write("feb.jpg", photo("Canon", "EOS", "2011:02:29 10:00:00"));
    // A fixed time that none of the photos carries, so a file whose time was changed by mistake
    // cannot pass as unchanged.
    const time_t before = 1000000000;
    for (const char *n : {"none.jpg", "zero.jpg", "blank.jpg", "feb.jpg"}) set_mtime(n, before);

    RUN r = run({"-t", "taken.jpg", "digi.jpg", "mod.jpg"});
    EXPECT_EQ(r.status, 0);
    // Two warnings for three files: taken.jpg needs no substitute and stays silent, while digi.jpg
    // and mod.jpg each name the date used instead.
    EXPECT_EQ(r.err,
              "Warning: 'Date Taken' field not found, using 'Date Digitized'\n"
              "Warning: 'Date Taken' field not found, using 'Date Modified'\n");
    EXPECT_EQ(mtime("taken.jpg"), local_time_of(2011, 2, 5, 10, 20, 30));
    EXPECT_EQ(atime("taken.jpg"), local_time_of(2011, 2, 5, 10, 20, 30));
    EXPECT_EQ(mtime("digi.jpg"), local_time_of(2010, 7, 8, 9, 10, 11));
    EXPECT_EQ(mtime("mod.jpg"), local_time_of(2009, 7, 8, 9, 10, 11));

    // Each file is reported in operand order, so one refused date does not keep the next file from
    // being tried.
    r = run({"-t", "none.jpg", "zero.jpg", "blank.jpg", "feb.jpg"});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err,
              "Error: Can't set timestamp for file none.jpg, EXIF date field missing\n"
              "Can't convert EXIF date/time (0000:00:00 00:00:00) to file timestamp for file zero.jpg\n"
              "Can't convert EXIF date/time (    :  :     :  :  ) to file timestamp for file blank.jpg\n"
              "Can't convert EXIF date/time (2011:02:29 10:00:00) to file timestamp for file feb.jpg\n");
    for (const char *n : {"none.jpg", "zero.jpg", "blank.jpg", "feb.jpg"}) EXPECT_EQ(mtime(n), before) << n;

    // Both: the times are set, then the file gets its new name.
    set_mtime("taken.jpg", before);
    r = run({"-t", "-n", "{yyyy}-{file-base}.jpg", "taken.jpg"});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(mtime("2011-taken.jpg"), local_time_of(2011, 2, 5, 10, 20, 30));
}

// The first free name for each file, where a file's own name counts as free
// for it: a file already under its new name keeps it, and a name that a file
// of this run left is free for the next.
TEST_F(RenameMainTest, EachFileTakesTheFirstFreeName) {
    struct File {
        const char *name;
        const char *make;
    };
    // In 'a name left', a.jpg finds Canon.jpg and Canon(1).jpg taken and gets (2). Canon(1).jpg
    // then becomes Nikon.jpg, and b.jpg gets the (1) it left. In 'a lower name free', Canon(2).jpg
    // moves down to (1), since the search starts from the plain name and stops at the first free
    // one.
    struct Case {
        const char *what;
        std::vector<File> files;
        std::vector<std::string> operands;
        const char *names;  // afterwards
    };
    // clang-format off
    const Case cases[] = {
        {"own name first",      {{"Canon.jpg", "Canon"}, {"C2.jpg", "Canon"}}, {"Canon.jpg", "C2.jpg"},
         "Canon(1).jpg Canon.jpg"},
        {"own name second",     {{"Canon.jpg", "Canon"}, {"C2.jpg", "Canon"}}, {"C2.jpg", "Canon.jpg"},
         "Canon(1).jpg Canon.jpg"},
        {"numbered own name",   {{"Canon.jpg", "Canon"}, {"Canon(1).jpg", "Canon"}, {"Canon(2).jpg", "Canon"}},
         {"."}, "Canon(1).jpg Canon(2).jpg Canon.jpg"},
        {"a lower name free",   {{"Canon.jpg", "Canon"}, {"Canon(2).jpg", "Canon"}}, {"Canon(2).jpg"},
         "Canon(1).jpg Canon.jpg"},
        {"a name left",         {{"Canon.jpg", "Canon"}, {"Canon(1).jpg", "Nikon"}, {"a.jpg", "Canon"}, {"b.jpg", "Canon"}},
         {"a.jpg", "Canon(1).jpg", "b.jpg"}, "Canon(1).jpg Canon(2).jpg Canon.jpg Nikon.jpg"},
    };
    // clang-format on
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        TempDir d;
        for (const File &f : c.files) d.write(f.name, photo(f.make, "EOS", "2011:02:05 10:20:30"));
        std::vector<std::string> args = {"-n", "{make}.jpg"};
        // The order of operands is part of the case: the first two cases have the same files in
        // opposite order and must end with the same names.
        args.insert(args.end(), c.operands.begin(), c.operands.end());
        RUN r = show_support::run_program("pixrename", d.path(), args);
        EXPECT_EQ(r.status, 0) << r.err;
        // Taking a numbered name is an ordinary result, so nothing is reported.
        EXPECT_EQ(r.err, "");
        EXPECT_EQ(names_in(d.path()), c.names);
    }
}

// A second run over a renamed folder renames nothing.
TEST_F(RenameMainTest, SecondRunKeepsEveryName) {
    ASSERT_EQ(mkdir(dir.file("photos").c_str(), 0755), 0);
    // Four photos share one second, so they compete for the same name and end up as the plain name
    // and (1) to (3); e.jpg has a name to itself.
    for (const char *n : {"a.jpg", "b.jpg", "c.jpg", "d.jpg"})
        dir.write(std::string("photos/") + n, photo("Canon", "EOS", "2011:02:05 10:20:30"));
    dir.write("photos/e.jpg", photo("Canon", "EOS", "2012:03:04 05:06:07"));
    const std::vector<std::string> args = {"-n", "{yyyy}{mm}{dd}_{hr}{min}{sec}.{file-ext}", "photos"};
    RUN r = run(args);
    EXPECT_EQ(r.status, 0) << r.err;
    // The numbered names come first in the sorted listing because '(' sorts before '.'.
    const std::string names = "20110205_102030(1).jpg 20110205_102030(2).jpg 20110205_102030(3).jpg "
                              "20110205_102030.jpg 20120304_050607.jpg";
    EXPECT_EQ(names_in(dir.file("photos")), names);
    // Every target now exists already. 20110205_102030(2).jpg finds the plain name and (1) taken,
    // then reaches its own name and stops there.
    r = run(args);
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(names_in(dir.file("photos")), names);
}

// The pseudo fields of the file itself (its name, extension, size, times)
// are no metadata: a file with none of the template's metadata fields keeps
// its name, a template of pseudo fields alone still renames.
TEST_F(RenameMainTest, NoMetadataFieldFound) {
    // One metadata field found is enough: '{yyyy}{model}.{file-ext}' gives EOS.jpg though the year
    // is empty. '{yy yy}' is no field name but plain text, so it stays in the name and does not
    // count as a field not found.
    struct Case {
        const char *tmpl;
        int status;
        const char *name;  // afterwards
        const char *err;
    };
    // clang-format off
    const Case cases[] = {
        {"{yyyy}{mm}{dd}_{hr}{min}{sec}.{file-ext}", 1, "p.jpg",
         "Error: File p.jpg not renamed to '_.jpg' because no fields substituted into name\n"},
        {"{date-taken}-{file-base}.{file-ext}",      1, "p.jpg",
         "Error: File p.jpg not renamed to '-p.jpg' because no fields substituted into name\n"},
        {"{artist}{file-size}.jpg",                  1, "p.jpg",
         "Error: File p.jpg not renamed to '" "%SIZE%" ".jpg' because no fields substituted into name\n"},
        {"\\{yyyy}-{file-base}.jpg",              1, "p.jpg",
         "Error: File p.jpg not renamed to '\\-p.jpg' because no fields substituted into name\n"},
        {"{yyyy}{model}.{file-ext}",                 0, "EOS.jpg", ""},
        {"{file-base}-old.{file-ext}",               0, "p-old.jpg", ""},
        {"{exif-head}{yyyy}{exif-file}{file-base}-x.jpg", 0, "p-x.jpg", ""},
        {"{yyyy} {file-base}.jpg",                   1, "p.jpg",
         "Error: File p.jpg not renamed to ' p.jpg' because no fields substituted into name\n"},
        {"{yy yy}{file-base}.jpg",                   0, "{yy yy}p.jpg", ""},
    };
    // clang-format on
    const Bytes undated = photo("Canon", "EOS", "");
    for (const Case &c : cases) {
        SCOPED_TRACE(c.tmpl);
        TempDir d;
        d.write("p.jpg", undated);
        RUN r = show_support::run_program("pixrename", d.path(), {"-n", c.tmpl, "p.jpg"});
        EXPECT_EQ(r.status, c.status);
        std::string err = c.err;
        const size_t at = err.find("%SIZE%");
        // The table cannot hold the file's size, which is known only once the photo is built, so
        // the six characters of the mark are swapped for the number here. Cases without the mark
        // stay as they are.
        if (at != std::string::npos) err.replace(at, 6, std::to_string(undated.size()));
        EXPECT_EQ(r.err, err);
        EXPECT_EQ(names_in(d.path()), c.name);
    }
}
