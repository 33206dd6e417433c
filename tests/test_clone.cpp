// Tests of pixclone: the segment merge, the option scan, name matching, the
// pipeline's argument arrays and how it starts programs, and copies through
// the executable, with hostile file names.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "core/exif_blocks.h"
#include "core/exif_fileio.h"
#include "core/exif_filetype.h"
#include "core/exif_list.h"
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
    dir.write("s.tif", bad.build() + zeros(60));  // pixshow lists Make and Artist, then fails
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
}

}  // namespace
