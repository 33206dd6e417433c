// pixclone's segment merge: the destination JPEG copied segment by segment,
// the source's EXIF, FlashPix and APP13 segments inserted where they belong.
#include "tools/clone_merge.h"

#include "core/exif_fileio.h"

namespace pixlore {

namespace {

struct MERGE_STATE {
    MFILE *source;
    uint16_t source_type;
    const META_BLOCKS *blocks;
    MFILE *out;
    bool exif_pending;
    bool fpxr_pending;
    bool fpxr_inserted;
    bool iptc_pending;
};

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
    return write_mark_and_copy(m->source, m->out, JPEG_APP13, m->blocks->iptc_offset, m->blocks->iptc_length);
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
                     false, blocks->iptc_offset != 0};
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
            if (n >= 13 && m.iptc_pending) {
                if ((r = insert_iptc(&m)) != 0) return r;
                if (marker == JPEG_APP13) drop = true;
            }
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

}  // namespace pixlore
