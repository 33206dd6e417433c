// The per-file edit run of pixamend: minimal EXIF for a file without any,
// the thumbnail IFD's fields, the IPTC and XMP edits, then the EXIF edits
// and the rewrite of the file.
#include "writer/amend.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "blocks/iptc_edit.h"
#include "blocks/xmp_edit.h"
#include "blocks/xmp_nick.h"
#include "core/exif_catalogue.h"
#include "core/exif_charset.h"
#include "core/exif_container.h"
#include "core/exif_filetype.h"
#include "core/exif_list.h"
#include "core/exif_status.h"
#include "core/exif_template.h"
#include "core/exif_version.h"
#include "writer/exif_write.h"

namespace pixlore {

const char AMEND_SOFTWARE_TEXT[] = "Pixlore V3.1.4";

static const int EXPAND_SIZE = 2001;  // a value filled by the template engine
static const int XMP_MAX_LIST_ITEMS = 65535;

static EXIF_ERROR read_result = EXIF_OK;

void edit_run_set_read_result(EXIF_ERROR result) { read_result = result; }

// ---------------------------------------------------------------------------
// Fields the writer adds by itself

void new_minimal_exif(FILE_RECORD *rec) {
    EXIF_ASSERT(rec->field_count == 0);
    const FIELD_DEF &soft = exif_catalogue[edit_rows.firm_ver];
    const FIELD_DEF &ver = exif_catalogue[edit_rows.exif_ver];
    static const uint8_t zero[4] = {0, 0, 0, 0};
    static const uint8_t version[4] = {'0', '2', '2', '1'};
    // The text's NUL is counted in, as in every ASCII value the edit makes.
    push_field(rec, (uint16_t)soft.group, 0, 0, soft.tag, (uint32_t)edit_rows.firm_ver, soft.long_name,
               AMEND_SOFTWARE_TEXT, 0, (uint16_t)soft.data_type, (uint32_t)sizeof AMEND_SOFTWARE_TEXT, zero);
    // The text lives as long as the program; the generator only reads it.
    rec->fields[0].value_data = (uint8_t *)const_cast<char *>(AMEND_SOFTWARE_TEXT);
    push_field(rec, (uint16_t)ver.group, 1, 0, ver.tag, (uint32_t)edit_rows.exif_ver, ver.long_name, "0221", 0,
               (uint16_t)ver.data_type, ver.count, version);
}

EXIF_ERROR push_thumbnail_edit(EDIT_TABLE *table, int32_t action, int row, const char *value) {
    if (table->count >= EDIT_MAX_ENTRIES) return EXIF_ERR_TOO_MANY_FIELDS;
    uint16_t type = (uint16_t)exif_catalogue[row].data_type;
    EDIT_ENTRY *e = edit_new_entry(table, action, row, type == DT_SHORT_OR_LONG ? (uint16_t)DT_ULONG : type);
    snprintf(e->value, sizeof e->value, "%s", value);
    table->count++;
    return EXIF_OK;
}

EXIF_ERROR add_thumbnail_edits(EDIT_TABLE *table, int32_t, int32_t, uint32_t size, const char *orientation) {
    char length[16];
    snprintf(length, sizeof length, "%u", size);
    const struct {
        int row;
        const char *value;
    } adds[] = {
        {edit_rows.th_comp, "jpeg"},     {edit_rows.th_orient, orientation ? orientation : ""},
        {edit_rows.th_x_res, "72"},      {edit_rows.th_y_res, "72"},
        {edit_rows.th_res_unit, "inch"}, {edit_rows.th_if_count, length},
        {edit_rows.th_if_offset, "0"},
    };
    for (const auto &a : adds) {
        EXIF_ERROR r = push_thumbnail_edit(table, EDIT_ADD, a.row, a.value);
        if (r != EXIF_OK) return r;
    }
    return EXIF_OK;
}

// ---------------------------------------------------------------------------
// IPTC

int compare_datasets(const IPTC_DATASET *a, const IPTC_DATASET *b) {
    if (a->resource_id != b->resource_id) return a->resource_id < b->resource_id ? -1 : 1;
    if (a->record != b->record) return a->record < b->record ? -1 : 1;
    unsigned da = a->dataset & 0xFFu, db = b->dataset & 0xFFu;
    if (da != db) return da < db ? -1 : 1;
    if (a->sequence != b->sequence) return a->sequence < b->sequence ? -1 : 1;
    return 0;
}

static int compare_dataset_items(const void *a, const void *b) {
    return compare_datasets((const IPTC_DATASET *)a, (const IPTC_DATASET *)b);
}

void drop_removed_datasets(IPTC_LIST *list) {
    qsort(list->datasets, list->count, sizeof list->datasets[0], compare_dataset_items);
    uint16_t n = list->count;
    while (n > 0 && list->datasets[n - 1].resource_id == IPTC_RES_REMOVED) n--;
    list->count = n;
}

void add_iptc_versions(EDIT_TABLE *table, IPTC_LIST *list) {
    for (uint16_t record = 1; record <= 3; record++) {
        bool in_use = false, has_version = false;
        for (int i = 0; i < list->count; i++) {
            const IPTC_DATASET &d = list->datasets[i];
            if (d.resource_id != IPTC_RES_IIM || d.record != record) continue;
            in_use = true;
            if ((d.dataset & 0xFF) == 0) has_version = true;
        }
        for (int i = 0; i < table->count && !in_use; i++) {
            const IPTC_DATASET_DEF &def = iptc_dataset_table[table->entries[i].row];
            if (table->entries[i].action == EDIT_ADD && def.resource_id == IPTC_RES_IIM && def.record == record)
                in_use = true;
        }
        // A version the edits give is written as given.
        if (!in_use || has_version || edit_table_adds(table, list->version_rows[record - 1])) continue;
        if (table->count >= IPTC_MAX_DATASETS) {
            exif_error("Warning: Can't add IPTC Dataset %d version field - edit table full\n", record);
            continue;
        }
        const int row = list->version_rows[record - 1];
        const IPTC_DATASET_DEF &def = iptc_dataset_table[row];
        const uint8_t *value = nullptr;
        uint16_t length = 0;
        EXIF_ERROR r = iptc_encode_field(row, "2", &value, &length, true);
        if (r != EXIF_OK) {
            if (record < 3)
                exif_error("Internal Error: Can't add mandatory IPTC field %s: %s\n", def.nickname, exif_strerror(r));
            else
                exif_error("Internal Error: Invalid value specified for %s: %s\n", def.nickname, exif_strerror(r));
            exif_exit(EXIF_EXIT_FATAL);
        }
        EDIT_ENTRY *e = edit_new_entry(table, EDIT_ADD, row, def.type);
        strcpy(e->value, "2");
        table->count++;
    }
}

// Appends one edited dataset of row `row` to the list.
static void append_dataset(IPTC_LIST *list, int row, uint16_t sequence, const uint8_t *value, uint16_t length) {
    const IPTC_DATASET_DEF &def = iptc_dataset_table[row];
    IPTC_DATASET &d = list->datasets[list->count];
    d.row = (uint16_t)row;
    d.resource_id = def.resource_id;
    d.record = def.record;
    d.dataset = (uint16_t)def.dataset;
    d.sequence = sequence;
    d.reserved = 0;
    size_t n = strlen(def.name);
    if (n > IPTC_NAME_SIZE - 2) n = IPTC_NAME_SIZE - 2;
    memcpy(d.resource_name, def.name, n);
    d.resource_name[n] = '\0';
    d.name_length = (uint16_t)n;
    d.value = "";
    d.value_length = 0;
    d.edited_value = value;
    d.edited_length = length;
    d.stored_offset = 0;
    d.stored_length = 0;
    list->count++;
}

// Marks removed every dataset of the row; returns how many.
static int mark_datasets_removed(IPTC_LIST *list, uint16_t row) {
    int marked = 0;
    for (int j = 0; j < list->count; j++) {
        IPTC_DATASET &d = list->datasets[j];
        if (d.row != row || d.resource_id == IPTC_RES_REMOVED) continue;
        d.resource_id = IPTC_RES_REMOVED;
        marked++;
    }
    return marked;
}

// The value of one addition, encoded for the file. True when it is to be
// stored; a failure is reported with the file's name (the dataset keeps
// what it had), an empty substitution passes quietly.
static bool encode_dataset(const FILE_RECORD *rec, const EDIT_ENTRY &e, const char *text, const uint8_t **value,
                           uint16_t *length, EXIF_ERROR *last) {
    const IPTC_DATASET_DEF &def = iptc_dataset_table[e.row];
    EXIF_ERROR r = iptc_encode_field(e.row, text, value, length, false);
    *last = r;
    if (r == EXIF_ERR_EMPTY_SUBSTITUTION) return false;
    if (r == EXIF_ERR_VALUE_TRUNCATED) {
        exif_warning("Warning: Field %s longer than %d bytes, truncating.\n", def.nickname, def.max_length);
    } else if (r != EXIF_OK) {
        edit_field_failed(rec, "Can't add IPTC field %s: %s\n", def.nickname, exif_strerror(r));
        return false;
    }
    return true;
}

EXIF_ERROR apply_iptc_edits(IPTC_LIST *list) {
    EDIT_TABLE *table = &iptc_edit_table;
    const FILE_RECORD *rec = &exif_file_record;
    add_iptc_versions(table, list);
    int n = list->count;
    uint16_t sequence = (uint16_t)n;
    EXIF_ERROR last = EXIF_OK;
    const char quote = edit_run_options->quote_char;
    const char separator = exif_settings->separator;
    // Rows whose datasets a value as stored has replaced: a further one of a
    // row that may not repeat joins it, as the file it was listed from had it.
    bool stored_taken[IPTC_TABLE_SIZE] = {};
    for (int i = 0; i < table->count && n < IPTC_MAX_DATASETS; i++) {
        const EDIT_ENTRY &e = table->entries[i];
        const IPTC_DATASET_DEF &def = iptc_dataset_table[e.row];
        const bool asked = i < table->base_count;  // not a version the writer added
        if (e.action == EDIT_REMOVE) {
            if (mark_datasets_removed(list, e.row) > 0) {
                edit_removal_found(&e);
                if (asked) edit_count_change();
            } else if (edit_removal_missed(&e)) {
                exif_warning("Warning: Could not delete field '%s', field not found\n", def.nickname);
            }
            continue;
        }
        if (e.raw) {
            // One dataset, exactly as given.
            const uint8_t *value = nullptr;
            uint16_t length = 0;
            EXIF_ERROR r = iptc_encode_stored(e.row, e.value, &value, &length);
            last = r;
            if (r != EXIF_OK) {
                edit_field_failed(rec, "Can't add IPTC field %s: %s\n", def.nickname, exif_strerror(r));
                continue;
            }
            if (def.max_repeats <= 1 && !stored_taken[e.row]) mark_datasets_removed(list, e.row);
            stored_taken[e.row] = true;
            append_dataset(list, e.row, sequence++, value, length);
            n = list->count;
            if (asked) edit_count_change();
            continue;
        }
        if (def.max_repeats <= 1) {
            // A replacement: the new value is made before the old one goes.
            const uint8_t *value = nullptr;
            uint16_t length = 0;
            if (!encode_dataset(rec, e, e.value, &value, &length, &last)) continue;
            mark_datasets_removed(list, e.row);
            append_dataset(list, e.row, sequence++, value, length);
            n = list->count;
            if (asked) edit_count_change();
            continue;
        }
        drop_removed_datasets(list);
        n = list->count;

        // Up to max-repeats items of the filled text, each one dataset.
        static char filled[EXPAND_SIZE];
        static char item[LIST_TOKEN_SIZE];
        template_expand(e.value, (int)strlen(e.value), 1, filled, EXPAND_SIZE);
        const char *pos = filled, *end = filled + strlen(filled);
        for (int taken = 0; n < IPTC_MAX_DATASETS && taken < def.max_repeats &&
                            list_next_item(&pos, end, item, quote, separator);
             taken++) {
            const uint8_t *value = nullptr;
            uint16_t length = 0;
            if (!encode_dataset(rec, e, item, &value, &length, &last)) continue;
            append_dataset(list, e.row, sequence++, value, length);
            n = list->count;
            if (asked) edit_count_change();
        }
    }
    drop_removed_datasets(list);
    if (n >= IPTC_MAX_DATASETS)
        exif_warning("Warning: IPTC Field table full. Some edit actions may not have been performed.\n");
    return last;
}

// ---------------------------------------------------------------------------
// XMP

// Encodes and sets one value; *failed takes the code of the first value that
// could not be encoded.
static void set_xmp_value(XMP_RECORD *xmp, const EDIT_ENTRY &e, const char *nickname, const char *text,
                          EXIF_ERROR *failed) {
    const char *encoded = nullptr;
    EXIF_ERROR r = xmp_encode_value(xmp, e.row, text, &encoded, false);
    if (r == EXIF_ERR_EMPTY_SUBSTITUTION) return;
    if (r != EXIF_OK) {
        exif_error("Can't encode XMP field %s: %s\n", nickname, exif_strerror(r));
        edit_count_failed_field();
        if (*failed == EXIF_OK) *failed = r;
        return;
    }
    r = xmp_set_value(xmp, e.row, e.sub_part, encoded);
    if (r != EXIF_OK)
        exif_warning("Warning: Could not add XMP field '%s': %s\n", nickname, exif_strerror(r));
    else
        edit_count_change();
}

EXIF_ERROR apply_xmp_edits(XMP_RECORD *xmp) {
    EDIT_TABLE *table = &xmp_edit_table;
    EXIF_ERROR failed = EXIF_OK;
    const char quote = edit_run_options->quote_char;
    const char separator = exif_settings->separator;
    for (int i = 0; i < table->count; i++) {
        const EDIT_ENTRY &e = table->entries[i];
        const XMP_PROPERTY_DEF &def = xmp_properties[e.row];
        if (e.action == EDIT_REMOVE) {
            EXIF_ERROR r = xmp_delete_value(xmp, e.row, e.sub_part);
            if (r == EXIF_OK) {
                edit_removal_found(&e);
                edit_count_change();
            } else if (r != EXIF_ERR_FIELD_NOT_FOUND || edit_removal_missed(&e)) {
                exif_warning("Warning: Could not delete field '%s': %s\n", def.nickname, exif_strerror(r));
            }
            continue;
        }
        if (e.raw) {
            // The value as stored (one item of a list), in the packet's UTF-8.
            static char utf8[4 * EDIT_VALUE_SIZE];
            const int n = (int)strlen(e.value);
            int length = n > 0 ? cmd_to_utf8(e.value, n, utf8, (int)sizeof utf8 - 1) : 0;
            utf8[length > 0 ? length : 0] = '\0';
            EXIF_ERROR r = xmp_set_value(xmp, e.row, e.sub_part, utf8);
            if (r != EXIF_OK) {
                exif_error("Can't encode XMP field %s: %s\n", def.nickname, exif_strerror(r));
                edit_count_failed_field();
                if (failed == EXIF_OK) failed = r;
            } else {
                edit_count_change();
            }
            continue;
        }
        static char filled[EXPAND_SIZE];
        const bool substituted = template_expand(e.value, (int)strlen(e.value), 1, filled, EXPAND_SIZE) == EXIF_OK;
        // Substitutions that all came out empty make no value: the encoder
        // would see an empty text without braces and set it.
        if (substituted && filled[0] == '\0') continue;
        if (xmp_is_array_kind(def.kind) && def.value_type != XMP_TYPE_LANG_ALT && e.sub_part[0] == '\0') {
            static char item[LIST_TOKEN_SIZE];
            const char *pos = filled, *end = filled + strlen(filled);
            for (int k = 0; k < XMP_MAX_LIST_ITEMS && list_next_item(&pos, end, item, quote, separator); k++)
                set_xmp_value(xmp, e, def.nickname, item, &failed);
        } else {
            set_xmp_value(xmp, e, def.nickname, filled, &failed);
        }
    }
    return failed;
}

// ---------------------------------------------------------------------------
// The run

bool edit_regenerates_exif(const FILE_RECORD *rec, const XMP_RECORD *xmp, const EDIT_OPTIONS *o) {
    if (rec->file_type == FT_JPEG) return !o->erase_exif && (o->exif_add || o->exif_remove);
    // A TIFF-like file is written anew from its field records, unless only
    // its packet changes in place.
    return !(only_xmp_edits(o) && !xmp->new_or_grown);
}

const char *edit_file_exif_version(const FILE_RECORD *rec) {
    for (uint32_t i = 0; i < rec->field_count; i++) {
        const FIELD_RECORD &f = rec->fields[i];
        if (f.row != (uint32_t)edit_rows.exif_ver || f.index == FIELD_INDEX_DELETED) continue;
        const char *v = f.value;
        bool digits = strlen(v) == 4;
        for (int k = 0; digits && k < 4; k++) digits = v[k] >= '0' && v[k] <= '9';
        return digits ? v : nullptr;
    }
    return nullptr;
}

static bool file_written = false;

bool edit_run_wrote_file() { return file_written; }

// True when the options ask for field edits alone: no erase, thumbnail or
// image-size action, which change a file by themselves.
static bool field_edits_only(const EDIT_OPTIONS *o) {
    return !o->erase_exif && !o->erase_flashpix && !o->erase_iptc && !o->erase_xmp && !o->set_dims &&
           o->thumb_action == THUMB_NONE;
}

EXIF_ERROR run_edit_file(const char *file_name, CREATED_LIST *created, FILE_RECORD *rec, IPTC_LIST *iptc,
                         XMP_RECORD *xmp, EDIT_OPTIONS *options) {
    edit_run_options = options;
    file_written = false;
    edit_reset_failed_fields();
    edit_reset_changes();
    edit_reset_pattern_matches();
    EDIT_TABLE *tables[] = {&exif_edit_table, &iptc_edit_table, &xmp_edit_table};
    for (EDIT_TABLE *t : tables) t->count = t->base_count;
    const EXIF_ERROR read = read_result;
    read_result = EXIF_OK;

    // A packet the reader could not take stays in the file byte for byte;
    // an XMP edit would put in its place only what the edits make.
    if ((options->xmp_add || options->xmp_remove) && xmp->unread) {
        exif_error("Error: File %s: its XMP packet could not be read; XMP edits refused, file not changed\n",
                   rec->path);
        return EXIF_ERR_XMP_STREAM;
    }
    // Taken before a file without EXIF gets the minimal fields.
    const char *exif_version = edit_file_exif_version(rec);

    if (rec->field_count == 0) new_minimal_exif(rec);
    if ((options->thumb_action == THUMB_GENERATE || options->thumb_action == THUMB_USER_FILE) &&
        rec->thumb_request.block != nullptr)
        add_thumbnail_edits(&exif_edit_table, rec->thumb_request.width, rec->thumb_request.height,
                            rec->thumb_length, rec->thumb_request.orientation);
    const bool tiff_like = !file_type_attrs(rec->file_type)->segment_based;
    // An ORF's raw image is read with the settings of its maker note, which
    // lives in the EXIF IFD: that cannot go.
    if (tiff_like && options->erase_exif && rec->file_type == FT_ORF) {
        exif_error("Error: File %s: EXIF data cannot be erased from an ORF file, its raw image needs the maker "
                   "note; file not changed\n", rec->path);
        return EXIF_ERR_EDIT_TYPE_UNSUPPORTED;
    }
    // A FotoStation trailer after a JPEG's image data keeps a copy of its
    // IPTC datasets that no segment edit reaches: changed or erased in the
    // APP13 segments alone, the file would hold two IPTC blocks that say
    // different things.
    if (rec->file_type == FT_JPEG && (options->iptc_add || options->iptc_remove || options->erase_iptc) &&
        jpeg_file_trailer_holds_iptc(file_name)) {
        exif_error("Error: File %s: a copy of its IPTC data lies in a FotoStation trailer after the image data, "
                   "which an IPTC edit cannot keep in step; file not changed\n",
                   rec->path);
        return EXIF_ERR_EDIT_FAILED;
    }
    // The block is built anew for each file that needs one; a file that
    // does not must never find the last file's block and take its datasets.
    iptc_block_init(&iptc_block, iptc_block.buffer, iptc_block.capacity);
    // A block that could not be built (its builder said why) would replace
    // the file's own with a wrong one: the file is not written then. Erasing
    // IPTC from a TIFF-like file keeps its other image resources.
    const bool erase_iptc = tiff_like && options->erase_iptc && iptc->count > 0;
    if (options->iptc_add || (options->iptc_remove && iptc->count > 0) || erase_iptc) {
        // A block rebuilt from a part of it would silently lose the rest.
        const EXIF_ERROR whole = (EXIF_ERROR)iptc_read_result();
        if (whole != EXIF_OK) {
            exif_error("Error: File %s: IPTC data could not be read whole (%s); file not changed\n", rec->path,
                       exif_strerror(whole));
            return whole;
        }
        if (erase_iptc) {
            for (int i = 0; i < iptc->count; i++)
                if (iptc->datasets[i].resource_id == IPTC_RES_IIM) iptc->datasets[i].resource_id = IPTC_RES_REMOVED;
            drop_removed_datasets(iptc);
        } else {
            apply_iptc_edits(iptc);
        }
        EXIF_ERROR r = iptc_build_block(&iptc_block, file_name);
        if (r != EXIF_OK) return r;
    }
    if ((options->xmp_add || (options->xmp_remove && xmp->count > 0)) && xmp->context != nullptr) {
        // A packet made for this file states the EXIF version the file
        // states, not the one of the template.
        if (xmp->packet_offset == 0) xmp_state_exif_version(xmp, exif_version);
        apply_xmp_edits(xmp);  // a value that fails is counted among the failed fields
        const int old_size = xmp->packet_size;
        EXIF_ERROR r = xmp_serialize_block(xmp->context, &xmp->packet, &xmp->packet_size);
        if (r != EXIF_OK) return r;
        if (xmp->packet_size > old_size) xmp->new_or_grown = 1;
    }
    // EXIF regenerated from a part of it would silently lose the rest.
    if (edit_regenerates_exif(rec, xmp, options)) {
        if (read != EXIF_OK && read != EXIF_ERR_NO_EXIF) {
            exif_error("Error: File %s: EXIF data could not be read whole (%s); file not changed\n", rec->path,
                       exif_strerror(read));
            return read;
        }
        if (rec->exif_skipped != 0) {
            exif_error("Error: File %s: EXIF data could not be read whole (%u IFDs or entries left out); file not "
                       "changed\n",
                       rec->path, rec->exif_skipped);
            return EXIF_ERR_READ;
        }
    }
    EXIF_ERROR r = apply_exif_edits(rec, xmp);
    if (r != EXIF_OK) return r;
    edit_warn_unmatched_patterns();
    // Not one of the changes asked for could be made (values that failed or
    // came out empty, fields that are not there, each told already or quiet
    // by design): the file stays as it was, byte for byte.
    if (field_edits_only(options) && edit_changes() == 0) return EXIF_OK;
    r = write_edited_file(file_name, rec, iptc->count, xmp, created);
    file_written = r == EXIF_OK;
    return r;
}

}  // namespace pixlore
