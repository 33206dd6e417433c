// IPTC editing: dataset values encoded from text (also as a check only) and
// the APP13 segment built from the dataset list.
#include "blocks/iptc_edit.h"

#include <gtest/gtest.h>
#include <md5.h>

#include <algorithm>
#include <cstring>
#include <string>

#include <cstdio>
#include <fstream>
#include <vector>

#include "blocks/iptc.h"
#include "blocks/xmp.h"
#include "core/exif_charset.h"
#include "core/exif_memfile.h"
#include "core/exif_read.h"
#include "core/pixlore.h"
#include "support/blob.h"
#include "support/fixtures.h"
#include "support/real_tools.h"

using namespace pixlore;
using fixtures::SettingsGuard;
using fixtures::stderr_of;
using namespace blob;

namespace {

std::string hex(const uint8_t *p, int n)
{
    std::string out;
    char b[4];
    for (int i = 0; i < n; i++) {
        std::snprintf(b, sizeof b, i ? " %02X" : "%02X", p[i]);
        out += b;
    }
    return out;
}

int row_of(const char *nickname)
{
    int row = iptc_find_nickname(nickname);
    EXPECT_GE(row, 0) << nickname;
    return row;
}

class IptcEdit : public ::testing::Test {
protected:
    static void SetUpTestSuite() { iptc_startup(); }
    void SetUp() override { iptc_new_file("dir", "name.jpg"); }
    SettingsGuard settings_;
};

TEST_F(IptcEdit, EncodeByTypeAndValueList)
{
    std::string caption(2100, 'c');
    struct {
        const char *nickname;
        std::string text;
        EXIF_ERROR rc;
        const char *bytes;    // hex
        bool stored = false;  // iptc_encode_stored
    } const cases[] = {
        {"ip-urgency", "5", 0, "35"},
        {"ip-urgency", "56", 54, "35"},  // cut to the row's length
        {"ip-image-orient", "landscape", 0, "4C"},
        {"ip-image-orient", "sideways", 25, ""},
        {"ip-copyrighted", "yes", 0, "01"},  // one byte, as Photoshop stores the flag
        {"ip-copyrighted", "n", 0, "00"},
        {"ip-action-advised", "replace", 0, "30 32"},
        {"ip-action-advised", "burn", 25, ""},
        {"ip-date", "2011:02:05", 0, "32 30 31 31 30 32 30 35"},
        {"ip-date", "2011:02:05 10:20:30", 0, "32 30 31 31 30 32 30 35"},
        {"ip-date", "10:20:30", 18, ""},
        {"ip-date", "someday", 18, ""},
        {"ip-time", "10:20:30", 0, "31 30 32 30 33 30 2B 30 30 30 30"},
        {"ip-version", "4", 0, "00 04"},
        {"ip-version", "4 5", 23, ""},  // one value in one dataset
        {"ip-version", "x", 20, ""},
        {"ip7-max-subfile", "70000", 0, "00 01 11 70"},
        {"ip3-color-seq", "1 2", 16, ""},
        {"ip-exif", "x", 21, ""},
        {"ip-caption", "", 0, ""},
        // The stored form (pixamend /l): texts, dates and times as given,
        // whatever the row's length; numbers and numeric lists as encoded,
        // their raw numbers too.
        {"ip-category", "Category", 0, "43 61 74 65 67 6F 72 79", true},  // longer than the row allows
        {"ip-time", "080910", 0, "30 38 30 39 31 30", true},              // no zone added
        {"ip-date", "2021:06:07", 0, "32 30 32 31 3A 30 36 3A 30 37", true},
        {"ip-caption", "end\\\\", 0, "65 6E 64 5C 5C", true},               // no template halves the backslashes
        {"ip-caption", "{make}", 0, "7B 6D 61 6B 65 7D", true},
        {"ip1-char-set", "\x1b%G", 0, "1B 25 47", true},                   // the stored text of a named one
        {"ip-copyrighted", "256", 0, "01", true},                          // the raw number of the flag
        {"ip-copyrighted", "Yes", 0, "01", true},
        {"ip-copyrighted", "70000", 25, "", true},
        {"ip-urgency", "56", 0, "35 36", true},
        {"ip-version", "4", 0, "00 04", true},
        {"ip-exif", "x", 21, "", true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.nickname) + "=" + c.text + (c.stored ? " (stored)" : ""));
        const uint8_t *value = nullptr;
        uint16_t length = 0;
        EXIF_ERROR rc = c.stored ? iptc_encode_stored(row_of(c.nickname), c.text.c_str(), &value, &length)
                                 : iptc_encode_field(row_of(c.nickname), c.text.c_str(), &value, &length, false);
        EXPECT_EQ(rc, c.rc);
        if (rc == 0 || rc == 54) {
            EXPECT_EQ(hex(value, length), c.bytes);
        }
    }

    const uint8_t *value = nullptr;
    uint16_t length = 0;
    ASSERT_EQ(iptc_encode_field(row_of("ip-caption"), caption.c_str(), &value, &length, false), 54);
    EXPECT_EQ(length, 1999);
    EXPECT_EQ(std::string((const char *)value), std::string(1999, 'c'));  // ended by a NUL there
    EXPECT_EQ(iptc_encode_field(-1, "x", &value, &length, false), 48);
    EXPECT_EQ(iptc_encode_field(IPTC_END_ROW, "x", &value, &length, false), 48);
}

TEST_F(IptcEdit, ValidationStoresNothing)
{
    struct {
        const char *nickname;
        const char *text;
        EXIF_ERROR rc;
    } const cases[] = {
        {"ip-date", "{date-taken}", 0},
        {"ip-date", "someday", 18},
        {"ip-action-advised", "burn", 25},
        {"ip-urgency", "56", 54},
        {"ip-exif", "x", 21},
        {"ip-caption", "fine", 0},
    };
    int remaining = iptc_pool_remaining();
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.nickname) + "=" + c.text);
        const uint8_t *value = nullptr;
        uint16_t length = 7;
        EXPECT_EQ(iptc_encode_field(row_of(c.nickname), c.text, &value, &length, true), c.rc);
        EXPECT_EQ(value, nullptr);
        EXPECT_EQ(length, 7);
    }
    EXPECT_EQ(iptc_pool_remaining(), remaining);
}

TEST_F(IptcEdit, Utf8TextsAreNeverCutInsideACharacter)
{
    exif_settings->cmd_cp = CP_UTF8;
    std::string e_acute;
    for (int i = 0; i < 1000; i++)
        e_acute += "\xC3\xA9";
    struct {
        uint32_t iptc_cp;
        const char *nickname;
        EXIF_ERROR rc;
        int length;
    } const cases[] = {
        {CP_UTF8, "ip-caption", 54, 1998},  // 2000 bytes into 1999
        {CP_LATIN1, "ip-caption", 0, 1000},  // 2000 bytes given, 1000 stored: nothing cut
        {CP_UTF8, "ip-urgency", 54, 0},      // no whole character fits one byte
        {CP_LATIN1, "ip-byline", 54, 32},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.nickname);
        exif_settings->iptc_cp = c.iptc_cp;
        const uint8_t *value = nullptr;
        uint16_t length = 0;
        ASSERT_EQ(iptc_encode_field(row_of(c.nickname), e_acute.c_str(), &value, &length, false), c.rc);
        EXPECT_EQ(length, c.length);
        if (c.iptc_cp == CP_UTF8)
            EXPECT_EQ(std::string((const char *)value, length), e_acute.substr(0, (size_t)c.length));
        else
            EXPECT_EQ(std::string((const char *)value, length), std::string((size_t)c.length, '\xE9'));
    }
    // Three bytes of a four-byte character are no character.
    EXPECT_EQ(utf8_whole_length("ab\xF0\x9F\x98", 5), 2);
    EXPECT_EQ(utf8_whole_length("ab\xF0\x9F\x98\x80", 6), 6);
    EXPECT_EQ(utf8_whole_length("ab\xC3", 3), 2);
    EXPECT_EQ(utf8_whole_length("\x80\x80", 2), 2);  // no UTF-8: left alone
}

// The dataset's length counts the stored bytes: a text is measured once it
// is in the IPTC code page.
TEST_F(IptcEdit, TextsAreCutOnlyWhereTheStoredFormIsTooLong)
{
    // A By-line (32 bytes) stored with two bytes that Latin-1 shows as two
    // letters, and listed in UTF-8, where they take four.
    const std::string mate = "Photographer\xC3\x83\xC2\xADs Mate 3rd Class (";
    const std::string stored_mate = "Photographer\xC3\xADs Mate 3rd Class (";
    std::string e_acute16;
    for (int i = 0; i < 16; i++)
        e_acute16 += "\xC3\xA9";
    struct {
        uint32_t cmd_cp, iptc_cp;
        std::string text;
        EXIF_ERROR rc;
        std::string stored;
    } const cases[] = {
        {CP_UTF8, CP_LATIN1, mate, 0, stored_mate},
        {CP_UTF8, CP_LATIN1, mate + "A", 54, stored_mate},
        {CP_LATIN1, CP_LATIN1, std::string(32, 'x'), 0, std::string(32, 'x')},
        {CP_LATIN1, CP_LATIN1, std::string(33, 'x'), 54, std::string(32, 'x')},
        // Longer once converted: cut there, between characters.
        {CP_LATIN1, CP_UTF8, std::string(20, '\xE9'), 54, e_acute16},
        {CP_UTF8, CP_UNKNOWN, mate, 54, mate.substr(0, 32)},  // the bytes as given
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.text);
        exif_settings->cmd_cp = c.cmd_cp;
        exif_settings->iptc_cp = c.iptc_cp;
        const uint8_t *value = nullptr;
        uint16_t length = 0;
        ASSERT_EQ(iptc_encode_field(row_of("ip-byline"), c.text.c_str(), &value, &length, false), c.rc);
        EXPECT_EQ(std::string((const char *)value, length), c.stored);
        EXPECT_EQ(iptc_encode_field(row_of("ip-byline"), c.text.c_str(), nullptr, nullptr, true), c.rc);
    }
}

TEST_F(IptcEdit, FullPoolGives44)
{
    std::string filler((size_t)iptc_pool_remaining() - 3, 'x');
    ASSERT_NE(iptc_pool_add(filler.data(), (int)filler.size()), nullptr);
    const uint8_t *value = nullptr;
    uint16_t length = 0;
    EXPECT_EQ(iptc_encode_field(row_of("ip-urgency"), "5", &value, &length, false), 0);
    EXPECT_EQ(iptc_encode_field(row_of("ip-date"), "2011:02:05", &value, &length, false), 44);
    EXPECT_EQ(iptc_encode_field(row_of("ip-urgency"), "5", &value, &length, true), 0);  // a check needs no room
}

// ---------------------------------------------------------------------------
// Block building

// A JPEG file on disk holding the APP13 segment of the given resources.
class IptcBuild : public IptcEdit {
protected:
    static void SetUpTestSuite()
    {
        IptcEdit::SetUpTestSuite();
        xmp_startup();  // the reader parses the files' packets too
    }
    // A directory of the test's own: ctest runs tests side by side.
    blob::TempDir dir;
    std::string path = dir.file("iptc_build_source.jpg");

    // Writes the file and reads its datasets into iptc_list.
    void write_source(const Bytes &segment)
    {
        Bytes file = jpeg({segment});
        std::ofstream(path, std::ios::binary).write((const char *)file.data(), (std::streamsize)file.size());
        FILE_RECORD *record;
        IPTC_LIST *list;
        XMP_RECORD *xmp;
        exif_read_file(nullptr, path.c_str(), nullptr, 0, &record, &list, &xmp, 0);
        ASSERT_GT(iptc_list.count, 0);
    }
    // The list in the order the edit run gives it: by resource, record and
    // dataset, file order among equals.
    static void sort_list()
    {
        std::stable_sort(iptc_list.datasets, iptc_list.datasets + iptc_list.count,
                         [](const IPTC_DATASET &a, const IPTC_DATASET &b) {
                             if (a.resource_id != b.resource_id)
                                 return a.resource_id < b.resource_id;
                             if (a.record != b.record)
                                 return a.record < b.record;
                             return a.dataset < b.dataset;
                         });
    }
    Bytes built() const { return Bytes(iptc_block.buffer, iptc_block.buffer + iptc_block.total_length); }
    // The datasets of the built segment, read back by the reader.
    std::vector<std::string> reread()
    {
        Bytes data(iptc_block.buffer + 4, iptc_block.buffer + iptc_block.total_length);
        fixtures::MemFile file(data);
        iptc_new_file("dir", "name.jpg");
        EXPECT_EQ(iptc_read_app13("dir", "name.jpg", file.f, (int32_t)data.size()), 0);
        return listed();
    }
    static std::vector<std::string> listed()
    {
        std::vector<std::string> out;
        for (int i = 0; i < iptc_list.count; i++) {
            const IPTC_DATASET &d = iptc_list.datasets[i];
            char key[32];
            std::snprintf(key, sizeof key, "%04X %d:%d ", d.resource_id, d.record, d.dataset);
            out.push_back(key + std::string(d.resource_name) + "=" + std::string(d.value, d.value_length));
        }
        return out;
    }
};

TEST_F(IptcBuild, UnchangedListGivesTheSameSegment)
{
    // IIM datasets under an odd and an even name, a URL of odd size, an
    // opaque resource: every padding rule once.
    Bytes iims = iim(2, 25, text("one")) + iim(2, 25, text("two")) + iim(2, 120, text("caption"));
    Bytes segment = app13_photoshop(ps_resource(0x0404, iims, "") + ps_resource(0x0409, Bytes{1, 2, 3}, "thumb") +
                                    ps_resource(0x040B, text("http://x.org/a"), "ab"));
    write_source(segment);
    std::vector<std::string> before = listed();
    ASSERT_EQ(iptc_build_block(&iptc_block, path.c_str()), 0);
    EXPECT_EQ(hex(built().data(), (int)built().size()), hex(segment.data(), (int)segment.size()));
    EXPECT_EQ(iptc_block.resources, iptc_block.buffer + 18);
    EXPECT_EQ(iptc_block.resources_length, iptc_block.total_length - 18);
    EXPECT_EQ(iptc_block.iim, iptc_block.buffer + 18 + 12);
    EXPECT_EQ(iptc_block.iim_length, (int)iims.size());  // 5 + value length per dataset
    EXPECT_EQ(reread(), before);
}

TEST_F(IptcBuild, EditedValuesAndRemovedEntries)
{
    Bytes segment = app13_photoshop(ps_resource(0x0404, iim(2, 25, text("one")) + iim(2, 25, text("two"))) +
                                    ps_resource(0x040B, text("http://x.org/a")));
    write_source(segment);
    ASSERT_EQ(iptc_list.count, 3);
    const uint8_t *value = nullptr;
    uint16_t length = 0;
    ASSERT_EQ(iptc_encode_field(row_of("ip-keyword"), "three", &value, &length, false), 0);
    iptc_list.datasets[1].edited_value = value;
    iptc_list.datasets[1].edited_length = length;
    iptc_list.datasets[0].resource_id = IPTC_RES_REMOVED;
    ASSERT_EQ(iptc_encode_field(row_of("ip-url"), "http://y.org/b", &value, &length, false), 0);
    iptc_list.datasets[2].edited_value = value;
    iptc_list.datasets[2].edited_length = length;
    ASSERT_EQ(iptc_build_block(&iptc_block, path.c_str()), 0);
    Bytes expected = app13_photoshop(ps_resource(0x0404, iim(2, 25, text("three"))) +
                                     ps_resource(0x040B, text("http://y.org/b")));
    EXPECT_EQ(hex(built().data(), (int)built().size()), hex(expected.data(), (int)expected.size()));
}

TEST_F(IptcBuild, FailuresLeaveNoBlock)
{
    write_source(app13_photoshop(ps_resource(0x0404, iim(2, 25, text("one")))));
    exif_settings->no_errors = 0;

    // A stored value the source does not hold.
    iptc_list.datasets[0].stored_offset = 1000000;
    std::string message;
    message = stderr_of([&] { EXPECT_EQ(iptc_build_block(&iptc_block, path.c_str()), 26); });
    EXPECT_EQ(message, "Error: Internal error reading " + path +
                           ": IPTC field read is shorter than expected (0/3)\n");
    EXPECT_EQ(iptc_block.total_length, 0);

    // More than the block's area holds: one resource of 60000 bytes, 35 times.
    Bytes big(60000, 0x5A);
    write_source(app13_photoshop(ps_resource(0x0409, big)));
    for (int i = 1; i < 35; i++)
        iptc_list.datasets[i] = iptc_list.datasets[0];
    iptc_list.count = 35;
    message = stderr_of([&] { EXPECT_EQ(iptc_build_block(&iptc_block, path.c_str()), 17); });
    EXPECT_EQ(message, "Error: New IPTC data for " + path + " is longer than " +
                           std::to_string(IPTC_BLOCK_CAPACITY) + " bytes; not written.\n");
    EXPECT_EQ(iptc_block.total_length, 0);
    EXPECT_EQ(iptc_block.iim, nullptr);

    // 34 of them fit: 18 + 34 * (12 + 60000) bytes.
    iptc_list.count = 34;
    ASSERT_EQ(iptc_build_block(&iptc_block, path.c_str()), 0);
    EXPECT_EQ(iptc_block.total_length, 18 + 34 * 60012);
    EXPECT_EQ(iptc_block.resource_count, 34);

    // A source that cannot be opened.
    std::string missing = path + ".missing";
    message = stderr_of([&] { EXPECT_EQ(iptc_build_block(&iptc_block, missing.c_str()), 1); });
    EXPECT_NE(message.find("Error: Can't open image file " + missing + ": Can't open file\n"), std::string::npos);
}

// The IPTC digest resource holds the MD5 of the new datasets; where no
// dataset is left it keeps its bytes, a resource of another size than a
// digest's is not one, and a file without the resource gets none.
TEST_F(IptcBuild, DigestOfTheNewDatasets)
{
    const Bytes stale(16, 0xAA), short_digest(8, 0xBB);
    struct {
        const char *what;
        Bytes digest;  // the resource's data, empty for none
        bool remove_datasets;
        bool rewritten;
    } const cases[] = {
        {"digest of the new datasets", stale, false, true},
        {"no dataset left", stale, true, false},
        {"not a digest's size", short_digest, false, false},
        {"no digest resource", Bytes{}, false, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        Bytes resources = ps_resource(0x0404, iim(2, 25, text("old")));
        if (!c.digest.empty())
            resources += ps_resource(IPTC_RES_DIGEST, c.digest);
        write_source(app13_photoshop(resources));
        const uint8_t *value = nullptr;
        uint16_t length = 0;
        ASSERT_EQ(iptc_encode_field(row_of("ip-keyword"), "new", &value, &length, false), 0);
        iptc_list.datasets[0].edited_value = value;
        iptc_list.datasets[0].edited_length = length;
        if (c.remove_datasets)
            iptc_list.datasets[0].resource_id = IPTC_RES_REMOVED;
        ASSERT_EQ(iptc_build_block(&iptc_block, path.c_str()), 0);
        Bytes segment = built();
        static const uint8_t mark[] = {'8', 'B', 'I', 'M', 0x04, 0x25};
        auto at = std::search(segment.begin(), segment.end(), mark, mark + sizeof mark);
        if (c.digest.empty()) {
            EXPECT_EQ(at, segment.end());
            continue;
        }
        ASSERT_NE(at, segment.end());
        Bytes stored(at + 12, at + 12 + (long)c.digest.size());
        Bytes expected = c.digest;
        if (c.rewritten) {
            uint8_t md5[MD5_DIGEST_LENGTH];
            MD5_CTX ctx;
            MD5Init(&ctx);
            MD5Update(&ctx, iptc_block.iim, (size_t)iptc_block.iim_length);
            MD5Final(md5, &ctx);
            expected.assign(md5, md5 + sizeof md5);
            EXPECT_EQ(Bytes(iptc_block.iim, iptc_block.iim + iptc_block.iim_length), iim(2, 25, text("new")));
        }
        EXPECT_EQ(to_hex(stored), to_hex(expected));
    }
}

// A block longer than one segment goes out as several, each with the
// header, holding whole resources where they fit; a resource that fits no
// segment fills one and goes on in the next. The reader joins them back.
TEST_F(IptcBuild, BlockLongerThanOneSegment)
{
    const Bytes keywords = ps_resource(0x0404, iim(2, 25, text("a")) + iim(2, 25, text("b")));
    const Bytes opaque = ps_resource(0x0409, Bytes(40000, 0x11)), big = ps_resource(0x0409, Bytes(70000, 0x22));
    struct {
        const char *what;
        Bytes resources;              // of the source, which holds them in segments of at most 65519
        std::vector<size_t> lengths;  // length fields of the segments written
        int datasets;
    } const cases[] = {
        {"one segment", opaque, {2 + 14 + 40012}, 1},
        {"whole resources per segment", opaque + opaque + opaque, {2 + 14 + 40012, 2 + 14 + 40012, 2 + 14 + 40012}, 3},
        {"a resource longer than a segment", keywords + big, {2 + 14 + 65518, 2 + 14 + (keywords.size() + big.size() - 65518)}, 3},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        Bytes file = {0xFF, 0xD8};
        for (size_t at = 0; at < c.resources.size(); at += IPTC_SEGMENT_RESOURCES) {
            size_t n = std::min<size_t>(IPTC_SEGMENT_RESOURCES, c.resources.size() - at);
            file += segment(0xFFED, textz("Photoshop 3.0") + Bytes(c.resources.begin() + (long)at,
                                                                     c.resources.begin() + (long)(at + n)));
        }
        std::ofstream(path, std::ios::binary).write((const char *)file.data(), (std::streamsize)file.size());
        FILE_RECORD *record;
        IPTC_LIST *list;
        XMP_RECORD *xmp;
        exif_read_file(nullptr, path.c_str(), nullptr, 0, &record, &list, &xmp, 0);
        ASSERT_EQ(iptc_read_result(), 0);
        ASSERT_EQ(iptc_list.count, c.datasets);
        ASSERT_EQ(iptc_build_block(&iptc_block, path.c_str()), 0);
        EXPECT_EQ(Bytes(iptc_block.resources, iptc_block.resources + iptc_block.resources_length), c.resources);
        fixtures::MemFile out(Bytes{}, 2 * c.resources.size() + 1000);
        ASSERT_EQ(iptc_write_segments(&iptc_block, out.f), 0);
        Bytes written = out.data();

        std::vector<size_t> lengths;
        Bytes resources;
        for (size_t at = 0; at + 4 <= written.size();) {
            ASSERT_EQ(written[at] * 256 + written[at + 1], 0xFFED);
            size_t length = written[at + 2] * 256u + written[at + 3];
            ASSERT_LE(at + 2 + length, written.size());
            EXPECT_EQ(std::string((const char *)&written[at + 4], 14), std::string("Photoshop 3.0", 14));
            resources.insert(resources.end(), written.begin() + (long)at + 18, written.begin() + (long)(at + 2 + length));
            lengths.push_back(length);
            at += 2 + length;
        }
        EXPECT_EQ(lengths, c.lengths);
        EXPECT_EQ(resources, c.resources);

        std::vector<std::string> before = listed();
        std::string name = dir.write("segments.jpg", jpeg({written}));
        exif_read_file(nullptr, name.c_str(), nullptr, 0, &record, &list, &xmp, 0);
        EXPECT_EQ(iptc_read_result(), 0);
        EXPECT_EQ(listed(), before);
    }
}

// The IIM datasets exiv2 lists in a file, sorted.
std::vector<std::string> exiv2_datasets(const std::string &path)
{
    int status = 0;
    std::string shown = real_tools::shell_output("exiv2 -q -PIxkv " + real_tools::quoted(path) + " 2>&1", &status);
    std::vector<std::string> lines;
    // One line per dataset; a line of a value with line breaks in it
    // continues without a tag.
    for (size_t at = 0, end; (end = shown.find('\n', at)) != std::string::npos; at = end + 1)
        if (shown.compare(at, 2, "0x") == 0)
            lines.push_back(shown.substr(at, end - at));
    std::sort(lines.begin(), lines.end());
    return lines;
}

// Every sample file's dataset list, sorted as the edit run sorts it, builds
// a segment that our reader reads back to the same datasets, and in which
// exiv2 lists the datasets it lists in the source.
TEST_F(IptcBuild, SampleFilesBuildAndReadBack)
{
    std::vector<std::string> files = real_tools::corpus_files("cameras", {".jpg", ".tif", ".tiff"});
    if (files.empty())
        GTEST_SKIP() << "sample files absent";
    exif_settings->no_errors = 1;
    exif_settings->no_warnings = 1;
    bool exiv2 = real_tools::have_tool("exiv2");
    blob::TempDir out;
    int built_files = 0;
    for (const std::string &source : files) {
        SCOPED_TRACE(source);
        FILE_RECORD *record;
        IPTC_LIST *list;
        XMP_RECORD *xmp;
        exif_read_file(nullptr, source.c_str(), nullptr, 0, &record, &list, &xmp, 0);
        if (iptc_list.count == 0)
            continue;
        sort_list();
        std::vector<std::string> expected = listed();
        ASSERT_EQ(iptc_build_block(&iptc_block, source.c_str()), 0);
        built_files++;
        Bytes segment = built();
        EXPECT_EQ(reread(), expected);
        if (!exiv2)
            continue;
        // exiv2 finds each of our IIM datasets that it knows (it lists the
        // dataset in the source), a plain text with its value.
        std::string name = out.write("built.jpg", jpeg({segment}));
        std::vector<std::string> known = exiv2_datasets(source), shown = exiv2_datasets(name);
        size_t listed_ours = 0;
        std::vector<int> once;  // datasets that do not repeat: exiv2 lists the first only
        for (int i = 0; i < iptc_list.count; i++) {
            const IPTC_DATASET &d = iptc_list.datasets[i];
            char tag[16];
            std::snprintf(tag, sizeof tag, "0x%04x ", d.dataset);
            auto has_tag = [&](const std::string &line) { return line.compare(0, 7, tag) == 0; };
            if (d.resource_id != IPTC_RES_IIM || std::none_of(known.begin(), known.end(), has_tag))
                continue;
            const int key = d.record * 256 + (d.dataset & 0xFF);
            if (iptc_dataset_table[d.row].max_repeats == 1) {
                if (std::find(once.begin(), once.end(), key) != once.end())
                    continue;
                once.push_back(key);
            }
            listed_ours++;
            const IPTC_DATASET_DEF &def = iptc_dataset_table[d.row];
            std::string value(d.value, d.value_length);
            bool ascii = std::all_of(value.begin(), value.end(), [](char c) { return c >= 0x20 && c < 0x7F; });
            if (def.type != IPTC_T_TEXT || def.value_list || def.bytes_list || !ascii)
                value.clear();  // exiv2 shows numbers, dates and other code pages its own way
            EXPECT_TRUE(std::any_of(shown.begin(), shown.end(), [&](const std::string &line) {
                return has_tag(line) && line.size() >= value.size() &&
                       line.compare(line.size() - value.size(), value.size(), value) == 0;
            })) << tag << value;
        }
        EXPECT_EQ(shown.size(), listed_ours);
    }
    EXPECT_GT(built_files, 5);
    if (!exiv2)
        GTEST_SKIP() << "exiv2 absent";
}

// Lists read from hostile files build a segment that reads back the same, or
// are refused with a short read or an overlong segment.
TEST_F(IptcBuild, HostileFilesBuildOrAreRefused)
{
    std::vector<std::string> files = real_tools::corpus_files("hostile", {""});
    if (files.empty())
        GTEST_SKIP() << "sample files absent";
    exif_settings->no_errors = 1;
    exif_settings->no_warnings = 1;
    for (const std::string &source : files) {
        SCOPED_TRACE(source);
        FILE_RECORD *record;
        IPTC_LIST *list;
        XMP_RECORD *xmp;
        exif_read_file(nullptr, source.c_str(), nullptr, 0, &record, &list, &xmp, 0);
        if (iptc_list.count == 0)
            continue;
        sort_list();
        std::vector<std::string> expected = listed();
        EXIF_ERROR rc = iptc_build_block(&iptc_block, source.c_str());
        EXPECT_TRUE(rc == 0 || rc == 26 || rc == 17) << rc;
        if (rc == 0)
            EXPECT_EQ(reread(), expected);
        else
            EXPECT_EQ(iptc_block.total_length, 0);
    }
}

}  // namespace
