// pixamend's edit requests: the three edit tables (EXIF, IPTC, XMP) filled
// from the /a and /r lists, the edit options the whole writer reads, and the
// application of the EXIF table to a file's field records.
#ifndef PIXLORE_EXIF_EDIT_H
#define PIXLORE_EXIF_EDIT_H

#include <cstdint>

#include "blocks/xmp.h"
#include "core/exif_record.h"
#include "core/pixlore.h"

namespace pixlore {

const int EDIT_MAX_ENTRIES = 4000;  // entries of one command line, across the three tables
const int EDIT_VALUE_SIZE = 2001;   // value text: at most 2000 characters
const int EDIT_SUBPART_SIZE = 30;   // XMP sub-part: at most 29 characters

const int32_t EDIT_ADD = 0;     // add or replace
const int32_t EDIT_REMOVE = 1;  // remove

// One request.
struct EDIT_ENTRY {
    int32_t action;                    // EDIT_ADD or EDIT_REMOVE
    uint16_t row;                      // row in the field's own table (FIELD_DEF, IPTC_DATASET_DEF, XMP_PROPERTY_DEF)
    uint16_t data_type;                // EXIF: the row's DATA_TYPE (16 stored as 4); IPTC: dataset type; XMP: value type
    char sub_part[EDIT_SUBPART_SIZE];  // XMP: "[n]", "[*]", "[lang]" that followed the nickname, or ""
    uint8_t encoded[EDIT_VALUE_SIZE];  // EXIF: the encoded value, filled when applied
    char value[EDIT_VALUE_SIZE];       // value text from the list; "" for removals and block entries
    uint8_t raw;                       // 1 when the value is the stored form pixshow /u lists (/l): EXIF
                                       //   as its raw text, IPTC and XMP exactly as given, one dataset or item
    // EXIF: a value taken as stored from another file (pixclone), or null:
    // stored_count values of data_type, in the edited file's byte order.
    const uint8_t *stored;
    uint32_t stored_count;
    uint16_t group;                    // of a stored value whose row is EXIF_UNKNOWN_ROW: its field's
    uint16_t tag;                      //   group and tag, which no catalogue row names
    uint16_t pattern;                  // removal made for a nickname pattern ("gps-*"): its number
                                       //   (edit_pattern_name); 0 for a plain nickname
};

// One edit table; count returns to base_count before each file.
struct EDIT_TABLE {
    int32_t count;
    int32_t base_count;  // entries made from the command line
    EDIT_ENTRY entries[EDIT_MAX_ENTRIES];
};

extern EDIT_TABLE exif_edit_table;
extern EDIT_TABLE iptc_edit_table;
extern EDIT_TABLE xmp_edit_table;

const int32_t THUMB_NONE = 0;
const int32_t THUMB_REMOVE = 1;
const int32_t THUMB_GENERATE = 2;
const int32_t THUMB_USER_FILE = 3;

// The edit options, set by pixamend's option scan.
struct EDIT_OPTIONS {
    uint8_t set_dims;        // /s: the real image size into the EXIF width and height
    uint8_t erase_exif;      // /e a, /e e
    uint8_t erase_flashpix;  // /e a, /e f
    uint8_t drop_app2;       // no option sets it
    uint8_t erase_iptc;      // /e a, /e i
    uint8_t erase_xmp;       // /e a, /e x
    uint8_t backup;          // 1; /b clears it
    char quote_char;         // '"'; /c
    int32_t thumb_action;    // THUMB_...
    uint8_t exif_add, iptc_add, xmp_add;
    uint8_t exif_remove, iptc_remove, xmp_remove;
};

// The one instance, with the defaults above.
extern EDIT_OPTIONS edit_options;

// The options of the edit run in progress (set by each edit run); the writer
// reads them through this pointer. Points at edit_options at start.
extern EDIT_OPTIONS *edit_run_options;

// The writer's field rows, found once by find_edit_field_ids.
struct EDIT_FIELD_ROWS {
    int th_comp, th_orient, th_x_res, th_y_res, th_res_unit, th_if_offset, th_if_count;
    int orient, firm_ver, iptc_fields, xmp_fields, photoshop, exif_ver;
    int exif_width, exif_height;  // tags 0xA002 and 0xA003
};
extern EDIT_FIELD_ROWS edit_rows;

// Tag of the entry pointing at an IFD of each FIELD_GROUP in its parent; 0
// where no link names the group.
extern uint16_t ifd_pointer_tags[64];

// Edit lists: inline text, "@file" or "@-". Rejected pairs and names are
// reported and skipped, and each counts as a failure for the run's exit
// status (exif_note_file_failure): the edit asked for is not made. With raw,
// the values are the stored forms pixshow /u lists: EXIF values as
// EXIF_ENCODE_RAW takes them; IPTC and XMP values exactly as given, no
// template, no length limit of the dataset table (iptc_encode_stored), no
// encoding (an XMP rational or date as written), each pair one dataset or
// list item, so that a dataset listed twice is stored twice.
void parse_add_list(const char *list, char quote, uint8_t *exif_add, uint8_t *iptc_add, uint8_t *xmp_add,
                    bool raw = false);
void parse_remove_list(const char *list, char quote, uint8_t *exif_remove, uint8_t *iptc_remove,
                       uint8_t *xmp_remove);

// Standard input read as an edit list holds at most this many bytes: room for
// a full set of entries whose every value character is escaped.
const int EDIT_LIST_STDIN_MAX = EDIT_MAX_ENTRIES * (50 + 2 * 2000 + 8);

// The text of an edit list argument, whole: the argument itself, the named
// file of "@file" or standard input for "@-", each read to its end and
// converted from the command-input character set. `what` ("add" or
// "remove") names the list in messages. Returns a tracked "EL" block holding
// the text (free it with exif_mfree) and its length in *length, or null after
// a message (nothing to add: "@" alone, an allocation failure). A file that
// cannot be opened or read gives an empty text.
char *read_edit_list(const char *list, const char *what, int *length);

// Once at start-up, before the options are scanned.
void find_edit_field_ids();

// A field of the file being edited whose new value could not be made (or
// placed): "Error: File %s: " with the record's path, then the text. The
// field keeps its old value, the file's other edits are still made, and the
// failure is counted for the edit run.
void edit_field_failed(const FILE_RECORD *rec, const char *format, ...) __attribute__((format(printf, 2, 3)));
// The same count for a failure told in a message of its own.
void edit_count_failed_field();
// Fields that failed since the last reset (run_edit_file resets it per file).
int32_t edit_failed_fields();
void edit_reset_failed_fields();

// Nickname patterns of the remove lists. A name ending in '*' removes every
// EXIF field, IPTC dataset and XMP property whose nickname it matches: one
// removal per matching row, each carrying the pattern's number. A row the
// file lacks is passed over quietly; a pattern none of whose rows the file
// holds gets the one "field not found" warning, under the pattern's name.
// edit_add_pattern: the number (1 up) of a new pattern; edit_clear_patterns
// forgets them all (a new command line).
uint16_t edit_add_pattern(const char *name);
void edit_clear_patterns();
// For each file (run_edit_file): no pattern has matched yet.
void edit_reset_pattern_matches();
// A removal entry found nothing to remove (true: the caller warns, as for a
// plain nickname) or removed something (edit_removal_found).
bool edit_removal_missed(const EDIT_ENTRY *e);
void edit_removal_found(const EDIT_ENTRY *e);
// The warning for every pattern that removed nothing from the file.
void edit_warn_unmatched_patterns();

// Requested changes made in the current file: an addition or removal of an
// entry from the command line (below its table's base count) that changed
// the file's fields, datasets or properties. Reset by run_edit_file.
void edit_count_change();
int32_t edit_changes();
void edit_reset_changes();

// True when only XMP is added or removed and nothing else is asked.
bool only_xmp_edits(const EDIT_OPTIONS *options);

// True when the table asks for an addition of this row.
bool edit_table_adds(const EDIT_TABLE *table, int row);

// The table's next entry, set to the action, row and type with an empty
// value and sub-part; the caller has checked the room, fills the value and
// counts the entry in.
EDIT_ENTRY *edit_new_entry(EDIT_TABLE *table, int32_t action, int row, uint16_t type);

// Applying the EXIF table to the file's field records: 0, or 32 when no IFD0
// field would remain of those the file had, 50 (after its message) when the
// file's IFD0 holds none of its own; either only when the EXIF block is to be
// written anew (edit_regenerates_exif). Each addition's value is made (and its place found)
// before the old value is removed: a value that fails leaves the field as
// it was (edit_field_failed). Erasing EXIF, IPTC or XMP from a TIFF-like file
// removes their records here (edit_erase_refusal says what it cannot lose).
EXIF_ERROR apply_exif_edits(FILE_RECORD *rec, XMP_RECORD *xmp);
int compare_fields(const FIELD_RECORD *a, const FIELD_RECORD *b);
int find_insert_point(uint16_t group, uint16_t tag, FILE_RECORD *rec, uint16_t *level, uint32_t *sequence,
                      bool *created);
void set_sort_position(int insert_after, int new_record, FILE_RECORD *rec);
bool groups_compatible(uint16_t catalogue_group, uint16_t record_group);
void add_dimension_edits(FILE_RECORD *rec);
void add_ifd_version(uint16_t group, uint16_t tag, EDIT_TABLE *table);
// What an IPTC rebuild does to one of the IFD0 fields of a TIFF-like file
// that carry it: the IPTC-NAA datasets (0x83BB) and the image resources
// (0x8649).
enum IPTC_FIELD_ACTION { IPTC_FIELD_KEEP, IPTC_FIELD_WRITE, IPTC_FIELD_REMOVE };
void add_iptc_block_edits(EDIT_TABLE *table, IPTC_FIELD_ACTION iim_field, IPTC_FIELD_ACTION photoshop_field);
void add_xmp_block_edit(EDIT_TABLE *table);

}  // namespace pixlore

#endif
