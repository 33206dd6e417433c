// Canon CRW raw files: the "Meta data" block of the file's heap, read into
// field records at the fixed offsets the Canon raw catalogue rows (group 30)
// name, and the position of the embedded JPEG preview.
#ifndef PIXLORE_EXIF_CRW_H
#define PIXLORE_EXIF_CRW_H

#include <cstdint>

#include "core/exif_memfile.h"
#include "core/pixlore.h"

namespace pixlore {

struct BUF_CURSOR;
struct FILE_RECORD;

// Tail of a CRW file: distances from the end of the file of its 32-bit values
// (all relative to the header length at file offset 2).
const int64_t CRW_HEADER_LENGTH_AT = 2;
const int64_t CRW_THUMB_LENGTH_FROM_END = 22;
const int64_t CRW_THUMB_START_FROM_END = 18;
const int64_t CRW_META_START_FROM_END = 8;
const int64_t CRW_META_END_FROM_END = 4;

const int16_t CRW_SHUTTER_BULB = -208;  // 0xFF30

// Reads the metadata block and pushes one field record per group-30 catalogue
// row whose value (type size x count bytes at the row's offset) lies wholly
// inside the block: group 30, level 1, sequence 0, the offset inside the block
// as value offset. Then records the preview's position as the thumbnail.
// Returns 0, 9 when the record became full, or the failure of crw_read_heap.
EXIF_ERROR crw_read_fields(const char *directory, const char *file_name, MFILE *file,
                           uint8_t big_endian, FILE_RECORD *record);

// Reads the block from h + start up to h + end into a tracked "CR" buffer
// and sets the cursor over it (window file offset = the block's file offset,
// the given byte order); the caller frees c->start with tag "CR". Returns 0;
// 10 after a seek message; 8 when a tail value cannot be read; 11 when start
// and end do not make a block inside the file or the block cannot be read
// whole; 39 when the buffer cannot be allocated.
EXIF_ERROR crw_read_heap(const char *directory, const char *file_name, MFILE *file,
                         uint8_t big_endian, BUF_CURSOR *c, uint32_t *block_size);

// The embedded preview: offset h + start and length from the file's tail.
// Returns 0, or the failure of a seek (with its message) or read; the outputs
// are written only on success and when the preview lies inside the file.
EXIF_ERROR crw_find_blocks(const char *directory, const char *file_name, MFILE *file,
                           uint8_t big_endian, uint32_t *thumb_offset, uint32_t *thumb_length);

// Formats the value at the cursor for a group-30 catalogue row into out
// (2000 bytes): raw form, value-list name, or the form its offset calls for.
void crw_format_value(BUF_CURSOR *c, int32_t row, uint16_t type, uint32_t count,
                      const FILE_RECORD *record, char *out);

// Shutter speed of an APEX value in 1/32 steps: "Bulb", "%.1f" seconds or
// "1/%d". out holds at least 32 bytes.
void crw_format_shutter(int16_t v, char *out);

}  // namespace pixlore

#endif
