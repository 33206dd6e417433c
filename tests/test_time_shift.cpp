// Tests of pixtime's date module: the argument forms, the three operations
// across second, day, month, year and leap-day boundaries, and the text.
#include <gtest/gtest.h>

#include <string>

#include "support/fixtures.h"
#include "tools/time_shift.h"

using namespace pixlore;

namespace {

// Turns the parts into text so that the tests can compare a whole date at once. A refusal by
// format_exif_date becomes "(no text)", which no real date can equal.
std::string text_of(const DATE_PARTS &d) {
    char out[EXIF_DATE_TEXT_SIZE];
    if (format_exif_date(&d, out) != 0) return "(no text)";
    return out;
}

// The parts present, as "ymdhms" letters.
std::string present_of(const DATE_PARTS &d) {
    // Minutes appear as 'n' because 'm' already stands for the month. An absent part leaves a '-',
    // so the string has six places and a wrong part shows by its position.
    std::string s;
    s += d.year_present ? 'y' : '-';
    s += d.month_present ? 'm' : '-';
    s += d.day_present ? 'd' : '-';
    s += d.hour_present ? 'h' : '-';
    s += d.minute_present ? 'n' : '-';
    s += d.second_present ? 's' : '-';
    return s;
}

// For texts that must be valid. The check is an EXPECT because GoogleTest's ASSERT macros cannot
// be used in a function that returns a value, so a failed parse is reported but the caller goes on
// with the parts.
DATE_PARTS parsed(const char *text) {
    DATE_PARTS d;
    EXPECT_EQ(parse_date_time(text, &d), 0) << text;
    return d;
}

}  // namespace

// Texts are refused in two ways. A wrong form, such as "2011-02-05", leaves no part present and
// all values zero. A right form with an impossible value, such as "2011:02:29", returns 1 but
// keeps the parts it read. ReplaceRepairsWithWarnings relies on the second kind.
TEST(TimeShift, ParseForms) {
    struct Case {
        const char *text;
        int result;
        const char *present;  // parts read, valid or not
        const char *value;    // the parts as a date text
    };
    // clang-format off
    // text                        result present   value
    const Case cases[] = {
        {"2011:02:05 10:20:30",     0, "ymdhns", "2011:02:05 10:20:30"},
        {"2011:02:05",              0, "ymd---", "2011:02:05 00:00:00"},
        {"10:20:30",                0, "---hns", "0000:00:00 10:20:30"},
        {"2011:02:05T10:20:30",     0, "ymdhns", "2011:02:05 10:20:30"},  // any character at 10
        {"2011-02-05",              1, "------", "0000:00:00 00:00:00"},  // no ':' at 4 and 7
        {"2011:2:5",                1, "------", "0000:00:00 00:00:00"},  // length 8, no ':' at 2 and 5
        {"2011:02:05T10:20:30Z",    1, "------", "0000:00:00 00:00:00"},  // length 20
        {"",                        1, "------", "0000:00:00 00:00:00"},
        {"xxxx:xx:05",              0, "--d---", "0000:00:05 00:00:00"},
        {"xx:30:xx",                0, "----n-", "0000:00:00 00:30:00"},
        {"XX:30:00",                1, "----ns", "0000:00:00 00:30:00"},  // wildcards are lower case
        {"2011:02:29",              1, "ymd---", "2011:02:29 00:00:00"},
        {"2012:02:29",              0, "ymd---", "2012:02:29 00:00:00"},
        {"xxxx:02:29",              0, "-md---", "0000:02:29 00:00:00"},
        {"2000:02:29",              0, "ymd---", "2000:02:29 00:00:00"},  // divisible by 400
        {"2100:02:29",              1, "ymd---", "2100:02:29 00:00:00"},  // a century: no leap day
        {"2011:13:01",              1, "ymd---", "2011:13:01 00:00:00"},
        {"2011:00:31",              0, "ymd---", "2011:00:31 00:00:00"},  // month 0: 31 days
        {"2011:00:32",              1, "ymd---", "2011:00:32 00:00:00"},
        {"2011:04:31",              1, "ymd---", "2011:04:31 00:00:00"},
        {"0000:00:00",              0, "ymd---", "0000:00:00 00:00:00"},
        {"10:60:00",                1, "---hns", "0000:00:00 10:60:00"},
        {"24:00:00",                1, "---hns", "0000:00:00 24:00:00"},
        {"23:59:59",                0, "---hns", "0000:00:00 23:59:59"},
        {"    :  :     :  :  ",     1, "------", "0000:00:00 00:00:00"},  // a blank date
        {"0000:00:00 00:00:00",     0, "ymdhns", "0000:00:00 00:00:00"},
        {"2011:02:0510:20:30xxxxxxx", 1, "------", "0000:00:00 00:00:00"},  // 25 characters
    };
    // clang-format on
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text);
        DATE_PARTS d;
        // The parts start uninitialised, so the parser has to fill in every value and every flag
        // even when it refuses the text; the two checks after this one read them all.
        EXPECT_EQ(parse_date_time(c.text, &d), c.result);
        EXPECT_EQ(present_of(d), c.present);
        // Formatting does not judge the calendar: "24:00:00" and month 13 come back as text just
        // as they were read.
        EXPECT_EQ(text_of(d), c.value);
    }
}

TEST(TimeShift, LeapYearsAndMonthLengths) {
    // A year divisible by 4 is a leap year unless it is divisible by 100 but not by 400: 2000 is
    // one, 1900 and 2100 are not.
    EXPECT_TRUE(is_leap_year(2012));
    EXPECT_TRUE(is_leap_year(2000));
    EXPECT_FALSE(is_leap_year(1900));
    EXPECT_FALSE(is_leap_year(2100));
    EXPECT_FALSE(is_leap_year(2011));
    EXPECT_EQ(month_length(2, 2100), 28);
    // The third argument says whether the year is known. When it is not, February gets 29 days,
    // which is why "xxxx:02:29" parses.
    EXPECT_EQ(month_length(2, 2011, 0), 29);  // year unknown
    EXPECT_EQ(month_length(0, 2011), 31);     // the December before
    // A length of 0 marks a month outside the table, on either side.
    EXPECT_EQ(month_length(13, 2011), 0);
    EXPECT_EQ(month_length(-1, 2011), 0);
}

// Carries run from seconds up to years. 2011:12:31 23:59:59 plus 31 days 23:59:59 gives second
// 118, so 58 carry 1; minute 119, so 59 carry 1; hour 47, so 23 carry 1; day 63, less 31 for
// December and 31 for January, is 1 February 2012. Subtraction borrows likewise: 1 March 2011 less
// 31 days is day -30, plus 28 for February and 31 for January, so 29 January.
TEST(TimeShift, AddAndSubtract) {
    struct Case {
        char op;  // '+' or '-'
        const char *date;
        const char *offset;
        int result;
        const char *expected;  // unchanged date when refused
    };
    // clang-format off
    // op  date                   offset                 result             expected
    const Case cases[] = {
        {'+', "2011:12:31 23:59:30", "00:00:45",            DATE_OK,           "2012:01:01 00:00:15"},
        {'+', "2012:02:29 12:00:00", "0001:00:00",          DATE_OK,           "2013:03:01 12:00:00"},
        {'+', "2011:02:25 00:00:00", "0000:00:10",          DATE_OK,           "2011:03:07 00:00:00"},
        {'+', "2011:04:30 00:00:00", "0000:00:31",          DATE_OK,           "2011:05:31 00:00:00"},
        {'+', "2011:01:31 00:00:00", "0000:00:31",          DATE_OK,           "2011:03:03 00:00:00"},  // past February too
        {'+', "2012:01:31 00:00:00", "0000:00:31",          DATE_OK,           "2012:03:02 00:00:00"},
        {'+', "2011:01:31 10:00:00", "0000:01:00",          DATE_OK,           "2011:02:28 10:00:00"},  // day clamped
        {'+', "2012:01:31 10:00:00", "0000:01:00",          DATE_OK,           "2012:02:29 10:00:00"},
        {'+', "2011:01:29 10:00:00", "0000:01:00",          DATE_OK,           "2011:03:01 10:00:00"},  // no 29 February
        {'+', "2011:08:31 10:00:00", "0000:01:00",          DATE_OK,           "2011:09:30 10:00:00"},
        {'+', "2011:12:15 10:00:00", "0000:12:00",          DATE_OK,           "2012:12:15 10:00:00"},
        {'+', "2099:02:28 23:00:00", "01:00:00",            DATE_OK,           "2099:03:01 00:00:00"},
        {'+', "2100:02:28 23:00:00", "01:00:00",            DATE_OK,           "2100:03:01 00:00:00"},  // 2100 is common
        {'+', "2000:02:28 23:00:00", "01:00:00",            DATE_OK,           "2000:02:29 00:00:00"},
        {'+', "2011:12:31 23:59:59", "0000:00:31 23:59:59", DATE_OK,           "2012:02:01 23:59:58"},
        {'+', "9999:12:31 23:00:00", "01:00:00",            DATE_OUT_OF_RANGE, "9999:12:31 23:00:00"},
        {'+', "9000:01:01 00:00:00", "1000:00:00",          DATE_OUT_OF_RANGE, "9000:01:01 00:00:00"},
        {'+', "8999:01:01 00:00:00", "1000:00:00",          DATE_OK,           "9999:01:01 00:00:00"},
        {'-', "2011:03:01 08:00:00", "0000:00:01 00:00:00", DATE_OK,           "2011:02:28 08:00:00"},
        {'-', "2012:03:01 08:00:00", "0000:00:01 00:00:00", DATE_OK,           "2012:02:29 08:00:00"},
        {'-', "2100:03:01 08:00:00", "0000:00:01 00:00:00", DATE_OK,           "2100:02:28 08:00:00"},
        {'-', "2011:01:01 00:00:10", "00:00:30",            DATE_OK,           "2010:12:31 23:59:40"},
        {'-', "2011:01:15 00:00:00", "0000:01:00",          DATE_OK,           "2010:12:15 00:00:00"},
        {'-', "2011:01:15 00:00:00", "0000:12:00",          DATE_OK,           "2010:01:15 00:00:00"},
        {'-', "2011:04:01 00:00:00", "0000:00:30",          DATE_OK,           "2011:03:02 00:00:00"},
        {'-', "2011:01:01 00:00:00", "0000:12:01",          DATE_OK,           "2009:12:31 00:00:00"},  // the day first
        {'-', "2011:03:01 00:00:00", "0000:00:31",          DATE_OK,           "2011:01:29 00:00:00"},  // past February too
        {'-', "2011:03:31 12:00:00", "0000:01:00",          DATE_OK,           "2011:02:28 12:00:00"},  // day clamped
        {'-', "2012:03:31 12:00:00", "0000:01:00",          DATE_OK,           "2012:02:29 12:00:00"},
        {'-', "2012:02:29 12:00:00", "0001:00:00",          DATE_OK,           "2011:03:01 12:00:00"},
        {'-', "0001:01:01 00:00:00", "00:00:01",            DATE_OUT_OF_RANGE, "0001:01:01 00:00:00"},
        {'-', "2011:06:01 00:00:00", "2011:00:00",          DATE_OUT_OF_RANGE, "2011:06:01 00:00:00"},
        {'-', "2011:06:01 00:00:00", "2010:00:00",          DATE_OK,           "0001:06:01 00:00:00"},
    };
    // clang-format on
    for (const Case &c : cases) {
        // When a month is added, 31 January becomes the last day of February, but 29 January in a
        // common year becomes 1 March. 29 February moved by a year also lands on 1 March, in both
        // directions.
        SCOPED_TRACE(std::string(c.date) + " " + c.op + " " + c.offset);
        DATE_PARTS d = parsed(c.date);
        // The offset goes through the date parser too, so it must obey the same limits: at most 31
        // days, 12 months and 23 hours. Month 0 counts as 31 days long, which lets "0000:00:31"
        // through.
        DATE_PARTS o = parsed(c.offset);
        // Both operations change the date in place. Years 1 to 9999 are the allowed results: 8999
        // plus 1000 is accepted and 9000 plus 1000 refused; 2011 less 2010 is accepted and 2011
        // less 2011 refused.
        int r = c.op == '+' ? date_add(&d, &o) : date_subtract(&d, &o);
        EXPECT_EQ(r, c.result);
        // After a refusal this proves that no partly carried value was left behind: 9999:12:31
        // 23:00:00 plus one hour must still read 23:00:00.
        EXPECT_EQ(text_of(d), c.expected);
    }
}

// Parts given as x keep the file's value, and the outcome is then repaired where possible. A zero
// month or day becomes 1 and a day past the end of the month becomes its last day, so 31 April
// turns into 30 April. A month above 12 is not repaired: it is refused unless the replacement
// supplies a month.
TEST(TimeShift, ReplaceRepairsWithWarnings) {
    struct Case {
        const char *date;  // as read from a file, valid or not
        const char *replacement;
        int result;
        const char *expected;
        const char *warnings;
    };
    // Also expected for 29 February 2012 moved to 2011, which becomes 28 February here, while
    // adding or subtracting a year would give 1 March.
    const char *days = "Warning: Days in month invalid in resulting replacement date\n";
    const char *month0 = "Warning: Zero month invalid in replacement date, has been set to 1\n";
    const char *day0 = "Warning: Zero day invalid in replacement date, has been set to 1\n";
    // The month is reported before the day. The string must outlive the table below, which keeps
    // only a pointer into it.
    const std::string both = std::string(month0) + day0;
    // clang-format off
    // date                   replacement    result          expected               warnings
    const Case cases[] = {
        {"2011:04:10 09:00:00", "2011:xx:xx", DATE_OK,        "2011:04:10 09:00:00", ""},
        {"2008:04:10 09:17:42", "xx:xx:00",   DATE_OK,        "2008:04:10 09:17:00", ""},
        {"2011:04:10 09:00:00", "xxxx:xx:31", DATE_OK,        "2011:04:30 09:00:00", days},
        {"2012:02:29 09:00:00", "2011:xx:xx", DATE_OK,        "2011:02:28 09:00:00", days},
        {"    :  :     :  :  ", "10:00:00",   DATE_OK,        "0000:01:01 10:00:00", both.c_str()},
        {"0000:00:00 00:00:00", "2011:xx:xx", DATE_OK,        "2011:01:01 00:00:00", both.c_str()},
        {"2011:13:05 09:00:00", "xxxx:xx:06", DATE_BAD_MONTH, "2011:13:05 09:00:00", ""},
        {"2011:99:05 09:00:00", "10:00:00",   DATE_BAD_MONTH, "2011:99:05 09:00:00", ""},
        {"2011:99:05 09:00:00", "xxxx:03:xx", DATE_OK,        "2011:03:05 09:00:00", ""},
        {"2011:05:45 09:00:00", "10:00:00",   DATE_OK,        "2011:05:31 10:00:00", days},
    };
    // clang-format on
    fixtures::SettingsGuard settings;
    // The repairs announce themselves only through warnings, so these must be switched on for the
    // comparison of the messages.
    exif_settings->no_warnings = 0;
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.date) + " with " + c.replacement);
        DATE_PARTS d;
        // The result is ignored on purpose: a blank date or month 13 is refused by the parser, yet
        // the parts it filled in are what date_replace has to work on. The helper parsed would
        // fail the test here.
        parse_date_time(c.date, &d);
        DATE_PARTS r = parsed(c.replacement);
        int result = 0;
        // Captures by reference so that the result gets out of the lambda while its messages are
        // collected.
        std::string err = fixtures::stderr_of([&] { result = date_replace(&d, &r); });
        EXPECT_EQ(result, c.result);
        // With DATE_BAD_MONTH the date must be untouched: the day stays 05 although the
        // replacement asked for 06.
        EXPECT_EQ(text_of(d), c.expected);
        // A refused month prints nothing here; the result code alone tells the caller, and pixtime
        // words the error itself.
        EXPECT_EQ(err, c.warnings);
    }
}

// The parser accepts zero years, months and days because offsets need them, so a successful parse
// does not make a real date. date_is_calendar draws that line, and each refused date below has at
// least one of these parts at zero.
TEST(TimeShift, CalendarDatesAndText) {
    DATE_PARTS d = parsed("2011:02:28 23:59:59");
    EXPECT_TRUE(date_is_calendar(&d));
    d = parsed("0000:00:00 00:00:00");
    EXPECT_FALSE(date_is_calendar(&d));
    d = parsed("2011:00:05 00:00:00");
    EXPECT_FALSE(date_is_calendar(&d));
    d = parsed("0000:01:05 00:00:00");
    EXPECT_FALSE(date_is_calendar(&d));
    // The values are given by position: year, month, day, hour, minute, second, then the six
    // present flags. A change in the order of the members would silently alter this line. Single
    // digits must be padded with zeros to the fixed width.
    d = DATE_PARTS{5, 3, 7, 4, 5, 9, 1, 1, 1, 1, 1, 1};
    EXPECT_EQ(text_of(d), "0005:03:07 04:05:09");
    // Five digits do not fit the four places of the year, so the text is refused rather than made
    // longer.
    d.year = 10000;
    EXPECT_EQ(text_of(d), "(no text)");
    // The year is made valid again so that the negative hour is the only reason for the next
    // refusal.
    d.year = 5;
    d.hour = -1;
    EXPECT_EQ(text_of(d), "(no text)");
}
