// EXIF/TIFF generation: the IFD tree rebuilt from the field records (group,
// level and sequence of each), then written IFD by IFD with values copied
// from the source or taken from the edits, maker notes in their own offset
// base and byte order, thumbnails and strips moved to their new places.
#include "writer/exif_write.h"

#include <cstring>
#include <vector>

#include "core/exif_catalogue.h"
#include "core/exif_fileio.h"
#include "core/exif_filetype.h"
#include "core/exif_makernote.h"
#include "writer/exif_thumb.h"

namespace pixlore {

namespace {

const uint16_t TAG_THUMB_OFFSET = 513;
const uint16_t TAG_THUMB_LENGTH = 514;
const uint16_t TAG_STRIP_OFFSETS = 273;
const uint16_t TAG_STRIP_COUNTS = 279;
const uint16_t TAG_TILE_OFFSETS = 324;
const uint16_t TAG_TILE_COUNTS = 325;
const uint16_t NO_PARENT_TAG = 0xFFFF;
const uint16_t TYPE_LONG = 4;
const uint16_t TYPE_UNDEFINED = 7;
const int ENTRY_SIZE = 12;
const int PROLOGUE_MAX = 32;  // longest signature (12) and a TIFF header (8), with room
const int ENTRY_BLOCK_SIZE = PROLOGUE_MAX + 2 + IFD_WRITE_MAX_ENTRIES * ENTRY_SIZE + 4;
const char RICOH_INFO_PROLOGUE[] = "[Ricoh Camera Info]";  // and its NUL: 20 bytes
const int RICOH_INFO_LENGTH = 20;

// One entry of a planned IFD: a field record, or a nested chain.
struct PLAN_ENTRY {
    int32_t record;      // index of the field record, -1 for a pointer entry
    int32_t child;       // first node of the nested chain
    uint16_t tag;        // pointer entry: the parent tag of the nested chain
};

// One IFD to write.
struct PLAN_NODE {
    uint16_t group;
    uint16_t level;
    uint32_t sequence;
    int32_t next;                     // next IFD of the chain, -1 at its end
    std::vector<PLAN_ENTRY> entries;  // in the order written
};

struct PLAN {
    std::vector<PLAN_NODE> nodes;
    EXIF_ERROR error;
};

}  // namespace

// What every cursor of one generation shares.
struct WRITE_STATE {
    const FILE_RECORD *rec;
    PLAN plan;
    int64_t src_tiff_offset;  // file offset of the source's TIFF header
    int64_t limit;            // largest data offset (from the top base) the output may reach
    int64_t top_base;         // base of the top-level cursor
    int64_t out_pos;          // the output's position when known, else -1
    uint16_t file_type;
};

namespace {

// ---------------------------------------------------------------------------
// The tree

// Records that belong to the file's own IFD tree.
bool in_tree(const FIELD_RECORD *r) {
    if (r->tag > 0xFFFF || r->index == FIELD_INDEX_DELETED) return false;
    switch (r->group) {
    case GROUP_IFD0_EMBEDDED:
    case GROUP_THUMB_EMBEDDED:
    case GROUP_CANON_RAW:
    case GROUP_RICOH_CUSTOM:
        return false;
    default:
        return true;
    }
}

// Tag of the entry that points at an IFD of this group: the link row of the
// file's camera first (a group may be reached from two parents, such as 17
// from a Minolta maker note or from tag 0xB028 of a Sony one), then a row for
// every camera. 0xFFFF for the top chains and for groups without a link.
uint16_t parent_tag_of(int32_t group, int32_t camera) {
    for (int i = 0; i < IFD_LINK_ROWS; i++) {
        const IFD_LINK *l = &ifd_link_table[i];
        if (l->group == group && l->camera == camera && camera != 0) return (uint16_t)l->parent;
    }
    return ifd_link_parent_tag(group);
}

bool same_ifd(const FIELD_RECORD *a, const FIELD_RECORD *b) {
    return a->group == b->group && a->level == b->level && a->sequence == b->sequence;
}

EXIF_ERROR plan_failure(PLAN *p, const char *what, const FIELD_RECORD *r) {
    exif_error("Internal Error: %s (group %d, level %d, sequence 0x%x, tag 0x%04x) in generate_exif()\n", what,
               (int)r->group, (int)r->level, (unsigned)r->sequence, (unsigned)(r->tag & 0xFFFF));
    p->error = EXIF_ERR_INTERNAL;
    return EXIF_ERR_INTERNAL;
}

// Plans the chain of IFDs at `level` from record *index on; returns its first
// node, or -1 when none. The records of one IFD are contiguous (or resume
// after a nested block); a deeper record starts a nested chain, pointed at by
// an entry of the current IFD; a record of another IFD at this level
// continues the chain only when it has the same parent tag and the next
// sequence number, otherwise the chain ends.
int plan_chain(PLAN *p, const FILE_RECORD *rec, uint16_t level, uint32_t *index, int depth) {
    int first = -1, current = -1;
    const FIELD_RECORD *prev = nullptr;
    while (*index < rec->field_count && p->error == EXIF_OK) {
        const FIELD_RECORD *r = &rec->fields[*index];
        if (!in_tree(r)) {
            (*index)++;
            continue;
        }
        if (prev != nullptr && same_ifd(r, prev)) {
            p->nodes[current].entries.push_back({(int32_t)*index, -1, 0});
            prev = r;
            (*index)++;
            continue;
        }
        if (r->level < level) break;
        if (r->level > level) {
            if (current < 0 || r->level != level + 1) {
                plan_failure(p, "Nested IFD without its parent", r);
                break;
            }
            if (depth >= IFD_WRITE_MAX_DEPTH) {
                plan_failure(p, "IFDs nested too deep", r);
                break;
            }
            uint16_t tag = parent_tag_of(r->group, rec->camera_id);
            if (tag == NO_PARENT_TAG) {
                plan_failure(p, "No pointer tag for nested IFD", r);
                break;
            }
            int child = plan_chain(p, rec, r->level, index, depth + 1);
            p->nodes[current].entries.push_back({-1, child, tag});
            continue;  // the previous record stays the last one of this level
        }
        if (prev != nullptr && (parent_tag_of(r->group, rec->camera_id) != parent_tag_of(prev->group, rec->camera_id) ||
                                r->sequence != prev->sequence + 1))
            break;
        PLAN_NODE node;
        node.group = r->group;
        node.level = r->level;
        node.sequence = r->sequence;
        node.next = -1;
        p->nodes.push_back(node);
        int n = (int)p->nodes.size() - 1;
        if (current >= 0)
            p->nodes[current].next = n;
        else
            first = n;
        current = n;
        p->nodes[current].entries.push_back({(int32_t)*index, -1, 0});
        prev = r;
        (*index)++;
    }
    return first;
}

// Plans the whole tree; the records left after the top chain must all lie
// outside the tree, or the tree could not hold them.
EXIF_ERROR plan_tree(PLAN *p, const FILE_RECORD *rec, int *root) {
    p->nodes.clear();
    p->error = EXIF_OK;
    uint32_t index = 0;
    *root = plan_chain(p, rec, 0, &index, 0);
    if (p->error != EXIF_OK) return p->error;
    // A chain that starts past IFD0 (a file whose IFD0 holds no field)
    // would come back with its first IFD read as IFD0.
    if (*root >= 0 && (p->nodes[*root].sequence & 0xFFFF) != 0)
        return plan_failure(p, "No IFD0 before the first IFD of the chain", &rec->fields[p->nodes[*root].entries[0].record]);
    for (; index < rec->field_count; index++) {
        const FIELD_RECORD *r = &rec->fields[index];
        if (in_tree(r)) return plan_failure(p, "Field records out of order", r);
    }
    return EXIF_OK;
}

int chain_length(const PLAN *p, int node) {
    int n = 0;
    for (; node >= 0; node = p->nodes[node].next) n++;
    return n;
}

// ---------------------------------------------------------------------------
// Output

void put16(uint8_t *p, uint16_t v, int be) {
    if (be) {
        p[0] = (uint8_t)(v >> 8);
        p[1] = (uint8_t)v;
    } else {
        p[0] = (uint8_t)v;
        p[1] = (uint8_t)(v >> 8);
    }
}

void put32(uint8_t *p, uint32_t v, int be) {
    if (be) {
        put16(p, (uint16_t)(v >> 16), 1);
        put16(p + 2, (uint16_t)v, 1);
    } else {
        put16(p, (uint16_t)v, 0);
        put16(p + 2, (uint16_t)(v >> 16), 0);
    }
}

uint32_t get_n(const uint8_t *p, int size, int be) {
    if (size == 2) return be ? (uint32_t)(p[0] << 8 | p[1]) : (uint32_t)(p[1] << 8 | p[0]);
    return be ? (uint32_t)p[0] << 24 | (uint32_t)p[1] << 16 | (uint32_t)p[2] << 8 | p[3]
              : (uint32_t)p[3] << 24 | (uint32_t)p[2] << 16 | (uint32_t)p[1] << 8 | p[0];
}

// Moves the output to an absolute position unless it stands there already.
EXIF_ERROR out_seek(WRITE_CURSOR *c, int64_t pos) {
    if (c->state->out_pos == pos) return EXIF_OK;
    c->state->out_pos = -1;
    if (mf_seek_set(c->output, pos) != EXIF_OK) {
        exif_error("Error: Seek failed for file write %s: %s\n", c->name, exif_strerror(EXIF_ERR_SEEK));
        return EXIF_ERR_SEEK;
    }
    c->state->out_pos = pos;
    return EXIF_OK;
}

EXIF_ERROR out_write(WRITE_CURSOR *c, int64_t pos, const void *data, size_t length) {
    EXIF_ERROR r = out_seek(c, pos);
    if (r != EXIF_OK) return r;
    c->state->out_pos = -1;
    r = mf_write_block(c->output, c->name, data, length);
    if (r == EXIF_OK) c->state->out_pos = pos + (int64_t)length;
    return r;
}

// Copies length bytes from an absolute source position to an absolute
// output position.
EXIF_ERROR out_copy(WRITE_CURSOR *c, int64_t src_pos, int64_t pos, int64_t length) {
    if (length == 0) return EXIF_OK;
    if (src_pos < 0) return EXIF_ERR_END_OF_BUFFER;
    EXIF_ERROR r = out_seek(c, pos);
    if (r != EXIF_OK) return r;
    c->state->out_pos = -1;
    r = mf_copy_range(c->input, src_pos, c->output, -1, length);
    if (r == EXIF_OK) c->state->out_pos = pos + length;
    return r;
}

// Claims size bytes of the data area: 47 when the area would pass the
// output's limit or hold an offset its 32-bit field cannot.
EXIF_ERROR claim(WRITE_CURSOR *c, uint64_t size) {
    int64_t end_from_top = c->base - c->state->top_base + c->data;
    if (c->data < 0 || size > (uint64_t)UINT32_MAX || (int64_t)size > c->state->limit - end_from_top ||
        c->data > (int64_t)UINT32_MAX - (int64_t)size)
        return EXIF_ERR_EXIF_TOO_LONG;
    return EXIF_OK;
}

// Makes the data offset even, writing the pad byte.
EXIF_ERROR pad_even(WRITE_CURSOR *c) {
    if ((c->data & 1) == 0) return EXIF_OK;
    EXIF_ERROR r = claim(c, 1);
    if (r != EXIF_OK) return r;
    static const uint8_t zero = 0;
    r = out_write(c, c->base + c->data, &zero, 1);
    c->data++;
    return r;
}

// ---------------------------------------------------------------------------
// One IFD

struct IFD_BLOCK {
    uint8_t bytes[ENTRY_BLOCK_SIZE];
    int prologue;    // bytes before the entry count
    int count;       // entries
    int used;        // entries written so far
    int thumb_offset_entry, thumb_length_entry;  // entries of tags 513 and 514, -1 none
    int64_t thumb_source;   // source file offset of the thumbnail
    uint32_t thumb_length;
    STRIP_REQUEST strips;
};

uint8_t *entry_at(IFD_BLOCK *b, int k) { return b->bytes + b->prologue + 2 + ENTRY_SIZE * k; }

// Absolute output position of entry k's value field.
int64_t entry_value_position(const WRITE_CURSOR *c, const IFD_BLOCK *b, int k) {
    return c->base + c->start + b->prologue + 2 + ENTRY_SIZE * k + 8;
}

bool is_makernote(const PLAN_ENTRY *e) { return e->record < 0 && e->tag == TAG_MAKERNOTE; }

}  // namespace

void write_cursor_copy(const WRITE_CURSOR *from, WRITE_CURSOR *to) { *to = *from; }

// The prologue of an IFD reached through parent_tag, before its entry count.
static int ifd_prologue(uint16_t parent_tag, int32_t camera_id, const FILE_RECORD *rec, uint8_t *out) {
    if (parent_tag == TAG_MAKERNOTE) {
        const CAMERA_DEF *cam = camera_def(camera_id);
        if (cam->signature_length == 0 || cam->signature == nullptr) return 0;
        int n = cam->signature_length;
        memcpy(out, cam->signature, (size_t)n);
        if (cam->offset_base == MN_BASE_HEADER) {
            int be = rec->mn_big_endian;
            out[n] = out[n + 1] = be ? 'M' : 'I';
            put16(out + n + 2, 42, be);
            put32(out + n + 4, 8, be);
            n += 8;
        }
        return n;
    }
    if (parent_tag == TAG_RICOH_CAMERA_INFO) {
        memcpy(out, RICOH_INFO_PROLOGUE, RICOH_INFO_LENGTH);
        return RICOH_INFO_LENGTH;
    }
    return 0;
}

// Starts an IFD's entry block with its prologue and count, and sets the data
// offset to the first even offset after the IFD.
static void write_ifd_header(uint16_t parent_tag, int32_t camera_id, int count, WRITE_CURSOR *c, IFD_BLOCK *b) {
    b->prologue = ifd_prologue(parent_tag, camera_id, c->state->rec, b->bytes);
    b->count = count;
    b->used = 0;
    put16(b->bytes + b->prologue, (uint16_t)count, c->big_endian);
    put32(b->bytes + b->prologue + 2 + ENTRY_SIZE * count, 0, c->big_endian);
    c->data = c->start + b->prologue + 2 + ENTRY_SIZE * (int64_t)count + 4;
    c->data += c->data & 1;
}

// Writes the entry block at base + start.
static EXIF_ERROR write_field_value(IFD_BLOCK *b, WRITE_CURSOR *c) {
    return out_write(c, c->base + c->start, b->bytes, (size_t)(b->prologue + 2 + ENTRY_SIZE * b->count + 4));
}

// Maker notes whose offsets count from the file's TIFF header often hold
// blocks with such offsets inside them, which no field describes; a maker
// note kept as one block of bytes may too. Their values therefore go back to
// the offsets they had, when the data area has not passed them yet (the gap
// is zero-filled), so that the offsets inside them stay true.
static EXIF_ERROR keep_in_place(WRITE_CURSOR *c, const FIELD_RECORD *r) {
    const int64_t GAP_MAX = 65536;
    bool opaque_note = (r->tag & 0xFFFF) == TAG_MAKERNOTE && r->data_type == TYPE_UNDEFINED;
    if ((!c->keep_offsets && !opaque_note) || r->value_data != nullptr || c->base != c->state->top_base) return EXIF_OK;
    int64_t was = (int64_t)r->value_offset - c->state->src_tiff_offset;
    if (was <= c->data || was - c->data > GAP_MAX) return EXIF_OK;
    EXIF_ERROR rc = claim(c, (uint64_t)(was - c->data));
    if (rc != EXIF_OK) return EXIF_OK;  // no room: the value moves
    std::vector<uint8_t> zeros((size_t)(was - c->data), 0);
    rc = out_write(c, c->base + c->data, zeros.data(), zeros.size());
    c->data = was;
    return rc;
}

// One entry of a field record; a value of more than 4 bytes goes to the data area.
static EXIF_ERROR write_ifd_entry(IFD_BLOCK *b, WRITE_CURSOR *c, const FIELD_RECORD *r) {
    if (r->data_type < 1 || r->data_type > 15) exif_assert_failed(__LINE__, __FILE__);
    uint8_t *e = entry_at(b, b->used++);
    put16(e, (uint16_t)(r->tag & 0xFFFF), c->big_endian);
    put16(e + 2, r->data_type, c->big_endian);
    put32(e + 4, r->count, c->big_endian);
    uint64_t size = (uint64_t)r->count * data_type_size(r->data_type);
    if (size <= 4) {
        memcpy(e + 8, r->raw, 4);
        return EXIF_OK;
    }
    EXIF_ERROR rc = keep_in_place(c, r);
    if (rc == EXIF_OK) rc = claim(c, size);
    if (rc != EXIF_OK) return rc;
    put32(e + 8, (uint32_t)c->data, c->big_endian);
    if (r->value_data != nullptr)
        rc = out_write(c, c->base + c->data, r->value_data, (size_t)size);
    else
        rc = out_copy(c, r->value_offset, c->base + c->data, (int64_t)size);
    if (rc != EXIF_OK) return rc;
    c->data += (int64_t)size;
    return pad_even(c);
}

// One entry whose value is the given offset.
static void write_ifd_pointer_entry(IFD_BLOCK *b, WRITE_CURSOR *c, uint16_t tag, uint16_t type, uint32_t count,
                                    uint32_t offset) {
    uint8_t *e = entry_at(b, b->used++);
    put16(e, tag, c->big_endian);
    put16(e + 2, type, c->big_endian);
    put32(e + 4, count, c->big_endian);
    put32(e + 8, offset, c->big_endian);
}

// Switches a nested cursor to a maker note's offset base and byte order.
static void makernote_base_enter(WRITE_CURSOR *nested, int32_t camera_id, const FILE_RECORD *rec) {
    const CAMERA_DEF *cam = camera_def(camera_id);
    if (cam->offset_base == MN_BASE_START) {
        nested->base += nested->start;
        nested->start = nested->data = 0;
    } else if (cam->offset_base == MN_BASE_HEADER) {
        nested->base += nested->start + cam->signature_length;
        nested->start = -(int64_t)cam->signature_length;
        nested->data = 0;
    }
    if (cam->offset_base == MN_BASE_HEADER)
        nested->big_endian = rec->mn_big_endian;
    else if (cam->byte_order == MN_ORDER_BIG)
        nested->big_endian = 1;
    else if (cam->byte_order == MN_ORDER_LITTLE)
        nested->big_endian = 0;
}

// Turns the nested cursor's final data offset into one from the enclosing base.
static void makernote_base_leave(const WRITE_CURSOR *nested, WRITE_CURSOR *c) {
    c->data = nested->base - c->base + nested->data;
    c->data += c->data & 1;
}

// Reads element i of a SHORT/LONG array field (from its raw bytes, its new
// value or the source) in the cursor's byte order.
static EXIF_ERROR array_element(WRITE_CURSOR *c, const FIELD_RECORD *r, uint32_t i, uint32_t *value) {
    int size = (int)data_type_size(r->data_type);
    uint8_t b[4];
    uint64_t at = (uint64_t)i * (uint64_t)size;
    if ((uint64_t)r->count * (uint64_t)size <= 4) {
        memcpy(b, r->raw + at, (size_t)size);
    } else if (r->value_data != nullptr) {
        memcpy(b, r->value_data + at, (size_t)size);
    } else {
        size_t got = 0;
        EXIF_ERROR rc = mf_read_at(c->input, (size_t)size, (int64_t)r->value_offset + (int64_t)at, b, &got);
        if (rc != EXIF_OK) return rc;
    }
    *value = get_n(b, size, c->big_endian);
    return EXIF_OK;
}

static int strip_type_size(uint16_t type) {
    if (type == 3 || type == 8) return 2;
    if (type == 4 || type == 9) return 4;
    return 0;
}

// Copies the strips (or tiles) one after the other at even offsets and writes
// their new offsets.
static EXIF_ERROR copy_strips(WRITE_CURSOR *c, STRIP_REQUEST *s) {
    const FILE_RECORD *rec = c->state->rec;
    int osize = strip_type_size(s->offsets_type), csize = strip_type_size(s->counts_type);
    if (osize == 0) {
        exif_error("Internal Error: Unexpected format (%d) for strip offsets\n", s->offsets_type);
        return EXIF_ERR_INTERNAL;
    }
    if (csize == 0) {
        exif_error("Internal Error: Unexpected format (%d) for strip lengths\n", s->counts_type);
        return EXIF_ERR_INTERNAL;
    }
    const FIELD_RECORD *offsets = &rec->fields[s->offsets_record];
    const FIELD_RECORD *counts = &rec->fields[s->counts_record];
    if (offsets->count != counts->count) {
        exif_error("Internal Error: %u strip offsets but %u strip lengths\n", (unsigned)offsets->count,
                   (unsigned)counts->count);
        return EXIF_ERR_INTERNAL;
    }
    int64_t position = s->offsets_position;
    for (uint32_t i = 0; i < s->strips; i++) {
        uint32_t from = 0, length = 0;
        EXIF_ERROR rc = array_element(c, offsets, i, &from);
        if (rc == EXIF_OK) rc = array_element(c, counts, i, &length);
        if (rc == EXIF_OK) rc = claim(c, length);
        if (rc == EXIF_OK && osize == 2 && c->data > 0xFFFF) rc = EXIF_ERR_EXIF_TOO_LONG;
        if (rc == EXIF_OK) rc = out_copy(c, c->state->src_tiff_offset + from, c->base + c->data, length);
        if (rc != EXIF_OK) return rc;
        uint8_t b[4];
        if (osize == 2)
            put16(b, (uint16_t)c->data, c->big_endian);
        else
            put32(b, (uint32_t)c->data, c->big_endian);
        rc = out_write(c, position, b, (size_t)osize);
        if (rc != EXIF_OK) return rc;
        position += osize;
        c->data += length;
        rc = pad_even(c);
        if (rc != EXIF_OK) return rc;
    }
    return EXIF_OK;
}

// Copies the thumbnail (the new one when the record holds it, else the old
// one from the source) into the data area and points tags 513 and 514 at it.
static EXIF_ERROR place_thumbnail(IFD_BLOCK *b, WRITE_CURSOR *c, uint16_t group) {
    const FILE_RECORD *rec = c->state->rec;
    uint32_t length = b->thumb_length;
    const uint8_t *fresh = group == GROUP_THUMB ? rec->thumb_request.block : nullptr;
    if (fresh != nullptr) length = rec->thumb_length < (uint32_t)THUMB_BLOCK_SIZE ? rec->thumb_length : THUMB_BLOCK_SIZE;
    EXIF_ERROR rc = claim(c, length);
    if (rc != EXIF_OK) return rc;
    int64_t at = c->data;
    if (fresh != nullptr) {
        MFILE *m = length > 0 ? mfopen_memfile((void *)fresh, (int)length, (int)length) : nullptr;
        if (length > 0 && m == nullptr) {
            exif_error("Error: Can't open in-memory thumbnail file\n");
            return EXIF_ERR_NO_MEMORY;
        }
        if (m != nullptr) {
            MFILE *input = c->input;
            c->input = m;
            rc = out_copy(c, 0, c->base + at, length);
            c->input = input;
            mfclose(m);
        }
    } else {
        rc = out_copy(c, b->thumb_source, c->base + at, length);
    }
    if (rc != EXIF_OK) return rc;
    c->data += length;
    rc = pad_even(c);
    if (rc != EXIF_OK) return rc;
    int saved = b->used;
    b->used = b->thumb_offset_entry;
    write_ifd_pointer_entry(b, c, TAG_THUMB_OFFSET, TYPE_LONG, 1, (uint32_t)at);
    b->used = b->thumb_length_entry;
    write_ifd_pointer_entry(b, c, TAG_THUMB_LENGTH, TYPE_LONG, 1, length);
    b->used = saved;
    return EXIF_OK;
}

static bool thumbnail_group(uint16_t g) { return g == GROUP_THUMB || (g >= GROUP_TIFF && g <= GROUP_TIFF_1_4); }

// Notes the thumbnail and strip fields of an entry about to be written.
static void note_entry(IFD_BLOCK *b, WRITE_CURSOR *c, const PLAN_NODE *node, int32_t index, bool strips_here) {
    const FIELD_RECORD *r = &c->state->rec->fields[index];
    uint16_t tag = (uint16_t)(r->tag & 0xFFFF);
    int k = b->used;
    // The thumbnail IFD, the image IFDs, and the preview IFD of a Nikon maker note.
    bool nikon = node->group == GROUP_NIKON_THUMB || node->group == GROUP_NIKON_PREVIEW;
    bool thumbs = thumbnail_group(node->group) || (nikon && c->src_base >= 0);
    if (thumbs && (tag == TAG_THUMB_OFFSET || tag == TAG_THUMB_LENGTH)) {
        int size = strip_type_size(r->data_type);
        uint32_t v = size != 0 ? get_n(r->raw, size, c->big_endian) : 0;
        if (tag == TAG_THUMB_OFFSET) {
            b->thumb_offset_entry = k;
            b->thumb_source = c->src_base + v;
        } else {
            b->thumb_length_entry = k;
            b->thumb_length = v;
        }
    }
    if (!strips_here) return;
    if (tag == TAG_STRIP_OFFSETS || tag == TAG_TILE_OFFSETS) {
        b->strips.offsets_record = index;
        b->strips.offsets_type = r->data_type;
        uint64_t size = (uint64_t)r->count * data_type_size(r->data_type);
        b->strips.offsets_position = size <= 4 ? entry_value_position(c, b, k) : c->base + c->data;
    } else if (tag == TAG_STRIP_COUNTS || tag == TAG_TILE_COUNTS) {
        b->strips.counts_record = index;
        b->strips.counts_type = r->data_type;
        b->strips.strips = r->count;
    }
}

static EXIF_ERROR write_chain(WRITE_CURSOR *c, int node, int64_t slot, bool in_makernote);

// Source file offset that the offsets of a maker note with its own base
// count from (its first byte, or its own TIFF header), found from a field of
// its IFD whose value lies in its entry: the entry's place gives the IFD's
// at one of 200 positions, and the maker note's signature (and header) must
// stand before it. -1 when not found.
static int64_t makernote_source_base(WRITE_CURSOR *c, int node) {
    const CAMERA_DEF *cam = camera_def(c->state->rec->camera_id);
    if (cam->offset_base != MN_BASE_START && cam->offset_base != MN_BASE_HEADER) return c->src_base;
    const PLAN_NODE *n = &c->state->plan.nodes[node];
    const FIELD_RECORD *r = nullptr;
    for (const PLAN_ENTRY &e : n->entries) {
        const FIELD_RECORD *f = e.record >= 0 ? &c->state->rec->fields[e.record] : nullptr;
        if (f && f->value_data == nullptr && (uint64_t)f->count * data_type_size(f->data_type) <= 4) {
            r = f;
            break;
        }
    }
    if (r == nullptr || cam->signature == nullptr) return -1;
    const int header = cam->offset_base == MN_BASE_HEADER ? 8 : 0;
    const int lead = cam->signature_length + header;  // bytes before the IFD
    uint8_t b[64];
    for (int k = 0; k < 200; k++) {
        int64_t ifd = (int64_t)r->value_offset - 10 - 12 * (int64_t)k;
        int64_t start = ifd - lead;
        if (start < 0) break;
        size_t got = 0;
        if (mf_read_at(c->input, (size_t)lead, start, b, &got) != EXIF_OK) continue;
        if (memcmp(b, cam->signature, cam->signature_length) != 0) continue;
        if (header == 0) return start;
        const uint8_t *h = b + cam->signature_length;
        int be = h[0] == 'M';
        if ((memcmp(h, "MM", 2) == 0 || memcmp(h, "II", 2) == 0) && get_n(h + 2, 2, be) == 42 && get_n(h + 4, 4, be) == 8)
            return start + cam->signature_length;
    }
    return -1;
}

// A nested chain: its pointer entry in the enclosing IFD and its IFDs.
static EXIF_ERROR write_nested(IFD_BLOCK *b, WRITE_CURSOR *c, const PLAN_ENTRY *e, bool in_makernote) {
    const PLAN *p = &c->state->plan;
    int n = chain_length(p, e->child);
    bool multi = !is_makernote(e) && (p->nodes[e->child].sequence >> 16) >= 2 && n >= 2;
    int64_t pointer = c->data;
    int64_t slot = -1;
    EXIF_ERROR rc;
    if (multi) {
        // The array of instance offsets; its first slot points just behind it.
        rc = claim(c, 4 * (uint64_t)n);
        if (rc != EXIF_OK) return rc;
        std::vector<uint8_t> array(4 * (size_t)n, 0);
        put32(array.data(), (uint32_t)(c->data + 4 * n), c->big_endian);
        rc = out_write(c, c->base + c->data, array.data(), array.size());
        if (rc != EXIF_OK) return rc;
        slot = c->base + c->data + 4;
        c->data += 4 * n;
    }
    WRITE_CURSOR nested;
    write_cursor_copy(c, &nested);
    nested.start = nested.data = c->data;
    int32_t camera = c->state->rec->camera_id;
    if (is_makernote(e)) {
        makernote_base_enter(&nested, camera, c->state->rec);
        nested.src_base = makernote_source_base(c, e->child);
    }
    rc = write_chain(&nested, e->child, slot, in_makernote || is_makernote(e));
    if (rc != EXIF_OK) return rc;
    makernote_base_leave(&nested, c);
    if (is_makernote(e)) {
        if (c->data - pointer > (int64_t)UINT32_MAX) return EXIF_ERR_EXIF_TOO_LONG;
        write_ifd_pointer_entry(b, c, e->tag, TYPE_UNDEFINED, (uint32_t)(c->data - pointer), (uint32_t)pointer);
    } else {
        write_ifd_pointer_entry(b, c, e->tag, TYPE_LONG, multi ? (uint32_t)n : 1, (uint32_t)pointer);
    }
    return EXIF_OK;
}

// One IFD at base + start: entries, values, nested chains, thumbnail, strips.
static EXIF_ERROR write_node(WRITE_CURSOR *c, int node_index, bool in_makernote) {
    const PLAN_NODE *node = &c->state->plan.nodes[node_index];
    int count = (int)node->entries.size();
    if (count > IFD_WRITE_MAX_ENTRIES) {
        exif_error("Error: File %s: IFD with %d entries, at most %d can be written. File not changed.\n", c->name,
                   count, IFD_WRITE_MAX_ENTRIES);
        return EXIF_ERR_INTERNAL;
    }
    IFD_BLOCK block;
    IFD_BLOCK *b = &block;
    b->thumb_offset_entry = b->thumb_length_entry = -1;
    b->thumb_source = 0;
    b->thumb_length = 0;
    b->strips = {0, -1, -1, -1, 7, 7};
    uint16_t parent = node->level == 0 ? NO_PARENT_TAG : parent_tag_of(node->group, c->state->rec->camera_id);
    write_ifd_header(parent, c->state->rec->camera_id, count, c, b);
    EXIF_ERROR rc = claim(c, 0);
    if (rc != EXIF_OK) return rc;
    // Strips are moved in the files' own image IFDs, and in a JPEG only in
    // the thumbnail IFD; offsets inside maker notes count from elsewhere.
    bool strips_here = !in_makernote && (c->state->file_type != FT_JPEG || node->group == GROUP_THUMB);
    for (const PLAN_ENTRY &e : node->entries) {
        if (e.record >= 0) {
            note_entry(b, c, node, e.record, strips_here);
            rc = write_ifd_entry(b, c, &c->state->rec->fields[e.record]);
        } else {
            rc = write_nested(b, c, &e, in_makernote);
        }
        if (rc != EXIF_OK) return rc;
    }
    if (b->thumb_offset_entry >= 0 && b->thumb_length_entry >= 0) {
        rc = place_thumbnail(b, c, node->group);
        if (rc != EXIF_OK) return rc;
    }
    rc = write_field_value(b, c);
    if (rc == EXIF_OK && b->strips.offsets_record >= 0 && b->strips.counts_record >= 0) rc = copy_strips(c, &b->strips);
    return rc;
}

// Writes a chain of IFDs, each linked from the one before (or from the next
// slot of a multi-instance array).
static EXIF_ERROR write_chain(WRITE_CURSOR *c, int node, int64_t slot, bool in_makernote) {
    int64_t link = -1;  // absolute position of the previous IFD's next-IFD field
    for (; node >= 0; node = c->state->plan.nodes[node].next) {
        if (link >= 0) {
            // The first IFD starts where the caller put it; each later one at
            // the data offset, which the link then holds.
            uint8_t v[4];
            put32(v, (uint32_t)c->data, c->big_endian);
            EXIF_ERROR rc = out_write(c, slot >= 0 ? slot : link, v, 4);
            if (rc != EXIF_OK) return rc;
            if (slot >= 0) slot += 4;
            c->start = c->data;
        }
        const PLAN_NODE *n = &c->state->plan.nodes[node];
        uint16_t parent = n->level == 0 ? NO_PARENT_TAG : parent_tag_of(n->group, c->state->rec->camera_id);
        uint8_t scratch[PROLOGUE_MAX];
        int prologue = ifd_prologue(parent, c->state->rec->camera_id, c->state->rec, scratch);
        int64_t next_field = c->base + c->start + prologue + 2 + ENTRY_SIZE * (int64_t)n->entries.size();
        EXIF_ERROR rc = write_node(c, node, in_makernote);
        if (rc != EXIF_OK) return rc;
        link = next_field;
    }
    return EXIF_OK;
}

EXIF_ERROR write_ifd_tree(WRITE_CURSOR *cursor, const FILE_RECORD *rec, uint16_t level, uint32_t *index,
                          int64_t slot) {
    PLAN *p = &cursor->state->plan;
    p->nodes.clear();
    p->error = EXIF_OK;
    int root = plan_chain(p, rec, level, index, 0);
    if (p->error != EXIF_OK) return p->error;
    return write_chain(cursor, root, slot, false);
}

int count_ifd_entries(const FILE_RECORD *rec, uint16_t group, uint16_t level, uint32_t sequence) {
    PLAN p;
    int root;
    if (plan_tree(&p, rec, &root) != EXIF_OK) return 0;
    for (const PLAN_NODE &n : p.nodes)
        if (n.group == group && n.level == level && n.sequence == sequence) return (int)n.entries.size();
    return 0;
}

EXIF_ERROR generate_exif(MFILE *src, MFILE *out, int64_t out_offset, int64_t src_tiff_offset, FILE_RECORD *rec) {
    const bool jpeg = rec->file_type == FT_JPEG;
    if (!jpeg && rec->file_type != FT_TIFF && rec->file_type != FT_ORF)
        exif_fatal(EXIF_EXIT_FATAL, "Internal Error: Unknown image file type %d in generate_exif()\n",
                   (int)rec->file_type);
    WRITE_STATE state;
    state.rec = rec;
    state.src_tiff_offset = jpeg ? src_tiff_offset : 0;
    state.limit = jpeg ? JPEG_EXIF_MAX_SEGMENT - 10 : (int64_t)UINT32_MAX;
    state.top_base = jpeg ? out_offset + 10 : out_offset;
    state.out_pos = -1;
    state.file_type = rec->file_type;

    WRITE_CURSOR c;
    c.base = state.top_base;
    c.start = c.data = 8;
    c.big_endian = rec->big_endian ? 1 : 0;
    c.input = src;
    c.output = out;
    c.name = rec->file_name;
    c.state = &state;
    c.keep_offsets = 0;
    c.src_base = state.src_tiff_offset;

    int root = -1;
    EXIF_ERROR rc = plan_tree(&state.plan, rec, &root);
    if (rc == EXIF_OK && root < 0) {
        exif_error("Error: File %s: No EXIF fields to write. File not changed.\n", rec->file_name);
        rc = EXIF_ERR_TOO_MANY_DELETED;
    }
    if (rc == EXIF_OK) rc = write_chain(&c, root, -1, false);
    if (rc == EXIF_ERR_EXIF_TOO_LONG) {
        exif_error("Error: File %s: Generated EXIF data too long. File not changed.\n", rec->file_name);
        return rc;
    }
    if (rc != EXIF_OK) return rc;

    int64_t n = c.data;
    uint8_t header[18];
    int h = 0;
    if (jpeg) {
        put16(header, 0xFFE1, 1);
        put16(header + 2, (uint16_t)(n + 10), 1);
        memcpy(header + 4, "Exif\0\0", 6);
        h = 10;
    }
    uint8_t *t = header + h;
    t[0] = t[1] = c.big_endian ? 'M' : 'I';
    put16(t + 2, 42, c.big_endian);
    put32(t + 4, 8, c.big_endian);
    if (rec->file_type == FT_ORF) {
        // An ORF keeps its own header ("IIRO", "IIRS", "MMOR"...): its magic
        // is not 42.
        uint8_t own[4];
        size_t got = 0;
        if (mf_read_at(src, 4, 0, own, &got) == EXIF_OK && own[0] == t[0] && own[1] == t[1]) memcpy(t, own, 4);
    }
    rc = out_write(&c, out_offset, header, (size_t)(h + 8));
    if (rc == EXIF_OK && jpeg) {
        // The length counts two bytes beyond the TIFF data: they are zeros.
        static const uint8_t tail[2] = {0, 0};
        rc = out_write(&c, out_offset + 10 + n, tail, 2);
    }
    if (rc == EXIF_OK) rc = out_seek(&c, jpeg ? out_offset + n + 12 : out_offset + n);
    return rc;
}

}  // namespace pixlore
