// Field value encoding: the rules of the catalogue and of single tags, the
// encoder of each data type, and the user rows for "tag-XXXX".
#include "core/exif_encode.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "core/exif_catalogue.h"
#include "core/exif_record.h"
#include "core/pixlore.h"

using namespace pixlore;

namespace {

// Upper-case hexadecimal without separators, the form in which expected bytes must be written.
// With n = 0 it gives an empty string, which matches cases that store nothing.
std::string hex(const uint8_t *p, uint32_t n) {
    std::string s;
    char b[3];
    for (uint32_t i = 0; i < n; i++) {
        snprintf(b, sizeof b, "%02X", p[i]);
        s += b;
    }
    return s;
}

// The row of a nickname, IFD pointers included (the lookup skips those).
uint16_t row_of(const char *nickname) {
    // The comparison is case-sensitive and the first match wins. A name that is not found is
    // reported as a failure but does not stop the test, which goes on with row 0.
    for (int32_t row = 0; row < EXIF_END_ROW; row++)
        if (strcmp(exif_catalogue[row].nickname, nickname) == 0) return (uint16_t)row;
    ADD_FAILURE() << "no row " << nickname;
    return 0;
}

// One value and its expected encoding. result is 0 on success and otherwise the error number;
// bytes and count matter on success alone. count is in units of the data type, so "14:27:07" for
// gps-time has a count of 3 but 24 bytes.
struct Case {
    const char *nickname;
    const char *value;
    int result;
    const char *bytes;  // hex of the output when result is 0
    uint32_t count;
};

// Encodes each case and compares result, count and bytes. The defaults are big-endian output and
// mode 0, the form in which users type values; the raw form is asked for through the last
// argument.
void run(const Case *cases, size_t n, uint8_t big_endian = 1, uint8_t mode = 0) {
    for (size_t i = 0; i < n; i++) {
        const Case &c = cases[i];
        SCOPED_TRACE(std::string(c.nickname) + " = '" + c.value + "'");
        uint8_t out[EXIF_ENCODE_BUFFER];
        // An arbitrary start value that no case expects, so a successful call that forgets to set
        // the count is noticed.
        uint32_t count = 12345;
        EXPECT_EQ(exif_encode_field(row_of(c.nickname), big_endian, ANY_CAMERA, c.value, out, &count, mode),
                  c.result);
        if (c.result == 0) {
            EXPECT_EQ(count, c.count);
            DATA_TYPE type = exif_catalogue[row_of(c.nickname)].data_type;
            // The number of bytes is the count times the size of the type. SHORT or LONG is
            // measured as LONG because the encoder writes four bytes for it: main-width "70000"
            // has count 1 and gives 00011170.
            EXPECT_EQ(hex(out, count * data_type_size(type == DT_SHORT_OR_LONG ? (DATA_TYPE)DT_ULONG : type)), c.bytes);
        }
    }
}

// Saves the settings before each test and puts them back afterwards, so a switch such as
// unicode_comment does not reach the next test.
class Encode : public testing::Test {
  protected:
    SETTINGS saved;
    void SetUp() override {
        saved = *exif_settings;
        // Values may name fields of the current file in braces. An empty record keeps them from
        // being filled in from what an earlier test left there.
        exif_record_reset(&exif_file_record);
    }
    void TearDown() override { *exif_settings = saved; }
};

TEST_F(Encode, ApexAndExposure) {
    // Exposure times keep a typed fraction, and decimals are scaled by 1000000. shutter and
    // aperture are typed as seconds and f-number but stored as APEX values: 2 seconds gives -log2
    // 2 = -1, stored as -1000000/1000000. The aperture scale is 10000 and further digits are cut,
    // not rounded: f/2.8 gives 2.97085, stored as 29708 (740C). Zero, negative and infinite inputs
    // have no such value and are refused.
    const Case cases[] = {
        {"exp-time", "1/250", 0, "00000001000000FA", 1},   // a fraction is stored as given
        {"exp-time", "4/300", 0, "000000040000012C", 1},
        {"exp-time", "1/2.5", 0, "00061A80000F4240", 1},   // 1 over a decimal: 400000/1000000
        {"exp-time", "0.5", 0, "0007A120000F4240", 1},     // 500000/1000000
        {"exp-time", "2", 0, "001E8480000F4240", 1},
        {"exp-time", "0.0000015", 0, "00000001000F4240", 1},  // digits past six decimals dropped
        {"exp-time", "-1", 20, "", 0},
        {"exp-time", "x", 20, "", 0},
        {"exp-time", "1/0", 20, "", 0},                    // infinite
        {"exp-time", "1/-4", 20, "", 0},
        {"exp-time", "5000", 20, "", 0},                   // 5000000000 does not fit 32 bits
        {"shutter", "1/250", 0, "00798C58000F4240", 1},    // log2 250 = 7.965784
        {"shutter", "2", 0, "FFF0BDC0000F4240", 1},        // -1000000
        {"shutter", "1/1", 0, "00000000000F4240", 1},
        {"shutter", "0", 20, "", 0},
        {"shutter", "1/0", 20, "", 0},
        {"shutter", "-2", 20, "", 0},
        {"aperture", "2.8", 0, "0000740C00002710", 1},     // 2 log2 2.8 = 2.97085
        {"aperture", "4", 0, "00009C4000002710", 1},       // exactly 4
        {"max-aper", "1", 0, "0000000000002710", 1},
        {"aperture", "0.5", 25, "", 0},                    // negative APEX value
        {"aperture", "0", 20, "", 0},                      // f/0
        {"aperture", "-2", 20, "", 0},
        {"aperture", "f2", 20, "", 0},
    };
    run(cases, sizeof cases / sizeof cases[0]);
}

TEST_F(Encode, VersionsCommentsAndTexts) {
    // Fixed-length fields report 22 or 26 when the value is too short and 23 or 27 when it is too
    // long. A comment is an 8-byte character code followed by the text without terminator, so
    // "Hello" counts 8 + 5 = 13, whereas artist "Jane" counts 4 + 1 = 5. The xp- fields are UTF-16
    // with the low byte first, even though these cases run with big-endian output.
    const Case cases[] = {
        {"exif-ver", "0221", 0, "30323231", 4},
        {"exif-ver", "0229", 0, "30323239", 4},
        {"exif-ver", "0210", 0, "30323130", 4},
        {"exif-ver", "0200", 0, "30323030", 4},           // any version the reader shows
        {"exif-ver", "022", 22, "", 0},
        {"exif-ver", "02211", 23, "", 0},
        {"flashpix-ver", "0100", 0, "30313030", 4},
        {"flashpix-ver", "30313030", 0, "30313030", 4},   // other lengths: hexadecimal
        {"flashpix-ver", "010", 57, "", 0},
        {"iop-ver", "0100", 0, "30313030", 4},
        {"comment", "Hello", 0, "415343494900000048656C6C6F", 13},
        {"comment-old", "Hello", 0, "415343494900000048656C6C6F", 13},
        {"xp-title", "Hi", 0, "48006900", 4},
        {"xp-dip-tags", "", 0, "", 0},
        {"iop-index", "R98", 0, "52393800", 4},
        {"iop-index", "R9", 26, "", 0},
        {"iop-index", "R980", 27, "", 0},
        {"artist", "Jane", 0, "4A616E6500", 5},           // the terminator is counted
        {"artist", "", 0, "00", 1},
        {"date-taken", "2009:07:04 18:05:09", 0, "323030393A30373A30342031383A30353A303900", 20},
        {"date-mod", "2009:07:04", 0, "323030393A30373A30342030303A30303A303000", 20},  // a date alone: midnight
        {"date-taken", "18:05", 51, "", 0},
        {"date-taken", "yesterday", 18, "", 0},
    };
    run(cases, sizeof cases / sizeof cases[0]);

    // The same comment is now stored as UTF-16 behind the code for Unicode: 8 + 5 * 2 = 18 bytes.
    // The units again have the low byte first, whatever the byte order of the file.
    exif_settings->unicode_comment = 1;
    const Case unicode[] = {
        {"comment", "Hello", 0, "554E49434F44450048006500" "6C006C006F00", 18},
    };
    run(unicode, 1);
}

// A value is stored whole or refused: a text of 2000 characters fits with
// its terminator; what does not fit the output (a longer comment, a list
// past the window) is "Text string too long" or "Field value too long".
TEST_F(Encode, LongValuesWholeOrRefused) {
    uint8_t out[EXIF_ENCODE_BUFFER];
    uint32_t count;
    // 2000 characters and the terminator make a count of 2001, and the raw form has to give the
    // same.
    const std::string text(2000, 'a');
    ASSERT_EQ(exif_encode_field(row_of("artist"), 1, ANY_CAMERA, text.c_str(), out, &count, 0), 0);
    EXPECT_EQ(count, 2001u);
    EXPECT_EQ(std::string((char *)out, 2000), text);
    EXPECT_EQ(out[2000], 0);
    ASSERT_EQ(exif_encode_field(row_of("artist"), 1, ANY_CAMERA, text.c_str(), out, &count, EXIF_ENCODE_RAW), 0);
    EXPECT_EQ(count, 2001u);
    // The longest text that still fits, for each way of storing it. A plain comment of 1993
    // characters takes 8 + 1993 = 2001 bytes, as much as the text above with its terminator; 1000
    // units of xp-title take 2000.
    const struct {
        const char *nickname;
        size_t fits;  // longest text that is stored whole
        bool unicode;
    } limits[] = {
        {"comment", 1993, false},  // 8-byte code and the text, no terminator
        {"comment", 995, true},    // UTF-16 units
        {"xp-title", 1000, false},
    };
    for (const auto &l : limits) {
        SCOPED_TRACE(l.nickname);
        // Set for each row, so the Unicode choice of one row does not carry over to the next.
        exif_settings->unicode_comment = l.unicode;
        // Both sides of the limit are tested: the stated length is stored, and one character more
        // is refused with 27 instead of being cut.
        EXPECT_EQ(exif_encode_field(row_of(l.nickname), 1, ANY_CAMERA, std::string(l.fits, 'b').c_str(), out,
                                    &count, 0), 0);
        EXPECT_EQ(exif_encode_field(row_of(l.nickname), 1, ANY_CAMERA, std::string(l.fits + 1, 'b').c_str(),
                                    out, &count, 0), 27);
    }
    // Numbers past the 2000-byte window: 500 LONG values fit, 501 do not.
    std::string list;
    // 500 values of four bytes fill the 2000 bytes exactly. The last one, 499 or 1F3, therefore
    // starts at offset 1996.
    for (int i = 0; i < 500; i++) list += std::to_string(i) + " ";
    ASSERT_EQ(exif_encode_field(row_of("tile-offsets"), 1, ANY_CAMERA, list.c_str(), out, &count, 0), 0);
    EXPECT_EQ(count, 500u);
    EXPECT_EQ(hex(out + 1996, 4), "000001F3");
    // The list already ends in a blank, so this adds a separate value, the 501st, and the total
    // would be 2004 bytes. Numbers are refused with 17, where texts give 27.
    list += "500";
    EXPECT_EQ(exif_encode_field(row_of("tile-offsets"), 1, ANY_CAMERA, list.c_str(), out, &count, 0), 17);
    // 4002 hexadecimal digits are 2001 bytes, one past the window, so raw bytes keep the same
    // bound as numbers.
    EXPECT_EQ(exif_encode_field(row_of("cfa-rpt-pattern"), 1, ANY_CAMERA, std::string(4002, 'a').c_str(), out,
                                &count, EXIF_ENCODE_RAW), 17);
}

TEST_F(Encode, Gps) {
    // A position is three rationals. Whole parts are stored over 1 and decimals over 10000: 38.5
    // becomes 385000/10000. Decimals are allowed in the last part given, so "51 28.642" ends at
    // the minutes and gets 0/1 for seconds, while a seconds part after decimal minutes is one too
    // many (23). Whole minutes without seconds are too few (22), and decimal degrees followed by
    // more have an error of their own (37).
    const Case cases[] = {
        {"gps-ver", "2.0.0.0", 0, "02000000", 4},
        {"gps-ver", "2.2.0.0", 0, "02020000", 4},
        {"gps-ver", "2.0.0", 25, "", 0},
        {"gps-ver", "2.0.0.256", 25, "", 0},
        {"gps-ver", "2.0.0.0.0", 25, "", 0},
        {"gps-time", "14:27:07", 0, "0000000E00000001" "0000001B00000001" "0000000700000001", 3},
        {"gps-time", "14:27:07.5", 0, "0000000E00000001" "0000001B00000001" "000124F800002710", 3},
        {"gps-time", "14:27", 22, "", 0},
        {"gps-time", "14 27 7", 0, "0000000E00000001" "0000001B00000001" "0000000700000001", 3},
        {"gps-latitude", "51 28 38.5", 0, "00000033" "00000001" "0000001C" "00000001" "0005DFE8" "00002710", 3},
        {"gps-longitude", "51 28.642", 0, "00000033" "00000001" "00045ED4" "00002710" "00000000" "00000001", 3},
        {"gps-dest-lat", "51,28,38", 0, "00000033" "00000001" "0000001C" "00000001" "00000026" "00000001", 3},
        {"gps-dest-long", "51 28 38.0", 0, "00000033" "00000001" "0000001C" "00000001" "00000026" "00000001", 3},
        {"gps-latitude", "51.5 28 0", 37, "", 0},
        {"gps-latitude", "51 28.5 10", 23, "", 0},
        {"gps-latitude", "51 28", 22, "", 0},
        {"gps-latitude", "", 22, "", 0},
        {"gps-latitude", "51 x 0", 20, "", 0},
        {"gps-latitude", "51 28 y", 20, "", 0},
        {"gps-latitude", "-51 28 0", 20, "", 0},
        {"gps-latitude", "51 -28 0", 20, "", 0},
        {"gps-latitude", "51 28 -1", 20, "", 0},
        {"gps-latitude", "4294967296 0 0", 20, "", 0},
        {"gps-latitude", "51 28 38 5", 23, "", 0},
        {"gps-lat-ref", "N", 0, "4E00", 2},
        {"gps-lat-ref", "north", 0, "4E00", 2},
        {"gps-lat-ref", "up", 25, "", 0},
        {"gps-altitude", "12.7", 0, "0001F01800002710", 1},  // 127000/10000, from the digits
    };
    run(cases, sizeof cases / sizeof cases[0]);
}

TEST_F(Encode, NumbersRationalsAndHex) {
    // A whole number becomes n/1 and a decimal is scaled by 10000, so 12.7 is 127000/10000 and
    // 429496.7295 is the largest decimal whose numerator fits 32 bits. Signed rationals reach down
    // to -214748.3648, which is -2147483648/10000. LONG accepts -1 and 4294967295 and stores both
    // as FFFFFFFF, whereas the SHORT iso-speed refuses -1 and 70000.
    const Case cases[] = {
        {"dng-prof-hue-sat-dims", "1 2 3", 0, "000000010000000200000003", 3},
        {"dng-prof-hue-sat-dims", "1 2", 22, "", 0},
        {"dng-prof-hue-sat-dims", "1 2 3 4", 23, "", 0},
        {"dng-prof-hue-sat-dims", "1 x 3", 20, "", 0},
        {"dng-prof-hue-sat-dims", "1, 2, 3kg", 0, "000000010000000200000003", 3},  // what follows digits is ignored
        {"dng-prof-hue-sat-dims", "-1 4294967295 +7", 0, "FFFFFFFFFFFFFFFF00000007", 3},
        {"dng-prof-hue-sat-dims", "1 4294967296 3", 20, "", 0},
        {"iso-speed", "400", 0, "0190", 1},
        {"iso-speed", "70000", 20, "", 0},
        {"iso-speed", "-1", 20, "", 0},
        {"timzone-offset", "-5 32767", 0, "FFFB7FFF", 2},
        {"timzone-offset", "x 1", 20, "", 0},
        {"timzone-offset", "40000 1", 20, "", 0},
        {"timzone-offset", "-32769 1", 20, "", 0},
        {"main-width", "70000", 0, "00011170", 1},         // SHORT or LONG: four bytes
        {"x-res", "12.7", 0, "0001F01800002710", 1},
        {"x-res", "72", 0, "0000004800000001", 1},
        {"x-res", "0.00005", 0, "0000000000002710", 1},    // beyond four decimals
        {"x-res", "1.5e2", 0, "0016E36000002710", 1},      // 1500000/10000
        {"x-res", "429496.7295", 0, "FFFFFFFF00002710", 1},
        {"x-res", "429496.7296", 20, "", 0},               // numerator past 2^32
        {"x-res", "4294967296", 20, "", 0},
        {"x-res", "-1", 20, "", 0},
        {"x-res", "-0", 0, "0000000000000001", 1},
        {"x-res", "abc", 20, "", 0},
        {"dng-color-matrix-1", "-1.5 2 -214748.3648", 0, "FFFFC5680000271000000002000000018000000000002710", 3},
        {"dng-color-matrix-1", "-214748.3649", 20, "", 0},
        {"cfa-rpt-pattern", "0A0b", 0, "0A0B", 2},
        {"cfa-rpt-pattern", "", 0, "", 0},
        {"cfa-rpt-pattern", "0A0", 57, "", 0},
        {"cfa-rpt-pattern", "0G", 59, "", 0},
    };
    run(cases, sizeof cases / sizeof cases[0]);
    // Byte order applies to each number by itself: -5 and 2 become FBFF 0200 in their original
    // order, and a rational swaps numerator and denominator separately.
    const Case little[] = {
        {"timzone-offset", "-5 2", 0, "FBFF0200", 2},
        {"x-res", "72", 0, "4800000001000000", 1},
    };
    run(little, 2, 0);
}

// What the reader shows for a value its list does not name (the number) is
// taken back as that number, within the field's type.
TEST_F(Encode, NumbersOfUnnamedListValues) {
    // The number has to fit the type: file-src is one byte, so 255 is stored and 256 refused;
    // exp-prog has two, so 65536 is refused. The whole text must be the number, and "9x" fails
    // here although plain number fields ignore what follows the digits. Failures give 25, the same
    // error as an unknown name.
    const Case cases[] = {
        {"file-src", "0", 0, "00", 1},
        {"file-src", "dsc", 0, "03", 1},
        {"file-src", "255", 0, "FF", 1},
        {"file-src", "256", 25, "", 0},
        {"file-src", "-1", 25, "", 0},
        {"scene-type", "0", 0, "00", 1},
        {"exp-prog", "9", 0, "0009", 1},
        {"exp-prog", "65536", 25, "", 0},
        {"exp-prog", "9x", 25, "", 0},
        {"exp-prog", "", 25, "", 0},
        {"gps-alt-ref", "2", 0, "02", 1},
    };
    run(cases, sizeof cases / sizeof cases[0]);
}

// The raw form (pixshow /u) is the stored value, by data type alone: value
// names, versions, APEX and GPS rules and templates do not apply.
TEST_F(Encode, RawForms) {
    // Nothing is normalised: fractions are neither reduced nor given a common sign (-5/-3 stays as
    // typed), and 0/0 is kept. A date alone stays 10 characters plus terminator, where mode 0
    // would add midnight. Fixed counts do not apply either, so two rationals are enough for
    // gps-latitude. Byte fields take pairs of hexadecimal digits, so "10" is the byte 10 and a
    // single "3" is refused with 57.
    const Case cases[] = {
        {"artist", "{make} \\n \"x\"", 0, "7B6D616B657D205C6E20227822" "00", 14},  // literal
        {"date-taken", "2002:07:13 15:58:28", 0, "323030323A30373A31332031353A35383A323800", 20},
        {"date-taken", "    :  :     :  :  ", 0, "202020203A20203A20202020203A20203A202000", 20},
        {"date-taken", "2002:07:13", 0, "323030323A30373A313300", 11},  // its count as stored
        {"gps-lat-ref", "N", 0, "4E00", 2},
        {"gps-lat-ref", "North", 0, "4E6F72746800", 6},           // a name is only a text
        {"iso-speed", "100", 0, "0064", 1},
        {"orient", "1", 0, "0001", 1},
        {"orient", "upper-left", 20, "", 0},
        {"timzone-offset", "-5 2", 0, "FFFB0002", 2},
        {"file-src", "03", 0, "03", 1},
        {"file-src", "10", 0, "10", 1},                       // hexadecimal, not ten
        {"file-src", "3", 57, "", 0},
        {"exif-ver", "30323230", 0, "30323230", 4},
        {"exif-ver", "0220", 0, "0220", 2},                   // two bytes of hexadecimal
        {"gps-ver", "02020000", 0, "02020000", 4},
        {"gps-ver", "2.2.0.0", 57, "", 0},
        {"comment", "4153434949000000486921", 0, "4153434949000000486921", 11},
        {"xp-title", "48006900", 0, "48006900", 4},
        {"x-res", "300/1", 0, "0000012C00000001", 1},
        {"x-res", "72", 0, "0000004800000001", 1},
        {"focal-len", "0/0", 0, "0000000000000000", 1},       // an unset rational stays unset
        {"exp-time", "4/300", 0, "000000040000012C", 1},
        {"f-number", "1074135040/1677721600", 0, "4006000064000000", 1},
        {"aperture", "29/10", 0, "0000001D0000000A", 1},      // the APEX value itself
        {"shutter", "1275068416/134217728", 0, "4C00000008000000", 1},
        {"shutter", "1/2", 0, "0000000100000002", 1},         // APEX 0.5, not 1/2 s
        {"exp-bias", "-1090519041/1677721600", 0, "BEFFFFFF64000000", 1},
        {"dng-color-matrix-1", "-5/-3 4/5", 0, "FFFFFFFBFFFFFFFD0000000400000005", 2},
        {"exp-bias", "2147483648/1", 20, "", 0},              // beyond a signed numerator
        {"gps-latitude", "54/1 5938/100 0/1", 0, "00000036000000010000173200000064" "0000000000000001", 3},
        {"gps-latitude", "54/1 5938/100", 0, "0000003600000001" "0000173200000064", 2},
        {"gps-date", "2008:05:08 09:54:28", 0, "323030383A30353A30382030393A35343A323800", 20},
        {"gps-time", "14/1 58/1 24/1", 0, "0000000E00000001" "0000003A00000001" "0000001800000001", 3},
    };
    run(cases, sizeof cases / sizeof cases[0], 1, EXIF_ENCODE_RAW);
    // The raw form follows the byte order as well: -1/3 gives FFFFFFFF and then 03000000.
    const Case little[] = {
        {"exp-bias", "-1/3", 0, "FFFFFFFF03000000", 1},
        {"iso-speed", "100", 0, "6400", 1},
    };
    run(little, 2, 0, EXIF_ENCODE_RAW);
}

TEST_F(Encode, ValueLists) {
    // Every count-1 row with a value list takes the keyword of its first row.
    for (int32_t row = 0; row < EXIF_END_ROW; row++) {
        const FIELD_DEF &def = exif_catalogue[row];
        // Passes over rows that cannot be edited, have no value list or are IFD pointers, and
        // lists whose first row has no keyword. The list is tested for null before its first row
        // is read.
        if (!def.editable || !def.value_list || def.ifd_pointer || !def.value_list[0].keyword) continue;
        SCOPED_TRACE(def.nickname);
        uint8_t out[EXIF_ENCODE_BUFFER];
        uint32_t count;
        EXIF_ERROR r = exif_encode_field((uint16_t)row, 1, ANY_CAMERA, def.value_list[0].keyword, out, &count, 0);
        // Text rows with a value list are refused with 16, so they have no bytes to compare.
        if (def.data_type == DT_STRING) {
            EXPECT_EQ(r, 16);
            continue;
        }
        ASSERT_EQ(r, 0);
        EXPECT_EQ(count, 1u);
        // Read as 32 bits without sign, a negative list value keeps its two's complement form, and
        // the masks below cut it to the width of the field.
        uint32_t v = (uint32_t)def.value_list[0].value;
        char expected[9];
        // Builds the expected hexadecimal text at the width of the type, two, four or eight
        // digits. A value of 9 is "0009" for a SHORT, and half the text length then tells how many
        // bytes to compare.
        switch (def.data_type) {
        case DT_UBYTE:
        case DT_UNDEFINED:
        case DT_SBYTE: snprintf(expected, sizeof expected, "%02X", v & 0xFF); break;
        case DT_USHORT:
        case DT_SSHORT: snprintf(expected, sizeof expected, "%04X", v & 0xFFFF); break;
        default: snprintf(expected, sizeof expected, "%08X", v);
        }
        EXPECT_EQ(hex(out, (uint32_t)strlen(expected) / 2), expected);
        // A word that is neither in the list nor a number must be refused, so a misspelt name is
        // not stored as something else.
        EXPECT_EQ(exif_encode_field((uint16_t)row, 1, ANY_CAMERA, "no-such-value-name", out, &count, 0), 25);
    }
}

TEST_F(Encode, RowRules) {
    uint8_t out[EXIF_ENCODE_BUFFER];
    uint32_t count;
    // Pointer rows are refused because their offsets are not for a user to set. The two errors
    // differ: 21 for exif-offset, 16 for sub-ifd.
    EXPECT_EQ(exif_encode_field(row_of("exif-offset"), 1, ANY_CAMERA, "1", out, &count, 0), 21);
    EXPECT_EQ(exif_encode_field(row_of("sub-ifd"), 1, ANY_CAMERA, "1", out, &count, 0), 16);
    EXPECT_EQ(exif_encode_field(row_of("dng-prof-hue-sat-dat1"), 1, ANY_CAMERA, "1", out, &count, 0), 16);  // FLOAT
    // A value made of a nickname: checked per file, not while the list is read.
    count = 7;
    // In mode 1 a value with a nickname in braces is accepted with count 0, so success alone does
    // not mean that out holds anything. The count was set to 7 beforehand to show that the call
    // writes it.
    EXPECT_EQ(exif_encode_field(row_of("artist"), 1, ANY_CAMERA, "{date-digi}", out, &count, 1), 0);
    EXPECT_EQ(count, 0u);
    // The same value in mode 0 has to be resolved now. SetUp emptied the file record, so date-digi
    // has no value and the call fails with 72.
    EXPECT_EQ(exif_encode_field(row_of("artist"), 1, ANY_CAMERA, "{date-digi}", out, &count, 0), 72);
    // Escapes are resolved in every value.
    ASSERT_EQ(exif_encode_field(row_of("artist"), 1, ANY_CAMERA, "a\\tb", out, &count, 0), 0);
    // The length 4 is given explicitly so that the expected string includes the terminator, which
    // the count covers.
    EXPECT_EQ(std::string((char *)out, count), std::string("a\tb", 4));
    // A nickname of the file is filled in.
    ASSERT_EQ(exif_record_set_names(&exif_file_record, "/photos", "IMG_0001.JPG"), 0);
    // Works because the names were put into the record just before. file-base is the name without
    // its extension, so the text has 13 characters, 14 with the terminator.
    ASSERT_EQ(exif_encode_field(row_of("artist"), 1, ANY_CAMERA, "from {file-base}", out, &count, 0), 0);
    EXPECT_EQ(std::string((char *)out, count), std::string("from IMG_0001", 14));
}

// Rows added here go into the global catalogue and are not removed. The test expects to get the
// first user row, so it depends on no earlier code in the same process having added one.
TEST(UndefinedFields, UserRows) {
    int32_t row = -1;
    // The G is not a hexadecimal digit. The refused name must not use up a row, which the next
    // call shows by getting the first one.
    EXPECT_EQ(add_undefined_field("tag-87G9", &row), 59);
    ASSERT_EQ(add_undefined_field("tag-8769", &row), 0);
    EXPECT_EQ(row, EXIF_FIRST_USER_ROW);
    EXPECT_EQ(exif_catalogue[row].tag, 0x8769u);
    EXPECT_STREQ(exif_catalogue[row].nickname, "tag-8769");
    EXPECT_STREQ(exif_catalogue[row].long_name, "Undefined field tag-8769");
    EXPECT_EQ(exif_catalogue[row].slot, SLOT_OFF);
    // User rows are found by the ordinary nickname lookup, which ignores case.
    EXPECT_EQ(catalogue_find_nickname("TAG-8769"), row);
    // Too few digits are refused like a wrong one, and again no row is used: the loop below
    // continues right after the first.
    EXPECT_EQ(add_undefined_field("tag-1", &row), 59);
    // Starts at 1 because one row is already taken, and fills all the others. The three
    // hexadecimal digits of i follow the fixed 'a', so i = 1 gives "tag-a001" and tag 0xA001.
    for (int i = 1; i < EXIF_USER_ROW_COUNT; i++) {
        char name[16];
        snprintf(name, sizeof name, "tag-a%03x", i);
        ASSERT_EQ(add_undefined_field(name, &row), 0);
        EXPECT_EQ(row, EXIF_FIRST_USER_ROW + i);
        EXPECT_EQ(exif_catalogue[row].tag, 0xA000u + i);
    }
    // The name is well formed, so the error 71 comes from the table being full and not from the
    // text.
    EXPECT_EQ(add_undefined_field("tag-ffff", &row), 71);
}

}  // namespace
