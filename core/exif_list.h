// List files and the list scanner shared by every list form (name=value
// lists, lists of names, multi-value lists), and the small text helpers that
// the metadata code uses beside it.
#ifndef PIXLORE_EXIF_LIST_H
#define PIXLORE_EXIF_LIST_H

#include <cstddef>
#include <cstdint>

namespace pixlore {

// List syntax
// -----------
// name=value items are separated by ',' (and blanks around names); a value
// runs to ',', a newline or the end, trailing blanks dropped, or is quoted
// with the quote character (SETTINGS quote, '"' by default). A carriage
// return outside quotes counts as a blank, so CRLF line ends are line ends.
//
// Inside a quoted value every character stands for itself except the
// backslashes directly before a quote character:
//   - n backslashes followed by the quote stand for n / 2 backslashes; when n
//     is odd the quote is part of the value, when n is even it ends the value;
//   - backslashes anywhere else stay as written ('D:\dir' keeps its
//     backslash, 'a\\b' keeps both);
//   - with the backslash itself as quote character nothing is escaped.
// A writer that must get every value back unchanged from list_next_pair
// (quotes, backslashes, a trailing backslash, ',', '=', line breaks) writes
// the quote, then the value with each run of n backslashes that stands
// before a quote character or at the end of the value doubled (2n), a
// backslash before each quote character, then the closing quote:
//   say "hi"   ->  "say \"hi\""
//   C:\dir\    ->  "C:\dir\\"
//   a\"b       ->  "a\\\"b"
// A value without such a run is written in the plain "backslash before
// every quote" form. The scanner keeps the first 2000 characters of a value
// as it reads them (escapes undone), so a writer need not cut a field value;
// one that must cuts only between whole characters of the written form and
// never inside a backslash run. An empty quoted value ("") reads as the
// empty value, so it comes back too (an empty quoted item of list_next_item
// reads as a single blank). The scanner never changes the list text.

constexpr int LIST_NAME_MAX = 50;     // characters of a name token
constexpr int LIST_VALUE_MAX = 2000;  // characters of a value token or an item
constexpr int LIST_TOKEN_SIZE = LIST_VALUE_MAX + 1;  // token and item buffers

// Token kinds of list_scan_token.
constexpr int LIST_TOKEN_NAME = 1;
constexpr int LIST_TOKEN_VALUE = 2;
constexpr int LIST_TOKEN_END = 3;

// Reads a list file into out (size bytes, terminated). A name beginning '-'
// reads standard input (left open). When the command-input and the command
// character sets differ, the text is converted into the command set. Returns
// the length of the text placed in out; 0 with out empty after an error: the
// file cannot be opened ("Error: Can't open file list file %s: %s\n"), holds
// more than size - 1 bytes, or its converted text needs more than size - 1
// bytes or cannot be converted. A read error after some bytes is reported
// and the bytes read are kept.
int read_list_file(const char *name, char *out, int size);

// Sets the scanner to its start state with the quote and separator characters.
void list_scan_init(char quote, char separator);

// Reads the next token of a name=value list from *pos (advanced past what was
// consumed) up to end into token (LIST_TOKEN_SIZE bytes). Returns
// LIST_TOKEN_NAME, LIST_TOKEN_VALUE or LIST_TOKEN_END. Unexpected characters
// are reported and skipped.
int list_scan_token(const char **pos, const char *end, char *token);

// True when the last token read (the value of the last list_next_pair) was
// longer than its buffer and was cut to it.
bool list_token_cut();

// The next name=value pair. *name and *value point into static buffers (the
// next call overwrites them); both are null at the end of the list.
void list_next_pair(const char **pos, const char *end, const char **name, const char **value,
                    char quote);

// The next name of a list of names (values are reported and skipped); an
// empty text at the end. The text lives in a static buffer.
const char *list_next_value(const char **pos, const char *end, char quote);

// The next item of a multi-value list into item (LIST_TOKEN_SIZE bytes).
// Returns 1 when an item was found, 0 at the end.
int list_next_item(const char **pos, const char *end, char *item, char quote, char separator);

// First position at or after p that is none of ',', ' ', NUL, newline (end
// when none); skip_to_separator: the first that is one of them.
const char *skip_separators(const char *p, const char *end);
const char *skip_to_separator(const char *p, const char *end);

// First character that is not a space, null when only spaces remain.
const char *skip_blanks(const char *text);
// Last character that is not a space, null when the text is empty or all spaces.
const char *last_non_blank(const char *text);
// First / last occurrence of c in text, null when absent (NUL is never found).
const char *find_char(const char *text, char c);
const char *find_last_char(const char *text, char c);

// Writable forms of the pointer helpers above.
inline char *skip_separators(char *p, char *end) {
  return const_cast<char *>(skip_separators(static_cast<const char *>(p), end));
}
inline char *skip_to_separator(char *p, char *end) {
  return const_cast<char *>(skip_to_separator(static_cast<const char *>(p), end));
}
inline char *skip_blanks(char *text) {
  return const_cast<char *>(skip_blanks(static_cast<const char *>(text)));
}
inline char *last_non_blank(char *text) {
  return const_cast<char *>(last_non_blank(static_cast<const char *>(text)));
}
inline char *find_char(char *text, char c) {
  return const_cast<char *>(find_char(static_cast<const char *>(text), c));
}
inline char *find_last_char(char *text, char c) {
  return const_cast<char *>(find_last_char(static_cast<const char *>(text), c));
}

// 1 when the first n characters (the whole text for n 0) are decimal digits;
// an empty text gives 1. A text shorter than n gives 0.
int is_all_digits(const char *text, int n);
// 1 when every byte of data is printable ASCII (0x20-0x7E); length 0 gives 1.
int is_printable_text(const uint8_t *data, size_t length);
// Index of the first case-blind occurrence of pattern in text, -1 when none;
// an empty pattern gives 0.
int find_substring_nocase(const char *text, const char *pattern);
// Convert A-Z / a-z in place; return text.
char *str_tolower(char *text);
char *str_toupper(char *text);
// Byte value of a number: "0x" hexadecimal, a leading '0' octal, else
// decimal; stops at the first character that does not fit
// ("09" is 0). Returns 0 and the low 8 bits in *out, or 1 when there is no number.
int parse_byte_number(const char *text, uint8_t *out);
// Truncates toward zero (held in single precision) and adds 1 when the rest
// exceeds 0.5: 2.5 gives 2, 2.51 gives 3, -2.7 gives -2.
double round_nearest(double number);
// 0-15 for a hexadecimal digit, -1 for any other character.
int hex_digit_value(char c);

}  // namespace pixlore

#endif
