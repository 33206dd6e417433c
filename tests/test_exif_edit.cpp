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
    fflush(stdin);
    int saved = dup(0);
    int fd = open(path.c_str(), O_RDONLY);
    dup2(fd, 0);
    close(fd);
    clearerr(stdin);
    f();
    dup2(saved, 0);
    close(saved);
    clearerr(stdin);
}

struct ReadResult {
    bool text;
    std::string content;
    std::string err;
};

ReadResult read_list(const std::string &arg) {
    ReadResult r;
    r.err = fixtures::stderr_of([&] {
        int length = -1;
        char *text = read_edit_list(arg.c_str(), "add", &length);
        r.text = text != nullptr;
        if (text) {
            r.content.assign(text, (size_t)length);
            EXPECT_EQ(strlen(text), (size_t)length);
            exif_mfree(text, EXIF_OWNER_EL);
        }
    });
    return r;
}

// A list well past the old 2048-byte window, with a value across it.
std::string long_list() {
    std::string list;
    for (int i = 0; list.size() < 5000; i++) list += "artist=\"" + std::string(300, 'a' + i % 26) + "\",\n";
    return list;
}

class EditListTest : public ::testing::Test {
  protected:
    void SetUp() override {
        exif_settings->no_errors = 0;
        exif_settings->no_warnings = 0;
    }
    fixtures::SettingsGuard settings;
};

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

    ReadResult empty_file = read_list("@" + empty);
    EXPECT_TRUE(empty_file.text);
    EXPECT_EQ(empty_file.content, "");
    EXPECT_EQ(empty_file.err, "");

    ReadResult from_stdin;
    with_stdin(file, [&] { from_stdin = read_list("@-"); });
    EXPECT_EQ(from_stdin.content, list);
    EXPECT_EQ(from_stdin.err, "");
}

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
    const std::string huge = dir.write("huge.txt", blob::Bytes((size_t)EDIT_LIST_STDIN_MAX + 1, ' '));
    ReadResult too_long;
    with_stdin(huge, [&] { too_long = read_list("@-"); });
    EXPECT_EQ(too_long.content, "");
    EXPECT_EQ(too_long.err,
              "Error: List file - is longer than " + std::to_string(EDIT_LIST_STDIN_MAX) + " bytes, list ignored.\n");
}

TEST_F(EditListTest, WriterRowsAndPointerTags) {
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
        ASSERT_GT(row.row, 0) << row.nickname;
        EXPECT_STREQ(exif_catalogue[row.row].nickname, row.nickname);
    }
    EXPECT_EQ(exif_catalogue[r.exif_width].tag, 0xA002u);
    EXPECT_EQ(exif_catalogue[r.exif_width].group, GROUP_EXIF);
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
    struct Case {
        const char *what;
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
        EDIT_OPTIONS o = edit_options;
        c.set(&o);
        EXPECT_EQ(only_xmp_edits(&o), c.only_xmp) << c.what;
    }
}

// pixshow's nickname=value list, read back as an edit list from standard
// input, gives each EXIF field's value exactly as the reader formatted it.
std::map<std::string, std::string> pixshow_pairs_read_back(const std::string &dir, const std::string &name,
                                                           int *pairs) {
    std::map<std::string, std::string> values;
    show_support::RUN run = show_support::run_pixshow(dir, {"-q", "-n", "00", "-o", "ln", "-f", "exif", name});
    blob::TempDir tmp;
    const std::string listing = tmp.write("ln.txt", blob::text(run.out));
    ReadResult back;
    with_stdin(listing, [&] { back = read_list("@-"); });
    EXPECT_EQ(back.content, run.out);
    const char *pos = back.content.c_str(), *end = pos + back.content.size();
    std::string err = fixtures::stderr_of([&] {
        for (;;) {
            const char *n, *v;
            list_next_pair(&pos, end, &n, &v, '"');
            if (!n) break;
            EXPECT_FALSE(list_token_cut()) << n;
            values.emplace(n, v);  // the first of a nickname met twice
            ++*pairs;
        }
    });
    EXPECT_EQ(err, "");
    return values;
}

// Values that need every part of the quoting rule come back whole.
TEST_F(EditListTest, PixshowListReadsBackHardValues) {
    if (!show_support::have_pixshow()) GTEST_SKIP() << "pixshow absent";
    const std::vector<std::pair<std::string, std::string>> fields = {
        {"artist", "C:\\dir\\"},
        {"copyright", "say \"hi\", a\\\"b, x=y"},
        {"description", "two\nlines \\\\server\\share"},
        {"model", std::string(1900, 'q') + "\\"},
    };
    blob::Tiff t(blob::MM);
    t.ifd({blob::ascii(0x010E, fields[2].second), blob::ascii(0x0110, fields[3].second),
           blob::ascii(0x013B, fields[0].second), blob::ascii(0x8298, fields[1].second)});
    blob::TempDir dir;
    dir.write("hard.jpg", blob::jpeg({blob::app1_exif(t.build())}));
    int pairs = 0;
    std::map<std::string, std::string> listed = pixshow_pairs_read_back(dir.path(), "hard.jpg", &pairs);
    for (const auto &f : fields) EXPECT_EQ(listed[f.first], f.second) << f.first;
}

TEST_F(EditListTest, PixshowListReadsBackExactly) {
    std::string dir = show_support::camera_dir();
    if (dir.empty() || !show_support::have_pixshow()) GTEST_SKIP() << "corpus or pixshow absent";
    iptc_startup();
    xmp_startup();
    std::vector<std::string> names;
    DIR *d = opendir(dir.c_str());
    ASSERT_NE(d, nullptr);
    while (struct dirent *e = readdir(d)) {
        std::string n = e->d_name;
        if (n.size() > 4 && (n.substr(n.size() - 4) == ".jpg" || n.substr(n.size() - 4) == ".tif")) names.push_back(n);
    }
    closedir(d);
    std::sort(names.begin(), names.end());
    int pairs = 0, compared = 0;
    exif_settings->no_errors = exif_settings->no_warnings = 1;
    for (const std::string &name : names) {
        SCOPED_TRACE(name);
        std::map<std::string, std::string> listed = pixshow_pairs_read_back(dir, name, &pairs);
        FILE_RECORD *rec;
        IPTC_LIST *iptc;
        XMP_RECORD *xmp;
        const std::string path = dir + "/" + name;
        if (exif_read_file("", path.c_str(), nullptr, 0, &rec, &iptc, &xmp, 1) != 0) continue;
        // Every value the reader gave a nickname: the listed one must be among them.
        std::map<std::string, std::set<std::string>> read;
        for (uint32_t i = 0; i < rec->field_count; i++)
            if (rec->fields[i].row > 0) read[exif_catalogue[rec->fields[i].row].nickname].insert(rec->fields[i].value);
        for (const auto &p : listed) {
            auto it = read.find(p.first);
            if (it == read.end()) continue;
            EXPECT_EQ(it->second.count(p.second), 1u) << p.first << "=" << p.second;
            compared++;
        }
    }
    EXPECT_GT(pairs, 1000);
    EXPECT_GT(compared, 1000);
}

}  // namespace
