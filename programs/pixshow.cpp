// pixshow: lists the metadata of image files and extracts their thumbnails,
// audio streams and metadata blocks.
#include <malloc.h>

#include <cstdio>

#include "core/exif_getopt.h"
#include "listing/show_main.h"

int main(int argc, char *argv[]) {
  // Every file takes and returns the same large blocks (the read window, the
  // XMP context's pool): keep them in the heap instead of mapping and
  // unmapping them, and faulting their pages in, once per file.
  mallopt(M_MMAP_THRESHOLD, 64 << 20);
  mallopt(M_TRIM_THRESHOLD, 256 << 20);
  // Listings are long: write them in large pieces.
  static char out_buffer[1 << 16];
  setvbuf(stdout, out_buffer, _IOFBF, sizeof out_buffer);
  char16_t **wide = nullptr;
  pixlore::argv_startup_wide(argc, argv, &wide);
  int status = pixlore::pixshow_main(argc, wide);
  pixlore::free_argv(wide);
  return status;
}
