// Tests of pixclone: the segment merge, the option scan, name matching, the
// pipeline's argument arrays and how it starts programs, and copies through
// the executable, with hostile file names.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <algorithm>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/exif_blocks.h"
#include "core/exif_fileio.h"
#include "core/exif_filetype.h"
#include "core/exif_list.h"
#include "core/exif_read.h"
#include "core/exif_record.h"
#include "blocks/iptc.h"
#include "blocks/xmp.h"
#include "core/exif_catalogue.h"
#include "support/edit_fixtures.h"
#include "core/exif_status.h"
#include "core/exif_win.h"
#include "support/blob.h"
#include "support/fixtures.h"
#include "support/show_support.h"
#include "tools/clone_main.h"
#include "tools/clone_merge.h"

using namespace blob;
using namespace pixlore;
using fixtures::MemFile;
using fixtures::SettingsGuard;
using fixtures::stderr_of;
using fixtures::stdout_of;

namespace {

// Segments of the merge cases, by name: S_ the source's, D_ the destination's.
std::map<std::string, Bytes> segments() {
    Tiff s(MM), d(II);
    s.ifd({ascii(0x010F, "Source")});
    d.ifd({ascii(0x010F, "Destination")});
    std::map<std::string, Bytes> m;
    m["APP0"] = app0_jfif();
    m["S_EXIF"] = app1_exif(s.build());
    m["D_EXIF"] = app1_exif(d.build());
    m["D_XMP"] = app1_xmp("<x:xmpmeta xmlns:x='adobe:ns:meta/'/>");
    m["S_FPX1"] = app2_fpxr(1, 0, 0, text("source contents"));
    m["S_FPX2"] = app2_fpxr(2, 1, 0, fpxr_propset() + text("source stream"));
    m["D_FPX1"] = app2_fpxr(1, 0, 0, text("destination contents"));
    m["D_FPX2"] = app2_fpxr(2, 1, 0, fpxr_propset() + text("destination stream"));
    m["D_FPX3"] = app2_fpxr(2, 2, 0, fpxr_propset() + text("destination stream 2"));
    m["ICC"] = segment(0xFFE2, text("ICC_PROFILE") + Bytes{0, 1, 1});
    m["S_APP13"] = app13_photoshop(ps_resource(0x0404, iim(2, 120, text("source caption"))));
    m["D_APP13"] = app13_photoshop(ps_resource(0x0404, iim(2, 120, text("destination caption"))));
    m["D_APP13b"] = app13_photoshop(ps_resource(0x0404, iim(2, 120, text("second caption"))));
    m["S_APP13b"] = app13_photoshop(ps_resource(0x0404, iim(2, 25, text("source keyword"))));
    m["ADOBE_CM"] = segment(0xFFED, text("Adobe_CM") + Bytes{0, 1});
    m["APP14"] = segment(0xFFEE, text("Adobe") + zeros(7));
    m["DQT"] = segment(0xFFDB, zeros(65));
    m["FILL"] = hex("FF FF");  // fill bytes before a marker
    return m;
}

Bytes jpeg_of(const std::vector<std::string> &names) {
    static const std::map<std::string, Bytes> m = segments();
    std::vector<Bytes> parts;
    for (const std::string &n : names) parts.push_back(m.at(n));
    return jpeg(parts);
}

// Merges the source's blocks into the destination in memory.
EXIF_ERROR merge(const Bytes &source, const Bytes &destination, Bytes *out) {
    MemFile src(source), dst(destination), res(Bytes{}, destination.size() + source.size() + 16);
    META_BLOCKS blocks;
    memset(&blocks, 0, sizeof blocks);
    EXIF_ERROR r = locate_meta_blocks(src.f, FT_JPEG, &blocks);
    if (r != 0) return r;
    uint8_t soi[2] = {0xFF, 0xD8};
    mfwrite(soi, 1, 2, res.f);
    r = merge_metadata_segments(src.f, FT_JPEG, dst.f, FT_JPEG, &blocks, res.f);
    int64_t n = mftell(res.f);
    out->assign(res.bytes.begin(), res.bytes.begin() + n);
    return r;
}

TEST(CloneMerge, SegmentsGoWhereTheirKindBelongs) {
    struct Case {
        std::vector<std::string> source, destination, expected;
    };
    const Case cases[] = {
        // The destination's EXIF is replaced in its place.
        {{"S_EXIF"}, {"APP0", "D_EXIF", "DQT"}, {"APP0", "S_EXIF", "DQT"}},
        // Its XMP stays, behind the inserted EXIF.
        {{"S_EXIF"}, {"APP0", "D_XMP", "DQT"}, {"APP0", "S_EXIF", "D_XMP", "DQT"}},
        // All three blocks take the destination's places; none of its own stay.
        {{"S_EXIF", "S_FPX1", "S_FPX2", "S_APP13"},
         {"D_EXIF", "D_FPX1", "D_FPX2", "D_FPX3", "D_APP13", "DQT"},
         {"S_EXIF", "S_FPX1", "S_FPX2", "S_APP13", "DQT"}},
        // APP13 alone goes before the first segment that is no APPn.
        {{"S_APP13"}, {"APP0", "D_EXIF", "DQT"}, {"APP0", "D_EXIF", "S_APP13", "DQT"}},
        // Every Photoshop APP13 of the source comes, in its order, in place of
        // all of the destination's (one block of resources may span them);
        // an APP13 of another kind stays, and one in the source is no IPTC.
        {{"S_APP13"}, {"APP0", "D_APP13", "D_APP13b", "DQT"}, {"APP0", "S_APP13", "DQT"}},
        {{"S_APP13", "ADOBE_CM", "S_APP13b"}, {"APP0", "D_APP13", "ADOBE_CM", "D_APP13b", "DQT"},
         {"APP0", "S_APP13", "S_APP13b", "ADOBE_CM", "DQT"}},
        {{"S_EXIF", "ADOBE_CM"}, {"D_EXIF", "D_APP13", "DQT"}, {"S_EXIF", "D_APP13", "DQT"}},
        // Another APP2 among the destination's FlashPix segments is kept in its order.
        {{"S_EXIF", "S_FPX1"}, {"APP0", "D_FPX1", "ICC", "D_FPX2", "DQT"}, {"APP0", "S_EXIF", "S_FPX1", "ICC", "DQT"}},
        // Without FlashPix in the source the destination's stays; APP14 follows the inserted APP13.
        {{"S_EXIF", "S_APP13"}, {"D_FPX1", "APP14", "DQT"}, {"S_EXIF", "D_FPX1", "S_APP13", "APP14", "DQT"}},
        // Fill bytes before the markers of either file are passed over, not copied.
        {{"FILL", "S_EXIF", "FILL", "S_APP13"}, {"FILL", "APP0", "FILL", "D_EXIF", "FILL", "DQT", "FILL"},
         {"APP0", "S_EXIF", "S_APP13", "DQT"}},
        // Nothing before the start of scan: everything goes right before it.
        {{"S_EXIF", "S_APP13"}, {}, {"S_EXIF", "S_APP13"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.destination));
        Bytes out;
        ASSERT_EQ(merge(jpeg_of(c.source), jpeg_of(c.destination), &out), 0);
        EXPECT_EQ(to_hex(out), to_hex(jpeg_of(c.expected)));
    }
}

TEST(CloneMerge, DamagedDestinationsFail) {
    Bytes source = jpeg_of({"S_EXIF"});
    Bytes good = jpeg_of({"APP0", "DQT"});
    struct Case {
        const char *what;
        Bytes destination;
        EXIF_ERROR expected;
    };
    const Case cases[] = {
        // No start of scan: the merged file would have no image.
        {"ends before the scan", Bytes(good.begin(), good.begin() + 2 + 18 + 10), EXIF_ERR_END_OF_BUFFER},
        {"ends inside a length", hex("FF D8 FF DB 00"), EXIF_ERR_END_OF_BUFFER},
        {"no marker", hex("FF D8 12 34 00 10"), EXIF_ERR_NOT_JPEG},
        {"length below 2", hex("FF D8 FF DB 00 01 FF DA 00 02"), EXIF_ERR_NOT_JPEG},
        {"segment past the end", hex("FF D8 FF DB 01 00 00 00"), EXIF_ERR_END_OF_BUFFER},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        Bytes out;
        EXPECT_EQ(merge(source, c.destination, &out), c.expected);
    }
    // A length of exactly 2 is an empty segment, copied as it is.
    Bytes empty = hex("FF D8 FF DB 00 02 FF DA 00 02 AA");
    Bytes out;
    ASSERT_EQ(merge(source, empty, &out), 0);
    EXPECT_EQ(to_hex(out), to_hex(hex("FF D8") + segments()["S_EXIF"] + hex("FF DB 00 02 FF DA 00 02 AA")));
}

// ---------------------------------------------------------------------------
// Option scan and names

struct Scan {
    int result;
    std::string out, err;
};

Scan scan(std::vector<std::string> args) {
    args.insert(args.begin(), "pixclone");
    std::vector<char *> argv;
    for (std::string &a : args) argv.push_back(&a[0]);
    argv.push_back(nullptr);
    Scan s;
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    s.result = pixclone_parse_options((int)args.size(), argv.data());
    s.err = testing::internal::GetCapturedStderr();
    s.out = testing::internal::GetCapturedStdout();
    return s;
}

class CloneScan : public testing::Test {
  protected:
    SettingsGuard settings;
    TempDir dir;
    std::string file = dir.write("a.jpg", jpeg_of({"S_EXIF"}));
};

TEST_F(CloneScan, OptionsAndOperands) {
    Scan s = scan({});
    EXPECT_EQ(s.result, 1);
    EXPECT_EQ(clone_options.version, 1);

    s = scan({"-b", "-c", "-o", "-m", "12", "-p", "iptc=mac", "-f", "date-taken", file, dir.path()});
    EXPECT_EQ(s.result, 12);
    EXPECT_EQ(clone_options.keep_backups, 0);
    EXPECT_EQ(clone_options.case_sensitive, 1);
    EXPECT_EQ(clone_options.overwrite, 1);
    EXPECT_EQ(clone_options.match_length, 12);
    EXPECT_STREQ(clone_options.charset, "iptc=mac");
    EXPECT_STREQ(clone_options.field_list, "date-taken");
    EXPECT_EQ(clone_options.source_kind, 1);
    EXPECT_EQ(clone_options.destination_kind, 0);

    struct Case {
        std::vector<std::string> args;
        int match;
    };
    const Case matches[] = {{{"-m", "."}, CLONE_MATCH_EXTENSION}, {{"-m", "x7"}, 0}, {{"-m", "0"}, 0},
                            {{"-m", "5abc"}, 5}, {{"-c", "-i"}, CLONE_MATCH_DEFAULT}};
    for (const Case &c : matches) {
        std::vector<std::string> args = c.args;
        args.insert(args.end(), {file, file});
        EXPECT_EQ(scan(args).result, (int)args.size() + 1) << args[1];
        EXPECT_EQ(clone_options.match_length, c.match) << args[1];
        EXPECT_EQ(clone_options.case_sensitive, 0);
    }
}

TEST_F(CloneScan, RelativeListFileMadeAbsolute) {
    char cwd[4096];
    ASSERT_NE(getcwd(cwd, sizeof cwd), nullptr);
    scan({"-f", "@fields.txt", file, file});
    EXPECT_EQ(std::string(clone_options.field_list), std::string("@") + cwd + "/fields.txt");
    scan({"-f", "@/abs/fields.txt", file, file});
    EXPECT_STREQ(clone_options.field_list, "@/abs/fields.txt");
    scan({"-f", "@-", file, file});
    EXPECT_STREQ(clone_options.field_list, "@-");
}

TEST_F(CloneScan, OperandErrors) {
    struct Case {
        std::vector<std::string> args;
        std::string err;
    };
    std::string missing = dir.file("missing.jpg");
    const Case cases[] = {
        {{file}, "Error: did not specify both source and destination\n"},
        {{"-m", "-3", file, file}, "Error: Invalid match length specified, value must be greater than or equal to zero.\n"},
        {{dir.path(), file}, "Error: Destination cannot be a single file when the source is a directory."},
        {{file, missing}, "Destination '" + missing + "' is not a file or directory.\n"},
    };
    for (const Case &c : cases) {
        Scan s = scan(c.args);
        EXPECT_EQ(s.result, -1) << c.err;
        EXPECT_NE(s.err.find(c.err), std::string::npos) << s.err;
    }
    EXPECT_EQ(scan({"-x", file, file}).result, -1);
}

TEST(CloneNames, MatchingAndPaths) {
    clone_options_reset();
    EXPECT_EQ(compare_names("IMG_0001", "img_0001.tif", 8), 0);
    EXPECT_NE(compare_names("IMG_0001", "IMG_0002.jpg", 8), 0);
    EXPECT_EQ(compare_names("a", "b", 0), 0);
    clone_options.case_sensitive = 1;
    EXPECT_NE(compare_names("IMG_0001", "img_0001.tif", 8), 0);
    clone_options_reset();

    EXPECT_EQ(extension_position("IMG_0001.jpg"), 8);
    EXPECT_EQ(extension_position("a.tar.gz"), 5);
    EXPECT_EQ(extension_position(".profile"), 8);
    EXPECT_EQ(extension_position("noext"), 5);
    EXPECT_STREQ(base_name("dir/sub/a.jpg"), "a.jpg");
    EXPECT_STREQ(base_name("/a.jpg"), "/a.jpg");
    EXPECT_STREQ(base_name("a.jpg"), "a.jpg");
    char out[16];
    EXPECT_TRUE(join_path(out, sizeof out, "/d", "a.jpg"));
    EXPECT_STREQ(out, "/d/a.jpg");
    EXPECT_TRUE(join_path(out, sizeof out, "/d", "/x/a.jpg"));
    EXPECT_STREQ(out, "/x/a.jpg");
    EXPECT_FALSE(join_path(out, sizeof out, "/a/long/directory", "a.jpg"));
}

// ---------------------------------------------------------------------------
// Copies

using show_support::RUN;

RUN run_pixclone(const std::string &dir, const std::vector<std::string> &args) {
    return show_support::run_program("pixclone", dir, args);
}

TEST(CloneCopy, DirectMergeKeepsABackupAndRefusesAFullDestination) {
    TempDir dir;
    Bytes source = jpeg_of({"S_EXIF", "S_APP13"});
    Bytes bare = jpeg_of({"APP0", "DQT"});
    Bytes full = jpeg_of({"APP0", "D_EXIF", "DQT"});
    // Hostile names stay names: no shell runs, no option is taken from them.
    const std::string names[] = {"-src $(touch pwned).jpg", "dst;`touch pwned` \"x\"\n\xff.jpg"};
    dir.write(names[0], source);
    dir.write(names[1], bare);
    chmod(dir.file(names[1]).c_str(), 0600);
    RUN r = run_pixclone(dir.path(), {"//", names[0], names[1]});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, "Copying Meta data from " + names[0] + " to " + names[1] + "\n");
    EXPECT_EQ(to_hex(read_file(dir.file(names[1]))), to_hex(jpeg_of({"APP0", "S_EXIF", "S_APP13", "DQT"})));
    std::string backup = "dst;`touch pwned` \"x\"\n\xff-be.jpg";
    EXPECT_EQ(read_file(dir.file(backup)), bare);
    struct stat st;
    ASSERT_EQ(stat(dir.file(names[1]).c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);  // a private photograph stays private
    EXPECT_FALSE(file_exists(dir.file("pwned").c_str()));

    // A destination with metadata is left alone without /o; status 1.
    dir.write("full.jpg", full);
    r = run_pixclone(dir.path(), {"-b", "//", names[0], "full.jpg"});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, "Error: Destination file full.jpg already contains meta data.\n"
                     "       Use /o option to force overwriting of meta data.\n");
    EXPECT_EQ(read_file(dir.file("full.jpg")), full);
    // With /o it is merged; /b leaves no backup and no temporary file.
    r = run_pixclone(dir.path(), {"-b", "-o", "//", names[0], "full.jpg"});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(to_hex(read_file(dir.file("full.jpg"))), to_hex(jpeg_of({"APP0", "S_EXIF", "S_APP13", "DQT"})));
    EXPECT_FALSE(file_exists(dir.file("full-be.jpg").c_str()));
    std::vector<std::string> left;
    for (DIR_LISTING *l = dir_open(dir.path().c_str()); l;) {
        DIR_ENTRY *e = dir_read(l);
        if (!e) {
            dir_close(l);
            break;
        }
        if (strncmp(e->name, "pixlore_", 8) == 0) left.push_back(e->name);
    }
    EXPECT_TRUE(left.empty());
}

TEST(CloneCopy, FailuresLeaveTheDestinationAndGiveStatusOne) {
    TempDir dir;
    dir.write("src.jpg", jpeg_of({"S_EXIF"}));
    dir.write("nometa.jpg", jpeg_of({"APP0", "DQT"}));
    Bytes truncated = jpeg_of({"APP0", "DQT"});
    for (size_t i = 2; i + 1 < truncated.size(); i++)
        if (truncated[i] == 0xFF && truncated[i + 1] == 0xDA) {
            truncated.resize(i);  // the start of scan and the image are gone
            break;
        }
    dir.write("cut.jpg", truncated);
    dir.write("notes.txt", text(std::string(100, 'x')));
    RUN r = run_pixclone(dir.path(), {"nometa.jpg", "src.jpg"});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, "Error: Source file nometa.jpg does not contain meta data.\n");
    r = run_pixclone(dir.path(), {"src.jpg", "cut.jpg"});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, "Error: Can't merge meta data into cut.jpg: " + std::string(exif_strerror(8)) +
                         ". File not changed.\n");
    EXPECT_EQ(read_file(dir.file("cut.jpg")), truncated);
    r = run_pixclone(dir.path(), {"src.jpg", "notes.txt"});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, "Error openning destination file notes.txt: " + std::string(exif_strerror(49)) + "\n");
    // A source it does not recognise (text, HEIF) is named too.
    dir.write("photo.heic", be32(24) + text("ftypheic") + zeros(12));
    for (const char *source : {"notes.txt", "photo.heic"}) {
        SCOPED_TRACE(source);
        r = run_pixclone(dir.path(), {source, "nometa.jpg"});
        EXPECT_EQ(r.status, 1);
        EXPECT_EQ(r.err, "Error: Source file " + std::string(source) + ": " + exif_strerror(49) + "\n");
        EXPECT_EQ(read_file(dir.file("nometa.jpg")), jpeg_of({"APP0", "DQT"}));
    }
    r = run_pixclone(dir.path(), {"/h"});
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out.substr(0, 48), "\nNAME\n\n   pixclone - Copy meta information from ");
}

// Directory modes: names matched by /m ., case ignored; listings read whole
// first, so the run never takes its own backups or temporary files for input.
TEST(CloneCopy, DirectoryModes) {
    TempDir src, dst;
    src.write("IMG_0001.jpg", jpeg_of({"S_EXIF"}));
    Bytes bare = jpeg_of({"APP0", "DQT"});
    dst.write("IMG_0001.jpg", bare);
    dst.write("img_0001.JPG", bare);
    dst.write("IMG_0002.jpg", bare);
    RUN r = run_pixclone(src.path(), {"-m", ".", "IMG_0001.jpg", dst.path()});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, "Copying Meta data from IMG_0001.jpg to IMG_0001.jpg\n"
                     "Copying Meta data from IMG_0001.jpg to img_0001.JPG\n");
    EXPECT_EQ(read_file(dst.file("IMG_0002.jpg")), bare);
    EXPECT_EQ(read_file(dst.file("IMG_0001-be.jpg")), bare);

    // Directory to the same directory: the source is no destination of its
    // own, and the backups made on the way are not taken up as input.
    TempDir same;
    same.write("a.jpg", jpeg_of({"S_EXIF"}));
    same.write("a.jpg.old", bare);
    r = run_pixclone(same.path(), {".", "."});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, "Copying Meta data from a.jpg to a.jpg.old\n");
    EXPECT_EQ(read_file(same.file("a.jpg")), jpeg_of({"S_EXIF"}));
    EXPECT_EQ(read_file(same.file("a.jpg-be.old")), bare);
    EXPECT_FALSE(file_exists(same.file("a-be.jpg").c_str()));
}

RUN run_bin(const std::string &dir, const char *program, const std::vector<std::string> &args,
            const std::string &input = "") {
    return show_support::run_program(program, dir, args, input);
}

// The pairs of pixshow's raw EXIF listing of file, one "nick=value" a line.
std::string raw_exif(const std::string &dir, const std::string &file) {
    RUN r = run_bin(dir, "pixshow", {"-u", "-n", "00", "-o", "ln", "-f", "exif", file});
    std::string out;
    const char *pos = r.out.c_str(), *end = pos + r.out.size();
    for (;;) {
        const char *name = nullptr, *value = nullptr;
        list_next_pair(&pos, end, &name, &value, '"');
        if (!name) break;
        out += std::string(name) + "=" + value + "\n";
    }
    return out;
}

// A source with one field of each kind the listing carries: texts with
// quotes, backslashes and a line break, versions, UNDEFINED bytes, a value
// its list does not name, rationals the display rounds, SRATIONALs, an
// unset rational, the GPS forms and an interoperability IFD.
Bytes every_kind_jpeg() {
    Tiff t(II);
    int i0 = t.ifd({ascii(0x010E, "He said \"hi\",\nthen C:\\dir\\"), ascii(0x010F, "Pixlore"),
                    rationals(0x011A, {{300, 1}}), ascii(0x013B, "a\\\"b\\")});
    int iop = t.ifd({ascii(0x0001, "R98"), undefined(0x0002, text("0100"))});
    int exif = t.ifd({rationals(0x829A, {{4, 300}}), rationals(0x829D, {{1074135040u, 1677721600u}}),
                      undefined(0x9000, text("0220")), undefined(0x9101, hex("01 02 03 00")),
                      srationals(0x9201, {{1275068416, 134217728}}), srationals(0x9204, {{-1, 3}}),
                      rationals(0x9205, {{29, 10}}), rationals(0x920A, {{0, 0}}),
                      undefined(0x9286, text("ASCII") + zeros(3) + text("a \"note\"")),
                      undefined(0xA000, text("0100")), undefined(0xA300, Bytes{0x00}),
                      undefined(0xA301, Bytes{0x10}), sub(0xA005, iop)});
    int gps = t.ifd({bytes(0x0000, Bytes{2, 2, 0, 0}), ascii(0x0001, "N"),
                     rationals(0x0002, {{54, 1}, {5938, 100}, {0, 1}}), rationals(0x0007, {{14, 1}, {27, 1}, {75, 10}}),
                     ascii(0x0010, "X"), ascii(0x001D, "2008:05:08 09:54:28")});
    t.entries(i0).push_back(sub(0x8769, exif));
    t.entries(i0).push_back(sub(0x8825, gps));
    return jpeg({app1_exif(t.build()), sof0(8, 8)});
}

// A TIFF image of its own, with fields the copy replaces.
Bytes plain_tiff() {
    Tiff t(MM);
    int i0 = t.ifd({longs(0x0100, {8}), longs(0x0101, {8}), shorts(0x0102, {8}), shorts(0x0103, {1}),
                    shorts(0x0106, {1}), ascii(0x010F, "Other"), longs(0x0111, {8}), longs(0x0117, {64}),
                    rationals(0x011A, {{72, 1}})});
    int exif = t.ifd({rationals(0x829A, {{1, 2}})});
    t.entries(i0).push_back(sub(0x8769, exif));
    return t.build() + zeros(64);
}

// What pixshow lists, pixamend takes back: through the pipeline into a TIFF,
// and from the same listing into a JPEG, every EXIF value the source's raw
// listing shows reads back as listed; the TIFF keeps its own image fields.
TEST(CloneCopy, PipelineValuesReadBackExactly) {
    TempDir dir;
    dir.write("s.jpg", every_kind_jpeg());
    dir.write("d.tif", plain_tiff());
    dir.write("d.jpg", jpeg({app1_exif([] {
        Tiff t(MM);
        t.ifd({ascii(0x010F, "Other"), ascii(0x013B, "Someone")});
        return t.build();
    }()), sof0(8, 8)}));
    const std::string listed = raw_exif(dir.path(), "s.jpg");
    ASSERT_NE(listed.find("description=He said \"hi\",\nthen C:\\dir\\\n"), std::string::npos) << listed;
    RUN r = run_bin(dir.path(), "pixclone", {"-b", "s.jpg", "d.tif"});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.err, "");
    RUN shown = run_bin(dir.path(), "pixshow", {"-u", "-n", "00", "-o", "ln", "-f", "exif", "s.jpg"});
    r = run_bin(dir.path(), "pixamend", {"-b", "-l", "-a", "@-", "d.jpg"}, shown.out);
    EXPECT_EQ(r.status, 0) << r.err;
    const std::string image = "main-width=8\nmain-len=8\nmain-bits-sam=8\nmain-comp=1\nphoto-int=1\n";
    for (const char *dest : {"d.tif", "d.jpg"}) {
        SCOPED_TRACE(dest);
        std::string got = raw_exif(dir.path(), dest);
        if (std::string(dest) == "d.tif") {
            EXPECT_EQ(got.substr(0, image.size()), image);  // the TIFF's own image
            got = got.substr(image.size());
        }
        // Every pair of the source, in the same order, the destination's own
        // strips and pointers aside.
        std::string kept;
        for (size_t at = 0; at < got.size();) {
            std::string line = got.substr(at, got.find('\n', at) - at + 1);
            at += line.size();
            if (line.rfind("strip-", 0) != 0) kept += line;
        }
        EXPECT_EQ(kept, listed);
    }
}

// A field of a /f list that can never be written fails the copy (status
// 1) and nothing of it is written.
TEST(CloneCopy, RefusedFieldFailsTheCopy) {
    TempDir dir;
    dir.write("s.tif", plain_tiff());
    dir.write("d.jpg", jpeg({app1_exif([] {
        Tiff t(MM);
        t.ifd({ascii(0x010F, "Mine")});
        return t.build();
    }()), sof0(8, 8)}));
    const Bytes before = read_file(dir.file("d.jpg"));
    RUN r = run_bin(dir.path(), "pixclone", {"-b", "-o", "-f", "strip-off,make", "s.tif", "d.jpg"});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, "Error: Can't copy strip-off from s.tif into d.jpg: it describes the source's own image; "
                     "destination not changed\n");
    EXPECT_EQ(read_file(dir.file("d.jpg")), before);
    EXPECT_FALSE(file_exists(dir.file("d-be.jpg").c_str()));
}

// Nothing is written from a source that could not be read whole. A JPEG source whose EXIF block the reader cannot
// read whole is not merged either.
TEST(CloneCopy, UnreadableSourceWritesNothing) {
    TempDir dir;
    Tiff bad(II);
    bad.ifd({ascii(0x010F, "Canon"), ascii(0x013B, "Old"), field(0x8298, 2, 40, 0x7FFFFF00)});
    dir.write("s.tif", bad.build() + zeros(60));  // Make and Artist are read, the copyright is out of reach
    dir.write("p.jpg", jpeg({app1_exif(bad.build()), sof0(8, 8)}));
    dir.write("d.tif", plain_tiff());
    dir.write("d.jpg", jpeg_of({"APP0", "DQT"}));
    const Bytes tif = read_file(dir.file("d.tif")), jpg = read_file(dir.file("d.jpg"));
    RUN r = run_bin(dir.path(), "pixclone", {"-b", "s.tif", "d.tif"});
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find("Error: Source file s.tif: EXIF data could not be read whole (" +
                         std::string(exif_strerror(EXIF_ERR_READ)) + "); nothing copied\n"),
              std::string::npos)
        << r.err;
    EXPECT_EQ(read_file(dir.file("d.tif")), tif);
    r = run_bin(dir.path(), "pixclone", {"-b", "p.jpg", "d.jpg"});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err, "Error: Source file p.jpg: EXIF data could not be read whole (" +
                         std::string(exif_strerror(EXIF_ERR_BAD_OFFSET)) + "); nothing copied\n");
    EXPECT_EQ(read_file(dir.file("d.jpg")), jpg);
    // Counts of a billion values, as hostile files hold them, are refused
    // as soon as they are read, whatever the list asks of the file.
    Tiff huge(MM);
    huge.ifd({ascii(0x010F, "Canon"), field(0x013B, 2, 0x40000000, 8), field(0x9286, 7, 0xFFFFFFF0, 8)});
    dir.write("h.tif", huge.build() + zeros(60));
    for (const std::vector<std::string> &args : {std::vector<std::string>{"-b", "h.tif", "d.tif"},
                                                 std::vector<std::string>{"-b", "-f", "make,artist", "h.tif", "d.jpg"}}) {
        r = run_bin(dir.path(), "pixclone", args);
        EXPECT_EQ(r.status, 1);
        EXPECT_NE(r.err.find("Error: Source file h.tif: EXIF data could not be read whole"), std::string::npos) << r.err;
    }
    EXPECT_EQ(read_file(dir.file("d.tif")), tif);
    EXPECT_EQ(read_file(dir.file("d.jpg")), jpg);
}

}  // namespace

// ---------------------------------------------------------------------------
// Values as stored

// What the library reads of a file, as stored: each EXIF entry of its IFD0,
// EXIF, GPS and interoperability IFDs (group, tag, type, count, the value's
// bytes with numbers in big-endian order whatever the file's), each IPTC
// dataset and Photoshop resource with its stored bytes, and the XMP packet.
struct Stored {
    std::map<std::pair<uint16_t, uint16_t>, std::string> entries;
    std::vector<std::string> iptc;
    std::string packet;
};

std::string big_endian_bytes(const Bytes &b, uint16_t type, bool big_endian) {
    uint32_t unit = data_type_size(type);
    if (type == 5 || type == 10) unit = 4;
    Bytes out = b;
    if (!big_endian && unit > 1 && type != 2 && type != 7)
        for (size_t at = 0; at + unit <= out.size(); at += unit) std::reverse(out.begin() + at, out.begin() + at + unit);
    return to_hex(out);
}

Stored stored_of(const std::string &path) {
    static bool started = false;
    if (!started) {
        iptc_startup();
        xmp_startup();
        started = true;
    }
    SettingsGuard settings;
    exif_settings->no_warnings = exif_settings->no_errors = 1;
    FILE_RECORD *rec = nullptr;
    IPTC_LIST *iptc = nullptr;
    XMP_RECORD *xmp = nullptr;
    Stored s;
    if (exif_read_file(nullptr, path.c_str(), nullptr, 0, &rec, &iptc, &xmp, 0) == EXIF_ERR_OPEN_FILE) return s;
    FILE_TYPE type = FT_UNKNOWN;
    MFILE *f = nullptr;
    if (open_image_file(path.c_str(), "rb", &type, &f) != 0) return s;
    for (uint32_t i = 0; i < rec->field_count; i++) {
        const FIELD_RECORD &r = rec->fields[i];
        if (r.group != GROUP_IFD0 && r.group != GROUP_EXIF && r.group != GROUP_GPS && r.group != GROUP_INTEROP) continue;
        const size_t n = (size_t)r.count * data_type_size(r.data_type);
        Bytes b(n);
        size_t got = 0;
        if (n <= 4)
            b.assign(r.raw, r.raw + n);
        else
            mf_read_at(f, n, r.value_offset, b.data(), &got);
        const std::string value = std::to_string(r.data_type) + "*" + std::to_string(r.count) + ": " +
                                  big_endian_bytes(b, r.data_type, rec->big_endian != 0);
        if ((r.tag == 0x02BC) && r.group == GROUP_IFD0)
            s.packet = std::string(b.begin(), b.end());
        else
            s.entries[{r.group, (uint16_t)r.tag}] = value;
    }
    for (int i = 0; i < iptc->count; i++) {
        const IPTC_DATASET &d = iptc->datasets[i];
        Bytes b(d.stored_length);
        size_t got = 0;
        iptc_read_stored(f, d.stored_offset, d.stored_length, b.data(), &got);
        char id[8];
        snprintf(id, sizeof id, "%04x", d.resource_id);
        s.iptc.push_back(std::string(id) + " " + std::to_string(d.record) + ":" + std::to_string(d.dataset) + " " +
                         to_hex(b));
    }
    // The datasets keep their order; the resources of one kind beside them
    // may stand before or after them, as each container holds them.
    std::stable_sort(s.iptc.begin(), s.iptc.end(),
                     [](const std::string &a, const std::string &b) { return a.substr(0, 4) < b.substr(0, 4); });
    if (rec->xmp_seg.offset != 0) {
        Bytes b(rec->xmp_seg.length - 31);
        size_t got = 0;
        mf_read_at(f, b.size(), rec->xmp_seg.offset + 31, b.data(), &got);
        s.packet = std::string(b.begin(), b.end());
    }
    close_file_checked(f);
    return s;
}

const fixtures::Fixture &edit_fixture(const std::string &name) {
    static const std::vector<fixtures::Fixture> all = fixtures::edit_fixtures();
    for (const fixtures::Fixture &f : all)
        if (f.name == name) return f;
    throw std::logic_error("no fixture " + name);
}

// IPTC datasets in a FotoStation trailer after a JPEG's image data: a copy
// that takes the source's IPTC cannot take them, and one that brings IPTC
// into such a destination cannot keep them in step; both are refused, the
// destination as it was. A copy without IPTC goes ahead.
TEST(CloneCopy, FotoStationTrailerIptcIsRefused) {
    TempDir dir;
    const Bytes trailer = edit_fixture("fotostation-trailer.jpg").bytes, plain = fixtures::plain_destination();
    const Bytes iptc_source = edit_fixture("stored-values.jpg").bytes;
    struct Case {
        std::vector<std::string> args;  // the source and the destination follow
        const Bytes *source, *destination;
        int status;
        const char *said;  // begins the first error line
    } cases[] = {
        {{"-o"}, &trailer, &plain, 1, "Error: Source file s.jpg: a copy of its IPTC data lies in a FotoStation trailer"},
        {{"-f", "iptc"}, &trailer, &plain, 1, "Error: Source file s.jpg: a copy of its IPTC data lies in a FotoStation"},
        {{"-o"}, &iptc_source, &trailer, 1, "Error: File d.jpg: a copy of its IPTC data lies in a FotoStation trailer"},
        {{"-f", "ip-city"}, &iptc_source, &trailer, 1, "Error: Can't copy the IPTC data from s.jpg into d.jpg: a copy"},
        {{"-f", "make"}, &trailer, &plain, 0, ""},
        {{"-f", "artist"}, &iptc_source, &trailer, 0, ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.args.back());
        dir.write("s.jpg", *c.source);
        dir.write("d.jpg", *c.destination);
        std::vector<std::string> args = {"-b"};
        args.insert(args.end(), c.args.begin(), c.args.end());
        args.insert(args.end(), {"s.jpg", "d.jpg"});
        RUN r = run_bin(dir.path(), "pixclone", args);
        EXPECT_EQ(r.status, c.status) << r.err;
        if (c.status == 1) {
            EXPECT_EQ(r.err.rfind(c.said, 0), 0u) << r.err;
            EXPECT_EQ(read_file(dir.file("d.jpg")), *c.destination);
        } else {
            EXPECT_NE(read_file(dir.file("d.jpg")), *c.destination);
        }
        EXPECT_EQ(names_in(dir.path()), "d.jpg s.jpg");
    }
}

// Without a field list every block goes as the source stores it, into a
// TIFF from a JPEG, and into a JPEG and a TIFF from a big-endian TIFF (a
// JPEG into a JPEG is the segment merge): each EXIF
// entry with its type, count and bytes (a text of 4606 characters, one
// holding a NUL, versions stored as ASCII, tags outside the catalogue), the
// IPTC datasets and resources (a value longer than its dataset allows, one
// that may not repeat stored twice, the one-byte copyright flag) and the
// XMP packet byte for byte. The destination keeps its own image fields and
// those the source lacks.
TEST(CloneCopy, ValuesArriveAsStored) {
    TempDir dir;
    for (const char *source : {"stored-values.jpg", "stored-values.tif"}) {
        for (const char *dest : {"d.jpg", "d.tif"}) {
            if (std::string(source) == "stored-values.jpg" && std::string(dest) == "d.jpg") continue;
            SCOPED_TRACE(std::string(source) + " into " + dest);
            dir.write(source, edit_fixture(source).bytes);
            dir.write(dest, std::string(dest) == "d.jpg" ? fixtures::plain_destination()
                                                         : fixtures::plain_tiff_destination());
            const Stored before = stored_of(dir.file(dest)), from = stored_of(dir.file(source));
            RUN r = run_bin(dir.path(), "pixclone", {"-b", "-o", source, dest});
            ASSERT_EQ(r.status, 0) << r.err;
            EXPECT_EQ(r.err, "");
            const Stored after = stored_of(dir.file(dest));
            // The image's own layout, and the places of its parts.
            auto own_image = [](const std::pair<uint16_t, uint16_t> &key) {
                const uint16_t tag = key.second;
                return key.first == GROUP_IFD0 && (tag < 0x010E || (tag > 0x0110 && tag < 0x011A) || tag == 0x83BB ||
                                                   tag == 0x8649);
            };
            auto moves = [](uint16_t tag) { return tag == 0x8769 || tag == 0xA005 || tag == 0x0111; };
            for (const auto &e : from.entries) {
                if (own_image(e.first) || moves(e.first.second)) continue;
                EXPECT_EQ(after.entries.count(e.first) ? after.entries.at(e.first) : "none", e.second)
                    << std::hex << "tag " << e.first.second;
            }
            for (const auto &e : before.entries)
                if ((!from.entries.count(e.first) || own_image(e.first)) && !moves(e.first.second)) {
                    EXPECT_EQ(after.entries.count(e.first) ? after.entries.at(e.first) : "none", e.second)
                        << std::hex << "tag " << e.first.second;
                }
            EXPECT_EQ(after.iptc, from.iptc);
            EXPECT_EQ(after.packet, from.packet);
        }
    }
}

// With a field list each value named arrives exactly as the source stores
// it, and nothing else changes: a version stored as ASCII, a tag outside the
// catalogue, a dataset longer than its table allows and one that may not
// repeat stored twice (with its record's version, which the destination
// lacks), XMP rationals and dates as written and a repeated list item.
TEST(CloneCopy, AFieldListCopiesTheValuesNamedAsStored) {
    TempDir dir;
    dir.write("s.jpg", edit_fixture("stored-values.jpg").bytes);
    for (const char *dest : {"d.jpg", "d.tif"}) {
        SCOPED_TRACE(dest);
        dir.write(dest, std::string(dest) == "d.jpg" ? fixtures::plain_destination()
                                                     : fixtures::plain_tiff_destination());
        const Stored before = stored_of(dir.file(dest)), from = stored_of(dir.file("s.jpg"));
        RUN r = run_bin(dir.path(), "pixclone",
                        {"-b", "-f", "artist,exif-ver,tag-a432,ip-category,ip-headline,xex-aperture,xdc-subject,"
                                     "xmp-date-modify", "s.jpg", dest});
        ASSERT_EQ(r.status, 0) << r.err;
        const Stored after = stored_of(dir.file(dest));
        std::map<std::pair<uint16_t, uint16_t>, std::string> want = before.entries;
        for (const auto &key : {std::make_pair((uint16_t)GROUP_IFD0, (uint16_t)0x013B),
                               std::make_pair((uint16_t)GROUP_EXIF, (uint16_t)0x9000),
                               std::make_pair((uint16_t)GROUP_EXIF, (uint16_t)0xA432)})
            want[key] = from.entries.at(key);
        for (auto *m : {&want, const_cast<std::map<std::pair<uint16_t, uint16_t>, std::string> *>(&after.entries)})
            for (uint16_t moved : {0x8769, 0x0111, 0x83BB, 0x8649}) m->erase({GROUP_IFD0, moved});  // places, blocks
        for (const auto &e : want)
            EXPECT_EQ(after.entries.count(e.first) ? after.entries.at(e.first) : "none", e.second)
                << std::hex << "tag " << e.first.second;
        EXPECT_EQ(after.entries.size(), want.size());
        const std::vector<std::string> iptc = {"0404 2:0 00 04", "0404 2:15 43 61 74 65 67 6f 72 79",
                                               "0404 2:105 6f 6e 65", "0404 2:105 74 77 6f"};
        EXPECT_EQ(after.iptc, iptc);
        RUN shown = run_bin(dir.path(), "pixshow", {"-u", "-n", "00", "-o", "ln", "-f", "xmp", dest});
        EXPECT_EQ(shown.out, "xex-aperture=\"10043/1000\",xmp-date-modify=\"2021-06-07T08:09:10\","
                             "xdc-subject[1]=\"twice\",xdc-subject[2]=\"twice\",xdc-subject[3]=\"once\"\n");
    }
}

// A field that can never be written into the destination is left out of
// the copy when the list named only its group (the maker-note fields of
// another camera, the thumbnail's), and fails the copy, with nothing
// written, when the list named it.
TEST(CloneCopy, FieldsThatCannotBeWrittenAreLeftOutOrRefused) {
    TempDir dir;
    dir.write("canon.jpg", edit_fixture("canon-trailer.jpg").bytes);
    dir.write("thumb.jpg", edit_fixture("odd-thumbnail.jpg").bytes);
    const Bytes plain = fixtures::plain_destination();
    struct Case {
        const char *list, *source;
        int status;
        std::string err;
    } const cases[] = {
        {"exif", "canon.jpg", 0, ""},
        {"cn-owner", "canon.jpg", 1, "Error: Can't copy cn-owner from canon.jpg into d.jpg: the destination's maker "
                                     "note has no such field; destination not changed\n"},
        {"th-comp", "thumb.jpg", 1, "Error: Can't copy th-comp from thumb.jpg into d.jpg: it describes the source's "
                                    "thumbnail, which is not copied; destination not changed\n"},
        {"make,file-size", "canon.jpg", 1, "Error: Can't copy file-size from canon.jpg into d.jpg: no destination "
                                           "holds it; destination not changed\n"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.list);
        dir.write("d.jpg", plain);
        RUN r = run_bin(dir.path(), "pixclone", {"-b", "-f", c.list, c.source, "d.jpg"});
        EXPECT_EQ(r.status, c.status);
        EXPECT_EQ(r.err, c.err);
        EXPECT_EQ(names_in(dir.path()), "canon.jpg d.jpg thumb.jpg");
        if (c.status != 0) {
            EXPECT_EQ(read_file(dir.file("d.jpg")), plain);
            continue;
        }
        // The group's own fields came; the maker note's stayed behind.
        const Stored after = stored_of(dir.file("d.jpg"));
        EXPECT_EQ(after.entries.count({GROUP_EXIF, 0x927C}), 0u);
        EXPECT_EQ(after.entries.at({GROUP_IFD0, 0x010F}),
                  stored_of(dir.file(c.source)).entries.at({GROUP_IFD0, 0x010F}));
    }
}

RUN run_shell(const std::string &dir, const std::string &line) {
    blob::TempDir io;
    const std::string cmd = "cd " + show_support::shell_quote(dir) + " && " + line + " </dev/null >" +
                            show_support::shell_quote(io.file("out")) + " 2>" + show_support::shell_quote(io.file("err"));
    const int raw = system(cmd.c_str());
    RUN r;
    r.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    r.out = std::string((const char *)read_file(io.file("out")).data(), read_file(io.file("out")).size());
    r.err = std::string((const char *)read_file(io.file("err")).data(), read_file(io.file("err")).size());
    return r;
}

// A copy that fails writes nothing: a write refused by a full disk or a
// file-size limit, a rename or a link that fails, each leaves the
// destination byte for byte as it was, with no temporary file and no
// backup beside it, and status 1 (a failed write that was no write of the
// new file, to standard output, leaves the whole copy made). Killed at the
// exchange that puts the new file in place, the destination still holds its
// old content and so does the backup that stands beside it.
TEST(CloneCopy, AFailedCopyWritesNothing) {
#ifdef __SANITIZE_ADDRESS__
    GTEST_SKIP() << "the sanitizer's own writes would take the injected failures";
#endif
    if (system("strace -V >/dev/null 2>&1") != 0) GTEST_SKIP() << "no strace";
    TempDir dir;
    dir.write("s.jpg", edit_fixture("stored-values.jpg").bytes);
    const std::string clone = show_support::shell_quote(std::string(PIXLORE_BIN_DIR) + "/pixclone");
    for (const char *dest : {"d.jpg", "d.tif"}) {
        const Bytes old = std::string(dest) == "d.jpg" ? fixtures::plain_destination() : fixtures::plain_tiff_destination();
        const std::string d = dest;
        // Into the JPEG the whole copy is the segment merge.
        const std::string whole = " -o s.jpg " + d, list = " -f artist,ip-city,xdc-title s.jpg " + d;
        std::map<std::string, Bytes> made;
        for (const std::string &run : {whole, list}) {
            dir.write(dest, old);
            ASSERT_EQ(run_shell(dir.path(), clone + " -b" + run).status, 0);
            made[run] = read_file(dir.file(dest));
        }
        int failed = 0;
        for (const std::string &run : {whole, list}) {
            std::vector<std::string> failing = {"ulimit -f 1; ", "strace -f -o /dev/null -e inject=renameat2:error=EIO "};
            for (int when = 1; when <= 6; when++)
                failing.push_back("strace -f -o /dev/null -e trace=write,pwrite64 -e inject=write,pwrite64:error=ENOSPC:when=" +
                                  std::to_string(when) + " ");
            for (const std::string &wrapper : failing) {
                SCOPED_TRACE(wrapper + run);
                dir.write(dest, old);
                RUN r = run_shell(dir.path(), wrapper + clone + " -b" + run);
                EXPECT_EQ(read_file(dir.file(dest)), r.status == 0 ? made[run] : old);
                EXPECT_TRUE(r.status == 0 || (r.status == 1 && r.err != "")) << r.status << r.err;
                EXPECT_EQ(names_in(dir.path()), std::string(dest) + " s.jpg");
                failed += r.status == 1;
            }
            // With a backup kept, it is a second name of the old file before
            // the exchange of names, and goes again when the exchange fails.
            dir.write(dest, old);
            RUN r = run_shell(dir.path(), "strace -f -o /dev/null -e inject=renameat2:error=EIO " + clone + run);
            EXPECT_EQ(r.status, 1) << r.err;
            EXPECT_EQ(read_file(dir.file(dest)), old);
            EXPECT_EQ(names_in(dir.path()), std::string(dest) + " s.jpg");
        }
        EXPECT_GE(failed, 6);  // the injections reached the writes of the new file
        SCOPED_TRACE("killed before the new file takes the name");
        dir.write(dest, old);
        run_shell(dir.path(), "strace -f -o /dev/null -e inject=renameat2:signal=KILL " + clone + list);
        EXPECT_EQ(read_file(dir.file(dest)), old);
        EXPECT_EQ(read_file(dir.file(d.substr(0, 1) + "-be" + d.substr(1))), old);
        unlink(dir.file(d.substr(0, 1) + "-be" + d.substr(1)).c_str());
        for (DIR_LISTING *l = dir_open(dir.path().c_str()); l;) {
            DIR_ENTRY *e = dir_read(l);
            if (!e) {
                dir_close(l);
                break;
            }
            if (strncmp(e->name, "pixlore_", 8) == 0) unlink(dir.file(e->name).c_str());
        }
        unlink(dir.file(dest).c_str());
    }
}

namespace {

// A CRW file of a camera's make and model and the date taken.
Bytes crw_source() {
    Bytes names = text("Canon") + Bytes{0} + text("Canon PowerShot S40");
    names.resize(32, 0);
    Bytes camera = ciff_heap({{0x080A, names}});
    return crw(ciff_heap({{0x180E, le32(1114278876) + zeros(8)}, {0x2807, camera}}));
}

// A CRW source's fields go through its template, the built-in one or the
// field list given: all of them, or none when one cannot be made.
TEST(CloneCopy, ACrwSourceCopiesThroughItsTemplate) {
    TempDir dir;
    dir.write("s.crw", crw_source());
    const Bytes plain = fixtures::plain_destination();
    struct Case {
        const char *list;  // null: the built-in template
        int status;
        std::string make, model, err;
    } const cases[] = {
        {nullptr, 0, "Canon", "Canon PowerShot S40", ""},
        {"make=\"{crw-vendor}\"", 0, "Canon", "Plain", ""},
        {"make=\"{crw-vendor}\",no-such-field=\"x\"", 1, "Destination", "Plain",
         "Error: Can't copy no-such-field from s.crw into d.jpg: " + std::string(exif_strerror(EXIF_ERR_UNKNOWN_FIELD)) +
             "; destination not changed\n"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.list ? c.list : "built-in");
        dir.write("d.jpg", plain);
        std::vector<std::string> args = {"-b", "-o"};
        if (c.list) args.insert(args.end(), {"-f", c.list});
        args.insert(args.end(), {"s.crw", "d.jpg"});
        RUN r = run_bin(dir.path(), "pixclone", args);
        EXPECT_EQ(r.status, c.status);
        EXPECT_EQ(r.err, c.err);
        const std::string listed = raw_exif(dir.path(), "d.jpg");
        EXPECT_NE(listed.find("make=" + c.make + "\n"), std::string::npos) << listed;
        EXPECT_NE(listed.find("model=" + c.model + "\n"), std::string::npos) << listed;
        if (c.status != 0) {
            EXPECT_EQ(read_file(dir.file("d.jpg")), plain);
        }
    }
}

}  // namespace
