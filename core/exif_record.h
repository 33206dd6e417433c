// The per-file record: everything the suite knows about the image file being
// processed (names, type, size, times, thumbnail and block positions) and the
// decoded fields, one FIELD_RECORD each, with their values already as text.
#ifndef PIXLORE_EXIF_RECORD_H
#define PIXLORE_EXIF_RECORD_H

#include <cstdint>

#include "core/exif_memfile.h"
#include "core/pixlore.h"

namespace pixlore {

const uint32_t EXIF_MAX_FIELDS = 4000;          // field records of one file
const int FIELD_NAME_SIZE = 100;                // name: at most 99 characters
const int FIELD_VALUE_SIZE = 2000;              // value: at most 1999 characters
const int FILE_RECORD_PATH_SIZE = 4096;         // file name, directory, path (the system's path limit)
const int FILE_TIME_SIZE = 26;                  // "YYYY:MM:DD HH:MM:SS" and room
const uint16_t FIELD_INDEX_DELETED = 4000;      // index of a record the writer deleted

extern const char FILE_TIME_UNKNOWN[];          // "YYYY:MM:DD HH:MM:SS", the time before it is known

// One decoded field.
struct FIELD_RECORD {
    uint16_t group;              // FIELD_GROUP of the directory or block it came from
    uint16_t level;              // nesting depth, 0 for the top IFD chain
    uint32_t sequence;           // IFD number in its chain (multi-IFD tags: count << 16 | element)
    uint16_t index;              // position in the list when pushed; the writer's sort key
    uint16_t sub_index;          // 0 when pushed; the writer's second sort key
    uint32_t tag;                // TIFF tag in the low half; array element or block offset in the high half
    uint32_t row;                // catalogue row, 0 for an unknown tag
    uint32_t value_offset;       // file offset of the stored value (of the value field when it fits)
    uint16_t data_type;          // DATA_TYPE as stored
    uint32_t count;              // number of values as stored
    uint8_t *value_data;         // null when read; the writer's encoded value longer than 4 bytes
    uint8_t raw[4];              // the directory entry's value field as stored
    char name[FIELD_NAME_SIZE];  // long name, or "Field 0x%.4x     " for an unknown tag
    char value[FIELD_VALUE_SIZE];  // value as text
};

// pixamend's request for a new thumbnail.
struct THUMB_REQUEST {
    uint8_t *block;              // tracked "TF" block holding the JPEG thumbnail, or null
    int32_t width;               // requested width, -1 for the default; the width made
    int32_t height;              // requested height, -1 when not given; the height made
    const char *orientation;     // orientation text for the thumbnail's orientation field
};

// Position of a JPEG segment: file offset of its length field and the length value.
struct SEGMENT_POS {
    uint32_t offset;
    uint32_t length;
};

// One directory the reader walked inside the maker note: the writer keeps
// its entries and everything they reach where they are.
struct NOTE_IFD {
    uint32_t offset;   // file offset of its entry count
    uint16_t entries;  // its entry count
    uint16_t group;    // FIELD_GROUP of its fields
    uint8_t big_endian;  // the byte order it was read in
    int64_t base;      // file offset its offsets count from (the note's shift included)
};

// Directories of one maker note the record keeps; a note with more is not
// rewritten.
constexpr int MAKERNOTE_MAX_IFDS = 64;

// Where the file's maker note lies, as the EXIF IFD's MakerNote entry gives
// it. The writer keeps the note as this one block of bytes, with what its
// directories reach.
struct MAKERNOTE_BLOCK {
    uint32_t offset;       // file offset of the note's first byte, 0 when the file has none
    uint32_t length;       // its bytes (the entry's count)
    uint32_t tiff_offset;  // the entry's value: the note's offset from the TIFF header
    int32_t shift;         // what an earlier editor moved the note by without fixing its
                           // offsets: the reader adds it to every offset inside the note
    uint8_t walked;        // 1: read as an IFD, its fields in maker-note groups
    int64_t block_end;     // file offset past the TIFF block the note belongs to (the
                           // EXIF segment's data in a JPEG)
    uint16_t ifd_count;    // directories walked inside the note, in ifds
    uint8_t reach_lost;    // 1: it reaches what the record cannot keep: more than
                           // MAKERNOTE_MAX_IFDS directories, one out of reach, one
                           // of the file's own tree, or some the walk gave up on
    int64_t unreached;     // lowest file offset past the TIFF block that a directory
                           // pointer of the note names, 0 none: still out of reach
                           // only while a rewrite's TIFF data end before it
    NOTE_IFD ifds[MAKERNOTE_MAX_IFDS];
};

// The metadata of the file being processed.
struct FILE_RECORD {
    uint32_t field_count;        // field records in use, 0..4000
    int32_t camera_id;           // CAMERA_DEF row, 0 ("Generic") at reset
    uint8_t big_endian;          // byte order of the TIFF data, 1 for "MM"
    uint8_t mn_big_endian;       // byte order of a maker note with its own TIFF header
    char file_name[FILE_RECORD_PATH_SIZE];  // the name as given to the reader
    char directory[FILE_RECORD_PATH_SIZE];  // the directory as given, empty when none
    char path[FILE_RECORD_PATH_SIZE];       // directory '/' file name, or the file name alone
    uint16_t file_type;          // FILE_TYPE
    uint64_t file_size;          // bytes, 0 when the status cannot be read
    char mod_time[FILE_TIME_SIZE];     // modification time as "YYYY:MM:DD HH:MM:SS"
    char create_time[FILE_TIME_SIZE];  // creation time, the same form
    uint8_t date_parts_pending;  // 1: the date-taken parts below are not split yet
    char dt_year[5];             // four digits
    char dt_year2[3];            // two-digit year
    char dt_month[3];            // two digits
    char dt_month_name[4];       // "Jan".."Dec", "xxx" for an invalid month
    char dt_day[3];
    char dt_hour[3];
    char dt_minute[3];
    char dt_second[3];
    uint32_t thumb_offset;       // file offset of the EXIF thumbnail, 0 when none
    uint32_t thumb_length;       // its length; pixamend's new thumbnail size
    SEGMENT_POS exif_seg;        // first non-XMP APP1 segment
    SEGMENT_POS fpxr_run;        // first FlashPix APP2 segment, length of the whole run
    SEGMENT_POS app13_seg;       // first APP13 segment
    SEGMENT_POS xmp_seg;         // first XMP APP1 segment
    SEGMENT_POS app5_seg;        // first APP5 (RMETA) segment
    uint32_t audio_offset;       // file offset of the first segment of a FlashPix audio stream
    uint32_t audio_length;       // its length
    uint32_t audio_stream;       // its FlashPix stream index
    uint32_t audio_next;         // file offset of the marker after its segment
    THUMB_REQUEST thumb_request; // pixamend's thumbnail request
    int32_t image_width;         // from the JPEG start-of-frame segment, 0 at reset
    int32_t image_height;
    MAKERNOTE_BLOCK makernote;   // the EXIF IFD's maker note
    uint32_t exif_skipped;       // IFDs and entries of the file's own IFD tree (outside the
                                 // maker note) the reader left out: a rewrite would lose them
    FIELD_RECORD fields[EXIF_MAX_FIELDS];  // in the order pushed, or sorted
};

// The library's one record; the read driver resets and fills it for each file.
extern FILE_RECORD exif_file_record;

// Resets the record for the next file: field count 0 (the field records
// themselves are left as they are and overwritten when pushed), thumbnail and
// audio fields 0, no thumbnail request, image size 0, file size 0, both times
// "YYYY:MM:DD HH:MM:SS", date-taken parts pending, camera id 0, both byte
// orders big-endian, no maker note, nothing skipped. Names and segment positions are left as they are.
void exif_record_reset(FILE_RECORD *rec);

// Sets the record's directory, file name and path for a file about to be
// read: the path is directory '/' file name (no second '/' when the directory
// ends with one), or the file name alone when the directory is empty or null.
// Returns 0, or 1 after "Error: Can't open file %s: File name too long\n"
// when a field would not hold its text whole (the three fields are then empty).
EXIF_ERROR exif_record_set_names(FILE_RECORD *rec, const char *directory, const char *file_name);

// Sets the record's file size and its modification and creation times (as
// "YYYY:MM:DD HH:MM:SS" local time) from the open file's status; the creation
// time is the birth time where the file system records one, else the
// modification time. Returns 0, or -1 (errno set; nothing changed) when the
// status cannot be read.
int exif_record_set_status(FILE_RECORD *rec, MFILE *file);

// Appends one field record: index = the current field count, sub-index 0, no
// value data, name and value copied and cut at 99 and 1999 characters (null
// texts count as empty; a null raw value gives four zero bytes). Returns 0, or
// 9 when the record already holds 4000 field records (nothing changes then).
EXIF_ERROR push_field(FILE_RECORD *rec, uint16_t group, uint16_t level, uint32_t sequence,
                      uint32_t tag, uint32_t row, const char *name, const char *value,
                      uint32_t value_offset, uint16_t data_type, uint32_t count,
                      const uint8_t raw[4]);

// Value text of the first field record, in list order and in any group, whose
// whole 32-bit tag equals tag (so array elements never match); null when none.
const char *find_field(const FILE_RECORD *rec, uint16_t tag);

// Value offset of the first field record with this group and whole tag; -1
// when none.
int64_t find_field_offset(const FILE_RECORD *rec, uint16_t group, uint32_t tag);

// How a field record stands to a catalogue row. A record is the row's own
// when its group and whole tag are the row's; it borrowed the row when its tag
// is the row's but its group has no row for the tag, so that the tag lookup
// (catalogue_find_tag, not strict) lent it this row of another group (Sony
// maker notes keep a binary block under 0x9003, the EXIF date's tag).
enum FIELD_STANDING { FIELD_NOT_OF_ROW = 0, FIELD_BORROWED = 1, FIELD_OWN = 2 };

// The standing of the record to the row; FIELD_NOT_OF_ROW for a row outside
// the catalogue.
FIELD_STANDING field_standing(const FIELD_RECORD *f, int32_t row);

// Which of several records of equal standing a row takes: the first one met,
// or the last one (a later record replaces an earlier one).
enum FIELD_PICK { FIELD_PICK_FIRST, FIELD_PICK_LAST };

// Whether a record of standing `later`, met after the record of standing
// `held` chosen so far for a row, takes its place: a higher standing always
// does, an equal one with FIELD_PICK_LAST only. Wherever one value is chosen
// per row, a record of the row's own group so wins over a borrowed one.
// held FIELD_NOT_OF_ROW stands for no record chosen yet.
bool field_pick_replaces(FIELD_STANDING held, FIELD_STANDING later, FIELD_PICK pick);

// Index of the record of rec that a catalogue row takes by the rule above
// (own records before borrowed ones; among equals the first or the last in
// record order); -1 when no record is of the row or row is not a catalogue
// row.
int32_t field_index_for_row(const FILE_RECORD *rec, int32_t row, FIELD_PICK pick);

// Index of the first field record of the library's record whose group and
// whole tag equal those of the catalogue row (the stored catalogue row is not
// compared); -1 when none or when row is not a catalogue row.
int32_t field_index_of_row(int32_t row);

// Order of the optional sort: group, then level, then sequence, then the low
// half of the tag, then the high half, all unsigned. Returns -1, 0 or 1.
int field_record_order(const FIELD_RECORD *a, const FIELD_RECORD *b);

// Sorts the record's field records by field_record_order. Records with equal
// keys keep their order. Each record is moved at most once plus once per cycle.
void exif_sort_fields(FILE_RECORD *rec);

// Sorts the first n field records (n may exceed the field count; at most
// 4000) by the order function, with the same guarantees.
void exif_sort_fields_by(FILE_RECORD *rec, uint32_t n, int (*order)(const FIELD_RECORD *, const FIELD_RECORD *));

// Fills the record's date-taken parts from the value of the record the
// "date-taken" row takes (field_index_for_row, the last one; positions of
// "YYYY:MM:DD HH:MM:SS"; a shorter value gives shorter parts); all parts are
// empty when there is no such record. Clears date_parts_pending.
void split_date_taken(FILE_RECORD *rec);

}  // namespace pixlore

#endif
