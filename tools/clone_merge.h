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

}  // namespace pixlore

#endif
