// Pseudo fields and field values by nickname: the table, the value of every
// pseudo field, the lookup order over catalogue, IPTC, XMP and pseudo
// fields, and the values of a sample file.
#include "core/exif_pseudo.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

#include "blocks/iptc.h"
#include "blocks/xmp.h"
#include "core/exif_catalogue.h"
#include "core/exif_read.h"
#include "core/exif_record.h"
#include "core/exif_template.h"
#include "core/pixlore.h"
#include "support/blob.h"
#include "support/fresh_file.h"

using namespace pixlore;

namespace {

TEST(PseudoTable, RowsAndKeyRows) {
    // The table ends with a row whose nickname is null and whose slot is -2; the loop below stops
    // before it.
    EXPECT_EQ(pseudo_fields[PSEUDO_END_ROW].nickname, nullptr);
    EXPECT_EQ(pseudo_fields[PSEUDO_END_ROW].slot, -2);
    int groups = 0;
    for (int row = 0; row < PSEUDO_END_ROW; row++) {
        const PSEUDO_FIELD &f = pseudo_fields[row];
        SCOPED_TRACE(row);
        // Fatal on purpose, since the nickname is passed to the lookup further down and must not
        // be null there.
        ASSERT_NE(f.nickname, nullptr);
        ASSERT_NE(f.description, nullptr);
        EXPECT_GE(f.category, 0);
        EXPECT_LT(f.category, PSEUDO_CATEGORY_COUNT);
        // The group flag and the group category have to agree on each row, because the flag is
        // also what gets added up in the count below.
        EXPECT_EQ(f.group, f.category == PSEUDO_GROUP_FIELDS ? 1 : 0);
        groups += f.group;
        EXPECT_EQ(pseudo_find_nickname(f.nickname), row);  // nicknames are unique
    }
    EXPECT_EQ(groups, 6);
    EXPECT_STREQ(pseudo_fields[0].nickname, "uNkNoWn");
    EXPECT_STREQ(pseudo_fields[0].description, "UnKnOwN NiCkNaMe");
    EXPECT_STREQ(pseudo_fields[6].nickname, "exif-common");
    EXPECT_STREQ(pseudo_fields[PSEUDO_FILE_NAME_FULL].nickname, "file-name-full");
    EXPECT_EQ(pseudo_fields[PSEUDO_FILE_NAME_FULL].slot, 0);
    EXPECT_STREQ(pseudo_fields[PSEUDO_FILE_NAME_EXI].description, "EXIF Save file name");
    EXPECT_EQ(pseudo_fields[PSEUDO_FILE_SIZE].text, 0);
    // Rows addressed by a bare number, like 6, 18 and 24 here, fail as soon as a row is inserted
    // ahead of them, which guards the order of the table.
    EXPECT_STREQ(pseudo_fields[18].description, "File date created (Windows only)");
    EXPECT_STREQ(pseudo_fields[24].description, "Date Taken - Hour    (2 digits 24hr)");
    EXPECT_STREQ(pseudo_fields[PSEUDO_SEC].nickname, "sec");
    EXPECT_EQ(pseudo_fields[PSEUDO_SEC].text, 0);
    EXPECT_STREQ(pseudo_category_names[4], "Date Taken Subfields");
}

TEST(PseudoTable, NicknameMatching) {
    // Nicknames match without regard to letter case, and a trailing * matches any ending. The
    // first matching row is returned, or -1.
    EXPECT_EQ(pseudo_find_nickname("FILE-BASE"), PSEUDO_FILE_BASE);
    EXPECT_EQ(pseudo_find_nickname("file-name-t*"), PSEUDO_FILE_NAME_THUMB);
    // Searching from the row after the last hit gives the next match, which is how a caller can
    // walk through all the rows a pattern covers.
    EXPECT_EQ(pseudo_find_nickname_from("file-name*", PSEUDO_FILE_NAME + 1), PSEUDO_FILE_NAME_THUMB);
    EXPECT_EQ(pseudo_find_nickname("exif"), PSEUDO_EXIF);
    EXPECT_EQ(pseudo_find_nickname("exif*"), -1);  // patterns skip the group rows
    EXPECT_EQ(pseudo_find_nickname("*"), PSEUDO_UNKNOWN);
    EXPECT_EQ(pseudo_find_nickname(""), -1);
    // Without a * the whole nickname has to match, so a mere beginning such as "file" finds
    // nothing.
    EXPECT_EQ(pseudo_find_nickname("file"), -1);
}

class Pseudo : public fixtures::FreshFile {
  protected:
    void SetUp() override { start("/Photos", "IMG_0001.JPG"); }
    std::string value(const char *nickname, int expected_result = 0) {
        const char *v = nullptr;
        EXPECT_EQ(field_value_by_nickname(nickname, &v), expected_result) << nickname;
        return v ? v : "<none>";
    }
    // The count of 20 covers the 19 characters of an EXIF date and its NUL.
    void date_taken(const char *text) { field("date-taken", text, 20); }
};

TEST_F(Pseudo, NameParts) {
    struct Case {
        const char *nickname;
        const char *expected;
    } cases[] = {
        {"file-dir", "/Photos"},
        {"file-name-full", "/Photos/IMG_0001.JPG"},
        {"file-name", "IMG_0001.JPG"},
        {"file-ext", "JPG"},
        {"file-base", "IMG_0001"},
        {"FILE-BASE", "IMG_0001"},
        {"file-name-thumb", "IMG_0001-th.jpg"},
        {"file-name-audio", "IMG_0001.wav"},
        {"file-name-backup", "IMG_0001-be.JPG"},
        {"file-name-exi", "IMG_0001.exi"},
        {"file-size", "0"},
        {"file-date-mod", "YYYY:MM:DD HH:MM:SS"},
        {"file-date-created", "YYYY:MM:DD HH:MM:SS"},
    };
    // The thumbnail name gets its own lower-case jpg, while the backup name keeps the file's JPG.
    // The size and dates come from a record no file was read into, hence 0 and the placeholder
    // text.
    for (const Case &c : cases) EXPECT_EQ(value(c.nickname), c.expected) << c.nickname;

    // With an empty directory the full name has no leading slash, and without an extension the
    // base is the whole name.
    ASSERT_EQ(exif_record_set_names(rec, "", "README"), 0);
    // Larger than 32 bits can hold (4294967295), so a narrower type anywhere on the way to the
    // text would show up here.
    rec->file_size = 5000000000ull;
    EXPECT_EQ(value("file-dir"), "");
    EXPECT_EQ(value("file-name-full"), "README");
    EXPECT_EQ(value("file-ext"), "");
    EXPECT_EQ(value("file-base"), "README");
    EXPECT_EQ(value("file-name-backup"), "README-be");
    EXPECT_EQ(value("file-size"), "5000000000");
}

TEST_F(Pseudo, DateParts) {
    const char *nicknames[] = {"yyyy", "yy", "mm", "mmm", "dd", "hr", "min", "sec"};
    const char *expected[] = {"2009", "09", "07", "Jul", "04", "18", "05", "09"};
    date_taken("2009:07:04 18:05:09");
    for (int i = 0; i < 8; i++) EXPECT_EQ(value(nicknames[i]), expected[i]) << nicknames[i];
    // Split once per file: a later change of the field is not seen.
    strcpy(rec->fields[0].value, "2010:01:01 00:00:00");
    EXPECT_EQ(value("yyyy"), "2009");

    // The reset also discards the date parts already split. Without it the 2009:07 values would
    // still be returned for the new date.
    exif_record_reset(rec);
    date_taken("2009:13:04 18:05:09");
    // Month 13 has no name, so the three-letter form falls back to "xxx" instead of reading past
    // the month names.
    EXPECT_EQ(value("mmm"), "xxx");

    exif_record_reset(rec);
    // Without a date-taken field the date parts are empty strings and the lookup still succeeds
    // with 0, unlike an absent catalogue field, which gives 46.
    for (int i = 0; i < 8; i++) EXPECT_EQ(value(nicknames[i]), "") << nicknames[i];
}

TEST_F(Pseudo, ValueRowsAndCodes) {
    const char *v = nullptr;
    // Rows that carry no value of their own give 48, and so do the end row and indexes outside the
    // table such as -1.
    for (int row : {(int)PSEUDO_UNKNOWN, (int)PSEUDO_ALL, (int)PSEUDO_EXIF_COMMON, (int)PSEUDO_END_ROW, -1, 99})
        EXPECT_EQ(pseudo_field_value(row, &v), 48) << row;
    for (int row = PSEUDO_FILE_DIR; row <= PSEUDO_SEC; row++) EXPECT_EQ(pseudo_field_value(row, &v), 0) << row;
    // The returned text is ignored here; value checks the code. 62 is given for a group of fields,
    // 48 for a name no table knows and 46 for a known field the file lacks.
    value("exif", 62);
    value("all", 62);
    value("IPTC", 62);
    value("no-such-field", 48);
    value("date-digi", 46);  // a catalogue field the file lacks: no other table is asked
    value("ip-city", 46);
    value("IP-CITY", 48);    // IPTC nicknames keep their case
    value("xph-city", 46);
    date_taken("2009:07:04 18:05:09");
    EXPECT_EQ(value("DATE-TAKEN"), "2009:07:04 18:05:09");
}

// A maker note's 0x9003 borrows the date-taken row (Sony keeps a binary block
// there); the EXIF record is the value, the date parts and the template's
// text, whether the maker note came before or after it.
TEST_F(Pseudo, OwnRecordBeforeBorrowed) {
    // Pushes a record with tag 0x9003 under a maker note's group, using the catalogue row found
    // for that group. The ASSERT works inside the lambda because it returns nothing.
    auto borrowed = [&](uint16_t group, const char *value) {
        ASSERT_EQ(push_field(rec, group, 1, 0, 0x9003, catalogue_find_tag(group, 0x9003, false), "Date/Time Taken",
                             value, 0, DT_UNDEFINED, 200, nullptr),
                  0);
    };
    for (bool own_first : {true, false}) {
        SCOPED_TRACE(own_first);
        // Starts a new file on each pass, so the records and split date of the other order do not
        // carry over.
        start("/Photos", "IMG_0001.JPG");
        if (own_first) date_taken("2003:12:18 13:51:33");
        borrowed(GROUP_SONY, "1999:01:01 01:01:01");
        if (!own_first) date_taken("2003:12:18 13:51:33");
        EXPECT_EQ(value("date-taken"), "2003:12:18 13:51:33");
        EXPECT_EQ(value("yyyy"), "2003");
        char out[64];
        // The 19 is the length of the template text and has to change with it. Colons from the
        // field's value become dashes while the space stays, so 13:51:33 appears as 13-51-33.
        ASSERT_EQ(render_name_template("{yyyy}-{date-taken}", 19, out, sizeof out), 0);
        EXPECT_STREQ(out, "2003-2003-12-18 13-51-33");
    }
    // Only borrowed records: the first one is the value.
    start("/Photos", "IMG_0001.JPG");
    borrowed(GROUP_SONY, "01dc7346");
    borrowed(GROUP_GENERIC, "02ff");
    EXPECT_EQ(value("date-taken"), "01dc7346");
}

TEST_F(Pseudo, GeneratedNamesThatNameThemselves) {
    // The template refers to the name being built. That inner reference gives an empty string,
    // which ends the recursion and leaves "x" and the base.
    exif_settings->thumb_template = "{file-name-thumb}x{file-base}";
    // Template and length are separate settings, so each change of the text has to be followed by
    // a new length.
    exif_settings->thumb_template_len = (int)strlen(exif_settings->thumb_template);
    EXPECT_EQ(value("file-name-thumb"), "xIMG_0001");
    // Through another generated name.
    exif_settings->thumb_template = "{file-name-audio}-t";
    exif_settings->thumb_template_len = (int)strlen(exif_settings->thumb_template);
    exif_settings->audio_template = "{file-name-thumb}{file-base}.wav";
    exif_settings->audio_template_len = (int)strlen(exif_settings->audio_template);
    // The thumbnail name asks for the audio name, which asks for the thumbnail name again and gets
    // nothing: "IMG_0001.wav" plus "-t". Asked from the audio side, the inner thumbnail name is
    // just "-t".
    EXPECT_EQ(value("file-name-thumb"), "IMG_0001.wav-t");
    EXPECT_EQ(value("file-name-audio"), "-tIMG_0001.wav");
    // A generated name cannot leave the file's directory.
    exif_settings->meta_template = "{file-dir}/{file-base}.exi";
    exif_settings->meta_template_len = (int)strlen(exif_settings->meta_template);
    // The slash inside the value /Photos becomes a dash, while the slash written in the template
    // stays, so the result is a relative path.
    EXPECT_EQ(value("file-name-exi"), "-Photos/IMG_0001.exi");
}

// A JPEG with EXIF, IPTC and XMP blocks, read from memory.
TEST_F(Pseudo, FieldsOfEveryTable) {
    using namespace blob;
    iptc_startup();
    xmp_startup();
    Tiff t(MM);
    // The first directory points through tag 0x8769 to the second one, index 1, which holds the
    // date taken.
    t.ifd({ascii(0x010F, "Canon"), ascii(0x013B, "Jane \"JD\" Doe"), sub(0x8769, 1)});
    t.ifd({ascii(0x9003, "2011:02:05 10:20:30")});
    // Data set 2:25, the keyword, appears twice and 2:90 is the city. The city differs from the
    // one in the XMP packet below, so the checks show which table answered.
    Bytes iptc = iim(2, 0, be16(2)) + iim(2, 25, text("sea")) + iim(2, 25, text("sand")) + iim(2, 90, text("Nice"));
    std::string packet =
        "<x:xmpmeta xmlns:x='adobe:ns:meta/'><rdf:RDF xmlns:rdf='http://www.w3.org/1999/02/22-rdf-syntax-ns#'>"
        "<rdf:Description rdf:about='' xmlns:dc='http://purl.org/dc/elements/1.1/' "
        "xmlns:photoshop='http://ns.adobe.com/photoshop/1.0/'>"
        "<photoshop:City>Paris</photoshop:City>"
        "<dc:subject><rdf:Bag><rdf:li>one</rdf:li><rdf:li>two</rdf:li></rdf:Bag></dc:subject>"
        "</rdf:Description></rdf:RDF></x:xmpmeta>";
    Bytes file = jpeg({app1_exif(t.build()), app1_xmp(packet), app13_photoshop(ps_resource(0x0404, iptc))});
    FILE_RECORD *r;
    IPTC_LIST *il;
    XMP_RECORD *xr;
    // The bytes come from memory, so /Photos need not exist. The lookups below take no record
    // argument: they answer for the file read last, which replaces the one SetUp started.
    ASSERT_EQ(exif_read_file("/Photos", "IMG_0002.JPG", file.data(), (int64_t)file.size(), &r, &il, &xr, 1), 0);
    EXPECT_EQ(value("make"), "Canon");
    EXPECT_EQ(value("artist"), "Jane \"JD\" Doe");
    EXPECT_EQ(value("date-taken"), "2011:02:05 10:20:30");
    EXPECT_EQ(value("mmm"), "Feb");
    EXPECT_EQ(value("ip-city"), "Nice");
    // Repeated IPTC values are joined with "; " but XMP list items with ";" alone. An index in
    // brackets picks a single XMP item and counts from 1.
    EXPECT_EQ(value("ip-keyword"), "sea; sand");
    EXPECT_EQ(value("xph-city"), "Paris");
    EXPECT_EQ(value("xdc-subject"), "one;two");
    EXPECT_EQ(value("xdc-subject[2]"), "two");
    value("xdc-title", 46);
    EXPECT_EQ(value("file-name-full"), "/Photos/IMG_0002.JPG");
    xmp_free_record(&xmp_record);
}

// A camera file read in place: its own name, size and date parts.
TEST_F(Pseudo, SampleFile) {
    std::string dir = std::string(PIXLORE_CORPUS_DIR) + "/cameras";
    struct stat st;
    if (stat((dir + "/Canon.jpg").c_str(), &st) != 0) GTEST_SKIP() << "no sample files";
    iptc_startup();
    xmp_startup();
    char cwd[4096];
    ASSERT_NE(getcwd(cwd, sizeof cwd), nullptr);
    // The file is given by its bare name, so the working directory has to be the one that holds
    // it.
    ASSERT_EQ(chdir(dir.c_str()), 0);
    FILE_RECORD *r;
    IPTC_LIST *il;
    XMP_RECORD *xr;
    int rc = exif_read_file(dir.c_str(), "Canon.jpg", nullptr, 0, &r, &il, &xr, 1);
    // Goes back before the read's result is checked; otherwise a failed read would leave later
    // tests in the samples' directory.
    ASSERT_EQ(chdir(cwd), 0);
    ASSERT_EQ(rc, 0);
    EXPECT_EQ(value("file-name"), "Canon.jpg");
    EXPECT_EQ(value("file-name-full"), dir + "/Canon.jpg");
    EXPECT_EQ(value("file-dir"), dir);
    EXPECT_EQ(value("file-size"), std::to_string(st.st_size));
    EXPECT_EQ(value("file-name-thumb"), "Canon-th.jpg");
    EXPECT_EQ(value("file-name-backup"), "Canon-be.jpg");
    EXPECT_EQ(value("make"), "Canon");
    std::string taken = value("date-taken");
    // Fatal, because substr throws when its start lies beyond the end of a shorter string. In
    // YYYY:MM:DD HH:MM:SS the month starts at position 5 and the seconds at 17.
    ASSERT_EQ(taken.size(), 19u);
    EXPECT_EQ(value("yyyy"), taken.substr(0, 4));
    EXPECT_EQ(value("yy"), taken.substr(2, 2));
    EXPECT_EQ(value("mm"), taken.substr(5, 2));
    EXPECT_EQ(value("sec"), taken.substr(17, 2));
    EXPECT_EQ(value("file-date-mod").size(), 19u);
    // A file read from disk has a real modification time in place of the placeholder that
    // NameParts sees.
    EXPECT_NE(value("file-date-mod"), "YYYY:MM:DD HH:MM:SS");
}

}  // namespace
