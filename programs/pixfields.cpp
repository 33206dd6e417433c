// pixfields: lists the fields the suite knows, the known XMP schemas and the
// global settings.
#include <csignal>
#include <cstdio>

#include "tools/fields_main.h"

int main(int argc, char *argv[]) {
  // A closed pipe must end the listing with a message and status 1, not a signal.
  signal(SIGPIPE, SIG_IGN);
  // The listing runs to thousands of lines: write it in large pieces.
  static char out_buffer[1 << 16];
  setvbuf(stdout, out_buffer, _IOFBF, sizeof out_buffer);
  return pixlore::pixfields_main(argc, argv);
}
