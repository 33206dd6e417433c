// IFD walk: the chain of TIFF directories, entry by entry, with its error
// budget, the sub-directories and maker notes it follows, and the field
// records it appends. A walk remembers every IFD it has walked, so a chain or
// pointer that leads back is counted as an error instead of walked again. It
// also counts what it leaves out of the file's own IFD tree, which a rewrite
// from the field records would lose.
#include "core/exif_ifd.h"

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "core/exif_buf.h"
#include "core/exif_canon.h"
#include "core/exif_catalogue.h"
#include "core/exif_format.h"
#include "core/exif_makernote.h"
#include "core/exif_record.h"
#include "core/pixlore.h"

namespace pixlore {

// Size of the alternate buffers a walk and an entry read far offsets into.
static const int64_t ALT_BUFFER_SIZE = 0x40000;

// State shared by a walk and every walk nested in it.
struct WALK_STATE {
    int depth;                        // walks running inside the outermost one
    int walked_count;                 // IFDs walked so far
    int embedded;                     // walks of a TIFF block held in a field, running
    int in_note;                      // walks of a maker note, running
    int recording;                    // walks of the maker note the record keeps, running
    int failure;                      // first value that could not be reached (its result), 0 none
    int64_t walked[IFD_MAX_WALKED];   // their file offsets
};

// True while the walk reads the file's own IFD tree: not a maker note (which
// the writer keeps as one block of bytes) and not a TIFF block held in a
// field (kept with its field's value).
static bool in_own_tree(const WALK_STATE* st) { return st->embedded == 0 && st->in_note == 0; }

// Counts IFDs or entries the walk leaves out of the file's own tree.
static void count_skipped(const WALK_STATE* st, FILE_RECORD* record, uint32_t n) {
    if (in_own_tree(st)) record->exif_skipped += n;
}

// The walk in progress, so that a walk started from inside it (a TIFF block
// held in a field) shares its record of walked IFDs and its depth. It lives
// on the outermost walk's stack, which clears it before it returns.
static WALK_STATE* active_walk = nullptr;

// Outcome of a chain walk for the multi-IFD loop.
enum { CHAIN_WALKED = 0, CHAIN_NOT_REACHED = 1 };

// The maker note a chain walk enters: its length (from the MakerNote entry)
// and what the walk found its offsets shifted by.
struct NOTE_WALK {
    uint32_t length;
    int32_t shift;
};

static int walk_chain(WALK_STATE* st, BUF_CURSOR* c, uint32_t ifd_offset, uint32_t parent, uint16_t level,
                      uint32_t sequence, FILE_RECORD* record, int* outcome, NOTE_WALK* mn = nullptr);
static int walk_entry(WALK_STATE* st, BUF_CURSOR* c, uint32_t parent, uint32_t sequence, uint16_t level,
                      FILE_RECORD* record, int* format_errors);

void ifd_trace(uint16_t level, const char* fmt, ...) {
    if (!exif_settings->trace) return;
    char line[2600];
    va_list ap;
    va_start(ap, fmt);
    vsnprintf(line, sizeof line, fmt, ap);
    va_end(ap);
    int indent = 3 * (level < 7 ? level : 7);
    exif_trace("%*s%s", indent, "", line);
}

const char* ifd_type_abbrev(uint16_t type) {
    const char* a = data_type_abbrev(type);
    return a[0] != '\0' ? a : "???";
}

static bool already_walked(const WALK_STATE* st, int64_t file_offset) {
    for (int i = 0; i < st->walked_count; i++)
        if (st->walked[i] == file_offset) return true;
    return false;
}

// Why an IFD was or was not entered.
enum { IFD_ENTERED, IFD_UNREACHABLE, IFD_SEEN, IFD_TOO_MANY };

// Positions the cursor at an IFD and claims it for this walk. Returns
// IFD_ENTERED when the IFD may be walked; otherwise it has counted one error.
static int enter_ifd(WALK_STATE* st, BUF_CURSOR* c, uint32_t ifd_offset, uint8_t* alt, uint16_t level,
                     int* errors) {
    if (buf_seek_tiff(c, ifd_offset, alt, ALT_BUFFER_SIZE) != 0) {
        ifd_trace(level, "Pointer to next IFD (%d) out of bounds. IFD ignored.\n", (int32_t)ifd_offset);
        (*errors)++;
        return IFD_UNREACHABLE;
    }
    int64_t file_offset = buf_file_offset(c);
    // Past the TIFF data, the bytes are another block's.
    if (!buf_in_block(c, file_offset, 2)) {
        ifd_trace(level, "Pointer to next IFD (%d) out of bounds. IFD ignored.\n", (int32_t)ifd_offset);
        (*errors)++;
        return IFD_UNREACHABLE;
    }
    if (already_walked(st, file_offset)) {
        ifd_trace(level, "IFD at offset %d already walked. IFD ignored.\n", (int32_t)ifd_offset);
        (*errors)++;
        return IFD_SEEN;
    }
    if (st->walked_count >= IFD_MAX_WALKED) {
        ifd_trace(level, "Number of IFDs exceeds maximum sane value (%d). IFD ignored.\n", IFD_MAX_WALKED);
        (*errors)++;
        return IFD_TOO_MANY;
    }
    st->walked[st->walked_count++] = file_offset;
    return IFD_ENTERED;
}

// Entries of the IFD whose first entry stands at the cursor that lie inside
// the TIFF data: all of them, unless the table runs past their end.
static uint16_t entries_in_block(const BUF_CURSOR* c, uint16_t entries) {
    const int64_t at = buf_file_offset(c);
    if (buf_in_block(c, at, 12 * (uint64_t)entries)) return entries;
    const int64_t room = c->block_end > at ? c->block_end - at : 0;
    return (uint16_t)(room / 12);
}

// True when the note the record keeps has a directory at this file offset.
static bool note_has_ifd(const FILE_RECORD* record, int64_t file_offset) {
    for (uint16_t i = 0; i < record->makernote.ifd_count; i++)
        if (record->makernote.ifds[i].offset == file_offset) return true;
    return false;
}

// A directory of the maker note the record keeps that the walk did not enter
// (at file offset target): past the end of the TIFF data it stays out of
// reach as long as a rewrite does not reach it; a loop within the note
// loses nothing; anything else is reach a rewrite cannot keep.
static void note_unentered(FILE_RECORD* record, const BUF_CURSOR* c, int entered, int64_t target) {
    MAKERNOTE_BLOCK* mn = &record->makernote;
    if (entered == IFD_SEEN && note_has_ifd(record, buf_file_offset(c))) return;
    const int64_t end = c->block_end > 0 ? c->block_end : (int64_t)record->file_size;
    if (entered == IFD_UNREACHABLE && end > 0 && target >= end) {
        if (mn->unreached == 0 || target < mn->unreached) mn->unreached = target;
        return;
    }
    mn->reach_lost = 1;
}

// Remembers a directory of the maker note the record keeps (the cursor just
// past its entry count), so that a rewrite keeps what it reaches.
static void note_ifd(FILE_RECORD* record, const BUF_CURSOR* c, uint32_t parent, uint32_t sequence,
                     uint16_t entries) {
    MAKERNOTE_BLOCK* mn = &record->makernote;
    if (mn->ifd_count >= MAKERNOTE_MAX_IFDS) {
        mn->reach_lost = 1;
        return;
    }
    NOTE_IFD* n = &mn->ifds[mn->ifd_count++];
    n->offset = (uint32_t)(buf_file_offset(c) - 2);
    n->entries = entries;
    n->group = (uint16_t)ifd_link_group(parent, sequence, record->camera_id);
    n->big_endian = c->big_endian;
    n->base = buf_tiff_to_file_offset(c, 0);
}

static int walk_chain(WALK_STATE* st, BUF_CURSOR* c, uint32_t ifd_offset, uint32_t parent, uint16_t level,
                      uint32_t sequence, FILE_RECORD* record, int* outcome, NOTE_WALK* mn) {
    *outcome = CHAIN_NOT_REACHED;
    c->errors = 0;
    int errors = 0;
    const bool note = parent == TAG_MAKERNOTE;
    const bool embedded = parent == PARENT_EMBEDDED;
    // What this chain leaves out is lost to a rewrite when the chain belongs
    // to the file's own tree. Of a maker note only the note itself can be
    // lost (when it cannot be reached): whatever lies inside it is kept with
    // its bytes.
    const bool own = in_own_tree(st) && !embedded;
    const bool own_inside = own && !note;
    // The directories of the note the record keeps are remembered for a
    // rewrite, with what the walk could not enter of them.
    const bool recording = st->recording > 0 && st->embedded == 0 && !embedded;
    if (st->depth >= IFD_MAX_DEPTH) {
        ifd_trace(level, "IFDs nested deeper than maximum sane value (%d). IFD ignored.\n", IFD_MAX_DEPTH);
        if (own_inside) record->exif_skipped++;
        if (recording) record->makernote.reach_lost = 1;
        return 0;
    }
    uint8_t* alt = (uint8_t*)exif_malloc(ALT_BUFFER_SIZE, "CB", __LINE__);
    if (alt == nullptr) return EXIF_ERR_NO_MEMORY;
    st->depth++;
    if (embedded) st->embedded++;
    if (note) st->in_note++;

    // Where the first IFD starts.
    bool reachable = true;
    uint32_t offset = ifd_offset;
    if (note) {
        // A note of unknown length (walked without its entry) is read as its
        // camera row says.
        int32_t shift = 0;
        if (makernote_walk_start(c, ifd_offset, mn != nullptr ? mn->length : 0, record->camera_id, record, alt,
                                 ALT_BUFFER_SIZE, &offset, &shift) != 0)
            reachable = false;
        if (shift != 0)
            exif_warning("Warning: File %s: maker note moved by %d bytes without its offsets; read with them "
                         "moved as well\n",
                         record->path[0] != '\0' ? record->path : record->file_name, shift);
        if (mn != nullptr) mn->shift = shift;
    } else if (parent == TAG_RICOH_CAMERA_INFO) {
        // The camera-information block starts with a 20-byte header.
        if (ifd_offset > UINT32_MAX - 20)
            reachable = false;
        else
            offset = ifd_offset + 20;
    } else if (embedded) {
        // An embedded TIFF block: its header gives the byte order; IFD0 at 8.
        if (buf_seek_tiff(c, 0, alt, ALT_BUFFER_SIZE) == 0)
            c->big_endian = buf_peek_equals(c, "MM", 2) == 1 ? 1 : 0;
        else
            reachable = false;
        offset = 8;
        parent = PARENT_TIFF;
    }
    if (!reachable) {
        ifd_trace(level, "Pointer to next IFD (%d) out of bounds. IFD ignored.\n", (int32_t)ifd_offset);
        errors++;
        if (own) record->exif_skipped++;
    }

    int result = 0;
    uint32_t next = offset;
    bool first = true;
    while (reachable) {
        const int64_t target = buf_tiff_to_file_offset(c, next);
        int entered = enter_ifd(st, c, next, alt, level, &errors);
        if (recording && entered != IFD_ENTERED) note_unentered(record, c, entered, target);
        if (entered != IFD_ENTERED) {
            // A chain that leads back loses nothing: that IFD was read.
            if ((entered == IFD_UNREACHABLE && own && (first || !note)) || (entered == IFD_TOO_MANY && own_inside))
                record->exif_skipped++;
            break;
        }
        if (first) *outcome = CHAIN_WALKED;
        first = false;
        uint16_t entries = buf_get2(c);
        ifd_trace(level, "IFD contains %d entries, parent=%x, seq=0x%x\n", entries, parent, sequence);
        if (entries > IFD_MAX_ENTRIES) {
            ifd_trace(level, "Number of IFD entries (%d) exceed maximum sane value (%d). IFD ignored.\n", entries,
                      IFD_MAX_ENTRIES);
            errors++;
            if (own_inside) record->exif_skipped++;
            if (recording) note_ifd(record, c, parent, sequence, 0);  // its count reads the same again
            break;
        }
        const uint16_t inside = entries_in_block(c, entries);
        if (recording) note_ifd(record, c, parent, sequence, inside);
        int i = 0;
        for (; i < inside && result == 0 && errors <= IFD_ERROR_BUDGET; i++) {
            int entry_errors = 0;
            result = walk_entry(st, c, parent, sequence, level, record, &entry_errors);
            errors += entry_errors;
        }
        if (inside < entries && result == 0 && errors <= IFD_ERROR_BUDGET) {
            // The entries past the end of the TIFF data, and the chain after them, are out of reach.
            ifd_trace(level, "IFD entries past the end of the TIFF data (%d of %d). Entries ignored.\n",
                      entries - inside, entries);
            errors++;
            count_skipped(st, record, (uint32_t)(entries - inside));
            if (recording) record->makernote.reach_lost = 1;
            break;
        }
        next = buf_in_block(c, buf_file_offset(c), 4) ? buf_get4(c) : 0;
        sequence++;
        if (result != 0) break;
        if (errors + c->errors > IFD_ERROR_BUDGET) {
            // The budget is spent: the rest of this IFD and of the chain stay unread.
            if (own_inside) record->exif_skipped += (uint32_t)(entries - i) + (next != 0 ? 1 : 0);
            if (recording) record->makernote.reach_lost = 1;
            break;
        }
        if (next == 0) break;
    }

    exif_mfree(alt, "CB");
    st->depth--;
    if (embedded) st->embedded--;
    if (note) st->in_note--;
    if (errors + c->errors > IFD_ERROR_BUDGET)
        exif_error("Error: (%s) Too many format errors detected, EXIF data may be incomplete\n", record->file_name);
    return result;
}

// Scratch buffers of one entry, taken when first needed.
struct ENTRY_BUFFERS {
    uint8_t* value;       // a value outside the window
    uint8_t* array;       // the offsets of a multi-IFD tag
    uint8_t* makernote;   // the maker-note check
};

static uint8_t* take_buffer(uint8_t** slot) {
    if (*slot == nullptr) *slot = (uint8_t*)exif_malloc(ALT_BUFFER_SIZE, "CB", __LINE__);
    return *slot;
}

static void free_buffers(ENTRY_BUFFERS* b) {
    if (b->value != nullptr) exif_mfree(b->value, "CB");
    if (b->array != nullptr) exif_mfree(b->array, "CB");
    if (b->makernote != nullptr) exif_mfree(b->makernote, "CB");
}

// Decimal number at the start of a value text, as the 32-bit quantity it
// was formatted from.
static uint32_t text_number(const char* text) { return (uint32_t)strtoll(text, nullptr, 10); }

// Formats the value at v into text, choosing the formatter as the row and
// the IFD's group say.
static void format_value(BUF_CURSOR* v, FILE_RECORD* record, uint32_t tag, uint16_t type, uint32_t count,
                         int32_t group, int32_t row, uint16_t level, uint32_t sequence, int* format_errors,
                         char* text) {
    const FIELD_DEF* def = &exif_catalogue[row];
    int32_t camera = record->camera_id;
    if (exif_settings->raw_values) {
        // The IPTC and XMP blocks a TIFF's fields hold are read whatever
        // form their values are shown in.
        const uint32_t low = tag & 0xFFFFu;
        if ((low == 0x02BC || low == 0x83BB || low == 0x8649) && (group == GROUP_IFD0 || group == GROUP_TIFF)) {
            BUF_CURSOR block;
            buf_copy(v, &block);
            static char shown[FORMAT_TEXT_SIZE];
            format_exif_value(&block, tag, type, count, camera, shown);
        }
        // Text where the field holds bytes (a version stored as ASCII) is
        // shown in the bytes' raw form, which reads back as the same bytes.
        const bool bytes_row = row != 0 && (def->data_type == DT_UNDEFINED || def->data_type == DT_UBYTE);
        format_raw_value(v, type == DT_STRING && bytes_row ? (uint16_t)DT_UNDEFINED : type, count, text);
        return;
    }
    if (!data_type_matches(type, def)) {
        if (row != 0) {
            ifd_trace(level, "Warning: file %s: Unexpected data type for field '%s' (0x%x), expected %s, actual %s.\n",
                      record->file_name, def->long_name, tag, data_type_name(def->data_type), data_type_name(type));
            (*format_errors)++;
        }
        format_default_value(v, type, count, text);
        return;
    }
    if (def->count != ANY_COUNT && def->count != count) {
        ifd_trace(level, "Warning: file %s - Unexpected data repeat count for field '%s', expected %d, actual %d\n",
                  record->file_name, def->long_name, def->count, count);
        (*format_errors)++;
        format_default_value(v, type, count, text);
        return;
    }
    if (def->value_list != nullptr || def->bytes_list != nullptr) {
        format_enum_value(v, def->value_list, def->bytes_list, type, count, camera, text);
        return;
    }
    switch (group) {
    case 0: case 2: case 3: case 5:
    case 19: case 20: case 21: case 22: case 23: case 24: case 25: case 26: case 27:
    case 32: case 33: case 37: case 63:
        format_exif_value(v, tag, type, count, camera, text);
        break;
    case 6: case 14:
        format_olympus_value(v, tag, type, count, camera, text);
        break;
    case 8:
        format_nikon1_value(v, tag, type, count, camera, text);
        break;
    case 9:
        format_nikon2_value(v, tag, type, count, camera, text);
        break;
    case 10:
        format_casio_value(v, tag, type, count, camera, text);
        break;
    case 11: case 12: case 13:
        decode_canon_makernote(v, record, tag, type, count, camera, group, level, sequence, text);
        break;
    case 15:
        format_fuji_value(v, tag, type, count, camera, text);
        break;
    case 16:
        format_gps_value(v, tag, type, count, camera, text);
        break;
    case 17:
        decode_minolta_makernote(v, record, tag, type, count, camera, group, level, sequence, text);
        break;
    case 18:
        format_nikon3_value(v, tag, type, count, camera, text);
        break;
    case 28:
        format_epson_value(v, tag, type, count, camera, text);
        break;
    case 31:
        format_panasonic_value(v, tag, type, count, camera, row, text);
        break;
    default:
        format_default_value(v, type, count, text);
        break;
    }
}

// Remembers the EXIF IFD's maker note (the first one of the file's own tree,
// not of a TIFF block held in a field) as one block of bytes. True when it
// did.
static bool note_makernote(FILE_RECORD* record, const BUF_CURSOR* at_value, uint32_t offset, uint32_t count,
                           uint16_t level, bool walked) {
    if (record->makernote.offset != 0 || level != 1 || active_walk == nullptr || active_walk->embedded) return false;
    int64_t file_offset = buf_tiff_to_file_offset(at_value, offset);
    if (file_offset <= 0 || file_offset > (int64_t)UINT32_MAX) return false;
    record->makernote.offset = (uint32_t)file_offset;
    record->makernote.length = count;
    record->makernote.tiff_offset = offset;
    record->makernote.shift = 0;
    record->makernote.walked = walked ? 1 : 0;
    record->makernote.block_end = at_value->block_end;
    record->makernote.ifd_count = 0;
    record->makernote.reach_lost = 0;
    record->makernote.unreached = 0;
    return true;
}

static int walk_entry(WALK_STATE* st, BUF_CURSOR* c, uint32_t parent, uint32_t sequence, uint16_t level,
                      FILE_RECORD* record, int* format_errors) {
    char text[FORMAT_TEXT_SIZE];
    text[0] = '\0';
    *format_errors = 0;
    ENTRY_BUFFERS bufs = {nullptr, nullptr, nullptr};

    uint16_t tag = buf_get2(c);
    uint16_t type = buf_get2(c);
    uint32_t count = buf_get4(c);
    BUF_CURSOR v;
    buf_copy(c, &v);
    v.errors = 0;
    uint8_t raw[4] = {0, 0, 0, 0};
    const uint8_t* raw_bytes = buf_peek(c, 4);
    if (raw_bytes != nullptr) memcpy(raw, raw_bytes, 4);
    buf_skip(c, 4);

    if (type < 1 || type > 15) {
        ifd_trace(level, "Warning: (%s) Field 0x%.4x has unknown field data type %d, field ignored\n", record->file_name,
                  tag, type);
        (*format_errors)++;
        count_skipped(st, record, 1);
        c->errors += v.errors;
        return 0;
    }

    int32_t group = ifd_link_group(parent, sequence, record->camera_id);
    int32_t row = catalogue_find_tag(group, tag, false);
    const FIELD_DEF* def = &exif_catalogue[row];
    const char* group_name = exif_group_name(group);
    int result = 0;

    bool makernote = tag == TAG_MAKERNOTE;
    bool pointer = def->ifd_pointer != 0 || (makernote && camera_def(record->camera_id)->makernote_is_ifd != 0);
    if (pointer) {
        if (count == 1 || makernote || tag == TAG_RICOH_CAMERA_INFO) {
            BUF_CURSOR at_value;
            buf_copy(&v, &at_value);
            uint32_t offset = buf_get4(&v);
            bool walk = true;
            if (makernote) {
                BUF_CURSOR check;
                buf_copy(&v, &check);
                uint8_t* alt = take_buffer(&bufs.makernote);
                // A maker note that cannot be reached leaves the camera as it
                // is; the walk below then counts it unreachable.
                if (alt != nullptr) makernote_check(&check, offset, count, alt, ALT_BUFFER_SIZE, &record->camera_id);
                if (camera_def(record->camera_id)->offset_base == MN_BASE_NONE) {
                    walk = false;
                    buf_copy(&at_value, &v);  // the maker note is plain data after all
                }
            }
            const bool recorded = makernote && note_makernote(record, &at_value, offset, count, level, walk);
            if (walk) {
                ifd_trace(level, "\n");
                ifd_trace(level, "IFD Entry: %s %-15s tag=0x%04x, level=%d, seq=%8x, data_type=%s, count=%d, val_offset=%d(0%o)\n",
                          group_name, def->nickname, tag, level, sequence, ifd_type_abbrev(type), count, (int32_t)offset,
                          offset);
                ifd_trace(level, "Entering nested IFD, offset=%d\n", (int32_t)offset);
                int outcome;
                NOTE_WALK mn = {count, 0};
                if (recorded) st->recording++;
                result = walk_chain(st, &v, offset, tag, level + 1, 0, record, &outcome, makernote ? &mn : nullptr);
                if (recorded) st->recording--;
                if (recorded) record->makernote.shift = mn.shift;
                free_buffers(&bufs);
                c->errors += v.errors;
                return result;
            }
        } else {
            BUF_CURSOR arr;
            buf_copy(&v, &arr);
            uint32_t array_offset = buf_get4(&arr);
            ifd_trace(level, "IFD Entry: %s %-15s tag=0x%04x, level=%d, seq=%8x, data_type=%s, val_offset=%d(0%o)\n",
                      group_name, def->nickname, tag, level, sequence, ifd_type_abbrev(type), (int32_t)array_offset,
                      array_offset);
            uint8_t* alt = take_buffer(&bufs.array);
            if (alt != nullptr && buf_seek_tiff(&arr, array_offset, alt, ALT_BUFFER_SIZE) == 0) {
                // Elements are numbered in the low half of the sequence, the
                // count kept in the high half.
                uint32_t elements = count < 0xFFFF ? count : 0xFFFF;
                arr.errors = 0;
                uint32_t i = 0;
                for (; i < elements; i++) {
                    // Only the offsets present, in the TIFF data.
                    if (buf_remaining(&arr) < 4 || !buf_in_block(&arr, buf_file_offset(&arr), 4)) break;
                    uint32_t element_offset = buf_get4(&arr);
                    if (arr.errors != 0) break;
                    ifd_trace(level, "Entering IFD#%d in multi-IFD tag, offset %d\n", i, (int32_t)element_offset);
                    ifd_trace(level, "Entering nested IFD, offset=%d\n", (int32_t)element_offset);
                    BUF_CURSOR d;
                    buf_copy(c, &d);
                    int outcome;
                    result = walk_chain(st, &d, element_offset, tag, level + 1, (elements << 16) + i, record,
                                        &outcome);
                    if (result != 0) break;
                    if (outcome != CHAIN_WALKED) {
                        i++;  // the element itself was counted by its walk
                        break;
                    }
                }
                // The elements after the one the walk stopped at stay unread.
                if (result == 0) count_skipped(st, record, elements - i);
                free_buffers(&bufs);
                c->errors += v.errors + arr.errors;
                return result;
            }
            // The array cannot be reached: the entry is shown as plain data.
        }
    }

    // Plain data: a value of more than 4 bytes lies at the offset in the
    // value field. The size is taken in 64 bits, so a huge count is never
    // mistaken for an inline value.
    uint64_t size = (uint64_t)data_type_size(type) * count;
    if (size > 4) {
        uint32_t offset = buf_get4(&v);
        uint8_t* alt = take_buffer(&bufs.value);
        if (alt == nullptr) {
            free_buffers(&bufs);
            return EXIF_ERR_NO_MEMORY;
        }
        int reach = buf_seek_tiff(&v, offset, alt, ALT_BUFFER_SIZE);
        // A value past the end of the TIFF data would be read from another block's bytes.
        if (reach == 0 && !buf_in_block(&v, buf_file_offset(&v), size)) reach = EXIF_ERR_BAD_OFFSET;
        if (reach != 0) {
            // One bad entry costs one entry: the walk goes on with the next,
            // and the first such failure becomes the result of the read.
            ifd_trace(level, "Value of field 0x%.4x at offset %d out of bounds. Field ignored.\n", tag,
                      (int32_t)offset);
            (*format_errors)++;
            count_skipped(st, record, 1);
            if (st->embedded == 0 && st->failure == 0) st->failure = reach;
            free_buffers(&bufs);
            c->errors += v.errors;
            return 0;
        }
    }
    int64_t value_offset = buf_file_offset(&v);
    ifd_trace(level, "IFD Entry: %s %-15s tag=0x%04x, level=%d, seq=%8x, data_type=%s, count=%d, file_offset=%d(0%o)\n",
              group_name, def->nickname, tag, level, sequence, ifd_type_abbrev(type), count, (int32_t)value_offset,
              (uint32_t)value_offset);

    format_value(&v, record, tag, type, count, group, row, level, sequence, format_errors, text);

    char unknown_name[FIELD_NAME_SIZE];
    const char* name = def->long_name;
    if (row == 0) {
        snprintf(unknown_name, sizeof unknown_name, "Field 0x%.4x     ", tag);
        name = unknown_name;
    }
    result = push_field(record, (uint16_t)group, level, sequence, tag, (uint32_t)row, name, text,
                        (uint32_t)value_offset, type, count, raw);
    if (result != 0) count_skipped(st, record, 1);  // the record is full: the walk ends here

    if (result == 0 && row != 0) {
        bool thumb_group = group == 3 || group == 34 || (group >= 19 && group <= 27);
        if (tag == 0x0110)
            record->camera_id = camera_id_from_make(find_field(record, 0x010F), text);
        else if (tag == 0x0201 && thumb_group)
            record->thumb_offset = (uint32_t)buf_tiff_to_file_offset(c, text_number(text));
        else if (tag == 0x0202 && thumb_group)
            record->thumb_length = text_number(text);
    }

    free_buffers(&bufs);
    c->errors += v.errors;
    return result;
}

static void start_walk(WALK_STATE* st) {
    st->depth = 0;
    st->walked_count = 0;
    st->embedded = 0;
    st->in_note = 0;
    st->recording = 0;
    st->failure = 0;
    active_walk = st;
}

// One warning for a file whose EXIF data could only partly be read, so that
// a failed read always comes with its reason, trace or not.
static void warn_partly_read(const FILE_RECORD* record, int result, uint32_t skipped) {
    if (result == 0 && skipped == 0) return;
    char why[64];
    if (skipped > 0 && result != EXIF_ERR_TOO_MANY_FIELDS)
        snprintf(why, sizeof why, "%u IFDs or entries left out", skipped);
    else
        snprintf(why, sizeof why, "%s", exif_strerror(result));
    exif_warning("Warning: File %s: EXIF data could only partly be read (%s)\n",
                 record->path[0] != '\0' ? record->path : record->file_name, why);
}

int ifd_walk(BUF_CURSOR* c, uint32_t ifd_offset, uint32_t parent, uint16_t level, uint32_t sequence,
             FILE_RECORD* record) {
    int outcome;
    if (active_walk != nullptr) return walk_chain(active_walk, c, ifd_offset, parent, level, sequence, record, &outcome);
    WALK_STATE st;
    start_walk(&st);
    const uint32_t skipped = record->exif_skipped;
    int result = walk_chain(&st, c, ifd_offset, parent, level, sequence, record, &outcome);
    active_walk = nullptr;
    if (result == 0) result = st.failure;
    if (parent != PARENT_EMBEDDED) warn_partly_read(record, result, record->exif_skipped - skipped);
    return result;
}

int ifd_entry(BUF_CURSOR* c, uint32_t parent, uint32_t sequence, uint16_t level, FILE_RECORD* record,
              int* format_errors) {
    if (active_walk != nullptr) return walk_entry(active_walk, c, parent, sequence, level, record, format_errors);
    WALK_STATE st;
    start_walk(&st);
    int result = walk_entry(&st, c, parent, sequence, level, record, format_errors);
    active_walk = nullptr;
    return result != 0 ? result : st.failure;
}

}  // namespace pixlore
