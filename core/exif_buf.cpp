// Buffer cursor: bounded reads and writes in a window of file bytes, byte
// order, TIFF offsets and the refill of the window from the file.
#include "core/exif_buf.h"

#include <cerrno>
#include <cstring>

#include "core/exif_filetype.h"
#include "core/exif_list.h"

namespace pixlore {

// The read window and the length of its leading part that may hold other
// than zeros; everything behind that part is zero. Static storage starts
// zero without being written, so a run touches only the pages its files
// fill (zeroing 256 KB up front cost a short run 64 page faults).
static uint8_t read_window_storage[BUF_READ_WINDOW];
static uint8_t *const read_window = read_window_storage;
static int64_t read_window_used = 0;

uint8_t *buf_read_window() { return read_window; }

// Leading bytes of buffer (length long) that may hold data: all of them,
// except in the read window, where only its used part does.
static int64_t used_length(const uint8_t *buffer, int64_t length) {
    if (buffer != read_window) return length;
    return read_window_used < length ? read_window_used : length;
}

// A write through a cursor over the read window extends its used part.
static void note_written(const BUF_CURSOR *c) {
    if (c->start == read_window && c->pos > read_window_used)
        read_window_used = c->pos < BUF_READ_WINDOW ? c->pos : BUF_READ_WINDOW;
}

void buf_init(BUF_CURSOR *c, MFILE *file, uint8_t *buffer, int64_t length, int64_t file_offset) {
    c->errors = 0;
    c->file = file;
    c->file_type = FT_UNKNOWN;
    c->file_offset = file_offset;
    c->length = length < 0 ? 0 : length;
    c->pos = 0;
    c->start = buffer;
    c->tiff_base = 0;
    c->block_start = 0;
    c->block_end = 0;
}

bool buf_in_block(const BUF_CURSOR *c, int64_t file_offset, uint64_t size) {
    if (c->block_end <= 0) return true;
    return file_offset >= c->block_start && file_offset <= c->block_end &&
           size <= (uint64_t)(c->block_end - file_offset);
}

void buf_copy(const BUF_CURSOR *src, BUF_CURSOR *dst) { *dst = *src; }

void buf_rebase(BUF_CURSOR *c, uint8_t *buffer, int64_t length) {
    c->start = buffer;
    c->length = length < 0 ? 0 : length;
}

int64_t buf_file_offset(const BUF_CURSOR *c) { return c->file_offset + c->pos; }

int64_t buf_tiff_to_file_offset(const BUF_CURSOR *c, uint32_t tiff_offset) {
    return c->file_offset + c->tiff_base + (int64_t)tiff_offset;
}

// True when n bytes at the position lie in the window.
static inline bool fits(const BUF_CURSOR *c, int64_t n) {
    return c->pos >= 0 && n <= c->length && c->pos <= c->length - n;
}

static inline int64_t last_byte(const BUF_CURSOR *c) { return c->length > 0 ? c->length - 1 : 0; }

static inline uint16_t load2(const uint8_t *p, bool be) {
    return be ? (uint16_t)(p[0] << 8 | p[1]) : (uint16_t)(p[1] << 8 | p[0]);
}

static inline uint32_t load4(const uint8_t *p, bool be) {
    return be ? (uint32_t)p[0] << 24 | (uint32_t)p[1] << 16 | (uint32_t)p[2] << 8 | p[3]
              : (uint32_t)p[3] << 24 | (uint32_t)p[2] << 16 | (uint32_t)p[1] << 8 | p[0];
}

EXIF_ERROR buf_seek_tiff(BUF_CURSOR *c, uint32_t tiff_offset, uint8_t *alt, int64_t alt_length) {
    if (c->file_type == FT_JPEG && tiff_offset >= 0xFFFF) {
        // An EXIF block inside a JPEG APP1 segment cannot be that long.
        exif_trace("Warning: Invalid offset detected: %u\n", tiff_offset);
        return EXIF_ERR_BAD_OFFSET;
    }
    int64_t target = c->tiff_base + (int64_t)tiff_offset;
    // The last byte itself counts as outside: a value starting there could
    // not be read whole anyway.
    if (target >= 0 && target < c->length - 1) {
        c->pos = target;
        return EXIF_OK;
    }
    if (alt == nullptr || alt_length <= 0) {
        exif_error("Internal Error: No alt buffer specified when when setting buffer offset.\n");
        return EXIF_ERR_END_OF_BUFFER;
    }
    buf_rebase(c, alt, alt_length);
    int64_t file_offset = buf_tiff_to_file_offset(c, tiff_offset);
    if (c->file == nullptr || file_offset < 0 || mfseek(c->file, file_offset, SEEK_SET) != 0) {
        memset(alt, 0, (size_t)alt_length);
        return EXIF_ERR_SEEK;
    }
    errno = 0;
    size_t got = mfread(alt, 1, (size_t)alt_length, c->file);
    if (got == 0) {
        int err = errno;
        memset(alt, 0, (size_t)alt_length);
        exif_error("Can't read context data: %s\n", err ? strerror(err) : "End of file");
        return EXIF_ERR_READ;
    }
    // A short read is accepted; what lies past the end of the file reads as zeros.
    if ((int64_t)got < alt_length) memset(alt + got, 0, (size_t)(alt_length - (int64_t)got));
    c->tiff_base = -(int64_t)tiff_offset;
    c->file_offset = file_offset;
    c->pos = 0;
    return EXIF_OK;
}

void buf_skip(BUF_CURSOR *c, int64_t n) {
    int64_t room = c->pos >= 0 && c->pos <= c->length ? c->length - c->pos : -1;
    if (n >= 0 && room >= 0 && n <= room) {
        c->pos += n;
        return;
    }
    if (n < 0 && c->pos >= 0 && c->pos <= c->length && -n <= c->pos) {
        c->pos += n;
        return;
    }
    exif_error("Error: Attempt to skip past end of buffer(%lld,%d); reads from there fail.\n",
               (long long)n, __LINE__);
    // From the last byte on, so the position ends beyond the window; held
    // far below overflow however large the skips.
    const int64_t far = (int64_t)1 << 60;
    int64_t step = n < 0 ? c->length + 1 : (n > far ? far : n);
    c->pos = last_byte(c) + step;
}

uint16_t buf_get2(BUF_CURSOR *c) {
    if (!fits(c, 2)) {
        exif_error("Error: Attempt to read past end of buffer(%d).\n", __LINE__);
        c->errors++;
        return BUF_BAD_16;
    }
    uint16_t v = load2(c->start + c->pos, c->big_endian);
    c->pos += 2;
    return v;
}

uint32_t buf_get4(BUF_CURSOR *c) {
    if (!fits(c, 4)) {
        exif_error("Error: Attempt to read past end of buffer(%d).\n", __LINE__);
        c->errors++;
        c->pos = last_byte(c);
        return BUF_BAD_32;
    }
    uint32_t v = load4(c->start + c->pos, c->big_endian);
    c->pos += 4;
    return v;
}

uint16_t buf_get2_be(BUF_CURSOR *c) {
    if (!fits(c, 2)) {
        exif_error("Error: Attempt to read past end of buffer(%d).\n", __LINE__);
        c->errors++;
        return BUF_BAD_16;
    }
    uint16_t v = load2(c->start + c->pos, true);
    c->pos += 2;
    return v;
}

uint16_t exif_get2(BUF_CURSOR *c) {
    if (!fits(c, 2)) {
        exif_error("Error: Attempt to read past end of buffer (%d)\n", __LINE__);
        c->errors++;
        return BUF_BAD_16;
    }
    uint16_t v = load2(c->start + c->pos, c->big_endian);
    c->pos += 2;
    return v;
}

uint32_t exif_get4(BUF_CURSOR *c) {
    if (!fits(c, 4)) {
        exif_error("Error: Attempt to read past end of buffer(%d)\n", __LINE__);
        c->errors++;
        return BUF_BAD_32;
    }
    uint32_t v = load4(c->start + c->pos, c->big_endian);
    c->pos += 4;
    return v;
}

float exif_get_rational(BUF_CURSOR *c, uint8_t *fractional) {
    uint32_t num = exif_get4(c);
    uint32_t den = exif_get4(c);
    float v = den == 0 ? 0.0f : (float)((double)num / (double)den);
    if (fractional) *fractional = (v != round_nearest(v)) ? 1 : 0;
    return v;
}

// Checks room for n bytes to write; prints the error when there is none.
static bool room_to_write(BUF_CURSOR *c, int64_t n, int line) {
    if (fits(c, n)) return true;
    exif_error("Error: Attempt to write past end of buffer(%d); nothing written.\n", line);
    return false;
}

EXIF_ERROR buf_put2(BUF_CURSOR *c, uint16_t value) {
    if (!room_to_write(c, 2, __LINE__)) return EXIF_ERR_END_OF_BUFFER;
    uint8_t *p = c->start + c->pos;
    if (c->big_endian) {
        p[0] = (uint8_t)(value >> 8);
        p[1] = (uint8_t)value;
    } else {
        p[0] = (uint8_t)value;
        p[1] = (uint8_t)(value >> 8);
    }
    c->pos += 2;
    note_written(c);
    return EXIF_OK;
}

EXIF_ERROR buf_put2_be(BUF_CURSOR *c, uint16_t value) {
    if (!room_to_write(c, 2, __LINE__)) return EXIF_ERR_END_OF_BUFFER;
    uint8_t *p = c->start + c->pos;
    p[0] = (uint8_t)(value >> 8);
    p[1] = (uint8_t)value;
    c->pos += 2;
    note_written(c);
    return EXIF_OK;
}

EXIF_ERROR buf_put4(BUF_CURSOR *c, uint32_t value) {
    if (!room_to_write(c, 4, __LINE__)) return EXIF_ERR_END_OF_BUFFER;
    uint8_t *p = c->start + c->pos;
    for (int i = 0; i < 4; i++) {
        int shift = c->big_endian ? 24 - 8 * i : 8 * i;
        p[i] = (uint8_t)(value >> shift);
    }
    c->pos += 4;
    note_written(c);
    return EXIF_OK;
}

EXIF_ERROR buf_put_bytes(BUF_CURSOR *c, const void *bytes, uint32_t n) {
    if (n > BUF_MAX_PUT) {
        // The count is a 16-bit quantity of the formats written; cutting it
        // would write a value shorter than its entry claims.
        exif_error("Error: Attempt to write %u bytes at once (at most %u); nothing written.\n", n,
                   BUF_MAX_PUT);
        return EXIF_ERR_VALUE_TOO_LONG;
    }
    if (!room_to_write(c, n, __LINE__)) return EXIF_ERR_END_OF_BUFFER;
    if (n) memmove(c->start + c->pos, bytes, n);
    c->pos += n;
    note_written(c);
    return EXIF_OK;
}

int64_t buf_remaining(const BUF_CURSOR *c) {
    return c->pos >= 0 && c->pos < c->length ? c->length - c->pos : 0;
}

const uint8_t *buf_peek(const BUF_CURSOR *c, int64_t n) {
    if (n < 0 || !fits(c, n)) return nullptr;
    return c->start + c->pos;
}

int buf_peek_equals(const BUF_CURSOR *c, const void *bytes, int64_t n) {
    const uint8_t *p = buf_peek(c, n);
    return p != nullptr && (n == 0 || memcmp(p, bytes, (size_t)n) == 0);
}

void buf_set_pos(BUF_CURSOR *c, int64_t pos) { c->pos = pos; }

void buf_set_tiff_base_here(BUF_CURSOR *c) { c->tiff_base = c->pos; }

int64_t buf_fill_window(MFILE *file, int64_t file_offset, uint8_t *buffer, int64_t length) {
    if (length <= 0) return 0;
    int64_t used = used_length(buffer, length);
    int64_t got = -1;
    if (file != nullptr && file_offset >= 0 && mfseek(file, file_offset, SEEK_SET) == 0)
        got = (int64_t)mfread(buffer, 1, (size_t)length, file);
    int64_t data = got < 0 ? 0 : got;
    if (data < used) memset(buffer + data, 0, (size_t)(used - data));
    if (buffer == read_window) read_window_used = data;
    return got;
}

}  // namespace pixlore
