// pixfields' main module: start-up, the option scan, the field list of /f,
// and the version, settings, schema and usage displays.
#include "tools/fields_main.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>

#include "blocks/iptc.h"
#include "blocks/xmp.h"
#include "blocks/xmp_nick.h"
#include "core/exif_catalogue.h"
#include "core/exif_charset.h"
#include "core/exif_getopt.h"
#include "core/exif_list.h"
#include "core/exif_pseudo.h"
#include "core/exif_version.h"
#include "core/pixlore.h"
#include "listing/show_select.h"
#include "tools/fields_list.h"

namespace pixlore {

// Runs the program as a single pass: pixfields_main starts up the settings and metadata modules,
// scans the options, prints one display and returns an exit status. The scan leaves its result in
// the shared fields_options. The field list of /f also writes positions into the slots of the four
// field tables, which the listing reads afterwards. The list can therefore be parsed only after
// start-up and before the listing, and an option error suppresses the display altogether.
const char PIXFIELDS_OPTION_STRING[] = "bdf:ghsv?";

// These starting values are set again by each option scan, so a change here must be made in
// pixfields_parse_options too.
FIELDS_OPTIONS fields_options = {FIELDS_MODE_USAGE, 1, 1};

namespace {

const int FIELD_LIST_FILE_SIZE = 2048;  // bytes of a list read from a file, terminator included
const int SHOWN_SCHEMAS = 26;          // rows 1..26 of the namespace table

// Every selected row of the four tables becomes unselected.
void reset_selection() {
  // Only slots of 0 and up are touched, so rows marked as never selectable keep that mark. Without
  // this step, rows from an earlier list would stay selected.
  for (int32_t r = 0; r < EXIF_CATALOGUE_ROWS; r++)
    if (exif_catalogue[r].slot >= 0) exif_catalogue[r].slot = SLOT_OFF;
  for (int r = 0; r < IPTC_TABLE_SIZE; r++)
    if (iptc_dataset_table[r].slot >= 0) iptc_dataset_table[r].slot = IPTC_SLOT_FREE;
  for (int r = 0; r <= XMP_PROPERTY_END; r++)
    if (xmp_properties[r].slot >= 0) xmp_properties[r].slot = XMP_SLOT_OFF;
  for (int r = 0; r < PSEUDO_END_ROW; r++)
    if (pseudo_fields[r].slot >= 0) pseudo_fields[r].slot = SLOT_OFF;
}

// row is a row number of the pseudo-field table. Each selector advances the same counter, so
// positions continue from one table to the next.
void select_group(int row, uint16_t *counter) {
  switch (row) {
    case PSEUDO_ALL:
      // The call order decides the positions: EXIF rows come first and derived fields last.
      select_exif_fields(counter);
      select_iptc_fields(counter);
      select_xmp_fields(counter);
      select_rmeta_fields(counter);
      select_derived_fields(counter);
      break;
    case PSEUDO_EXIF: select_exif_fields(counter); break;
    case PSEUDO_IPTC: select_iptc_fields(counter); break;
    case PSEUDO_XMP: select_xmp_fields(counter); break;
    case PSEUDO_RMETA: select_rmeta_fields(counter); break;
    case PSEUDO_EXIF_COMMON: pixfields_select_common_exif(counter); break;
    // Leaves the counter as it was, so the list parser does not take this name for a selection.
    default: exif_error("Internal Error: Unknown group nickname index %d\n", row); break;
  }
}

// Selects every row of the four tables that name matches. True when any
// table found it (a duplicate IPTC, XMP or derived name does not count).
bool select_name(const char *name, uint16_t *counter) {
  bool found = false;
  // One nickname may match several rows, so the search resumes at r + 1 until it returns a
  // negative row. The loops for the other tables work the same way.
  for (int32_t r = catalogue_find_nickname_from(name, 1); r >= 0; r = catalogue_find_nickname_from(name, r + 1)) {
    found = true;
    // A row that already has a position keeps it without a warning, and the name still counts as
    // found.
    if (exif_catalogue[r].slot == SLOT_OFF) exif_catalogue[r].slot = (*counter)++;
  }
  for (int r = iptc_find_nickname_from(name, 1); r >= 0; r = iptc_find_nickname_from(name, r + 1)) {
    // A reference, so that the assignment below reaches the table itself.
    int32_t &slot = iptc_dataset_table[r].slot;
    if (slot == IPTC_SLOT_FREE) {
      slot = (*counter)++;
      found = true;
    } else if (slot >= 0) {
      exif_warning("Warning: Duplicate IPTC field name '%s' ignored\n", name);
    }
  }
  const char *sub_part = "";
  for (int r = xmp_parse_nickname(name, 1, &sub_part); r >= 0 && r < XMP_PROPERTY_END;
       r = xmp_parse_nickname(name, r + 1, &sub_part)) {
    XMP_PROPERTY_DEF &p = xmp_properties[r];
    if (p.slot == XMP_SLOT_OFF) {
      p.slot = (*counter)++;
      found = true;
    } else if (p.slot == XMP_SLOT_NEVER && p.kind == XMP_KIND_STRUCT) {
      // Naming a structure selects its members, not the structure row. They follow it directly and
      // have a nonzero member, so the first row with 0 ends the walk: a structure at row 10 with
      // members in 11 to 13 uses three positions.
      for (int m = r + 1; m < XMP_PROPERTY_END && xmp_properties[m].member != 0; m++)
        xmp_properties[m].slot = (*counter)++;
      found = true;
    } else if (p.slot == XMP_SLOT_NEVER) {
      exif_warning("Warning: XMP Structure field cannot be include in field list, %s ignored\n", p.nickname);
    } else if (p.member == 0) {
      // Only rows outside a structure are reported here; a member that already has a position is
      // passed over silently.
      exif_warning("Warning: Duplicate XMP field name '%s' (index %d) ignored\n", p.nickname, r);
    }
  }
  for (int r = pseudo_find_nickname_from(name, 1); r >= 0 && r < PSEUDO_END_ROW;
       r = pseudo_find_nickname_from(name, r + 1)) {
    int &slot = pseudo_fields[r].slot;
    // Group names are tested before the slot because they stand for other rows and take no
    // position themselves at this point.
    if (pseudo_fields[r].group) {
      select_group(r, counter);
      found = true;
    } else if (slot == SLOT_OFF) {
      slot = (*counter)++;
      found = true;
    } else if (slot >= 0) {
      exif_warning("Warning: Duplicate derived field name '%s' ignored\n", name);
    }
  }
  return found;
}

}  // namespace

void pixfields_select_common_exif(uint16_t *counter) {
  for (int32_t r = 0; r < EXIF_END_ROW; r++) {
    const FIELD_DEF &f = exif_catalogue[r];
    // Limited to two groups, so a common field that also has a row in another group is not taken
    // from there.
    if (!f.exif_common || f.ifd_pointer || (f.group != GROUP_IFD0 && f.group != GROUP_EXIF)) continue;
    if (f.slot >= 0)
      exif_warning("Warning: Duplicate EXIF field name '%s' ignored\n", f.nickname);
    else
      f.slot = (*counter)++;
  }
}

void select_derived_fields(uint16_t *counter) {
  // The counter moves only for rows that are taken, which leaves no gaps in the positions.
  for (int r = 0; r < PSEUDO_END_ROW; r++)
    if (pseudo_fields[r].slot != SLOT_NEVER) pseudo_fields[r].slot = (*counter)++;
}

int pixfields_parse_field_list(const char *list) {
  // Dropping the old selection first means that with /f given twice, only the last list counts.
  reset_selection();
  // A list file is read whole or refused; an argument is taken whole.
  std::string text;
  if (list[0] == '@') {
    static char buffer[FIELD_LIST_FILE_SIZE];
    // The "@" is removed, so "@-" passes "-" as the name.
    int length = read_list_file(list + 1, buffer, (int)sizeof buffer);
    // A failed or empty read gives an empty text, which then ends in the "No valid fields" error
    // and a return of 1.
    text.assign(buffer, (size_t)(length > 0 ? length : 0));
  } else {
    text = list;
  }
  // Both pointers refer to the buffer of text, so text must not be changed while the loop runs.
  const char *pos = text.data(), *end = text.data() + text.size();
  uint16_t counter = 0;
  bool selected = false;
  for (;;) {
    std::string name = list_next_value(&pos, end, '"');
    // The first empty value ends the scan.
    if (name.empty()) break;
    const uint16_t before = counter;
    if (!select_name(name.c_str(), &counter)) exif_error("Warning: Unknown field name '%s' ignored.\n", name.c_str());
    // The counter is compared because a name can be found without selecting anything new, for
    // example an EXIF field listed twice.
    if (counter != before) selected = true;
  }
  if (!selected) {
    exif_error("Error: No valid fields names specified.\n");
    return 1;
  }
  return 0;
}

int pixfields_parse_options(int argc, char *argv[]) {
  FIELDS_OPTIONS &o = fields_options;
  o.mode = FIELDS_MODE_USAGE;
  o.detail = 1;
  o.all_fields = 1;
  // Restarts getopt at the first argument, which lets the scan be run again in the same process.
  optind = 1;
  if (argc == 1) return optind;
  bool error = false;
  int c;
  // Each option that sets the mode replaces the one before, so "/f Name /g" shows the settings.
  // Errors are only noted, and the scan goes on to the remaining options.
  while ((c = getopt(argc, argv, PIXFIELDS_OPTION_STRING)) != -1) {
    switch (c) {
      case 'b':
        o.mode = FIELDS_MODE_LISTING;
        // /b and /f set different members, so they can be given in either order.
        o.detail = 0;
        break;
      case 'd':
        exif_settings->debug = 1;
        exif_settings->trace = 1;
        break;
      case 'f':
        o.mode = FIELDS_MODE_LISTING;
        o.all_fields = 0;
        // The list is applied to the tables at once, during the scan, and not when the listing
        // starts.
        if (pixfields_parse_field_list(optarg) == 1) error = true;
        break;
      case 'g': o.mode = FIELDS_MODE_SETTINGS; break;
      case 'h':
      case '/': o.mode = FIELDS_MODE_USAGE; break;
      case 's': o.mode = FIELDS_MODE_SCHEMAS; break;
      case 'v': o.mode = FIELDS_MODE_VERSION; break;
      default: error = true; break;
    }
  }
  return error ? -1 : optind;
}

void pixfields_version() {
  printf("\npixfields %s - %s\n\n", PIXLORE_VERSION, PIXLORE_VERSION_DATE);
  printf("For usage information enter 'pixfields %ch'\n\n", '/');
  printf("%s%s", PIXLORE_NOTICE, "\n\n");
  printf("Web  : %s\n", PIXLORE_WEB);
  printf("Email: %s\n\n", PIXLORE_EMAIL);
  printf("Build Ref : M%sB%sU%sL%s\n", "1.9 $", "1.9 $", "1.9 $", "1.4 $");
}

void print_global_settings() {
  // Shows the values in force after the option scan.
  const SETTINGS &s = *exif_settings;
  printf("\nGlobal Settings\n");
  printf("----------- Description -----------  -- Value --  -------- How Set --------\n");
  printf("Quote Char for Command Options           '%c'      pixshow %ck, pixamend %cc\n", s.quote, '/', '/');
  printf("Separator Char for Repeating Fields      '%c'      pixshow %cj, pixamend %cj\n", s.separator, '/', '/');
  printf("\nLanguages and Character Sets\n");
  printf("------------ Usage ------------ ---- Value -----  --- Environment Variable ---\n");
  printf("Commands Output                    %-13s  %-s\n", codepage_name(s.cmd_cp), "PIXLORE_CS_CMD");
  printf("Input text files                   %-13s  %-s\n", codepage_name(s.cmd_in_cp), "PIXLORE_CS_CMD");
  printf("EXIF Meta Data                     %-13s  %-s\n", codepage_name(s.exif_cp), "PIXLORE_CS_EXIF");
  printf("IPTC Character Set                 %-13s  %-s\n", codepage_name(s.iptc_cp), "PIXLORE_CS_IPTC");
  printf("Store EXIF comments in UNICODE     %-13s  %-s\n", s.unicode_comment ? "True" : "False",
         "PIXLORE_UNICODE_COMMENT");
  printf("XMP Default Language               %-13s  %-s\n", xmp_default_lang, "PIXLORE_XMP_LANG");
  printf("\n");
}

void print_xmp_schemas() {
  printf("\n-------------- Namespace URI --------------- ------ Description ------ - Prefix -\n");
  // Row 0 is skipped, and the bound is fixed, so xmp_schemas must hold at least SHOWN_SCHEMAS + 1
  // rows.
  for (int r = 1; r <= SHOWN_SCHEMAS; r++)
    printf("%-45s %-25s %-10s\n", xmp_schemas[r].uri, xmp_schemas[r].description, xmp_schemas[r].prefix);
}

void pixfields_usage() {
  // Passed to each %c below, so the option character is set in one place. The option letters
  // themselves are plain text and must be kept in step with PIXFIELDS_OPTION_STRING by hand.
  const char c = '/';
  printf("\n");
  printf("NAME\n");
  printf("\n");
  printf("   pixfields - list field definitions and global Pixlore settings\n");
  printf("\n");
  printf("SYNOPSIS\n");
  printf("\n");
  printf("   pixfields [%cg|h|s|?|v]\n\n", c);
  printf("   pixfields %cf field-list [%cb]\n", c, c);
  printf("\n");
  printf("\n");
  printf("OPTIONS\n");
  printf("   %cb       Brief display. Use with %cf to display only basic field details.\n", c, c);
  printf("   %cg       Display global settings.\n", c);
  printf("   %ch       Display this usage information.\n", c);
  printf("   %cf [field-name,field-name,... | @file-name|@-] \n", c);
  printf("            List valid values for the specified fields. See also %cb option.\n", c);
  printf("   %cs       Display list of known XMP schemas.\n", c);
  printf("   %cv       Display program version information\n", c);
  printf("   %c?       Display this usage information.\n", c);
  printf("\n");
}

int pixfields_main(int argc, char *argv[]) {
  // The first argument is 1 when the program name starts with '+'. The tests before it cover an
  // empty argv and a null name.
  init_settings(argc > 0 && argv[0] && argv[0][0] == '+', 1);
  iptc_startup();
  xmp_startup();
  // Has to follow the start-up calls, because /f already searches and marks the tables. It also
  // comes before the trace test, since /d is what turns trace on.
  const int scan = pixfields_parse_options(argc, argv);
  const SETTINGS &s = *exif_settings;
  if (s.trace) {
    printf("File In Character Set : %s\n", codepage_name(s.cmd_in_cp));
    printf("File Out Character Set: %s\n", codepage_name(s.cmd_cp));
    printf("EXIF Character Set    : %s\n", codepage_name(s.exif_cp));
    printf("IPTC Character Set    : %s\n", codepage_name(s.iptc_cp));
  }
  int status = 0;
  // After an option error nothing is displayed, not even the usage text; only the status tells the
  // caller.
  if (scan == -1) {
    status = 1;
  } else {
    switch (fields_options.mode) {
      case FIELDS_MODE_VERSION: pixfields_version(); break;
      case FIELDS_MODE_SETTINGS: print_global_settings(); break;
      case FIELDS_MODE_LISTING: print_field_definitions(fields_options.detail, fields_options.all_fields); break;
      case FIELDS_MODE_SCHEMAS: print_xmp_schemas(); break;
      default: pixfields_usage(); break;
    }
  }
  // A listing cut short by a closed pipe or a full disk is a failure.
  errno = 0;
  // Output is buffered, so a failed write may show up only at this flush; ferror catches one that
  // happened earlier. errno was cleared above so that an old value is not reported, and if it is
  // still 0 the general text is used.
  if (fflush(stdout) != 0 || ferror(stdout)) {
    exif_error("Error: Can't write to standard output: %s\n", errno ? strerror(errno) : "write error");
    // Clears the stream's error mark, so that a later call in the same process does not report
    // this failure again.
    clearerr(stdout);
    status = 1;
  }
  return status;
}

}  // namespace pixlore
