// IPTC editing: dataset values encoded from text, and the new APP13 segment
// built from the file's dataset list.
#include "blocks/iptc_edit.h"

#include <cstring>

#include "core/exif_catalogue.h"
#include "core/exif_charset.h"
#include "core/exif_date.h"
#include "core/exif_encode.h"
#include "core/exif_template.h"

namespace pixlore {

static uint8_t iptc_block_area[IPTC_BLOCK_CAPACITY];

IPTC_BLOCK iptc_block = {iptc_block_area, IPTC_BLOCK_CAPACITY, 0, nullptr, 0, nullptr, 0};

void iptc_block_init(IPTC_BLOCK *block, uint8_t *buffer, int32_t capacity) {
    block->buffer = buffer;
    block->capacity = capacity;
    block->total_length = 0;
    block->resources = nullptr;
    block->resources_length = 0;
    block->iim = nullptr;
    block->iim_length = 0;
}

// ---------------------------------------------------------------------------
// Encoding

static const int EXPAND_SIZE = 2001;            // buffer of the expanded value text
static const int CONVERT_SIZE = 4 * EXPAND_SIZE;  // the text in the IPTC code page

// Hands out n encoded bytes in the string pool with the given result; in
// validation nothing is stored. 44 when the pool is full.
static EXIF_ERROR hand_out(const void *bytes, int n, EXIF_ERROR result, const uint8_t **value,
                           uint16_t *length, bool validate) {
    if (validate) return result;
    const char *copy = iptc_pool_add(bytes, n);
    if (!copy) return EXIF_ERR_POOL_FULL;
    if (value) *value = reinterpret_cast<const uint8_t *>(copy);
    if (length) *length = static_cast<uint16_t>(n);
    return result;
}

// n cut to at most max bytes, never inside a character of a UTF-8 page.
static int cut_text(const char *text, int n, int max, uint32_t cp) {
    if (n <= max) return n;
    return codepage_is_utf8(cp) ? utf8_whole_length(text, max) : max;
}

// A value from the row's value list (camera 0).
static EXIF_ERROR encode_listed(const IPTC_DATASET_DEF *def, const char *text,
                                const uint8_t **value, uint16_t *length, bool validate) {
    if (def->max_length != 1) {
        const uint8_t *stored = nullptr;
        int32_t n = 0;
        if (!bytes_list_find_text(def->bytes_list, ALL_CAMERAS, text, &stored, &n))
            return EXIF_ERR_INVALID_VALUE;
        return hand_out(stored, n, EXIF_OK, value, length, validate);
    }
    int32_t number = 0;
    if (!value_list_find_text(def->value_list, ALL_CAMERAS, text, &number)) return EXIF_ERR_INVALID_VALUE;
    uint8_t out[EXIF_ENCODE_BUFFER];
    uint32_t count = 0;
    switch (def->type) {
    case IPTC_T_BYTES:
    case IPTC_T_TEXT:
        out[0] = static_cast<uint8_t>(number);
        return hand_out(out, 1, EXIF_OK, value, length, validate);
    case IPTC_T_U16:
    case IPTC_T_U32: {
        DATA_TYPE type = def->type == IPTC_T_U16 ? DT_USHORT : DT_ULONG;
        EXIF_ERROR rc = encode_enum_value(type, 1, 1, number, out, &count);
        if (rc != EXIF_OK) return rc;
        return hand_out(out, def->type == IPTC_T_U16 ? 2 : 4, EXIF_OK, value, length, validate);
    }
    default:
        exif_trace("Error: Unexpected IPTC datatype %d after decode\n", def->type);
        return EXIF_ERR_FORMAT_UNSUPPORTED;
    }
}

EXIF_ERROR iptc_encode_field(int row, const char *text, const uint8_t **value, uint16_t *length,
                             bool validate) {
    if (row < 0 || row >= IPTC_END_ROW) return EXIF_ERR_UNKNOWN_FIELD;
    const IPTC_DATASET_DEF *def = &iptc_dataset_table[row];
    if (!def->editable) return EXIF_ERR_EDIT_NOT_PERMITTED;
    if (!text) text = "";

    char expanded[EXPAND_SIZE];
    bool substituted = template_expand(text, static_cast<int>(strlen(text)), TEMPLATE_FILE, expanded,
                                       static_cast<uint16_t>(sizeof expanded)) == 0;
    int n = static_cast<int>(strlen(expanded));
    // The engine cuts a text that fills its buffer; never inside a character.
    if (n == EXPAND_SIZE - 1 && codepage_is_utf8(exif_settings->cmd_cp)) {
        n = utf8_whole_length(expanded, n);
        expanded[n] = 0;
    }
    if (substituted && validate) return EXIF_OK;  // can only be tested against each file
    if (substituted && n == 0) return EXIF_ERR_EMPTY_SUBSTITUTION;

    if (def->value_list || def->bytes_list) return encode_listed(def, expanded, value, length, validate);

    uint8_t out[EXIF_ENCODE_BUFFER];
    uint32_t count = 0;
    switch (def->type) {
    case IPTC_T_TEXT: {
        EXIF_ERROR rc = n > def->max_length ? EXIF_ERR_VALUE_TRUNCATED : EXIF_OK;
        int cut = cut_text(expanded, n, def->max_length, exif_settings->cmd_cp);
        static char converted[CONVERT_SIZE];
        int m = cut > 0 ? cmd_to_iptc(expanded, cut, converted, static_cast<int>(sizeof converted)) : 0;
        if (m < 0) m = 0;
        if (m > def->max_length) {
            m = cut_text(converted, m, def->max_length, exif_settings->iptc_cp);
            rc = EXIF_ERR_VALUE_TRUNCATED;
        }
        return hand_out(converted, m, rc, value, length, validate);
    }
    case IPTC_T_U16:
    case IPTC_T_U32: {
        EXIF_ERROR rc = encode_number_list(def->type == IPTC_T_U16 ? DT_USHORT : DT_ULONG, 1, expanded, out, &count);
        if (rc != EXIF_OK) return rc;
        // One dataset holds as many numbers as the row allows.
        if (count > def->max_length) return EXIF_ERR_TOO_MANY_VALUES;
        return hand_out(out, static_cast<int>(count) * (def->type == IPTC_T_U16 ? 2 : 4), EXIF_OK, value,
                        length, validate);
    }
    case IPTC_T_DATE:
    case IPTC_T_TIME: {
        PARSED_DATE date;
        bool is_date = def->type == IPTC_T_DATE;
        EXIF_ERROR rc = exif_parse_date(expanded, &date, is_date ? DATE_REQ_DATE : DATE_REQ_TIME);
        if (rc != EXIF_OK) return rc;
        char stored[DATE_TEXT_SIZE];
        if (is_date)
            parsed_date_to_iptc_date(&date, stored, sizeof stored);
        else
            parsed_date_to_iptc_time(&date, stored, sizeof stored);
        return hand_out(stored, static_cast<int>(strlen(stored)), EXIF_OK, value, length, validate);
    }
    default:
        return EXIF_ERR_FORMAT_UNSUPPORTED;
    }
}

}  // namespace pixlore
