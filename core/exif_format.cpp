// Value formatting: the raw, default and value-list forms of a stored TIFF
// value and the forms of the EXIF, GPS and maker-note tags the suite knows.
// Every byte comes through the cursor; every copy is bounded by its window.
#include "core/exif_format.h"

#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "core/exif_buf.h"
#include "core/exif_catalogue.h"
#include "core/exif_charset.h"
#include "core/exif_list.h"
#include "core/exif_memfile.h"
#include "core/pixlore.h"

namespace pixlore {

static FORMAT_BLOCK_READERS block_readers = {nullptr, nullptr, nullptr};

void format_set_block_readers(const FORMAT_BLOCK_READERS* readers) {
    if (readers == nullptr)
        block_readers = FORMAT_BLOCK_READERS{nullptr, nullptr, nullptr};
    else
        block_readers = *readers;
}

// ---------------------------------------------------------------------------
// Small helpers

// Appends printf output to out (FORMAT_TEXT_SIZE bytes, holding len
// characters). Returns 0, or -1 when the text does not fit whole (out is
// then left as it was).
static int append(char* out, size_t* len, const char* fmt, ...) __attribute__((format(printf, 3, 4)));
static int append(char* out, size_t* len, const char* fmt, ...) {
    char piece[128];
    va_list ap;
    va_start(ap, fmt);
    int n = vsnprintf(piece, sizeof piece, fmt, ap);
    va_end(ap);
    if (n < 0 || (size_t)n >= sizeof piece) return -1;
    if (*len + (size_t)n > (size_t)FORMAT_TEXT_MAX) return -1;
    memcpy(out + *len, piece, (size_t)n + 1);
    *len += (size_t)n;
    return 0;
}

// Appends " %d" (or "%d" without the blank) of v as append does, without
// going through printf: long lists of numbers are the usual maker-note value.
static int append_int(char* out, size_t* len, bool blank, int32_t v) {
    char piece[16];
    char* p = piece + sizeof piece;
    uint32_t u = v < 0 ? 0u - (uint32_t)v : (uint32_t)v;
    do {
        *--p = (char)('0' + u % 10);
        u /= 10;
    } while (u != 0);
    if (v < 0) *--p = '-';
    if (blank) *--p = ' ';
    size_t n = (size_t)(piece + sizeof piece - p);
    if (*len + n > (size_t)FORMAT_TEXT_MAX) return -1;
    memcpy(out + *len, p, n);
    *len += n;
    out[*len] = '\0';
    return 0;
}

static void set_text(char* out, const char* fmt, ...) __attribute__((format(printf, 2, 3)));
static void set_text(char* out, const char* fmt, ...) {
    va_list ap;
    va_start(ap, fmt);
    vsnprintf(out, FORMAT_TEXT_SIZE, fmt, ap);
    va_end(ap);
}

// Number of value bytes at the cursor that lie in its window, at most want.
static uint32_t bytes_present(const BUF_CURSOR* c, uint64_t want) {
    int64_t left = buf_remaining(c);
    if (left <= 0) return 0;
    return (uint32_t)((uint64_t)left < want ? (uint64_t)left : want);
}

// Copies up to count bytes of the value (those inside the window, at most
// 1999) as text; the text ends at the first NUL among them.
static void copy_text(BUF_CURSOR* c, uint32_t count, char* out) {
    uint32_t n = bytes_present(c, count);
    if (n > (uint32_t)FORMAT_TEXT_MAX) n = FORMAT_TEXT_MAX;
    const uint8_t* p = buf_peek(c, n);
    if (p != nullptr && n > 0) memcpy(out, p, n);
    out[p != nullptr ? n : 0] = '\0';
}

// Unsigned rational num/den, 0 for a zero denominator.
static float urational(BUF_CURSOR* c) { return exif_get_rational(c, nullptr); }

// Signed rational num/den, 0 for a zero denominator.
static float srational(BUF_CURSOR* c) {
    int32_t num = (int32_t)exif_get4(c);
    int32_t den = (int32_t)exif_get4(c);
    if (den == 0) return 0.0f;
    return (float)num / (float)den;
}

// Clamps a double to what "%d" can show.
static int32_t clamp_int(double v) {
    if (std::isnan(v)) return 0;
    if (v >= 2147483647.0) return 2147483647;
    if (v <= -2147483648.0) return (-2147483647 - 1);
    return (int32_t)v;
}

// Shutter speed of an APEX time value t, the exposure being 2^-t seconds,
// in the exposure time's own forms: up to half a second "1/N" with N = 2^t
// rounded to a whole number, longer ones in seconds, "2" or "1.5" (whole
// seconds without the decimal). Values no shutter has are clamped to what
// "%d" shows; a zero denominator gives t = 0, one second.
static void format_apex_shutter(float t, char* out, size_t* len) {
    if (t >= 1.0f) {
        append(out, len, "1/%d", clamp_int(round_nearest(std::exp2((double)t))));
        return;
    }
    double seconds = std::exp2(-(double)t);
    double tenths = round_nearest(seconds * 10.0);
    if (seconds >= 2147483647.0 || std::fmod(tenths, 10.0) == 0.0)
        append(out, len, "%d", clamp_int(round_nearest(seconds)));
    else
        append(out, len, "%.1f", tenths / 10.0);
}

void blanks_to_zeros(char* text) {
    if (text == nullptr) return;
    for (; *text == ' '; text++) *text = '0';
}

// blanks_to_zeros at character position pos of text, when it lies inside.
static void blanks_to_zeros_at(char* text, size_t pos) {
    if (pos < strlen(text)) blanks_to_zeros(text + pos);
}

// Values of a list stop early when the cursor has overrun its window this
// often.
static const int32_t LIST_OVERRUN_LIMIT = 100;

// ---------------------------------------------------------------------------
// Raw and default forms

void format_raw_value(BUF_CURSOR* c, uint16_t type, uint32_t count, char* out) {
    size_t len = 0;
    out[0] = '\0';
    switch (type) {
    case DT_STRING: {
        // The text shown is at most 1999 bytes; convert no more than that.
        uint32_t n = bytes_present(c, count);
        if (n > (uint32_t)FORMAT_TEXT_MAX) n = FORMAT_TEXT_MAX;
        const uint8_t* p = buf_peek(c, n);
        int w = 0;
        if (p != nullptr && n > 0) w = exif_to_cmd((const char*)p, (int)n, out, FORMAT_TEXT_MAX);
        if (w < 0) w = 0;
        if (w > FORMAT_TEXT_MAX) w = FORMAT_TEXT_MAX;
        out[w] = '\0';
        return;
    }
    case DT_USHORT:
    case DT_ULONG:
    case DT_SSHORT:
    case DT_SLONG:
        for (uint32_t i = 0; i < count && c->errors <= LIST_OVERRUN_LIMIT; i++) {
            int32_t v;
            if (type == DT_USHORT)
                v = exif_get2(c);
            else if (type == DT_SSHORT)
                v = (int16_t)exif_get2(c);
            else
                v = (int32_t)exif_get4(c);  // LONG values above 2^31 print negative
            if (append_int(out, &len, i != 0, v) != 0) break;
        }
        return;
    case DT_URATIONAL:
    case DT_SRATIONAL:
        for (uint32_t i = 0; i < count && c->errors <= LIST_OVERRUN_LIMIT; i++) {
            uint32_t num = exif_get4(c);
            uint32_t den = exif_get4(c);
            double n = type == DT_SRATIONAL ? (double)(int32_t)num : (double)num;
            double d = type == DT_SRATIONAL ? (double)(int32_t)den : (double)den;
            if (append(out, &len, i == 0 ? "%.0f/%.0f" : " %.0f/%.0f", n, d) != 0) break;
        }
        return;
    case DT_FLOAT:
    case DT_DOUBLE:
        // IEEE values in the cursor's byte order, as many digits as the
        // type holds; "%g" keeps integral values short ("1", not "1.000000").
        for (uint32_t i = 0; i < count && c->errors <= LIST_OVERRUN_LIMIT; i++) {
            double v;
            if (type == DT_FLOAT) {
                uint32_t bits = exif_get4(c);
                float f;
                memcpy(&f, &bits, sizeof f);
                v = f;
            } else {
                uint32_t first = exif_get4(c);
                uint32_t second = exif_get4(c);
                uint64_t bits = c->big_endian ? ((uint64_t)first << 32 | second) : ((uint64_t)second << 32 | first);
                memcpy(&v, &bits, sizeof v);
            }
            const char* fmt = type == DT_FLOAT ? (i == 0 ? "%.7g" : " %.7g") : (i == 0 ? "%.15g" : " %.15g");
            if (append(out, &len, fmt, v) != 0) break;
        }
        return;
    case DT_UBYTE:
    case DT_SBYTE:
    case DT_UNDEFINED: {
        uint32_t n = bytes_present(c, count);
        const uint8_t* p = buf_peek(c, n);
        static const char hex[] = "0123456789abcdef";
        for (uint32_t i = 0; p != nullptr && i < n && len < 1997; i++) {
            out[len++] = hex[p[i] >> 4];
            out[len++] = hex[p[i] & 0xF];
        }
        out[len] = '\0';
        return;
    }
    default:
        set_text(out, "Unrecognised data type: %d", type);
        return;
    }
}

void format_default_value(BUF_CURSOR* c, uint16_t type, uint32_t count, char* out) {
    size_t len = 0;
    out[0] = '\0';
    switch (type) {
    case DT_UBYTE:
    case DT_SBYTE:
    case DT_UNDEFINED: {
        uint32_t n = bytes_present(c, count);
        const uint8_t* p = buf_peek(c, n);
        if (p != nullptr && is_printable_text(p, n)) {
            copy_text(c, n, out);
            return;
        }
        format_raw_value(c, type, count, out);
        return;
    }
    case DT_URATIONAL:
    case DT_SRATIONAL:
        for (uint32_t i = 0; i < count && c->errors <= LIST_OVERRUN_LIMIT; i++) {
            float v = type == DT_SRATIONAL ? srational(c) : urational(c);
            if (append(out, &len, i == 0 ? "%.2f" : " %.2f", v) != 0) break;
        }
        return;
    default:
        format_raw_value(c, type, count, out);
        return;
    }
}

void format_enum_value(BUF_CURSOR* c, const VALUE_ITEM* values, const BYTES_ITEM* bytes,
                       uint16_t type, uint32_t count, int32_t camera_id, char* out) {
    out[0] = '\0';
    if (values != nullptr || bytes == nullptr) {
        int32_t v = 0;
        switch (type) {
        case DT_USHORT:
        case DT_SSHORT:
            v = exif_get2(c);
            break;
        case DT_ULONG:
        case DT_SLONG:
            v = (int32_t)exif_get4(c);
            break;
        case DT_UBYTE:
        case DT_STRING:
        case DT_SBYTE:
        case DT_UNDEFINED: {
            const uint8_t* p = buf_peek(c, 1);
            if (p != nullptr) v = p[0];
            buf_skip(c, 1);
            break;
        }
        default:
            exif_error("Internal Error: unexpected data type\n");
            v = 0;
            break;
        }
        const char* name = nullptr;
        if (value_list_find_value_as(values, camera_id, type, v, &name))
            set_text(out, "%s", name);
        else
            set_text(out, "%d", v);
        return;
    }
    const uint8_t* p = count > 0 ? buf_peek(c, count) : nullptr;
    const char* name = nullptr;
    if (p != nullptr && count <= 0x7FFFFFFF && bytes_list_find_bytes(bytes, camera_id, p, (int32_t)count, &name))
        set_text(out, "%s", name);
    else
        set_text(out, "Unknown value");
}

// ---------------------------------------------------------------------------
// EXIF tags

// The user comment: ASCII as it stands; otherwise an 8-byte code, then UTF-16
// text ("UNICODE") or bytes whose inner NULs separate lines.
static void format_user_comment(BUF_CURSOR* c, uint16_t type, uint32_t count, char* out) {
    if (type == DT_STRING) {
        copy_text(c, count, out);
        return;
    }
    // Shorter than its character code: there is no text, only bytes.
    if (count < 8) {
        format_default_value(c, type, count, out);
        return;
    }
    const uint8_t* code = buf_peek(c, 8);
    uint32_t rest = count - 8;
    if (code == nullptr) {
        out[0] = '\0';
        return;
    }
    buf_skip(c, 8);
    uint32_t n = bytes_present(c, rest);
    const uint8_t* p = buf_peek(c, n);
    if (p == nullptr) n = 0;
    if (memcmp(code, "UNICODE\0", 8) == 0) {
        out[0] = '\0';
        if (n < 2) return;
        // Whole UTF-16 units only, no more than the conversion takes; it
        // reads an aligned copy.
        static char16_t units[FORMAT_TEXT_MAX];
        uint32_t bytes_n = n & ~1u;
        if (bytes_n > sizeof units) bytes_n = sizeof units;
        memcpy(units, p, bytes_n);
        int w = wide_to_cmd(units, (int)bytes_n, out, FORMAT_TEXT_SIZE);
        if (w < 0) w = 0;
        if (w > FORMAT_TEXT_MAX) w = FORMAT_TEXT_MAX;
        out[w] = '\0';
        return;
    }
    if (n > (uint32_t)FORMAT_TEXT_MAX) n = FORMAT_TEXT_MAX;
    if (n > 0) memcpy(out, p, n);
    out[n] = '\0';
    // From the last byte down to the second: a NUL with text after it ends a
    // line; the trailing NUL padding ends the text.
    bool text_after = false;
    for (uint32_t i = n; i-- > 1;) {
        if (out[i] != '\0')
            text_after = true;
        else if (text_after)
            out[i] = '\n';
    }
}

// UTF-16 text of the XP tags, converted to the command code page.
static void format_utf16(BUF_CURSOR* c, uint16_t type, uint32_t count, char* out) {
    out[0] = '\0';
    uint64_t size = (uint64_t)data_type_size(type) * count;
    uint32_t n = bytes_present(c, size) & ~1u;
    const uint8_t* p = buf_peek(c, n);
    if (p == nullptr || n == 0) return;
    static char16_t units[FORMAT_TEXT_MAX];
    if (n > sizeof units) n = sizeof units;
    memcpy(units, p, n);
    int w = wide_to_cmd(units, (int)n, out, FORMAT_TEXT_SIZE);
    if (w < 0) w = 0;
    if (w > FORMAT_TEXT_MAX) w = FORMAT_TEXT_MAX;
    out[w] = '\0';
}

// A copy of c whose window ends at the value's last byte (size bytes from the
// position, or the window's end when that comes first).
static void value_window(const BUF_CURSOR* c, uint64_t size, BUF_CURSOR* copy) {
    buf_copy(c, copy);
    uint64_t n = bytes_present(c, size);
    if (c->pos >= 0 && c->pos + (int64_t)n < copy->length) copy->length = c->pos + (int64_t)n;
}

// Size of the file behind the cursor; -1 when it cannot be found.
static int64_t file_size(MFILE* f) {
    if (f == nullptr) return -1;
    int64_t here = mftell(f);
    if (mfseek(f, 0, SEEK_END) != 0) return -1;
    int64_t size = mftell(f);
    // Already there when it stood at the end (a memory file refuses a
    // SEEK_SET to its end).
    if (here >= 0 && here != size) mfseek(f, here, SEEK_SET);
    return size;
}

void format_exif_value(BUF_CURSOR* c, uint32_t tag, uint16_t type, uint32_t count,
                       int32_t camera_id, char* out) {
    (void)camera_id;
    out[0] = '\0';
    switch (tag) {
    case 0x00FE: {
        uint32_t flags = exif_get4(c);
        size_t len = 0;
        append(out, &len, "%s", (flags & 1) ? "Thumbnail " : "Main ");
        if (flags & 2) append(out, &len, "Mutli-page ");
        if (flags & 4) append(out, &len, "Transparency-mask ");
        return;
    }
    case 0x011A:
    case 0x011B:
    case 0xA215:
        set_text(out, "%.0f", urational(c));
        return;
    case 0x0132:
    case 0x9003:
    case 0x9004:
        copy_text(c, count, out);
        if (exif_settings->excel_compat) {
            size_t len = strlen(out);
            if (len > 4) out[4] = '/';
            if (len > 7) out[7] = '/';
        }
        return;
    case 0x0002:
    case 0x9000:
    case 0xA000:
        copy_text(c, count, out);
        return;
    case 0x02BC: {
        uint64_t size = (uint64_t)data_type_size(type) * count;
        int64_t offset = buf_file_offset(c);
        int64_t total = file_size(c->file);
        // The packet must lie inside the file before a block is taken for it.
        if (size > 0 && total >= 0 && offset >= 0 && size <= (uint64_t)total &&
            (uint64_t)offset <= (uint64_t)total - size && block_readers.xmp_block != nullptr)
            block_readers.xmp_block(c->file, (uint32_t)offset, (uint32_t)size);
        set_text(out, "See separate XMP fields.");
        return;
    }
    case 0x83BB: {
        BUF_CURSOR w;
        value_window(c, (uint64_t)data_type_size(type) * count, &w);
        if (block_readers.iptc_iim != nullptr) block_readers.iptc_iim(&w);
        set_text(out, "See separate IPTC fields.");
        return;
    }
    case 0x8649: {
        BUF_CURSOR w;
        value_window(c, (uint64_t)data_type_size(type) * count, &w);
        if (block_readers.photoshop != nullptr) block_readers.photoshop(&w);
        set_text(out, "Binary data.");
        return;
    }
    case 0x829A: {
        uint32_t num = exif_get4(c);
        uint32_t den = exif_get4(c);
        float v = den == 0 ? 0.0f : (float)num / (float)den;
        size_t len = 0;
        // A zero time (0/x, x/0) shows as 0.0 instead of dividing by zero.
        if (v > 0.5f || num == 0 || den == 0) {
            append(out, &len, "%.1f", v);
        } else {
            float inv = (float)den / (float)num;
            if (round_nearest(inv) * 10.0 == round_nearest((float)den * 10.0f / (float)num))
                append(out, &len, "1/%.0f", inv);
            else
                append(out, &len, "1/%.2f", inv);
        }
        if (exif_settings->excel_compat) append(out, &len, " sec");
        return;
    }
    case 0x829D:
        set_text(out, "%3.1f", urational(c));
        return;
    case 0x9201: {
        size_t len = 0;
        format_apex_shutter(srational(c), out, &len);
        if (exif_settings->excel_compat) append(out, &len, " sec");
        return;
    }
    case 0x9202:
    case 0x9205:
        set_text(out, "%.1f", std::pow(std::sqrt(2.0), (double)urational(c)));
        return;
    case 0x9204:
        set_text(out, "%.2f", srational(c));
        return;
    case 0x9206:
        set_text(out, "%.1f", urational(c));
        return;
    case 0x920A:
        set_text(out, "%.2f", urational(c));
        return;
    case 0xA20E:
    case 0xA20F:
        set_text(out, "%.1f", srational(c));
        return;
    case 0x9286:
        format_user_comment(c, type, count, out);
        return;
    case 0x4747:
    case 0x9C9B:
    case 0x9C9C:
    case 0x9C9D:
    case 0x9C9E:
    case 0x9C9F:
        format_utf16(c, type, count, out);
        return;
    default:
        format_default_value(c, type, count, out);
        return;
    }
}

// ---------------------------------------------------------------------------
// GPS

void format_gps_value(BUF_CURSOR* c, uint32_t tag, uint16_t type, uint32_t count,
                      int32_t camera_id, char* out) {
    (void)camera_id;
    out[0] = '\0';
    switch (tag) {
    case 0x0000: {
        const uint8_t* p = buf_peek(c, 4);
        if (p == nullptr) {
            format_default_value(c, type, count, out);
            return;
        }
        set_text(out, "%d.%d.%d.%d", p[0], p[1], p[2], p[3]);
        return;
    }
    case 0x0002:
    case 0x0014:
    case 0x0004:
    case 0x0016: {
        bool latitude = tag == 0x0002 || tag == 0x0014;
        uint8_t frac_deg = 0, frac_min = 0, frac_sec = 0;
        float deg = exif_get_rational(c, &frac_deg);
        float min = exif_get_rational(c, &frac_min);
        float sec = exif_get_rational(c, &frac_sec);
        if (frac_min) {
            set_text(out, latitude ? "%2.0f %5.3f" : "%03.0f %5.2f", deg, min);
            blanks_to_zeros(out);
            blanks_to_zeros_at(out, latitude ? 3 : 4);
            return;
        }
        if (frac_sec)
            set_text(out, latitude ? "%02.0f %02.0f %5.3f" : "%03.0f %02.0f %5.3f", deg, min, sec);
        else
            set_text(out, latitude ? "%02.0f %02.0f %02.0f" : "%03.0f %02.0f %02.0f", deg, min, sec);
        blanks_to_zeros(out);
        blanks_to_zeros_at(out, latitude ? 3 : 4);
        blanks_to_zeros_at(out, latitude ? 6 : 7);
        return;
    }
    case 0x0007: {
        float h = urational(c);
        float m = urational(c);
        float s = urational(c);
        set_text(out, "%02.0f:%02.0f:%02.0f", h, m, s);
        return;
    }
    default:
        format_default_value(c, type, count, out);
        return;
    }
}

// ---------------------------------------------------------------------------
// Maker-note tags

void format_nikon1_value(BUF_CURSOR* c, uint32_t tag, uint16_t type, uint32_t count,
                         int32_t camera_id, char* out) {
    (void)camera_id;
    if (tag == 0x000A) {
        set_text(out, "%.1fx", urational(c));
        return;
    }
    format_default_value(c, type, count, out);
}

void format_nikon2_value(BUF_CURSOR* c, uint32_t tag, uint16_t type, uint32_t count,
                         int32_t camera_id, char* out) {
    (void)camera_id;
    switch (tag) {
    case 0x0002: {
        uint16_t a = exif_get2(c);
        uint16_t b = exif_get2(c);
        if (a != 0)
            set_text(out, "%d,%d", a, b);
        else
            set_text(out, "%d", b);
        return;
    }
    case 0x0085:
    case 0x0086: {
        uint32_t num = exif_get4(c);
        uint32_t den = exif_get4(c);
        if (den == 0)
            set_text(out, "0.0");
        else
            set_text(out, tag == 0x0085 ? "%.1f" : "%.1fx", (float)num / (float)den);
        return;
    }
    case 0x0088: {
        uint16_t p = exif_get2(c);
        uint16_t q = exif_get2(c);
        uint16_t r = exif_get2(c);
        uint16_t s = exif_get2(c);
        static const char* const names[] = {"Centre", "Top", "Bottom", "Left", "Right"};
        if (p == 0 && r == 0 && s == 0) {
            if (q <= 4)
                set_text(out, "%s", names[q]);
            else
                set_text(out, "Unknown value #2 %d", q);
        } else if (q == 0 && r == 0x8F && s == 2) {
            if ((p & 0xFF) == 0 && (p >> 8) <= 4)
                set_text(out, "%s", names[p >> 8]);
            else
                set_text(out, "Unknown value #1 %d", p);
        } else {
            set_text(out, "%d,%d,%d,%d", p, q, r, s);
        }
        return;
    }
    default:
        format_default_value(c, type, count, out);
        return;
    }
}

void format_nikon3_value(BUF_CURSOR* c, uint32_t tag, uint16_t type, uint32_t count,
                         int32_t camera_id, char* out) {
    (void)camera_id;
    if (tag == 0x000E) {
        const uint8_t* p = buf_peek(c, 1);
        int d = p != nullptr ? (int8_t)p[0] : 0;
        buf_skip(c, 1);
        if (d < 0) d += 1;
        set_text(out, "%.2f", (float)d / 12.0f);
        return;
    }
    format_default_value(c, type, count, out);
}

void format_panasonic_value(BUF_CURSOR* c, uint32_t tag, uint16_t type, uint32_t count,
                            int32_t camera_id, int32_t row, char* out) {
    (void)camera_id;
    (void)row;
    if (tag == 0x0023 || tag == 0x0024) {
        int16_t v = (int16_t)exif_get2(c);
        set_text(out, "%.2f", v * 0.333333333);
        return;
    }
    format_default_value(c, type, count, out);
}

void format_casio_value(BUF_CURSOR* c, uint32_t tag, uint16_t type, uint32_t count,
                        int32_t camera_id, char* out) {
    (void)camera_id;
    if (tag == 0x0011) {
        uint16_t v = exif_get2(c);
        set_text(out, "%d (0x%x)", v, v);
        return;
    }
    format_default_value(c, type, count, out);
}

void format_olympus_value(BUF_CURSOR* c, uint32_t tag, uint16_t type, uint32_t count,
                          int32_t camera_id, char* out) {
    (void)camera_id;
    if (tag == 0x0200) {
        uint32_t mode = exif_get4(c);
        uint32_t seq = exif_get4(c);
        uint32_t dir = exif_get4(c);
        size_t len = 0;
        out[0] = '\0';
        static const char* const modes[] = {"Normal, %d", "Unknown, %d", "Fast, %d", "Panorama, %d"};
        if (mode <= 3)
            append(out, &len, modes[mode], (int32_t)seq);
        else
            append(out, &len, "%d, %d", (int32_t)mode, (int32_t)seq);
        static const char* const dirs[] = {", Left to Right", ", Right to Left", ", Bottom to Top",
                                           ", Top to Bottom"};
        if (dir >= 1 && dir <= 4)
            append(out, &len, "%s", dirs[dir - 1]);
        else
            append(out, &len, ", %d", (int32_t)dir);
        return;
    }
    if (tag == 0x0209) {
        copy_text(c, count, out);
        return;
    }
    format_default_value(c, type, count, out);
}

void format_epson_value(BUF_CURSOR* c, uint32_t tag, uint16_t type, uint32_t count,
                        int32_t camera_id, char* out) {
    (void)camera_id;
    if (tag == 0x0209) {
        copy_text(c, count, out);
        return;
    }
    format_default_value(c, type, count, out);
}

void format_fuji_value(BUF_CURSOR* c, uint32_t tag, uint16_t type, uint32_t count,
                       int32_t camera_id, char* out) {
    (void)camera_id;
    (void)tag;
    format_default_value(c, type, count, out);
}

}  // namespace pixlore
