// IPTC-IIM datasets and Photoshop image resources: the dataset table with its
// value lists and record names, the per-file dataset list and its string
// pool, the readers of APP13 segments, Photoshop resource blocks and IIM
// datasets, and the lookups by key and by nickname.
#ifndef PIXLORE_IPTC_H
#define PIXLORE_IPTC_H

#include <cstddef>
#include <cstdint>

namespace pixlore {

struct BUF_CURSOR;
struct MFILE;
struct VALUE_ITEM;
struct BYTES_ITEM;

// ---------------------------------------------------------------------------
// Photoshop image-resource ids

const uint16_t IPTC_RES_NONE = 0x0000;       // row 0 (unknown datasets and resources)
const uint16_t IPTC_RES_IIM = 0x0404;        // IPTC-NAA: a run of IIM datasets
const uint16_t IPTC_RES_COPYRIGHT = 0x040A;  // copyright flag
const uint16_t IPTC_RES_URL = 0x040B;        // image URL
const uint16_t IPTC_RES_EXIF = 0x0422;       // embedded EXIF (a TIFF structure)
const uint16_t IPTC_RES_DIGEST = 0x0425;     // MD5 of the IIM resource's data
const uint16_t IPTC_RES_END = 0xFFFF;        // end row of the table
const uint16_t IPTC_RES_REMOVED = 0xFFFF;    // list entry removed by an edit

// Value types of the table (DATA_TYPE codes).
const uint16_t IPTC_T_BYTES = 1;   // one value per byte
const uint16_t IPTC_T_TEXT = 2;    // text, stored without terminator
const uint16_t IPTC_T_U16 = 3;     // big-endian u16 (one byte when the length is 1)
const uint16_t IPTC_T_U32 = 4;     // big-endian u32
const uint16_t IPTC_T_DATE = 14;   // 8 digits YYYYMMDD
const uint16_t IPTC_T_TIME = 15;   // 11 characters HHMMSS+HHMM

const uint16_t IPTC_LONG_TEXT = 1999;   // max length standing for long texts
const uint16_t IPTC_REPEATABLE = 999;   // max repeats of a repeatable dataset

// Selection slot values (see IPTC_DATASET_DEF::slot).
const int32_t IPTC_SLOT_NEVER = -2;  // never selected by a group name
const int32_t IPTC_SLOT_FREE = -1;   // not selected

const int IPTC_UNKNOWN_ROW = 0;     // row of unknown datasets and resources
const int IPTC_END_ROW = 107;       // rows 0..106, then the end row
const int IPTC_TABLE_SIZE = 108;    // rows including the end row
const int IPTC_MAX_DATASETS = 200;  // datasets a file's list holds
const int IPTC_POOL_SIZE = 20000;   // bytes of the string pool
const int IPTC_NAME_SIZE = 256;     // bytes of a resource name buffer (length byte + NUL)
const int IPTC_PATH_SIZE = 4096;    // bytes of the file name and directory buffers
const int IPTC_DECODE_SIZE = 2001;  // bytes iptc_decode_value may write into its buffer
const int IPTC_NICKNAME_MAX = 50;   // characters a nickname comparison looks at
const int IPTC_MAX_SEGMENTS = 16;   // Photoshop APP13 segments of a JPEG read as one block
const int IPTC_SEGMENT_HEADER = 14; // "Photoshop 3.0" and its NUL before each segment's resources
const int IPTC_SEGMENT_RESOURCES = 65533 - IPTC_SEGMENT_HEADER;  // resource bytes one segment holds

// One row of the IPTC dataset table.
struct IPTC_DATASET_DEF {
    uint16_t resource_id;            // IPTC_RES_IIM, another resource id, or IPTC_RES_END
    uint16_t record;                 // IIM record (0 for the other resources)
    int32_t dataset;                 // IIM dataset (255 for the other resources); lookups use its low byte
    const char *nickname;            // field nickname, compared with regard to case
    const char *name;                // long name
    uint16_t type;                   // IPTC_T_...
    uint16_t max_length;             // text: bytes (IPTC_LONG_TEXT); numbers and bytes: values
    uint16_t max_repeats;            // 1, or IPTC_REPEATABLE
    uint16_t count;                  // run time: datasets of this row in the current file
    uint16_t first;                  // run time: list index of the row's first dataset
    uint8_t editable;                // 0 refuses edits
    uint8_t standard;                // 1: marked "S" by pixfields
    int32_t slot;                    // selection slot, written by the field selection
    const VALUE_ITEM *value_list;    // numeric value list (rows with max length 1), else null
    const BYTES_ITEM *bytes_list;    // byte-sequence value list (other rows), else null
    const char *note;                // help text shown by pixfields, or null
};

// The table: rows 0..IPTC_END_ROW, the end row has resource id IPTC_RES_END.
// Its count, first and slot columns change at run time; everything else is
// fixed.
extern IPTC_DATASET_DEF iptc_dataset_table[IPTC_TABLE_SIZE];

// One dataset or kept resource of the current file.
struct IPTC_DATASET {
    uint16_t row;                          // table row
    uint16_t resource_id;                  // IPTC_RES_IIM for IIM datasets; IPTC_RES_REMOVED after an edit removed it
    uint16_t record;                       // IIM record (0 for resources)
    uint16_t dataset;                      // IIM dataset (0 for resources)
    uint16_t sequence;                     // list count when added: file order among equal keys
    uint16_t reserved;                     // 0
    char resource_name[IPTC_NAME_SIZE];    // name of the Photoshop resource that held it, NUL-ended
    uint16_t name_length;                  // bytes of the resource name
    const char *value;                     // decoded value text in the string pool, NUL-ended
    uint16_t value_length;                 // bytes of the value text
    const uint8_t *edited_value;           // new encoded value set by an edit, or null
    uint16_t edited_length;                // bytes of the edited value
    uint32_t stored_offset;                // file offset of the stored value (see iptc_read_stored)
    uint32_t stored_length;                // bytes of the stored value
};

// The IPTC state of the file being processed.
struct IPTC_LIST {
    uint16_t count;                        // datasets in use, at most IPTC_MAX_DATASETS
    char file_name[IPTC_PATH_SIZE];        // set by iptc_new_file
    char directory[IPTC_PATH_SIZE];        // set by iptc_new_file
    uint16_t url_row;                      // table row of resource 0x040B
    uint16_t copyright_row;                // table row of resource 0x040A
    uint16_t exif_row;                     // table row of resource 0x0422
    uint16_t version_rows[3];              // table rows of datasets 1:0, 2:0, 3:0
    IPTC_DATASET datasets[IPTC_MAX_DATASETS];  // in the order they were added
};

// The library's one list; the read driver hands out its address.
extern IPTC_LIST iptc_list;

// ---------------------------------------------------------------------------
// Start-up and per-file reset

// Once per program, after the settings: clears every row count and remembers
// the rows of 1:0, 2:0, 3:0 and of resources 0x040A, 0x040B, 0x0422.
void iptc_startup();

// Starts a new file: row counts and list count 0, the two names copied (cut
// to IPTC_PATH_SIZE - 1 bytes; null counts as empty), pool emptied, no
// APP13 segment read, no read fault.
void iptc_new_file(const char *directory, const char *file_name);

// Walks a TIFF structure held in an embedded-EXIF resource. The cursor's
// TIFF base and position stand at the resource data; tiff_offset is 0 and
// parent 0xDDDDDDDD (embedded TIFF). The reader module installs its IFD walk
// here; without one, embedded EXIF resources are listed but not walked.
// Returns an EXIF_ERROR, which the resource walk does not pass on.
typedef int (*IPTC_TIFF_WALK)(BUF_CURSOR *cursor, uint32_t tiff_offset, uint32_t parent);
void iptc_set_tiff_walk(IPTC_TIFF_WALK walk);
const uint32_t IPTC_PARENT_EMBEDDED_TIFF = 0xDDDDDDDDu;

// ---------------------------------------------------------------------------
// Reading

// Reads data_length bytes of APP13 segment data (after its length field) at
// the file's current position. A segment that does not begin "Photoshop 3.0"
// is left alone (42, nothing changes). The resources of every Photoshop
// segment of a file form one block, in file order: the first segment
// replaces whatever IPTC the list held (IIM datasets of a TIFF field), each
// further one continues the block, so a resource cut at a segment's end goes
// on in the next. Returns 0 when the block read so far ends with a whole
// resource, or the fault met: 42 for fewer bytes than stated, no room for
// the segment or a malformed block, 43 or 44 as iptc_parse_iim. A fault is
// also remembered for iptc_read_result. The names are not used.
int iptc_read_app13(const char *directory, const char *file_name, MFILE *file,
                    int32_t data_length);

// Whether everything the file holds of IPTC is in the list: 0, or the first
// fault of the reading (42 malformed or a resource cut off at the end of the
// last APP13 segment, 43 list full or more APP13 segments than are read, 44
// pool full). A list that is not whole must not be written back: bytes the
// reader did not take would be lost.
int iptc_read_result();

// Reads the stored value of a list entry from the file it was read from:
// length bytes at stored_offset, continued in the next Photoshop APP13
// segment when the value was cut at a segment's end. Returns 0 and the bytes
// in destination; else what mf_read_at gives, with *got the bytes read.
int iptc_read_stored(MFILE *file, uint32_t stored_offset, uint32_t length, uint8_t *destination, size_t *got);

// Walks the Photoshop image resources from the cursor's position to its end,
// the datasets of the IIM resource (0x0404) included. with_header: APP13
// data, which begins with "Photoshop 3.0"; without it (EPS block) there is no
// header. All numbers are read big-endian. Returns 0,
// or 42 for a missing header, a resource without "8BIM", or a resource
// header or size that runs past the data (resources recorded before stay).
// The cursor itself is not moved.
int iptc_parse_photoshop(BUF_CURSOR *cursor, bool with_header);

// Walks IIM datasets from the cursor's position to its end into the list,
// each tagged with the resource name (name_length bytes; may be empty).
// Numbers are big-endian whatever the cursor's byte order. Returns 0, 43
// (list full; the walk stops) or 44 (pool full; the walk stops). The cursor
// itself is not moved.
int iptc_parse_iim(BUF_CURSOR *cursor, IPTC_LIST *list, const char *resource_name,
                   int name_length);

// Readers of the blocks a TIFF field holds, in the form the value formatter
// takes them (FORMAT_BLOCK_READERS of core/exif_format.h): the IPTC-NAA field
// (tag 33723) is a run of IIM datasets, read into iptc_list with an empty
// resource name; the Photoshop field (tag 34377) holds image resources
// without the APP13 header. Both carry the same datasets in files that have
// both, so the IIM datasets are read from the first of the two met (the
// IPTC-NAA field in tag order): the other copy is written anew from them.
// The cursor's window ends at the value's last byte. Return as
// iptc_parse_iim and iptc_parse_photoshop.
int iptc_read_tiff_iim(BUF_CURSOR *cursor);
int iptc_read_tiff_photoshop(BUF_CURSOR *cursor);

// Decodes one value of the row's type, length bytes at the cursor, and moves
// the cursor past it. Bytes become decimal numbers separated by blanks (at
// most 2000 characters), u16 and u32 "%d" of the big-endian value (u16 of
// one byte when the length is 1), any other type passes the stored bytes
// through: *text then points into the cursor's window and *text_length is
// length. buffer must hold IPTC_DECODE_SIZE bytes. A value that runs past
// the cursor's end gives the empty text and leaves the cursor unmoved.
void iptc_decode_value(BUF_CURSOR *cursor, int row, int length, char *buffer,
                       const char **text, int *text_length);

// Copies n bytes from the cursor to destination and advances the cursor.
// Returns 0, or 42 when fewer than n bytes remain ("Error: Attempt to read
// past end of buffer in get_bytes()\n"; nothing copied, cursor unmoved).
int get_bytes(BUF_CURSOR *cursor, void *destination, int n);

// Appends one dataset, however often its row repeats (a row's max repeats
// limits only the values an edit adds). Returns 43 when the list is full;
// 44 when the pool cannot hold the converted value (nothing counted); else
// 0. The value (value_length bytes, IPTC code page) is stored converted to
// the command code page.
int iptc_add_dataset(IPTC_LIST *list, int row, uint16_t resource_id, uint16_t record,
                     uint16_t dataset, const char *value, int value_length,
                     const char *resource_name, int name_length, uint32_t stored_offset,
                     uint32_t stored_length);

// Moves the cursor forward to an even distance from its window start; with
// write_zero a 0 byte is first written at the old position (block builder).
void iptc_align_even(BUF_CURSOR *cursor, bool write_zero);

// ---------------------------------------------------------------------------
// Lookups

// First row with this resource id, record and dataset low byte; 0 when none.
int iptc_find_dataset_def(uint16_t resource_id, uint16_t record, int32_t dataset);

// First row from start (below the end row) whose nickname matches, with
// regard to case: a pattern ending in '*' matches every nickname beginning
// with what precedes it, any other is compared over at most 50 characters.
// Returns the row or -1. Null counts as "", a negative start as 0.
int iptc_find_nickname_from(const char *nickname, int start);
int iptc_find_nickname(const char *nickname);

// List index of the row's first dataset; 0 when none (also a valid index:
// consult the row's count first).
int iptc_first_dataset(int row);

// Display text of a row in the current file, never null: empty for no
// dataset, the value for one, all values of the run joined by the separator
// and a blank for more (the joined text lives in the pool).
const char *iptc_field_value_text(int row);

// Name of an IIM record number ("Unknown" from 10 on).
const char *iptc_record_name(int record);

// ---------------------------------------------------------------------------
// String pool: texts stored back to back, each followed by a NUL; emptied by
// iptc_new_file. A text of n bytes fits when used + n + 1 <= IPTC_POOL_SIZE.

void iptc_pool_reset();

// Stores a copy of n bytes and a NUL; returns it, or null when it does not fit.
char *iptc_pool_add(const void *bytes, int n);

// Where the next text will be stored (for writing in place, then reserving).
char *iptc_pool_next();

// Takes the n bytes at iptc_pool_next() and a NUL behind them as one stored
// text; returns n, or 0 when they do not fit (the pool then counts as full).
int iptc_pool_reserve(int n);

// Joins n bytes to the last stored non-empty text: steps back over the NULs
// that end the pool's contents, then stores the bytes and a NUL. Returns
// false when they do not fit (the pool is then unchanged).
bool iptc_pool_append(const void *bytes, int n);

// Free bytes.
int iptc_pool_remaining();

}  // namespace pixlore

#endif
