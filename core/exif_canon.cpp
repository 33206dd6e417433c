// Canon and Minolta maker-note decoders: the array-valued tags of these maker
// notes are split into one field record per element the catalogue knows; the
// other tags of the two groups get their own forms here.
#include "core/exif_canon.h"

#include <cmath>
#include <cstdio>
#include <cstring>

#include "core/exif_buf.h"
#include "core/exif_catalogue.h"
#include "core/exif_format.h"
#include "core/exif_ifd.h"
#include "core/exif_makernote.h"
#include "core/exif_record.h"
#include "core/pixlore.h"

namespace pixlore {

// Pushes one element record; its raw value holds the first four characters
// of its text. A full record is met by the walk at its next push.
static void push_element(FILE_RECORD* record, int32_t group, uint16_t level, uint32_t sequence, uint32_t tag,
                         int32_t row, uint16_t type, int64_t offset, const char* text) {
    // The raw bytes start as zeros, so a text shorter than four characters is padded: "Off" gives
    // 'O', 'f', 'f', 0. A longer text is cut, without a NUL.
    uint8_t raw[4] = {0, 0, 0, 0};
    size_t n = strlen(text);
    memcpy(raw, text, n < 4 ? n : 4);
    push_field(record, (uint16_t)group, level, sequence, tag, (uint32_t)row, exif_catalogue[row].long_name, text,
               (uint32_t)offset, type, 1, raw);
}

// Blanks among the first n characters become '0'.
static void zero_blanks(char* text, size_t n) {
    // The loop ends at the NUL, so n may exceed the length of the text.
    for (size_t i = 0; i < n && text[i] != '\0'; i++)
        if (text[i] == ' ') text[i] = '0';
}

// ---------------------------------------------------------------------------
// Canon

double canon_ev(int16_t v) {
    // The value is widened before it is negated, so -32768 becomes 32768 instead of overflowing 16
    // bits. The sign returns at the end, which makes the result symmetric around zero.
    int32_t magnitude = v < 0 ? -(int32_t)v : v;
    int32_t fraction = magnitude & 0x1F;
    double steps = magnitude - fraction;
    // The value counts 1/32 steps, but the low five bits 0x0C and 0x14 mean exact thirds. 0x2C is
    // 32 + 12: the 12 is replaced by 10.667, and 42.667 / 32 gives 1.333, where plain division
    // would give 1.375.
    if (fraction == 0x0C)
        steps += 32.0 / 3;
    else if (fraction == 0x14)
        steps += 64.0 / 3;
    else
        steps += fraction;
    return (v < 0 ? -steps : steps) / 32.0;
}

void canon_format_aperture(int16_t v, char* out) {
    // Values far beyond any lens (a damaged field) keep to the exponent form.
    double f = std::exp2(canon_ev(v) / 2.0);
    // The largest input gives a number of more than 150 digits, which "%.1f" could not fit into 32
    // bytes; "%.6g" stays short.
    snprintf(out, 32, f < 1e6 ? "%.1f" : "%.6g", f);
}

void canon_format_focal_length(uint16_t v, uint16_t units, char* out) {
    // A zero unit count would divide by zero below, so the value is then taken as it stands.
    if (units == 0) units = 1;
    // Whole quotients print without decimals: 100 with 2 units gives "50", while 173 with 10 units
    // gives "17.30".
    if (v % units == 0)
        snprintf(out, 32, "%u", (unsigned)(v / units));
    else
        snprintf(out, 32, "%.2f", (double)v / units);
}

// Tags listed here are split into element records by canon_array; the others are formatted as one
// value in decode_canon_makernote.
static bool is_canon_array(uint32_t tag) {
    switch (tag) {
    case 0x0001: case 0x0002: case 0x0004: case 0x0005: case 0x0091: case 0x0092:
    case 0x0093: case 0x00B6: case 0x00E0: case 0x4003: case 0x4013:
        return true;
    default:
        return false;
    }
}

static void canon_element_text(BUF_CURSOR* e, uint32_t array_tag, uint32_t element, const FIELD_DEF* def,
                               int32_t camera_id, char* text) {
    // The order of the tests matters: the raw setting overrides everything, and a value list in
    // the catalogue takes precedence over the special forms for elements 2 and 29.
    if (exif_settings->raw_values) {
        format_raw_value(e, def->data_type, 1, text);
    } else if (def->value_list != nullptr || def->bytes_list != nullptr) {
        format_enum_value(e, def->value_list, def->bytes_list, def->data_type, 1, camera_id, text);
    } else if (array_tag == 0x0001 && element == 2) {
        uint16_t v = exif_get2(e);  // self-timer, tenths of a second
        if (v == 0)
            snprintf(text, FORMAT_TEXT_SIZE, "Off");
        else
            snprintf(text, FORMAT_TEXT_SIZE, "%.1fsec\n", v / 10.0f);
    } else if (array_tag == 0x0001 && element == 29) {
        uint16_t v = exif_get2(e);  // flash details
        // strcat needs a terminated text to append to. Each name brings its own trailing blank, so
        // 0x2010 gives "Internal FpSyncEnabled ". A nonzero value with none of the tested bits
        // leaves the text empty.
        text[0] = '\0';
        if (v == 0) {
            snprintf(text, FORMAT_TEXT_SIZE, "None");
        } else {
            if (v & 0x4000) strcat(text, "External ");
            if (v & 0x2000) strcat(text, "Internal ");
            if (v & 0x0800) strcat(text, "FpSyncUsed ");
            if (v & 0x0080) strcat(text, "RearCurtainSync ");
            if (v & 0x0010) strcat(text, "FpSyncEnabled ");
        }
    } else {
        format_default_value(e, def->data_type, 1, text);
    }
}

static void canon_array(BUF_CURSOR* c, FILE_RECORD* record, uint32_t tag, uint16_t type, uint32_t count,
                        int32_t camera_id, int32_t group, uint16_t level, uint32_t sequence) {
    // The walk runs on a copy, so the caller's cursor stays on the first element and can still
    // format the whole array afterwards.
    BUF_CURSOR a;
    buf_copy(c, &a);
    a.errors = 0;
    // Elements step by the stored type: 16 bits for SHORT and SSHORT, 32 otherwise.
    int64_t step = (type == DT_USHORT || type == DT_SSHORT) ? 2 : 4;
    char text[FORMAT_TEXT_SIZE];
    // Element 65535 would share the high half 0xFFFF with element 0.
    for (uint32_t i = 0; i < count && i < MAKERNOTE_MAX_ELEMENTS; i++) {
        // This also bounds the loop when a damaged entry claims a huge count, and it ends quietly,
        // before a read could report an error.
        if (buf_remaining(&a) < step) break;  // stop at the first overrun
        // The element index goes into the high half of the tag: element 2 of tag 0x0001 is looked
        // up as 0x00020001. Element 0 takes 0xFFFF, since a high half of 0 would equal the tag of
        // the array itself.
        uint32_t element_tag = tag | ((i == 0 ? 0xFFFFu : i) << 16);
        int32_t row = catalogue_find_tag(group, element_tag, true);
        if (row != 0) {
            const FIELD_DEF* def = &exif_catalogue[row];
            int64_t offset = buf_file_offset(&a);
            ifd_trace(level, "IFD Entry: %s %-15s tag=0x%8x, level=%d, seq=%8x, data_type=%s, count=%d, file_offset=%d(0%o)\n",
                      exif_group_name(group), def->nickname, element_tag, level, sequence, ifd_type_abbrev(def->data_type), 1,
                      (int32_t)offset, (uint32_t)offset);
            // The text functions may advance their cursor by any amount, so they get a copy and
            // the walk keeps its own step.
            BUF_CURSOR e;
            buf_copy(&a, &e);
            canon_element_text(&e, tag, i, def, camera_id, text);
            push_element(record, group, level, sequence, element_tag, row, def->data_type, offset, text);
        }
        // Elements without a catalogue row are stepped over too, otherwise index and position
        // would drift apart.
        buf_skip(&a, step);
    }
}

static const char* const canon_categories[16] = {
    "People", "Scenery", "Events", "User 1", "User 2", "User 3", "Category 6", "Category 7",
    "Category 8", "Category 9", "Category 10", "Category 11", "Category 12", "Category 13", "Category 14",
    "Category 15"};

void decode_canon_makernote(BUF_CURSOR* c, FILE_RECORD* record, uint32_t tag, uint16_t type, uint32_t count,
                            int32_t camera_id, int32_t group, uint16_t level, uint32_t sequence, char* out) {
    out[0] = '\0';
    if (is_canon_array(tag)) {
        canon_array(c, record, tag, type, count, camera_id, group, level, sequence);
        format_default_value(c, type, count, out);
        return;
    }
    switch (tag) {
    case 0x0008: {
        uint32_t v = exif_get4(c);  // image number
        // The last four decimal digits follow the dash: 1234567 gives "123-4567". The format pads
        // with blanks, so 1000005 first reads "100-   5" and becomes "100-0005".
        snprintf(out, FORMAT_TEXT_SIZE, "%3u-%4u", v / 10000, v % 10000);
        zero_blanks(out, 8);
        return;
    }
    case 0x000C: {
        uint32_t v = exif_get4(c);  // serial number
        // The high 16 bits print as four hex digits and the low 16 bits as five decimal digits:
        // 0x12340005 gives "123400005".
        snprintf(out, FORMAT_TEXT_SIZE, "%04X%05u", v >> 16, v & 0xFFFF);
        zero_blanks(out, 8);
        return;
    }
    case 0x0023: {
        // The first 32-bit value is read only to move on to the mask behind it.
        exif_get4(c);
        uint32_t mask = exif_get4(c);  // categories
        size_t len = 0;
        for (int bit = 0; bit < 16; bit++) {
            // Bits above 15 have no name and are ignored. A mask of 5 gives "People" and "Events"
            // with the separator between them; with no named bit set the text stays empty.
            if (!(mask & (1u << bit))) continue;
            if (len > 0) out[len++] = exif_settings->separator;
            size_t n = strlen(canon_categories[bit]);
            // The NUL is copied along, so the text is complete after each name; the next separator
            // overwrites it.
            memcpy(out + len, canon_categories[bit], n + 1);
            len += n;
        }
        return;
    }
    default:
        format_default_value(c, type, count, out);
        return;
    }
}

// ---------------------------------------------------------------------------
// Minolta

static void minolta_element_text(BUF_CURSOR* e, uint32_t element, const FIELD_DEF* def, int32_t camera_id,
                                 char* text) {
    if (exif_settings->raw_values) {
        format_raw_value(e, DT_ULONG, 1, text);
        return;
    }
    if (def->value_list != nullptr || def->bytes_list != nullptr) {
        format_enum_value(e, def->value_list, def->bytes_list, DT_ULONG, 1, camera_id, text);
        return;
    }
    // The value is read through a second copy, so that the default case can still format it from
    // its start.
    BUF_CURSOR peek;
    buf_copy(e, &peek);
    uint32_t v = exif_get4(&peek);
    // The scalings work on a double because many results are negative: a 0 in case 9 gives -1.00,
    // where unsigned arithmetic would wrap.
    double d = (double)v;
    switch (element) {
    case 9: case 11:
        snprintf(text, FORMAT_TEXT_SIZE, "%.2f", d / 8 - 1);
        return;
    case 10:
        snprintf(text, FORMAT_TEXT_SIZE, "%.2f", d / 8 - 6);
        return;
    case 14:
        snprintf(text, FORMAT_TEXT_SIZE, "%.2f", d / 3 - 2);
        return;
    case 17:
        snprintf(text, FORMAT_TEXT_SIZE, "%d", (int32_t)(v + 1));
        return;
    case 19:
        snprintf(text, FORMAT_TEXT_SIZE, "%.3f", d / 256);
        return;
    case 20:
        snprintf(text, FORMAT_TEXT_SIZE, "%.3f", d / 1000);
        return;
    case 22:
        // Three fields are packed as 16, 8 and 8 bits: 0x07D20305 prints as "2002/ 3/ 5". With a
        // four-digit first field the padding blanks stand at positions 5 and 8, and the next lines
        // turn them into zeros, giving "2002/03/05". The length tests keep them inside a shorter
        // text.
        snprintf(text, FORMAT_TEXT_SIZE, "%d/%2d/%2d", (int)(v >> 16), (int)((v >> 8) & 0xFF), (int)(v & 0xFF));
        if (strlen(text) > 5 && text[5] == ' ') text[5] = '0';
        if (strlen(text) > 8 && text[8] == ' ') text[8] = '0';
        return;
    case 23:
        // Time of day: every field two digits, as the camera shows it.
        snprintf(text, FORMAT_TEXT_SIZE, "%02d:%02d:%02d", (int)(v >> 16), (int)((v >> 8) & 0xFF), (int)(v & 0xFF));
        return;
    case 24:
        // Sixteen steps double the result: 40 gives 2^(2.5 - 0.5), printed as "4.0".
        snprintf(text, FORMAT_TEXT_SIZE, "%3.1f", std::pow(2.0, d / 16 - 0.5));
        return;
    case 29: case 30: case 31:
        snprintf(text, FORMAT_TEXT_SIZE, "%3.2f", std::pow(2.0, d / 256));
        return;
    case 32: case 33: case 42:
        // The unsigned subtraction wraps below 3, and the cast turns that into a negative number:
        // 1 prints as -2.
        snprintf(text, FORMAT_TEXT_SIZE, "%d", (int32_t)(v - 3));
        return;
    case 36:
        snprintf(text, FORMAT_TEXT_SIZE, "%3.2f", (d - 6) / 3);
        return;
    case 45:
        snprintf(text, FORMAT_TEXT_SIZE, "%3.2f", d / 8 - 6);
        return;
    default:
        format_default_value(e, DT_ULONG, 1, text);
        return;
    }
}

void decode_minolta_makernote(BUF_CURSOR* c, FILE_RECORD* record, uint32_t tag, uint16_t type, uint32_t count,
                              int32_t camera_id, int32_t group, uint16_t level, uint32_t sequence, char* out) {
    out[0] = '\0';
    BUF_CURSOR a;
    buf_copy(c, &a);
    a.errors = 0;
    // The values of this maker note are read as big-endian whatever the order of the file. Only
    // the copy is changed, so the caller's cursor keeps its byte order.
    a.big_endian = 1;
    if (tag != 0x0001 && tag != 0x0003) {
        format_default_value(&a, type, count, out);
        return;
    }
    // Camera settings: count / 4 32-bit values numbered from 1. Except on the
    // DiMAGE 7Hi, number 52 is not used: that value and the later ones are
    // numbered one higher. Every value is read.
    uint32_t values = count / 4;
    char text[FORMAT_TEXT_SIZE];
    for (uint32_t k = 0; k < values; k++) {
        uint32_t number = k + 1;
        // The 52nd value, at byte 204, is thus looked up as number 53; on the DiMAGE 7Hi it stays
        // 52. Only the number shifts, not the read position.
        if (camera_id != CAMERA_MINOLTA_7HI && number >= 52) number++;
        if (number >= MAKERNOTE_MAX_ELEMENTS) break;
        if (buf_remaining(&a) < 4) break;  // stop at the first overrun
        // Numbers start at 1, so the high half cannot be 0 and the 0xFFFF substitute of the Canon
        // arrays is not needed.
        uint32_t element_tag = tag | (number << 16);
        int32_t row = catalogue_find_tag(group, element_tag, true);
        if (row != 0) {
            const FIELD_DEF* def = &exif_catalogue[row];
            int64_t offset = buf_file_offset(&a);
            ifd_trace(level, "IFD Entry: %s %-15s tag=0x%08x, level=%d, seq=%8x, data_type=%s, count=%d, file_offset=%d(0%o)\n",
                      exif_group_name(group), def->nickname, element_tag, level, sequence, ifd_type_abbrev(DT_ULONG), 1,
                      (int32_t)offset, (uint32_t)offset);
            BUF_CURSOR e;
            buf_copy(&a, &e);
            minolta_element_text(&e, number, def, camera_id, text);
            // The record is always typed as a 32-bit value, matching how the text was read, even
            // if the catalogue row names another type.
            push_element(record, group, level, sequence, element_tag, row, DT_ULONG, offset, text);
        }
        buf_skip(&a, 4);
    }
    format_default_value(c, type, count, out);
}

}  // namespace pixlore
