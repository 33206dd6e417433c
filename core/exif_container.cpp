// Containers: the TIFF header of every supported file type, the scan of a
// JPEG file's segments for its other metadata blocks, and the frame size.
#include "core/exif_container.h"

#include <cstring>

#include "blocks/iptc.h"
#include "blocks/rmeta.h"
#include "blocks/xmp.h"
#include "core/exif_buf.h"
#include "core/exif_fileio.h"
#include "core/exif_filetype.h"
#include "core/exif_record.h"

namespace pixlore {


namespace {

const uint32_t MAX_FILE_POS = 0xFFFFFFFFu;  // segment positions are recorded in 32 bits

// Reads up to n bytes at offset, zero-filling what the file does not hold.
// Returns the number of bytes read, -1 when the seek fails.
int64_t read_zero_filled(MFILE *f, int64_t offset, uint8_t *buffer, int64_t n) {
    memset(buffer, 0, (size_t)n);
    // Past the end of a memory file there is nothing to read, as past the end
    // of a stream (where the seek itself succeeds).
    if (mf_is_memory(f) && offset >= f->end - f->base) return offset < 0 ? -1 : 0;
    if (offset < 0 || mf_seek_set(f, offset) != EXIF_OK) return -1;
    return (int64_t)mfread(buffer, 1, (size_t)n, f);
}

uint16_t be16_at(const uint8_t *b) { return (uint16_t)(b[0] << 8 | b[1]); }

// Reads n bytes of the segment whose marker stands at p, or behind the 0xFF
// fill bytes that start there: *at becomes the offset of the marker itself.
// Returns the number of bytes read, -1 when the seek fails (as
// read_zero_filled).
int64_t read_segment_head(MFILE *f, int64_t p, uint8_t *head, int64_t n, int64_t *at) {
    *at = p;
    uint16_t marker = 0;
    int64_t marker_at = p;
    // Past the end of a memory file there is nothing to seek to (see read_zero_filled).
    const bool inside = p >= 0 && (!mf_is_memory(f) || p < f->end - f->base);
    if (inside && mf_seek_set(f, p) == EXIF_OK && mf_read_marker(f, &marker, &marker_at) == EXIF_OK)
        *at = marker_at;
    return read_zero_filled(f, *at, head, n);
}

// Refills the cursor's window from file_offset: the window starts there, the
// position and TIFF base at its start; the file type and byte order stay.
// Returns 0, 10 when the seek fails (the window is then all zeros), 11 when
// fewer than min_bytes could be read.
EXIF_ERROR refill_window(BUF_CURSOR *c, int64_t file_offset, int64_t min_bytes) {
    const uint16_t type = c->file_type;
    const uint8_t order = c->big_endian;
    MFILE *f = c->file;
    uint8_t *buffer = c->start;
    int64_t length = c->length;
    int64_t got = buf_fill_window(f, file_offset, buffer, length);
    buf_init(c, f, buffer, length, file_offset < 0 ? 0 : file_offset);
    c->file_type = type;  // buf_init forgets the type; a JPEG cursor must keep its offset limit
    c->big_endian = order;
    if (got < 0) return EXIF_ERR_SEEK;
    if (got < min_bytes) return EXIF_ERR_READ;
    return EXIF_OK;
}

// The "Exif" test and the TIFF header behind it, for JPEG and RAF.
EXIF_ERROR exif_app1_tiff_header(BUF_CURSOR *c, uint32_t *ifd0_offset) {
    if (!buf_peek_equals(c, "Exif\0", 5)) return EXIF_ERR_NO_EXIF;
    buf_skip(c, EXIF_HEADER_LENGTH);
    if (check_tiff_header(c, ifd0_offset) != EXIF_OK) return EXIF_ERR_NO_EXIF;
    return EXIF_OK;
}

void set_segment(SEGMENT_POS *seg, int64_t offset, uint32_t length) {
    seg->offset = (uint32_t)offset;
    seg->length = length;
}

}  // namespace

int jpeg_is_sof(uint16_t marker) {
    if (marker < 0xFFC0 || marker > 0xFFCF) return 0;
    // 0xFFC4 (Huffman tables), 0xFFC8 (reserved) and 0xFFCC (arithmetic
    // coding) are not frame headers.
    return marker != 0xFFC4 && marker != 0xFFC8 && marker != 0xFFCC;
}

EXIF_ERROR find_tiff_header(BUF_CURSOR *c, uint32_t *ifd0_offset) {
    *ifd0_offset = 0;
    switch (c->file_type) {
    case FT_JPEG:
        if (find_jpeg_exif(c) != EXIF_OK) return EXIF_ERR_NO_EXIF;
        return exif_app1_tiff_header(c, ifd0_offset);
    case FT_RAF: {
        uint16_t jpeg_offset = 0;
        int64_t at = file_type_attrs(FT_RAF)->jpeg_offset_pos;
        if (mf_read_u16_at(c->file, at, 1, &jpeg_offset) != EXIF_OK) return EXIF_ERR_NO_EXIF;
        exif_trace("Fujifilm .RAF meta block is at offset %d (0%o 0x%x)\n", jpeg_offset,
                   jpeg_offset, jpeg_offset);
        // Behind the embedded JPEG's start-of-image marker, APP1 marker and
        // length; the "Exif" header and the TIFF header must lie in the window.
        int64_t pos = (int64_t)jpeg_offset + 6;
        if (pos + EXIF_HEADER_LENGTH + 8 > c->length) return EXIF_ERR_NO_EXIF;
        // The TIFF data end with the APP1 segment.
        uint16_t app1_length = 0;
        if (mf_read_u16_at(c->file, (int64_t)jpeg_offset + 4, 1, &app1_length) != EXIF_OK) return EXIF_ERR_NO_EXIF;
        buf_set_pos(c, pos);
        c->block_start = c->file_offset + pos;
        c->block_end = (int64_t)jpeg_offset + 4 + app1_length;
        return exif_app1_tiff_header(c, ifd0_offset);
    }
    case FT_MRW: {
        int64_t offset = 0;
        uint32_t length = 0;
        if (mrw_find_block(c, &offset, &length) != EXIF_OK) return EXIF_ERR_NO_EXIF;
        if (check_tiff_header(c, ifd0_offset) != EXIF_OK) return EXIF_ERR_NO_EXIF;
        c->block_start = offset;
        c->block_end = offset + length;
        return EXIF_OK;
    }
    case FT_TIFF:
    case FT_ORF:
    case FT_ARW:
        return tiff_ifd0_offset(c, ifd0_offset);
    case FT_EPS_DOS:
        return eps_dos_tiff_offset(c, ifd0_offset);
    case FT_CRW:
    case FT_EPSF:
        return EXIF_ERR_NO_EXIF;
    default:
        return EXIF_ERR_NOT_IMAGE_FILE;
    }
}

EXIF_ERROR find_jpeg_exif(BUF_CURSOR *c) {
    MFILE *f = c->file;
    int64_t p = 2;  // file offset of the current marker (or of the fill bytes before it)
    for (;;) {
        uint8_t head[10];
        int64_t got = read_segment_head(f, p, head, sizeof head, &p);
        if (got < 0) return EXIF_ERR_SEEK;
        if (got < 4) return EXIF_ERR_NO_EXIF;  // the markers end before an EXIF segment
        uint16_t marker = be16_at(head);
        uint16_t length = be16_at(head + 2);
        if (marker == JPEG_SOS) return EXIF_ERR_NO_EXIF;
        // Only an APP1 segment whose data begin with "Exif" is the EXIF
        // segment; an XMP packet or other APP1 data before it is passed over.
        if (marker == JPEG_APP1 && length >= 2 + 5 && memcmp(head + 4, "Exif\0", 5) == 0) {
            EXIF_ERROR rc = refill_window(c, p + 2, 4);
            if (rc != EXIF_OK) return rc;
            buf_get2_be(c);  // the length; the cursor now stands at the segment data
            // The TIFF data end with the segment: what follows is another's.
            c->block_start = p + 4;
            c->block_end = p + 2 + (int64_t)length;
            return EXIF_OK;
        }
        p += (int64_t)length + 2;
    }
}

EXIF_ERROR check_tiff_header(BUF_CURSOR *c, uint32_t *ifd0_offset) {
    buf_set_tiff_base_here(c);
    EXIF_ERROR rc = EXIF_OK;
    if (buf_peek_equals(c, "II", 2)) {
        c->big_endian = 0;
    } else if (buf_peek_equals(c, "MM", 2)) {
        c->big_endian = 1;
    } else {
        c->big_endian = 0;
        rc = EXIF_ERR_UNKNOWN_BYTE_ORDER;
    }
    exif_file_record.big_endian = c->big_endian;
    if (rc != EXIF_OK) return rc;
    buf_skip(c, 2);
    uint16_t magic = buf_get2(c);
    if (magic != TIFF_MAGIC) {
        exif_error("Error: file %s -TIFF tag value %x incorrect (expected %x)\n",
                   exif_file_record.file_name, magic, TIFF_MAGIC);
        return EXIF_ERR_NO_TIFF_TAG;
    }
    *ifd0_offset = buf_get4(c);
    return EXIF_OK;
}

EXIF_ERROR tiff_ifd0_offset(BUF_CURSOR *c, uint32_t *ifd0_offset) {
    uint32_t offset = buf_get4(c);
    *ifd0_offset = offset;
    // Short reads are accepted: what lies past the end of the file reads as zeros.
    EXIF_ERROR rc = refill_window(c, offset, 0);
    if (rc != EXIF_OK) return rc;
    // TIFF offsets count from the start of the file.
    c->tiff_base = -(int64_t)offset;
    return EXIF_OK;
}

EXIF_ERROR eps_dos_tiff_offset(BUF_CURSOR *c, uint32_t *ifd0_offset) {
    buf_set_pos(c, EPS_DOS_PREVIEW_AT);
    c->big_endian = 0;
    uint32_t preview = buf_get4(c);
    uint32_t preview_length = buf_get4(c);
    // A file may come with another preview or none: 0 stands for none (the
    // header itself is no TIFF preview).
    if (preview == 0 || preview_length == 0) {
        exif_trace("EPS: File contains no TIFF preview\n");
        return EXIF_ERR_NO_EXIF;
    }
    const char *path = exif_file_record.path;
    // An unreachable preview leaves nothing to read: the header bytes behind
    // the offset are no TIFF header.
    EXIF_ERROR rc = refill_window(c, preview, 0);
    if (rc != EXIF_OK) {
        exif_error("Error: File %s: its TIFF preview at offset %u cannot be read\n", path, preview);
        return rc;
    }
    if (buf_peek_equals(c, "II", 2)) {
        c->big_endian = 0;
    } else if (buf_peek_equals(c, "MM", 2)) {
        c->big_endian = 1;
    } else {
        const uint8_t *b = buf_peek(c, 2);
        exif_trace("EPS: File contains invalid byte order %4x\n", b ? be16_at(b) : 0);
        rc = EXIF_ERR_UNKNOWN_BYTE_ORDER;
    }
    exif_file_record.big_endian = c->big_endian;
    buf_skip(c, 2);
    if (buf_get2(c) != TIFF_MAGIC) rc = EXIF_ERR_NO_TIFF_TAG;
    if (rc != EXIF_OK) {
        exif_error("Error: File %s: its TIFF preview at offset %u has no TIFF header\n", path, preview);
        return rc;
    }
    *ifd0_offset = buf_get4(c);
    return EXIF_OK;
}

void scan_jpeg_markers(const char *directory, const char *file_name, MFILE *file,
                       int32_t *image_width, int32_t *image_height) {
    FILE_RECORD *rec = &exif_file_record;
    exif_trace("\n\nAPP Marks...\n");
    memset(&rec->exif_seg, 0, sizeof rec->exif_seg);
    memset(&rec->fpxr_run, 0, sizeof rec->fpxr_run);
    memset(&rec->app13_seg, 0, sizeof rec->app13_seg);
    memset(&rec->xmp_seg, 0, sizeof rec->xmp_seg);
    memset(&rec->app5_seg, 0, sizeof rec->app5_seg);
    rec->audio_offset = rec->audio_length = rec->audio_stream = rec->audio_next = 0;

    int64_t p = 2;
    uint8_t head[4];
    if (read_segment_head(file, p, head, sizeof head, &p) < 4) return;
    uint16_t marker = be16_at(head);
    while (marker != JPEG_SOS) {
        uint16_t n = be16_at(head + 2);
        exif_trace("APP mark=%x, len=%d\n", marker, n);
        const int64_t s = p;
        p += (int64_t)n + 2;
        if (p > (int64_t)MAX_FILE_POS) return;  // positions beyond 4 GB cannot be recorded
        // The file stands behind the segment's length field here.
        if (jpeg_is_sof(marker)) {
            if (n >= 2 + 5) read_sof(file, image_width, image_height);
        } else if (marker == JPEG_APP1) {
            uint32_t h = 0;
            if (is_xmp_segment(file, s, n, &h)) {
                if (rec->xmp_seg.offset == 0) {
                    set_segment(&rec->xmp_seg, s + 2, n);
                    xmp_new_file(directory, file_name);
                    int64_t size = (int64_t)n - h - 2;
                    if (size > 0) xmp_read_block(file, s + 4 + h, size, &xmp_record);
                }
            } else if (rec->exif_seg.offset == 0 && n >= 2 + 4) {
                uint8_t sig[4];
                if (read_zero_filled(file, s + 4, sig, 4) == 4 && memcmp(sig, "Exif", 4) == 0)
                    set_segment(&rec->exif_seg, s + 2, n);
            }
        } else if (marker == JPEG_APP2) {
            int64_t data_offset = 0;
            uint32_t stream_offset = 0, data_length = 0;
            int32_t index = fpxr_segment_info(file, n, &data_offset, &stream_offset, &data_length);
            if (index >= 0 && stream_offset == 0 && data_length > 0 &&
                is_wave_segment(file, data_offset, data_length)) {
                rec->audio_offset = (uint32_t)data_offset;
                rec->audio_length = data_length;
                rec->audio_stream = (uint32_t)index;
                rec->audio_next = (uint32_t)p;
            }
            if (index != -1) {
                if (rec->fpxr_run.offset == 0)
                    set_segment(&rec->fpxr_run, s + 2, n);
                else
                    rec->fpxr_run.length += (uint32_t)n + 2;
            }
        } else if (marker == JPEG_APP5) {
            // A length below 2 does not even cover itself.
            if (rec->app5_seg.offset == 0 && n >= 2) {
                set_segment(&rec->app5_seg, s + 2, n);
                rmeta_read_app5(directory, file_name, file, (int32_t)n - 2, rec);
            }
        } else if (marker == JPEG_APP13) {
            // A length below 2 does not even cover itself.
            if (n >= 2 && rec->app13_seg.offset == 0) set_segment(&rec->app13_seg, s + 2, n);
            // Every Photoshop segment adds to the one block of resources;
            // an APP13 of another kind ("Adobe_CM") is passed over.
            if (n >= 2 && mf_seek_set(file, s + 4) == EXIF_OK)
                iptc_read_app13(directory, file_name, file, (int32_t)n - 2);
        }
        if (read_segment_head(file, p, head, sizeof head, &p) < 4) return;
        marker = be16_at(head);
    }
}

bool jpeg_trailer_holds_iptc(MFILE *file) {
    static const uint32_t SIGNATURE = 0xA1B2C3D4;
    static const uint32_t RECORD_IPTC = 1;
    static const int RECORDS_MAX = 16;  // FotoStation writes four kinds
    static const uint32_t RECORD_TAIL = 12;
    if (mfseek(file, 0, SEEK_END) != 0) return false;
    const int64_t size = mftell(file);
    if (size < 0) return false;
    uint64_t end = (uint64_t)size;
    for (int k = 0; k < RECORDS_MAX && end >= RECORD_TAIL; k++) {
        uint32_t type = 0, length = 0, signature = 0;
        const int64_t tail = (int64_t)(end - RECORD_TAIL);
        if (mf_read_u32_at(file, tail + 8, 1, &signature) != EXIF_OK || signature != SIGNATURE) return false;
        if (mf_read_u32_at(file, tail, 1, &type) != EXIF_OK || mf_read_u32_at(file, tail + 4, 1, &length) != EXIF_OK)
            return false;
        if (length < RECORD_TAIL || length > end) return false;
        if (type == RECORD_IPTC) return true;
        end -= length;
    }
    return false;
}

bool jpeg_file_trailer_holds_iptc(const char *name) {
    FILE_TYPE type = FT_UNKNOWN;
    MFILE *file = nullptr;
    if (open_image_file_held(name, &type, &file) != EXIF_OK) return false;
    const bool held = type == FT_JPEG && jpeg_trailer_holds_iptc(file);
    close_file_checked(file);
    return held;
}

void get_image_size(const char *file_name, int32_t *width, int32_t *height) {
    *width = 0;
    *height = 0;
    FILE_TYPE type = FT_UNKNOWN;
    MFILE *f = nullptr;
    if (open_image_file(file_name, "rb", &type, &f) != EXIF_OK) {
        exif_error("Error: Can't open file %s to determine image size.\n", file_name);
        return;
    }
    if (type == FT_JPEG) jpeg_sof_size(f, width, height);
    close_file_checked(f);
}

void jpeg_sof_size(MFILE *file, int32_t *width, int32_t *height) {
    int64_t p = 2;
    uint8_t w[17];
    for (;;) {
        // A failed seek or a file that ends leaves the size as it was rather
        // than reading it from the bytes of an earlier window.
        if (read_segment_head(file, p, w, sizeof w, &p) < 4) return;
        uint16_t marker = be16_at(w);
        if (marker == JPEG_SOS) return;
        uint16_t length = be16_at(w + 2);
        if (jpeg_is_sof(marker)) {
            if (length < 2 + 5) return;
            *height = be16_at(w + 5);
            *width = be16_at(w + 7);
            return;
        }
        p += (int64_t)length + 2;
    }
}

void read_sof(MFILE *file, int32_t *width, int32_t *height) {
    uint8_t b[13];
    memset(b, 0, sizeof b);
    if (mfread(b, 1, sizeof b, file) < 5) return;
    *height = be16_at(b + 1);
    *width = be16_at(b + 3);
}

}  // namespace pixlore
