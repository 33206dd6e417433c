/* The plain reader of the benchmarks: opens each file named, reads its
 * first 64 KB and closes it, about the least a metadata listing can do.
 * Built by bench/run.sh with the C compiler. Status 1 when a file could
 * not be opened or read (after the system's reason). */
#include <fcntl.h>
#include <stdio.h>
#include <unistd.h>

static char buffer[64 * 1024];

int main(int argc, char **argv) {
  int status = 0;
  for (int i = 1; i < argc; i++) {
    int fd = open(argv[i], O_RDONLY);
    if (fd < 0 || read(fd, buffer, sizeof buffer) < 0) {
      perror(argv[i]);
      status = 1;
    }
    if (fd >= 0) close(fd);
  }
  return status;
}
