// pixtime: shifts or replaces the EXIF date and time values of image files
// in place.
#include "tools/time_main.h"

int main(int argc, char *argv[]) { return pixlore::pixtime_main(argc, argv); }
