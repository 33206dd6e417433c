// Memory files and the descriptor table over them.
#include "core/exif_memfile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <new>
#include <string>
#include <utility>
#include <vector>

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
  f->fd_state = nullptr;
  return f;
}

static MFILE *stream_handle(FILE *stream, const char *tag) {
  MFILE *f = (MFILE *)EXIF_MALLOC(sizeof(MFILE), tag);
  if (f == nullptr) return nullptr;
  memset(f, 0, sizeof *f);
  f->stream = stream;
  return f;
}

// The last blocks a descriptor source read, each the bytes of [start,
// start + length); the next read fills `next`.
struct MF_BLOCKS {
  struct BLOCK {
    std::vector<uint8_t> bytes;
    int64_t start, length;
  } blocks[MF_SOURCE_BLOCKS];
  int next;
  void clear() {
    for (BLOCK &b : blocks) b.start = b.length = 0;
    next = 0;
  }
};

static int shared_fd = -1;        // the descriptor shared by mf_share_descriptor, -1 none
static std::string shared_path;   // and the name it was opened by
static int64_t shared_size = -1;  // the shared file's size, -1 not known yet
// What was read of the shared file from its start on, without a gap (at
// most MF_HEAD_MAX bytes): later reads, the editor's among them, are served
// it without reading again. Once the file may have been written (a
// descriptor of it opened for writing), nothing is kept.
static std::vector<uint8_t> shared_head;
static MF_BLOCKS shared_blocks;  // read by every source of the shared file
static bool shared_written = false;

// Forgets what is kept of the shared file.
static void forget_shared_bytes() {
  shared_head.clear();
  shared_blocks.clear();
}

void mf_share_descriptor(const char *path, int fd, int64_t size) {
  shared_fd = path != nullptr ? fd : -1;
  shared_path = shared_fd >= 0 ? path : "";
  shared_size = shared_fd >= 0 ? size : -1;
  forget_shared_bytes();
  shared_written = false;
}

// Bytes of the shared file read at `at`: the part that continues what is
// kept of its start is kept too, up to MF_HEAD_MAX bytes in all.
static void keep_head(int64_t at, const uint8_t *data, size_t n) {
  const int64_t kept = (int64_t)shared_head.size();
  if (shared_written || at > kept || (int64_t)n <= kept - at || kept >= MF_HEAD_MAX) return;
  const size_t skip = (size_t)(kept - at);
  const size_t more = (size_t)std::min<int64_t>((int64_t)(n - skip), MF_HEAD_MAX - kept);
  try {
    shared_head.insert(shared_head.end(), data + skip, data + skip + more);
  } catch (const std::bad_alloc &) {
    shared_head.clear();  // nothing kept: the file itself is read
  }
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
  // What is written through the new descriptor is not in the kept bytes.
  if ((flags & O_ACCMODE) != O_RDONLY) {
    forget_shared_bytes();
    shared_written = true;
  }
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

// The shared file read through its descriptor (mfopen_descriptor); null
// with errno set when its size cannot be read.
static MFILE *open_shared_source() {
  if (shared_size < 0) {
    struct stat st;
    if (fstat(shared_fd, &st) != 0) return nullptr;
    shared_size = (int64_t)st.st_size;
  }
  MFILE *f = mfopen_descriptor(shared_fd, shared_size);
  if (f == nullptr) errno = ENOMEM;
  return f;
}

// The stream of the shared file for an update mode; null with errno set
// when it cannot be opened.
static FILE *open_shared_stream(const char *path, const char *mode) {
  int fd = mf_open_shared(path, O_RDWR | O_CLOEXEC | O_NOCTTY);
  if (fd < 0) return nullptr;
  FILE *stream = fdopen(fd, mode);
  if (stream == nullptr) {
    int e = errno;
    close(fd);
    errno = e;
  }
  return stream;
}

MFILE *mfopen(const char *path, const char *mode) {
  if (path == nullptr || mode == nullptr) {
    errno = EINVAL;
    return nullptr;
  }
  // The shared file in a read mode is read through its descriptor, in an
  // update mode through a new open file of it; any other mode, or name, is
  // opened as usual.
  const bool shared = is_shared(path) && mode[0] == 'r';
  if (shared && strchr(mode, '+') == nullptr) return open_shared_source();
  FILE *stream = shared ? open_shared_stream(path, mode) : fopen(path, mode);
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

static int64_t write_calls = 0;      // writes since the fault was set
static int64_t failing_write = 0;    // the write that fails, 0 none

void mf_fail_write_at(int64_t call) {
  failing_write = call;
  write_calls = 0;
}

int64_t mf_write_calls() { return write_calls; }

// Counts one write (of mfwrite, or a system write of a spool): true for the
// one that is to fail.
static bool write_fails_here() { return ++write_calls == failing_write; }

static void descriptor_close(MFILE *f, int *result);

int mfclose(MFILE *f) {
  if (f == nullptr) return 0;
  int result = 0;
  if (f->stream == stdin) {
    exif_mfree(f, EXIF_OWNER_F);
    return 0;
  }
  if (f->stream != nullptr) result = fclose(f->stream);
  if (f->fd_state != nullptr) descriptor_close(f, &result);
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

// A seek as fseeko makes it on a file of `length` bytes standing at *pos: a
// position past the end is taken, one before the start refused (EINVAL).
static int seek_in(int64_t *pos, int64_t length, int64_t offset, int origin) {
  int64_t from;
  switch (origin) {
    case SEEK_SET: from = 0; break;
    case SEEK_CUR: from = *pos; break;
    case SEEK_END: from = length; break;
    default: errno = EINVAL; return -1;
  }
  if ((offset < 0 && offset < -from) || (offset > 0 && offset > INT64_MAX - from)) {
    errno = EINVAL;
    return -1;
  }
  *pos = from + offset;
  return 0;
}

// Seeks of a cached stream: as fseeko on a file of cached_length bytes.
static int cached_seek(MFILE *f, int64_t offset, int origin) {
  return seek_in(&f->cached_pos, f->cached_length, offset, origin);
}

void mf_cache_stream(MFILE *f, const uint8_t *data, int64_t length) {
  if (f == nullptr || f->stream == nullptr || data == nullptr || length < 0) return;
  int64_t pos = (int64_t)ftello(f->stream);
  f->cached = data;
  f->cached_length = length;
  f->cached_pos = pos < 0 ? 0 : pos;
}

// pread, again when a signal cut it short before it read anything.
static ssize_t pread_retry(int fd, void *dst, size_t n, int64_t at) {
  for (;;) {
    ssize_t r = pread(fd, dst, n, (off_t)at);
    if (r >= 0 || errno != EINTR) return r;
  }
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
    ssize_t n = pread_retry(fd, data + got, (size_t)(want - got), got);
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

// ---------------------------------------------------------------------------
// Descriptor sources and spools

static int last_write_error = 0;  // errno of the last short write to a file

namespace {

enum : uint8_t { KIND_SOURCE = 1, KIND_SPOOL = 2 };

// A written range [first, second) of a spool's held bytes.
typedef std::pair<int64_t, int64_t> RUN;

}  // namespace

struct MF_DESCRIPTOR {
  uint8_t kind;
  int fd;
  int64_t pos;    // the position
  int64_t size;   // source: the file's size; spool: the end of what was written
  int error;      // errno of the last failure, 0 none
  // source
  MF_BLOCKS own;  // the blocks it read, unless it reads the shared file
  // spool
  std::vector<uint8_t> held;   // the bytes of [low, low + held.size())
  int64_t low;
  std::vector<RUN> runs;       // what was written of held: sorted, neither overlapping nor touching
};

static MFILE *descriptor_handle(int fd, uint8_t kind, int64_t size) {
  MFILE *f = stream_handle(nullptr, EXIF_OWNER_FH);
  if (f == nullptr) return nullptr;
  MF_DESCRIPTOR *d = new (std::nothrow) MF_DESCRIPTOR();
  if (d == nullptr) {
    exif_mfree(f, EXIF_OWNER_FH);
    return nullptr;
  }
  f->fd_state = d;
  d->kind = kind;
  d->fd = fd;
  d->pos = 0;
  d->size = size < 0 ? 0 : size;
  d->error = 0;
  d->own.clear();
  d->low = 0;
  return f;
}

MFILE *mfopen_descriptor(int fd, int64_t size) { return fd < 0 ? nullptr : descriptor_handle(fd, KIND_SOURCE, size); }

MFILE *mfopen_spool(int fd) { return fd < 0 ? nullptr : descriptor_handle(fd, KIND_SPOOL, 0); }

// A failed write of a spool: kept for mferror and mf_last_write_error.
static bool write_failed(MF_DESCRIPTOR *d) {
  if (errno == 0) errno = EIO;
  d->error = errno;
  last_write_error = errno;
  return false;
}

// Writes n bytes at `at`, every system call counted for mf_fail_write_at.
static bool pwrite_all(MF_DESCRIPTOR *d, const uint8_t *data, size_t n, int64_t at) {
  while (n > 0) {
    if (write_fails_here()) {
      errno = ENOSPC;
      return write_failed(d);
    }
    ssize_t w = pwrite(d->fd, data, n, (off_t)at);
    if (w < 0 && errno == EINTR) continue;
    if (w <= 0) {
      if (w == 0) errno = EIO;
      return write_failed(d);
    }
    data += w;
    n -= (size_t)w;
    at += w;
  }
  return true;
}

// Writes out the held runs, in position order.
static int spool_flush(MF_DESCRIPTOR *d) {
  bool ok = true;
  for (size_t i = 0; ok && i < d->runs.size(); i++) {
    const RUN &r = d->runs[i];
    ok = pwrite_all(d, d->held.data() + (r.first - d->low), (size_t)(r.second - r.first), r.first);
  }
  d->runs.clear();
  d->held.clear();
  return ok ? 0 : -1;
}

// Notes [a, b) as written, joining the runs it overlaps or touches.
static void add_run(std::vector<RUN> *runs, int64_t a, int64_t b) {
  if (runs->empty() || runs->back().second < a) {
    runs->push_back(RUN(a, b));
    return;
  }
  auto first = std::lower_bound(runs->begin(), runs->end(), a, [](const RUN &r, int64_t v) { return r.second < v; });
  auto last = first;
  for (; last != runs->end() && last->first <= b; ++last) {
    a = std::min(a, last->first);
    b = std::max(b, last->second);
  }
  first = runs->erase(first, last);
  runs->insert(first, RUN(a, b));
}

// Puts n bytes at the spool's position.
static bool spool_put(MF_DESCRIPTOR *d, const uint8_t *data, size_t n) {
  if (n == 0) return true;
  const int64_t at = d->pos;
  if (n > (size_t)INT64_MAX || at > INT64_MAX - (int64_t)n) {
    errno = EFBIG;
    return write_failed(d);
  }
  // What is held must stay within one window: else it is written out first.
  if (!d->runs.empty() && (at < d->low || n > (size_t)MF_SPOOL_WINDOW || at - d->low > MF_SPOOL_WINDOW - (int64_t)n))
    if (spool_flush(d) != 0) return false;
  if (n > (size_t)MF_SPOOL_WINDOW) {
    if (!pwrite_all(d, data, n, at)) return false;
  } else {
    if (d->runs.empty()) {
      d->low = at;
      d->held.clear();
    }
    const size_t offset = (size_t)(at - d->low);
    try {
      if (d->held.size() < offset + n) d->held.resize(offset + n);  // a gap reads as zeros
      add_run(&d->runs, at, at + (int64_t)n);
    } catch (const std::bad_alloc &) {
      errno = ENOMEM;
      return write_failed(d);
    }
    memcpy(d->held.data() + offset, data, n);
  }
  d->pos = at + (int64_t)n;
  if (d->pos > d->size) d->size = d->pos;
  return true;
}

// The blocks a source keeps: the shared file's for the shared descriptor.
static MF_BLOCKS *blocks_of(MF_DESCRIPTOR *d) { return d->fd == shared_fd ? &shared_blocks : &d->own; }

// Reads the block of the bytes at `at` (from the 4 KB boundary below it)
// in place of the oldest: null when there are none (the end, or an error
// kept in d).
static const MF_BLOCKS::BLOCK *fill_block(MF_DESCRIPTOR *d, int64_t at) {
  MF_BLOCKS *c = blocks_of(d);
  MF_BLOCKS::BLOCK *b = &c->blocks[c->next];
  c->next = (c->next + 1) % MF_SOURCE_BLOCKS;
  const int64_t start = at & ~(int64_t)4095;
  try {
    if (b->bytes.empty()) b->bytes.resize((size_t)MF_BLOCK);
  } catch (const std::bad_alloc &) {
    d->error = ENOMEM;
    return nullptr;
  }
  ssize_t n = pread_retry(d->fd, b->bytes.data(), b->bytes.size(), start);
  b->start = start;
  b->length = n < 0 ? 0 : n;
  if (n < 0) d->error = errno;
  if (n > 0 && d->fd == shared_fd) keep_head(start, b->bytes.data(), (size_t)n);
  return at < start + b->length ? b : nullptr;
}

// The block holding the byte at `at`, or null.
static const MF_BLOCKS::BLOCK *block_of(MF_DESCRIPTOR *d, int64_t at) {
  for (const MF_BLOCKS::BLOCK &b : blocks_of(d)->blocks)
    if (at >= b.start && at - b.start < b.length) return &b;
  return nullptr;
}

// Up to n bytes of a source at its position into dst; the count read.
static size_t source_read(MF_DESCRIPTOR *d, uint8_t *dst, size_t n) {
  size_t done = 0;
  while (done < n) {
    const int64_t at = d->pos + (int64_t)done;
    const size_t want = n - done;
    const uint8_t *from = nullptr;
    int64_t held = 0;
    const MF_BLOCKS::BLOCK *b = nullptr;
    if (d->fd == shared_fd && at < (int64_t)shared_head.size()) {
      from = shared_head.data() + at;
      held = (int64_t)shared_head.size() - at;
    } else if (at >= d->size) {
      break;  // the end of the file as it was when it was opened
    } else if (want >= (size_t)MF_BLOCK && block_of(d, at) == nullptr) {
      ssize_t r = pread_retry(d->fd, dst + done, want, at);
      if (r < 0) d->error = errno;
      if (r <= 0) break;
      if (d->fd == shared_fd) keep_head(at, dst + done, (size_t)r);
      done += (size_t)r;
      continue;
    } else if ((b = block_of(d, at)) != nullptr || (b = fill_block(d, at)) != nullptr) {
      from = b->bytes.data() + (at - b->start);
      held = b->length - (at - b->start);
    } else {
      break;
    }
    const size_t k = (uint64_t)held < want ? (size_t)held : want;
    memcpy(dst + done, from, k);
    done += k;
  }
  d->pos += (int64_t)done;
  return done;
}

static size_t descriptor_read(void *dst, size_t size, size_t count, MFILE *f) {
  MF_DESCRIPTOR *d = f->fd_state;
  if (size == 0 || count == 0) return 0;
  if (count > SIZE_MAX / size) count = SIZE_MAX / size;
  if (d->kind == KIND_SPOOL) {
    // What is held is written out first; the file then has every byte.
    if (spool_flush(d) != 0) return 0;
    ssize_t r = pread_retry(d->fd, dst, size * count, d->pos);
    if (r < 0) {
      d->error = errno;
      return 0;
    }
    d->pos += r;
    return (size_t)r / size;
  }
  return source_read(d, (uint8_t *)dst, size * count) / size;
}

static size_t descriptor_write(const void *src, size_t size, size_t count, MFILE *f) {
  MF_DESCRIPTOR *d = f->fd_state;
  if (d->kind != KIND_SPOOL || size == 0 || count == 0) return 0;
  if (count > SIZE_MAX / size) count = SIZE_MAX / size;
  return spool_put(d, (const uint8_t *)src, size * count) ? count : 0;
}

static int64_t descriptor_tell(MFILE *f) { return f->fd_state->pos; }

static int descriptor_error(MFILE *f) { return f->fd_state->error != 0; }

// As fseeko, the file ending at the size.
static int descriptor_seek(MFILE *f, int64_t offset, int origin) {
  return seek_in(&f->fd_state->pos, f->fd_state->size, offset, origin);
}

static void descriptor_close(MFILE *f, int *result) {
  MF_DESCRIPTOR *d = f->fd_state;
  if (d->kind == KIND_SPOOL) {
    // A spool that failed a write holds an incomplete file: its close says so.
    if (spool_flush(d) != 0 || d->error != 0) *result = -1;
    const int e = d->error;
    if (close(d->fd) != 0)
      *result = -1;
    else if (*result != 0)
      errno = e;
  }
  delete d;
  f->fd_state = nullptr;
}

int mf_flush(MFILE *f) {
  if (f == nullptr) return 0;
  if (f->fd_state != nullptr) return f->fd_state->kind == KIND_SPOOL ? spool_flush(f->fd_state) : 0;
  if (f->stream != nullptr && f->cached == nullptr) {
    if (fflush(f->stream) == 0 && !ferror(f->stream)) return 0;
    if (errno == 0) errno = EIO;
    last_write_error = errno;
    return -1;
  }
  return 0;
}

int mf_descriptor(MFILE *f) {
  if (f == nullptr) return -1;
  if (f->fd_state != nullptr) return f->fd_state->fd;
  return f->stream != nullptr ? fileno(f->stream) : -1;
}

bool mf_transfers(const MFILE *src, const MFILE *dst) {
  return src != nullptr && dst != nullptr && src->fd_state != nullptr && dst->fd_state != nullptr &&
         src->fd_state->kind == KIND_SOURCE && dst->fd_state->kind == KIND_SPOOL;
}

static bool kernel_copies = true;  // copy_file_range tried first (tests turn it off)

void mf_use_kernel_copy(bool on) { kernel_copies = on; }

// Errors of copy_file_range that mean it cannot serve these two files,
// which reads and writes still can.
static bool kernel_cannot(int e) { return e == ENOSYS || e == EXDEV || e == EINVAL || e == EOPNOTSUPP || e == ETXTBSY; }

// Copies n bytes from in_fd at `in` to the spool's position: *moved gets
// the count copied.
static int kernel_copy(int in_fd, int64_t in, MF_DESCRIPTOR *d, int64_t n, int64_t *moved) {
  static std::vector<uint8_t> buffer;  // for reads and writes; no threads
  bool by_kernel = kernel_copies;
  *moved = 0;
  while (*moved < n) {
    const int64_t want = n - *moved;
    if (by_kernel) {
      if (write_fails_here()) {
        errno = ENOSPC;
        write_failed(d);
        return MF_WRITE_FAILED;
      }
      loff_t from = in + *moved, to = d->pos + *moved;
      ssize_t c = copy_file_range(in_fd, &from, d->fd, &to, (size_t)std::min<int64_t>(want, 1 << 30), 0);
      if (c > 0) {
        *moved += c;
        continue;
      }
      if (c == 0) return MF_SOURCE_ENDED;
      if (errno == EINTR) continue;
      if (!kernel_cannot(errno)) {
        write_failed(d);
        return MF_WRITE_FAILED;
      }
      by_kernel = false;
    }
    try {
      if (buffer.empty()) buffer.resize((size_t)MF_COPY_BLOCK);
    } catch (const std::bad_alloc &) {
      errno = ENOMEM;
      return MF_READ_FAILED;
    }
    ssize_t r = pread_retry(in_fd, buffer.data(), (size_t)std::min<int64_t>(want, MF_COPY_BLOCK), in + *moved);
    if (r < 0) return MF_READ_FAILED;
    if (r == 0) return MF_SOURCE_ENDED;
    if (!pwrite_all(d, buffer.data(), (size_t)r, d->pos + *moved)) return MF_WRITE_FAILED;
    *moved += r;
  }
  return MF_MOVED;
}

int mf_transfer(MFILE *src, MFILE *dst, int64_t n) {
  static uint8_t chunk[MF_BLOCK];  // a short run read through the source's block
  MF_DESCRIPTOR *s = src->fd_state, *o = dst->fd_state;
  while (n > 0) {
    const int64_t at = s->pos;
    if (s->fd == shared_fd && at < (int64_t)shared_head.size()) {
      // Bytes in memory go into the spool's memory.
      const int64_t k = std::min<int64_t>(n, (int64_t)shared_head.size() - at);
      if (!spool_put(o, shared_head.data() + at, (size_t)k)) return MF_WRITE_FAILED;
      s->pos += k;
      n -= k;
      continue;
    }
    if (n < MF_BLOCK) {
      // A short run is read through the source's block.
      const size_t want = (size_t)n;
      size_t got = source_read(s, chunk, want);
      if (!spool_put(o, chunk, got)) return MF_WRITE_FAILED;
      n -= (int64_t)got;
      if (got < want) {
        if (s->error == 0) return MF_SOURCE_ENDED;
        errno = s->error;
        return MF_READ_FAILED;
      }
      continue;
    }
    // The rest goes from file to file, after what the spool holds.
    if (spool_flush(o) != 0) return MF_WRITE_FAILED;
    int64_t moved = 0;
    int r = kernel_copy(s->fd, at, o, n, &moved);
    s->pos += moved;
    o->pos += moved;
    if (o->pos > o->size) o->size = o->pos;
    if (r != MF_MOVED) return r;
    n -= moved;
  }
  return MF_MOVED;
}


size_t mfread(void *dst, size_t size, size_t count, MFILE *f) {
  f->error = 0;
  if (f->cached != nullptr) return cached_read(dst, size, count, f);
  if (f->fd_state != nullptr) return descriptor_read(dst, size, count, f);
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

int mf_last_write_error() { return last_write_error; }

void mf_clear_write_error() { last_write_error = 0; }

size_t mfwrite(const void *src, size_t size, size_t count, MFILE *f) {
  f->error = 0;
  if (write_fails_here()) {
    errno = ENOSPC;
    if (f->stream == nullptr && f->fd_state == nullptr)
      f->error = ENOSPC;
    else
      last_write_error = ENOSPC;
    return 0;
  }
  if (f->cached != nullptr) return 0;
  if (f->fd_state != nullptr) return descriptor_write(src, size, count, f);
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
  if (f->fd_state != nullptr) return descriptor_tell(f);
  if (f->stream != nullptr) return (int64_t)ftello(f->stream);
  return (int64_t)(f->current - f->base);
}

int mfseek(MFILE *f, int64_t offset, int origin) {
  if (f->cached != nullptr) return cached_seek(f, offset, origin);
  if (f->fd_state != nullptr) return descriptor_seek(f, offset, origin);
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

bool mf_is_memory(const MFILE *f) { return f->stream == nullptr && f->fd_state == nullptr; }

int mferror(MFILE *f) {
  if (f->cached != nullptr) return 0;
  if (f->fd_state != nullptr) return descriptor_error(f);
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
