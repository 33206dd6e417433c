// Names the XMP toolkit would reword (aliases, a "uuid:" rdf:about), kept as
// the packet wrote them: marked on the way into the toolkit, unmarked on the
// way out.
#include "blocks/xmp_kept.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <utility>
#include <vector>

namespace pixlore {

const char XMPW_KEPT_SUFFIX[] = "_pixlore-kept";
const char XMPW_KEPT_ABOUT[] = "pixlore-kept:";
const char XMPW_KEPT_ITEM_LANG[] = "x-pixlore-kept";
static const size_t SUFFIX_LENGTH = sizeof(XMPW_KEPT_SUFFIX) - 1;
static const size_t ABOUT_LENGTH = sizeof(XMPW_KEPT_ABOUT) - 1;

static const char NS_XMP[] = "http://ns.adobe.com/xap/1.0/";
static const char NS_XMP_RIGHTS[] = "http://ns.adobe.com/xap/1.0/rights/";
static const char NS_PDF[] = "http://ns.adobe.com/pdf/1.3/";
static const char NS_PHOTOSHOP[] = "http://ns.adobe.com/photoshop/1.0/";
static const char NS_TIFF[] = "http://ns.adobe.com/tiff/1.0/";
static const char NS_EXIF[] = "http://ns.adobe.com/exif/1.0/";
static const char NS_PNG[] = "http://ns.adobe.com/png/1.0/";
static const char NS_RDF[] = "http://www.w3.org/1999/02/22-rdf-syntax-ns#";

struct TOOLKIT_ALIAS {
    const char *ns;    // namespace of the alias
    const char *name;  // its local name
};

// The aliases the toolkit registers at start-up, and the property each
// stands for.
// clang-format off
// namespace       alias name           stands for
static const TOOLKIT_ALIAS toolkit_aliases[] = {
    {NS_XMP,        "Author"},            // dc:creator[1]
    {NS_XMP,        "Authors"},           // dc:creator
    {NS_XMP,        "Description"},       // dc:description
    {NS_XMP,        "Format"},            // dc:format
    {NS_XMP,        "Keywords"},          // dc:subject
    {NS_XMP,        "Locale"},            // dc:language
    {NS_XMP,        "Title"},             // dc:title
    {NS_XMP_RIGHTS, "Copyright"},         // dc:rights
    {NS_PDF,        "Author"},            // dc:creator[1]
    {NS_PDF,        "BaseURL"},           // xmp:BaseURL
    {NS_PDF,        "CreationDate"},      // xmp:CreateDate
    {NS_PDF,        "Creator"},           // xmp:CreatorTool
    {NS_PDF,        "ModDate"},           // xmp:ModifyDate
    {NS_PDF,        "Subject"},           // dc:description
    {NS_PDF,        "Title"},             // dc:title
    {NS_PHOTOSHOP,  "Author"},            // dc:creator[1]
    {NS_PHOTOSHOP,  "Caption"},           // dc:description
    {NS_PHOTOSHOP,  "Copyright"},         // dc:rights
    {NS_PHOTOSHOP,  "Keywords"},          // dc:subject
    {NS_PHOTOSHOP,  "Marked"},            // xmpRights:Marked
    {NS_PHOTOSHOP,  "Title"},             // dc:title
    {NS_PHOTOSHOP,  "WebStatement"},      // xmpRights:WebStatement
    {NS_TIFF,       "Artist"},            // dc:creator[1]
    {NS_TIFF,       "Copyright"},         // dc:rights
    {NS_TIFF,       "DateTime"},          // xmp:ModifyDate
    {NS_TIFF,       "ImageDescription"},  // dc:description
    {NS_TIFF,       "Software"},          // xmp:CreatorTool
    {NS_EXIF,       "DateTimeDigitized"}, // xmp:CreateDate
    {NS_PNG,        "Author"},            // dc:creator[1]
    {NS_PNG,        "Copyright"},         // dc:rights
    {NS_PNG,        "CreationTime"},      // xmp:CreateDate
    {NS_PNG,        "Description"},       // dc:description
    {NS_PNG,        "ModificationTime"},  // xmp:ModifyDate
    {NS_PNG,        "Software"},          // xmp:CreatorTool
    {NS_PNG,        "Title"},             // dc:title
};
// clang-format on
static_assert(sizeof(toolkit_aliases) / sizeof(toolkit_aliases[0]) == 35, "one row per toolkit alias");

bool xmpw_is_toolkit_alias(const char *ns, const char *local, size_t n)
{
    if (ns == nullptr || local == nullptr)
        return false;
    for (const TOOLKIT_ALIAS &a : toolkit_aliases)
        if (std::strlen(a.name) == n && std::memcmp(a.name, local, n) == 0 && std::strcmp(a.ns, ns) == 0)
            return true;
    return false;
}

static const char NS_DC[] = "http://purl.org/dc/elements/1.1/";
static const char NS_DM[] = "http://ns.adobe.com/xmp/1.0/DynamicMedia/";

// What the toolkit does to a property of this name as it reads a packet.
enum : int {
    REWRITES_VALUE = 1,  // gives it another text, or moves it away
    REWRITES_FORM = 2,   // gives it the form its schema has: a simple value
                         //   becomes an array, an array of one kind another
};

struct TOOLKIT_REWRITE {
    const char *ns;
    const char *name;
    int what;
};

// clang-format off
// namespace  name            what            the toolkit's rewrite
static const TOOLKIT_REWRITE toolkit_rewrites[] = {
    {NS_EXIF,   "GPSTimeStamp", REWRITES_VALUE}, // a time alone takes the date of exif:DateTimeOriginal
    {NS_DM,     "copyright",    REWRITES_VALUE}, // moved into dc:rights, after its text
    {NS_EXIF,   "UserComment",  REWRITES_FORM},  // a simple value becomes an x-default alternative
    {NS_XMP_RIGHTS, "UsageTerms", REWRITES_FORM}, // an array becomes an alternative text
    {NS_DC,     "contributor",  REWRITES_FORM},  // a simple value, or an ordered array, becomes a bag
    {NS_DC,     "language",     REWRITES_FORM},
    {NS_DC,     "publisher",    REWRITES_FORM},
    {NS_DC,     "relation",     REWRITES_FORM},
    {NS_DC,     "subject",      REWRITES_FORM},
    {NS_DC,     "type",         REWRITES_FORM},
    {NS_DC,     "creator",      REWRITES_FORM},  // a simple value becomes a sequence
    {NS_DC,     "date",         REWRITES_FORM},
    {NS_DC,     "description",  REWRITES_FORM},  // a simple value, or another array, becomes an alternative text
    {NS_DC,     "rights",       REWRITES_FORM},
    {NS_DC,     "title",        REWRITES_FORM},
};
// clang-format on

static bool forms_kept = false;
// Top-level properties the edits write: namespace URI, local name.
static std::vector<std::pair<std::string, std::string>> edited_properties;

void xmpw_keep_forms(bool on)
{
    forms_kept = on;
    if (!on)
        edited_properties.clear();
}

void xmpw_edits_property(const char *ns, const char *name)
{
    if (ns == nullptr || name == nullptr)
        return;
    const char *colon = std::strchr(name, ':');
    edited_properties.emplace_back(ns, colon != nullptr ? colon + 1 : name);
}

static bool edited(const char *ns, const char *local, size_t n)
{
    for (const auto &p : edited_properties)
        if (p.second.size() == n && std::memcmp(p.second.data(), local, n) == 0 && p.first == ns)
            return true;
    return false;
}

bool xmpw_is_kept_name(const char *ns, const char *local, size_t n)
{
    if (xmpw_is_toolkit_alias(ns, local, n))
        return true;
    if (ns == nullptr || local == nullptr)
        return false;
    for (const TOOLKIT_REWRITE &r : toolkit_rewrites) {
        if (std::strlen(r.name) != n || std::memcmp(r.name, local, n) != 0 || std::strcmp(r.ns, ns) != 0)
            continue;
        if (r.what == REWRITES_VALUE)
            return true;
        return forms_kept && !edited(ns, local, n);
    }
    return false;
}

// ---------------------------------------------------------------------------
// Tags of a packet

static bool is_blank(char c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

// End of the XML name at i (a run of anything but blanks, '=', '/', '>' and quotes).
static size_t name_end(const char *p, size_t n, size_t i)
{
    while (i < n && !is_blank(p[i]) && p[i] != '=' && p[i] != '/' && p[i] != '>' && p[i] != '"' &&
           p[i] != '\'' && p[i] != '<')
        ++i;
    return i;
}

static size_t skip_blanks(const char *p, size_t n, size_t i)
{
    while (i < n && is_blank(p[i]))
        ++i;
    return i;
}

size_t xmpw_skip_past(const char *p, size_t n, size_t i, const char *end)
{
    const size_t k = std::strlen(end);
    for (; i + k <= n; ++i)
        if (p[i] == end[0] && std::memcmp(p + i, end, k) == 0)
            return i + k;
    return n;
}

bool xmpw_starts_at(const char *p, size_t n, size_t i, const char *s)
{
    const size_t k = std::strlen(s);
    return i + k <= n && std::memcmp(p + i, s, k) == 0;
}

size_t xmpw_markup_end(const char *p, size_t n, size_t i)
{
    if (xmpw_starts_at(p, n, i, "<!--"))
        return xmpw_skip_past(p, n, i + 4, "-->");
    if (xmpw_starts_at(p, n, i, "<![CDATA["))
        return xmpw_skip_past(p, n, i + 9, "]]>");
    if (xmpw_starts_at(p, n, i, "<?"))
        return xmpw_skip_past(p, n, i + 2, "?>");
    if (xmpw_starts_at(p, n, i, "<!"))
        return xmpw_skip_past(p, n, i + 2, ">");
    return i;
}

// One attribute of a start tag.
struct TAG_ATTRIBUTE {
    size_t name, name_end;    // the name
    size_t value, value_end;  // the value between its quotes
};

// One tag: its name and attributes; end is the position after its '>' (n
// when it has none).
struct TAG {
    bool closing;        // </name>
    bool empty;          // <name ... />
    size_t name, name_end;
    std::vector<TAG_ATTRIBUTE> attributes;
    size_t end;
};

// Reads the start or end tag whose '<' is at i.
static void read_tag(const char *p, size_t n, size_t i, TAG *tag)
{
    tag->closing = i + 1 < n && p[i + 1] == '/';
    tag->empty = false;
    tag->attributes.clear();
    tag->name = i + (tag->closing ? 2 : 1);
    tag->name_end = name_end(p, n, tag->name);
    size_t at = tag->name_end;
    for (;;) {
        at = skip_blanks(p, n, at);
        if (at >= n) {
            tag->end = n;
            return;
        }
        if (p[at] == '>') {
            tag->end = at + 1;
            return;
        }
        if (p[at] == '/') {
            tag->empty = true;
            ++at;
            continue;
        }
        TAG_ATTRIBUTE a;
        a.name = at;
        a.name_end = name_end(p, n, at);
        at = skip_blanks(p, n, a.name_end);
        if (a.name_end == a.name || at >= n || p[at] != '=') {
            // Not an attribute: step over one character and go on.
            at = a.name_end == a.name ? at + 1 : at;
            continue;
        }
        at = skip_blanks(p, n, at + 1);
        if (at >= n || (p[at] != '"' && p[at] != '\'')) {
            at = name_end(p, n, at);
            continue;
        }
        const char quote = p[at];
        a.value = at + 1;
        const char *close = (const char *)std::memchr(p + a.value, quote, n - a.value);
        a.value_end = close != nullptr ? (size_t)(close - p) : n;
        tag->attributes.push_back(a);
        at = a.value_end + 1;
    }
}

// ---------------------------------------------------------------------------
// Into the toolkit

namespace {

// An open element of the packet.
enum : int {
    ROLE_OTHER,
    ROLE_RDF,       // rdf:RDF
    ROLE_NODE,      // a node element inside rdf:RDF (rdf:Description)
    ROLE_PROPERTY,  // a top-level property: an element inside a node element
};

struct OPEN_ELEMENT {
    int role;
    bool kept;          // its name was given the suffix
    size_t namespaces;  // declarations in scope before it
    bool alternative;   // an rdf:Alt
    int items;          // its rdf:li children
    bool has_default;   // one of them is in the x-default language
    std::string prefix; // the prefix of its name, with the colon
    std::vector<std::string> texts;  // the items' contents as written
    bool item;          // an rdf:li of an rdf:Alt
    size_t content;     // where its content begins
};

struct SCAN {
    const char *p;
    size_t n;
    std::vector<std::pair<std::string, std::string>> namespaces;  // prefix, URI
    std::vector<OPEN_ELEMENT> open;
    std::vector<std::pair<size_t, std::string>> inserts;          // position, text
    int items_added;                                               // XMPW_KEPT_ITEM_LANG items
};

// URI bound to the prefix of the name [from, to) ("" when none).
std::string uri_of(const SCAN &s, size_t from, size_t to, size_t *local)
{
    const char *colon = (const char *)std::memchr(s.p + from, ':', to - from);
    std::string prefix = colon != nullptr ? std::string(s.p + from, (size_t)(colon - (s.p + from))) : std::string();
    *local = colon != nullptr ? (size_t)(colon - s.p) + 1 : from;
    for (size_t i = s.namespaces.size(); i-- > 0;)
        if (s.namespaces[i].first == prefix)
            return s.namespaces[i].second;
    return std::string();
}

bool alias_name(const SCAN &s, size_t from, size_t to)
{
    size_t local = from;
    std::string uri = uri_of(s, from, to, &local);
    return !uri.empty() && xmpw_is_kept_name(uri.c_str(), s.p + local, to - local);
}

bool is_rdf_name(const SCAN &s, size_t from, size_t to, const char *local_name)
{
    size_t local = from;
    std::string uri = uri_of(s, from, to, &local);
    return uri == NS_RDF && to - local == std::strlen(local_name) &&
           std::memcmp(s.p + local, local_name, to - local) == 0;
}

bool is_default_language(const char *p, size_t from, size_t to)
{
    static const char DEFAULT[] = "x-default";
    if (to - from != sizeof(DEFAULT) - 1)
        return false;
    for (size_t i = 0; i < sizeof(DEFAULT) - 1; i++) {
        char c = p[from + i];
        if (c >= 'A' && c <= 'Z')
            c = (char)(c - 'A' + 'a');
        if (c != DEFAULT[i])
            return false;
    }
    return true;
}

// An item of the alternative that is the innermost open element.
void alternative_item(SCAN &s, const TAG &tag)
{
    OPEN_ELEMENT &alt = s.open.back();
    alt.items++;
    if (tag.empty)
        alt.texts.emplace_back();
    for (const TAG_ATTRIBUTE &a : tag.attributes)
        if (a.name_end - a.name == 8 && std::memcmp(s.p + a.name, "xml:lang", 8) == 0 &&
            is_default_language(s.p, a.value, a.value_end))
            alt.has_default = true;
}

void start_tag(SCAN &s, const TAG &tag)
{
    OPEN_ELEMENT e{ROLE_OTHER, false, s.namespaces.size(), false, 0, false, std::string(), {}, false, tag.end};
    for (const TAG_ATTRIBUTE &a : tag.attributes) {
        std::string name(s.p + a.name, a.name_end - a.name);
        if (name == "xmlns" || name.compare(0, 6, "xmlns:") == 0)
            s.namespaces.emplace_back(name.size() > 5 ? name.substr(6) : std::string(),
                                      std::string(s.p + a.value, a.value_end - a.value));
    }
    const int parent = s.open.empty() ? ROLE_OTHER : s.open.back().role;
    if (!s.open.empty() && s.open.back().alternative && is_rdf_name(s, tag.name, tag.name_end, "li")) {
        alternative_item(s, tag);
        e.item = true;
    }
    e.alternative = is_rdf_name(s, tag.name, tag.name_end, "Alt");
    if (e.alternative) {
        const char *colon = (const char *)std::memchr(s.p + tag.name, ':', tag.name_end - tag.name);
        if (colon != nullptr)
            e.prefix.assign(s.p + tag.name, (size_t)(colon + 1 - (s.p + tag.name)));
    }
    if (is_rdf_name(s, tag.name, tag.name_end, "RDF")) {
        e.role = ROLE_RDF;
    } else if (parent == ROLE_RDF) {
        e.role = ROLE_NODE;
        for (const TAG_ATTRIBUTE &a : tag.attributes) {
            // An about without a prefix is the older form of rdf:about.
            const bool bare_about = a.name_end - a.name == 5 && std::memcmp(s.p + a.name, "about", 5) == 0;
            if (bare_about || is_rdf_name(s, a.name, a.name_end, "about")) {
                if (xmpw_starts_at(s.p, a.value_end, a.value, "uuid:"))
                    s.inserts.emplace_back(a.value, XMPW_KEPT_ABOUT);
            } else if (alias_name(s, a.name, a.name_end)) {
                s.inserts.emplace_back(a.name_end, XMPW_KEPT_SUFFIX);
            }
        }
    } else if (parent == ROLE_NODE) {
        e.role = ROLE_PROPERTY;
        if (alias_name(s, tag.name, tag.name_end)) {
            s.inserts.emplace_back(tag.name_end, XMPW_KEPT_SUFFIX);
            e.kept = true;
        }
    }
    if (tag.empty)
        s.namespaces.resize(e.namespaces);
    else
        s.open.push_back(e);
}

void end_tag(SCAN &s, const TAG &tag)
{
    if (s.open.empty())
        return;
    if (s.open.back().kept)
        s.inserts.emplace_back(tag.name_end, XMPW_KEPT_SUFFIX);
    // The toolkit gives the one item beside x-default the default's text;
    // with a third item it leaves both alone. The item is written with the
    // prefix the alternative's own name has. Two items of one text need
    // none, and keep the toolkit's way of editing such a pair together.
    const OPEN_ELEMENT &e = s.open.back();
    if (e.item && s.open.size() >= 2 && tag.name >= 2)
        s.open[s.open.size() - 2].texts.emplace_back(s.p + e.content, tag.name - 2 - std::min(e.content, tag.name - 2));
    if (e.alternative && e.items == 2 && e.has_default && !(e.texts.size() == 2 && e.texts[0] == e.texts[1])) {
        s.inserts.emplace_back(tag.name - 2, "<" + e.prefix + "li xml:lang=\"" + XMPW_KEPT_ITEM_LANG + "\">kept</" +
                                                 e.prefix + "li>");
        s.items_added++;
    }
    s.namespaces.resize(s.open.back().namespaces);
    s.open.pop_back();
}

}  // namespace

// Appends code point c to out in UTF-8.
static void put_utf8(uint32_t c, std::string *out)
{
    if (c < 0x80) {
        out->push_back((char)c);
    } else if (c < 0x800) {
        out->push_back((char)(0xC0 | (c >> 6)));
        out->push_back((char)(0x80 | (c & 0x3F)));
    } else if (c < 0x10000) {
        out->push_back((char)(0xE0 | (c >> 12)));
        out->push_back((char)(0x80 | ((c >> 6) & 0x3F)));
        out->push_back((char)(0x80 | (c & 0x3F)));
    } else {
        out->push_back((char)(0xF0 | (c >> 18)));
        out->push_back((char)(0x80 | ((c >> 12) & 0x3F)));
        out->push_back((char)(0x80 | ((c >> 6) & 0x3F)));
        out->push_back((char)(0x80 | (c & 0x3F)));
    }
}

bool xmpw_utf16_as_utf8(const uint8_t *p, size_t n, bool exact, std::string *out)
{
    if (n < 4 || (exact && n % 2 != 0))
        return false;
    bool big;
    if ((p[0] == 0xFE && p[1] == 0xFF) || (p[0] == 0 && p[1] == '<' && p[2] == 0))
        big = true;
    else if ((p[0] == 0xFF && p[1] == 0xFE && (p[2] != 0 || p[3] != 0)) || (p[0] == '<' && p[1] == 0 && p[2] != 0))
        big = false;
    else
        return false;
    out->clear();
    out->reserve(n / 2 + n / 8);
    for (size_t i = 0; i + 1 < n; i += 2) {
        uint32_t c = big ? (uint32_t)(p[i] << 8 | p[i + 1]) : (uint32_t)(p[i + 1] << 8 | p[i]);
        if (c >= 0xD800 && c <= 0xDBFF && i + 3 < n) {
            uint32_t d = big ? (uint32_t)(p[i + 2] << 8 | p[i + 3]) : (uint32_t)(p[i + 3] << 8 | p[i + 2]);
            if (d >= 0xDC00 && d <= 0xDFFF) {
                c = 0x10000 + ((c - 0xD800) << 10) + (d - 0xDC00);
                i += 2;
            } else if (exact) {
                return false;
            } else {
                c = 0xFFFD;
            }
        } else if (c >= 0xD800 && c <= 0xDFFF) {
            if (exact)
                return false;
            c = 0xFFFD;
        }
        put_utf8(c, out);
    }
    return true;
}

int xmpw_keep_names(const char *packet, size_t n, std::string *out, int *items_added)
{
    if (items_added != nullptr)
        *items_added = 0;
    if (packet == nullptr || n == 0)
        return 0;
    // The scan reads the tags as single bytes; the toolkit takes the packet
    // in UTF-8 as well as in the UTF-16 it came in.
    std::string utf8;
    if (xmpw_utf16_as_utf8((const uint8_t *)packet, n, false, &utf8)) {
        packet = utf8.data();
        n = utf8.size();
    }
    SCAN s{packet, n, {}, {}, {}, 0};
    TAG tag;
    size_t i = 0;
    while (i < n) {
        const char *lt = (const char *)std::memchr(packet + i, '<', n - i);
        if (lt == nullptr)
            break;
        i = (size_t)(lt - packet);
        const size_t past = xmpw_markup_end(packet, n, i);
        if (past > i) {
            i = past;
        } else {
            read_tag(packet, n, i, &tag);
            if (tag.name_end > tag.name) {
                if (tag.closing)
                    end_tag(s, tag);
                else
                    start_tag(s, tag);
            }
            i = tag.end > i ? tag.end : i + 1;
        }
    }
    if (s.inserts.empty())
        return 0;
    if (items_added != nullptr)
        *items_added = s.items_added;
    std::stable_sort(s.inserts.begin(), s.inserts.end(),
                     [](const std::pair<size_t, std::string> &a, const std::pair<size_t, std::string> &b) {
                         return a.first < b.first;
                     });
    std::string text;
    text.reserve(n + s.inserts.size() * SUFFIX_LENGTH);
    size_t from = 0;
    for (const auto &insert : s.inserts) {
        text.append(packet + from, insert.first - from);
        text.append(insert.second);
        from = insert.first;
    }
    text.append(packet + from, n - from);
    *out = std::move(text);
    return (int)s.inserts.size();
}

// ---------------------------------------------------------------------------
// Out of the toolkit

static bool ends_with_suffix(const std::string &text, size_t from, size_t to)
{
    return to - from > SUFFIX_LENGTH && text.compare(to - SUFFIX_LENGTH, SUFFIX_LENGTH, XMPW_KEPT_SUFFIX) == 0;
}

// Takes out of a packet the toolkit wrote every item in XMPW_KEPT_ITEM_LANG,
// with the blanks and line end before it. Returns the bytes taken off.
static size_t strip_kept_items(std::string *packet)
{
    std::string &t = *packet;
    const std::string lang = std::string("xml:lang=\"") + XMPW_KEPT_ITEM_LANG + "\"";
    size_t removed = 0;
    size_t at = 0;
    while ((at = t.find(lang, at)) != std::string::npos) {
        size_t start = t.rfind('<', at);
        size_t close = t.find("</", at);
        size_t end = close == std::string::npos ? std::string::npos : t.find('>', close);
        if (start == std::string::npos || end == std::string::npos) {
            at += lang.size();
            continue;
        }
        while (start > 0 && is_blank(t[start - 1]))
            --start;
        t.erase(start, end + 1 - start);
        removed += end + 1 - start;
        at = start;
    }
    return removed;
}

size_t xmpw_restore_names(std::string *packet)
{
    std::string &t = *packet;
    // Places to cut, from the end backwards so that earlier positions hold.
    std::vector<std::pair<size_t, size_t>> cuts;  // position, length
    TAG tag;
    size_t i = 0;
    while (i < t.size()) {
        size_t lt = t.find('<', i);
        if (lt == std::string::npos)
            break;
        i = lt;
        if (t.compare(i, 2, "<?") == 0 || t.compare(i, 2, "<!") == 0) {
            i = xmpw_skip_past(t.data(), t.size(), i + 2, ">");
            continue;
        }
        read_tag(t.data(), t.size(), i, &tag);
        if (ends_with_suffix(t, tag.name, tag.name_end))
            cuts.emplace_back(tag.name_end - SUFFIX_LENGTH, SUFFIX_LENGTH);
        for (const TAG_ATTRIBUTE &a : tag.attributes) {
            if (ends_with_suffix(t, a.name, a.name_end))
                cuts.emplace_back(a.name_end - SUFFIX_LENGTH, SUFFIX_LENGTH);
            else if (t.compare(a.name, a.name_end - a.name, "rdf:about") == 0 &&
                     xmpw_starts_at(t.data(), a.value_end, a.value, XMPW_KEPT_ABOUT))
                cuts.emplace_back(a.value, ABOUT_LENGTH);
        }
        i = tag.end > i ? tag.end : i + 1;
    }
    size_t removed = 0;
    for (size_t k = cuts.size(); k-- > 0;) {
        t.erase(cuts[k].first, cuts[k].second);
        removed += cuts[k].second;
    }
    return removed + strip_kept_items(packet);
}

// ---------------------------------------------------------------------------
// Paths

std::string xmpw_toolkit_path(const char *ns, const char *path, int *kept)
{
    std::string p = path != nullptr ? path : "";
    size_t end = p.find_first_of("/[");
    if (end == std::string::npos)
        end = p.size();
    size_t colon = p.find(':');
    size_t local = colon < end ? colon + 1 : 0;
    if (xmpw_is_kept_name(ns, p.data() + local, end - local)) {
        p.insert(end, XMPW_KEPT_SUFFIX);
        if (kept != nullptr)
            *kept = 1;
    }
    return p;
}

void xmpw_strip_kept(std::string *path)
{
    size_t end = path->find_first_of("/[");
    if (end == std::string::npos)
        end = path->size();
    if (ends_with_suffix(*path, 0, end))
        path->erase(end - SUFFIX_LENGTH, SUFFIX_LENGTH);
}

}  // namespace pixlore
