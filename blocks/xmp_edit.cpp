// XMP editing: value texts encoded for a property-table row (value lists,
// numbers, True/False, dates, texts), properties set into and deleted from
// the file's tree, the tree serialised back into the packet block, the block
// written as a JPEG APP1 segment, and the empty packet of a file without one.
#include "blocks/xmp_edit.h"

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "core/exif_catalogue.h"
#include "core/exif_charset.h"
#include "blocks/xmp_kept.h"
#include "core/exif_date.h"
#include "core/exif_fileio.h"
#include "core/exif_template.h"

namespace pixlore {

// clang-format off
// camera  stored text  length  name  keyword  abbreviation
const BYTES_ITEM xmp_true_false[] = {
    {0, (const uint8_t *)"True", 4, "True", "true", "t"},
    {0, (const uint8_t *)"True", 4, "True", "yes", "y"},
    {0, (const uint8_t *)"False", 5, "False", "false", "f"},
    {0, (const uint8_t *)"False", 5, "False", "no", "n"},
    {0, nullptr, 0, nullptr, nullptr, nullptr},
};
// clang-format on

// The packet given to a file without one: the toolkit's layout of a tree
// holding exif:ExifVersion, padded with white space.
static const char EMPTY_MARKUP[] =
    "<?xpacket begin=\"\" id=\"W5M0MpCehiHzreSzNTczkc9d\"?>\n"
    "<x:xmpmeta xmlns:x=\"adobe:ns:meta/\" x:xmptk=\"XMP Core 4.4.0\">\n"
    "   <rdf:RDF xmlns:rdf=\"http://www.w3.org/1999/02/22-rdf-syntax-ns#\">\n"
    "      <rdf:Description rdf:about=\"\"\n"
    "            xmlns:exif=\"http://ns.adobe.com/exif/1.0/\">\n"
    "         <exif:ExifVersion>0221</exif:ExifVersion>\n"
    "      </rdf:Description>\n"
    "   </rdf:RDF>\n"
    "</x:xmpmeta>\n";
static const char EMPTY_TRAILER[] = "<?xpacket end=\"w\"?>";
static const int EMPTY_PAD_LINES = 31;   // lines of 100 spaces
static const int EMPTY_PAD_WIDTH = 100;
static const int EMPTY_PAD_LAST = 21;    // spaces of the last padding line

static const int EXPAND_SIZE = 2001;     // buffer of the expanded value text
// Buffer of the UTF-8 text: room for the longest expanded text in any code
// page (three UTF-8 bytes per UTF-16 unit), so that a value is never cut.
static const int CONVERT_SIZE = 3 * EXPAND_SIZE + 1;
static const int TOKEN_MAX = 39;         // characters of one number-list token
static const int LIST_TEXT_MAX = 2000;   // characters of a joined number list
static const int DIGITS_MAX = 18;        // decimal digits that always fit in 64 bits
static const int GROW_STEP = 2048;       // bytes a packet block grows by
static const uint16_t APP1_MARKER = 0xFFE1;
static const char OUTPUT_NAME[] = "output file";

// ---------------------------------------------------------------------------
// Number texts

// The text without the blanks around it.
static std::string trimmed(const char *text)
{
    if (text == nullptr)
        return std::string();
    const char *start = text;
    while (*start == ' ')
        start++;
    const char *end = start + std::strlen(start);
    while (end > start && end[-1] == ' ')
        end--;
    return std::string(start, (size_t)(end - start));
}

// Reads n decimal digits (n may be 0: the value 0). False when a character is
// no digit or there are more digits than always fit in 64 bits.
static bool read_digits(const char *p, size_t n, int64_t *value)
{
    if (n > (size_t)DIGITS_MAX)
        return false;
    int64_t v = 0;
    for (size_t i = 0; i < n; i++) {
        if (p[i] < '0' || p[i] > '9')
            return false;
        v = v * 10 + (p[i] - '0');
    }
    *value = v;
    return true;
}

// Splits an optional sign off the text; true for '-'.
static bool take_sign(std::string &text)
{
    if (!text.empty() && (text[0] == '+' || text[0] == '-')) {
        bool negative = text[0] == '-';
        text.erase(0, 1);
        return negative;
    }
    return false;
}

static int64_t power_of_ten(int n)
{
    int64_t p = 1;
    while (n-- > 0)
        p *= 10;
    return p;
}

static bool has_range(double minimum, double maximum)
{
    return minimum != 0 || maximum != 0;
}

EXIF_ERROR xmp_parse_decimal(const char *text, int64_t *integer_part, int64_t *fraction, int *fraction_digits)
{
    std::string t = trimmed(text);
    bool negative = take_sign(t);
    size_t dot = t.find('.');
    size_t int_length = dot == std::string::npos ? t.size() : dot;
    size_t frac_length = dot == std::string::npos ? 0 : t.size() - dot - 1;
    if (int_length == 0 && frac_length == 0)
        return EXIF_ERR_INVALID_NUMBER;
    int64_t whole = 0, part = 0;
    if (!read_digits(t.data(), int_length, &whole) ||
        (dot != std::string::npos && !read_digits(t.data() + dot + 1, frac_length, &part)))
        return EXIF_ERR_INVALID_NUMBER;
    // The sign goes on both parts, so that -0.5 keeps it.
    *integer_part = negative ? -whole : whole;
    *fraction = negative ? -part : part;
    *fraction_digits = (int)frac_length;
    return EXIF_OK;
}

EXIF_ERROR xmp_parse_rational(const char *text, int64_t *numerator, int64_t *denominator)
{
    std::string t = trimmed(text);
    bool negative = take_sign(t);
    size_t slash = t.find('/');
    if (slash == std::string::npos || t.size() < 2 || slash == 0 || slash == t.size() - 1)
        return EXIF_ERR_INVALID_NUMBER;
    int64_t n = 0, d = 0;
    if (!read_digits(t.data(), slash, &n) || !read_digits(t.data() + slash + 1, t.size() - slash - 1, &d))
        return EXIF_ERR_INVALID_NUMBER;
    if (d == 0)
        return EXIF_ERR_INVALID_NUMBER;  // no ratio
    *numerator = negative ? -n : n;
    *denominator = d;
    return EXIF_OK;
}

// The encoders' texts, before they are pooled.

static EXIF_ERROR integer_text(const char *text, int64_t minimum, int64_t maximum, std::string *encoded)
{
    std::string t = trimmed(text);
    std::string digits = t;
    bool negative = take_sign(digits);
    int64_t v = 0;
    if (digits.empty() || !read_digits(digits.data(), digits.size(), &v))
        return EXIF_ERR_INVALID_NUMBER;
    if (negative)
        v = -v;
    if ((minimum != 0 || maximum != 0) && (v < minimum || v > maximum))
        return EXIF_ERR_OUT_OF_RANGE;
    *encoded = t;
    return EXIF_OK;
}

static EXIF_ERROR decimal_text(const char *text, double minimum, double maximum, std::string *encoded)
{
    int64_t whole = 0, part = 0;
    int digits = 0;
    EXIF_ERROR rc = xmp_parse_decimal(text, &whole, &part, &digits);
    if (rc != EXIF_OK)
        return rc;
    double value = (double)whole + (double)part / (double)power_of_ten(digits);
    if (has_range(minimum, maximum) && (value < minimum || value > maximum))
        return EXIF_ERR_OUT_OF_RANGE;
    bool negative = whole < 0 || part < 0;
    char out[64];
    if (digits > 0)
        std::snprintf(out, sizeof(out), "%s%lld.%0*lld", negative ? "-" : "", (long long)(whole < 0 ? -whole : whole),
                      digits, (long long)(part < 0 ? -part : part));
    else
        std::snprintf(out, sizeof(out), "%s%lld.0", negative ? "-" : "", (long long)(whole < 0 ? -whole : whole));
    *encoded = out;
    return EXIF_OK;
}

static EXIF_ERROR rational_text(const char *text, double minimum, double maximum, std::string *encoded)
{
    // A rational that holds no value is shown so; it has no ratio to test.
    if (trimmed(text) == XMP_UNDEFINED_RATIONAL) {
        *encoded = "0/0";
        return EXIF_OK;
    }
    int64_t numerator = 0, denominator = 1;
    int64_t whole = 0, part = 0;
    int digits = 0;
    if (xmp_parse_decimal(text, &whole, &part, &digits) == EXIF_OK) {
        denominator = power_of_ten(digits);
        if (__builtin_mul_overflow(whole, denominator, &numerator) ||
            __builtin_add_overflow(numerator, part, &numerator))
            return EXIF_ERR_INVALID_NUMBER;
    } else {
        EXIF_ERROR rc = xmp_parse_rational(text, &numerator, &denominator);
        if (rc != EXIF_OK)
            return rc;
    }
    // Written as "%d/%d": both halves must be 32-bit values.
    if (numerator < INT32_MIN || numerator > INT32_MAX || denominator > INT32_MAX)
        return EXIF_ERR_INVALID_NUMBER;
    double value = (double)numerator / (double)denominator;
    if (has_range(minimum, maximum) && (value < minimum || value > maximum))
        return EXIF_ERR_OUT_OF_RANGE;
    char out[32];
    std::snprintf(out, sizeof(out), "%d/%d", (int)numerator, (int)denominator);
    *encoded = out;
    return EXIF_OK;
}

// Hands out the encoded text: in validation nothing is stored; otherwise a
// copy in the context's pool (44 when it does not fit).
static EXIF_ERROR hand_out(XMP_CONTEXT *context, const char *text, size_t n, bool validate, const char **out)
{
    if (validate)
        return EXIF_OK;
    if (context == nullptr || context->pool == nullptr || n > (size_t)INT_MAX)
        return EXIF_ERR_POOL_FULL;
    const char *copy = context->pool->add_n(text, (int)n);
    if (copy == XMPW_POOL_FULL)
        return EXIF_ERR_POOL_FULL;
    if (out != nullptr)
        *out = copy;
    return EXIF_OK;
}

static EXIF_ERROR hand_out(XMP_CONTEXT *context, const std::string &text, bool validate, const char **out)
{
    return hand_out(context, text.data(), text.size(), validate, out);
}

EXIF_ERROR xmp_encode_integer(XMP_CONTEXT *context, const char *text, int64_t minimum, int64_t maximum,
                              bool validate, const char **out)
{
    std::string encoded;
    EXIF_ERROR rc = integer_text(text, minimum, maximum, &encoded);
    return rc != EXIF_OK ? rc : hand_out(context, encoded, validate, out);
}

EXIF_ERROR xmp_encode_decimal(XMP_CONTEXT *context, const char *text, double minimum, double maximum,
                              bool validate, const char **out)
{
    std::string encoded;
    EXIF_ERROR rc = decimal_text(text, minimum, maximum, &encoded);
    return rc != EXIF_OK ? rc : hand_out(context, encoded, validate, out);
}

EXIF_ERROR xmp_encode_rational(XMP_CONTEXT *context, const char *text, double minimum, double maximum,
                               bool validate, const char **out)
{
    std::string encoded;
    EXIF_ERROR rc = rational_text(text, minimum, maximum, &encoded);
    return rc != EXIF_OK ? rc : hand_out(context, encoded, validate, out);
}

static bool is_list_separator(char c)
{
    return c == ' ' || c == ',' || c == '\n';
}

EXIF_ERROR xmp_encode_number_list(XMP_CONTEXT *context, const char *text, int item_type, int max_count,
                                  bool validate, const char **out)
{
    if (item_type != XMP_LIST_INTEGERS && item_type != XMP_LIST_RATIONALS) {
        exif_error("Internal Error: Unexpected data type %d in xmp_encode_number_list\n", item_type);
        return EXIF_ERR_INTERNAL;
    }
    if (text == nullptr)
        text = "";
    std::string joined;
    int count = 0;
    const char *p = text;
    while (*p != '\0') {
        while (*p != '\0' && is_list_separator(*p))
            p++;
        if (*p == '\0')
            break;
        const char *start = p;
        while (*p != '\0' && !is_list_separator(*p))
            p++;
        std::string token(start, (size_t)(p - start));
        if (++count > max_count)
            return EXIF_ERR_TOO_MANY_VALUES;
        if (token.size() > (size_t)TOKEN_MAX)
            return EXIF_ERR_INVALID_NUMBER;  // no number of either kind is that long
        // Each token is checked also in validation, so that a bad item is
        // refused before any file is opened.
        std::string encoded;
        EXIF_ERROR rc = item_type == XMP_LIST_INTEGERS ? integer_text(token.c_str(), 0, 0, &encoded)
                                                        : rational_text(token.c_str(), 0, 0, &encoded);
        if (rc != EXIF_OK)
            return rc;
        if (!joined.empty())
            joined += item_type == XMP_LIST_INTEGERS ? ", " : " ";
        joined += encoded;
    }
    if (joined.size() > (size_t)LIST_TEXT_MAX)
        return EXIF_ERR_TOO_MANY_VALUES;
    return hand_out(context, joined, validate, out);
}

EXIF_ERROR xmp_encode_choice(XMP_CONTEXT *context, const char *text, bool validate, const char **out)
{
    (void)context;
    const uint8_t *stored = nullptr;
    int32_t length = 0;
    if (!bytes_list_find_text(xmp_true_false, ALL_CAMERAS, text != nullptr ? text : "", &stored, &length))
        return EXIF_ERR_NOT_BOOLEAN;
    if (!validate && out != nullptr)
        *out = (const char *)stored;  // the list's own text, NUL-ended
    return EXIF_OK;
}

// ---------------------------------------------------------------------------
// XMP dates

// Reads exactly n digits at *p as a number within [low, high] and moves *p
// past them.
static bool date_part(const char **p, int n, int low, int high)
{
    int v = 0;
    for (int i = 0; i < n; i++) {
        char c = (*p)[i];
        if (c < '0' || c > '9')
            return false;
        v = v * 10 + (c - '0');
    }
    *p += n;
    return v >= low && v <= high;
}

// Takes the separator c and then a part of n digits within [low, high].
static bool date_next(const char **p, char c, int n, int low, int high)
{
    if (**p != c)
        return false;
    ++*p;
    return date_part(p, n, low, high);
}

// The rest of a time at *p, after its hours and minutes: seconds and a
// fraction, then a zone; with zone_needed, the zone must be there.
static bool time_rest(const char *p, bool zone_needed)
{
    if (*p == ':') {
        if (!date_next(&p, ':', 2, 0, 60))  // 60: a leap second
            return false;
        if (*p == '.') {
            ++p;
            if (*p < '0' || *p > '9')
                return false;
            while (*p >= '0' && *p <= '9')
                ++p;
        }
    }
    if (*p == 'Z')
        return p[1] == '\0';
    if (*p == '+' || *p == '-') {
        ++p;
        if (!date_part(&p, 2, 0, 23) || !date_next(&p, ':', 2, 0, 59))
            return false;
        return *p == '\0';
    }
    return *p == '\0' && !zone_needed;
}

bool xmp_is_date_form(const char *text)
{
    if (text == nullptr)
        return false;
    const char *p = text;
    if (!date_part(&p, 4, 0, 9999))
        return false;
    if (*p == '\0')
        return true;
    if (!date_next(&p, '-', 2, 1, 12))
        return false;
    if (*p == '\0')
        return true;
    if (!date_next(&p, '-', 2, 1, 31))
        return false;
    if (*p == '\0')
        return true;
    if (!date_next(&p, 'T', 2, 0, 23) || !date_next(&p, ':', 2, 0, 59))
        return false;
    return time_rest(p, false);
}

bool xmp_is_zoned_time(const char *text)
{
    if (text == nullptr)
        return false;
    const char *p = text;
    if (!date_part(&p, 2, 0, 23) || !date_next(&p, ':', 2, 0, 59))
        return false;
    return time_rest(p, true);
}

// ---------------------------------------------------------------------------
// xmp_encode_value

static bool valid_row(int row)
{
    return row > 0 && row < XMP_PROPERTY_END;
}

static bool is_list_kind(int kind)
{
    return kind >= XMP_KIND_SEQ && kind <= XMP_KIND_OPEN;
}

// True when text is an integer (in the row's range) that the row's value
// list has no name for; *encoded is then the text without its blanks.
static bool unnamed_number(const XMP_PROPERTY_DEF *def, const char *text, std::string *encoded)
{
    if (integer_text(text, (int64_t)def->minimum, (int64_t)def->maximum, encoded) != EXIF_OK)
        return false;
    long long value = std::strtoll(encoded->c_str(), nullptr, 10);
    return value < INT32_MIN || value > INT32_MAX ||
           !value_list_find_value(def->value_list, ALL_CAMERAS, (int32_t)value, nullptr);
}

// Value of a row with a value list: the item's number, or its stored text.
static EXIF_ERROR encode_listed(XMP_CONTEXT *context, const XMP_PROPERTY_DEF *def, const char *text,
                                bool validate, const char **out)
{
    if (def->value_type == XMP_TYPE_INTEGER) {
        int32_t value = 0;
        if (!value_list_find_text(def->value_list, ALL_CAMERAS, text, &value)) {
            // A number the list does not name is shown as stored (an
            // uncalibrated colour space of -1): it is written as given.
            std::string number;
            if (!unnamed_number(def, text, &number))
                return EXIF_ERR_INVALID_VALUE;
            return hand_out(context, number, validate, out);
        }
        char number[16];
        std::snprintf(number, sizeof(number), "%d", (int)value);
        return hand_out(context, number, std::strlen(number), validate, out);
    }
    const uint8_t *stored = nullptr;
    int32_t length = 0;
    if (!bytes_list_find_text(def->bytes_list, ALL_CAMERAS, text, &stored, &length))
        return EXIF_ERR_INVALID_VALUE;
    // A stored length may count a final NUL.
    size_t n = length > 0 ? strnlen((const char *)stored, (size_t)length) : 0;
    return hand_out(context, (const char *)stored, n, validate, out);
}

EXIF_ERROR xmp_encode_value(XMP_RECORD *record, int row, const char *text, const char **out, bool validate)
{
    if (!valid_row(row))
        return EXIF_ERR_UNKNOWN_FIELD;
    const XMP_PROPERTY_DEF *def = &xmp_properties[row];
    if (def->kind == XMP_KIND_STRUCT)
        return EXIF_ERR_STRUCT_NOT_EDITABLE;
    if (!validate && (record == nullptr || record->context == nullptr)) {
        exif_error("Internal Error: No XMP context to encode %s in\n", def->nickname);
        return EXIF_ERR_INTERNAL;
    }
    XMP_CONTEXT *context = validate ? nullptr : record->context;
    if (text == nullptr)
        text = "";

    char expanded[EXPAND_SIZE];
    bool substituted =
        template_expand(text, (int)std::strlen(text), TEMPLATE_FILE, expanded, (uint16_t)sizeof(expanded)) == 0;
    int n = (int)std::strlen(expanded);
    // The engine cuts a text that fills its buffer; never inside a character.
    if (n == EXPAND_SIZE - 1 && codepage_is_utf8(exif_settings->cmd_cp)) {
        n = utf8_whole_length(expanded, n);
        expanded[n] = '\0';
    }
    if (validate && substituted)
        return EXIF_OK;  // can only be tested against each file
    if (substituted && n == 0)
        return EXIF_ERR_EMPTY_SUBSTITUTION;
    if (validate && is_list_kind(def->kind) && std::strchr(expanded, exif_settings->separator) != nullptr)
        return EXIF_OK;  // its items are tested per file

    if (def->value_list != nullptr || def->bytes_list != nullptr)
        return encode_listed(context, def, expanded, validate, out);

    switch (def->value_type) {
    case XMP_TYPE_INTEGER:
        return xmp_encode_integer(context, expanded, (int64_t)def->minimum, (int64_t)def->maximum, validate, out);
    case XMP_TYPE_RATIONAL:
        return xmp_encode_rational(context, expanded, def->minimum, def->maximum, validate, out);
    case XMP_TYPE_REAL:
        return xmp_encode_decimal(context, expanded, def->minimum, def->maximum, validate, out);
    case XMP_TYPE_BOOLEAN:
        return xmp_encode_choice(context, expanded, validate, out);
    case XMP_TYPE_DATE: {
        // A date already in one of the XMP forms is written as given, and so
        // is a time of day with its zone, as files hold GPS times.
        std::string given = trimmed(expanded);
        if (xmp_is_date_form(given.c_str()) || xmp_is_zoned_time(given.c_str()))
            return hand_out(context, given, validate, out);
        PARSED_DATE date;
        EXIF_ERROR rc = exif_parse_date(expanded, &date, DATE_REQ_DATE);
        if (rc != EXIF_OK)
            return rc;
        char date_text[DATE_TEXT_SIZE];
        parsed_date_to_xmp(&date, date_text, sizeof(date_text));
        return hand_out(context, date_text, std::strlen(date_text), validate, out);
    }
    case XMP_TYPE_POINT:
        return xmp_encode_number_list(context, expanded, XMP_LIST_INTEGERS, XMP_POINT_COUNT, validate, out);
    case XMP_TYPE_RATIONAL_LIST:
        return xmp_encode_number_list(context, expanded, XMP_LIST_RATIONALS, XMP_RATIONAL_LIST_COUNT, validate,
                                      out);
    default: {
        if (validate)
            return EXIF_OK;
        static char utf8[CONVERT_SIZE];
        utf8[0] = '\0';
        int length = n > 0 ? cmd_to_utf8(expanded, n, utf8, (int)sizeof(utf8)) : 0;
        if (length < 0)
            length = 0;
        return hand_out(context, utf8, (size_t)length, validate, out);
    }
    }
}

// ---------------------------------------------------------------------------
// Setting and deleting

// Where a row's property lies: the namespace and name of the top-level
// property (the struct for a struct field), and for a field its name with
// the registered prefix of the field's own namespace.
struct XMP_TARGET {
    const char *ns;       // namespace URI of the top-level property
    const char *name;     // its name without prefix
    std::string field;    // "stRef:documentID" for a struct field, else empty
    std::string path;     // name, or name/field: the node itself
};

static const char *schema_uri(int schema)
{
    return schema > XMP_NS_NONE && schema < XMP_SCHEMA_ROWS ? xmp_schemas[schema].uri : nullptr;
}

void xmp_note_edited_row(int row)
{
    if (!valid_row(row))
        return;
    const XMP_PROPERTY_DEF *def = &xmp_properties[row];
    const int parent = def->member < 0 ? row + def->member : row;
    if (parent < 0)
        return;
    xmpw_edits_property(schema_uri(xmp_properties[parent].schema), xmp_properties[parent].name);
}

static bool find_target(XMP_RECORD *record, int row, XMP_TARGET *target)
{
    if (record == nullptr || record->context == nullptr || !valid_row(row))
        return false;
    const XMP_PROPERTY_DEF *def = &xmp_properties[row];
    int parent = def->member < 0 ? row + def->member : row;
    if (parent < 0)
        return false;
    int schema = xmp_properties[parent].schema;
    target->ns = schema_uri(schema);
    target->name = xmp_properties[parent].name;
    // The toolkit takes paths only in namespaces it has registered: one it
    // does not know yet is registered under the table's prefix.
    if (target->ns == nullptr || target->name == nullptr ||
        xmpw_ns_prefix(record->context, target->ns, xmp_schemas[schema].prefix) == nullptr)
        return false;
    target->path = target->name;
    target->field.clear();
    if (parent != row) {
        const char *field_ns = schema_uri(def->schema);
        const char *prefix =
            field_ns != nullptr ? xmpw_ns_prefix(record->context, field_ns, xmp_schemas[def->schema].prefix) : nullptr;
        if (prefix == nullptr)
            return false;
        target->field = std::string(prefix) + def->name;
        target->path += "/" + target->field;
    }
    return true;
}

// Forms of a sub-part.
enum : int {
    SUB_WHOLE = 0,  // "", "[]", "[*]": the whole array, or an appended item
    SUB_INDEX = 1,  // "[n]"
    SUB_LANG = 2,   // "[de]", "[en-GB]"
    SUB_BAD = 3,
};

static int classify_sub_part(const char *sub_part, int *index, char *language)
{
    *index = 0;
    language[0] = '\0';
    if (sub_part == nullptr || sub_part[0] == '\0' || std::strcmp(sub_part, "[]") == 0 ||
        std::strcmp(sub_part, "[*]") == 0)
        return SUB_WHOLE;
    size_t n = std::strlen(sub_part);
    if (n < 3 || sub_part[0] != '[' || sub_part[n - 1] != ']')
        return SUB_BAD;
    const char *inner = sub_part + 1;
    size_t length = n - 2;
    int64_t number = 0;
    if (inner[0] >= '0' && inner[0] <= '9') {
        if (!read_digits(inner, length, &number) || number > INT_MAX)
            return SUB_BAD;
        *index = (int)number;
        return SUB_INDEX;
    }
    if (length > (size_t)XMPW_LANG_MAX)
        return SUB_BAD;
    for (size_t i = 0; i < length; i++) {
        char c = inner[i];
        if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-'))
            return SUB_BAD;
    }
    std::memcpy(language, inner, length);
    language[length] = '\0';
    return SUB_LANG;
}

EXIF_ERROR xmp_set_value(XMP_RECORD *record, int row, const char *sub_part, const char *value)
{
    if (!valid_row(row) || xmp_properties[row].kind == XMP_KIND_STRUCT)
        return EXIF_ERR_EDIT_FAILED;
    if (is_list_kind(xmp_properties[row].kind))
        return xmp_set_array_value(record, row, sub_part, value);
    XMP_TARGET target;
    if (!find_target(record, row, &target))
        return EXIF_ERR_EDIT_FAILED;
    bool ok = target.field.empty()
                  ? xmpw_set_property(record->context, target.ns, target.name, value)
                  : xmpw_set_struct_field(record->context, target.ns, target.name, target.field.c_str(), value);
    return ok ? EXIF_OK : EXIF_ERR_EDIT_FAILED;
}

EXIF_ERROR xmp_set_array_value(XMP_RECORD *record, int row, const char *sub_part, const char *value)
{
    XMP_TARGET target;
    if (!find_target(record, row, &target))
        return EXIF_ERR_EDIT_FAILED;
    const XMP_PROPERTY_DEF *def = &xmp_properties[row];
    bool lang_alt = def->value_type == XMP_TYPE_LANG_ALT;
    // The sub-part is judged first, so that a refused one leaves no empty
    // array behind.
    int index = 0;
    char language[XMPW_LANG_SIZE];
    int form = classify_sub_part(sub_part, &index, language);
    if (lang_alt && form != SUB_WHOLE && form != SUB_LANG) {
        exif_error("Error: Numeric array index %s specified on lang-alt field %s.\n", sub_part, def->name);
        return EXIF_ERR_BAD_SUBSCRIPT;
    }
    if (!lang_alt && form != SUB_WHOLE && form != SUB_INDEX)
        return EXIF_ERR_BAD_SUBSCRIPT;

    XMP_CONTEXT *context = record->context;
    const char *path = target.path.c_str();
    if (!xmpw_property_exists(context, target.ns, path)) {
        XMPW_OPTIONS options = XMPW_IS_ARRAY;
        if (def->kind == XMP_KIND_SEQ)
            options |= XMPW_ARRAY_ORDERED;
        if (def->kind == XMP_KIND_ALT)
            options |= XMPW_ARRAY_ALT;
        if (lang_alt)
            options |= XMPW_ARRAY_ORDERED | XMPW_ARRAY_ALTTEXT;
        if (!xmpw_set_node_options(context, target.ns, path, options))
            return EXIF_ERR_EDIT_FAILED;
    }
    if (lang_alt) {
        const char *lang = form == SUB_LANG ? language : xmp_default_lang;
        return xmpw_set_localized_text(context, target.ns, path, lang, value) ? EXIF_OK : EXIF_ERR_EDIT_FAILED;
    }
    if (form == SUB_WHOLE)
        index = -1;
    else if (index >= 1 && !xmpw_array_item_exists(context, target.ns, path, index))
        index = -1;  // past the last item: appended
    return xmpw_set_array_item(context, target.ns, path, index, value) ? EXIF_OK : EXIF_ERR_EDIT_FAILED;
}

EXIF_ERROR xmp_delete_value(XMP_RECORD *record, int row, const char *sub_part)
{
    if (!valid_row(row))
        return EXIF_ERR_FIELD_NOT_FOUND;
    if (is_list_kind(xmp_properties[row].kind))
        return xmp_delete_array_value(record, row, sub_part);
    XMP_TARGET target;
    if (!find_target(record, row, &target))
        return EXIF_ERR_FIELD_NOT_FOUND;
    XMP_CONTEXT *context = record->context;
    if (target.field.empty()) {
        if (!xmpw_property_exists(context, target.ns, target.name))
            return EXIF_ERR_FIELD_NOT_FOUND;
        return xmpw_delete_property(context, target.ns, target.name) ? EXIF_OK : EXIF_ERR_DELETE_FAILED;
    }
    const char *field = target.field.c_str();
    if (!xmpw_struct_field_exists(context, target.ns, target.name, field))
        return EXIF_ERR_FIELD_NOT_FOUND;
    return xmpw_delete_struct_field(context, target.ns, target.name, field) ? EXIF_OK : EXIF_ERR_DELETE_FAILED;
}

EXIF_ERROR xmp_delete_array_value(XMP_RECORD *record, int row, const char *sub_part)
{
    XMP_TARGET target;
    if (!find_target(record, row, &target))
        return EXIF_ERR_FIELD_NOT_FOUND;
    XMP_CONTEXT *context = record->context;
    const char *path = target.path.c_str();
    int index = 0;
    char language[XMPW_LANG_SIZE];
    int form = classify_sub_part(sub_part, &index, language);
    if (form == SUB_WHOLE) {
        if (!xmpw_property_exists(context, target.ns, path))
            return EXIF_ERR_FIELD_NOT_FOUND;
        return xmpw_delete_property(context, target.ns, path) ? EXIF_OK : EXIF_ERR_DELETE_FAILED;
    }
    if (form != SUB_INDEX || index == 0)
        return EXIF_ERR_BAD_SUBSCRIPT;
    if (!xmpw_array_item_exists(context, target.ns, path, index))
        return EXIF_ERR_FIELD_NOT_FOUND;
    return xmpw_delete_array_item(context, target.ns, path, index) ? EXIF_OK : EXIF_ERR_DELETE_FAILED;
}

// ---------------------------------------------------------------------------
// Serialising and writing

static const int TRY_NO_MEMORY = -1;

// One attempt at a new block of size bytes: XMPW_SERIAL_..., or
// TRY_NO_MEMORY. The block is kept in *block on success, else freed.
static int try_size(XMP_CONTEXT *context, int size, uint8_t **block)
{
    *block = (uint8_t *)EXIF_MALLOC(size, EXIF_OWNER_XM);
    if (*block == nullptr)
        return TRY_NO_MEMORY;
    int rc = xmpw_serialize(context, (char *)*block, size);
    if (rc != XMPW_SERIAL_OK) {
        exif_mfree(*block, EXIF_OWNER_XM);
        *block = nullptr;
    }
    return rc;
}

EXIF_ERROR xmp_serialize_block(XMP_CONTEXT *context, uint8_t **packet, int *size)
{
    int start = *size;
    int rc = XMPW_SERIAL_TOO_SMALL;
    if (*packet != nullptr && start > 0)
        rc = xmpw_serialize(context, (char *)*packet, start);
    if (rc == XMPW_SERIAL_OK)
        return EXIF_OK;  // the packet keeps its block and length
    if (*packet != nullptr)
        exif_mfree(*packet, EXIF_OWNER_XM);
    *packet = nullptr;
    *size = 0;
    if (start < 0)
        start = 0;
    if (rc == XMPW_SERIAL_FAILED)
        return EXIF_ERR_XMP_SERIALISE;

    // The block grows in steps of GROW_STEP bytes to the first step that
    // takes the packet; the steps are searched by doubling, then halving, so
    // a large packet costs a few attempts rather than one per step.
    const int64_t max_steps = ((int64_t)INT_MAX - EXIF_BLOCK_HEADER - start) / GROW_STEP;
    int64_t low = 0;   // most steps known not to fit
    int64_t high = 1;  // steps being tried; once one fits, the fewest known to
    uint8_t *block = nullptr;
    for (;;) {
        if (high > max_steps)
            high = max_steps;
        if (high <= low)
            return EXIF_ERR_XMP_SERIALISE;  // not even the largest block takes it
        rc = try_size(context, (int)(start + high * GROW_STEP), &block);
        if (rc != XMPW_SERIAL_TOO_SMALL)
            break;
        low = high;
        high *= 2;
    }
    while (rc == XMPW_SERIAL_OK && high - low > 1) {
        int64_t mid = low + (high - low) / 2;
        uint8_t *smaller = nullptr;
        int mid_rc = try_size(context, (int)(start + mid * GROW_STEP), &smaller);
        if (mid_rc == XMPW_SERIAL_OK) {
            exif_mfree(block, EXIF_OWNER_XM);
            block = smaller;
            high = mid;
        } else if (mid_rc == XMPW_SERIAL_TOO_SMALL) {
            low = mid;
        } else {
            exif_mfree(block, EXIF_OWNER_XM);
            block = nullptr;
            rc = mid_rc;
        }
    }
    if (rc == TRY_NO_MEMORY) {
        exif_error("Error: Can't allocate memory for new XMP data block.\n");
        return EXIF_ERR_NO_MEMORY;
    }
    if (rc != XMPW_SERIAL_OK)
        return EXIF_ERR_XMP_SERIALISE;
    *packet = block;
    *size = (int)(start + high * GROW_STEP);
    return EXIF_OK;
}

EXIF_ERROR xmp_write_app1(MFILE *file, const uint8_t *packet, int size)
{
    if (size < 0 || (size > 0 && packet == nullptr)) {
        exif_error("Internal Error: No XMP packet block to write\n");
        return EXIF_ERR_INTERNAL;
    }
    if (size > XMP_APP1_PACKET_MAX) {
        // The 16-bit length field would wrap: nothing is written.
        exif_error("Error: XMP packet of %d bytes is too long for a JPEG APP1 segment (at most %d bytes).\n", size,
                   XMP_APP1_PACKET_MAX);
        return EXIF_ERR_VALUE_TOO_LONG;
    }
    EXIF_ERROR rc = mf_write_u16(file, APP1_MARKER, 1);
    if (rc == EXIF_OK)
        rc = mf_write_u16(file, (uint16_t)(size + 2 + XMP_HEADER_LENGTH), 1);
    if (rc == EXIF_OK)
        rc = mf_write_block(file, OUTPUT_NAME, XMP_SIGNATURE, (size_t)XMP_HEADER_LENGTH);
    if (rc == EXIF_OK)
        rc = mf_write_block(file, OUTPUT_NAME, packet, (size_t)size);
    return rc;
}

XMP_RECORD *xmp_create_empty_block(XMP_RECORD *record)
{
    std::string text(EMPTY_MARKUP);
    for (int line = 0; line < EMPTY_PAD_LINES; line++) {
        text.append((size_t)EMPTY_PAD_WIDTH, ' ');
        text += '\n';
    }
    text.append((size_t)EMPTY_PAD_LAST, ' ');
    text += '\n';
    text += EMPTY_TRAILER;
    EXIF_ASSERT(text.size() + 1 == (size_t)XMP_EMPTY_PACKET_SIZE);

    uint8_t *block = (uint8_t *)EXIF_MALLOC(XMP_EMPTY_PACKET_SIZE, EXIF_OWNER_XM);
    if (block == nullptr)
        exif_fatal(EXIF_EXIT_FATAL, "Error: Can't allocate memory for 'empty' XMP data block.\n");
    std::memcpy(block, text.c_str(), (size_t)XMP_EMPTY_PACKET_SIZE);

    xmp_free_record(record);  // a packet or context already there is replaced, not leaked
    XMP_CONTEXT *context = xmp_context_create((const char *)block, XMP_EMPTY_PACKET_SIZE - 1);
    if (context == nullptr) {
        exif_mfree(block, EXIF_OWNER_XM);
        exif_fatal(EXIF_EXIT_FATAL, "Internal Error: Attempt to create empty XMP context failed\n");
    }
    record->packet = block;
    record->packet_size = XMP_EMPTY_PACKET_SIZE;
    record->packet_offset = 0;
    record->new_or_grown = 1;
    record->context = context;
    return record;
}

EXIF_ERROR xmp_state_exif_version(XMP_RECORD *record, const char *version)
{
    if (record == nullptr || record->context == nullptr)
        return EXIF_ERR_EDIT_FAILED;
    const char *ns = xmp_schemas[XMP_NS_EXIF].uri;
    if (version != nullptr)
        return xmpw_set_property(record->context, ns, "ExifVersion", version) ? EXIF_OK : EXIF_ERR_EDIT_FAILED;
    if (!xmpw_property_exists(record->context, ns, "ExifVersion"))
        return EXIF_ERR_FIELD_NOT_FOUND;
    return xmpw_delete_property(record->context, ns, "ExifVersion") ? EXIF_OK : EXIF_ERR_DELETE_FAILED;
}

}  // namespace pixlore
