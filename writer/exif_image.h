// A small bitmap layer over libjpeg for the thumbnail maker: reads a JPEG's
// header, palette and pixel rows through a memory-file handle (decoding at
// 1/2, 1/4 or 1/8 size when a smaller target allows), rescales rows by nearest
// neighbour, and encodes a baseline JPEG through a memory-file descriptor.
// libjpeg's error exits come back as result codes; nothing here ends the process.
#ifndef PIXLORE_EXIF_IMAGE_H
#define PIXLORE_EXIF_IMAGE_H

#include <cstdint>

#include "core/exif_memfile.h"

namespace pixlore {

// A bitmap's size and depth. Rows run top to bottom, each padded to a
// multiple of 4 bytes (img_row_bytes); 24-bit pixels are red, green, blue;
// 1- and 4-bit pixels are packed with the leftmost pixel in the high bits.
struct IMG_HEADER {
  int32_t width;   // pixels
  int32_t height;  // rows
  int32_t bpp;     // bits per pixel: 1, 4, 8, 24 (32 for a CMYK source)
};

struct IMG_RGB {
  uint8_t red, green, blue;
};

constexpr int IMG_PALETTE_ENTRIES = 256;
constexpr int IMG_MESSAGE_SIZE = 200;            // room for one libjpeg message
constexpr int64_t IMG_MAX_DECODER_MEMORY = 1024LL * 1024 * 1024;  // libjpeg's own buffers
constexpr int IMG_MAX_SCANS = 1000;             // progressive scans read before giving up

// Result codes of the layer; img_err gives their texts.
enum IMG_ERR_CODE : int {
  IMG_OK = 0,
  IMG_ERR_MEMORY = 1,  // out of memory
  IMG_ERR_DATA = 2,    // libjpeg refused the data (its message is kept)
  IMG_ERR_DEPTH = 3,   // pixel depth the operation does not handle
  IMG_ERR_ARGS = 4,    // size below 1 or out of order call
  IMG_ERR_FULL = 5,    // the output descriptor took less than was written
};

// Text of a result code of the layer (static).
const char *img_err(int code);

// Bytes in one padded row: ((width x bpp + 31) / 32) x 4, in 64 bits.
int64_t img_row_bytes(int64_t width, int32_t bpp);

// The decoding state of one JPEG image. The handle does not own the file.
struct IMG_READER;

// A reader over f, positioned at the start of a JPEG; null when out of memory.
IMG_READER *img_reader_open(MFILE *f);

// Reads the markers up to the first scan: width, height and depth (8 bits for
// one component, 24 for three, 32 for four). 0 or IMG_ERR_DATA, IMG_ERR_DEPTH
// (any other number of components) or IMG_ERR_ARGS (called twice).
int img_read_header(IMG_READER *r, IMG_HEADER *h);

// Chooses the smallest DCT scale (1/8, 1/4, 1/2 or 1/1) whose decoded size is
// at least target_width x target_height and sets h to that decoded size.
// Call after img_read_header, before img_read_data. 0 or a code.
int img_set_target(IMG_READER *r, int32_t target_width, int32_t target_height, IMG_HEADER *h);

// Fills the palette of an 8-bit image (a grey ramp); nothing for deeper ones.
int img_read_palette(IMG_READER *r, const IMG_HEADER *h, IMG_RGB *palette);

// Decodes the rows into rows (img_row_bytes(h) x h->height bytes). A file
// that ends early reads as libjpeg pads it (grey rows). 0 or a code.
int img_read_data(IMG_READER *r, const IMG_HEADER *h, uint8_t *rows);

// The text for a code returned by the reader: libjpeg's own message for
// IMG_ERR_DATA, else img_err(code). Lives as long as the reader.
const char *img_reader_message(const IMG_READER *r, int code);

// Releases the reader (not its file). A null reader is ignored.
void img_reader_close(IMG_READER *r);

// Non-zero when img_rescale handles bpp (1, 4, 8 or 24).
int img_can_rescale(int32_t bpp);

// Nearest-neighbour rescale of padded rows: target pixel (x, y) is source
// pixel (x x sw / dw, y x sh / dh). 0, IMG_ERR_ARGS (a size below 1) or
// IMG_ERR_DEPTH.
int img_rescale(const uint8_t *src, int32_t sw, int32_t sh, uint8_t *dst, int32_t dw, int32_t dh,
                int32_t bpp);

// Encodes a 24-bit bitmap as baseline JPEG of the given quality through
// descriptor fd (memory-file layer). 0, IMG_ERR_DEPTH (not 24 bits),
// IMG_ERR_FULL (the descriptor took fewer bytes than written), IMG_ERR_DATA
// or IMG_ERR_MEMORY; message (message_size bytes) receives the text.
int img_write_jpeg(int fd, const IMG_HEADER *h, const IMG_RGB *palette, const uint8_t *rows,
                   int quality, char *message, int message_size);

}  // namespace pixlore

#endif
