// What stays where in a rewritten EXIF block: the maker note kept as the
// bytes it was read from, at the offset it had, with every range of the
// source its directories reach, and the joining of every piece the output
// carries into spans that are copied once.
#include "writer/exif_spans.h"

#include <algorithm>
#include <cstring>

#include "core/exif_catalogue.h"
#include "core/exif_fileio.h"
#include "core/exif_makernote.h"

namespace pixlore {

namespace {

const int64_t TIFF_HEADER_SIZE = 8;
const int ENTRY_SIZE = 12;
const uint16_t TYPE_SHORT = 3, TYPE_LONG = 4, TYPE_SSHORT = 8, TYPE_SLONG = 9;
const uint16_t TYPE_LAST = 15;  // the types the reader reads

// Maker-note fields that give the start and length of data elsewhere (a
// preview image), which is carried at its place when it lies outside the note.
struct NOTE_POINTER {
    uint16_t group;
    uint16_t start_tag;
    uint16_t length_tag;
    uint16_t base;  // MN_BASE_TIFF, MN_BASE_START or MN_BASE_HEADER
};
// clang-format off
// group                  start   length  offsets count from
const NOTE_POINTER note_pointers[] = {
    {GROUP_CASIO,          0x0004, 0x0003, MN_BASE_TIFF},  // preview image
    {GROUP_PENTAX,         0x0004, 0x0003, MN_BASE_TIFF},
    {GROUP_MINOLTA,        0x0088, 0x0089, MN_BASE_TIFF},
    {GROUP_OLYMPUS_CAMERA, 0x0101, 0x0102, MN_BASE_START},
    {GROUP_OLYMPUS_T3,     0x1036, 0x1037, MN_BASE_START},
    {GROUP_NIKON_THUMB,    0x0201, 0x0202, MN_BASE_HEADER},  // the preview IFD
    {GROUP_NIKON_PREVIEW,  0x0201, 0x0202, MN_BASE_HEADER},
};
// clang-format on

uint32_t get_n(const uint8_t *p, int size, int be) {
    if (size == 2) return be ? (uint32_t)(p[0] << 8 | p[1]) : (uint32_t)(p[1] << 8 | p[0]);
    return be ? (uint32_t)p[0] << 24 | (uint32_t)p[1] << 16 | (uint32_t)p[2] << 8 | p[3]
              : (uint32_t)p[3] << 24 | (uint32_t)p[2] << 16 | (uint32_t)p[1] << 8 | p[0];
}

EXIF_ERROR refuse(const SPAN_SOURCE *s, const char *what) {
    exif_error("Error: File %s: %s. File not changed.\n", s->rec->file_name, what);
    return EXIF_ERR_EDIT_FAILED;
}

// Adds [start, start + size) as a fixed piece when it can keep its place.
bool keep(const SPAN_SOURCE *s, std::vector<PIECE> *pieces, int64_t start, uint64_t size) {
    if (size > (uint64_t)INT64_MAX - (uint64_t)std::max<int64_t>(start, 0)) return false;
    const int64_t end = start + (int64_t)size;
    if (!exif_span_can_stay(s, start, end)) return false;
    pieces->push_back({start, end, true});
    return true;
}

// One entry of a directory as read from the source.
struct NOTE_ENTRY {
    uint16_t tag, type;
    uint32_t count;
    const uint8_t *field;  // the 4-byte value field
};

NOTE_ENTRY note_entry(const uint8_t *e, int be) {
    return {(uint16_t)get_n(e, 2, be), (uint16_t)get_n(e + 2, 2, be), get_n(e + 4, 4, be), e + 8};
}

// The value of a SHORT or LONG field of one value (a preview's start or
// length); false for any other form.
bool pointer_value(const NOTE_ENTRY &e, int be, uint32_t *v) {
    if (e.count != 1) return false;
    if (e.type == TYPE_SHORT || e.type == TYPE_SSHORT)
        *v = get_n(e.field, 2, be);
    else if (e.type == TYPE_LONG || e.type == TYPE_SLONG)
        *v = get_n(e.field, 4, be);
    else
        return false;
    return true;
}

// The data a directory's preview fields point at, where it can stay.
void keep_previews(const SPAN_SOURCE *s, const NOTE_IFD *d, const std::vector<NOTE_ENTRY> &entries,
                   std::vector<PIECE> *pieces) {
    for (const NOTE_POINTER &p : note_pointers) {
        if (p.group != d->group) continue;
        uint32_t start = 0, length = 0;
        bool have_start = false, have_length = false;
        for (const NOTE_ENTRY &e : entries) {
            if (e.tag == p.start_tag) have_start = pointer_value(e, d->big_endian, &start);
            if (e.tag == p.length_tag) have_length = pointer_value(e, d->big_endian, &length);
        }
        // A preview elsewhere in the file (outside the TIFF block) is not the block's to keep.
        if (have_start && have_length && length > 0)
            keep(s, pieces, exif_note_base_offset(s, p.base) + start, length);
    }
}

// The pieces of one directory of the note: its entries and next-IFD offset,
// the values of its entries, and what its preview fields point at. With
// the shift an earlier editor left, also the bytes the offsets name as
// they stand, where other readers look. 0 or 66 after a message.
EXIF_ERROR directory_pieces(const SPAN_SOURCE *s, const NOTE_IFD *d, bool first, std::vector<PIECE> *pieces) {
    const int32_t shift = s->rec->makernote.shift;
    const int64_t table = d->offset;
    const uint64_t entries_size = 2 + ENTRY_SIZE * (uint64_t)d->entries;
    // The next-IFD offset is kept as far as the TIFF block holds it.
    const uint64_t size = std::min<uint64_t>(entries_size + 4, (uint64_t)std::max<int64_t>(s->block_end - table, 0));
    if (size < entries_size || !keep(s, pieces, table, size))
        return refuse(s, "A directory of the maker note cannot be kept where it is");
    if (shift != 0 && !first) keep(s, pieces, table - shift, size);
    std::vector<uint8_t> bytes(ENTRY_SIZE * (size_t)d->entries);
    if (!bytes.empty() && !exif_read_source(s, table + 2, bytes.data(), bytes.size()))
        return refuse(s, "A directory of the maker note cannot be read again");
    std::vector<NOTE_ENTRY> entries;
    for (uint16_t k = 0; k < d->entries; k++) entries.push_back(note_entry(bytes.data() + ENTRY_SIZE * k, d->big_endian));
    for (const NOTE_ENTRY &e : entries) {
        if (e.type < 1 || e.type > TYPE_LAST) continue;  // the reader passed it over
        const uint64_t value_size = (uint64_t)e.count * data_type_size(e.type);
        if (value_size <= 4) continue;
        const int64_t at = d->base + get_n(e.field, 4, d->big_endian);
        if (!keep(s, pieces, at, value_size)) {
            char what[120];
            snprintf(what, sizeof what, "The maker-note field 0x%04x has its value where it cannot be kept", e.tag);
            return refuse(s, what);
        }
        if (shift != 0) keep(s, pieces, at - shift, value_size);
    }
    keep_previews(s, d, entries, pieces);
    return EXIF_OK;
}

}  // namespace

bool exif_read_source(const SPAN_SOURCE *s, int64_t at, uint8_t *b, size_t n) {
    size_t got = 0;
    return at >= 0 && at <= s->size && (int64_t)n <= s->size - at && mf_read_at(s->in, n, at, b, &got) == EXIF_OK;
}

bool exif_span_can_stay(const SPAN_SOURCE *s, int64_t start, int64_t end) {
    return start - s->tiff_offset >= TIFF_HEADER_SIZE && start <= end && end <= s->size && end <= s->block_end &&
           end - s->tiff_offset <= s->limit;
}

int64_t exif_note_base_offset(const SPAN_SOURCE *s, uint16_t base) {
    const MAKERNOTE_BLOCK *mn = &s->rec->makernote;
    switch (base) {
    case MN_BASE_START:
        return mn->offset;
    case MN_BASE_HEADER:
        return (int64_t)mn->offset + camera_def(s->rec->camera_id)->signature_length;
    default:
        return s->tiff_offset + mn->shift;
    }
}

EXIF_ERROR exif_note_pieces(const SPAN_SOURCE *s, std::vector<PIECE> *pieces) {
    const MAKERNOTE_BLOCK *mn = &s->rec->makernote;
    if (!keep(s, pieces, mn->offset, mn->length)) return refuse(s, "The maker note cannot be kept where it is");
    if (!mn->walked) return EXIF_OK;
    if (mn->reach_lost) return refuse(s, "The maker note reaches data that cannot be kept where it is");
    for (uint16_t i = 0; i < mn->ifd_count; i++) {
        EXIF_ERROR rc = directory_pieces(s, &mn->ifds[i], i == 0, pieces);
        if (rc != EXIF_OK) return rc;
    }
    return EXIF_OK;
}

EXIF_ERROR exif_note_reach_stays_out(const SPAN_SOURCE *s, int64_t data_end) {
    const MAKERNOTE_BLOCK *mn = &s->rec->makernote;
    // A JPEG's segment holds two bytes more than the TIFF data.
    if (mn->unreached == 0 || mn->unreached - s->tiff_offset >= data_end + 2) return EXIF_OK;
    return refuse(s, "The maker note points past the EXIF data, where the rewritten data would reach");
}

bool exif_join_spans(const SPAN_SOURCE *s, std::vector<PIECE> pieces, std::vector<SPAN> *spans,
                     std::vector<int> *fixed) {
    std::sort(pieces.begin(), pieces.end(), [](const PIECE &a, const PIECE &b) { return a.start < b.start; });
    spans->clear();
    for (PIECE p : pieces) {
        // Bytes past the source's end are not there to share: a value that
        // reaches them fails when it is copied on its own.
        if (!p.fixed) p.end = std::min(p.end, s->size);
        if (p.end <= p.start) continue;
        if (!spans->empty() && p.start < spans->back().end) {
            SPAN &last = spans->back();
            last.end = std::max(last.end, p.end);
            last.fixed = last.fixed || p.fixed;
        } else {
            spans->push_back({p.start, p.end, p.fixed, -1});
        }
    }
    fixed->clear();
    for (size_t i = 0; i < spans->size(); i++) {
        SPAN &sp = (*spans)[i];
        if (!sp.fixed) continue;
        // A span joined from pieces that stay and others must still fit.
        if (!exif_span_can_stay(s, sp.start, sp.end)) return false;
        sp.out = sp.start - s->tiff_offset;
        fixed->push_back((int)i);
    }
    return true;
}

}  // namespace pixlore
