// Read driver: one file from its first window to the field records, the
// IPTC list and the XMP record.
#include "core/exif_read.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "blocks/exif_eps.h"
#include "blocks/iptc.h"
#include "blocks/xmp.h"
#include "core/exif_buf.h"
#include "core/exif_container.h"
#include "core/exif_crw.h"
#include "core/exif_date.h"
#include "core/exif_fileio.h"
#include "core/exif_filetype.h"
#include "core/exif_format.h"
#include "core/exif_ifd.h"
#include "core/exif_makernote.h"
#include "core/exif_record.h"

namespace pixlore {


namespace {

// Readers of the metadata blocks that TIFF fields hold.
int read_xmp_field(MFILE *file, uint32_t offset, uint32_t size) {
    // One packet per file, as in the JPEG scan: a later one is not read over
    // the first (whose context and block would be lost). A first packet
    // that was refused leaves room for a later one, so a deferred first one
    // must be parsed to tell (a file with two packets is rare).
    xmp_parse_deferred(&xmp_record);
    if (xmp_record.context != nullptr || xmp_record.packet != nullptr) return EXIF_OK;
    return xmp_read_block(file, offset, size, &xmp_record);
}

// The TIFF structure of an embedded-EXIF Photoshop resource.
int walk_embedded_tiff(BUF_CURSOR *c, uint32_t tiff_offset, uint32_t parent) {
    return ifd_walk(c, tiff_offset, parent, 0, 0, &exif_file_record);
}

// Set again for every file (two pointers): whatever readers were set
// meanwhile, every read has its own.
void install_block_readers() {
    static const FORMAT_BLOCK_READERS readers = {read_xmp_field, iptc_read_tiff_iim,
                                                 iptc_read_tiff_photoshop};
    format_set_block_readers(&readers);
    iptc_set_tiff_walk(walk_embedded_tiff);
}

void reset_record(FILE_RECORD *rec) {
    exif_record_reset(rec);
    rec->file_type = FT_UNKNOWN;
    // Positions of an earlier file's segments must not reach this one, whatever its type.
    memset(&rec->exif_seg, 0, sizeof rec->exif_seg);
    memset(&rec->fpxr_run, 0, sizeof rec->fpxr_run);
    memset(&rec->app13_seg, 0, sizeof rec->app13_seg);
    memset(&rec->xmp_seg, 0, sizeof rec->xmp_seg);
    memset(&rec->app5_seg, 0, sizeof rec->app5_seg);
    rec->audio_offset = rec->audio_length = rec->audio_stream = rec->audio_next = 0;
}

}  // namespace

MFILE *open_exif_file(const char *directory, const char *file_name) {
    FILE_RECORD *rec = &exif_file_record;
    if (file_name == nullptr) file_name = "";
    exif_trace("Opening file %s\n\n", file_name);
    // A name too long for the record is refused (with the open error), never cut.
    if (exif_record_set_names(rec, directory, file_name) != EXIF_OK) return nullptr;
    errno = 0;
    MFILE *f = mfopen(file_name, "rb");
    if (f == nullptr) {
        exif_error("Error: Can't open file %s: %s\n", file_name, strerror(errno ? errno : ENOENT));
        rec->file_name[0] = '\0';
        return nullptr;
    }
    if (exif_record_set_status(rec, f) != 0) {
        exif_warning("Warning: Can't determine size of file %s: %s\n", file_name, strerror(errno));
        rec->file_size = 0;
    }
    return f;
}

void close_exif_file(MFILE *file) {
    if (file == nullptr) return;
    if (mfclose(file) != 0)
        exif_error("Error: Can't close file %s: %s\n", exif_file_record.file_name, strerror(errno));
}

// A second process-lifetime buffer of the window's size for the whole-file
// copy (the window itself is refilled while the file is read).
static uint8_t *whole_file_copy() {
    static uint8_t *copy = nullptr;
    if (copy == nullptr) copy = (uint8_t *)EXIF_MALLOC(EXIF_READ_WINDOW, EXIF_OWNER_CB);
    return copy;
}

EXIF_ERROR exif_read_file(const char *directory, const char *file_name, const uint8_t *buffer,
                          int64_t buffer_length, FILE_RECORD **record, IPTC_LIST **iptc,
                          XMP_RECORD **xmp, uint8_t sort) {
    if (file_name == nullptr) file_name = "";
    exif_messages_new_file(directory, file_name);
    install_block_readers();
    iptc_new_file(directory, file_name);
    xmp_reset_record(directory, file_name);
    *iptc = &iptc_list;
    *xmp = &xmp_record;
    FILE_RECORD *rec = &exif_file_record;
    reset_record(rec);
    *record = rec;

    MFILE *file = nullptr;
    if (buffer == nullptr) {
        file = open_exif_file(directory, file_name);
    } else if (buffer_length > 0 && buffer_length <= 0x7FFFFFFF) {
        // The names still serve the messages of this file, not of the last one.
        if (exif_record_set_names(rec, directory, file_name) != EXIF_OK) return EXIF_ERR_OPEN_FILE;
        rec->file_size = (uint64_t)buffer_length;
        file = mfopen_memfile((void *)buffer, (int)buffer_length, (int)buffer_length);
    } else if (buffer_length == 0) {
        // An empty buffer is an empty file.
        if (exif_record_set_names(rec, directory, file_name) != EXIF_OK) return EXIF_ERR_OPEN_FILE;
        return EXIF_ERR_NOT_IMAGE_FILE;
    }
    if (file == nullptr) return EXIF_ERR_OPEN_FILE;

    EXIF_ERROR rc = EXIF_OK;
    BUF_CURSOR c;
    memset(&c, 0, sizeof c);
    uint8_t *window = buf_read_window();
    if (window == nullptr) {
        rc = EXIF_ERR_NO_MEMORY;
    } else {
        // A file shorter than the window is read whole with one system call
        // into a copy that serves every seek and read of this file (the
        // marker scan and the block readers seek many times), the first
        // window included.
        bool cached = false;
        if (file->stream != nullptr && rec->file_size < (uint64_t)EXIF_READ_WINDOW) {
            uint8_t *copy = whole_file_copy();
            cached = copy != nullptr &&
                     mf_cache_whole_stream(file, copy, EXIF_READ_WINDOW, (int64_t)rec->file_size) >= 0;
        }
        // The window stands for 256 KB whatever the file holds; what lies past
        // its end reads as zeros.
        int64_t got = buf_fill_window(file, 0, window, EXIF_READ_WINDOW);
        // A file that turned out shorter than the window is now wholly in
        // memory: a copy of it serves the rest of the reading likewise.
        if (!cached && got >= 0 && got < EXIF_READ_WINDOW && file->stream != nullptr && !mferror(file)) {
            uint8_t *copy = whole_file_copy();
            if (copy != nullptr) {
                memcpy(copy, window, (size_t)got);
                mf_cache_stream(file, copy, got);
            }
        }
        c.big_endian = 1;
        buf_init(&c, file, window, EXIF_READ_WINDOW, 0);
        if (got < EXIF_MIN_FILE) {
            rc = EXIF_ERR_NOT_IMAGE_FILE;
        } else {
            FILE_TYPE type = exif_file_type(file_name, &c);
            if (type == FT_UNKNOWN) {
                rc = EXIF_ERR_NOT_IMAGE_FILE;
            } else {
                c.file_type = type;
                rec->file_type = type;
                rec->big_endian = c.big_endian;
                uint32_t ifd0 = 0;
                rc = find_tiff_header(&c, &ifd0);
                // Without a container around it, the TIFF data end with the file.
                if (c.block_end == 0 && rec->file_size > 0) {
                    c.block_start = 0;
                    c.block_end = (int64_t)rec->file_size;
                }
                if (rc == EXIF_OK) {
                    uint32_t parent = file_type_attrs(type)->eps ? PARENT_IMAGES : PARENT_TIFF;
                    rc = ifd_walk(&c, ifd0, parent, 0, 0, rec);
                }
            }
        }
    }
    switch (rec->file_type) {
    case FT_JPEG:
        scan_jpeg_markers(directory, file_name, file, &rec->image_width, &rec->image_height);
        break;
    case FT_CRW:
        rc = crw_read_fields(directory, file_name, file, c.big_endian, rec);
        break;
    case FT_EPSF:
        // The IFD walk has not moved the cursor: EPSF-3.0 has no TIFF header.
        rc = eps_read_photoshop_block(directory, file_name, &c, rec);
        eps_read_xmp_packet(&c);  // as in a JPEG, its outcome is the XMP record's
        break;
    default:
        break;
    }
    close_exif_file(file);
    if (rc == EXIF_OK && sort) exif_sort_fields(rec);
    return rc;
}

}  // namespace pixlore
