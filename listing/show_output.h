// pixshow's list, SQL, template and XMP-packet outputs: one line, one
// INSERT command, one rendering of the template's per-file section or the
// file's XMP packet per file, and the header line of the lh list.
#ifndef PIXLORE_LISTING_SHOW_OUTPUT_H
#define PIXLORE_LISTING_SHOW_OUTPUT_H

#include <cstdint>

#include "core/pixlore.h"

namespace pixlore {

struct FILE_RECORD;
struct IPTC_LIST;
struct XMP_RECORD;

// One list line of the file (format l, lh, ln or lf by the options): the
// items of the groups switched on, then the selected columns 0 to the
// highest the file fills; lh lines run to the header's last column so that
// every row has the same width. Nothing at all for a file with nothing to
// write.
void print_list(const FILE_RECORD *record, const IPTC_LIST *iptc, XMP_RECORD *xmp);

// The lh header line: the nickname of every selected column.
void print_list_header();

// Group listers: write the items of every field of the group at once, each
// behind a separator unless *first is set (which they then clear).
void list_exif_group(const FILE_RECORD *record, bool *first);
void list_rmeta_group(const FILE_RECORD *record, bool *first);
void list_iptc_group(const IPTC_LIST *iptc, bool *first);
void list_xmp_group(XMP_RECORD *xmp, bool *first);

// One item in the given variant. An empty value writes nothing; line breaks
// become the newline replacement unless it is 0.
//  ln: nickname=, then the value quoted (print_quoted), always;
//  lf: full name=, then the value, quoted when it holds the separator;
//  l, lh: the value, quoted as a CSV field (print_csv_quoted) when it holds
//         the separator, the quote character or a line break.
void print_list_value(uint8_t variant, const char *full_name, const char *nickname,
                      const char *value);

// The value between quote characters so that the list scanner gives it back
// unchanged: each run of backslashes that stands before a quote character
// or at the end doubled, a backslash before each quote character. With the
// backslash as quote nothing can be escaped and the value is written as it
// is. At most the first 2000 bytes of the value (whole characters) are
// written, as many as the scanner keeps.
void print_quoted(const char *value, char quote);

// The value as a CSV field: between quote characters, each quote character
// written twice. Same length limit as print_quoted.
void print_csv_quoted(const char *value, char quote);

// The value as a standard SQL string literal: between quote characters, each
// quote character written twice, line breaks replaced as in the list. At
// most 2001 characters stand between the quotes; the value is cut only
// between whole characters and never inside a doubled quote.
void print_sql_quoted(const char *value, char quote);

// One "INSERT INTO pictures" command for the file. Every value that is not
// strictly a decimal number is a quoted literal ('' when empty), column
// names that are not plain identifiers or are SQL keywords are written in
// double quotes. A file without any selected column gives
// "INSERT INTO pictures DEFAULT VALUES;".
void print_sql_insert(const FILE_RECORD *record, const IPTC_LIST *iptc, XMP_RECORD *xmp);

// True when the text is a plain decimal number: an optional '-', digits
// without a leading zero (but "0"), optionally '.' and digits.
bool sql_is_number(const char *text);

// True when the column name must be written in double quotes.
bool sql_needs_name_quotes(const char *name);

// The per-file section of the output template, to standard output.
void print_template();

// The file's XMP packet as it was read; a file without one is reported.
// Returns xmp_print_serialised's result (56 for a file without a packet).
EXIF_ERROR print_serialised_xmp(XMP_RECORD *xmp);

}  // namespace pixlore

#endif
