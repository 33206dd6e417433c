// The thumbnail maker: a JPEG thumbnail of an image, made in memory.
#ifndef PIXLORE_EXIF_THUMB_H
#define PIXLORE_EXIF_THUMB_H

#include <cstdint>

#include "core/pixlore.h"

namespace pixlore {

const int THUMB_BLOCK_SIZE = 65535;  // bytes of the "TF" block

// Makes a JPEG thumbnail of the JPEG image at path into a new tracked "TF"
// block (*block), of the requested size (*width -1: 160 x 120; *height -1:
// *width is the longer side, proportions kept); on success *width/*height are
// the size made and *size the JPEG's length. image_width/height are unused.
// 0, 1, 11, 12, 39 or 40; nothing is handed out on failure.
EXIF_ERROR make_thumbnail(const char *path, uint8_t **block, int32_t image_width, int32_t image_height,
                          int32_t *width, int32_t *height, uint32_t *size);

}  // namespace pixlore

#endif
