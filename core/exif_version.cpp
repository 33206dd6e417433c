// The version screen shared by five of the programs.
#include "core/exif_version.h"

#include <cstdio>
#include <cstring>

namespace pixlore {

const char PIXLORE_VERSION[] = "V3.1.4";
const char PIXLORE_VERSION_DATE[] = "05-February-2011";
const char PIXLORE_NOTICE[] = "Copyright (c) 2011 The Pixlore Project";
const char PIXLORE_WEB[] = "https://pixlore.example.org/";
const char PIXLORE_EMAIL[] = "pixlore@example.org";

// Revision keywords of the main modules, the metadata reader, the utilities
// and the build; the screen shows each from its twelfth character, behind
// "$Revision: ", so the closing " $" is part of what it prints.
static const char MAIN_REVISION[] = "$Revision: 1.9 $";
static const char READER_REVISION[] = "$Revision: 1.9 $";
static const char UTIL_REVISION[] = "$Revision: 1.9 $";
static const char BUILD_REVISION[] = "$Revision: 1.0 $";
static const char NO_READER_REVISION[] = "0.000 $";  // pixclone does not link the reader

static const int REVISION_TEXT_START = 11;

void print_version(const char *program) {
  const bool clone = strcmp(program, "pixclone") == 0;
  printf("\n%s %s - %s\n\n", program, PIXLORE_VERSION, PIXLORE_VERSION_DATE);
  printf("For usage information enter '%s %ch'\n\n", program, '/');
  printf("%s\n", PIXLORE_NOTICE);
  printf("Web  : %s\n", PIXLORE_WEB);
  printf("Email: %s\n\n", PIXLORE_EMAIL);
  if (strcmp(program, "pixamend") == 0) {
    printf("This program uses the Independant JPEG Group's libjpeg Ver.6b\n");
    printf("to generate thumbnail images.\n\n");
  }
  printf("Build Ref : M%sB%sU%sL%s\n", MAIN_REVISION + REVISION_TEXT_START,
         clone ? NO_READER_REVISION : READER_REVISION + REVISION_TEXT_START,
         UTIL_REVISION + REVISION_TEXT_START, BUILD_REVISION + REVISION_TEXT_START);
}

}  // namespace pixlore
