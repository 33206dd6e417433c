// Code-page names and the conversions between the command line, list input,
// EXIF, IPTC and UTF-8 text, each done in two steps through UTF-16.
// ACP, THREAD_ACP and OEM stand for the character set of the process locale;
// every other page is converted with iconv.
#ifndef PIXLORE_EXIF_CHARSET_H
#define PIXLORE_EXIF_CHARSET_H

#include <cstdint>

namespace pixlore {

// Code-page ids (Windows numbering).
constexpr uint32_t CP_ACP = 0;
constexpr uint32_t CP_OEM = 1;
constexpr uint32_t CP_MAC = 2;
constexpr uint32_t CP_THREAD_ACP = 3;
constexpr uint32_t CP_UTF16LE = 1200;
constexpr uint32_t CP_UTF16BE = 1201;
constexpr uint32_t CP_WINDOWS_1252 = 1252;
constexpr uint32_t CP_LATIN1 = 28591;
constexpr uint32_t CP_UTF7 = 65000;
constexpr uint32_t CP_UTF8 = 65001;
constexpr uint32_t CP_UNKNOWN = 0xFFFFFFFFu;  // text is taken unchanged

constexpr int CHARSET_WIDE_UNITS = 1999;       // UTF-16 buffer of a two-step conversion
constexpr int CHARSET_WIDE_UNITS_UTF8 = 2048;  // the same for cmd_to_utf8
constexpr int CHARSET_NAME_MAX = 100;          // longest code-page name compared

// Error numbers of a failed first step (the Windows numbers, used in trace lines).
constexpr int CHARSET_ERR_INSUFFICIENT_BUFFER = 122;
constexpr int CHARSET_ERR_INVALID_FLAGS = 1004;
constexpr int CHARSET_ERR_INVALID_PARAMETER = 87;
constexpr int CHARSET_ERR_NO_UNICODE_TRANSLATION = 1113;

// Code page of a name ("ACP", "THREAD_ACP", "MAC", "OEM", "UTF-7", "UTF7",
// "UTF-8", "UTF8", "LATIN-1", "LATIN1", "UNKNOWN", case-blind, or a text
// beginning with digits). Returns false, leaving *cp unchanged, for anything
// else, for a name longer than 100 characters and for a number above 2^32-1.
// A numeric name prints "Code Page '%d' recognised (entered as numeric value)\n"
// to standard output.
bool codepage_from_name(const char *name, uint32_t *cp);

// Display name of a code page; numbers are formatted into a static buffer
// that the next such call overwrites.
const char *codepage_name(uint32_t cp);

// True for the pages the command line may use: ACP and OEM.
bool cmd_cp_allowed(uint32_t cp);

// True when the command code page is ACP.
bool cmd_cp_is_acp();

// Revision of this module ("?.?").
const char *charset_revision();

// The character set (iconv name) that ACP, THREAD_ACP and OEM stand for: the
// locale's, found once with setlocale(LC_CTYPE, "") and nl_langinfo(CODESET).
const char *charset_locale_name();

// Two-step conversions. Each takes the source bytes and their length (a
// negative length: up to the terminator), and a destination of size bytes.
// The result is the number of bytes written; the destination is terminated
// behind them inside size bytes, cut where needed at a character boundary.
// A character the target cannot represent becomes '?'. When the page named
// second in each comment is UNKNOWN, min(length, size) bytes are copied
// unchanged and not terminated (iptc_to_cmd: at most size - 1 bytes,
// terminated, and the result is that count + 1). A source that needs more
// than 1999 UTF-16 units (2048 for cmd_to_utf8) gives 0 and an empty text;
// iptc_to_cmd and utf8_to_cmd then print a trace line when tracing.
int cmd_to_iptc(const char *src, int len, char *dst, int size);    // command -> IPTC; IPTC
int iptc_to_cmd(const char *src, int len, char *dst, int size);    // IPTC -> command; IPTC
int cmd_to_exif(const char *src, int len, char *dst, int size);    // command -> EXIF; EXIF
int exif_to_cmd(const char *src, int len, char *dst, int size);    // EXIF -> command; EXIF
int cmd_in_to_cmd(const char *src, int len, char *dst, int size);  // input -> command; input
int cmd_to_utf8(const char *src, int len, char *dst, int size);    // command -> UTF-8
int utf8_to_cmd(const char *src, int len, char *dst, int size);    // UTF-8 -> command

// Single steps. mb_to_wide converts len bytes (negative: up to and with the
// terminator) from page cp into UTF-16 (native char16_t, little-endian
// units here), at most room_bytes / 2 units; it returns the bytes of UTF-16
// written, or 0 when the text does not fit or the page is not available
// (then charset_last_error() tells why). It writes no terminator of its own.
int mb_to_wide(uint32_t cp, const char *src, int len, char16_t *dst, int room_bytes);
int cmd_to_wide(const char *src, int len, char16_t *dst, int room_bytes);  // command page
int acp_to_wide(const char *src, int len, char16_t *dst, int room_bytes);  // ANSI page (0)

// wide_to_mb converts len_bytes of UTF-16 (negative: up to the terminator)
// into page cp, cut at a character boundary so that the text and its
// terminator fit in size bytes; returns the bytes written (terminator not
// counted). wide_to_cmd is wide_to_mb into the command code page.
int wide_to_mb(uint32_t cp, const char16_t *src, int len_bytes, char *dst, int size);
int wide_to_cmd(const char16_t *src, int len_bytes, char *dst, int size);

// Bytes the conversion of the UTF-16 text into page cp needs; for a negative
// length the text runs to its terminator and the terminator is counted.
// 0 for a length of 0 or an unavailable page.
int wide_to_mb_size(const char16_t *src, int len_bytes, uint32_t cp);

// Converts between two pages through UTF-16 (units at most), as the
// two-step conversions above do, without the UNKNOWN rule. Returns the
// bytes written, 0 when the first step fails.
int charset_convert(uint32_t from, uint32_t to, const char *src, int len, char *dst, int size,
                    int units);

// Error number of the last failed first step (0 when none failed yet).
int charset_last_error();

// Prints the trace line for a failed first step (its error number) to
// standard output when the trace flag is set:
// "MultiByteToWideChar returned ERROR_INSUFFICIENT_BUFFER\n" and the like.
void charset_trace_error(int error);

// True when text of page cp is UTF-8 (CP_UTF8, or ACP, OEM and THREAD_ACP
// in a UTF-8 locale).
bool codepage_is_utf8(uint32_t cp);

// Length of the first n bytes of UTF-8 text without a multibyte sequence
// that they cut short: a text cut to that length never ends inside a
// character. Bytes that are no UTF-8 are left as they are.
int utf8_whole_length(const char *text, int n);

}  // namespace pixlore

#endif
