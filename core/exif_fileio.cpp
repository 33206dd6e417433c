// File and segment helpers: positioned and ordered reads and writes over
// MFILE handles, copies, output files, JPEG segment probes, the MRW block
// walk and file-system queries.
#include "core/exif_fileio.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "core/exif_buf.h"
#include "core/exif_filetype.h"

namespace pixlore {

const char XMP_SIGNATURE[XMP_HEADER_LENGTH + 1] = "http://ns.adobe.com/xap/1.0/";

static const char *sys_text() { return strerror(errno); }

EXIF_ERROR mf_write_block(MFILE *f, const char *file_name, const void *data, size_t length) {
    if (length == 0) return EXIF_OK;
    if (mfwrite(data, length, 1, f) != 1) {
        exif_error("Error: Write failed for %s at offset: %s\n", file_name, sys_text());
        return EXIF_ERR_WRITE;
    }
    return EXIF_OK;
}

EXIF_ERROR mf_write_block_at(MFILE *f, const char *file_name, const void *data, size_t length,
                             int64_t offset) {
    if (offset < 0 || mfseek(f, offset, SEEK_SET) != 0) {
        exif_error("Error: Seek failed for file write %s: %s\n", file_name, sys_text());
        return EXIF_ERR_SEEK;
    }
    if (length == 0) return EXIF_OK;
    if (mfwrite(data, length, 1, f) != 1) {
        exif_error("Error: Write failed for %s at offset %lld: %s\n", file_name, (long long)offset,
                   sys_text());
        return EXIF_ERR_WRITE;
    }
    return EXIF_OK;
}

static void store(uint8_t *p, uint32_t value, int n, int big_endian) {
    for (int i = 0; i < n; i++) p[i] = (uint8_t)(value >> (big_endian ? 8 * (n - 1 - i) : 8 * i));
}

static uint32_t load(const uint8_t *p, int n, int big_endian) {
    uint32_t v = 0;
    for (int i = 0; i < n; i++) v |= (uint32_t)p[i] << (big_endian ? 8 * (n - 1 - i) : 8 * i);
    return v;
}

EXIF_ERROR mf_write_u16(MFILE *f, uint16_t value, int big_endian) {
    uint8_t b[2];
    store(b, value, 2, big_endian);
    if (mfwrite(b, 1, 2, f) < 2) {
        exif_error("Error: Data truncated in file write\n");
        return EXIF_ERR_WRITE;
    }
    return EXIF_OK;
}

EXIF_ERROR mf_write_u32(MFILE *f, uint32_t value, int big_endian) {
    uint8_t b[4];
    store(b, value, 4, big_endian);
    if (mfwrite(b, 1, 4, f) < 4) {
        exif_error("Error: Data truncated if file write\n");
        return EXIF_ERR_WRITE;
    }
    return EXIF_OK;
}

EXIF_ERROR mf_read_u16(MFILE *f, uint16_t *value, int big_endian) {
    uint8_t b[2];
    if (mfread(b, 1, 2, f) < 2) return EXIF_ERR_END_OF_BUFFER;
    *value = (uint16_t)load(b, 2, big_endian);
    return EXIF_OK;
}

EXIF_ERROR mf_read_marker(MFILE *f, uint16_t *marker, int64_t *marker_at) {
    int64_t at = mftell(f);
    uint8_t b[2];
    if (mfread(b, 1, 2, f) < 2) return EXIF_ERR_END_OF_BUFFER;
    // Any number of 0xFF fill bytes may stand before a marker's 0xFF.
    while (b[0] == 0xFF && b[1] == 0xFF) {
        if (mfread(b + 1, 1, 1, f) < 1) return EXIF_ERR_END_OF_BUFFER;
        at++;
    }
    *marker = (uint16_t)(b[0] << 8 | b[1]);
    if (marker_at != nullptr) *marker_at = at;
    return EXIF_OK;
}

EXIF_ERROR mf_read_u32(MFILE *f, uint32_t *value, int big_endian) {
    uint8_t b[4];
    if (mfread(b, 1, 4, f) < 4) return EXIF_ERR_END_OF_BUFFER;
    *value = load(b, 4, big_endian);
    return EXIF_OK;
}

EXIF_ERROR mf_write_u16_at(MFILE *f, int64_t offset, int big_endian, uint16_t value) {
    if (mf_seek_set(f, offset) != EXIF_OK || mf_write_u16(f, value, big_endian) != EXIF_OK)
        return EXIF_ERR_SEEK;
    return EXIF_OK;
}

EXIF_ERROR mf_write_u32_at(MFILE *f, int64_t offset, int big_endian, uint32_t value) {
    if (mf_seek_set(f, offset) != EXIF_OK || mf_write_u32(f, value, big_endian) != EXIF_OK)
        return EXIF_ERR_SEEK;
    return EXIF_OK;
}

EXIF_ERROR mf_read_u16_at(MFILE *f, int64_t offset, int big_endian, uint16_t *value) {
    if (mf_seek_set(f, offset) != EXIF_OK || mf_read_u16(f, value, big_endian) != EXIF_OK)
        return EXIF_ERR_SEEK;
    return EXIF_OK;
}

EXIF_ERROR mf_read_u32_at(MFILE *f, int64_t offset, int big_endian, uint32_t *value) {
    if (mf_seek_set(f, offset) != EXIF_OK || mf_read_u32(f, value, big_endian) != EXIF_OK)
        return EXIF_ERR_SEEK;
    return EXIF_OK;
}

EXIF_ERROR mf_read_at(MFILE *f, size_t n, int64_t offset, void *buffer, size_t *got) {
    *got = 0;
    if (mf_seek_set(f, offset) != EXIF_OK) return EXIF_ERR_SEEK;
    size_t r = n ? mfread(buffer, 1, n, f) : 0;
    *got = r;
    if (r == 0 && n != 0 && mferror(f)) {
        exif_error("Error: Can't read file: %s\n", sys_text());
        return EXIF_ERR_READ;
    }
    return r < n ? EXIF_ERR_END_OF_BUFFER : EXIF_OK;
}

EXIF_ERROR mf_seek_set(MFILE *f, int64_t offset) {
    if (offset < 0 || mfseek(f, offset, SEEK_SET) != 0) return EXIF_ERR_SEEK;
    return EXIF_OK;
}

int64_t mf_tell_checked(MFILE *f) {
    int64_t pos = mftell(f);
    if (pos < 0) exif_error("Can't determine current file offset: %s\n", sys_text());
    return pos;
}

// mf_copy of a descriptor source into a spool: the bytes the source holds
// in memory go through memory, the rest from file to file. The source's
// size is known, so an exact count past its end writes nothing.
static EXIF_ERROR copy_by_transfer(MFILE *src, MFILE *dst, int64_t n) {
    const int64_t at = mftell(src);
    int64_t end = -1;
    if (at < 0 || mfseek(src, 0, SEEK_END) != 0 || (end = mftell(src)) < 0 || mfseek(src, at, SEEK_SET) != 0)
        return EXIF_ERR_SEEK;
    const int64_t left = end > at ? end - at : 0;
    if (n > left) return EXIF_ERR_END_OF_BUFFER;
    switch (mf_transfer(src, dst, n > 0 ? n : left)) {
    case MF_MOVED:
        return EXIF_OK;
    case MF_SOURCE_ENDED:
        return EXIF_ERR_END_OF_BUFFER;
    case MF_READ_FAILED:
        exif_error("Error: Can't read file: %s\n", sys_text());
        return EXIF_ERR_READ;
    default:
        exif_error("Error: Can't write to file: %s\n", sys_text());
        return EXIF_ERR_WRITE;
    }
}

EXIF_ERROR mf_copy(MFILE *src, MFILE *dst, int64_t n) {
    if (n < 0) return EXIF_ERR_END_OF_BUFFER;
    if (mf_transfers(src, dst)) return copy_by_transfer(src, dst, n);
    static uint8_t chunk[MF_COPY_CHUNK];  // one buffer for every copy; no threads
    const bool exact = n > 0;
    int64_t remaining = exact ? n : INT64_MAX;
    while (remaining > 0) {
        size_t want = remaining < (int64_t)MF_COPY_CHUNK ? (size_t)remaining : MF_COPY_CHUNK;
        size_t got = mfread(chunk, 1, want, src);
        if (got < want) {
            if (exact) return EXIF_ERR_END_OF_BUFFER;
            // To the end: a short read is the end only when the stream
            // reports no error; otherwise the copy is incomplete.
            if (mferror(src)) {
                exif_error("Error: Can't read file: %s\n", sys_text());
                return EXIF_ERR_READ;
            }
            remaining = (int64_t)got;
        }
        if (got == 0) break;
        size_t put = mfwrite(chunk, 1, got, dst);
        if (put == 0 && mferror(dst)) {
            exif_error("Error: Can't write to file: %s\n", sys_text());
            return EXIF_ERR_WRITE;
        }
        if (put < got) {
            exif_error("Error: Data truncated in file write\n");
            return EXIF_ERR_WRITE;
        }
        remaining -= (int64_t)got;
    }
    return EXIF_OK;
}

EXIF_ERROR mf_copy_range(MFILE *src, int64_t src_offset, MFILE *dst, int64_t dst_offset, int64_t n) {
    if (src_offset >= 0 && mf_seek_set(src, src_offset) != EXIF_OK) return EXIF_ERR_SEEK;
    if (dst_offset >= 0 && mf_seek_set(dst, dst_offset) != EXIF_OK) return EXIF_ERR_SEEK;
    return mf_copy(src, dst, n);
}

int close_file_checked(MFILE *f) {
    if (f == nullptr) return 0;
    int r = mfclose(f);
    if (r != 0) exif_error("Error closing file: %s\n", sys_text());
    return r;
}

// The numbered form of name with n: "(n)" before the '.' of the last path
// component (a '.' leading the component does not count), or appended.
// False when it does not fit in size bytes.
static bool numbered_name(const char *name, int n, char *out, size_t size) {
    const char *base = strrchr(name, '/');
    base = base ? base + 1 : name;
    const char *dot = strrchr(base, '.');
    if (dot == base) dot = nullptr;
    size_t head = dot ? (size_t)(dot - name) : strlen(name);
    int w = snprintf(out, size, "%.*s(%d)%s", (int)head, name, n, dot ? dot : "");
    return w >= 0 && (size_t)w < size;
}

EXIF_ERROR create_output_file(char *name, size_t name_size, uint16_t file_type, MFILE **file) {
    *file = nullptr;
    // "x" adds O_EXCL to O_CREAT: an existing name, a link included (dangling
    // or not), fails with EEXIST, so nothing is ever truncated or followed.
    MFILE *f = mfopen(name, "wb+x");
    int err = f ? 0 : errno;
    if (f == nullptr && err == EEXIST && name_size > 0) {
        std::string original(name);
        std::vector<char> candidate(name_size);
        for (int n = 1; n <= OUTPUT_NUMBER_MAX && f == nullptr && err == EEXIST; n++) {
            if (!numbered_name(original.c_str(), n, candidate.data(), name_size)) break;
            f = mfopen(candidate.data(), "wb+x");
            err = f ? 0 : errno;
            if (f) memcpy(name, candidate.data(), strlen(candidate.data()) + 1);
        }
    }
    if (f == nullptr) {
        exif_error("Error: Can't open file %s: %s\n", name, strerror(err));
        return EXIF_ERR_OPEN_FILE;
    }
    if (file_type == FT_JPEG) {
        EXIF_ERROR r = mf_write_u16(f, 0xFFD8, 1);
        if (r != EXIF_OK) {
            mfclose(f);
            unlink(name);  // created here a moment ago, and empty
            return r;
        }
    }
    *file = f;
    return EXIF_OK;
}

EXIF_ERROR write_mark_and_copy(MFILE *src, MFILE *dst, uint16_t marker, int64_t src_offset,
                               int64_t count) {
    EXIF_ERROR r = mf_write_u16(dst, marker, 1);
    if (r != EXIF_OK) return r;
    return mf_copy_range(src, src_offset, dst, -1, count);
}

EXIF_ERROR seek_to_first_mark(MFILE *f, uint16_t file_type) {
    if (file_type != FT_JPEG)
        exif_fatal(EXIF_EXIT_FATAL, "Internal Error: Unexpected file type %d in seek_to_first_mark\n",
                   (int)file_type);
    return mf_seek_set(f, 2);
}

int is_xmp_segment(MFILE *f, int64_t marker_offset, uint32_t segment_length,
                   uint32_t *header_length) {
    *header_length = XMP_HEADER_LENGTH;
    // The length counts its own two bytes; a shorter segment cannot hold the
    // signature, and a packet length of n - 29 - 2 would go negative.
    if (segment_length < XMP_MIN_SEGMENT) return 0;
    if (mf_seek_set(f, marker_offset + 4) != EXIF_OK) {
        exif_error("Error: Can't seek to XMP block file offset: %s\n", exif_strerror(EXIF_ERR_SEEK));
        return 0;
    }
    uint8_t b[XMP_HEADER_LENGTH];
    if (mfread(b, 1, sizeof b, f) < sizeof b) return 0;
    return memcmp(b, XMP_SIGNATURE, XMP_HEADER_LENGTH) == 0 ? 1 : 0;
}

int32_t fpxr_segment_info(MFILE *f, uint32_t segment_length, int64_t *data_offset,
                          uint32_t *stream_offset, uint32_t *data_length) {
    *data_offset = 0;
    *stream_offset = 0;
    *data_length = 0;
    // Below 15 the data length (length - 15) would be negative.
    if (segment_length < FPXR_MIN_SEGMENT) return -1;
    uint8_t h[FPXR_HEADER_LENGTH];
    if (mfread(h, 1, sizeof h, f) < sizeof h) return -1;
    if (memcmp(h, "FPXR\0", 5) != 0 || h[5] != 0) return -1;
    if (h[6] != 2) return -2;
    int32_t index = (int32_t)load(h + 7, 2, 1);
    uint32_t offset = load(h + 9, 4, 1);
    int64_t start = mftell(f);
    uint32_t length = segment_length - FPXR_MIN_SEGMENT;
    if (offset > 0) {
        *data_offset = start;
        *stream_offset = offset;
        *data_length = length;
        return index;
    }
    // The first segment of a stream starts with its property-set header.
    if (segment_length < FPXR_MIN_FIRST) return index;
    uint8_t p[FPXR_PROPSET_LENGTH];
    if (mfread(p, 1, sizeof p, f) < sizeof p) return index;
    if (load(p, 2, 0) != 0xFFFE || load(p + 2, 2, 0) != 0 || load(p + 24, 4, 0) < 1) return index;
    *data_offset = start + FPXR_PROPSET_LENGTH;
    *data_length = length - FPXR_PROPSET_LENGTH;
    return index;
}

int is_wave_segment(MFILE *f, int64_t offset, uint32_t length) {
    if (length <= 11) return 0;
    if (mf_seek_set(f, offset) != EXIF_OK) {
        exif_error("Error: Can't seek to audio file offset: %s\n", exif_strerror(EXIF_ERR_SEEK));
        return 0;
    }
    uint8_t b[12];
    if (mfread(b, 1, sizeof b, f) < sizeof b) return 0;
    return memcmp(b, "RIFF", 4) == 0 && memcmp(b + 8, "WAVE", 4) == 0 ? 1 : 0;
}

EXIF_ERROR mrw_find_block(BUF_CURSOR *c, int64_t *offset, uint32_t *length) {
    static const uint8_t TTW[4] = {0x00, 0x54, 0x54, 0x57};
    const uint8_t order = c->big_endian;
    c->big_endian = 1;
    buf_set_pos(c, 4);
    if (buf_peek(c, 4) == nullptr) {
        c->big_endian = order;
        return EXIF_ERR_NO_EXIF;
    }
    const int64_t end = (int64_t)buf_get4(c) + 4;  // end of the walk, as a file position
    bool found = false;
    int64_t last = 0;  // length of the block last read; unsigned, so every step moves forward
    while (!found && buf_file_offset(c) + last < end) {
        // The next block header must lie whole in the window.
        if (last > c->length || c->pos > c->length - last - 8) break;
        buf_skip(c, last);
        found = buf_peek_equals(c, TTW, 4) != 0;
        buf_skip(c, 4);
        last = buf_get4(c);
    }
    c->big_endian = order;
    if (!found) return EXIF_ERR_NO_EXIF;
    *offset = buf_file_offset(c);
    *length = (uint32_t)last;
    return EXIF_OK;
}

uint64_t get_file_size(const char *path) {
    struct stat st;
    if (stat(path, &st) != 0) return 0;
    return (uint64_t)st.st_size;
}

int file_exists(const char *path) {
    struct stat st;
    if (lstat(path, &st) == 0) return 1;
    return (errno == ENOENT || errno == ENOTDIR) ? 0 : 1;
}

int get_path_type(const char *path) {
    if (strcmp(path, ".") == 0) return PATH_DOT;
    if (strcmp(path, "..") == 0) return PATH_DOTDOT;
    struct stat st;
    if (stat(path, &st) != 0) {
        exif_error("Error: file %s: can't determine file type: %s\n", path, sys_text());
        return PATH_ERROR;
    }
    if (S_ISDIR(st.st_mode)) return PATH_DIRECTORY;
    if (S_ISREG(st.st_mode)) return PATH_FILE;
    // Opening a FIFO would block and a device is no image: neither is walked.
    exif_warning("Warning: %s is not a regular file or directory; skipped.\n", path);
    return PATH_OTHER;
}

int stdout_is_console() {
    struct stat st;
    if (fstat(STDOUT_FILENO, &st) != 0) return 0;
    return S_ISCHR(st.st_mode) && isatty(STDOUT_FILENO) ? 1 : 0;
}

char *get_current_dir(char *buf, size_t size) {
    if (getcwd(buf, size) != nullptr) return buf;
    if (errno == ERANGE)
        exif_error("Error: Current directory name does not fit in %zu bytes\n", size);
    else
        exif_error("Error: Can't determine current directory: %s\n", sys_text());
    return nullptr;
}

int mf_get_status(MFILE *f, FILE_STATUS *st) {
    const int fd = mf_descriptor(f);
    if (fd < 0) {
        errno = EBADF;
        return -1;
    }
    struct statx sx;
    if (statx(fd, "", AT_EMPTY_PATH, STATX_BASIC_STATS | STATX_BTIME, &sx) == 0) {
        st->size = sx.stx_size;
        st->mod_time = sx.stx_mtime.tv_sec;
        st->create_time = (sx.stx_mask & STATX_BTIME) ? sx.stx_btime.tv_sec : sx.stx_mtime.tv_sec;
        return 0;
    }
    struct stat s;
    if (fstat(fd, &s) != 0) return -1;
    st->size = (uint64_t)s.st_size;
    st->mod_time = s.st_mtime;
    st->create_time = s.st_mtime;
    return 0;
}

// ---------------------------------------------------------------------------
// The file being edited

namespace {

struct HELD_FILE {
    int fd;                  // -1 when nothing is held
    std::string name;        // the name it was opened by
    struct stat status;      // identity and state when it was held
};

HELD_FILE held = {-1, std::string(), {}};

int64_t now_ms() {
    struct timespec t;
    clock_gettime(CLOCK_MONOTONIC, &t);
    return (int64_t)t.tv_sec * 1000 + t.tv_nsec / 1000000;
}

bool same_file(const struct stat &a, const struct stat &b) { return a.st_dev == b.st_dev && a.st_ino == b.st_ino; }

bool same_state(const struct stat &a, const struct stat &b) {
    return same_file(a, b) && a.st_size == b.st_size && a.st_mtim.tv_sec == b.st_mtim.tv_sec &&
           a.st_mtim.tv_nsec == b.st_mtim.tv_nsec;
}

// Takes the lock on fd: 0 locked (or the file system has no locks: then
// nothing can be queued on, and the identity checks alone guard the file),
// 1 when another holder kept it until the deadline.
int lock_until(int fd, int64_t deadline) {
    long pause_ms = 1;
    for (;;) {
        if (flock(fd, LOCK_EX | LOCK_NB) == 0) return 0;
        if (errno == EINTR) continue;
        if (errno != EWOULDBLOCK) return 0;
        if (now_ms() >= deadline) return 1;
        struct timespec pause = {0, pause_ms * 1000000};
        nanosleep(&pause, nullptr);
        if (pause_ms < 16) pause_ms *= 2;
    }
}

}  // namespace

int exif_hold_file(const char *name, int wait_ms) {
    exif_release_held_file();
    const int64_t deadline = now_ms() + (wait_ms > 0 ? wait_ms : 0);
    for (;;) {
        // Not blocking: a FIFO put in the file's place must not stop the run.
        int fd = open(name, O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
        if (fd < 0) return HOLD_NOT_OPENED;
        if (lock_until(fd, deadline) != 0) {
            close(fd);
            exif_error("Error: File %s is locked by another program. File not changed.\n", name);
            return HOLD_BUSY;
        }
        struct stat st, now;
        if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
            close(fd);
            return HOLD_NOT_OPENED;
        }
        // The holder before us may have replaced the name: then the file to
        // edit is the one the name holds now.
        if (stat(name, &now) == 0 && same_file(st, now)) {
            held.fd = fd;
            held.name = name;
            held.status = st;
            mf_share_descriptor(name, fd, (int64_t)st.st_size);
            return HOLD_TAKEN;
        }
        close(fd);
        if (now_ms() >= deadline) {
            exif_error("Error: File %s is locked by another program. File not changed.\n", name);
            return HOLD_BUSY;
        }
    }
}

bool exif_holds_file(const char *name) { return held.fd >= 0 && name != nullptr && held.name == name; }

int exif_held_fd() { return held.fd; }

uint64_t exif_held_size() { return held.fd >= 0 ? (uint64_t)held.status.st_size : 0; }

bool exif_held_file_at(const char *name) {
    struct stat file, named;
    return held.fd >= 0 && fstat(held.fd, &file) == 0 && same_state(file, held.status) && stat(name, &named) == 0 &&
           same_file(named, held.status);
}

EXIF_ERROR exif_check_held_file(const char *name) {
    if (!exif_holds_file(name)) return EXIF_OK;
    if (exif_held_file_at(name)) return EXIF_OK;
    return exif_changed_while_edited(name);
}

EXIF_ERROR exif_changed_while_edited(const char *name) {
    exif_error("Error: File %s changed while it was being edited. File not changed.\n", name);
    return EXIF_ERR_RENAME;
}

void exif_release_held_file() {
    if (held.fd < 0) return;
    mf_share_descriptor(nullptr, -1);
    close(held.fd);
    held.fd = -1;
    held.name.clear();
}

// ---------------------------------------------------------------------------
// Carrying a file's owner, permissions and attributes to its replacement

namespace {

const char ACL_ACCESS[] = "system.posix_acl_access";
const char FILE_CAPABILITIES[] = "security.capability";

// The permissions of the owning group's own entry of a POSIX ACL in its
// extended-attribute form (a version word, then entries of tag, permissions
// and id, little-endian); -1 when it has none.
int acl_group_entry(const std::vector<char> &acl) {
    const uint16_t GROUP_OBJ = 0x04;
    const size_t HEADER = 4, ENTRY = 8;
    for (size_t at = HEADER; acl.size() >= ENTRY && at <= acl.size() - ENTRY; at += ENTRY) {
        const uint8_t *e = (const uint8_t *)acl.data() + at;
        if ((uint16_t)(e[0] | e[1] << 8) == GROUP_OBJ) return (e[2] | e[3] << 8) & 07;
    }
    return -1;
}

// Reads one attribute of fd into value: false when it is gone or unreadable.
bool get_attribute(int fd, const char *name, std::vector<char> *value) {
    for (int tries = 0; tries < 4; tries++) {
        ssize_t n = fgetxattr(fd, name, nullptr, 0);
        if (n < 0) return false;
        value->resize((size_t)n);
        n = fgetxattr(fd, name, value->data(), value->size());
        if (n >= 0) {
            value->resize((size_t)n);
            return true;
        }
        if (errno != ERANGE) return false;  // grown meanwhile: asked again
    }
    return false;
}

// The names of fd's extended attributes, NUL-separated; empty when it has
// none or the file system has none.
std::vector<char> attribute_names(int fd) {
    std::vector<char> names;
    for (int tries = 0; tries < 4; tries++) {
        ssize_t n = flistxattr(fd, nullptr, 0);
        if (n <= 0) break;
        names.resize((size_t)n);
        n = flistxattr(fd, names.data(), names.size());
        if (n >= 0) {
            names.resize((size_t)n);
            return names;
        }
        if (errno != ERANGE) break;
    }
    names.clear();
    return names;
}

}  // namespace

int mf_copy_file_attributes(int from, int to, const char *name) {
    struct stat st, made;
    if (fstat(from, &st) != 0 || fstat(to, &made) != 0) return -1;
    mode_t mode = st.st_mode & 0777;
    // The owner first: a change of owner clears what the later steps set.
    if ((made.st_uid != st.st_uid || made.st_gid != st.st_gid) && fchown(to, st.st_uid, st.st_gid) != 0 &&
        fchown(to, (uid_t)-1, st.st_gid) != 0) {
        // Neither the owner nor the group could be kept: the editor's group
        // gets no more than everybody had.
        mode = (mode & ~(mode_t)070) | (mode & ((mode & 07) << 3));
    }
    bool warned = false, had_acl = false, acl_kept = true;
    std::vector<char> names = attribute_names(from), value;
    for (size_t at = 0; at < names.size(); at += strlen(&names[at]) + 1) {
        const char *attr = &names[at];
        if (strcmp(attr, FILE_CAPABILITIES) == 0) continue;  // like setuid: not carried
        bool acl = strcmp(attr, ACL_ACCESS) == 0;
        if (!get_attribute(from, attr, &value)) continue;
        if (acl) had_acl = true;
        if (fsetxattr(to, attr, value.data(), value.size(), 0) == 0) continue;
        if (acl) {
            acl_kept = false;
            // The bits of the group class are the ACL's mask; the group's own
            // entry may grant less, and only that is left.
            int group = acl_group_entry(value);
            mode &= ~(mode_t)070 | (mode_t)((group < 0 ? 0 : group) << 3);
        }
        if (!warned) exif_warning("Warning: File %s: extended attribute %s not kept: %s\n", name, attr, strerror(errno));
        warned = true;
    }
    // An ACL the new file took from its directory's default ACL widens what
    // the original granted (where it has none, the removal fails harmlessly).
    if (!had_acl || !acl_kept) fremovexattr(to, ACL_ACCESS);
    return fchmod(to, mode);
}

int mf_jpeg_image_data_ends(MFILE *f, uint64_t size) {
    uint8_t b[4];
    size_t got = 0;
    if (size < 4 || size > (uint64_t)INT64_MAX) return -1;
    if (mf_read_at(f, 2, (int64_t)size - 2, b, &got) == EXIF_OK && b[0] == 0xFF && b[1] == 0xD9) return 1;
    // Data follow the image (a trailer) or the file was cut: the scan data
    // after the first start-of-scan hold an end-of-image marker or not.
    int64_t at = 2;
    for (;;) {
        if (mf_read_at(f, 4, at, b, &got) != EXIF_OK || b[0] != 0xFF) return -1;
        if (b[1] == 0xFF) {  // a fill byte before the marker
            at++;
            continue;
        }
        if (b[1] == 0xDA) break;
        if (b[1] == 0xD9) return -1;
        uint16_t length = (uint16_t)(b[2] << 8 | b[3]);
        if (length < 2) return -1;
        at += 2 + (int64_t)length;
    }
    static uint8_t chunk[65536];
    uint8_t last = 0;
    for (at += 2;;) {
        EXIF_ERROR r = mf_read_at(f, sizeof chunk, at, chunk, &got);
        if (r != EXIF_OK && r != EXIF_ERR_END_OF_BUFFER) return -1;
        if (got == 0) return 0;
        for (size_t i = 0; i < got; i++) {
            if (last == 0xFF && chunk[i] == 0xD9) return 1;
            last = chunk[i];
        }
        at += (int64_t)got;
    }
}

int jpeg_image_data_ends(int fd, uint64_t size) {
    MFILE *f = mfopen_descriptor(fd, (int64_t)size);
    if (f == nullptr) return -1;
    int r = mf_jpeg_image_data_ends(f, size);
    mfclose(f);
    return r;
}

}  // namespace pixlore
