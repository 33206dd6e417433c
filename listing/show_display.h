// pixshow's display format: a "FILE:" line, then the fields under group
// headings, one per line, the name in a fixed column and the value wrapped
// into a narrow column beside it. Widths count characters of the command
// character set, never bytes, and a piece never ends inside a character.
// Control characters of names and values (C0 but the line breaks the layout
// handles, and DEL) are shown as '?'.
#ifndef PIXLORE_LISTING_SHOW_DISPLAY_H
#define PIXLORE_LISTING_SHOW_DISPLAY_H

#include <cstddef>

namespace pixlore {

struct FILE_RECORD;
struct IPTC_LIST;
struct XMP_RECORD;

const int DISPLAY_MAX_LEVEL = 7;      // deeper levels are written as 7
const int DISPLAY_COLUMN_WIDTH = 34;  // characters before a value piece
const int DISPLAY_VALUE_WIDTH = 45;   // value column at level 1

// Writes the display of one file to standard output: its EXIF and RMETA
// fields, IPTC datasets and XMP properties as the group switches of the
// options ask, then a blank line.
void print_display(const FILE_RECORD *record, const IPTC_LIST *iptc, const XMP_RECORD *xmp);

// Writes one field at level 1 and up: the name column, then the value in
// pieces of at most 45 - 2 x (level - 1) characters, later pieces under 34
// blanks.
void print_display_field(int level, const char *name, const char *value);

// Length in bytes of the next piece of text to write on one line of at most
// width characters: up to and with the first CR or LF among those
// characters; the whole text when it fits; else up to and with the last
// blank, '.', ',', ':' or ';' in the upper half; else width characters.
size_t wrap_break_point(const char *text, int width);

// True when the text holds a carriage return or a line feed.
bool wrap_has_newline(const char *text);

// Bytes of the character that begins at text (1 to avail); a byte that
// begins no valid character counts as one character.
size_t text_char_bytes(const char *text, size_t avail);

// Number of characters in the first bytes bytes of text.
size_t display_char_count(const char *text, size_t bytes);

}  // namespace pixlore

#endif
