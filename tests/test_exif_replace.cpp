// Safe replacement and the JPEG segment rewrite: the order of the segments
// written, damaged segment streams, the in-place XMP overwrite, backups, and
// the faults: a failing write at every write in turn, a file-size limit, a
// read-only directory, names planted at the temporary and backup names, a
// failing exchange or backup, kills before and after the exchange, and a
// file changed while its replacement is made.
#include <dirent.h>
#include <fcntl.h>
#include <grp.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/inotify.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "blocks/iptc.h"
#include "blocks/iptc_edit.h"
#include "blocks/xmp.h"
#include "core/exif_fileio.h"
#include "core/exif_filetype.h"
#include "core/exif_names.h"
#include "support/blob.h"
#include "support/fixtures.h"
#include "support/show_support.h"
#include "support/write_support.h"
#include "writer/exif_edit.h"
#include "writer/exif_write.h"

using namespace pixlore;
using namespace blob;
using namespace write_support;

namespace {

class Replace : public testing::Test {
  protected:
    static void SetUpTestSuite() {
        iptc_startup();
        xmp_startup();
    }
    void SetUp() override {
        options = edit_options;
        options.backup = 1;
        edit_run_options = &options;
        exif_settings->no_errors = 1;
        exif_settings->no_warnings = 1;
        iptc_block.total_length = 0;
    }
    void TearDown() override {
        edit_run_options = &edit_options;
        replace_step_hook = nullptr;
        mf_fail_write_at(0);
        mf_use_kernel_copy(true);
    }
    fixtures::SettingsGuard settings;
    EDIT_OPTIONS options;
};

Bytes small_exif(bool be = false) {
    Tiff t(be);
    t.ifd({ascii(0x010F, "Make"), ascii(0x0132, "2020:01:02 03:04:05"), sub(0x8769, 1)});
    t.ifd({rationals(0x829A, {{1, 60}})});
    return t.build();
}

Bytes dqt() { return segment(0xFFDB, Bytes(65, 1)); }

// The segments of a JPEG up to SOS, by name.
std::string layout(const std::vector<uint8_t> &f) {
    std::string s;
    size_t p = 2;
    while (p + 4 <= f.size()) {
        uint16_t m = (uint16_t)(f[p] << 8 | f[p + 1]);
        if (m == 0xFFDA) return s + "SOS";
        uint16_t n = (uint16_t)(f[p + 2] << 8 | f[p + 3]);
        std::string name;
        if (m == 0xFFE1)
            name = p + 10 <= f.size() && memcmp(&f[p + 4], "Exif\0\0", 6) == 0 ? "EXIF" : "APP1";
        else if (m >= 0xFFE0 && m <= 0xFFEF)
            name = "APP" + std::to_string(m - 0xFFE0);
        else if (m == 0xFFDB)
            name = "DQT";
        else
            name = "?";
        s += name + " ";
        p += (size_t)n + 2;
    }
    return s + "(end)";
}

// Gives a record without fields the two fields every EXIF block needs.
void minimal_fields(FILE_RECORD *rec) {
    static const char software[] = "Pixlore";
    FIELD_RECORD *f = &rec->fields[0];
    memset(f, 0, 2 * sizeof *f);
    f[0].tag = 0x0131;
    f[0].data_type = 2;
    f[0].count = sizeof software;
    f[0].value_data = (uint8_t *)software;
    f[1].group = 2;
    f[1].level = 1;
    f[1].index = 1;
    f[1].tag = 0x9000;
    f[1].data_type = 7;
    f[1].count = 4;
    memcpy(f[1].raw, "0221", 4);
    rec->field_count = 2;
}

struct Rewrite {
    EXIF_ERROR rc = -1;
    std::vector<uint8_t> out;
};

// Rewrites src (read as a JPEG) in memory, with the given XMP record (the
// library's when none).
Rewrite rewrite(const Bytes &src, bool minimal = false, int iptc_count = 0, XMP_RECORD *xmp = nullptr) {
    ReadCopy r = read_copy(src, "a.jpg");
    if (minimal && r.rec->field_count == 0) minimal_fields(r.rec.get());
    Rewrite w;
    std::vector<uint8_t> in(src), out(src.size() + 70000);
    MFILE *f = mfopen_memfile(in.data(), (int)in.size(), (int)in.size());
    MFILE *o = mfopen_memfile(out.data(), (int)out.size(), 0);
    static const uint8_t soi[2] = {0xFF, 0xD8};
    mfwrite(soi, 1, 2, o);
    w.rc = rewrite_jpeg_segments(f, o, r.rec.get(), iptc_count, xmp ? xmp : &xmp_record);
    w.out.assign(o->base, o->end);
    mfclose(f);
    mfclose(o);
    return w;
}

// The new APP13 segment the IPTC step would have built.
void fake_iptc_block() {
    Bytes seg = segment(0xFFED, text("Photoshop 3.0") + Bytes{0} + ps_resource(0x0404, iim(2, 5, text("T"))));
    memcpy(iptc_block.buffer, seg.data(), seg.size());
    iptc_block.total_length = (int32_t)seg.size();
}

}  // namespace

TEST_F(Replace, SegmentOrder) {
    Bytes xmp = app1_xmp("<x:xmpmeta xmlns:x='adobe:ns:meta/'/>");
    Bytes fpxr = app2_fpxr(1, 0, 0, Bytes(8, 0));
    Bytes app13 = segment(0xFFED, text("Photoshop 3.0") + Bytes{0});
    Bytes app14 = segment(0xFFEE, text("Adobe"));
    struct Case {
        const char *what;
        std::vector<Bytes> segments;
        uint8_t exif_add, iptc_add, erase_iptc, erase_flashpix;
        const char *layout;
    } cases[] = {
        {"EXIF edit in place", {app1_exif(small_exif()), xmp, dqt()}, 1, 0, 0, 0, "EXIF APP1 DQT SOS"},
        {"EXIF added after APP0", {app0_jfif(), dqt()}, 1, 0, 0, 0, "APP0 EXIF DQT SOS"},
        {"EXIF added before SOS", {app0_jfif()}, 1, 0, 0, 0, "APP0 EXIF SOS"},
        {"IPTC before APP14", {app0_jfif(), app1_exif(small_exif()), fpxr, app14, dqt()}, 0, 1, 0, 0,
         "APP0 EXIF APP2 APP13 APP14 DQT SOS"},
        {"IPTC erased and added", {app0_jfif(), app13, app13, dqt()}, 0, 1, 1, 0, "APP0 APP13 DQT SOS"},
        {"IPTC replaced", {app13, app13, dqt()}, 0, 1, 0, 0, "APP13 DQT SOS"},
        {"other APP13 kept", {app13, segment(0xFFED, text("Adobe_CM")), dqt()}, 0, 1, 1, 0, "APP13 APP13 DQT SOS"},
        {"second Exif dropped", {app1_exif(small_exif()), app1_exif(small_exif(true)), dqt()}, 1, 0, 0, 0,
         "EXIF DQT SOS"},
        {"second Exif kept", {app1_exif(small_exif()), app1_exif(small_exif(true)), dqt()}, 0, 1, 0, 0,
         "EXIF EXIF APP13 DQT SOS"},
        {"FlashPix erased", {app1_exif(small_exif()), fpxr, segment(0xFFE2, text("ICC_PROFILE")), dqt()}, 0, 0, 0,
         1, "EXIF APP2 DQT SOS"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        options.exif_add = c.exif_add;
        options.iptc_add = c.iptc_add;
        options.erase_iptc = c.erase_iptc;
        options.erase_flashpix = c.erase_flashpix;
        fake_iptc_block();
        Bytes src = jpeg(c.segments, Bytes{0x11, 0x22, 0x33, 0xFF, 0xD9});
        Rewrite w = rewrite(src, true);
        ASSERT_EQ(w.rc, 0);
        EXPECT_EQ(layout(w.out), c.layout);
        // Everything from SOS on is copied unchanged.
        ASSERT_GE(w.out.size(), 9u);
        EXPECT_TRUE(std::equal(src.end() - 9, src.end(), w.out.end() - 9));
    }
    // IPTC due but no block built (its build failed): the file is not written.
    options.exif_add = 0;
    options.iptc_add = 1;
    iptc_block.total_length = 0;
    EXPECT_EQ(rewrite(jpeg({segment(0xFFED, text("Photoshop 3.0") + Bytes{0}), dqt()})).rc, EXIF_ERR_IPTC_FORMAT);
    // The kept XMP segment and everything from DQT on are byte for byte the same.
    options.exif_add = 1;
    options.iptc_add = options.erase_iptc = options.erase_flashpix = 0;
    Bytes tail = xmp + dqt() + Bytes{0xFF, 0xDA, 0x00, 0x02, 0x12, 0x34};
    Bytes src = Bytes{0xFF, 0xD8} + app1_exif(small_exif()) + tail;
    Rewrite w = rewrite(src);
    ASSERT_EQ(w.rc, 0);
    EXPECT_TRUE(std::equal(tail.begin(), tail.end(), w.out.end() - (long)tail.size()));
}

TEST_F(Replace, XmpSegments) {
    static XMP_RECORD x;
    static uint8_t packet[] = "<x:xmpmeta xmlns:x='adobe:ns:meta/'>new</x:xmpmeta>";
    Bytes old_xmp = app1_xmp(std::string(sizeof packet - 1, ' '));
    Bytes src = jpeg({app0_jfif(), app1_exif(small_exif()), old_xmp, dqt()});
    x.packet = packet;
    x.packet_size = (int)sizeof packet;
    x.count = 1;
    // A new packet replaces the old segment; with no XMP segment it follows the EXIF one.
    options.xmp_add = 1;
    options.exif_add = 1;
    x.new_or_grown = 1;
    Rewrite w = rewrite(src, false, 0, &x);
    ASSERT_EQ(w.rc, 0);
    EXPECT_EQ(layout(w.out), "APP0 EXIF APP1 DQT SOS");
    std::string out(w.out.begin(), w.out.end());
    EXPECT_NE(out.find(std::string((const char *)packet)), std::string::npos);
    w = rewrite(jpeg({app0_jfif(), app1_exif(small_exif()), dqt()}), false, 0, &x);
    ASSERT_EQ(w.rc, 0);
    EXPECT_EQ(layout(w.out), "APP0 EXIF APP1 DQT SOS");
    // No packet (its serialisation failed): the file is not written.
    x.packet = nullptr;
    EXPECT_EQ(rewrite(src, false, 0, &x).rc, EXIF_ERR_XMP_SERIALISE);
    x.packet = packet;
    // An XMP-only edit whose packet kept its length: only the packet's bytes change.
    options.exif_add = 0;
    x.new_or_grown = 0;
    x.packet_size = (int)sizeof packet - 1;
    size_t at = src.size() - dqt().size() - 4 - (sizeof packet - 1);
    x.packet_offset = (int64_t)at;
    w = rewrite(src, false, 0, &x);
    ASSERT_EQ(w.rc, 0);
    Bytes want = src;
    memcpy(&want[at], packet, sizeof packet - 1);
    EXPECT_EQ(Bytes(w.out), want);
}

TEST_F(Replace, DamagedSegmentStreamsFail) {
    options.exif_add = 1;
    Bytes exif = app1_exif(small_exif());
    struct Case {
        const char *what;
        Bytes file;
        EXIF_ERROR rc;
    } cases[] = {
        {"marker without 0xFF", Bytes{0xFF, 0xD8} + exif + Bytes{0x12, 0xDB, 0x00, 0x04, 0, 0}, EXIF_ERR_NOT_JPEG},
        {"length below 2", Bytes{0xFF, 0xD8} + exif + Bytes{0xFF, 0xDB, 0x00, 0x01, 0, 0}, EXIF_ERR_NOT_JPEG},
        {"no SOS", Bytes{0xFF, 0xD8} + exif + dqt(), EXIF_ERR_NOT_JPEG},
        {"EOI before SOS", Bytes{0xFF, 0xD8} + exif + Bytes{0xFF, 0xD9}, EXIF_ERR_NOT_JPEG},
        {"segment past the end", Bytes{0xFF, 0xD8} + exif + Bytes{0xFF, 0xDB, 0x01, 0x00, 1, 2, 3},
         EXIF_ERR_END_OF_BUFFER},
        {"file ends inside a length", Bytes{0xFF, 0xD8} + exif + Bytes{0xFF, 0xDB, 0x01}, EXIF_ERR_NOT_JPEG},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(rewrite(c.file).rc, c.rc);
    }
}

namespace {

struct Dir {
    TempDir dir;
    std::vector<std::string> names() const {
        std::vector<std::string> v;
        DIR *d = opendir(dir.path().c_str());
        while (struct dirent *e = readdir(d))
            if (e->d_name[0] != '.') v.push_back(e->d_name);
        closedir(d);
        std::sort(v.begin(), v.end());
        return v;
    }
    std::string listing() const {
        std::string s;
        for (const std::string &n : names()) s += n + " ";
        return s;
    }
};

// Reads the file at path and edits it with the fixed edit.
EXIF_ERROR edit_file(const std::string &path, CREATED_LIST *created = nullptr) {
    ReadCopy r = read_copy(read_file(path), path.c_str());
    if (r.rec->field_count == 0) minimal_fields(r.rec.get());
    fixed_edit(r.rec.get());
    strcpy(r.rec->file_name, path.c_str());
    return write_edited_file(path.c_str(), r.rec.get(), 0, &xmp_record, created);
}

Bytes photo() { return jpeg({app0_jfif(), app1_exif(small_exif()), dqt()}); }

}  // namespace

TEST_F(Replace, BackupsAndPermissions) {
    Dir d;
    Bytes old = photo();
    std::string path = d.dir.write("x.jpg", old);
    chmod(path.c_str(), 0640);
    options.exif_add = 1;
    CREATED_LIST *created = created_list_new(__LINE__);
    ASSERT_EQ(edit_file(path, created), 0);
    EXPECT_EQ(d.listing(), "x-be.jpg x.jpg ");
    EXPECT_EQ(read_file(d.dir.file("x-be.jpg")), old);
    ReadCopy edited = read_copy(read_file(path), "x.jpg");
    ASSERT_EQ(edited.rc, 0);
    EXPECT_STREQ(edited.rec->fields[1].value, ARTIST);
    struct stat st;
    ASSERT_EQ(stat(path.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0640u);
    EXPECT_EQ(created_list_contains(created, "x.jpg"), 1);
    EXPECT_EQ(created_list_contains(created, "x-be.jpg"), 1);
    // A second edit leaves the next backup under the numbered name.
    Bytes once = read_file(path);
    ASSERT_EQ(edit_file(path, created), 0);
    EXPECT_EQ(d.listing(), "x-be(1).jpg x-be.jpg x.jpg ");
    EXPECT_EQ(read_file(d.dir.file("x-be(1).jpg")), once);
    created_list_free(created);
    // Without backups only the edited file remains, once the batch is synced.
    options.backup = 0;
    Dir e;
    path = e.dir.write("y.jpg", old);
    ASSERT_EQ(edit_file(path), 0);
    flush_pending_backups();
    EXPECT_EQ(e.listing(), "y.jpg ");
}

TEST_F(Replace, TiffReplacedWholeAndUneditableTypes) {
    Dir d;
    Tiff t(II);
    t.ifd({shorts(0x0100, {2}), longs(0x0111, {0}), longs(0x0117, {3})});
    Bytes tiff = t.build();
    uint32_t at = (uint32_t)tiff.size();
    for (int k = 0; k < 4; k++) tiff[t.value_offset(0, 1) + k] = (uint8_t)(at >> (8 * k));
    tiff += Bytes{7, 8, 9};
    std::string path = d.dir.write("t.tif", tiff);
    options.exif_add = 1;
    ASSERT_EQ(edit_file(path), 0);
    ReadCopy r = read_copy(read_file(path), "t.tif");
    ASSERT_EQ(r.rc, 0);
    const FIELD_RECORD *strip = nullptr;
    for (uint32_t i = 0; i < r.rec->field_count; i++)
        if (r.rec->fields[i].tag == 0x0111) strip = &r.rec->fields[i];
    ASSERT_NE(strip, nullptr);
    Bytes out = read_file(path);
    uint32_t new_at = (uint32_t)strtoul(strip->value, nullptr, 10);
    ASSERT_LE(new_at + 3, out.size());
    EXPECT_EQ(Bytes(out.begin() + new_at, out.begin() + new_at + 3), (Bytes{7, 8, 9}));
    // A file that is no longer of the type that was read is left alone.
    ReadCopy jpeg_fields = read_copy(photo(), "x.jpg");
    EXPECT_EQ(write_edited_file(path.c_str(), jpeg_fields.rec.get(), 0, &xmp_record, nullptr), EXIF_ERR_NOT_IMAGE_FILE);
    EXPECT_EQ(d.listing(), "t-be.tif t.tif ");
    // RAF, MRW and ARW files cannot be written anew.
    struct Case {
        const char *name;
        Bytes file;
    } cases[] = {
        {"f.raf", raf(photo())},
        {"m.mrw", mrw({mrw_block("TTW", small_exif(true))})},
        {"s.arw", small_exif()},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        Dir e;
        std::string p = e.dir.write(c.name, c.file);
        EXPECT_EQ(edit_file(p), EXIF_ERR_EDIT_TYPE_UNSUPPORTED);
        EXPECT_EQ(read_file(p), c.file);
        EXPECT_EQ(e.listing(), std::string(c.name) + " ");
    }
}

// A file whose maker note cannot be kept intact (its bytes run past the end
// of the file) is refused whole: no temporary file, no backup, the file as
// it was.
TEST_F(Replace, MakerNoteThatCannotBeKeptLeavesTheFile) {
    Tiff t(II);
    t.ifd({ascii(0x010F, "Canon"), ascii(0x0110, "Canon EOS 40D"), sub(0x8769, 1)});
    t.ifd({shorts(0x9207, {2}), note(0x927C, {}, 2)});
    t.ifd({shorts(0x0001, {1}), shorts(0x0002, {2}), shorts(0x0003, {3}), shorts(0x0004, {4}), shorts(0x0005, {5}),
           ascii(0x0006, "Canon EOS 40D")});
    Bytes tiff = t.build();
    Bytes count = le32(60000);
    std::copy(count.begin(), count.end(), tiff.begin() + t.ifd_offset(1) + 2 + 12 + 4);
    options.exif_add = 1;
    for (const char *name : {"n.jpg", "n.tif"}) {
        SCOPED_TRACE(name);
        Dir d;
        Bytes file = name[2] == 'j' ? jpeg({app1_exif(tiff), dqt()}) : tiff;
        std::string path = d.dir.write(name, file);
        EXPECT_EQ(edit_file(path), EXIF_ERR_EDIT_FAILED);
        EXPECT_EQ(read_file(path), file);
        EXPECT_EQ(d.listing(), std::string(name) + " ");
    }
}

TEST_F(Replace, XmpOverwrittenInPlace) {
    Bytes file = photo();
    std::vector<uint8_t> in(file), out(file.size() + 10);
    const uint8_t packet[4] = {'a', 'b', 'c', 0};
    MFILE *f = mfopen_memfile(in.data(), (int)in.size(), (int)in.size());
    MFILE *o = mfopen_memfile(out.data(), (int)out.size(), 0);
    EXPECT_EQ(update_xmp_in_place(f, o, 20, packet, 4), 0);
    std::vector<uint8_t> got(o->base, o->end), want(file);
    memcpy(&want[20], packet, 4);
    EXPECT_EQ(got, want);
    EXPECT_EQ(update_xmp_in_place(f, o, (int64_t)file.size() - 3, packet, 4), EXIF_ERR_INTERNAL);
    mfclose(f);
    mfclose(o);
}

// Faults: after each, the original is byte-identical (or under its backup
// name, which is told) and no temporary file is left.

namespace {

// A TIFF whose one strip of `size` bytes follows its IFD, so far behind the
// file's start that the rewrite copies it from file to file.
Bytes tiff_with_far_strip(uint32_t size) {
    auto build = [](uint32_t at, uint32_t n) {
        Tiff t(II);
        t.ifd({shorts(0x0100, {8}), longs(0x0111, {at}), longs(0x0117, {n}), ascii(0x010F, "Maker")});
        return t.build();
    };
    Bytes head = build(build(0, size).size(), size);
    Bytes strip(size);
    for (uint32_t i = 0; i < size; i++) strip[i] = (uint8_t)(i * 7 + i / 4096);
    return head + strip;
}

}  // namespace

// Every write the rewrite makes, from the generator's to the system calls
// that put the new file on disk (the content gathered in memory, the image
// data copied by the kernel or by reads and writes), fails in turn.
TEST_F(Replace, WriteFailureAtEveryWrite) {
    options.exif_add = 1;
    Bytes image(300000);
    for (size_t i = 0; i < image.size(); i++) image[i] = (uint8_t)(i % 251);
    struct Case {
        const char *name;
        Bytes file;
        bool kernel_copy;
    } cases[] = {
        {"x.jpg", photo(), true},
        {"x.jpg", jpeg({app0_jfif(), app1_exif(small_exif()), dqt()}, image), true},
        {"x.jpg", jpeg({app0_jfif(), app1_exif(small_exif()), dqt()}, image), false},
        {"x.tif", tiff_with_far_strip(300000), true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.name) + " of " + std::to_string(c.file.size()) + " bytes" +
                     (c.kernel_copy ? "" : ", copied by reads and writes"));
        mf_use_kernel_copy(c.kernel_copy);
        const std::string backup = c.name[2] == 'j' ? "x-be.jpg" : "x-be.tif";
        int failures = 0;
        bool done = false;
        for (int64_t call = 1; call < 200 && !done; call++) {
            Dir d;
            std::string path = d.dir.write(c.name, c.file);
            ReadCopy r = read_copy(c.file, path.c_str());
            fixed_edit(r.rec.get());
            mf_fail_write_at(call);
            EXIF_ERROR rc = write_edited_file(path.c_str(), r.rec.get(), 0, &xmp_record, nullptr);
            const int64_t writes = mf_write_calls();
            mf_fail_write_at(0);
            if (rc == EXIF_OK) {
                // The call that was to fail came after the last write.
                EXPECT_LT(writes, call);
                EXPECT_EQ(d.listing(), backup + " " + c.name + " ");
                done = true;
                break;
            }
            SCOPED_TRACE("write call " + std::to_string(call));
            failures++;
            EXPECT_EQ(rc, EXIF_ERR_WRITE);
            EXPECT_EQ(read_file(path), c.file);
            EXPECT_EQ(d.listing(), std::string(c.name) + " ");
        }
        EXPECT_TRUE(done);
        EXPECT_GT(failures, 5);
    }
    mf_use_kernel_copy(true);
}

namespace {

// Runs f in a child process; its exit status.
template <typename F>
int in_child(F f) {
    fflush(nullptr);
    pid_t pid = fork();
    if (pid == 0) _exit(f());
    int status = 0;
    waitpid(pid, &status, 0);
    return status;
}

}  // namespace

TEST_F(Replace, FileSizeLimitAndReadOnlyDirectory) {
    options.exif_add = 1;
    options.backup = 0;
    // A photograph larger than the limit: the flush or close fails.
    Bytes big = jpeg({app1_exif(small_exif()), dqt()}, Bytes(300000, 0x55));
    Dir d;
    std::string path = d.dir.write("x.jpg", big);
    int status = in_child([&] {
        signal(SIGXFSZ, SIG_IGN);
        struct rlimit lim = {100000, 100000};
        setrlimit(RLIMIT_FSIZE, &lim);
        return edit_file(path);
    });
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), EXIF_ERR_WRITE);
    EXPECT_EQ(read_file(path), big);
    EXPECT_EQ(d.listing(), "x.jpg ");
    // A directory nobody may write to (the child drops root's rights).
    Dir r;
    Bytes old = photo();
    path = r.dir.write("x.jpg", old);
    chmod(r.dir.path().c_str(), 0555);
    status = in_child([&] {
        if (geteuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0)) return 99;
        return edit_file(path);
    });
    chmod(r.dir.path().c_str(), 0755);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), EXIF_ERR_OPEN_FILE);
    EXPECT_EQ(read_file(path), old);
    EXPECT_EQ(r.listing(), "x.jpg ");
}

TEST_F(Replace, PlantedNamesAreNeverTouched) {
    options.exif_add = 1;
    Dir d;
    Bytes old = photo();
    std::string path = d.dir.write("x.jpg", old);
    std::string victim = d.dir.write("victim", text("keep"));
    // The next temporary names: a file and a link to the victim.
    char next[64];
    make_temp_name(next, sizeof next);
    char pid_part[32];
    snprintf(pid_part, sizeof pid_part, "pixlore_%lx", (unsigned long)getpid());
    int counter = atoi(next + strlen(pid_part));
    char planted1[64], planted2[64];
    snprintf(planted1, sizeof planted1, "pixlore_%lx%d", (unsigned long)getpid(), counter + 1);
    snprintf(planted2, sizeof planted2, "pixlore_%lx%d", (unsigned long)getpid(), counter + 2);
    d.dir.write(planted1, text("planted"));
    ASSERT_EQ(symlink(victim.c_str(), d.dir.file(planted2).c_str()), 0);
    // The backup name is a link to the victim as well.
    ASSERT_EQ(symlink(victim.c_str(), d.dir.file("x-be.jpg").c_str()), 0);
    ASSERT_EQ(edit_file(path), 0);
    EXPECT_EQ(read_file(victim), text("keep"));
    EXPECT_EQ(read_file(d.dir.file(planted1)), text("planted"));
    EXPECT_EQ(read_file(d.dir.file("x-be(1).jpg")), old);
    EXPECT_EQ(d.listing(), std::string(planted1) + " " + planted2 + " victim x-be(1).jpg x-be.jpg x.jpg ");
}

namespace {

// Hooks at the steps of the replacement.
REPLACE_STEP hook_step;
std::string hook_other;  // a file of the directory that the hooks below use

void remove_temp(REPLACE_STEP s, const char *, const char *temp, const char *) {
    if (s == hook_step) unlink(temp);
}

void kill_self(REPLACE_STEP s, const char *, const char *, const char *) {
    if (s == hook_step) raise(SIGKILL);
}

void append_byte(const std::string &p) {
    FILE *f = fopen(p.c_str(), "ab");
    fputc(0, f);
    fclose(f);
}

void touch_back(const std::string &p) {
    struct timespec t[2] = {{0, UTIME_OMIT}, {12345, 0}};
    utimensat(AT_FDCWD, p.c_str(), t, 0);
}

void move_other_in(const std::string &p) { rename(hook_other.c_str(), p.c_str()); }

void move_away(const std::string &p) { rename(p.c_str(), hook_other.c_str()); }

void (*hook_change)(const std::string &path);

void change_at_step(REPLACE_STEP s, const char *path, const char *, const char *) {
    if (s == hook_step) hook_change(path);
}

}  // namespace

TEST_F(Replace, SecondStepFailsOrTheRunIsKilled) {
    options.exif_add = 1;
    options.backup = 1;
    Bytes old = photo();
    {
        // The temporary file is gone: the original never left its name.
        Dir d;
        std::string path = d.dir.write("x.jpg", old);
        hook_step = REPLACE_BEFORE_EXCHANGE;
        replace_step_hook = remove_temp;
        exif_settings->no_errors = 0;
        std::string err = fixtures::stderr_of([&] { EXPECT_EQ(edit_file(path), EXIF_ERR_RENAME); });
        exif_settings->no_errors = 1;
        EXPECT_EQ(err.find("Original file backed up"), std::string::npos) << err;
        EXPECT_EQ(read_file(path), old);
        EXPECT_EQ(d.listing(), "x.jpg ");
    }
    for (REPLACE_STEP at : {REPLACE_BEFORE_EXCHANGE, REPLACE_BEFORE_BACKUP}) {
        // Killed before the exchange, the original is whole under its name
        // beside the finished new file; killed after it, the new file is in
        // place and the original whole under the temporary name. Either
        // way the backup, made before the exchange, holds the original.
        SCOPED_TRACE(at == REPLACE_BEFORE_EXCHANGE ? "killed before the exchange" : "killed before the backup");
        Dir d;
        std::string path = d.dir.write("x.jpg", old);
        hook_step = at;
        replace_step_hook = kill_self;
        int status = in_child([&] { return edit_file(path); });
        EXPECT_TRUE(WIFSIGNALED(status));
        std::vector<std::string> left = d.names();
        ASSERT_EQ(left.size(), 3u);
        ASSERT_EQ(left[0].rfind("pixlore_", 0), 0u);
        EXPECT_EQ(left[1], "x-be.jpg");
        EXPECT_EQ(left[2], "x.jpg");
        EXPECT_EQ(read_file(d.dir.file("x-be.jpg")), old);
        const Bytes temp = read_file(d.dir.file(left[0])), named = read_file(path);
        EXPECT_EQ(at == REPLACE_BEFORE_EXCHANGE ? named : temp, old);
        EXPECT_EQ(read_copy(at == REPLACE_BEFORE_EXCHANGE ? temp : named, "n.jpg").rc, 0);
        EXPECT_NE(temp, named);
    }
    {
        // The backup cannot be named (every numbered form is taken): the
        // edit is undone, the original under its name.
        Dir d;
        std::string path = d.dir.write("x.jpg", old);
        d.dir.write("x-be.jpg", text("taken"));
        for (int n = 1; n <= NUMBERED_NAME_MAX; n++) d.dir.write("x-be(" + std::to_string(n) + ").jpg", text("taken"));
        replace_step_hook = nullptr;
        EXPECT_EQ(edit_file(path), EXIF_ERR_RENAME);
        EXPECT_EQ(read_file(path), old);
        EXPECT_EQ(d.names().size(), 101u);
        EXPECT_EQ(d.names().front().rfind("pixlore_", 0), std::string::npos);
    }
    {
        // Without a backup the new file, synced, replaces the old in one step.
        Dir d;
        std::string path = d.dir.write("x.jpg", old);
        options.backup = 0;
        replace_step_hook = nullptr;
        EXPECT_EQ(edit_file(path), EXIF_OK);
        // The old content stays under its backup name until a sync has put
        // the new one on disk.
        EXPECT_EQ(d.listing(), "x-be.jpg x.jpg ");
        EXPECT_TRUE(is_pending_backup(d.dir.file("x-be.jpg").c_str()));
        flush_pending_backups();
        EXPECT_FALSE(is_pending_backup(d.dir.file("x-be.jpg").c_str()));
        EXPECT_EQ(d.listing(), "x.jpg ");
        EXPECT_EQ(read_copy(read_file(path), "n.jpg").rc, 0);
    }
}

// A file that changed between its read and its replacement is not
// replaced: the new file goes, and the name keeps whatever it holds. The
// check runs before the exchange of names and again after it, where the
// change comes while the exchange is made.
TEST_F(Replace, ChangedWhileBeingEditedIsNotReplaced) {
    options.exif_add = 1;
    const Bytes old = photo();
    struct Case {
        const char *what;
        void (*change)(const std::string &path);
        EXIF_ERROR rc;
        const char *left;  // the directory afterwards
    } cases[] = {
        {"unchanged", [](const std::string &) {}, EXIF_OK, "other x-be.jpg x.jpg "},
        {"grown", append_byte, EXIF_ERR_RENAME, "other x.jpg "},
        {"rewritten in place, same size", touch_back, EXIF_ERR_RENAME, "other x.jpg "},
        {"another file put in its place", move_other_in, EXIF_ERR_RENAME, "x.jpg "},
        {"renamed away", move_away, EXIF_ERR_RENAME, "other "},
    };
    for (bool during : {false, true}) {
        for (const Case &c : cases) {
            SCOPED_TRACE(std::string(c.what) + (during ? ", during the exchange" : ", before the replacement"));
            Dir d;
            std::string path = d.dir.write("x.jpg", old);
            hook_other = d.dir.write("other", text("someone else's"));
            ASSERT_EQ(exif_hold_file(path.c_str(), 0), HOLD_TAKEN);
            ReadCopy r = read_copy(old, path.c_str());
            fixed_edit(r.rec.get());
            if (during) {
                hook_step = REPLACE_BEFORE_EXCHANGE;
                hook_change = c.change;
                replace_step_hook = change_at_step;
            } else {
                c.change(path);
            }
            exif_settings->no_errors = 0;
            std::string err = fixtures::stderr_of(
                [&] { EXPECT_EQ(write_edited_file(path.c_str(), r.rec.get(), 0, &xmp_record, nullptr), c.rc); });
            exif_settings->no_errors = 1;
            replace_step_hook = nullptr;
            exif_release_held_file();
            EXPECT_EQ(d.listing(), c.left);
            if (c.rc == EXIF_OK) continue;
            EXPECT_EQ(err, "Error: File " + path + " changed while it was being edited. File not changed.\n");
            // The name, or the name it went to, holds what it held.
            if (c.change == move_away) {
                EXPECT_EQ(read_file(hook_other), old);
            } else if (c.change == move_other_in) {
                EXPECT_EQ(read_file(path), text("someone else's"));
            } else {
                Bytes now = read_file(path);
                ASSERT_EQ(now.size(), old.size() + (c.change == append_byte ? 1 : 0));
                EXPECT_EQ(Bytes(now.begin(), now.begin() + (long)old.size()), old);
            }
        }
    }
}

// A name that is a link to the photograph: the check after the exchange
// follows it as the hold did, and the edit stands (the link becomes the
// backup, the photograph it leads to is left as it was).
TEST_F(Replace, EditedThroughALink) {
    options.exif_add = 1;
    const Bytes old = photo();
    Dir d;
    std::string target = d.dir.write("t.jpg", old), path = d.dir.file("l.jpg");
    ASSERT_EQ(symlink("t.jpg", path.c_str()), 0);
    ASSERT_EQ(exif_hold_file(path.c_str(), 0), HOLD_TAKEN);
    EXPECT_EQ(edit_file(path), EXIF_OK);
    exif_release_held_file();
    EXPECT_EQ(d.listing(), "l-be.jpg l.jpg t.jpg ");
    EXPECT_EQ(read_file(target), old);
    EXPECT_EQ(read_file(d.dir.file("l-be.jpg")), old);
    EXPECT_EQ(read_copy(read_file(path), "n.jpg").rc, 0);
}

// ---------------------------------------------------------------------------
// The replacement through the programs

namespace {

// A program of PIXLORE_BIN_DIR started in dir, in a child that calls setup
// first (to drop to another user or limit the file size); what it printed
// goes to files of its own.
struct Started {
    pid_t pid = -1;
    std::unique_ptr<TempDir> io;
};

Started start(const std::string &dir, const std::string &program, const std::vector<std::string> &args,
              const std::function<void()> &setup = {}) {
    Started s;
    s.io.reset(new TempDir);
    const std::string path = std::string(PIXLORE_BIN_DIR) + "/" + program;
    const std::string out = s.io->file("out"), err = s.io->file("err");
    fflush(nullptr);
    s.pid = fork();
    if (s.pid == 0) {
        if (chdir(dir.c_str()) != 0 || !freopen(out.c_str(), "w", stdout) || !freopen(err.c_str(), "w", stderr))
            _exit(97);
        if (setup) setup();
        std::vector<char *> argv{const_cast<char *>(program.c_str())};
        for (const std::string &a : args) argv.push_back(const_cast<char *>(a.c_str()));
        argv.push_back(nullptr);
        execv(path.c_str(), argv.data());
        _exit(98);
    }
    return s;
}

show_support::RUN finish(Started &s) {
    int status = 0;
    waitpid(s.pid, &status, 0);
    Bytes o = read_file(s.io->file("out")), e = read_file(s.io->file("err"));
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, std::string(o.begin(), o.end()),
            std::string(e.begin(), e.end())};
}

show_support::RUN run_in(const std::string &dir, const std::string &program, const std::vector<std::string> &args,
                         const std::function<void()> &setup = {}) {
    Started s = start(dir, program, args, setup);
    return finish(s);
}

// Setup of a child that runs as the user uid (group gid, no other groups).
std::function<void()> as_user(uid_t uid, gid_t gid) {
    return [uid, gid] {
        if (setgroups(0, nullptr) != 0 || setgid(gid) != 0 || setuid(uid) != 0) _exit(96);
    };
}

const uid_t OWNER = 4242, OTHER_USER = 4243;  // ids without a user entry
const gid_t GROUP = 4243;

// A photograph with camera fields, dates, an exposure and a GPS position.
Bytes camera_photo() {
    Tiff t(MM);
    int i0 = t.ifd({ascii(0x010F, "NIKON CORPORATION"), ascii(0x0110, "NIKON D70"), ascii(0x0132, "2004:03:30 10:43:46")});
    int exif = t.ifd({rationals(0x829A, {{10, 2500}}), ascii(0x9003, "2004:03:30 10:43:46"),
                      ascii(0x9004, "2004:03:30 10:43:46")});
    int gps = t.ifd({bytes(0x0000, {2, 2, 0, 0}), ascii(0x0001, "N"), rationals(0x0002, {{54, 1}, {59, 1}, {2280, 100}})});
    t.entries(i0).push_back(sub(0x8769, exif));
    t.entries(i0).push_back(sub(0x8825, gps));
    return jpeg({app0_jfif(), app1_exif(t.build()), dqt(), sof0(64, 48)}, Bytes(3000, 0x5A));
}

bool have_programs() { return show_support::have_program("pixamend") && show_support::have_program("pixclone"); }

// The file's access ACL as getfacl shows it, "" without setfacl.
std::string acl_of(const std::string &path) {
    FILE *p = popen(("getfacl -cnp " + show_support::shell_quote(path) + " 2>/dev/null").c_str(), "r");
    std::string s;
    char b[256];
    while (p && fgets(b, sizeof b, p)) s += b;
    if (p) pclose(p);
    return s;
}

bool setfacl(const std::string &entries, const std::string &path) {
    return system(("setfacl " + entries + " " + show_support::shell_quote(path) + " 2>/dev/null").c_str()) == 0;
}

std::string attribute(const std::string &path, const char *name) {
    char b[256];
    ssize_t n = getxattr(path.c_str(), name, b, sizeof b);
    return n < 0 ? "(none)" : std::string(b, (size_t)n);
}

// The file names of dir, the temporary names made by a run shown as "pixlore_".
std::string names_with_temps(const std::string &dir) {
    std::vector<std::string> v;
    DIR *d = opendir(dir.c_str());
    while (struct dirent *e = d ? readdir(d) : nullptr)
        if (e->d_name[0] != '.') v.push_back(strncmp(e->d_name, "pixlore_", 8) == 0 ? "pixlore_" : e->d_name);
    if (d) closedir(d);
    std::sort(v.begin(), v.end());
    std::string s;
    for (const std::string &n : v) s += n + " ";
    return s;
}

// The field records of a file as read, for comparing whole files' metadata.
std::unique_ptr<FILE_RECORD> fields_of(const std::string &path) {
    ReadCopy r = read_copy(read_file(path), "p.jpg");
    return std::move(r.rec);
}

// The edits the programs make in the tests below.
struct EDIT {
    const char *program;
    std::vector<std::string> args;  // the file operand follows
};

}  // namespace

// Two of our programs editing one file at once queue: every round ends with
// both edits, or with one and a failure reported by the other; never with
// an edit lost in silence or with scrambled values.
TEST(ReplaceRun, ConcurrentEditsOfOneFileQueue) {
    if (!have_programs()) GTEST_SKIP() << "programs not built";
    const EDIT artist = {"pixamend", {"/q", "/a", "artist=AAA"}}, copyright = {"pixamend", {"/q", "/a", "copyright=BBB"}},
               artist_b = {"pixamend", {"/q", "/b", "/a", "artist=AAA"}},
               copyright_b = {"pixamend", {"/q", "/b", "/a", "copyright=BBB"}},
               shift = {"pixtime", {"/a", "0000:00:00 01:00:00"}};
    struct Case {
        EDIT first, second;
        int rounds;
    } cases[] = {{artist, copyright, 50}, {artist_b, copyright_b, 20}, {artist_b, shift, 20}};
    const Bytes photo = camera_photo();
    TempDir top;
    // What one edit, and both in either order, make of the photograph.
    auto made_by = [&](std::vector<const EDIT *> edits) {
        TempDir d;
        d.write("p.jpg", photo);
        for (const EDIT *e : edits) {
            std::vector<std::string> args = e->args;
            args.push_back("p.jpg");
            EXPECT_EQ(run_in(d.path(), e->program, args).status, 0);
        }
        return fields_of(d.file("p.jpg"));
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.first.args.back()) + " with " + c.second.args.back());
        auto first = made_by({&c.first}), second = made_by({&c.second}), both = made_by({&c.first, &c.second}),
             both_reversed = made_by({&c.second, &c.first});
        for (int round = 0; round < c.rounds; round++) {
            SCOPED_TRACE("round " + std::to_string(round));
            std::string dir = top.file(std::to_string(&c - cases) + "-" + std::to_string(round));
            ASSERT_EQ(mkdir(dir.c_str(), 0755), 0);
            top.write(dir.substr(top.path().size() + 1) + "/p.jpg", photo);
            std::vector<std::string> a1 = c.first.args, a2 = c.second.args;
            a1.push_back("p.jpg");
            a2.push_back("p.jpg");
            Started s1 = start(dir, c.first.program, a1), s2 = start(dir, c.second.program, a2);
            show_support::RUN r1 = finish(s1), r2 = finish(s2);
            auto result = fields_of(dir + "/p.jpg");
            bool has_both = diff_records(result.get(), both.get()).empty() ||
                            diff_records(result.get(), both_reversed.get()).empty();
            bool only_first = diff_records(result.get(), first.get()).empty() && r1.status == 0 && r2.status != 0;
            bool only_second = diff_records(result.get(), second.get()).empty() && r2.status == 0 && r1.status != 0;
            EXPECT_TRUE((has_both && r1.status == 0 && r2.status == 0) || only_first || only_second)
                << "statuses " << r1.status << " and " << r2.status << "\n"
                << r1.err << r2.err;
        }
    }
}

// The new file is the original's in everything but its content: owner,
// group, permission bits (less setuid and setgid), extended attributes and
// ACL, whichever program wrote it.
TEST(ReplaceRun, OwnerGroupAclAndAttributesCarried) {
    if (!have_programs()) GTEST_SKIP() << "programs not built";
    if (geteuid() != 0) GTEST_SKIP() << "needs root to give files to another owner";
    const Bytes source = jpeg({app1_exif(small_exif())});
    const EDIT edits[] = {
        {"pixamend", {"/a", "artist=X"}},
        {"pixamend", {"/b", "/a", "artist=X"}},
        {"pixclone", {"/o", "source.jpg"}},
        {"pixclone", {"/o", "/b", "source.jpg"}},
    };
    for (const EDIT &e : edits) {
        SCOPED_TRACE(std::string(e.program) + " " + e.args[0]);
        TempDir d;
        d.write("source.jpg", source);
        std::string path = d.write("p.jpg", camera_photo());
        ASSERT_EQ(chown(path.c_str(), OWNER, GROUP), 0);
        ASSERT_EQ(chmod(path.c_str(), 06640), 0);
        bool attributes = setxattr(path.c_str(), "user.note", "kept", 4, 0) == 0;
        // A named user, the group reading only, and a mask that would let
        // the group write if it became the group bits.
        bool acl = setfacl("-m u:4244:r,g::r,m::rw", path);
        const std::string acl_before = acl_of(path);
        std::vector<std::string> args = e.args;
        args.push_back("p.jpg");
        show_support::RUN r = run_in(d.path(), e.program, args);
        ASSERT_EQ(r.status, 0) << r.err;
        struct stat st;
        ASSERT_EQ(stat(path.c_str(), &st), 0);
        EXPECT_EQ(st.st_uid, OWNER);
        EXPECT_EQ(st.st_gid, GROUP);
        EXPECT_EQ(st.st_mode & 07777, 0660u);  // the mask's rw as the group bits, as before
        if (attributes) {
            EXPECT_EQ(attribute(path, "user.note"), "kept");
        }
        if (acl) {
            EXPECT_EQ(acl_of(path), acl_before);
            EXPECT_NE(acl_before.find("group::r--"), std::string::npos) << acl_before;
        }
    }
}

// Where the original cannot be matched, the new file grants less, never
// more: a directory whose default ACL would give a new file to another user
// gives the new photograph nothing, as the original had no ACL ...
TEST(ReplaceRun, NoAclFromTheDirectory) {
    if (!have_programs()) GTEST_SKIP() << "programs not built";
    {
        TempDir d;
        ASSERT_EQ(mkdir(d.file("shared").c_str(), 0755), 0);
        if (!setfacl("-d -m u:4244:rwx", d.file("shared"))) GTEST_SKIP() << "no ACLs here";
        std::string path = d.write("shared/p.jpg", camera_photo());
        ASSERT_TRUE(setfacl("-b", path));
        ASSERT_EQ(chmod(path.c_str(), 0600), 0);
        show_support::RUN r = run_in(d.file("shared"), "pixamend", {"/b", "/a", "artist=X", "p.jpg"});
        ASSERT_EQ(r.status, 0) << r.err;
        EXPECT_EQ(acl_of(path), "user::rw-\ngroup::---\nother::---\n\n");
    }
}

// ... and an editor outside the photograph's group, who cannot keep that
// group, gives its own group no more than everybody had.
TEST(ReplaceRun, GroupNotKeptGetsNoMoreThanOthers) {
    if (!have_programs()) GTEST_SKIP() << "programs not built";
    if (geteuid() != 0) GTEST_SKIP() << "needs root to make files of other users";
    {
        TempDir d;
        ASSERT_EQ(chmod(d.path().c_str(), 0777), 0);
        std::string path = d.write("p.jpg", camera_photo());
        ASSERT_EQ(chown(path.c_str(), OTHER_USER, 4242), 0);
        ASSERT_EQ(chmod(path.c_str(), 0664), 0);
        show_support::RUN r =
            run_in(d.path(), "pixamend", {"/b", "/a", "artist=X", "p.jpg"}, as_user(OTHER_USER, GROUP));
        ASSERT_EQ(r.status, 0) << r.err;
        struct stat st;
        ASSERT_EQ(stat(path.c_str(), &st), 0);
        EXPECT_EQ(st.st_gid, GROUP);
        EXPECT_EQ(st.st_mode & 0777, 0644u);
    }
}

// The names created in dir (or moved into it) while f runs.
std::vector<std::string> names_created_during(const std::string &dir, const std::function<void()> &f) {
    std::vector<std::string> made;
    int fd = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    if (fd < 0 || inotify_add_watch(fd, dir.c_str(), IN_CREATE | IN_MOVED_TO) < 0) {
        ADD_FAILURE() << "no inotify watch on " << dir;
        if (fd >= 0) close(fd);
        return made;
    }
    f();
    alignas(struct inotify_event) char b[4096];
    ssize_t n;
    while ((n = read(fd, b, sizeof b)) > 0)
        for (char *p = b; p < b + n; p += sizeof(struct inotify_event) + ((struct inotify_event *)p)->len)
            made.push_back(((struct inotify_event *)p)->name);
    close(fd);
    return made;
}

// In a sticky directory another user's photograph cannot be replaced: the
// edit is refused before anything is made, backup name included.
TEST(ReplaceRun, StickyDirectoryRefusalLeavesNothing) {
    if (!have_programs()) GTEST_SKIP() << "programs not built";
    if (geteuid() != 0) GTEST_SKIP() << "needs root to make files of other users";
    TempDir top;
    ASSERT_EQ(chmod(top.path().c_str(), 0755), 0);
    const std::string dir = top.file("tmp");
    ASSERT_EQ(mkdir(dir.c_str(), 01777), 0);
    ASSERT_EQ(chmod(dir.c_str(), 01777), 0);
    const Bytes photo = camera_photo();
    top.write("source.jpg", jpeg({app1_exif(small_exif())}));
    const EDIT edits[] = {
        {"pixamend", {"/b", "/a", "artist=X"}},
        {"pixamend", {"/a", "artist=X"}},
        {"pixclone", {"/o", "/b", "../source.jpg"}},
    };
    for (const EDIT &e : edits) {
        SCOPED_TRACE(std::string(e.program) + " " + e.args[0]);
        std::string path = top.write("tmp/a.jpg", photo);
        ASSERT_EQ(chown(path.c_str(), OWNER, OWNER), 0);
        ASSERT_EQ(chmod(path.c_str(), 0666), 0);  // anyone may write it, and so link it
        std::vector<std::string> args = e.args;
        args.push_back("a.jpg");
        show_support::RUN r;
        EXPECT_EQ(names_created_during(dir, [&] { r = run_in(dir, e.program, args, as_user(OTHER_USER, GROUP)); }),
                  std::vector<std::string>());
        EXPECT_EQ(r.status, 1);
        EXPECT_EQ(r.err.rfind("Error: File a.jpg: Can't replace another user's file in a directory with the sticky bit: "
                              "Operation not permitted. File not changed.\n",
                              0),
                  0u)
            << r.err;
        EXPECT_EQ(names_with_temps(dir), "a.jpg ");
        EXPECT_EQ(read_file(path), photo);
        unlink(path.c_str());
    }
}

// A JPEG whose image data end without an end-of-image marker (cut, or still
// being written) is named; with /b, where nothing else would keep its data,
// it is not replaced.
TEST(ReplaceRun, JpegEndingInsideItsImageData) {
    if (!have_programs()) GTEST_SKIP() << "programs not built";
    const Bytes whole = camera_photo();
    const Bytes cut(whole.begin(), whole.end() - 1000);
    const Bytes trailer = whole + text("trailer data, no marker");
    const std::string warning = "Warning: File p.jpg ends inside its image data (no end-of-image marker)\n";
    const std::string refusal =
        "Error: File p.jpg ends inside its image data (no end-of-image marker) and no backup was asked for. "
        "File not changed.\n";
    TempDir sources;
    sources.write("source.jpg", jpeg({app1_exif(small_exif())}));
    const std::string source = sources.file("source.jpg");
    struct Case {
        const char *what;
        const Bytes *file;
        EDIT edit;
        int status;
        std::string err;  // before pixamend's closing line for a file it did not change
        bool changed;
    } cases[] = {
        {"whole", &whole, {"pixamend", {"/b", "/a", "artist=X"}}, 0, "", true},
        {"trailer after the image", &trailer, {"pixamend", {"/b", "/a", "artist=X"}}, 0, "", true},
        {"cut, backup kept", &cut, {"pixamend", {"/a", "artist=X"}}, 0, warning, true},
        {"cut, no backup", &cut, {"pixamend", {"/b", "/a", "artist=X"}}, 1,
         refusal + "Error: File p.jpg: " + exif_strerror(EXIF_ERR_NOT_JPEG) + "\n", false},
        {"cut, pixclone keeping a backup", &cut, {"pixclone", {"/o", source}}, 0, warning, true},
        {"cut, pixclone without backup", &cut, {"pixclone", {"/o", "/b", source}}, 1, refusal, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        TempDir d;
        d.write("p.jpg", *c.file);
        std::vector<std::string> args = c.edit.args;
        args.push_back("p.jpg");
        show_support::RUN r = run_in(d.path(), c.edit.program, args);
        EXPECT_EQ(r.status, c.status);
        EXPECT_EQ(r.err, c.err);
        EXPECT_EQ(read_file(d.file("p.jpg")) != *c.file, c.changed);
        if (!c.changed) {
            EXPECT_EQ(names_with_temps(d.path()), "p.jpg ");
        }
    }
}

// A write that fails (here at the file-size limit, which the programs meet
// as an error: they do not die of SIGXFSZ) says what the system said and for
// which file; the original stays as it was, nothing is left, and the run
// goes on with the next file.
TEST(ReplaceRun, WriteFailuresSayWhatTheSystemSaid) {
    if (!have_programs()) GTEST_SKIP() << "programs not built";
    Tiff t(II);
    t.ifd({shorts(0x0100, {2}), longs(0x0111, {8}), longs(0x0117, {200000}), ascii(0x010F, "Canon")});
    const Bytes tiff = t.build() + Bytes(200000, 0x33);
    const Bytes big = jpeg({app1_exif(small_exif()), dqt()}, Bytes(200000, 0x55));
    const Bytes small = camera_photo();
    // Its image data are copied from file to file, where the limit stops them.
    const Bytes bigger = jpeg({app1_exif(small_exif()), dqt()}, Bytes(700000, 0x55));
    TempDir sources;  // pixclone's: the same names as the destinations
    sources.write("p.jpg", jpeg({app1_exif(small_exif())}));
    sources.write("s.jpg", jpeg({app1_exif(small_exif())}));
    struct Case {
        const char *name;
        const Bytes *file;
        EDIT edit;        // the operands follow: name and s.jpg, or the directory
        rlim_t limit;     // bytes a file may have
        const char *left; // the directory afterwards
    } cases[] = {
        {"p.jpg", &big, {"pixamend", {"/a", "artist=X"}}, 100000, "p.jpg s-be.jpg s.jpg "},
        {"p.jpg", &big, {"pixamend", {"/b", "/a", "artist=X"}}, 100000, "p.jpg s.jpg "},
        {"p.tif", &tiff, {"pixamend", {"/a", "artist=X"}}, 100000, "p.tif s-be.jpg s.jpg "},
        {"p.jpg", &big, {"pixclone", {"/o", sources.path()}}, 100000, "p.jpg s-be.jpg s.jpg "},
        {"p.jpg", &bigger, {"pixamend", {"/a", "artist=X"}}, 500000, "p.jpg s-be.jpg s.jpg "},
        {"p.jpg", &bigger, {"pixclone", {"/o", sources.path()}}, 500000, "p.jpg s-be.jpg s.jpg "},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.edit.program) + " " + c.edit.args[0] + " " + c.name + " of " +
                     std::to_string(c.file->size()) + " bytes");
        const rlim_t limit = c.limit;
        const std::function<void()> limited = [limit] {
            signal(SIGXFSZ, SIG_DFL);
            struct rlimit lim = {limit, limit};
            setrlimit(RLIMIT_FSIZE, &lim);
        };
        TempDir d;
        d.write(c.name, *c.file);
        d.write("s.jpg", small);
        std::vector<std::string> args = c.edit.args;
        if (std::string(c.edit.program) == "pixclone") {
            args.push_back(".");
        } else {
            args.push_back(c.name);
            args.push_back("s.jpg");
        }
        show_support::RUN r = run_in(d.path(), c.edit.program, args, limited);
        EXPECT_EQ(r.status, 1);
        const std::string said = "Error: File " + std::string(c.name) + ": Can't write the new file pixlore_";
        EXPECT_NE(r.err.find(said), std::string::npos) << r.err;
        EXPECT_NE(r.err.find(": File too large. File not changed.\n"), std::string::npos) << r.err;
        EXPECT_EQ(r.err.find("Seek failed"), std::string::npos) << r.err;
        EXPECT_EQ(read_file(d.file(c.name)), *c.file);
        EXPECT_NE(read_file(d.file("s.jpg")), small);
        EXPECT_EQ(names_with_temps(d.path()), c.left);
    }
}

// pixtime at the file-size limit: a file whose dates lie on both sides of
// it keeps all its old dates, and the next file is shifted.
TEST(ReplaceRun, PixtimeAtTheFileSizeLimit) {
    if (!show_support::have_program("pixtime")) GTEST_SKIP() << "pixtime not built";
    const off_t LIMIT = 1024;
    Tiff t(II);
    int i0 = t.ifd({ascii(0x010F, "Canon"), ascii(0x0132, "2011:01:01 10:00:00"), ascii(0x010E, std::string(2000, 'D'))});
    int i1 = t.ifd({ascii(0x0132, "2011:01:01 10:00:00")});
    t.chain(i0, i1);
    const Bytes across = jpeg({app1_exif(t.build()), dqt()}), small = camera_photo();
    // The first date below the limit, the last past it; every date of the
    // second file below it.
    auto dates = [](const Bytes &b) {
        std::vector<size_t> at;
        for (size_t i = 0; i + 19 <= b.size(); i++)
            if (memcmp(&b[i], "20", 2) == 0 && b[i + 4] == ':' && b[i + 10] == ' ') at.push_back(i);
        return at;
    };
    ASSERT_LT(dates(across).front() + 20, (size_t)LIMIT);
    ASSERT_GT(dates(across).back(), (size_t)LIMIT);
    ASSERT_LT(dates(small).back() + 20, (size_t)LIMIT);
    TempDir d;
    d.write("p.jpg", across);
    d.write("s.jpg", small);
    show_support::RUN r = run_in(d.path(), "pixtime", {"/a", "01:00:00", "p.jpg", "s.jpg"}, [LIMIT] {
        signal(SIGXFSZ, SIG_DFL);
        struct rlimit lim = {(rlim_t)LIMIT, (rlim_t)LIMIT};
        setrlimit(RLIMIT_FSIZE, &lim);
    });
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, "Error: p.jpg: Write failed for date-mod, th-date-mod: File too large\n");
    EXPECT_EQ(read_file(d.file("p.jpg")), across);
    EXPECT_NE(r.out.find("s.jpg: Date/Time Taken      2004:03:30 10:43:46 -> 2004:03:30 11:43:46\n"), std::string::npos)
        << r.out;
    EXPECT_EQ(names_with_temps(d.path()), "p.jpg s.jpg ");
}
