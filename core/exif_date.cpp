// Dates and times: shapes a text, finds its form in the date-shape table,
// extracts, settles and checks the parts, and writes them for EXIF, XMP and
// IPTC; also the month table and the clock and local-time helpers.
#include "core/exif_date.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "core/exif_list.h"
#include "core/exif_win.h"
#include "core/pixlore.h"

namespace pixlore {

// clang-format off
const MONTH_ROW month_table[MONTH_ROWS] = {
    // number  text  abbrev         days
    {0,  "00", "NeVeR MaTcH", 0},
    {1,  "01", "Jan", 31},
    {2,  "02", "Feb", 29},
    {3,  "03", "Mar", 31},
    {4,  "04", "Apr", 30},
    {5,  "05", "May", 31},
    {6,  "06", "Jun", 30},
    {7,  "07", "Jul", 31},
    {8,  "08", "Aug", 31},
    {9,  "09", "Sep", 30},
    {10, "10", "Oct", 31},
    {11, "11", "Nov", 30},
    {12, "12", "Dec", 31},
};
// clang-format on

static constexpr int8_t NP = -1;  // the form has no such part
// Rows marked this way skip date_resolve_ambiguity, so the order of parts in the row is taken as
// it stands.
static constexpr int32_t AMB_NO = DATE_AMBIG_NONE;
// Carried by the date rows with a two-digit year and by those with a packed YYYYMMDD date. Such a
// text may really end with its year, so exif_parse_date lets date_resolve_ambiguity rearrange the
// parts before the range checks.
static constexpr int32_t AMB_YR = DATE_AMBIG_YEAR_END;

// Several shapes appear twice: the requirement and the row order decide.
// clang-format off
const DATE_SHAPE date_shape_table[DATE_SHAPE_ROWS + 1] = {
    // shape                        Y4  Y2  mon day nam  hr min sec  zs  zm dt tm ambiguity     # layout
    {"9999-XXX-99 99-99-99 -9999",  0,  2, NP,  9,  5, 12, 15, 18, 21, 24, 1, 1, AMB_NO},  //  0 YYYY-NNN-DD hh-mm-ss ZZZzz
    {"9999-XXX-99 99-99-99",        0,  2, NP,  9,  5, 12, 15, 18, NP, NP, 1, 1, AMB_NO},  //  1 YYYY-NNN-DD hh-mm-ss
    {"9999-XXX-99 99-99 -9999",     0,  2, NP,  9,  5, 12, 15, NP, 18, 21, 1, 1, AMB_NO},  //  2 YYYY-NNN-DD hh-mm ZZZzz
    {"9999-XXX-99 99-99",           0,  2, NP,  9,  5, 12, 15, NP, NP, NP, 1, 1, AMB_NO},  //  3 YYYY-NNN-DD hh-mm
    {"9999-XXX-99 99-99-",          0,  2, NP,  9,  5, 12, 15, NP, NP, NP, 1, 1, AMB_NO},  //  4 YYYY-NNN-DD hh-mm-
    {"99-99-99 9999-XXX-99",        9, 11, NP, 18, 14,  0,  3,  6, NP, NP, 1, 1, AMB_NO},  //  5 hh-mm-ss YYYY-NNN-DD
    {"99-99 9999-XXX-99",           6,  8, NP, 15, 11,  0,  3, NP, NP, NP, 1, 1, AMB_NO},  //  6 hh-mm YYYY-NNN-DD
    {"99-XXX-99 99-99-99",         NP,  0, NP,  7,  3, 10, 13, 16, NP, NP, 1, 1, AMB_YR},  //  7 yy-NNN-DD hh-mm-ss
    {"99-XXX-99 99-99",            NP,  0, NP,  7,  3, 10, 13, NP, NP, NP, 1, 1, AMB_YR},  //  8 yy-NNN-DD hh-mm
    {"99-99 99-XXX-99",            NP,  6, NP, 13,  9,  0,  3, NP, NP, NP, 1, 1, AMB_YR},  //  9 hh-mm yy-NNN-DD
    {"9999-99-99 99-99-99",         0,  2,  5,  8, NP, 11, 14, 17, NP, NP, 1, 1, AMB_NO},  // 10 YYYY-MM-DD hh-mm-ss
    {"9999-99-99 999999-9999",      0,  2,  5,  8, NP, 11, 13, 15, 17, 20, 1, 1, AMB_NO},  // 11 YYYY-MM-DD hhmmssZZZzz
    {"9999-99-99999999-9999",       0,  2,  5,  8, NP, 10, 12, 14, 16, 19, 1, 1, AMB_NO},  // 12 YYYY-MM-DDhhmmssZZZzz
    {"9999-99-99X99-99-99-99-99",   0,  2,  5,  8, NP, 11, 14, 17, 19, 23, 1, 1, AMB_NO},  // 13 YYYY-MM-DDXhh-mm-ssZZZ-zz
    {"9999-99-99X99-99-99-99",      0,  2,  5,  8, NP, 11, 14, NP, 16, 20, 1, 1, AMB_NO},  // 14 YYYY-MM-DDXhh-mmZZZ-zz
    {"9999-99-99X99-99-99",         0,  2,  5,  8, NP, 11, 14, 17, NP, NP, 1, 1, AMB_NO},  // 15 YYYY-MM-DDXhh-mm-ss
    {"9999-99-99X99-99",            0,  2,  5,  8, NP, 11, 14, NP, NP, NP, 1, 1, AMB_NO},  // 16 YYYY-MM-DDXhh-mm
    {"9999-99-99 99-99-99 -9999",   0,  2,  5,  8, NP, 11, 14, 17, 20, 23, 1, 1, AMB_NO},  // 17 YYYY-MM-DD hh-mm-ss ZZZzz
    {"9999-99-99 99-99",            0,  2,  5,  8, NP, 11, 14, NP, NP, NP, 1, 1, AMB_NO},  // 18 YYYY-MM-DD hh-mm
    {"9999-99-99 99-99",            0,  2,  5,  8, NP, 11, 14, NP, NP, NP, 1, 1, AMB_NO},  // 19 YYYY-MM-DD hh-mm
    {"9999-99-99 99-99 -9999",      0,  2,  5,  8, NP, 11, 14, NP, 17, 20, 1, 1, AMB_NO},  // 20 YYYY-MM-DD hh-mm ZZZzz
    {"99-99-99 9999-99-99",         9, 11, 14, 17, NP,  0,  3,  6, NP, NP, 1, 1, AMB_NO},  // 21 hh-mm-ss YYYY-MM-DD
    {"99-99 9999-99-99",            6,  8, 11, 14, NP,  0,  3, NP, NP, NP, 1, 1, AMB_NO},  // 22 hh-mm YYYY-MM-DD
    {"99-99-99 99-99-9999",        15, 17, 12,  9, NP,  0,  3,  6, NP, NP, 1, 1, AMB_NO},  // 23 hh-mm-ss DD-MM-YYYY
    {"99-99-99 99-99-9999",        15, 17, 12,  9, NP,  0,  3,  6, NP, NP, 1, 1, AMB_NO},  // 24 hh-mm-ss DD-MM-YYYY
    {"99-99 99-99-99",             NP, 12,  9,  6, NP,  0,  3, NP, NP, NP, 1, 1, AMB_YR},  // 25 hh-mm DD-MM-yy
    {"99-99-99 99-99",             NP,  0,  3,  6, NP,  9, 12, NP, NP, NP, 1, 1, AMB_YR},  // 26 yy-MM-DD hh-mm
    {"99999999 999999 -9999",       0,  2,  4,  6, NP,  9, 11, 13, 16, 19, 1, 1, AMB_YR},  // 27 YYYYMMDD hhmmss ZZZzz
    {"99999999 999999",             0,  2,  4,  6, NP,  9, 11, 13, NP, NP, 1, 1, AMB_YR},  // 28 YYYYMMDD hhmmss
    {"99999999 9999",               0,  2,  4,  6, NP,  9, 11, NP, NP, NP, 1, 1, AMB_YR},  // 29 YYYYMMDD hhmm
    {"99999999 9999 -9999",         0,  2,  4,  6, NP,  9, 11, NP, 14, 17, 1, 1, AMB_YR},  // 30 YYYYMMDD hhmm ZZZzz
    {"9999-99-99",                  0,  2,  5,  8, NP, NP, NP, NP, NP, NP, 1, 0, AMB_NO},  // 31 YYYY-MM-DD
    {"9999-XXX-99",                 0,  2, NP,  9,  5, NP, NP, NP, NP, NP, 1, 0, AMB_NO},  // 32 YYYY-NNN-DD
    {"99-XXX-9999",                 7,  9, NP,  0,  3, NP, NP, NP, NP, NP, 1, 0, AMB_NO},  // 33 DD-NNN-YYYY
    {"99-XXX-99",                  NP,  0, NP,  7,  3, NP, NP, NP, NP, NP, 1, 0, AMB_YR},  // 34 yy-NNN-DD
    {"99-99-9999",                  6,  8,  3,  0, NP, NP, NP, NP, NP, NP, 1, 0, AMB_NO},  // 35 DD-MM-YYYY
    {"99999999",                    0,  2,  4,  6, NP, NP, NP, NP, NP, NP, 1, 0, AMB_YR},  // 36 YYYYMMDD
    {"99-99-99",                   NP,  0,  3,  6, NP, NP, NP, NP, NP, NP, 1, 0, AMB_YR},  // 37 yy-MM-DD
    {"999999",                     NP,  0,  2,  4, NP, NP, NP, NP, NP, NP, 1, 0, AMB_YR},  // 38 yyMMDD
    {"99-99-99",                   NP, NP, NP, NP, NP,  0,  3,  6, NP, NP, 0, 1, AMB_NO},  // 39 hh-mm-ss
    {"99-99",                      NP, NP, NP, NP, NP,  0,  3, NP, NP, NP, 0, 1, AMB_NO},  // 40 hh-mm
    {"999999",                     NP, NP, NP, NP, NP,  0,  2,  4, NP, NP, 0, 1, AMB_NO},  // 41 hhmmss
    {"9999",                       NP, NP, NP, NP, NP,  0,  2, NP, NP, NP, 0, 1, AMB_NO},  // 42 hhmm
    {"999999 -9999",               NP, NP, NP, NP, NP,  0,  2,  4,  7, 10, 0, 1, AMB_NO},  // 43 hhmmss ZZZzz
    {"9999 -9999",                 NP, NP, NP, NP, NP,  0,  2, NP,  5,  8, 0, 1, AMB_NO},  // 44 hhmm ZZZzz
    {"99-99-99 -9999",             NP, NP, NP, NP, NP,  0,  3,  6,  9, 12, 0, 1, AMB_NO},  // 45 hh-mm-ss ZZZzz
    {"99-99 -9999",                NP, NP, NP, NP, NP,  0,  3, NP,  6,  9, 0, 1, AMB_NO},  // 46 hh-mm ZZZzz
    {"999999-9999",                NP, NP, NP, NP, NP,  0,  2,  4,  6,  9, 0, 1, AMB_NO},  // 47 hhmmssZZZzz
    {"9999-9999",                  NP, NP, NP, NP, NP,  0,  2, NP,  4,  7, 0, 1, AMB_NO},  // 48 hhmmZZZzz
    {"99-99-99-9999",              NP, NP, NP, NP, NP,  0,  3,  6,  8, 11, 0, 1, AMB_NO},  // 49 hh-mm-ssZZZzz
    {"99-99-9999",                 NP, NP, NP, NP, NP,  0,  3, NP,  5,  8, 0, 1, AMB_NO},  // 50 hh-mmZZZzz
    {nullptr,                      NP, NP, NP, NP, NP, NP, NP, NP, NP, NP, 0, 0, AMB_NO},  // end
};
// clang-format on
static_assert(sizeof(date_shape_table) / sizeof(date_shape_table[0]) == DATE_SHAPE_ROWS + 1,
              "date-shape table size");

// Copies n characters of src into a text buffer of cap bytes, terminated.
static void copy_part(char *dst, size_t cap, const char *src, size_t n) {
  // Text that does not fit is cut, not refused. cap must be at least 1, because cap - 1 is
  // unsigned. src needs no terminator, only n readable bytes.
  if (n >= cap) n = cap - 1;
  memcpy(dst, src, n);
  dst[n] = '\0';
}

// Decimal value of a run of digits (the shape has made sure they are digits).
static int32_t digits_value(const char *s, size_t n) {
  // There is no overflow check: the callers pass 2 or 4 digits, so the result is at most 9999.
  int32_t v = 0;
  for (size_t i = 0; i < n; i++) v = v * 10 + (s[i] - '0');
  return v;
}

static bool is_digit(char c) { return c >= '0' && c <= '9'; }
static bool is_letter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }
// These are the separators date_text_shape maps to '-', without '+' but with the blank. A text
// that ends in '+', such as "2010-Jul-08 10:07+", therefore keeps its last '-' and reaches row 4
// of the table.
static bool is_trailing_sep(char c) {
  return c == ' ' || c == ':' || c == '.' || c == '-' || c == '/';
}

// Writes one shape character per text character, so an index into the shape is also an index into
// the text; the table positions depend on this. "2010:07:08 10:07:40" becomes "9999-99-99
// 99-99-99". An empty or unusable text gives an empty shape, which matches no row. shape must hold
// DATE_SHAPE_SIZE bytes.
void date_text_shape(const char *text, char *shape) {
  size_t n = 0;
  for (const char *p = text; *p; p++) {
    char c = *p, s;
    if (is_digit(c)) {
      s = '9';
    } else if (is_letter(c)) {
      s = 'X';
    } else if (c == ':' || c == '.' || c == '-' || c == '/' || c == '+') {
      s = '-';
    } else if (c == ' ') {
      s = ' ';
    } else {
      shape[0] = '\0';  // a character no form has
      return;
    }
    // Keeps one byte for the terminator. The test runs before the trailing separators are cut, so
    // a long tail of blanks can make an otherwise good text fail.
    if (n + 1 >= (size_t)DATE_SHAPE_SIZE) {
      shape[0] = '\0';  // longer than any form, even with blanks to cut
      return;
    }
    shape[n++] = s;
  }
  // A trailing '+' is no separator here: it stays in the shape.
  while (n > 0 && is_trailing_sep(text[n - 1])) n--;
  shape[n] = '\0';
}

// Returns the first row with this shape that meets the requirement, or -1. "99-99-99" gives row
// 37, a date, for DATE_REQ_DATE_TIME and DATE_REQ_DATE, but row 39, a time, for DATE_REQ_TIME.
// Moving a row among others of the same shape can change what a text means.
int date_find_shape(const char *shape, int requirement) {
  if (requirement < DATE_REQ_DATE_TIME || requirement > DATE_REQ_TIME) {
    exif_error("Internal Error: Unknown date/time requirement %d\n", requirement);
    return -1;
  }
  for (int row = 0; date_shape_table[row].shape; row++) {
    const DATE_SHAPE *r = &date_shape_table[row];
    if (strcmp(r->shape, shape) != 0) continue;
    // DATE_REQ_DATE_TIME passes both filters, so it can also return a row with only a date or only
    // a time; exif_parse_date deals with those afterwards.
    if (requirement == DATE_REQ_DATE && !r->has_date) continue;
    if (requirement == DATE_REQ_TIME && !r->has_time) continue;
    return row;
  }
  return -1;
}

// A zone sign and hours text must begin with '+' or '-' and be followed by
// digits only; the shape lets ':', '.' and '/' stand there too (the text
// 2010-07-08T10:07:40.12 has the shape of a time with zone ":40" "12").
static bool zone_text_strict(const char *z) {
  if (z[0] != '+' && z[0] != '-') return false;
  // A terminator is no digit, so a short text ends the loop before anything behind it is read.
  for (int i = 1; i < 5; i++)
    if (!is_digit(z[i])) return false;
  return z[5] == '\0';
}

// Cuts the parts out of the text at the row's positions, as numbers and as texts, without range
// checks. An absent number is -1, or DATE_NO_ZONE for the zone. These values are set first, so the
// record is defined even when the row or the text is refused.
int date_extract_fields(const char *text, int row, PARSED_DATE *out) {
  memset(out, 0, sizeof(*out));
  out->year = out->year2 = out->month = out->day = -1;
  out->hour = out->minute = out->second = -1;
  out->zone = DATE_NO_ZONE;
  if (row < 0 || row >= DATE_SHAPE_ROWS) return EXIF_ERR_DATE_FORMAT;
  const DATE_SHAPE *r = &date_shape_table[row];
  // Every position lies inside the row's shape; a shorter text has no parts there.
  if (strlen(text) < strlen(r->shape)) return EXIF_ERR_DATE_FORMAT;
  // A bad month name or zone is only noted here, and the remaining parts are still filled in
  // before the error is returned.
  int result = EXIF_OK;

  if (r->year4 >= 0) {
    copy_part(out->year_text, sizeof(out->year_text), text + r->year4, 4);
    out->year = digits_value(text + r->year4, 4);
  }
  // In rows with a four-digit year this position is the year's last two digits, so 2010 gives year
  // 2010 and year2 10. date_resolve_ambiguity relies on that when it subtracts the two, and
  // date_validate uses year2 to tell that there is a date.
  if (r->year2 >= 0) {
    copy_part(out->year2_text, sizeof(out->year2_text), text + r->year2, 2);
    out->year2 = digits_value(text + r->year2, 2);
  }
  if (r->month >= 0) {
    copy_part(out->month_text, sizeof(out->month_text), text + r->month, 2);
    out->month = digits_value(text + r->month, 2);
  }
  if (r->day >= 0) {
    copy_part(out->day_text, sizeof(out->day_text), text + r->day, 2);
    out->day = digits_value(text + r->day, 2);
  }
  if (r->month_name >= 0) {
    copy_part(out->month_name, sizeof(out->month_name), text + r->month_name, 3);
    // The table turns the name into a number and a two-digit text, so "Jul" gives 7 and "07" and
    // the writers need no case for named months. An unknown name leaves month at -1 and month_text
    // empty.
    out->month = month_from_abbrev(out->month_name);
    if (out->month < 0)
      result = EXIF_ERR_DATE_FORMAT;
    else
      copy_part(out->month_text, sizeof(out->month_text), month_table[out->month].text, 2);
  }

  struct {
    int8_t pos;
    int32_t *num;
    char *text;
  } hms[3] = {{r->hour, &out->hour, out->hour_text},
              {r->minute, &out->minute, out->minute_text},
              {r->second, &out->second, out->second_text}};
  // A missing part gets the text "00" while its number stays -1: the writers can print it as zero,
  // and the checks can still see that it was absent.
  for (auto &p : hms) {
    if (p.pos >= 0) {
      copy_part(p.text, 3, text + p.pos, 2);
      *p.num = digits_value(text + p.pos, 2);
    } else {
      strcpy(p.text, "00");
    }
  }

  // As with the time parts, the texts read as a zero offset while the number stays DATE_NO_ZONE,
  // so a text without a zone differs from one that says +0000.
  if (r->zone_sign < 0) {
    strcpy(out->zone_text, "+0000");
    strcpy(out->zone_hours_text, "+00");
    strcpy(out->zone_minutes_text, "00");
  } else {
    // Minutes three characters after the sign mean the zone is written without a separator, as in
    // "+0200", and is copied whole. Otherwise one character is skipped: in row 13 the sign is at
    // 19 and the minutes at 23, so "+02:00" also becomes "+0200".
    if (r->zone_minutes == r->zone_sign + 3) {
      copy_part(out->zone_text, sizeof(out->zone_text), text + r->zone_sign, 5);
    } else {
      copy_part(out->zone_text, sizeof(out->zone_text), text + r->zone_sign, 3);
      memcpy(out->zone_text + 3, text + r->zone_minutes, 2);
      out->zone_text[5] = '\0';
    }
    copy_part(out->zone_hours_text, sizeof(out->zone_hours_text), out->zone_text, 3);
    copy_part(out->zone_minutes_text, sizeof(out->zone_minutes_text), out->zone_text + 3, 2);
    if (zone_text_strict(out->zone_text)) {
      // The number is hhmm read as a decimal, not a count of minutes: "-0530" gives -530.
      int32_t v = digits_value(out->zone_text + 1, 4);
      out->zone = out->zone_text[0] == '-' ? -v : v;
    } else {
      result = EXIF_ERR_DATE_FORMAT;  // the zone number stays absent
    }
  }
  return result;
}

// Exchanges number and text together, because the checks read the numbers and the writers read the
// texts. Each text buffer must hold 3 bytes; at most two characters are moved.
void swap_date_parts(int32_t *num_a, char *text_a, int32_t *num_b, char *text_b) {
  int32_t n = *num_a;
  *num_a = *num_b;
  *num_b = n;
  char t[3];
  copy_part(t, sizeof(t), text_a, strnlen(text_a, 2));
  copy_part(text_a, 3, text_b, strnlen(text_b, 2));
  copy_part(text_b, 3, t, strlen(t));
}

// Days of a month number; 0 for anything outside the table.
static int32_t month_days(int32_t month) {
  // February counts 29 days in the table, so the 29th is accepted in every year. An absent month,
  // -1, gives 0 days.
  return month >= 0 && month < MONTH_ROWS ? month_table[month].days : 0;
}

// Rearranges parts that were read in the wrong order, judging by values that cannot be right where
// they stand. Must run before date_validate, which would refuse those values, and before a
// two-digit year gets its century, because year2 may change here.
void date_resolve_ambiguity(PARSED_DATE *d, int32_t kind) {
  if (kind != DATE_AMBIG_SWAP_GROUPS && kind != DATE_AMBIG_YEAR_END)
    exif_fatal(EXIF_EXIT_FATAL,
               "Internal Error: Unexpected ambiguity type %d in date/time processing\n", kind);
  if (kind == DATE_AMBIG_SWAP_GROUPS) {
    // The date and time groups may have changed places. A date group read as 10, 07, 40 with a
    // time group of 98, 07, 08 has hour 98, so the groups are exchanged and give year 98, month 7,
    // day 8 at 10:07:40.
    if (d->hour > 59 || d->second > 59 || d->month == 0 || (d->year2 == 0 && d->day == 0) ||
        d->month > 12) {
      swap_date_parts(&d->year2, d->year2_text, &d->hour, d->hour_text);
      swap_date_parts(&d->month, d->month_text, &d->minute, d->minute_text);
      swap_date_parts(&d->day, d->day_text, &d->second, d->second_text);
    }
  }
  if (d->year >= 0) {
    // A year that reads 807 with month 20 was written day, month, year.
    int32_t diff = d->year - d->year2;
    // The difference is the century, so 2000 or 1900 means that the year already reads as a
    // plausible one and nothing is moved.
    if (diff != 2000 && diff != 1900 && (d->month == 19 || d->month == 20)) {
      // The parts move in a ring, so they are read from a copy; otherwise a part would be
      // overwritten before it is used.
      PARSED_DATE o = *d;
      // For "08072010" the row gives year 807, year2 7, month 20 and day 10. The year becomes 20 *
      // 100 + 10 = 2010, the month 7, year2 10 and the day 807 / 100 = 8.
      d->year = o.month * 100 + o.day;
      snprintf(d->year_text, sizeof(d->year_text), "%.2s%.2s", o.month_text, o.day_text);
      d->month = o.year2;
      copy_part(d->month_text, sizeof(d->month_text), o.year2_text, strlen(o.year2_text));
      d->year2 = o.day;
      copy_part(d->year2_text, sizeof(d->year2_text), o.day_text, strlen(o.day_text));
      // The division drops a leading zero, but the text is taken from the first two characters of
      // the old year and keeps it: 8 and "08".
      d->day = o.year / 100;
      copy_part(d->day_text, sizeof(d->day_text), o.year_text, 2);
    }
  } else if (d->year2 >= 0) {
    // A day too large for its month must be the year. "08-07-98" is read as year2 8, month 7, day
    // 98; 98 is above 31, so year2 becomes 98 and the day 8. A month above 12 is left for
    // date_validate to refuse.
    if (d->month >= 0 && d->month <= 12 && d->day > month_days(d->month))
      swap_date_parts(&d->year2, d->year2_text, &d->day, d->day_text);
  }
}

// Tests upper limits only, and each group only if it is present. An absent minute or second is -1
// and passes.
int date_validate(const PARSED_DATE *d) {
  if (d->year2 >= 0) {
    if (d->month > 12) return EXIF_ERR_DATE_FORMAT;
    // Month 0 has 0 days, so a day above 0 fails with it, while a date of all zeros passes.
    if (d->day > month_days(d->month)) return EXIF_ERR_DATE_FORMAT;
  }
  if (d->hour >= 0) {
    if (d->hour > 23 || d->minute > 59 || d->second > 59) return EXIF_ERR_DATE_FORMAT;
  }
  if (d->zone != DATE_NO_ZONE) {
    // The limits are in the same hhmm form as the number, twelve hours either way, both included.
    if (d->zone < -1200 || d->zone > 1200) return EXIF_ERR_DATE_FORMAT;
  }
  return EXIF_OK;
}

// Goes from shape to row, then extracts, settles the order, checks, and completes what the
// requirement asks for. After an error out is still defined, but may hold only some of the parts
// or parts that failed the checks.
int exif_parse_date(const char *text, PARSED_DATE *out, int requirement) {
  char shape[DATE_SHAPE_SIZE];
  date_text_shape(text, shape);
  int row = date_find_shape(shape, requirement);
  if (row < 0) {
    date_extract_fields("", -1, out);  // a defined, empty record
    return EXIF_ERR_DATE_FORMAT;
  }
  int r = date_extract_fields(text, row, out);
  if (r != EXIF_OK) return r;
  const DATE_SHAPE *s = &date_shape_table[row];
  if (s->ambiguity != DATE_AMBIG_NONE) date_resolve_ambiguity(out, s->ambiguity);
  if (date_validate(out) != EXIF_OK) return EXIF_ERR_DATE_FORMAT;
  if (s->has_date && out->year < 0) {
    // Two-digit years below 20 belong to 2000 and the others to 1900: 19 gives 2019 and 98 gives
    // 1998. The text is rebuilt as well, since the writers print year_text.
    out->year = out->year2 + (out->year2 < 20 ? 2000 : 1900);
    char year[12];  // the year is at most 2099 here
    snprintf(year, sizeof(year), "%4d", (int)out->year);
    copy_part(out->year_text, sizeof(out->year_text), year, strlen(year));
  }
  // Tested after the range checks, so this code means a valid time, such as "10:07", was found
  // where a date was needed; out holds that time.
  if (requirement == DATE_REQ_DATE_TIME && !s->has_date) return EXIF_ERR_TIME_NOT_DATE;
  // A date alone counts as midnight at zone +0000. The numbers change from absent to 0 for this
  // requirement only; with DATE_REQ_DATE they stay absent. The separate zone hour and minute texts
  // were already set by date_extract_fields.
  if (requirement == DATE_REQ_DATE_TIME && !s->has_time) {
    out->hour = out->minute = out->second = out->zone = 0;
    strcpy(out->hour_text, "00");
    strcpy(out->minute_text, "00");
    strcpy(out->second_text, "00");
    strcpy(out->zone_text, "+0000");
  }
  return EXIF_OK;
}

// Starts at 1 to pass over the filler row, so the result is both the month number and its index in
// month_table. Returns -1 for an unknown name.
int month_from_abbrev(const char *text) {
  for (int m = 1; m < MONTH_ROWS; m++)
    if (str_icmp(text, month_table[m].abbrev) == 0) return m;
  return -1;
}

// The range is checked before the table is indexed, so the -1 of month_from_abbrev gives "xxx".
const char *month_abbrev(int n) { return n >= 1 && n <= 12 ? month_table[n].abbrev : "xxx"; }

// Prints the texts, not the numbers, as in "2010:07:08 10:07:40", which needs 20 bytes. An empty
// part is padded with blanks to keep the columns. A smaller buffer gets a cut text, and the result
// is still 0.
int parsed_date_to_exif(const PARSED_DATE *d, char *out, size_t size) {
  snprintf(out, size, "%4s:%2s:%2s %2s:%2s:%2s", d->year_text, d->month_text, d->day_text,
           d->hour_text, d->minute_text, d->second_text);
  return 0;
}

// The zone is printed from its two separate texts to get the colon, as in
// "2010-07-08T10:07:40+02:00". That needs 26 bytes. A record without a zone prints +00:00.
int parsed_date_to_xmp(const PARSED_DATE *d, char *out, size_t size) {
  snprintf(out, size, "%4s-%2s-%2sT%s:%s:%s%s:%s", d->year_text, d->month_text, d->day_text,
           d->hour_text, d->minute_text, d->second_text, d->zone_hours_text,
           d->zone_minutes_text);
  return 0;
}

int parsed_date_to_iptc_date(const PARSED_DATE *d, char *out, size_t size) {
  snprintf(out, size, "%4s%2s%2s", d->year_text, d->month_text, d->day_text);
  return 0;
}

// The zone follows the time without a separator, as in "100740+0200", which needs 12 bytes.
int parsed_date_to_iptc_time(const PARSED_DATE *d, char *out, size_t size) {
  snprintf(out, size, "%s%2s%2s%5s", d->hour_text, d->minute_text, d->second_text,
           d->zone_text);
  return 0;
}

// The result lies in one static buffer that the next call overwrites, so a caller that needs it
// longer must copy it. It is null when the time cannot be converted.
struct tm *local_time(int64_t t) {
  static struct tm broken;
  time_t tt = (time_t)t;
  return localtime_r(&tt, &broken);
}

// Accepts the null that a failed conversion returns and writes an all-zero date, so the callers
// need no check of their own.
static char *format_broken_time(const struct tm *tm, char *out, size_t size) {
  if (!tm) {
    snprintf(out, size, "0000:00:00 00:00:00");
    return out;
  }
  snprintf(out, size, "%04d:%02d:%02d %02d:%02d:%02d", tm->tm_year + 1900, tm->tm_mon + 1,
           tm->tm_mday, tm->tm_hour, tm->tm_min, tm->tm_sec);
  return out;
}

char *format_time(int64_t t, char *out, size_t size) {
  return format_broken_time(local_time(t), out, size);
}

// Reads t as UTC, so the time zone of the machine has no effect: 0 gives "1970:01:01 00:00:00". It
// uses its own buffer and leaves the result of local_time alone.
char *format_clock_time(int64_t t, char *out, size_t size) {
  struct tm broken;
  time_t tt = (time_t)t;
  return format_broken_time(gmtime_r(&tt, &broken), out, size);
}

int64_t time_now() { return (int64_t)time(nullptr); }

// Turns the failure value -1 into 0 after a message, so a caller sees 0, not a negative time.
int64_t get_time_now() {
  int64_t t = time_now();
  if (t == -1) {
    exif_error("Can't get current time: %s\n", strerror(errno));
    return 0;
  }
  return t;
}

// Checks a finished EXIF text by position: length, separators, digits, then the highest value of
// each part. Days are not matched to the month, and zeros pass, so the all-zero date from
// format_broken_time is valid here.
int exif_datetime_valid(const char *text) {
  // Reads at most 25 bytes, enough to tell a text of 19 characters from a longer one. The fixed
  // indexes below depend on this length.
  if (strnlen(text, 25) != 19) return 0;
  if (text[4] != ':' || text[7] != ':' || text[10] != ' ' || text[13] != ':' || text[16] != ':')
    return 0;
  char part[5];
  struct {
    int pos, len, max;  // max: highest value allowed
  } parts[6] = {{0, 4, 9999}, {5, 2, 12}, {8, 2, 31}, {11, 2, 23}, {14, 2, 59}, {17, 2, 59}};
  for (auto &p : parts) {
    copy_part(part, sizeof(part), text + p.pos, p.len);
    // Must come before digits_value, which would turn letters or blanks into a meaningless number.
    if (!is_all_digits(part, 0)) return 0;
    if (digits_value(part, p.len) > p.max) return 0;
  }
  return 1;
}

}  // namespace pixlore
