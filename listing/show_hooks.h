// HOOKS: the calls of the listing modules into library parts that are still
// being written (read driver, created-file list, pseudo fields, templates,
// undefined fields, IPTC lookups, XMP nicknames and values). Each hook is
// one line over the real function once that part is in the library; until
// then it answers as a file without that kind of data would.
#ifndef PIXLORE_LISTING_SHOW_HOOKS_H
#define PIXLORE_LISTING_SHOW_HOOKS_H

#include <cstdint>

#include "core/pixlore.h"

namespace pixlore {

struct FILE_RECORD;
struct IPTC_LIST;
struct XMP_RECORD;
struct CREATED_LIST;

// Read driver (exif_read_file with no memory buffer).
EXIF_ERROR hook_read_file(const char *directory, const char *file_name, FILE_RECORD **record,
                          IPTC_LIST **iptc, XMP_RECORD **xmp, uint8_t sort);

// Created-file list.
CREATED_LIST *hook_created_list_new(int line);
void hook_created_list_free(CREATED_LIST *list);
void hook_created_list_add(CREATED_LIST *list, const char *name);
uint8_t hook_created_list_contains(CREATED_LIST *list, const char *name);

// Splits a path at its last '/' into directory and name (EXIF_NAME_SIZE
// bytes each); -1 when a part does not fit.
int hook_split_dir_name(const char *path, char *directory, char *name);

// Templates.
EXIF_ERROR hook_template_expand(const char *text, int length, uint16_t section, char *buffer,
                                uint16_t size);
void hook_render_name_template(const char *text, int length, char *buffer, int size);

// Pseudo-field table: rows 0 .. hook_pseudo_end_row() - 1.
int hook_pseudo_end_row();
int hook_pseudo_find_nickname_from(const char *nickname, int start);
int32_t *hook_pseudo_slot(int row);
int hook_pseudo_category(int row);
int hook_pseudo_is_group(int row);
int hook_pseudo_is_text(int row);
const char *hook_pseudo_nickname(int row);
const char *hook_pseudo_description(int row);
EXIF_ERROR hook_pseudo_field_value(int row, const char **value);

// Fills a catalogue user row for "tag-XXXX"; 0 and the row, or a code.
EXIF_ERROR hook_add_undefined_field(const char *name, int32_t *row);

// IPTC.
void hook_iptc_startup();
int hook_iptc_find_nickname_from(const char *nickname, int start);
const char *hook_iptc_field_value_text(int row);
const char *hook_iptc_record_name(int record);

// XMP.
void hook_xmp_startup();
void hook_xmp_free_record(XMP_RECORD *record);
int hook_xmp_parse_nickname(const char *text, int start, const char **sub_part);
bool hook_xmp_is_array_kind(int kind);
const char *hook_xmp_field_nickname(XMP_RECORD *record, int row);
const char *hook_xmp_field_value(XMP_RECORD *record, int index, const char *sub_part, int raw);
const char *hook_xmp_generate_array_nickname(XMP_RECORD *record, int index, int n);
const char *hook_xmp_generate_qualified_nickname(XMP_RECORD *record, int index);
EXIF_ERROR hook_xmp_print_serialised(XMP_RECORD *record);
const char *hook_xmp_schema_description(int schema);

}  // namespace pixlore

#endif
