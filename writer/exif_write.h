// The writer: the TIFF/EXIF structure regenerated from the field records (as
// a JPEG APP1 "Exif" segment or as a TIFF/ORF file's own header and IFDs),
// the JPEG segment rewrite, and the safe replacement of an edited file.
#ifndef PIXLORE_EXIF_WRITE_H
#define PIXLORE_EXIF_WRITE_H

#include <cstdint>

#include "blocks/xmp.h"
#include "core/exif_memfile.h"
#include "core/exif_record.h"
#include "core/pixlore.h"

namespace pixlore {

struct CREATED_LIST;

// Writes the whole TIFF/EXIF structure from the record's field records. For a
// JPEG file out_offset is where the APP1 marker goes and src_tiff_offset the
// source's TIFF header; for TIFF and ORF both are 0. On success the output is
// positioned after the structure. 0 or a result code (47: APP1 too long).
EXIF_ERROR generate_exif(MFILE *src, MFILE *out, int64_t out_offset, int64_t src_tiff_offset, FILE_RECORD *rec);

// Replaces the file at path by its edited form, keeping a backup ("-be")
// unless the edit options say otherwise. 0 or a result code; on any failure
// the original is unchanged or safe under its backup name, which is told.
EXIF_ERROR write_edited_file(const char *path, FILE_RECORD *rec, int iptc_count, XMP_RECORD *xmp,
                             CREATED_LIST *created);

// Writes the new JPEG after the SOI marker already written to out.
EXIF_ERROR rewrite_jpeg_segments(MFILE *file, MFILE *out, FILE_RECORD *rec, int iptc_count, XMP_RECORD *xmp);

// Copies the file and overwrites the packet where it stood.
EXIF_ERROR update_xmp_in_place(MFILE *file, MFILE *out, int64_t packet_offset, const uint8_t *packet,
                               int packet_size);

}  // namespace pixlore

#endif
