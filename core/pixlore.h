// Process-wide settings, the tracked allocator, the library's result codes and
// their texts, and the one place where messages are printed and where the
// library ends the process.
#ifndef PIXLORE_PIXLORE_H
#define PIXLORE_PIXLORE_H

#include <cstdarg>
#include <cstdint>

namespace pixlore {

// Code-page ids used by the settings (the full set is in exif_charset.h).
constexpr uint32_t SETTINGS_CP_ACP = 0;
constexpr uint32_t SETTINGS_CP_OEM = 1;
constexpr uint32_t SETTINGS_CP_LATIN1 = 28591;

// The process-wide settings. Fields are in their documented order.
struct SETTINGS {
  uint8_t debug;             // program name began with '+'
  uint8_t trace;             // library trace lines to standard output
  uint8_t no_warnings;       // suppress "Warning: " messages
  uint8_t no_errors;         // suppress "Error: " and "Internal Error: " messages
  uint8_t raw_values;        // show values as stored
  uint8_t excel_compat;      // dates with '/', " sec" after exposure times
  char quote;                // quote of field, edit and output lists
  char separator;            // separator of multi-value lists
  const char *thumb_template;  // name of an extracted thumbnail
  int thumb_template_len;
  const char *audio_template;  // name of an extracted audio stream
  int audio_template_len;
  const char *meta_template;   // name of a saved metadata file
  int meta_template_len;
  uint8_t unicode_comment;   // user comments are written as Unicode
  uint32_t cmd_in_cp;        // code page of list files and standard input
  uint32_t cmd_cp;           // code page of the command line and console output
  uint32_t iptc_cp;          // code page of IPTC text
  uint32_t exif_cp;          // code page of EXIF text
};

// The one settings record; it holds the defaults (as init_settings sets them
// without environment) even before init_settings runs.
extern SETTINGS *exif_settings;

// Fills the settings from the two start-up arguments and the environment
// (PIXLORE_UNICODE_COMMENT, PIXLORE_CS_CMD, PIXLORE_CS_EXIF, PIXLORE_CS_IPTC).
// debug: the program name began with '+'; oem_allowed: 1 in pixshow and
// pixfields. Invalid variable values are reported as errors and ignored.
// Every program starts here, so it also sets SIGXFSZ to be ignored: a write
// past the file-size limit fails (EFBIG) instead of killing the process.
void init_settings(uint8_t debug, uint8_t oem_allowed);

// Result codes of the library: 0 is success.
typedef int EXIF_ERROR;
enum EXIF_ERROR_CODE : int {
  EXIF_OK                          = 0,
  EXIF_ERR_OPEN_FILE               = 1,
  EXIF_ERR_NOT_JPEG                = 2,
  EXIF_ERR_NO_EXIF                 = 3,
  EXIF_ERR_UNKNOWN_BYTE_ORDER      = 4,
  EXIF_ERR_BYTE_ORDER_UNSUPPORTED  = 5,
  EXIF_ERR_NO_EXIF_HEADER          = 6,
  EXIF_ERR_NO_TIFF_TAG             = 7,
  EXIF_ERR_END_OF_BUFFER           = 8,
  EXIF_ERR_TOO_MANY_FIELDS         = 9,
  EXIF_ERR_SEEK                    = 10,
  EXIF_ERR_READ                    = 11,
  EXIF_ERR_WRITE                   = 12,
  EXIF_ERR_DEST_HAS_EXIF           = 13,
  EXIF_ERR_RENAME                  = 14,
  EXIF_ERR_UNRECOGNISED_OR_NO_EXIF = 15,
  EXIF_ERR_FORMAT_UNSUPPORTED      = 16,
  EXIF_ERR_VALUE_TOO_LONG          = 17,
  EXIF_ERR_DATE_FORMAT             = 18,
  EXIF_ERR_NO_THUMBNAIL            = 19,
  EXIF_ERR_INVALID_NUMBER          = 20,
  EXIF_ERR_EDIT_NOT_PERMITTED      = 21,
  EXIF_ERR_TOO_FEW_VALUES          = 22,
  EXIF_ERR_TOO_MANY_VALUES         = 23,
  EXIF_ERR_NO_SOF                  = 24,
  EXIF_ERR_INVALID_VALUE           = 25,
  EXIF_ERR_TEXT_TOO_SHORT          = 26,
  EXIF_ERR_TEXT_TOO_LONG           = 27,
  EXIF_ERR_COPY_FAILED             = 30,
  EXIF_ERR_TOO_MANY_DELETED        = 32,
  EXIF_ERR_FRACTION_NOT_ALLOWED    = 37,
  EXIF_ERR_NO_MEMORY               = 39,
  EXIF_ERR_CREATE_FILE             = 40,
  EXIF_ERR_NO_AUDIO                = 41,
  EXIF_ERR_IPTC_FORMAT             = 42,
  EXIF_ERR_TOO_MANY_IPTC           = 43,
  EXIF_ERR_POOL_FULL               = 44,
  EXIF_ERR_NO_NICKNAMES            = 45,
  EXIF_ERR_FIELD_NOT_PRESENT       = 46,
  EXIF_ERR_EXIF_TOO_LONG           = 47,
  EXIF_ERR_UNKNOWN_FIELD           = 48,
  EXIF_ERR_NOT_IMAGE_FILE          = 49,
  EXIF_ERR_EDIT_TYPE_UNSUPPORTED   = 50,
  EXIF_ERR_TIME_NOT_DATE           = 51,
  EXIF_ERR_DATE_AMBIGUOUS          = 52,
  EXIF_ERR_VALUE_TRUNCATED         = 54,
  EXIF_ERR_BAD_OFFSET              = 55,
  EXIF_ERR_NO_METADATA             = 56,
  EXIF_ERR_HEX_ODD_LENGTH          = 57,
  EXIF_ERR_INTERNAL                = 58,
  EXIF_ERR_HEX_BAD_CHAR            = 59,
  EXIF_ERR_XMP_STREAM              = 60,
  EXIF_ERR_XMP_ITERATOR            = 61,
  EXIF_ERR_GROUP_NICKNAME          = 62,
  EXIF_ERR_FIELD_NOT_FOUND         = 63,
  EXIF_ERR_DELETE_FAILED           = 64,
  EXIF_ERR_BAD_SUBSCRIPT           = 65,
  EXIF_ERR_EDIT_FAILED             = 66,
  EXIF_ERR_XMP_SERIALISE           = 67,
  EXIF_ERR_NOT_BOOLEAN             = 68,
  EXIF_ERR_STRUCT_NOT_EDITABLE     = 69,
  EXIF_ERR_OUT_OF_RANGE            = 70,
  EXIF_ERR_TOO_MANY_UNDEFINED      = 71,
  EXIF_ERR_EMPTY_SUBSTITUTION      = 72,
};

constexpr int EXIF_MAX_FIELDS_TEXT = 4000;  // the number in the text of code 9

// Text of a result code. Code 9 and unknown codes are formatted into one
// static buffer that the next such call overwrites.
const char *exif_strerror(int code);

// Owner tags of tracked blocks.
#define EXIF_OWNER_FH "FH"  // file handle
#define EXIF_OWNER_F "F"    // handle over standard input
#define EXIF_OWNER_CB "CB"  // 256 KB read windows and conversion buffers
#define EXIF_OWNER_CF "CF"  // created-file list
#define EXIF_OWNER_CR "CR"  // Canon raw heap
#define EXIF_OWNER_TF "TF"  // thumbnail
#define EXIF_OWNER_EL "EL"  // edit-list text
#define EXIF_OWNER_XM "XM"  // XMP packet
#define EXIF_OWNER_EP "EP"  // EPS Photoshop block
#define EXIF_OWNER_AA "AA"  // argument array
#define EXIF_OWNER_AV "AV"  // argument values
#define EXIF_OWNER_TM "TM"  // pixshow buffers
#define EXIF_OWNER_MR "MR"  // pixclone buffers

constexpr int EXIF_BLOCK_HEADER = 16;  // bytes in front of every tracked block

// Tracked allocation of size bytes under a one- or two-character owner tag;
// line is the caller's source line (use EXIF_MALLOC). Returns the block
// (content not initialised), or null after printing a message: for a size of
// 0, a negative size or one above INT_MAX - 16, and when memory runs out.
void *exif_malloc(int64_t size, const char *tag, int line);
#define EXIF_MALLOC(size, tag) ::pixlore::exif_malloc((size), (tag), __LINE__)

// Releases a tracked block. The tag must be the one it was allocated with;
// otherwise the process ends with status -1 (255) after a message. A null
// block is ignored.
void exif_mfree(void *block, const char *tag);

// Check hook of the allocator: performs no check.
void exif_mcheck(void *block);

// Allocation counter (blocks ever allocated) and live-block count.
int exif_alloc_serial();
int exif_live_blocks();

// Revision number of a revision record of the form
// "$Id: file,v 1.9 date time user Exp user $": the text from three places
// after the first ",v" up to the next blank, copied into out (size bytes);
// "?.?" when there is no ",v" or no blank after it. Returns out.
const char *exif_revision(const char *record, char *out, int size);

// Revision of this module ("1.9").
const char *util_revision();

// Messages. exif_error prints to standard error unless the no-errors flag is
// set; exif_warning unless the no-warnings flag is set; exif_trace prints to
// standard output only when the trace flag is set. The format is printf's and
// holds the whole message, "Error: " or "Warning: " and the newline included.
// An error whose format begins "Internal Error: " reports an inconsistency of
// the program itself: the run then ends with status 255 (exif_run_status),
// whether or not the message is shown.
// From the start of a file's messages to their end, one message (one format)
// is shown at most EXIF_MESSAGE_REPEATS times; the others are counted, and
// when the file's messages end one line per such message says how many were
// left out (exif_messages_end_file).
void exif_error(const char *fmt, ...) __attribute__((format(printf, 1, 2)));
void exif_warning(const char *fmt, ...) __attribute__((format(printf, 1, 2)));
void exif_trace(const char *fmt, ...) __attribute__((format(printf, 1, 2)));
void exif_verror(const char *fmt, va_list ap);
void exif_vwarning(const char *fmt, va_list ap);

constexpr int EXIF_MESSAGE_REPEATS = 10;  // showings of one message for one file

// Ends the messages of the file before (exif_messages_end_file) and starts
// those of the file directory/file_name (either may be null or empty), which
// the left-out lines name. The read driver calls it for every file.
void exif_messages_new_file(const char *directory, const char *file_name);

// Ends the current file's messages: for every message that was left out, one
// line "Warning: File %s: %d more messages like \"%s\" left out\n" (for an
// error "Error: ..."), with the file, the count and the text of the message's
// first showing (without its "Error: " or "Warning: " and line end). Only
// messages that were due are counted, so the line is due too. Until the next
// file starts, messages are not counted. exif_run_status and exif_exit call it.
void exif_messages_end_file();

// Exit statuses with which the library ends the process.
constexpr int EXIF_EXIT_LIMIT = 1;    // failed ASSERT, fatal limits
constexpr int EXIF_EXIT_FATAL = -1;   // internal error, wrong free; 255 on Linux

// The single end of the process from inside the library: flushes standard
// output and standard error and exits with status (-1 becomes 255).
[[noreturn]] void exif_exit(int status);

// Prints the message through exif_error (so it obeys the no-errors flag)
// and ends the process with status.
[[noreturn]] void exif_fatal(int status, const char *fmt, ...) __attribute__((format(printf, 2, 3)));

// A failed internal check: prints "ASSERT failed at %d in %s\n" to standard
// output with the line and the module's file name, and ends with status 1.
[[noreturn]] void exif_assert_failed(int line, const char *file);
#define EXIF_ASSERT(cond) \
  do { if (!(cond)) ::pixlore::exif_assert_failed(__LINE__, __FILE__); } while (0)

}  // namespace pixlore

#endif
