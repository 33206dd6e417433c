// XMP layer: the namespace and property tables that map XMP properties onto
// the suite's nicknames, and the per-file XMP record, read from a packet
// through the XMP bridge, walked node by node and linked to the tables.
#ifndef PIXLORE_BLOCKS_XMP_H
#define PIXLORE_BLOCKS_XMP_H

#include <cstdint>

#include "blocks/xmp_wrapper.h"  // XMP_CONTEXT, XMP_ITER, XMPW_OPTIONS

namespace pixlore {

struct VALUE_ITEM;   // core/exif_catalogue.h
struct BYTES_ITEM;   // core/exif_catalogue.h
struct MFILE;        // core/exif_memfile.h

// ---------------------------------------------------------------------------
// Namespace table

struct XMP_SCHEMA {
    const char *uri;          // namespace URI; null in the end row
    const char *description;  // "XMP EXIF 1.0", ...
    const char *prefix;       // standard prefix with its ':' ("exif:")
    const char *found_prefix; // prefix the current file uses when it differs, else null
};

// Rows of the namespace table.
enum : int {
    XMP_NS_NONE = 0,  // placeholder that no namespace matches
    XMP_NS_XMP = 1,
    XMP_NS_XMP_RIGHTS = 2,
    XMP_NS_XMP_MM = 3,
    XMP_NS_XMP_BJ = 4,
    XMP_NS_XMP_G = 5,
    XMP_NS_XMP_GIMG = 6,
    XMP_NS_XMP_TPG = 7,
    XMP_NS_ST_DIM = 8,
    XMP_NS_PDF = 9,
    XMP_NS_PHOTOSHOP = 10,
    XMP_NS_ALBUM = 11,
    XMP_NS_EXIF = 12,
    XMP_NS_AUX = 13,
    XMP_NS_TIFF = 14,
    XMP_NS_PNG = 15,
    XMP_NS_JPEG = 16,
    XMP_NS_JP2K = 17,
    XMP_NS_CRS = 18,
    XMP_NS_XMP_DM = 19,
    XMP_NS_ASP = 20,
    XMP_NS_DC = 21,
    XMP_NS_IPTC_CORE = 22,
    XMP_NS_IPTC_EXT = 23,
    XMP_NS_ST_REF = 24,
    XMP_NS_ST_VER = 25,
    XMP_NS_PLUS = 26,
};

const int XMP_SCHEMA_STANDARD = 27;  // rows 0..26, never overwritten but for found_prefix
const int XMP_SCHEMA_ROWS = 38;      // rows 27..37 are filled by xmp_register_schema

// 38 rows and an end row (uri null). Rows 27..37 point into the context pool
// of the file that registered them and are forgotten by xmp_reset_record.
extern XMP_SCHEMA xmp_schemas[XMP_SCHEMA_ROWS + 1];
// Rows in use: XMP_SCHEMA_STANDARD at the start of every file.
extern int xmp_schema_count;

// ---------------------------------------------------------------------------
// Property table

// Kinds (index into xmp_kind_names).
enum : int {
    XMP_KIND_SIMPLE = 0,  // "Simple Value"
    XMP_KIND_SEQ = 1,     // "Sequenced List": ordered array
    XMP_KIND_BAG = 2,     // "Unsequenced List": unordered array
    XMP_KIND_ALT = 3,     // "Selection from List": alternative array
    XMP_KIND_CLOSED = 4,  // "Closed List": unordered array
    XMP_KIND_OPEN = 5,    // "Open List": unordered array
    XMP_KIND_CHOICE = 6,  // "Choice": simple value from the row's value list
    XMP_KIND_STRUCT = 7,  // "Structure": fields are the following rows with a negative member
    XMP_KIND_RANGE = 8,   // "Range": simple numeric value
};
const int XMP_KIND_COUNT = 9;
extern const char *const xmp_kind_names[XMP_KIND_COUNT];

// Value types (index into xmp_value_type_names).
enum : int {
    XMP_TYPE_SUB_FIELDS = 0,  // struct containers
    XMP_TYPE_INTEGER = 1,
    XMP_TYPE_RATIONAL = 2,
    XMP_TYPE_REAL = 3,
    XMP_TYPE_TEXT = 4,
    XMP_TYPE_BOOLEAN = 5,
    XMP_TYPE_DATE = 6,
    XMP_TYPE_PROPER_NAME = 7,
    XMP_TYPE_LANG_ALT = 8,    // language alternatives
    XMP_TYPE_MIME = 9,
    XMP_TYPE_LOCALE = 10,
    XMP_TYPE_CHOICE = 11,
    XMP_TYPE_COLORANT = 12,
    XMP_TYPE_DIMENSIONS = 13,
    XMP_TYPE_FONT = 14,
    XMP_TYPE_THUMBNAIL = 15,
    XMP_TYPE_URI = 16,
    XMP_TYPE_URL = 17,
    XMP_TYPE_XPATH = 18,
    XMP_TYPE_AGENT = 19,
    XMP_TYPE_RENDITION = 20,
    XMP_TYPE_RES_EVENT = 21,
    XMP_TYPE_RES_REF = 22,
    XMP_TYPE_JOB_ID = 23,
    XMP_TYPE_TIME = 24,
    XMP_TYPE_POINT = 25,
    XMP_TYPE_RATIONAL_LIST = 26,
    XMP_TYPE_GPS_COORD = 27,
    XMP_TYPE_DIGEST = 28,
};
const int XMP_VALUE_TYPE_COUNT = 29;
extern const char *const xmp_value_type_names[XMP_VALUE_TYPE_COUNT];

// Selection slot values; 0 and up are output columns set by field selection.
const int XMP_SLOT_OFF = -1;    // selectable, not selected
const int XMP_SLOT_NEVER = -2;  // never selected by itself (row 0, struct rows)

const uint32_t XMP_NO_TAG = 0xFFFF;  // EXIF tag of a row that mirrors none
const int XMP_SCHEMA_END = -1;       // schema of the end row
const int XMP_SUBPART_SIZE = 32;     // bytes of the run-time sub-part (30 characters used)

struct XMP_PROPERTY_DEF {
    int schema;                 // namespace-table row; XMP_SCHEMA_END in the end row
    int member;                 // 0 top level; -n: field of the struct row n rows above
    const char *name;           // local name without prefix ("Make", "Fired")
    const char *nickname;       // "xtif-make", "fl-fired"
    int value_type;             // XMP_TYPE_...
    int kind;                   // XMP_KIND_...
    double minimum;             // range of a numeric value;
    double maximum;             //   both 0: no range
    int slot;                   // selection slot, rewritten by field selection
    uint32_t exif_tag;          // EXIF/TIFF/GPS tag mirrored, XMP_NO_TAG for none
    const VALUE_ITEM *value_list;  // allowed values of an integer row, or null
    const BYTES_ITEM *bytes_list;  // allowed values of a text row, or null
    char sub_part[XMP_SUBPART_SIZE];  // run-time: sub-part chosen by field selection
    const char *help;           // longer description, or null
};

const int XMP_PROPERTY_ROWS = 379;   // rows 0..377 and the end row
const int XMP_PROPERTY_END = 378;    // the end row ("None")
const int XMP_UNKNOWN_ROW = 0;       // catch-all "xmp-unknown"

// The property table. Lookups scan from row 0 and the first match wins.
extern XMP_PROPERTY_DEF xmp_properties[XMP_PROPERTY_ROWS + 1];

// Rows whose value list is the one of the catalogue row with the same tag in
// the given field group; xmp_startup (and xmp_resolve_tag_lists) fill them.
struct XMP_TAG_LIST {
    int row;       // property-table row; 0 ends the table
    int32_t group; // field group of the catalogue row
};
const int XMP_TAG_LIST_ROWS = 31;
extern const XMP_TAG_LIST xmp_tag_lists[XMP_TAG_LIST_ROWS + 1];

// ---------------------------------------------------------------------------
// Per-file record

// Field kinds of XMP_FIELD.
enum : int {
    XMP_FIELD_SCHEMA = 0,     // schema node
    XMP_FIELD_STRUCT = 1,
    XMP_FIELD_ARRAY = 2,
    XMP_FIELD_QUALIFIED = 3,  // node carrying qualifiers
    XMP_FIELD_SIMPLE = 4,
    XMP_FIELD_QUALIFIER = 5,
    XMP_FIELD_UNLINKED = 6,   // collected, not yet linked
};

struct XMP_FIELD {
    int row;                  // property-table row, 0 when none matches
    int schema;               // namespace-table row, 0 when not in the table
    int kind;                 // XMP_FIELD_...
    int depth;                // 0 schema node, 1 top-level property, +1 per nesting level
    const char *schema_uri;   // the node's namespace URI
    const char *path;         // toolkit path: exif:Flash/exif:Fired, dc:title[1]/?xml:lang
    const char *name;         // last path element; a schema node's description
    const char *local_name;   // the path's part after its last ':'
    const char *raw_value;    // value as stored (UTF-8); empty for containers
    const char *display_value;// value prepared for display
    XMPW_OPTIONS options;     // the node's option bits
    int parent;               // index of the enclosing node's field (0 at top level)
};

const int XMP_MAX_FIELDS = 1000;
// File name and directory of the record. Large enough for any path the
// system accepts, so nothing is cut.
const int XMP_NAME_SIZE = 4096;
const int XMP_LANG_MAX = 28;   // characters of the default language

struct XMP_RECORD {
    int count;                      // fields in use
    char file_name[XMP_NAME_SIZE];
    char directory[XMP_NAME_SIZE];
    uint8_t *packet;                // tracked block, owner "XM", or null
    int packet_size;                // bytes in the block
    int64_t packet_offset;          // file offset of the packet; 0 when made from the template
    uint8_t new_or_grown;           // packet is new or grew: the writer rewrites the file
    uint8_t unread;                 // the file holds a packet that was not read: kept as it is,
                                    //   never replaced by an edit
    uint8_t refused;                // the toolkit refused the file's packet: the file could
                                    //   only partly be read
    uint8_t deferred;               // the block holds a packet read in but not parsed yet
                                    //   (xmp_set_packet_deferral)
    XMP_CONTEXT *context;           // parsed packet, or null
    XMP_FIELD fields[XMP_MAX_FIELDS];
};

// The record of the file being processed.
extern XMP_RECORD xmp_record;

// Default language of new lang-alt items ("en" unless PIXLORE_XMP_LANG).
extern char xmp_default_lang[XMP_LANG_MAX + 1];

// ---------------------------------------------------------------------------
// Start-up and record lifetime

// Once per program, after the settings: resolves the tag value lists and
// reads PIXLORE_XMP_LANG (the toolkit starts with the first packet,
// xmp_context_create): at
// most 28 characters become the default language; a longer value is refused
// with an error message and "en" is used.
void xmp_startup();

// Fills the value lists of the rows in xmp_tag_lists from the catalogue.
// Idempotent; xmp_startup calls it.
void xmp_resolve_tag_lists();

// Starts the record for a new file: a context and packet the previous file
// left are freed (xmp_free_record); count 0, names copied (null counts as
// ""), no packet, no context, both flags 0; the namespace count back to 27, the
// registered rows cleared and the found prefixes of rows 0..26 cleared.
void xmp_reset_record(const char *directory, const char *file_name);

// Deletes the record's context and frees its packet block; both become null.
void xmp_free_record(XMP_RECORD *record);

// xmp_free_record on the static record, then xmp_reset_record.
void xmp_new_file(const char *directory, const char *file_name);

// Bounds on a packet before the toolkit parses it: its parser recurses once
// per level of nesting and slows with the square of the sibling properties.
// Real packets nest a few dozen levels and hold a few thousand properties.
const int XMP_MAX_NESTING = 200;   // open elements at one time
const int XMP_MAX_ITEMS = 10000;   // elements and attributes in a packet
// Bytes of a packet handed to the toolkit, whose tree and copies cost about
// four times the packet. Real packets stay far below: a JPEG segment holds
// 64 KB, and a TIFF packet grown by years of edits a few megabytes.
const int64_t XMP_MAX_PACKET = 64 * 1024 * 1024;
// Bytes of the string pool kept free while fields are collected, for the
// display values and namespace prefixes of the fields already taken.
const int XMP_POOL_RESERVE = 100000;

// One linear scan of a packet's n bytes: 0 when it stays within the bounds,
// 1 when it nests deeper than XMP_MAX_NESTING, 2 when it holds more than
// XMP_MAX_ITEMS elements and attributes. Comments, CDATA sections,
// declarations and processing instructions are skipped.
int xmp_packet_limits(const char *packet, int64_t n);

// Reads size bytes at offset of file into the record, parses and walks them.
// Returns 0; 39 when the block cannot be allocated; 10 when the seek fails;
// 11 when size is 0 or less, larger than the file or the bytes cannot all be
// read; 60 when the packet is larger than XMP_MAX_PACKET or past the bounds
// of xmp_packet_limits (one warning naming the file; not parsed), does not
// parse or cannot be iterated (record then has no block and no context). A
// packet the toolkit refuses gives "Warning: File %s: XMP packet could not be
// read (XMP_Error %d : %s)\n" with the file and the toolkit's reason, and
// sets the record's refused flag.
// Every result but 0 sets the record's unread flag: the file keeps a packet
// that no edit may replace. A namespace the schema table
// has no row for and a full string pool each give one warning; the fields
// taken before are kept. Messages go to standard error.
int xmp_read_block(MFILE *file, int64_t offset, int64_t size, XMP_RECORD *record);

// Whether xmp_read_block reads packets (the default) or passes them over,
// returning 0 with the record left without a packet: for a program that
// uses no XMP value, so that it does not parse one for every file.
void xmp_set_packet_reading(bool on);

// With deferral on, xmp_read_block reads a packet's bytes into the record
// (with its messages and results for a packet that does not fit in the file)
// but does not check or parse them: the record's deferred flag is set, its
// count stays 0, and xmp_parse_deferred parses them when a value is wanted.
// For a listing that may use no XMP value of a file: a packet it never
// parses costs no parse, and gives no warning of its bounds or its refusal.
void xmp_set_packet_deferral(bool on);
// Parses the packet the record holds deferred, as xmp_read_block would
// have parsed it (the same messages, results and unread flag); 0 when it
// holds none, or it was parsed before.
int xmp_parse_deferred(XMP_RECORD *record);
bool xmp_packet_deferred(const XMP_RECORD *record);

// Copies every node the iterator yields into the record's fields (at most
// XMP_MAX_FIELDS; further nodes are dropped with a warning).
void xmp_collect_fields(XMP_ITER *iter, XMP_RECORD *record);

// Classifies the collected fields from *position on at the given depth under
// parent; returns with *position at the first field it did not take.
void xmp_walk_tree(XMP_ITER *iter, int depth, int *position, int parent, XMP_RECORD *record);

// Completes field index: kind, depth, parent, schema row, catalogue row,
// names and display value.
void xmp_link_field(XMP_RECORD *record, int index, int kind, int depth, int parent);

// Namespace URI of the last element of a struct-field path, or null (no '/',
// a qualifier, no prefix, or the bridge fails). Registers a namespace the
// table does not know under the path's prefix.
const char *xmp_get_subfield_schema_name(XMP_RECORD *record, const char *path);

// Namespace rows: 0 when none. Lookups see only the rows in use.
int xmp_schema_by_uri(const char *uri);
int xmp_schema_by_prefix(const char *prefix);
// Fills the next spare row (URI as description, prefix or ""); 0 when full.
int xmp_register_schema(const char *uri, const char *prefix);

// Toolkit path of a property-table row into out (size bytes, cut to fit):
// "exif:Flash", "exif:Flash/exif:Fired".
void xmp_build_path(int row, char *out, int size);

// First row of the schema whose path equals path cut at its first '['; 0 when none.
int xmp_find_def_by_path(const char *path, int schema);

// True when b begins with a (compared over a's length).
bool xmp_starts_with(const char *a, const char *b);

// True when path lies below parent_path: it begins with it and the next
// character is '/' or '['.
bool xmp_is_child_path(const char *parent_path, const char *path);

// The text after the last '/' (after the last ':'), or the whole path when
// there is none or it stands first.
const char *xmp_path_last_element(const char *path);
const char *xmp_path_local_name(const char *path);

// Display value of a raw value for a property-table row; *out receives it
// (the raw value itself, a static text or a text in the context's pool).
void xmp_display_value(XMP_CONTEXT *context, int row, const char *raw, const char **out);

// Name of the camera-0 item of list whose value is text read as a decimal
// integer; *out is left alone when none matches.
bool xmp_choice_text(const VALUE_ITEM *list, const char *text, const char **out);

// Display converters; results live in the context's pool.
// The text converted from UTF-8 to the command code page.
const char *xmpw_pool_converted(XMP_CONTEXT *context, const char *text);
// A rational "n/d" as a decimal with places (1..6; other counts: 6) decimals
// into out (XMP_DECIMAL_SIZE bytes): n when d is 1, 0 when d is 0 but for
// 0/0, which is XMP_UNDEFINED_RATIONAL. A text without a '/' after its first
// character, or ending in '/', is copied (cut to 29 characters); the empty
// text gives the empty text.
const int XMP_DECIMAL_SIZE = 30;
// The shown value of a rational 0/0, which the XMP encoder takes back as 0/0.
const char XMP_UNDEFINED_RATIONAL[] = "undef";
void xmpw_rational_to_decimal(const char *text, char *out, int places);
// One rational with 1 decimal place; a text longer than 29 characters is
// shown as stored.
const char *xmpw_pool_rational(XMP_CONTEXT *context, const char *text);
// A list of rationals split at spaces and commas, each with 1 place (tokens
// longer than 29 characters as stored), joined by single spaces; stops at the
// first failed append. No tokens give the empty text.
const char *xmpw_pool_rational_list(XMP_CONTEXT *context, const char *text);

}  // namespace pixlore

#endif
