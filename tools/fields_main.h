// pixfields: lists the field catalogue, the known XMP schemas and the global
// settings. Its option scan, the field list of /f and the small displays;
// the field listing itself is fields_list.
#ifndef PIXLORE_TOOLS_FIELDS_MAIN_H
#define PIXLORE_TOOLS_FIELDS_MAIN_H

#include <cstdint>

namespace pixlore {

extern const char PIXFIELDS_OPTION_STRING[];  // "bdf:ghsv?"

// Modes of the program, set by the option scan.
enum : int {
  FIELDS_MODE_USAGE = 0,
  FIELDS_MODE_VERSION = 1,
  FIELDS_MODE_SETTINGS = 2,
  FIELDS_MODE_LISTING = 3,
  FIELDS_MODE_SCHEMAS = 4,
};

struct FIELDS_OPTIONS {
  int mode;        // FIELDS_MODE_...; usage by default
  int detail;      // 1 unless /b: value details in the listing
  int all_fields;  // 1 unless /f: every field instead of the selected ones
};
extern FIELDS_OPTIONS fields_options;

// The whole program: start-up, option scan, one display. Returns the exit
// status: 0, or 1 after an option error, a field list that selects nothing,
// or a failed write to standard output (reported on standard error).
int pixfields_main(int argc, char *argv[]);

// Scans the options into fields_options (reset first). Returns the index of
// the first argument not taken, or -1 after any option error.
int pixfields_parse_options(int argc, char *argv[]);

// Reads a field list (inline, "@file", "@-" for standard input) and makes it
// the selection of the four tables. Unknown names and duplicates are reported
// and skipped. Returns 0, or 1 after "Error: No valid fields names
// specified.\n" when no row was selected.
int pixfields_parse_field_list(const char *list);

// Group selections of the field list; *counter is the next position.
void pixfields_select_common_exif(uint16_t *counter);
void select_derived_fields(uint16_t *counter);

// The displays, to standard output.
void pixfields_version();
void print_global_settings();
void print_xmp_schemas();
void pixfields_usage();

}  // namespace pixlore

#endif
