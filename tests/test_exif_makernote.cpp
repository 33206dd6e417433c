// Camera table, IFD link table, maker-note signature check and offset bases.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <set>
#include <string>
#include <tuple>

#include "core/exif_buf.h"
#include "core/exif_makernote.h"
#include "core/exif_record.h"
#include "core/pixlore.h"
#include "support/blob.h"
#include "support/edit_fixtures.h"
#include "support/show_support.h"

using namespace pixlore;

// Row index and camera_id have to agree, because the checks below and the ids expected of the
// other functions use an id as a row number. A row moved or inserted without renumbering fails
// here. The loop also ties fields together: a null signature goes with length 0 and the reverse,
// and a row counts as an IFD exactly when its offset_base is not 0.
TEST(CameraTable, RowsAndKeyRows) {
    for (int i = 0; i < CAMERA_TABLE_ROWS; i++) {
        SCOPED_TRACE(i);
        const CAMERA_DEF& r = camera_table[i];
        EXPECT_EQ(r.camera_id, i);
        EXPECT_EQ(r.signature == nullptr, r.signature_length == 0);
        EXPECT_LE(r.offset_base, 3);
        EXPECT_LE(r.byte_order, 2);
        EXPECT_EQ(r.makernote_is_ifd, r.offset_base == 0 ? 0 : 1);
    }
    // CAMERA_TABLE_ROWS leaves out the end mark, so the array holds one element more than the
    // constant and this index is still inside it.
    EXPECT_EQ(camera_table[CAMERA_TABLE_ROWS].camera_id, -1);
    EXPECT_STREQ(camera_table[CAMERA_TABLE_ROWS].make, "End of Table Mark");
    // Trailing blanks are part of the texts.
    EXPECT_STREQ(camera_table[10].make, "PENTAX Corporation ");
    EXPECT_STREQ(camera_table[17].model, "E-10        ");
    EXPECT_STREQ(camera_table[18].make, "OLYMPUS CORPORATION    ");
    EXPECT_STREQ(camera_table[20].make, "OLYMPUS IMAGING CORP.  ");
    EXPECT_STREQ(camera_table[27].make, "CASIO COMPUTER CO.,LTD ");
    EXPECT_STREQ(camera_table[31].make, "KONICA MINOLTA ");
    EXPECT_STREQ(camera_table[34].model, "NIKON D1 ");
    EXPECT_STREQ(camera_table[43].make, "RICOH      ");
    EXPECT_STREQ(camera_table[44].make, "SONY           ");
    EXPECT_STREQ(camera_table[45].make, "SONY ");
    EXPECT_STREQ(camera_table[47].model, "Not YeT Determined");
    // Signatures and layouts of the rows the code relies on.
    EXPECT_EQ(camera_table[9].signature_length, 12);
    // The length is passed explicitly because the signature contains NUL bytes, where a string
    // comparison would stop: 8 letters, 0x0c and three NULs make 12.
    EXPECT_EQ(memcmp(camera_table[9].signature, "FUJIFILM\x0c\0\0\0", 12), 0);
    EXPECT_EQ(camera_table[9].offset_base, MN_BASE_START);
    EXPECT_EQ(camera_table[9].byte_order, MN_ORDER_LITTLE);
    EXPECT_EQ(memcmp(camera_table[13].signature, "AOC\0MM", 6), 0);
    EXPECT_EQ(camera_table[13].byte_order, MN_ORDER_BIG);
    EXPECT_EQ(memcmp(camera_table[41].signature, "Nikon\0\x02\x10\0\0", 10), 0);
    EXPECT_EQ(camera_table[40].offset_base, MN_BASE_HEADER);
    EXPECT_EQ(memcmp(camera_table[43].signature, "Ricoh\xaa\0\0", 8), 0);
    // Both sides are pointers, so this compares addresses: rows 44 and 46 share one signature, not
    // two equal copies.
    EXPECT_EQ(camera_table[46].signature, camera_table[44].signature);
    EXPECT_EQ(camera_table[30].makernote_is_ifd, 0);
}

// Make and Model follow different rules. A Make is tried exactly first and then without trailing
// blanks, while a Model has to match in full, blanks included. So "NIKON D1 " gives row 34, but
// "NIKON D1" falls through to 38, the row that also takes "NIKON D70". Among rows that match
// equally, the earlier one wins, which makes table order part of the behaviour. 0 is the answer
// when nothing matches.
TEST(CameraTable, CameraFromMakeAndModel) {
    struct Case {
        const char* make;
        const char* model;
        int32_t id;
    } cases[] = {
        {"Canon", "Canon 40D", 1},  // row 1 (any model) stands first
        {"Canon", "Canon EOS 300D DIGITAL", 1},
        {"OLYMPUS OPTICAL CO.,LTD", "E-10        ", 17},
        {"OLYMPUS OPTICAL CO.,LTD", "E-10", 22},
        {"OLYMPUS OPTICAL CO.,LTD", "C920Z", 22},  // models compare whole
        {"OLYMPUS OPTICAL CO.,LTD", "C920Z,D450Z", 15},
        {"OLYMPUS IMAGING CORP.  ", "E-510", 20},  // row 21 is never reached
        {"PENTAX Corporation ", "PENTAX Optio", 10},
        {"PENTAX Corporation", "PENTAX Optio", 11},
        // Without an exact match, trailing blanks are left out on both sides.
        {"OLYMPUS CORPORATION", "C8080WZ", 18},
        {"OLYMPUS IMAGING CORP.", "E-510", 19},  // the exact row before the padded one
        {"RICOH", "Caplio RR1", 43},
        {"CASIO COMPUTER CO.,LTD", "EX-Z3", 27},
        {"KONICA MINOLTA   ", "DiMAGE A2", 31},
        {"NIKON CORPORATION", "NIKON D1", 38},  // models still compare whole
        {"NIKON", "E5000", 33},
        {"NIKON", "E950", 37},
        {"NIKON CORPORATION", "NIKON D1 ", 34},
        {"NIKON CORPORATION", "NIKON D70", 38},
        {"Minolta Co., Ltd.", "DiMAGE 7Hi", 29},
        {"Minolta Co., Ltd.", "DiMAGE G500", 30},
        {"SONY", "DSC-W7", 46},
        {"Kodak", "DC210", 0},
        {nullptr, "DiMAGE 5", 28},  // Model before Make: model-only match
        {nullptr, "E-10", 0},
        {"", "", 0},
    };
    for (const Case& k : cases) {
        // Building a std::string from a null pointer is undefined, so a null Make is replaced for
        // the trace. The Model is appended as it is, so a new case needs a non-null one.
        SCOPED_TRACE(std::string(k.make ? k.make : "(null)") + "/" + k.model);
        EXPECT_EQ(camera_id_from_make(k.make, k.model), k.id);
    }
}

TEST(IfdLinkTable, RowsAreUniqueAndEndRowLast) {
    std::set<std::tuple<uint32_t, int32_t, int32_t>> keys;
    for (int i = 0; i < IFD_LINK_ROWS; i++) {
        const IFD_LINK& r = ifd_link_table[i];
        // The generic group is kept for the end row, so a counted row can't be mistaken for the
        // end of the table.
        EXPECT_NE(r.group, GROUP_GENERIC_IFD) << i;
        // insert() reports false for a triple already in the set. Two rows with the same parent,
        // index and camera could not be told apart by a lookup on those three values.
        EXPECT_TRUE(keys.insert(std::make_tuple(r.parent, r.index, r.camera)).second) << i;
    }
    const IFD_LINK& end = ifd_link_table[IFD_LINK_ROWS];
    EXPECT_EQ(end.parent, 0u);
    EXPECT_EQ(end.index, 99);
    EXPECT_EQ(end.group, GROUP_GENERIC_IFD);
}

TEST(IfdLinkTable, GroupOfDirectory) {
    struct Case {
        uint32_t parent;
        // For SubIFDs (0x014A) the low 16 bits are the element's index and the high 16 bits the
        // element count: 0x30002 is element 2 of 3 and gives group 25. Groups don't simply count
        // up with the index, as element 8 of 9 gives 38.
        uint32_t sequence;
        // A row for camera 0 serves cameras without a row of their own: tag 0x0011 gives 34 for
        // camera 38 but 43 for camera 41. Where there is no such row, as for 0x2010 with camera
        // 19, the result is 63.
        int32_t camera;
        int32_t group;
    } cases[] = {
        {PARENT_TIFF, 0, 0, 0},
        {PARENT_TIFF, 1, 5, 3},
        {PARENT_TIFF, 4, 0, 63},
        {PARENT_IMAGES, 1, 0, 20},
        {PARENT_EMBEDDED, 0, 0, 1},
        {0x8769, 0, 40, 2},
        {0x014A, 0x30000, 0, 23},  // SubIFDs element 0 of 3
        {0x014A, 0x30002, 0, 25},
        {0x014A, 0x90008, 0, 38},
        {0x014A, 9, 0, 63},
        {0x927C, 0, 1, 11},
        {0x927C, 0, 40, 18},
        {0x927C, 0, 37, 9},
        {0x927C, 0, 0, 63},   // a generic camera's maker note
        {0x927C, 1, 1, 63},   // the maker note's next IFD
        {0x0011, 0, 38, 34},  // the camera-0 row
        {0x0011, 0, 41, 43},  // the camera row wins
        {0x2010, 0, 20, 44},
        {0x5000, 0, 21, 61},
        {0x2010, 0, 19, 63},
        {0x2001, 0, 43, 36},
    };
    for (const Case& k : cases) {
        // Parent and sequence are printed in hex to match the case list; std::dec is needed before
        // the camera because std::hex stays in force on the stream.
        SCOPED_TRACE(testing::Message() << std::hex << k.parent << " " << k.sequence << " " << std::dec << k.camera);
        EXPECT_EQ(ifd_link_group(k.parent, k.sequence, k.camera), k.group);
    }
}

// The reverse lookup goes from group to parent tag. Several rows may lead to the same group, and
// the first one decides. 0xFFFF comes back both for group 0, which hangs from the TIFF header and
// not from a tag, and for a group without a row, so the value alone doesn't separate the two.
TEST(IfdLinkTable, ParentTagOfGroup) {
    EXPECT_EQ(ifd_link_parent_tag(0), 0xFFFF);
    EXPECT_EQ(ifd_link_parent_tag(2), 0x8769);
    EXPECT_EQ(ifd_link_parent_tag(11), 0x927C);
    EXPECT_EQ(ifd_link_parent_tag(17), 0x927C);  // the first row with group 17
    EXPECT_EQ(ifd_link_parent_tag(43), 0x0011);
    EXPECT_EQ(ifd_link_parent_tag(36), 0x2001);
    EXPECT_EQ(ifd_link_parent_tag(30), 0xFFFF);  // no directory has group 30
}

// The camera goes in as found from the Make and comes out changed where the note's bytes fit
// another row better. A wrong prefix is no error: the call still returns 0, keeps the camera and
// only warns. In the third Canon case the bytes 00 05 read little-endian would be 1280 entries,
// far more than 62 bytes can hold, yet the result is the same as for 5.
TEST(MakerNoteCheck, RefinesTheCameraBySignature) {
    struct Case {
        const char* what;
        int32_t camera;
        blob::Bytes note;
        int32_t refined;
        // The warning prints eight bytes. A short note is filled up with zeros, and the Fujifilm
        // value looks right because the wrong byte, 0x0D for 0x0C, is the ninth.
        const char* err;
    } cases[] = {
        {"Canon with 5 entries", 1, blob::le16(5), 0, ""},
        {"Canon with 6 entries", 1, blob::le16(6), 1, ""},
        {"Canon with 5 entries in the other order", 1, blob::be16(5) + blob::zeros(60), 0, ""},
        {"Pentax AOC MM under the Make without the blank", 11, blob::hex("414F43004D4D 0000"), 13, ""},
        {"Olympus MM note under the II row", 20, blob::hex("4F4C594D505553004D4D0300"), 21, ""},
        {"Pentax AOC MM", 10, blob::hex("414F43004D4D 0000"), 13, ""},
        {"Pentax AOC II", 10, blob::hex("414F43004949 0000"), 12, ""},
        {"Nikon type 3", 38, blob::hex("4E696B6F6E0002000000"), 40, ""},
        {"Nikon type 3 with 0x10", 34, blob::hex("4E696B6F6E0002100000"), 41, ""},
        {"Nikon without signature", 37, blob::hex("0100 0100"), 37, ""},
        {"Fujifilm prefix wrong", 9, blob::hex("46554A4946494C4D0D000000"), 9,
         "Warning: FUJIFILM Maker Note prefix is incorrect (0x46554a4946494c4d)\n"},
        {"Panasonic prefix short", 42, blob::hex("50616E61"), 42,
         "Warning: Panasonic Maker Note prefix is incorrect (0x50616e6100000000)\n"},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        // Four bytes in front put the note at offset 4, so code that read from the start of the
        // buffer would fail.
        std::vector<uint8_t> w = blob::zeros(4) + k.note;
        BUF_CURSOR c;
        buf_init(&c, nullptr, w.data(), (int64_t)w.size(), 0);
        c.big_endian = 0;
        // The check writes its answer through the pointer, so it gets a copy and the case stays
        // const.
        int32_t camera = k.camera;
        testing::internal::CaptureStderr();
        EXPECT_EQ(makernote_check(&c, 4, (uint32_t)k.note.size(), nullptr, 0, &camera), 0);
        EXPECT_EQ(testing::internal::GetCapturedStderr(), k.err);
        EXPECT_EQ(camera, k.refined);
    }
}

TEST(MakerNoteCheck, AMakerNoteThatCannotBeReachedLeavesTheCamera) {
    std::vector<uint8_t> w(16, 0);
    std::vector<uint8_t> alt(64, 0);
    BUF_CURSOR c;
    buf_init(&c, nullptr, w.data(), (int64_t)w.size(), 0);
    int32_t camera = 1;
    // Offset 1000 lies outside the 16-byte buffer. The second buffer passed along doesn't turn
    // this into a success, and the camera must stay untouched on failure.
    EXPECT_EQ(makernote_check(&c, 1000, 16, alt.data(), (uint32_t)alt.size(), &camera), EXIF_ERR_SEEK);
    EXPECT_EQ(camera, 1);
}

TEST(MakerNoteWalkStart, OffsetBases) {
    static FILE_RECORD record;
    // One record serves all the calls below, so each check of mn_big_endian sees what the latest
    // call stored: 0 after base 2, then 1 after base 3.
    exif_record_reset(&record);
    // Base 1: after the signature, offsets from the file's TIFF header, the row's byte order.
    std::vector<uint8_t> w = blob::zeros(40) + blob::hex("414F43004D4D") + blob::zeros(20) + blob::text("MM") + blob::zeros(30);
    BUF_CURSOR c;
    buf_init(&c, nullptr, w.data(), (int64_t)w.size(), 0);
    // Each of the three successful calls starts with the opposite byte order to the one expected,
    // so the check proves that the call set it.
    c.big_endian = 0;
    uint32_t ifd = 0;
    int32_t shift = -1;
    // The note starts at 40 and runs 58 bytes to the end of the 98-byte buffer. Row 13's signature
    // takes 6 bytes, so the IFD is at 40 + 6 = 46, counted from an unmoved base.
    EXPECT_EQ(makernote_walk_start(&c, 40, 58, 13, &record, nullptr, 0, &ifd, &shift), 0);
    EXPECT_EQ(shift, 0);
    EXPECT_EQ(ifd, 46u);
    EXPECT_EQ(c.big_endian, 1);
    EXPECT_EQ(c.tiff_base, 0);
    // Base 2: the TIFF base moves to the maker note; little-endian.
    buf_init(&c, nullptr, w.data(), (int64_t)w.size(), 0);
    c.big_endian = 1;
    // The IFD offset is now relative to the new base: 12 signature bytes after 10, which is byte
    // 22 of the buffer. The bytes there are zeros and not the signature, and the call still
    // succeeds.
    EXPECT_EQ(makernote_walk_start(&c, 10, 88, 9, &record, nullptr, 0, &ifd, &shift), 0);
    EXPECT_EQ(ifd, 12u);
    EXPECT_EQ(c.tiff_base, 10);
    EXPECT_EQ(c.big_endian, 0);
    EXPECT_EQ(record.mn_big_endian, 0);
    // Base 3: the TIFF base moves to the embedded header after the signature.
    buf_init(&c, nullptr, w.data(), (int64_t)w.size(), 0);
    c.big_endian = 0;
    // The 10 signature bytes after 56 lead to 66, where the "MM" stands. The IFD is expected at 8,
    // just behind a TIFF header, although the bytes following "MM" are zero.
    EXPECT_EQ(makernote_walk_start(&c, 56, 42, 40, &record, nullptr, 0, &ifd, &shift), 0);
    EXPECT_EQ(ifd, 8u);
    EXPECT_EQ(c.tiff_base, 66);
    EXPECT_EQ(c.big_endian, 1);
    EXPECT_EQ(record.mn_big_endian, 1);
    // An IFD past the 32-bit range cannot be reached.
    EXPECT_NE(makernote_walk_start(&c, 0xFFFFFFFCu, 58, 13, &record, nullptr, 0, &ifd, &shift), 0);
}

// Notes that editors moved or mislabelled, read through pixshow: a Canon
// note whose offsets all stand 62 bytes before its values is read with the
// shift and one warning, and a rewrite keeps it so; a Pentax note whose
// "AOC\0MM" contradicts its little-endian entries gives its 92 fields.
TEST(MakerNoteFixtures, MovedAndMislabelledNotesReadRight) {
    if (!show_support::have_pixshow() || !show_support::have_program("pixamend")) GTEST_SKIP() << "programs not built";
    blob::TempDir dir;
    // The fixture is written to a temporary directory because pixamend changes the file under its
    // own name.
    dir.write("canon-moved-62.jpg", fixtures::edit_fixture("canon-moved-62.jpg"));
    dir.write("pentax-mislabelled.jpg", fixtures::edit_fixture("pentax-mislabelled.jpg"));
    const std::string moved =
        "Warning: File canon-moved-62.jpg: maker note moved by 62 bytes without its offsets; read with them moved as "
        "well\n";
    show_support::RUN canon = show_support::run_pixshow(dir.path(), {"canon-moved-62.jpg"});
    EXPECT_EQ(canon.status, 0);
    // Comparing the whole of stderr also proves that the warning appears once and alone.
    EXPECT_EQ(canon.err, moved);
    for (const char *line : {"  Quality                       : Fine\n", "  Image Type                    : Canon EOS 40D\n",
                             "  Firmware Version              : Firmware Version 1.1.1\n",
                             "  Owner Name                    : Fixture Owner\n"})
        EXPECT_NE(canon.out.find(line), std::string::npos) << line;
    show_support::RUN edit = show_support::run_program("pixamend", dir.path(), {"-b", "-a", "artist=X", "canon-moved-62.jpg"});
    EXPECT_EQ(edit.status, 0) << edit.err;
    show_support::RUN again = show_support::run_pixshow(dir.path(), {"canon-moved-62.jpg"});
    EXPECT_EQ(again.err, moved);
    const std::string artist = "  Artist                        : X\n";
    // This must stop the test on failure, since erase() below throws when given npos.
    ASSERT_NE(again.out.find(artist), std::string::npos);
    // With the added Artist line taken out, the listing must equal the first one byte for byte, so
    // the edit disturbed no other field.
    EXPECT_EQ(again.out.erase(again.out.find(artist), artist.size()), canon.out);

    show_support::RUN pentax = show_support::run_pixshow(dir.path(), {"pentax-mislabelled.jpg"});
    EXPECT_EQ(pentax.status, 0);
    EXPECT_EQ(pentax.err, "");
    const size_t at = pentax.out.find("Maker Note (Pentax)\n");
    ASSERT_NE(at, std::string::npos);
    // The cut ends before the newline of the last field. The heading's newline makes up for that
    // one, so the count of newlines equals the number of fields.
    const std::string note = pentax.out.substr(at, pentax.out.find("\n\n", at) - at);
    EXPECT_EQ(std::count(note.begin(), note.end(), '\n'), 92);
    EXPECT_NE(note.find("  Quality                       : Best\n"), std::string::npos);
    EXPECT_NE(note.find("  ISO                           : 400\n"), std::string::npos);
}
