// XMP layer: the namespace table, the kind and value-type names, start-up,
// and the per-file XMP record: a packet read from the file, parsed and walked
// through the XMP bridge, each node linked to the property table.
#include "blocks/xmp.h"

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "blocks/xmp_kept.h"
#include "blocks/xmp_wrapper.h"
#include "core/exif_catalogue.h"
#include "core/exif_charset.h"
#include "core/exif_fileio.h"
#include "core/exif_memfile.h"
#include "core/pixlore.h"

namespace pixlore {

// clang-format off
// URI  description  standard prefix  found prefix
XMP_SCHEMA xmp_schemas[XMP_SCHEMA_ROWS + 1] = {
    {"Fatal Error - should never be used", "Fatal Error", "fatalerror", nullptr},
    {"http://ns.adobe.com/xap/1.0/", "XMP 1.0", "xmp:", nullptr},
    {"http://ns.adobe.com/xap/1.0/rights/", "XMP 1.0 Rights", "xmpRights:", nullptr},
    {"http://ns.adobe.com/xap/1.0/mm/", "XMP 1.0 Media Management", "xmpMM:", nullptr},
    {"http://ns.adobe.com/xap/1.0/bj/", "XMP 1.0 Basic Job Ticket", "xmpBJ:", nullptr},
    {"http://ns.adobe.com/xap/1.0/g/", "XMP 1.0 Colorant", "xmpG:", nullptr},
    {"http://ns.adobe.com/xap/1.0/g/img/", "XMP 1.0 Thumbnail Image", "xmpGImg:", nullptr},
    {"http://ns.adobe.com/xap/1.0/t/pg/", "XMP 1.0 Paged-text", "xmpTPg:", nullptr},
    {"http://ns.adobe.com/xap/1.0/sType/Dimensions#", "XMP 1.0 Dimensions", "stDim:", nullptr},
    {"http://ns.adobe.com/pdf/1.3/", "PDF 1.3", "pdf:", nullptr},
    {"http://ns.adobe.com/photoshop/1.0/", "XMP Adobe Photoshop 1.0", "photoshop:", nullptr},
    {"http://ns.adobe.com/album/1.0/", "XMP Adobe Album 1.0", "album:", nullptr},
    {"http://ns.adobe.com/exif/1.0/", "XMP EXIF 1.0", "exif:", nullptr},
    {"http://ns.adobe.com/exif/1.0/aux/", "XMP EXIF 1.0 Auxillary", "aux:", nullptr},
    {"http://ns.adobe.com/tiff/1.0/", "XMP TIFF 1.0", "tiff:", nullptr},
    {"http://ns.adobe.com/png/1.0/", "XMP PNG 1.0", "png:", nullptr},
    {"http://ns.adobe.com/jpeg/1.0/", "XMP JPEG 1.0", "jpeg:", nullptr},
    {"http://ns.adobe.com/jp2k/1.0/", "XMP JPEG200 1.0", "jp2k:", nullptr},
    {"http://ns.adobe.com/camera-raw-settings/1.0/", "XMP Camera Raw Settings", "crs:", nullptr},
    {"http://ns.adobe.com/xmp/1.0/DynamicMedia/", "XMP Dynamic Media", "xmpDM:", nullptr},
    {"http://ns.adobe.com/StockPhoto/1.0/", "XMP Adobe Stock Photo 1.0", "asp:", nullptr},
    {"http://purl.org/dc/elements/1.1/", "XMP Dublin Core", "dc:", nullptr},
    {"http://iptc.org/std/Iptc4xmpCore/1.0/xmlns/", "IPTC for XMP Core", "Iptc4xmpCore:", nullptr},
    {"http://iptc.org/std/Iptc4xmpExt/2008-02-29/", "IPTC for XMP Extension", "Iptc4xmpExt:", nullptr},
    {"http://ns.adobe.com/xap/1.0/sType/ResourceRef#", "XMP Resource Reference", "stRef:", nullptr},
    {"http://ns.adobe.com/xap/1.0/sType/Version#", "XMP Version", "stVer:", nullptr},
    {"http://ns.useplus.org/ldf/xmp/1.0/", "PLUS License Data", "plus:", nullptr},
    // spare rows, filled per file by xmp_register_schema
    {"", "", "", nullptr}, {"", "", "", nullptr}, {"", "", "", nullptr}, {"", "", "", nullptr},
    {"", "", "", nullptr}, {"", "", "", nullptr}, {"", "", "", nullptr}, {"", "", "", nullptr},
    {"", "", "", nullptr}, {"", "", "", nullptr}, {"", "", "", nullptr},
    // end row
    {nullptr, nullptr, nullptr, nullptr},
};

// Indexed by the XMP_KIND_ value, so a new kind needs its text at the same position; the length
// assertion below covers the namespace table, not this one.
const char *const xmp_kind_names[XMP_KIND_COUNT] = {
    "Simple Value",         // XMP_KIND_SIMPLE
    "Sequenced List",       // XMP_KIND_SEQ
    "Unsequenced List",     // XMP_KIND_BAG
    "Selection from List",  // XMP_KIND_ALT
    "Closed List",          // XMP_KIND_CLOSED
    "Open List",            // XMP_KIND_OPEN
    "Choice",               // XMP_KIND_CHOICE
    "Structure",            // XMP_KIND_STRUCT
    "Range",                // XMP_KIND_RANGE
};

// The position is the value-type number, as the trailing numbers show. Inserting a text in the
// middle would shift the name of each type behind it.
const char *const xmp_value_type_names[XMP_VALUE_TYPE_COUNT] = {
    "Sub-Fields",                                     // 0
    "Integer",                                        // 1
    "Rational Number",                                // 2
    "Real Number",                                    // 3
    "Text String",                                    // 4
    "True/False value",                               // 5
    "Date in the format YYYY:MM:DDTHH:MM:SS-TT:TT",   // 6
    "Text String containing a Proper Name",           // 7
    "Alternate Language Text",                        // 8
    "MIME Type",                                      // 9
    "Locale",                                         // 10
    "Choice of items",                                // 11
    "Colorant",                                       // 12
    "Dimensions",                                     // 13
    "Font Name",                                      // 14
    "Thumbnail Image",                                // 15
    "URI",                                            // 16
    "URL",                                            // 17
    "XPATH",                                          // 18
    "Text String containing an Agent Name",           // 19
    "Rendition Class",                                // 20
    "Resource Event",                                 // 21
    "Resource Reference",                             // 22
    "Job Id",                                         // 23
    "Time",                                           // 24
    "Point",                                          // 25
    "List of rational numbers",                       // 26
    "GPS Coordinate",                                 // 27
    "List of EXIF tags and value checksum",           // 28
};
// clang-format on

static_assert(sizeof(xmp_schemas) / sizeof(xmp_schemas[0]) == XMP_SCHEMA_ROWS + 1,
              "namespace table length");

// Number of namespace rows in use. Lookups stop here, xmp_register_schema fills the row at this
// index and raises it, and forget_file_schemas sets it back to the standard rows.
int xmp_schema_count = XMP_SCHEMA_STANDARD;
// The namespace table belongs to this one record: freeing its context clears the spare rows, while
// freeing a different XMP_RECORD leaves them alone.
XMP_RECORD xmp_record;
char xmp_default_lang[XMP_LANG_MAX + 1] = "en";

static const char LANG_VARIABLE[] = "PIXLORE_XMP_LANG";
static const int PATH_BUFFER = 200;   // bytes of a built property path
static const int TRACE_DEPTH_MAX = 7; // levels of trace indentation

// Option bits of the bridge that the walk looks at.
static const XMPW_OPTIONS OPT_ARRAY_ANY = XMPW_IS_ARRAY | XMPW_ARRAY_ORDERED | XMPW_ARRAY_ALT | XMPW_ARRAY_ALTTEXT;
// A node with one of these bits but no struct or array bit is a plain value that still has child
// nodes, its qualifiers, so the walk goes down into it.
static const XMPW_OPTIONS OPT_QUALIFIED = XMPW_HAS_QUALIFIERS | XMPW_HAS_LANG | XMPW_HAS_TYPE;

static const uint32_t TAG_EXPOSURE_TIME = 0x829A;  // shown as stored

// ---------------------------------------------------------------------------
// Start-up

void xmp_resolve_tag_lists()
{
    // Row 0 ends the list, so property row 0 can't be given lists this way.
    for (const XMP_TAG_LIST *t = xmp_tag_lists; t->row != 0; ++t) {
        XMP_PROPERTY_DEF *def = &xmp_properties[t->row];
        int32_t crow = catalogue_find_tag(t->group, def->exif_tag, true);
        // Without a catalogue row the property keeps the lists it already has.
        if (crow <= 0)
            continue;
        // Both pointers are shared with the catalogue, not copied. xmp_display_value looks at them
        // before the value type, so they must be in place before the first packet is walked.
        def->value_list = exif_catalogue[crow].value_list;
        def->bytes_list = exif_catalogue[crow].bytes_list;
    }
}

void xmp_startup()
{
    // The toolkit itself starts with the first packet (xmp_context_create).
    xmp_resolve_tag_lists();
    // The default goes in first, so an unset or overlong variable leaves "en" in force.
    std::strcpy(xmp_default_lang, "en");
    const char *value = std::getenv(LANG_VARIABLE);
    if (value == nullptr)
        return;
    // The buffer has XMP_LANG_MAX + 1 bytes: a value of exactly XMP_LANG_MAX characters still fits
    // with its NUL.
    if (std::strlen(value) <= (size_t)XMP_LANG_MAX) {
        std::strcpy(xmp_default_lang, value);
        return;
    }
    exif_error("Error: Environment variable %s value '%s' too long (>%d characters), ignored.\n",
               LANG_VARIABLE, value, XMP_LANG_MAX);
}

// ---------------------------------------------------------------------------
// Record lifetime

// Forgets the namespace rows of the last file: their texts live in its
// context pool, which is deleted with the record.
static void forget_file_schemas()
{
    for (int i = XMP_SCHEMA_STANDARD; i < XMP_SCHEMA_ROWS; ++i)
        xmp_schemas[i] = XMP_SCHEMA{"", "", "", nullptr};
    // The standard rows stay, but a prefix noted from the last file must go: it would match in the
    // next file, and its text does not outlive the context.
    for (int i = 0; i < XMP_SCHEMA_STANDARD; ++i)
        xmp_schemas[i].found_prefix = nullptr;
    xmp_schema_count = XMP_SCHEMA_STANDARD;
}

// Copies a name into an XMP_NAME_SIZE buffer. A null name becomes "", and an overlong one is
// reported and also becomes "", not a cut name that could point to a different file.
static void copy_name(char *dst, const char *src, const char *what)
{
    if (src == nullptr)
        src = "";
    size_t n = std::strlen(src);
    if (n >= (size_t)XMP_NAME_SIZE) {
        exif_error("Error: %s too long for the XMP record (>%d characters): %s\n", what,
                   XMP_NAME_SIZE - 1, src);
        n = 0;
    }
    std::memcpy(dst, src, n);
    dst[n] = '\0';
}

void xmp_reset_record(const char *directory, const char *file_name)
{
    // Works on the global record. The old context and packet must be released before their
    // pointers are set to null below.
    XMP_RECORD *r = &xmp_record;
    // Only pixshow frees the record after each file; for every other program
    // the previous file's context and packet would be lost here and leak.
    xmp_free_record(r);
    r->count = 0;
    copy_name(r->file_name, file_name, "File name");
    copy_name(r->directory, directory, "Directory");
    r->packet = nullptr;
    r->packet_size = 0;
    r->packet_offset = 0;
    r->new_or_grown = 0;
    r->unread = 0;
    r->refused = 0;
    r->deferred = 0;
    r->context = nullptr;
    forget_file_schemas();
}

// Releases the context and packet a record owns. The pointers are nulled, so a second call does
// nothing more; file name, directory and the unread and refused marks stay for the caller to look
// at.
void xmp_free_record(XMP_RECORD *record)
{
    if (record == nullptr)
        return;
    if (record->context != nullptr) {
        xmp_context_delete(record->context);
        record->context = nullptr;
        // Every text of the fields and of the registered rows was in the pool.
        record->count = 0;
        // The spare namespace rows point into the global record's pool. For another record they
        // must survive, as the global one may still be using them.
        if (record == &xmp_record)
            forget_file_schemas();
    }
    if (record->packet != nullptr) {
        exif_mfree(record->packet, EXIF_OWNER_XM);
        record->packet = nullptr;
    }
    record->deferred = 0;
}

void xmp_new_file(const char *directory, const char *file_name)
{
    xmp_free_record(&xmp_record);
    xmp_reset_record(directory, file_name);
}

// ---------------------------------------------------------------------------
// Reading a packet

static void trace_indent(int depth)
{
    if (depth > TRACE_DEPTH_MAX)
        depth = TRACE_DEPTH_MAX;
    for (int i = 0; i < depth; ++i)
        std::fputs("   ", stdout);
}

// Namespaces without a row and a full pool in the packet being read: each
// gives one warning when the read ends.
static int namespace_unplaced;
static int pool_full;

// Scans the raw packet once, without recursion or allocation, and returns 0 when it may be parsed,
// 1 for too deep, 2 for too many items. For <a b="x"><c/></a> it counts 3 items (a, b, c) and
// reaches depth 1, since c closes itself.
int xmp_packet_limits(const char *p, int64_t length)
{
    const size_t n = length > 0 ? (size_t)length : 0;
    int depth = 0;
    int64_t items = 0;
    size_t i = 0;
    while (i < n) {
        if (p[i] != '<') {
            ++i;
            continue;
        }
        // A result beyond i marks a construct that is skipped whole: it neither opens an element
        // nor counts as an item, whatever angle brackets it holds.
        const size_t past = xmpw_markup_end(p, n, i);
        if (past > i) {
            i = past;
        } else if (xmpw_starts_at(p, n, i, "</")) {
            // A stray end tag must not take the depth below 0, or later elements could nest deeper
            // than the limit unnoticed.
            if (depth > 0)
                --depth;
            i = xmpw_skip_past(p, n, i + 2, ">");
        } else {
            // A start tag: its attributes are the '=' outside quoted values.
            ++items;
            char quote = 0;
            char last = 0;
            // The first step moves past the '<'. Quotes are tracked so that a '>' or '=' inside an
            // attribute value neither ends the tag nor counts as an attribute.
            for (++i; i < n; ++i) {
                char ch = p[i];
                if (quote != 0) {
                    if (ch == quote)
                        quote = 0;
                } else if (ch == '"' || ch == '\'') {
                    quote = ch;
                } else if (ch == '=') {
                    ++items;
                } else if (ch == '>') {
                    break;
                }
                // Remembers the last character that is not blank. For <c d="x/"> that is the
                // closing quote, not the slash, so the element rightly counts as opened.
                if (ch != ' ' && ch != '\t' && ch != '\r' && ch != '\n')
                    last = ch;
            }
            // Steps past the '>'. In a tag cut off by the end of the packet i becomes n + 1, which
            // ends the outer loop as well.
            ++i;
            // A self-closed element adds no level. Exactly XMP_MAX_NESTING open levels pass; one
            // more gives 1, even if the same tag also breaks the item limit.
            if (last != '/' && ++depth > XMP_MAX_NESTING)
                return 1;
        }
        if (items > XMP_MAX_ITEMS)
            return 2;
    }
    return 0;
}

// Gives the block back after a short read or a refused packet. The context is not touched: where
// one exists, parse_packet deletes it first.
static void drop_packet(XMP_RECORD *record)
{
    exif_mfree(record->packet, EXIF_OWNER_XM);
    record->packet = nullptr;
    record->packet_size = 0;
    record->deferred = 0;
}

// While this is off xmp_read_block returns EXIF_OK and leaves the record untouched, so an unread
// packet is not marked as unread.
static bool packet_reading = true;
// While this is on a packet is loaded but not parsed; xmp_parse_deferred does the rest on demand.
static bool packet_deferral = false;

// One warning for a packet the toolkit refused, naming the file as the
// warning for a partly read EXIF block does.
static void warn_refused(XMP_RECORD *record, const XMPW_FAULT &fault)
{
    // Set besides unread, which the callers set for any failure: refused tells a packet the
    // toolkit could not parse from one that was unreadable or over a limit.
    record->refused = 1;
    const size_t n = std::strlen(record->directory);
    // Adds a separator where the directory lacks one: "pics" and "pics/" both print as pics/name,
    // and an empty directory prints the bare name.
    const char *slash = n > 0 && record->directory[n - 1] != '/' ? "/" : "";
    if (fault.id != 0)
        exif_warning("Warning: File %s%s%s: XMP packet could not be read (XMP_Error %d : %s)\n", record->directory,
                     slash, record->file_name, fault.id, fault.text);
    else
        exif_warning("Warning: File %s%s%s: XMP packet could not be read (%s)\n", record->directory, slash,
                     record->file_name, fault.text);
}

void xmp_set_packet_reading(bool on)
{
    packet_reading = on;
}

void xmp_set_packet_deferral(bool on)
{
    // Takes effect at the next read. A packet already held as deferred stays so until it is parsed
    // or freed.
    packet_deferral = on;
}

static int read_packet(MFILE *file, int64_t offset, int64_t size, XMP_RECORD *record);
static int parse_packet(XMP_RECORD *record);

// Reads a packet and, unless deferral is on, parses it. The unread mark is not cleared by a later
// good packet of the same file; xmp_reset_record does that.
int xmp_read_block(MFILE *file, int64_t offset, int64_t size, XMP_RECORD *record)
{
    if (!packet_reading)
        return EXIF_OK;
    int rc = read_packet(file, offset, size, record);
    // The packet stays in the file as it is; the record holds none of it.
    if (rc != EXIF_OK)
        record->unread = 1;
    return rc;
}

static int read_packet(MFILE *file, int64_t offset, int64_t size, XMP_RECORD *record)
{
    // The size comes from the file: check it against the file before
    // allocating, so the parser only ever sees bytes that were read.
    int64_t file_size = -1;
    // Seeks to the end to learn the file's size. A null file or a failed seek leaves -1, which the
    // test below rejects. The position is set again before the read.
    if (file != nullptr && mfseek(file, 0, 2) == 0)
        file_size = mftell(file);
    // The order matters: size is compared with file_size first, so the subtraction can't go
    // negative, and offset + size, which could overflow, is never formed. In a file of 1000 bytes,
    // 300 bytes at offset 700 pass and at 701 fail. INT_MAX is the bound because packet_size is an
    // int.
    if (size <= 0 || size > INT_MAX || offset < 0 || file_size < 0 || size > file_size ||
        offset > file_size - size) {
        // Nothing has been released yet, so a bad size or offset leaves an earlier packet of the
        // file in the record.
        exif_error("Error: XMP block of %lld bytes at file offset %lld does not fit in the file.\n",
                   (long long)size, (long long)offset);
        return EXIF_ERR_READ;
    }

    // A file may hold more than one packet (TIFF fields): the last one read
    // replaces the one before instead of leaking it.
    xmp_free_record(record);
    // Comes after the release above: an oversized packet also replaces the one before it, and the
    // record is left without a packet.
    if (size > XMP_MAX_PACKET) {
        exif_warning("Warning: XMP packet in %s is larger than %lld bytes; it is not read.\n",
                     record->file_name, (long long)XMP_MAX_PACKET);
        return EXIF_ERR_XMP_STREAM;
    }

    uint8_t *block = (uint8_t *)EXIF_MALLOC(size, EXIF_OWNER_XM);
    if (block == nullptr) {
        exif_error("Error: Can't allocate memory for XMP data block.\n");
        return EXIF_ERR_NO_MEMORY;
    }
    // The record owns the block from here on, so xmp_free_record is what releases it later.
    record->packet = block;
    record->packet_size = (int)size;
    record->packet_offset = offset;
    record->new_or_grown = 0;

    int rc = mf_seek_set(file, offset);
    if (rc != 0) {
        exif_error("Error: Can't seek to XMP block file offset: %s\n", exif_strerror(rc));
        return EXIF_ERR_SEEK;
    }
    size_t got = mfread(block, 1, (size_t)size, file);
    // A partly filled block must not reach the parser: its tail was never written.
    if (got != (size_t)size) {
        exif_error("Error: XMP block at file offset %lld is short: %lld of %lld bytes read.\n",
                   (long long)offset, (long long)got, (long long)size);
        drop_packet(record);
        return EXIF_ERR_READ;
    }
    // The record now has a packet but no context and no fields. Callers that need the fields must
    // go through xmp_parse_deferred first.
    if (packet_deferral) {
        record->deferred = 1;
        return EXIF_OK;
    }
    return parse_packet(record);
}

bool xmp_packet_deferred(const XMP_RECORD *record)
{
    return record != nullptr && record->deferred != 0;
}

// Parses a packet kept back by deferral. With nothing pending it returns EXIF_OK, so it may be
// called before each use of the fields.
int xmp_parse_deferred(XMP_RECORD *record)
{
    if (!xmp_packet_deferred(record))
        return EXIF_OK;
    // Cleared before parsing, so that a refused packet is not tried, and warned about, a second
    // time.
    record->deferred = 0;
    int rc = parse_packet(record);
    if (rc != EXIF_OK)
        record->unread = 1;
    return rc;
}

// Checks the bounds of the packet the record's block holds, parses and walks
// it; the block is dropped when the packet is refused.
static int parse_packet(XMP_RECORD *record)
{
    const uint8_t *block = record->packet;
    const int64_t size = record->packet_size;
    // The limits are checked on the raw bytes, before the toolkit builds its tree. The nesting
    // limit also keeps down the depth to which xmp_walk_tree recurses.
    int limits = xmp_packet_limits((const char *)block, size);
    if (limits != 0) {
        if (limits == 1)
            exif_warning("Warning: XMP packet in %s nests deeper than %d levels; it is not read.\n",
                         record->file_name, XMP_MAX_NESTING);
        else
            exif_warning("Warning: XMP packet in %s holds more than %d elements and attributes; it is not read.\n",
                         record->file_name, XMP_MAX_ITEMS);
        drop_packet(record);
        return EXIF_ERR_XMP_STREAM;
    }

    // Both marks are per packet. The two passes below may set them many times, yet each gives a
    // single warning.
    namespace_unplaced = 0;
    pool_full = 0;
    XMPW_FAULT fault;
    record->context = xmp_context_create((const char *)block, (int)size, &fault);
    if (record->context == nullptr) {
        warn_refused(record, fault);
        drop_packet(record);
        return EXIF_ERR_XMP_STREAM;
    }
    XMP_ITER *iter = xmp_iter_create(record->context);
    // Ends like a refused packet but without a warning and without the refused mark. The context
    // goes before the block it was made from.
    if (iter == nullptr) {
        xmp_context_delete(record->context);
        record->context = nullptr;
        drop_packet(record);
        return EXIF_ERR_XMP_STREAM;
    }

    // First pass: flattens the nodes into record->fields in document order. Linking is left to a
    // second pass, which needs the whole array to tell where a node's children end.
    xmp_collect_fields(iter, record);
    int position = 0;
    xmp_walk_tree(iter, 1, &position, 0, record);
    // The iterator must live until the walk is over, as the walk asks it for the prefix of each
    // namespace.
    xmp_iter_delete(iter);
    if (namespace_unplaced)
        exif_warning("Warning: XMP packet in %s uses more namespaces than the schema table holds; "
                     "their properties have no schema.\n", record->file_name);
    if (pool_full)
        exif_warning("Warning: XMP packet in %s fills the string pool; the rest of it is not read.\n",
                     record->file_name);

    if (exif_settings->trace) {
        for (int i = 0; i < record->count; ++i) {
            const XMP_FIELD *f = &record->fields[i];
            trace_indent(f->depth);
            if (f->kind == XMP_FIELD_SCHEMA)
                std::printf("Level %d, %s (%s)\n", f->depth, f->schema_uri, f->name);
            else
                std::printf("Level %d, %s = '%s'(%s), opt=0x%x\n", f->depth, f->name,
                            f->display_value, f->raw_value, (unsigned)f->options);
        }
    }
    return EXIF_OK;
}

// Copies the iterator's nodes into the field array as unlinked entries. The texts are pointers,
// not copies, so the fields are valid only as long as the record's context.
void xmp_collect_fields(XMP_ITER *iter, XMP_RECORD *record)
{
    const char *schema = nullptr;
    const char *path = nullptr;
    const char *value = nullptr;
    XMPW_OPTIONS options = 0;
    record->count = 0;
    while (xmp_iter_get_next(iter, &schema, &path, &value, &options)) {
        // Tested after a node was fetched, so a packet with exactly XMP_MAX_FIELDS nodes gives no
        // warning.
        if (record->count >= XMP_MAX_FIELDS) {
            exif_warning("Warning: XMP packet has more than %d properties, the rest are ignored.\n",
                         XMP_MAX_FIELDS);
            break;
        }
        // A node whose texts did not all fit, or that leaves too little room
        // for the display values of the fields taken, ends the collection.
        if (schema == XMPW_POOL_FULL || path == XMPW_POOL_FULL || value == XMPW_POOL_FULL ||
            record->context->pool->remaining() < XMP_POOL_RESERVE) {
            pool_full = 1;
            break;
        }
        const char *uri = schema;
        // A member of a structure can belong to another namespace than its parent. For
        // xmpMM:DerivedFrom/stRef:documentID the stRef: prefix decides; when it can't be resolved
        // the iterator's schema stays.
        if (path != nullptr && std::strchr(path, '/') != nullptr) {
            const char *sub = xmp_get_subfield_schema_name(record, path);
            if (sub != nullptr)
                uri = sub;
        }
        // Null texts are stored as "", so the walk and the lookups can compare them without null
        // tests.
        XMP_FIELD *f = &record->fields[record->count++];
        f->row = 0;
        f->schema = 0;
        f->kind = XMP_FIELD_UNLINKED;
        f->depth = 1;
        f->schema_uri = uri != nullptr ? uri : "";
        f->path = path != nullptr ? path : "";
        f->name = "";
        f->local_name = "";
        f->raw_value = value != nullptr ? value : "";
        f->display_value = "";
        f->options = options;
        f->parent = 0;
    }
}

// Links the fields from *position on and recurses for containers. All levels share *position. With
// dc:creator at 1, dc:creator[1] at 2 and dc:title at 3, the call for field 1 links field 2 one
// level down, returns at 3 because dc:title is no child, and the outer loop goes on there.
void xmp_walk_tree(XMP_ITER *iter, int depth, int *position, int parent, XMP_RECORD *record)
{
    const bool trace = exif_settings->trace != 0;
    while (*position < record->count) {
        int index = *position;
        XMP_FIELD *f = &record->fields[index];
        // Returns without moving *position, so the caller handles this same field at its own
        // depth. At depth 1 there is no parent and the test is left out.
        if (depth > 1 && !xmp_is_child_path(record->fields[parent].path, f->path))
            return;

        if (f->options & XMPW_SCHEMA_NODE) {
            // A schema node starts a new group and belongs to the outermost level, so nested calls
            // hand it back.
            if (depth != 1)
                return;
            if (trace)
                std::printf("\n(%d) XMP Schema: %s (%s)\n", 0, f->schema_uri, f->raw_value);
            int row = xmp_schema_by_uri(f->schema_uri);
            // An unknown namespace gets a spare row with an empty prefix. When no row is left, row
            // stays 0 and xmp_link_field notes it.
            if (row == 0)
                row = xmp_register_schema(f->schema_uri, "");
            const char *prefix = xmpw_get_ns_prefix(iter, f->schema_uri);
            // A prefix that differs from the row's is kept beside it, and xmp_schema_by_prefix
            // accepts either. For a row just registered with "" this is how the file's own prefix
            // becomes known.
            if (prefix != nullptr && std::strcmp(prefix, xmp_schemas[row].prefix) != 0) {
                xmp_schemas[row].found_prefix = prefix;
                if (trace)
                    std::printf("Non-standard schema prefix found expected '%s', got '%s'\n",
                                xmp_schemas[row].prefix, prefix);
            }
            xmp_link_field(record, index, XMP_FIELD_SCHEMA, 0, 0);
            ++*position;
            continue;
        }

        int kind = -1;
        const char *what = nullptr;
        // The order decides for nodes with several bits: an array that also has qualifiers is
        // linked as an array.
        if (f->options & XMPW_IS_STRUCT) {
            kind = XMP_FIELD_STRUCT;
            what = "Struct";
        } else if (f->options & OPT_ARRAY_ANY) {
            kind = XMP_FIELD_ARRAY;
            what = "Array";
        } else if (f->options & OPT_QUALIFIED) {
            kind = XMP_FIELD_QUALIFIED;
            what = "HasProp";
        }
        if (kind >= 0) {
            if (trace) {
                trace_indent(depth);
                std::printf("\n(%d) XMP %s: %s: %s=%s (opts=0x%x)\n", depth, what, f->schema_uri,
                            f->path, f->raw_value, (unsigned)f->options);
            }
            xmp_link_field(record, index, kind, depth, parent);
            // Must come before the recursion. Otherwise the nested call would get the container
            // itself, which is not its own child, return at once, and this loop would never move
            // on.
            ++*position;
            xmp_walk_tree(iter, depth + 1, position, index, record);
            continue;
        }

        if (trace) {
            trace_indent(depth);
            std::printf("(%d) XMP Field: %s, %s=%s (%08x)\n", depth, f->schema_uri, f->path,
                        f->raw_value, (unsigned)f->options);
        }
        // Leaves have no children, so the walk stays on this level.
        xmp_link_field(record, index,
                       (f->options & XMPW_IS_QUALIFIER) ? XMP_FIELD_QUALIFIER : XMP_FIELD_SIMPLE,
                       depth, parent);
        ++*position;
    }
}

// Fills in what collection left open: place in the tree, namespace row, property row, names and
// display value. The namespace comes first because the property search is limited to it.
void xmp_link_field(XMP_RECORD *record, int index, int kind, int depth, int parent)
{
    XMP_FIELD *f = &record->fields[index];
    f->kind = kind;
    f->depth = depth;
    f->parent = parent;
    f->schema = xmp_schema_by_uri(f->schema_uri);
    // Row 0 stands for no schema. The URI itself may be the full-pool marker, and then the pool
    // warning is the right one, not that for the table.
    if (f->schema == 0) {
        // The table's spare rows were all taken by earlier namespaces.
        if (f->schema_uri == XMPW_POOL_FULL)
            pool_full = 1;
        else
            namespace_unplaced = 1;
    }
    // A schema node names no property, so it shows the row's description and needs no path lookup
    // or display value.
    if (kind == XMP_FIELD_SCHEMA) {
        f->row = 0;
        f->name = xmp_schemas[f->schema].description;
        return;
    }
    f->row = xmp_find_def_by_path(f->path, f->schema);
    f->name = xmp_path_last_element(f->path);
    f->local_name = xmp_path_local_name(f->path);
    xmp_display_value(record->context, f->row, f->raw_value, &f->display_value);
    // The marker stays in display_value; the mark set here only leads to the warning at the end of
    // parse_packet.
    if (f->display_value == XMPW_POOL_FULL)
        pool_full = 1;
}

// Finds the namespace URI of a path's last step by its prefix. In
// xmpMM:DerivedFrom/stRef:documentID the step is stRef:documentID, its colon is at 5, so the 6
// characters "stRef:" are looked up. Null means the caller keeps the schema it has.
const char *xmp_get_subfield_schema_name(XMP_RECORD *record, const char *path)
{
    const char *slash = path != nullptr ? std::strrchr(path, '/') : nullptr;
    if (slash == nullptr) {
        exif_error("Internal Error: No field separator in xmp_get_subfield_schema_name(%s)\n",
                   path != nullptr ? path : "");
        return nullptr;
    }
    const char *element = slash + 1;
    if (*element == '?')
        return nullptr;  // a qualifier
    const char *colon = std::strrchr(element, ':');
    if (colon == nullptr || colon - element < 2)
        return nullptr;
    int length = (int)(colon - element) + 1;  // the prefix with its ':'
    char prefix[PATH_BUFFER];
    // Leaves a byte for the NUL: with 200 bytes the prefix, colon included, may have 199.
    if (length >= (int)sizeof(prefix))
        return nullptr;
    std::memcpy(prefix, element, (size_t)length);
    prefix[length] = '\0';

    // The table comes first, with standard and found prefixes; the packet's own declarations are
    // asked only for a prefix it doesn't know.
    int row = xmp_schema_by_prefix(prefix);
    if (row != 0)
        return xmp_schemas[row].uri;
    if (record == nullptr || record->context == nullptr)
        return nullptr;
    const char *uri = xmpw_get_ns_name(record->context, prefix);
    if (uri == nullptr || *uri == '\0')
        return nullptr;
    // The row keeps the pointer, and prefix is a local buffer, so the text has to move to the pool
    // first.
    const char *pooled = xmpw_pool_add(record->context, prefix, length);
    // The result is not needed: the URI is valid for the field even when the table is full, and
    // xmp_link_field then finds no row for it.
    xmp_register_schema(uri, pooled);
    return uri;
}

// ---------------------------------------------------------------------------
// Namespace rows

int xmp_schema_by_uri(const char *uri)
{
    if (uri == nullptr)
        return 0;
    // The whole URI must match, with its closing '/' or '#'. Result 0 means not found, which works
    // because row 0 holds a placeholder that is no real namespace.
    for (int i = 0; i < xmp_schema_count && xmp_schemas[i].uri != nullptr; ++i)
        if (std::strcmp(xmp_schemas[i].uri, uri) == 0)
            return i;
    return 0;
}

int xmp_schema_by_prefix(const char *prefix)
{
    if (prefix == nullptr)
        return 0;
    for (int i = 0; i < xmp_schema_count && xmp_schemas[i].uri != nullptr; ++i) {
        if (std::strcmp(xmp_schemas[i].prefix, prefix) == 0)
            return i;
        // Lets a file that binds a known namespace to its own prefix still reach the standard row.
        // Both forms are compared with their colon.
        if (xmp_schemas[i].found_prefix != nullptr &&
            std::strcmp(xmp_schemas[i].found_prefix, prefix) == 0)
            return i;
    }
    return 0;
}

// Takes the next spare row and returns its index, or 0 when none is left. The texts are not copied
// and must live until forget_file_schemas. A URI already in the table is not looked for, so
// callers search first.
int xmp_register_schema(const char *uri, const char *prefix)
{
    if (xmp_schema_count >= XMP_SCHEMA_ROWS || xmp_schemas[xmp_schema_count].uri == nullptr)
        return 0;
    XMP_SCHEMA *s = &xmp_schemas[xmp_schema_count];
    s->uri = uri != nullptr ? uri : "";
    // No description is known for a file's own namespace, so the URI is shown in its place.
    s->description = s->uri;
    s->prefix = prefix != nullptr ? prefix : "";
    s->found_prefix = nullptr;
    return xmp_schema_count++;
}

// ---------------------------------------------------------------------------
// Property paths

void xmp_build_path(int row, char *out, int size)
{
    // Builds a row's full path, such as xmpMM:DerivedFrom/stRef:documentID, with the standard
    // prefixes of the table. A row outside the property table gives "".
    if (out == nullptr || size <= 0)
        return;
    out[0] = '\0';
    if (row < 0 || row >= XMP_PROPERTY_END)
        return;
    const XMP_PROPERTY_DEF *def = &xmp_properties[row];
    const char *prefix = (def->schema >= 0 && def->schema < XMP_SCHEMA_ROWS)
                             ? xmp_schemas[def->schema].prefix
                             : "";
    // A negative member is the distance back to the parent's row: -2 in row 50 means row 48. The
    // parent's path is written first and this name appended. Each step goes to a lower row, so the
    // recursion ends.
    if (def->member < 0 && row + def->member >= 0) {
        xmp_build_path(row + def->member, out, size);
        size_t used = std::strlen(out);
        std::snprintf(out + used, (size_t)size - used, "/%s%s", prefix, def->name);
    } else {
        std::snprintf(out, (size_t)size, "%s%s", prefix, def->name);
    }
}

// Finds the property row for a path as the packet has it, or 0. The path is cut at the first '[',
// so dc:creator[1] finds the row of dc:creator.
int xmp_find_def_by_path(const char *path, int schema)
{
    if (path == nullptr)
        return 0;
    char want[PATH_BUFFER];
    size_t n = std::strcspn(path, "[");
    if (n >= sizeof(want))
        return 0;  // longer than any row's path
    std::memcpy(want, path, n);
    want[n] = '\0';
    char built[PATH_BUFFER];
    for (int row = 0; row < XMP_PROPERTY_END; ++row) {
        // Compares integers before any text is touched; this skips the rows of all other
        // namespaces.
        if (xmp_properties[row].schema != schema)
            continue;
        // A row's path ends with its name: build only the paths that can match.
        const char *name = xmp_properties[row].name;
        size_t name_length = name != nullptr ? std::strlen(name) : 0;
        // The length test must stand first: with a name longer than the path, the comparison would
        // start before the buffer.
        if (name_length > n || std::memcmp(want + n - name_length, name, name_length) != 0)
            continue;
        xmp_build_path(row, built, (int)sizeof(built));
        // The ending alone is not enough: a row named Rights also passes it for a path ending in
        // WebRights, and the same member name may occur under several parents.
        if (std::strcmp(built, want) == 0)
            return row;
    }
    return 0;
}

// The argument order is easy to mix up: the result tells whether b begins with a. An empty a
// matches any b.
bool xmp_starts_with(const char *a, const char *b)
{
    if (a == nullptr || b == nullptr)
        return false;
    return std::strncmp(a, b, std::strlen(a)) == 0;
}

// True for descendants at any depth, not just direct children. The character behind the parent's
// path decides: for dc:title, dc:title[1] is a child, while dc:title2 and dc:title itself are not.
bool xmp_is_child_path(const char *parent_path, const char *path)
{
    if (!xmp_starts_with(parent_path, path))
        return false;
    char next = path[std::strlen(parent_path)];
    return next == '/' || next == '[';
}

const char *xmp_path_last_element(const char *path)
{
    if (path == nullptr)
        return "";
    const char *p = std::strrchr(path, '/');
    // Points into path, so it lives as long as that text. A path whose last '/' is its first
    // character is returned whole.
    return (p == nullptr || p == path) ? path : p + 1;
}

const char *xmp_path_local_name(const char *path)
{
    if (path == nullptr)
        return "";
    const char *p = std::strrchr(path, ':');
    // Cuts at the last colon and keeps an index: dc:creator[1] gives creator[1].
    return (p == nullptr || p == path) ? path : p + 1;
}

// ---------------------------------------------------------------------------
// Display values

// Reads a whole decimal integer (blanks around it allowed); false for any
// other text, which then names no list item.
static bool read_decimal(const char *text, int32_t *value)
{
    if (text == nullptr)
        return false;
    // strtoll sets errno on overflow but does not clear it, so an old ERANGE would otherwise
    // reject a good number.
    errno = 0;
    char *end = nullptr;
    long long v = std::strtoll(text, &end, 10);
    // end == text means there were no digits. The range test keeps the later cast to 32 bits from
    // changing the value.
    if (end == text || errno == ERANGE || v < INT32_MIN || v > INT32_MAX)
        return false;
    while (*end == ' ' || *end == '\t')
        ++end;
    // Anything but blanks behind the number rejects the text: "2 " is read as 2, "2.5" stops at
    // the point and fails.
    if (*end != '\0')
        return false;
    *value = (int32_t)v;
    return true;
}

// Turns a stored number into its list text. On false *out is not written; xmp_display_value relies
// on this to keep the raw text it has put there.
bool xmp_choice_text(const VALUE_ITEM *list, const char *text, const char **out)
{
    int32_t value = 0;
    if (list == nullptr || !read_decimal(text, &value))
        return false;
    const char *name = nullptr;
    if (!value_list_find_value(list, ALL_CAMERAS, value, &name))
        return false;
    *out = name;
    return true;
}

// Picks the text shown for a value. *out is set to the raw text first, so each early return and
// each type without a conversion shows the value as stored.
void xmp_display_value(XMP_CONTEXT *context, int row, const char *raw, const char **out)
{
    if (raw == nullptr)
        raw = "";
    *out = raw;
    if (row < 0 || row >= XMP_PROPERTY_END)
        return;
    const XMP_PROPERTY_DEF *def = &xmp_properties[row];
    // A value list takes precedence over the value type. A number it doesn't hold, or a text that
    // is no number, stays as stored.
    if (def->value_list != nullptr) {
        xmp_choice_text(def->value_list, raw, out);
        return;
    }
    // Rationals are shown with one decimal, so an exposure time of 1/125 would come out as 0.0;
    // the stored fraction is kept instead.
    if (def->bytes_list != nullptr || def->exif_tag == TAG_EXPOSURE_TIME)
        return;
    // The conversions below put their result into the context's pool.
    if (context == nullptr)
        return;
    switch (def->value_type) {
    case XMP_TYPE_RATIONAL:
        *out = xmpw_pool_rational(context, raw);
        break;
    case XMP_TYPE_TEXT:
    case XMP_TYPE_PROPER_NAME:
    case XMP_TYPE_LANG_ALT:
        *out = xmpw_pool_converted(context, raw);
        break;
    case XMP_TYPE_RATIONAL_LIST:
        *out = xmpw_pool_rational_list(context, raw);
        break;
    default:
        break;
    }
}

const char *xmpw_pool_converted(XMP_CONTEXT *context, const char *text)
{
    char buffer[XMPW_CONVERT_BUFFER];
    // Makes the buffer a valid empty text before the conversion, which is bounded by the buffer's
    // size.
    buffer[0] = '\0';
    utf8_to_cmd(text != nullptr ? text : "", -1, buffer, (int)sizeof(buffer));
    return xmpw_pool_add(context, buffer, 0);
}

// Writes num/den as a decimal; out must hold XMP_DECIMAL_SIZE bytes. With places 1, "28/10" gives
// 2.8, "7/1" gives 7.0 and "5/0" gives 0.0.
void xmpw_rational_to_decimal(const char *text, char *out, int places)
{
    out[0] = '\0';
    if (text == nullptr || *text == '\0')
        return;
    const char *slash = std::strrchr(text, '/');
    // Not a fraction, or one side is missing: the text is copied as it is, so "50" stays 50 and
    // gets no decimals.
    if (slash == nullptr || slash == text || slash[1] == '\0') {
        std::snprintf(out, XMP_DECIMAL_SIZE, "%s", text);
        return;
    }
    long long num = std::strtoll(text, nullptr, 10);
    long long den = std::strtoll(slash + 1, nullptr, 10);
    // Must be tested before the zero-denominator case below, which would turn it into 0.0.
    if (num == 0 && den == 0) {
        // No value at all (a lens without a known aperture range), which
        // 0 would not tell apart from a zero.
        std::snprintf(out, XMP_DECIMAL_SIZE, "%s", XMP_UNDEFINED_RATIONAL);
        return;
    }
    double value;
    if (den == 1)
        value = (double)num;
    else if (den == 0)
        value = 0.0;
    else
        value = (double)num / (double)den;
    // Indexed by places from 1 to 5; entry 0 serves any other number and gives six decimals.
    static const char *const formats[] = {"%.6f", "%.1f", "%.2f", "%.3f", "%.4f", "%.5f"};
    const char *fmt = (places >= 1 && places <= 5) ? formats[places] : formats[0];
    std::snprintf(out, XMP_DECIMAL_SIZE, fmt, value);
}

// True when the n characters at text are longer than a display text may be;
// such a text is shown as stored.
static bool too_long_for_decimal(size_t n)
{
    // Equality counts as too long because the NUL needs the last byte.
    return n >= (size_t)XMP_DECIMAL_SIZE;
}

const char *xmpw_pool_rational(XMP_CONTEXT *context, const char *text)
{
    if (text == nullptr)
        text = "";
    // Stored unchanged, since the fixed-size decimal buffer would cut it.
    if (too_long_for_decimal(std::strlen(text)))
        return xmpw_pool_add(context, text, 0);
    char decimal[XMP_DECIMAL_SIZE];
    xmpw_rational_to_decimal(text, decimal, 1);
    return xmpw_pool_add(context, decimal, 0);
}

// Converts each token and joins the results with single blanks in one pooled text: 24/1, 70/1,
// 28/10 and 28/10 become "24.0 70.0 2.8 2.8".
const char *xmpw_pool_rational_list(XMP_CONTEXT *context, const char *text)
{
    if (text == nullptr)
        text = "";
    const char *joined = nullptr;
    int pos = xmpw_skip_separators(text, 0);
    while (text[pos] != '\0') {
        int end = xmpw_skip_to_separator(text, pos);
        size_t n = (size_t)(end - pos);
        char token[XMP_DECIMAL_SIZE];
        char decimal[XMP_DECIMAL_SIZE];
        const char *token_text = decimal;
        int token_len;
        // An overlong token is taken straight from the source text, by length, because it has no
        // NUL of its own and would not fit the local buffer.
        if (too_long_for_decimal(n)) {
            token_text = text + pos;
            token_len = (int)n;
        } else {
            std::memcpy(token, text + pos, n);
            token[n] = '\0';
            xmpw_rational_to_decimal(token, decimal, 1);
            token_len = (int)std::strlen(decimal);
        }
        // The first token starts the pooled text and the later ones extend it. The append names no
        // target, so nothing else may be added to this pool until the list is complete.
        if (joined == nullptr) {
            joined = token_len > 0 ? xmpw_pool_add(context, token_text, token_len)
                                   : xmpw_pool_add(context, "", 0);
        } else if (!xmpw_pool_append(context, " ", 1) ||
                   (token_len > 0 && !xmpw_pool_append(context, token_text, token_len))) {
            // The pool has no room for more: the list ends with what has been joined so far.
            break;
        }
        pos = xmpw_skip_separators(text, end);
    }
    // A text without any token gives an empty pooled text, not null.
    return joined != nullptr ? joined : xmpw_pool_add(context, "", 0);
}

}  // namespace pixlore
