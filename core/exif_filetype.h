// File-type recognition: the FILE_TYPE of an image file by its content
// signature and its extension, the per-type attributes, and opening an image
// file with its type recognised.
#ifndef PIXLORE_EXIF_FILETYPE_H
#define PIXLORE_EXIF_FILETYPE_H

#include <cstdint>

#include "core/exif_memfile.h"
#include "core/pixlore.h"

namespace pixlore {

struct BUF_CURSOR;

typedef uint16_t FILE_TYPE;

enum : uint16_t {
    FT_RAF = 0,       // Fujifilm .RAF
    FT_MRW = 1,       // Minolta .MRW
    FT_JPEG = 2,
    FT_TIFF = 3,
    FT_WAVE = 4,      // Wave audio (no signature row)
    FT_CRW = 5,       // Canon .CRW
    FT_EPSF = 6,      // EPSF-3.0 text
    FT_EPS_DOS = 7,   // DOS EPS binary header
    FT_ORF = 8,       // Olympus .ORF
    FT_ARW = 9,       // Sony .ARW
    FT_UNKNOWN = 10,  // not recognised
};

const int FILE_TYPE_COUNT = 11;
const int FILE_MAGIC_ROWS = 15;        // 13 signature rows, 1 extension row, the end row
const int FILE_EXT_SIZE = 21;          // extension text: 20 characters and a NUL
const int FILE_PEEK_MAX = 100;         // longest signature mf_peek_equals compares
const int FILE_HEAD_SIZE = 50;         // bytes open_image_file recognises from

// A row of the file-type table. Signature rows come first (empty extension),
// then extension rows (signature length 0), then the end row (name null).
struct FILE_MAGIC {
    const char *name;       // row name, shown in trace output
    const char *signature;  // bytes at the start of the file
    int length;             // signature length, 0 for an extension row
    const char *extension;  // lower-case extension, "" for a signature row
    int type;               // FILE_TYPE
    int big_endian;         // byte order of what follows the signature
};

// Edit kinds of FILE_TYPE_INFO.
const int EDIT_NONE = 0;      // cannot be edited
const int EDIT_XMP_ONLY = 1;  // only XMP edits
const int EDIT_FULL = 2;      // fully editable

// Attributes of a FILE_TYPE, indexed by it.
struct FILE_TYPE_INFO {
    const char *name;       // display name
    int jpeg_offset_pos;    // RAF: file position of the embedded JPEG's offset
    int edit_kind;          // EDIT_NONE, EDIT_XMP_ONLY, EDIT_FULL
    uint8_t segment_based;  // IPTC and XMP are JPEG-style segments, not TIFF fields
    uint8_t direct_merge;   // pixclone merges segments straight into it
    uint8_t eps;            // an EPS type
};

extern const FILE_MAGIC file_magic[FILE_MAGIC_ROWS];
extern const FILE_TYPE_INFO file_type_info[FILE_TYPE_COUNT];

// Attributes of a type; any value above 10 gives the "Unknown" row.
const FILE_TYPE_INFO *file_type_attrs(uint32_t type);

// Type of a file whose cursor stands at its first byte: the first signature
// row whose bytes are all at the cursor (the cursor then takes the row's byte
// order and skips the signature); then, when that gave nothing or TIFF, a
// row whose extension equals the name's lower-cased extension (the cursor
// takes its byte order only when no signature matched). FT_UNKNOWN when
// neither decides; never fails.
FILE_TYPE exif_file_type(const char *file_name, BUF_CURSOR *c);

// Writes the lower-cased text after the name's last '.' (the first 20
// characters of it; empty without a '.') into out, FILE_EXT_SIZE bytes.
void file_type_from_extension(const char *file_name, char *out);

// 1 when the next n bytes of the file equal signature, else 0; the file
// position is the same afterwards. n above 100 is an internal error that ends
// the process with status 1.
uint8_t mf_peek_equals(MFILE *f, const void *signature, int n);

// Recognises the type of the open file f (named file_name) from its first
// 50 bytes and leaves it at offset 0. Returns 0; 49 when it is shorter than
// 50 bytes or not recognised; 10 when the final seek fails. *type is
// FT_UNKNOWN unless recognised.
EXIF_ERROR recognise_open_file(const char *file_name, MFILE *f, FILE_TYPE *type);

// Opens the file with mode, recognises its type from its first 50 bytes and
// leaves it open at offset 0 in *file. Returns 0; 1 when it cannot be opened
// (with a message); 49 when it is shorter than 50 bytes or not recognised;
// 10 when the final seek fails. On any failure the file is closed and *file
// is null; *type is FT_UNKNOWN unless recognised.
EXIF_ERROR open_image_file(const char *file_name, const char *mode, FILE_TYPE *type, MFILE **file);

// The same for reading, where the file held (exif_hold_file) under that
// name is read through its descriptor (the bytes the reader read of it kept
// in memory), and any other file is opened by its name. 39 when the
// descriptor's handle cannot be made.
EXIF_ERROR open_image_file_held(const char *file_name, FILE_TYPE *type, MFILE **file);

}  // namespace pixlore

#endif
