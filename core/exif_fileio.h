// File and segment helpers over MFILE handles: positioned reads and writes,
// big- and little-endian integers, block copies, output-file creation, the
// recognition of single JPEG segments (XMP, FlashPix, Wave), the Minolta MRW
// block walk, and small file-system queries.
#ifndef PIXLORE_EXIF_FILEIO_H
#define PIXLORE_EXIF_FILEIO_H

#include <cstddef>
#include <cstdint>

#include "core/exif_memfile.h"
#include "core/pixlore.h"

namespace pixlore {

struct BUF_CURSOR;

const size_t MF_COPY_CHUNK = 262144;    // bytes moved per read and write of mf_copy
const int XMP_HEADER_LENGTH = 29;       // XMP APP1 signature with its NUL
const uint32_t XMP_MIN_SEGMENT = 31;    // length field + signature
const uint32_t FPXR_MIN_SEGMENT = 15;   // length field + FPXR header
const uint32_t FPXR_MIN_FIRST = 43;     // ... + property-set header of a stream's first segment
const int FPXR_HEADER_LENGTH = 13;      // "FPXR", NUL, version, kind, index, offset
const int FPXR_PROPSET_LENGTH = 28;     // property-set header of a stream's first segment
const int OUTPUT_NUMBER_MAX = 99;       // numbered names tried by create_output_file

extern const char XMP_SIGNATURE[XMP_HEADER_LENGTH + 1];  // "http://ns.adobe.com/xap/1.0/"

// Kinds of path from get_path_type.
enum : int {
    PATH_DIRECTORY = 0,
    PATH_FILE = 1,      // a regular file
    PATH_DOT = 2,       // "."
    PATH_DOTDOT = 3,    // ".."
    PATH_ERROR = 4,     // the status could not be read (reported)
    PATH_OTHER = 5,     // FIFO, device, socket: neither file nor directory (reported)
};

// All messages below are error messages (standard error unless no-errors is
// set); a system error text is strerror of the current errno.

// Writes length bytes as one item: 0, or 12 after "Error: Write failed for %s
// at offset: %s\n". A length of 0 writes nothing and gives 0.
EXIF_ERROR mf_write_block(MFILE *f, const char *file_name, const void *data, size_t length);

// Seeks to offset, then writes as mf_write_block: 10 after "Error: Seek failed
// for file write %s: %s\n", 12 after "Error: Write failed for %s at offset %d: %s\n".
EXIF_ERROR mf_write_block_at(MFILE *f, const char *file_name, const void *data, size_t length,
                             int64_t offset);

// Write 2 or 4 bytes in the given order: 0, or 12 after "Error: Data
// truncated in file write\n" (u16) / "Error: Data truncated if file write\n" (u32).
EXIF_ERROR mf_write_u16(MFILE *f, uint16_t value, int big_endian);
EXIF_ERROR mf_write_u32(MFILE *f, uint32_t value, int big_endian);

// Read 2 or 4 bytes in the given order: 0, or 8 when fewer were read.
EXIF_ERROR mf_read_u16(MFILE *f, uint16_t *value, int big_endian);
EXIF_ERROR mf_read_u32(MFILE *f, uint32_t *value, int big_endian);

// JPEG: reads the marker at the file's position, passing over the 0xFF fill
// bytes that may stand before it, and leaves the file behind it. *marker_at
// (when not null) gets the file offset of the marker's first byte, the 0xFF
// right before its code. Two bytes that do not begin with 0xFF are given as
// they are, for the caller to judge. Returns 0, or 8 when the file ends first.
EXIF_ERROR mf_read_marker(MFILE *f, uint16_t *marker, int64_t *marker_at);

// Seek to offset, then write or read: 0, or 10 when either step fails (the
// write step still prints its message).
EXIF_ERROR mf_write_u16_at(MFILE *f, int64_t offset, int big_endian, uint16_t value);
EXIF_ERROR mf_write_u32_at(MFILE *f, int64_t offset, int big_endian, uint32_t value);
EXIF_ERROR mf_read_u16_at(MFILE *f, int64_t offset, int big_endian, uint16_t *value);
EXIF_ERROR mf_read_u32_at(MFILE *f, int64_t offset, int big_endian, uint32_t *value);

// Seeks to offset (10 on failure) and reads up to n bytes, storing the count
// in *got: 0; 8 when fewer than n came; 11 after "Error: Can't read file:
// %s\n" when nothing came and the stream reports an error.
EXIF_ERROR mf_read_at(MFILE *f, size_t n, int64_t offset, void *buffer, size_t *got);

// Absolute seek: 0, or 10 (no message).
EXIF_ERROR mf_seek_set(MFILE *f, int64_t offset);

// The current position; a negative one is returned after "Can't determine
// current file offset: %s\n".
int64_t mf_tell_checked(MFILE *f);

// Copies n bytes (0: up to the end of the source) from the source's position
// to the destination's, in chunks of 256 KB; from a descriptor source into
// a spool by mf_transfer (an exact count past the source's end then writes
// nothing). Returns 0; 8 when an exact copy meets the end of the source
// (the short chunk is not written); 11 after "Error: Can't read file:
// %s\n" when a read fails; 12 after "Error: Can't write to file: %s\n" or
// "Error: Data truncated in file write\n". A failed copy leaves what was
// written before it. A negative n gives 8 and copies nothing.
EXIF_ERROR mf_copy(MFILE *src, MFILE *dst, int64_t n);

// Seeks the source when src_offset >= 0 and the destination when dst_offset
// >= 0 (10 when a seek fails), then mf_copy.
EXIF_ERROR mf_copy_range(MFILE *src, int64_t src_offset, MFILE *dst, int64_t dst_offset, int64_t n);

// Closes and releases the handle (null is ignored); "Error closing file:
// %s\n" when the close fails. Returns the close result.
int close_file_checked(MFILE *f);

// Creates a new file for writing and reading. It is never an existing file or
// a link: the name is created exclusively (a link is not followed), and when
// it is taken the name is stepped to its numbered forms "name(1).ext" ..
// "name(99).ext" (the '.' of the last path component, not a leading one); the
// name used is left in name (a buffer of name_size bytes). For a JPEG it
// writes the start-of-image marker. Returns 0; 1 after "Error: Can't open file
// %s: %s\n" when no name could be created; the marker write's failure (the
// new file is then removed). *file is null on failure.
EXIF_ERROR create_output_file(char *name, size_t name_size, uint16_t file_type, MFILE **file);

// Writes the 16-bit marker big-endian to the destination, then copies count
// bytes from src_offset of the source to the destination's position.
EXIF_ERROR write_mark_and_copy(MFILE *src, MFILE *dst, uint16_t marker, int64_t src_offset,
                               int64_t count);

// JPEG: seeks to offset 2, behind the start-of-image marker (0 or 10); the
// first marker, which fill bytes may precede, is then read with
// mf_read_marker. Any other type is an internal error that ends the process
// with status -1.
EXIF_ERROR seek_to_first_mark(MFILE *f, uint16_t file_type);

// 1 when the APP1 segment whose marker is at marker_offset, with the given
// length value, is an XMP segment: at least 31 long and its data beginning
// with the 29-byte XMP signature. *header_length is 29 in every case.
int is_xmp_segment(MFILE *f, int64_t marker_offset, uint32_t segment_length,
                   uint32_t *header_length);

// Parses a FlashPix APP2 segment; the file stands at the first byte after its
// length field. Returns the stream index, -1 (not a FlashPix segment, or
// shorter than 15) or -2 (not a stream-data segment). For a stream-data
// segment: *data_offset is the file offset of its data, *stream_offset the
// offset of that data in the stream and *data_length its length; for the
// first segment (stream offset 0) the data begin behind the 28-byte property
// header, and offset and length stay 0 when that header is invalid or the
// segment is shorter than 43. All outputs are 0 otherwise.
int32_t fpxr_segment_info(MFILE *f, uint32_t segment_length, int64_t *data_offset,
                          uint32_t *stream_offset, uint32_t *data_length);

// 1 when the 12 bytes at offset are "RIFF", any 4 bytes, "WAVE" (length at least 12).
int is_wave_segment(MFILE *f, int64_t offset, uint32_t length);

// Walks the blocks of a Minolta MRW file whose first bytes are in the cursor
// window (read big-endian). Returns 0 with the file offset and length of the
// "\0TTW" block's data, the cursor standing at that data; 3 when there is none
// within the block area and the window. Always ends: lengths are unsigned and
// every step moves forward.
EXIF_ERROR mrw_find_block(BUF_CURSOR *c, int64_t *offset, uint32_t *length);

// Size from the file's status; 0 when the status cannot be read.
uint64_t get_file_size(const char *path);

// 1 unless reading the status of the name fails because nothing of that
// name exists (a dangling link exists).
int file_exists(const char *path);

// PATH_DOT for ".", PATH_DOTDOT for ".." (without the file system);
// PATH_DIRECTORY; PATH_FILE for a regular file; PATH_OTHER after "Warning:
// %s is not a regular file or directory; skipped.\n" for anything else;
// PATH_ERROR after "Error: file %s: can't determine file type: %s\n".
// Links are followed.
int get_path_type(const char *path);

// 1 when standard output is a character device that is a terminal.
int stdout_is_console();

// The working directory in buf (size bytes with the NUL); null after an error
// message when it cannot be read or does not fit.
char *get_current_dir(char *buf, size_t size);

// Status of an open file.
struct FILE_STATUS {
    uint64_t size;        // bytes
    int64_t mod_time;     // modification time, seconds since 1970
    int64_t create_time;  // birth time where the file system records it, else mod_time
};

// Fills st from the open file's status: 0, or -1 (errno set) for a memory
// file or when the status cannot be read.
int mf_get_status(MFILE *f, FILE_STATUS *st);

// ---------------------------------------------------------------------------
// The file being edited

const int HOLD_WAIT_MS = 60000;  // longest wait for another program's lock on a file

// Results of exif_hold_file.
enum : int {
    HOLD_TAKEN = 0,       // held (and locked, where the file system has locks)
    HOLD_NOT_OPENED = 1,  // not opened, or no regular file: nothing held, no message
    HOLD_BUSY = 2,        // another program kept its lock for the whole wait (reported)
};

// Holds the regular file name for an edit that rewrites or patches it, from
// before its read to after its replacement: opens it, takes an exclusive
// advisory lock (flock) on it, so that our own programs editing one file
// queue, waiting at most wait_ms for another holder, and remembers its
// identity (device, inode, size, modification time). When another editor
// replaced the name while this one waited, the new file is opened and
// locked instead. The descriptor is shared with the memory-file layer
// (mf_share_descriptor): the reader and the writer open the held file
// whatever the name refers to meanwhile. One file is held at a time;
// holding another releases the first. HOLD_BUSY comes after "Error: File %s
// is locked by another program. File not changed.\n".
int exif_hold_file(const char *name, int wait_ms);

// True when name is the name of the held file.
bool exif_holds_file(const char *name);

// The held descriptor, -1 when nothing is held; and the held file's size
// when it was held.
int exif_held_fd();
uint64_t exif_held_size();

// 0 when name is held and still refers to the held file, with the size and
// modification time it had when it was held; 14 after "Error: File %s
// changed while it was being edited. File not changed.\n" otherwise. 0 when
// name is not held (there is nothing to compare with).
EXIF_ERROR exif_check_held_file(const char *name);

// That message for name, and 14.
EXIF_ERROR exif_changed_while_edited(const char *name);

// True when something is held, unchanged in size and modification time,
// and name (a link followed, as the name that was held was) leads to it:
// also the check after an exchange of names, where name is the one the
// held file should have moved to.
bool exif_held_file_at(const char *name);

// Closes the held descriptor, which releases the lock, and ends the sharing.
void exif_release_held_file();

// Gives the new file to (a descriptor) what the original from has besides
// its content, before it takes the original's place: its owner and group
// where the system allows it (else the editor's, as for any file it makes),
// its permission bits without setuid, setgid and sticky, and its extended
// attributes, the access ACL among them; file capabilities are not carried.
// It never grants more than the original did: when the group could not be
// kept the group bits are cut to the other bits, when the ACL could not be
// copied they are cut to the ACL's own group entry, and an ACL the new file
// inherited from its directory goes unless the original had one. An
// attribute the file system refuses gives one warning for the file, name,
// "Warning: File %s: extended attribute %s not kept: %s\n", and the rest
// goes on. 0, or -1 (errno set) when the permission bits could not be set.
int mf_copy_file_attributes(int from, int to, const char *name);

// Whether the JPEG file on fd, of size bytes, reaches the end of its image
// data: 1 when an end-of-image marker follows the first start-of-scan (a
// file ending in one is not read further), 0 when the file ends inside the
// image data, -1 when the segments before the image data cannot be walked
// (the rewrite reports those). Read through a descriptor source
// (mfopen_descriptor), from memory where the shared file's start is kept.
int jpeg_image_data_ends(int fd, uint64_t size);

// The same for the JPEG file f (its position is left anywhere).
int mf_jpeg_image_data_ends(MFILE *f, uint64_t size);

}  // namespace pixlore

#endif
