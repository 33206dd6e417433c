// pixclone: copies the metadata of image files into other image files.
#include "tools/clone_main.h"

int main(int argc, char *argv[]) { return pixlore::pixclone_main(argc, argv); }
