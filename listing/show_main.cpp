// pixshow's main loop and directory walk.
#include "listing/show_main.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

#include "blocks/iptc.h"
#include "blocks/xmp.h"
#include "core/exif_blocks.h"
#include "core/exif_charset.h"
#include "core/exif_fileio.h"
#include "core/exif_getopt.h"
#include "core/exif_names.h"
#include "core/exif_read.h"
#include "core/exif_record.h"
#include "core/exif_status.h"
#include "core/exif_template.h"
#include "core/exif_version.h"
#include "core/exif_walk.h"
#include "core/pixlore.h"
#include "listing/show_display.h"
#include "listing/show_extract.h"
#include "listing/show_options.h"
#include "listing/show_output.h"
#include "listing/show_select.h"

namespace pixlore {

static char saved_dir[SHOW_PATH_SIZE];    // working directory at start-up
static char base_display[SHOW_PATH_SIZE]; // saved_dir with /a, else empty
static int saved_dir_fd = -1;             // descriptor of saved_dir

static void no_created_list() {
  exif_error("Error: Can't allocate memory for created file list\n");
  exif_exit(EXIF_EXIT_FATAL);
}

// Whether the reader's result means the file could not be read: not opened,
// not read in whole, or no image though named on the command line. A file
// without EXIF data (3) is read; one a walk meets that is no image is only
// passed over.
static bool read_failed(EXIF_ERROR r, bool from_walk) {
  if (r == EXIF_OK || r == EXIF_ERR_NO_EXIF) return false;
  return r != EXIF_ERR_NOT_IMAGE_FILE || !from_walk;
}

// Whether an extraction's or output's result is a failure, when the file
// simply lacks what was asked for (a thumbnail, audio, a metadata block, an
// XMP packet) is not.
static bool extraction_failed(EXIF_ERROR r, EXIF_ERROR lacking, EXIF_ERROR lacking_too = EXIF_OK) {
  return r != EXIF_OK && r != lacking && r != lacking_too;
}

void pixshow_file_road(const char *display, const char *name, CREATED_LIST *created,
                       bool from_walk) {
  const SHOW_OPTIONS &o = show_options;
  FILE_RECORD *record = nullptr;
  IPTC_LIST *iptc = nullptr;
  XMP_RECORD *xmp = nullptr;
  EXIF_ERROR r = exif_read_file(display, name, nullptr, 0, &record, &iptc, &xmp, 1);
  bool failed = read_failed(r, from_walk);
  // Whether a file with nothing else holds metadata rests on its packet.
  if (r == EXIF_ERR_NO_EXIF && iptc->count == 0 && record->audio_offset == 0 && !o.list_empty_files)
    xmp_parse_deferred(xmp);
  if (r == EXIF_ERR_NOT_IMAGE_FILE) {
    if (!from_walk) exif_error("Error: Cannot extract EXIF fields: %s\n", exif_strerror(r));
  } else if (r == EXIF_ERR_OPEN_FILE) {
    // Nothing was read (the reader said why): nothing to list or extract.
  } else if (r == EXIF_ERR_NO_EXIF && iptc->count == 0 && xmp->count == 0 &&
             record->audio_offset == 0 && !o.list_empty_files) {
    exif_warning("Warning: Image file %s does not contain any meta data.\n", record->path);
  } else if (o.do_thumbnail || o.do_audio || o.do_exif_save) {
    if (o.do_thumbnail && extraction_failed(extract_thumbnail(record, created), EXIF_ERR_NO_THUMBNAIL))
      failed = true;
    if (o.do_audio && extraction_failed(extract_audio(record), EXIF_ERR_NO_AUDIO)) failed = true;
    if (o.do_exif_save &&
        extraction_failed(exif_save(record->file_name, record->path, created),
                          EXIF_ERR_UNRECOGNISED_OR_NO_EXIF, EXIF_ERR_NO_EXIF))
      failed = true;
  } else {
    switch (o.out_format) {
      case SHOW_FORMAT_DISPLAY: print_display(record, iptc, xmp); break;
      case SHOW_FORMAT_LIST: print_list(record, iptc, xmp); break;
      case SHOW_FORMAT_SQL: print_sql_insert(record, iptc, xmp); break;
      case SHOW_FORMAT_TEMPLATE: print_template(); break;
      case SHOW_FORMAT_XMP:
        if (extraction_failed(print_serialised_xmp(xmp), EXIF_ERR_NO_METADATA)) failed = true;
        break;
      default: break;
    }
  }
  // A packet the toolkit refused leaves the file partly read, as a value of
  // the EXIF data out of reach does; a deferred packet may have been parsed
  // by the output (a template, a generated name).
  if (xmp && xmp->refused) failed = true;
  if (failed) exif_note_file_failure();
  if (xmp) xmp_free_record(xmp);
}

// Whether the run parses every file's XMP packet as it reads the file: when
// its output shows XMP whatever the fields named (the display or a list of
// the XMP group, the packet itself), has a column for an XMP field, or the
// reading is traced. Otherwise a packet is parsed only when a value of it is
// asked for by name (a template, a generated file name) or when it alone
// could make the file one with metadata; a packet never parsed gives no
// warning and no failure.
static bool every_packet_parsed() {
  const SHOW_OPTIONS &o = show_options;
  if (exif_settings->trace) return true;
  if (o.do_thumbnail || o.do_audio || o.do_exif_save) return false;  // nothing is listed
  switch (o.out_format) {
    case SHOW_FORMAT_DISPLAY: return o.group_xmp != 0;
    case SHOW_FORMAT_LIST: return o.group_xmp != 0 || show_selects_xmp_field();
    case SHOW_FORMAT_SQL: return show_selects_xmp_field();
    case SHOW_FORMAT_XMP: return true;
    default: return false;
  }
}

// The walk hands each file to the file road with the run's created-file list.
static bool walk_file(const char *display, const char *name, void *created) {
  pixshow_file_road(display, name, (CREATED_LIST *)created, true);
  return true;
}

void pixshow_walk_directory(char *display, const char *name, uint8_t recurse, CREATED_LIST *created) {
  DIR_WALK walk = {};
  walk.recurse = recurse;
  walk.created = created;
  walk.file = walk_file;
  walk.context = created;
  dir_walk(display, SHOW_PATH_SIZE, name, &walk);
}

// The display directory of an operand: the absolute working directory with
// /a, else the text given (without trailing '/', which the display path
// adds).
static void operand_display(const char *given, char *display) {
  if (show_options.absolute_paths) {
    if (!get_current_dir(display, SHOW_PATH_SIZE)) snprintf(display, SHOW_PATH_SIZE, "%s", given);
    return;
  }
  snprintf(display, SHOW_PATH_SIZE, "%s", given);
  size_t n = strlen(display);
  while (n > 1 && display[n - 1] == '/') display[--n] = '\0';
}

static void run_operand(const char *operand, CREATED_LIST *created) {
  static char display[SHOW_PATH_SIZE];
  static char directory[SHOW_PATH_SIZE], name[SHOW_PATH_SIZE];
  if (strlen(operand) >= (size_t)SHOW_PATH_SIZE) {
    exif_error("Error: Can't open directory %s\n", operand);
    exif_note_file_failure();
    return;
  }
  switch (get_path_type(operand)) {
    case PATH_DIRECTORY:
    case PATH_DOT:
    case PATH_DOTDOT:
      if (chdir(operand) != 0) {
        exif_error("Error: Can't open directory %s\n", operand);
        exif_note_file_failure();
        return;
      }
      operand_display(operand, display);
      pixshow_walk_directory(display, ".", show_options.recurse, created);
      break;
    case PATH_FILE:
      if (split_dir_name(operand, directory, name) != 0) {
        exif_error("Error: Can't open directory %s\n", operand);
        exif_note_file_failure();
        return;
      }
      if (directory[0] != '\0') {
        if (chdir(directory) != 0) {
          exif_error("Error: Can't open directory %s\n", directory);
          exif_note_file_failure();
          return;
        }
        operand_display(directory, display);
      } else {
        snprintf(display, sizeof display, "%s", base_display);
      }
      pixshow_file_road(display, name, created, false);
      break;
    default:  // reported by get_path_type (a missing file, among others)
      exif_note_file_failure();
      break;
  }
}

int pixshow_main(int argc, char16_t *const wargv[]) {
  const uint8_t debug = (argc > 0 && wargv[0] && wargv[0][0] == u'+') ? 1 : 0;
  init_settings(debug, 1);
  exif_reset_file_failures();
  iptc_startup();
  xmp_startup();

  char **argv = nullptr;
  int first = pixshow_parse_options(argc, wargv, &argv);
  const SETTINGS *s = exif_settings;
  if (s->trace) {
    printf("File In Character Set : %s\n", codepage_name(s->cmd_in_cp));
    printf("File Out Character Set: %s\n", codepage_name(s->cmd_cp));
    printf("EXIF Character Set    : %s\n", codepage_name(s->exif_cp));
    printf("IPTC Character Set    : %s\n", codepage_name(s->iptc_cp));
  }
  if (first < 0) exif_exit(EXIF_EXIT_LIMIT);
  const SHOW_OPTIONS &o = show_options;
  if (o.show_help) {
    pixshow_usage();
    exif_exit(0);
  }
  if (o.show_charsets) {
    print_charsets();
    exif_exit(0);
  }
  if (o.show_version) {
    print_version("pixshow");
    exif_exit(0);
  }
  xmp_set_packet_deferral(!every_packet_parsed());

  if (!get_current_dir(saved_dir, sizeof saved_dir)) saved_dir[0] = '\0';
  saved_dir_fd = open(".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  snprintf(base_display, sizeof base_display, "%s", o.absolute_paths ? saved_dir : "");

  if (o.out_format == SHOW_FORMAT_LIST && o.list_variant == LIST_HEADER) print_list_header();
  if (o.template_text) template_expand(o.template_text, o.template_length, 0, nullptr, 0);
  CREATED_LIST *created = created_list_new(__LINE__);
  if (!created) no_created_list();

  for (int i = first; i < argc; i++) {
    run_operand(argv[i], created);
    if (saved_dir_fd < 0 || fchdir(saved_dir_fd) != 0) {
      exif_error("Error: Can't open directory %s\n", saved_dir);
      exif_note_file_failure();
    }
  }

  if (o.template_text) template_expand(o.template_text, o.template_length, 2, nullptr, 0);
  created_list_free(created);
  show_options_reset();  // releases the template block
  xmp_set_packet_deferral(false);
  if (saved_dir_fd >= 0) close(saved_dir_fd);
  free_argv(argv);
  fflush(stdout);
  return exif_run_status(0);
}

}  // namespace pixlore
