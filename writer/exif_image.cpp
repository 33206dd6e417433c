// The bitmap layer of the thumbnail maker over libjpeg: a source manager over
// a memory-file handle, a destination manager over a memory-file descriptor,
// an error manager that turns libjpeg's exits into result codes, and the
// nearest-neighbour rescale.
#include "writer/exif_image.h"

#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include <jpeglib.h>
#include <jerror.h>

namespace pixlore {

namespace {

// Decodes JPEG data from a memory file into bitmap rows, rescales such rows, and encodes 24-bit
// rows to a descriptor. A reader is opened, its header read, a reduced size optionally chosen, the
// rows decoded once, and the reader closed; its stage field enforces that order. The reader and
// the writer each keep the libjpeg object, error manager and buffer in one heap block, which the
// callbacks find through client_data. Fatal libjpeg errors jump back to the setjmp of the function
// in progress, which returns a result code. Both directions use the row stride from img_row_bytes.
const int READ_CHUNK = 65536;   // bytes handed to libjpeg per source fill
const int WRITE_CHUNK = 4096;   // bytes collected before each descriptor write

// libjpeg's error exit jumps back to the call that set jump; its message is
// kept for the caller. Warnings (corrupt data that libjpeg pads) are quiet.
struct ERROR_MGR {
  // This must stay the first member: libjpeg knows only the jpeg_error_mgr pointer, and error_exit
  // casts that pointer back to ERROR_MGR.
  jpeg_error_mgr pub;
  jmp_buf jump;
  char message[IMG_MESSAGE_SIZE];
};

// libjpeg requires that this callback never returns. The message is formatted before the jump,
// while the error's parameters are still at hand.
void error_exit(j_common_ptr cinfo) {
  ERROR_MGR *err = reinterpret_cast<ERROR_MGR *>(cinfo->err);
  (*cinfo->err->format_message)(cinfo, err->message);
  longjmp(err->jump, 1);
}

void output_message(j_common_ptr) {}

void init_error_mgr(ERROR_MGR *err) {
  // jpeg_std_error fills in every callback, so the two replacements have to be set after it.
  jpeg_std_error(&err->pub);
  err->pub.error_exit = error_exit;
  err->pub.output_message = output_message;
  err->message[0] = '\0';
}

// Ends a decode or encode with a message of our own, as error_exit does.
[[noreturn]] void fail_with(j_common_ptr cinfo, const char *text) {
  ERROR_MGR *err = reinterpret_cast<ERROR_MGR *>(cinfo->err);
  snprintf(err->message, sizeof err->message, "%s", text);
  longjmp(err->jump, 1);
}

}  // namespace

struct IMG_READER {
  // The object, its managers and the buffer point into one another, so a reader must stay at its
  // address and cannot be copied.
  jpeg_decompress_struct cinfo;
  ERROR_MGR err;
  jpeg_source_mgr src;
  jpeg_progress_mgr progress;
  MFILE *file;
  int stage;  // 0 created, 1 header read, 2 rows read (or failed)
  JOCTET buffer[READ_CHUNK];
};

namespace {

void src_init(j_decompress_ptr) {}

boolean src_fill(j_decompress_ptr cinfo) {
  IMG_READER *r = reinterpret_cast<IMG_READER *>(cinfo->client_data);
  size_t got = mfread(r->buffer, 1, READ_CHUNK, r->file);
  if (got == 0) {
    // The file ended: an end-of-image marker lets libjpeg finish with what it has.
    WARNMS(cinfo, JWRN_JPEG_EOF);
    // These two bytes are supplied again on each fill past the end, so libjpeg never runs out of
    // input and never waits for more.
    r->buffer[0] = 0xFF;
    r->buffer[1] = JPEG_EOI;
    got = 2;
  }
  r->src.next_input_byte = r->buffer;
  r->src.bytes_in_buffer = got;
  return TRUE;
}

void src_skip(j_decompress_ptr cinfo, long count) {
  IMG_READER *r = reinterpret_cast<IMG_READER *>(cinfo->client_data);
  if (count <= 0) return;
  // Skips may reach past the buffer. With 100 bytes left and 250 to skip, 150 remain after the
  // first refill; a full refill of 65536 then leaves 65386 bytes. At the end of the file each
  // refill still yields two bytes, so the loop ends.
  while (static_cast<size_t>(count) > r->src.bytes_in_buffer) {
    count -= static_cast<long>(r->src.bytes_in_buffer);
    src_fill(cinfo);
  }
  r->src.next_input_byte += count;
  r->src.bytes_in_buffer -= static_cast<size_t>(count);
}

void src_term(j_decompress_ptr) {}

// A progressive file may hold any number of scans, each of which costs a pass
// over the whole image; a real camera file has a dozen at most.
void progress_check(j_common_ptr cinfo) {
  j_decompress_ptr d = reinterpret_cast<j_decompress_ptr>(cinfo);
  if (d->input_scan_number > IMG_MAX_SCANS) fail_with(cinfo, "too many progressive scans");
}

}  // namespace

const char *img_err(int code) {
  switch (code) {
    case IMG_OK: return "OK";
    case IMG_ERR_MEMORY: return "out of memory";
    case IMG_ERR_DATA: return "JPEG data not understood";
    case IMG_ERR_DEPTH: return "bits per pixel not supported";
    case IMG_ERR_ARGS: return "bad bitmap size or call order";
    case IMG_ERR_FULL: return "JPEG data larger than the output can hold";
    default: return "unknown error";
  }
}

// Rows are padded to a multiple of four bytes. A row of 5 pixels at 24 bits has 120 bits: (120 +
// 31) / 32 = 4 words, or 16 bytes. The 64-bit width keeps the product from overflowing.
int64_t img_row_bytes(int64_t width, int32_t bpp) { return ((width * bpp + 31) / 32) * 4; }

namespace {

int create_decompress(IMG_READER *r) {
  // A jump target is valid only while the function that called setjmp is running. Creation
  // therefore has its own, and each later step that can fail inside libjpeg sets a new one.
  if (setjmp(r->err.jump)) return 0;
  jpeg_create_decompress(&r->cinfo);
  return 1;
}

}  // namespace

IMG_READER *img_reader_open(MFILE *f) {
  // The zeroed block also sets stage to 0, which img_read_header expects.
  IMG_READER *r = static_cast<IMG_READER *>(calloc(1, sizeof(IMG_READER)));
  if (r == nullptr) return nullptr;
  init_error_mgr(&r->err);
  // The error manager has to be in place before the object is created, since creation itself can
  // report an error.
  r->cinfo.err = &r->err.pub;
  r->file = f;
  if (!create_decompress(r)) {
    free(r);
    return nullptr;
  }
  r->cinfo.client_data = r;
  // The memory manager exists only once creation has succeeded, so the limit cannot be set
  // earlier.
  r->cinfo.mem->max_memory_to_use = IMG_MAX_DECODER_MEMORY;
  r->src.init_source = src_init;
  r->src.fill_input_buffer = src_fill;
  r->src.skip_input_data = src_skip;
  r->src.resync_to_restart = jpeg_resync_to_restart;
  r->src.term_source = src_term;
  r->cinfo.src = &r->src;
  r->progress.progress_monitor = progress_check;
  r->cinfo.progress = &r->progress;
  return r;
}

int img_read_header(IMG_READER *r, IMG_HEADER *h) {
  if (r->stage != 0) return IMG_ERR_ARGS;
  // Any failure below, including an unsupported component count, leaves the reader at stage 2,
  // where only closing it or asking for its message is of use.
  r->stage = 2;  // until the header is read
  if (setjmp(r->err.jump)) return IMG_ERR_DATA;
  jpeg_read_header(&r->cinfo, TRUE);
  switch (r->cinfo.num_components) {
    case 1: r->cinfo.out_color_space = JCS_GRAYSCALE; h->bpp = 8; break;
    case 3: r->cinfo.out_color_space = JCS_RGB; h->bpp = 24; break;
    case 4: r->cinfo.out_color_space = JCS_CMYK; h->bpp = 32; break;
    default: return IMG_ERR_DEPTH;
  }
  h->width = static_cast<int32_t>(r->cinfo.image_width);
  h->height = static_cast<int32_t>(r->cinfo.image_height);
  r->stage = 1;
  return IMG_OK;
}

// Picks the strongest reduction whose result still covers the target in both directions, so that a
// later rescale only has to shrink. For 640 x 480 and a target of 160 x 120, 1/8 gives 80 x 60,
// too small, and 1/4 gives 160 x 120, which is taken. If no reduction fits, full size is used,
// even if it is smaller than the target. The header receives the new size, which img_read_data
// then expects.
int img_set_target(IMG_READER *r, int32_t target_width, int32_t target_height, IMG_HEADER *h) {
  if (r->stage != 1 || target_width < 1 || target_height < 1) return IMG_ERR_ARGS;
  if (setjmp(r->err.jump)) {
    r->stage = 2;
    return IMG_ERR_DATA;
  }
  r->cinfo.scale_num = 1;
  for (unsigned denom = 8; denom >= 1; denom /= 2) {
    r->cinfo.scale_denom = denom;
    jpeg_calc_output_dimensions(&r->cinfo);
    if (denom == 1 || (r->cinfo.output_width >= static_cast<JDIMENSION>(target_width) &&
                       r->cinfo.output_height >= static_cast<JDIMENSION>(target_height)))
      break;
  }
  h->width = static_cast<int32_t>(r->cinfo.output_width);
  h->height = static_cast<int32_t>(r->cinfo.output_height);
  return IMG_OK;
}

// Belongs between reading the header and reading the rows. Grey images get a ramp in which entry
// 128 is (128, 128, 128); for other depths the palette is left untouched.
int img_read_palette(IMG_READER *r, const IMG_HEADER *h, IMG_RGB *palette) {
  if (r->stage != 1) return IMG_ERR_ARGS;
  if (h->bpp == 8)
    for (int i = 0; i < IMG_PALETTE_ENTRIES; i++)
      palette[i].red = palette[i].green = palette[i].blue = static_cast<uint8_t>(i);
  return IMG_OK;
}

int img_read_data(IMG_READER *r, const IMG_HEADER *h, uint8_t *rows) {
  if (r->stage != 1) return IMG_ERR_ARGS;
  // Set before decoding starts, so the rows can be read only once, whether or not the attempt
  // succeeds.
  r->stage = 2;
  if (setjmp(r->err.jump)) return IMG_ERR_DATA;
  jpeg_start_decompress(&r->cinfo);
  // The caller sized rows from this header, so a mismatch has to stop the decode before anything
  // is written.
  if (r->cinfo.output_width != static_cast<JDIMENSION>(h->width) ||
      r->cinfo.output_height != static_cast<JDIMENSION>(h->height) ||
      r->cinfo.output_components * 8 != h->bpp)
    return IMG_ERR_ARGS;
  const int64_t stride = img_row_bytes(h->width, h->bpp);
  while (r->cinfo.output_scanline < r->cinfo.output_height) {
    // Rows are stored top row first, and rows must hold stride times height bytes. The padding at
    // the end of a row is not written here.
    JSAMPROW row = rows + stride * r->cinfo.output_scanline;
    jpeg_read_scanlines(&r->cinfo, &row, 1);
  }
  return IMG_OK;
}

// The libjpeg text is used only for data errors; the string lives in the reader, so use it before
// img_reader_close.
const char *img_reader_message(const IMG_READER *r, int code) {
  if (code == IMG_ERR_DATA && r->err.message[0] != '\0') return r->err.message;
  return img_err(code);
}

void img_reader_close(IMG_READER *r) {
  if (r == nullptr) return;
  // This also ends a decode that was left halfway, so no separate abort is needed after an error.
  jpeg_destroy_decompress(&r->cinfo);
  free(r);
}

int img_can_rescale(int32_t bpp) { return bpp == 1 || bpp == 4 || bpp == 8 || bpp == 24; }

int img_rescale(const uint8_t *src, int32_t sw, int32_t sh, uint8_t *dst, int32_t dw, int32_t dh,
                int32_t bpp) {
  if (sw < 1 || sh < 1 || dw < 1 || dh < 1) return IMG_ERR_ARGS;
  if (!img_can_rescale(bpp)) return IMG_ERR_DEPTH;
  const int64_t src_stride = img_row_bytes(sw, bpp);
  const int64_t dst_stride = img_row_bytes(dw, bpp);
  for (int64_t y = 0; y < dh; y++) {
    // Each output row takes one source row, rounding down: going from 5 rows to 2 picks rows 0 and
    // 2. As y stays below dh, the result stays below sh.
    const uint8_t *in = src + src_stride * (y * sh / dh);
    uint8_t *out = dst + dst_stride * y;
    // The 4-bit and 1-bit cases OR their pixels into the row, so it has to start as zero. This
    // also clears the padding.
    memset(out, 0, static_cast<size_t>(dst_stride));
    for (int64_t x = 0; x < dw; x++) {
      const int64_t sx = x * sw / dw;
      switch (bpp) {
        case 24: memcpy(out + 3 * x, in + 3 * sx, 3); break;
        case 8: out[x] = in[sx]; break;
        case 4: {
          // The left pixel of a pair sits in the high four bits. Pixel 5 is in byte 2 and, being
          // odd, in the low half, so it is not shifted.
          const int v = (in[sx / 2] >> ((sx & 1) ? 0 : 4)) & 0x0F;
          out[x / 2] = static_cast<uint8_t>(out[x / 2] | (v << ((x & 1) ? 0 : 4)));
          break;
        }
        default: {
          // The leftmost pixel is the highest bit: pixel 10 is in byte 1, shifted down by 7 - 2 =
          // 5.
          const int v = (in[sx / 8] >> (7 - (sx & 7))) & 1;
          out[x / 8] = static_cast<uint8_t>(out[x / 8] | (v << (7 - (x & 7))));
          break;
        }
      }
    }
  }
  return IMG_OK;
}

namespace {

struct WRITER {
  jpeg_compress_struct cinfo;
  ERROR_MGR err;
  jpeg_destination_mgr dest;
  int fd;
  int full;  // the descriptor took fewer bytes than it was given
  JOCTET buffer[WRITE_CHUNK];
};

void put_bytes(WRITER *w, size_t count) {
  if (count == 0) return;
  // A short write ends the encode at once. The full flag is set before the jump so that write_rows
  // can tell this case from a libjpeg error.
  if (mwrite(w->fd, w->buffer, static_cast<int>(count)) != static_cast<int>(count)) {
    w->full = 1;
    fail_with(reinterpret_cast<j_common_ptr>(&w->cinfo), img_err(IMG_ERR_FULL));
  }
}

void dest_init(j_compress_ptr cinfo) {
  WRITER *w = static_cast<WRITER *>(cinfo->client_data);
  w->dest.next_output_byte = w->buffer;
  w->dest.free_in_buffer = WRITE_CHUNK;
}

boolean dest_empty(j_compress_ptr cinfo) {
  WRITER *w = static_cast<WRITER *>(cinfo->client_data);
  // libjpeg calls this with the buffer entirely used, so the whole chunk is written whatever
  // free_in_buffer says.
  put_bytes(w, WRITE_CHUNK);
  w->dest.next_output_byte = w->buffer;
  w->dest.free_in_buffer = WRITE_CHUNK;
  return TRUE;
}

void dest_term(j_compress_ptr cinfo) {
  WRITER *w = static_cast<WRITER *>(cinfo->client_data);
  // Writes the part of the last chunk that was filled: with 1000 bytes free, 3096 go out. An
  // exactly empty buffer writes nothing.
  put_bytes(w, WRITE_CHUNK - w->dest.free_in_buffer);
}

int write_rows(WRITER *w, const IMG_HEADER *h, const uint8_t *rows, int quality) {
  // Set before creation so that errors there are caught too. The flag is read from the heap block,
  // so its value survives the jump.
  if (setjmp(w->err.jump)) return w->full ? IMG_ERR_FULL : IMG_ERR_DATA;
  jpeg_create_compress(&w->cinfo);
  w->cinfo.client_data = w;
  w->dest.init_destination = dest_init;
  w->dest.empty_output_buffer = dest_empty;
  w->dest.term_destination = dest_term;
  w->cinfo.dest = &w->dest;
  w->cinfo.image_width = static_cast<JDIMENSION>(h->width);
  w->cinfo.image_height = static_cast<JDIMENSION>(h->height);
  w->cinfo.input_components = 3;
  w->cinfo.in_color_space = JCS_RGB;
  // The defaults depend on in_color_space, so that is set first; the quality comes after, or the
  // defaults would replace it.
  jpeg_set_defaults(&w->cinfo);
  jpeg_set_quality(&w->cinfo, quality, TRUE);
  jpeg_start_compress(&w->cinfo, TRUE);
  const int64_t stride = img_row_bytes(h->width, h->bpp);
  while (w->cinfo.next_scanline < w->cinfo.image_height) {
    JSAMPROW row = const_cast<JSAMPROW>(rows + stride * w->cinfo.next_scanline);
    jpeg_write_scanlines(&w->cinfo, &row, 1);
  }
  jpeg_finish_compress(&w->cinfo);
  return IMG_OK;
}

}  // namespace

// The checks run before anything is allocated, and message is filled on success as well, with
// "OK". Output already written to the descriptor is not taken back when a later step fails.
int img_write_jpeg(int fd, const IMG_HEADER *h, const IMG_RGB *palette, const uint8_t *rows,
                   int quality, char *message, int message_size) {
  (void)palette;  // a 24-bit bitmap has none
  int rc = IMG_OK;
  WRITER *w = nullptr;
  if (h->bpp != 24)
    rc = IMG_ERR_DEPTH;
  else if (h->width < 1 || h->height < 1)
    rc = IMG_ERR_ARGS;
  else if ((w = static_cast<WRITER *>(calloc(1, sizeof(WRITER)))) == nullptr)
    rc = IMG_ERR_MEMORY;
  else {
    init_error_mgr(&w->err);
    w->cinfo.err = &w->err.pub;
    w->fd = fd;
    rc = write_rows(w, h, rows, quality);
  }
  if (message_size > 0)
    snprintf(message, static_cast<size_t>(message_size), "%s",
             rc == IMG_ERR_DATA && w->err.message[0] ? w->err.message : img_err(rc));
  if (w != nullptr) {
    // Reached after success and failure alike. The block was zeroed, so this also works when
    // creation stopped before libjpeg had allocated anything.
    jpeg_destroy_compress(&w->cinfo);
    free(w);
  }
  return rc;
}

}  // namespace pixlore
