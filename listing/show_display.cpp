// The display format of pixshow.
#include "listing/show_display.h"

#include <climits>
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <cwchar>
#include <string>

#include "blocks/iptc.h"
#include "blocks/xmp.h"
#include "core/exif_catalogue.h"
#include "core/exif_charset.h"
#include "core/exif_record.h"
#include "core/pixlore.h"
#include "listing/show_options.h"

namespace pixlore {

// Option bits of an XMP field (the bridge's XMPW_OPTIONS).
static const int XMP_OPT_STRUCT = 0x10;
static const int XMP_OPT_ARRAY = 0x20;
static const int XMP_OPT_ORDERED = 0x40;
static const int XMP_OPT_ALTERNATE = 0x80;
static const int XMP_OPT_SCHEMA = 0x8000;

// ---------------------------------------------------------------------------
// Characters of the command character set (the locale's)

enum { CHARS_UNKNOWN, CHARS_UTF8, CHARS_SINGLE, CHARS_MULTI };
static int char_kind = CHARS_UNKNOWN;

static int chars_of_locale() {
  if (char_kind == CHARS_UNKNOWN) {
    const char *set = charset_locale_name();  // sets LC_CTYPE from the environment once
    if (strcmp(set, "UTF-8") == 0 || strcmp(set, "utf8") == 0 || strcmp(set, "UTF8") == 0)
      char_kind = CHARS_UTF8;
    else
      char_kind = MB_CUR_MAX > 1 ? CHARS_MULTI : CHARS_SINGLE;
  }
  return char_kind;
}

// Bytes of the character at p (at least 1, at most avail). A byte that does
// not begin a valid character counts as a character of its own.
static inline size_t char_bytes(const char *p, size_t avail) {
  const unsigned char c = (unsigned char)*p;
  if (c < 0x80 || avail < 2) return 1;
  switch (chars_of_locale()) {
    case CHARS_UTF8: {
      size_t n = c >= 0xC2 && c <= 0xDF ? 2 : c >= 0xE0 && c <= 0xEF ? 3 : c >= 0xF0 && c <= 0xF4 ? 4 : 1;
      if (n > avail) return 1;
      for (size_t i = 1; i < n; i++)
        if (((unsigned char)p[i] & 0xC0) != 0x80) return 1;
      return n;
    }
    case CHARS_MULTI: {
      mbstate_t state;
      memset(&state, 0, sizeof state);
      size_t n = mbrlen(p, avail, &state);
      return (n == (size_t)-1 || n == (size_t)-2 || n == 0) ? 1 : n;
    }
    default:
      return 1;
  }
}

size_t text_char_bytes(const char *text, size_t avail) {
  return avail == 0 ? 0 : char_bytes(text, avail);
}

size_t display_char_count(const char *text, size_t bytes) {
  size_t count = 0;
  for (size_t i = 0; i < bytes; count++) i += char_bytes(text + i, bytes - i);
  return count;
}

// ---------------------------------------------------------------------------
// Wrapping

static bool is_line_break(char c) { return c == '\r' || c == '\n'; }
static bool is_break_char(char c) { return c == ' ' || c == '.' || c == ',' || c == ':' || c == ';'; }

bool wrap_has_newline(const char *text) { return strpbrk(text, "\r\n") != nullptr; }

// The break point of text (total bytes) for a line of width characters.
static size_t break_point(const char *text, size_t total, int width) {
  if (width < 1) width = 1;
  const size_t w = (size_t)width;
  // Plain ASCII (the usual case): characters are bytes. One pass finds the
  // first line break too.
  const size_t n_ascii = total < w ? total : w;
  size_t i = 0;
  for (; i < n_ascii; i++) {
    const unsigned char c = (unsigned char)text[i];
    if (c >= 0x80) break;
    if (c == '\r' || c == '\n') return i + 1;
  }
  if (i == n_ascii) {  // the first width characters are all ASCII
    if (total <= w) return total;
    for (size_t k = w - 1; k > w / 2; k--)
      if (is_break_char(text[k])) return k + 1;
    return w;
  }
  // Byte offsets of the first width characters and of the one behind them.
  size_t offset[DISPLAY_VALUE_WIDTH + 2];
  size_t n = 0, at = 0;
  offset[0] = 0;
  while (n < w && n <= DISPLAY_VALUE_WIDTH && at < total) {
    at += char_bytes(text + at, total - at);
    offset[++n] = at;
  }
  for (size_t i = 0; i < n; i++)
    if (is_line_break(text[offset[i]])) return offset[i + 1];
  if (at >= total) return total;  // the whole text fits
  for (size_t i = n - 1; i > n / 2; i--)
    if (is_break_char(text[offset[i]])) return offset[i + 1];
  return offset[n];
}

size_t wrap_break_point(const char *text, int width) {
  return break_point(text, strlen(text), width);
}

// ---------------------------------------------------------------------------
// Control characters

// The display goes to a terminal: a control character that a file name or a
// stored text holds (C0 other than the line breaks the layout handles, and
// DEL) is shown as '?', so that no file can move the cursor, send an escape
// sequence or split a line. One byte stands for one byte, so widths hold;
// multi-byte characters never use these bytes.
static inline bool shown_as_mark(unsigned char c) { return c < 0x20 || c == 0x7F; }

static void mask_controls(char *text, size_t n) {
  for (size_t i = 0; i < n; i++)
    if (shown_as_mark((unsigned char)text[i])) text[i] = '?';
}

// Writes prefix, text with its control characters (line breaks included)
// shown as '?', and a line feed.
static void put_masked_line(const char *prefix, const char *text) {
  static std::string line;
  line = prefix;
  const size_t from = line.size();
  line += text ? text : "";
  mask_controls(&line[from], line.size() - from);
  line += '\n';
  fwrite(line.data(), 1, line.size(), stdout);
}

// ---------------------------------------------------------------------------
// Field lines

// Copies text cut or padded with blanks to exactly width characters to out;
// returns the bytes written (at most MB_LEN_MAX x width).
static size_t put_fitted(char *out, const char *text, size_t width) {
  size_t chars = 0, at = 0, used = 0;
  const size_t total = strlen(text);
  while (chars < width && at < total) {
    if ((unsigned char)text[at] < 0x80) {
      // A run of ASCII characters, one byte each, goes over at once.
      size_t run = 1;
      while (chars + run < width && at + run < total && (unsigned char)text[at + run] < 0x80) run++;
      memcpy(out + used, text + at, run);
      used += run;
      at += run;
      chars += run;
      continue;
    }
    size_t n = char_bytes(text + at, total - at);
    memcpy(out + used, text + at, n);
    used += n;
    at += n;
    chars++;
  }
  memset(out + used, ' ', width - chars);
  return used + (width - chars);
}

// True when text holds more than width characters (counted only that far).
static bool more_chars_than(const char *text, size_t bytes, size_t width) {
  if (bytes <= width) return false;
  size_t chars = 0;
  for (size_t at = 0; at < bytes; chars++) {
    if (chars == width) return true;
    at += (unsigned char)text[at] < 0x80 ? 1 : char_bytes(text + at, bytes - at);
  }
  return false;
}

void print_display_field(int level, const char *name, const char *value) {
  if (level < 1) level = 1;
  if (level > DISPLAY_MAX_LEVEL) level = DISPLAY_MAX_LEVEL;
  const size_t indent = 2 * (size_t)(level - 1);         // indentation text of the level
  const int width = DISPLAY_VALUE_WIDTH - (int)indent;   // the value column
  const size_t name_width = DISPLAY_COLUMN_WIDTH - 2 - (indent + 2);
  // The column: 34 characters of at most MB_LEN_MAX bytes each.
  char column[MB_LEN_MAX * DISPLAY_COLUMN_WIDTH];
  memset(column, ' ', indent + 2);
  size_t column_bytes = indent + 2;
  column_bytes += put_fitted(column + column_bytes, name, name_width);
  mask_controls(column, column_bytes);
  column[column_bytes++] = ':';
  column[column_bytes++] = ' ';

  // Most values are a few printable ASCII characters: one line, written as
  // the general path below would write it, without breaking or masking.
  const size_t value_bytes = strnlen(value, (size_t)width + 1);
  if (value_bytes <= (size_t)width) {
    size_t k = 0;
    while (k < value_bytes && (unsigned char)value[k] >= 0x20 && (unsigned char)value[k] < 0x7F) k++;
    if (k == value_bytes) {
      char line[sizeof column + 2 * DISPLAY_MAX_LEVEL + DISPLAY_VALUE_WIDTH + 1];
      memcpy(line, column, column_bytes);
      memset(line + column_bytes, ' ', indent);
      memcpy(line + column_bytes + indent, value, value_bytes);
      const size_t n = column_bytes + indent + value_bytes;
      line[n] = '\n';
      fwrite(line, 1, n + 1, stdout);
      return;
    }
  }

  const char *rest = value;
  size_t rest_bytes = strlen(value);
  const char *next_break = strpbrk(rest, "\r\n");  // looked for again once passed
  // All lines of the field are gathered and written at once.
  static std::string out;
  out.clear();
  bool first = true;
  auto write_piece = [&](size_t n) {
    size_t piece = n;
    if (piece > 0 && is_line_break(rest[piece - 1])) piece--;
    if (first)
      out.append(column, column_bytes);
    else
      out.append(DISPLAY_COLUMN_WIDTH, ' ');
    out.append(indent, ' ');
    out.append(rest, piece);
    mask_controls(&out[out.size() - piece], piece);  // a piece holds no line break
    out += '\n';
    first = false;
    rest += n;
    rest_bytes -= n;
    if (next_break && next_break < rest) next_break = strpbrk(rest, "\r\n");
  };
  do {
    write_piece(break_point(rest, rest_bytes, width));
  } while (more_chars_than(rest, rest_bytes, (size_t)width) || next_break);
  if (rest_bytes > 0) write_piece(rest_bytes);
  fwrite(out.data(), 1, out.size(), stdout);
}

// ---------------------------------------------------------------------------
// The display

// Description of a row of the namespace table in use, "" for another.
static const char *schema_description(int schema) {
  return schema > 0 && schema < xmp_schema_count && xmp_schemas[schema].description
             ? xmp_schemas[schema].description
             : "";
}

static void display_exif(const FILE_RECORD *record) {
  const SHOW_OPTIONS &o = show_options;
  uint32_t last_group = 999, last_level = 999, last_sequence = 999;
  char nickname[16];
  for (uint32_t i = 0; i < record->field_count; i++) {
    const FIELD_RECORD &f = record->fields[i];
    const FIELD_DEF &def = exif_catalogue[f.row < (uint32_t)EXIF_CATALOGUE_ROWS ? f.row : 0];
    if (def.slot == SLOT_NEVER) continue;
    const bool rmeta = f.group == GROUP_RICOH_CUSTOM;
    if (!(o.group_exif && !rmeta) && !(o.group_rmeta && rmeta)) continue;
    if (f.group != last_group || f.level != last_level || f.sequence != last_sequence) {
      printf("\n%s\n", exif_group_name(f.group));
      last_group = f.group;
      last_level = f.level;
      last_sequence = f.sequence;
    }
    const char *name = f.name;
    if (o.show_nicknames) {
      if (f.row != 0) {
        name = def.nickname;
      } else {
        snprintf(nickname, sizeof nickname, "tag-%04x", (unsigned)f.tag);
        name = nickname;
      }
    }
    print_display_field(1, name, f.value);
  }
}

static void display_iptc(const IPTC_LIST *iptc) {
  const SHOW_OPTIONS &o = show_options;
  if (iptc == nullptr || iptc->count == 0) return;
  int last_record = 999;
  for (int r = 0; r < IPTC_END_ROW; r++) {
    const IPTC_DATASET_DEF &def = iptc_dataset_table[r];
    if (def.slot == IPTC_SLOT_NEVER || def.count == 0) continue;
    if (def.record != last_record) {
      printf("\n%s\n", iptc_record_name(def.record));
      last_record = def.record;
    }
    const char *value = iptc_field_value_text(r);
    if (value[0] != '\0') print_display_field(1, o.show_nicknames ? def.nickname : def.name, value);
  }
}

static void display_xmp(const XMP_RECORD *xmp) {
  const SHOW_OPTIONS &o = show_options;
  if (xmp == nullptr || xmp->count == 0) return;
  char label[64];
  for (int i = 0; i < xmp->count; i++) {
    const XMP_FIELD &f = xmp->fields[i];
    if (f.options & XMP_OPT_SCHEMA) {
      if (f.schema != 0)
        printf("\n%s\n", schema_description(f.schema));
      else
        put_masked_line("\nXMP ", f.schema_uri);
      continue;
    }
    const char *name = f.local_name;
    if (o.show_nicknames) name = f.row != 0 ? xmp_properties[f.row].nickname : f.name;
    if (name == nullptr) name = "";
    if (f.options & XMP_OPT_ARRAY) {
      snprintf(label, sizeof label, "[%sList%s]", (f.options & XMP_OPT_ORDERED) ? "Sorted " : "",
               (f.options & XMP_OPT_ALTERNATE) ? " of Alternative Values" : "");
      print_display_field(f.depth, name, label);
    } else if (f.options & XMP_OPT_STRUCT) {
      print_display_field(f.depth, name, "[Structure]");
    } else {
      const char *value = exif_settings->raw_values ? f.raw_value : f.display_value;
      print_display_field(f.depth, name, value ? value : "");
    }
  }
}

void print_display(const FILE_RECORD *record, const IPTC_LIST *iptc, const XMP_RECORD *xmp) {
  const SHOW_OPTIONS &o = show_options;
  put_masked_line("FILE: ", record->path);
  if (o.group_exif || o.group_rmeta) display_exif(record);
  if (o.group_iptc) display_iptc(iptc);
  if (o.group_xmp) display_xmp(xmp);
  printf("\n");
}

}  // namespace pixlore
