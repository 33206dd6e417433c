// pixamend's /a and /r lists turned into entries of the three edit tables:
// each nickname looked up as an EXIF field, an IPTC dataset, then an XMP
// property, and each value checked by its encoder before any file is read.
#include <cstdio>
#include <cstring>

#include "blocks/iptc.h"
#include "blocks/iptc_edit.h"
#include "blocks/xmp.h"
#include "blocks/xmp_edit.h"
#include "blocks/xmp_nick.h"
#include "core/exif_catalogue.h"
#include "core/exif_encode.h"
#include "core/exif_list.h"
#include "core/exif_status.h"
#include "writer/exif_edit.h"

namespace pixlore {

// Turns the text of an add or remove list into entries of the EXIF, IPTC and XMP edit tables. Each
// parser reads the list into a buffer, walks it item by item, copies the item aside and passes it
// to a helper that finds the row and fills an entry. The three tables share one limit, so their
// counts are summed: 3 EXIF, 2 IPTC and 1 XMP entries use 6 places. A refused item marks the run
// as failed, but the walk goes on to the next one unless the limit is reached. The caller's flags
// are only ever set to 1 here, so they must be initialised beforehand.
static int32_t edit_total() { return exif_edit_table.count + iptc_edit_table.count + xmp_edit_table.count; }

// A pair or name the list asked for that is not taken: the run fails.
static void refused() { exif_note_file_failure(); }

// Commits an entry: the count moves only here, after the checks have passed, so a refused value
// adds nothing to it. Text longer than the field is cut and still terminated.
static void keep_entry(EDIT_TABLE *table, EDIT_ENTRY *e, const char *value, uint8_t *flag) {
    snprintf(e->value, sizeof e->value, "%s", value);
    table->count++;
    *flag = 1;
}

// A null sub-part is stored as an empty string.
static void copy_sub_part(EDIT_ENTRY *e, const char *sub_part) {
    snprintf(e->sub_part, sizeof e->sub_part, "%s", sub_part ? sub_part : "");
}

// One name=value pair of an add list.
static void add_pair(const char *name, const char *value, uint8_t *exif_add, uint8_t *iptc_add, uint8_t *xmp_add,
                     bool raw) {
    // The first table that knows the name takes it. Each branch returns even when the value is
    // refused, so a bad EXIF value is never tried as IPTC or XMP.
    int row = catalogue_find_nickname(name);
    if (row >= 0) {
        uint16_t type = exif_catalogue[row].data_type;
        // A field that may be short or long is entered as DT_ULONG; other types go in as the
        // catalogue has them.
        EDIT_ENTRY *e =
            edit_new_entry(&exif_edit_table, EDIT_ADD, row, type == DT_SHORT_OR_LONG ? (uint16_t)DT_ULONG : type);
        static uint8_t scratch[EXIF_ENCODE_BUFFER];
        uint32_t count = 0;
        // Only the result code matters: the encoded bytes and the count are dropped, and the entry
        // keeps the value as text.
        EXIF_ERROR r = exif_encode_field((uint16_t)row, 1, ANY_CAMERA, value, scratch, &count,
                                         EXIF_ENCODE_VALIDATE | (raw ? EXIF_ENCODE_RAW : 0));
        if (r != 0) {
            exif_error("Invalid value specified for %s: %s\n", name, exif_strerror(r));
            refused();
        } else {
            e->raw = raw ? 1 : 0;
            keep_entry(&exif_edit_table, e, value, exif_add);
        }
        return;
    }
    row = iptc_find_nickname(name);
    if (row >= 0) {
        EDIT_ENTRY *e = edit_new_entry(&iptc_edit_table, EDIT_ADD, row, iptc_dataset_table[row].type);
        const uint8_t *bytes = nullptr;
        uint16_t length = 0;
        // A value as stored is judged as it is encoded, for each file.
        EXIF_ERROR r = raw && iptc_dataset_table[row].editable ? EXIF_OK
                                                               : iptc_encode_field(row, value, &bytes, &length, true);
        // A truncated value is accepted here, unlike in the EXIF branch, where any non-zero code
        // refuses. The entry gets the text as given, not the encoder's shortened bytes.
        if (r != 0 && r != EXIF_ERR_VALUE_TRUNCATED) {
            exif_error("Invalid value specified for %s: %s\n", name, exif_strerror(r));
            refused();
        } else {
            e->raw = raw ? 1 : 0;
            keep_entry(&iptc_edit_table, e, value, iptc_add);
        }
        return;
    }
    const char *sub_part = "";
    row = xmp_find_nickname(name, &sub_part);
    if (row >= 0) {
        EDIT_ENTRY *e = edit_new_entry(&xmp_edit_table, EDIT_ADD, row, (uint16_t)xmp_properties[row].value_type);
        copy_sub_part(e, sub_part);
        const char *encoded = nullptr;
        // The raw option skips the check, except for structures, which go through the encoder
        // either way.
        EXIF_ERROR r = raw && xmp_properties[row].kind != XMP_KIND_STRUCT
                           ? EXIF_OK
                           : xmp_encode_value(nullptr, row, value, &encoded, true);
        if (r != 0) {
            exif_error("Invalid value specified for %s: %s\n", name, exif_strerror(r));
            refused();
        } else {
            e->raw = raw ? 1 : 0;
            keep_entry(&xmp_edit_table, e, value, xmp_add);
        }
        return;
    }
    exif_error("Unknown field '%s' ignored.\n", name);
    refused();
}

void parse_add_list(const char *list, char quote, uint8_t *exif_add, uint8_t *iptc_add, uint8_t *xmp_add,
                    bool raw) {
    int length = 0;
    // The buffer belongs to this function. Every way out of the loop is a break, so all of them
    // reach the exif_mfree at the end.
    char *text = read_edit_list(list, "add", &length);
    if (!text) {
        refused();
        return;
    }
    const char *pos = text, *end = text + length;
    for (;;) {
        const char *name = nullptr, *value = nullptr;
        list_next_pair(&pos, end, &name, &value, quote);
        if (!name) break;
        // Tested after a pair has been read, so a list that ends exactly at the limit gives no
        // message, and before add_pair, which does not test the limit itself.
        if (edit_total() >= EDIT_MAX_ENTRIES) {
            exif_error("Max number of edit fields reached, %s and all fields following ignored.\n", name);
            refused();
            break;
        }
        // A value is taken whole or not at all.
        if (list_token_cut()) {
            exif_error("Error: Value of %s is longer than %d characters, field ignored.\n", name, LIST_VALUE_MAX);
            refused();
            continue;
        }
        // The scanner's buffers may be reused while the value is checked.
        static char held_name[LIST_NAME_MAX + 1], held_value[LIST_TOKEN_SIZE];
        snprintf(held_name, sizeof held_name, "%s", name);
        snprintf(held_value, sizeof held_value, "%s", value);
        add_pair(held_name, held_value, exif_add, iptc_add, xmp_add, raw);
    }
    exif_mfree(text, EXIF_OWNER_EL);
}

// One name of a remove list.
static void remove_name(const char *name, uint8_t *exif_remove, uint8_t *iptc_remove, uint8_t *xmp_remove) {
    int row = catalogue_find_nickname(name);
    if (row >= 0) {
        // A removal has no value to check, so the entry is committed at once with an empty one.
        keep_entry(&exif_edit_table, edit_new_entry(&exif_edit_table, EDIT_REMOVE, row, exif_catalogue[row].data_type),
                   "", exif_remove);
        return;
    }
    row = iptc_find_nickname(name);
    if (row >= 0) {
        keep_entry(&iptc_edit_table, edit_new_entry(&iptc_edit_table, EDIT_REMOVE, row, iptc_dataset_table[row].type),
                   "", iptc_remove);
        return;
    }
    const char *sub_part = "";
    row = xmp_find_nickname(name, &sub_part);
    if (row >= 0) {
        // A bracket followed by a letter or '-' is a language: "[en]" is refused, while "[2]"
        // passes as an index. The test comes before an entry is requested.
        if (sub_part && sub_part[0] == '[' &&
            ((sub_part[1] >= 'a' && sub_part[1] <= 'z') || (sub_part[1] >= 'A' && sub_part[1] <= 'Z') ||
             sub_part[1] == '-')) {
            exif_error("Error: Deletion of language alternates not supported, %s ignored.\n", name);
            refused();
            return;
        }
        EDIT_ENTRY *e = edit_new_entry(&xmp_edit_table, EDIT_REMOVE, row, (uint16_t)xmp_properties[row].value_type);
        copy_sub_part(e, sub_part);
        keep_entry(&xmp_edit_table, e, "", xmp_remove);
        return;
    }
    exif_error("Unknown field '%s' ignored.\n", name);
    refused();
}

// The removals a pattern makes, one per matching row of the three tables.
struct PATTERN_REMOVALS {
    // Borrowed from the caller, which must keep the text unchanged while the pattern is worked
    // through.
    const char *name;
    uint16_t number;  // the pattern's number, taken at its first match
    // Indexed by the which argument: 0 for EXIF, 1 for IPTC, 2 for XMP.
    uint8_t *flags[3];
};

// One removal of the pattern; false when the tables are full (after the
// limit's message).
static bool remove_pattern_row(PATTERN_REMOVALS *p, EDIT_TABLE *table, int which, int row, uint16_t type) {
    // Tested for each row, since one pattern can add many. Rows entered before the limit was met
    // stay in the tables.
    if (edit_total() >= EDIT_MAX_ENTRIES) {
        exif_warning("Warning: Max number of edit fields reached, %s and all fields following ignored.\n", p->name);
        refused();
        return false;
    }
    // Zero means no match yet, so the pattern is registered once, and not at all if nothing
    // matches. All its entries then carry the same number.
    if (p->number == 0) p->number = edit_add_pattern(p->name);
    EDIT_ENTRY *e = edit_new_entry(table, EDIT_REMOVE, row, type);
    e->pattern = p->number;
    keep_entry(table, e, "", p->flags[which]);
    return true;
}

// A name ending in '*': every EXIF field, IPTC dataset and XMP property it
// matches. False when the tables filled up.
static bool remove_pattern(const char *name, uint8_t *exif_remove, uint8_t *iptc_remove, uint8_t *xmp_remove) {
    PATTERN_REMOVALS p = {name, 0, {exif_remove, iptc_remove, xmp_remove}};
    // Each search resumes just past the last match, and a negative row ends it.
    for (int32_t row = catalogue_find_nickname_from(name, 1); row >= 0; row = catalogue_find_nickname_from(name, row + 1)) {
        // Unfilled user rows have no nickname and stand for no field.
        const char *nickname = exif_catalogue[row].nickname;
        // Skipped before a number is taken, so a pattern that meets only such rows still counts as
        // unknown.
        if (nickname == nullptr || nickname[0] == '\0') continue;
        if (!remove_pattern_row(&p, &exif_edit_table, 0, row, exif_catalogue[row].data_type)) return false;
    }
    for (int row = iptc_find_nickname_from(name, 1); row >= 0; row = iptc_find_nickname_from(name, row + 1))
        if (!remove_pattern_row(&p, &iptc_edit_table, 1, row, iptc_dataset_table[row].type)) return false;
    const char *sub_part = "";
    for (int row = xmp_parse_nickname(name, 1, &sub_part); row >= 0 && row < XMP_PROPERTY_END;
         row = xmp_parse_nickname(name, row + 1, &sub_part))
        if (!remove_pattern_row(&p, &xmp_edit_table, 2, row, (uint16_t)xmp_properties[row].value_type)) return false;
    // Still zero after all three tables: nothing matched. The result is true all the same, because
    // false would make the caller drop the rest of the list.
    if (p.number == 0) {
        exif_error("Unknown field '%s' ignored.\n", name);
        refused();
    }
    return true;
}

void parse_remove_list(const char *list, char quote, uint8_t *exif_remove, uint8_t *iptc_remove,
                       uint8_t *xmp_remove) {
    int length = 0;
    char *text = read_edit_list(list, "remove", &length);
    if (!text) {
        refused();
        return;
    }
    const char *pos = text, *end = text + length;
    for (;;) {
        const char *name = list_next_value(&pos, end, quote);
        // The end shows as an empty name here, not as a null pointer as in the add list.
        if (name[0] == '\0') break;
        // Reported as a warning, yet refused() still makes the run fail.
        if (edit_total() >= EDIT_MAX_ENTRIES) {
            exif_warning("Warning: Max number of edit fields reached, %s and all fields following ignored.\n", name);
            refused();
            break;
        }
        static char held_name[LIST_NAME_MAX + 1];
        snprintf(held_name, sizeof held_name, "%s", name);
        const size_t n = strlen(held_name);
        // Only a trailing '*' makes a pattern: "ab*" is one, while "a*b" is looked up as a plain
        // name.
        if (n > 0 && held_name[n - 1] == '*') {
            if (!remove_pattern(held_name, exif_remove, iptc_remove, xmp_remove)) break;
        } else {
            remove_name(held_name, exif_remove, iptc_remove, xmp_remove);
        }
    }
    exif_mfree(text, EXIF_OWNER_EL);
}

}  // namespace pixlore
