// HOOKS: stand-ins for library parts still being written; see show_hooks.h.
#include "listing/show_hooks.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "blocks/iptc.h"
#include "blocks/xmp.h"
#include "blocks/xmp_nick.h"
#include "core/exif_names.h"
#include "core/exif_read.h"
#include "core/exif_record.h"
#include "core/exif_win.h"

namespace pixlore {

EXIF_ERROR hook_read_file(const char *directory, const char *file_name, FILE_RECORD **record,
                          IPTC_LIST **iptc, XMP_RECORD **xmp, uint8_t sort) {
  return exif_read_file(directory, file_name, nullptr, 0, record, iptc, xmp, sort);
}

CREATED_LIST *hook_created_list_new(int line) { return created_list_new(line); }
void hook_created_list_free(CREATED_LIST *list) { created_list_free(list); }
// A null list is accepted and the name is dropped; the lookup below likewise answers 0 for a null
// list.
void hook_created_list_add(CREATED_LIST *list, const char *name) {
  if (list) created_list_add(list, name);
}
uint8_t hook_created_list_contains(CREATED_LIST *list, const char *name) {
  return list ? created_list_contains(list, name) : 0;
}

int hook_split_dir_name(const char *path, char *directory, char *name) {
  return split_dir_name(path, directory, name);
}

// Copies the text unexpanded, and only for section 1; another section writes nothing. With a
// buffer the copy is cut to size - 1 characters and terminated: length 5 and size 4 leave 3
// characters. Without one, exactly length bytes go to standard output.
EXIF_ERROR hook_template_expand(const char *text, int length, uint16_t section, char *buffer,
                                uint16_t size) {
  if (section != 1) return EXIF_ERR_NO_NICKNAMES;
  if (buffer)
    snprintf(buffer, size, "%.*s", length, text);
  else
    fwrite(text, 1, (size_t)length, stdout);
  // The same code comes back whether or not text was written, so the result does not tell a caller
  // if there was output.
  return EXIF_ERR_NO_NICKNAMES;
}

// Nicknames are left as they stand, and a name longer than size - 1 characters is cut without a
// report.
void hook_render_name_template(const char *text, int length, char *buffer, int size) {
  snprintf(buffer, size, "%.*s", length, text);
}

// A row is known by its index alone, and hook_pseudo_field_value switches on fixed indexes, so
// moving or inserting rows means changing that switch too. A nonzero group keeps a row out of
// wildcard searches.
struct STUB_PSEUDO {
  int category;
  const char *nickname;
  const char *description;
  int group;
  int text;
  int32_t slot;
};

// clang-format off
static STUB_PSEUDO stub_pseudo[] = {
    {0, "uNkNoWn", "UnKnOwN NiCkNaMe", 0, 1, -2},
    {3, "all", "All EXIF, IPTC, and XMP fields", 1, 1, -2},
    {3, "exif", "All EXIF fields", 1, 1, -2},
    {3, "iptc", "All IPTC fields", 1, 1, -2},
    {3, "xmp", "All XMP fields", 1, 1, -2},
    {3, "rmeta", "All Ricoh RMETA fields", 1, 1, -2},
    {3, "exif-common", "Common EXIF fields", 1, 1, -2},
    {0, "file-dir", "File directory", 0, 1, -1},
    {0, "file-name-full", "File name with path", 0, 1, 0},
    {0, "file-name", "File name", 0, 1, -1},
    {0, "file-ext", "File name extension", 0, 1, -1},
    {0, "file-base", "Base file name", 0, 1, -1},
    {2, "file-size", "File size in bytes", 0, 0, -1},
};
// clang-format on
static const int STUB_PSEUDO_ROWS = (int)(sizeof stub_pseudo / sizeof stub_pseudo[0]);

int hook_pseudo_end_row() { return STUB_PSEUDO_ROWS; }
// Returns the first match at or after start, or -1, so a caller walks all matches by passing the
// last row plus 1. For "file-name*" the first 9 characters are compared: start 0 gives row 8,
// start 9 gives row 9, and start 10 gives -1.
int hook_pseudo_find_nickname_from(const char *nickname, int start) {
  size_t n = strlen(nickname);
  // The length test comes first so that an empty nickname does not read the byte before the
  // string.
  bool wild = n > 0 && nickname[n - 1] == '*';
  for (int r = start < 0 ? 0 : start; r < STUB_PSEUDO_ROWS; r++) {
    if (wild) {
      // Groups are skipped only for wildcards, so "exif*" finds nothing while "exif" finds row 2.
      if (!stub_pseudo[r].group && str_nicmp(stub_pseudo[r].nickname, nickname, (int)n - 1) == 0)
        return r;
    } else if (str_nicmp(stub_pseudo[r].nickname, nickname, 50) == 0) {
      return r;
    }
  }
  return -1;
}
// Hands out the address inside the table, so what a caller stores there stays for later calls.
// Neither this nor the accessors below check row, which must lie from 0 to hook_pseudo_end_row() -
// 1.
int32_t *hook_pseudo_slot(int row) { return &stub_pseudo[row].slot; }
int hook_pseudo_category(int row) { return stub_pseudo[row].category; }
int hook_pseudo_is_group(int row) { return stub_pseudo[row].group; }
int hook_pseudo_is_text(int row) { return stub_pseudo[row].text; }
const char *hook_pseudo_nickname(int row) { return stub_pseudo[row].nickname; }
const char *hook_pseudo_description(int row) { return stub_pseudo[row].description; }
// Values come from the global exif_file_record, so they describe the file it holds at the time of
// the call. The text is not copied: it belongs to the record, or for row 12 to a static buffer
// that the next request for that row overwrites.
EXIF_ERROR hook_pseudo_field_value(int row, const char **value) {
  static char size_text[32];
  const FILE_RECORD *r = &exif_file_record;
  switch (row) {
    case 7: *value = r->directory; return 0;
    case 8: *value = r->path; return 0;
    case 9: *value = r->file_name; return 0;
    case 12:
      // The cast makes the argument match %llu whatever integer type file_size has.
      snprintf(size_text, sizeof size_text, "%llu", (unsigned long long)r->file_size);
      *value = size_text;
      return 0;
    // value is set even when an error is returned, so a caller never holds an unset pointer. Rows
    // 0 to 6 and indexes outside the table give EXIF_ERR_UNKNOWN_FIELD.
    default: *value = ""; return row >= 7 && row < STUB_PSEUDO_ROWS ? 0 : EXIF_ERR_UNKNOWN_FIELD;
  }
}

// Refuses each name, with row set to 0 so that the caller's variable is defined despite the error.
EXIF_ERROR hook_add_undefined_field(const char *name, int32_t *row) {
  (void)name;
  *row = 0;
  return EXIF_ERR_TOO_MANY_UNDEFINED;
}

void hook_iptc_startup() { iptc_startup(); }
int hook_iptc_find_nickname_from(const char *nickname, int start) {
  return iptc_find_nickname_from(nickname, start);
}
const char *hook_iptc_field_value_text(int row) { return iptc_field_value_text(row); }
const char *hook_iptc_record_name(int record) { return iptc_record_name(record); }

void hook_xmp_startup() { xmp_startup(); }
void hook_xmp_free_record(XMP_RECORD *record) { xmp_free_record(record); }
int hook_xmp_parse_nickname(const char *text, int start, const char **sub_part) {
  return xmp_parse_nickname(text, start, sub_part);
}
bool hook_xmp_is_array_kind(int kind) { return xmp_is_array_kind(kind); }
const char *hook_xmp_field_nickname(XMP_RECORD *record, int row) {
  return xmp_field_nickname(record, row);
}
// Any nonzero raw asks for the raw value, not just 1.
const char *hook_xmp_field_value(XMP_RECORD *record, int index, const char *sub_part, int raw) {
  return xmp_field_value(record, index, sub_part, raw != 0);
}
const char *hook_xmp_generate_array_nickname(XMP_RECORD *record, int index, int n) {
  return xmp_generate_array_nickname(record, index, n);
}
const char *hook_xmp_generate_qualified_nickname(XMP_RECORD *record, int index) {
  return xmp_generate_qualified_nickname(record, index);
}
EXIF_ERROR hook_xmp_print_serialised(XMP_RECORD *record) { return xmp_print_serialised(record); }
// The range is tested before the table is read; row 0, negative numbers and numbers past the end
// give an empty text.
const char *hook_xmp_schema_description(int schema) {
  return schema > 0 && schema < xmp_schema_count ? xmp_schemas[schema].description : "";
}

}  // namespace pixlore
