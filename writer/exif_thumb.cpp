// The thumbnail maker: decodes a JPEG image (at a reduced DCT scale when the
// thumbnail is small enough), rescales it by nearest neighbour and encodes it
// as a baseline JPEG of quality 75 into a 65535-byte "TF" block.
#include "writer/exif_thumb.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "core/exif_memfile.h"
#include "writer/exif_image.h"

namespace pixlore {

namespace {

const int32_t DEFAULT_WIDTH = 160;
const int32_t DEFAULT_HEIGHT = 120;
const int JPEG_QUALITY = 75;
// No bitmap of the maker is larger: a thumbnail that fits into the block is far
// smaller, and an image of libjpeg's largest size decodes at 1/8 within it.
const int64_t MAX_BITMAP_BYTES = 256LL * 1024 * 1024;

// The size to make: 160 x 120 without a width; with a width only, the longer
// side gets it and the other keeps the proportions (truncating, at least 1).
void target_size(int64_t image_width, int64_t image_height, int32_t width, int32_t height,
                 int32_t *tw, int32_t *th) {
  if (width < 1) {
    *tw = DEFAULT_WIDTH;
    *th = DEFAULT_HEIGHT;
  } else if (height < 1) {
    int64_t w = width, h = width;
    if (image_width > image_height)
      h = image_height * width / image_width;
    else
      w = image_width * width / image_height;
    *tw = static_cast<int32_t>(w < 1 ? 1 : w);
    *th = static_cast<int32_t>(h < 1 ? 1 : h);
  } else {
    *tw = width;
    *th = height;
  }
}

// Rows of the given size, or null when they would pass the cap or memory runs out.
uint8_t *alloc_rows(int64_t bytes) {
  if (bytes < 1 || bytes > MAX_BITMAP_BYTES) return nullptr;
  return static_cast<uint8_t *>(malloc(static_cast<size_t>(bytes)));
}

}  // namespace

EXIF_ERROR make_thumbnail(const char *path, uint8_t **block, int32_t image_width, int32_t image_height,
                          int32_t *width, int32_t *height, uint32_t *size) {
  (void)image_width;
  (void)image_height;
  *block = nullptr;
  *size = 0;
  MFILE *f = mfopen(path, "rb");
  if (f == nullptr) {
    exif_error("Error: Can't open file %s for thumbnail creation: %s\n", path, strerror(errno));
    return EXIF_ERR_OPEN_FILE;
  }
  IMG_HEADER hdr = {0, 0, 0};
  IMG_READER *r = img_reader_open(f);
  int rc = r == nullptr ? IMG_ERR_MEMORY : img_read_header(r, &hdr);
  int32_t tw = 0, th = 0;
  if (rc == IMG_OK) {
    target_size(hdr.width, hdr.height, *width, *height, &tw, &th);
    rc = img_set_target(r, tw, th, &hdr);
  }
  if (rc != IMG_OK) {
    img_reader_close(r);
    mfclose(f);
    exif_error("Error: Can't read file %s: %d\n", path, rc);
    return EXIF_ERR_READ;
  }
  // A CMYK image (32 bits) has no rescale; say so before decoding it.
  if (!img_can_rescale(hdr.bpp)) {
    img_reader_close(r);
    mfclose(f);
    exif_error("Error: Can't scale thumbnail of %s: %d bits per pixel (CMYK image) not supported\n",
               path, hdr.bpp);
    return EXIF_ERR_WRITE;
  }
  IMG_RGB palette[IMG_PALETTE_ENTRIES];
  memset(palette, 0, sizeof palette);
  rc = img_read_palette(r, &hdr, palette);
  if (rc != IMG_OK) {
    exif_error("Error: Can't read palette of %s: %s", path, img_reader_message(r, rc));
    img_reader_close(r);
    mfclose(f);
    return EXIF_ERR_READ;
  }
  const int64_t src_bytes = img_row_bytes(hdr.width, hdr.bpp) * hdr.height;
  uint8_t *src = alloc_rows(src_bytes);
  if (src == nullptr) {
    img_reader_close(r);
    mfclose(f);
    exif_error("Error: Out of memory allocating %lld bytes for input bitmap", static_cast<long long>(src_bytes));
    return EXIF_ERR_NO_MEMORY;
  }
  const int64_t dst_bytes = img_row_bytes(tw, hdr.bpp) * th;
  uint8_t *dst = alloc_rows(dst_bytes);
  if (dst == nullptr) {
    free(src);
    img_reader_close(r);
    mfclose(f);
    exif_error("out of memory allocating %lld bytes for output bitmap", static_cast<long long>(dst_bytes));
    return EXIF_ERR_NO_MEMORY;
  }
  rc = img_read_data(r, &hdr, src);
  if (rc != IMG_OK) {
    exif_error("Error: Can't read bitmap data of %s: %s", path, img_reader_message(r, rc));
    free(src);
    free(dst);
    img_reader_close(r);
    mfclose(f);
    return EXIF_ERR_READ;
  }
  img_reader_close(r);
  mfclose(f);

  rc = img_rescale(src, hdr.width, hdr.height, dst, tw, th, hdr.bpp);
  free(src);
  if (rc != IMG_OK) {  // the depth and sizes were checked above
    free(dst);
    exif_error("Error: Can't scale thumbnail of %s: %s\n", path, img_err(rc));
    return EXIF_ERR_WRITE;
  }
  uint8_t *thumb = static_cast<uint8_t *>(EXIF_MALLOC(THUMB_BLOCK_SIZE, EXIF_OWNER_TF));
  if (thumb == nullptr) {
    free(dst);
    exif_error("Error: Can't allocate memory for %s thumbnail\n", path);
    return EXIF_ERR_NO_MEMORY;
  }
  const int fd = mopen_memfile(thumb, THUMB_BLOCK_SIZE, 0);
  if (fd < 0) {
    free(dst);
    exif_mfree(thumb, EXIF_OWNER_TF);
    exif_error("Error: Can't open in-memory thumbnail\n");
    return EXIF_ERR_CREATE_FILE;
  }
  hdr.width = tw;
  hdr.height = th;
  char message[IMG_MESSAGE_SIZE];
  rc = img_write_jpeg(fd, &hdr, palette, dst, JPEG_QUALITY, message, sizeof message);
  free(dst);
  if (rc != IMG_OK) {
    mclose(fd);
    exif_mfree(thumb, EXIF_OWNER_TF);
    exif_error("Error: Can't create thumbnail for file %s: %s\n", path, message);
    return EXIF_ERR_WRITE;
  }
  const int64_t length = mseek(fd, 0, SEEK_END);
  mclose(fd);
  if (length < 1 || length > THUMB_BLOCK_SIZE) {  // never: the writer checked every byte
    exif_mfree(thumb, EXIF_OWNER_TF);
    exif_error("Error: Can't create thumbnail for file %s: %s\n", path, img_err(IMG_ERR_FULL));
    return EXIF_ERR_WRITE;
  }
  *block = thumb;
  *size = static_cast<uint32_t>(length);
  *width = tw;
  *height = th;
  return EXIF_OK;
}

}  // namespace pixlore
