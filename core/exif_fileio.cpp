// File and segment helpers: positioned and ordered reads and writes over
// MFILE handles, copies, output files, JPEG segment probes, the MRW block
// walk and file-system queries.
#include "core/exif_fileio.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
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

EXIF_ERROR mf_copy(MFILE *src, MFILE *dst, int64_t n) {
    if (n < 0) return EXIF_ERR_END_OF_BUFFER;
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
    if (f == nullptr || f->stream == nullptr) {
        errno = EBADF;
        return -1;
    }
    int fd = fileno(f->stream);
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

}  // namespace pixlore
