// Field lists and templates of pixshow's command line.
#include "listing/show_select.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "blocks/iptc.h"
#include "blocks/xmp.h"
#include "blocks/xmp_nick.h"
#include "core/exif_catalogue.h"
#include "core/exif_encode.h"
#include "core/exif_fileio.h"
#include "core/exif_list.h"
#include "core/exif_pseudo.h"
#include "core/pixlore.h"
#include "listing/show_options.h"

namespace pixlore {

// Group rows of the pseudo-field table, by nickname.
enum { GROUP_ALL, GROUP_EXIF_ALL, GROUP_IPTC_ALL, GROUP_XMP_ALL, GROUP_RMETA_ALL, GROUP_COMMON };

static void duplicate(const char *name) {
  exif_warning("Warning: Duplicate field name '%s' ignored\n", name);
}

// Gives a free slot the next position; a selected one is a duplicate.
// Returns true when the slot received a position.
static bool take_slot(int32_t *slot, uint16_t *counter, const char *name) {
  // Never-selected rows are passed over silently, while a row that already holds a position gives
  // the duplicate warning. IPTC rows and pseudo fields come through here too, so their never
  // markers must equal SLOT_NEVER to be caught.
  if (*slot == SLOT_NEVER) return false;
  if (*slot >= 0) {
    duplicate(name);
    return false;
  }
  *slot = (*counter)++;
  return true;
}

void select_exif_fields(uint16_t *counter) {
  // Row 0 is left out and there is no limit at SHOW_MAX_POSITIONS, so the counter can pass 500
  // here; pixshow_parse_field_list therefore tests it with >=. A row that already held a position
  // moves to the new one, and no row takes over the old number.
  for (int32_t r = 1; r < EXIF_END_ROW; r++)
    if (exif_catalogue[r].slot != SLOT_NEVER) exif_catalogue[r].slot = (*counter)++;
}

void select_rmeta_fields(uint16_t *counter) {
  for (int32_t r = 1; r < EXIF_END_ROW; r++)
    if (exif_catalogue[r].group == GROUP_RICOH_CUSTOM && exif_catalogue[r].slot != SLOT_NEVER)
      exif_catalogue[r].slot = (*counter)++;
}

void select_iptc_fields(uint16_t *counter) {
  for (int r = 1; r < IPTC_END_ROW; r++)
    if (iptc_dataset_table[r].slot != IPTC_SLOT_NEVER) iptc_dataset_table[r].slot = (*counter)++;
}

void select_xmp_fields(uint16_t *counter) {
  for (int r = 1; r < XMP_PROPERTY_END; r++)
    if (xmp_properties[r].schema != 0 && xmp_properties[r].slot != XMP_SLOT_NEVER)
      xmp_properties[r].slot = (*counter)++;
}

void pixshow_select_common_exif(uint16_t *counter) {
  for (int32_t r = 0; r < EXIF_END_ROW && *counter < SHOW_MAX_POSITIONS; r++) {
    // The slot is written through a const reference, which compiles only because the member is
    // mutable.
    const FIELD_DEF &f = exif_catalogue[r];
    if (!f.exif_common || f.ifd_pointer || (f.group != GROUP_IFD0 && f.group != GROUP_EXIF))
      continue;
    // Keeps the earlier position, unlike the whole-group selectors, which overwrite it. The
    // warning shows the row's own nickname, since the user typed only the group's name.
    if (f.slot >= 0)
      duplicate(f.nickname);
    else
      f.slot = (*counter)++;
  }
}

// Runs the selection of a group row of the pseudo-field table.
static void select_group(int row, uint16_t *counter) {
  SHOW_OPTIONS &o = show_options;
  const char *nick = pseudo_fields[row].nickname;
  int group = -1;
  // The order must follow the GROUP_ enum: the index of the matching name is used directly as the
  // case value below. A nickname that matches none leaves -1 and ends in the default branch.
  static const char *const group_names[] = {"all", "exif", "iptc", "xmp", "rmeta", "exif-common"};
  for (int g = 0; g < 6; g++)
    if (strcmp(nick, group_names[g]) == 0) group = g;
  switch (group) {
    case GROUP_ALL:
      select_exif_fields(counter);
      select_iptc_fields(counter);
      select_xmp_fields(counter);
      // The rows of GROUP_RICOH_CUSTOM already got positions from select_exif_fields; this second
      // pass moves them behind the XMP columns.
      select_rmeta_fields(counter);
      o.group_exif = o.group_iptc = o.group_xmp = o.group_rmeta = 1;
      break;
    case GROUP_EXIF_ALL:
      select_exif_fields(counter);
      o.group_exif = 1;
      break;
    case GROUP_IPTC_ALL:
      select_iptc_fields(counter);
      o.group_iptc = 1;
      break;
    case GROUP_XMP_ALL:
      select_xmp_fields(counter);
      o.group_xmp = 1;
      break;
    case GROUP_RMETA_ALL:
      select_rmeta_fields(counter);
      o.group_rmeta = 1;
      break;
    case GROUP_COMMON:
      // Sets no group switch: these fields appear only through the positions they receive.
      pixshow_select_common_exif(counter);
      break;
    default:
      exif_error("Internal Error: Unknown group nickname index %d\n", row);
      break;
  }
}

// Every selected row becomes unselected; a file-name, generated-name or
// file-attribute pseudo field that was selected makes the list show files
// without metadata too.
static void reset_selection() {
  // Runs to EXIF_CATALOGUE_ROWS, past the EXIF_END_ROW at which the group selectors stop. Only
  // slots of 0 and above are reset, so the never-selected marks survive.
  for (int32_t r = 0; r < EXIF_CATALOGUE_ROWS; r++)
    if (exif_catalogue[r].slot >= 0) exif_catalogue[r].slot = SLOT_OFF;
  for (int r = 0; r < IPTC_TABLE_SIZE; r++)
    if (iptc_dataset_table[r].slot >= 0) iptc_dataset_table[r].slot = IPTC_SLOT_FREE;
  for (int r = 0; r <= XMP_PROPERTY_END; r++) {
    if (xmp_properties[r].slot >= 0) {
      xmp_properties[r].slot = XMP_SLOT_OFF;
      // The sub-part belongs to the selection just dropped and goes with it.
      xmp_properties[r].sub_part[0] = '\0';
    }
  }
  for (int r = 0; r < PSEUDO_END_ROW; r++) {
    int32_t *slot = &pseudo_fields[r].slot;
    if (*slot >= 0) {
      *slot = SLOT_OFF;
      // Looks at the selection being replaced, not at the new list, so it must run before any new
      // position is handed out.
      if (pseudo_fields[r].category <= 2) show_options.list_empty_files = 1;
    }
  }
}

// Selects one name of the list. Returns true when it matched any table.
static bool select_name(const char *name, uint16_t *counter) {
  const size_t length = strlen(name);
  // The asterisk only decides here whether the search goes on after the first hit; the matching
  // itself is left to the find functions. A plain name found in the EXIF catalogue skips the IPTC
  // and XMP tables but is still looked up among the pseudo fields.
  const bool wildcard = length > 0 && name[length - 1] == '*';
  bool found = false;

  // EXIF catalogue: a plain name takes its first match, a wildcard all.
  for (int32_t r = catalogue_find_nickname_from(name, 1);
       r >= 0 && *counter < SHOW_MAX_POSITIONS && (wildcard || !found);
       r = catalogue_find_nickname_from(name, r + 1)) {
    // Set whatever take_slot returns, so a duplicate or never-selected EXIF field is not also
    // reported as unknown.
    found = true;
    take_slot(&exif_catalogue[r].slot, counter, name);
  }

  // IPTC: only a match that receives a position counts as found.
  for (int r = iptc_find_nickname_from(name, 1);
       r >= 0 && *counter < SHOW_MAX_POSITIONS && (wildcard || !found);
       r = iptc_find_nickname_from(name, r + 1)) {
    if (take_slot(&iptc_dataset_table[r].slot, counter, name)) found = true;
  }

  // XMP: a struct selects its members; a list item keeps its sub-part.
  const char *sub_part = "";
  for (int r = xmp_parse_nickname(name, 1, &sub_part);
       r >= 0 && r < XMP_PROPERTY_END && *counter < SHOW_MAX_POSITIONS && (wildcard || !found);
       r = xmp_parse_nickname(name, r + 1, &sub_part)) {
    XMP_PROPERTY_DEF &p = xmp_properties[r];
    if (p.slot == XMP_SLOT_NEVER) {
      if (p.kind == XMP_KIND_STRUCT) {
        // Members stand directly behind their struct's row, and the first row with member 0 ends
        // the run. The limit is not tested inside the run: with the counter at 498, four members
        // get 498 to 501.
        for (int m = r + 1; m < XMP_PROPERTY_END && xmp_properties[m].member != 0; m++)
          xmp_properties[m].slot = (*counter)++;
        found = true;
      } else {
        exif_warning("Warning: XMP Structure field cannot be include in field list, %s ignored\n",
                     name);
      }
    } else if (p.slot >= 0) {
      duplicate(name);
    } else {
      p.slot = (*counter)++;
      // Copies at most SHOW_SUBPART_MAX characters, because sub_part is only a pointer set by the
      // parser and the row needs its own text.
      snprintf(p.sub_part, sizeof p.sub_part, "%.*s", SHOW_SUBPART_MAX, sub_part);
      found = true;
    }
  }

  // Pseudo fields, and the group names among them.
  for (int r = pseudo_find_nickname_from(name, 1); r >= 0 && *counter < SHOW_MAX_POSITIONS;
       r = pseudo_find_nickname_from(name, r + 1)) {
    if (pseudo_fields[r].group) {
      select_group(r, counter);
      found = true;
    } else if (take_slot(&pseudo_fields[r].slot, counter, name)) {
      found = true;
    }
  }

  // tag-XXXX names a field the catalogue does not know.
  if (!found && strncmp(name, "tag-", 4) == 0) {
    // Eight characters are the prefix "tag-" and four digits.
    if (length == 8) {
      int32_t row = 0;
      EXIF_ERROR r = add_undefined_field(name, &row);
      if (r == EXIF_OK) {
        take_slot(&exif_catalogue[row].slot, counter, name);
        found = true;
      } else {
        exif_error("Error: Can't add undefined field reference '%s': %s\n", name, exif_strerror(r));
      }
    } else {
      exif_error(
          "Error: Invalid tag nickname '%s', must formatted as 'tag-9999' where 9999 are "
          "hexadecimal digits\n",
          name);
    }
  }
  return found;
}

int pixshow_parse_field_list(const char *list) {
  SHOW_OPTIONS &o = show_options;
  // select_group only ever sets these switches, so a group of an earlier list would otherwise stay
  // on.
  o.group_exif = o.group_iptc = o.group_xmp = o.group_rmeta = 0;
  reset_selection();

  static char text[SHOW_LIST_TEXT_SIZE];
  int length;
  if (list[0] == '@') {
    length = read_list_file(list + 1, text, (int)sizeof text);
  } else {
    // An inline list is cut to 2047 bytes plus the terminator; the length is then taken from the
    // copy, so end stays inside the buffer.
    snprintf(text, sizeof text, "%s", list);
    length = (int)strlen(text);
  }
  const char *pos = text, *end = text + length;

  uint16_t counter = 0;
  std::string name;
  for (;;) {
    name = list_next_value(&pos, end, '"');
    if (name.empty()) break;
    if (!select_name(name.c_str(), &counter)) {
      exif_error("Warning: Unknown field name '%s' ignored.\n", name.c_str());
    }
    if (counter >= SHOW_MAX_POSITIONS) {
      // Looks one value ahead, so a list that ends exactly at the limit gives no warning.
      if (list_next_value(&pos, end, '"')[0] != '\0')
        exif_warning("Warning: More than %d fields specified, remainder ignored.\n",
                     SHOW_MAX_POSITIONS);
      break;
    }
  }
  // The earlier selection has already been reset by now and is not restored on this failure.
  if (counter == 0) {
    exif_error("Error: No valid fields names specified.\n");
    return 1;
  }
  return 0;
}

bool show_selects_xmp_field() {
  // The upper bound matters because group and struct selection can number rows past 499; a row at
  // position 500 is not shown and does not count.
  for (int r = 0; r < XMP_PROPERTY_END; r++)
    if (xmp_properties[r].slot >= 0 && xmp_properties[r].slot < SHOW_MAX_POSITIONS) return true;
  return false;
}

int load_template(const char *arg) {
  SHOW_OPTIONS &o = show_options;
  char *block = nullptr;
  int length = 0;
  if (arg[0] == '@') {
    const char *name = arg + 1;
    int64_t capacity;
    if (strcmp(name, "-") == 0) {
      // The size of standard input cannot be asked beforehand, so a fixed capacity is used.
      capacity = SHOW_STDIN_TEMPLATE;
    } else {
      uint64_t size = get_file_size(name);
      if (size == 0) {
        exif_error("Error: Can't determine size of template file '%s', or file is empty\n", name);
        return 1;
      }
      // Keeps capacity + 1 within an int for the read below: the largest size let through,
      // INT32_MAX - 1, gives exactly INT32_MAX.
      if (size > (uint64_t)INT32_MAX - 1) {
        exif_error("Error: Can't allocate %lld bytes of memory for template\n", (long long)size);
        return 1;
      }
      capacity = (int64_t)size;
    }
    block = (char *)EXIF_MALLOC(capacity + 1, EXIF_OWNER_TM);
    if (!block) {
      exif_error("Error: Can't allocate %d bytes of memory for template\n", (int)capacity);
      return 1;
    }
    length = read_list_file(name, block, (int)capacity + 1);
  } else {
    length = (int)strlen(arg);
    block = (char *)EXIF_MALLOC((int64_t)length + 1, EXIF_OWNER_TM);
    if (!block) {
      exif_error("Error: Can't allocate %d bytes of memory for template\n", length);
      return 1;
    }
    memcpy(block, arg, (size_t)length + 1);
  }
  // The old template is freed only once the new text is in its block, so the error returns above
  // leave it in use.
  if (o.template_text) exif_mfree(o.template_text, EXIF_OWNER_TM);
  o.template_text = block;
  o.template_length = length;
  // An empty or failed read also returns 1, but by then its block has replaced the former template
  // and belongs to the options.
  return length <= 0 ? 1 : 0;
}

}  // namespace pixlore
