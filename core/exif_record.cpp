// The per-file record and its field records: appending, finding, ordering and
// sorting field records, and splitting the date taken into its parts.
#include "core/exif_record.h"

#include <algorithm>
#include <cerrno>
#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "core/exif_catalogue.h"
#include "core/exif_date.h"
#include "core/exif_fileio.h"

namespace pixlore {

// Keeps one fixed-size record of the file being processed: a header and an array of decoded
// fields, of which the first field_count are in use. Resetting and naming prepare the header,
// push_field appends, and the lookups scan the array from the front in its present order. The
// choice of a record for a catalogue row rests on field_standing and field_pick_replaces, and the
// date split relies on that choice too. Sorting moves the records themselves, so an index or value
// pointer taken before a sort may afterwards belong to another field.
const char FILE_TIME_UNKNOWN[] = "YYYY:MM:DD HH:MM:SS";

// With 4000 records of about 2 KB each this takes over 8 MB, so a FILE_RECORD does not belong on
// the stack.
FILE_RECORD exif_file_record;

static const char EMPTY_TEXT[] = "";

void exif_record_reset(FILE_RECORD *rec) {
    // Only the header is reset: push_field writes every member of a record
    // it appends, so the 4000 field records need no clearing.
    rec->field_count = 0;
    rec->thumb_offset = 0;
    rec->thumb_length = 0;
    rec->audio_offset = 0;
    rec->audio_length = 0;
    rec->thumb_request.block = nullptr;
    rec->thumb_request.width = 0;
    rec->thumb_request.height = 0;
    rec->thumb_request.orientation = EMPTY_TEXT;
    rec->image_width = 0;
    rec->image_height = 0;
    rec->file_size = 0;
    memcpy(rec->mod_time, FILE_TIME_UNKNOWN, sizeof FILE_TIME_UNKNOWN);
    memcpy(rec->create_time, FILE_TIME_UNKNOWN, sizeof FILE_TIME_UNKNOWN);
    rec->date_parts_pending = 1;
    rec->camera_id = 0;
    rec->big_endian = 1;
    rec->mn_big_endian = 1;
    rec->makernote = MAKERNOTE_BLOCK{};
    rec->exif_skipped = 0;
}

EXIF_ERROR exif_record_set_names(FILE_RECORD *rec, const char *directory, const char *file_name) {
    const char *dir = directory ? directory : "";
    const char *name = file_name ? file_name : "";
    size_t dlen = strlen(dir), nlen = strlen(name);
    // "photos" with "a.jpg" needs 6 + 1 + 5 = 12 characters, "photos/" needs 7 + 5 = 12; both give
    // "photos/a.jpg".
    bool slash = dlen > 0 && dir[dlen - 1] != '/';
    size_t plen = dlen ? dlen + (slash ? 1 : 0) + nlen : nlen;
    // Clearing comes before the length test so that a refusal leaves no earlier name behind. It
    // also means the arguments must not point into these three fields, since their text would be
    // lost before it is copied.
    rec->directory[0] = rec->file_name[0] = rec->path[0] = '\0';
    // A cut name would name another file: refuse instead.
    if (dlen >= sizeof rec->directory || nlen >= sizeof rec->file_name || plen >= sizeof rec->path) {
        exif_error("Error: Can't open file %s: %s\n", name, strerror(ENAMETOOLONG));
        return EXIF_ERR_OPEN_FILE;
    }
    memcpy(rec->directory, dir, dlen + 1);
    memcpy(rec->file_name, name, nlen + 1);
    char *p = rec->path;
    if (dlen) {
        memcpy(p, dir, dlen);
        p += dlen;
        if (slash) *p++ = '/';
    }
    memcpy(p, name, nlen + 1);
    return EXIF_OK;
}

int exif_record_set_status(FILE_RECORD *rec, MFILE *file) {
    FILE_STATUS st;
    if (mf_get_status(file, &st) != 0) return -1;
    rec->file_size = st.size;
    format_time(st.mod_time, rec->mod_time, sizeof rec->mod_time);
    format_time(st.create_time, rec->create_time, sizeof rec->create_time);
    return 0;
}

// Copies at most size - 1 characters of src and a NUL; never pads.
static void copy_cut(char *dst, const char *src, size_t size) {
    // size must be at least 1, because size - 1 would wrap around for 0.
    size_t n = src ? strnlen(src, size - 1) : 0;
    if (n) memcpy(dst, src, n);
    dst[n] = '\0';
}

EXIF_ERROR push_field(FILE_RECORD *rec, uint16_t group, uint16_t level, uint32_t sequence,
                      uint32_t tag, uint32_t row, const char *name, const char *value,
                      uint32_t value_offset, uint16_t data_type, uint32_t count,
                      const uint8_t raw[4]) {
    if (rec->field_count >= EXIF_MAX_FIELDS) return EXIF_ERR_TOO_MANY_FIELDS;
    FIELD_RECORD *f = &rec->fields[rec->field_count];
    f->group = group;
    f->level = level;
    f->sequence = sequence;
    // The count was checked above, so the index is at most 3999 and cannot collide with
    // FIELD_INDEX_DELETED.
    f->index = (uint16_t)rec->field_count;
    f->sub_index = 0;
    f->tag = tag;
    f->row = row;
    f->value_offset = value_offset;
    f->data_type = data_type;
    f->count = count;
    f->value_data = nullptr;
    if (raw)
        memcpy(f->raw, raw, 4);
    else
        memset(f->raw, 0, 4);
    copy_cut(f->name, name, sizeof f->name);
    copy_cut(f->value, value, sizeof f->value);
    rec->field_count++;
    return EXIF_OK;
}

// The returned text lies inside the record, so it holds only until a sort, or a push after a
// reset, overwrites that slot.
const char *find_field(const FILE_RECORD *rec, uint16_t tag) {
    for (uint32_t i = 0; i < rec->field_count; i++)
        if (rec->fields[i].tag == tag) return rec->fields[i].value;
    return nullptr;
}

// The 64-bit result keeps -1 apart from every stored offset: 0xFFFFFFFF comes back as 4294967295.
int64_t find_field_offset(const FILE_RECORD *rec, uint16_t group, uint32_t tag) {
    for (uint32_t i = 0; i < rec->field_count; i++)
        if (rec->fields[i].group == group && rec->fields[i].tag == tag)
            return rec->fields[i].value_offset;
    return -1;
}

FIELD_STANDING field_standing(const FIELD_RECORD *f, int32_t row) {
    if (row < 0 || row >= EXIF_CATALOGUE_ROWS) return FIELD_NOT_OF_ROW;
    const FIELD_DEF *def = &exif_catalogue[row];
    if (f->tag != def->tag) return FIELD_NOT_OF_ROW;
    if ((int32_t)f->group == def->group) return FIELD_OWN;
    // An equal tag alone is not enough, as rows of different groups can share one. The record
    // counts as borrowed only for the single row that the non-strict lookup returns for its group
    // and tag.
    return catalogue_find_tag((FIELD_GROUP)f->group, f->tag, false) == row ? FIELD_BORROWED
                                                                            : FIELD_NOT_OF_ROW;
}

bool field_pick_replaces(FIELD_STANDING held, FIELD_STANDING later, FIELD_PICK pick) {
    // Without this test, two records that are both not of the row would count as equals, and
    // FIELD_PICK_LAST would choose one of them.
    if (later == FIELD_NOT_OF_ROW) return false;
    // The comparison relies on the numeric order of the FIELD_STANDING values.
    return later > held || (later == held && pick == FIELD_PICK_LAST);
}

// For records standing borrowed, own, own, borrowed at indexes 0 to 3, FIELD_PICK_FIRST gives 1
// and FIELD_PICK_LAST gives 2. The last pick has to scan to the end, since a later own record may
// still replace the held one.
int32_t field_index_for_row(const FILE_RECORD *rec, int32_t row, FIELD_PICK pick) {
    int32_t chosen = -1;
    FIELD_STANDING held = FIELD_NOT_OF_ROW;
    for (uint32_t i = 0; i < rec->field_count; i++) {
        FIELD_STANDING s = field_standing(&rec->fields[i], row);
        if (!field_pick_replaces(held, s, pick)) continue;
        chosen = (int32_t)i;
        held = s;
        if (held == FIELD_OWN && pick == FIELD_PICK_FIRST) break;  // nothing can replace it
    }
    return chosen;
}

int32_t field_index_of_row(int32_t row) {
    const FILE_RECORD *rec = &exif_file_record;
    for (uint32_t i = 0; i < rec->field_count; i++)
        if (field_standing(&rec->fields[i], row) == FIELD_OWN) return (int32_t)i;
    return -1;
}

// Compares rather than subtracts, because an unsigned difference would wrap and give the wrong
// sign.
static int order3(uint32_t a, uint32_t b) { return a < b ? -1 : (a > b ? 1 : 0); }

int field_record_order(const FIELD_RECORD *a, const FIELD_RECORD *b) {
    int r = order3(a->group, b->group);
    if (!r) r = order3(a->level, b->level);
    if (!r) r = order3(a->sequence, b->sequence);
    // Taking the low half first keeps the elements of one array tag together: 0x00010001 and
    // 0x00020001 both sort before 0x00000002.
    if (!r) r = order3(a->tag & 0xFFFFu, b->tag & 0xFFFFu);
    if (!r) r = order3(a->tag >> 16, b->tag >> 16);
    return r;
}

void exif_sort_fields(FILE_RECORD *rec) { exif_sort_fields_by(rec, rec->field_count, field_record_order); }

// Copies a field record: its members and the used part of each text, up to
// and with the terminator. Nothing behind a terminator means anything
// (push_field never pads), and a record's two texts are most of its 2 KB.
static void copy_record(FIELD_RECORD *dst, const FIELD_RECORD *src) {
    memcpy(dst, src, offsetof(FIELD_RECORD, name));
    memcpy(dst->name, src->name, strnlen(src->name, sizeof src->name - 1) + 1);
    memcpy(dst->value, src->value, strnlen(src->value, sizeof src->value - 1) + 1);
}

void exif_sort_fields_by(FILE_RECORD *rec, uint32_t n, int (*order_of)(const FIELD_RECORD *, const FIELD_RECORD *)) {
    if (n > EXIF_MAX_FIELDS) n = EXIF_MAX_FIELDS;
    if (n < 2) return;
    // Sort an index list, then move the records into place cycle by cycle,
    // so that each 2 KB record is copied about once instead of per swap.
    std::vector<uint16_t> order(n);
    for (uint32_t i = 0; i < n; i++) order[i] = (uint16_t)i;
    FIELD_RECORD *f = rec->fields;
    std::stable_sort(order.begin(), order.end(), [f, order_of](uint16_t a, uint16_t b) {
        return order_of(&f[a], &f[b]) < 0;
    });
    static FIELD_RECORD held;  // 2 KB: kept off the stack
    std::vector<bool> placed(n, false);
    for (uint32_t start = 0; start < n; start++) {
        if (placed[start] || order[start] == start) {
            placed[start] = true;
            continue;
        }
        // Position start receives order[start], which receives order[...], ...
        copy_record(&held, &f[start]);
        uint32_t dst = start;
        for (;;) {
            uint32_t src = order[dst];
            placed[dst] = true;
            if (src == start) {
                copy_record(&f[dst], &held);
                break;
            }
            copy_record(&f[dst], &f[src]);
            dst = src;
        }
    }
}

// Row of "date-taken" with the date flag, found once; -1 when there is none.
static int32_t date_taken_row() {
    // -2 means not searched yet and -1 searched without success, so a failed search is not
    // repeated.
    static int32_t row = -2;
    if (row == -2) {
        row = -1;
        for (int32_t r = 0; r < EXIF_END_ROW; r++) {
            const FIELD_DEF *d = &exif_catalogue[r];
            if (d->date && strcmp(d->nickname, "date-taken") == 0) {
                row = r;
                break;
            }
        }
    }
    return row;
}

// Copies the characters at [from, from + n) of value, stopping at its end.
static void date_part(char *dst, const char *value, size_t len, size_t from, size_t n) {
    size_t k = 0;
    // The bound on len makes a start beyond the end give an empty part: "2021:07" yields month
    // "07" and an empty day. dst needs room for n + 1 characters.
    for (; k < n && from + k < len; k++) dst[k] = value[from + k];
    dst[k] = '\0';
}

void split_date_taken(FILE_RECORD *rec) {
    int32_t row = date_taken_row();
    int32_t index = row >= 0 ? field_index_for_row(rec, row, FIELD_PICK_LAST) : -1;
    const char *value = index >= 0 ? rec->fields[index].value : nullptr;
    // Cleared even when no date is found. Fields pushed or changed later do not reach the parts
    // until this method is called again.
    rec->date_parts_pending = 0;
    if (!value) {
        rec->dt_year[0] = rec->dt_year2[0] = rec->dt_month[0] = rec->dt_month_name[0] = '\0';
        rec->dt_day[0] = rec->dt_hour[0] = rec->dt_minute[0] = rec->dt_second[0] = '\0';
        return;
    }
    size_t len = strlen(value);
    // "2021:07:15 09:30:05" splits into 2021, 21, 07, 15, 09, 30 and 05; separators are skipped by
    // position and not checked.
    date_part(rec->dt_year, value, len, 0, 4);
    date_part(rec->dt_year2, value, len, 2, 2);
    date_part(rec->dt_month, value, len, 5, 2);
    date_part(rec->dt_day, value, len, 8, 2);
    date_part(rec->dt_hour, value, len, 11, 2);
    date_part(rec->dt_minute, value, len, 14, 2);
    date_part(rec->dt_second, value, len, 17, 2);
    // The number at character 5, as a decimal conversion reads it.
    long month = len > 5 ? strtol(value + 5, nullptr, 10) : 0;
    // Bounds the number before it is narrowed to int. For "2021:13:01" the name is looked up with
    // 0, while dt_month keeps the text "13".
    if (month < 0 || month > 12) month = 0;
    copy_cut(rec->dt_month_name, month_abbrev((int)month), sizeof rec->dt_month_name);
}

}  // namespace pixlore
