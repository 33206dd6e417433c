// The option scanner every program uses, the conversions of whole argument
// arrays between the locale's bytes, UTF-16 and the command character set,
// and the character-set option ("cmd=", "exif=", "iptc=").
#ifndef PIXLORE_EXIF_GETOPT_H
#define PIXLORE_EXIF_GETOPT_H

#include <cstddef>
#include <cstdint>

namespace pixlore {

// Index of the next argument to scan (initially 1); after the scan, the index
// of the first operand.
extern int optind;
// Value of the last option that takes one (initially null).
extern char *optarg;

// Option scanner. An option is '-' and a letter, or '/' and a letter when
// the argument is exactly two characters ("/x", "/?", "//"); a longer
// argument beginning with '/' is a path and so an operand. Only the second
// character counts, so options cannot be grouped ("-qa" is -q).
// optstring lists the letters; a letter followed by ':' takes the whole next
// argument as its value. Returns the letter; '/' for "/?" or "-?" when '?' is
// listed; '?' after "Pixlore: illegal option -- %c\n" or "Pixlore: option
// requires an argument -- %c\n" (both to standard output); -1 at the first
// operand (optind left at it), at the end, or after "//" ("-/"), which is
// skipped so that the next argument is the first operand whatever it is.
// The whole arguments "--help" and "--version" are the options h and v
// where optstring lists them (without a value); any other argument beginning
// "--" is the option '-', which no program has.
int getopt(int argc, char *const argv[], const char *optstring);

// Start-up: the program's arguments (the locale's bytes) as UTF-16, in a new
// array as argv_to_wide makes it. This array is remembered: argv_from_wide
// of it into the locale's own character set (ACP, OEM, THREAD_ACP) gives each
// argument's original bytes back, so file names stay the bytes the user
// gave even where they are no valid text in the locale.
void argv_startup_wide(int argc, char *const argv[], char16_t ***wide);

// Converts UTF-16 arguments into the command code page. *narrow null: a new
// array and values block are made. Otherwise the existing ones are refilled
// from the start: a conversion that no longer fits the values block reads
// "argv conversion failure", as does one that fails. An empty argument is an
// empty text. The array holds argc entries and a null one behind them.
// Running out of memory ends the process (-1) after a message.
void argv_from_wide(int argc, char16_t *const wargv[], char ***narrow);

// Converts ANSI (locale) arguments into UTF-16 in a new array; an argument
// that cannot be converted has a null entry; an empty one is an empty text.
void argv_to_wide(int argc, char *const argv[], char16_t ***wide);

// The wide arguments as they read when their OEM bytes are taken as ANSI
// bytes (pixamend's /y), in a new wide array.
void argv_oem_as_acp(int argc, char16_t *const wargv[], char16_t ***wide);

// Releases an array made by the functions above (its values and itself).
// Null is ignored.
void free_argv(char **array);
void free_argv(char16_t **array);

// Converts ANSI arguments to the command code page into *array. When the
// command code page is ACP, a previous conversion is released and *array
// becomes argv itself. Returns 0.
int convert_argv_acp(int argc, char *const argv[], char ***array);

// One text of length bytes from the ANSI code page into the command code
// page (through at most 1999 UTF-16 units); returns the bytes written and
// always terminates dst (size bytes, at least 1). 0 for an empty text and
// when the first step fails (a trace line tells why when tracing).
int convert_acp_to_cmd(const char *text, int length, char *dst, int size);

// Applies the value of the character-set option: a list of cmd=, exif= and
// iptc= pairs (names and values case-blind; the settings' quote character).
// Returns 1 when any error was reported, 0 otherwise.
uint8_t parse_charset_option(const char *text);

// The fixed text of an argument that could not be converted.
extern const char ARGV_CONVERSION_FAILURE[];

// The /y option of the programs with wide arguments: the arguments were
// typed in the OEM code page and are taken again as ACP text. Only as the
// first option (option_count 1): *wide then points at the converted copy,
// kept in *oem_wide (freed by the caller), and *argv is converted anew;
// otherwise "Error: /y option must be the first option on the command
// line.\n" and false.
bool take_oem_arguments(int option_count, int argc, char16_t *const **wide, char16_t ***oem_wide, char ***argv);

// One line of a program's usage screen.
struct USAGE_LINE {
    const char *text;  // "%c" stands for the option prefix '/', "%s" for the arguments in order
    const char *arg1;  // null prints nothing
    const char *arg2;
};

// Prints the count lines of a usage screen to standard output.
void print_usage_lines(const USAGE_LINE *lines, size_t count);

// The usage lines that several programs share: the character-set option /p
// (13 lines) and the /y option (5 lines).
extern const USAGE_LINE usage_charset_option[];
extern const size_t USAGE_CHARSET_OPTION_LINES;
extern const USAGE_LINE usage_y_option[];
extern const size_t USAGE_Y_OPTION_LINES;

}  // namespace pixlore

#endif
