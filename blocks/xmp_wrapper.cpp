// XMP bridge over Exempi: string pool, contexts, iteration, namespaces,
// serialisation and property access. Exempi reports failures as a false
// result, a negative error number (xmp_get_error) and a text written to
// std::cerr; the bridge keeps that text off standard error and prints its
// own messages under the settings' silence flags.
#include "blocks/xmp_wrapper.h"

#include <exempi/xmp.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <new>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "blocks/xmp_kept.h"
#include "core/exif_charset.h"
#include "core/pixlore.h"

namespace pixlore {

// This address doubles as the failure marker: callers such as xmpw_ns_prefix compare pointers with
// it, not characters, so a pooled text that happens to spell the same words is not taken for a
// failure.
const char XMPW_POOL_FULL[] = "String Pool Full";

// ---------------------------------------------------------------------------
// String pool

STRING_POOL::STRING_POOL() : base(nullptr), cursor(nullptr), size(0), add_failed(0) {}

// Every pointer handed out by add points into this one buffer, so all pooled texts end together
// with the pool.
STRING_POOL::~STRING_POOL()
{
    std::free(base);
}

bool STRING_POOL::init(int new_size)
{
    // A second init is refused, because replacing the buffer would leave the texts already handed
    // out dangling.
    if (new_size <= 0 || base != nullptr)
        return false;
    char *buffer = (char *)std::malloc((size_t)new_size);
    if (buffer == nullptr)
        return false;
    base = cursor = buffer;
    size = new_size;
    add_failed = 0;
    return true;
}

// Copies n bytes to the cursor, terminates them and moves the cursor past the terminator. The
// address returned stays valid as long as the pool, since the buffer is never moved or grown.
// Bytes are copied by count, so text needs no terminator of its own; a null text is meant for n
// equal to 0.
const char *STRING_POOL::add_n(const char *text, int n)
{
    if (text == nullptr)
        text = "";
    // (cursor - base) + n + 1 <= size, written so that nothing overflows.
    if (base == nullptr || n < 0 || n >= remaining()) {
        // The flag lasts until the next add that succeeds. It makes append_n refuse in between;
        // otherwise the continuation of a text that was not stored would be glued to the one
        // stored before it.
        add_failed = 1;
        return XMPW_POOL_FULL;
    }
    char *copy = cursor;
    std::memcpy(copy, text, (size_t)n);
    copy[n] = '\0';
    cursor = copy + n + 1;
    add_failed = 0;
    return copy;
}

const char *STRING_POOL::add(const char *text)
{
    return add_n(text, text != nullptr ? (int)std::strlen(text) : 0);
}

// Extends the text added last in place, so the pointer add returned for it now reads the longer
// text. With "dc" at offsets 0 to 2 and the cursor at 3, appending ":x" starts at offset 2, puts
// the terminator at 4 and leaves the cursor at 5.
bool STRING_POOL::append_n(const char *text, int n)
{
    if (text == nullptr)
        text = "";
    if (base == nullptr || n < 0 || add_failed)
        return false;
    // Step back over the terminator of the text added last, only that one:
    // an empty text before it is a text of its own.
    char *start = (cursor > base && cursor[-1] == '\0') ? cursor - 1 : cursor;
    // The sum is made in 64 bits, so a very large n cannot wrap around and pass the test. A
    // refusal here leaves the earlier text unchanged and does not set add_failed.
    if ((int64_t)(start - base) + n + 1 > (int64_t)size)
        return false;
    // memmove is used because text may itself lie in the pool and overlap the place written to.
    std::memmove(start, text, (size_t)n);
    start[n] = '\0';
    cursor = start + n + 1;
    return true;
}

bool STRING_POOL::append(const char *text)
{
    return append_n(text, text != nullptr ? (int)std::strlen(text) : 0);
}

// Counts the free bytes, terminator included: a text of n characters fits only when n is below
// this number.
int STRING_POOL::remaining() const
{
    return (int)(base + size - cursor);
}

const char *xmpw_pool_add(XMP_CONTEXT *context, const char *text, int n)
{
    if (context == nullptr || context->pool == nullptr)
        return XMPW_POOL_FULL;
    // A length of 0 means "measure it", so text must then be null or terminated. To store an empty
    // text, pass "" with 0; passing 0 with a longer text stores the whole text.
    return n != 0 ? context->pool->add_n(text, n) : context->pool->add(text);
}

// Follows the same length rule as xmpw_pool_add. False means that nothing was appended, either for
// want of room or because the last add had failed.
bool xmpw_pool_append(XMP_CONTEXT *context, const char *text, int n)
{
    if (context == nullptr || context->pool == nullptr)
        return false;
    return n != 0 ? context->pool->append_n(text, n) : context->pool->append(text);
}

// ---------------------------------------------------------------------------
// Text helpers

int xmpw_find_char(const char *text, char ch)
{
    if (text == nullptr || *text == '\0')
        return -1;
    const char *p = std::strchr(text, ch);
    // strchr finds the terminator when asked for '\0', so that case is turned into "not found". In
    // "dc:title" a search for ':' gives 2.
    return (p != nullptr && ch != '\0') ? (int)(p - text) : -1;
}

static bool is_separator(char c)
{
    return c == ' ' || c == ',';
}

// Together with xmpw_skip_to_separator this walks a list of words. In "ab, c" the word at 0 ends
// at 2, and skipping separators from 2 gives 4, where "c" starts. Both stop at the terminator, and
// pos must not lie beyond it on entry.
int xmpw_skip_separators(const char *text, int pos)
{
    if (text == nullptr)
        return pos;
    while (text[pos] != '\0' && is_separator(text[pos]))
        pos++;
    return pos;
}

int xmpw_skip_to_separator(const char *text, int pos)
{
    if (text == nullptr)
        return pos;
    while (text[pos] != '\0' && !is_separator(text[pos]))
        pos++;
    return pos;
}

// ---------------------------------------------------------------------------
// Option translation

struct OPTION_BIT {
    XMPW_OPTIONS bridge;
    uint32_t toolkit;
};

// clang-format off
// bridge bit  toolkit bit
static const OPTION_BIT option_bits[] = {
    {XMPW_HAS_QUALIFIERS, 0x10},
    {XMPW_IS_QUALIFIER,   0x20},
    {XMPW_HAS_LANG,       0x40},
    {XMPW_HAS_TYPE,       0x80},
    {XMPW_IS_STRUCT,      0x100},
    {XMPW_IS_ARRAY,       0x200},
    {XMPW_ARRAY_ORDERED,  0x400},
    {XMPW_ARRAY_ALT,      0x800},
    {XMPW_ARRAY_ALTTEXT,  0x1000},
    {XMPW_IS_ALIAS,       0x10000},
    {XMPW_HAS_ALIASES,    0x20000},
    {XMPW_IS_INTERNAL,    0x40000},
    {XMPW_IS_STABLE,      0x100000},
    {XMPW_IS_DERIVED,     0x200000},
    {XMPW_SCHEMA_NODE,    0x80000000u},
};
// clang-format on
static_assert(sizeof(option_bits) / sizeof(option_bits[0]) == 15, "one row per option bit");

// Bits without a row are dropped, not passed through. For example 0x600 matches the rows 0x200 and
// 0x400 and gives XMPW_IS_ARRAY with XMPW_ARRAY_ORDERED.
XMPW_OPTIONS xmpw_options_from_toolkit(uint32_t bits)
{
    XMPW_OPTIONS options = 0;
    for (const OPTION_BIT &row : option_bits)
        if (bits & row.toolkit)
            options |= row.bridge;
    return options;
}

uint32_t xmpw_options_to_toolkit(XMPW_OPTIONS options)
{
    uint32_t bits = 0;
    for (const OPTION_BIT &row : option_bits)
        if (options & row.bridge)
            bits |= row.toolkit;
    return bits;
}

// ---------------------------------------------------------------------------
// Toolkit calls. Exempi writes the text of every error it catches to
// std::cerr; TOOLKIT_CALL holds that stream for the length of one call so
// that nothing reaches standard error unasked, and keeps the text for the
// bridge's own message.

namespace {

// Lives on the stack around toolkit calls. The stream belongs to the whole process, so anything
// else written to std::cerr during that time lands in text as well. Keep the scope short, and read
// error() and message() before it ends.
struct TOOLKIT_CALL {
    std::stringbuf text;
    // Must stay declared after text: members are initialised in declaration order, and the
    // initialiser of saved already hands the address of text to std::cerr.
    std::streambuf *saved;

    TOOLKIT_CALL() : saved(std::cerr.rdbuf(&text)) {}
    // Runs during stack unwinding too, so when a catch block prints its message the original
    // stream buffer is back in place.
    ~TOOLKIT_CALL() { std::cerr.rdbuf(saved); }
    TOOLKIT_CALL(const TOOLKIT_CALL &) = delete;
    TOOLKIT_CALL &operator=(const TOOLKIT_CALL &) = delete;

    // The toolkit's error number of the call, made positive (0: none).
    int error() const
    {
        // This is the number of the latest toolkit call, so it has to be read before another
        // Exempi function is called.
        int e = xmp_get_error();
        return e < 0 ? -e : e;
    }
    // The last line the toolkit wrote, without its line end.
    std::string message()
    {
        // Line ends are trimmed first, so that the search for '\n' finds the break before the last
        // line and not the one that closes it. "a\nb\n" gives "b".
        std::string all = text.str();
        while (!all.empty() && (all.back() == '\n' || all.back() == '\r'))
            all.pop_back();
        size_t nl = all.rfind('\n');
        return nl == std::string::npos ? all : all.substr(nl + 1);
    }
};

// An Exempi string for one call's output, freed with it.
struct TOOLKIT_STRING {
    XmpStringPtr s;

    TOOLKIT_STRING() : s(xmp_string_new()) {}
    ~TOOLKIT_STRING()
    {
        if (s != nullptr)
            xmp_string_free(s);
    }
    TOOLKIT_STRING(const TOOLKIT_STRING &) = delete;
    TOOLKIT_STRING &operator=(const TOOLKIT_STRING &) = delete;

    bool ok() const { return s != nullptr; }
    const char *text() const
    {
        const char *t = s != nullptr ? xmp_string_cstr(s) : nullptr;
        return t != nullptr ? t : "";
    }
    int length() const { return s != nullptr ? (int)xmp_string_len(s) : 0; }
};

}  // namespace

// "Error: Caught XMP_Error %d : %s in NAME()\n" for a failed lifetime call.
static void report_lifetime_error(TOOLKIT_CALL &call, const char *operation)
{
    exif_error("Error: Caught XMP_Error %d : %s in %s()\n", call.error(), call.message().c_str(), operation);
}

static void report_unknown_exception(const char *operation)
{
    exif_error("Error: Caught unknown exception in %s()\n", operation);
}

// "\nCaught XMP_Error ..." for a failed lookup or iteration step.
static void report_lookup_error(TOOLKIT_CALL &call, const char *operation)
{
    exif_error("\nCaught XMP_Error %d : %s in %s()\n", call.error(), call.message().c_str(), operation);
}

// ---------------------------------------------------------------------------
// Toolkit life

// Whether the toolkit runs: set by a start, cleared by a stop.
static bool toolkit_running = false;

bool xmp_init()
{
    try {
        TOOLKIT_CALL call;
        // The leading :: selects Exempi's function. Without it the name would resolve to this
        // bridge function, which would call itself without end.
        if (::xmp_init()) {
            toolkit_running = true;
            return true;
        }
        if (call.error() != 0)
            report_lifetime_error(call, "xmp_init");
        else
            exif_error("Error: Failed to initialise XMP toolkit\n");
        return false;
    } catch (...) {
        report_unknown_exception("xmp_init");
        return false;
    }
}

void xmp_term()
{
    try {
        TOOLKIT_CALL call;
        ::xmp_terminate();
        // Once cleared, the next xmp_context_create starts the toolkit again, unless an earlier
        // start made by start_toolkit had failed.
        toolkit_running = false;
        if (call.error() != 0)
            report_lifetime_error(call, "xmp_term");
    } catch (...) {
        report_unknown_exception("xmp_term");
    }
}

// ---------------------------------------------------------------------------
// Contexts

int xmpw_dump_callback(void *stream, const char *text, uint32_t length)
{
    FILE *out = (FILE *)stream;
    if (out == nullptr || (text == nullptr && length != 0))
        return EINVAL;
    // errno is cleared first so that a value left by an earlier call is not reported for a short
    // write. If the write falls short without setting it, EIO stands in.
    errno = 0;
    size_t written = length != 0 ? std::fwrite(text, 1, length, out) : 0;
    std::fflush(out);
    if (written < length)
        return errno != 0 ? errno : EIO;
    return 0;
}

// Nesting of a node below its schema: one level per path step.
static int path_depth(const char *path)
{
    int depth = 1;
    for (const char *p = path; *p != '\0'; p++)
        if (*p == '/' || *p == '[')
            depth++;
    return depth;
}

static void dump_text(const std::string &text)
{
    xmpw_dump_callback(stdout, text.data(), (uint32_t)text.size());
}

// True for an item the bridge added to keep an alternative as written
// (xmp_kept.h), which no walk shows.
static bool is_kept_item(XMP_CONTEXT *context, const char *schema, const char *path)
{
    const size_t n = std::strlen(path);
    if (n == 0 || path[n - 1] != ']')
        return false;
    TOOLKIT_STRING lang;
    uint32_t bits = 0;
    return lang.ok() && xmp_get_property(context->meta, schema, (std::string(path) + "/?xml:lang").c_str(), lang.s, &bits) &&
           std::strcmp(lang.text(), XMPW_KEPT_ITEM_LANG) == 0;
}

// The trace dump of a parsed tree: a schema line per namespace, then one
// line per node, indented by its depth, with its value and option bits.
static void dump_tree(XMP_CONTEXT *context)
{
    TOOLKIT_CALL call;
    dump_text("Dumping XMP object\n");
    XmpIteratorPtr iter = xmp_iterator_new(context->meta, nullptr, nullptr, XMP_ITER_PROPERTIES);
    if (iter == nullptr)
        return;
    TOOLKIT_STRING schema, path, value;
    uint32_t bits = 0;
    while (schema.ok() && path.ok() && value.ok() && xmp_iterator_next(iter, schema.s, path.s, value.s, &bits)) {
        if (context->kept_items && is_kept_item(context, schema.text(), path.text())) {
            // The item's children, its xml:lang qualifier among them, come later in the walk.
            // Skipping the subtree keeps them from being shown without their item.
            xmp_iterator_skip(iter, XMP_ITER_SKIPSUBTREE);
            continue;
        }
        char options[32];
        std::snprintf(options, sizeof(options), "0x%x", (unsigned)bits);
        std::string line;
        if (bits & 0x80000000u) {
            TOOLKIT_STRING prefix;
            if (prefix.ok())
                xmp_namespace_prefix(schema.text(), prefix.s);
            line = std::string("\n   ") + schema.text() + "  " + (prefix.ok() ? prefix.text() : "") + "  (" +
                   options + " : schema)\n";
        } else {
            // The depth is taken from the path after kept names are stripped, so the indentation
            // fits what is printed. At three spaces per level and one extra level, "dc:title" is
            // indented by 6 and "dc:title[1]" by 9.
            std::string shown = path.text();
            if (context->kept)
                xmpw_strip_kept(&shown);
            line.assign((size_t)(3 * (path_depth(shown.c_str()) + 1)), ' ');
            line += shown;
            line += " = \"";
            line += value.text();
            line += "\"";
            if (bits != 0)
                line += std::string("  (") + options + ")";
            line += "\n";
        }
        dump_text(line);
    }
    xmp_iterator_free(iter);
}

// The toolkit starts with the first context a run makes, not with the
// program: a run that meets no XMP packet never loads its tables. A start
// that failed is not tried again (its message is given once).
static void start_toolkit()
{
    // Remembered for the rest of the run. Context creation still goes on after a failed start, and
    // it is then up to xmp_new whether the packet is refused.
    static bool start_failed = false;
    if (!toolkit_running && !start_failed)
        start_failed = !xmp_init();
}

// A refusal of xmp_context_create, by the toolkit (call) or by an exception
// that is not its own (null): told, or kept for the caller.
static void refuse_packet(XMPW_FAULT *fault, TOOLKIT_CALL *call)
{
    if (fault == nullptr) {
        if (call != nullptr)
            report_lifetime_error(*call, "xmp_context_create");
        else
            report_unknown_exception("xmp_context_create");
        return;
    }
    // An id of 0 with a text marks an exception that did not come through the toolkit's error
    // number; a toolkit refusal carries that number. snprintf cuts a long message to the size of
    // the field.
    fault->id = call != nullptr ? call->error() : 0;
    std::snprintf(fault->text, sizeof fault->text, "%s",
                  call != nullptr ? call->message().c_str() : "unknown exception");
}

// Builds a context from a packet: names that need it are rewritten first, then the toolkit parses
// the text, then the pool is set up. The caller owns the result and ends it with
// xmp_context_delete. A null buffer with length 0 parses the empty text. With a fault given, a
// refusal is stored there and not printed.
XMP_CONTEXT *xmp_context_create(const char *buffer, int length, XMPW_FAULT *fault)
{
    // Cleared before the argument test, so a null result with id 0 and an empty text tells the
    // caller that the arguments were rejected.
    if (fault != nullptr)
        *fault = XMPW_FAULT{0, ""};
    if (length < 0 || (buffer == nullptr && length != 0))
        return nullptr;
    start_toolkit();
    XMP_CONTEXT *context = nullptr;
    try {
        context = new XMP_CONTEXT{nullptr, nullptr, nullptr, 0, 0};
        // Declared outside the if below because buffer is pointed into it; the rewritten text has
        // to stay alive until xmp_new has read it.
        std::string kept_text;
        int items_added = 0;
        if (buffer != nullptr && xmpw_keep_names(buffer, (size_t)length, &kept_text, &items_added) > 0) {
            // kept makes later calls translate names on the way in and out, and kept_items makes
            // walks look for added items. A packet that needed no rewriting has both at 0 and
            // skips that work.
            context->kept = 1;
            context->kept_items = items_added > 0 ? 1 : 0;
            buffer = kept_text.data();
            length = (int)kept_text.size();
        }
        {
            TOOLKIT_CALL call;
            context->meta = xmp_new(buffer != nullptr ? buffer : "", (size_t)length);
            if (context->meta == nullptr) {
                refuse_packet(fault, &call);
                delete context;
                return nullptr;
            }
        }
        context->pool = new STRING_POOL();
        // A pool without a buffer answers every add with XMPW_POOL_FULL.
        (void)context->pool->init(XMPW_POOL_SIZE);
        // The dump runs inside the try, so an exception thrown while tracing also discards the
        // context and gives null.
        if (exif_settings->trace)
            dump_tree(context);
        return context;
    } catch (...) {
        refuse_packet(fault, nullptr);
        if (context != nullptr) {
            // Reached when something after the parse throws, for example the allocation of the
            // pool. The tree is freed here because a plain delete of the context does not free it.
            if (context->meta != nullptr)
                xmp_free(context->meta);
            delete context->pool;
            delete context;
        }
        return nullptr;
    }
}

// Frees the toolkit iterator of an open walk and cuts it loose from its
// context; the handle itself stays with its owner.
static void detach_iter(XMP_ITER *iter)
{
    if (iter->iter != nullptr) {
        TOOLKIT_CALL call;
        xmp_iterator_free(iter->iter);
        iter->iter = nullptr;
    }
    iter->context = nullptr;
    iter->next = nullptr;
}

// Ends the context and every text in its pool. Iterators still open are not deleted, since their
// owners hold the handles; they are detached, after which xmp_iter_get_next returns false and
// xmp_iter_delete only releases the handle.
void xmp_context_delete(XMP_CONTEXT *context)
{
    if (context == nullptr)
        return;
    try {
        // Walks are closed before the tree they run over is freed. The list head is advanced first
        // because detach_iter clears next.
        while (context->iters != nullptr) {
            XMP_ITER *iter = context->iters;
            context->iters = iter->next;
            detach_iter(iter);
        }
        if (context->meta != nullptr) {
            TOOLKIT_CALL call;
            if (!xmp_free(context->meta) && call.error() != 0)
                report_lifetime_error(call, "xmp_context_delete");
            context->meta = nullptr;
        }
    } catch (...) {
        report_unknown_exception("xmp_context_delete");
    }
    // Placed after the try so that pool and context are released even when the toolkit throws.
    delete context->pool;
    delete context;
}

// ---------------------------------------------------------------------------
// Iteration

XMP_ITER *xmp_iter_create(XMP_CONTEXT *context)
{
    if (context == nullptr || context->meta == nullptr)
        return nullptr;
    try {
        TOOLKIT_CALL call;
        XmpIteratorPtr toolkit_iter = xmp_iterator_new(context->meta, nullptr, nullptr, XMP_ITER_PROPERTIES);
        if (toolkit_iter == nullptr) {
            report_lifetime_error(call, "xmp_iter_create");
            return nullptr;
        }
        XMP_ITER *iter = new (std::nothrow) XMP_ITER{toolkit_iter, context, context->iters};
        if (iter == nullptr) {
            // The toolkit iterator has no owner yet at this point, so it must be freed by hand.
            xmp_iterator_free(toolkit_iter);
            report_unknown_exception("xmp_iter_create");
            return nullptr;
        }
        context->iters = iter;
        return iter;
    } catch (...) {
        report_unknown_exception("xmp_iter_create");
        return nullptr;
    }
}

// Delivers the next visible node, with its three texts copied into the pool so that they outlive
// the step. Each step uses up pool space. When the pool is full the call still returns true and
// the text that did not fit reads XMPW_POOL_FULL. On false the outputs are not touched.
bool xmp_iter_get_next(XMP_ITER *iter, const char **schema, const char **path, const char **value,
                       XMPW_OPTIONS *options)
{
    if (iter == nullptr || iter->iter == nullptr || iter->context == nullptr)
        return false;
    try {
        TOOLKIT_CALL call;
        TOOLKIT_STRING s, p, v;
        if (!s.ok() || !p.ok() || !v.ok())
            return false;
        uint32_t bits = 0;
        XMP_CONTEXT *context = iter->context;
        for (;;) {
            if (!xmp_iterator_next(iter->iter, s.s, p.s, v.s, &bits)) {
                // The toolkit returns false both at the end of the walk and on an error; only the
                // error number tells them apart, so a normal end prints nothing.
                if (call.error() != 0)
                    report_lookup_error(call, "xmp_iter_get_next");
                return false;
            }
            if (!context->kept_items || !is_kept_item(context, s.text(), p.text()))
                break;
            xmp_iterator_skip(iter->iter, XMP_ITER_SKIPSUBTREE);
        }
        std::string node_path(p.text(), (size_t)p.length());
        if (context->kept)
            xmpw_strip_kept(&node_path);
        const char *pooled_schema = xmpw_pool_add(context, s.text(), s.length());
        const char *pooled_path = xmpw_pool_add(context, node_path.data(), (int)node_path.size());
        const char *pooled_value = xmpw_pool_add(context, v.text(), v.length());
        if (schema != nullptr)
            *schema = pooled_schema;
        if (path != nullptr)
            *path = pooled_path;
        if (value != nullptr)
            *value = pooled_value;
        if (options != nullptr)
            *options = xmpw_options_from_toolkit(bits);
        return true;
    } catch (...) {
        return false;
    }
}

void xmp_iter_delete(XMP_ITER *iter)
{
    if (iter == nullptr)
        return;
    try {
        XMP_CONTEXT *context = iter->context;
        if (context != nullptr) {
            // Walks the links, not the nodes, so that removing the first entry and a later one is
            // the same assignment. A handle detached by xmp_context_delete has a null context and
            // skips this step.
            for (XMP_ITER **link = &context->iters; *link != nullptr; link = &(*link)->next) {
                if (*link == iter) {
                    *link = iter->next;
                    break;
                }
            }
        }
        if (iter->iter != nullptr) {
            TOOLKIT_CALL call;
            if (!xmp_iterator_free(iter->iter) && call.error() != 0)
                report_lifetime_error(call, "xmp_iter_delete");
        }
    } catch (...) {
        report_unknown_exception("xmp_iter_delete");
    }
    delete iter;
}

// ---------------------------------------------------------------------------
// Namespaces

const char *xmpw_get_ns_prefix(XMP_ITER *iter, const char *uri)
{
    if (iter == nullptr || iter->context == nullptr || uri == nullptr)
        return nullptr;
    try {
        TOOLKIT_CALL call;
        TOOLKIT_STRING prefix;
        if (!prefix.ok())
            return nullptr;
        // Found or not is not asked: an unknown URI gives the empty text.
        if (!xmp_namespace_prefix(uri, prefix.s)) {
            if (call.error() != 0) {
                report_lookup_error(call, "xmpw_get_ns_prefix");
                return nullptr;
            }
            return xmpw_pool_add(iter->context, "", 0);
        }
        return xmpw_pool_add(iter->context, prefix.text(), prefix.length());
    } catch (...) {
        return nullptr;
    }
}

// The reverse lookup of xmpw_get_ns_prefix, with the same split between null for an error and an
// empty text for an unknown prefix.
const char *xmpw_get_ns_name(XMP_CONTEXT *context, const char *prefix)
{
    if (context == nullptr || prefix == nullptr)
        return nullptr;
    try {
        TOOLKIT_CALL call;
        TOOLKIT_STRING uri;
        if (!uri.ok())
            return nullptr;
        if (!xmp_prefix_namespace_uri(prefix, uri.s)) {
            if (call.error() != 0) {
                report_lookup_error(call, "xmpw_get_ns_name");
                return nullptr;
            }
            return xmpw_pool_add(context, "", 0);
        }
        return xmpw_pool_add(context, uri.text(), uri.length());
    } catch (...) {
        return nullptr;
    }
}

// Returns a prefix ending in ':' for the URI, registering the suggested one when the toolkit knows
// none. Unlike the two lookups above it gives null, not an empty text, when no prefix can be had.
const char *xmpw_ns_prefix(XMP_CONTEXT *context, const char *uri, const char *suggested)
{
    if (context == nullptr || uri == nullptr || *uri == '\0')
        return nullptr;
    try {
        TOOLKIT_CALL call;
        TOOLKIT_STRING prefix;
        if (!prefix.ok())
            return nullptr;
        if (!xmp_namespace_prefix(uri, prefix.s) || prefix.length() == 0) {
            if (suggested == nullptr || *suggested == '\0')
                return nullptr;
            // The name is registered without its colon, so "dc:" and "dc" are treated alike. A
            // suggestion that is only ":" becomes empty and is refused.
            std::string bare(suggested);
            if (bare.back() == ':')
                bare.pop_back();
            if (bare.empty() || !xmp_register_namespace(uri, bare.c_str(), prefix.s) || prefix.length() == 0)
                return nullptr;
        }
        // Built from what the toolkit stored in prefix, not from the suggestion. The length was
        // checked above, so back() is never called on an empty string.
        std::string text(prefix.text(), (size_t)prefix.length());
        if (text.back() != ':')
            text += ':';
        const char *pooled = xmpw_pool_add(context, text.c_str(), (int)text.size());
        // A full pool is reported as null, because the marker text could otherwise be used as if
        // it were a prefix.
        return pooled == XMPW_POOL_FULL ? nullptr : pooled;
    } catch (...) {
        return nullptr;
    }
}

// ---------------------------------------------------------------------------
// Serialisation

// Takes the kept names off a packet the toolkit padded and pads it again,
// before its trailer, to length bytes. False when it is longer.
static bool pad_restored(std::string *text, uint32_t length)
{
    xmpw_restore_names(text);
    if (text->size() >= (size_t)length)
        return text->size() == (size_t)length;
    size_t trailer = text->rfind("<?xpacket end=");
    if (trailer == std::string::npos)
        return false;
    // The spaces go in front of the trailer, so it stays the last thing in the packet. If the
    // restored text is 4090 bytes and 4096 are wanted, 6 spaces are inserted.
    text->insert(trailer, (size_t)length - text->size(), ' ');
    return true;
}

// Fills buffer with a packet of size - 1 bytes and a terminator, the toolkit padding it to that
// exact length. The buffer is written only on success; the other results leave it as it was.
int xmpw_serialize(XMP_CONTEXT *context, char *buffer, int size)
{
    if (context == nullptr || context->meta == nullptr || buffer == nullptr)
        return XMPW_SERIAL_FAILED;
    if (size < 1)
        return XMPW_SERIAL_TOO_SMALL;  // not even the terminator fits
    try {
        TOOLKIT_CALL call;
        TOOLKIT_STRING packet;
        if (!packet.ok())
            return XMPW_SERIAL_FAILED;
        const uint32_t wanted = (uint32_t)(size - 1);
        // Kept names are longer in the toolkit's text than in the packet:
        // the toolkit is asked for that much more, so that the packet comes
        // out at the length asked for once they are taken off.
        uint32_t extra = 0;
        if (context->kept) {
            // A first serialisation measures the surplus. If size is 4097, wanted is 4096; when
            // restoring the names shortens the probe by 10 bytes, the toolkit is asked for 4106
            // and pad_restored brings the text back to 4096.
            TOOLKIT_STRING probe;
            if (!probe.ok() || !xmp_serialize(context->meta, probe.s, 0, 0))
                return XMPW_SERIAL_FAILED;
            std::string text(probe.text(), (size_t)probe.length());
            extra = (uint32_t)xmpw_restore_names(&text);
            // Guards the sum passed to the toolkit below against wrapping around to a small
            // length.
            if (extra > UINT32_MAX - wanted)
                return XMPW_SERIAL_TOO_SMALL;
        }
        if (!xmp_serialize(context->meta, packet.s, XMP_SERIAL_EXACTPACKETLENGTH, wanted + extra))
            return call.error() == XMPW_ERROR_TOO_SMALL ? XMPW_SERIAL_TOO_SMALL : XMPW_SERIAL_FAILED;
        std::string text(packet.text(), (size_t)packet.length());
        if (context->kept && !pad_restored(&text, wanted))
            return XMPW_SERIAL_TOO_SMALL;
        if (text.size() > (size_t)wanted)
            return XMPW_SERIAL_TOO_SMALL;
        std::memcpy(buffer, text.data(), text.size());
        buffer[text.size()] = '\0';
        return XMPW_SERIAL_OK;
    } catch (...) {
        return XMPW_SERIAL_FAILED;
    }
}

// ---------------------------------------------------------------------------
// Property access

static bool usable(XMP_CONTEXT *context, const char *ns, const char *name)
{
    return context != nullptr && context->meta != nullptr && ns != nullptr && name != nullptr && *name != '\0';
}

// struct_name/pfx:field_name, the prefix being the registry's for ns unless
// the field name carries one.
static bool field_path(XMP_CONTEXT *context, const char *ns, const char *struct_name, const char *field_name,
                       std::string &path)
{
    if (field_name == nullptr || *field_name == '\0')
        return false;
    path = xmpw_toolkit_path(ns, struct_name, &context->kept);
    path += '/';
    if (std::strchr(field_name, ':') == nullptr) {
        TOOLKIT_STRING prefix;
        if (!prefix.ok() || !xmp_namespace_prefix(ns, prefix.s) || prefix.length() == 0)
            return false;
        path += prefix.text();
        if (path.back() != ':')
            path += ':';
    }
    path += field_name;
    return true;
}

// array_name[n], or array_name[last()] for -1; false for any other index
// below 1.
static bool item_path(XMP_CONTEXT *context, const char *ns, const char *array_name, int index, std::string &path)
{
    if (index < 1 && index != -1)
        return false;
    path = xmpw_toolkit_path(ns, array_name, &context->kept);
    if (index == -1)
        path += "[last()]";
    else
        path += "[" + std::to_string(index) + "]";
    return true;
}

// Runs one property access on a usable context, with the toolkit's error
// output held back; false for an unusable context, a failed access or
// anything the toolkit throws.
template <typename ACCESS>
static bool guarded(XMP_CONTEXT *context, const char *ns, const char *name, ACCESS access)
{
    if (!usable(context, ns, name))
        return false;
    try {
        TOOLKIT_CALL call;
        return access();
    } catch (...) {
        return false;
    }
}

// The name (or path) as the toolkit holds it: an alias kept under its
// suffix.
static std::string held(XMP_CONTEXT *context, const char *ns, const char *name)
{
    return xmpw_toolkit_path(ns, name, &context->kept);
}

bool xmpw_property_exists(XMP_CONTEXT *context, const char *ns, const char *name)
{
    return guarded(context, ns, name, [&] { return xmp_has_property(context->meta, ns, held(context, ns, name).c_str()); });
}

bool xmpw_struct_field_exists(XMP_CONTEXT *context, const char *ns, const char *struct_name,
                              const char *field_name)
{
    return guarded(context, ns, struct_name, [&] {
        std::string path;
        return field_path(context, ns, struct_name, field_name, path) && xmp_has_property(context->meta, ns, path.c_str());
    });
}

bool xmpw_array_item_exists(XMP_CONTEXT *context, const char *ns, const char *array_name, int index)
{
    return guarded(context, ns, array_name, [&] {
        std::string path;
        return item_path(context, ns, array_name, index, path) && xmp_has_property(context->meta, ns, path.c_str());
    });
}

bool xmpw_set_property(XMP_CONTEXT *context, const char *ns, const char *name, const char *value)
{
    // A null value is stored as the empty text, here and in the other setters, so the toolkit is
    // never given a null pointer.
    return guarded(context, ns, name,
                   [&] { return xmp_set_property(context->meta, ns, held(context, ns, name).c_str(), value != nullptr ? value : "", 0); });
}

bool xmpw_set_node_options(XMP_CONTEXT *context, const char *ns, const char *name, XMPW_OPTIONS options)
{
    // Exempi takes the empty text with a container's option bits as "no
    // value"; a null value would crash it.
    return guarded(context, ns, name,
                   [&] { return xmp_set_property(context->meta, ns, held(context, ns, name).c_str(), "", xmpw_options_to_toolkit(options)); });
}

bool xmpw_set_struct_field(XMP_CONTEXT *context, const char *ns, const char *struct_name,
                           const char *field_name, const char *value)
{
    return guarded(context, ns, struct_name, [&] {
        std::string path;
        return field_path(context, ns, struct_name, field_name, path) &&
               xmp_set_property(context->meta, ns, path.c_str(), value != nullptr ? value : "", 0);
    });
}

// Index 0 inserts before the first item, -1 inserts after the last one, and a positive index is
// passed on with no insertion flag. Anything below -1 is refused before the toolkit is called.
bool xmpw_set_array_item(XMP_CONTEXT *context, const char *ns, const char *array_name, int index,
                         const char *value)
{
    int32_t toolkit_index = index;
    uint32_t bits = 0;
    if (index == 0) {
        toolkit_index = 1;
        bits = XMP_PROP_ARRAY_INSERT_BEFORE;
    } else if (index == -1) {
        bits = XMP_PROP_ARRAY_INSERT_AFTER;
    } else if (index < 1) {
        return false;
    }
    return guarded(context, ns, array_name, [&] {
        return xmp_set_array_item(context->meta, ns, held(context, ns, array_name).c_str(), toolkit_index, value != nullptr ? value : "",
                                  bits);
    });
}

bool xmpw_delete_property(XMP_CONTEXT *context, const char *ns, const char *name)
{
    return guarded(context, ns, name, [&] { return xmp_delete_property(context->meta, ns, held(context, ns, name).c_str()); });
}

bool xmpw_delete_struct_field(XMP_CONTEXT *context, const char *ns, const char *struct_name,
                              const char *field_name)
{
    return guarded(context, ns, struct_name, [&] {
        std::string path;
        return field_path(context, ns, struct_name, field_name, path) && xmp_delete_property(context->meta, ns, path.c_str());
    });
}

// Goes through item_path, so -1 deletes the last item, while 0 and anything below -1 delete
// nothing and return false.
bool xmpw_delete_array_item(XMP_CONTEXT *context, const char *ns, const char *array_name, int index)
{
    return guarded(context, ns, array_name, [&] {
        std::string path;
        return item_path(context, ns, array_name, index, path) && xmp_delete_property(context->meta, ns, path.c_str());
    });
}

// ---------------------------------------------------------------------------
// Language alternatives

// Copies at most XMPW_LANG_MAX of the n characters at text into out.
static void copy_lang(char *out, const char *text, size_t n)
{
    if (n > (size_t)XMPW_LANG_MAX)
        n = (size_t)XMPW_LANG_MAX;
    std::memcpy(out, text, n);
    out[n] = '\0';
}

// Splits at the first dash, and specific keeps the whole tag: "en-US" gives "en" and "en-US". A
// tag without a dash fills both. A dash at the end is dropped, so "en-" gives "en" twice, and a
// leading dash leaves generic empty, so "-US" gives "" and "US". Null counts as the empty text.
void xmpw_split_language(const char *language, char *generic, char *specific)
{
    if (language == nullptr)
        language = "";
    size_t length = std::strlen(language);
    const char *dash = std::strchr(language, '-');
    if (dash == nullptr) {
        copy_lang(generic, language, length);
        copy_lang(specific, language, length);
    } else if (dash == language) {
        copy_lang(generic, "", 0);
        copy_lang(specific, dash + 1, length - 1);
    } else if (dash[1] == '\0') {
        copy_lang(generic, language, (size_t)(dash - language));
        copy_lang(specific, language, (size_t)(dash - language));
    } else {
        copy_lang(generic, language, (size_t)(dash - language));
        copy_lang(specific, language, length);
    }
}

bool xmpw_set_localized_text(XMP_CONTEXT *context, const char *ns, const char *name,
                             const char *language, const char *value)
{
    if (!usable(context, ns, name))
        return false;
    char generic[XMPW_LANG_SIZE];
    char specific[XMPW_LANG_SIZE];
    xmpw_split_language(language, generic, specific);
    try {
        TOOLKIT_CALL call;
        // Only the specific language is passed when writing; the generic one stays empty, unlike
        // in xmpw_get_localized_text, which hands both to the toolkit.
        return xmp_set_localized_text(context->meta, ns, held(context, ns, name).c_str(), "", specific, value != nullptr ? value : "", 0);
    } catch (...) {
        return false;
    }
}

// The UTF-8 text converted to the command page, in the context's pool.
static const char *pool_converted(XMP_CONTEXT *context, const char *text, int length)
{
    char buffer[XMPW_CONVERT_BUFFER];
    // Terminated in advance so that an empty input, for which the conversion is not called, still
    // leaves a valid empty text to pool.
    buffer[0] = '\0';
    int n = length > 0 ? utf8_to_cmd(text, length, buffer, (int)sizeof(buffer)) : 0;
    return xmpw_pool_add(context, buffer, n > 0 ? (int)std::strlen(buffer) : 0);
}

// Asks the toolkit for the alternative matching the language and returns its text and the language
// actually chosen, both converted to the command page and pooled. Either output pointer may be
// null.
bool xmpw_get_localized_text(XMP_CONTEXT *context, const char *ns, const char *name,
                             const char *language, const char **value, const char **actual_language)
{
    // Both outputs are cleared before any test, so a false result leaves them null and not at
    // whatever they held earlier.
    if (value != nullptr)
        *value = nullptr;
    if (actual_language != nullptr)
        *actual_language = nullptr;
    if (!usable(context, ns, name))
        return false;
    char generic[XMPW_LANG_SIZE];
    char specific[XMPW_LANG_SIZE];
    xmpw_split_language(language, generic, specific);
    try {
        TOOLKIT_CALL call;
        TOOLKIT_STRING actual, item;
        if (!actual.ok() || !item.ok())
            return false;
        uint32_t bits = 0;
        if (!xmp_get_localized_text(context->meta, ns, held(context, ns, name).c_str(), generic, specific, actual.s, item.s, &bits))
            return false;
        // Both texts are pooled before item and actual go out of scope, as their characters are
        // freed with them.
        const char *pooled_value = pool_converted(context, item.text(), item.length());
        const char *pooled_lang = pool_converted(context, actual.text(), actual.length());
        if (value != nullptr)
            *value = pooled_value;
        if (actual_language != nullptr)
            *actual_language = pooled_lang;
        return true;
    } catch (...) {
        return false;
    }
}

}  // namespace pixlore
