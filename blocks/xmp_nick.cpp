// XMP nicknames: parsing a nickname with its sub-part against the property
// table, the values of the current file's fields for a sub-part, the
// nicknames of struct members, array items and qualified items, and the
// packet printed whole.
#include "blocks/xmp_nick.h"

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "blocks/xmp.h"
#include "blocks/xmp_wrapper.h"
#include "core/pixlore.h"

namespace pixlore {

// Turns the text a user names a property by into a row of the property table plus a pointer to its
// bracketed part, and turns that row's field in a record into text. Parsing comes first and its
// sub-part then steers the value lookup, which picks an array item, a joined list or a language
// item read through the toolkit wrapper. Items are found by walking the record's flat field list
// by depth. Composed texts are built in the record's context pool, so they depend on that context,
// and a full pool leads to a fallback text instead of a partial one.
static const char EMPTY[] = "";

// ---------------------------------------------------------------------------
// Sub-part predicates

bool xmp_is_lang_subpart(const char *sub_part)
{
    // Once the first character is known to be non-zero, the second can be read: at worst it is the
    // terminator.
    if (sub_part == nullptr || sub_part[0] == '\0')
        return false;
    // The cast keeps bytes above 127 from reaching isalpha as negative values, which is undefined.
    // "[x-default]" and "[de]" pass here; "[2]", "[*]" and "[]" do not.
    unsigned char c = (unsigned char)sub_part[1];
    return std::isalpha(c) || c == '-';
}

bool xmp_is_empty_subpart(const char *sub_part)
{
    return sub_part == nullptr || sub_part[0] == '\0' || sub_part[1] == ']';
}

bool xmp_is_wildcard_subpart(const char *sub_part)
{
    return sub_part != nullptr && sub_part[0] != '\0' && sub_part[1] == '*';
}

bool xmp_is_array_kind(int kind)
{
    // A range test, so it depends on the list kinds staying next to each other in the enumeration,
    // from SEQ to OPEN.
    return kind >= XMP_KIND_SEQ && kind <= XMP_KIND_OPEN;
}

// ---------------------------------------------------------------------------
// Nickname lookup

// True when the first n characters of name equal the n characters at text
// and name ends there (prefix: name may go on).
static bool name_matches(const char *name, const char *text, size_t n, bool prefix)
{
    // The first character settles most rows of the table without a call.
    if (name == nullptr || (n > 0 && name[0] != text[0]) || std::strncmp(name, text, n) != 0)
        return false;
    // Equality over n characters, none of them NUL, proves that name has at least n, so name[n] is
    // within the string.
    return prefix || name[n] == '\0';
}

int xmp_parse_nickname(const char *text, int start_row, const char **sub_part)
{
    const char *unused;
    // A caller that doesn't want the sub-part may pass null; the writes below then go to a local
    // and need no test.
    if (sub_part == nullptr)
        sub_part = &unused;
    *sub_part = EMPTY;
    if (text == nullptr || start_row < 0 || start_row >= XMP_PROPERTY_END)
        return -1;
    size_t length = std::strlen(text);
    // This limit also sizes the buffers below: the struct part before a dot and a remembered text
    // both fit in XMP_NICKNAME_MAX + 1 bytes.
    if (length > (size_t)XMP_NICKNAME_MAX) {
        exif_error("Error: Nickname '%s' longer than %d characters\n", text, XMP_NICKNAME_MAX);
        return -1;
    }

    // Splits at the first dot, so the left part has none and the right part may have more: "a.b.c"
    // finds a, then parses "b.c" from a's row, which splits again.
    const char *dot = std::strchr(text, '.');
    if (dot != nullptr) {
        if (dot == text || dot[1] == '\0') {
            exif_error("Error: Invalid structure nickname '%s'\n", text);
            return -1;
        }
        char left[XMP_NICKNAME_MAX + 1];
        std::memcpy(left, text, (size_t)(dot - text));
        left[dot - text] = '\0';
        // A sub-part on the struct itself is parsed but not kept: "a[2].b" gives the row of b with
        // an empty sub-part.
        int parent = xmp_parse_nickname(left, start_row, sub_part);
        *sub_part = EMPTY;  // never a pointer into left
        if (parent < 0)
            return -1;
        // The member is searched from the struct row itself; only a row with
        // a member offset that leads back to it is one of its fields.
        int member = xmp_parse_nickname(dot + 1, parent, sub_part);
        // Member offsets are negative and count back to the struct row: with the parent at row 40,
        // a member at row 43 must hold -3, as 43 - 3 = 40. A row of the same name belonging to
        // another struct fails this, and the search does not go on to a later one.
        if (member < 0 || xmp_properties[member].member >= 0 || member + xmp_properties[member].member != parent) {
            *sub_part = EMPTY;
            return -1;
        }
        return member;
    }

    // Only a final '*' makes a prefix search. "name[*]" ends in ']' and so stays a bracketed
    // nickname.
    bool wildcard = length > 0 && text[length - 1] == '*';
    const char *open = std::strchr(text, '[');
    const char *close = std::strchr(text, ']');
    if (wildcard && (open != nullptr || close != nullptr)) {
        exif_error("Error: Cannot wildcard and bracketed nickname '%s'\n", text);
        return -1;
    }
    // Exactly one bracket present is an error; with none or both, the order is checked next.
    if ((open == nullptr) != (close == nullptr)) {
        exif_error("Error: Mismatched brackets found in nickname '%s'\n", text);
        return -1;
    }
    if (open != nullptr && close < open) {
        exif_error("Error: Malformed brackets found in nickname '%s'\n", text);
        return -1;
    }

    // Length of the part compared with the table: 5 for "title", for "title*" (6 - 1) and for
    // "title[de]", whose '[' is at 5.
    size_t name_length = wildcard ? length - 1 : open != nullptr ? (size_t)(open - text) : length;
    // A program asks for the same few plain names for every file (a name
    // template): their rows are remembered instead of scanning the table.
    struct REMEMBERED {
        char text[XMP_NICKNAME_MAX + 1];
        int row;
    };
    // Shared by calls on any record. The eight slots are refilled in turn, and a slot stays valid
    // only as long as the table rows do not change.
    static REMEMBERED remembered[8];
    static int remembered_count, remembered_next;
    // The text alone is the key, so only searches from row 0 qualify: the same text searched from
    // a struct's row can give another row.
    const bool plain = !wildcard && open == nullptr && start_row == 0;
    if (plain)
        for (int i = 0; i < remembered_count; i++)
            if (std::strcmp(remembered[i].text, text) == 0)
                return remembered[i].row;
    int row = -1;
    // The first matching row wins, whether by nickname or by property name, so the order of the
    // table decides between duplicates. A start row above 0 hides the rows before it.
    for (int r = start_row; r < XMP_PROPERTY_END && xmp_properties[r].schema != XMP_SCHEMA_END; r++) {
        const XMP_PROPERTY_DEF &def = xmp_properties[r];
        if (name_matches(def.nickname, text, name_length, wildcard) ||
            name_matches(def.name, text, name_length, wildcard)) {
            row = r;
            break;
        }
    }
    // A search that found nothing is stored too, as -1, so a repeated unknown name is also
    // answered without a scan.
    if (plain) {
        REMEMBERED &slot = remembered[remembered_next];
        std::memcpy(slot.text, text, length + 1);
        slot.row = row;
        remembered_next = (remembered_next + 1) % 8;
        if (remembered_count < 8)
            remembered_count++;
    }
    if (row < 0 || open == nullptr)
        return row;

    const XMP_PROPERTY_DEF &def = xmp_properties[row];
    // The messages print the name with a precision, since text itself runs on into the bracket.
    int name_shown = (int)name_length;
    // The sub-part is handed out only in the last branch; the others leave it empty, so a caller
    // gets the row with its default sub-part. The length test discounts the two brackets:
    // "[x-default]" counts as 11 - 2 = 9 characters.
    if (!xmp_is_array_kind(def.kind)) {
        exif_error("Error: Qualifier %s specified for non-array field %.*s, qualifier ignored.\n", open, name_shown,
                   text);
    } else if (xmp_is_lang_subpart(open) && def.value_type != XMP_TYPE_LANG_ALT) {
        exif_error("Error: Language qualifier %s specified for non-lang-alt array field %.*s, qualifier ignored.\n",
                   open, name_shown, text);
    } else if (xmp_is_lang_subpart(open) && std::strlen(open) - 2 > (size_t)XMP_SUBPART_LANG_MAX) {
        exif_error("Error: Language qualifier %s longer than %d characters, qualifier ignored.\n", open,
                   XMP_SUBPART_LANG_MAX);
    } else {
        *sub_part = open;
    }
    return row;
}

int xmp_find_nickname(const char *text, const char **sub_part)
{
    return xmp_parse_nickname(text, 0, sub_part);
}

// ---------------------------------------------------------------------------
// Field values

static XMP_FIELD *field_at(XMP_RECORD *record, int index)
{
    // Tests the capacity as well as the count, so a count above XMP_MAX_FIELDS cannot lead past
    // the array.
    if (record == nullptr || index < 0 || index >= record->count || index >= XMP_MAX_FIELDS)
        return nullptr;
    return &record->fields[index];
}

static const XMP_PROPERTY_DEF &row_of(const XMP_FIELD *field)
{
    int row = field->row;
    // A row number outside the table reads as the unknown property's row, so callers can use the
    // definition without a check.
    return xmp_properties[(row >= 0 && row < XMP_PROPERTY_END) ? row : XMP_UNKNOWN_ROW];
}

static const char *stored_value(const XMP_FIELD *field, bool raw)
{
    const char *value = raw ? field->raw_value : field->display_value;
    return value != nullptr ? value : EMPTY;
}

static const char *text_or_empty(const char *text)
{
    return text != nullptr ? text : EMPTY;
}

const char *xmp_field_value(XMP_RECORD *record, int index, const char *sub_part, bool raw)
{
    XMP_FIELD *field = field_at(record, index);
    if (field == nullptr)
        return EMPTY;
    // The table's kind for the row decides, not the kind of the field as read. For a row that is
    // no list the sub-part has no effect.
    if (xmp_is_array_kind(row_of(field).kind))
        return xmp_array_value(record, index, sub_part, raw);
    return stored_value(field, raw);
}

const char *xmp_array_value(XMP_RECORD *record, int index, const char *sub_part, bool raw)
{
    XMP_FIELD *field = field_at(record, index);
    if (field == nullptr)
        return EMPTY;
    const XMP_PROPERTY_DEF &def = row_of(field);
    if (!xmp_is_array_kind(def.kind)) {
        exif_error("Internal Error: Unexpected XMP Array index when displaying value, ignoring.\n");
        return stored_value(field, raw);
    }
    // A simple value where the schema has an array, as a packet read for an
    // edit keeps it (xmpw_keep_forms): the one value it holds.
    if (field->kind == XMP_FIELD_SIMPLE || field->kind == XMP_FIELD_QUALIFIED) {
        // The null and empty tests must come before strcmp. A lone value answers to an empty
        // sub-part, "[*]", "[1]" and "[x-default]"; "[2]" or "[de]" gives the empty text.
        const bool first = xmp_is_empty_subpart(sub_part) || xmp_is_wildcard_subpart(sub_part) ||
                           std::strcmp(sub_part, "[1]") == 0 || std::strcmp(sub_part, "[x-default]") == 0;
        return first ? stored_value(field, raw) : EMPTY;
    }
    // The value type is tested before the kind, so a lang-alt that is also an alternative gets
    // "[x-default]" and not "[1]". Afterwards the sub-part is not empty, and its second character
    // chooses the lookup: digit, '*', or else a language.
    if (xmp_is_empty_subpart(sub_part)) {
        if (def.value_type == XMP_TYPE_LANG_ALT)
            sub_part = "[x-default]";
        else if (def.kind == XMP_KIND_ALT)
            sub_part = "[1]";
        else
            sub_part = "[*]";
    }
    if (std::isdigit((unsigned char)sub_part[1]))
        return xmp_array_item_value(record, index, sub_part, raw);
    if (sub_part[1] == '*')
        return xmp_array_joined_value(record, index, raw);
    return xmp_localized_value(record, index, sub_part);
}

// Calls visit(item) for each item of the array field at index: the fields
// after it exactly one level deeper, up to the first that is not deeper.
// Stops early when visit returns false.
template <typename VISIT>
static void for_each_item(XMP_RECORD *record, int index, VISIT visit)
{
    // No check of index here: callers must have validated it. With the array at depth 1 and
    // following depths 2, 3, 2, 1, the two fields at depth 2 are visited; the one at 3 belongs to
    // an item and is passed over.
    int depth = record->fields[index].depth;
    int end = record->count < XMP_MAX_FIELDS ? record->count : XMP_MAX_FIELDS;
    for (int j = index + 1; j < end; j++) {
        const XMP_FIELD *item = &record->fields[j];
        if (item->depth <= depth)
            break;
        if (item->depth == depth + 1 && !visit(item))
            break;
    }
}

const char *xmp_array_item_value(XMP_RECORD *record, int index, const char *sub_part, bool raw)
{
    if (field_at(record, index) == nullptr || sub_part == nullptr || sub_part[0] == '\0')
        return EMPTY;
    long n = 0;
    // Reading stops once n exceeds XMP_MAX_FIELDS, so a long run of digits cannot overflow it.
    // Items count from 1, so "[0]" gives the empty text.
    for (const char *p = sub_part + 1; std::isdigit((unsigned char)*p) && n <= XMP_MAX_FIELDS; p++)
        n = n * 10 + (*p - '0');
    if (n < 1 || n > XMP_MAX_FIELDS)
        return EMPTY;
    const char *found = EMPTY;
    long seen = 0;
    for_each_item(record, index, [&](const XMP_FIELD *item) {
        if (++seen < n)
            return true;
        found = stored_value(item, raw);
        return false;
    });
    return found;
}

const char *xmp_array_joined_value(XMP_RECORD *record, int index, bool raw)
{
    if (field_at(record, index) == nullptr)
        return EMPTY;
    XMP_CONTEXT *context = record->context;
    // The separator is a single character, made a string for the pool call. Items a, b and c with
    // ';' give "a;b;c"; an empty item still gets its separator.
    const char separator[2] = {exif_settings->separator, '\0'};
    const char *joined = nullptr;
    bool failed = false;
    for_each_item(record, index, [&](const XMP_FIELD *item) {
        const char *value = stored_value(item, raw);
        // The first item starts a pool text and later ones are appended to it, while joined keeps
        // pointing at its start. Nothing else may be added to the pool during the walk.
        if (joined == nullptr) {
            joined = xmpw_pool_add(context, value, 0);
            failed = joined == XMPW_POOL_FULL;
        } else {
            failed = !xmpw_pool_append(context, separator, 1) || !xmpw_pool_append(context, value, 0);
        }
        return !failed;
    });
    if (failed) {
        exif_error("Error: Could not add array instance string to string pool\n");
        return "error";
    }
    // Still null when the array has no items, which gives the empty text and not a failure.
    return joined != nullptr ? joined : EMPTY;
}

const char *xmp_localized_value(XMP_RECORD *record, int index, const char *sub_part)
{
    XMP_FIELD *field = field_at(record, index);
    if (field == nullptr || sub_part == nullptr)
        return "Error";
    size_t length = std::strlen(sub_part);
    // The lower bound keeps length - 2 from wrapping round as an unsigned number; the upper one
    // keeps the copy inside language. For "[de]" the length is 4 and two characters are copied.
    if (length < 2 || length - 2 > (size_t)XMP_SUBPART_LANG_MAX)
        return "Error";
    char language[XMP_SUBPART_LANG_MAX + 1];
    std::memcpy(language, sub_part + 1, length - 2);
    language[length - 2] = '\0';

    // The toolkit addresses the lang-alt by its whole path in the namespace
    // of its top-level property; for a top-level lang-alt that is its name
    // (dc:title) in its own namespace.
    const XMP_FIELD *top = field;
    // Climbs parent links to depth 1. The guard ends the climb even if the links form a loop.
    for (int guard = 0; top->depth > 1 && guard < XMP_MAX_FIELDS; guard++) {
        const XMP_FIELD *parent = field_at(record, top->parent);
        if (parent == nullptr || parent == top)
            break;
        top = parent;
    }
    const char *value = nullptr;
    const char *actual = nullptr;
    // The namespace comes from the top-level field but the path from the field itself, so a
    // lang-alt inside a struct is asked for by its nested path.
    if (!xmpw_get_localized_text(record->context, text_or_empty(top->schema_uri), text_or_empty(field->path),
                                 language, &value, &actual) ||
        value == nullptr)
        return "Error";
    return value;
}

// ---------------------------------------------------------------------------
// Nicknames for listings

const char *xmp_field_nickname(XMP_RECORD *record, int row)
{
    if (row < 0 || row >= XMP_PROPERTY_END)
        return EMPTY;
    const XMP_PROPERTY_DEF &def = xmp_properties[row];
    int parent = row + def.member;
    // An offset of 0 marks a row that is no member; its nickname is returned from the table
    // without using the pool.
    if (def.member == 0 || parent < 0)
        return def.nickname;
    XMP_CONTEXT *context = record != nullptr ? record->context : nullptr;
    const char *joined = xmpw_pool_add(context, xmp_properties[parent].nickname, 0);
    if (joined == XMPW_POOL_FULL || !xmpw_pool_append(context, ".", 1) ||
        !xmpw_pool_append(context, def.nickname, 0)) {
        exif_warning("Warning: XMP String Pool full.\n");
        return def.nickname;
    }
    return joined;
}

// nickname + "[" + inner + "]" in the record's pool, or null when the pool
// is full.
static const char *bracketed(XMP_RECORD *record, const char *nickname, const char *inner)
{
    // Uses record unchecked: callers have already found a field in it. The appends must directly
    // follow the add, as they extend that text.
    XMP_CONTEXT *context = record->context;
    const char *text = xmpw_pool_add(context, nickname, 0);
    if (text == XMPW_POOL_FULL || !xmpw_pool_append(context, "[", 1) || !xmpw_pool_append(context, inner, 0) ||
        !xmpw_pool_append(context, "]", 1))
        return nullptr;
    return text;
}

const char *xmp_generate_array_nickname(XMP_RECORD *record, int index, int n)
{
    XMP_FIELD *field = field_at(record, index);
    if (field == nullptr)
        return EMPTY;
    const char *name = text_or_empty(field->name);
    const XMP_PROPERTY_DEF &def = row_of(field);
    if (!xmp_is_array_kind(def.kind)) {
        exif_error("Internal Error: xmp_generate_array_nickname(%s) call for non-array field\n", name);
        return name;
    }
    // Sixteen bytes hold any 32-bit int with its sign and terminator. The number is printed as
    // given, without checking that the array has such an item.
    char number[16];
    std::snprintf(number, sizeof(number), "%d", n);
    const char *text = bracketed(record, def.nickname, number);
    if (text == nullptr) {
        exif_error("Error: Could not generate qualified field name for '%s'\n", name);
        return name;
    }
    return text;
}

const char *xmp_generate_qualified_nickname(XMP_RECORD *record, int index)
{
    XMP_FIELD *field = field_at(record, index);
    if (field == nullptr)
        return EMPTY;
    const char *name = text_or_empty(field->name);
    if (field->kind != XMP_FIELD_QUALIFIED) {
        exif_error("Internal Error: xmp_generate_qualified_nickname(%s) call for non-qualified field\n", name);
        return name;
    }
    // Fields are stored in order, so the qualifier is expected directly after its item. Only this
    // first one is used: an item with the qualifier value "de" under nickname title becomes
    // "title[de]".
    const XMP_FIELD *qualifier = field_at(record, index + 1);
    if (qualifier == nullptr || qualifier->kind != XMP_FIELD_QUALIFIER) {
        exif_error("Error: field following qualified field '%s' is not a qualifier.\n", name);
        return name;
    }
    const char *text = bracketed(record, row_of(field).nickname, text_or_empty(qualifier->raw_value));
    if (text == nullptr) {
        exif_error("Error: Could not generate qualified field name for '%s'\n", name);
        return name;
    }
    return text;
}

// ---------------------------------------------------------------------------
// Packet output

int xmp_print_serialised(XMP_RECORD *record)
{
    // The size is signed, so zero and negative values must be turned away before the cast, which
    // would make a negative one huge.
    if (record == nullptr || record->packet == nullptr || record->packet_size <= 0)
        return EXIF_ERR_NO_METADATA;
    size_t size = (size_t)record->packet_size;
    size_t written = std::fwrite(record->packet, 1, size, stdout);
    // The flush comes first in the condition so that it runs even after a short write. Output is
    // buffered, so a full disk may show up only here, after fwrite has reported the whole size.
    if (std::fflush(stdout) != 0 || written != size)
        return EXIF_ERR_WRITE;
    return EXIF_OK;
}

}  // namespace pixlore
