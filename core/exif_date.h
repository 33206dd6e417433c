// Dates and times: the date parser that turns the written forms it knows (rows
// of the date-shape table) into one PARSED_DATE, the formatters for EXIF, XMP
// and IPTC, the month table and the small clock and local-time helpers.
#ifndef PIXLORE_EXIF_DATE_H
#define PIXLORE_EXIF_DATE_H

#include <cstddef>
#include <cstdint>
#include <ctime>

namespace pixlore {

// One parsed date. Numbers are -1 when absent (the zone 99999); every text is
// terminated. Filled by exif_parse_date, owned by the caller.
struct PARSED_DATE {
  int32_t year;               // four-digit year
  char year_text[8];          // up to 7 characters ("%4d" form when computed)
  int32_t year2;              // last two digits of the year
  char year2_text[3];
  int32_t month;              // 1-12 (0 allowed with day 0)
  char month_text[3];         // "07"
  int32_t day;                // day of month
  char day_text[3];
  char month_name[4];         // as written: "Jul", "jul"
  int32_t hour;               // 0-23
  char hour_text[3];          // "00" when the text has no hour
  int32_t minute;             // 0-59
  char minute_text[3];        // "00" when absent
  int32_t second;             // 0-59
  char second_text[3];        // "00" when absent
  int32_t zone;               // sign and hhmm as one number (+0100 is 100); 99999 when absent
  char zone_text[6];          // "+0100"; "+0000" when absent
  char zone_hours_text[4];    // "+01"; "+00" when absent
  char zone_minutes_text[3];  // "00" when absent
};

constexpr int32_t DATE_NO_ZONE = 99999;  // zone number when the text has no zone

// Requirements of exif_parse_date.
constexpr int DATE_REQ_DATE_TIME = 0;  // date and time; a date alone gets 00:00:00 +0000
constexpr int DATE_REQ_DATE = 1;       // a date, a time may follow
constexpr int DATE_REQ_TIME = 2;       // a time

// Ambiguity kinds of a date shape.
constexpr int32_t DATE_AMBIG_NONE = 0;
constexpr int32_t DATE_AMBIG_SWAP_GROUPS = 1;  // date and time groups may be swapped
constexpr int32_t DATE_AMBIG_YEAR_END = 2;     // the year may stand first or last

// A row of the month table; index = month number, row 0 matches nothing.
struct MONTH_ROW {
  int32_t number;
  const char *text;    // "01".."12"
  const char *abbrev;  // "Jan".."Dec"
  int32_t days;        // February always 29
};
constexpr int MONTH_ROWS = 13;
extern const MONTH_ROW month_table[MONTH_ROWS];

// A row of the date-shape table. A shape has '9' for a digit, 'X' for a
// letter, '-' for a separator and ' ' for a blank; positions are -1 when the
// form has no such part.
struct DATE_SHAPE {
  const char *shape;     // null in the end row
  int8_t year4;          // four-digit year
  int8_t year2;          // two-digit year (the last two of year4, or standing alone)
  int8_t month;          // month number
  int8_t day;
  int8_t month_name;     // three letters
  int8_t hour;
  int8_t minute;
  int8_t second;
  int8_t zone_sign;      // sign and hours, three characters
  int8_t zone_minutes;   // two characters
  uint8_t has_date;
  uint8_t has_time;
  int32_t ambiguity;     // DATE_AMBIG_...
};
constexpr int DATE_SHAPE_ROWS = 51;  // rows before the end row
extern const DATE_SHAPE date_shape_table[DATE_SHAPE_ROWS + 1];

constexpr int DATE_SHAPE_SIZE = 38;  // shape buffer; a longer text matches no row

// Parses text under the requirement (DATE_REQ_...). Returns 0, 18 (no known
// form, a month name that is no abbreviation, a value out of range, a zone
// that does not begin with '+' or '-') or 51 (a time alone under
// DATE_REQ_DATE_TIME). The record is filled as far as parsing went.
int exif_parse_date(const char *text, PARSED_DATE *out, int requirement);

// The steps of exif_parse_date.
// Shape of text into shape (DATE_SHAPE_SIZE bytes): trailing blanks and
// separators cut; an empty shape (which matches no row) for a text holding
// another character or one of DATE_SHAPE_SIZE characters or more.
void date_text_shape(const char *text, char *shape);
// First row whose shape equals shape and that the requirement accepts; -1
// when none (an unknown requirement also prints an internal error).
int date_find_shape(const char *shape, int requirement);
// Extracts the fields of row from text. 0, or 18 for a month name that is no
// abbreviation, a bad zone or a text shorter than the row's shape (the other
// fields are extracted all the same).
int date_extract_fields(const char *text, int row, PARSED_DATE *out);
// Settles the ambiguity kind of a row; an unknown kind ends the process (-1).
void date_resolve_ambiguity(PARSED_DATE *d, int32_t kind);
// Exchanges two numbers and their two-character texts.
void swap_date_parts(int32_t *num_a, char *text_a, int32_t *num_b, char *text_b);
// 0, or 18 when a read part is out of range.
int date_validate(const PARSED_DATE *d);

// Month 1-12 whose abbreviation equals text (case-blind), -1 when none.
int month_from_abbrev(const char *text);
// "Jan".."Dec" for 1 to 12, "xxx" for any other number.
const char *month_abbrev(int n);

// Formatters, writing the record's texts into out (size bytes; 32 always
// suffice). Each returns 0.
constexpr size_t DATE_TEXT_SIZE = 32;
int parsed_date_to_exif(const PARSED_DATE *d, char *out, size_t size);       // "%4s:%2s:%2s %2s:%2s:%2s"
int parsed_date_to_xmp(const PARSED_DATE *d, char *out, size_t size);        // "%4s-%2s-%2sT%s:%s:%s%s:%s"
int parsed_date_to_iptc_date(const PARSED_DATE *d, char *out, size_t size);  // "%4s%2s%2s"
int parsed_date_to_iptc_time(const PARSED_DATE *d, char *out, size_t size);  // "%s%2s%2s%5s"

// A time as local time "%04d:%02d:%02d %02d:%02d:%02d" into out (size bytes);
// "0000:00:00 00:00:00" when it cannot be converted. Returns out.
char *format_time(int64_t t, char *out, size_t size);
// A camera's clock reading, seconds since 1970 counted on the camera's own
// clock, as "%04d:%02d:%02d %02d:%02d:%02d" into out (size bytes) without
// any time zone, so every reader shows the same time; "0000:00:00 00:00:00"
// when it cannot be converted. Returns out.
char *format_clock_time(int64_t t, char *out, size_t size);
// Broken-down local time of t in a static record (overwritten by the next
// call), or null when it cannot be converted.
struct tm *local_time(int64_t t);
// The current time in seconds; 0 after "Can't get current time: %s\n" (an
// error message) when the clock cannot be read.
int64_t get_time_now();
// The bare clock call beneath get_time_now: -1 on failure (errno set).
int64_t time_now();

// 1 when text is a complete EXIF date/time "YYYY:MM:DD HH:MM:SS" in range.
int exif_datetime_valid(const char *text);

}  // namespace pixlore

#endif
