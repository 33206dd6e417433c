// IPTC editing: a user's text for an IPTC nickname turned into the dataset's
// stored bytes (also as a check only, while edit lists are read), and the new
// APP13 segment built from the file's dataset list: "Photoshop 3.0", one
// "8BIM" resource per run of IIM datasets and one for every other resource.
#ifndef PIXLORE_IPTC_EDIT_H
#define PIXLORE_IPTC_EDIT_H

#include <cstdint>

#include "blocks/iptc.h"
#include "core/pixlore.h"

namespace pixlore {

struct BUF_CURSOR;
struct MFILE;

// Bytes of the block area: the resources of every APP13 segment a file's
// block is read from, and the datasets an edit adds.
const int IPTC_BLOCK_CAPACITY = 0x200000;
const int IPTC_DIGEST_LENGTH = 16;  // MD5 of the IIM datasets (resource 0x0425)

// pixamend's new APP13 segment: marker, length, "Photoshop 3.0" and the
// resources, as one segment of a JPEG holds them. A block of more resource
// bytes than one segment holds is written as several (iptc_write_segments);
// its length field is then 0.
struct IPTC_BLOCK {
    uint8_t *buffer;           // the segment being built
    int32_t capacity;          // IPTC_BLOCK_CAPACITY
    int32_t total_length;      // bytes of the whole segment, marker included
    uint8_t *resources;        // first byte after "Photoshop 3.0" and its NUL
    int32_t resources_length;  // bytes of all "8BIM" resources
    uint8_t *iim;              // first byte of the IIM datasets in the 0x0404 resource
    int32_t iim_length;        // bytes of the IIM datasets
    int32_t resource_count;    // resources written
    int32_t resource_ends[IPTC_MAX_DATASETS];  // end of each, counted from resources
};

// The library's one block, over a static area of IPTC_BLOCK_CAPACITY bytes.
extern IPTC_BLOCK iptc_block;

// Encodes text for dataset-table row `row`. With `validate` set nothing is
// stored and the outputs are not written; otherwise *value/*length give the
// bytes in the IPTC string pool (a text is NUL-ended there). 0, 54 (cut, never
// inside a UTF-8 character, still stored) or an EXIF_ERROR: 21 not editable,
// 25 not in the value list, 16 no encoder, 72 empty substitution, 23 more
// numbers than the row holds, 44 pool full, 48 no such row, date and number
// codes.
EXIF_ERROR iptc_encode_field(int row, const char *text, const uint8_t **value, uint16_t *length, bool validate);

// Encodes text as the dataset stores it, the form pixshow lists (pixamend
// /l): a text, date or time is taken as it is, in the IPTC code page,
// without templates and without the row's length limit (a date or time
// keeps the form and zone it has, or none; a text whose list names stored
// texts is the stored text); numbers and numeric value lists are encoded
// as iptc_encode_field encodes them. *value/*length as there. 0,
// 17 for more than IPTC_STORED_MAX bytes, or iptc_encode_field's codes.
const int IPTC_STORED_MAX = 0x7FFF;  // bytes a dataset's 15-bit length holds
EXIF_ERROR iptc_encode_stored(int row, const char *text, const uint8_t **value, uint16_t *length);

void iptc_block_init(IPTC_BLOCK *block, uint8_t *buffer, int32_t capacity);

// Builds the segment into the static area from iptc_list (sorted, removed
// entries dropped; an entry still marked removed is skipped), copying stored
// values from the source file at path. Every IPTC digest resource (0x0425)
// gets the MD5 of the new IIM datasets; with no IIM dataset left it keeps
// its bytes. For a file whose blocks are TIFF fields the datasets are
// padded with zeros to whole LONGs, as the IPTC-NAA field holds them, so
// that the digest covers the field's bytes. 0; the open's code after "Error: Can't open image file %s:
// %s\n"; 26 after a short read of a stored value; 17 when the block would
// pass the area (after a message). After a failure the block holds nothing
// (total length 0).
EXIF_ERROR iptc_build_block(IPTC_BLOCK *block, const char *path);

const size_t IPTC_DIGEST_SIZE = 16;  // bytes of the Photoshop IPTC digest (0x0425): an MD5

// The IPTC digest of n bytes of datasets into digest.
void iptc_digest(const uint8_t *iim, size_t n, uint8_t digest[IPTC_DIGEST_SIZE]);

// Writes a built block into a JPEG as APP13 segments: one when its resources
// fit one segment (the block's bytes as they are), else as many as they
// need, each with the "Photoshop 3.0" header, holding whole resources where
// they fit and cutting only a resource longer than a segment holds (the
// resources go on from one segment to the next, as readers join them).
// 0 or the write's code.
EXIF_ERROR iptc_write_segments(const IPTC_BLOCK *block, MFILE *out);

// Writes the run of IIM datasets from *index at the cursor, stored values
// read from the cursor's file; leaves *index on the last one written. 0; 26
// after a short read; 17 when the cursor's window is full (after a message).
EXIF_ERROR iptc_write_datasets(BUF_CURSOR *cursor, const char *file_name, int *index);

}  // namespace pixlore

#endif
