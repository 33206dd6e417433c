// pixshow's option scan, its combination checks, the usage screen and the
// character-set display.
#include "listing/show_options.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "core/exif_charset.h"
#include "core/exif_getopt.h"
#include "core/exif_list.h"
#include "core/pixlore.h"
#include "listing/show_select.h"

namespace pixlore {

// Turns the command line into one option record and the library settings, then refuses
// combinations that make no sense together. The scan starts by resetting the record, fills it and
// exif_settings option by option, and runs the combination checks only after the last option, so
// most of them do not depend on option order. An error sets a flag and the scan goes on; the flag
// becomes -1 at the end. Name templates are copied into static strings because the argument array
// can be converted again in mid-scan. The usage and character-set displays only print, and are
// called once the scan is over.
SHOW_OPTIONS show_options;

// A colon marks a letter that takes an argument. The l option is refused in the scan but still has
// one, so that the word behind it is not taken for the first operand.
static const char SHOW_OPTION_STRING[] = "adc:e:f:hij:k:l:n:o:p:qrs:t:uvw:xyz?";

// Copies of the name templates of /t, /w and /e: the settings point at
// these, not at the argument texts, which are released or refilled when the
// arguments are converted again.
static std::string thumb_template_copy;
// One string per option: with /t, /w and /e on the same command, each setting points at its own
// text.
static std::string audio_template_copy;
static std::string meta_template_copy;

// Runs at the start of each scan and again at the end of pixshow_main. The record is static and so
// starts out zeroed, which means the first call finds no template to release.
void show_options_reset() {
  // Must come before template_text is set to null below, or the only pointer to the block is lost.
  // The block is freed under the TM owner it was allocated with.
  if (show_options.template_text) exif_mfree(show_options.template_text, EXIF_OWNER_TM);
  SHOW_OPTIONS &o = show_options;
  // All four groups start switched on, so a run without /f or /o displays everything. The /o l
  // branch of the scan switches them off again.
  o.group_exif = 1;
  o.group_iptc = 1;
  o.group_xmp = 1;
  o.group_rmeta = 1;
  o.template_text = nullptr;
  o.template_length = 0;
  o.out_format = SHOW_FORMAT_DISPLAY;
  o.show_nicknames = 0;
  o.list_variant = LIST_PLAIN;
  o.list_empty_files = 0;
  o.list_separator = ',';
  // This default takes part in the quote check at the end of the scan even when /n is not given.
  o.newline_char = ';';
  o.recurse = 0;
  o.absolute_paths = 0;
  o.show_help = 0;
  o.show_version = 0;
  o.show_charsets = 0;
  o.do_thumbnail = 0;
  o.do_audio = 0;
  o.do_exif_save = 0;
}

// /t, /w, /e: "." keeps the default template; any other argument becomes the
// template unless it names the pseudo field that the template itself
// renders, which would render itself without end.
static bool take_name_template(const char *arg, std::string *copy, const char **tmpl, int *length,
                               const char *own_nickname, const char *message) {
  // Returns before *tmpl and *length are touched, so the settings keep the default they already
  // hold.
  if (strcmp(arg, ".") == 0) return true;
  // Looks for the bare name anywhere in the argument, in either case and without its brackets. For
  // /e, "x[File-Name-Exi]" gives index 2 and is refused; so is a plain "my-file-name-exi".
  if (find_substring_nocase(arg, own_nickname) >= 0) {
    exif_error(message, '/', own_nickname);
    return false;
  }
  *copy = arg;
  *tmpl = copy->c_str();
  *length = (int)copy->size();
  return true;
}

// One-character arguments are taken as they are, longer ones as a number.
static bool take_character(const char *arg, char *out) {
  // A single digit is therefore a character, not a value: "5" gives '5', not byte 5. An empty
  // argument fails this test and goes to the number parser.
  if (arg[0] != '\0' && arg[1] == '\0') {
    *out = arg[0];
    return true;
  }
  uint8_t b = 0;
  // On failure *out keeps its former value and the caller reports the error.
  if (parse_byte_number(arg, &b) != 0) return false;
  *out = (char)b;
  return true;
}

// Maps only ASCII letters, whatever the locale: 'T' (84) becomes 84 - 65 + 97 = 116, 't'. Other
// bytes, the terminator included, come back unchanged, so callers can still test for the end of
// the text.
static char lower(char c) { return (c >= 'A' && c <= 'Z') ? (char)(c - 'A' + 'a') : c; }

int pixshow_parse_options(int argc, char16_t *const wargv[], char ***argv) {
  SETTINGS *s = exif_settings;
  // Comes before the early return below, so *argv is filled on every way out of this function.
  argv_from_wide(argc, wargv, argv);
  show_options_reset();
  SHOW_OPTIONS &o = show_options;
  // Only the program name was given. The result 0 is not negative, so pixshow_main passes its
  // error test and goes on to the version display.
  if (argc == 1) {
    o.show_version = 1;
    return 0;
  }

  // wide: the arguments the narrow array is converted from (/y replaces them).
  char16_t *const *wide = wargv;
  // Holds the replacement array that /y may produce, apart from wide, because wide can also point
  // at the caller's array, which must not be freed here.
  char16_t **oem_wide = nullptr;
  int option_count = 0;
  uint16_t out_count = 0;
  // stdin_used is shared by /f and /s, since standard input can be read to its end only once.
  bool field_list = false, stdin_used = false, error = false;

  // The scanner keeps its position in globals; setting them here makes every call start at the
  // first argument behind the program name.
  optind = 1;
  optarg = nullptr;
  int c;
  // *argv is read afresh on each round because /p and /y can refill or replace the array. optind
  // is an index, so it stays good across that as long as argc is the same.
  while ((c = getopt(argc, *argv, SHOW_OPTION_STRING)) != -1) {
    option_count++;
    // Meaningful only for letters with a colon in the option string; the other cases do not look
    // at it.
    const char *arg = optarg;
    switch (c) {
      case 'a':
        o.absolute_paths = 1;
        break;
      case 'c': {
        // Only the first letter counts, in either case, so "tab" and "T" both choose TAB. A
        // literal "," is refused, as the option expects the letter c.
        char first = lower(arg[0]);
        if (first == 'c') {
          o.list_separator = ',';
        } else if (first == 't') {
          o.list_separator = '\t';
        } else {
          exif_error("Error: Unknown separator character '%c' specified.\n", arg[0]);
          error = true;
        }
        break;
      }
      case 'd':
        // Also switches on trace, which /z sets alone.
        s->debug = 1;
        s->trace = 1;
        break;
      case 'e':
        o.do_exif_save = 1;
        if (!take_name_template(arg, &meta_template_copy, &s->meta_template, &s->meta_template_len,
                                "file-name-exi",
                                "Error: EXIF Save file template (%ce) cannot contain [%s]\n"))
          error = true;
        break;
      case 'f':
      case 's': {
        if (strcmp(arg, "@-") == 0) {
          if (stdin_used) {
            exif_error("Error: Input from stdin (@-) specified on more than one option\n");
            error = true;
          } else {
            stdin_used = true;
          }
        }
        // After any earlier error the list or template is not loaded, so a second "@-" never gets
        // as far as reading standard input again.
        if (!error) {
          int r = c == 'f' ? pixshow_parse_field_list(arg) : load_template(arg);
          if (r != 0) error = true;
        }
        // Set even when loading failed or was skipped, because the combination checks ask whether
        // /f was given, not whether it worked.
        if (c == 'f') field_list = true;
        break;
      }
      case 'h':
      // Help has its own value here, because '?' is what the scanner returns for an error and ends
      // in the default case.
      case '/':
        o.show_help = 1;
        break;
      case 'i':
        o.show_charsets = 1;
        break;
      case 'j':
        if (!take_character(arg, &s->separator)) {
          exif_error("Error: Separator character (%cj %s) is invalid\n", '/', arg);
          error = true;
        }
        break;
      case 'k':
        // Takes the first byte only; an empty argument sets the quote to 0.
        s->quote = arg[0];
        break;
      case 'l':
        exif_error("Error: %cl option depracated, use 'pixfields %cf' instead.\n", '/', '/');
        error = true;
        break;
      case 'n':
        if (!take_character(arg, &o.newline_char)) {
          exif_error("Error: %cn newline replacement character (%s) is invalid\n", '/', arg);
          error = true;
        }
        break;
      case 'o': {
        // Counts the uses of /o. out_format alone cannot show whether /o d was given, since
        // display is also the default.
        out_count++;
        char first = lower(arg[0]);
        // The second character is read only when there is a first, so an empty argument is not
        // read past its terminator. "LN" gives 'l' and 'n': a list with nicknames.
        char second = arg[0] ? lower(arg[1]) : '\0';
        if (first == 'd') {
          o.out_format = SHOW_FORMAT_DISPLAY;
          if (second == 'n')
            o.show_nicknames = 1;
          else if (second != '\0')
            printf("Error: Invalid output list option '%s' specified.\n", arg);
        } else if (first == 'l') {
          o.out_format = SHOW_FORMAT_LIST;
          if (second == 'h')
            o.list_variant = LIST_HEADER;
          else if (second == 'n')
            o.list_variant = LIST_NICKNAME;
          else if (second == 'f')
            o.list_variant = LIST_FULLNAME;
          else if (second != '\0')
            printf("Error: Invalid output list option '%s' specified.\n", arg);
          // A list shows the selected columns unless a field list chose groups.
          if (!error && !field_list) o.group_exif = o.group_iptc = o.group_xmp = o.group_rmeta = 0;
        } else if (first == 's') {
          o.out_format = SHOW_FORMAT_SQL;
        } else if (first == 't') {
          o.out_format = SHOW_FORMAT_TEMPLATE;
          // Makes pixshow_file_road output the template for files without metadata too, instead of
          // only warning about them.
          o.list_empty_files = 1;
        } else if (first == 'x') {
          o.out_format = SHOW_FORMAT_XMP;
        } else {
          exif_error("Error: Unknown output option specified '%s'.\n", arg);
          error = true;
        }
        break;
      }
      case 'p': {
        // Kept to see whether the option changed the command code page. Only then are the
        // arguments converted again, from wide rather than wargv, so that a replacement made by an
        // earlier /y is not lost.
        uint32_t before = s->cmd_cp;
        if (parse_charset_option(arg) != 0) error = true;
        if (s->cmd_cp != before) argv_from_wide(argc, wide, argv);
        // The ANSI/OEM switch of the file functions has no counterpart here:
        // file names are the bytes given.
        break;
      }
      case 'q':
        s->no_warnings = 1;
        break;
      case 'r':
        o.recurse = 1;
        break;
      case 't':
        o.do_thumbnail = 1;
        if (!take_name_template(arg, &thumb_template_copy, &s->thumb_template,
                                &s->thumb_template_len, "file-name-thumb",
                                "Error: Thumbnail file template (%ct) cannot contain [%s]\n"))
          error = true;
        break;
      case 'u':
        s->raw_values = 1;
        break;
      case 'v':
        o.show_version = 1;
        break;
      case 'w':
        o.do_audio = 1;
        if (!take_name_template(arg, &audio_template_copy, &s->audio_template,
                                &s->audio_template_len, "file-name-audio",
                                "Error: Audio file template (%cw) cannot contain [%s]\n"))
          error = true;
        break;
      case 'x':
        s->excel_compat = 1;
        break;
      case 'y':
        // option_count already includes this option, so it is 1 when /y comes first.
        if (!take_oem_arguments(option_count, argc, &wide, &oem_wide, argv)) error = true;
        break;
      case 'z':
        s->trace = 1;
        break;
      default:  // '?' after the scanner's own message, or a letter not handled
        error = true;
        break;
    }
  }
  // Freed only after the loop: until then wide may point at this array, and a later /p would
  // convert from it.
  if (oem_wide) free_argv(oem_wide);

  // pixshow_file_road tests the extraction options before the output format, so a listing asked
  // for beside /t, /w or /e would never be printed. The three may be combined with each other.
  const bool listing_asked = out_count > 0 || field_list;
  if (o.do_thumbnail && listing_asked) {
    exif_error("Error: %ct and cannot be specified with %co or %cf on the same command\n", '/', '/',
               '/');
    error = true;
  }
  if (o.do_audio && listing_asked) {
    exif_error("Error: %cw cannot be specified with %co or %cf on the same command\n", '/', '/', '/');
    error = true;
  }
  if (o.do_exif_save && listing_asked) {
    exif_error("Error: %ce cannot be specified with %co or %cf on the same command\n", '/', '/', '/');
    error = true;
  }
  if (out_count >= 2) {
    exif_error("Error: More than one %co option specified\n", '/');
    error = true;
  }
  // The formatted display works by whole groups, so at least one must be on. The test on error
  // avoids a follow-up message when the groups may be off only because the scan went wrong.
  if (!error && o.out_format == SHOW_FORMAT_DISPLAY && !o.group_exif && !o.group_iptc &&
      !o.group_xmp && !o.group_rmeta) {
    exif_error("Error: %cf option with individual fields cannot be used with '%co d'\n", '/', '/');
    exif_error("       Use %cf exif, %cf iptc, %cf xmp, or %cf rmeta.\n", '/', '/', '/', '/');
    error = true;
  }
  if (o.out_format == SHOW_FORMAT_TEMPLATE && o.template_text == nullptr) {
    exif_error(
        "Error: %co option specifies template output, but no template supplied (use %cs option)\n",
        '/', '/');
    error = true;
  }
  // Checked for every output format, against the default as well: "/k ;" without /n fails, because
  // newline_char is then still ';'.
  if (s->quote == o.newline_char) {
    exif_error(
        "Error: Quote character (%ck option) and newline replacement character (%cn option) "
        "cannot be the same\n\n",
        '/', '/');
    error = true;
  }
  // The default display counts as another format too, so /s without any /o ends here.
  if (o.template_text != nullptr && o.out_format != SHOW_FORMAT_TEMPLATE) {
    exif_error("Error: %cs option cannot be specified unless '%co t' option also specified\n", '/',
               '/');
    error = true;
  }
  // With no operands optind equals argc, and the loop in pixshow_main does nothing. The -1 is
  // tested there before the help flags, so /h beside a wrong option shows no usage screen.
  return error ? -1 : optind;
}

// ---------------------------------------------------------------------------
// Usage screen

// clang-format off
// line text                                                                  %s arguments
static const USAGE_LINE usage_lines[] = {
    {"\n", nullptr, nullptr},
    {"NAME\n", nullptr, nullptr},
    {"\n", nullptr, nullptr},
    {"   pixshow - list meta data from one or more image files\n", nullptr, nullptr},
    {"\n", nullptr, nullptr},
    {"SYNOPSIS\n", nullptr, nullptr},
    {"\n", nullptr, nullptr},
    {"   pixshow [options] %co d              [%cf field-list] file...\n\n", nullptr, nullptr},
    {"   pixshow [options] %co [d|dn|l|lh|ln|lf|s|t|x] [%cf field-list] \\\n", nullptr, nullptr},
    {"                                        [%cc [c|t]] [%cj x] [%ck x] [%cn x] file...\n\n", nullptr, nullptr},
    {"   pixshow [options] %co t [%cs template] [%ck x] file...\n\n", nullptr, nullptr},
    {"   pixshow [options] [%ct [.|template]] [%cw [.|template]] \\\n", nullptr, nullptr},
    {"                                        [%ce [.|template]] file...\n", nullptr, nullptr},
    {"   pixshow [%ch|?|v]\n\n", nullptr, nullptr},
    {"   where [options] are: [%cy] [%ca] [%cq] [%cu] [%cx] [%cp charset-list]\n\n", nullptr, nullptr},
    {"\n", nullptr, nullptr},
    {"\n", nullptr, nullptr},
    {"OPTIONS\n", nullptr, nullptr},
    {"   %ca       Show absolute directory paths.\n", nullptr, nullptr},
    {"   %cc [c|t] Set list output separator character (c=comma,t=tab)\n", nullptr, nullptr},
    {"   %ce [.|file-name-template]\n", nullptr, nullptr},
    {"            Extract EXIF, XMP, IPTC, and Flashpix meta data from\n", nullptr, nullptr},
    {"            image file into a file with the specified name\n", nullptr, nullptr},
    {"   %cf [field-name,field-name,... | @file-name|@-] \n", nullptr, nullptr},
    {"            Comma separated list of fields to be displayed. Can be individual\n", nullptr, nullptr},
    {"            fields or one of the follow group field names:\n", nullptr, nullptr},
    {"              exif  = all EXIF fields\n", nullptr, nullptr},
    {"              iptc  = all IPTC fields\n", nullptr, nullptr},
    {"              xmp   = all XMP fields\n", nullptr, nullptr},
    {"              rmeta = all Ricoh RMETA fields\n", nullptr, nullptr},
    {"              all   = all metadata fields\n", nullptr, nullptr},
    {"   %ch       Display this usage information.\n", nullptr, nullptr},
    {"   %cj x     Specify alternative separator character to be used for \n", nullptr, nullptr},
    {"            repeating fields.\n", nullptr, nullptr},
    {"   %ck x     Set quote character use by '%co ln' option to 'x'\n", nullptr, nullptr},
    {"   %cn x     Set newline replacement character used to 'x'\n", nullptr, nullptr},
    {"   %co [d|l|lh|ln|lf|s|t|x]\n", nullptr, nullptr},
    {"            Specify output format \n", nullptr, nullptr},
    {"              d  = formatted display\n", nullptr, nullptr},
    {"              dn = formatted display with field nicknames\n", nullptr, nullptr},
    {"              l  = comma (or tab) separated list of field values\n", nullptr, nullptr},
    {"              lh = as for 'l' but includes column header line\n", nullptr, nullptr},
    {"              ln = as for 'l' but field nickname included with value\n", nullptr, nullptr},
    {"              lf = as for 'l' but field full name included with value\n", nullptr, nullptr},
    {"              s  = output as one SQL INSERT command per file\n", nullptr, nullptr},
    {"              t  = output as per template specified in %cs option\n", nullptr, nullptr},
    {"              x  = output Serialised XMP data\n", nullptr, nullptr},
};
// behind the lines of the character-set option
static const USAGE_LINE usage_lines_middle[] = {
    {"   %cq       Quiet mode. Do not display warning messages.\n", nullptr, nullptr},
    {"   %cr       Include subdirectories. \n", nullptr, nullptr},
    {"   %cs [output-template|@file-name|@-]\n", nullptr, nullptr},
    {"            Set template to be used by '%co t' option.\n", nullptr, nullptr},
    {"   %ct [.|file-name-template]\n", nullptr, nullptr},
    {"            Extract the thumbnail image from image files into the specified\n", nullptr, nullptr},
    {"            file name.\n", nullptr, nullptr},
    {"   %cu       Display field values unformatted.\n", nullptr, nullptr},
    {"   %cv       Display program version information\n", nullptr, nullptr},
    {"   %cw [.|file-name-template]\n", nullptr, nullptr},
    {"            Extract the audio stream from image files into the specified\n", nullptr, nullptr},
    {"            file name.\n", nullptr, nullptr},
    {"   %cx       Excel compatibility mode. \n", nullptr, nullptr},
};
// behind the lines of the /y option
static const USAGE_LINE usage_lines_end[] = {
    {"   %c?       Display this usage information.\n", nullptr, nullptr},
    {"\n", nullptr, nullptr},
};
// clang-format on

void pixshow_usage() {
  // Five tables are printed in turn so that the options appear in alphabetical order: up to /o,
  // the character-set option, /q to /x, /y, and last /?. The counts of this file's tables come
  // from sizeof, so a line added to one is printed without further change.
  print_usage_lines(usage_lines, sizeof usage_lines / sizeof usage_lines[0]);
  print_usage_lines(usage_charset_option, USAGE_CHARSET_OPTION_LINES);
  print_usage_lines(usage_lines_middle, sizeof usage_lines_middle / sizeof usage_lines_middle[0]);
  print_usage_lines(usage_y_option, USAGE_Y_OPTION_LINES);
  print_usage_lines(usage_lines_end, sizeof usage_lines_end / sizeof usage_lines_end[0]);
}

// Reads the settings as the whole scan left them: pixshow_main calls this after parsing, so a /p
// that follows /i on the command line still shows.
void print_charsets() {
  const SETTINGS *s = exif_settings;
  // codepage_name formats numbers into one static buffer: print one at a time.
  printf("Command Character Set: %s", codepage_name(s->cmd_cp));
  printf(" (Input text files: %s)\n", codepage_name(s->cmd_in_cp));
  printf("EXIF Character Set   : %s\n", codepage_name(s->exif_cp));
  printf("IPTC Character Set   : %s\n", codepage_name(s->iptc_cp));
}

}  // namespace pixlore
