// Applying the EXIF edit table to the file's field records: removals and
// replacements mark records deleted, additions are placed where the EXIF/TIFF
// generator writes them (depth first, tag order inside each IFD, a sub-IFD's
// records where its pointer entry belongs), and missing EXIF, GPS and
// thumbnail IFDs are created on the way.
#include <cstdio>
#include <cstring>
#include <vector>

#include "blocks/iptc_edit.h"
#include "core/exif_catalogue.h"
#include "core/exif_encode.h"
#include "core/exif_filetype.h"
#include "writer/amend.h"
#include "writer/exif_edit.h"
#include "writer/exif_write.h"

namespace pixlore {

static const uint16_t TAG_EXIF_IFD = 0x8769;
static const uint16_t TAG_GPS_IFD = 0x8825;
static const uint16_t TAG_INTEROP_IFD = 0xA005;
static const uint16_t TAG_EXIF_VERSION = 0x9000;
static const uint16_t TAG_GPS_VERSION = 0x0000;

static bool is_live(const FIELD_RECORD *f) { return f->index != FIELD_INDEX_DELETED; }

// The catalogue type an entry is stored with: either-width numbers as LONG.
static uint16_t stored_type(int row) {
    uint16_t type = exif_catalogue[row].data_type;
    return type == DT_SHORT_OR_LONG ? (uint16_t)DT_ULONG : type;
}

// Appends one entry; the caller has checked the room.
static void append_edit(EDIT_TABLE *table, int32_t action, int row, uint16_t type, const char *value) {
    EDIT_ENTRY *e = edit_new_entry(table, action, row, type);
    snprintf(e->value, sizeof e->value, "%s", value);
    table->count++;
}

static void sort_table(FILE_RECORD *rec, uint32_t n) { exif_sort_fields_by(rec, n, compare_fields); }

int compare_fields(const FIELD_RECORD *a, const FIELD_RECORD *b) {
    if (a->index != b->index) return a->index < b->index ? -1 : 1;
    if (a->sub_index != b->sub_index) return a->sub_index < b->sub_index ? -1 : 1;
    return 0;
}

bool groups_compatible(uint16_t catalogue_group, uint16_t record_group) {
    if (catalogue_group == record_group) return true;
    if (catalogue_group != GROUP_TIFF) return false;
    switch (record_group) {
        case GROUP_TIFF_1: case GROUP_TIFF_2: case GROUP_TIFF_3: case GROUP_TIFF_1_0: case GROUP_TIFF_1_1:
        case GROUP_TIFF_1_2: case GROUP_TIFF_1_3: case GROUP_TIFF_1_4: case GROUP_TIFF_1_5: case GROUP_TIFF_1_6:
        case GROUP_TIFF_1_7: case GROUP_TIFF_1_8: case GROUP_GENERIC:
            return true;
        default:
            return false;
    }
}

// The IFD that holds the last live record of group g spans from its first own
// record to the end of its last sub-IFD. Within it the new tag t goes after
// the last own record with a lower tag and after every sub-IFD block whose
// pointer tag is lower; before everything, it follows the record in front of
// the IFD (-1 when the IFD starts the table).
static int insert_point_in_ifd(const FIELD_RECORD *f, int n, int last, uint16_t t) {
    const uint16_t group = f[last].group, level = f[last].level;
    const uint32_t sequence = f[last].sequence;
    auto own = [&](int i) { return f[i].group == group && f[i].level == level && f[i].sequence == sequence; };
    // Its first own record: walk back over own records and deeper ones.
    int start = last;
    for (int i = last - 1; i >= 0 && is_live(&f[i]) && (own(i) || f[i].level > level); i--)
        if (own(i)) start = i;
    int best = start - 1;
    uint16_t child_pointer = 0;  // pointer tag of the sub-IFD block being passed
    for (int i = start; i < n && is_live(&f[i]); i++) {
        if (own(i)) {
            if ((f[i].tag & 0xFFFFu) >= t) break;
        } else if (f[i].level > level) {
            if (f[i].level == level + 1) child_pointer = ifd_pointer_tags[f[i].group & 63];
            if (child_pointer >= t) break;
        } else {
            break;  // past the IFD
        }
        best = i;
    }
    return best;
}

static bool group_has_live_record(const FILE_RECORD *rec, uint16_t group) {
    for (uint32_t i = 0; i < rec->field_count; i++)
        if (is_live(&rec->fields[i]) && rec->fields[i].group == group) return true;
    return false;
}

int find_insert_point(uint16_t group, uint16_t tag, FILE_RECORD *rec, uint16_t *level, uint32_t *sequence,
                      bool *created) {
    const FIELD_RECORD *f = rec->fields;
    const int n = (int)rec->field_count;
    *created = false;
    for (int i = n - 1; i >= 0; i--) {
        if (!is_live(&f[i]) || f[i].group != group) continue;
        *level = f[i].level;
        *sequence = f[i].sequence;
        return insert_point_in_ifd(f, n, i, tag);
    }
    *created = true;
    uint16_t parent_level;
    uint32_t parent_sequence;
    bool parent_created;
    int point;
    switch (group) {
        case GROUP_EXIF:
        case GROUP_GPS:
            // IFD0 always has a place.
            point = find_insert_point(GROUP_IFD0, group == GROUP_EXIF ? TAG_EXIF_IFD : TAG_GPS_IFD, rec,
                                      &parent_level, &parent_sequence, &parent_created);
            *level = 1;
            *sequence = 0;
            return point;
        case GROUP_THUMB:
            *level = 0;
            *sequence = 1;
            for (int i = n - 1; i >= 1; i--)
                if (is_live(&f[i])) return i;
            return 0;
        case GROUP_IFD0:
            // Its last field replaced: the new one goes first, after the
            // sub-IFD blocks whose pointer tags are lower.
            *level = 0;
            *sequence = 0;
            point = -1;
            for (int i = 0; i < n; i++) {
                if (!is_live(&f[i])) continue;
                if (f[i].level == 0 || (f[i].level == 1 && ifd_pointer_tags[f[i].group & 63] >= tag)) break;
                point = i;
            }
            return point;
        case GROUP_INTEROP:
            // Below an EXIF IFD the file has; one made for this edit gets its
            // version first, and the interoperability IFD follows it.
            if (!group_has_live_record(rec, GROUP_EXIF)) return -2;
            point = find_insert_point(GROUP_EXIF, TAG_INTEROP_IFD, rec, &parent_level, &parent_sequence,
                                      &parent_created);
            *level = (uint16_t)(parent_level + 1);
            *sequence = 0;
            return point;
        default:
            return -2;
    }
}

void set_sort_position(int insert_after, int new_record, FILE_RECORD *rec) {
    FIELD_RECORD *f = rec->fields;
    FIELD_RECORD *k = &f[new_record];
    const int n = (int)rec->field_count;
    int from;
    uint16_t index;
    if (insert_after < 0) {
        k->index = 0;
        k->sub_index = 0;
        from = 0;
        index = n > 0 ? f[0].index : 0;
    } else {
        k->index = f[insert_after].index;
        k->sub_index = (uint16_t)(f[insert_after].sub_index + 1);
        from = insert_after + 1;
        index = f[insert_after].index;
    }
    for (int i = from; i < n; i++) {
        if (i == new_record) continue;
        if (f[i].index != index) break;
        f[i].sub_index++;
    }
}

void add_dimension_edits(FILE_RECORD *rec) {
    EDIT_TABLE *t = &exif_edit_table;
    if (rec->image_width == 0 || rec->image_height == 0) {
        exif_error("Error: %s. Could not determine actual image dimensions.\n", rec->file_name);
        return;
    }
    if (t->count + 2 >= EDIT_MAX_ENTRIES) {
        exif_error("Can't set EXIF data to actual image values, too many fields editted.\n");
        return;
    }
    char text[16];
    snprintf(text, sizeof text, "%d", (int)rec->image_width);
    append_edit(t, EDIT_ADD, edit_rows.exif_width, DT_ULONG, text);
    snprintf(text, sizeof text, "%d", (int)rec->image_height);
    append_edit(t, EDIT_ADD, edit_rows.exif_height, DT_ULONG, text);
}

void add_ifd_version(uint16_t group, uint16_t tag, EDIT_TABLE *table) {
    if (table->count + 1 >= EDIT_MAX_ENTRIES) return;
    // A version the edits give themselves is written as given.
    if (group == GROUP_EXIF && tag != TAG_EXIF_VERSION) {
        if (!edit_table_adds(table, edit_rows.exif_ver))
            append_edit(table, EDIT_ADD, edit_rows.exif_ver, stored_type(edit_rows.exif_ver), "0221");
    } else if (group == GROUP_GPS && tag != TAG_GPS_VERSION) {
        int row = catalogue_find_tag(GROUP_GPS, TAG_GPS_VERSION, true);
        if (!edit_table_adds(table, row)) append_edit(table, EDIT_ADD, row, stored_type(row), "2.0.0.0");
    }
}

static void append_block_edit(EDIT_TABLE *table, IPTC_FIELD_ACTION action, int row) {
    if (action != IPTC_FIELD_KEEP)
        append_edit(table, action == IPTC_FIELD_WRITE ? EDIT_ADD : EDIT_REMOVE, row, stored_type(row), "");
}

void add_iptc_block_edits(EDIT_TABLE *table, IPTC_FIELD_ACTION iim_field, IPTC_FIELD_ACTION photoshop_field) {
    if (table->count + 1 > EDIT_MAX_ENTRIES) {
        exif_warning("Warning: Can't add IPTC caption field - edit table full\n");
        return;
    }
    const int32_t count = table->count;
    append_block_edit(table, iim_field, edit_rows.iptc_fields);
    if (photoshop_field == IPTC_FIELD_KEEP) return;
    if (table->count + 1 > EDIT_MAX_ENTRIES) {
        exif_warning("Warning: Can't add IPTC Photoshop field - edit table full\n");
        table->count = count;
        return;
    }
    append_block_edit(table, photoshop_field, edit_rows.photoshop);
}

// True when f is a live record of the catalogue field def.
static bool is_instance(const FIELD_RECORD *f, const FIELD_DEF *def) {
    return is_live(f) && f->tag == def->tag && groups_compatible((uint16_t)def->group, f->group);
}

// True when a live record of the first n holds the field of catalogue row `row`.
static bool has_field(const FILE_RECORD *rec, uint32_t n, int row) {
    for (uint32_t i = 0; i < n; i++)
        if (is_instance(&rec->fields[i], &exif_catalogue[row])) return true;
    return false;
}

// The IPTC fields of a TIFF-like file after a rebuild of its block: the
// datasets go where the file kept them (the IPTC-NAA field, or only the
// Photoshop field), the image resources into the Photoshop field when the
// file has one or the block holds resources besides the datasets; a field
// left with nothing to hold is removed.
static void add_tiff_iptc_edits(EDIT_TABLE *table, const FILE_RECORD *rec, uint32_t n) {
    const bool had_iim = has_field(rec, n, edit_rows.iptc_fields);
    const bool had_photoshop = has_field(rec, n, edit_rows.photoshop);
    bool other_resources = false;
    for (int i = 0; i < iptc_list.count; i++)
        if (iptc_list.datasets[i].resource_id != IPTC_RES_IIM && iptc_list.datasets[i].resource_id != IPTC_RES_REMOVED)
            other_resources = true;
    IPTC_FIELD_ACTION iim = IPTC_FIELD_KEEP, photoshop = IPTC_FIELD_KEEP;
    if (iptc_block.iim_length > 0)
        iim = had_iim || !had_photoshop ? IPTC_FIELD_WRITE : IPTC_FIELD_KEEP;
    else if (had_iim)
        iim = IPTC_FIELD_REMOVE;
    if (iptc_block.resources_length > 0 && (had_photoshop || other_resources))
        photoshop = IPTC_FIELD_WRITE;
    else if (had_photoshop && iptc_block.resources_length == 0)
        photoshop = IPTC_FIELD_REMOVE;
    add_iptc_block_edits(table, iim, photoshop);
}

void add_xmp_block_edit(EDIT_TABLE *table) {
    if (table->count + 2 > EDIT_MAX_ENTRIES) {
        exif_warning("Warning: Can't add XMP fields - edit table full\n");
        return;
    }
    append_edit(table, EDIT_ADD, edit_rows.xmp_fields, stored_type(edit_rows.xmp_fields), "");
}

// Number of values of the type that cover length bytes.
static uint32_t values_covering(int32_t length, uint16_t type) {
    uint32_t size = data_type_size(type);
    if (size == 0) size = 1;
    uint32_t bytes = length > 0 ? (uint32_t)length : 0;
    return bytes / size + (bytes % size ? 1 : 0);
}

// The value bytes and count of an addition. Returns 0, 72 for an empty
// substitution (skipped quietly) or another code after its message.
static EXIF_ERROR entry_value(EDIT_ENTRY *e, const FILE_RECORD *rec, const XMP_RECORD *xmp,
                              const uint8_t **bytes, uint32_t *count) {
    if (e->stored != nullptr) {
        *bytes = e->stored;
        *count = e->stored_count;
        return 0;
    }
    const int row = e->row;
    if (row == edit_rows.iptc_fields) {
        // Whole values are written: the datasets are padded with zeros up
        // to the last one's end, not with the block's next bytes.
        static std::vector<uint8_t> datasets;
        *count = values_covering(iptc_block.iim_length, e->data_type);
        datasets.assign((size_t)*count * data_type_size(e->data_type), 0);
        if (iptc_block.iim != nullptr && iptc_block.iim_length > 0)
            memcpy(datasets.data(), iptc_block.iim, (size_t)iptc_block.iim_length);
        *bytes = datasets.data();
        return 0;
    }
    if (row == edit_rows.xmp_fields) {
        *bytes = xmp ? xmp->packet : nullptr;
        *count = values_covering(xmp && xmp->packet ? xmp->packet_size : 0, e->data_type);
        return 0;
    }
    if (row == edit_rows.photoshop) {
        *bytes = iptc_block.resources;
        *count = iptc_block.resources ? (uint32_t)iptc_block.resources_length : 0;
        return 0;
    }
    EXIF_ERROR r = exif_encode_field((uint16_t)row, rec->big_endian, rec->camera_id, e->value, e->encoded, count,
                                     e->raw ? EXIF_ENCODE_RAW : 0);
    if (r == EXIF_ERR_EMPTY_SUBSTITUTION) return r;
    if (r != 0) {
        edit_field_failed(rec, "Can't add EXIF field %s (value '%s'): %s\n", exif_catalogue[row].long_name,
                          e->value, exif_strerror(r));
        return r;
    }
    *bytes = e->encoded;
    return 0;
}

// Marks deleted every live record of the entry's field; returns how many.
// The generator is told of each, so that a field of the maker note, which
// it copies as a block, leaves the copy too.
static int delete_field(FILE_RECORD *rec, uint32_t n, const FIELD_DEF *def) {
    int deleted = 0;
    for (uint32_t i = 0; i < n; i++) {
        FIELD_RECORD *f = &rec->fields[i];
        if (is_instance(f, def)) {
            exif_note_edit_removed(f);
            f->index = FIELD_INDEX_DELETED;
            deleted++;
        }
    }
    return deleted;
}

// Whether find_insert_point will find an IFD for the field once its old
// instances are gone: the group is one that is made when missing (as
// find_insert_point makes them), or an IFD of its group keeps a record.
static bool field_placeable(const FILE_RECORD *rec, uint32_t n, const FIELD_DEF *def) {
    const uint16_t group = (uint16_t)def->group;
    switch (group) {
        case GROUP_IFD0:
        case GROUP_EXIF:
        case GROUP_GPS:
        case GROUP_THUMB: return true;
        case GROUP_INTEROP:
            if (group_has_live_record(rec, GROUP_EXIF)) return true;
            break;
        default: break;
    }
    for (uint32_t i = 0; i < n; i++) {
        const FIELD_RECORD *f = &rec->fields[i];
        if (is_live(f) && f->group == group && !is_instance(f, def)) return true;
    }
    return false;
}

// Marks deleted every live record of the catalogue row's field, quietly.
static void erase_row(FILE_RECORD *rec, uint32_t n, int row) { delete_field(rec, n, &exif_catalogue[row]); }

// Marks deleted the EXIF IFD and the GPS IFD with every IFD below them
// (interoperability, maker note): in the table's depth-first order, the
// records from one of theirs on while the level stays deeper. The image's
// own IFDs, IFD0 and the IFDs chained to it, stay.
static void erase_exif_ifds(FILE_RECORD *rec, uint32_t n) {
    int inside = -1;  // level of the EXIF or GPS IFD being passed, -1 none
    for (uint32_t i = 0; i < n; i++) {
        FIELD_RECORD *f = &rec->fields[i];
        if (!is_live(f)) continue;
        if (inside >= 0 && f->level > inside) {
            f->index = FIELD_INDEX_DELETED;
        } else if (f->group == GROUP_EXIF || f->group == GROUP_GPS) {
            f->index = FIELD_INDEX_DELETED;
            inside = f->level;
        } else {
            inside = -1;
        }
    }
}

// A TIFF-like file carries its blocks as IFD0 fields. /e removes them: the
// XMP packet, the IPTC datasets (the Photoshop field is rebuilt without
// them below) and the EXIF IFDs. When the IPTC block was rebuilt for this
// file, its datasets and resources replace the fields, and a field left
// with nothing to hold goes.
static void tiff_block_edits(FILE_RECORD *rec, uint32_t n, const EDIT_OPTIONS *o, EDIT_TABLE *t) {
    if (o->erase_xmp) erase_row(rec, n, edit_rows.xmp_fields);
    if (o->erase_exif) erase_exif_ifds(rec, n);
    // A block built for this file (its datasets edited, or erased) replaces
    // its IPTC fields.
    if (iptc_block.total_length > 0)
        add_tiff_iptc_edits(t, rec, n);
    else if (o->erase_iptc)
        erase_row(rec, n, edit_rows.iptc_fields);
    if (o->xmp_add || o->xmp_remove) add_xmp_block_edit(t);
}

// The field an entry edits: its catalogue row, or for a stored value of a
// field no row names, the unknown row with the field's own group and tag.
static const FIELD_DEF *entry_field(const EDIT_ENTRY *e, FIELD_DEF *unknown) {
    if (e->row != EXIF_UNKNOWN_ROW || e->stored == nullptr) return &exif_catalogue[e->row];
    static char name[16];
    *unknown = exif_catalogue[EXIF_UNKNOWN_ROW];
    unknown->tag = e->tag;
    unknown->group = e->group;
    snprintf(name, sizeof name, "tag-%04x", (unsigned)e->tag);
    unknown->nickname = unknown->long_name = name;
    return unknown;
}

EXIF_ERROR apply_exif_edits(FILE_RECORD *rec, XMP_RECORD *xmp) {
    const EDIT_OPTIONS *o = edit_run_options;
    EDIT_TABLE *t = &exif_edit_table;
    exif_note_edits_clear();
    if (o->set_dims) add_dimension_edits(rec);
    uint32_t n = rec->field_count;
    // A file whose IFD0 holds no field of its own (only pointers to the
    // other IFDs) loses nothing when none remains.
    bool had_ifd0 = false;
    for (uint32_t i = 0; i < n && !had_ifd0; i++)
        had_ifd0 = rec->fields[i].group == GROUP_IFD0 && is_live(&rec->fields[i]) && rec->fields[i].tag <= 0xFFFFu;
    if (o->thumb_action == THUMB_REMOVE || o->thumb_action == THUMB_GENERATE || o->thumb_action == THUMB_USER_FILE)
        for (uint32_t i = 0; i < n; i++)
            if (rec->fields[i].group == GROUP_THUMB) rec->fields[i].index = FIELD_INDEX_DELETED;
    sort_table(rec, n);

    if (!file_type_attrs(rec->file_type)->segment_based) {
        tiff_block_edits(rec, n, o, t);
        sort_table(rec, n);
    }

    for (int32_t i = 0; i < t->count && n < EXIF_MAX_FIELDS; i++) {
        EDIT_ENTRY *e = &t->entries[i];
        FIELD_DEF unknown;
        const FIELD_DEF *def = entry_field(e, &unknown);
        rec->field_count = n;  // the scans below see the deleted records too
        // The new value is made, and its place known, before the old one goes.
        const uint8_t *bytes = nullptr;
        uint32_t count = 0;
        if (e->action == EDIT_ADD) {
            if (!field_placeable(rec, n, def)) {
                edit_field_failed(rec, "Can't add field %s, required IFD not found\n", def->long_name);
                continue;
            }
            if (entry_value(e, rec, xmp, &bytes, &count) != 0) continue;
        }
        const bool asked = i < t->base_count;  // an entry of the command line, not one the writer added
        const int deleted = delete_field(rec, n, def);
        if (e->action == EDIT_REMOVE) {
            if (deleted == 0) {
                if (edit_removal_missed(e))
                    exif_warning("Warning: Could not delete field '%s', field not found\n", def->nickname);
                continue;
            }
            edit_removal_found(e);
            if (asked) edit_count_change();
            sort_table(rec, n);
            continue;
        }
        sort_table(rec, n);

        uint16_t level = 0;
        uint32_t sequence = 0;
        bool created = false;
        const uint16_t tag = (uint16_t)(def->tag & 0xFFFFu);
        int point = find_insert_point((uint16_t)def->group, tag, rec, &level, &sequence, &created);
        EXIF_ASSERT(point != -2);  // field_placeable said there is a place
        if (created) add_ifd_version((uint16_t)def->group, tag, t);

        set_sort_position(point, (int)n, rec);
        FIELD_RECORD *f = &rec->fields[n];
        f->group = (uint16_t)def->group;
        f->tag = def->tag;
        f->row = e->row;
        f->level = level;
        f->sequence = sequence;
        f->value_offset = 0;
        f->data_type = e->data_type;
        f->count = count;
        f->name[0] = '\0';
        f->value[0] = '\0';
        memset(f->raw, 0, sizeof f->raw);
        const uint64_t size = (uint64_t)count * data_type_size(e->data_type);
        if (size > 4) {
            f->value_data = const_cast<uint8_t *>(bytes);
        } else {
            f->value_data = nullptr;
            if (bytes) memcpy(f->raw, bytes, (size_t)size);
        }
        n++;
        sort_table(rec, n);
        if (asked) edit_count_change();
    }

    for (uint32_t i = 0; i < n; i++)
        if (rec->fields[i].tag > 0xFFFFu) rec->fields[i].index = FIELD_INDEX_DELETED;
    sort_table(rec, n);
    if (n >= EXIF_MAX_FIELDS)
        exif_warning("Warning: EXIF Field table full. Some edit actions may not have been performed.\n");

    uint32_t live = 0;
    while (live < n && is_live(&rec->fields[live])) live++;
    rec->field_count = live;
    for (uint32_t i = 0; i < live; i++)
        if (rec->fields[i].group == GROUP_IFD0) return 0;
    // A JPEG whose EXIF block is carried as it is (an IPTC or XMP edit)
    // keeps whatever its IFD0 held.
    if (!edit_regenerates_exif(rec, xmp, o)) return 0;
    if (!had_ifd0) {
        // Nothing was deleted: the generator cannot lay out an IFD0 that
        // holds no field of its own.
        exif_error("Error: File %s: its IFD0 holds no field of its own, which the EXIF writer cannot lay out; EXIF "
                   "edits refused, file not changed\n",
                   rec->path);
        return EXIF_ERR_EDIT_TYPE_UNSUPPORTED;
    }
    exif_error("Error: Attempt to delete all Camera IFD fields. This is not allowed.\n");
    return EXIF_ERR_TOO_MANY_DELETED;
}

}  // namespace pixlore
