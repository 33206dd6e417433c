// Metadata blocks moved whole between files: where a file's EXIF, FlashPix,
// IPTC and XMP blocks lie, the EXIF block written as a JPEG APP1 segment,
// the later pieces of a FlashPix audio stream, and the metadata file of
// pixshow's /e (a JPEG skeleton holding only the source's metadata).
#ifndef PIXLORE_EXIF_BLOCKS_H
#define PIXLORE_EXIF_BLOCKS_H

#include <cstdint>
#include <vector>

#include "core/exif_container.h"  // the JPEG markers
#include "core/exif_memfile.h"
#include "core/pixlore.h"

namespace pixlore {

struct CREATED_LIST;

// Where a file's blocks lie; an offset of 0 means the block is absent.
struct META_BLOCKS {
  uint32_t exif_offset;     // JPEG: length field of the first non-XMP APP1; MRW: TIFF block data
  uint32_t exif_length;     // JPEG: that segment's length value; MRW: the block's length
  uint32_t fpxr_offset;     // length field of the first FlashPix APP2 segment
  uint32_t fpxr_length;     // first length, + (length + 2) of each directly following FlashPix segment
  uint32_t iptc_offset;     // length field of the first Photoshop APP13 segment (photoshop_segments: all)
  uint32_t iptc_length;     // its length value
  uint32_t xmp_offset;      // length field of the first XMP APP1 segment
  uint32_t xmp_length;      // its length value
  uint32_t audio_offset;    // RIFF/WAVE data in the first piece of the FlashPix audio stream
  uint32_t audio_length;    // bytes of stream data in that piece
  int32_t audio_stream;     // FlashPix stream index of that piece
  uint32_t audio_end;       // file offset just behind the segment holding that piece
};

const uint32_t JPEG_SEGMENT_MAX = 65535;  // largest segment length value
const uint32_t MRW_EXIF_EXTRA = 8;        // length field and "Exif\0\0" around an MRW block
const int MRW_HEADER_READ = 2048;         // bytes of an MRW file searched for the block

// A JPEG segment as write_mark_and_copy takes it: the file offset of its
// length field and its length value.
struct META_SEGMENT {
  int64_t offset;
  uint16_t length;
};

// True for an APP13 segment that holds Photoshop resources, the IPTC block:
// its data (at data_offset, length its length value) begins with
// "Photoshop 3.0" and a NUL. An APP13 of another kind ("Adobe_CM") is not.
bool is_photoshop_segment(MFILE *f, int64_t data_offset, uint16_t length);

// The Photoshop APP13 segments of a JPEG up to its start of scan, in file
// order: the IPTC block's resources may go on from one to the next, so a
// copy takes them all. None for another file type; segments past bytes that
// are no segment (or past the end of the file) are not looked for.
std::vector<META_SEGMENT> photoshop_segments(MFILE *file, uint16_t file_type);

// Finds the blocks of a JPEG (every segment up to the start of scan, so the
// IPTC block is found in the first Photoshop APP13 segment, wherever it is,
// and a whole FlashPix run is counted; a FlashPix segment that does not
// directly follow the run is not part of it) or of a Minolta
// MRW file (the file is then left at the TIFF block). Returns 0 when any
// block was found (a failure met on the way is then reported as a warning);
// 3 when there is none; 15 for another file type; else the failure met: 8
// for a truncated file, 10 for a segment that cannot be skipped, 2 for a
// segment length below 2 or bytes that are no marker, 11 or 39 for MRW.
EXIF_ERROR locate_meta_blocks(MFILE *file, uint16_t file_type, META_BLOCKS *blocks);

// Writes the source's EXIF block at the destination's position as one
// complete APP1 segment, marker included. MRW: 47 after "Error: Minolta EXIF
// data too long for JPG file.\n" when the block does not fit a segment (the
// marker alone is then written). Any other type but JPEG is an internal
// error (58; no segment is written). Else the codes of the copy.
EXIF_ERROR exif_copy(MFILE *source, uint16_t source_type, const META_BLOCKS *blocks,
                     MFILE *destination);

// Appends to the destination the data of every further piece (offset in the
// stream above 0) of FlashPix stream stream_index in the APP2 segments from
// the marker at start_offset up to the start of scan. Returns 0; 8 when the
// file ends before the start of scan; 10 when a segment cannot be reached;
// 2 for a segment length below 2 or bytes that are no marker; the copy's
// code after "Error: Can't copy audio stream to file: %s\n".
EXIF_ERROR copy_audio_stream(MFILE *source, MFILE *destination, int32_t stream_index,
                             uint32_t start_offset);

// Checks a name rendered from a name template before a file of that name is
// created beside the image: false, with the reason in *why, when the values
// substituted into the template added directories (the name holds more '/'
// than the template text), when its last component is empty, "." or "..",
// or when it names the image file itself (same device and inode); true
// otherwise.
bool output_name_allowed(const char *tmpl, int tmpl_length, const char *name,
                         const char *image_name, const char **why);

// pixshow's /e for one image file (file_name relative to the working
// directory; display_name for messages): writes SOI, the EXIF APP1, XMP
// APP1, FlashPix APP2 run and every Photoshop APP13 segment (in file order)
// the file has, and SOS into a new file named by the settings' metadata-file
// template, in the working directory, and records that name in the
// created-file list. The new file
// is never the image itself, never an existing file or link, and a name
// whose substituted values would add directories is refused. A failed copy
// removes the new file and prints no success message. Returns 0 or the
// first failure.
EXIF_ERROR exif_save(const char *file_name, const char *display_name, CREATED_LIST *created);

}  // namespace pixlore

#endif
