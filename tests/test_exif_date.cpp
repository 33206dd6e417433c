// Dates: the date-shape table, the parser with its ambiguity rules and
// checks, the formatters, the month table and the time helpers.
#include "core/exif_date.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>

#include "core/pixlore.h"

using namespace pixlore;

namespace {

// Each row's form written field by field: Y four-digit year, y two-digit
// year, M month, N month name, D day, h hour, m minute, s second, Z zone sign
// and hours, z zone minutes, X the letter T; other characters as in the shape.
struct LAYOUT {
  // A 9 stands for a digit and an X for a letter. The '-' stands for a separator or a zone sign,
  // so "10:07" and "10-07" share the shape "99-99".
  const char *shape;
  // Has the same length as the shape, so one index addresses both strings. The expected field
  // offsets are computed from this text, which makes it the independent statement of what a table
  // row should hold.
  const char *layout;
  // The first two are flags. Ambiguity is 0 where the fields are taken as they stand and 2 where a
  // two-digit year or eight digits run together can be read in more than one order.
  int has_date, has_time, ambiguity;
};

// clang-format off
const LAYOUT layouts[] = {
      {"9999-XXX-99 99-99-99 -9999", "YYYY-NNN-DD hh-mm-ss ZZZzz", 1, 1, 0},
      {"9999-XXX-99 99-99-99",       "YYYY-NNN-DD hh-mm-ss", 1, 1, 0},
      {"9999-XXX-99 99-99 -9999",    "YYYY-NNN-DD hh-mm ZZZzz", 1, 1, 0},
      {"9999-XXX-99 99-99",          "YYYY-NNN-DD hh-mm", 1, 1, 0},
      {"9999-XXX-99 99-99-",         "YYYY-NNN-DD hh-mm-", 1, 1, 0},
      {"99-99-99 9999-XXX-99",       "hh-mm-ss YYYY-NNN-DD", 1, 1, 0},
      {"99-99 9999-XXX-99",          "hh-mm YYYY-NNN-DD", 1, 1, 0},
      {"99-XXX-99 99-99-99",         "yy-NNN-DD hh-mm-ss", 1, 1, 2},
      {"99-XXX-99 99-99",            "yy-NNN-DD hh-mm", 1, 1, 2},
      {"99-99 99-XXX-99",            "hh-mm yy-NNN-DD", 1, 1, 2},
      {"9999-99-99 99-99-99",        "YYYY-MM-DD hh-mm-ss", 1, 1, 0},
      {"9999-99-99 999999-9999",     "YYYY-MM-DD hhmmssZZZzz", 1, 1, 0},
      {"9999-99-99999999-9999",      "YYYY-MM-DDhhmmssZZZzz", 1, 1, 0},
      {"9999-99-99X99-99-99-99-99",  "YYYY-MM-DDXhh-mm-ssZZZ-zz", 1, 1, 0},
      {"9999-99-99X99-99-99-99",     "YYYY-MM-DDXhh-mmZZZ-zz", 1, 1, 0},
      {"9999-99-99X99-99-99",        "YYYY-MM-DDXhh-mm-ss", 1, 1, 0},
      {"9999-99-99X99-99",           "YYYY-MM-DDXhh-mm", 1, 1, 0},
      {"9999-99-99 99-99-99 -9999",  "YYYY-MM-DD hh-mm-ss ZZZzz", 1, 1, 0},
      {"9999-99-99 99-99",           "YYYY-MM-DD hh-mm", 1, 1, 0},
      {"9999-99-99 99-99",           "YYYY-MM-DD hh-mm", 1, 1, 0},
      {"9999-99-99 99-99 -9999",     "YYYY-MM-DD hh-mm ZZZzz", 1, 1, 0},
      {"99-99-99 9999-99-99",        "hh-mm-ss YYYY-MM-DD", 1, 1, 0},
      {"99-99 9999-99-99",           "hh-mm YYYY-MM-DD", 1, 1, 0},
      {"99-99-99 99-99-9999",        "hh-mm-ss DD-MM-YYYY", 1, 1, 0},
      {"99-99-99 99-99-9999",        "hh-mm-ss DD-MM-YYYY", 1, 1, 0},
      {"99-99 99-99-99",             "hh-mm DD-MM-yy", 1, 1, 2},
      {"99-99-99 99-99",             "yy-MM-DD hh-mm", 1, 1, 2},
      {"99999999 999999 -9999",      "YYYYMMDD hhmmss ZZZzz", 1, 1, 2},
      {"99999999 999999",            "YYYYMMDD hhmmss", 1, 1, 2},
      {"99999999 9999",              "YYYYMMDD hhmm", 1, 1, 2},
      {"99999999 9999 -9999",        "YYYYMMDD hhmm ZZZzz", 1, 1, 2},
      {"9999-99-99",                 "YYYY-MM-DD", 1, 0, 0},
      {"9999-XXX-99",                "YYYY-NNN-DD", 1, 0, 0},
      {"99-XXX-9999",                "DD-NNN-YYYY", 1, 0, 0},
      {"99-XXX-99",                  "yy-NNN-DD", 1, 0, 2},
      {"99-99-9999",                 "DD-MM-YYYY", 1, 0, 0},
      {"99999999",                   "YYYYMMDD", 1, 0, 2},
      {"99-99-99",                   "yy-MM-DD", 1, 0, 2},
      {"999999",                     "yyMMDD", 1, 0, 2},
      {"99-99-99",                   "hh-mm-ss", 0, 1, 0},
      {"99-99",                      "hh-mm", 0, 1, 0},
      {"999999",                     "hhmmss", 0, 1, 0},
      {"9999",                       "hhmm", 0, 1, 0},
      {"999999 -9999",               "hhmmss ZZZzz", 0, 1, 0},
      {"9999 -9999",                 "hhmm ZZZzz", 0, 1, 0},
      {"99-99-99 -9999",             "hh-mm-ss ZZZzz", 0, 1, 0},
      {"99-99 -9999",                "hh-mm ZZZzz", 0, 1, 0},
      {"999999-9999",                "hhmmssZZZzz", 0, 1, 0},
      {"9999-9999",                  "hhmmZZZzz", 0, 1, 0},
      {"99-99-99-9999",              "hh-mm-ssZZZzz", 0, 1, 0},
      {"99-99-9999",                 "hh-mmZZZzz", 0, 1, 0},
};
// clang-format on

int first(const char *layout, char c) {
  // Gives the offset of a field's first character, or -1 when the form lacks the field, which is
  // also how the table marks an absent field. In "hh-mm yy-NNN-DD" the letter 'y' gives 6 and 's'
  // gives -1.
  const char *p = strchr(layout, c);
  return p ? (int)(p - layout) : -1;
}

// Rebuilds each row's offsets from its layout string and compares them with the table, so a
// changed, added or moved row must be changed here at the same position too.
TEST(DateShapeTable, RowsMatchTheirLayouts) {
  // Fatal on a mismatch, because the loop below uses one index for both arrays and would run past
  // the shorter one.
  ASSERT_EQ(sizeof(layouts) / sizeof(layouts[0]), (size_t)DATE_SHAPE_ROWS);
  ASSERT_EQ(DATE_SHAPE_ROWS, 51);
  // The array holds one element more than DATE_SHAPE_ROWS counts; its null shape marks the end of
  // the table.
  EXPECT_EQ(date_shape_table[DATE_SHAPE_ROWS].shape, nullptr) << "end row";
  for (int i = 0; i < DATE_SHAPE_ROWS; i++) {
    SCOPED_TRACE("row " + std::to_string(i));
    const DATE_SHAPE &r = date_shape_table[i];
    const LAYOUT &l = layouts[i];
    // Must stop the test here, since the string comparison and strlen below need a real string.
    ASSERT_NE(r.shape, nullptr);
    EXPECT_STREQ(r.shape, l.shape);
    // The character check at the end of the loop reads both strings at the same index, so unequal
    // lengths would make it compare unrelated positions.
    ASSERT_EQ(strlen(l.shape), strlen(l.layout));
    // Strictly less, to leave room for the terminator in a buffer of DATE_SHAPE_SIZE.
    EXPECT_LT(strlen(r.shape), (size_t)DATE_SHAPE_SIZE);
    int y4 = first(l.layout, 'Y');
    EXPECT_EQ(r.year4, y4);
    // A four-digit year also supplies the two-digit one from its last two digits: "YYYY-MM-DD" has
    // year4 at 0 and year2 at 2. With only 'y' in the layout, year4 is -1 and year2 is the offset
    // of 'y'.
    EXPECT_EQ(r.year2, y4 >= 0 ? y4 + 2 : first(l.layout, 'y'));
    EXPECT_EQ(r.month, first(l.layout, 'M'));
    EXPECT_EQ(r.day, first(l.layout, 'D'));
    EXPECT_EQ(r.month_name, first(l.layout, 'N'));
    EXPECT_EQ(r.hour, first(l.layout, 'h'));
    EXPECT_EQ(r.minute, first(l.layout, 'm'));
    EXPECT_EQ(r.second, first(l.layout, 's'));
    // The offset is that of the sign, with the two hour digits right behind it. In the first row
    // the sign is at 21, the hours are at 22 and 23, and the minutes start at 24.
    EXPECT_EQ(r.zone_sign, first(l.layout, 'Z'));
    EXPECT_EQ(r.zone_minutes, first(l.layout, 'z'));
    EXPECT_EQ(r.has_date, l.has_date);
    EXPECT_EQ(r.has_time, l.has_time);
    EXPECT_EQ(r.ambiguity, l.ambiguity);
    // Every date row reads a two-digit year; time rows read an hour.
    EXPECT_EQ(r.has_date != 0, r.year2 >= 0);
    EXPECT_EQ(r.has_time != 0, r.hour >= 0);
    // The shape character under each field letter.
    for (size_t k = 0; l.layout[k]; k++) {
      // Letters that stand for digits need a '9', name letters and the T need an 'X', and a 'Z'
      // needs '-' at the sign's offset but '9' at the two after it. Anything else is a literal
      // that must be equal in both strings.
      char f = l.layout[k], s = l.shape[k];
      if (strchr("YyMDhmsz", f)) EXPECT_EQ(s, '9') << k;
      else if (f == 'N' || f == 'X') EXPECT_EQ(s, 'X') << k;
      else if (f == 'Z') EXPECT_EQ(s, k == (size_t)r.zone_sign ? '-' : '9') << k;
      else EXPECT_EQ(s, f) << k;
    }
  }
  // The shapes that stand twice.
  EXPECT_STREQ(date_shape_table[18].shape, date_shape_table[19].shape);
  EXPECT_STREQ(date_shape_table[23].shape, date_shape_table[24].shape);
}

// The shape is the key by which a text is matched to a table row. Digits, letters and separators
// are reduced to one character each, and an empty shape means that no row can match.
TEST(DateShape, TextToShape) {
  struct {
    const char *text, *shape;
  } cases[] = {
      {"2010:07:08 10:07:40", "9999-99-99 99-99-99"},
      {"2010-07-08T10:07:40+01:00", "9999-99-99X99-99-99-99-99"},
      {"08-Jul-2010", "99-XXX-9999"},
      {"2010:07:08 ", "9999-99-99"},          // trailing blank cut
      {"2010:07:08:", "9999-99-99"},          // trailing colon cut
      {"2010-Jul-08 10:07+", "9999-XXX-99 99-99-"},  // '+' is not cut
      {" :-./", ""},
      {"2010_07_08", ""},                      // a character no form has
      {"2010:07:08 10:07:40                   x", ""},  // longer than the buffer
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.text);
    char shape[DATE_SHAPE_SIZE];
    date_text_shape(c.text, shape);
    EXPECT_STREQ(shape, c.shape);
  }
}

struct PARSE_CASE {
  const char *text;
  // 0 asks for a date and time, 1 for a date and 2 for a time. It also decides between rows of
  // equal shape: "99-99-99" stands in the table once as a date and once as a time.
  int requirement;
  // 0 is success, 18 is a text that cannot be read as a valid date or time, and 51 is a time alone
  // where a date was required.
  int result;
  const char *exif;  // parsed_date_to_exif, when the result is 0
  const char *xmp;   // parsed_date_to_xmp, or null
};

// Two-digit years show the century rule: 99 and 30 become 1999 and 1930, while 09 becomes 2009.
// "10-02-30" is first year 10, month 2, day 30; February has no day 30, so year and day change
// places. "08072010" would be month 20 as year, month, day, so it is read from the day end.
// "2010-07-08T10:07:40.12" matches the row without seconds, which puts the ':' before 40 where the
// zone sign belongs, hence 18.
TEST(DateParse, FormsAndResults) {
  const PARSE_CASE cases[] = {
      {"2010:07:08 10:07:40", 0, 0, "2010:07:08 10:07:40", "2010-07-08T10:07:40+00:00"},
      {"2010-07-08T10:07:40+01:00", 0, 0, "2010:07:08 10:07:40", "2010-07-08T10:07:40+01:00"},
      {"2010:07:08 10:07:40 +0100", 1, 0, "2010:07:08 10:07:40", "2010-07-08T10:07:40+01:00"},
      {"2010-07-08T10:07-05:30", 1, 0, "2010:07:08 10:07:00", "2010-07-08T10:07:00-05:30"},
      {"20100708 101500 -0530", 0, 0, "2010:07:08 10:15:00", "2010-07-08T10:15:00-05:30"},
      {"08-Jul-2010", 1, 0, "2010:07:08 00:00:00", nullptr},
      {"2010-jul-08", 1, 0, "2010:07:08 00:00:00", nullptr},
      {"2010 jul 08", 1, 18, nullptr, nullptr},
      {"2010-Jux-08", 1, 18, nullptr, nullptr},
      {"10:07:40 2010-07-08", 0, 0, "2010:07:08 10:07:40", nullptr},
      {"10:07", 0, 51, nullptr, nullptr},
      {"10:07", 2, 0, nullptr, nullptr},
      {"99-12-31", 1, 0, "1999:12:31 00:00:00", nullptr},
      {"09-12-31", 1, 0, "2009:12:31 00:00:00", nullptr},
      {"10-02-30", 1, 0, "1930:02:10 00:00:00", nullptr},  // year and day exchanged
      {"08072010", 1, 0, "2010:07:08 00:00:00", nullptr},  // read as day, month, year
      {"20100708", 1, 0, "2010:07:08 00:00:00", nullptr},
      {"2010:02:30", 0, 18, nullptr, nullptr},
      {"2010:02:29", 0, 0, "2010:02:29 00:00:00", "2010-02-29T00:00:00+00:00"},
      {"2010:13:01", 0, 18, nullptr, nullptr},
      {"0000:00:00 00:00:00", 0, 0, "0000:00:00 00:00:00", nullptr},
      {"2010:07:08 24:00:00", 0, 18, nullptr, nullptr},
      {"2010:07:08 10:07:40 +1300", 0, 18, nullptr, nullptr},
      {"2010:07:08 10:07:40 -1200", 0, 0, "2010:07:08 10:07:40", "2010-07-08T10:07:40-12:00"},
      {"2010:07:08 ", 0, 0, "2010:07:08 00:00:00", nullptr},
      {"2010:07:08:", 0, 0, "2010:07:08 00:00:00", nullptr},
      {"", 0, 18, nullptr, nullptr},
      // A zone must begin with '+' or '-': these have the shapes of zones
      // written with another separator.
      {"2010-07-08T10:07:40.12", 1, 18, nullptr, nullptr},
      {"2010:07:08 10:07:40 :0100", 0, 18, nullptr, nullptr},
      {"2010-07-08T10:07/01:00", 1, 18, nullptr, nullptr},
      {"10:07:40.0100", 2, 18, nullptr, nullptr},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(std::string(c.text) + " requirement " + std::to_string(c.requirement));
    PARSED_DATE d;
    EXPECT_EQ(exif_parse_date(c.text, &d, c.requirement), c.result);
    // The formatters are run only on a record from a successful parse.
    if (c.result != 0) continue;
    char out[DATE_TEXT_SIZE];
    // Null for a time alone, which has no date to format.
    if (c.exif) {
      parsed_date_to_exif(&d, out, sizeof(out));
      EXPECT_STREQ(out, c.exif);
    }
    if (c.xmp) {
      parsed_date_to_xmp(&d, out, sizeof(out));
      EXPECT_STREQ(out, c.xmp);
    }
  }
}

// The zone number is hours times 100 plus minutes with the sign over both, so -05:30 is -530 and
// not a count of minutes. The text form drops a colon between the pieces. Without a zone the
// number is DATE_NO_ZONE while the texts still read as +0000, so only the number tells an absent
// zone from a written +0000.
TEST(DateParse, ZoneParts) {
  struct {
    const char *text;
    int32_t zone;
    const char *zone_text, *hours, *minutes;
  } cases[] = {
      {"2010-07-08T10:07:40+01:00", 100, "+0100", "+01", "00"},  // two pieces
      {"2010:07:08 10:07:40 +0100", 100, "+0100", "+01", "00"},  // one piece
      {"101500-0530", -530, "-0530", "-05", "30"},
      {"10:15", DATE_NO_ZONE, "+0000", "+00", "00"},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.text);
    PARSED_DATE d;
    ASSERT_EQ(exif_parse_date(c.text, &d, DATE_REQ_TIME), 0);
    EXPECT_EQ(d.zone, c.zone);
    EXPECT_STREQ(d.zone_text, c.zone_text);
    EXPECT_STREQ(d.zone_hours_text, c.hours);
    EXPECT_STREQ(d.zone_minutes_text, c.minutes);
  }
}

// One record is reused for all four parses, so later checks also rely on a parse overwriting what
// an earlier one stored.
TEST(DateParse, RecordContents) {
  PARSED_DATE d;
  // A month name: the number and the table's text; the name as written.
  ASSERT_EQ(exif_parse_date("08-jul-2010", &d, DATE_REQ_DATE), 0);
  EXPECT_EQ(d.month, 7);
  EXPECT_STREQ(d.month_text, "07");
  EXPECT_STREQ(d.month_name, "jul");
  EXPECT_EQ(d.year, 2010);
  // Kept next to the full year: the last two digits of 2010.
  EXPECT_EQ(d.year2, 10);
  // Requirement 1 leaves the absent time as texts "00" and numbers -1.
  EXPECT_EQ(d.hour, -1);
  EXPECT_STREQ(d.hour_text, "00");
  EXPECT_EQ(d.zone, DATE_NO_ZONE);

  // Requirement 0 gives a date alone the time 00:00:00 +0000 as numbers too.
  ASSERT_EQ(exif_parse_date("2010:07:08", &d, DATE_REQ_DATE_TIME), 0);
  EXPECT_EQ(d.hour, 0);
  EXPECT_EQ(d.minute, 0);
  EXPECT_EQ(d.second, 0);
  EXPECT_EQ(d.zone, 0);
  EXPECT_STREQ(d.zone_text, "+0000");

  // A computed year is written "%4d".
  ASSERT_EQ(exif_parse_date("99-12-31", &d, DATE_REQ_DATE), 0);
  EXPECT_EQ(d.year, 1999);
  EXPECT_STREQ(d.year_text, "1999");

  // Under requirement 2 a time with seconds absent gets "00".
  ASSERT_EQ(exif_parse_date("10:07", &d, DATE_REQ_TIME), 0);
  // As with the date requirement, the number stays -1 to show that the seconds were absent, while
  // the text is filled in for printing.
  EXPECT_EQ(d.hour, 10);
  EXPECT_EQ(d.second, -1);
  EXPECT_STREQ(d.second_text, "00");
}

TEST(DateFormat, IptcForms) {
  PARSED_DATE d;
  // Requiring only a date does not discard a time that is present, so the time formatter below
  // still has 10:07:40 +0100 to work with.
  ASSERT_EQ(exif_parse_date("2010:07:08 10:07:40 +0100", &d, DATE_REQ_DATE), 0);
  char out[DATE_TEXT_SIZE];
  parsed_date_to_iptc_date(&d, out, sizeof(out));
  EXPECT_STREQ(out, "20100708");
  parsed_date_to_iptc_time(&d, out, sizeof(out));
  EXPECT_STREQ(out, "100740+0100");
  // A small destination is cut and terminated.
  char small[8];
  // Eight bytes hold seven characters and the terminator, so "2010:07:08 10:07:40" ends after the
  // month.
  parsed_date_to_exif(&d, small, sizeof(small));
  EXPECT_STREQ(small, "2010:07");
}

TEST(DateParse, UnknownRequirement) {
  PARSED_DATE d;
  // Capturing has to begin before the call that prints; fetching the text below also ends the
  // capture.
  testing::internal::CaptureStderr();
  EXPECT_EQ(exif_parse_date("2010:07:08", &d, 3), 18);
  EXPECT_EQ(testing::internal::GetCapturedStderr(),
            "Internal Error: Unknown date/time requirement 3\n");
}

TEST(DateAmbiguity, GroupSwapAndUnknownKind) {
  // No row uses kind 1; a date read from the time's place is exchanged.
  PARSED_DATE d;
  // Row 21 is "hh-mm-ss YYYY-MM-DD". Extraction returns 0 even with 70 as the seconds, so range
  // checks are not part of this step.
  ASSERT_EQ(date_extract_fields("10:07:70 2010:07:08", 21, &d), 0);
  // Exchanges year with hour, month with minute and day with second, numbers and texts alike. Only
  // the last pair differs visibly here: second 70 and day 8 become day 70 and second 8.
  date_resolve_ambiguity(&d, DATE_AMBIG_SWAP_GROUPS);
  EXPECT_EQ(d.year2, 10);
  EXPECT_EQ(d.hour, 10);
  EXPECT_EQ(d.month, 7);
  EXPECT_EQ(d.minute, 7);
  EXPECT_EQ(d.day, 70);
  EXPECT_STREQ(d.day_text, "70");
  EXPECT_EQ(d.second, 8);
  EXPECT_STREQ(d.second_text, "08");
  // An unknown kind ends the process, so the call runs in a child process and the test itself goes
  // on.
  EXPECT_EXIT(date_resolve_ambiguity(&d, 7), testing::ExitedWithCode(255),
              "Internal Error: Unexpected ambiguity type 7 in date/time processing\n");
}

TEST(DateExtract, TextShorterThanRow) {
  PARSED_DATE d;
  // Row 10 is "9999-99-99 99-99-99" and needs 19 characters, so four are refused. An index of -1
  // names no row and gives the same result.
  EXPECT_EQ(date_extract_fields("2010", 10, &d), 18);
  EXPECT_EQ(date_extract_fields("2010:07:08", -1, &d), 18);
}

TEST(Months, Names) {
  EXPECT_STREQ(month_abbrev(1), "Jan");
  EXPECT_STREQ(month_abbrev(12), "Dec");
  // Numbers outside 1 to 12 give a placeholder instead of an error.
  EXPECT_STREQ(month_abbrev(0), "xxx");
  EXPECT_STREQ(month_abbrev(13), "xxx");
  EXPECT_EQ(month_from_abbrev("JUL"), 7);
  EXPECT_EQ(month_from_abbrev("sep"), 9);
  EXPECT_EQ(month_from_abbrev("NeVeR MaTcH"), -1);
  // Case is ignored but the length is not: a beginning shared by "Jun" and "Jul" matches neither.
  EXPECT_EQ(month_from_abbrev("Ju"), -1);
  int days = 0;
  // Starts at 1 because row 0 is no month. A sum of 366 means February counts 29 days whatever the
  // year, which is why the parser accepts 2010:02:29.
  for (int m = 1; m < MONTH_ROWS; m++) days += month_table[m].days;
  EXPECT_EQ(days, 366);
  EXPECT_EQ(month_table[0].days, 0);
}

// Unlike the parser, this check takes one fixed form only: colons in the date, one blank, seconds
// present and nothing after them. All zeros is accepted although month 0 and day 0 are no calendar
// date.
TEST(DateTimeValid, Cases) {
  struct {
    const char *text;
    int valid;
  } cases[] = {
      {"2010:07:08 10:07:40", 1},
      {"0000:00:00 00:00:00", 1},
      {"2010:07:08 24:00:00", 0},
      {"2010:13:08 10:07:40", 0},
      {"2010:07:32 10:07:40", 0},
      {"2010:07:31 23:59:59", 1},
      {"2010:07:08 10:60:40", 0},
      {"2010:07:08 10:07:4x", 0},
      {"2010-07-08 10:07:40", 0},
      {"2010:07:08 10:07:40 ", 0},
      {"2010:07:08 10:07", 0},
      {"", 0},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(exif_datetime_valid(c.text), c.valid);
  }
}

TEST(Time, FormatAndClock) {
  // The formatter works in local time, so the zone must be fixed first, and tzset makes the
  // library take up the new value. In another zone the expected texts below would be shifted.
  setenv("TZ", "UTC", 1);
  tzset();
  char out[32];
  EXPECT_STREQ(format_time(0, out, sizeof(out)), "1970:01:01 00:00:00");
  EXPECT_STREQ(format_time(1278583660, out, sizeof(out)), "2010:07:08 10:07:40");
  // A value whose year does not fit the broken-down time cannot be converted. The formatter then
  // writes the all-zero date, while local_time returns null.
  EXPECT_STREQ(format_time(INT64_MAX, out, sizeof(out)), "0000:00:00 00:00:00");
  EXPECT_EQ(local_time(INT64_MAX), nullptr);
  ASSERT_NE(local_time(0), nullptr);
  // tm_year counts from 1900, so 1970 is 70.
  EXPECT_EQ(local_time(0)->tm_year, 70);
  // Only a lower bound, a moment in 2020, because the clock's value differs on each run.
  EXPECT_GT(get_time_now(), 1600000000);
}

}  // namespace
