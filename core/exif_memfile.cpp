// Memory files and the descriptor table over them.
#include "core/exif_memfile.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>

#include "core/pixlore.h"

namespace pixlore {

static const char memfile_id[] = "$Id: exif_memfile.cpp,v 1.7 2024/03/02 10:12:40 pixlore Exp pixlore $";

static MFILE *slots[MFILE_SLOTS];

MFILE *mfopen_memfile(void *buffer, int capacity, int data_length) {
  if (buffer == nullptr || capacity < 1 || data_length < 0 || data_length > capacity) {
    exif_error("Internal Error: Invalid params passed to mfopen_memfile(0%lx,%d, %d)\n",
               (unsigned long)(uintptr_t)buffer, capacity, data_length);
    return nullptr;
  }
  MFILE *f = (MFILE *)EXIF_MALLOC(sizeof(MFILE), EXIF_OWNER_FH);
  if (f == nullptr) {
    exif_error("Error: Can't allocate MFILE handle\n");
    return nullptr;
  }
  f->stream = nullptr;
  f->capacity = capacity;
  f->base = (uint8_t *)buffer;
  f->current = f->base;
  f->end = f->base + data_length;
  f->limit = f->base + capacity;
  f->error = 0;
  f->cached = nullptr;
  f->cached_length = 0;
  f->cached_pos = 0;
  return f;
}

static MFILE *stream_handle(FILE *stream, const char *tag) {
  MFILE *f = (MFILE *)EXIF_MALLOC(sizeof(MFILE), tag);
  if (f == nullptr) return nullptr;
  memset(f, 0, sizeof *f);
  f->stream = stream;
  return f;
}

static int shared_fd = -1;        // the descriptor shared by mf_share_descriptor, -1 none
static std::string shared_path;   // and the name it was opened by
static FILE *duplicate_stream;    // the open stream over a duplicate of it, or null

void mf_share_descriptor(const char *path, int fd) {
  shared_fd = path != nullptr ? fd : -1;
  shared_path = shared_fd >= 0 ? path : "";
  duplicate_stream = nullptr;
}

// A duplicate of the shared descriptor (its offset is the descriptor's),
// rewound; -1 with errno set.
static int rewound_duplicate(int flags) {
  int fd = fcntl(shared_fd, (flags & O_CLOEXEC) ? F_DUPFD_CLOEXEC : F_DUPFD, 0);
  if (fd >= 0 && lseek(fd, 0, SEEK_SET) != 0) {
    int e = errno;
    close(fd);
    errno = e;
    return -1;
  }
  return fd;
}

static bool is_shared(const char *path) { return shared_fd >= 0 && path != nullptr && shared_path == path; }

int mf_open_shared(const char *path, int flags) {
  if (!is_shared(path)) return open(path, flags);
  // The descriptor's own link in /proc opens its inode anew, with an offset
  // of its own; without /proc a duplicate of the descriptor, rewound, serves.
  char link[64];
  snprintf(link, sizeof link, "/proc/self/fd/%d", shared_fd);
  int fd = open(link, flags);
  if (fd >= 0 || errno != ENOENT) return fd;
  int access = fcntl(shared_fd, F_GETFL);
  if (access < 0) return -1;
  if ((flags & O_ACCMODE) != O_RDONLY && (access & O_ACCMODE) != O_RDWR) {
    errno = EACCES;
    return -1;
  }
  return rewound_duplicate(flags);
}

// The stream of the shared file for a read mode; null with errno set when
// it cannot be opened.
static FILE *open_shared_stream(const char *path, const char *mode) {
  // One stream at a time reads through a duplicate, the cheapest way; one
  // opened while that is open, or one that writes, opens the inode anew.
  const bool duplicate = strchr(mode, '+') == nullptr && duplicate_stream == nullptr;
  int fd = duplicate ? rewound_duplicate(O_CLOEXEC)
                     : mf_open_shared(path, (strchr(mode, '+') ? O_RDWR : O_RDONLY) | O_CLOEXEC | O_NOCTTY);
  if (fd < 0) return nullptr;
  FILE *stream = fdopen(fd, mode);
  if (stream == nullptr) {
    int e = errno;
    close(fd);
    errno = e;
  } else if (duplicate) {
    duplicate_stream = stream;
  }
  return stream;
}

MFILE *mfopen(const char *path, const char *mode) {
  if (path == nullptr || mode == nullptr) {
    errno = EINVAL;
    return nullptr;
  }
  // The shared file in a read mode; any other mode, or name, is opened as usual.
  FILE *stream = is_shared(path) && mode[0] == 'r' ? open_shared_stream(path, mode) : fopen(path, mode);
  if (stream == nullptr) return nullptr;
  MFILE *f = stream_handle(stream, EXIF_OWNER_FH);
  if (f == nullptr) fclose(stream);
  return f;
}

MFILE *mfopen_stdin() { return stream_handle(stdin, EXIF_OWNER_F); }

MFILE *mfopen_stream(FILE *stream) {
  if (stream == nullptr) return nullptr;
  return stream_handle(stream, EXIF_OWNER_FH);
}

static int64_t write_calls = 0;      // calls of mfwrite since the fault was set
static int64_t failing_write = 0;    // the call that fails, 0 none

void mf_fail_write_at(int64_t call) {
  failing_write = call;
  write_calls = 0;
}

int64_t mf_write_calls() { return write_calls; }

int mfclose(MFILE *f) {
  if (f == nullptr) return 0;
  int result = 0;
  if (f->stream == stdin) {
    exif_mfree(f, EXIF_OWNER_F);
    return 0;
  }
  if (f->stream != nullptr && f->stream == duplicate_stream) duplicate_stream = nullptr;
  if (f->stream != nullptr) result = fclose(f->stream);
  exif_mfree(f, EXIF_OWNER_FH);
  return result;
}

// Reads of a cached stream: as fread at the cached position.
static size_t cached_read(void *dst, size_t size, size_t count, MFILE *f) {
  if (size == 0 || count == 0) return 0;
  int64_t left = f->cached_length - f->cached_pos;
  size_t remaining = left > 0 ? (size_t)left : 0;
  size_t bytes;
  if (count > remaining / size) {
    count = remaining / size;
    bytes = remaining;  // fread too leaves a partial element's bytes behind
  } else {
    bytes = size * count;
  }
  if (bytes > 0) memcpy(dst, f->cached + f->cached_pos, bytes);
  f->cached_pos += (int64_t)bytes;
  return count;
}

// Seeks of a cached stream: as fseeko on a file of cached_length bytes.
static int cached_seek(MFILE *f, int64_t offset, int origin) {
  int64_t from;
  switch (origin) {
    case SEEK_SET: from = 0; break;
    case SEEK_CUR: from = f->cached_pos; break;
    case SEEK_END: from = f->cached_length; break;
    default: errno = EINVAL; return -1;
  }
  if ((offset < 0 && offset < -from) || (offset > 0 && offset > INT64_MAX - from)) {
    errno = EINVAL;
    return -1;
  }
  f->cached_pos = from + offset;
  return 0;
}

void mf_cache_stream(MFILE *f, const uint8_t *data, int64_t length) {
  if (f == nullptr || f->stream == nullptr || data == nullptr || length < 0) return;
  int64_t pos = (int64_t)ftello(f->stream);
  f->cached = data;
  f->cached_length = length;
  f->cached_pos = pos < 0 ? 0 : pos;
}

int64_t mf_cache_whole_stream(MFILE *f, uint8_t *data, int64_t capacity, int64_t size) {
  if (f == nullptr || f->stream == nullptr || f->cached != nullptr || data == nullptr || size < 0 ||
      size >= capacity)
    return -1;
  const int fd = fileno(f->stream);
  if (fd < 0) return -1;
  // One byte more than the status gave: a file that grew since is not taken.
  const int64_t want = size + 1;
  int64_t got = 0;
  while (got < want) {
    ssize_t n = pread(fd, data + got, (size_t)(want - got), (off_t)got);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return -1;
    got += n;
    // A short read that reaches the size the status gave is the end of the
    // file: no second read to be told so.
    if (n == 0 || (got >= size && got < want)) break;
  }
  if (got == want) return -1;
  f->cached = data;
  f->cached_length = got;
  f->cached_pos = 0;
  return got;
}

size_t mfread(void *dst, size_t size, size_t count, MFILE *f) {
  f->error = 0;
  if (f->cached != nullptr) return cached_read(dst, size, count, f);
  if (f->stream != nullptr) return fread(dst, size, count, f->stream);
  if (size == 0 || count == 0) return 0;
  // Room from the bytes that remain, so that no product can pass the buffer.
  size_t remaining = f->end > f->current ? (size_t)(f->end - f->current) : 0;
  size_t bytes;
  if (count > remaining / size) {
    count = remaining / size;
    bytes = remaining;  // the trailing part of an element is copied as well
  } else {
    bytes = size * count;
  }
  if (bytes > 0) memcpy(dst, f->current, bytes);
  f->current += bytes;
  return count;
}

static int last_write_error = 0;  // errno of the last short write to a stream

int mf_last_write_error() { return last_write_error; }

void mf_clear_write_error() { last_write_error = 0; }

size_t mfwrite(const void *src, size_t size, size_t count, MFILE *f) {
  f->error = 0;
  if (++write_calls == failing_write) {
    errno = ENOSPC;
    if (f->stream == nullptr)
      f->error = ENOSPC;
    else
      last_write_error = ENOSPC;
    return 0;
  }
  if (f->cached != nullptr) return 0;
  if (f->stream != nullptr) {
    size_t written = fwrite(src, size, count, f->stream);
    if (written < count && size != 0) last_write_error = errno ? errno : EIO;
    return written;
  }
  if (size == 0 || count == 0) return 0;
  size_t room = (size_t)(f->limit - f->current);
  if (count > room / size) count = room / size;
  if (count == 0) return 0;
  size_t bytes = size * count;
  memcpy(f->current, src, bytes);
  f->current += bytes;
  if (f->current > f->end) f->end = f->current;
  return count;
}

int64_t mftell(MFILE *f) {
  if (f->cached != nullptr) return f->cached_pos;
  if (f->stream != nullptr) return (int64_t)ftello(f->stream);
  return (int64_t)(f->current - f->base);
}

int mfseek(MFILE *f, int64_t offset, int origin) {
  if (f->cached != nullptr) return cached_seek(f, offset, origin);
  if (f->stream != nullptr) {
    // A seek first writes out what the stream holds: a full disk shows here.
    int r = fseeko(f->stream, (off_t)offset, origin);
    if (r != 0 && ferror(f->stream)) last_write_error = errno ? errno : EIO;
    return r;
  }
  // Positions are worked out as offsets from the base, in 64 bits; a new
  // position before the base is refused like one past the end.
  int64_t capacity = f->capacity;
  int64_t from;
  const char *name;
  bool ok;
  switch (origin) {
    case SEEK_SET:
      name = "SEEK_SET";
      from = 0;
      ok = offset >= 0 && offset < capacity;
      break;
    case SEEK_CUR:
      name = "SEEK_CUR";
      from = f->current - f->base;
      ok = offset >= -from && offset <= capacity - from;
      break;
    case SEEK_END:
      name = "SEEK_END";
      from = f->end - f->base;
      ok = offset >= -from && offset <= capacity - from;
      break;
    default:
      exif_error("Internal Error: Invalid whence past to mfseek(whence=%d)\n", origin);
      return 1;
  }
  if (!ok) {
    exif_error("Internal Error: Attempt to seek past end of memfile (%s %ld)\n", name,
               (long)offset);
    f->error = MFILE_SEEK_ERROR;
    return 1;
  }
  f->current = f->base + (from + offset);
  return 0;
}

int mferror(MFILE *f) {
  if (f->cached != nullptr) return 0;
  if (f->stream != nullptr) return ferror(f->stream);
  return f->error;
}

// ---------------------------------------------------------------------------
// Descriptors

int mfind_free_slot() {
  for (int i = 0; i < MFILE_SLOTS; i++)
    if (slots[i] == nullptr) return i;
  return -1;
}

int mopen_memfile(void *buffer, int capacity, int data_length) {
  int fd = mfind_free_slot();
  if (fd < 0) return -1;
  MFILE *f = mfopen_memfile(buffer, capacity, data_length);
  if (f == nullptr) {
    exif_error("Error: can't open file in mopen_memfile\n");
    return -1;
  }
  slots[fd] = f;
  return fd;
}

int mopen(const char *path, int flags) {
  const char *mode;
  if (flags == MO_BINARY)
    mode = "rb";
  else if (flags == 0)
    mode = "r";
  else if (flags & (MO_WRONLY | MO_RDWR))
    mode = (flags & (MO_CREAT | MO_TRUNC)) ? "wb+" : "rb+";
  else {
    exif_error("Unsupported mode flags detected in mopen, 0x%x\n", (unsigned)flags);
    return -1;
  }
  int fd = mfind_free_slot();
  if (fd < 0) return -1;
  MFILE *f = mfopen(path, mode);
  if (f == nullptr) {
    exif_error("Error: can't open file in mopen (mfopen failed)\n");
    return -1;
  }
  slots[fd] = f;
  return fd;
}

int mcreat(const char *path, int flags) { return mopen(path, flags | MO_CREAT | MO_TRUNC); }

static MFILE *slot_handle(int fd, const char *op) {
  if (fd >= 0 && fd < MFILE_SLOTS && slots[fd] != nullptr) return slots[fd];
  exif_error("%s called with invalid fd (%d)\n", op, fd);
  return nullptr;
}

void mclose(int fd) {
  MFILE *f = slot_handle(fd, "mclose");
  if (f == nullptr) return;
  mfclose(f);
  slots[fd] = nullptr;
}

int64_t mseek(int fd, int64_t offset, int origin) {
  MFILE *f = slot_handle(fd, "mseek");
  if (f == nullptr) return -1;
  if (mfseek(f, offset, origin) != 0) return -1;
  return mftell(f);
}

int mread(int fd, void *dst, int count) {
  MFILE *f = slot_handle(fd, "mread");
  if (f == nullptr) return -1;
  if (count <= 0) return 0;
  return (int)mfread(dst, 1, (size_t)count, f);
}

int mwrite(int fd, const void *src, int count) {
  MFILE *f = slot_handle(fd, "mwrite");
  if (f == nullptr) return -1;
  if (count <= 0) return 0;
  return (int)mfwrite(src, 1, (size_t)count, f);
}

int64_t mtell(int fd) {
  MFILE *f = slot_handle(fd, "mtell");
  if (f == nullptr) return -1;
  return mftell(f);
}

const char *memfile_revision() {
  static char buffer[32];
  return exif_revision(memfile_id, buffer, (int)sizeof buffer);
}

}  // namespace pixlore
