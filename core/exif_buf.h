// Buffer cursor: the one checked path for bytes read from a file. A window of
// file bytes, a position in it, a byte order and the TIFF base that TIFF
// offsets count from; reads past the window report, count and return a marker.
#ifndef PIXLORE_EXIF_BUF_H
#define PIXLORE_EXIF_BUF_H

#include <cstdint>

#include "core/exif_memfile.h"
#include "core/pixlore.h"

namespace pixlore {

const uint16_t BUF_BAD_16 = 0xDEAD;        // value of a 16-bit read past the window
const uint32_t BUF_BAD_32 = 0xDEADBEAFu;   // value of a 32-bit read past the window
const uint32_t BUF_MAX_PUT = 65535;        // largest count buf_put_bytes writes
const int64_t BUF_WINDOW_SIZE = 0x40000;   // the readers' usual window, 256 KB

// Positions are offsets from the window start, never pointers: the current
// position may stand beyond the window after a skip past its end, and the
// TIFF base may lie before the window start (a negative offset). A byte at
// position p exists only for 0 <= p < length.
struct BUF_CURSOR {
    int32_t errors;        // reads past the window since last cleared
    MFILE *file;           // the file the window was read from (may be null)
    uint16_t file_type;    // FILE_TYPE, 10 (unknown) after buf_init
    int64_t file_offset;   // file offset of the window's first byte
    int64_t length;        // window length as given, whatever was read into it
    int64_t pos;           // current position
    uint8_t *start;        // first byte of the window
    uint8_t big_endian;    // 1: "MM", 0: "II"
    int64_t tiff_base;     // position of TIFF offset 0
    int64_t block_start;   // file offsets of the TIFF block the offsets belong to (the
    int64_t block_end;     // EXIF segment's data in a JPEG): bytes outside it are out of
                           // reach; block_end 0 when no block is set
};

// Sets the cursor over buffer (length bytes, the first at file offset
// file_offset): no errors, file type 10, position and TIFF base at the start,
// no TIFF block set. The byte order is left as it was.
void buf_init(BUF_CURSOR *c, MFILE *file, uint8_t *buffer, int64_t length, int64_t file_offset);

// Copies every field; the copy shares the window.
void buf_copy(const BUF_CURSOR *src, BUF_CURSOR *dst);

// Moves the cursor onto another buffer of length bytes; position and TIFF
// base keep their distance from the window start.
void buf_rebase(BUF_CURSOR *c, uint8_t *buffer, int64_t length);

// File offset of the current position.
int64_t buf_file_offset(const BUF_CURSOR *c);

// File offset of a TIFF offset.
int64_t buf_tiff_to_file_offset(const BUF_CURSOR *c, uint32_t tiff_offset);

// Positions the cursor at a TIFF offset. Inside the window (the last byte
// counting as outside) it only moves. Otherwise it moves onto the alternate
// buffer and refills it from the file so that the window starts at the
// offset; a short read zero-fills the rest of the window, so bytes past the
// end of the file read as zeros. Returns 0; 55 in a JPEG cursor for an offset
// of 0xFFFF or more (nothing moves); 8 without an alternate buffer; 10 when
// the seek fails; 11 when nothing could be read. After 10 or 11 the cursor
// stands on the zero-filled alternate buffer. The buffer left behind is
// untouched, so an earlier copy of the cursor still reads it.
EXIF_ERROR buf_seek_tiff(BUF_CURSOR *c, uint32_t tiff_offset, uint8_t *alt, int64_t alt_length);

// True when the size bytes at file offset file_offset lie inside the
// cursor's TIFF block, or no block is set.
bool buf_in_block(const BUF_CURSOR *c, int64_t file_offset, uint64_t size);

// Advances the position by n bytes. A skip past the end prints an error,
// puts the position on the last byte first and then advances it, so the
// position stands beyond the window and every following read fails. A
// negative n moving before the start counts as a skip past the end.
void buf_skip(BUF_CURSOR *c, int64_t n);

// Readers: each returns the value and advances past it. A read past the
// window prints an error (unless no-errors is set), counts one error and
// returns 0xDEAD or 0xDEADBEAF; the position then stays, except that
// buf_get4 leaves it on the window's last byte.
uint16_t buf_get2(BUF_CURSOR *c);     // cursor's byte order
uint32_t buf_get4(BUF_CURSOR *c);     // cursor's byte order
uint16_t buf_get2_be(BUF_CURSOR *c);  // big-endian (JPEG markers and lengths)
uint16_t exif_get2(BUF_CURSOR *c);    // cursor's byte order
uint32_t exif_get4(BUF_CURSOR *c);    // cursor's byte order

// Reads an unsigned numerator and denominator (exif_get4 each) and returns
// their quotient, 0 for a zero denominator. *fractional (when not null) is
// set to 1 when the quotient differs from its nearest integer (round_nearest).
float exif_get_rational(BUF_CURSOR *c, uint8_t *fractional);

// Writers: write at the position and advance past what they wrote. Return 0,
// or 8 after an error message when the bytes would end past the window
// (nothing is written and the position stays). buf_put_bytes refuses a count
// above 65535 the same way with 17.
EXIF_ERROR buf_put2(BUF_CURSOR *c, uint16_t value);     // cursor's byte order
EXIF_ERROR buf_put2_be(BUF_CURSOR *c, uint16_t value);  // big-endian
EXIF_ERROR buf_put4(BUF_CURSOR *c, uint32_t value);     // cursor's byte order
EXIF_ERROR buf_put_bytes(BUF_CURSOR *c, const void *bytes, uint32_t n);

// Checked access for callers that compare or copy runs of bytes.
// Bytes from the position to the window's end (0 when beyond it).
int64_t buf_remaining(const BUF_CURSOR *c);
// The n bytes at the position, or null when they do not all lie in the
// window. Nothing is counted or printed; the position does not move.
const uint8_t *buf_peek(const BUF_CURSOR *c, int64_t n);
// 1 when the n bytes at the position lie in the window and equal bytes.
int buf_peek_equals(const BUF_CURSOR *c, const void *bytes, int64_t n);
// Puts the position at pos (an offset from the window start; any value).
void buf_set_pos(BUF_CURSOR *c, int64_t pos);
// The TIFF base becomes the current position.
void buf_set_tiff_base_here(BUF_CURSOR *c);

// Reads up to length bytes at file_offset into buffer and zero-fills the
// rest, for a window that is then set with buf_init. Returns the number of
// bytes read, or -1 when the seek fails (the buffer is then all zeros).
int64_t buf_fill_window(MFILE *file, int64_t file_offset, uint8_t *buffer, int64_t length);

// The read driver's window: one buffer of BUF_READ_WINDOW bytes that lives
// for the process (static storage, never null). The module remembers how far
// its last fill and the writers reached, so filling it again zeroes only
// what that left behind instead of the whole 256 KB: every byte past what a
// fill read is still zero, as for any other buffer.
constexpr int64_t BUF_READ_WINDOW = 0x40000;
uint8_t *buf_read_window();

}  // namespace pixlore

#endif
