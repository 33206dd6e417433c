// pixtime's date module: parsing the date argument and the date texts of a
// file into parts, the three operations on them, and the EXIF date text.
#include "tools/time_shift.h"

#include <cstdio>
#include <cstring>

#include "core/exif_list.h"
#include "core/pixlore.h"

namespace pixlore {

// Days of each month; entry 0 is the December before January, so that a
// borrow from January finds 31 days. February is settled by month_length.
static const int32_t month_days[13] = {31, 31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};

bool is_leap_year(int32_t year) {
    return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

int32_t month_length(int32_t month, int32_t year, uint8_t year_known) {
    if (month < 0 || month > 12) return 0;
    if (month == 2) return !year_known || is_leap_year(year) ? 29 : 28;
    return month_days[month];
}

// One piece of n characters at text: digits give the value and set the
// presence byte; n 'x' characters are a wildcard. Returns 0, or 1 for any
// other piece.
static int parse_piece(const char *text, int n, int32_t *value, uint8_t *present) {
    if (is_all_digits(text, n)) {
        int32_t v = 0;
        for (int i = 0; i < n; i++) v = v * 10 + (text[i] - '0');
        *value = v;
        *present = 1;
        return 0;
    }
    for (int i = 0; i < n; i++)
        if (text[i] != 'x') return 1;
    return 0;
}

static int parse_date_part(const char *text, DATE_PARTS *d) {
    if (text[4] != ':' || text[7] != ':') return 1;
    int bad = parse_piece(text, 4, &d->year, &d->year_present);
    bad |= parse_piece(text + 5, 2, &d->month, &d->month_present);
    bad |= parse_piece(text + 8, 2, &d->day, &d->day_present);
    if (d->month_present && d->month > 12) return 1;
    // Month 0 or absent: the day is measured against 31 days.
    int32_t days = month_length(d->month_present ? d->month : 0, d->year, d->year_present);
    if (d->day_present && d->day > days) bad = 1;
    return bad;
}

static int parse_time_part(const char *text, DATE_PARTS *d) {
    if (text[2] != ':' || text[5] != ':') return 1;
    int bad = parse_piece(text, 2, &d->hour, &d->hour_present);
    bad |= parse_piece(text + 3, 2, &d->minute, &d->minute_present);
    bad |= parse_piece(text + 6, 2, &d->second, &d->second_present);
    if (d->hour > 23 || d->minute > 59 || d->second > 59) bad = 1;
    return bad;
}

int parse_date_time(const char *text, DATE_PARTS *date) {
    memset(date, 0, sizeof *date);
    char work[DATE_ARG_MAX + 1];
    size_t n = text ? strnlen(text, DATE_ARG_MAX) : 0;
    if (n) memcpy(work, text, n);
    work[n] = 0;
    switch (n) {
    case 8: return parse_time_part(work, date);
    case 10: return parse_date_part(work, date);
    case 19: {
        int bad = parse_date_part(work, date);
        return parse_time_part(work + 11, date) | bad;
    }
    default: return 1;
    }
}

int date_is_calendar(const DATE_PARTS *d) {
    return d->year >= DATE_YEAR_MIN && d->year <= DATE_YEAR_MAX && d->month >= 1 && d->month <= 12 &&
           d->day >= 1 && d->day <= month_length(d->month, d->year) && d->hour >= 0 && d->hour < 24 &&
           d->minute >= 0 && d->minute < 60 && d->second >= 0 && d->second < 60;
}

// The day after the month and year steps: 29 February of a common year is
// 1 March; any other day past the month's end is its last day.
static void repair_day(DATE_PARTS *d) {
    int32_t days = month_length(d->month, d->year);
    if (d->month == 2 && d->day == 29 && days == 28) {
        d->month = 3;
        d->day = 1;
    } else if (d->day > days) {
        d->day = days;
    }
}

int date_add(DATE_PARTS *date, const DATE_PARTS *offset) {
    DATE_PARTS r = *date;
    r.second += offset->second;
    r.minute += r.second / 60;
    r.second %= 60;
    r.minute += offset->minute;
    r.hour += r.minute / 60;
    r.minute %= 60;
    r.hour += offset->hour;
    r.day += r.hour / 24;
    r.hour %= 24;
    r.day += offset->day;
    // A sum of two days of at most 31 and a carried day: a few months at most.
    for (int32_t days = month_length(r.month, r.year); r.day > days; days = month_length(r.month, r.year)) {
        r.day -= days;
        if (++r.month > 12) {
            r.month = 1;
            r.year++;
        }
    }
    r.month += offset->month;
    r.year += (r.month - 1) / 12;
    r.month = (r.month - 1) % 12 + 1;
    r.year += offset->year;
    if (r.year > DATE_YEAR_MAX) return DATE_OUT_OF_RANGE;
    repair_day(&r);
    *date = r;
    return DATE_OK;
}

int date_subtract(DATE_PARTS *date, const DATE_PARTS *offset) {
    DATE_PARTS r = *date;
    r.second -= offset->second;
    if (r.second < 0) {
        r.second += 60;
        r.minute--;
    }
    r.minute -= offset->minute;
    if (r.minute < 0) {
        r.minute += 60;
        r.hour--;
    }
    r.hour -= offset->hour;
    if (r.hour < 0) {
        r.hour += 24;
        r.day--;
    }
    r.day -= offset->day;
    // Day 0 of a month is the last day of the month before.
    while (r.day <= 0) {
        if (--r.month < 1) {
            r.month = 12;
            r.year--;
        }
        r.day += month_length(r.month, r.year);
    }
    r.month -= offset->month;
    while (r.month <= 0) {
        r.month += 12;
        r.year--;
    }
    r.year -= offset->year;
    if (r.year < DATE_YEAR_MIN) return DATE_OUT_OF_RANGE;
    repair_day(&r);
    *date = r;
    return DATE_OK;
}

int date_replace(DATE_PARTS *date, const DATE_PARTS *replacement) {
    DATE_PARTS r = *date;
    if (replacement->year_present) r.year = replacement->year;
    if (replacement->month_present) r.month = replacement->month;
    if (replacement->day_present) r.day = replacement->day;
    if (replacement->hour_present) r.hour = replacement->hour;
    if (replacement->minute_present) r.minute = replacement->minute;
    if (replacement->second_present) r.second = replacement->second;
    // A month read from a file may be anything up to 99.
    if (r.month < 0 || r.month > 12) return DATE_BAD_MONTH;
    int32_t days = month_length(r.month, r.year);
    if (r.day > days) {
        r.day = days;
        exif_warning("Warning: Days in month invalid in resulting replacement date\n");
    }
    if (r.month == 0) {
        r.month = 1;
        exif_warning("Warning: Zero month invalid in replacement date, has been set to 1\n");
    }
    if (r.day == 0) {
        r.day = 1;
        exif_warning("Warning: Zero day invalid in replacement date, has been set to 1\n");
    }
    *date = r;
    return DATE_OK;
}

int format_exif_date(const DATE_PARTS *d, char out[EXIF_DATE_TEXT_SIZE]) {
    char text[64];
    int n = snprintf(text, sizeof text, "%04d:%02d:%02d %02d:%02d:%02d", d->year, d->month, d->day, d->hour,
                     d->minute, d->second);
    if (n != EXIF_DATE_TEXT_SIZE - 1 || strchr(text, '-')) {
        out[0] = 0;
        return 1;
    }
    memcpy(out, text, EXIF_DATE_TEXT_SIZE);
    return 0;
}

}  // namespace pixlore
