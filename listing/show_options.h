// pixshow's command line: the option record every other listing module
// reads, the option scan with its combination checks, the usage screen and
// the character-set display.
#ifndef PIXLORE_LISTING_SHOW_OPTIONS_H
#define PIXLORE_LISTING_SHOW_OPTIONS_H

#include <cstdint>

namespace pixlore {

// Output formats (out_format).
enum : int {
  SHOW_FORMAT_DISPLAY = 0,   // d, dn
  SHOW_FORMAT_LIST = 1,      // l, lh, ln, lf
  SHOW_FORMAT_SQL = 2,       // s
  SHOW_FORMAT_TEMPLATE = 3,  // t
  SHOW_FORMAT_XMP = 4,       // x
};

// List variants (list_variant).
enum : uint8_t {
  LIST_PLAIN = 0,     // l
  LIST_HEADER = 1,    // lh
  LIST_NICKNAME = 2,  // ln
  LIST_FULLNAME = 3,  // lf
};

// pixshow's options. Fields are in their documented order.
struct SHOW_OPTIONS {
  uint8_t group_exif;        // every EXIF field of a file is listed (groups other than 39)
  uint8_t group_iptc;        // every IPTC dataset
  uint8_t group_xmp;         // every XMP property
  uint8_t group_rmeta;       // every Ricoh RMETA field (group 39)
  char *template_text;       // output template of /s, a "TM" block, or null
  int template_length;       // its length in bytes
  int out_format;            // SHOW_FORMAT_...
  int show_nicknames;        // display shows nicknames (dn)
  uint8_t list_variant;      // LIST_...
  uint8_t list_empty_files;  // files without metadata are output too
  char list_separator;       // between list items: ',' or TAB
  char newline_char;         // replaces CR and LF in list and SQL values; 0 keeps them
  uint8_t recurse;           // /r
  uint8_t absolute_paths;    // /a
  uint8_t show_help;         // /h, /?
  uint8_t show_version;      // /v, or no arguments
  uint8_t show_charsets;     // /i
  uint8_t do_thumbnail;      // /t
  uint8_t do_audio;          // /w
  uint8_t do_exif_save;      // /e
};

// The one option record.
extern SHOW_OPTIONS show_options;

// Sets the record to its defaults (also releases a template a previous scan
// loaded, and the copies of the /t, /w and /e templates).
void show_options_reset();

// Scans pixshow's command line. wargv holds argc UTF-16 arguments; the
// arguments converted to the command code page are given back in *argv (a
// new array, or the one passed in, refilled; released with free_argv).
// Returns the index of the first operand, 0 when the program name stands
// alone (show_version is then set), or -1 after any option error (every
// error has been reported; the scan goes on after the first so that all
// are). The /t, /w and /e templates are copied, so the settings keep them
// after the argument array is released.
int pixshow_parse_options(int argc, char16_t *const wargv[], char ***argv);

// The usage screen, on standard output.
void pixshow_usage();

// The command, command-input, EXIF and IPTC character sets, on standard output.
void print_charsets();

}  // namespace pixlore

#endif
