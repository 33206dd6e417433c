// Writes the IPTC fixtures (tests/support/iptc_fixtures.h) into a directory:
// make_iptc_fixtures DIR.
#include <cstdio>
#include <string>

#include "support/iptc_fixtures.h"

// Writes each fixture of iptc_fixtures::all() to a file of its own in DIR, which must already
// exist, and ends with status 1 at the first that cannot be opened, written or closed.
int main(int argc, char **argv) {
  if (argc != 2) {
    fprintf(stderr, "usage: %s DIR\n", argv[0]);
    return 2;
  }
  for (const iptc_fixtures::Fixture &f : iptc_fixtures::all()) {
    std::string path = std::string(argv[1]) + "/" + f.name;
    FILE *out = fopen(path.c_str(), "wb");
    if (out == nullptr || fwrite(f.bytes.data(), 1, f.bytes.size(), out) != f.bytes.size() || fclose(out) != 0) {
      perror(path.c_str());
      return 1;
    }
    printf("%s: %zu bytes\n", path.c_str(), f.bytes.size());
  }
  return 0;
}
