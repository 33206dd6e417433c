// pixshow's field selection: the field list of /f gives each named field an
// output position (the selection slot of its row in the EXIF catalogue, the
// IPTC and XMP tables and the pseudo-field table) and switches whole groups
// on; and the output template of /s.
#ifndef PIXLORE_LISTING_SHOW_SELECT_H
#define PIXLORE_LISTING_SHOW_SELECT_H

#include <cstdint>

namespace pixlore {

const int SHOW_MAX_POSITIONS = 500;   // a field list names no more fields; outputs show 0..499
const int SHOW_LIST_TEXT_SIZE = 2048; // field-list text, its terminator included
const int SHOW_STDIN_TEMPLATE = 10000;  // bytes a template read from standard input may hold
const int SHOW_SUBPART_MAX = 30;      // characters of an XMP sub-part kept with a row

// Reads a field list (inline, "@file" or "@-") and makes it the selection:
// clears the four group switches, resets every selected row, then hands out
// positions in list order. Unknown names, duplicates and names past the
// 500th position are reported and skipped. Returns 0, or 1 after "Error: No
// valid fields names specified.\n" when no position was handed out.
int pixshow_parse_field_list(const char *list);

// Group selectors: give the next positions (from *counter on, which they
// advance) to the rows of a group, in table order. Rows that already hold a
// position get a new one; rows marked never-selected are passed over.
void select_exif_fields(uint16_t *counter);   // catalogue rows, RMETA included
void select_rmeta_fields(uint16_t *counter);  // catalogue rows of group 39
void select_iptc_fields(uint16_t *counter);
void select_xmp_fields(uint16_t *counter);    // rows with a schema
// The exif-common rows of IFD0 and the EXIF IFD, while *counter is below
// 500; a row already selected is reported as a duplicate instead.
void pixshow_select_common_exif(uint16_t *counter);

// True when a row of the XMP property table holds an output position (a
// column of the list and SQL outputs).
bool show_selects_xmp_field();

// Loads the output template: "@-" reads standard input (at most 10000
// bytes), "@name" the file, anything else is the template itself. The text
// goes into a new "TM" block that replaces a template loaded before. Returns
// 0, or 1 for an empty template (an empty or unreadable file is reported).
int load_template(const char *arg);

}  // namespace pixlore

#endif
