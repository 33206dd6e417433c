// pixamend's edit tables and edit options, shared by the whole writer.
#include "writer/exif_edit.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "core/exif_catalogue.h"
#include "core/exif_fileio.h"
#include "core/exif_list.h"
#include "core/exif_makernote.h"

namespace pixlore {

// Each entry takes over 4,000 bytes, so a table of 4,000 entries is over 16 MB and needs static
// storage, not the stack. Static storage also starts count and base_count at 0.
EDIT_TABLE exif_edit_table;
EDIT_TABLE iptc_edit_table;
EDIT_TABLE xmp_edit_table;

// The values are matched to EDIT_OPTIONS by position. Nearly all members are small integers, so a
// member added or moved there without the same change here would still compile and shift the
// defaults.
EDIT_OPTIONS edit_options = {
    0, 0, 0, 0, 0, 0,  // set_dims, erase_exif, erase_flashpix, drop_app2, erase_iptc, erase_xmp
    1,                 // backup
    '"',               // quote_char
    THUMB_NONE,        // thumb_action
    0, 0, 0,           // exif_add, iptc_add, xmp_add
    0, 0, 0,           // exif_remove, iptc_remove, xmp_remove
};

EDIT_OPTIONS *edit_run_options = &edit_options;

EDIT_FIELD_ROWS edit_rows;

uint16_t ifd_pointer_tags[64];

static int32_t failed_fields = 0;

void edit_field_failed(const FILE_RECORD *rec, const char *format, ...) {
    // Holds 2 * 2001 + 512 = 4514 bytes; vsnprintf cuts longer text and still terminates it. Being
    // static, the buffer is shared by all calls.
    static char text[2 * EDIT_VALUE_SIZE + 512];
    va_list args;
    va_start(args, format);
    vsnprintf(text, sizeof text, format, args);
    va_end(args);
    exif_error("Error: File %s: %s", rec->path, text);
    edit_count_failed_field();
}

void edit_count_failed_field() { failed_fields++; }

int32_t edit_failed_fields() { return failed_fields; }

void edit_reset_failed_fields() { failed_fields = 0; }

// False also when no XMP edit is asked for, so a run without list edits does not count as
// XMP-only.
bool only_xmp_edits(const EDIT_OPTIONS *o) {
    if (!o->xmp_add && !o->xmp_remove) return false;
    return !o->exif_add && !o->iptc_add && !o->exif_remove && !o->iptc_remove && !o->erase_exif &&
           !o->erase_flashpix && !o->erase_iptc && !o->erase_xmp;
}

bool edit_table_adds(const EDIT_TABLE *table, int row) {
    for (int32_t i = 0; i < table->count; i++)
        if (table->entries[i].action == EDIT_ADD && table->entries[i].row == row) return true;
    return false;
}

// The count is not advanced here, so a second call before the caller raises it returns the same
// slot again. The encoded bytes are not cleared and may be left from an earlier use of the slot.
EDIT_ENTRY *edit_new_entry(EDIT_TABLE *table, int32_t action, int row, uint16_t type) {
    EDIT_ENTRY *e = &table->entries[table->count];
    e->action = action;
    // Kept in 16 bits: a row of -1 would be stored as 65535, so the row must be valid before the
    // call.
    e->row = (uint16_t)row;
    e->data_type = type;
    e->sub_part[0] = '\0';
    e->value[0] = '\0';
    e->raw = 0;
    e->pattern = 0;
    e->stored = nullptr;
    e->stored_count = 0;
    e->group = 0;
    e->tag = 0;
    return e;
}

// The patterns of the command line, and which of them removed something
// from the file being edited.
struct EDIT_PATTERN {
    std::string name;
    bool matched;  // a removal of it found something in the current file
};
// A pattern's number is its position here plus one. Patterns are never erased singly, so the
// numbers held by table entries stay good until edit_clear_patterns.
static std::vector<EDIT_PATTERN> patterns;

uint16_t edit_add_pattern(const char *name) {
    patterns.push_back({name, false});
    // The size after the push is the number: the first pattern gets 1, which leaves 0 to mean a
    // plain nickname.
    return (uint16_t)patterns.size();
}

// Entries made earlier keep their old numbers, which could then name a new pattern, so they must
// not outlive this call.
void edit_clear_patterns() { patterns.clear(); }

void edit_reset_pattern_matches() {
    for (EDIT_PATTERN &p : patterns) p.matched = false;
}

// An entry made for a pattern stays quiet here, because edit_warn_unmatched_patterns reports once
// for the whole pattern.
bool edit_removal_missed(const EDIT_ENTRY *e) { return e->pattern == 0; }

void edit_removal_found(const EDIT_ENTRY *e) {
    // Number 3 marks patterns[2]; 0 fails the first test, so a plain nickname marks nothing.
    if (e->pattern >= 1 && e->pattern <= patterns.size()) patterns[e->pattern - 1].matched = true;
}

// Meaningful only after all removals have been tried on the file, with the matches reset before
// them.
void edit_warn_unmatched_patterns() {
    for (const EDIT_PATTERN &p : patterns)
        if (!p.matched) exif_warning("Warning: Could not delete field '%s', field not found\n", p.name.c_str());
}

static int32_t changes = 0;

void edit_count_change() { changes++; }

int32_t edit_changes() { return changes; }

void edit_reset_changes() { changes = 0; }

char *read_edit_list(const char *list, const char *what, int *length) {
    *length = 0;
    if (list[0] != '@') {
        size_t n = strlen(list);
        // Inline text is copied too, so the caller frees the result the same way for each source.
        // An empty list gives a one-byte block and length 0, not null.
        char *text = (char *)EXIF_MALLOC((int64_t)n + 1, EXIF_OWNER_EL);
        if (!text) {
            exif_error("Error: Can't allocate %d bytes of memory for field %s list\n", (int)(n + 1), what);
            return nullptr;
        }
        memcpy(text, list, n + 1);
        *length = (int)n;
        return text;
    }
    const char *name = list + 1;
    if (name[0] == '\0') {
        exif_error("Error: File name expected after @ on command line argument\n");
        return nullptr;
    }
    // A file is read whole, standard input up to the bound above; either is
    // refused whole, with its limit named, when longer (never cut mid-value).
    int64_t size = EDIT_LIST_STDIN_MAX;
    if (strcmp(name, "-") != 0) {
        uint64_t file_size = get_file_size(name);
        if (file_size > (uint64_t)INT32_MAX) file_size = (uint64_t)INT32_MAX;
        size = (int64_t)file_size;
    }
    // Converted text may take more bytes than it was read with.
    int64_t room = size + 1;
    // With differing character sets a 1,000-byte file gets 4,001 bytes, otherwise 1,001.
    if (exif_settings->cmd_in_cp != exif_settings->cmd_cp) room = size * 4 + 1;
    // The room is passed on as an int and the block header comes on top. A 600,000,000-byte file
    // would want 2,400,000,001 bytes, past the limit, so it falls back to 600,000,001.
    if (room > INT32_MAX - EXIF_BLOCK_HEADER) room = size + 1;
    char *text = (char *)EXIF_MALLOC(room, EXIF_OWNER_EL);
    if (!text) {
        exif_error("Error: Can't allocate %d bytes of memory for field %s list\n", (int)(size + 1), what);
        return nullptr;
    }
    *length = read_list_file(name, text, (int)room);
    return text;
}

void find_edit_field_ids() {
    struct NamedRow {
        const char *nickname;
        int *row;
    };
    EDIT_FIELD_ROWS &r = edit_rows;
    // clang-format off
    const NamedRow named[] = {
        {"th-comp", &r.th_comp}, {"th-orient", &r.th_orient}, {"th-x-res", &r.th_x_res},
        {"th-y-res", &r.th_y_res}, {"th-res-unit", &r.th_res_unit}, {"th-if-offset", &r.th_if_offset},
        {"th-if-count", &r.th_if_count}, {"orient", &r.orient}, {"firm-ver", &r.firm_ver},
        {"i-p-t-c-fields", &r.iptc_fields}, {"x-m-p-fields", &r.xmp_fields}, {"photoshop", &r.photoshop},
        {"exif-ver", &r.exif_ver},
    };
    // clang-format on
    for (const NamedRow &n : named) {
        *n.row = catalogue_find_nickname(n.nickname);
        // The nicknames are fixed in the table above, so a negative row means that it and the
        // catalogue disagree, not that the user's input is bad.
        EXIF_ASSERT(*n.row >= 0);
    }
    r.exif_width = catalogue_find_tag(GROUP_IFD0, 0xA002, false);
    r.exif_height = catalogue_find_tag(GROUP_IFD0, 0xA003, false);

    memset(ifd_pointer_tags, 0, sizeof ifd_pointer_tags);
    // A parent of 0 ends the link table. The low 16 bits of parent are the tag, so 0x00021234
    // would store 0x1234; if two links name one group, the later wins. FIELD_GROUP_COUNT must not
    // exceed the array's 64 slots.
    for (const IFD_LINK *link = ifd_link_table; link->parent != 0; link++)
        if (link->group >= 0 && link->group < FIELD_GROUP_COUNT)
            ifd_pointer_tags[link->group] = (uint16_t)(link->parent & 0xFFFFu);
}

}  // namespace pixlore
