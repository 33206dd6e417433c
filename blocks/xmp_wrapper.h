// XMP bridge: the only module that calls the XMP Toolkit (Exempi). It hands
// out plain handles (contexts, iterators), plain texts that live in a
// context's string pool, option bits of its own and bool/int results.
#ifndef PIXLORE_BLOCKS_XMP_WRAPPER_H
#define PIXLORE_BLOCKS_XMP_WRAPPER_H

#include <cstdint>

// Exempi's own handle types (exempi/xmp.h); only the bridge looks inside.
struct _Xmp;
struct _XmpIterator;

namespace pixlore {

// ---------------------------------------------------------------------------
// Option bits of the bridge. Each stands for one toolkit bit (comment); the
// translation is bit for bit in both directions.
typedef int XMPW_OPTIONS;

constexpr XMPW_OPTIONS XMPW_HAS_QUALIFIERS = 0x1;   // 0x10
constexpr XMPW_OPTIONS XMPW_IS_QUALIFIER = 0x2;     // 0x20
constexpr XMPW_OPTIONS XMPW_HAS_LANG = 0x4;         // 0x40
constexpr XMPW_OPTIONS XMPW_HAS_TYPE = 0x8;         // 0x80
constexpr XMPW_OPTIONS XMPW_IS_STRUCT = 0x10;       // 0x100
constexpr XMPW_OPTIONS XMPW_IS_ARRAY = 0x20;        // 0x200
constexpr XMPW_OPTIONS XMPW_ARRAY_ORDERED = 0x40;   // 0x400
constexpr XMPW_OPTIONS XMPW_ARRAY_ALT = 0x80;       // 0x800
constexpr XMPW_OPTIONS XMPW_ARRAY_ALTTEXT = 0x100;  // 0x1000
constexpr XMPW_OPTIONS XMPW_IS_ALIAS = 0x200;       // 0x10000
constexpr XMPW_OPTIONS XMPW_HAS_ALIASES = 0x400;    // 0x20000
constexpr XMPW_OPTIONS XMPW_IS_INTERNAL = 0x800;    // 0x40000
constexpr XMPW_OPTIONS XMPW_IS_STABLE = 0x1000;     // 0x100000
constexpr XMPW_OPTIONS XMPW_IS_DERIVED = 0x2000;    // 0x200000
constexpr XMPW_OPTIONS XMPW_SCHEMA_NODE = 0x8000;   // 0x80000000

constexpr int XMPW_POOL_SIZE = 500000;      // bytes of a context's string pool
constexpr int XMPW_CONVERT_BUFFER = 2048;   // UTF-8 to command page conversions
constexpr int XMPW_LANG_MAX = 30;           // characters of a split language
constexpr int XMPW_LANG_SIZE = XMPW_LANG_MAX + 1;
constexpr int XMPW_ERROR_TOO_SMALL = 107;   // toolkit error: packet does not fit

// Results of xmpw_serialize.
constexpr int XMPW_SERIAL_OK = 0;
constexpr int XMPW_SERIAL_TOO_SMALL = 1;
constexpr int XMPW_SERIAL_FAILED = 2;

// The text a full pool hands back instead of a copy.
extern const char XMPW_POOL_FULL[];  // "String Pool Full"

// ---------------------------------------------------------------------------
// String pool: a fixed-size arena of NUL-terminated texts. Texts are never
// freed one by one; the whole buffer goes with the pool.
struct STRING_POOL {
    char *base;          // start of the buffer, null until init succeeds
    char *cursor;        // next free byte
    int size;            // capacity in bytes
    uint8_t add_failed;  // the last add found no room: append refuses

    STRING_POOL();
    ~STRING_POOL();
    STRING_POOL(const STRING_POOL &) = delete;
    STRING_POOL &operator=(const STRING_POOL &) = delete;

    // Allocates size bytes; false (pool unchanged) for a size of 0 or less,
    // when the pool already has a buffer, or when memory runs out.
    bool init(int size);
    // Copies n bytes of text and a NUL; returns the copy, or XMPW_POOL_FULL
    // (nothing copied) when they do not fit or n is negative. A null text
    // counts as the empty text.
    const char *add_n(const char *text, int n);
    const char *add(const char *text);
    // Extends the text added last: the new bytes overwrite its terminator
    // (one NUL, never before base) and get a NUL of their own. False, pool
    // unchanged, when they do not fit or when the last add failed (the
    // text before it must not grow in its place).
    bool append_n(const char *text, int n);
    bool append(const char *text);
    int remaining() const;  // base + size - cursor
};

// ---------------------------------------------------------------------------
// Handles.

struct XMP_ITER;

// One parsed packet. Every text a bridge operation returns for it lives in
// its pool until xmp_context_delete.
struct XMP_CONTEXT {
    ::_Xmp *meta;       // toolkit metadata object, owned
    STRING_POOL *pool;  // XMPW_POOL_SIZE bytes, owned
    XMP_ITER *iters;    // iterators still open over this context
    int kept;           // the tree may hold names kept from the toolkit's rewording (xmp_kept.h)
    int kept_items;     // and alternatives holding an item of XMPW_KEPT_ITEM_LANG, which walks pass over
};

// One walk over a context's tree. Deleting the context first leaves the
// handle inert (no more nodes) rather than pointing at freed memory.
struct XMP_ITER {
    ::_XmpIterator *iter;  // toolkit iterator, owned; null once detached
    XMP_CONTEXT *context;  // walked context, not owned; null once deleted
    XMP_ITER *next;        // next open iterator of the same context
};

// ---------------------------------------------------------------------------
// Small helpers.

// The context's pool: add_n when n is not 0, else add. A null context
// gives XMPW_POOL_FULL.
const char *xmpw_pool_add(XMP_CONTEXT *context, const char *text, int n);
// The context's pool: append_n when n is not 0, else append; false for a
// null context.
bool xmpw_pool_append(XMP_CONTEXT *context, const char *text, int n);
// Index of the first ch in text; -1 for a null or empty text or none.
int xmpw_find_char(const char *text, char ch);
// pos advanced over spaces and commas, never past the end of text.
int xmpw_skip_separators(const char *text, int pos);
// pos advanced to the next space or comma, or to the end of text.
int xmpw_skip_to_separator(const char *text, int pos);

// Option translation, bit for bit by the table above; bits outside it are
// dropped.
XMPW_OPTIONS xmpw_options_from_toolkit(uint32_t bits);
uint32_t xmpw_options_to_toolkit(XMPW_OPTIONS options);

// ---------------------------------------------------------------------------
// Toolkit life. Messages go to standard error unless the no-errors flag is
// set; the toolkit's own output is kept off standard error.

// Starts the toolkit; false after "Error: Failed to initialise XMP toolkit\n"
// (or the caught-error message naming xmp_init()). xmp_context_create starts
// it when no start has yet succeeded (and none failed): a program need not.
bool xmp_init();
// Stops the toolkit (one stop per start); failures are reported and
// swallowed. A later xmp_context_create starts it again.
void xmp_term();

// ---------------------------------------------------------------------------
// Contexts.

// Why a packet was refused: the toolkit's error number and text, or 0 and
// "unknown exception" for an exception that is not the toolkit's.
struct XMPW_FAULT {
    int id;
    char text[256];
};

// Parses length bytes at buffer into a new context with its pool. Aliases
// and a "uuid:" rdf:about stay as the packet has them (xmp_kept.h): every
// path, property access and serialised packet of the bridge shows them so.
// Null when
// the toolkit refuses the packet (after "Error: Caught XMP_Error %d : %s in
// xmp_context_create()\n"; with a fault record the reason goes there instead
// and nothing is printed, so that the caller can name the file), for a
// negative length or a null buffer with a length, or when memory runs out.
// Under the trace flag the parsed tree is dumped to standard output through
// xmpw_dump_callback.
XMP_CONTEXT *xmp_context_create(const char *buffer, int length, XMPW_FAULT *fault = nullptr);
// Output routine of the dump: writes length bytes of text to stream (a
// FILE *) and flushes it; 0, or errno when fewer bytes were written.
int xmpw_dump_callback(void *stream, const char *text, uint32_t length);
// Frees the toolkit object, the pool with every text in it and the handle;
// iterators still open over it are detached first. Null is ignored.
void xmp_context_delete(XMP_CONTEXT *context);

// ---------------------------------------------------------------------------
// Iteration over the whole tree: schema nodes, properties, array items,
// struct fields and qualifiers, in the toolkit's order.

XMP_ITER *xmp_iter_create(XMP_CONTEXT *context);
// Next node: its schema URI, path and value (copies in the context's pool)
// and its options. False at the end, on a toolkit error, or once the context
// is gone; the outputs are then left as they were.
bool xmp_iter_get_next(XMP_ITER *iter, const char **schema, const char **path, const char **value,
                       XMPW_OPTIONS *options);
void xmp_iter_delete(XMP_ITER *iter);

// ---------------------------------------------------------------------------
// Namespaces (the toolkit's process-wide registry).

// Prefix registered for uri, with its ':', in the pool of the iterator's
// context; the empty text when uri is not registered; null on failure.
const char *xmpw_get_ns_prefix(XMP_ITER *iter, const char *uri);
// URI registered for prefix (with or without its ':'), in the context's
// pool; the empty text when the prefix is not registered; null on failure.
const char *xmpw_get_ns_name(XMP_CONTEXT *context, const char *prefix);
// Prefix the registry holds for uri, with its ':', in the context's pool.
// A uri the registry does not know is registered first under suggested
// (with or without its ':'; the toolkit picks another when that prefix is
// taken). Null when the uri cannot be registered or on failure.
const char *xmpw_ns_prefix(XMP_CONTEXT *context, const char *uri, const char *suggested);

// ---------------------------------------------------------------------------
// Serialisation into the caller's buffer of size bytes: the packet is
// padded by the toolkit to exactly size - 1 bytes and followed by a NUL.
// XMPW_SERIAL_OK: buffer filled; XMPW_SERIAL_TOO_SMALL: the packet does not
// fit in size - 1 bytes; XMPW_SERIAL_FAILED: any other failure. The buffer
// is written only on XMPW_SERIAL_OK.
int xmpw_serialize(XMP_CONTEXT *context, char *buffer, int size);

// ---------------------------------------------------------------------------
// Property access. Each returns true when the toolkit call succeeded (for
// the exists tests: when the node is there), false otherwise; none prints.
//
// ns is the property's namespace URI; name may carry that namespace's
// prefix (dc:title) or not (title). Struct fields: ns is the struct's
// namespace; a field name without a prefix is in the same namespace
// (Flash + Fired -> Flash/exif:Fired), a field name with a prefix names its
// own (DerivedFrom + stRef:documentID). Array indexes count from 1; -1 is
// the last item.

bool xmpw_property_exists(XMP_CONTEXT *context, const char *ns, const char *name);
bool xmpw_struct_field_exists(XMP_CONTEXT *context, const char *ns, const char *struct_name,
                              const char *field_name);
bool xmpw_array_item_exists(XMP_CONTEXT *context, const char *ns, const char *array_name, int index);

// A null value is set as the empty text.
bool xmpw_set_property(XMP_CONTEXT *context, const char *ns, const char *name, const char *value);
// Makes name an empty container of the given form (XMPW_IS_ARRAY, ...).
bool xmpw_set_node_options(XMP_CONTEXT *context, const char *ns, const char *name, XMPW_OPTIONS options);
bool xmpw_set_struct_field(XMP_CONTEXT *context, const char *ns, const char *struct_name,
                           const char *field_name, const char *value);
// index 0: the value becomes the new first item; -1: it is appended after
// the last item; n >= 1: item n is replaced.
bool xmpw_set_array_item(XMP_CONTEXT *context, const char *ns, const char *array_name, int index,
                         const char *value);

bool xmpw_delete_property(XMP_CONTEXT *context, const char *ns, const char *name);
bool xmpw_delete_struct_field(XMP_CONTEXT *context, const char *ns, const char *struct_name,
                              const char *field_name);
bool xmpw_delete_array_item(XMP_CONTEXT *context, const char *ns, const char *array_name, int index);

// Language alternatives. The toolkit keeps an x-default item in step.
bool xmpw_set_localized_text(XMP_CONTEXT *context, const char *ns, const char *name,
                             const char *language, const char *value);
// Item for language: its value and the language it carries, converted to
// the command code page and pooled. Both outputs are null unless the result
// is true.
bool xmpw_get_localized_text(XMP_CONTEXT *context, const char *ns, const char *name,
                             const char *language, const char **value, const char **actual_language);

// Splits language at its first '-' into generic and specific forms, each
// cut to XMPW_LANG_MAX characters (buffers of XMPW_LANG_SIZE bytes):
// en -> en, en; en-GB -> en, en-GB; en- -> en, en; -GB -> "", GB.
void xmpw_split_language(const char *language, char *generic, char *specific);

}  // namespace pixlore

#endif
