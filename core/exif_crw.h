// Canon CRW raw files: the CIFF heap tree, walked to the records that hold
// the Canon raw catalogue rows (group 30), read into field records, and the
// position of the embedded JPEG preview.
#ifndef PIXLORE_EXIF_CRW_H
#define PIXLORE_EXIF_CRW_H

#include <cstdint>

#include "core/exif_memfile.h"
#include "core/pixlore.h"

namespace pixlore {

struct BUF_CURSOR;
struct FILE_RECORD;

// A CRW file is a CIFF heap from the header length h (32-bit at file offset
// 2) to the end of the file. The last 4 bytes of a heap give the offset,
// inside the heap, of its directory: a 16-bit entry count and 10-byte entries
// (16-bit tag, 32-bit size, 32-bit offset inside the heap).
const int64_t CRW_HEADER_LENGTH_AT = 2;
const uint32_t CRW_ENTRY_SIZE = 10;
const uint16_t CRW_TAG_LOCATION = 0xC000;  // where the data is:
const uint16_t CRW_IN_HEAP = 0x0000;       //   in the heap, at the offset
const uint16_t CRW_IN_ENTRY = 0x4000;      //   in the entry's 8 size/offset bytes
const uint16_t CRW_TAG_KIND = 0x3800;      // kind of data; two kinds are sub-heaps
const uint16_t CRW_KIND_HEAP = 0x2800;
const uint16_t CRW_KIND_HEAP2 = 0x3000;
const uint16_t CRW_TAG_ID = 0x3FFF;        // the record's identity, wherever it is kept
const uint16_t CRW_THUMBNAIL = 0x2007;     // JPEG preview
const uint16_t CRW_JPEG_FROM_RAW = 0x2008; // JPEG preview of some cameras
const uint16_t CRW_PROPERTIES = 0x300A;    // image-properties heap: the metadata
const int CRW_MAX_DEPTH = 8;               // heaps nested inside the properties heap
const uint32_t CRW_MAX_ENTRIES = 4096;     // entries one walk looks at

const int16_t CRW_SHUTTER_BULB = -208;  // 0xFF30

// Reads the image-properties heap, walks it, and pushes one field record per
// group-30 catalogue row whose record is present and long enough for the
// row's value: group 30, level 1, sequence 0, the value's offset inside the
// heap as value offset. Then records the preview's position as the
// thumbnail. A damaged sub-heap (outside its parent, a count that does not
// fit, nesting past CRW_MAX_DEPTH, more than CRW_MAX_ENTRIES entries) gets
// one warning and its records are absent; so does a properties heap that the
// root directory places outside the root heap, and then only the preview is
// read. Returns 0, 9 when the record became full, or the failure of
// crw_read_heap.
EXIF_ERROR crw_read_fields(const char *directory, const char *file_name, MFILE *file,
                           uint8_t big_endian, FILE_RECORD *record);

// Finds the image-properties heap 0x300A in the root directory and reads it
// into a tracked "CR" buffer, with the cursor over it (window file offset =
// the heap's file offset, the given byte order); the caller frees c->start
// with tag "CR". Returns 0; 10 after a seek message; 8 when the header length
// or directory offset cannot be read; 11 after a message when the root
// directory or the heap does not lie inside the file or the file has no
// properties heap; 39 when the buffer cannot be allocated.
EXIF_ERROR crw_read_heap(const char *directory, const char *file_name, MFILE *file,
                         uint8_t big_endian, BUF_CURSOR *c, uint32_t *block_size);

// The embedded preview: the root directory's JPEG record 0x2007, else 0x2008
// (a record that does not start with a JPEG start-of-image marker is no
// preview). Returns 0, or the failure of reading the root directory (as
// crw_read_heap); the outputs are written only when a preview lies inside
// the file.
EXIF_ERROR crw_find_blocks(const char *directory, const char *file_name, MFILE *file,
                           uint8_t big_endian, uint32_t *thumb_offset, uint32_t *thumb_length);

// Formats the value at the cursor for a group-30 catalogue row into out
// (2000 bytes): raw form, value-list name, or the form its offset calls for.
// A setting its list does not name shows its signed number, an aperture its
// f-number; focal lengths count focal_units per mm (the camera settings'
// focal units; 0 counts as 1).
void crw_format_value(BUF_CURSOR *c, int32_t row, uint16_t type, uint32_t count,
                      const FILE_RECORD *record, uint16_t focal_units, char *out);

// Shutter speed of an APEX value in 1/32 steps: "Bulb", "%.1f" seconds or
// "1/%d". out holds at least 32 bytes.
void crw_format_shutter(int16_t v, char *out);

}  // namespace pixlore

#endif
