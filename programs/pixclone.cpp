// pixclone: copies the metadata of image files into other image files.
#include <malloc.h>

#include "tools/clone_main.h"

int main(int argc, char *argv[]) {
  // Every destination takes and returns the same large blocks (the read
  // window, the XMP context's pool): keep them in the heap instead of
  // mapping and unmapping them once per file.
  mallopt(M_MMAP_THRESHOLD, 64 << 20);
  mallopt(M_TRIM_THRESHOLD, 256 << 20);
  return pixlore::pixclone_main(argc, argv);
}
