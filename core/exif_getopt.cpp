// The option scanner, the conversions of whole argument arrays and the
// character-set option.
#include "core/exif_getopt.h"

#include <climits>
#include <cstdio>
#include <cstring>

#include "core/exif_charset.h"
#include "core/exif_list.h"
#include "core/pixlore.h"

namespace pixlore {

int optind = 1;
char *optarg = nullptr;

const char ARGV_CONVERSION_FAILURE[] = "argv conversion failure";

// ---------------------------------------------------------------------------
// Option scanner

// '-' always starts an option; '/' only in an argument of exactly two
// characters, since a longer one is an absolute path.
static bool is_option(const char *arg) {
  return arg[0] == '-' || (arg[0] == '/' && arg[1] != '\0' && arg[2] == '\0');
}

// The letter of a whole-word request that Linux programs take ("--help" is
// h, "--version" v) when the option string lists it without a value; 0
// otherwise.
static char long_request(const char *arg, const char *optstring) {
  char letter = 0;
  if (strcmp(arg, "--help") == 0) letter = 'h';
  if (strcmp(arg, "--version") == 0) letter = 'v';
  const char *match = letter != 0 ? strchr(optstring, letter) : nullptr;
  return match != nullptr && match[1] != ':' ? letter : 0;
}

int getopt(int argc, char *const argv[], const char *optstring) {
  if (optind >= argc) return -1;
  const char *arg = argv[optind];
  if (!arg || !is_option(arg)) return -1;  // the first operand
  if (char letter = long_request(arg, optstring)) {
    optind++;
    return letter;
  }
  const char c = arg[1];                    // the rest of the argument is ignored
  const char *match = c != '\0' ? strchr(optstring, c) : nullptr;
  if (match) {
    if (match[1] == ':') {
      if (optind + 1 >= argc) {
        printf("Pixlore: option requires an argument -- %c\n", c);
        optind++;
        return '?';
      }
      optarg = argv[optind + 1];  // taken whole, even when it begins with '/' or '-'
      optind += 2;
      return c;
    }
    optind++;
    return c == '?' ? '/' : c;
  }
  if (c == '/') {  // "//" ends the options
    optind++;
    return -1;
  }
  printf("Pixlore: illegal option -- %c\n", c);
  optind++;
  return '?';
}

// ---------------------------------------------------------------------------
// Argument arrays

// An argument array is one "AA" block: this record, then the entries and a
// null entry. The values block ("AV") holds the texts; its real size is kept
// here so that a refill knows its room whatever the texts in it now are.
struct ARGV_BLOCK {
  void *values;         // the "AV" block
  int64_t values_size;  // its size in bytes
  int32_t entries;      // entries before the null one
  int32_t unused;
};

static ARGV_BLOCK *block_of(void *array) { return (ARGV_BLOCK *)array - 1; }

// A new array of argc entries (and a null one) with a values block of size
// bytes; the process ends when memory runs out.
static void *new_argv_block(int argc, int64_t size) {
  int64_t bytes = (int64_t)sizeof(ARGV_BLOCK) + ((int64_t)argc + 1) * (int64_t)sizeof(void *);
  ARGV_BLOCK *b = (ARGV_BLOCK *)EXIF_MALLOC(bytes, EXIF_OWNER_AA);
  if (!b) exif_fatal(EXIF_EXIT_FATAL, "Fatal Error: Can't allocate memory for argv array\n");
  if (size < 1) size = 1;
  b->values = EXIF_MALLOC(size, EXIF_OWNER_AV);
  if (!b->values) exif_fatal(EXIF_EXIT_FATAL, "Fatal Error: Can't allocate memory for argv values\n");
  b->values_size = size;
  b->entries = argc;
  b->unused = 0;
  void **entries = (void **)(b + 1);
  for (int i = 0; i <= argc; i++) entries[i] = nullptr;
  return entries;
}

static void free_argv_block(void *array) {
  if (!array) return;
  ARGV_BLOCK *b = block_of(array);
  exif_mfree(b->values, EXIF_OWNER_AV);
  exif_mfree(b, EXIF_OWNER_AA);
}

void free_argv(char **array) { free_argv_block(array); }
void free_argv(char16_t **array) { free_argv_block(array); }

// The arguments given at start-up and their wide array.
static char *const *startup_argv = nullptr;
static char16_t **startup_wide = nullptr;
static int startup_argc = 0;

static bool is_locale_page(uint32_t cp) {
  return cp == CP_ACP || cp == CP_OEM || cp == CP_THREAD_ACP;
}

// The original bytes of argument i when wargv is the start-up array and the
// target is the locale's own character set; null otherwise.
static const char *startup_bytes(char16_t *const wargv[], int i, uint32_t cp) {
  if (!startup_wide || wargv != startup_wide || i >= startup_argc || !is_locale_page(cp))
    return nullptr;
  return startup_argv[i];
}

// Bytes argument i needs in the values block, its terminator included; 0
// when it cannot be converted.
static int64_t converted_size(char16_t *const wargv[], int i, uint32_t cp) {
  const char *orig = startup_bytes(wargv, i, cp);
  if (orig) return (int64_t)strlen(orig) + 1;
  if (!wargv[i]) return 0;
  if (wargv[i][0] == 0) return 1;
  return wide_to_mb_size(wargv[i], -1, cp);
}

void argv_from_wide(int argc, char16_t *const wargv[], char ***narrow) {
  if (argc < 0) argc = 0;
  const uint32_t cp = exif_settings->cmd_cp;
  if (*narrow && block_of(*narrow)->entries < argc) {  // too few entries to reuse
    free_argv(*narrow);
    *narrow = nullptr;
  }
  if (!*narrow) {
    int64_t total = 0;
    for (int i = 0; i < argc; i++) total += converted_size(wargv, i, cp) + 1;
    if (total > INT_MAX - EXIF_BLOCK_HEADER)
      exif_fatal(EXIF_EXIT_FATAL, "Fatal Error: Can't allocate memory for argv values\n");
    *narrow = (char **)new_argv_block(argc, total);
  }
  ARGV_BLOCK *b = block_of(*narrow);
  char **entries = *narrow;
  char *dst = (char *)b->values;
  int64_t left = b->values_size;
  for (int i = 0; i < argc; i++) {
    entries[i] = const_cast<char *>(ARGV_CONVERSION_FAILURE);
    int64_t need = converted_size(wargv, i, cp);
    if (need <= 0 || need > left) continue;  // cannot be converted, or no longer fits
    const char *orig = startup_bytes(wargv, i, cp);
    int64_t n;
    if (orig) {
      n = need - 1;
      memcpy(dst, orig, (size_t)n);
    } else if (need == 1) {
      n = 0;  // an empty argument stays an empty text
    } else {
      n = wide_to_cmd(wargv[i], -1, dst, (int)left);
      if (n <= 0) continue;
    }
    dst[n] = '\0';
    entries[i] = dst;
    dst += n + 1;
    left -= n + 1;
  }
  entries[argc] = nullptr;
}

void argv_to_wide(int argc, char *const argv[], char16_t ***wide) {
  if (argc < 0) argc = 0;
  int64_t total = 0;
  for (int i = 0; i < argc; i++) total += 2 * (int64_t)(argv[i] ? strlen(argv[i]) : 0) + 2;
  if (total > INT_MAX - EXIF_BLOCK_HEADER)
    exif_fatal(EXIF_EXIT_FATAL, "Fatal Error: Can't allocate memory for argv values\n");
  char16_t **entries = (char16_t **)new_argv_block(argc, total);
  char16_t *dst = (char16_t *)block_of(entries)->values;
  for (int i = 0; i < argc; i++) {
    size_t len = argv[i] ? strlen(argv[i]) : 0;
    entries[i] = nullptr;
    if (argv[i] && len == 0) {
      dst[0] = 0;  // an empty argument stays an empty text
      entries[i] = dst;
    } else if (argv[i]) {
      // Each byte of the locale's text gives at most one UTF-16 unit.
      int n = acp_to_wide(argv[i], (int)len, dst, (int)(2 * len));
      if (n > 0) {
        dst[n / 2] = 0;
        entries[i] = dst;
      }
    }
    dst += len + 1;  // the room reserved for this argument
  }
  entries[argc] = nullptr;
  *wide = entries;
}

void argv_startup_wide(int argc, char *const argv[], char16_t ***wide) {
  argv_to_wide(argc, argv, wide);
  startup_argv = argv;
  startup_wide = *wide;
  startup_argc = argc < 0 ? 0 : argc;
}

void argv_oem_as_acp(int argc, char16_t *const wargv[], char16_t ***wide) {
  const uint32_t saved = exif_settings->cmd_cp;
  uint32_t oem;
  if (!codepage_from_name("OEM", &oem))
    exif_fatal(EXIF_EXIT_FATAL, "Fatal Error: Can't convert default fileout code page to numeric value.\n");
  exif_settings->cmd_cp = oem;
  char **oem_text = nullptr;
  argv_from_wide(argc, wargv, &oem_text);
  argv_to_wide(argc, oem_text, wide);
  free_argv(oem_text);
  exif_settings->cmd_cp = saved;
}

int convert_acp_to_cmd(const char *text, int length, char *dst, int size) {
  if (size < 1) return 0;
  dst[0] = '\0';
  if (length < 0) length = (int)strlen(text);
  if (length == 0) return 0;
  char16_t wide[CHARSET_WIDE_UNITS];
  int n = acp_to_wide(text, length, wide, (int)sizeof(wide));
  if (n <= 0) {
    charset_trace_error(charset_last_error());
    return 0;
  }
  return wide_to_cmd(wide, n, dst, size);
}

int convert_argv_acp(int argc, char *const argv[], char ***array) {
  const uint32_t cp = exif_settings->cmd_cp;
  if (cp == CP_ACP) {
    if (*array && *array != argv) free_argv(*array);
    *array = const_cast<char **>(argv);
    return 0;
  }
  if (argc < 0) argc = 0;
  int64_t total = 0;
  for (int i = 0; i < argc; i++) total += (int64_t)(argv[i] ? strlen(argv[i]) : 0) + 1;
  if (total > INT_MAX - EXIF_BLOCK_HEADER)
    exif_fatal(EXIF_EXIT_FATAL, "Fatal Error: Can't allocate memory for argv values\n");
  char **entries = (char **)new_argv_block(argc, total);
  char *dst = (char *)block_of(entries)->values;
  int64_t left = block_of(entries)->values_size;
  for (int i = 0; i < argc; i++) {
    entries[i] = const_cast<char *>(ARGV_CONVERSION_FAILURE);
    if (!argv[i]) continue;
    int len = (int)strlen(argv[i]);
    int n;
    if (is_locale_page(cp)) {
      n = len;  // the same character set as ACP: the bytes as given
      memcpy(dst, argv[i], (size_t)len);
      dst[n] = '\0';
    } else {
      n = convert_acp_to_cmd(argv[i], len, dst, (int)left);
      if (n <= 0 && len > 0) continue;
    }
    entries[i] = dst;  // an empty argument stays an empty text
    dst += n + 1;
    left -= n + 1;
  }
  entries[argc] = nullptr;
  *array = entries;
  return 0;
}

// ---------------------------------------------------------------------------
// The character-set option

uint8_t parse_charset_option(const char *text) {
  bool cmd_set = false, exif_set = false, iptc_set = false;
  uint8_t errors = 0;
  const char *pos = text;
  const char *end = text + strlen(text);
  for (;;) {
    const char *pname, *pvalue;
    list_next_pair(&pos, end, &pname, &pvalue, exif_settings->quote);
    if (!pname) break;
    char name[LIST_NAME_MAX + 1], value[LIST_VALUE_MAX + 1];
    snprintf(name, sizeof(name), "%s", pname);
    snprintf(value, sizeof(value), "%s", pvalue);
    str_toupper(name);
    str_toupper(value);
    uint32_t cp;
    if (strcmp(name, "CMD") == 0) {
      if (cmd_set) {
        exif_warning("Warning: Attempt to set CMD character set mutlple times on %cp option, only first value used.\n", '/');
      } else if (!codepage_from_name(value, &cp)) {
        exif_error("Error: Unrecognised CMD character set name '%s' on /p option.\n", value);
        errors = 1;
      } else if (!cmd_cp_allowed(cp)) {
        exif_error("Error: Can't set CMD character set name to '%s' on /p option, only ACP and OEM are valid.\n", value);
        errors = 1;
      } else {
        exif_settings->cmd_in_cp = cp;
        exif_settings->cmd_cp = cp;
        cmd_set = true;
      }
    } else if (strcmp(name, "EXIF") == 0) {
      if (exif_set) {
        exif_warning("Warning: Attempt to set EXIF character set mutlple times on %cp option, only first value used.\n", '/');
      } else if (!codepage_from_name(value, &cp)) {
        exif_error("Error: Unrecognised EXIF character set name '%s' on /p option.\n", value);
        errors = 1;
      } else {
        exif_settings->exif_cp = cp;
        exif_set = true;
      }
    } else if (strcmp(name, "IPTC") == 0) {
      if (iptc_set) {
        exif_warning("Warning: Attempt to set IPTC character set mutlple times on %cp option, only first value used.\n", '/');
      } else if (!codepage_from_name(value, &cp)) {
        exif_error("Error: Unrecognised IPTC character set name '%s' on /p option.\n", value);
        errors = 1;
      } else {
        exif_settings->iptc_cp = cp;
        iptc_set = true;
      }
    } else {
      exif_error("Error: Invalid character set type '%s' on %cp option.\n", name, '/');
      errors = 1;
    }
  }
  return errors;
}

bool take_oem_arguments(int option_count, int argc, char16_t *const **wide, char16_t ***oem_wide, char ***argv) {
  if (option_count != 1) {
    exif_error("Error: %cy option must be the first option on the command line.\n", '/');
    return false;
  }
  if (*oem_wide) free_argv(*oem_wide);
  *oem_wide = nullptr;
  argv_oem_as_acp(argc, *wide, oem_wide);
  *wide = *oem_wide;
  argv_from_wide(argc, *wide, argv);
  return true;
}

void print_usage_lines(const USAGE_LINE *lines, size_t count) {
  for (size_t i = 0; i < count; i++) {
    const char *args[2] = {lines[i].arg1, lines[i].arg2};
    int next = 0;
    for (const char *p = lines[i].text; *p; p++) {
      if (p[0] == '%' && p[1] == 'c') {
        putchar('/');
        p++;
      } else if (p[0] == '%' && p[1] == 's') {
        fputs(next < 2 && args[next] ? args[next] : "", stdout);
        next++;
        p++;
      } else {
        putchar(*p);
      }
    }
  }
}

// clang-format off
// line text                                                                  %s arguments
const USAGE_LINE usage_charset_option[] = {
    {"   %cp [cmd=xxx],[iptc=xxx],[exif=xxx]\n", nullptr, nullptr},
    {"            Set character sets to be used when interpretting text fields\n", nullptr, nullptr},
    {"             - cmd=xxx   sets the charset to be used for output display from\n", nullptr, nullptr},
    {"                         this command.\n", nullptr, nullptr},
    {"             - exif=xxx  sets the charset to be used for reading/writing EXIF\n", nullptr, nullptr},
    {"                         text fields\n", nullptr, nullptr},
    {"             - iptc=xxx  sets the charset to be used for reading/writing IPTC\n", nullptr, nullptr},
    {"                         text fields\n", nullptr, nullptr},
    {"            Any of the three may be ommitted.\n", nullptr, nullptr},
    {"            Example: iptc=mac,exif=rtf8\n", nullptr, nullptr},
    {"            These value can also be set using the %s, \n", "PIXLORE_CS_CMD", nullptr},
    {"            %s, %s environment variables.\n", "PIXLORE_CS_EXIF", "PIXLORE_CS_IPTC"},
    {"            See Command Reference Manual for more information.\n", nullptr, nullptr},
};
const size_t USAGE_CHARSET_OPTION_LINES = sizeof usage_charset_option / sizeof usage_charset_option[0];

const USAGE_LINE usage_y_option[] = {
    {"   %cy       Used when invoking this command from a .BAT file that has been\n", nullptr, nullptr},
    {"            created with an ANSI text editor. This option translates the \n", nullptr, nullptr},
    {"            command parameters so that non-English characters are interpretted\n", nullptr, nullptr},
    {"            correctly. If present this option MUST be the first option on the\n", nullptr, nullptr},
    {"            command.\n", nullptr, nullptr},
};
const size_t USAGE_Y_OPTION_LINES = sizeof usage_y_option / sizeof usage_y_option[0];
// clang-format on

}  // namespace pixlore
