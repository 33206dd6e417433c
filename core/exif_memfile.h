// Memory files: one handle type, MFILE, over an open stream or over a block of
// memory read and written as a file, and a table of five descriptors with
// open/read/write/seek/close by number (the I/O hooks of the thumbnail maker).
#ifndef PIXLORE_EXIF_MEMFILE_H
#define PIXLORE_EXIF_MEMFILE_H

#include <cstddef>
#include <cstdint>
#include <cstdio>

namespace pixlore {

// A handle. For a memory file the buffer belongs to the caller; the handle
// never allocates, grows, moves or frees it.
// Invariants: base <= current <= limit, base <= end <= limit.
struct MF_DESCRIPTOR;  // state of a descriptor source or a spooled output

struct MFILE {
  FILE *stream;      // the open file; null for a memory file
  int capacity;      // size of the memory buffer in bytes
  uint8_t *end;      // one past the last byte that holds data
  uint8_t *base;     // start of the buffer
  uint8_t *current;  // read/write position
  uint8_t *limit;    // base + capacity; nothing is written at or beyond it
  int error;         // 0, or 22 after a refused seek; cleared by every read and write
  const uint8_t *cached;  // stream only: the whole file in memory, or null
  int64_t cached_length;  // bytes in cached
  int64_t cached_pos;     // read position while cached
  MF_DESCRIPTOR *fd_state;  // descriptor source or spooled output, else null
};

constexpr int MFILE_SEEK_ERROR = 22;  // error field after a refused seek
constexpr int MFILE_SLOTS = 5;        // descriptors 0 to 4
constexpr int64_t MF_HEAD_MAX = 262144;        // bytes of the shared file's start kept
constexpr int64_t MF_BLOCK = 65536;            // block a descriptor source reads
constexpr int MF_SOURCE_BLOCKS = 4;            // blocks a descriptor source keeps
constexpr int64_t MF_SPOOL_WINDOW = 4194304;   // widest span of output a spool holds
constexpr int64_t MF_COPY_BLOCK = 1048576;     // read and write of a copy the kernel cannot make

// Open flags of the descriptor operations (the values the thumbnail maker passes).
constexpr int MO_RDONLY = 0x0000;
constexpr int MO_WRONLY = 0x0001;
constexpr int MO_RDWR = 0x0002;
constexpr int MO_CREAT = 0x0100;
constexpr int MO_TRUNC = 0x0200;
constexpr int MO_BINARY = 0x8000;

// Serves every further read, seek and tell of stream f from data, which
// holds the whole file (length bytes) and must outlive the handle: the
// stream behaves as before (a seek past the end succeeds and reads nothing,
// one before the start fails with EINVAL), without a system call. Writes to
// the handle then write nothing. Used when one read took in a whole file.
void mf_cache_stream(MFILE *f, const uint8_t *data, int64_t length);

// Reads the whole of stream f, just opened, whose status says it holds size
// bytes (below capacity), into data with pread (one read for a regular
// file), without moving the stream, and then serves it from data as
// mf_cache_stream does, from position 0. Returns the bytes read; -1, with
// nothing cached and the stream as it was, when the file cannot be read so
// (a pipe, a read error) or holds more than size bytes.
int64_t mf_cache_whole_stream(MFILE *f, uint8_t *data, int64_t capacity, int64_t size);

// A memory file over buffer: position at the start, data_length bytes of
// data, nothing written beyond capacity. Null after a message for a missing
// buffer, a capacity below 1, a negative data length or one above the
// capacity, or when the handle cannot be allocated.
MFILE *mfopen_memfile(void *buffer, int capacity, int data_length);

// Opens path with fopen and mode. Null, without a message, when the open
// fails (errno tells why) or the handle cannot be allocated.
MFILE *mfopen(const char *path, const char *mode);

// A handle over standard input (owner "F"); never closes the stream.
MFILE *mfopen_stdin();

// Closes a file handle's stream (not standard input) and returns fclose's
// result; a spool is written out and its descriptor closed: -1 (errno set)
// when that fails or an earlier write of it failed. 0 for memory, standard
// input and descriptor sources. Releases the handle always.
int mfclose(MFILE *f);

// Reads up to count elements of size bytes; returns the whole elements read.
// On memory, a read that passes the end of data copies every remaining byte
// (a trailing part of an element too) and counts the whole elements.
size_t mfread(void *dst, size_t size, size_t count, MFILE *f);

// Writes up to count elements; returns the elements written. On memory,
// writes are cut to the whole elements that fit before the limit, and the end
// of data follows the position.
size_t mfwrite(const void *src, size_t size, size_t count, MFILE *f);

// The position: the stream's, or current - base.
int64_t mftell(MFILE *f);

// Moves the position; origin 0 (SEEK_SET), 1 (SEEK_CUR), 2 (SEEK_END: from the
// end of data). Returns 0 on success, non-zero on failure. On memory a
// refused seek (origin 0: offset 0 to capacity - 1; origins 1 and 2: the new
// position at most the limit; never before the start) prints a message, sets
// the error to 22, keeps the position and returns 1.
int mfseek(MFILE *f, int64_t offset, int origin);

// Non-zero when the handle is in error.
int mferror(MFILE *f);

// True for a memory file (mfopen_memfile), which ends at its end of data.
bool mf_is_memory(const MFILE *f);

// Shares the descriptor fd of the file path names, of size bytes (-1: not
// known), with this layer (fd -1 ends the sharing; the layer never closes
// fd). While it is shared, mfopen of exactly that path in a read mode and
// mf_open_shared of it open the file of fd itself, whatever the name
// refers to by then: every read and write of one edit reaches the file
// that was first opened. A read mode ("r", "rb") gives a descriptor source
// over fd (mfopen_descriptor), an update mode ("r+", "rb+", "r+b") a stream
// over a new open file of its inode; each open has a position of its own.
// What descriptor sources read of the file from its start on, without a
// gap, is kept (up to MF_HEAD_MAX bytes) and serves every later read of
// those bytes, until the sharing changes or a descriptor of the file is
// opened for writing (mf_open_shared, an update mode).
void mf_share_descriptor(const char *path, int fd, int64_t size = -1);

// open(path, flags) (no O_CREAT), or, for the shared path, a new open file
// of the shared descriptor's inode with those flags (the permissions are
// checked as for any open). A descriptor, or -1 with errno set.
int mf_open_shared(const char *path, int flags);

// A handle over a stream opened elsewhere (owner "FH"); mfclose closes it.
// Null when the handle cannot be allocated (the stream stays open).
MFILE *mfopen_stream(FILE *stream);

// The error number of the last write to a stream that wrote less than it
// was given, or of a seek that could not write out what the stream held (a
// full disk: ENOSPC), kept until mf_clear_write_error; 0 when there was none. Lets the writer say what the system said once the
// helpers that met the failure have returned their code.
int mf_last_write_error();
void mf_clear_write_error();

// Fault injection for tests: the call-th write from now on (1 = the next
// one) writes nothing and fails, as a full disk would (ENOSPC); 0 turns it
// off. Writes are the calls of mfwrite and every system call that writes a
// spool's file (pwrite, copy_file_range). mf_write_calls counts them since
// the last mf_fail_write_at.
void mf_fail_write_at(int64_t call);
int64_t mf_write_calls();

// Descriptor operations. Descriptors are slots 0 to 4; the open calls take
// the lowest free slot and return -1 when none is free (silently) or the
// open fails (with a message).
int mfind_free_slot();
int mopen_memfile(void *buffer, int capacity, int data_length);
// Flags: exactly 0x8000 "rb"; 0 "r"; with 0x1 or 0x2: "wb+" when 0x100 or
// 0x200 is set too, else "rb+"; anything else is refused with a message.
int mopen(const char *path, int flags);
int mcreat(const char *path, int flags);  // mopen with flags | 0x300
void mclose(int fd);
int64_t mseek(int fd, int64_t offset, int origin);  // new position, -1 on failure
int mread(int fd, void *dst, int count);            // bytes read, -1 for a bad fd
int mwrite(int fd, const void *src, int count);     // bytes written, -1 for a bad fd
int64_t mtell(int fd);                              // position, -1 for a bad fd

// ---------------------------------------------------------------------------
// Descriptor sources and spooled output: an edit reads the file it changes
// once and writes its replacement in few system calls.

// A handle that reads the open regular file fd, of size bytes (as its
// status gave), with pread: fd's own offset never moves and the handle
// never closes fd. The file ends at size for it. Where fd is the shared
// descriptor, the bytes the layer keeps of the file's start are served
// from memory; other bytes are read in blocks of MF_BLOCK, the last
// MF_SOURCE_BLOCKS kept (for the shared descriptor by the layer, for every
// source of it), and a read of a block or more that none holds goes
// straight to the caller. A source of the shared descriptor is closed
// before the sharing ends. Seeks move a position only (SEEK_END from
// size); a seek past the end succeeds and reads nothing, one before the
// start fails. Writes write nothing. Null when the handle cannot be
// allocated.
MFILE *mfopen_descriptor(int fd, int64_t size);

// A handle that writes the new, empty file fd (opened for writing; mfclose
// closes it). Writes are gathered in memory at their positions, later ones
// over earlier ones, and reach the file with pwrite, one call for each run
// of contiguous bytes: when the handle is flushed or closed, before a copy
// the kernel makes (mf_transfer), and before a write that would widen what
// is held past MF_SPOOL_WINDOW bytes. Seeks move a position only; bytes
// never written read as zeros, as in a stream. A read flushes first.
// Null when the handle cannot be allocated (fd stays open).
MFILE *mfopen_spool(int fd);

// Writes out what a spooled handle holds; nothing to do for other kinds but
// a stream, which is flushed. 0, or -1 with errno set, the failure kept for
// mf_last_write_error and the handle in error (mferror).
int mf_flush(MFILE *f);

// The descriptor under a handle: a stream's, a descriptor source's or a
// spool's; -1 for memory.
int mf_descriptor(MFILE *f);

// Results of mf_transfer.
enum : int {
  MF_MOVED = 0,         // all n bytes
  MF_SOURCE_ENDED = 1,  // the source ended first
  MF_READ_FAILED = 2,   // errno tells why
  MF_WRITE_FAILED = 3,  // errno tells why (kept for mf_last_write_error)
};

// True when mf_transfer serves the two: a descriptor source into a spool.
bool mf_transfers(const MFILE *src, const MFILE *dst);

// Moves n bytes (n >= 0) from src's position to dst's, both advancing by
// what was moved: bytes the source holds in memory, and short runs read
// through its block, go into the spool's memory; a longer run is copied
// from descriptor to descriptor by the kernel (copy_file_range, else reads
// and writes of MF_COPY_BLOCK bytes) once what the spool held is written.
// Every system write counts as a write of mf_fail_write_at.
int mf_transfer(MFILE *src, MFILE *dst, int64_t n);

// Test hook: with false, mf_transfer copies by reads and writes only, as
// where the kernel cannot copy between the two files.
void mf_use_kernel_copy(bool on);

// Revision of this module ("1.7").
const char *memfile_revision();

}  // namespace pixlore

#endif
