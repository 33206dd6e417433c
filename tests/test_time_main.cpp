// pixtime end to end: the real executable on small files of its own: the
// option errors and screens, shifting and replacing every date value in
// place (and nothing else), the places it refuses to write, invalid dates,
// the walk and the exit status after failed files.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "core/exif_read.h"
#include "core/exif_record.h"
#include "core/exif_status.h"
#include "support/blob.h"
#include "support/fixtures.h"
#include "support/show_support.h"
#include "tools/time_main.h"

using namespace blob;
using show_support::RUN;

namespace {

const uint32_t TIFF_AT = 12;  // SOI, APP1 marker and length, "Exif\0\0"

// A JPEG file with the four date fields (IFD0 date-mod, EXIF date-taken and
// date-digi, IFD1 th-date-mod); their file offsets go to offsets.
Bytes dated_jpeg(const std::string &date, std::vector<uint32_t> *offsets = nullptr,
                 const std::string &taken = "") {
    Tiff t(II);
    int i0 = t.ifd({ascii(0x010F, "Canon"), ascii(0x0132, date)});
    int exif = t.ifd({ascii(0x9003, taken.empty() ? date : taken), ascii(0x9004, date)});
    t.entries(i0).push_back(sub(0x8769, exif));
    int i1 = t.ifd({ascii(0x0132, date)});
    t.chain(i0, i1);
    Bytes tiff = t.build();
    if (offsets)
        *offsets = {TIFF_AT + t.value_offset(i0, 1), TIFF_AT + t.value_offset(exif, 0),
                    TIFF_AT + t.value_offset(exif, 1), TIFF_AT + t.value_offset(i1, 0)};
    return jpeg({app1_exif(tiff), sof0(8, 8)});
}

std::string at(const Bytes &b, uint32_t offset, size_t n = 19) {
    return std::string(b.begin() + offset, b.begin() + offset + n);
}

class TimeMainTest : public ::testing::Test {
  protected:
    void SetUp() override {
        if (!show_support::have_program("pixtime")) GTEST_SKIP() << "pixtime is not built";
    }
    RUN run(const std::vector<std::string> &args) { return show_support::run_program("pixtime", dir.path(), args); }
    TempDir dir;
};

}  // namespace

TEST_F(TimeMainTest, ScreensAndOptionErrors) {
    struct Case {
        std::vector<std::string> args;
        int status;
        const char *out_start;
        const char *err;
    };
    // clang-format off
    const Case cases[] = {
        {{},                          0, "\npixtime V3.1.4 - 05-February-2011\n\n", ""},
        {{"-v"},                      0, "\npixtime V3.1.4 - 05-February-2011\n\n", ""},
        {{"-h", "-v"},                0, "\nNAME\n\n   pixtime - Modify EXIF date fields in one or more image files\n", ""},
        {{"/?"},                      0, "\nNAME\n", ""},
        {{"-a", "-s", "01:00:00", "x.jpg"}, 1, "", "Error: More than one action specified.\n"},
        {{"-a"},                      1, "", "Error: Date/time parameter missing\n"},
        {{"-a", "1:00:00", "x.jpg"},  1, "", "Error: Invalid date/time string entered: 1:00:00\n"},
        {{"-x", "01:00:00", "x.jpg"}, 1, "Pixlore: illegal option -- x\n", ""},
    };
    // clang-format on
    for (const Case &c : cases) {
        SCOPED_TRACE(c.args.empty() ? "(none)" : c.args[0] + " " + (c.args.size() > 1 ? c.args[1] : ""));
        RUN r = run(c.args);
        EXPECT_EQ(r.status, c.status);
        EXPECT_EQ(r.out.substr(0, strlen(c.out_start)), c.out_start);
        EXPECT_EQ(r.err, c.err);
    }
    RUN r = run({"-h"});
    EXPECT_EQ(r.out,
              "\nNAME\n\n   pixtime - Modify EXIF date fields in one or more image files\n\nSYNOPSIS\n\n"
              "   pixtime [/qr] /a date-time file...\n   pixtime [/qr] /s date-time file...\n"
              "   pixtime [/qr]    date-time file...\n   pixtime [/h|?|v]\n\nOPTIONS\n"
              "   /a       Add date-time to all EXIF date fields\n   /h       Display usage information.\n"
              "   /s       Subtract date-time from all EXIF date fields\n   /r       Include subdirectories.\n"
              "   /v       Display program version information\n   /?       Display usage information.\n\n");
}

TEST_F(TimeMainTest, ShiftsEveryDateInPlaceAndNothingElse) {
    std::vector<uint32_t> offsets;
    const Bytes before = dated_jpeg("2011:12:31 23:30:00", &offsets);
    dir.write("photo.jpg", before);
    RUN r = run({"/a", "0000:00:00 01:00:00", "photo.jpg"});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(r.out,
              "photo.jpg: Date/Time Modified   2011:12:31 23:30:00 -> 2012:01:01 00:30:00\n"
              "photo.jpg: Date/Time Taken      2011:12:31 23:30:00 -> 2012:01:01 00:30:00\n"
              "photo.jpg: Date/Time Digitised  2011:12:31 23:30:00 -> 2012:01:01 00:30:00\n"
              "photo.jpg: Thumb Date/Time Modified 2011:12:31 23:30:00 -> 2012:01:01 00:30:00\n");
    const Bytes after = read_file(dir.file("photo.jpg"));
    ASSERT_EQ(after.size(), before.size());
    for (size_t i = 0; i < after.size(); i++) {
        bool in_date = false;
        for (uint32_t o : offsets) in_date = in_date || (i >= o && i < o + 19);
        if (!in_date) {
            ASSERT_EQ(after[i], before[i]) << "byte " << i;
        }
    }
    for (uint32_t o : offsets) EXPECT_EQ(at(after, o), "2012:01:01 00:30:00");

    // Subtracting the same again gives the file back.
    r = run({"-s", "01:00:00", "photo.jpg"});
    EXPECT_EQ(r.status, 0);
    EXPECT_TRUE(read_file(dir.file("photo.jpg")) == before);

    // Replacing parts: the year, then the seconds.
    r = run({"2009:xx:xx", "photo.jpg"});
    EXPECT_EQ(r.status, 0);
    r = run({"xx:xx:07", "photo.jpg"});
    EXPECT_EQ(r.status, 0);
    for (uint32_t o : offsets) EXPECT_EQ(at(read_file(dir.file("photo.jpg")), o), "2009:12:31 23:30:07");
}

TEST_F(TimeMainTest, InvalidAndOutOfRangeDates) {
    std::vector<uint32_t> offsets;
    const Bytes blank = dated_jpeg("2011:01:01 10:00:00", &offsets, "    :  :     :  :  ");
    dir.write("blank.jpg", blank);
    RUN r = run({"-a", "01:00:00", "blank.jpg"});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err,
              "Warning: Invalid date     :  :     :  :   in file blank.jpg\n"
              "Error: blank.jpg: Date/Time Taken in file is corrupt. Use replace option to fix it\n");
    // The file's other dates stay as they are: all move, or none.
    EXPECT_TRUE(read_file(dir.file("blank.jpg")) == blank);

    r = run({"10:00:00", "blank.jpg"});
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.err,
              "Warning: Invalid date     :  :     :  :   in file blank.jpg\n"
              "Warning: Zero month invalid in replacement date, has been set to 1\n"
              "Warning: Zero day invalid in replacement date, has been set to 1\n");
    EXPECT_EQ(at(read_file(dir.file("blank.jpg")), offsets[1]), "0000:01:01 10:00:00");

    // The unset date of many cameras has month and day 0: nothing to add to.
    dir.write("zero.jpg", dated_jpeg("2011:01:01 10:00:00", &offsets, "0000:00:00 00:00:00"));
    r = run({"-q", "-s", "01:00:00", "zero.jpg"});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, "Error: zero.jpg: Date/Time Taken in file is corrupt. Use replace option to fix it\n");

    // A month the table does not have, kept by a replacement of other parts.
    dir.write("month.jpg", dated_jpeg("2011:01:01 10:00:00", &offsets, "2011:13:01 10:00:00"));
    r = run({"-q", "xxxx:xx:02", "month.jpg"});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, "Error: month.jpg: Date/Time Taken in file has month 13; replace the month to fix it\n");
    EXPECT_EQ(at(read_file(dir.file("month.jpg")), offsets[1]), "2011:13:01 10:00:00");

    dir.write("late.jpg", dated_jpeg("9999:12:31 23:30:00", &offsets));
    const Bytes late = read_file(dir.file("late.jpg"));
    r = run({"-a", "01:00:00", "late.jpg"});
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find("Error: late.jpg: Date/Time Taken would leave the years 1 to 9999; not changed\n"),
              std::string::npos)
        << r.err;
    EXPECT_TRUE(read_file(dir.file("late.jpg")) == late);

    // One date of the file past 9999: its other dates stay too.
    dir.write("one.jpg", dated_jpeg("2011:01:01 10:00:00", &offsets, "9999:12:31 23:30:00"));
    const Bytes one = read_file(dir.file("one.jpg"));
    r = run({"-a", "01:00:00", "one.jpg"});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err, "Error: one.jpg: Date/Time Taken would leave the years 1 to 9999; not changed\n");
    EXPECT_TRUE(read_file(dir.file("one.jpg")) == one);
}

// Dates stored as their 19 characters without terminator (count 19, as some
// Kodak cameras write them) are dates like the others: each takes the new
// 19 characters in place.
TEST_F(TimeMainTest, DatesWithoutTerminator) {
    Tiff t(II);
    int i0 = t.ifd({ascii(0x010F, "Kodak"), ascii(0x0132, "2011:01:01 10:00:00")});
    int exif = t.ifd({raw(0x9003, 2, 19, text("2011:01:01 10:00:00")), raw(0x9004, 2, 19, text("2011:01:01 10:00:00"))});
    t.entries(i0).push_back(sub(0x8769, exif));
    const Bytes tiff = t.build();
    const std::vector<uint32_t> offsets = {TIFF_AT + t.value_offset(i0, 1), TIFF_AT + t.value_offset(exif, 0),
                                           TIFF_AT + t.value_offset(exif, 1)};
    const Bytes before = jpeg({app1_exif(tiff), sof0(8, 8)});
    dir.write("kodak.jpg", before);
    RUN r = run({"-a", "01:00:00", "kodak.jpg"});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(r.out,
              "kodak.jpg: Date/Time Modified   2011:01:01 10:00:00 -> 2011:01:01 11:00:00\n"
              "kodak.jpg: Date/Time Taken      2011:01:01 10:00:00 -> 2011:01:01 11:00:00\n"
              "kodak.jpg: Date/Time Digitised  2011:01:01 10:00:00 -> 2011:01:01 11:00:00\n");
    Bytes expected = before;
    for (uint32_t o : offsets) {
        const std::string shifted = "2011:01:01 11:00:00";
        std::copy(shifted.begin(), shifted.end(), expected.begin() + o);
    }
    EXPECT_TRUE(read_file(dir.file("kodak.jpg")) == expected);
}

// A date that cannot be changed in place, or read, keeps the file's other
// dates from changing; a record that only borrowed a date row (another group's tag of
// the same number) is no date of the file and is passed over.
TEST_F(TimeMainTest, WritesOnlyDateTextsInsideTheExifData) {
    struct Case {
        const char *name;
        Entry taken;
        int status;
    };
    // clang-format off
    const Case cases[] = {
        {"undefined", raw(0x9003, 7, 20, text("2011:01:01 10:00:00") + zeros(1)), 1},  // not ASCII
        {"short",     ascii(0x9003, "2011:01:01"),                               1},  // count 11
        {"outside",   field(0x9003, 2, 20, 0),                                   1},  // past the segment
        {"borrowed",  ascii(0x9003, "2011:01:01 10:00:00"),                      0},  // in IFD0, not EXIF
    };
    // clang-format on
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        auto build = [&](uint32_t outside) {
            Tiff t(II);
            int i0 = t.ifd({ascii(0x010F, "Canon"), ascii(0x0132, "2011:01:01 10:00:00")});
            Entry taken = c.taken;
            if (taken.field >= 0) taken.field = outside;
            if (std::string(c.name) == "borrowed") {
                t.entries(i0).push_back(taken);
                return t.build();
            }
            int exif = t.ifd({taken});
            t.entries(i0).push_back(sub(0x8769, exif));
            return t.build();
        };
        // The bytes the outside field points at lie in a segment behind the
        // EXIF one: TIFF offset = TIFF size + APP3 marker and length.
        const Bytes tiff = build((uint32_t)build(0).size() + 4);
        const Bytes file = jpeg({app1_exif(tiff), segment(0xFFE3, text("2011:01:01 10:00:00") + zeros(1))});
        const std::string name = std::string(c.name) + ".jpg";
        dir.write(name, file);
        RUN r = run({"-a", "01:00:00", name});
        EXPECT_EQ(r.status, c.status);
        // A value past the segment is out of reach: it is not read at all.
        if (std::string(c.name) == "outside")
            EXPECT_EQ(r.err, "Warning: File " + name + ": EXIF data could only partly be read (1 IFDs or entries left "
                             "out)\nError: File " + name + ": EXIF data could not be read whole (Invalid EXIF offset "
                             "detected); dates not changed\n");
        else
            EXPECT_EQ(r.err, "Warning: " + name + ": date-taken is not a 20-byte date text inside the EXIF data; not changed\n");
        if (c.status) {
            EXPECT_EQ(r.out, "");
            EXPECT_TRUE(read_file(dir.file(name)) == file);
        } else {
            EXPECT_EQ(r.out, name + ": Date/Time Modified   2011:01:01 10:00:00 -> 2011:01:01 11:00:00\n");
        }
    }
}

TEST_F(TimeMainTest, OperandsWalkAndFailures) {
    ASSERT_EQ(mkdir(dir.file("photos").c_str(), 0755), 0);
    ASSERT_EQ(mkdir(dir.file("photos/sub").c_str(), 0755), 0);
    dir.write("photos/a.jpg", dated_jpeg("2011:01:01 10:00:00"));
    dir.write("photos/plain.jpg", jpeg({app0_jfif(), sof0(8, 8)}));
    dir.write("photos/notes.txt", text("not an image\n"));
    dir.write("photos/page.eps", text("%!PS-Adobe-3.0 EPSF-3.0\n%%EOF\n"));
    dir.write("photos/sub/b.jpg", dated_jpeg("2011:01:01 10:00:00"));

    RUN r = run({"-a", "01:00:00", "photos"});
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.err, "Warning: file photos/plain.jpg is JPEG but does not contain EXIF information\n");
    EXPECT_EQ(r.out.find("photos/a.jpg: Date/Time Taken      2011:01:01 10:00:00 -> 2011:01:01 11:00:00\n") !=
                  std::string::npos,
              true)
        << r.out;
    EXPECT_EQ(r.out.find("b.jpg"), std::string::npos);

    r = run({"-r", "-q", "-a", "01:00:00", "photos"});
    EXPECT_EQ(r.status, 0);
    EXPECT_NE(r.out.find("photos/sub/b.jpg: Date/Time Taken      2011:01:01 10:00:00 -> 2011:01:01 11:00:00\n"),
              std::string::npos)
        << r.out;

    // A photograph without EXIF data named as an operand has no dates to
    // change; that is no failure.
    r = run({"-a", "01:00:00", "photos/plain.jpg"});
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.err, "Error: Cannot extract EXIF fields: Image file does not contain EXIF data\n");

    // Named as operands, the others are failures, and the run says so only
    // after the last operand.
    r = run({"-a", "01:00:00", "photos/notes.txt", "photos/page.eps", "photos/missing.jpg", "photos/sub/b.jpg"});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err,
              "Error: Cannot extract EXIF fields: File is not a recognised image file type\n"
              "Error: photos/page.eps: EPS files not supported by pixtime\n"
              "Error: file photos/missing.jpg: can't determine file type: No such file or directory\n");
    EXPECT_NE(r.out.find("photos/sub/b.jpg: Date/Time Taken      2011:01:01 11:00:00 -> 2011:01:01 12:00:00\n"),
              std::string::npos);
}

TEST_F(TimeMainTest, NeverWritesIntoItsOwnOutput) {
    dir.write("photo.jpg", dated_jpeg("2011:01:01 10:00:00"));
    const Bytes before = read_file(dir.file("photo.jpg"));
    std::string cmd = "cd " + show_support::shell_quote(dir.path()) + " && " + PIXLORE_BIN_DIR +
                      "/pixtime -a 01:00:00 photo.jpg >>photo.jpg 2>err.txt";
    int raw_status = system(cmd.c_str());
    EXPECT_EQ(WEXITSTATUS(raw_status), 1);
    const Bytes err = read_file(dir.file("err.txt"));
    EXPECT_EQ(std::string(err.begin(), err.end()),
              "Error: photo.jpg: file receives this program's output; not changed\n");
    EXPECT_TRUE(read_file(dir.file("photo.jpg")) == before);
}

// A file that disappears between reading and writing is reported and
// counted as failed.
TEST(TimeRewrite, FileGoneBeforeWriting) {
    fixtures::SettingsGuard settings;
    TempDir dir;
    std::string path = dir.write("gone.jpg", dated_jpeg("2011:01:01 10:00:00"));
    pixlore::FILE_RECORD *rec = nullptr;
    pixlore::IPTC_LIST *iptc = nullptr;
    pixlore::XMP_RECORD *xmp = nullptr;
    ASSERT_EQ(pixlore::exif_read_file("", path.c_str(), nullptr, 0, &rec, &iptc, &xmp, 1), 0);
    pixlore::build_date_field_list();
    ASSERT_EQ(unlink(path.c_str()), 0);
    pixlore::exif_reset_file_failures();
    pixlore::exif_settings->no_errors = 0;
    std::string err = fixtures::stderr_of([&] { pixlore::modify_exif_dates(path.c_str(), rec); });
    EXPECT_EQ(err, "Error: Can't open file " + path + ": No such file or directory\n");
    EXPECT_TRUE(pixlore::exif_any_file_failed());
    pixlore::exif_reset_file_failures();
}

TEST(TimeRewrite, DateFieldList) {
    pixlore::build_date_field_list();
    std::string nicknames;
    for (const pixlore::DATE_FIELD &f : pixlore::date_fields) {
        if (f.row < 0) break;
        nicknames += std::string(f.nickname) + (f.enabled ? "," : "(off),");
        EXPECT_EQ(f.write_length, 20) << f.nickname;
    }
    EXPECT_EQ(nicknames, "date-mod,date-taken,date-digi,th-date-mod,tf-date-mod,");
}
