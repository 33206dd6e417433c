// Maker notes: the camera table (maker-note layout by Make and Model), the
// IFD link table (field group of every directory the walk meets), the
// maker-note signature check and the three offset bases of a maker-note walk.
#ifndef PIXLORE_EXIF_MAKERNOTE_H
#define PIXLORE_EXIF_MAKERNOTE_H

#include <cstdint>

namespace pixlore {

struct BUF_CURSOR;
struct FILE_RECORD;

// One row of the camera table; the row's id equals its position.
struct CAMERA_DEF {
    int32_t camera_id;          // position in the table; -1 in the end row
    uint16_t makernote_is_ifd;  // 1: the maker note is walked as an IFD
    uint16_t offset_base;       // MN_BASE_* below
    uint16_t byte_order;        // MN_ORDER_* below
    uint16_t signature_length;  // signature bytes at the maker note's start; 0 none
    const uint8_t* signature;   // the signature bytes, null when none
    const char* make;           // compared with the Make field exactly
    const char* model;          // compared with the Model field exactly; "" any model
};

// Offset bases of a maker note.
constexpr uint16_t MN_BASE_NONE = 0;    // not an IFD
constexpr uint16_t MN_BASE_TIFF = 1;    // offsets count from the file's TIFF header
constexpr uint16_t MN_BASE_START = 2;   // offsets count from the maker note's first byte
constexpr uint16_t MN_BASE_HEADER = 3;  // own TIFF header after the signature

// Byte orders of a maker note.
constexpr uint16_t MN_ORDER_FILE = 0;  // as the file's TIFF header
constexpr uint16_t MN_ORDER_BIG = 1;
constexpr uint16_t MN_ORDER_LITTLE = 2;

// Camera ids the code names.
constexpr int32_t CAMERA_GENERIC = 0;
constexpr int32_t CAMERA_CANON = 1;
constexpr int32_t CAMERA_CANON_LAST = 8;     // Canon rows: 1 to 8
constexpr int32_t CAMERA_PENTAX_BLANK = 10;  // "PENTAX Corporation " (trailing blank)
constexpr int32_t CAMERA_MINOLTA_7HI = 29;   // DiMAGE 7Hi
constexpr int32_t CAMERA_NIKON_FIRST = 33;   // Nikon rows without signature: 33 to 38
constexpr int32_t CAMERA_NIKON_LAST = 38;
constexpr int32_t CAMERA_NOT_DETERMINED = 47;  // never matched; value lists: any camera

constexpr int CAMERA_TABLE_ROWS = 48;  // rows before the end row
extern const CAMERA_DEF camera_table[CAMERA_TABLE_ROWS + 1];

// One row of the IFD link table: (parent tag, index, camera) -> child group.
struct IFD_LINK {
    uint32_t parent;  // tag of the pointer entry, or a chain marker
    int32_t index;    // sequence number of the IFD (low 16 bits compared)
    int32_t camera;   // camera id; 0 = every camera
    int32_t group;    // FIELD_GROUP of the IFD's fields; 63 ends the table
};

constexpr int IFD_LINK_ROWS = 102;  // rows before the end row
extern const IFD_LINK ifd_link_table[IFD_LINK_ROWS + 1];

// Parent markers of top-level chains and the pointer tags the walk knows.
constexpr uint32_t PARENT_TIFF = 0xFFFFFFFFu;      // top chain of ordinary TIFF data
constexpr uint32_t PARENT_IMAGES = 0xEEEEEEEEu;    // top chain of a container walked as images (EPS)
constexpr uint32_t PARENT_EMBEDDED = 0xDDDDDDDDu;  // TIFF block embedded in other data
constexpr uint32_t TAG_MAKERNOTE = 0x927C;
constexpr uint32_t TAG_RICOH_CAMERA_INFO = 0x2001;
constexpr int32_t GROUP_GENERIC_IFD = 63;

// Camera id from the Make (null when no Make field was read) and Model texts:
// the first row whose Make equals the Make and whose Model is empty or equals
// the Model; failing that, the first such row whose Make equals the Make when
// trailing blanks are left out of both; without a Make the first row whose
// Model equals the Model; else 0.
int32_t camera_id_from_make(const char* make, const char* model);

// Field group of the IFD pointed to by `parent`, at chain position `sequence`
// (low 16 bits compared) for camera `camera`; 63 when the table says nothing.
int32_t ifd_link_group(uint32_t parent, uint32_t sequence, int32_t camera);

// Low 16 bits of the parent tag of the first link row whose child group is
// `group`; 0xFFFF when none.
uint16_t ifd_link_parent_tag(int32_t group);

// The camera row of an id; the generic row 0 for an id outside the table.
const CAMERA_DEF* camera_def(int32_t camera_id);

// Checks the signature of the maker note of `length` bytes at TIFF offset
// `tiff_offset` through the cursor copy `c` (moved onto `alt` of `alt_length`
// bytes when needed) and refines *camera_id: by the rules of the Pentax and
// Nikon rows, or, when the note does not carry its row's signature, to
// another row of the same Make whose signature it carries. A Canon note of
// five entries or fewer (counted in the order the walk will take) becomes
// generic. Returns 0, or the seek failure of the cursor (8, 10, 11, 55);
// after a failure *camera_id is unchanged.
int makernote_check(BUF_CURSOR* c, uint32_t tiff_offset, uint32_t length, uint8_t* alt, uint32_t alt_length,
                    int32_t* camera_id);

// Start of a maker-note walk: applies the offset base of the camera row to the
// walk's cursor for a maker note of `length` bytes at TIFF offset `t` and
// gives the TIFF offset of its first IFD. Base 2 moves the TIFF base to the
// maker note; base 3 moves it to the embedded TIFF header and takes that
// header's byte order. For bases 1 and 2 the row's byte order applies, except
// that a note is read in the other order when only that one gives an entry
// count the note can hold (also a note whose signature declares the order
// it does not keep, as "AOC\0MM" over little-endian entries). The order
// taken is stored as the record's maker-note big-endian flag, for every
// walked note. For base 1, *shift is the constant an earlier editor moved the
// note by without fixing its offsets (0 normally): the cursor's TIFF base
// then moves by it, so that every offset inside the note reaches its data,
// and *ifd_offset is where the note's IFD lies in those terms. Returns 0, or
// the cursor's failure when the embedded header cannot be read.
int makernote_walk_start(BUF_CURSOR* c, uint32_t t, uint32_t length, int32_t camera_id, FILE_RECORD* record,
                         uint8_t* alt, uint32_t alt_length, uint32_t* ifd_offset, int32_t* shift);

}  // namespace pixlore

#endif
