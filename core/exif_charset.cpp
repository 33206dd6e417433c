// Code-page names and the two-step conversions through UTF-16.
// UTF-8 and ISO 8859-1 (the default EXIF and IPTC page) are converted here;
// every other page goes through iconv, whose descriptors are opened when the
// page is first converted, and kept. Where glibc and Windows
// differ this module behaves as Windows: CP1252's five undefined bytes stand
// for U+0081, U+008D, U+008F, U+0090 and U+009D, and a character the target
// cannot represent becomes '?' while the conversion goes on.
#include "core/exif_charset.h"

#include <cerrno>
#include <clocale>
#include <cstdio>
#include <cstring>
#include <iconv.h>
#include <langinfo.h>

#include "core/pixlore.h"

namespace pixlore {

static const char charset_id[] = "$Id$";

static int last_error = 0;

// ---------------------------------------------------------------------------
// Names

struct CP_NAME {
  const char *name;
  uint32_t cp;
};

// clang-format off
// name          code page      (tried in this order)
static const CP_NAME cp_names[] = {
    {"ACP",        CP_ACP},
    {"THREAD_ACP", CP_THREAD_ACP},
    {"MAC",        CP_MAC},
    {"OEM",        CP_OEM},
    {"UTF-7",      CP_UTF7},
    {"UTF7",       CP_UTF7},
    {"UTF-8",      CP_UTF8},
    {"UTF8",       CP_UTF8},
    {"LATIN-1",    CP_LATIN1},
    {"LATIN1",     CP_LATIN1},
    {"UNKNOWN",    CP_UNKNOWN},
};
// clang-format on

bool codepage_from_name(const char *name, uint32_t *cp) {
  if (name == nullptr) return false;
  size_t len = strlen(name);
  if (len > (size_t)CHARSET_NAME_MAX) return false;
  char upper[CHARSET_NAME_MAX + 1];
  for (size_t i = 0; i <= len; i++) {
    char c = name[i];
    upper[i] = (c >= 'a' && c <= 'z') ? (char)(c - 'a' + 'A') : c;
  }
  for (const CP_NAME &n : cp_names) {
    if (strcmp(upper, n.name) == 0) {
      *cp = n.cp;
      return true;
    }
  }
  if (upper[0] < '0' || upper[0] > '9') return false;
  uint64_t value = 0;
  for (const char *p = upper; *p >= '0' && *p <= '9'; p++) {
    value = value * 10 + (uint64_t)(*p - '0');
    if (value > 0xFFFFFFFFull) return false;  // no page has such a number
  }
  printf("Code Page '%d' recognised (entered as numeric value)\n", (int)(uint32_t)value);
  *cp = (uint32_t)value;
  return true;
}

const char *codepage_name(uint32_t cp) {
  static char buffer[16];
  switch (cp) {
    case CP_ACP: return "ACP";
    case CP_OEM: return "OEM";
    case CP_MAC: return "MAC";
    case CP_THREAD_ACP: return "THREAD_ACP";
    case CP_LATIN1: return "LATIN-1";
    case CP_UTF7: return "UTF-7";
    case CP_UTF8: return "UTF-8";
    case CP_UNKNOWN: return "UNKNOWN";
  }
  snprintf(buffer, sizeof buffer, "%d", (int)cp);
  return buffer;
}

bool cmd_cp_allowed(uint32_t cp) { return cp == CP_ACP || cp == CP_OEM; }

bool cmd_cp_is_acp() { return exif_settings->cmd_cp == CP_ACP; }

const char *charset_revision() {
  static char buffer[32];
  return exif_revision(charset_id, buffer, (int)sizeof buffer);
}

const char *charset_locale_name() {
  static char name[64];
  if (name[0] == 0) {
    setlocale(LC_CTYPE, "");
    const char *set = nl_langinfo(CODESET);
    snprintf(name, sizeof name, "%s", (set != nullptr && set[0] != 0) ? set : "ANSI_X3.4-1968");
  }
  return name;
}

// ---------------------------------------------------------------------------
// Code pages and their converters

// clang-format off
// code page  iconv name     (pages not listed are tried as "CP<number>")
static const CP_NAME iconv_names[] = {
    {"MACINTOSH",   CP_MAC},
    {"MACINTOSH",   10000},
    {"UTF-16LE",    CP_UTF16LE},
    {"UTF-16BE",    CP_UTF16BE},
    {"UTF-32LE",    12000},
    {"UTF-32BE",    12001},
    {"ASCII",       20127},
    {"KOI8-R",      20866},
    {"KOI8-U",      21866},
    {"ISO-8859-2",  28592},
    {"ISO-8859-3",  28593},
    {"ISO-8859-4",  28594},
    {"ISO-8859-5",  28595},
    {"ISO-8859-6",  28596},
    {"ISO-8859-7",  28597},
    {"ISO-8859-8",  28598},
    {"ISO-8859-9",  28599},
    {"ISO-8859-13", 28603},
    {"ISO-8859-15", 28605},
    {"ISO-2022-JP", 50220},
    {"EUC-JP",      51932},
    {"EUC-CN",      51936},
    {"EUC-KR",      51949},
    {"GB18030",     54936},
    {"UTF-7",       CP_UTF7},
    {"GBK",         936},
    {"UHC",         949},
    {"BIG5",        950},
};
// clang-format on

// Where a page converts: here (UTF-8, ISO 8859-1) or through a cached pair
// of iconv descriptors.
struct CONVERTER {
  uint32_t cp;       // the page asked for (ACP, OEM, THREAD_ACP kept apart)
  bool utf8;         // converted here
  bool latin1;       // converted here: one byte is one code point below U+0100
  bool tried;        // iconv_open was tried
  iconv_t to_wide;   // page -> UTF-16LE, (iconv_t)-1 when not available
  iconv_t from_wide; // UTF-16LE -> page
};

constexpr int CONVERTER_CACHE = 16;
static CONVERTER converters[CONVERTER_CACHE];
static int converter_count = 0;

static const iconv_t NO_ICONV = (iconv_t)-1;

static bool locale_is_utf8() {
  const char *n = charset_locale_name();
  return strcmp(n, "UTF-8") == 0 || strcmp(n, "utf8") == 0 || strcmp(n, "UTF8") == 0;
}

static void iconv_name(uint32_t cp, char *out, size_t size) {
  if (cp == CP_ACP || cp == CP_OEM || cp == CP_THREAD_ACP) {
    snprintf(out, size, "%s", charset_locale_name());
    return;
  }
  for (const CP_NAME &n : iconv_names) {
    if (n.cp == cp) {
      snprintf(out, size, "%s", n.name);
      return;
    }
  }
  snprintf(out, size, "CP%u", (unsigned)cp);
}

// The converter of a page; null when iconv does not know it.
static CONVERTER *converter(uint32_t cp) {
  for (int i = 0; i < converter_count; i++) {
    CONVERTER *k = &converters[i];
    if (k->cp == cp) return (k->utf8 || k->latin1 || k->to_wide != NO_ICONV) ? k : nullptr;
  }
  CONVERTER c;
  c.cp = cp;
  c.utf8 = cp == CP_UTF8 || ((cp == CP_ACP || cp == CP_OEM || cp == CP_THREAD_ACP) && locale_is_utf8());
  c.latin1 = cp == CP_LATIN1;
  c.tried = false;
  c.to_wide = NO_ICONV;
  c.from_wide = NO_ICONV;
  if (!c.utf8 && !c.latin1) {
    char name[80];
    iconv_name(cp, name, sizeof name);
    c.to_wide = iconv_open("UTF-16LE", name);
    c.from_wide = iconv_open(name, "UTF-16LE");
    c.tried = true;
    if (c.to_wide == NO_ICONV || c.from_wide == NO_ICONV) {
      if (c.to_wide != NO_ICONV) iconv_close(c.to_wide);
      if (c.from_wide != NO_ICONV) iconv_close(c.from_wide);
      c.to_wide = c.from_wide = NO_ICONV;
    }
  }
  if (converter_count == CONVERTER_CACHE) {
    // Full: drop the oldest page that went through iconv.
    CONVERTER &old = converters[0];
    if (old.to_wide != NO_ICONV) iconv_close(old.to_wide);
    if (old.from_wide != NO_ICONV) iconv_close(old.from_wide);
    memmove(&converters[0], &converters[1], sizeof(CONVERTER) * (CONVERTER_CACHE - 1));
    converter_count--;
  }
  converters[converter_count] = c;
  CONVERTER *r = &converters[converter_count++];
  if (!r->utf8 && !r->latin1 && r->to_wide == NO_ICONV) return nullptr;
  return r;
}

// CP1252 bytes that glibc leaves undefined and Windows maps to C1 controls.
static bool cp1252_hole(unsigned c) {
  return c == 0x81 || c == 0x8D || c == 0x8F || c == 0x90 || c == 0x9D;
}

constexpr char16_t REPLACEMENT = 0xFFFD;

// ---------------------------------------------------------------------------
// Page -> UTF-16

// Decodes UTF-8 as Windows does: each ill-formed part (maximal subpart)
// becomes U+FFFD. Returns the units written, -1 when they do not fit.
static int utf8_decode(const uint8_t *s, size_t len, char16_t *dst, int units) {
  int n = 0;
  size_t i = 0;
  while (i < len) {
    uint32_t c = s[i];
    size_t need = 0;
    uint8_t lo = 0x80, hi = 0xBF;
    if (c < 0x80) {
      need = 0;
    } else if (c >= 0xC2 && c <= 0xDF) {
      need = 1;
      c &= 0x1F;
    } else if (c >= 0xE0 && c <= 0xEF) {
      need = 2;
      if (c == 0xE0) lo = 0xA0;
      if (c == 0xED) hi = 0x9F;
      c &= 0x0F;
    } else if (c >= 0xF0 && c <= 0xF4) {
      need = 3;
      if (c == 0xF0) lo = 0x90;
      if (c == 0xF4) hi = 0x8F;
      c &= 0x07;
    } else {
      need = SIZE_MAX;  // not a lead byte
    }
    size_t used = 1;
    bool bad = need == SIZE_MAX;
    for (size_t k = 0; !bad && k < need; k++) {
      if (i + used >= len) {
        bad = true;
        break;
      }
      uint8_t b = s[i + used];
      uint8_t l = k == 0 ? lo : 0x80, h = k == 0 ? hi : 0xBF;
      if (b < l || b > h) {
        bad = true;
        break;
      }
      c = (c << 6) | (b & 0x3F);
      used++;
    }
    if (bad) c = REPLACEMENT;
    i += used;
    if (c >= 0x10000) {
      if (n + 2 > units) return -1;
      c -= 0x10000;
      dst[n++] = (char16_t)(0xD800 + (c >> 10));
      dst[n++] = (char16_t)(0xDC00 + (c & 0x3FF));
    } else {
      if (n + 1 > units) return -1;
      dst[n++] = (char16_t)c;
    }
  }
  return n;
}

// ISO 8859-1 defines every byte: each is the code point of its value.
static int latin1_decode(const uint8_t *s, size_t len, char16_t *dst, int units) {
  if (len > (size_t)units) return -1;
  for (size_t i = 0; i < len; i++) dst[i] = s[i];
  return (int)len;
}

static int iconv_decode(CONVERTER *c, const char *src, size_t len, char16_t *dst, int units) {
  iconv(c->to_wide, nullptr, nullptr, nullptr, nullptr);
  char *in = const_cast<char *>(src);
  size_t in_left = len;
  char *out = (char *)dst;
  size_t out_left = (size_t)units * 2;
  while (in_left > 0) {
    if (iconv(c->to_wide, &in, &in_left, &out, &out_left) != (size_t)-1) break;
    if (errno == E2BIG) return -1;
    // An undefined or incomplete sequence: one unit stands for its first byte.
    if (out_left < 2) return -1;
    unsigned b = (uint8_t)*in;
    char16_t u = (c->cp == CP_WINDOWS_1252 && cp1252_hole(b)) ? (char16_t)b : REPLACEMENT;
    memcpy(out, &u, 2);
    out += 2;
    out_left -= 2;
    in++;
    in_left--;
    if (errno == EINVAL) break;  // incomplete sequence at the end of the text
  }
  return (int)((out - (char *)dst) / 2);
}

// Decodes len bytes of page cp into at most units UTF-16 units; -1 on failure
// with last_error set.
static int decode(uint32_t cp, const char *src, size_t len, char16_t *dst, int units) {
  CONVERTER *c = converter(cp);
  if (c == nullptr) {
    last_error = CHARSET_ERR_INVALID_PARAMETER;
    return -1;
  }
  int n = c->utf8     ? utf8_decode((const uint8_t *)src, len, dst, units)
          : c->latin1 ? latin1_decode((const uint8_t *)src, len, dst, units)
                      : iconv_decode(c, src, len, dst, units);
  if (n < 0) last_error = CHARSET_ERR_INSUFFICIENT_BUFFER;
  return n;
}

int mb_to_wide(uint32_t cp, const char *src, int len, char16_t *dst, int room_bytes) {
  if (src == nullptr || dst == nullptr || room_bytes < 0) {
    last_error = CHARSET_ERR_INVALID_PARAMETER;
    return 0;
  }
  // A negative length converts the terminator as well.
  size_t n = len < 0 ? strlen(src) + 1 : (size_t)len;
  if (n == 0) return 0;
  int units = decode(cp, src, n, dst, room_bytes / 2);
  return units < 0 ? 0 : units * 2;
}

int cmd_to_wide(const char *src, int len, char16_t *dst, int room_bytes) {
  return mb_to_wide(exif_settings->cmd_cp, src, len, dst, room_bytes);
}

int acp_to_wide(const char *src, int len, char16_t *dst, int room_bytes) {
  return mb_to_wide(CP_ACP, src, len, dst, room_bytes);
}

// ---------------------------------------------------------------------------
// UTF-16 -> page

// Where encoded bytes go: a destination of cap bytes, or (count) nowhere,
// only counted.
struct SINK {
  char *dst;
  size_t cap;
  size_t used;
  bool count;
};

static bool sink_put(SINK *s, const char *bytes, size_t n) {
  if (!s->count) {
    if (n > s->cap - s->used) return false;
    memcpy(s->dst + s->used, bytes, n);
  }
  s->used += n;
  return true;
}

static void utf8_encode(const char16_t *src, size_t units, SINK *s) {
  for (size_t i = 0; i < units; i++) {
    uint32_t c = src[i];
    if (c >= 0xD800 && c <= 0xDBFF && i + 1 < units && src[i + 1] >= 0xDC00 && src[i + 1] <= 0xDFFF) {
      c = 0x10000 + ((c - 0xD800) << 10) + (src[i + 1] - 0xDC00);
      i++;
    } else if (c >= 0xD800 && c <= 0xDFFF) {
      c = REPLACEMENT;  // a lone surrogate
    }
    char b[4];
    size_t n;
    if (c < 0x80) {
      b[0] = (char)c;
      n = 1;
    } else if (c < 0x800) {
      b[0] = (char)(0xC0 | (c >> 6));
      b[1] = (char)(0x80 | (c & 0x3F));
      n = 2;
    } else if (c < 0x10000) {
      b[0] = (char)(0xE0 | (c >> 12));
      b[1] = (char)(0x80 | ((c >> 6) & 0x3F));
      b[2] = (char)(0x80 | (c & 0x3F));
      n = 3;
    } else {
      b[0] = (char)(0xF0 | (c >> 18));
      b[1] = (char)(0x80 | ((c >> 12) & 0x3F));
      b[2] = (char)(0x80 | ((c >> 6) & 0x3F));
      b[3] = (char)(0x80 | (c & 0x3F));
      n = 4;
    }
    if (!sink_put(s, b, n)) return;  // cut before a character that does not fit
  }
}

// As iconv to ISO-8859-1 with the replacements of iconv_encode: a code point
// above U+00FF, a surrogate pair or a lone surrogate becomes one '?'.
static void latin1_encode(const char16_t *src, size_t units, SINK *s) {
  for (size_t i = 0; i < units; i++) {
    uint32_t c = src[i];
    char b = (char)c;
    if (c > 0xFF) {
      b = '?';
      if (c >= 0xD800 && c <= 0xDBFF && i + 1 < units && src[i + 1] >= 0xDC00 && src[i + 1] <= 0xDFFF) i++;
    }
    if (!sink_put(s, &b, 1)) return;
  }
}

// Runs iconv from in into the sink; false when the sink is full.
static bool iconv_run(iconv_t cd, char **in, size_t *in_left, SINK *s, int *err) {
  char scratch[256];
  for (;;) {
    char *out;
    size_t out_left;
    if (s->count) {
      out = scratch;
      out_left = sizeof scratch;
    } else {
      out = s->dst + s->used;
      out_left = s->cap - s->used;
    }
    char *start = out;
    size_t r = iconv(cd, in, in_left, &out, &out_left);
    s->used += (size_t)(out - start);
    if (r != (size_t)-1) {
      *err = 0;
      return true;
    }
    *err = errno;
    if (errno != E2BIG) return true;
    if (!s->count) return false;
  }
}

static void iconv_encode(CONVERTER *c, const char16_t *src, size_t units, SINK *s) {
  iconv(c->from_wide, nullptr, nullptr, nullptr, nullptr);
  char *in = (char *)const_cast<char16_t *>(src);
  size_t in_left = units * 2;
  while (in_left > 0) {
    int err = 0;
    if (!iconv_run(c->from_wide, &in, &in_left, s, &err)) return;
    if (err == 0) break;
    // A character the page cannot hold (or a broken surrogate) becomes '?';
    // CP1252's undefined bytes come back from their C1 controls.
    char16_t u;
    memcpy(&u, in, 2);
    size_t skip = 2;
    if (u >= 0xD800 && u <= 0xDBFF && in_left >= 4) {
      char16_t v;
      memcpy(&v, in + 2, 2);
      if (v >= 0xDC00 && v <= 0xDFFF) skip = 4;
    }
    if (c->cp == CP_WINDOWS_1252 && u < 0x100 && cp1252_hole(u)) {
      char b = (char)u;
      if (!sink_put(s, &b, 1)) return;
    } else {
      static const char16_t question[1] = {u'?'};
      char *q = (char *)const_cast<char16_t *>(question);
      size_t q_left = 2;
      int qerr = 0;
      if (!iconv_run(c->from_wide, &q, &q_left, s, &qerr) || q_left != 0) return;
    }
    in += skip;
    in_left = in_left > skip ? in_left - skip : 0;
  }
  // Close a shift state when the page has one and there is room for it.
  char *out_dummy;
  char scratch[16];
  size_t out_left;
  if (s->count) {
    out_dummy = scratch;
    out_left = sizeof scratch;
  } else {
    out_dummy = s->dst + s->used;
    out_left = s->cap - s->used;
  }
  char *start = out_dummy;
  if (iconv(c->from_wide, nullptr, nullptr, &out_dummy, &out_left) != (size_t)-1)
    s->used += (size_t)(out_dummy - start);
}

// Encodes units of UTF-16 into page cp through the sink; false when the page
// is not available.
static bool encode(uint32_t cp, const char16_t *src, size_t units, SINK *s) {
  CONVERTER *c = converter(cp);
  if (c == nullptr) return false;
  if (c->utf8)
    utf8_encode(src, units, s);
  else if (c->latin1)
    latin1_encode(src, units, s);
  else
    iconv_encode(c, src, units, s);
  return true;
}

static size_t wide_units(const char16_t *src, int len_bytes) {
  if (len_bytes >= 0) return (size_t)len_bytes / 2;
  size_t n = 0;
  while (src[n] != 0) n++;
  return n;
}

int wide_to_mb(uint32_t cp, const char16_t *src, int len_bytes, char *dst, int size) {
  if (dst == nullptr || size <= 0) return 0;
  dst[0] = 0;
  if (src == nullptr) return 0;
  SINK s = {dst, (size_t)size - 1, 0, false};
  if (!encode(cp, src, wide_units(src, len_bytes), &s)) return 0;
  dst[s.used] = 0;
  return (int)s.used;
}

int wide_to_cmd(const char16_t *src, int len_bytes, char *dst, int size) {
  return wide_to_mb(exif_settings->cmd_cp, src, len_bytes, dst, size);
}

int wide_to_mb_size(const char16_t *src, int len_bytes, uint32_t cp) {
  if (src == nullptr || len_bytes == 0) return 0;
  SINK s = {nullptr, 0, 0, true};
  if (!encode(cp, src, wide_units(src, len_bytes), &s)) return 0;
  if (len_bytes < 0) s.used++;  // the terminator
  return s.used > (size_t)INT32_MAX ? INT32_MAX : (int)s.used;
}

// ---------------------------------------------------------------------------
// Two-step conversions

int charset_convert(uint32_t from, uint32_t to, const char *src, int len, char *dst, int size,
                    int units) {
  if (dst == nullptr || size <= 0) return 0;
  dst[0] = 0;
  if (src == nullptr) return 0;
  size_t n = len < 0 ? strlen(src) : (size_t)len;
  if (n == 0) return 0;
  char16_t wide[CHARSET_WIDE_UNITS_UTF8];
  if (units > CHARSET_WIDE_UNITS_UTF8) units = CHARSET_WIDE_UNITS_UTF8;
  int got = decode(from, src, n, wide, units);
  if (got <= 0) return 0;
  SINK s = {dst, (size_t)size - 1, 0, false};
  if (!encode(to, wide, (size_t)got, &s)) return 0;
  dst[s.used] = 0;
  return (int)s.used;
}

// The UNKNOWN rule: the bytes unchanged, not terminated.
static int copy_unchanged(const char *src, int len, char *dst, int size) {
  if (src == nullptr || dst == nullptr || size <= 0) return 0;
  size_t n = len < 0 ? strlen(src) : (size_t)len;
  if (n > (size_t)size) n = (size_t)size;
  memcpy(dst, src, n);
  return (int)n;
}

static int two_step(uint32_t from, uint32_t to, const char *src, int len, char *dst, int size,
                    int units, bool trace) {
  last_error = 0;
  int n = charset_convert(from, to, src, len, dst, size, units);
  if (n == 0 && trace && last_error != 0) charset_trace_error(last_error);
  return n;
}

int cmd_to_iptc(const char *src, int len, char *dst, int size) {
  const SETTINGS *s = exif_settings;
  if (s->iptc_cp == CP_UNKNOWN) return copy_unchanged(src, len, dst, size);
  return two_step(s->cmd_cp, s->iptc_cp, src, len, dst, size, CHARSET_WIDE_UNITS, false);
}

int iptc_to_cmd(const char *src, int len, char *dst, int size) {
  const SETTINGS *s = exif_settings;
  if (s->iptc_cp == CP_UNKNOWN) {
    if (src == nullptr || dst == nullptr || size <= 0) return 0;
    size_t n = len < 0 ? strlen(src) : (size_t)len;
    if (n > (size_t)size - 1) n = (size_t)size - 1;
    memcpy(dst, src, n);
    dst[n] = 0;
    return (int)n + 1;
  }
  return two_step(s->iptc_cp, s->cmd_cp, src, len, dst, size, CHARSET_WIDE_UNITS, true);
}

int cmd_to_exif(const char *src, int len, char *dst, int size) {
  const SETTINGS *s = exif_settings;
  if (s->exif_cp == CP_UNKNOWN) return copy_unchanged(src, len, dst, size);
  return two_step(s->cmd_cp, s->exif_cp, src, len, dst, size, CHARSET_WIDE_UNITS, false);
}

int exif_to_cmd(const char *src, int len, char *dst, int size) {
  const SETTINGS *s = exif_settings;
  if (s->exif_cp == CP_UNKNOWN) return copy_unchanged(src, len, dst, size);
  return two_step(s->exif_cp, s->cmd_cp, src, len, dst, size, CHARSET_WIDE_UNITS, false);
}

int cmd_in_to_cmd(const char *src, int len, char *dst, int size) {
  const SETTINGS *s = exif_settings;
  if (s->cmd_in_cp == CP_UNKNOWN) return copy_unchanged(src, len, dst, size);
  return two_step(s->cmd_in_cp, s->cmd_cp, src, len, dst, size, CHARSET_WIDE_UNITS, false);
}

int cmd_to_utf8(const char *src, int len, char *dst, int size) {
  return two_step(exif_settings->cmd_cp, CP_UTF8, src, len, dst, size, CHARSET_WIDE_UNITS_UTF8,
                  false);
}

int utf8_to_cmd(const char *src, int len, char *dst, int size) {
  return two_step(CP_UTF8, exif_settings->cmd_cp, src, len, dst, size, CHARSET_WIDE_UNITS, true);
}

int charset_last_error() { return last_error; }

void charset_trace_error(int error) {
  if (!exif_settings->trace) return;
  switch (error) {
    case CHARSET_ERR_INSUFFICIENT_BUFFER:
      printf("MultiByteToWideChar returned ERROR_INSUFFICIENT_BUFFER\n");
      break;
    case CHARSET_ERR_INVALID_FLAGS:
      printf("MultiByteToWideChar returned ERROR_INVALID_FLAGS\n");
      break;
    case CHARSET_ERR_INVALID_PARAMETER:
      printf("MultiByteToWideChar returned ERROR_INVALID_PARAMETER\n");
      break;
    case CHARSET_ERR_NO_UNICODE_TRANSLATION:
      printf("MultiByteToWideChar returned ERROR_NO_UNICODE_TRANSLATION\n");
      break;
    default:
      printf("MultiByteToWideChar returned %d\n", error);
      break;
  }
}

bool codepage_is_utf8(uint32_t cp) {
  return cp == CP_UTF8 || ((cp == CP_ACP || cp == CP_OEM || cp == CP_THREAD_ACP) && locale_is_utf8());
}

int utf8_whole_length(const char *text, int n) {
  if (text == nullptr || n <= 0) return 0;
  // Step back over at most three continuation bytes to the sequence's lead.
  int lead = n - 1;
  while (lead > 0 && lead > n - 4 && ((uint8_t)text[lead] & 0xC0) == 0x80) lead--;
  uint8_t b = (uint8_t)text[lead];
  int need = b >= 0xF0 && b <= 0xF7 ? 4 : b >= 0xE0 ? 3 : b >= 0xC0 ? 2 : 1;
  if (b < 0xC0 || b > 0xF7) need = 1;  // ASCII, a stray continuation or no lead byte
  return lead + need > n ? lead : n;
}

}  // namespace pixlore
