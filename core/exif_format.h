// Value formatting: turns a stored TIFF value into the text of a field
// record: the raw form, the default form, value-list names, and the forms of
// the EXIF, GPS and maker-note tags whose meaning the suite knows.
#ifndef PIXLORE_EXIF_FORMAT_H
#define PIXLORE_EXIF_FORMAT_H

#include <cstdint>

namespace pixlore {

struct BUF_CURSOR;
struct VALUE_ITEM;
struct BYTES_ITEM;
struct MFILE;

// Every formatter writes a NUL-ended text of at most FORMAT_TEXT_MAX
// characters into the caller's buffer of FORMAT_TEXT_SIZE bytes. They read
// the value through the cursor, which stands at its first byte, and may leave
// the cursor anywhere; a value that runs past the cursor's window shows only
// the bytes inside it (numbers past it read as the cursor's marker values).
constexpr int FORMAT_TEXT_SIZE = 2000;
constexpr int FORMAT_TEXT_MAX = FORMAT_TEXT_SIZE - 1;

// The stored numbers: ASCII converted to the command code page, integers in
// decimal, rationals as "num/den", bytes as hexadecimal digits.
void format_raw_value(BUF_CURSOR* c, uint16_t type, uint32_t count, char* out);

// Rationals as "%.2f", printable bytes as text; otherwise the raw form.
void format_default_value(BUF_CURSOR* c, uint16_t type, uint32_t count, char* out);

// Name of the stored value in the row's value list. A row of count 1 has a
// numeric list (values), any other row a byte-sequence list (bytes); the kind
// follows the catalogue row, never the stored count. Numeric: the name for
// camera_id or the value in decimal; bytes: the name or "Unknown value".
void format_enum_value(BUF_CURSOR* c, const VALUE_ITEM* values, const BYTES_ITEM* bytes,
                       uint16_t type, uint32_t count, int32_t camera_id, char* out);

// Group formatters, by tag; a tag they do not know gets the default form.
void format_exif_value(BUF_CURSOR* c, uint32_t tag, uint16_t type, uint32_t count,
                       int32_t camera_id, char* out);  // groups 0, 2, 3, 5, 19-27, 32, 33, 37, 63
void format_gps_value(BUF_CURSOR* c, uint32_t tag, uint16_t type, uint32_t count,
                      int32_t camera_id, char* out);  // group 16
void format_nikon1_value(BUF_CURSOR* c, uint32_t tag, uint16_t type, uint32_t count,
                         int32_t camera_id, char* out);  // group 8
void format_nikon2_value(BUF_CURSOR* c, uint32_t tag, uint16_t type, uint32_t count,
                         int32_t camera_id, char* out);  // group 9
void format_nikon3_value(BUF_CURSOR* c, uint32_t tag, uint16_t type, uint32_t count,
                         int32_t camera_id, char* out);  // group 18
void format_panasonic_value(BUF_CURSOR* c, uint32_t tag, uint16_t type, uint32_t count,
                            int32_t camera_id, int32_t row, char* out);  // group 31
void format_casio_value(BUF_CURSOR* c, uint32_t tag, uint16_t type, uint32_t count,
                        int32_t camera_id, char* out);  // group 10
void format_olympus_value(BUF_CURSOR* c, uint32_t tag, uint16_t type, uint32_t count,
                          int32_t camera_id, char* out);  // groups 6 and 14
void format_epson_value(BUF_CURSOR* c, uint32_t tag, uint16_t type, uint32_t count,
                        int32_t camera_id, char* out);  // group 28
void format_fuji_value(BUF_CURSOR* c, uint32_t tag, uint16_t type, uint32_t count,
                       int32_t camera_id, char* out);  // group 15

// Turns the leading blanks of text into '0', stopping at the first other
// character.
void blanks_to_zeros(char* text);

// Readers of the metadata blocks that TIFF fields may hold. The containers
// code installs them; a null reader leaves the block unread (the field keeps
// its text). Each returns an EXIF_ERROR, which the formatter does not pass on.
struct FORMAT_BLOCK_READERS {
    // XMP packet (tag 0x02BC): size bytes at the file offset.
    int (*xmp_block)(MFILE* file, uint32_t offset, uint32_t size);
    // IPTC-IIM datasets (tag 0x83BB): the cursor's window ends at the value's last byte.
    int (*iptc_iim)(BUF_CURSOR* cursor);
    // Photoshop image resources (tag 0x8649), without the APP13 header; window as above.
    int (*photoshop)(BUF_CURSOR* cursor);
};
void format_set_block_readers(const FORMAT_BLOCK_READERS* readers);

}  // namespace pixlore

#endif
