// What stays where when the EXIF block is laid out again: the source bytes
// the output carries, joined into spans, and the spans that keep the offset
// they had, which are the maker note and everything it reaches (its
// directories, their values, the sub-directories and previews they point
// at, and where an earlier editor moved the note, the bytes its offsets
// still name). Worked out before the layout, which places the rest around
// the fixed spans.
#ifndef PIXLORE_EXIF_SPANS_H
#define PIXLORE_EXIF_SPANS_H

#include <cstdint>
#include <vector>

#include "core/exif_memfile.h"
#include "core/exif_record.h"
#include "core/pixlore.h"

namespace pixlore {

// A range of source bytes the output carries. Pieces that overlap are one
// span, copied once; a span holding maker-note data stays at the offset it
// had ("fixed"), the others go where the data area is when first needed.
struct SPAN {
    int64_t start, end;  // source file offsets
    bool fixed;
    int64_t out;         // offset from the TIFF header in the output, -1 not placed yet
};

struct PIECE {
    int64_t start, end;  // source file offsets
    bool fixed;
};

// The source as the planning sees it.
struct SPAN_SOURCE {
    const FILE_RECORD *rec;
    MFILE *in;
    int64_t tiff_offset;  // file offset of the source's TIFF header
    int64_t size;         // bytes in the source
    int64_t block_end;    // file offset past its TIFF block (the EXIF segment's data)
    int64_t limit;        // largest offset from the TIFF header the output may reach
};

// True when the n bytes at file offset at could be read from the source into b.
bool exif_read_source(const SPAN_SOURCE *s, int64_t at, uint8_t *b, size_t n);

// True when [start, end) of the source can keep its place in the output:
// past the TIFF header, inside the source's TIFF block and within the
// output's limit.
bool exif_span_can_stay(const SPAN_SOURCE *s, int64_t start, int64_t end);

// File offset that the offsets of a maker-note base (MN_BASE_TIFF, _START,
// _HEADER) count from, for the note the record keeps (the shift an earlier
// editor left included).
int64_t exif_note_base_offset(const SPAN_SOURCE *s, uint16_t base);

// Adds as fixed pieces the walked maker note the record keeps and every
// range of the source it reaches: the entries, next-IFD offsets and values
// of each directory the reader walked in it, the data its preview fields
// point at, and for a note an earlier editor moved without its offsets the
// bytes those offsets name where they stand. 0, or 66 after a message naming
// the file when the note, or what its directories need, cannot keep its place.
EXIF_ERROR exif_note_pieces(const SPAN_SOURCE *s, std::vector<PIECE> *pieces);

// After the layout, whose TIFF data end data_end bytes after the TIFF
// header: 0 when every directory of the note that lay past the end of the
// source's TIFF data still lies past the end of the new ones, else 66 after
// a message (a reader would find other bytes there).
EXIF_ERROR exif_note_reach_stays_out(const SPAN_SOURCE *s, int64_t data_end);

// Joins the pieces into disjoint spans sorted by start, a span being fixed
// when any of its pieces is; bytes past the source's end are left out of
// pieces that are not fixed. Each fixed span gets its output offset (its
// source offset from the TIFF header) and its index in *fixed. false when a
// fixed span, joined with the others, cannot keep its place.
bool exif_join_spans(const SPAN_SOURCE *s, std::vector<PIECE> pieces, std::vector<SPAN> *spans,
                     std::vector<int> *fixed);

}  // namespace pixlore

#endif
