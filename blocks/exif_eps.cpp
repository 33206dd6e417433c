// EPSF-3.0 containers: finds the "%BeginPhotoshop:" block, decodes its
// hexadecimal comment lines and walks the Photoshop resources they hold.
#include "blocks/exif_eps.h"

#include <cstring>

#include "blocks/iptc.h"
#include "blocks/xmp.h"
#include "core/exif_buf.h"
#include "core/exif_record.h"

namespace pixlore {


const char EPS_PHOTOSHOP_DIRECTIVE[] = "%BeginPhotoshop:";
const char EPS_XMP_DIRECTIVE[] = "%begin_xml_packet:";

namespace {

int hex_value(uint8_t ch) {
    if (ch >= '0' && ch <= '9') return ch - '0';
    if (ch >= 'a' && ch <= 'f') return ch - 'a' + 10;
    if (ch >= 'A' && ch <= 'F') return ch - 'A' + 10;
    return -1;
}

uint8_t lower(uint8_t ch) { return ch >= 'A' && ch <= 'Z' ? (uint8_t)(ch - 'A' + 'a') : ch; }

// Offset of the first case-blind match of directive in text[0..n), or -1.
int64_t find_directive(const uint8_t *text, int64_t n, const char *directive) {
    const int64_t k = (int64_t)strlen(directive);
    for (int64_t i = 0; i + k <= n; i++) {
        int64_t j = 0;
        while (j < k && lower(text[i + j]) == lower((uint8_t)directive[j])) j++;
        if (j == k) return i;
    }
    return -1;
}

// The decimal count after a directive: leading blanks, then digits up to the
// first other character; *i ends behind them. Counts past 32 bits are held
// at 0xFFFFFFFF, which no block of the window can have.
uint32_t directive_count(const uint8_t *text, int64_t n, int64_t *i) {
    while (*i < n && (text[*i] == ' ' || text[*i] == '\t')) (*i)++;
    uint64_t count = 0;
    while (*i < n && text[*i] >= '0' && text[*i] <= '9') {
        if (count <= 0xFFFFFFFFu) count = count * 10 + (uint64_t)(text[*i] - '0');
        (*i)++;
    }
    return count > 0xFFFFFFFFu ? 0xFFFFFFFFu : (uint32_t)count;
}

}  // namespace

bool eps_skip_comment_prefix(const uint8_t **pos, const uint8_t *end) {
    const uint8_t *p = *pos;
    while (p < end && *p != '%') p++;
    *pos = p;
    if (p < end && end - p >= 2 && p[1] == ' ') {
        *pos = p + 2;
        return true;
    }
    return false;
}

uint16_t eps_hex_byte(const uint8_t *pos, const uint8_t *end) {
    if (pos >= end || end - pos < 2) return EPS_BAD_HEX;
    int hi = hex_value(pos[0]);
    int lo = hex_value(pos[1]);
    if (hi < 0 || lo < 0) return EPS_BAD_HEX;
    return (uint16_t)(hi << 4 | lo);
}

int eps_hex_decode(BUF_CURSOR *c, uint32_t n, uint8_t **block) {
    *block = nullptr;
    if (n < EPS_MIN_BLOCK) {
        exif_error("EPS hex decode error: final len %d != expected len %d\n", 0, (int)n);
        return EXIF_ERR_HEX_ODD_LENGTH;
    }
    const int64_t left = buf_remaining(c);
    const uint8_t *text = buf_peek(c, left);
    // Every byte takes two digits: a count the text cannot hold is refused
    // before anything is allocated for it.
    if (text == nullptr || (int64_t)n > left / 2) {
        exif_error("EPS hex decode error: ran off end og buffer\n");
        return EXIF_ERR_END_OF_BUFFER;
    }
    uint8_t *out = (uint8_t *)EXIF_MALLOC(n, EXIF_OWNER_EP);
    if (out == nullptr) return EXIF_ERR_NO_MEMORY;
    memset(out, 0, n);  // lines that end early leave zeros behind them
    const uint8_t *end = text + left;
    const uint8_t *pos = text;
    bool inside = eps_skip_comment_prefix(&pos, end);
    int64_t decoded = 0;
    bool error = false;
    while (decoded < (int64_t)n && pos < end && inside && !error) {
        uint16_t b;
        while ((b = eps_hex_byte(pos, end)) != EPS_BAD_HEX) {
            if (decoded < (int64_t)n) out[decoded] = (uint8_t)b;
            decoded++;  // pairs beyond the count are counted, not stored
            pos += 2;
        }
        if (pos >= end) break;
        if (*pos == ' ' || *pos == '\r' || *pos == '\n') {
            inside = eps_skip_comment_prefix(&pos, end);
        } else {
            exif_error("Error: Invalid hexadecimal character found\n");
            error = true;
        }
    }
    if (!inside) {
        *block = out;
        return EXIF_OK;
    }
    exif_mfree(out, EXIF_OWNER_EP);
    if (decoded != (int64_t)n) {
        exif_error("EPS hex decode error: final len %d != expected len %d\n", (int)decoded, (int)n);
        return EXIF_ERR_HEX_ODD_LENGTH;
    }
    if (pos >= end) {
        exif_error("EPS hex decode error: ran off end og buffer\n");
        return EXIF_ERR_END_OF_BUFFER;
    }
    exif_error("EPS hex decode error: invalid hex char found\n");
    return EXIF_ERR_HEX_BAD_CHAR;
}

int eps_read_photoshop_block(const char *directory, const char *file_name, BUF_CURSOR *c,
                             FILE_RECORD *record) {
    (void)directory;
    (void)file_name;  // the record names the file; an embedded EXIF resource reaches it through the IFD walk
    EXIF_ERROR rc = buf_seek_tiff(c, 0, nullptr, 0);
    if (rc != EXIF_OK) return rc;
    const int64_t left = buf_remaining(c);
    const uint8_t *text = buf_peek(c, left);
    int64_t at = text ? find_directive(text, left, EPS_PHOTOSHOP_DIRECTIVE) : -1;
    if (at < 0) {
        exif_trace("EPSF V3.0 file does not contain a '%s' directive.\n", EPS_PHOTOSHOP_DIRECTIVE);
        return EXIF_ERR_NO_EXIF;
    }
    int64_t i = at + EPS_DIRECTIVE_LENGTH;
    const uint32_t n = directive_count(text, left, &i);  // a huge one is refused by the decoder
    exif_trace("EPSF V3.0: Photoshop block byte count = %d\n", (int)n);
    buf_skip(c, i);
    // A block of fewer than 3 bytes cannot hold a resource.
    if (n < EPS_MIN_BLOCK) return EXIF_ERR_NO_EXIF;
    uint8_t *block = nullptr;
    rc = eps_hex_decode(c, n, &block);
    if (rc == EXIF_OK) {
        // The resources are walked from the decoded block: their offsets
        // count from its start, and it has no file behind it to refill from.
        BUF_CURSOR b;
        b.big_endian = 1;
        buf_init(&b, nullptr, block, (int64_t)n, 0);
        b.file_type = c->file_type;
        rc = iptc_parse_photoshop(&b, false);
        exif_mfree(block, EXIF_OWNER_EP);
    }
    // The block is all the metadata the reader takes from the text: a file
    // whose block fails failed, and says so.
    if (rc != EXIF_OK && rc != EXIF_ERR_NO_MEMORY)
        exif_error("Error: File %s: Photoshop block could not be read whole (%s)\n", record->path,
                   exif_strerror(rc));
    return rc;
}

int eps_read_xmp_packet(BUF_CURSOR *c) {
    if (buf_seek_tiff(c, 0, nullptr, 0) != EXIF_OK) return EXIF_OK;
    const int64_t left = buf_remaining(c);
    const uint8_t *text = buf_peek(c, left);
    int64_t at = text ? find_directive(text, left, EPS_XMP_DIRECTIVE) : -1;
    if (at < 0) return EXIF_OK;
    int64_t i = at + (int64_t)strlen(EPS_XMP_DIRECTIVE);
    const uint32_t n = directive_count(text, left, &i);
    // The packet starts on the next line, whichever line end the text uses.
    while (i < left && text[i] != '\r' && text[i] != '\n') i++;
    if (i < left && text[i] == '\r') i++;
    if (i < left && text[i] == '\n') i++;
    exif_trace("EPSF V3.0: XMP packet of %u bytes at offset %lld\n", n, (long long)(c->file_offset + i));
    if (n == 0) return EXIF_OK;
    return xmp_read_block(c->file, c->file_offset + i, n, &xmp_record);
}

}  // namespace pixlore
