// The list, SQL, template and XMP-packet outputs of pixshow.
#include "listing/show_output.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "blocks/iptc.h"
#include "blocks/xmp.h"
#include "blocks/xmp_nick.h"
#include "core/exif_catalogue.h"
#include "core/exif_list.h"
#include "core/exif_pseudo.h"
#include "core/exif_record.h"
#include "core/exif_template.h"
#include "core/exif_win.h"
#include "core/pixlore.h"
#include "listing/show_display.h"
#include "listing/show_options.h"
#include "listing/show_select.h"

namespace pixlore {

// Writes a file's metadata to standard output as a list line, an SQL INSERT command, an expanded
// template or an XMP packet. The list and SQL writers first put the selected values into a static
// array indexed by the slot numbers in the field tables, then walk it from position 0, so output
// follows the slots and not the order in the file. Outside the lh variant, whole groups bypass the
// array and are printed ahead of the columns. Buffers and arrays are static and reused for each
// file, so calls must not overlap, and print_list_header has to run before the lh lines whose
// width it sets.
static const int QUOTED_VALUE_MAX = LIST_VALUE_MAX;  // bytes of a value the list scanner keeps
static const int SQL_VALUE_MAX = 2001;               // characters between the quotes of a literal

static void put_text(const char *text) { fputs(text, stdout); }
static void put_bytes(const char *text, size_t n) { fwrite(text, 1, n, stdout); }

// Bytes of the value to write when at most limit bytes may be: the whole
// value, or its longest prefix of whole characters within the limit.
static size_t cut_length(const char *value, size_t limit) {
  size_t total = strlen(value);
  if (total <= limit) return total;
  size_t at = 0;
  // The loop has no end test of its own: the text is longer than limit, so some character must
  // cross the limit before the text runs out. With a limit of 2000 and a two-byte character
  // starting at byte 1999, 1999 + 2 is over, and 1999 is returned.
  for (;;) {
    size_t n = text_char_bytes(value + at, total - at);
    if (at + n > limit) return at;
    at += n;
  }
}

void print_quoted(const char *value, char quote) {
  // The limit counts bytes of the value, not of the output, so the added backslashes and the
  // quotes come on top of it.
  const size_t n = cut_length(value, QUOTED_VALUE_MAX);
  static std::string out;
  out.clear();
  out += quote;
  if (quote == '\\') {  // nothing can be escaped with a backslash as quote
    out.append(value, n);
  } else {
    size_t i = 0;
    while (i < n) {
      if (value[i] == '\\') {
        size_t run_end = i;
        while (run_end < n && value[run_end] == '\\') run_end++;
        size_t run = run_end - i;
        // A run before a quote or at the end would escape it: doubled.
        if (run_end == n || value[run_end] == quote) run *= 2;
        out.append(run, '\\');
        i = run_end;
      } else if (value[i] == quote) {
        // Reached after any backslash run before this quote has been written doubled, so the
        // backslash added here is the one that escapes the quote. The three characters a\" thus
        // come out as a, two backslashes, then \" before the closing quote.
        out += '\\';
        out += quote;
        i++;
      } else {
        out += value[i++];
      }
    }
  }
  out += quote;
  put_bytes(out.data(), out.size());
}

void print_csv_quoted(const char *value, char quote) {
  const size_t n = cut_length(value, QUOTED_VALUE_MAX);
  static std::string out;
  out.clear();
  out += quote;
  for (size_t i = 0; i < n; i++) {
    // The doubling is the whole escape, backslashes stay as they are: say "hi" is written as "say
    // ""hi""".
    if (value[i] == quote) out += quote;
    out += value[i];
  }
  out += quote;
  put_bytes(out.data(), out.size());
}

void print_sql_quoted(const char *value, char quote) {
  const char nl = show_options.newline_char;
  const size_t total = strlen(value);
  static std::string out;
  out.clear();
  out += quote;
  // written counts the bytes between the outer quotes, i the bytes read from the value; they drift
  // apart with each doubled quote.
  size_t written = 0, i = 0;
  while (i < total) {
    size_t n = text_char_bytes(value + i, total - i);
    char c = value[i];
    // Replaced before the quote test below, so that a replacement character equal to the quote is
    // doubled too. Carriage return and line feed are replaced one by one, so a CR LF pair gives
    // two replacement characters.
    if (nl != 0 && (c == '\r' || c == '\n')) c = nl;
    const size_t unit = c == quote ? 2 : n;
    // With 2000 bytes written, an ordinary byte still fits (2001), but a quote needs 2 and would
    // make 2002, so the literal ends there. Writing half of a doubled quote would close the
    // literal early.
    if (written + unit > (size_t)SQL_VALUE_MAX) break;  // never half a character or pair
    if (n == 1) {
      if (c == quote) out += quote;
      out += c;
    } else {
      out.append(value + i, n);
    }
    written += unit;
    i += n;
  }
  out += quote;
  put_bytes(out.data(), out.size());
}

// ---------------------------------------------------------------------------
// Items

void print_list_value(uint8_t variant, const char *full_name, const char *nickname,
                      const char *value) {
  // The separator is the caller's business and has already been written by then, so an empty value
  // still holds its place in the line.
  if (value == nullptr || value[0] == '\0') return;
  const SHOW_OPTIONS &o = show_options;
  const char quote = exif_settings->quote;
  static std::string text;
  // The value belongs to the record and is read-only here, so the replacement is made in a static
  // copy, and only when there is a line break to replace.
  if (o.newline_char != 0 && strpbrk(value, "\r\n")) {
    text = value;
    for (char &c : text)
      if (c == '\r' || c == '\n') c = o.newline_char;
    value = text.c_str();
  }
  // Tested after the line breaks are replaced, because the replacement character may itself be the
  // separator and then calls for quotes.
  const bool has_separator = strchr(value, o.list_separator) != nullptr;
  switch (variant) {
    case LIST_NICKNAME:
      printf("%s=", nickname);
      print_quoted(value, quote);
      break;
    case LIST_FULLNAME:
      printf("%s=", full_name);
      if (has_separator)
        print_quoted(value, quote);
      else
        put_text(value);
      break;
    default:
      // A CSV field: quoted when a reader would otherwise split or join it.
      if (has_separator || strchr(value, quote) != nullptr || strpbrk(value, "\r\n"))
        print_csv_quoted(value, quote);
      else
        put_text(value);
      break;
  }
}

static void separator_unless_first(bool *first) {
  if (!*first) putchar(show_options.list_separator);
  *first = false;
}

static void list_catalogue_group(const FILE_RECORD *record, bool *first, bool rmeta) {
  char nickname[16];
  for (uint32_t i = 0; i < record->field_count; i++) {
    const FIELD_RECORD &f = record->fields[i];
    if ((f.group == GROUP_RICOH_CUSTOM) != rmeta) continue;
    // A record that only borrowed a row (a maker-note entry with the tag of
    // a standard field) is not that field: an add list would take it for one.
    const char *nick;
    if (f.row != 0 && f.row < (uint32_t)EXIF_CATALOGUE_ROWS && field_standing(&f, (int32_t)f.row) == FIELD_OWN) {
      nick = exif_catalogue[f.row].nickname;
    } else {
      snprintf(nickname, sizeof nickname, "tag-%04x", (unsigned)f.tag);
      nick = nickname;
    }
    separator_unless_first(first);
    print_list_value(show_options.list_variant, f.name, nick, f.value);
  }
}

void list_exif_group(const FILE_RECORD *record, bool *first) {
  list_catalogue_group(record, first, false);
}

void list_rmeta_group(const FILE_RECORD *record, bool *first) {
  list_catalogue_group(record, first, true);
}

void list_iptc_group(const IPTC_LIST *iptc, bool *first) {
  char nickname[32];
  for (int i = 0; i < iptc->count; i++) {
    const IPTC_DATASET &d = iptc->datasets[i];
    if (d.resource_id == IPTC_RES_REMOVED) continue;
    // A row number past the end of the table falls back to row 0, which keeps the index inside the
    // array.
    const IPTC_DATASET_DEF &def = iptc_dataset_table[d.row < IPTC_TABLE_SIZE ? d.row : 0];
    const char *nick = def.nickname, *full = def.name;
    // An unknown dataset is named by its two numbers, the second padded to four digits: record 2,
    // dataset 120 gives ip-2-0120.
    if (d.row == IPTC_UNKNOWN_ROW) {
      snprintf(nickname, sizeof nickname, "ip-%d-%04d", d.record, d.dataset);
      nick = nickname;
      full = "Unknown";
    }
    separator_unless_first(first);
    print_list_value(show_options.list_variant, full, nick, d.value ? d.value : "");
  }
}

// Walks the fields in their stored order and keeps one piece of state, counter: 0 outside an
// array, otherwise the number of the next array item. Array heads and structural fields only
// change that state and print nothing, so the order of the fields in the record matters.
void list_xmp_group(XMP_RECORD *xmp, bool *first) {
  const uint8_t variant = show_options.list_variant;
  const bool raw = exif_settings->raw_values != 0;
  int counter = 0;
  for (int i = 0; i < xmp->count; i++) {
    const XMP_FIELD &f = xmp->fields[i];
    if (f.kind == XMP_FIELD_ARRAY) {
      // The items follow their array head. Three simple items of an array property after it are
      // given the numbers 1, 2 and 3.
      counter = 1;
      continue;
    }
    // Any other kind ends the array, so that a later simple field is not numbered as one of its
    // items.
    if (f.kind != XMP_FIELD_QUALIFIED && f.kind != XMP_FIELD_SIMPLE && f.kind != XMP_FIELD_QUALIFIER) {
      counter = 0;
      continue;
    }
    const char *nick;
    bool skip_qualifier = false;
    // Row 0 has no entry in the property table to take a nickname from, so the field's own name
    // serves. The counter is left as it is.
    if (f.row == 0) {
      nick = f.name;
    } else if (f.kind == XMP_FIELD_QUALIFIED) {
      nick = xmp_generate_qualified_nickname(xmp, i);
      // In the ln variant the field after a qualified one is passed over at the end of the loop;
      // the other variants go on to it as an item of its own.
      skip_qualifier = variant == LIST_NICKNAME;
      counter = 0;
    } else if (counter != 0 && xmp_is_array_kind(xmp_properties[f.row].kind)) {
      nick = xmp_generate_array_nickname(xmp, i, counter);
      counter++;
    } else {
      nick = xmp_field_nickname(xmp, f.row);
      counter = 0;
    }
    // Raw and display text are separate members of the field, and either may be null, which is
    // printed as empty.
    const char *value = raw ? f.raw_value : f.display_value;
    separator_unless_first(first);
    print_list_value(variant, f.path ? f.path : "", nick ? nick : "", value ? value : "");
    if (skip_qualifier) i++;
  }
}

// ---------------------------------------------------------------------------
// Columns

struct LIST_COLUMN {
  const char *value;
  const char *full_name;
  const char *nickname;
  FIELD_STANDING standing;  // of the EXIF record that filled it
};

static LIST_COLUMN columns[SHOW_MAX_POSITIONS];
// Highest position filled for the current file, -1 for none. It outlives the call, so that the
// next print_list knows how many entries to clear.
static int highest_column = -1;
static int header_columns = 0;  // columns of the lh header line

// Stores one value and raises highest_column. Positions out of range are dropped, which covers the
// negative slots of unselected rows. Null texts become empty strings, so that a filled column
// differs from an untouched one. The standing is reset here; a caller that has one must set it
// afterwards.
static void fill_column(int32_t position, const char *value, const char *full, const char *nick) {
  if (position < 0 || position >= SHOW_MAX_POSITIONS) return;
  columns[position] = {value ? value : "", full ? full : "", nick ? nick : "", FIELD_NOT_OF_ROW};
  if (position > highest_column) highest_column = position;
}

// Index of the first field of the record linked to each property row.
static int xmp_first_field[XMP_PROPERTY_ROWS + 1];

static void index_xmp_fields(const XMP_RECORD *xmp) {
  for (int r = 0; r <= XMP_PROPERTY_ROWS; r++) xmp_first_field[r] = -1;
  // Runs backwards so that the lowest index is written last and wins: with fields 3 and 7 both on
  // one row, 7 is stored first and then replaced by 3. Rows without a field keep -1.
  for (int i = xmp->count - 1; i >= 0; i--) {
    int row = xmp->fields[i].row;
    if (row >= 0 && row <= XMP_PROPERTY_ROWS) xmp_first_field[row] = i;
  }
}

void print_list(const FILE_RECORD *record, const IPTC_LIST *iptc, XMP_RECORD *xmp) {
  const SHOW_OPTIONS &o = show_options;
  const uint8_t variant = o.list_variant;
  for (int i = 0; i <= highest_column; i++) columns[i] = {nullptr, nullptr, nullptr, FIELD_NOT_OF_ROW};
  highest_column = -1;
  bool first = true;

  for (int r = 0; r < PSEUDO_END_ROW; r++) {
    int32_t slot = pseudo_fields[r].slot;
    if (slot < 0 || slot >= SHOW_MAX_POSITIONS) continue;
    const char *value = "";
    pseudo_field_value(r, &value);
    fill_column(slot, value, pseudo_fields[r].description, pseudo_fields[r].nickname);
  }

  if (variant != LIST_HEADER && o.group_exif) {
    list_exif_group(record, &first);
    if (o.group_rmeta) list_rmeta_group(record, &first);
  } else if (variant != LIST_HEADER && o.group_rmeta) {
    list_rmeta_group(record, &first);
  } else {
    for (uint32_t i = 0; i < record->field_count; i++) {
      const FIELD_RECORD &f = record->fields[i];
      int32_t row = catalogue_find_tag(f.group, f.tag, false);
      const FIELD_DEF &def = exif_catalogue[row];
      if (def.slot < 0 || def.slot >= SHOW_MAX_POSITIONS) continue;
      FIELD_STANDING standing = field_standing(&f, row);
      if (!field_pick_replaces(columns[def.slot].standing, standing, FIELD_PICK_LAST)) continue;
      fill_column(def.slot, f.value, def.long_name, def.nickname);
      columns[def.slot].standing = standing;
    }
  }

  if (variant != LIST_HEADER && o.group_iptc) {
    list_iptc_group(iptc, &first);
  } else {
    for (int r = 0; r < IPTC_END_ROW; r++) {
      const IPTC_DATASET_DEF &def = iptc_dataset_table[r];
      if (def.slot >= 0 && def.slot < SHOW_MAX_POSITIONS)
        fill_column(def.slot, iptc_field_value_text(r), def.name, def.nickname);
    }
  }

  if (variant != LIST_HEADER && o.group_xmp) {
    list_xmp_group(xmp, &first);
  } else if (xmp->count > 0 && show_selects_xmp_field()) {
    index_xmp_fields(xmp);
    const bool raw = exif_settings->raw_values != 0;
    for (int r = 0; r < XMP_PROPERTY_END; r++) {
      const XMP_PROPERTY_DEF &def = xmp_properties[r];
      if (def.slot < 0 || def.slot >= SHOW_MAX_POSITIONS) continue;
      const char *value = "";
      if (xmp_first_field[r] >= 0)
        value = xmp_field_value(xmp, xmp_first_field[r], def.sub_part, raw);
      fill_column(def.slot, value, def.name, xmp_field_nickname(xmp, r));
    }
  }

  bool wrote = !first;
  int last = highest_column;
  // An lh line has the header's width, so that every row has as many fields.
  if (variant == LIST_HEADER && last >= 0 && last < header_columns - 1) last = header_columns - 1;
  for (int i = 0; i <= last; i++) {
    if (!first) putchar(o.list_separator);
    first = false;
    wrote = true;
    if (i <= highest_column && columns[i].value)
      print_list_value(variant, columns[i].full_name, columns[i].nickname, columns[i].value);
  }
  if (wrote) putchar('\n');
}

// The nickname of every selected position (null where no row stands);
// returns the highest position.
static int selected_nicknames(const char **names) {
  int highest = -1;
  for (int i = 0; i < SHOW_MAX_POSITIONS; i++) names[i] = nullptr;
  // Rows that are not selected have negative slots and are dropped here, so the loops below can
  // pass every row of a table.
  auto put = [&](int32_t slot, const char *nick) {
    if (slot < 0 || slot >= SHOW_MAX_POSITIONS) return;
    names[slot] = nick;
    if (slot > highest) highest = slot;
  };
  for (int r = 0; r < PSEUDO_END_ROW; r++) put(pseudo_fields[r].slot, pseudo_fields[r].nickname);
  for (int32_t r = 0; r < EXIF_CATALOGUE_ROWS; r++)
    put(exif_catalogue[r].slot, exif_catalogue[r].nickname);
  for (int r = 0; r < IPTC_END_ROW; r++)
    put(iptc_dataset_table[r].slot, iptc_dataset_table[r].nickname);
  for (int r = 0; r < XMP_PROPERTY_END; r++) put(xmp_properties[r].slot, xmp_properties[r].nickname);
  return highest;
}

void print_list_header() {
  static const char *names[SHOW_MAX_POSITIONS];
  const int highest = selected_nicknames(names);
  for (int i = 0; i <= highest; i++) {
    if (i > 0) putchar(show_options.list_separator);
    if (names[i]) put_text(names[i]);
  }
  putchar('\n');
  // Kept for print_list, which pads its lh lines to this width. With nothing selected it becomes 0
  // and no padding takes place.
  header_columns = highest + 1;
}

// ---------------------------------------------------------------------------
// SQL

bool sql_is_number(const char *text) {
  const char *p = text;
  if (*p == '-') p++;
  if (!(*p >= '0' && *p <= '9')) return false;
  if (*p == '0' && p[1] >= '0' && p[1] <= '9') return false;  // a leading zero would be lost
  while (*p >= '0' && *p <= '9') p++;
  if (*p == '.') {
    p++;
    if (!(*p >= '0' && *p <= '9')) return false;
    while (*p >= '0' && *p <= '9') p++;
  }
  return *p == '\0';
}

// Reserved words of standard SQL and of common databases (SQLite, among
// others).
// clang-format off
static const char *const sql_keywords[] = {
    "ABORT", "ABS", "ACTION", "ADD", "AFTER", "ALL", "ALLOCATE", "ALTER", "ALWAYS", "ANALYZE",
    "AND", "ANY", "ARE", "ARRAY", "AS", "ASC", "ASENSITIVE", "ASYMMETRIC", "AT", "ATOMIC",
    "ATTACH", "AUTHORIZATION", "AUTOINCREMENT", "AVG", "BEFORE", "BEGIN", "BETWEEN", "BIGINT",
    "BINARY", "BLOB", "BOOLEAN", "BOTH", "BY", "CALL", "CALLED", "CASCADE", "CASCADED", "CASE",
    "CAST", "CEIL", "CEILING", "CHAR", "CHARACTER", "CHECK", "CLOB", "CLOSE", "COLLATE",
    "COLLECT", "COLUMN", "COMMIT", "CONDITION", "CONFLICT", "CONNECT", "CONSTRAINT", "CONVERT",
    "CORR", "CORRESPONDING", "COUNT", "COVAR_POP", "COVAR_SAMP", "CREATE", "CROSS", "CUBE",
    "CUME_DIST", "CURRENT", "CURRENT_DATE", "CURRENT_TIME", "CURRENT_TIMESTAMP", "CURRENT_USER",
    "CURSOR", "CYCLE", "DATABASE", "DATE", "DAY", "DEALLOCATE", "DEC", "DECIMAL", "DECLARE",
    "DEFAULT", "DEFERRABLE", "DEFERRED", "DELETE", "DENSE_RANK", "DEREF", "DESC", "DESCRIBE",
    "DETACH", "DETERMINISTIC", "DISCONNECT", "DISTINCT", "DO", "DOUBLE", "DROP", "DYNAMIC",
    "EACH", "ELEMENT", "ELSE", "END", "ESCAPE", "EVERY", "EXCEPT", "EXCLUDE", "EXCLUSIVE",
    "EXEC", "EXECUTE", "EXISTS", "EXP", "EXPLAIN", "EXTERNAL", "EXTRACT", "FAIL", "FALSE",
    "FETCH", "FILTER", "FIRST", "FLOAT", "FLOOR", "FOLLOWING", "FOR", "FOREIGN", "FREE", "FROM",
    "FULL", "FUNCTION", "FUSION", "GENERATED", "GET", "GLOB", "GLOBAL", "GRANT", "GROUP",
    "GROUPING", "GROUPS", "HAVING", "HOLD", "HOUR", "IDENTITY", "IF", "IGNORE", "IMMEDIATE", "IN",
    "INDEX", "INDEXED", "INDICATOR", "INITIALLY", "INNER", "INOUT", "INSENSITIVE", "INSERT",
    "INSTEAD", "INT", "INTEGER", "INTERSECT", "INTERSECTION", "INTERVAL", "INTO", "IS", "ISNULL",
    "JOIN", "KEY", "LANGUAGE", "LARGE", "LAST", "LATERAL", "LEADING", "LEFT", "LIKE", "LIMIT",
    "LN", "LOCAL", "LOCALTIME", "LOCALTIMESTAMP", "LOWER", "MATCH", "MATERIALIZED", "MAX",
    "MEMBER", "MERGE", "METHOD", "MIN", "MINUTE", "MOD", "MODIFIES", "MODULE", "MONTH",
    "MULTISET", "NATIONAL", "NATURAL", "NCHAR", "NCLOB", "NEW", "NO", "NONE", "NORMALIZE", "NOT",
    "NOTHING", "NOTNULL", "NULL", "NULLIF", "NULLS", "NUMERIC", "OCTET_LENGTH", "OF", "OFFSET",
    "OLD", "ON", "ONLY", "OPEN", "OR", "ORDER", "OTHERS", "OUT", "OUTER", "OVER", "OVERLAPS",
    "OVERLAY", "PARAMETER", "PARTITION", "PLAN", "POSITION", "POWER", "PRAGMA", "PRECEDING",
    "PRECISION", "PREPARE", "PRIMARY", "PROCEDURE", "QUERY", "RAISE", "RANGE", "RANK", "READS",
    "REAL", "RECURSIVE", "REF", "REFERENCES", "REFERENCING", "REGEXP", "REINDEX", "RELEASE",
    "RENAME", "REPLACE", "RESTRICT", "RESULT", "RETURN", "RETURNING", "RETURNS", "REVOKE",
    "RIGHT", "ROLLBACK", "ROLLUP", "ROW", "ROWS", "SAVEPOINT", "SCOPE", "SCROLL", "SEARCH",
    "SECOND", "SELECT", "SENSITIVE", "SESSION_USER", "SET", "SIMILAR", "SMALLINT", "SOME",
    "SPECIFIC", "SQL", "SQLEXCEPTION", "SQLSTATE", "SQLWARNING", "SQRT", "START", "STATIC",
    "STDDEV_POP", "STDDEV_SAMP", "SUBMULTISET", "SUM", "SYMMETRIC", "SYSTEM", "SYSTEM_USER",
    "TABLE", "TABLESAMPLE", "TEMP", "TEMPORARY", "THEN", "TIES", "TIME", "TIMESTAMP",
    "TIMEZONE_HOUR", "TIMEZONE_MINUTE", "TO", "TRAILING", "TRANSACTION", "TRANSLATE",
    "TRANSLATION", "TREAT", "TRIGGER", "TRUE", "UNBOUNDED", "UNION", "UNIQUE", "UNKNOWN",
    "UNNEST", "UPDATE", "UPPER", "USER", "USING", "VACUUM", "VALUE", "VALUES", "VARCHAR",
    "VARYING", "VAR_POP", "VAR_SAMP", "VIEW", "VIRTUAL", "WHEN", "WHENEVER", "WHERE",
    "WIDTH_BUCKET", "WINDOW", "WITH", "WITHIN", "WITHOUT", "YEAR",
};
// clang-format on

static const size_t SQL_KEYWORD_COUNT = sizeof sql_keywords / sizeof sql_keywords[0];

static bool is_sql_keyword(const char *name) {
  // Sorted once as the comparison below orders them ('_' sorts before letters).
  static const char *sorted[SQL_KEYWORD_COUNT];
  // The first call sorts the table and later calls reuse it, so words can be added to sql_keywords
  // at any place.
  static bool ready = false;
  if (!ready) {
    std::copy(sql_keywords, sql_keywords + SQL_KEYWORD_COUNT, sorted);
    std::sort(sorted, sorted + SQL_KEYWORD_COUNT,
              [](const char *a, const char *b) { return str_icmp(a, b) < 0; });
    ready = true;
  }
  // Binary search over the half-open range lo to hi. It must compare with the same function as the
  // sort above, or words would be missed.
  size_t lo = 0, hi = SQL_KEYWORD_COUNT;
  while (lo < hi) {
    size_t mid = (lo + hi) / 2;
    int c = str_icmp(name, sorted[mid]);
    if (c == 0) return true;
    if (c < 0)
      hi = mid;
    else
      lo = mid + 1;
  }
  return false;
}

// The first character is tested apart because a digit is allowed only after it. An empty name
// fails that test and is quoted; tag-9c9b is quoted for its hyphen. A name that is a plain
// identifier still has to pass the keyword search.
bool sql_needs_name_quotes(const char *name) {
  const char *p = name;
  if (!((*p >= 'a' && *p <= 'z') || (*p >= 'A' && *p <= 'Z') || *p == '_')) return true;
  for (; *p; p++)
    if (!((*p >= 'a' && *p <= 'z') || (*p >= 'A' && *p <= 'Z') || (*p >= '0' && *p <= '9') ||
          *p == '_'))
      return true;
  return is_sql_keyword(name);
}

// One position of the INSERT command. name and value are both null or both set, which keeps the
// list of names and the list of values the same length and in step.
struct SQL_COLUMN {
  const char *name;
  const char *value;
  bool quoted;
  FIELD_STANDING standing;  // of the EXIF record that filled it
};

static SQL_COLUMN sql_columns[SHOW_MAX_POSITIONS];

// Names seen in the current command: an open-addressing set whose slots are
// valid only when stamped with the current command's number.
static const int NAME_SET_SIZE = 1024;  // above twice the 500 columns
// Borrowed pointers, meaningful only where the stamp of the same index equals command_number.
// Raising that number empties the whole set without touching its 1024 entries.
static const char *name_set[NAME_SET_SIZE];
static uint32_t name_stamp[NAME_SET_SIZE];
static uint32_t command_number = 0;

static bool name_seen_before(const char *name) {
  // The 32-bit FNV-1a hash picks the first slot; a collision moves on to the next one and wraps
  // from 1023 to 0. The search ends because the set is larger than the number of columns, so a
  // slot with an old stamp is left.
  uint32_t h = 2166136261u;
  for (const char *p = name; *p; p++) h = (h ^ (uint8_t)*p) * 16777619u;
  for (uint32_t i = h % NAME_SET_SIZE;; i = (i + 1) % NAME_SET_SIZE) {
    if (name_stamp[i] != command_number) {
      name_stamp[i] = command_number;
      name_set[i] = name;
      return false;
    }
    if (strcmp(name_set[i], name) == 0) return true;
  }
}

static void drop_repeated_names(int highest) {
  // Raised before the first use, so the zero stamps of a fresh table never pass for current ones.
  if (++command_number == 0) {  // the stamps wrapped: start afresh
    memset(name_stamp, 0, sizeof name_stamp);
    command_number = 1;
  }
  // Going upwards makes the lowest position keep the name. A repeated column is cleared as a
  // whole, name and value together, so neither list of the command shows it.
  for (int i = 0; i <= highest; i++)
    if (sql_columns[i].name && name_seen_before(sql_columns[i].name))
      sql_columns[i] = {nullptr, nullptr, false, FIELD_NOT_OF_ROW};
}

static void put_sql_name(const char *name) {
  if (!sql_needs_name_quotes(name)) {
    put_text(name);
    return;
  }
  // Inside a quoted name a double quote is written twice, as SQL requires.
  putchar('"');
  for (const char *p = name; *p; p++) {
    if (*p == '"') putchar('"');
    putchar(*p);
  }
  putchar('"');
}

// The highest column the last command filled: the columns above it are
// still empty.
static int sql_highest = SHOW_MAX_POSITIONS - 1;

void print_sql_insert(const FILE_RECORD *record, const IPTC_LIST *iptc, XMP_RECORD *xmp) {
  (void)iptc;
  int highest = -1;
  for (int i = 0; i <= sql_highest; i++) sql_columns[i] = {nullptr, nullptr, false, FIELD_NOT_OF_ROW};
  auto fill = [&](int32_t position, const char *name, const char *value, bool text) {
    if (position < 0 || position >= SHOW_MAX_POSITIONS) return;
    if (value == nullptr) value = "";
    // A file's text is never written bare: only a plain number may be.
    sql_columns[position] = {name, value, text || !sql_is_number(value), FIELD_NOT_OF_ROW};
    if (position > highest) highest = position;
  };

  for (uint32_t i = 0; i < record->field_count; i++) {
    const FIELD_RECORD &f = record->fields[i];
    int32_t row = catalogue_find_tag(f.group, f.tag, false);
    const FIELD_DEF &def = exif_catalogue[row];
    if (def.slot < 0 || def.slot >= SHOW_MAX_POSITIONS) continue;
    FIELD_STANDING standing = field_standing(&f, row);
    if (!field_pick_replaces(sql_columns[def.slot].standing, standing, FIELD_PICK_LAST)) continue;
    fill(def.slot, def.nickname, f.value, def.text_value != 0);
    sql_columns[def.slot].standing = standing;
  }
  for (int r = 0; r < IPTC_END_ROW; r++) {
    const IPTC_DATASET_DEF &def = iptc_dataset_table[r];
    if (def.slot >= 0) fill(def.slot, def.nickname, iptc_field_value_text(r), true);
  }
  if (show_selects_xmp_field()) {
    index_xmp_fields(xmp);
    const bool raw = exif_settings->raw_values != 0;
    for (int r = 0; r < XMP_PROPERTY_END; r++) {
      const XMP_PROPERTY_DEF &def = xmp_properties[r];
      if (def.slot < 0) continue;
      const char *value = "";
      if (xmp_first_field[r] >= 0) value = xmp_field_value(xmp, xmp_first_field[r], def.sub_part, raw);
      fill(def.slot, def.nickname, value, true);
    }
  }
  for (int r = 0; r < PSEUDO_END_ROW; r++) {
    int32_t slot = pseudo_fields[r].slot;
    if (slot < 0) continue;
    const char *value = "";
    pseudo_field_value(r, &value);
    fill(slot, pseudo_fields[r].nickname, value, pseudo_fields[r].text != 0);
  }

  sql_highest = highest;

  // Two rows may share a nickname; a column is named once in a command (the
  // first position keeps it), as databases refuse or overwrite a repeated one.
  drop_repeated_names(highest);

  if (highest < 0) {  // "INSERT ... () VALUES ()" is no valid command
    put_text("INSERT INTO pictures DEFAULT VALUES;\n\n");
    return;
  }
  put_text("INSERT INTO pictures (\n");
  bool first = true;
  for (int i = 0; i <= highest; i++) {
    if (!sql_columns[i].name) continue;
    if (!first) put_text(",\n");
    first = false;
    put_text("    ");
    put_sql_name(sql_columns[i].name);
  }
  put_text("\n) VALUES (\n");
  first = true;
  for (int i = 0; i <= highest; i++) {
    if (!sql_columns[i].value) continue;
    if (!first) put_text(",\n");
    first = false;
    put_text("    ");
    if (sql_columns[i].quoted)
      print_sql_quoted(sql_columns[i].value, '\'');
    else
      put_text(sql_columns[i].value);
  }
  put_text("\n);\n\n");
}

// ---------------------------------------------------------------------------
// Template and XMP packet

void print_template() {
  const SHOW_OPTIONS &o = show_options;
  // The text and its length come from load_template; without a loaded template nothing is written.
  if (o.template_text) template_expand(o.template_text, o.template_length, 1, nullptr, 0);
}

EXIF_ERROR print_serialised_xmp(XMP_RECORD *xmp) {
  EXIF_ERROR r = xmp_print_serialised(xmp);
  if (r != EXIF_OK) exif_error("Error: Can't print Serialised XMP metadata: %s\n", exif_strerror(r));
  return r;
}

}  // namespace pixlore
