// pixclone's segment merge: the destination JPEG copied segment by segment,
// the source's EXIF, FlashPix and Photoshop APP13 segments inserted where
// they belong.
#include "tools/clone_merge.h"

#include <cstring>
#include <vector>

#include "blocks/xmp.h"
#include "core/exif_fileio.h"
#include "core/exif_filetype.h"
#include "core/exif_read.h"
#include "core/exif_record.h"

namespace pixlore {

namespace {

// A segment as write_mark_and_copy takes it: its length field's offset and
// its length.
struct SEGMENT {
    int64_t offset;
    uint16_t length;
};

struct MERGE_STATE {
    MFILE *source;
    uint16_t source_type;
    const META_BLOCKS *blocks;
    MFILE *out;
    bool exif_pending;
    bool fpxr_pending;
    bool fpxr_inserted;
    bool iptc_pending;
    std::vector<SEGMENT> iptc;  // the source's Photoshop APP13 segments, in file order
};

// True for an APP13 segment holding Photoshop resources (the IPTC block).
bool is_photoshop_segment(MFILE *f, int64_t data_offset, uint16_t length) {
    static const char PHOTOSHOP[] = "Photoshop 3.0";  // compared with its NUL
    uint8_t b[sizeof PHOTOSHOP];
    size_t got = 0;
    return length >= 2 + sizeof b && mf_read_at(f, sizeof b, data_offset, b, &got) == EXIF_OK &&
           got == sizeof b && memcmp(b, PHOTOSHOP, sizeof b) == 0;
}

// The Photoshop APP13 segments of a JPEG source up to its start of scan: one
// block of resources may go on from one to the next, so all are copied.
// Segments past bytes that are no segment are not looked for.
std::vector<SEGMENT> photoshop_segments(MFILE *source, uint16_t source_type) {
    std::vector<SEGMENT> found;
    if (source_type != FT_JPEG || seek_to_first_mark(source, source_type) != EXIF_OK) return found;
    for (;;) {
        int64_t at = 0;
        uint16_t marker = 0, length = 0;
        if (mf_read_marker(source, &marker, &at) != EXIF_OK || (marker & 0xFF00) != 0xFF00 ||
            marker == JPEG_SOS || mf_read_u16(source, &length, 1) != EXIF_OK || length < 2)
            return found;
        if (marker == JPEG_APP13 && is_photoshop_segment(source, at + 4, length)) found.push_back({at + 2, length});
        if (mf_seek_set(source, at + 2 + length) != EXIF_OK) return found;
    }
}

EXIF_ERROR insert_exif(MERGE_STATE *m) {
    m->exif_pending = false;
    return exif_copy(m->source, m->source_type, m->blocks, m->out);
}

EXIF_ERROR insert_fpxr(MERGE_STATE *m) {
    m->fpxr_pending = false;
    m->fpxr_inserted = true;
    // The run's length covers every segment of it behind the first marker.
    return write_mark_and_copy(m->source, m->out, JPEG_APP2, m->blocks->fpxr_offset, m->blocks->fpxr_length);
}

EXIF_ERROR insert_iptc(MERGE_STATE *m) {
    m->iptc_pending = false;
    for (const SEGMENT &s : m->iptc) {
        EXIF_ERROR r = write_mark_and_copy(m->source, m->out, JPEG_APP13, s.offset, s.length);
        if (r) return r;
    }
    return 0;
}

// Whatever is still pending, in the order EXIF, FlashPix, APP13.
EXIF_ERROR insert_pending(MERGE_STATE *m) {
    EXIF_ERROR r = 0;
    if (m->exif_pending && (r = insert_exif(m)) != 0) return r;
    if (m->fpxr_pending && (r = insert_fpxr(m)) != 0) return r;
    if (m->iptc_pending && (r = insert_iptc(m)) != 0) return r;
    return 0;
}

bool is_app(uint16_t marker) { return marker >= 0xFFE0 && marker <= 0xFFEF; }

}  // namespace

EXIF_ERROR merge_metadata_segments(MFILE *source, uint16_t source_type, MFILE *destination,
                                   uint16_t destination_type, const META_BLOCKS *blocks, MFILE *out) {
    MERGE_STATE m = {source, source_type, blocks, out, blocks->exif_offset != 0, blocks->fpxr_offset != 0,
                     false, false, photoshop_segments(source, source_type)};
    m.iptc_pending = !m.iptc.empty();
    EXIF_ERROR r = seek_to_first_mark(destination, destination_type);
    if (r) return r;
    for (;;) {
        int64_t marker_offset = 0;
        uint16_t marker = 0;
        // The end of the file before the start of scan is a failure: the
        // merged file would have no image data. Fill bytes before a marker
        // are passed over, not copied.
        if ((r = mf_read_marker(destination, &marker, &marker_offset)) != 0) return r;
        if ((marker & 0xFF00) != 0xFF00) return EXIF_ERR_NOT_JPEG;
        if (marker == JPEG_SOS) {
            if ((r = insert_pending(&m)) != 0) return r;
            if ((r = mf_write_u16(out, marker, 1)) != 0) return r;
            return mf_copy(destination, out, 0);
        }
        uint16_t length = 0;
        if ((r = mf_read_u16(destination, &length, 1)) != 0) return r;
        if (length < 2) return EXIF_ERR_NOT_JPEG;
        int64_t data_offset = marker_offset + 4;
        bool drop = false;
        if (!is_app(marker)) {
            if ((r = insert_pending(&m)) != 0) return r;
        } else {
            int n = marker - 0xFFE0;
            if (n >= 1 && m.exif_pending) {
                if ((r = insert_exif(&m)) != 0) return r;
                if (marker == JPEG_APP1) {
                    uint32_t header_length = 0;
                    drop = !is_xmp_segment(destination, marker_offset, length, &header_length);
                }
            }
            if (n >= 2 && (m.fpxr_pending || m.fpxr_inserted)) {
                if (m.fpxr_pending && (r = insert_fpxr(&m)) != 0) return r;
                if (marker == JPEG_APP2) {
                    if ((r = mf_seek_set(destination, data_offset)) != 0) return r;
                    int64_t fpxr_data = 0;
                    uint32_t stream_offset = 0, data_length = 0;
                    if (fpxr_segment_info(destination, length, &fpxr_data, &stream_offset, &data_length) != -1)
                        drop = true;
                }
            }
            if (n >= 13 && m.iptc_pending && (r = insert_iptc(&m)) != 0) return r;
            // The source's IPTC block takes the place of every segment of the
            // destination's; an APP13 of another kind stays.
            if (marker == JPEG_APP13 && !m.iptc.empty() && is_photoshop_segment(destination, data_offset, length))
                drop = true;
        }
        if (drop) {
            if (mfseek(destination, data_offset + length - 2, SEEK_SET) != 0) return EXIF_ERR_SEEK;
            continue;
        }
        // Copied whole: marker, length and data, exactly as long as it says.
        if ((r = mf_write_u16(out, marker, 1)) != 0) return r;
        if ((r = mf_write_u16(out, length, 1)) != 0) return r;
        if (length > 2 && (r = mf_copy_range(destination, data_offset, out, -1, length - 2)) != 0) return r;
    }
}

EXIF_ERROR clone_check_source_exif(MFILE *source, uint16_t source_type, const META_BLOCKS *blocks,
                                   const char *name) {
    if (blocks->exif_offset == 0) return 0;
    // The block as the merge would write it, alone in a JPEG of its own.
    const int64_t room = (int64_t)JPEG_SEGMENT_MAX + 8;
    std::vector<uint8_t> jpeg((size_t)room);
    jpeg[0] = 0xFF;
    jpeg[1] = 0xD8;
    MFILE *mem = mfopen_memfile(jpeg.data() + 2, (int)(room - 4), 0);
    if (mem == nullptr) return EXIF_ERR_NO_MEMORY;
    SETTINGS quiet = *exif_settings;
    exif_settings->no_errors = exif_settings->no_warnings = 1;  // the reader's view only
    EXIF_ERROR r = exif_copy(source, source_type, blocks, mem);
    int64_t length = mftell(mem);
    mfclose(mem);
    if (r == 0 && length > 0 && length <= room - 4) {
        jpeg[(size_t)length + 2] = 0xFF;
        jpeg[(size_t)length + 3] = 0xD9;
        FILE_RECORD *rec = nullptr;
        IPTC_LIST *iptc = nullptr;
        XMP_RECORD *xmp = nullptr;
        xmp_set_packet_reading(false);
        r = exif_read_file(nullptr, name, jpeg.data(), length + 4, &rec, &iptc, &xmp, 0);
        xmp_set_packet_reading(true);
        if (r == 0 && rec->exif_skipped > 0) r = EXIF_ERR_END_OF_BUFFER;
    } else if (r == 0) {
        r = EXIF_ERR_END_OF_BUFFER;
    }
    *exif_settings = quiet;
    if (r != 0)
        exif_error("Error: Source file %s: EXIF data could not be read whole (%s); nothing copied\n", name,
                   exif_strerror(r));
    return r;
}

}  // namespace pixlore
