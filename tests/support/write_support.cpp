/*
 * Reads a file image into a detached record, edits that record in place, writes its structure back
 * out in memory and compares two records field by field. A round trip passes the result of
 * read_copy through fixed_edit and regenerate, reads the output again, and hands the touched
 * fields to diff_records as its skip list. The edit helpers work on one flat array in which nested
 * IFDs follow their parent at a higher level, so the position of a record carries meaning and
 * every insertion or removal shifts the indexes behind it.
 */
#include "support/write_support.h"

#include <cstdio>
#include <cstring>

#include "blocks/iptc.h"
#include "blocks/xmp.h"
#include "core/exif_catalogue.h"
#include "core/exif_filetype.h"
#include "core/exif_makernote.h"
#include "core/exif_read.h"
#include "writer/exif_write.h"

using namespace pixlore;

namespace write_support {

// These are arrays, not pointers, so sizeof yields the ASCII count with its NUL: 19 for ARTIST,
// stored through value_data, and 2 for SATELLITES, which fits in the four raw bytes.
const char ARTIST[] = "Pixlore round trip";
const char SATELLITES[] = "7";

ReadCopy read_copy(const std::vector<uint8_t> &bytes, const char *name) {
    ReadCopy r;
    FILE_RECORD *rec;
    IPTC_LIST *iptc;
    XMP_RECORD *xmp;
    // Gives the reader a valid address when the vector is empty and data() may be null.
    static const uint8_t none = 0;
    r.rc = exif_read_file("", name, bytes.empty() ? &none : bytes.data(), (int64_t)bytes.size(), &rec, &iptc, &xmp,
                          0);
    r.rec.reset(new FILE_RECORD);
    // Copies the header and the used part of the array, which relies on fields being the last
    // member; entries past field_count stay unset. The copy is shallow, so pointers such as
    // value_data keep the addresses the reader stored.
    memcpy(r.rec.get(), rec, sizeof(FILE_RECORD) - sizeof rec->fields + rec->field_count * sizeof(FIELD_RECORD));
    xmp_free_record(xmp);
    return r;
}

std::vector<uint8_t> regenerate(const std::vector<uint8_t> &src, FILE_RECORD *rec, EXIF_ERROR *rc) {
    const bool jpeg = rec->file_type == FT_JPEG;
    // Room for a whole new TIFF file: the source's size and the structure.
    std::vector<uint8_t> out(src.size() + 70000 + 16 * rec->field_count, 0);
    // The memory file takes a writable pointer, hence a private copy; an empty source gets one
    // byte of capacity while its length is still passed as 0.
    std::vector<uint8_t> in(src);
    if (in.empty()) in.push_back(0);
    MFILE *s = mfopen_memfile(in.data(), (int)in.size(), (int)src.size());
    MFILE *o = mfopen_memfile(out.data(), (int)out.size(), 0);
    int64_t tiff = jpeg && rec->exif_seg.offset != 0 ? rec->exif_seg.offset + 8 : 0;
    if (jpeg) {
        static const uint8_t soi[2] = {0xFF, 0xD8};
        mfwrite(soi, 1, 2, o);
    }
    *rc = generate_exif(s, o, jpeg ? 2 : 0, tiff, rec);
    if (*rc == EXIF_OK && jpeg) {
        // A minimal scan, SOS with an empty header, two data bytes and EOI, closes the JPEG
        // without real image data.
        static const uint8_t tail[8] = {0xFF, 0xDA, 0x00, 0x02, 0x12, 0x34, 0xFF, 0xD9};
        mfwrite(tail, 1, sizeof tail, o);
    }
    // Measured before mfclose, while the stream's pointers can still be read. On an error code the
    // result is emptied, so partial output does not reach the caller.
    size_t n = (size_t)(o->end - o->base);
    mfclose(s);
    mfclose(o);
    out.resize(*rc == EXIF_OK ? n : 0);
    return out;
}

namespace {

bool in_tree(const FIELD_RECORD *r) {
    return r->tag <= 0xFFFF && r->index != FIELD_INDEX_DELETED && r->group != 1 && r->group != 4 &&
           r->group != 30 && r->group != 39;
}

bool skipped(const FIELD_RECORD *r, const std::vector<FieldKey> &skip) {
    for (const FieldKey &k : skip)
        if (k.group == r->group && k.tag == r->tag) return true;
    return false;
}

// Offsets depend on where the writer places the data, so they may differ between two equivalent
// files.
bool offset_tag(uint32_t tag) { return tag == 513 || tag == 273 || tag == 324; }

std::string describe(const FIELD_RECORD *r) {
    char b[2300];
    snprintf(b, sizeof b, "g%u l%u s%x t%04x type%u n%u '%s' = '%.200s'", r->group, r->level, r->sequence, r->tag,
             r->data_type, r->count, r->name, offset_tag(r->tag) ? "(offset)" : r->value);
    return b;
}

std::vector<const FIELD_RECORD *> tree_fields(const FILE_RECORD *rec, const std::vector<FieldKey> &skip) {
    std::vector<const FIELD_RECORD *> v;
    for (uint32_t i = 0; i < rec->field_count; i++)
        if (in_tree(&rec->fields[i]) && !skipped(&rec->fields[i], skip)) v.push_back(&rec->fields[i]);
    return v;
}

}  // namespace

// Pairs fields by position, so one missing field makes the later pairs differ too. At most ten
// differing pairs are listed, then a line if the counts differ: with 5 and 4 fields, four pairs
// are compared and "field count 5 <> 4" is added.
std::vector<std::string> diff_records(const FILE_RECORD *a, const FILE_RECORD *b, const std::vector<FieldKey> &skip) {
    std::vector<std::string> d;
    std::vector<const FIELD_RECORD *> x = tree_fields(a, skip), y = tree_fields(b, skip);
    size_t n = x.size() < y.size() ? x.size() : y.size();
    for (size_t i = 0; i < n && d.size() < 10; i++) {
        const FIELD_RECORD *p = x[i], *q = y[i];
        bool same = p->group == q->group && p->level == q->level && p->sequence == q->sequence && p->tag == q->tag &&
                    p->data_type == q->data_type && p->count == q->count && strcmp(p->name, q->name) == 0;
        if (same && !offset_tag(p->tag)) same = strcmp(p->value, q->value) == 0;
        if (!same) d.push_back("#" + std::to_string(i) + ": " + describe(p) + "  <>  " + describe(q));
    }
    if (x.size() != y.size())
        d.push_back("field count " + std::to_string(x.size()) + " <> " + std::to_string(y.size()));
    return d;
}

namespace {

// Makes room by moving the tail up one place: with 5 records and at = 2, records 2 to 4 move to 3
// to 5. An index equal to field_count appends; a full array is left as it is.
void insert_record(FILE_RECORD *rec, uint32_t at, const FIELD_RECORD &r) {
    if (rec->field_count >= EXIF_MAX_FIELDS) return;
    memmove(&rec->fields[at + 1], &rec->fields[at], (rec->field_count - at) * sizeof(FIELD_RECORD));
    rec->fields[at] = r;
    rec->field_count++;
}

// The index must name an existing record, because the unsigned length of the tail would wrap
// otherwise.
void remove_record(FILE_RECORD *rec, uint32_t at) {
    memmove(&rec->fields[at], &rec->fields[at + 1], (rec->field_count - at - 1) * sizeof(FIELD_RECORD));
    rec->field_count--;
}

// Values of up to four bytes are copied into raw; longer ones are referenced through value_data
// and must outlive the record. Sequence starts at 0, so a caller adding to another IFD sets it
// afterwards.
FIELD_RECORD new_record(uint16_t group, uint16_t level, uint16_t tag, uint16_t type, uint32_t count,
                        const uint8_t *value) {
    FIELD_RECORD r;
    memset(&r, 0, sizeof r);
    r.group = group;
    r.level = level;
    r.tag = tag;
    r.data_type = type;
    r.count = count;
    if (count * (type == 3 ? 2u : 1u) <= 4)
        memcpy(r.raw, value, count * (type == 3 ? 2u : 1u));
    else
        r.value_data = (uint8_t *)value;
    return r;
}

// The place of a new field of `tag` in the IFD whose records start at
// `first`: before its first field of a higher tag, or before a nested block
// whose pointer tag is higher, or after its last record.
uint32_t insert_point(const FILE_RECORD *rec, uint32_t first, uint16_t tag, const uint16_t *pointer_tags) {
    const FIELD_RECORD *f = &rec->fields[first];
    uint32_t i = first, after = first;
    // For tag 0x013B after fields 0x010F and 0x0132, a nested block with pointer tag 0x8769 stops
    // the search, and the new field goes in front of that block. Without a higher tag, nested
    // records are stepped over so that the block stays whole.
    for (; i < rec->field_count; i++) {
        const FIELD_RECORD *r = &rec->fields[i];
        if (r->level < f->level) break;
        if (r->level == f->level) {
            if (r->group != f->group || r->sequence != f->sequence) break;
            if (in_tree(r) && (r->tag & 0xFFFF) > tag) return i;
            after = i + 1;
        } else if (r->level == f->level + 1 && (i == 0 || rec->fields[i - 1].level == f->level)) {
            uint16_t p = pointer_tags[r->group < 64 ? r->group : 63];
            if (p != 0 && p > tag) return i;
        }
        if (r->level > f->level) after = i + 1;
    }
    return after;
}

int find(const FILE_RECORD *rec, uint16_t group, uint32_t tag) {
    for (uint32_t i = 0; i < rec->field_count; i++)
        if (rec->fields[i].group == group && rec->fields[i].tag == tag) return (int)i;
    return -1;
}

}  // namespace

std::vector<FieldKey> fixed_edit(FILE_RECORD *rec) {
    std::vector<FieldKey> touched;
    int ifd0 = -1;
    for (uint32_t i = 0; i < rec->field_count && ifd0 < 0; i++)
        if (rec->fields[i].group == 0 && rec->fields[i].level == 0 && rec->fields[i].sequence == 0) ifd0 = (int)i;
    if (ifd0 < 0) return touched;
    uint16_t pointer_tags[64];
    for (int g = 0; g < 64; g++) {
        // Zero marks a group without a parent pointer tag, which insert_point passes over.
        uint16_t t = ifd_link_parent_tag(g);
        pointer_tags[g] = t == 0xFFFF ? 0 : t;
    }

    // Artist.
    int artist = find(rec, 0, 0x013B);
    if (artist >= 0) {
        FIELD_RECORD *r = &rec->fields[artist];
        r->data_type = 2;
        r->count = sizeof ARTIST;
        r->value_data = (uint8_t *)ARTIST;
    } else {
        insert_record(rec, insert_point(rec, (uint32_t)ifd0, 0x013B, pointer_tags),
                      new_record(0, 0, 0x013B, 2, sizeof ARTIST, (const uint8_t *)ARTIST));
    }
    touched.push_back({0, 0x013B});

    // GPSSatellites, in a new GPS IFD when there is none.
    int sat = find(rec, 16, 0x0008);
    // Looked up after the Artist step, since an insertion there shifts later indexes. The ifd0
    // index still holds: a record inserted at that very place becomes the first of IFD0.
    int gps = -1;
    for (uint32_t i = 0; i < rec->field_count && gps < 0; i++)
        if (rec->fields[i].group == 16) gps = (int)i;
    if (sat >= 0) {
        FIELD_RECORD *r = &rec->fields[sat];
        r->data_type = 2;
        r->count = sizeof SATELLITES;
        memset(r->raw, 0, 4);
        memcpy(r->raw, SATELLITES, sizeof SATELLITES);
        // The two bytes now sit in raw, so a pointer to the former value must not remain.
        r->value_data = nullptr;
    } else if (gps >= 0) {
        FIELD_RECORD r = new_record(16, rec->fields[gps].level, 0x0008, 2, sizeof SATELLITES,
                                    (const uint8_t *)SATELLITES);
        // Level and sequence must match the existing GPS IFD, because insert_point ends an IFD
        // where either changes.
        r.sequence = rec->fields[gps].sequence;
        insert_record(rec, insert_point(rec, (uint32_t)gps, 0x0008, pointer_tags), r);
    } else {
        static const uint8_t version[4] = {2, 2, 0, 0};
        uint32_t at = insert_point(rec, (uint32_t)ifd0, 0x8825, pointer_tags);
        insert_record(rec, at, new_record(16, 1, 0x0008, 2, sizeof SATELLITES, (const uint8_t *)SATELLITES));
        // Inserted second at the same index, the version pushes GPSSatellites back one place,
        // which leaves tags 0x0000 and 0x0008 in ascending order.
        insert_record(rec, at, new_record(16, 1, 0x0000, 1, 4, version));
        touched.push_back({16, 0x0000});
    }
    touched.push_back({16, 0x0008});

    // DateTime, or else Software, removed.
    int gone = find(rec, 0, 0x0132);
    if (gone < 0) gone = find(rec, 0, 0x0131);
    if (gone >= 0) {
        // The tag is noted before the removal, which moves the next record into this slot.
        touched.push_back({0, (uint16_t)rec->fields[gone].tag});
        remove_record(rec, (uint32_t)gone);
    }
    return touched;
}

// The text must not be empty, as substr(1) throws then. A first character other than '+' means
// removal. The split is at the first '=', so "+artist=a=b" gives the nickname artist and the value
// "a=b". For an unknown nickname the entry is left untouched.
bool edit_entry_from(const std::string &edit, pixlore::EDIT_ENTRY *e) {
    using namespace pixlore;
    std::string nick = edit.substr(1), value;
    size_t eq = nick.find('=');
    if (eq != std::string::npos) {
        value = nick.substr(eq + 1);
        nick = nick.substr(0, eq);
    }
    int row = catalogue_find_nickname(nick.c_str());
    if (row < 0) return false;
    e->action = edit[0] == '+' ? EDIT_ADD : EDIT_REMOVE;
    e->row = (uint16_t)row;
    uint16_t type = exif_catalogue[row].data_type;
    e->data_type = type == DT_SHORT_OR_LONG ? (uint16_t)DT_ULONG : type;
    e->sub_part[0] = '\0';
    e->raw = 0;
    e->pattern = 0;
    // A value longer than the entry's buffer is cut to fit, with its terminator kept.
    snprintf(e->value, sizeof e->value, "%s", value.c_str());
    return true;
}

}  // namespace write_support
