// pixrename: renames image files by a template filled from their metadata
// and sets their times to the time the photograph was taken.
#include <malloc.h>

#include "core/exif_getopt.h"
#include "tools/rename_main.h"

int main(int argc, char *argv[]) {
  // Every file takes and returns the same large blocks (the read window, the
  // XMP context's pool): keep them in the heap instead of mapping and
  // unmapping them once per file.
  mallopt(M_MMAP_THRESHOLD, 64 << 20);
  mallopt(M_TRIM_THRESHOLD, 256 << 20);
  char16_t **wide = nullptr;
  pixlore::argv_startup_wide(argc, argv, &wide);
  int status = pixlore::pixrename_main(argc, wide);
  pixlore::free_argv(wide);
  return status;
}
