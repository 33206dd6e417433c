// Span planning: a rewrite keeps the maker note and every range of the
// source it reaches (directories past its bytes, previews, the bytes a moved
// note's offsets still name) at their offsets, whether IFD0 grows or
// shrinks, and refuses a note whose reach cannot be kept. Checked through
// our reader and, where they are installed, exiftool and exiv2.
#include "writer/exif_spans.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "blocks/iptc.h"
#include "blocks/xmp.h"
#include "support/blob.h"
#include "support/edit_fixtures.h"
#include "support/fixtures.h"
#include "support/real_tools.h"
#include "support/show_support.h"
#include "support/write_support.h"

using namespace pixlore;
using namespace blob;
using namespace write_support;

namespace {

class ExifSpans : public testing::Test {
  protected:
    static void SetUpTestSuite() {
        iptc_startup();
        xmp_startup();
    }
    fixtures::SettingsGuard settings;
};

// The fixtures whose maker notes reach past their own bytes.
const char *const REACHING[] = {"nikon-scan-ifd.jpg", "nikon-preview-after.jpg", "minolta-moved.jpg"};

const int64_t TIFF_AT = 12;  // file offset of the TIFF header in the fixtures and in regenerated JPEGs

// The note's fixed pieces, as the planning finds them in the source.
struct Planned {
    EXIF_ERROR rc = -1;
    std::vector<PIECE> pieces;
    std::string err;
};
Planned plan(const Bytes &src, const FILE_RECORD *rec) {
    Planned p;
    std::vector<uint8_t> copy(src);
    MFILE *in = mfopen_memfile(copy.data(), (int)copy.size(), (int)copy.size());
    SPAN_SOURCE s{rec, in, TIFF_AT, (int64_t)copy.size(), rec->makernote.block_end, 65526};
    p.err = fixtures::stderr_of([&] { p.rc = exif_note_pieces(&s, &p.pieces); });
    mfclose(in);
    return p;
}

// True when the fixed pieces together cover [start, end).
bool covered(std::vector<PIECE> pieces, int64_t start, int64_t end) {
    std::sort(pieces.begin(), pieces.end(), [](const PIECE &a, const PIECE &b) { return a.start < b.start; });
    for (const PIECE &p : pieces)
        if (p.fixed && p.start <= start && start < p.end) start = p.end;
    return start >= end;
}

int64_t find_bytes(const Bytes &hay, const Bytes &needle) {
    auto it = std::search(hay.begin(), hay.end(), needle.begin(), needle.end());
    return it == hay.end() ? -1 : it - hay.begin();
}

// Artist (which every reaching fixture has) set to a value, inline when short.
void set_artist(FILE_RECORD *rec, const std::string &value) {
    for (uint32_t i = 0; i < rec->field_count; i++) {
        FIELD_RECORD *r = &rec->fields[i];
        if (r->group != 0 || r->tag != 0x013B) continue;
        r->count = (uint32_t)value.size() + 1;
        r->value_data = (uint8_t *)value.c_str();
        memset(r->raw, 0, 4);
        if (value.size() < 4) memcpy(r->raw, value.c_str(), value.size());
        return;
    }
    ADD_FAILURE() << "no Artist";
}

std::string lines(const std::vector<std::string> &v) {
    std::string s;
    for (const std::string &l : v) s += l + "\n";
    return s;
}

const std::string LONG_ARTIST(300, 'L');

}  // namespace

// What the planning finds each note reaches beyond its bytes: the empty
// NikonScanIFD 4 bytes past the note, the PreviewIFD and its preview after
// the note, and the 76 bytes past a moved note that its offsets name.
TEST_F(ExifSpans, NotesReachPastTheirBytes) {
    for (const char *name : REACHING) {
        SCOPED_TRACE(name);
        const Bytes src = fixtures::edit_fixture(name);
        ReadCopy r = read_copy(src, name);
        ASSERT_EQ(r.rc, 0);
        const MAKERNOTE_BLOCK &mn = r.rec->makernote;
        const int64_t end = (int64_t)mn.offset + mn.length;
        Planned p = plan(src, r.rec.get());
        ASSERT_EQ(p.rc, 0) << p.err;
        EXPECT_TRUE(covered(p.pieces, mn.offset, end));
        const std::string n = name;
        if (n == "nikon-scan-ifd.jpg") {
            ASSERT_EQ(mn.ifd_count, 2);
            EXPECT_EQ(mn.ifds[1].offset, end + 4);
            EXPECT_EQ(mn.ifds[1].entries, 0);
            EXPECT_TRUE(covered(p.pieces, end + 4, end + 10));
        } else if (n == "nikon-preview-after.jpg") {
            ASSERT_EQ(mn.ifd_count, 2);
            EXPECT_EQ(mn.ifds[1].offset, end + 2);
            EXPECT_TRUE(covered(p.pieces, end + 2, end + 2 + 2 + 12 * 7 + 4));
            const int64_t preview = find_bytes(src, hex("FFD8 FFDB 0004 0102 FFD9"));
            ASSERT_GT(preview, end);
            EXPECT_TRUE(covered(p.pieces, preview, preview + 10));
        } else {
            EXPECT_EQ(mn.shift, -76);
            EXPECT_EQ(mn.ifd_count, 1);
            EXPECT_TRUE(covered(p.pieces, end, end + 76));
        }
    }
}

// A longer Artist (IFD0 grows) and a one-letter one (it shrinks): the file
// reads back with every field as it was, those of the note's deeper
// directories included, and every byte the note reaches stands where it stood.
TEST_F(ExifSpans, RewriteKeepsWhatTheNoteReaches) {
    for (const char *name : REACHING) {
        for (const std::string &artist : {LONG_ARTIST, std::string("X")}) {
            SCOPED_TRACE(std::string(name) + ", Artist of " + std::to_string(artist.size()));
            const Bytes src = fixtures::edit_fixture(name);
            ReadCopy before = read_copy(src, name);
            ReadCopy work = read_copy(src, name);
            ASSERT_EQ(before.rc, 0);
            set_artist(work.rec.get(), artist);
            EXIF_ERROR rc = -1;
            const Bytes out = regenerate(src, work.rec.get(), &rc);
            ASSERT_EQ(rc, 0);
            ReadCopy after = read_copy(out, name);
            ASSERT_EQ(after.rc, 0);
            EXPECT_EQ(lines(diff_records(before.rec.get(), after.rec.get(), {{0, 0x013B}})), "");
            Planned p = plan(src, before.rec.get());
            ASSERT_EQ(p.rc, 0);
            for (const PIECE &piece : p.pieces) {
                ASSERT_LE(piece.end, (int64_t)out.size());
                EXPECT_EQ(Bytes(out.begin() + piece.start, out.begin() + piece.end),
                          Bytes(src.begin() + piece.start, src.begin() + piece.end))
                    << "bytes " << piece.start << " to " << piece.end;
            }
        }
    }
}

// A note whose reach cannot be kept is refused, with a message: a value in
// the TIFF header, a sub-directory whose errors ended its walk (what it
// reaches is not known), one past the end of the EXIF data once the new
// data reach it. While they do not, that one stays out of reach, as before.
TEST_F(ExifSpans, ReachThatCannotBeKeptIsRefused) {
    struct Case {
        const char *what;
        std::function<Bytes()> tiff;
        bool longer;          // Artist made 300 characters long
        const char *message;  // null: rewritten
    };
    auto canon = [](std::vector<Entry> note_fields, std::function<void(Tiff &, int)> more = nullptr) {
        Tiff t(II);
        t.ifd({ascii(0x010F, "Canon"), ascii(0x0110, "Canon EOS 40D"), ascii(0x013B, "A"), sub(0x8769, 1)});
        t.ifd({shorts(0x9207, {2}), note(0x927C, {}, 2)});
        t.ifd(std::move(note_fields));
        if (more) more(t, 2);
        return t.build();
    };
    // Six entries: a Canon note of fewer is not read as a directory.
    const std::vector<Entry> base = {shorts(0x0001, {0, 2, 0, 4, 0, 1}), ascii(0x0006, "Canon EOS 40D"),
                                     ascii(0x0007, "Firmware 1.0.0"), longs(0x0008, {1001}),
                                     longs(0x000C, {620123456})};
    auto pointing = [&](uint32_t at) {
        std::vector<Entry> f = base;
        f.push_back(field(0x0090, 4, 1, at));
        return canon(f);
    };
    const uint32_t end = (uint32_t)pointing(0).size();
    const char *const past = "The maker note points past the EXIF data, where the rewritten data would reach";
    // clang-format off
    const Case cases[] = {
        {"value in the TIFF header", [&] { std::vector<Entry> f = base; f.push_back(field(0x0009, 2, 6, 2)); return canon(f); }, false,
         "The maker-note field 0x0009 has its value where it cannot be kept"},
        {"sub-directory the walk gave up on", [&] {
             return canon(base, [](Tiff &t, int note_ifd) {
                 std::vector<Entry> bad;
                 for (uint16_t k = 0; k < 120; k++) bad.push_back(raw((uint16_t)(0x0100 + k), 0, 1, Bytes(4, 0)));
                 t.entries(note_ifd).push_back(sub(0x0090, t.ifd(bad)));
             }); }, false,
         "The maker note reaches data that cannot be kept where it is"},
        {"sub-directory past the EXIF data", [&] { return pointing(end + 16); }, false, nullptr},
        {"sub-directory the longer data reach", [&] { return pointing(end + 16); }, true, past},
    };
    // clang-format on
    const std::string longer(300, 'L');
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        const Bytes src = jpeg({app1_exif(c.tiff())});
        ReadCopy before = read_copy(src, "a.jpg");
        ReadCopy r = read_copy(src, "a.jpg");
        ASSERT_EQ(r.rc, 0);
        if (c.longer) set_artist(r.rec.get(), longer);
        EXIF_ERROR rc = -1;
        Bytes out;
        const std::string err = fixtures::stderr_of([&] { out = regenerate(src, r.rec.get(), &rc); });
        if (c.message == nullptr) {
            EXPECT_EQ(rc, 0) << err;
            EXPECT_EQ(lines(diff_records(before.rec.get(), read_copy(out, "a.jpg").rec.get())), "");
            continue;
        }
        EXPECT_EQ(rc, EXIF_ERR_EDIT_FAILED);
        EXPECT_EQ(err, std::string("Error: File a.jpg: ") + c.message + ". File not changed.\n");
    }
}

// Through the programs, as a user finds out: pixamend sets a long and a
// one-letter Artist; pixshow then reads every other field as before, with no
// warning, and exiftool (every group, unknown tags included) and exiv2 see
// no other change and no new warning or error.
TEST_F(ExifSpans, EditsKeepTheNotesForOtherReaders) {
    if (!show_support::have_program("pixamend") || !show_support::have_pixshow()) GTEST_SKIP() << "programs not built";
    const bool tools = real_tools::have_tool("exiftool") && real_tools::have_tool("exiv2") &&
                       real_tools::have_tool("python3");
    TempDir dir;
    for (const char *name : REACHING) {
        for (const std::string &artist : {LONG_ARTIST, std::string("X")}) {
            SCOPED_TRACE(std::string(name) + ", Artist of " + std::to_string(artist.size()));
            const std::string path = dir.write(name, fixtures::edit_fixture(name));
            int status = 0;
            auto exiftool = [&](const char *json) {
                real_tools::shell_output("exiftool -a -u -G1 -n -j " + real_tools::quoted(path) + " >" +
                                             real_tools::quoted(dir.file(json)),
                                         &status);
            };
            auto exiv2_problems = [&] {
                std::string out = real_tools::shell_output(
                    "exiv2 -pa " + real_tools::quoted(path) + " 2>&1 >/dev/null | grep -ci 'error\\|warning'", &status);
                return atoi(out.c_str());
            };
            int exiv2_before = 0;
            if (tools) {
                exiftool("before.json");
                exiv2_before = exiv2_problems();
            }
            show_support::RUN shown = show_support::run_pixshow(dir.path(), {name});
            show_support::RUN r = show_support::run_program("pixamend", dir.path(), {"-b", "-a", "artist=" + artist, name});
            ASSERT_EQ(r.status, 0) << r.err;
            show_support::RUN again = show_support::run_pixshow(dir.path(), {name});
            EXPECT_EQ(again.err, shown.err);
            EXPECT_EQ(again.err.find("Invalid EXIF offset"), std::string::npos);
            // The display lists the long Artist over several lines.
            auto without_artist = [](const std::string &listing) {
                std::string out;
                size_t at = 0;
                bool artist = false;
                while (at < listing.size()) {
                    size_t nl = listing.find('\n', at);
                    std::string line = listing.substr(at, nl == std::string::npos ? std::string::npos : nl - at + 1);
                    artist = line.find("  Artist ") == 0 || (artist && line.find("                ") == 0);
                    if (!artist) out += line;
                    at = nl == std::string::npos ? listing.size() : nl + 1;
                }
                return out;
            };
            EXPECT_EQ(without_artist(again.out), without_artist(shown.out));
            if (!tools) continue;
            exiftool("after.json");
            dir.write("expect.json", text("{\"set\": {\"IFD0:Artist\": \"" + artist + "\"}}"));
            std::string diff = real_tools::shell_output("python3 " PIXLORE_SOURCE_DIR "/tests/scripts/amend_compare.py exiftool " +
                                                            dir.file("before.json") + " " + dir.file("after.json") + " " +
                                                            dir.file("expect.json"),
                                                        &status);
            EXPECT_EQ(status, 0) << diff;
            EXPECT_LE(exiv2_problems(), exiv2_before);
        }
    }
    if (!tools) GTEST_SKIP() << "exiftool or exiv2 absent: checked through pixshow only";
}
