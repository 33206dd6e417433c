// Writes the project's sample photograph: make_sample [FILE] (default
// samples/sample.jpg, from the current directory).
#include <cstdio>

#include "support/sample_photo.h"

int main(int argc, char **argv) {
  const char *path = argc > 1 ? argv[1] : sample::SAMPLE_PATH;
  blob::Bytes file = sample::sample_photo();
  FILE *f = file.empty() ? nullptr : fopen(path, "wb");
  if (f == nullptr || fwrite(file.data(), 1, file.size(), f) != file.size() || fclose(f) != 0) {
    perror(path);
    return 1;
  }
  printf("%s: %zu bytes\n", path, file.size());
  return 0;
}
