// pixtime: shifts or replaces the EXIF date and time values of image files in
// place, writing each date text where the reader found it.
#ifndef PIXLORE_TOOLS_TIME_MAIN_H
#define PIXLORE_TOOLS_TIME_MAIN_H

#include <cstdint>

#include "tools/time_shift.h"

namespace pixlore {

struct FILE_RECORD;

// Actions.
const int TIME_ACTION_NONE = -1;
const int TIME_ACTION_ADD = 0;       // /a
const int TIME_ACTION_SUBTRACT = 1;  // /s
const int TIME_ACTION_REPLACE = 2;   // the default

// One date field that pixtime rewrites.
struct DATE_FIELD {
    int32_t row;               // FIELD_DEF row; -1 marks an empty slot, the first ends the list
    uint16_t group;            // the row's FIELD_GROUP
    uint16_t tag;              // the row's tag (low half)
    const char *display_name;  // the row's long name ("Date/Time Taken")
    const char *nickname;      // the row's nickname ("date-taken")
    int32_t write_length;      // bytes written back (the row's count, 20)
    uint8_t enabled;           // the slot takes part
};
const int DATE_FIELD_SLOTS = 10;

// The program's state after the option scan.
struct TIME_OPTIONS {
    int action;                // TIME_ACTION_...
    uint8_t recurse;           // /r
    uint8_t show_help;         // /h, /?
    uint8_t show_version;      // /v, or no arguments
    DATE_PARTS offset;         // the date argument: offset or replacement parts
};
extern TIME_OPTIONS time_options;
extern DATE_FIELD date_fields[DATE_FIELD_SLOTS];

// The program: returns the exit status (1 after an option error, and after
// the operands when any file failed).
int pixtime_main(int argc, char *argv[]);

// Scans the options and the date argument. Returns the index of the first
// operand, or -1 after an option error.
int pixtime_parse_options(int argc, char *argv[]);

// Fills the slots with the date rows of the catalogue, in catalogue order,
// all enabled.
void build_date_field_list();

// Rewrites the date values of the file just read into rec, opened by name.
// A value is written only where its record belongs to the row's own group,
// is stored as ASCII of 19 characters (the date without terminator, which
// takes the new date's 19) or of at least 20 (the date and terminator) and
// lies wholly inside the file's EXIF data; other places get a warning
// naming file and field, and a record that merely borrowed the row is no
// date of the file. Every new value is made before any is written: when one
// of the file's dates cannot be changed, none is, and the file counts as
// failed.
void modify_exif_dates(const char *name, const FILE_RECORD *rec);

// The usage text.
void pixtime_usage();

}  // namespace pixlore

#endif
