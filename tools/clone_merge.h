// pixclone's direct copy: the source's EXIF APP1 segment, its FlashPix APP2
// run and its Photoshop APP13 segments merged into a copy of a destination JPEG, in
// place of the destination's own.
#ifndef PIXLORE_CLONE_MERGE_H
#define PIXLORE_CLONE_MERGE_H

#include <cstdint>

#include "core/exif_blocks.h"
#include "core/exif_memfile.h"
#include "core/pixlore.h"

namespace pixlore {

// Copies the destination JPEG segment by segment into out (whose SOI marker
// the caller wrote), inserting the source's blocks (found by
// locate_meta_blocks; of APP13 every Photoshop segment, in file order) where
// such segments belong and dropping the destination's own; everything from
// the start of scan on is copied unchanged. Returns 0; 2 when the destination holds bytes that are no
// marker, or a segment length below 2; 8 when it ends before its start of
// scan (the image data is missing); 10, 11, 12 for a seek, read or write
// failure; 47 for a Minolta EXIF block too long for a segment. The output is
// incomplete after a failure: the caller removes it.
EXIF_ERROR merge_metadata_segments(MFILE *source, uint16_t source_type, MFILE *destination,
                                   uint16_t destination_type, const META_BLOCKS *blocks, MFILE *out);

// Whether the reader reads the source's EXIF block (as located) whole, the
// way pixamend reads a file before it edits one: 0 when it does, or when
// the source has none; else the reader's result (or 8 when it left entries
// out), after "Error: Source file %s: EXIF data could not be read whole
// (%s); nothing copied\n". A block that is not read whole is never copied:
// the destination would take data no reader makes sense of. Reads through
// the library's file record; XMP packets in the block are not parsed.
EXIF_ERROR clone_check_source_exif(MFILE *source, uint16_t source_type, const META_BLOCKS *blocks,
                                   const char *name);

}  // namespace pixlore

#endif
