// List files and the list scanner: a state machine shared by name=value
// lists, lists of names and multi-value lists, plus small text helpers.
#include "core/exif_list.h"

#include <cerrno>
#include <cfloat>
#include <cstdint>
#include <cmath>
#include <cstring>

#include "core/exif_charset.h"
#include "core/exif_memfile.h"
#include "core/exif_win.h"
#include "core/pixlore.h"

namespace pixlore {

// ---------------------------------------------------------------------------
// List files

// ACP, THREAD_ACP and OEM all stand for the locale's character set, so a
// conversion between two of them would change nothing.
static bool same_charset(uint32_t a, uint32_t b) {
  auto locale_page = [](uint32_t cp) { return cp == CP_ACP || cp == CP_OEM || cp == CP_THREAD_ACP; };
  return a == b || (locale_page(a) && locale_page(b));
}

// Converts len bytes of list text from the command-input into the command
// character set, whole, into out (size bytes). Returns the bytes written, or
// -1 when the text cannot be converted or does not fit (out is then empty).
static int convert_list_text(const char *src, int len, char *out, int size) {
  out[0] = '\0';
  if (len == 0) return 0;
  if (exif_settings->cmd_in_cp == CP_UNKNOWN) {  // taken unchanged
    if (len > size - 1) return -1;
    memcpy(out, src, (size_t)len);
    out[len] = '\0';
    return len;
  }
    int64_t room = ((int64_t)len + 1) * 4;  // two units per byte: ample for any page
  if (room > INT32_MAX) return -1;
  char16_t *wide = (char16_t *)EXIF_MALLOC(room, EXIF_OWNER_CB);
  if (!wide) return -1;
  int result = -1;
  int wbytes = mb_to_wide(exif_settings->cmd_in_cp, src, len, wide, (int)room);
  if (wbytes > 0) {
    int need = wide_to_mb_size(wide, wbytes, exif_settings->cmd_cp);
    if (need > 0 && need <= size - 1) result = wide_to_mb(exif_settings->cmd_cp, wide, wbytes, out, size);
  }
  exif_mfree(wide, EXIF_OWNER_CB);
  if (result < 0) out[0] = '\0';
  return result;
}

int read_list_file(const char *name, char *out, int size) {
  if (size < 1) return 0;
  out[0] = '\0';
  const uint32_t in_cp = exif_settings->cmd_in_cp;
  bool convert = !same_charset(in_cp, exif_settings->cmd_cp);
  char *raw = out;
  if (convert) {
    raw = (char *)EXIF_MALLOC((int64_t)size + 1, EXIF_OWNER_CB);
    if (!raw) {
      exif_warning("Warning: Can't allocate file conversion buffer, no conversion will be done.\n");
      raw = out;
      convert = false;
    }
  }
  bool is_stdin = name[0] == '-';
  MFILE *f = is_stdin ? mfopen_stdin() : mfopen(name, "r");
  if (!f) {
    exif_error("Error: Can't open file list file %s: %s\n", name, strerror(errno));
    if (convert) exif_mfree(raw, EXIF_OWNER_CB);
    return 0;
  }
  size_t n = mfread(raw, 1, (size_t)size - 1, f);
  bool read_error = mferror(f) != 0;
  if (read_error) exif_error("Error: Can't read field list file %s.\n", name);
  raw[n] = '\0';
  // A list that does not fit is refused whole: cut, it would end mid-value.
  char extra;
  bool too_long = !read_error && mfread(&extra, 1, 1, f) == 1;
  mfclose(f);  // never closes standard input
  if (too_long) {
    exif_error("Error: List file %s is longer than %d bytes, list ignored.\n", name, size - 1);
    out[0] = '\0';
    if (convert) exif_mfree(raw, EXIF_OWNER_CB);
    return 0;
  }
  int length = (int)n;
  if (convert) {
    length = convert_list_text(raw, (int)n, out, size);
    exif_mfree(raw, EXIF_OWNER_CB);
    if (length < 0) {
      exif_error("Error: Can't convert list file %s to the command character set (%d bytes at most).\n",
                 name, size - 1);
      out[0] = '\0';
      return 0;
    }
  }
  return length;
}

// ---------------------------------------------------------------------------
// The scanner

// Scanner states.
enum {
  ST_START = 1,      // start, or after a value ended by a newline or '='
  ST_NAME = 2,       // inside a name
  ST_AFTER_NAME = 3, // after a name ended by a blank or ',', or after ','
  ST_EXPECT = 4,     // after '=', a value is expected
  ST_VALUE = 5,      // inside an unquoted value
  ST_QUOTED = 6,     // inside a quoted value
};

static int scan_state = ST_START;
static char scan_quote = '"';
static char scan_separator = ';';

static char pair_name[LIST_NAME_MAX + 1];
static char pair_value[LIST_VALUE_MAX + 1];
static char value_token[LIST_TOKEN_SIZE];

// Where the last list_next_pair or list_next_value call stopped. A call that
// goes on from there continues the same list in the state it was left in
// (after "b=" a value is expected, after ',' a name); any other call starts
// a new list.
static const char *resume_pos = nullptr;
static const char *resume_end = nullptr;

void list_scan_init(char quote, char separator) {
  resume_pos = resume_end = nullptr;
  scan_state = ST_START;
  scan_quote = quote;
  scan_separator = separator;
}

// Blanks of states 1 to 4; a carriage return counts as one so that CRLF
// line ends are line ends.
static bool is_blank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }
// Blanks that open a run inside an unquoted value (the newline ends it).
static bool is_value_blank(char c) { return c == ' ' || c == '\t' || c == '\r'; }

// Set when the token being read did not fit its buffer and was cut.
static bool token_cut = false;

// Copies [start, stop) into out (at most cap characters), terminated.
static void copy_plain(const char *start, const char *stop, char *out, int cap) {
  size_t n = (size_t)(stop - start);
  if (n > (size_t)cap) {
    n = (size_t)cap;
    token_cut = true;
  }
  memcpy(out, start, n);
  out[n] = '\0';
}

// Finds the end of a quoted text that starts at p (behind the opening quote):
// the closing quote, or null when the text ends first. Backslash runs before
// a quote escape it when odd (see exif_list.h).
static const char *find_closing_quote(const char *p, const char *end, char quote) {
  if (quote == '\\') {  // a backslash as quote escapes nothing
    while (p < end && *p != quote) p++;
    return p < end ? p : nullptr;
  }
  while (p < end) {
    if (*p == '\\') {
      const char *q = p;
      while (q < end && *q == '\\') q++;
      if (q < end && *q == quote && ((q - p) & 1)) {
        p = q + 1;  // an escaped quote, part of the text
        continue;
      }
      p = q;  // backslashes that stay, or an even run before the closing quote
      continue;
    }
    if (*p == quote) return p;
    p++;
  }
  return nullptr;
}

// Copies the quoted text [start, stop) (stop at the closing quote) into out,
// unescaped, at most cap characters. An empty quoted text is a single blank
// (list_scan_token gives the empty value itself instead).
static void copy_quoted(const char *start, const char *stop, char quote, char *out, int cap) {
  if (start == stop) {
    strcpy(out, " ");
    return;
  }
  if (quote == '\\') {
    copy_plain(start, stop, out, cap);
    return;
  }
  int n = 0;
  const char *p = start;
  while (p < stop && n < cap) {
    if (*p != '\\') {
      out[n++] = *p++;
      continue;
    }
    const char *q = p;
    while (q < stop && *q == '\\') q++;
    long run = q - p;
    if (q == stop || *q == quote) run /= 2;  // before a quote: halved
    if (run > cap - n) token_cut = true;
    for (long i = 0; i < run && n < cap; i++) out[n++] = '\\';
    p = q;
    if (q < stop && *q == quote && n < cap) {
      out[n++] = quote;
      p = q + 1;
    }
  }
  if (p < stop) token_cut = true;
  out[n] = '\0';
}

int list_scan_token(const char **pos, const char *end, char *token) {
  const char *p = *pos;
  const char *start = p;         // start of the token being read
  const char *blank = nullptr;   // start of the open blank run of a value
  const char quote = scan_quote;
  token_cut = false;
  if (scan_state == ST_NAME || scan_state == ST_VALUE || scan_state == ST_QUOTED)
    scan_state = ST_START;  // never left between calls

  for (; p < end; p++) {
    const char c = *p;
    switch (scan_state) {
      case ST_START:
      case ST_AFTER_NAME:
        if (is_blank(c) || (c == ',' && scan_state == ST_AFTER_NAME)) break;
        if (c == ',') {
          scan_state = ST_AFTER_NAME;
        } else if (c == '=') {
          if (scan_state == ST_START)
            scan_state = ST_EXPECT;
          else
            exif_error("Unexpected '=' after ',' ignored\n");
        } else if (c == quote) {
          exif_error("Unexpected quote character '%c' ignored\n", c);
        } else {
          start = p;
          scan_state = ST_NAME;
        }
        break;

      case ST_NAME:
        if (is_blank(c) || c == ',' || c == '=') {
          scan_state = c == '=' ? ST_EXPECT : ST_AFTER_NAME;
          copy_plain(start, p, token, LIST_NAME_MAX);
          *pos = p + 1;
          return LIST_TOKEN_NAME;
        }
        if (c == quote) exif_error("Unexpected quote character '%c' ignored.\n", c);
        break;

      case ST_EXPECT:
        if (is_blank(c)) break;
        if (c == ',') {
          exif_error("Unexpected ',' where value expected. Previous field name ignored\n");
          scan_state = ST_AFTER_NAME;
        } else if (c == '=') {
          exif_error("Unexpected duplicate '=' ignored\n");
        } else if (c == quote) {
          const char *close = find_closing_quote(p + 1, end, quote);
          if (!close) {
            p = end;
            scan_state = ST_QUOTED;
            goto end_of_text;
          }
          if (close == p + 1)
            token[0] = '\0';  // "" is the empty value, so that it round-trips
          else
            copy_quoted(p + 1, close, quote, token, LIST_VALUE_MAX);
          scan_state = ST_START;
          *pos = close + 1;
          return LIST_TOKEN_VALUE;
        } else {
          start = p;
          blank = nullptr;
          scan_state = ST_VALUE;
        }
        break;

      case ST_VALUE:
        if (is_value_blank(c)) {
          if (!blank) blank = p;
        } else if (c == '\n' || c == ',' || c == '=') {
          copy_plain(start, blank ? blank : p, token, LIST_VALUE_MAX);
          if (c == '=') exif_error("Unexpected '=' ignored\n");
          scan_state = c == ',' ? ST_AFTER_NAME : ST_START;
          *pos = p + 1;
          return LIST_TOKEN_VALUE;
        } else if (c == quote) {
          exif_error("Unexpected '\"' ignored\n");  // the blank run stays open
        } else {
          blank = nullptr;
        }
        break;
    }
  }

end_of_text:
  *pos = end;
  switch (scan_state) {
    case ST_NAME:
      copy_plain(start, end, token, LIST_NAME_MAX);
      scan_state = ST_START;
      return LIST_TOKEN_NAME;
    case ST_VALUE:  // trailing blanks included
      copy_plain(start, end, token, LIST_VALUE_MAX);
      scan_state = ST_START;
      return LIST_TOKEN_VALUE;
    case ST_EXPECT:
      exif_warning("End of string reached after '='\n");
      break;
    case ST_QUOTED:
      exif_warning("End of string reached inside quoted string\n");
      break;
    default:
      break;
  }
  scan_state = ST_START;
  token[0] = '\0';
  return LIST_TOKEN_END;
}

bool list_token_cut() { return token_cut; }

static void start_or_resume(const char *pos, const char *end, char quote) {
  if (pos == resume_pos && end == resume_end && pos != nullptr)
    scan_quote = quote;
  else
    list_scan_init(quote, ',');
}

static void stop_at(const char *pos, const char *end) {
  resume_pos = pos;
  resume_end = end;
}

void list_next_pair(const char **pos, const char *end, const char **name, const char **value,
                    char quote) {
  start_or_resume(*pos, end, quote);
  bool held = false;
  for (;;) {
    int kind = list_scan_token(pos, end, value_token);
    if (kind == LIST_TOKEN_END) break;
    if (kind == LIST_TOKEN_NAME) {
      if (held) exif_error("No value following field '%s', field ignored\n", pair_name);
      copy_plain(value_token, value_token + strlen(value_token), pair_name, LIST_NAME_MAX);
      held = true;
    } else if (!held) {
      exif_error("Unexpected value '%s', field ignored\n", value_token);
    } else {
      copy_plain(value_token, value_token + strlen(value_token), pair_value, LIST_VALUE_MAX);
      *name = pair_name;
      *value = pair_value;
      stop_at(*pos, end);
      return;
    }
  }
  if (held) exif_error("Unexpected end of list where value expected. Field '%s' ignored\n", pair_name);
  *name = nullptr;
  *value = nullptr;
  stop_at(nullptr, nullptr);
}

const char *list_next_value(const char **pos, const char *end, char quote) {
  start_or_resume(*pos, end, quote);
  for (;;) {
    int kind = list_scan_token(pos, end, value_token);
    if (kind == LIST_TOKEN_END) {
      pair_name[0] = '\0';
      stop_at(nullptr, nullptr);
      return pair_name;
    }
    if (kind == LIST_TOKEN_NAME) {
      copy_plain(value_token, value_token + strlen(value_token), pair_name, LIST_NAME_MAX);
      stop_at(*pos, end);
      return pair_name;
    }
    exif_error("Unexpected value '%s' ignored\n", value_token);
  }
}

int list_next_item(const char **pos, const char *end, char *item, char quote, char separator) {
  list_scan_init(quote, separator);
  const char *p = *pos;
  item[0] = '\0';
  while (p < end && (is_blank(*p) || *p == separator)) p++;
  if (p >= end) {
    *pos = end;
    return 0;
  }
  if (*p == quote) {
    const char *close = find_closing_quote(p + 1, end, quote);
    if (!close) {
      exif_warning("End of string reached inside quoted string\n");
      *pos = end;
      return 0;
    }
    copy_quoted(p + 1, close, quote, item, LIST_VALUE_MAX);
    *pos = close + 1;
    return 1;
  }
  const char *start = p, *blank = nullptr;
  for (; p < end; p++) {
    const char c = *p;
    if (is_value_blank(c)) {
      if (!blank) blank = p;
    } else if (c == '\n' || c == separator) {
      copy_plain(start, blank ? blank : p, item, LIST_VALUE_MAX);
      *pos = p + 1;
      return 1;
    } else if (c == quote) {
      exif_error("Unexpected '%c' ignored\n", c);  // stays in the item
    } else {
      blank = nullptr;
    }
  }
  copy_plain(start, end, item, LIST_VALUE_MAX);  // trailing blanks included
  *pos = end;
  return 1;
}

// ---------------------------------------------------------------------------
// Text helpers

static bool is_list_separator(char c) { return c == ',' || c == ' ' || c == '\0' || c == '\n'; }

const char *skip_separators(const char *p, const char *end) {
  while (p < end && is_list_separator(*p)) p++;
  return p;
}

const char *skip_to_separator(const char *p, const char *end) {
  while (p < end && !is_list_separator(*p)) p++;
  return p;
}

const char *skip_blanks(const char *text) {
  while (*text == ' ') text++;
  return *text ? text : nullptr;
}

const char *last_non_blank(const char *text) {
  const char *last = nullptr;
  for (const char *p = text; *p; p++)
    if (*p != ' ') last = p;
  return last;
}

const char *find_char(const char *text, char c) {
  if (c == '\0') return nullptr;
  return strchr(text, c);
}

const char *find_last_char(const char *text, char c) {
  if (c == '\0') return nullptr;
  return strrchr(text, c);
}

int is_all_digits(const char *text, int n) {
  if (n <= 0) n = (int)strlen(text);
  for (int i = 0; i < n; i++)
    if (text[i] < '0' || text[i] > '9') return 0;  // the terminator fails too
  return 1;
}

int is_printable_text(const uint8_t *data, size_t length) {
  for (size_t i = 0; i < length; i++)
    if (data[i] < 0x20 || data[i] > 0x7E) return 0;
  return 1;
}

int find_substring_nocase(const char *text, const char *pattern) {
  int plen = (int)strlen(pattern);
  if (plen == 0) return 0;
  for (int i = 0; text[i]; i++)
    if (str_nicmp(text + i, pattern, plen) == 0) return i;
  return -1;
}

char *str_tolower(char *text) {
  for (char *p = text; *p; p++)
    if (*p >= 'A' && *p <= 'Z') *p = (char)(*p - 'A' + 'a');
  return text;
}

char *str_toupper(char *text) {
  for (char *p = text; *p; p++)
    if (*p >= 'a' && *p <= 'z') *p = (char)(*p - 'a' + 'A');
  return text;
}

int hex_digit_value(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

int parse_byte_number(const char *text, uint8_t *out) {
  // Only the low 8 bits are kept, so the value is accumulated modulo 256.
  unsigned v = 0;
  if (text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) {
    const char *p = text + 2;
    if (hex_digit_value(*p) < 0) return 1;
    for (; hex_digit_value(*p) >= 0; p++) v = (v * 16 + (unsigned)hex_digit_value(*p)) & 0xFF;
  } else if (text[0] == '0') {
    for (const char *p = text + 1; *p >= '0' && *p <= '7'; p++) v = (v * 8 + (unsigned)(*p - '0')) & 0xFF;
  } else {
    const char *p = text;
    if (*p < '0' || *p > '9') return 1;
    for (; *p >= '0' && *p <= '9'; p++) v = (v * 10 + (unsigned)(*p - '0')) & 0xFF;
  }
  *out = (uint8_t)v;
  return 0;
}

double round_nearest(double number) {
  double t = std::trunc(number);
  if (!(std::fabs(t) <= FLT_MAX)) return t;  // infinite, NaN or beyond single precision
  float whole = (float)t;
  return number - (double)whole > 0.5 ? (double)whole + 1 : (double)whole;
}

}  // namespace pixlore
