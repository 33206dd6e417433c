// A small program that shows the library at work until pixshow exists:
// converts a Latin-1 text to the command code page and prints the texts of a
// few result codes.
#include <cstdio>

#include "core/exif_charset.h"
#include "core/pixlore.h"

using namespace pixlore;

int main(int argc, char **argv) {
  init_settings(argc > 0 && argv[0][0] == '+', 0);
  static const char latin1[] = "Caf\xe9 cr\xe8me, 25\xb0" "C";  // "Café crème, 25°C" in Latin-1
  char text[64];
  int n = exif_to_cmd(latin1, (int)sizeof latin1 - 1, text, (int)sizeof text);
  printf("Command code page: %s (%s)\n", codepage_name(exif_settings->cmd_cp), charset_locale_name());
  printf("EXIF code page:    %s\n", codepage_name(exif_settings->exif_cp));
  printf("Converted text:    %s (%d bytes)\n", text, n);
  static const int codes[] = {EXIF_ERR_NO_EXIF, EXIF_ERR_TOO_MANY_FIELDS, EXIF_ERR_DATE_FORMAT, 53};
  for (int code : codes) printf("Result code %2d:    %s\n", code, exif_strerror(code));
  return 0;
}
