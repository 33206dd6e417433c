// pixamend: adds, changes and removes the EXIF, IPTC and XMP fields of image
// files, erases whole metadata blocks and replaces or creates the EXIF
// thumbnail.
#include <malloc.h>

#include "core/exif_getopt.h"
#include "writer/amend_main.h"

int main(int argc, char *argv[]) {
  // Every file takes and returns the same large blocks (the read window, the
  // XMP context's pool): keep them in the heap instead of mapping and
  // unmapping them once per file.
  mallopt(M_MMAP_THRESHOLD, 64 << 20);
  mallopt(M_TRIM_THRESHOLD, 256 << 20);
  char16_t **wide = nullptr;
  pixlore::argv_startup_wide(argc, argv, &wide);
  int status = pixlore::pixamend_main(argc, wide);
  pixlore::free_argv(wide);
  return status;
}
