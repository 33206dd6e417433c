// EXIF/TIFF generation: the IFD tree rebuilt from the field records (group,
// level and sequence of each), then written IFD by IFD with values copied
// from the source or taken from the edits, thumbnails and strips moved to
// their new places. What must stay where (the maker note and every range it
// reaches) is planned before the layout (writer/exif_spans), which lays
// everything else around those spans. Source bytes that several entries
// share are copied once.
#include "writer/exif_write.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

#include "core/exif_catalogue.h"
#include "core/exif_fileio.h"
#include "core/exif_filetype.h"
#include "core/exif_makernote.h"
#include "writer/exif_spans.h"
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
const int ENTRY_BLOCK_SIZE = 2 + IFD_WRITE_MAX_ENTRIES * ENTRY_SIZE + 4;
const int64_t TIFF_HEADER_SIZE = 8;

// One entry of a planned IFD: a field record, a nested chain, or the maker
// note (whose nested chain, when its walk gave one, is read but never written).
struct PLAN_ENTRY {
    int32_t record;      // index of the field record, -1 for a pointer entry
    int32_t child;       // first node of the nested chain, -1 none
    uint16_t tag;        // pointer entry: the parent tag of the nested chain
    uint8_t note;        // 1: the MakerNote entry of a walked maker note
};

// One IFD to write.
struct PLAN_NODE {
    uint16_t group;
    uint16_t level;
    uint32_t sequence;
    int32_t next;                     // next IFD of the chain, -1 at its end
    uint8_t in_note;                  // 1: an IFD inside a maker note
    std::vector<PLAN_ENTRY> entries;  // in the order written
};

struct PLAN {
    std::vector<PLAN_NODE> nodes;
    EXIF_ERROR error;
};

// Bytes to put over the copied maker note: a changed entry table or value.
struct NOTE_PATCH {
    int64_t at;                 // source file offset of the first byte replaced
    std::vector<uint8_t> bytes;
};

// The maker note of the EXIF IFD as the generator keeps it.
struct NOTE_BLOCK {
    bool present;
    int64_t offset;      // source file offset of its first byte
    uint32_t length;     // its bytes: the MakerNote entry's count
    uint8_t big_endian;  // byte order of its entries
    int64_t ifd;         // source file offset of its first IFD
    uint16_t top_group;  // group of that IFD's fields
    int node, entry;     // its entry in the plan: node and entry index
    std::vector<NOTE_PATCH> patches;
};

// Maker-note entries the edits of the current file took away.
struct NOTE_REMOVAL {
    uint16_t group, level;
    uint32_t sequence;
    uint16_t tag;
};
std::vector<NOTE_REMOVAL> note_removals;

}  // namespace

// What every cursor of one generation shares.
struct WRITE_STATE {
    const FILE_RECORD *rec;
    PLAN plan;
    SPAN_SOURCE source;       // the source, as the span planning sees it
    int64_t src_tiff_offset;  // file offset of the source's TIFF header
    int64_t limit;            // largest data offset (from the top base) the output may reach
    int64_t top_base;         // base of the top-level cursor
    int64_t out_pos;          // the output's position when known, else -1
    uint16_t file_type;
    int64_t first_ifd;        // where IFD0 went, -1 before
    std::vector<SPAN> spans;  // sorted by start, disjoint
    std::vector<int> fixed;   // indexes of the fixed spans, by start
    NOTE_BLOCK note;
};

void exif_note_edits_clear() { note_removals.clear(); }

void exif_note_edit_removed(const FIELD_RECORD *f) {
    note_removals.push_back({f->group, f->level, f->sequence, (uint16_t)(f->tag & 0xFFFF)});
}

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

// A tree the records of the file cannot be written back as (a damaged file
// can give one): the file is refused.
EXIF_ERROR plan_failure(PLAN *p, const FILE_RECORD *rec, const char *what, const FIELD_RECORD *r) {
    exif_error("Error: File %s: %s (group %d, level %d, sequence 0x%x, tag 0x%04x): its EXIF data cannot be "
               "written back. File not changed.\n",
               rec->file_name, what, (int)r->group, (int)r->level, (unsigned)r->sequence, (unsigned)(r->tag & 0xFFFF));
    p->error = EXIF_ERR_EDIT_FAILED;
    return EXIF_ERR_EDIT_FAILED;
}

// Plans the chain of IFDs at `level` from record *index on; returns its first
// node, or -1 when none. The records of one IFD are contiguous (or resume
// after a nested block); a deeper record starts a nested chain, pointed at by
// an entry of the current IFD; a record of another IFD at this level
// continues the chain only when it has the same parent tag and the next
// sequence number, otherwise the chain ends.
int plan_chain(PLAN *p, const FILE_RECORD *rec, uint16_t level, uint32_t *index, int depth, bool in_note) {
    int first = -1, current = -1;
    const FIELD_RECORD *prev = nullptr;
    while (*index < rec->field_count && p->error == EXIF_OK) {
        const FIELD_RECORD *r = &rec->fields[*index];
        if (!in_tree(r)) {
            (*index)++;
            continue;
        }
        if (prev != nullptr && same_ifd(r, prev)) {
            p->nodes[current].entries.push_back({(int32_t)*index, -1, 0, 0});
            prev = r;
            (*index)++;
            continue;
        }
        if (r->level < level) break;
        if (r->level > level) {
            if (current < 0 || r->level != level + 1) {
                plan_failure(p, rec, "Nested IFD without its parent", r);
                break;
            }
            if (depth >= IFD_WRITE_MAX_DEPTH) {
                plan_failure(p, rec, "IFDs nested too deep", r);
                break;
            }
            uint16_t tag = parent_tag_of(r->group, rec->camera_id);
            if (tag == NO_PARENT_TAG) {
                plan_failure(p, rec, "No pointer tag for nested IFD", r);
                break;
            }
            bool note = tag == TAG_MAKERNOTE && !in_note;
            int child = plan_chain(p, rec, r->level, index, depth + 1, in_note || note);
            p->nodes[current].entries.push_back({-1, child, tag, (uint8_t)note});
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
        node.in_note = in_note ? 1 : 0;
        p->nodes.push_back(node);
        int n = (int)p->nodes.size() - 1;
        if (current >= 0)
            p->nodes[current].next = n;
        else
            first = n;
        current = n;
        p->nodes[current].entries.push_back({(int32_t)*index, -1, 0, 0});
        prev = r;
        (*index)++;
    }
    return first;
}

uint16_t entry_tag(const FILE_RECORD *rec, const PLAN_ENTRY &e) {
    return e.record >= 0 ? (uint16_t)(rec->fields[e.record].tag & 0xFFFF) : e.tag;
}

bool is_exif_ifd(const PLAN_NODE &n) { return n.group == GROUP_EXIF && n.level == 1 && !n.in_note; }

// A walked maker note whose walk gave no field records still has its entry
// in the EXIF IFD, where its tag puts it.
void plan_bare_note(PLAN *p, const FILE_RECORD *rec) {
    if (rec->makernote.offset == 0 || !rec->makernote.walked) return;
    for (const PLAN_NODE &n : p->nodes)
        for (const PLAN_ENTRY &e : n.entries)
            if (e.note || (is_exif_ifd(n) && e.record >= 0 && rec->fields[e.record].tag == TAG_MAKERNOTE)) return;
    for (PLAN_NODE &n : p->nodes) {
        if (!is_exif_ifd(n)) continue;
        size_t at = 0;
        while (at < n.entries.size() && entry_tag(rec, n.entries[at]) < TAG_MAKERNOTE) at++;
        n.entries.insert(n.entries.begin() + (long)at, PLAN_ENTRY{-1, -1, (uint16_t)TAG_MAKERNOTE, 1});
        return;
    }
}

// Plans the whole tree; the records left after the top chain must all lie
// outside the tree, or the tree could not hold them.
EXIF_ERROR plan_tree(PLAN *p, const FILE_RECORD *rec, int *root) {
    p->nodes.clear();
    p->error = EXIF_OK;
    uint32_t index = 0;
    *root = plan_chain(p, rec, 0, &index, 0, false);
    if (p->error != EXIF_OK) return p->error;
    // A chain that starts past IFD0 (a file whose IFD0 holds no field)
    // would come back with its first IFD read as IFD0.
    if (*root >= 0 && (p->nodes[*root].sequence & 0xFFFF) != 0)
        return plan_failure(p, rec, "No IFD0 before the first IFD of the chain", &rec->fields[p->nodes[*root].entries[0].record]);
    for (; index < rec->field_count; index++) {
        const FIELD_RECORD *r = &rec->fields[index];
        if (in_tree(r)) return plan_failure(p, rec, "Field records out of order", r);
    }
    plan_bare_note(p, rec);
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

uint64_t value_size(const FIELD_RECORD *r) { return (uint64_t)r->count * data_type_size(r->data_type); }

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

// Zero bytes over [from, to) of the data area (offsets from the base).
EXIF_ERROR out_zeros(WRITE_CURSOR *c, int64_t from, int64_t to) {
    static const uint8_t zeros[4096] = {0};
    while (from < to) {
        int64_t n = std::min<int64_t>(to - from, (int64_t)sizeof zeros);
        EXIF_ERROR r = out_write(c, c->base + from, zeros, (size_t)n);
        if (r != EXIF_OK) return r;
        from += n;
    }
    return EXIF_OK;
}

int64_t out_end(const SPAN *sp) { return sp->out + (sp->end - sp->start); }

// The fixed span that [at, at + size) would overlap first, or null.
const SPAN *fixed_in_the_way(const WRITE_STATE *s, int64_t at, uint64_t size) {
    // The first fixed span ending after `at`; fixed spans are disjoint and sorted.
    auto it = std::upper_bound(s->fixed.begin(), s->fixed.end(), at,
                               [s](int64_t v, int i) { return v < out_end(&s->spans[(size_t)i]); });
    if (it == s->fixed.end()) return nullptr;
    const SPAN *f = &s->spans[(size_t)*it];
    return f->out <= at || (uint64_t)(f->out - at) < size ? f : nullptr;
}

// Claims size bytes of the data area at the data offset, which first moves
// past every fixed span the bytes would overlap (the bytes skipped are
// zeros, but for the first byte of a fixed span that touches the one
// before at an odd offset): 47 when the area would pass the output's limit
// or hold an offset its 32-bit field cannot.
EXIF_ERROR claim(WRITE_CURSOR *c, uint64_t size) {
    for (const SPAN *f; (f = fixed_in_the_way(c->state, c->data, size > 0 ? size : 1)) != nullptr;) {
        int64_t end = out_end(f);
        if (f->out > c->data) {
            EXIF_ERROR r = out_zeros(c, c->data, f->out);
            if (r != EXIF_OK) return r;
        }
        c->data = end + (end & 1);
        if ((end & 1) && fixed_in_the_way(c->state, end, 1) == nullptr) {
            EXIF_ERROR r = out_zeros(c, end, end + 1);
            if (r != EXIF_OK) return r;
        }
    }
    int64_t end_from_top = c->base - c->state->top_base + c->data;
    if (c->data < 0 || size > (uint64_t)UINT32_MAX || (int64_t)size > c->state->limit - end_from_top ||
        c->data > (int64_t)UINT32_MAX - (int64_t)size)
        return EXIF_ERR_EXIF_TOO_LONG;
    return EXIF_OK;
}

// Makes the data offset even, writing the pad byte (unless it is the first
// byte of a fixed span, which the next claim steps over).
EXIF_ERROR pad_even(WRITE_CURSOR *c) {
    if ((c->data & 1) == 0) return EXIF_OK;
    if (fixed_in_the_way(c->state, c->data, 1) != nullptr) {
        c->data++;
        return EXIF_OK;
    }
    EXIF_ERROR r = claim(c, 1);
    if (r != EXIF_OK) return r;
    r = out_zeros(c, c->data, c->data + 1);
    c->data++;
    return r;
}

// The span holding [start, start + length) of the source, or null.
SPAN *span_of(WRITE_STATE *s, int64_t start, uint64_t length) {
    auto it = std::upper_bound(s->spans.begin(), s->spans.end(), start,
                               [](int64_t v, const SPAN &sp) { return v < sp.start; });
    if (it == s->spans.begin()) return nullptr;
    SPAN *sp = &*(it - 1);
    if (start >= sp->end || length > (uint64_t)(sp->end - start)) return nullptr;
    return sp;
}

// Output offset (from the base) of length source bytes at src: inside their
// span, which is copied to the data area when first needed. Bytes no span
// holds are copied on their own.
EXIF_ERROR place_source(WRITE_CURSOR *c, int64_t src, uint64_t length, int64_t *at) {
    SPAN *sp = span_of(c->state, src, length);
    if (sp != nullptr && sp->out >= 0) {
        *at = sp->out + (src - sp->start);
        return EXIF_OK;
    }
    int64_t from = sp != nullptr ? sp->start : src;
    uint64_t size = sp != nullptr ? (uint64_t)(sp->end - sp->start) : length;
    EXIF_ERROR rc = claim(c, size);
    if (rc == EXIF_OK) rc = out_copy(c, from, c->base + c->data, (int64_t)size);
    if (rc != EXIF_OK) return rc;
    if (sp != nullptr) sp->out = c->data;
    *at = c->data + (src - from);
    c->data += (int64_t)size;
    return pad_even(c);
}

// ---------------------------------------------------------------------------
// One IFD

struct IFD_BLOCK {
    uint8_t bytes[ENTRY_BLOCK_SIZE];
    int count;       // entries
    int used;        // entries written so far
    int thumb_offset_entry, thumb_length_entry;  // entries of tags 513 and 514, -1 none
    uint16_t thumb_offset_type, thumb_length_type;
    int64_t thumb_source;   // source file offset of the thumbnail
    uint32_t thumb_length;
    STRIP_REQUEST strips;
};

uint8_t *entry_at(IFD_BLOCK *b, int k) { return b->bytes + 2 + ENTRY_SIZE * k; }

// Absolute output position of entry k's value field.
int64_t entry_value_position(const WRITE_CURSOR *c, int k) { return c->base + c->start + 2 + ENTRY_SIZE * k + 8; }

int64_t ifd_size(int entries) { return 2 + ENTRY_SIZE * (int64_t)entries + 4; }

}  // namespace

void write_cursor_copy(const WRITE_CURSOR *from, WRITE_CURSOR *to) { *to = *from; }

// Starts an IFD's entry block with its count, and sets the data offset to
// the first even offset after the IFD.
static void write_ifd_header(int count, WRITE_CURSOR *c, IFD_BLOCK *b) {
    b->count = count;
    b->used = 0;
    put16(b->bytes, (uint16_t)count, c->big_endian);
    put32(b->bytes + 2 + ENTRY_SIZE * count, 0, c->big_endian);
    c->data = c->start + ifd_size(count);
    c->data += c->data & 1;
}

// Writes the entry block at base + start.
static EXIF_ERROR write_field_value(IFD_BLOCK *b, WRITE_CURSOR *c) {
    return out_write(c, c->base + c->start, b->bytes, (size_t)ifd_size(b->count));
}

// One entry of a field record; a value of more than 4 bytes goes to the data
// area, or points at the copy of its source bytes that is already there
// (unless own_copy asks for bytes of its own, which will be changed). *at:
// where the value went.
static EXIF_ERROR write_ifd_entry(IFD_BLOCK *b, WRITE_CURSOR *c, const FIELD_RECORD *r, bool own_copy, int64_t *at) {
    if (r->data_type < 1 || r->data_type > 15) exif_assert_failed(__LINE__, __FILE__);
    uint8_t *e = entry_at(b, b->used++);
    put16(e, (uint16_t)(r->tag & 0xFFFF), c->big_endian);
    put16(e + 2, r->data_type, c->big_endian);
    put32(e + 4, r->count, c->big_endian);
    uint64_t size = value_size(r);
    *at = -1;
    if (size <= 4) {
        memcpy(e + 8, r->raw, 4);
        return EXIF_OK;
    }
    EXIF_ERROR rc;
    if (r->value_data == nullptr && !own_copy) {
        rc = place_source(c, r->value_offset, size, at);
    } else {
        rc = claim(c, size);
        *at = c->data;
        if (rc == EXIF_OK && r->value_data != nullptr)
            rc = out_write(c, c->base + c->data, r->value_data, (size_t)size);
        else if (rc == EXIF_OK)
            rc = out_copy(c, r->value_offset, c->base + c->data, (int64_t)size);
        if (rc == EXIF_OK) {
            c->data += (int64_t)size;
            rc = pad_even(c);
        }
    }
    if (rc != EXIF_OK) return rc;
    put32(e + 8, (uint32_t)*at, c->big_endian);
    return EXIF_OK;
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

static int strip_type_size(uint16_t type) {
    if (type == 3 || type == 8) return 2;
    if (type == 4 || type == 9) return 4;
    return 0;
}

// Reads element i of a SHORT/LONG array field (from its raw bytes, its new
// value or the source) in the given byte order.
static EXIF_ERROR array_element(MFILE *input, int be, const FIELD_RECORD *r, uint32_t i, uint32_t *value) {
    int size = (int)data_type_size(r->data_type);
    uint8_t b[4];
    uint64_t at = (uint64_t)i * (uint64_t)size;
    if ((uint64_t)r->count * (uint64_t)size <= 4) {
        memcpy(b, r->raw + at, (size_t)size);
    } else if (r->value_data != nullptr) {
        memcpy(b, r->value_data + at, (size_t)size);
    } else {
        size_t got = 0;
        EXIF_ERROR rc = mf_read_at(input, (size_t)size, (int64_t)r->value_offset + (int64_t)at, b, &got);
        if (rc != EXIF_OK) return rc;
    }
    *value = get_n(b, size, be);
    return EXIF_OK;
}

// Copies the strips (or tiles) and writes their new offsets.
static EXIF_ERROR copy_strips(WRITE_CURSOR *c, STRIP_REQUEST *s) {
    const FILE_RECORD *rec = c->state->rec;
    int osize = strip_type_size(s->offsets_type), csize = strip_type_size(s->counts_type);
    // The strip fields are the file's: what cannot be copied refuses the file.
    if (osize == 0) {
        exif_error("Error: File %s: Unexpected format (%d) for strip offsets. File not changed.\n", c->name,
                   s->offsets_type);
        return EXIF_ERR_EDIT_FAILED;
    }
    if (csize == 0) {
        exif_error("Error: File %s: Unexpected format (%d) for strip lengths. File not changed.\n", c->name,
                   s->counts_type);
        return EXIF_ERR_EDIT_FAILED;
    }
    const FIELD_RECORD *offsets = &rec->fields[s->offsets_record];
    const FIELD_RECORD *counts = &rec->fields[s->counts_record];
    if (offsets->count != counts->count) {
        exif_error("Error: File %s: %u strip offsets but %u strip lengths. File not changed.\n", c->name,
                   (unsigned)offsets->count, (unsigned)counts->count);
        return EXIF_ERR_EDIT_FAILED;
    }
    int64_t position = s->offsets_position;
    for (uint32_t i = 0; i < s->strips; i++) {
        uint32_t from = 0, length = 0;
        int64_t at = 0;
        EXIF_ERROR rc = array_element(c->input, c->big_endian, offsets, i, &from);
        if (rc == EXIF_OK) rc = array_element(c->input, c->big_endian, counts, i, &length);
        if (rc == EXIF_OK) rc = place_source(c, c->state->src_tiff_offset + from, length, &at);
        if (rc == EXIF_OK && osize == 2 && at > 0xFFFF) rc = EXIF_ERR_EXIF_TOO_LONG;
        if (rc != EXIF_OK) return rc;
        uint8_t b[4];
        if (osize == 2)
            put16(b, (uint16_t)at, c->big_endian);
        else
            put32(b, (uint32_t)at, c->big_endian);
        rc = out_write(c, position, b, (size_t)osize);
        if (rc != EXIF_OK) return rc;
        position += osize;
    }
    return EXIF_OK;
}

// Copies the thumbnail (the new one when the record holds it, else the old
// one from the source) into the data area and points tags 513 and 514 at it,
// each in the type it had.
static EXIF_ERROR place_thumbnail(IFD_BLOCK *b, WRITE_CURSOR *c, uint16_t group) {
    const FILE_RECORD *rec = c->state->rec;
    uint32_t length = b->thumb_length;
    const uint8_t *fresh = group == GROUP_THUMB ? rec->thumb_request.block : nullptr;
    if (fresh != nullptr) length = rec->thumb_length < (uint32_t)THUMB_BLOCK_SIZE ? rec->thumb_length : THUMB_BLOCK_SIZE;
    int64_t at = 0;
    EXIF_ERROR rc = EXIF_OK;
    if (fresh != nullptr) {
        rc = claim(c, length);
        if (rc != EXIF_OK) return rc;
        at = c->data;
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
        if (rc != EXIF_OK) return rc;
        c->data += length;
        rc = pad_even(c);
    } else {
        rc = place_source(c, b->thumb_source, length, &at);
    }
    if (rc != EXIF_OK) return rc;
    // Offsets of a SHORT entry must stay below 65536.
    if ((strip_type_size(b->thumb_offset_type) == 2 && at > 0xFFFF) ||
        (strip_type_size(b->thumb_length_type) == 2 && length > 0xFFFF))
        return EXIF_ERR_EXIF_TOO_LONG;
    int saved = b->used;
    b->used = b->thumb_offset_entry;
    write_ifd_pointer_entry(b, c, TAG_THUMB_OFFSET, b->thumb_offset_type, 1, 0);
    b->used = b->thumb_length_entry;
    write_ifd_pointer_entry(b, c, TAG_THUMB_LENGTH, b->thumb_length_type, 1, 0);
    b->used = saved;
    uint8_t *o = entry_at(b, b->thumb_offset_entry) + 8, *l = entry_at(b, b->thumb_length_entry) + 8;
    if (strip_type_size(b->thumb_offset_type) == 2)
        put16(o, (uint16_t)at, c->big_endian);
    else
        put32(o, (uint32_t)at, c->big_endian);
    if (strip_type_size(b->thumb_length_type) == 2)
        put16(l, (uint16_t)length, c->big_endian);
    else
        put32(l, length, c->big_endian);
    return EXIF_OK;
}

static bool thumbnail_group(uint16_t g) { return g == GROUP_THUMB || (g >= GROUP_TIFF && g <= GROUP_TIFF_1_4); }

// The thumbnail pointers of an IFD are one SHORT or LONG value each, which
// the thumbnail's new place replaces; any other form cannot be rewritten
// without changing the field.
static bool thumbnail_pointer(const FIELD_RECORD *r) { return strip_type_size(r->data_type) != 0 && r->count == 1; }

// Strips are moved in the files' own image IFDs, and in a JPEG only in the
// thumbnail IFD.
static bool strips_here(const WRITE_STATE *s, const PLAN_NODE *node) {
    return s->file_type != FT_JPEG || node->group == GROUP_THUMB;
}

// Notes the thumbnail and strip fields of an entry about to be written.
static EXIF_ERROR note_entry(IFD_BLOCK *b, WRITE_CURSOR *c, const PLAN_NODE *node, int32_t index) {
    const FIELD_RECORD *r = &c->state->rec->fields[index];
    uint16_t tag = (uint16_t)(r->tag & 0xFFFF);
    int k = b->used;
    if (thumbnail_group(node->group) && (tag == TAG_THUMB_OFFSET || tag == TAG_THUMB_LENGTH)) {
        if (!thumbnail_pointer(r)) {
            exif_error("Error: File %s: Thumbnail field 0x%04x holds %u values of type %d and cannot be rewritten. "
                       "File not changed.\n",
                       c->name, tag, (unsigned)r->count, (int)r->data_type);
            return EXIF_ERR_EDIT_FAILED;
        }
        uint32_t v = get_n(r->raw, strip_type_size(r->data_type), c->big_endian);
        if (tag == TAG_THUMB_OFFSET) {
            b->thumb_offset_entry = k;
            b->thumb_offset_type = r->data_type;
            b->thumb_source = c->state->src_tiff_offset + v;
        } else {
            b->thumb_length_entry = k;
            b->thumb_length_type = r->data_type;
            b->thumb_length = v;
        }
    }
    if (!strips_here(c->state, node)) return EXIF_OK;
    if (tag == TAG_STRIP_OFFSETS || tag == TAG_TILE_OFFSETS) {
        b->strips.offsets_record = index;
        b->strips.offsets_type = r->data_type;
        b->strips.offsets_position = entry_value_position(c, k);  // moved to the array once it is placed
    } else if (tag == TAG_STRIP_COUNTS || tag == TAG_TILE_COUNTS) {
        b->strips.counts_record = index;
        b->strips.counts_type = r->data_type;
        b->strips.strips = r->count;
    }
    return EXIF_OK;
}

static EXIF_ERROR write_chain(WRITE_CURSOR *c, int node, int64_t slot, int64_t *first);

// A nested chain: its pointer entry in the enclosing IFD and its IFDs.
static EXIF_ERROR write_nested(IFD_BLOCK *b, WRITE_CURSOR *c, const PLAN_ENTRY *e) {
    const PLAN *p = &c->state->plan;
    int n = chain_length(p, e->child);
    bool multi = (p->nodes[e->child].sequence >> 16) >= 2 && n >= 2;
    int64_t pointer = -1;
    int64_t slot = -1;
    EXIF_ERROR rc;
    if (multi) {
        // The array of instance offsets, each filled when its IFD is placed.
        rc = claim(c, 4 * (uint64_t)n);
        if (rc == EXIF_OK) rc = out_zeros(c, c->data, c->data + 4 * (int64_t)n);
        if (rc != EXIF_OK) return rc;
        pointer = c->data;
        slot = c->base + c->data;
        c->data += 4 * n;
    }
    // The nested IFDs have a cursor of their own; the data area goes on
    // where they leave it.
    WRITE_CURSOR nested;
    write_cursor_copy(c, &nested);
    int64_t first = -1;
    rc = write_chain(&nested, e->child, slot, &first);
    if (rc != EXIF_OK) return rc;
    c->data = nested.data;
    write_ifd_pointer_entry(b, c, e->tag, TYPE_LONG, multi ? (uint32_t)n : 1, (uint32_t)(multi ? pointer : first));
    return EXIF_OK;
}

// The MakerNote entry: the note's bytes lie in a fixed span, at the offset
// they had. Only the EXIF IFD's first maker note can be kept so.
static EXIF_ERROR write_note_entry(IFD_BLOCK *b, WRITE_CURSOR *c, int node, int entry) {
    const NOTE_BLOCK *note = &c->state->note;
    if (!note->present || node != note->node || entry != note->entry) {
        exif_error("Error: File %s: A maker note outside the EXIF IFD cannot be kept. File not changed.\n", c->name);
        return EXIF_ERR_EDIT_FAILED;
    }
    int64_t at = 0;
    EXIF_ERROR rc = place_source(c, note->offset, note->length, &at);
    if (rc != EXIF_OK) return rc;
    write_ifd_pointer_entry(b, c, (uint16_t)TAG_MAKERNOTE, TYPE_UNDEFINED, note->length, (uint32_t)at);
    return EXIF_OK;
}

// One IFD at base + start: entries, values, nested chains, thumbnail, strips.
static EXIF_ERROR write_node(WRITE_CURSOR *c, int node_index) {
    const PLAN_NODE *node = &c->state->plan.nodes[node_index];
    int count = (int)node->entries.size();
    IFD_BLOCK block;
    IFD_BLOCK *b = &block;
    b->thumb_offset_entry = b->thumb_length_entry = -1;
    b->thumb_offset_type = b->thumb_length_type = TYPE_LONG;
    b->thumb_source = 0;
    b->thumb_length = 0;
    b->strips = {0, -1, -1, -1, 7, 7};
    write_ifd_header(count, c, b);
    EXIF_ERROR rc = claim(c, 0);
    if (rc != EXIF_OK) return rc;
    for (const PLAN_ENTRY &e : node->entries) {
        if (e.record >= 0) {
            // The strip offsets are rewritten in place: they get bytes of their own.
            bool offsets = false;
            rc = note_entry(b, c, node, e.record);
            if (rc == EXIF_OK) offsets = b->strips.offsets_record == e.record;
            int64_t at = -1;
            if (rc == EXIF_OK) rc = write_ifd_entry(b, c, &c->state->rec->fields[e.record], offsets, &at);
            if (rc == EXIF_OK && offsets && at >= 0) b->strips.offsets_position = c->base + at;
        } else if (e.note) {
            rc = write_note_entry(b, c, node_index, (int)(&e - node->entries.data()));
        } else {
            rc = write_nested(b, c, &e);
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

// Writes a chain of IFDs, each placed at the data offset and linked from the
// one before, or from the next slot of a multi-instance array; *first is
// where the first one went.
static EXIF_ERROR write_chain(WRITE_CURSOR *c, int node, int64_t slot, int64_t *first) {
    int64_t link = -1;  // absolute position of the previous IFD's next-IFD field
    for (; node >= 0; node = c->state->plan.nodes[node].next) {
        const PLAN_NODE *n = &c->state->plan.nodes[node];
        int count = (int)n->entries.size();
        if (count > IFD_WRITE_MAX_ENTRIES) {
            exif_error("Error: File %s: IFD with %d entries, at most %d can be written. File not changed.\n", c->name,
                       count, IFD_WRITE_MAX_ENTRIES);
            return EXIF_ERR_EDIT_FAILED;
        }
        EXIF_ERROR rc = claim(c, (uint64_t)ifd_size(count));
        if (rc != EXIF_OK) return rc;
        c->start = c->data;
        if (*first < 0) *first = c->start;
        uint8_t v[4];
        put32(v, (uint32_t)c->start, c->big_endian);
        if (slot >= 0) {
            rc = out_write(c, slot, v, 4);
            slot += 4;
        } else if (link >= 0) {
            rc = out_write(c, link, v, 4);
        }
        if (rc != EXIF_OK) return rc;
        int64_t next_field = c->base + c->start + 2 + ENTRY_SIZE * (int64_t)count;
        rc = write_node(c, node);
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
    int root = plan_chain(p, rec, level, index, 0, false);
    if (p->error != EXIF_OK) return p->error;
    int64_t first = -1;
    return write_chain(cursor, root, slot, &first);
}

int count_ifd_entries(const FILE_RECORD *rec, uint16_t group, uint16_t level, uint32_t sequence) {
    PLAN p;
    int root;
    if (plan_tree(&p, rec, &root) != EXIF_OK) return 0;
    for (const PLAN_NODE &n : p.nodes)
        if (n.group == group && n.level == level && n.sequence == sequence && !n.in_note) return (int)n.entries.size();
    return 0;
}

// ---------------------------------------------------------------------------
// What the output carries from the source

namespace {

// Maker-note fields that hold a file offset (from the file's first byte)
// into the note; they move with the TIFF header when the EXIF segment moves.
struct NOTE_FILE_OFFSET {
    uint16_t group;
    uint16_t tag;
};
// clang-format off
// group         tag
const NOTE_FILE_OFFSET note_file_offsets[] = {
    {GROUP_CANON, 0x0083},  // original decision data
};
// clang-format on

EXIF_ERROR cannot_keep_note(const WRITE_STATE *s) {
    exif_error("Error: File %s: The maker note cannot be kept where it is. File not changed.\n", s->rec->file_name);
    return EXIF_ERR_EDIT_FAILED;
}

// The source bytes of a strip request's strips, as pieces.
void strip_pieces(const WRITE_STATE *s, MFILE *in, const FIELD_RECORD *offsets, const FIELD_RECORD *counts,
                  std::vector<PIECE> *pieces) {
    if (strip_type_size(offsets->data_type) == 0 || strip_type_size(counts->data_type) == 0 ||
        offsets->count != counts->count)
        return;
    for (uint32_t i = 0; i < counts->count; i++) {
        uint32_t from = 0, length = 0;
        if (array_element(in, s->rec->big_endian, offsets, i, &from) != EXIF_OK ||
            array_element(in, s->rec->big_endian, counts, i, &length) != EXIF_OK)
            return;
        if (length > 0) pieces->push_back({s->src_tiff_offset + from, s->src_tiff_offset + from + length, false});
    }
}

// Gathers every piece of source bytes the output carries, the maker note's
// fixed ones first, and joins the overlapping ones into spans. 0, or 66
// after a message when the maker note cannot stay where it is.
EXIF_ERROR plan_spans(WRITE_STATE *s, MFILE *in) {
    const FILE_RECORD *rec = s->rec;
    std::vector<PIECE> pieces;
    if (s->note.present) {
        EXIF_ERROR rc = exif_note_pieces(&s->source, &pieces);
        if (rc != EXIF_OK) return rc;
    }
    for (const PLAN_NODE &n : s->plan.nodes) {
        if (n.in_note) continue;
        const FIELD_RECORD *thumb[2] = {nullptr, nullptr}, *strips[2] = {nullptr, nullptr};
        for (const PLAN_ENTRY &e : n.entries) {
            if (e.record < 0) continue;
            const FIELD_RECORD *r = &rec->fields[e.record];
            uint16_t tag = (uint16_t)(r->tag & 0xFFFF);
            uint64_t size = value_size(r);
            if (size > 4 && r->value_data == nullptr) {
                // A maker note read as plain bytes keeps its place too.
                bool note = tag == TAG_MAKERNOTE;
                int64_t start = r->value_offset, end = start + (int64_t)size;
                if (note && !exif_span_can_stay(&s->source, start, end)) return cannot_keep_note(s);
                pieces.push_back({start, end, note});
            }
            if (thumbnail_group(n.group) && (tag == TAG_THUMB_OFFSET || tag == TAG_THUMB_LENGTH))
                thumb[tag == TAG_THUMB_LENGTH] = r;
            if (strips_here(s, &n) && (tag == TAG_STRIP_OFFSETS || tag == TAG_TILE_OFFSETS)) strips[0] = r;
            if (strips_here(s, &n) && (tag == TAG_STRIP_COUNTS || tag == TAG_TILE_COUNTS)) strips[1] = r;
        }
        bool fresh = n.group == GROUP_THUMB && rec->thumb_request.block != nullptr;
        if (thumb[0] && thumb[1] && !fresh && thumbnail_pointer(thumb[0]) && thumbnail_pointer(thumb[1])) {
            int64_t from = s->src_tiff_offset + get_n(thumb[0]->raw, strip_type_size(thumb[0]->data_type), rec->big_endian);
            int64_t length = get_n(thumb[1]->raw, strip_type_size(thumb[1]->data_type), rec->big_endian);
            if (length > 0) pieces.push_back({from, from + length, false});
        }
        if (strips[0] && strips[1]) strip_pieces(s, in, strips[0], strips[1], &pieces);
    }
    return exif_join_spans(&s->source, pieces, &s->spans, &s->fixed) ? EXIF_OK : cannot_keep_note(s);
}

// ---------------------------------------------------------------------------
// Edits inside the maker note

// The entry table of the note's first IFD, as read from the source.
struct NOTE_TABLE {
    std::vector<uint8_t> bytes;  // count, entries, next-IFD offset
    int count;                   // -1 when it could not be read
};

uint8_t *table_entry(NOTE_TABLE *t, int k) { return t->bytes.data() + 2 + ENTRY_SIZE * k; }

int table_find(NOTE_TABLE *t, uint16_t tag, int be) {
    for (int k = 0; k < t->count; k++)
        if (get_n(table_entry(t, k), 2, be) == tag) return k;
    return -1;
}

EXIF_ERROR note_edit_refused(const WRITE_STATE *s, const char *what, uint16_t tag) {
    exif_error("Error: File %s: Maker-note field 0x%04x %s. File not changed.\n", s->rec->file_name, tag, what);
    return EXIF_ERR_EDIT_FAILED;
}

// Whether a field holds source bytes of [start, end): such shared bytes
// cannot be changed for one field.
bool bytes_shared(const WRITE_STATE *s, int64_t start, int64_t end) {
    for (uint32_t i = 0; i < s->rec->field_count; i++) {
        const FIELD_RECORD *r = &s->rec->fields[i];
        uint64_t size = value_size(r);
        if (r->value_offset == 0 || !in_tree(r) || size <= 4) continue;
        if ((int64_t)r->value_offset < end && start < (int64_t)r->value_offset + (int64_t)size) return true;
    }
    return false;
}

// A field of the note's first IFD given a new value: it goes into the
// field's entry, or over its old value when that lies in the note, is no
// shorter and no other field's; anything else is refused.
EXIF_ERROR note_replace(WRITE_STATE *s, NOTE_TABLE *t, const FIELD_RECORD *r) {
    const NOTE_BLOCK *note = &s->note;
    const int be = note->big_endian;
    const uint16_t tag = (uint16_t)(r->tag & 0xFFFF);
    int k = table_find(t, tag, be);
    if (k < 0) return note_edit_refused(s, "is not in the maker note and cannot be added to it", tag);
    uint8_t *e = table_entry(t, k);
    uint64_t old_size = (uint64_t)get_n(e + 4, 4, be) * data_type_size(get_n(e + 2, 2, be));
    uint64_t size = value_size(r);
    if (size > 4) {
        if (old_size <= 4 || size > old_size || r->value_data == nullptr)
            return note_edit_refused(s, "has a new value longer than the old one, and the maker note has no room for it",
                                     tag);
        int64_t at = exif_note_base_offset(&s->source, camera_def(s->rec->camera_id)->offset_base) + get_n(e + 8, 4, be);
        if (at < note->offset || at > note->offset + note->length ||
            old_size > (uint64_t)(note->offset + note->length - at))
            return note_edit_refused(s, "has its old value outside the maker note", tag);
        if (bytes_shared(s, at, at + (int64_t)old_size))
            return note_edit_refused(s, "shares its old value with another field", tag);
        NOTE_PATCH p;
        p.at = at;
        p.bytes.assign((size_t)old_size, 0);  // what the new value leaves of the old one
        memcpy(p.bytes.data(), r->value_data, (size_t)size);
        s->note.patches.push_back(p);
    } else {
        memcpy(e + 8, r->raw, 4);
    }
    put16(e + 2, r->data_type, be);
    put32(e + 4, r->count, be);
    return EXIF_OK;
}

// Drops entry k from the note's first IFD; its value stays where it is.
void note_remove(NOTE_TABLE *t, int k, int be) {
    uint8_t *e = table_entry(t, k);
    size_t tail = t->bytes.size() - (size_t)(e + ENTRY_SIZE - t->bytes.data());
    memmove(e, e + ENTRY_SIZE, tail);  // the later entries and the next-IFD offset
    memset(t->bytes.data() + t->bytes.size() - ENTRY_SIZE, 0, ENTRY_SIZE);
    t->count--;
    put16(t->bytes.data(), (uint16_t)t->count, be);
}

// The groups of the file's own IFDs; below the EXIF IFD every other group
// is a maker note's.
bool standard_group(uint16_t g) {
    switch (g) {
    case GROUP_IFD0: case GROUP_EXIF: case GROUP_THUMB: case GROUP_INTEROP: case GROUP_GPS: case GROUP_GENERIC:
    case GROUP_TIFF_1_5: case GROUP_TIFF_1_6: case GROUP_TIFF_1_7: case GROUP_TIFF_1_8:
        return true;
    default:
        return g >= GROUP_TIFF && g <= GROUP_TIFF_1_4;
    }
}

// The changes to the copied note: the edits of its fields (new values,
// removals) and the file offsets that move with the EXIF segment. 0, or 66
// after a message when an edit cannot be made inside the note.
EXIF_ERROR plan_note_patches(WRITE_STATE *s) {
    NOTE_BLOCK *note = &s->note;
    const FILE_RECORD *rec = s->rec;
    const int be = note->big_endian;
    NOTE_TABLE t;
    t.count = -1;
    uint8_t b[2];
    if (exif_read_source(&s->source, note->ifd, b, 2)) {
        int count = (int)get_n(b, 2, be);
        t.bytes.resize((size_t)ifd_size(count));
        if (count <= IFD_MAX_ENTRIES && exif_read_source(&s->source, note->ifd, t.bytes.data(), t.bytes.size()))
            t.count = count;
    }
    auto top = [&](uint16_t group, uint16_t level, uint32_t sequence) {
        return group == note->top_group && level == 2 && sequence == 0 && t.count >= 0;
    };
    const char *deeper = "lies in a part of the maker note that cannot be changed";
    bool changed = false;
    // New values of the note's fields.
    for (const PLAN_NODE &n : s->plan.nodes) {
        if (!n.in_note) continue;
        for (const PLAN_ENTRY &e : n.entries) {
            const FIELD_RECORD *r = e.record >= 0 ? &rec->fields[e.record] : nullptr;
            if (r == nullptr || r->value_offset != 0) continue;
            if (!top(n.group, n.level, n.sequence)) return note_edit_refused(s, deeper, (uint16_t)(r->tag & 0xFFFF));
            EXIF_ERROR rc = note_replace(s, &t, r);
            if (rc != EXIF_OK) return rc;
            changed = true;
        }
    }
    // Fields taken away and not given a new value.
    for (const NOTE_REMOVAL &x : note_removals) {
        if (x.level < 2 || standard_group(x.group)) continue;
        if (!top(x.group, x.level, x.sequence)) return note_edit_refused(s, deeper, x.tag);
        bool replaced = false;
        for (uint32_t i = 0; i < rec->field_count; i++) {
            const FIELD_RECORD *r = &rec->fields[i];
            if (r->value_offset == 0 && r->group == x.group && r->level == x.level && r->sequence == x.sequence &&
                (r->tag & 0xFFFF) == x.tag)
                replaced = true;
        }
        int k = replaced ? -1 : table_find(&t, x.tag, be);
        if (k >= 0) {
            note_remove(&t, k, be);
            changed = true;
        }
    }
    // File offsets into the note move with the TIFF header.
    const int64_t moved = s->top_base - s->src_tiff_offset;
    for (const NOTE_FILE_OFFSET &f : note_file_offsets) {
        if (moved == 0 || t.count < 0 || note->top_group != f.group) continue;
        int k = table_find(&t, f.tag, be);
        if (k < 0) continue;
        uint8_t *e = table_entry(&t, k);
        uint32_t v = get_n(e + 8, 4, be);
        if (get_n(e + 2, 2, be) != TYPE_LONG || get_n(e + 4, 4, be) != 1 || v < note->offset ||
            v >= note->offset + note->length)
            continue;
        put32(e + 8, (uint32_t)(v + moved), be);
        changed = true;
    }
    if (!changed) return EXIF_OK;
    const SPAN *sp = span_of(s, note->ifd, t.bytes.size());
    if (sp == nullptr || !sp->fixed) {
        exif_error("Error: File %s: The maker note's entry table runs past the data kept, and cannot be changed. "
                   "File not changed.\n", rec->file_name);
        return EXIF_ERR_EDIT_FAILED;
    }
    note->patches.push_back({note->ifd, t.bytes});
    return EXIF_OK;
}

// Finds the EXIF IFD's maker note (the first MakerNote entry of its first
// IFD, of a note the reader walked) and how it is kept. 0, or 66 after a
// message when it cannot be kept intact.
EXIF_ERROR plan_note(WRITE_STATE *s, MFILE *in) {
    NOTE_BLOCK *note = &s->note;
    const FILE_RECORD *rec = s->rec;
    const MAKERNOTE_BLOCK *mn = &rec->makernote;
    note->present = false;
    note->patches.clear();
    for (size_t i = 0; i < s->plan.nodes.size(); i++) {
        const PLAN_NODE &n = s->plan.nodes[i];
        if (!is_exif_ifd(n) || n.sequence != 0) continue;
        for (size_t k = 0; k < n.entries.size() && mn->offset != 0 && mn->walked; k++) {
            if (!n.entries[k].note) continue;
            const CAMERA_DEF *cam = camera_def(rec->camera_id);
            note->present = true;
            note->offset = mn->offset;
            note->length = mn->length;
            note->big_endian = rec->mn_big_endian;  // as the reader took it
            note->ifd = mn->offset + cam->signature_length + (cam->offset_base == MN_BASE_HEADER ? 8 : 0);
            note->top_group = (uint16_t)ifd_link_group(TAG_MAKERNOTE, 0, rec->camera_id);
            note->node = (int)i;
            note->entry = (int)k;
            break;
        }
        break;
    }
    EXIF_ERROR rc = plan_spans(s, in);
    if (rc != EXIF_OK) return rc;
    return note->present ? plan_note_patches(s) : EXIF_OK;
}

// Writes the fixed spans, with the note's changes over them.
EXIF_ERROR write_fixed(WRITE_CURSOR *c) {
    WRITE_STATE *s = c->state;
    for (int i : s->fixed) {
        const SPAN &sp = s->spans[(size_t)i];
        EXIF_ERROR rc = out_copy(c, sp.start, c->base + sp.out, sp.end - sp.start);
        if (rc != EXIF_OK) return rc;
    }
    for (const NOTE_PATCH &p : s->note.patches) {
        const SPAN *sp = span_of(s, p.at, p.bytes.size());
        if (sp == nullptr || !sp->fixed) {
            exif_error("Internal Error: Maker note change at offset %lld lies outside its span\n", (long long)p.at);
            return EXIF_ERR_INTERNAL;
        }
        EXIF_ERROR rc = out_write(c, c->base + sp->out + (p.at - sp->start), p.bytes.data(), p.bytes.size());
        if (rc != EXIF_OK) return rc;
    }
    return EXIF_OK;
}

// Ends the data area behind the last fixed span, the bytes between zeros.
EXIF_ERROR finish_data(WRITE_CURSOR *c) {
    const WRITE_STATE *s = c->state;
    for (int i : s->fixed) {
        const SPAN &sp = s->spans[(size_t)i];
        int64_t end = out_end(&sp);
        if (end <= c->data) continue;
        EXIF_ERROR rc = out_zeros(c, c->data, sp.out);
        if (rc != EXIF_OK) return rc;
        c->data = end;
    }
    if (c->data & 1) {
        EXIF_ERROR rc = out_zeros(c, c->data, c->data + 1);
        if (rc != EXIF_OK) return rc;
        c->data++;
    }
    return c->data > s->limit ? EXIF_ERR_EXIF_TOO_LONG : EXIF_OK;
}

}  // namespace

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
    state.first_ifd = -1;
    // The source's size, its position kept for the caller.
    const int64_t src_pos = mftell(src);
    const int64_t src_size = mfseek(src, 0, SEEK_END) == 0 ? mftell(src) : 0;
    if (src_pos < 0 || mfseek(src, src_pos, SEEK_SET) != 0) return EXIF_ERR_SEEK;
    // The note and what it reaches must lie in the TIFF block it was read from.
    const int64_t block_end = rec->makernote.block_end > 0 ? std::min(rec->makernote.block_end, src_size) : src_size;
    state.source = SPAN_SOURCE{rec, src, state.src_tiff_offset, src_size, block_end, state.limit};

    WRITE_CURSOR c;
    c.base = state.top_base;
    c.start = c.data = TIFF_HEADER_SIZE;
    c.big_endian = rec->big_endian ? 1 : 0;
    c.input = src;
    c.output = out;
    c.name = rec->file_name;
    c.state = &state;

    int root = -1;
    EXIF_ERROR rc = plan_tree(&state.plan, rec, &root);
    if (rc == EXIF_OK && root < 0) {
        exif_error("Error: File %s: No EXIF fields to write. File not changed.\n", rec->file_name);
        rc = EXIF_ERR_TOO_MANY_DELETED;
    }
    if (rc == EXIF_OK) rc = plan_note(&state, src);
    if (rc == EXIF_OK) rc = write_fixed(&c);
    if (rc == EXIF_OK) rc = write_chain(&c, root, -1, &state.first_ifd);
    if (rc == EXIF_OK) rc = finish_data(&c);
    if (rc == EXIF_OK && state.note.present) rc = exif_note_reach_stays_out(&state.source, c.data);
    note_removals.clear();  // they were this file's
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
    put32(t + 4, (uint32_t)state.first_ifd, c.big_endian);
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
