// Value formatting: raw, default and value-list forms, the EXIF, GPS and
// maker-note tag forms, and the bounds every copy keeps.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "core/exif_buf.h"
#include "core/exif_catalogue.h"
#include "core/exif_format.h"
#include "core/pixlore.h"
#include "support/blob.h"
#include "support/fixtures.h"

using namespace pixlore;
using blob::Bytes;
using blob::hex;
using fixtures::SettingsGuard;

namespace {

// Runs byte windows through the formatting functions and compares the resulting text. Most cases
// are table rows: run hands each one to fmt, which wraps the bytes in a cursor, picks the function
// from the Form value and returns the text. Tests that need a value list or a file behind the
// cursor call the formatter directly. The settings and the block readers are global, so a test
// that changes them must not let the change reach the next one.
enum Form { RAW, DEFAULT, EXIF, GPS, NIKON1, NIKON2, NIKON3, PANASONIC, CASIO, OLYMPUS, EPSON, FUJI };

// Formats bytes (the whole window) with the given form.
std::string fmt(Form form, uint32_t tag, uint16_t type, uint32_t count, const Bytes& bytes, bool big_endian = false) {
    // The window ends exactly at the last byte given, while count may claim more. That is how the
    // rows for values running past the window are built.
    std::vector<uint8_t> window(bytes);
    BUF_CURSOR c;
    buf_init(&c, nullptr, window.data(), (int64_t)window.size(), 0);
    c.big_endian = big_endian ? 1 : 0;
    char out[FORMAT_TEXT_SIZE];
    // After this fill the buffer holds no terminator, so a form that writes nothing or forgets to
    // end its text cannot pass for one that gave an empty string.
    memset(out, 'x', sizeof out);
    switch (form) {
    // The raw and default forms take no tag, which is why their table rows carry 0 there.
    case RAW: format_raw_value(&c, type, count, out); break;
    case DEFAULT: format_default_value(&c, type, count, out); break;
    case EXIF: format_exif_value(&c, tag, type, count, 0, out); break;
    case GPS: format_gps_value(&c, tag, type, count, 0, out); break;
    case NIKON1: format_nikon1_value(&c, tag, type, count, 0, out); break;
    case NIKON2: format_nikon2_value(&c, tag, type, count, 0, out); break;
    case NIKON3: format_nikon3_value(&c, tag, type, count, 0, out); break;
    case PANASONIC: format_panasonic_value(&c, tag, type, count, 0, 0, out); break;
    case CASIO: format_casio_value(&c, tag, type, count, 0, out); break;
    case OLYMPUS: format_olympus_value(&c, tag, type, count, 0, out); break;
    case EPSON: format_epson_value(&c, tag, type, count, 0, out); break;
    case FUJI: format_fuji_value(&c, tag, type, count, 0, out); break;
    }
    // Checked on every call, so each table row also tests the size bound.
    EXPECT_LT(strlen(out), (size_t)FORMAT_TEXT_SIZE);
    return out;
}

// Eight bytes, numerator first, in the little-endian order that fmt assumes unless told otherwise.
// Negative parts are passed as their unsigned bit pattern: -3 becomes FD FF FF FF and reads back
// as -3 through DT_SRATIONAL.
Bytes rat(uint32_t num, uint32_t den) { return blob::le32(num) + blob::le32(den); }

// count is what the tag claims and is independent of the size of bytes; several rows make the two
// disagree on purpose.
struct Case {
    const char* what;
    Form form;
    uint32_t tag;
    uint16_t type;
    uint32_t count;
    Bytes bytes;
    const char* expected;
};

// Uses non-fatal checks, so one bad row does not hide the others, and what names the row in the
// failure message.
void run(const std::vector<Case>& cases) {
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        EXPECT_EQ(fmt(k.form, k.tag, k.type, k.count, k.bytes), k.expected);
    }
}

}  // namespace

// Raw keeps a rational as stored, so 5/0 stays "5/0", while the default form divides to two
// decimals and gives 0.00 for a zero denominator. Unsigned longs print as signed: 00 00 00 80 is
// 2^31 and reads -2147483648. In the default form undefined bytes appear as text only if they are
// printable: 30 32 32 30 gives "0220", but 01 AB 00 falls back to hex.
TEST(FormatRawDefault, Table) {
    run({
        {"rational 5/0 default", DEFAULT, 0, DT_URATIONAL, 1, rat(5, 0), "0.00"},
        {"rational 5/0 raw", RAW, 0, DT_URATIONAL, 1, rat(5, 0), "5/0"},
        {"two rationals default", DEFAULT, 0, DT_URATIONAL, 2, rat(1, 3) + rat(7, 2), "0.33 3.50"},
        {"srational default", DEFAULT, 0, DT_SRATIONAL, 1, rat((uint32_t)-3, 4), "-0.75"},
        {"srational raw", RAW, 0, DT_SRATIONAL, 1, rat((uint32_t)-3, 4), "-3/4"},
        {"shorts raw", RAW, 0, DT_USHORT, 3, hex("0100 0200 0300"), "1 2 3"},
        {"shorts default", DEFAULT, 0, DT_USHORT, 3, hex("0100 0200 0300"), "1 2 3"},
        {"long above 2^31", RAW, 0, DT_ULONG, 1, hex("00000080"), "-2147483648"},
        {"sshort", RAW, 0, DT_SSHORT, 2, hex("FFFF 0500"), "-1 5"},
        {"slong", RAW, 0, DT_SLONG, 1, hex("FEFFFFFF"), "-2"},
        {"undefined hex", RAW, 0, DT_UNDEFINED, 3, hex("01AB00"), "01ab00"},
        {"undefined default not printable", DEFAULT, 0, DT_UNDEFINED, 3, hex("01AB00"), "01ab00"},
        {"bytes printable", DEFAULT, 0, DT_UBYTE, 4, blob::text("0220"), "0220"},
        {"float raw", RAW, 0, DT_FLOAT, 1, hex("0000803F"), "1"},
        {"floats default", DEFAULT, 0, DT_FLOAT, 3, hex("0000C0BF CDCCCC3D 0000807F"), "-1.5 0.1 inf"},
        {"double default", DEFAULT, 0, DT_DOUBLE, 1, hex("000000000000F03F"), "1"},
        {"doubles raw", RAW, 0, DT_DOUBLE, 3, hex("9A9999999999B93F 0000000000000000 000000A0F6AA2541"),
         "0.1 0 710011.3125"},
        {"double in an EXIF tag", EXIF, 0x85D8, DT_DOUBLE, 2, hex("182D4454FB210940 000000000000E0BF"),
         "3.14159265358979 -0.5"},
        {"ascii raw", RAW, 0, DT_STRING, 6, blob::textz("Canon"), "Canon"},
        {"unknown type", RAW, 0, 13, 1, hex("00000000"), "Unrecognised data type: 13"},
        // Only the bytes inside the window are shown.
        {"bytes past the window", RAW, 0, DT_UNDEFINED, 1000, hex("0102"), "0102"},
        {"text past the window", DEFAULT, 0, DT_UNDEFINED, 1000, blob::text("abc"), "abc"},
        {"ascii past the window", RAW, 0, DT_STRING, 0xFFFFFFFF, blob::text("abc"), "abc"},
    });
}

TEST(FormatRawDefault, FloatingValuesInBigEndianAndLongLists) {
    EXPECT_EQ(fmt(RAW, 0, DT_DOUBLE, 2, hex("3FF0000000000000 C000000000000000"), true), "1 -2");
    EXPECT_EQ(fmt(DEFAULT, 0, DT_FLOAT, 1, hex("3F800000"), true), "1");
    // A list of doubles ends with the last whole number that fits the text.
    Bytes third = hex("555555555555D53F");  // 0.333333333333333
    Bytes bytes;
    // 200 numbers of 17 characters, each but the first with a space before it, are far more than
    // the text can hold.
    for (int i = 0; i < 200; i++) bytes = bytes + third;
    std::string s = fmt(RAW, 0, DT_DOUBLE, 200, bytes);
    std::string one = "0.333333333333333";
    // Each number takes its 17 characters and a separator, except that one separator is not
    // needed; adding 1 to the limit accounts for it. With a limit of 1999 this gives 2000 / 18 =
    // 111 numbers, or 111 * 18 - 1 = 1997 characters.
    size_t whole = (FORMAT_TEXT_MAX + 1) / (one.size() + 1);
    EXPECT_EQ(s.size(), whole * (one.size() + 1) - 1);
    // The tail must be a separator and a complete number, which rules out one cut off in the
    // middle.
    EXPECT_EQ(s.substr(s.size() - one.size() - 1), " " + one);
}

TEST(FormatRawDefault, LongListsStopAtTheTextLimitAndAtOverruns) {
    // 1000 bytes give 2000 hex digits; the text stops below 1999 characters.
    std::string h = fmt(RAW, 0, DT_UNDEFINED, 1000, Bytes(1000, 0xAB));
    // A byte is written as both of its digits or not at all, so the length is even: 999 bytes give
    // 1998, and one more would make 2000.
    EXPECT_EQ(h.size(), 1998u);
    // A huge count of shorts in a small window ends after the overrun limit,
    // the values past the window reading as the marker.
    SettingsGuard g;
    exif_settings->no_errors = 1;
    // This count needs twice 0xFFFFFFFF bytes, more than 32 bits can hold, so the formatter must
    // neither trust a 32-bit product nor loop through the whole count.
    std::string s = fmt(RAW, 0, DT_USHORT, 0xFFFFFFFF, hex("0100"));
    EXPECT_EQ(s.substr(0, 8), "1 57005 ");
    EXPECT_LE(s.size(), (size_t)FORMAT_TEXT_MAX);
    std::string r = fmt(DEFAULT, 0, DT_URATIONAL, 0x7FFFFFFF, rat(1, 2));
    // Only the start is compared: the window holds one rational, and what follows comes from reads
    // past its end.
    EXPECT_EQ(r.substr(0, 5), "0.50 ");
}

// From the eleventh value on, the numbers climb from -920810 to 2159681 in steps of 7919, so the
// pieces differ in sign and length and the limit does not fall at a regular spot.
TEST(FormatRawDefault, NumberListsReadAsPrintfWritesThem) {
    // Signed longs at the edges, then enough of them to pass the text limit:
    // the list ends with the last whole number that fits, as "%d" pieces did.
    std::vector<int32_t> values = {0, 1, -1, 9, 10, -10, 99999, INT32_MAX, INT32_MIN, -2147483647};
    while (values.size() < 400) values.push_back((int32_t)(values.size() * 7919) - 1000000);
    Bytes bytes;
    for (int32_t v : values) bytes = bytes + blob::le32((uint32_t)v);
    std::string expected;
    for (size_t i = 0; i < values.size(); i++) {
        // Room for a space, a sign, ten digits and the terminator, 13 bytes in the longest case.
        char piece[16];
        snprintf(piece, sizeof piece, i == 0 ? "%d" : " %d", values[i]);
        // Stops at the first piece that does not fit whole; a shorter number further on is not
        // tried in its place.
        if (expected.size() + strlen(piece) > (size_t)FORMAT_TEXT_MAX) break;
        expected += piece;
    }
    EXPECT_EQ(fmt(RAW, 0, DT_SLONG, (uint32_t)values.size(), bytes), expected);
    // The bytes hold 400 values, so here the count ends the list. INT32_MIN is among the ten
    // because its magnitude has no positive int32_t, which breaks a conversion that simply
    // negates.
    EXPECT_EQ(fmt(DEFAULT, 0, DT_SLONG, 10, bytes), "0 1 -1 9 10 -10 99999 2147483647 -2147483648 -2147483647");
}

TEST(FormatEnum, ValueListsAndByteLists) {
    // The first number of a row is the camera it applies to, with 0 for any camera; the second is
    // the value. The last row, with null names, ends the list.
    static const VALUE_ITEM values[] = {{0, 1, "One", "one", "o"}, {5, 2, "Two for 5", "two", "t"}, {0, 0, nullptr, nullptr, nullptr}};
    // The stored zero is part of the comparison, hence length 2: a lone 4E does not match.
    static const uint8_t north[] = {'N', 0};
    static const BYTES_ITEM bytes[] = {{0, north, 2, "North", "north", "n"}, {0, nullptr, 0, nullptr, nullptr, nullptr}};
    // The two kinds of list differ when nothing matches: a value list falls back to the number
    // itself, as 9 does, while a byte list gives "Unknown value".
    struct EnumCase {
        const char* what;
        bool numeric;
        uint16_t type;
        uint32_t count;
        int32_t camera;
        Bytes data;
        const char* expected;
    } cases[] = {
        {"short found", true, DT_USHORT, 1, 0, hex("0100"), "One"},
        {"camera row for its camera", true, DT_USHORT, 1, 5, hex("0200"), "Two for 5"},
        {"camera row not for others", true, DT_USHORT, 1, 0, hex("0200"), "2"},
        {"long", true, DT_ULONG, 1, 0, hex("01000000"), "One"},
        {"byte", true, DT_UBYTE, 1, 0, hex("01"), "One"},
        {"not in list", true, DT_USHORT, 1, 0, hex("0900"), "9"},
        {"bytes found", false, DT_STRING, 2, 0, hex("4E00"), "North"},
        {"bytes not found", false, DT_STRING, 2, 0, hex("5300"), "Unknown value"},
        {"bytes past the window", false, DT_STRING, 2, 0, hex("4E"), "Unknown value"},
        // The list kind follows the row: a byte list read with count 1 is
        // still compared as bytes.
        {"byte list, stored count 1", false, DT_STRING, 1, 0, hex("4E"), "Unknown value"},
    };
    for (const EnumCase& k : cases) {
        SCOPED_TRACE(k.what);
        std::vector<uint8_t> w(k.data);
        BUF_CURSOR c;
        buf_init(&c, nullptr, w.data(), (int64_t)w.size(), 0);
        c.big_endian = 0;
        char out[FORMAT_TEXT_SIZE];
        // Exactly one of the two lists is passed and the other is null; the formatter picks the
        // comparison from that, not from the type or count.
        format_enum_value(&c, k.numeric ? values : nullptr, k.numeric ? nullptr : bytes, k.type, k.count, k.camera, out);
        EXPECT_STREQ(out, k.expected);
    }
}

TEST(FormatEnum, RationalIsAnInternalError) {
    // The only live row has the value 0, so the text "Zero" shows that a type the lookup cannot
    // read is reported and then treated as 0. It also shows that a row of zeros with a name does
    // not end the list.
    static const VALUE_ITEM values[] = {{0, 0, "Zero", "zero", "z"}, {0, 0, nullptr, nullptr, nullptr}};
    std::vector<uint8_t> w = rat(1, 2);
    BUF_CURSOR c;
    buf_init(&c, nullptr, w.data(), (int64_t)w.size(), 0);
    char out[FORMAT_TEXT_SIZE];
    testing::internal::CaptureStderr();
    format_enum_value(&c, values, nullptr, DT_URATIONAL, 1, 0, out);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "Internal Error: unexpected data type\n");
    EXPECT_STREQ(out, "Zero");
}

// Exposure times up to half a second become 1/N with N = denominator / numerator: 1300 / 10 gives
// 1/130 and 1000 / 3 gives 1/333.33. A zero on either side gives 0.0. User comments start with an
// eight-byte character code; after it, a zero between texts becomes a line break and zeros at the
// end are dropped. Image type 7 is 1 + 2 + 4 and so prints all three words, each followed by a
// space.
TEST(FormatExif, Table) {
    // Shutter and aperture values are logarithms to base 2. A shutter value t means 2^-t seconds:
    // 549/100 gives 2^5.49 = 44.9, shown as 1/45, and -585/1000 gives 2^0.585 = 1.5 seconds. An
    // aperture value a means f-number 2^(a/2), so 3 gives 2.83, shown as 2.8. Large exponents are
    // clamped to 2147483647 to fit an int. 0x80000000 over 0xFFFFFFFF is INT32_MIN / -1, which
    // overflows in integer arithmetic, so the division must be done in floating point.
    run({
        {"exposure 1/250", EXIF, 0x829A, DT_URATIONAL, 1, rat(1, 250), "1/250"},
        {"exposure 10/1300", EXIF, 0x829A, DT_URATIONAL, 1, rat(10, 1300), "1/130"},
        {"exposure 3/1000", EXIF, 0x829A, DT_URATIONAL, 1, rat(3, 1000), "1/333.33"},
        {"exposure 2/1", EXIF, 0x829A, DT_URATIONAL, 1, rat(2, 1), "2.0"},
        {"exposure 1/2", EXIF, 0x829A, DT_URATIONAL, 1, rat(1, 2), "1/2"},
        {"exposure 0/1", EXIF, 0x829A, DT_URATIONAL, 1, rat(0, 1), "0.0"},
        {"exposure 1/0", EXIF, 0x829A, DT_URATIONAL, 1, rat(1, 0), "0.0"},
        {"shutter 8/1", EXIF, 0x9201, DT_SRATIONAL, 1, rat(8, 1), "1/256"},
        {"shutter -1/1", EXIF, 0x9201, DT_SRATIONAL, 1, rat((uint32_t)-1, 1), "2"},
        // 1/N with N = 2^t rounded, as the exposure time beside it shows it,
        // not the power of two nearest.
        {"shutter 1/45 s", EXIF, 0x9201, DT_SRATIONAL, 1, rat(549, 100), "1/45"},
        {"shutter 1/6 s", EXIF, 0x9201, DT_SRATIONAL, 1, rat(2585, 1000), "1/6"},
        {"shutter 1/274 s", EXIF, 0x9201, DT_SRATIONAL, 1, rat(81, 10), "1/274"},
        {"shutter half a second", EXIF, 0x9201, DT_SRATIONAL, 1, rat(1, 1), "1/2"},
        // Longer than half a second: seconds, whole ones without decimals.
        {"shutter 0.7 s", EXIF, 0x9201, DT_SRATIONAL, 1, rat(1, 2), "0.7"},
        {"shutter 1.5 s", EXIF, 0x9201, DT_SRATIONAL, 1, rat((uint32_t)-585, 1000), "1.5"},
        {"shutter 1.96 s is 2", EXIF, 0x9201, DT_SRATIONAL, 1, rat((uint32_t)-97, 100), "2"},
        {"shutter 30 s", EXIF, 0x9201, DT_SRATIONAL, 1, rat((uint32_t)-4907, 1000), "30"},
        {"shutter 0/0", EXIF, 0x9201, DT_SRATIONAL, 1, rat(0, 0), "1"},
        {"shutter 0/1", EXIF, 0x9201, DT_SRATIONAL, 1, rat(0, 1), "1"},
        {"shutter 100/1 clamped", EXIF, 0x9201, DT_SRATIONAL, 1, rat(100, 1), "1/2147483647"},
        {"shutter -100/1 clamped", EXIF, 0x9201, DT_SRATIONAL, 1, rat((uint32_t)-100, 1), "2147483647"},
        {"shutter 2^31 denominators", EXIF, 0x9201, DT_SRATIONAL, 1, rat(0x80000000u, 0xFFFFFFFFu), "1/2147483647"},
        {"aperture 4/1", EXIF, 0x9202, DT_URATIONAL, 1, rat(4, 1), "4.0"},
        {"max aperture 3/1", EXIF, 0x9205, DT_URATIONAL, 1, rat(3, 1), "2.8"},
        {"f-number 28/10", EXIF, 0x829D, DT_URATIONAL, 1, rat(28, 10), "2.8"},
        {"f-number x/0", EXIF, 0x829D, DT_URATIONAL, 1, rat(28, 0), "0.0"},
        {"exposure bias -2/3", EXIF, 0x9204, DT_SRATIONAL, 1, rat((uint32_t)-2, 3), "-0.67"},
        {"exposure bias x/0", EXIF, 0x9204, DT_SRATIONAL, 1, rat(2, 0), "0.00"},
        {"subject distance", EXIF, 0x9206, DT_URATIONAL, 1, rat(35, 10), "3.5"},
        {"focal length", EXIF, 0x920A, DT_URATIONAL, 1, rat(63, 10), "6.30"},
        {"focal plane res signed", EXIF, 0xA20E, DT_URATIONAL, 1, rat((uint32_t)-5, 2), "-2.5"},
        {"x-res", EXIF, 0x011A, DT_URATIONAL, 1, rat(180, 1), "180"},
        {"digital zoom 0/0", EXIF, 0xA215, DT_URATIONAL, 1, rat(0, 0), "0"},
        {"image type thumbnail", EXIF, 0x00FE, DT_SLONG, 1, hex("07000000"), "Thumbnail Mutli-page Transparency-mask "},
        {"image type main", EXIF, 0x00FE, DT_SLONG, 1, hex("00000000"), "Main "},
        {"date", EXIF, 0x9003, DT_STRING, 20, blob::textz("2007:03:09 14:05:33"), "2007:03:09 14:05:33"},
        {"exif version", EXIF, 0x9000, DT_UNDEFINED, 4, blob::text("0220"), "0220"},
        {"user comment ascii type", EXIF, 0x9286, DT_STRING, 3, blob::text("abc"), "abc"},
        {"user comment lines", EXIF, 0x9286, DT_UNDEFINED, 16, blob::text("ASCII") + hex("000000") + blob::text("ab") + hex("00") + blob::text("cd") + hex("0000 0000"), "ab\ncd"},
        {"user comment unicode", EXIF, 0x9286, DT_UNDEFINED, 14, blob::text("UNICODE") + hex("00 4100 6200 6300"), "Abc"},
        {"user comment short", EXIF, 0x9286, DT_UNDEFINED, 3, blob::text("abc"), "abc"},
        {"user comment past the window", EXIF, 0x9286, DT_UNDEFINED, 5000, blob::text("ASCII") + hex("000000") + blob::text("xy"), "xy"},
        {"user comment code past the window", EXIF, 0x9286, DT_UNDEFINED, 5000, blob::text("ASC"), ""},
        {"xp title utf-16", EXIF, 0x9C9B, DT_UBYTE, 6, hex("4800 6900 0000"), "Hi"},
        {"xp title odd and past the window", EXIF, 0x9C9B, DT_UBYTE, 900, hex("4800 69"), "H"},
        {"unlisted tag", EXIF, 0x0131, DT_STRING, 4, blob::textz("GIM"), "GIM"},
    });
}

TEST(FormatExif, ExcelCompatibility) {
    SettingsGuard g;
    // With this setting times gain " sec" and the two colons of the date become slashes, while
    // those of the time stay. The short date has just the first colon, so the second may be
    // replaced only if the text reaches that far.
    exif_settings->excel_compat = 1;
    run({
        {"exposure", EXIF, 0x829A, DT_URATIONAL, 1, rat(1, 250), "1/250 sec"},
        {"shutter", EXIF, 0x9201, DT_SRATIONAL, 1, rat(8, 1), "1/256 sec"},
        {"date", EXIF, 0x0132, DT_STRING, 20, blob::textz("2007:03:09 14:05:33"), "2007/03/09 14:05:33"},
        {"short date", EXIF, 0x0132, DT_STRING, 6, blob::text("2007:0"), "2007/0"},
    });
}

TEST(FormatExif, BlocksHeldInFieldsGoToTheirReaders) {
    // Static because the lambdas below become plain function pointers and so cannot capture
    // locals. -1 means the reader was not called, which a window of 0 bytes would not tell apart.
    static int64_t iim_window = -1, ps_window = -1;
    static uint32_t xmp_offset = 0, xmp_size = 0;
    FORMAT_BLOCK_READERS readers = {
        [](MFILE*, uint32_t offset, uint32_t size) { xmp_offset = offset; xmp_size = size; return 0; },
        [](BUF_CURSOR* c) { iim_window = buf_remaining(c); return 0; },
        [](BUF_CURSOR* c) { ps_window = buf_remaining(c); return 0; },
    };
    format_set_block_readers(&readers);
    // The sub-window ends at the value's last byte (or the window's end).
    EXPECT_EQ(fmt(EXIF, 0x83BB, DT_ULONG, 2, Bytes(20, 0x1C)), "See separate IPTC fields.");
    // Two longs are 2 * 4 = 8 bytes, so the reader sees 8 of the 20 in the window.
    EXPECT_EQ(iim_window, 8);
    EXPECT_EQ(fmt(EXIF, 0x8649, DT_UBYTE, 1000, Bytes(20, 0)), "Binary data.");
    // The tag claims 1000 bytes but the window has 20, and the smaller number wins.
    EXPECT_EQ(ps_window, 20);
    // The XMP packet must lie inside the file.
    std::vector<uint8_t> file(100, 'x');
    // The XMP reader receives the file with an offset and a size instead of a cursor, so this part
    // needs a cursor backed by a file; the one fmt builds has none.
    MFILE* f = mfopen_memfile(file.data(), 100, 100);
    ASSERT_NE(f, nullptr);
    BUF_CURSOR c;
    buf_init(&c, f, file.data(), 100, 0);
    buf_skip(&c, 10);
    char out[FORMAT_TEXT_SIZE];
    // The packet starts at 10 and is 90 bytes long, so it ends exactly at byte 100, the end of the
    // file, and is still accepted.
    format_exif_value(&c, 0x02BC, DT_UBYTE, 90, 0, out);
    EXPECT_STREQ(out, "See separate XMP fields.");
    EXPECT_EQ(xmp_offset, 10u);
    EXPECT_EQ(xmp_size, 90u);
    // Cleared so that a call made by mistake in the next two cases would show.
    xmp_size = 0;
    buf_init(&c, f, file.data(), 100, 0);
    buf_skip(&c, 10);
    format_exif_value(&c, 0x02BC, DT_UBYTE, 91, 0, out);
    EXPECT_EQ(xmp_size, 0u);  // one byte past the end of the file: not read
    // 0x40000001 longs take 0x100000004 bytes. In 32 bits that wraps to 4, which would seem to fit
    // the file, so the size must be computed in a wider type.
    format_exif_value(&c, 0x02BC, DT_ULONG, 0x40000001, 0, out);
    EXPECT_EQ(xmp_size, 0u);
    mfclose(f);
    // Takes the readers out again so that later tests do not call into this one. The last check
    // shows that the text is the same with no reader set.
    format_set_block_readers(nullptr);
    EXPECT_EQ(fmt(EXIF, 0x83BB, DT_UBYTE, 4, Bytes(4, 0)), "See separate IPTC fields.");
}

// Latitude degrees are padded to two digits and longitude degrees to three. Minutes with a
// fraction end the text, as in 5 and 301/10 giving "005 30.10"; otherwise seconds follow, with
// three decimals only if they have a fraction. A version with just two of its four bytes in the
// window falls back to the default form, here hex.
TEST(FormatGps, Table) {
    run({
        {"version", GPS, 0x0000, DT_UBYTE, 4, hex("02020000"), "2.2.0.0"},
        {"latitude with fractional seconds", GPS, 0x0002, DT_URATIONAL, 3, rat(51, 1) + rat(30, 1) + rat(1234, 100), "51 30 12.340"},
        {"latitude whole", GPS, 0x0002, DT_URATIONAL, 3, rat(5, 1) + rat(3, 1) + rat(0, 1), "05 03 00"},
        {"longitude fractional minutes", GPS, 0x0004, DT_URATIONAL, 3, rat(5, 1) + rat(301, 10) + rat(0, 1), "005 30.10"},
        {"longitude fractional seconds", GPS, 0x0016, DT_URATIONAL, 3, rat(5, 1) + rat(3, 1) + rat(15, 10), "005 03 1.500"},
        {"latitude fractional minutes", GPS, 0x0014, DT_URATIONAL, 3, rat(5, 1) + rat(35, 10) + rat(0, 1), "05 3.500"},
        {"time stamp", GPS, 0x0007, DT_URATIONAL, 3, rat(9, 1) + rat(5, 1) + rat(30, 1), "09:05:30"},
        {"version past the window", GPS, 0x0000, DT_UBYTE, 4, hex("0202"), "0202"},
        {"other tag", GPS, 0x0006, DT_URATIONAL, 1, rat(100, 10), "10.00"},
    });
}

// A first ISO number of 0 is left out, so 0 and 100 print "100" but 1 and 100 print "1,100". The
// Nikon 2 focus point reads four shorts: 0 2 0 0 is named from the second, 256 0 143 2 from the
// first, and 1 2 3 4 fits neither and is listed. A zero denominator keeps the "x" in Nikon 1 zoom
// but not in Nikon 2 zoom. Olympus mode and direction fall back to plain numbers when they have no
// name, as 7 and 9 do.
TEST(FormatMakerNote, Table) {
    run({
        {"nikon1 zoom", NIKON1, 0x000A, DT_URATIONAL, 1, rat(3, 2), "1.5x"},
        {"nikon1 zoom x/0", NIKON1, 0x000A, DT_URATIONAL, 1, rat(3, 0), "0.0x"},
        {"nikon2 iso pair", NIKON2, 0x0002, DT_USHORT, 2, hex("0100 6400"), "1,100"},
        {"nikon2 iso", NIKON2, 0x0002, DT_USHORT, 2, hex("0000 6400"), "100"},
        {"nikon2 focus", NIKON2, 0x0085, DT_URATIONAL, 1, rat(15, 10), "1.5"},
        {"nikon2 focus x/0", NIKON2, 0x0085, DT_URATIONAL, 1, rat(15, 0), "0.0"},
        {"nikon2 zoom", NIKON2, 0x0086, DT_URATIONAL, 1, rat(20, 10), "2.0x"},
        {"nikon2 zoom x/0", NIKON2, 0x0086, DT_URATIONAL, 1, rat(20, 0), "0.0"},
        {"nikon2 focus point bottom", NIKON2, 0x0088, DT_UNDEFINED, 4, hex("0000 0200 0000 0000"), "Bottom"},
        {"nikon2 focus point #2", NIKON2, 0x0088, DT_UNDEFINED, 4, hex("0000 0700 0000 0000"), "Unknown value #2 7"},
        {"nikon2 focus point top", NIKON2, 0x0088, DT_UNDEFINED, 4, hex("0001 0000 8F00 0200"), "Top"},
        {"nikon2 focus point #1", NIKON2, 0x0088, DT_UNDEFINED, 4, hex("0005 0000 8F00 0200"), "Unknown value #1 1280"},
        {"nikon2 focus point list", NIKON2, 0x0088, DT_UNDEFINED, 4, hex("0100 0200 0300 0400"), "1,2,3,4"},
        {"nikon3 exposure difference", NIKON3, 0x000E, DT_UNDEFINED, 4, hex("F4000000"), "-0.92"},
        {"nikon3 exposure difference +", NIKON3, 0x000E, DT_UNDEFINED, 4, hex("06000000"), "0.50"},
        {"panasonic white adjust", PANASONIC, 0x0023, DT_SSHORT, 1, hex("FDFF"), "-1.00"},
        {"casio", CASIO, 0x0011, DT_ULONG, 1, hex("1F000000"), "31 (0x1f)"},
        {"olympus panorama", OLYMPUS, 0x0200, DT_ULONG, 3, hex("03000000 02000000 01000000"), "Panorama, 2, Left to Right"},
        {"olympus other", OLYMPUS, 0x0200, DT_ULONG, 3, hex("07000000 02000000 09000000"), "7, 2, 9"},
        {"olympus camera id", OLYMPUS, 0x0209, DT_UNDEFINED, 32, blob::textz("OLYMPUS DIGITAL CAMERA"), "OLYMPUS DIGITAL CAMERA"},
        {"epson camera id", EPSON, 0x0209, DT_UNDEFINED, 6, blob::textz("EPSON"), "EPSON"},
        {"fuji", FUJI, 0x1000, DT_STRING, 8, blob::textz("NORMAL "), "NORMAL "},
    });
}

TEST(FormatBlanks, LeadingBlanksOnly) {
    // An array and not a string literal, because the text is changed in place. The scan stops at
    // the first character that is not a blank, so the space between 1 and 2 survives, and at once
    // on an empty string.
    char a[] = "  1 2";
    blanks_to_zeros(a);
    EXPECT_STREQ(a, "001 2");
    char b[] = "";
    blanks_to_zeros(b);
    EXPECT_STREQ(b, "");
}
