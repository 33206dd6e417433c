// pixshow: lists the metadata of image files and extracts their thumbnails,
// audio streams and metadata blocks.
#include "core/exif_getopt.h"
#include "listing/show_main.h"

int main(int argc, char *argv[]) {
  char16_t **wide = nullptr;
  pixlore::argv_startup_wide(argc, argv, &wide);
  int status = pixlore::pixshow_main(argc, wide);
  pixlore::free_argv(wide);
  return status;
}
