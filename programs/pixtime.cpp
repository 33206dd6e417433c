// pixtime: shifts or replaces the EXIF date and time values of image files
// in place.
#include <malloc.h>

#include "tools/time_main.h"

int main(int argc, char *argv[]) {
  // Every file takes and returns the same blocks (the read window, the
  // walk's working buffers): keep them in the heap instead of growing and
  // shrinking it, or mapping and unmapping them, once per file.
  mallopt(M_MMAP_THRESHOLD, 64 << 20);
  mallopt(M_TRIM_THRESHOLD, 256 << 20);
  return pixlore::pixtime_main(argc, argv);
}
