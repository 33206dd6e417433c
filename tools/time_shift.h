// pixtime's date module: a date, date offset or set of replacement parts
// broken into numbers, the parser of the date argument and of the date texts
// read from files, adding, subtracting and replacing, the month lengths with
// the Gregorian leap-year rule, and the formatter of the 19-character EXIF
// date text.
#ifndef PIXLORE_TOOLS_TIME_SHIFT_H
#define PIXLORE_TOOLS_TIME_SHIFT_H

#include <cstdint>

namespace pixlore {

// One date, offset or set of replacement parts. A part that is absent (not
// given, or given as a wildcard) is 0 with its presence byte clear.
struct DATE_PARTS {
    int32_t year;    // 1 to 9999 for a date; any 4-digit number in an offset
    int32_t month;   // 1 to 12; 0 allowed in an offset
    int32_t day;     // day of the month; 0 allowed in an offset
    int32_t hour;    // 0 to 23
    int32_t minute;  // 0 to 59
    int32_t second;  // 0 to 59
    uint8_t year_present;
    uint8_t month_present;
    uint8_t day_present;
    uint8_t hour_present;
    uint8_t minute_present;
    uint8_t second_present;
};

const int DATE_ARG_MAX = 25;        // characters of a date text that are looked at
const int EXIF_DATE_TEXT_SIZE = 20; // "YYYY:MM:DD HH:MM:SS" and its NUL
const int32_t DATE_YEAR_MIN = 1;    // years a shifted date may reach
const int32_t DATE_YEAR_MAX = 9999;

// Results of the operations.
const int DATE_OK = 0;
const int DATE_OUT_OF_RANGE = 1;    // the result would leave the years 1 to 9999
const int DATE_BAD_MONTH = 2;       // the date's month is outside 0 to 12

// Gregorian rule: divisible by 4, except centuries not divisible by 400.
bool is_leap_year(int32_t year);

// Days of month 1..12 in the year; month 0 stands for the December before
// (31). With year_known 0 February has 29 days. Any other month gives 0.
int32_t month_length(int32_t month, int32_t year, uint8_t year_known = 1);

// Parses "HH:MM:SS", "YYYY:MM:DD" or "YYYY:MM:DD?HH:MM:SS" (any character
// at position 10); "xxxx" and "xx" are wildcards that leave a part absent.
// Returns 0 when the text is valid, 1 when not; date is filled as far as the
// text could be read either way. Month 0 and day 0 are accepted; a month
// above 12, a day beyond its month, an hour above 23 or a minute or second
// above 59 are not. Prints nothing.
int parse_date_time(const char *text, DATE_PARTS *date);

// 1 when the date is a day of the calendar: year 1 to 9999, month 1 to 12,
// day 1 to the month's length, hour below 24, minute and second below 60.
int date_is_calendar(const DATE_PARTS *date);

// Adds the offset to a calendar date in place: seconds, minutes and hours
// carry upwards, a day past the month's end carries into the next months,
// then months and years are added. A 29 February the month or year step
// lands in a common year becomes 1 March; any other day past the end of the
// month reached becomes its last day. Returns DATE_OK, or DATE_OUT_OF_RANGE
// (date unchanged) when the year would pass 9999.
int date_add(DATE_PARTS *date, const DATE_PARTS *offset);

// Subtracts the offset from a calendar date in place, borrowing the other
// way (day 0 of a month is the last day of the one before); the day is
// repaired as by date_add. Returns DATE_OK, or DATE_OUT_OF_RANGE (date
// unchanged) when the year would fall below 1.
int date_subtract(DATE_PARTS *date, const DATE_PARTS *offset);

// Copies the present parts of the replacement into the date, then repairs a
// day beyond its month (to the month's last day, "Warning: Days in month
// invalid in resulting replacement date\n"), month 0 ("Warning: Zero month
// invalid in replacement date, has been set to 1\n") and day 0 ("Warning:
// Zero day invalid in replacement date, has been set to 1\n"). Returns
// DATE_OK, or DATE_BAD_MONTH (date unchanged, nothing printed) when the
// resulting month is outside 0 to 12.
int date_replace(DATE_PARTS *date, const DATE_PARTS *replacement);

// Writes the date as "YYYY:MM:DD HH:MM:SS" and its NUL into out (20 bytes).
// Returns 0, or 1 (out empty) when a part does not fit its places.
int format_exif_date(const DATE_PARTS *date, char out[EXIF_DATE_TEXT_SIZE]);

}  // namespace pixlore

#endif
