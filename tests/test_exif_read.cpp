// Read driver: whole files of every type through exif_read_file, the reset
// between files, and the robustness runs over the camera and hostile files.
#include "core/exif_read.h"

#include <dirent.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "blocks/iptc.h"
#include "blocks/rmeta.h"
#include "blocks/xmp.h"
#include "core/exif_catalogue.h"
#include "core/exif_filetype.h"
#include "core/exif_record.h"
#include "support/blob.h"
#include "support/edit_fixtures.h"
#include "support/show_support.h"

using namespace pixlore;
using namespace blob;

namespace {

// The three pointers lead to the program's shared records, not to copies, so a later read changes
// what an earlier Read shows. Check one result in full before starting the next. The -1 marks a
// Read whose call has not run.
struct Read {
    int rc = -1;
    FILE_RECORD *rec = nullptr;
    IPTC_LIST *iptc = nullptr;
    XMP_RECORD *xmp = nullptr;
    std::string err;
};

// Reads bytes standing for a file of the given name, through the memory form.
Read read_bytes(const Bytes &data, const char *name, uint8_t sort = 0) {
    Read r;
    static const uint8_t none = 0;  // an empty buffer is still a buffer
    // The capture opened here has to be closed before returning, because gtest allows one stderr
    // capture at a time. For the same reason no caller may hold its own capture around this
    // function.
    testing::internal::CaptureStderr();
    // A null pointer with length 0 is how FilesOnDisk asks for a read from disk. An empty vector
    // may give a null data(), so the address of a static byte goes in its place and the call stays
    // in the memory form.
    r.rc = exif_read_file("", name, data.empty() ? &none : data.data(), (int64_t)data.size(), &r.rec, &r.iptc, &r.xmp, sort);
    r.err = testing::internal::GetCapturedStderr();
    return r;
}

// Gives the first match in record order, and a negative group matches every group. The result
// points into the shared record, so the next read may change what it shows; null means no such
// field among the first field_count.
const FIELD_RECORD *field(const FILE_RECORD *rec, uint32_t tag, int32_t group = -1) {
    for (uint32_t i = 0; i < rec->field_count; i++)
        if (rec->fields[i].tag == tag && (group < 0 || rec->fields[i].group == group)) return &rec->fields[i];
    return nullptr;
}

const char *XMP_PACKET =
    "<x:xmpmeta xmlns:x='adobe:ns:meta/'><rdf:RDF xmlns:rdf='http://www.w3.org/1999/02/22-rdf-syntax-ns#'>"
    "<rdf:Description rdf:about='' xmlns:tiff='http://ns.adobe.com/tiff/1.0/' tiff:Make='XmpMake'/>"
    "</rdf:RDF></x:xmpmeta>";

// The record holds what XMP_PACKET holds: the TIFF schema node and its make.
void expect_xmp_make(const XMP_RECORD *xmp) {
    // Stops before the indexed checks below when the count is off. An ASSERT in a helper leaves
    // only the helper, so the calling test still runs on.
    ASSERT_EQ(xmp->count, 2);
    EXPECT_NE(xmp->context, nullptr);
    EXPECT_STREQ(xmp->fields[1].path, "tiff:Make");
    EXPECT_STREQ(xmp->fields[1].raw_value, "XmpMake");
}

// Builds a two-directory file: IFD0 with make, model and the EXIF pointer 0x8769, then the EXIF
// directory with an exposure time of 1/60. The pointer names its target by index 1, before that
// directory is added, so swapping the two ifd calls would break the link.
Bytes exif_tiff(bool order, const char *make, const char *model) {
    Tiff t(order);  // the first IFD added is IFD0
    t.ifd({ascii(0x010F, make), ascii(0x0110, model), sub(0x8769, 1)});
    t.ifd({rationals(0x829A, {{1, 60}})});
    return t.build();
}

class ExifRead : public testing::Test {
  protected:
    // Runs once before the first test of the suite, not before each one. The children forked by
    // the robustness runs inherit what is set up here.
    static void SetUpTestSuite() {
        iptc_startup();
        xmp_startup();
    }
};

}  // namespace

// A read that finds no EXIF still has to leave a usable record. Code 49 goes with an unknown type
// and code 3 with a recognised JPEG, and in both cases the file name and size are filled in and no
// field is left over.
TEST_F(ExifRead, ShortAndUnknownFiles) {
    // The five-byte row begins with the JPEG signature and yet expects FT_UNKNOWN: at that length
    // the first bytes do not decide the type.
    struct Case {
        const char *what;
        Bytes data;
        const char *name;
        int rc;
        uint16_t type;
    } cases[] = {
        {"5 bytes", hex("FF D8 FF E1 00"), "a.jpg", 49, FT_UNKNOWN},
        {"unknown signature", text("hello world"), "a.txt", 49, FT_UNKNOWN},
        {"SOS first", hex("FF D8 FF DA 00 02 12 34 FF D9"), "a.jpg", 3, FT_JPEG},
        {"JPEG without EXIF", jpeg({app0_jfif()}), "a.jpg", 3, FT_JPEG},
        {"empty buffer", Bytes{}, "a.jpg", 49, FT_UNKNOWN},
    };
    for (const Case &k : cases) {
        SCOPED_TRACE(k.what);
        Read r = read_bytes(k.data, k.name);
        EXPECT_EQ(r.rc, k.rc);
        // All three results are set even when the code reports an error, and they are the
        // addresses of the global records themselves.
        EXPECT_EQ(r.rec, &exif_file_record);
        EXPECT_EQ(r.iptc, &iptc_list);
        EXPECT_EQ(r.xmp, &xmp_record);
        EXPECT_EQ(r.rec->field_count, 0u);
        EXPECT_EQ(r.rec->file_type, k.type);
        EXPECT_EQ(r.rec->file_size, k.data.size());
        EXPECT_STREQ(r.rec->file_name, k.name);
    }
}

TEST_F(ExifRead, EveryFileType) {
    Bytes mm = exif_tiff(MM, "Canon", "Canon EOS 20D");
    Bytes ii = exif_tiff(II, "SONY", "DSLR-A100");
    Bytes orf = ii;
    // A little-endian TIFF starts with "II", then 42 as 2A 00. Overwriting bytes 2 and 3 gives
    // "IIRO", which marks an ORF file, while the directories behind it stay as they were.
    orf[2] = 'R';
    orf[3] = 'O';
    Tiff gap(II);
    // The TIFF header takes 8 bytes, so a gap of 299992 bytes puts IFD0 at offset 300000, far
    // behind the start of the file.
    gap.gap = 300000 - 8;
    gap.ifd({ascii(0x010F, "Far")});
    // The TIFF and ARW rows pass the very same bytes and differ in the name alone, so there the
    // extension settles the type. The CRW row expects 0 without any Make record: success does not
    // promise a field.
    struct Case {
        const char *what;
        const char *name;
        Bytes data;
        uint16_t type;
        int rc;
        const char *make;  // value of the first Make record, null: none
    } cases[] = {
        {"JPEG", "a.jpg", jpeg({app0_jfif(), app1_exif(mm)}), FT_JPEG, 0, "Canon"},
        {"TIFF", "a.tif", ii, FT_TIFF, 0, "SONY"},
        {"TIFF with IFD0 at 300000", "a.tif", gap.build(), FT_TIFF, 0, "Far"},
        {"ORF", "a.orf", orf, FT_ORF, 0, "SONY"},
        {"ARW", "a.arw", ii, FT_ARW, 0, "SONY"},
        {"RAF", "a.raf", raf(jpeg({app1_exif(mm)})), FT_RAF, 0, "Canon"},
        {"MRW", "a.mrw", mrw({mrw_block("PRD", zeros(8)), mrw_block("TTW", mm)}), FT_MRW, 0, "Canon"},
        {"DOS EPS", "a.eps", eps_dos(std::string(70000, ' '), mm), FT_EPS_DOS, 0, "Canon"},
        {"EPSF-3.0 without block", "a.eps", epsf(Bytes{}), FT_EPSF, 3, nullptr},
        {"EPSF-3.0 with EXIF", "a.eps", epsf(ps_resource(0x0422, mm)), FT_EPSF, 0, "Canon"},
        {"CRW", "a.crw", crw(zeros(0x40)), FT_CRW, 0, nullptr},
    };
    for (const Case &k : cases) {
        SCOPED_TRACE(k.what);
        Read r = read_bytes(k.data, k.name);
        EXPECT_EQ(r.rc, k.rc) << r.err;
        EXPECT_EQ(r.rec->file_type, k.type);
        const FIELD_RECORD *make = field(r.rec, 0x010F);
        // A null make demands that the record is absent, which is not the same as a record with an
        // empty value.
        if (k.make == nullptr) {
            EXPECT_EQ(make, nullptr);
        } else {
            ASSERT_NE(make, nullptr);
            EXPECT_STREQ(make->value, k.make);
        }
    }
}

TEST_F(ExifRead, JpegBlocks) {
    // IPTC and XMP but no EXIF: 3, with both read and the frame size set.
    Bytes ps = app13_photoshop(ps_resource(0x0404, iim(2, 25, text("key"))));
    // The segments are kept in variables because their sizes give the expected positions further
    // down.
    Bytes app0 = app0_jfif(), xmp = app1_xmp(XMP_PACKET);
    Read r = read_bytes(jpeg({app0, xmp, ps, sof0(320, 200)}), "a.jpg");
    EXPECT_EQ(r.rc, 3);
    EXPECT_EQ(r.iptc->count, 1);
    EXPECT_STREQ(r.iptc->datasets[0].value, "key");
    expect_xmp_make(r.xmp);
    EXPECT_EQ(r.rec->image_width, 320);
    EXPECT_EQ(r.rec->image_height, 200);
    // Segment positions are those of their length fields: behind the SOI,
    // the APP0 segment and the APP1 marker.
    EXPECT_EQ(r.rec->xmp_seg.offset, 2 + app0.size() + 2);
    // The length runs from the length field to the end of the segment, so the two marker bytes are
    // taken off the built size.
    EXPECT_EQ(r.rec->xmp_seg.length, xmp.size() - 2);
    EXPECT_EQ(r.rec->app13_seg.offset, 2 + app0.size() + xmp.size() + 2);
    // Offset 0 stands for a segment that was not met; a real one cannot start there, because the
    // SOI does.
    EXPECT_EQ(r.rec->exif_seg.offset, 0u);

    // XMP as the first APP1 segment: the EXIF segment behind it is read all the same.
    r = read_bytes(jpeg({app1_xmp(XMP_PACKET), app1_exif(exif_tiff(II, "NIKON", "E950"))}), "a.jpg");
    EXPECT_EQ(r.rc, 0);
    ASSERT_NE(field(r.rec, 0x010F), nullptr);
    EXPECT_STREQ(field(r.rec, 0x010F)->value, "NIKON");
    expect_xmp_make(r.xmp);

    // Two APP13 segments: the positions of the first, the datasets of both.
    Bytes ps2 = app13_photoshop(ps_resource(0x0404, iim(2, 25, text("second"))));
    Bytes file = jpeg({ps, ps2});
    r = read_bytes(file, "a.jpg");
    EXPECT_EQ(r.rc, 3);
    // The SOI takes 2 bytes and the APP13 marker another 2, so the first length field stands at 4.
    // The second segment must not overwrite this.
    EXPECT_EQ(r.rec->app13_seg.offset, 4u);
    EXPECT_EQ(r.rec->app13_seg.length, ps.size() - 2);
    // Exactly two: the "key" dataset of the first read in this test is gone, and the two segments
    // add theirs in file order.
    ASSERT_EQ(r.iptc->count, 2);
    EXPECT_STREQ(r.iptc->datasets[0].value, "key");
    EXPECT_STREQ(r.iptc->datasets[1].value, "second");
}

TEST_F(ExifRead, RmetaAndAudioFixtures) {
    // The second number of each block is a length that counts its own two bytes: 2 + 5 for "Sign"
    // with its zero + 2 for "X" with its zero = 9. Change a string and this number has to change
    // with it.
    Bytes rmeta = textz("RMETA") + text("II") + hex("01 00 00 00") + le16(1) + le16(9) + textz("Sign") + textz("X") +
                  le16(2) + le16(9) + textz("Stop") + textz("Y") + zeros(2);
    Bytes first = app2_fpxr(2, 1, 0, fpxr_propset() + wave(16));
    Bytes app1 = app1_exif(exif_tiff(MM, "RICOH", "Caplio")), app5 = segment(0xFFE5, rmeta);
    Bytes file = jpeg({app1, app5, first});
    Read r = read_bytes(file, "r.jpg");
    EXPECT_EQ(r.rc, 0);
    const FIELD_RECORD *name1 = field(r.rec, RMETA_NAME_TAG + 1, GROUP_RICOH_CUSTOM);
    const FIELD_RECORD *value2 = field(r.rec, RMETA_VALUE_TAG + 2, GROUP_RICOH_CUSTOM);
    ASSERT_NE(name1, nullptr);
    ASSERT_NE(value2, nullptr);
    EXPECT_STREQ(name1->value, "Sign");
    EXPECT_STREQ(value2->value, "Y");
    EXPECT_EQ(r.rec->app5_seg.offset, 2 + app1.size() + 2);
    EXPECT_EQ(r.rec->app5_seg.length, app5.size() - 2);
    // The segment carries a property set in front of the sound, and the audio length covers the
    // wave data alone.
    EXPECT_EQ(r.rec->audio_length, wave(16).size());
    EXPECT_EQ(r.rec->audio_stream, 1u);
    // Behind the SOI, the APP1 and APP5 segments and the APP2 marker. With a single APP2 segment
    // the run is that segment without its marker.
    EXPECT_EQ(r.rec->fpxr_run.offset, 2 + app1.size() + app5.size() + 2);
    EXPECT_EQ(r.rec->fpxr_run.length, first.size() - 2);
}

// The first file sets as many parts of the record as it can and the second brings almost none of
// them, so a value left over from the first shows up as a failure.
TEST_F(ExifRead, SecondReadResetsEverything) {
    Tiff t(MM);
    t.ifd({ascii(0x010F, "Canon"), ascii(0x0110, "Canon EOS 20D")});
    // A thumbnail directory: 0x0201 holds its offset and 0x0202 its length. The offset counts from
    // the TIFF header, so 8 here becomes 2 + 4 + 6 + 8 = 20 in the JPEG file.
    int thumb = t.ifd({longs(0x0201, {8}), longs(0x0202, {4})});
    // Links the second directory behind IFD0, which makes it IFD1; unlike the EXIF directory it is
    // reached through the chain and not through a pointer field.
    t.chain(0, thumb);
    Bytes ps = app13_photoshop(ps_resource(0x0404, iim(2, 25, text("key"))));
    // The same block layout in big-endian order: the length 4 is its own 2 bytes plus "A" and its
    // zero.
    Bytes rmeta = textz("RMETA") + text("MM") + hex("01 00 00 00") + be16(1) + be16(4) + textz("A") + zeros(2);
    Bytes first = jpeg({app1_exif(t.build()), app1_xmp(XMP_PACKET), ps, segment(0xFFE5, rmeta),
                        app2_fpxr(2, 1, 0, fpxr_propset() + wave(16)), sof0(64, 48)});
    Read a = read_bytes(first, "first.jpg");
    // These checks prove that the first read did fill the record. Without them the zeros expected
    // after the second read would prove nothing.
    ASSERT_EQ(a.rc, 0) << a.err;
    ASSERT_GT(a.rec->field_count, 2u);
    // TIFF offset 8 behind the SOI, the APP1 marker and length and "Exif\0\0".
    EXPECT_EQ(a.rec->thumb_offset, 2u + 4 + 6 + 8);
    EXPECT_EQ(a.rec->thumb_length, 4u);
    EXPECT_NE(a.rec->camera_id, 0);
    EXPECT_NE(a.rec->exif_seg.offset, 0u);
    EXPECT_NE(a.rec->app13_seg.offset, 0u);
    EXPECT_NE(a.rec->app5_seg.offset, 0u);
    EXPECT_NE(a.rec->audio_length, 0u);
    EXPECT_EQ(a.rec->image_width, 64);
    EXPECT_GT(a.iptc->count, 0);
    expect_xmp_make(a.xmp);

    // Both results point at the same global records, so everything asked of the first read has to
    // be asked before this line.
    Read b = read_bytes(Bytes(exif_tiff(II, "Nobody", "X")), "second.tif");
    ASSERT_EQ(b.rc, 0);
    const FILE_RECORD *rec = b.rec;
    EXPECT_STREQ(rec->file_name, "second.tif");
    EXPECT_EQ(rec->file_type, FT_TIFF);
    // The first file was big-endian and this one is little-endian, so the flag must follow the new
    // file.
    EXPECT_EQ(rec->big_endian, 0);
    EXPECT_EQ(rec->thumb_offset, 0u);
    EXPECT_EQ(rec->thumb_length, 0u);
    EXPECT_EQ(rec->camera_id, 0);
    EXPECT_EQ(rec->image_width, 0);
    EXPECT_EQ(rec->image_height, 0);
    EXPECT_STREQ(field(rec, 0x010F)->value, "Nobody");
    // Only the slots below field_count belong to this file. Those behind it may still hold text
    // from an earlier read, so the loop stops at the count.
    for (uint32_t i = 0; i < rec->field_count; i++) EXPECT_STRNE(rec->fields[i].value, "Canon");
    // Segment positions of the JPEG file do not reach the TIFF file.
    EXPECT_EQ(rec->exif_seg.offset, 0u);
    EXPECT_EQ(rec->xmp_seg.offset, 0u);
    EXPECT_EQ(rec->app13_seg.offset, 0u);
    EXPECT_EQ(rec->app5_seg.offset, 0u);
    EXPECT_EQ(rec->fpxr_run.offset, 0u);
    EXPECT_EQ(rec->audio_offset, 0u);
    EXPECT_EQ(rec->audio_length, 0u);
    EXPECT_EQ(b.iptc->count, 0);
    EXPECT_EQ(b.xmp->count, 0);
    // With no packet in the file there is no parsed context either; expect_xmp_make asks for the
    // opposite.
    EXPECT_EQ(b.xmp->context, nullptr);
}

TEST_F(ExifRead, SortedRecords) {
    Tiff t(II);
    // The model 0x0110 stands before the make 0x010F on purpose, so that file order and sorted
    // order differ in the first record.
    t.ifd({ascii(0x0110, "M"), ascii(0x010F, "A"), sub(0x8769, 1)});
    t.ifd({rationals(0x829A, {{1, 60}})});
    Read r = read_bytes(t.build(), "a.tif", 1);
    ASSERT_EQ(r.rc, 0);
    // Compares each record with the one before it, hence the start at 1. Equal keys are allowed.
    for (uint32_t i = 1; i < r.rec->field_count; i++)
        EXPECT_LE(field_record_order(&r.rec->fields[i - 1], &r.rec->fields[i]), 0);
    EXPECT_EQ(r.rec->fields[0].tag, 0x010Fu);
    // The same bytes without sorting: the model comes first again, as it does in the file.
    r = read_bytes(t.build(), "a.tif", 0);
    EXPECT_EQ(r.rec->fields[0].tag, 0x0110u);
}

TEST_F(ExifRead, FilesOnDisk) {
    TempDir dir;
    Bytes data = jpeg({app1_exif(exif_tiff(MM, "Canon", "X"))});
    std::string path = dir.write("a.jpg", data);
    FILE_RECORD *rec;
    IPTC_LIST *iptc;
    XMP_RECORD *xmp;
    std::string long_dir(300, 'd');
    // No directory of 300 letters d exists, and the read still succeeds: the file is opened by its
    // name, while the directory only goes into the record and its joined path.
    ASSERT_EQ(exif_read_file(long_dir.c_str(), path.c_str(), nullptr, 0, &rec, &iptc, &xmp, 1), 0);
    EXPECT_EQ(rec->file_size, data.size());
    EXPECT_EQ(std::string(rec->directory), long_dir);  // whole: a path is never cut
    EXPECT_EQ(std::string(rec->path), long_dir + "/" + path);
    EXPECT_STREQ(rec->file_name, path.c_str());
    // The placeholder stands until a time is known. A real time has the same 19 characters, so the
    // length check alone could not tell the two apart.
    EXPECT_STRNE(rec->mod_time, "YYYY:MM:DD HH:MM:SS");
    EXPECT_EQ(strlen(rec->mod_time), 19u);

    std::string missing = dir.file("missing.jpg");
    // The capture covers this one call, so the exact comparison below also proves that nothing
    // else was printed.
    testing::internal::CaptureStderr();
    EXPECT_EQ(exif_read_file("", missing.c_str(), nullptr, 0, &rec, &iptc, &xmp, 1), 1);
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "Error: Can't open file " + missing + ": No such file or directory\n");
    // The read before this one stored a real time and size. The defaults here show that the record
    // is reset even when the open fails.
    EXPECT_STREQ(rec->mod_time, "YYYY:MM:DD HH:MM:SS");
    EXPECT_EQ(rec->file_size, 0u);
    // A name too long for the record is refused, never cut.
    std::string huge(5000, 'n');
    testing::internal::CaptureStderr();
    EXPECT_EQ(exif_read_file("", huge.c_str(), nullptr, 0, &rec, &iptc, &xmp, 1), 1);
    std::string err = testing::internal::GetCapturedStderr();
    std::string want = "Error: Can't open file " + huge + ": File name too long\n";
    // Only the end of the output is compared, so other text may stand in front of the message. The
    // size test comes first because the subtraction would wrap around on a shorter text.
    EXPECT_TRUE(err.size() >= want.size() && err.compare(err.size() - want.size(), want.size(), want) == 0);
    EXPECT_STREQ(rec->file_name, "");
}

// ---------------------------------------------------------------------------
// Robustness: every camera and hostile file, whole and cut short, each read
// in a child process under a time limit.

namespace {

const unsigned TIME_LIMIT = 2;  // seconds per read

// Gives full paths in sorted order, since readdir promises no order of its own. A folder that
// cannot be opened, or a build without PIXLORE_CORPUS_DIR, gives an empty list, and the callers
// skip their test on that.
std::vector<std::string> corpus_files(const std::string &sub) {
    std::vector<std::string> names;
#ifdef PIXLORE_CORPUS_DIR
    std::string dir = std::string(PIXLORE_CORPUS_DIR) + "/" + sub;
    DIR *d = opendir(dir.c_str());
    if (d == nullptr) return names;
    while (struct dirent *e = readdir(d)) {
        // Leaves out "." and ".." along with hidden files.
        if (e->d_name[0] == '.') continue;
        names.push_back(dir + "/" + e->d_name);
    }
    closedir(d);
    std::sort(names.begin(), names.end());
#else
    (void)sub;
#endif
    return names;
}

// Runs body in a child whose output goes to a file; gives its wait status
// and the end of what it printed.
int in_child(const std::function<void()> &body, std::string *output) {
    // mkstemp writes the final name over the six X characters, so this has to be a writable array
    // and not a pointer to a literal.
    char log[] = "/tmp/pixlore_robust_XXXXXX";
    int fd = mkstemp(log);
    // No child ran in this case. The -1 is not a normal exit with code 0, so expect_clean reports
    // it as a failure.
    if (fd < 0) return -1;
    // Text still buffered at the fork would exist in both processes and be written twice, so both
    // streams are emptied first.
    fflush(stdout);
    fflush(stderr);
    pid_t pid = fork();
    if (pid == 0) {
        // From here on standard output and standard error of the child go to the log, so a crash
        // report is kept with the failure message.
        dup2(fd, 1);
        dup2(fd, 2);
        body();
        fflush(stdout);
        fflush(stderr);
        // Leaves at once, without exit handlers and without returning into the test runner, which
        // would otherwise run a second time in the child. _exit does not empty the stdio buffers,
        // hence the two flushes before it.
        _exit(0);
    }
    int status = -1;
    // The log is read only after the child has ended, so it is complete. A crash or a timeout ends
    // the child alone and arrives here as a status.
    waitpid(pid, &status, 0);
    Bytes out = read_file(log);
    close(fd);
    unlink(log);
    // Keeps the last 3000 bytes at most. The minimum stops the start from falling before the text:
    // 500 bytes of output are kept as 500.
    size_t keep = std::min<size_t>(out.size(), 3000);
    output->assign(out.end() - keep, out.end());
    return status;
}

void read_path(const std::string &path) {
    FILE_RECORD *rec;
    IPTC_LIST *iptc;
    XMP_RECORD *xmp;
    // SIGALRM ends a process by default, so this belongs inside in_child; called directly it could
    // end the whole test run. The return code is ignored because an error code is a fair answer to
    // a damaged file.
    alarm(TIME_LIMIT);
    exif_read_file("", path.c_str(), nullptr, 0, &rec, &iptc, &xmp, 1);
    alarm(0);
}

void read_truncations(const std::string &path) {
    Bytes all = read_file(path);
    // Needs a slash in the path, which the names from corpus_files have. The bare name is enough
    // because the bytes come from memory.
    const char *base = strrchr(path.c_str(), '/') + 1;
    for (int k = 1; k <= 10; k++) {
        // Multiplies before dividing, to keep the rounding small: a file of 1100 bytes is cut to
        // 100, 200 and so on up to 1000. The whole file never comes up, since k stops at 10 of 11.
        Bytes part(all.begin(), all.begin() + (long)(all.size() * k / 11));
        FILE_RECORD *rec;
        IPTC_LIST *iptc;
        XMP_RECORD *xmp;
        // Each cut gets the full time limit afresh. All ten share one child, so each read also
        // starts from what the previous one left behind.
        alarm(TIME_LIMIT);
        exif_read_file("", base, part.data(), (int64_t)part.size(), &rec, &iptc, &xmp, 1);
        alarm(0);
    }
}

// A timeout is told apart from other endings because the child prints nothing when the alarm ends
// it. Everything except a normal exit with code 0 fails, and the output is added to help find the
// cause.
void expect_clean(int status, const std::string &what, const std::string &output) {
    if (WIFSIGNALED(status) && WTERMSIG(status) == SIGALRM)
        ADD_FAILURE() << what << ": more than " << TIME_LIMIT << " s";
    else if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
        ADD_FAILURE() << what << ": status " << status << "\n" << output;
}

}  // namespace

TEST_F(ExifRead, CorpusFilesReadCleanly) {
    std::vector<std::string> files = corpus_files("cameras");
    std::vector<std::string> hostile = corpus_files("hostile");
    // Skips only when both folders give nothing; one of them is enough for the test to run.
    if (files.empty() && hostile.empty()) GTEST_SKIP() << "corpus not present";
    files.insert(files.end(), hostile.begin(), hostile.end());
    for (const std::string &path : files) {
        std::string output;
        // The lambda may capture by reference because in_child waits for the child before it
        // returns.
        int status = in_child([&] { read_path(path); }, &output);
        expect_clean(status, path, output);
    }
}

TEST_F(ExifRead, CameraFilesCutShortReadCleanly) {
    std::vector<std::string> files = corpus_files("cameras");
    if (files.empty()) GTEST_SKIP() << "corpus not present";
    for (const std::string &path : files) {
        std::string output;
        int status = in_child([&] { read_truncations(path); }, &output);
        expect_clean(status, path + " (cut short)", output);
    }
}

TEST_F(ExifRead, CameraFilesGiveTheirFields) {
    // The field counts are lower bounds, so decoding more tags does not break the test.
    // PostScript.eps expects code 0 together with no fields, while exiv2-empty.jpg expects 3.
    struct Case {
        const char *name;
        int rc;
        uint16_t type;
        uint32_t min_fields;
    } cases[] = {
        {"Canon.jpg", 0, FT_JPEG, 40},        {"FujiFilm.raf", 0, FT_RAF, 20},
        {"Minolta.mrw", 0, FT_MRW, 20},       {"CanonRaw.crw", 0, FT_CRW, 35},
        {"PostScript.eps", 0, FT_EPSF, 0},    {"Reagan.tiff", 0, FT_TIFF, 5},
        {"Ricoh2.jpg", 0, FT_JPEG, 20},       {"exiv2-empty.jpg", 3, FT_JPEG, 0},
    };
    if (corpus_files("cameras").empty()) GTEST_SKIP() << "corpus not present";
    for (const Case &k : cases) {
        SCOPED_TRACE(k.name);
        std::string path = std::string(PIXLORE_CORPUS_DIR) + "/cameras/" + k.name;
        FILE_RECORD *rec;
        IPTC_LIST *iptc;
        XMP_RECORD *xmp;
        testing::internal::CaptureStderr();
        int rc = exif_read_file("", path.c_str(), nullptr, 0, &rec, &iptc, &xmp, 1);
        std::string err = testing::internal::GetCapturedStderr();
        EXPECT_EQ(rc, k.rc) << err;
        EXPECT_EQ(rec->file_type, k.type);
        // 0: the file holds no EXIF or Canon raw fields at all.
        if (k.min_fields == 0) {
            EXPECT_EQ(rec->field_count, 0u);
        } else {
            EXPECT_GE(rec->field_count, k.min_fields);
        }
    }
}

TEST_F(ExifRead, BlocksInTiffFields) {
    // XMP (0x02BC), IPTC-IIM (0x83BB) and Photoshop resources (0x8649) held
    // in fields of a TIFF file are read into the XMP record and the IPTC list.
    std::string packet = XMP_PACKET;
    Tiff t(II);
    t.ifd({ascii(0x010F, "Nobody"), bytes(0x02BC, text(packet)), bytes(0x83BB, iim(2, 5, text("title"))),
           bytes(0x8649, ps_resource(0x040B, text("http://u")))});
    Read r = read_bytes(t.build(), "a.tif");
    EXPECT_EQ(r.rc, 0) << r.err;
    expect_xmp_make(r.xmp);
    // Each match adds one, so 2 means that both the IPTC field and the Photoshop field reached the
    // list, in whatever order.
    int found = 0;
    for (int i = 0; i < r.iptc->count; i++) {
        if (r.iptc->datasets[i].record == 2 && r.iptc->datasets[i].dataset == 5)
            found += strcmp(r.iptc->datasets[i].value, "title") == 0;
        if (r.iptc->datasets[i].resource_id == 0x040B) found += strcmp(r.iptc->datasets[i].value, "http://u") == 0;
    }
    EXPECT_EQ(found, 2);
}

TEST_F(ExifRead, ValuePastTheFileIsNotReadAfterALargerFile) {
    // IFD0 with one Make entry of 10 characters at offset `at`.
    auto tiff = [](uint32_t count, uint32_t at) {
        return text("II") + le16(42) + le32(8) + le16(1) + le16(0x010F) + le16(2) + le32(count) + le32(at) +
               le32(0);
    };
    Bytes big = tiff(200000, 26) + Bytes(200000, 'A');
    Read first = read_bytes(big, "big.tif");
    ASSERT_EQ(first.rc, 0);
    ASSERT_NE(field(first.rec, 0x010F), nullptr);
    EXPECT_EQ(field(first.rec, 0x010F)->value[0], 'A');
    // The small file's value lies past its end, where the big file's bytes
    // stood in the window: it is out of reach, never read from them.
    for (int pass = 0; pass < 2; pass++) {
        SCOPED_TRACE(pass);
        Read second = read_bytes(tiff(10, 5000), "small.tif");
        EXPECT_EQ(second.rc, EXIF_ERR_BAD_OFFSET);
        EXPECT_EQ(field(second.rec, 0x010F), nullptr);
        EXPECT_EQ(second.rec->exif_skipped, 1u);
    }
}

// The TIFF data a file holds end where their block ends: the APP1 segment
// of a JPEG (what follows is the next segment), the end of a TIFF file. A
// value or directory past that end is out of reach: never read from other
// bytes, counted among what the read left out. A value that ends at the
// block's last byte is read.
TEST_F(ExifRead, ValuesAndDirectoriesPastTheTiffDataAreOutOfReach) {
    // IFD0: Make and XResolution, whose rational stands at `at` (TIFF
    // offset), behind the IFD: the TIFF data end with the rational
    // (placed at the end) when at is their size less 8. With `exif`, an
    // Exif IFD pointer to offset `exif`. `entries` counts the entries the
    // IFD says it has.
    struct Case {
        const char *what;
        int64_t at_from_end;  // XResolution's offset, from the end of the TIFF data
        int64_t exif_from_end;  // Exif IFD offset from the end, 0 none
        int entries_more;     // entries the count claims beyond those written
        const char *type;     // file name
        int rc;
        uint32_t skipped;
        bool resolution;      // XResolution read
    };
    // clang-format off
    const Case cases[] = {
        {"value ends with the segment",      -8, 0, 0, "a.jpg", 0,                   0, true},
        {"value one byte past the segment",  -7, 0, 0, "a.jpg", EXIF_ERR_BAD_OFFSET, 1, false},
        {"value in the next segment",         4, 0, 0, "a.jpg", EXIF_ERR_BAD_OFFSET, 1, false},
        {"Exif IFD in the next segment",     -8, 2, 0, "a.jpg", 0,                   1, true},
        {"entries past the segment",         -8, 0, 2, "a.jpg", 0,                   2, true},
        {"value ends with the TIFF file",    -8, 0, 0, "a.tif", 0,                   0, true},
        {"value one byte past the file",     -7, 0, 0, "a.tif", EXIF_ERR_BAD_OFFSET, 1, false},
    };
    // clang-format on
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        auto build = [&](uint32_t at, uint32_t exif) {
            Tiff t(II);
            std::vector<Entry> e = {ascii(0x010F, "Fixture"), field(0x011A, 5, 1, at)};
            if (c.exif_from_end != 0) e.push_back(field(0x8769, 4, 1, exif));
            t.ifd(e);
            Bytes b = t.build() + le32(72) + le32(1);
            // The entry count claims more entries than the IFD holds.
            b[8] = (uint8_t)(b[8] + c.entries_more);
            return b;
        };
        const int64_t size = (int64_t)build(0, 0).size();
        const Bytes tiff = build((uint32_t)(size + c.at_from_end), (uint32_t)(size + c.exif_from_end));
        const bool jpg = c.type[2] == 'j';
        // The next segment holds an IFD and a rational of its own, which a
        // read past the EXIF segment would take.
        const Bytes next = segment(0xFFE2, le16(1) + le16(0x829A) + le16(5) + le32(1) + le32(0) + le32(0) + le32(5));
        const Bytes file = jpg ? jpeg({app1_exif(tiff), next}) : tiff;
        Read r = read_bytes(file, c.type);
        EXPECT_EQ(r.rc, c.rc);
        EXPECT_EQ(r.rec->exif_skipped, c.skipped);
        EXPECT_NE(field(r.rec, 0x010F), nullptr);
        EXPECT_EQ(field(r.rec, 0x011A) != nullptr, c.resolution);
        EXPECT_EQ(field(r.rec, 0x829A), nullptr);  // nothing of the next segment
        if (c.resolution) {
            EXPECT_STREQ(field(r.rec, 0x011A)->value, "72");
        }
        EXPECT_EQ(r.err.find("could only partly be read") != std::string::npos, c.skipped > 0);
    }
}

// Through the programs: the FocalLength that points past the EXIF segment
// is not shown (never the next segment's bytes), the file reads with status
// 1 and one warning, and an EXIF edit refuses it, untouched.
TEST_F(ExifRead, ValuePastTheSegmentThroughThePrograms) {
    if (!show_support::have_pixshow() || !show_support::have_program("pixamend")) GTEST_SKIP() << "programs not built";
    TempDir dir;
    const Bytes file = fixtures::edit_fixture("value-past-segment.jpg");
    dir.write("v.jpg", file);
    const std::string partly = "Warning: File v.jpg: EXIF data could only partly be read (1 IFDs or entries left out)\n";
    show_support::RUN shown = show_support::run_pixshow(dir.path(), {"v.jpg"});
    EXPECT_EQ(shown.status, 1);
    EXPECT_EQ(shown.err, partly);
    EXPECT_NE(shown.out.find("Date/Time Taken"), std::string::npos);
    EXPECT_EQ(shown.out.find("Focal Length"), std::string::npos);
    show_support::RUN edit = show_support::run_program("pixamend", dir.path(), {"-b", "-a", "artist=X", "v.jpg"});
    EXPECT_EQ(edit.status, 1);
    EXPECT_EQ(edit.err, partly + "Error: File v.jpg: EXIF data could not be read whole (Invalid EXIF offset detected); "
                                 "file not changed\nError: File v.jpg: Invalid EXIF offset detected\n");
    EXPECT_TRUE(read_file(dir.file("v.jpg")) == file);
}

TEST_F(ExifRead, OnePacketPerFile) {
    // The first packet a file holds is the one read: tag 700 of IFD0 before
    // that of IFD1, the first XMP APP1 segment before a second.
    std::string second = XMP_PACKET;
    // Both names have seven letters, so the two packets are equally long and differ only in the
    // make.
    second.replace(second.find("XmpMake"), 7, "Another");
    Tiff t(II);
    int i0 = t.ifd({ascii(0x010F, "Nobody"), bytes(0x02BC, text(XMP_PACKET))});
    int i1 = t.ifd({bytes(0x02BC, text(second))});
    t.chain(i0, i1);
    Bytes tiff = t.build();
    Read r = read_bytes(tiff, "a.tif");
    EXPECT_EQ(r.rc, 0) << r.err;
    expect_xmp_make(r.xmp);
    // The packet is the second entry of IFD0, index 1, so its place in the file proves which of
    // the two was read.
    EXPECT_EQ(r.xmp->packet_offset, t.value_offset(i0, 1));

    Bytes first_seg = app1_xmp(XMP_PACKET);
    r = read_bytes(jpeg({first_seg, app1_xmp(second.c_str())}), "a.jpg");
    // XMP alone does not count as EXIF, so the code is 3 although the packet was read.
    EXPECT_EQ(r.rc, 3);
    expect_xmp_make(r.xmp);
    EXPECT_EQ(r.rec->xmp_seg.offset, 4u);
    EXPECT_EQ(r.rec->xmp_seg.length, first_seg.size() - 2);
}
