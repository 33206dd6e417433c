// pixfields' field-definition listing over the four field tables.
#include "tools/fields_list.h"

#include <cstdio>
#include <cstring>

#include "blocks/iptc.h"
#include "blocks/xmp.h"
#include "blocks/xmp_nick.h"
#include "core/exif_makernote.h"
#include "core/exif_pseudo.h"

namespace pixlore {

namespace {

// Prints one line per field of four tables and, with detail, the values that field takes.
// print_field_definitions walks each table in row order, drops rows by their slot, lets heading
// print a title when the group changes, and passes the row number to that table's row printer. The
// EXIF, IPTC and XMP printers prefer a written help text, then a value or byte list, and otherwise
// derive a line from the type. Nothing is sorted or changed here, so the slots must be set before
// the walk.
const uint32_t NO_EXIF_TAG_SHOWN = 0xFFFF;  // the unknown-field row's tag
// Has to differ from every group, record, schema and category number; a section whose first key
// equalled it would start without a title.
const int NO_HEADING = -1000;               // no heading printed yet in a section

// Both prefixes are twelve characters wide, which keeps the columns of later rows under those of
// the first.
const char VALUES_PREFIX[] = "     Values:";
const char MORE_PREFIX[] = "            ";  // twelve blanks

// One test serves all four tables, so a row of any table that must stay out of the full listing
// needs a slot equal to SLOT_NEVER. Other negative slots appear only with all_fields.
bool shown(int32_t slot, int all_fields) { return all_fields ? slot != SLOT_NEVER : slot >= 0; }

// The end of a value-list line: the camera a row is restricted to, if any.
void end_value_line(int32_t camera) {
  // The range test also guards the index: a number outside 1 to CAMERA_TABLE_ROWS - 1 just ends
  // the line.
  if (camera != ALL_CAMERAS && camera > 0 && camera < CAMERA_TABLE_ROWS)
    printf(" (%s %s only)\n", camera_table[camera].make, camera_table[camera].model);
  else
    printf("\n");
}

// Compares only with the previous key, so rows of one group must be adjacent in their table. Keys
// 1, 1, 2, 1 would print three titles, the first one twice.
void heading(int key, int *last, const char *title) {
  if (key == *last) return;
  *last = key;
  printf("\n%s\n", title);
}

}  // namespace

// The list must end in a row with a null keyword; a list holding only that row prints the column
// heading alone. Without editable, the keyword and abbreviation columns are left blank.
void print_value_list(const VALUE_ITEM *list, int editable, DATA_TYPE data_type) {
  printf("             -----Value----- Abbrev --Num- ------Meaning-------\n");
  for (const VALUE_ITEM *v = list; v->keyword != nullptr; v++) {
    const char *prefix = v == list ? VALUES_PREFIX : MORE_PREFIX;
    // String fields store a character code in value, so 78 is shown as 'N' and not as a number.
    if (editable && data_type == DT_STRING)
      printf("%s %-15s %-5s    '%c'  %-20s", prefix, v->keyword, v->abbrev, (char)v->value, v->name);
    else if (editable)
      printf("%s %-15s %-5s %6d  %-20s", prefix, v->keyword, v->abbrev, v->value, v->name);
    else if (data_type == DT_STRING)
      printf("%s                           '%c'  %-20s", prefix, (char)v->value, v->name);
    else
      printf("%s                       %6d  %-20s", prefix, v->value, v->name);
    end_value_line(v->camera);
  }
}

// Same layout and same null-keyword end as print_value_list, but the number column holds dots
// because the value is not a single integer.
void print_byte_value_list(const BYTES_ITEM *list, int editable) {
  printf("             -----Value----- Abbrev --Num- ------Meaning-------\n");
  for (const BYTES_ITEM *v = list; v->keyword != nullptr; v++) {
    const char *prefix = v == list ? VALUES_PREFIX : MORE_PREFIX;
    if (editable)
      printf("%s %-15s %-5s    ...  %-20s", prefix, v->keyword, v->abbrev, v->name);
    else
      printf("%s                            ...  %-20s", prefix, v->name);
    end_value_line(v->camera);
  }
}

// One line of print_type_values by the count: any number, one, or n
// (many holds one %d for n).
static void count_line(uint32_t count, const char *any, const char *one, const char *many) {
  // ANY_COUNT is tested first because it is 0 and would otherwise print as a count of zero. Only
  // the last text is used as a format.
  if (count == ANY_COUNT)
    fputs(any, stdout);
  else if (count == 1)
    fputs(one, stdout);
  else
    printf(many, (int)count);
}

// The integer lines of print_type_values for one range.
static void integer_values(uint32_t count, const char *range) {
  // Kept apart from count_line because the range has to be printed too: count 3 with "0 to 65535"
  // gives "3 integers in the range 0 to 65535".
  if (count == ANY_COUNT)
    printf("     Values: Any number of integers in the range %s\n", range);
  else if (count == 1)
    printf("     Values: An integer in the range %s\n", range);
  else
    printf("     Values: %d integers in the range %s\n", (int)count, range);
}

void print_type_values(DATA_TYPE data_type, uint32_t count, int iptc) {
  // The longest range, "-2147483648 to 2147483647", takes 25 characters and the terminator, so it
  // fits.
  char range[40] = "";
  switch (data_type) {
    case DT_UBYTE:
    case DT_SBYTE:
    case DT_UNDEFINED:
      count_line(count, "     Values: Variable length binary data\n", "     Values: One byte of binary data\n",
                 "     Values: %d bytes of binary data\n");
      break;
    // An EXIF count includes the terminator and an IPTC length does not: 20 prints as 19 bytes for
    // EXIF and as up to 20 for IPTC. Count 1 is caught earlier, so the subtraction cannot yield 0.
    case DT_STRING:
      if (count == ANY_COUNT)
        printf("     Values: Text string up to %d bytes long\n", 1999);
      else if (count == 1)
        printf("     Values: Text string 1 byte long\n");
      else if (iptc)
        printf("     Values: Text string up to %d bytes long\n", (int)count);
      else
        printf("     Values: Text string %d bytes long\n", (int)count - 1);
      break;
    case DT_USHORT:
      snprintf(range, sizeof range, "0 to %u", 65535u);
      integer_values(count, range);
      break;
    // A field that may be stored either way is described by the wider range.
    case DT_ULONG:
    case DT_SHORT_OR_LONG:
      snprintf(range, sizeof range, "0 to %u", 4294967295u);
      integer_values(count, range);
      break;
    case DT_SSHORT:
      snprintf(range, sizeof range, "%d to %d", -32768, 32767);
      integer_values(count, range);
      break;
    case DT_SLONG:
      // Written as a subtraction because 2147483648 does not fit an int, so its negation would not
      // be an int constant.
      snprintf(range, sizeof range, "%d to %d", (int)-2147483647 - 1, 2147483647);
      integer_values(count, range);
      break;
    case DT_URATIONAL:
      count_line(count, "     Values: Any number of positive rational numbers\n",
                 "     Values: A positive rational number\n", "     Values: %d positive rational numbers\n");
      break;
    case DT_SRATIONAL:
      count_line(count, "     Values: Any number of positive or negative rational numbers\n",
                 "     Values: A positive or negative rational number\n",
                 "     Values: %d positive or negative rational numbers\n");
      break;
    case DT_IPTC_DATE:
      printf("     Values: A date in the format YYYYMMDD\n");
      break;
    case DT_IPTC_TIME:
      printf("     Values: A time in the format HHMMSS +/-ZZZZ\n");
      break;
    default:  // zero, floats, IFD offsets
      printf("     Not editable (data type %s not supported for editing)\n", data_type_name(data_type));
      break;
  }
}

void print_exif_field_definition(int32_t row, int detail) {
  const FIELD_DEF &f = exif_catalogue[row];
  printf("  %-25s  %c%c%c%c  %.4x  %s\n", f.nickname, f.exif_common ? 'E' : '-', 'R', f.editable ? 'W' : '-',
         f.standard, (unsigned)(f.tag & 0xFFFF), f.long_name);
  if (!detail) return;
  if (!f.editable) printf("     Not Editable\n");
  // With both lists present, a count of 1 shows the value list and any other count the byte list.
  // A value list alone is still reached by the later test, whatever the count. The date flag comes
  // before the type, which would only describe a text string.
  if (f.values_help != nullptr)
    printf("     Values: %s\n", f.values_help);
  else if (f.count == 1 && f.value_list != nullptr)
    print_value_list(f.value_list, f.editable, f.data_type);
  else if (f.bytes_list != nullptr)
    print_byte_value_list(f.bytes_list, f.editable);
  else if (f.value_list != nullptr)
    print_value_list(f.value_list, f.editable, f.data_type);
  else if (f.date)
    printf("     Values: A date/time in the format YYYY:MM:DD HH:MM:SS\n");
  else
    print_type_values(f.data_type, f.count, 0);
}

void print_iptc_field_definition(int row, int detail) {
  const IPTC_DATASET_DEF &d = iptc_dataset_table[row];
  const char letters[5] = {d.resource_id == IPTC_RES_IIM && d.record == 2 ? 'I' : '-', 'R', d.editable ? 'W' : '-',
                           d.standard ? 'S' : '-', '\0'};
  // Record 2, dataset 5 prints as 2.005; only the low byte of dataset is shown.
  if (d.resource_id == IPTC_RES_IIM)
    printf("  %-25s  %s  %1.1d.%3.3d %s\n", d.nickname, letters, (int)d.record, (int)(d.dataset & 0xFF), d.name);
  else
    printf("  %-25s  %s  ----- %s\n", d.nickname, letters, d.name);
  if (!detail) return;
  if (!d.editable) printf("     Not Editable\n");
  if (d.note != nullptr) {
    printf("     Values: %s\n", d.note);
  } else if (d.value_list == nullptr && d.bytes_list == nullptr) {
    // The final 1 makes a text's max_length count without a terminator. The repeat line belongs to
    // this branch only, so a field with a note or a list does not show it.
    print_type_values(d.type, d.max_length, 1);
    if (d.max_repeats > 1) printf("             This field can be repeated up to %d times.\n", (int)d.max_repeats);
  } else if (d.max_length == 1 && d.value_list != nullptr) {
    print_value_list(d.value_list, d.editable, d.type);
  } else if (d.bytes_list != nullptr) {
    print_byte_value_list(d.bytes_list, d.editable);
  } else {
    // Reached only with a value list, no byte list and a max_length other than 1.
    print_value_list(d.value_list, d.editable, d.type);
  }
}

static const char *value_type_name(int type) {
  return type >= 0 && type < XMP_VALUE_TYPE_COUNT ? xmp_value_type_names[type] : "";
}

void print_xmp_field_definition(int row, int detail) {
  const XMP_PROPERTY_DEF &p = xmp_properties[row];
  char name[160];
  // member is an offset to the row that supplies the prefix: row 40 with member -3 takes its
  // prefix from row 37. Zero means the row is not part of a structure.
  if (p.member != 0 && row + p.member >= 0)
    snprintf(name, sizeof name, "%s.%s", xmp_properties[row + p.member].nickname, p.nickname);
  else
    snprintf(name, sizeof name, "%s", p.nickname);
  // Appends at the current end with only the remaining size, so a long name is cut off rather than
  // overrun.
  if (xmp_is_array_kind(p.kind)) snprintf(name + strlen(name), sizeof name - strlen(name), "[]");
  if (p.exif_tag == XMP_NO_TAG)
    printf("  %-40s  %c%c%c%c  ----  %s\n", name, 'X', 'R', 'W', 'S', p.name);
  else
    printf("  %-40s  %c%c%c%c  %.4x  %s\n", name, 'X', 'R', 'W', 'S', (unsigned)p.exif_tag, p.name);
  if (!detail) return;
  if (p.kind == XMP_KIND_STRUCT) printf("     Not Editable\n");
  const char *type_name = value_type_name(p.value_type);
  if (p.help != nullptr) {
    printf("     Values: %s\n", p.help);
  } else if (p.value_type == XMP_TYPE_INTEGER && p.value_list != nullptr) {
    // An integer property prefers its value list over a byte list; other types try the byte list
    // first. DT_USHORT selects the numeric column, and the 1 turns on the keyword columns.
    print_value_list(p.value_list, 1, DT_USHORT);
  } else if (p.bytes_list != nullptr) {
    print_byte_value_list(p.bytes_list, 1);
  } else if (p.value_list != nullptr) {
    print_value_list(p.value_list, 1, DT_USHORT);
  } else if (p.kind != XMP_KIND_SIMPLE) {
    const char *kind = p.kind >= 0 && p.kind < XMP_KIND_COUNT ? xmp_kind_names[p.kind] : "";
    printf("     Values: %s of %s.\n", kind, type_name);
  } else if (p.minimum != 0 || p.maximum != 0) {
    // Both limits at 0 mean no range, while 0 to 5 counts as one. Non-integers show two decimals,
    // such as 0.00 to 5.00.
    if (p.value_type == XMP_TYPE_INTEGER)
      printf("     Values: An Integer in the range %d to %d.\n", (int)p.minimum, (int)p.maximum);
    else
      printf("     Values: A %s in the range %.2f to %.2f.\n", type_name, p.minimum, p.maximum);
  } else if (p.value_type == XMP_TYPE_INTEGER) {
    printf("     Values: An Integer.\n");
  } else if (p.value_type == XMP_TYPE_LANG_ALT) {
    printf("     Values: %s.\n", type_name);
  } else {
    printf("     Values: A %s.\n", type_name);
  }
}

void print_derived_field_definition(int row) {
  printf("  %-25s  -R--  ----  %s\n", pseudo_fields[row].nickname, pseudo_fields[row].description);
}

void print_field_definitions(int detail, int all_fields) {
  printf("\n  ------- Field Name ------ -Attr- -Tag- ----- Description ----------\n");
  int last = NO_HEADING;
  for (int32_t r = 1; r < EXIF_END_ROW; r++) {
    const FIELD_DEF &f = exif_catalogue[r];
    // Placeholder tags and IFD pointers are left out even with all_fields.
    if (f.tag == NO_EXIF_TAG_SHOWN || f.ifd_pointer || !shown(f.slot, all_fields)) continue;
    heading(f.group, &last, exif_group_name(f.group));
    print_exif_field_definition(r, detail);
    if (detail) printf("\n");
  }
  // Each section starts afresh, because a record number may equal the last EXIF group number and
  // its title would then be lost.
  last = NO_HEADING;
  for (int r = 1; r < IPTC_END_ROW; r++) {
    const IPTC_DATASET_DEF &d = iptc_dataset_table[r];
    if (!shown(d.slot, all_fields)) continue;
    heading(d.record, &last, iptc_record_name(d.record));
    print_iptc_field_definition(r, detail);
    if (detail) printf("\n");
  }
  last = NO_HEADING;
  // Starts at row 0, unlike the other tables, and stops at the end marker or the row limit,
  // whichever comes first.
  for (int r = 0; r < XMP_PROPERTY_END && xmp_properties[r].schema != XMP_SCHEMA_END; r++) {
    const XMP_PROPERTY_DEF &p = xmp_properties[r];
    // Rows without a namespace must go before heading, since schema is used there as an index into
    // xmp_schemas.
    if (p.schema == XMP_NS_NONE || !shown(p.slot, all_fields)) continue;
    heading(p.schema, &last, xmp_schemas[p.schema].description);
    print_xmp_field_definition(r, detail);
    if (detail) printf("\n");
  }
  last = NO_HEADING;
  for (int r = 1; r < PSEUDO_END_ROW; r++) {
    const PSEUDO_FIELD &p = pseudo_fields[r];
    if (!shown(p.slot, all_fields)) continue;
    heading(p.category, &last, pseudo_category_names[p.category]);
    print_derived_field_definition(r);
    // Derived fields have no value lines, but the empty line still follows to match the other
    // sections.
    if (detail) printf("\n");
  }
}

}  // namespace pixlore
