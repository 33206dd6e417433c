// Settings from the environment, the tracked allocator, the result-code
// texts, the message functions and the library's end of the process.
#include "core/pixlore.h"

#include <climits>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <initializer_list>
#include <unistd.h>

#include "core/exif_charset.h"
#include "core/exif_status.h"

namespace pixlore {

// Keeps the library's process-wide state, namely one settings record, two allocation counters and
// a few static text buffers, together with the functions that work on it. init_settings fills the
// record from its arguments and then from the environment, while the message functions read the
// record's flags on each call and so work before that with the static defaults. The allocator
// writes a header in front of each block and compares it on release. A mismatch there, a fatal
// message and a failed assertion all leave through exif_exit. The state is not locked, so calls
// from several threads need ordering by the caller.
static const char util_id[] = "$Id: pixlore.cpp,v 1.9 2024/03/02 10:12:40 pixlore Exp pixlore $";

// Arrays rather than pointers, so that sizeof gives the text's size: 19 bytes here, less the
// terminator, is a length of 18.
static const char THUMB_TEMPLATE[] = "{file-base}-th.jpg";
static const char AUDIO_TEMPLATE[] = "{file-base}.wav";
static const char META_TEMPLATE[] = "{file-base}.exi";

// The values are matched to the fields of SETTINGS by position, so a field added or moved in the
// header needs the same change here. init_settings repeats these defaults, and the two places have
// to agree.
static SETTINGS settings_record = {
    0, 0, 0, 0, 0, 0, '"', ';',
    THUMB_TEMPLATE, (int)sizeof THUMB_TEMPLATE - 1,
    AUDIO_TEMPLATE, (int)sizeof AUDIO_TEMPLATE - 1,
    META_TEMPLATE, (int)sizeof META_TEMPLATE - 1,
    0, SETTINGS_CP_ACP, SETTINGS_CP_ACP, SETTINGS_CP_LATIN1, SETTINGS_CP_LATIN1};

SETTINGS *exif_settings = &settings_record;

// Standard output is a console when its status reports a character device.
static bool stdout_console() { return isatty(STDOUT_FILENO) != 0; }

// A file page from the environment: LATIN1 when unset or invalid.
static uint32_t env_file_cp(const char *name) {
  // Only an unset variable returns early; one that is set but empty still goes through the lookup.
  const char *value = getenv(name);
  uint32_t cp = SETTINGS_CP_LATIN1;
  if (value == nullptr) return cp;
  if (!codepage_from_name(value, &cp)) {
    exif_error("Error: Invalid environment variable value %s=%s, defaulting to '%s'.\n", name, value,
               "LATIN1");
    // Set again so that the result does not depend on what the failed lookup left in cp.
    cp = SETTINGS_CP_LATIN1;
  }
  return cp;
}

void init_settings(uint8_t debug, uint8_t oem_allowed) {
  // A write past the file-size limit then fails with EFBIG, which the
  // writers report for the one file, instead of ending the whole run.
  signal(SIGXFSZ, SIG_IGN);
  SETTINGS *s = exif_settings;
  s->no_errors = 0;
  s->no_warnings = 0;
  s->excel_compat = 0;
  s->raw_values = 0;
  s->debug = debug;
  s->trace = 0;
  s->quote = '"';
  s->separator = ';';
  s->thumb_template = THUMB_TEMPLATE;
  s->thumb_template_len = (int)sizeof THUMB_TEMPLATE - 1;
  s->audio_template = AUDIO_TEMPLATE;
  s->audio_template_len = (int)sizeof AUDIO_TEMPLATE - 1;
  s->meta_template = META_TEMPLATE;
  s->meta_template_len = (int)sizeof META_TEMPLATE - 1;

  const char *uc = getenv("PIXLORE_UNICODE_COMMENT");
  s->unicode_comment = (uc != nullptr && (uc[0] == 'y' || uc[0] == 'Y')) ? 1 : 0;

  charset_locale_name();  // the locale's character set stands for ACP and OEM from here on
  s->cmd_in_cp = SETTINGS_CP_ACP;
  s->cmd_cp = (oem_allowed && stdout_console()) ? SETTINGS_CP_OEM : SETTINGS_CP_ACP;

  const char *cs = getenv("PIXLORE_CS_CMD");
  if (cs != nullptr) {
    uint32_t cp = 0;
    if (codepage_from_name(cs, &cp) && cmd_cp_allowed(cp)) {
      s->cmd_in_cp = cp;
      s->cmd_cp = cp;
    } else {
      exif_error("Error: Invalid environment variable value %s=%s, defaulting to '%d'.\n",
                 "PIXLORE_CS_CMD", cs, (int)s->cmd_cp);
    }
  }
  s->exif_cp = env_file_cp("PIXLORE_CS_EXIF");
  s->iptc_cp = env_file_cp("PIXLORE_CS_IPTC");
}

// ---------------------------------------------------------------------------
// Result codes

struct ERROR_TEXT {
  // Stored with each text because the codes have gaps, such as 28 and 29, and so cannot serve as
  // an index into the table.
  int code;
  const char *text;
};

// clang-format off
// code, text
static const ERROR_TEXT error_texts[] = {
    {0, "Unspecified"}, // EXIF_OK
    {1, "Can't open file"}, // EXIF_ERR_OPEN_FILE
    {2, "File is not a valid JPEG file"}, // EXIF_ERR_NOT_JPEG
    {3, "Image file does not contain EXIF data"}, // EXIF_ERR_NO_EXIF
    {4, "EXIF data uses unknown byte ordering"}, // EXIF_ERR_UNKNOWN_BYTE_ORDER
    {5, "EXIF byte ordering not supported"}, // EXIF_ERR_BYTE_ORDER_UNSUPPORTED
    {6, "EXIF header string missing"}, // EXIF_ERR_NO_EXIF_HEADER
    {7, "TIFF tag missing"}, // EXIF_ERR_NO_TIFF_TAG
    {8, "End of buffer reached while processing EXIF data"}, // EXIF_ERR_END_OF_BUFFER
    {9, "Too many EXIF fields (>%d)"}, // EXIF_ERR_TOO_MANY_FIELDS
    {10, "Seek failed while searching for EXIF Marker"}, // EXIF_ERR_SEEK
    {11, "Error while reading image file"}, // EXIF_ERR_READ
    {12, "Error while writing image file"}, // EXIF_ERR_WRITE
    {13, "Destination file already contains EXIF data"}, // EXIF_ERR_DEST_HAS_EXIF
    {14, "File rename failed"}, // EXIF_ERR_RENAME
    {15, "File is not a recognised file type or does not contain EXIF data"}, // EXIF_ERR_UNRECOGNISED_OR_NO_EXIF
    {16, "Formatting of this field not yet supported"}, // EXIF_ERR_FORMAT_UNSUPPORTED
    {17, "Field value too long"}, // EXIF_ERR_VALUE_TOO_LONG
    {18, "Date format invalid"}, // EXIF_ERR_DATE_FORMAT
    {19, "JPEG file does not contain a thumbnail image"}, // EXIF_ERR_NO_THUMBNAIL
    {20, "Invalid number specified"}, // EXIF_ERR_INVALID_NUMBER
    {21, "Editing of this field is not permitted"}, // EXIF_ERR_EDIT_NOT_PERMITTED
    {22, "Not enough values supplied"}, // EXIF_ERR_TOO_FEW_VALUES
    {23, "Too many values supplied"}, // EXIF_ERR_TOO_MANY_VALUES
    {24, "Start of Frame (SOF) application block not found"}, // EXIF_ERR_NO_SOF
    {25, "Invalid field value specified"}, // EXIF_ERR_INVALID_VALUE
    {26, "Text string too short"}, // EXIF_ERR_TEXT_TOO_SHORT
    {27, "Text string too long"}, // EXIF_ERR_TEXT_TOO_LONG
    {30, "Copying of selected fields failed due to system error"}, // EXIF_ERR_COPY_FAILED
    {32, "Too many fields deleted"}, // EXIF_ERR_TOO_MANY_DELETED
    {37, "Fractional value not allowed in this value"}, // EXIF_ERR_FRACTION_NOT_ALLOWED
    {39, "Can't allocate memory"}, // EXIF_ERR_NO_MEMORY
    {40, "Can't create file"}, // EXIF_ERR_CREATE_FILE
    {41, "Image file does not contain audio data"}, // EXIF_ERR_NO_AUDIO
    {42, "Format of IPTC data invalid"}, // EXIF_ERR_IPTC_FORMAT
    {43, "Too many IPTC fields"}, // EXIF_ERR_TOO_MANY_IPTC
    {44, "String pool full"}, // EXIF_ERR_POOL_FULL
    {45, "No valid nicknames found in template string"}, // EXIF_ERR_NO_NICKNAMES
    {46, "Field not present in this file"}, // EXIF_ERR_FIELD_NOT_PRESENT
    {47, "EXIF data structure too long"}, // EXIF_ERR_EXIF_TOO_LONG
    {48, "Unknown field name"}, // EXIF_ERR_UNKNOWN_FIELD
    {49, "File is not a recognised image file type"}, // EXIF_ERR_NOT_IMAGE_FILE
    {50, "Editing of this file type not supported"}, // EXIF_ERR_EDIT_TYPE_UNSUPPORTED
    {51, "Time specified where date was expected"}, // EXIF_ERR_TIME_NOT_DATE
    {52, "Specified Date and/or time is ambiguous"}, // EXIF_ERR_DATE_AMBIGUOUS
    {54, "Field value too long - truncating"}, // EXIF_ERR_VALUE_TRUNCATED
    {55, "Invalid EXIF offset detected"}, // EXIF_ERR_BAD_OFFSET
    {56, "No Meta data in file"}, // EXIF_ERR_NO_METADATA
    {57, "Binary hexadecimal string must contain an even number of characters"}, // EXIF_ERR_HEX_ODD_LENGTH
    {58, "Fatal Internal Error"}, // EXIF_ERR_INTERNAL
    {59, "Binary hexadecimal string contains characters other than '0123456789AaBbCcDdEeFf'"}, // EXIF_ERR_HEX_BAD_CHAR
    {60, "Invalid XMP Stream"}, // EXIF_ERR_XMP_STREAM
    {61, "Can't create XMP Iterator"}, // EXIF_ERR_XMP_ITERATOR
    {62, "Group nickname cannot be used in this context"}, // EXIF_ERR_GROUP_NICKNAME
    {63, "Field not found"}, // EXIF_ERR_FIELD_NOT_FOUND
    {64, "Field could not be deleted"}, // EXIF_ERR_DELETE_FAILED
    {65, "Invalid array subscript"}, // EXIF_ERR_BAD_SUBSCRIPT
    {66, "Field edit failed"}, // EXIF_ERR_EDIT_FAILED
    {67, "Serialisation of XMP data failed"}, // EXIF_ERR_XMP_SERIALISE
    {68, "Value must be 'True' or 'False'"}, // EXIF_ERR_NOT_BOOLEAN
    {69, "Struct container not editable. Edit individual subfields"}, // EXIF_ERR_STRUCT_NOT_EDITABLE
    {70, "Value out of range"}, // EXIF_ERR_OUT_OF_RANGE
    {71, "Too many undefined fields referenced"}, // EXIF_ERR_TOO_MANY_UNDEFINED
    {72, "Value substitution resulted in empty string"}, // EXIF_ERR_EMPTY_SUBSTITUTION
};
// clang-format on
static_assert(sizeof error_texts / sizeof error_texts[0] == 64, "64 result codes");

// Large enough for the longest case: the unknown-code text with the lowest int takes 35 characters
// and the terminator.
static char strerror_buffer[64];

const char *exif_strerror(int code) {
  for (const ERROR_TEXT &e : error_texts) {
    if (e.code != code) continue;
    // The table's text for this code holds a %d, so it is formatted instead of returned as it
    // stands and gives "Too many EXIF fields (>4000)". The wording is written out again here, so a
    // change to the table entry must be made in both places.
    if (code == EXIF_ERR_TOO_MANY_FIELDS) {
      snprintf(strerror_buffer, sizeof strerror_buffer, "Too many EXIF fields (>%d)",
               EXIF_MAX_FIELDS_TEXT);
      return strerror_buffer;
    }
    return e.text;
  }
  // Reached for codes in the gaps too: 28 gives "Unknown EXIF error code 28".
  snprintf(strerror_buffer, sizeof strerror_buffer, "Unknown EXIF error code %d", code);
  return strerror_buffer;
}

// ---------------------------------------------------------------------------
// Tracked memory

struct BLOCK_HEADER {
  // The fields add up to 2 + 2 + 4 + 4 + 4 = 16 bytes without padding. A new or wider field breaks
  // the assertion below unless EXIF_BLOCK_HEADER changes with it.
  char mark[2];    // 'E', 'X'
  char tag[2];     // owner tag, second character NUL for a one-letter tag
  int32_t total;   // requested size + 16
  int32_t line;    // caller's source line
  int32_t serial;  // allocation counter before this block
};
// exif_malloc and exif_mfree step over the header by this constant, not by sizeof, so the two must
// be equal. A multiple of 16 also keeps malloc's usual alignment for the content.
static_assert(sizeof(BLOCK_HEADER) == EXIF_BLOCK_HEADER, "16-byte block header");

// Only ever rises, whereas live_blocks falls with each release; the difference between the two is
// the number of blocks released so far.
static int alloc_serial = 0;
static int live_blocks = 0;

// Reads the second character only when the first is not the terminator, so an empty tag is not
// read past its end. Null and "" both give two NULs and therefore match each other. "F" gives 'F'
// and NUL, which differs from "FH". Characters after the second are ignored.
static char tag_char(const char *tag, int i) {
  if (tag == nullptr) return 0;
  if (i == 1 && tag[0] == 0) return 0;
  return tag[i];
}

void *exif_malloc(int64_t size, const char *tag, int line) {
  const char *shown = tag != nullptr ? tag : "";
  // A negative size or one whose total would not fit the header's i32 is
  // treated like a request for nothing.
  if (size <= 0 || size > (int64_t)INT_MAX - EXIF_BLOCK_HEADER) {
    // Neither this return nor the one for a failed malloc touches the counters, so they count
    // successful allocations only.
    exif_error("Attempt to allocate zero bytes: Type=%s, Line=%d, Size=%lld\n", shown, line,
               (long long)size);
    return nullptr;
  }
  BLOCK_HEADER *h = (BLOCK_HEADER *)malloc((size_t)size + EXIF_BLOCK_HEADER);
  if (h == nullptr) {
    exif_error("Can't allocate memory: Type=%s, Line=%d, Size=%lld\n", shown, line,
               (long long)size);
    return nullptr;
  }
  h->mark[0] = 'E';
  h->mark[1] = 'X';
  h->tag[0] = tag_char(tag, 0);
  h->tag[1] = tag_char(tag, 1);
  // The limit above makes this cast fit: the largest accepted size, 2147483631, gives exactly
  // INT_MAX. A request for 100 bytes is stored as 116.
  h->total = (int32_t)(size + EXIF_BLOCK_HEADER);
  h->line = line;
  // Taken before the increment, so the first block carries 0 while the counter then stands at 1.
  h->serial = alloc_serial;
  alloc_serial++;
  live_blocks++;
  // The cast to char makes the offset count bytes; on the header type it would skip 16 whole
  // headers.
  return (char *)h + EXIF_BLOCK_HEADER;
}

void exif_mfree(void *block, const char *tag) {
  if (block == nullptr) return;
  // The block must be the very pointer exif_malloc returned. One from plain malloc, or one moved
  // into the block, has no header at this place.
  BLOCK_HEADER *h = (BLOCK_HEADER *)((char *)block - EXIF_BLOCK_HEADER);
  // Only mark and tag are compared; size, line and serial take no part.
  if (h->mark[0] != 'E' || h->mark[1] != 'X' || h->tag[0] != tag_char(tag, 0) ||
      h->tag[1] != tag_char(tag, 1)) {
    exif_error("Interal Error: exif_mfree buffer type incorrect ('%c%c%c%c' != '%s%s')\n",
               h->mark[0], h->mark[1], h->tag[0], h->tag[1], "EX", tag != nullptr ? tag : "");
    // Does not return, so a mismatched block is never handed to free. The process ends even when
    // the no-errors flag has kept the message back.
    exif_exit(EXIF_EXIT_FATAL);
  }
  h->mark[0] = 0;  // a second release of the same block is caught as a mismatch
  free(h);
  live_blocks--;
}

// The pointer is never followed, so any value may be passed, null included.
void exif_mcheck(void *block) { (void)block; }

int exif_alloc_serial() { return alloc_serial; }
// A higher reading after a piece of work than before it means that blocks from it are still held.
int exif_live_blocks() { return live_blocks; }

// ---------------------------------------------------------------------------
// Revision records

const char *exif_revision(const char *record, char *out, int size) {
  if (out == nullptr || size <= 0) return out;
  const char *unknown = "?.?";
  const char *v = record != nullptr ? strstr(record, ",v") : nullptr;
  const char *start = nullptr, *end = nullptr;
  // The text starts three characters on, so the one at v[2] must exist; with ",v" at the very end,
  // start would lie beyond the terminator. If just one character follows, start is the terminator
  // itself, no blank is found and the result is "?.?".
  if (v != nullptr && v[2] != 0) {
    start = v + 3;
    end = strchr(start, ' ');
  }
  if (end == nullptr) {
    snprintf(out, (size_t)size, "%s", unknown);
    return out;
  }
  int n = (int)(end - start);
  // Cuts the text to leave room for the terminator: "1.9" has length 3, and with size 3 only "1."
  // is kept.
  if (n > size - 1) n = size - 1;
  memcpy(out, start, (size_t)n);
  out[n] = 0;
  return out;
}

const char *util_revision() {
  // Static so that the returned pointer stays valid; each call writes the same text again.
  static char buffer[32];
  return exif_revision(util_id, buffer, (int)sizeof buffer);
}

// ---------------------------------------------------------------------------
// Messages of one file: a damaged block can make the same complaint for every
// few bytes of it, so each message is shown a few times and then counted.

namespace {

constexpr int MESSAGE_KINDS = 64;  // messages counted for one file; more are shown unlimited
constexpr int MESSAGE_TEXT = 120;  // bytes of a message kept for its left-out line

struct MESSAGE_COUNT {
  const char *fmt;          // the message's format: what makes it one message
  bool error;               // an error, else a warning
  int count;                // showings asked for in this file
  char text[MESSAGE_TEXT];  // its first showing, without prefix and line end
};

MESSAGE_COUNT message_counts[MESSAGE_KINDS];
int message_kinds = 0;
bool counting = false;    // from the start of a file's messages to their end
char message_file[4096];  // the file the messages are about

// The text of a message as its left-out line quotes it: without the blank
// lines before it, its "Error: " or "Warning: " and what follows its first
// line, cut at a character boundary.
void keep_message_text(char *out, const char *fmt, va_list ap) {
  char shown[512];
  vsnprintf(shown, sizeof shown, fmt, ap);
  const char *p = shown;
  while (*p == '\n' || *p == '\r') p++;
  for (const char *prefix : {"Internal Error: ", "Error: ", "Warning: "}) {
    size_t n = strlen(prefix);
    if (strncmp(p, prefix, n) == 0) {
      p += n;
      break;
    }
  }
  size_t n = strcspn(p, "\r\n");
  if (n > (size_t)MESSAGE_TEXT - 1) {
    n = MESSAGE_TEXT - 1;
    while (n > 0 && ((uint8_t)p[n] & 0xC0) == 0x80) n--;  // not inside a UTF-8 character
  }
  memcpy(out, p, n);
  out[n] = '\0';
}

// Whether a message that is due is shown: it is counted, and shown while its
// count for this file is within the limit.
bool message_shown(const char *fmt, bool error, va_list ap) {
  if (!counting) return true;
  for (int i = 0; i < message_kinds; i++) {
    MESSAGE_COUNT &m = message_counts[i];
    if (m.fmt == fmt && m.error == error) return ++m.count <= EXIF_MESSAGE_REPEATS;
  }
  if (message_kinds == MESSAGE_KINDS) return true;
  MESSAGE_COUNT &m = message_counts[message_kinds++];
  m.fmt = fmt;
  m.error = error;
  m.count = 1;
  va_list copy;
  va_copy(copy, ap);
  keep_message_text(m.text, fmt, copy);
  va_end(copy);
  return true;
}

}  // namespace

void exif_messages_end_file() {
  for (int i = 0; i < message_kinds; i++) {
    const MESSAGE_COUNT &m = message_counts[i];
    if (m.count <= EXIF_MESSAGE_REPEATS) continue;
    // Only messages that were due are counted: the line is due as well.
    fprintf(stderr, "%s: File %s: %d more messages like \"%s\" left out\n", m.error ? "Error" : "Warning",
            message_file, m.count - EXIF_MESSAGE_REPEATS, m.text);
  }
  message_kinds = 0;
  counting = false;
}

void exif_messages_new_file(const char *directory, const char *file_name) {
  exif_messages_end_file();
  const char *dir = directory != nullptr ? directory : "";
  const char *name = file_name != nullptr ? file_name : "";
  const size_t n = strlen(dir);
  const char *slash = n > 0 && dir[n - 1] != '/' ? "/" : "";
  if (n > 0)
    snprintf(message_file, sizeof message_file, "%s%s%s", dir, slash, name);
  else
    snprintf(message_file, sizeof message_file, "%s", name);
  counting = true;
}

// ---------------------------------------------------------------------------
// Messages and the end of the process

static const char INTERNAL_PREFIX[] = "Internal Error: ";

void exif_verror(const char *fmt, va_list ap) {
  if (strncmp(fmt, INTERNAL_PREFIX, sizeof INTERNAL_PREFIX - 1) == 0) exif_note_internal_error();
  if (exif_settings->no_errors) return;
  if (message_shown(fmt, true, ap)) vfprintf(stderr, fmt, ap);
}

void exif_vwarning(const char *fmt, va_list ap) {
  if (exif_settings->no_warnings) return;
  if (message_shown(fmt, false, ap)) vfprintf(stderr, fmt, ap);
}

void exif_error(const char *fmt, ...) {
  va_list ap;
  va_start(ap, fmt);
  // A variable argument list can be passed on only as a va_list. Going through exif_verror keeps
  // the flag test in one place, shared with exif_fatal.
  exif_verror(fmt, ap);
  va_end(ap);
}

void exif_warning(const char *fmt, ...) {
  va_list ap;
  va_start(ap, fmt);
  exif_vwarning(fmt, ap);
  va_end(ap);
}

void exif_trace(const char *fmt, ...) {
  if (!exif_settings->trace) return;
  va_list ap;
  va_start(ap, fmt);
  // Goes through the buffer of standard output, so trace lines keep their order with normal output
  // but not necessarily with messages on standard error.
  vfprintf(stdout, fmt, ap);
  va_end(ap);
}

void exif_exit(int status) {
  exif_messages_end_file();
  fflush(stdout);
  fflush(stderr);
  exit(status & 0xFF);
}

void exif_fatal(int status, const char *fmt, ...) {
  va_list ap;
  va_start(ap, fmt);
  // Under the no-errors flag nothing is printed, and the status alone tells of the failure.
  exif_verror(fmt, ap);
  va_end(ap);
  exif_exit(status);
}

void exif_assert_failed(int line, const char *file) {
  // Keeps the part after the last slash: "core/exif_walk.cpp" becomes "exif_walk.cpp". A name
  // without a slash is used whole, and null is shown as "?".
  const char *base = file != nullptr ? strrchr(file, '/') : nullptr;
  base = base != nullptr ? base + 1 : (file != nullptr ? file : "?");
  // Printed directly, so none of the settings flags can suppress it.
  fprintf(stdout, "ASSERT failed at %d in %s\n", line, base);
  exif_exit(EXIF_EXIT_LIMIT);
}

}  // namespace pixlore
