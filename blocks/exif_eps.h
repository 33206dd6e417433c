// EPSF-3.0 containers: the Photoshop image-resource block that image editors
// write as hexadecimal comment lines after "%BeginPhotoshop:", decoded and
// handed to the Photoshop resource walk (copyright flag, URL, embedded EXIF).
#ifndef PIXLORE_BLOCKS_EXIF_EPS_H
#define PIXLORE_BLOCKS_EXIF_EPS_H

#include <cstdint>

namespace pixlore {

struct BUF_CURSOR;
struct FILE_RECORD;

extern const char EPS_PHOTOSHOP_DIRECTIVE[];  // "%BeginPhotoshop:"
const int EPS_DIRECTIVE_LENGTH = 16;
const uint32_t EPS_MIN_BLOCK = 3;       // smallest byte count the decoder takes
const uint16_t EPS_BAD_HEX = 0xFFFF;    // eps_hex_byte: not a pair of hexadecimal digits

// Finds the directive in the cursor's window (the file's first 256 KB, the
// cursor's TIFF base at file offset 0), decodes the block and walks its
// resources (no "Photoshop 3.0" header; the datasets of the IPTC-NAA
// resource go to iptc_list; an embedded EXIF resource goes to the record as
// a TIFF structure whose offsets count from the block). Returns 0; the
// cursor's seek failure; 3 when there is no directive or its byte count is
// below 3; the decoder's and the resource walk's failures, which are told:
// "Error: File %s: Photoshop block could not be read whole (%s)\n" with the
// record's path and the failure's text (after the decoder's own message).
int eps_read_photoshop_block(const char *directory, const char *file_name, BUF_CURSOR *c,
                             FILE_RECORD *record);

extern const char EPS_XMP_DIRECTIVE[];  // "%begin_xml_packet:"

// Reads the XMP packet that the directive announces, found without regard
// to case in the cursor's window: the decimal count of bytes after it, and
// the packet from the start of the next line (after CR, LF or CR LF), read
// from the cursor's file into xmp_record. Returns 0 when there is no
// directive (or its count is 0), else what xmp_read_block returns.
int eps_read_xmp_packet(BUF_CURSOR *c);

// Decodes the hexadecimal comment lines from the cursor's position into a new
// tracked "EP" block of n bytes (zero where the lines end early), handed to
// the caller in *block (who frees it with exif_mfree(block, "EP")). Returns
// 0; 39 (no memory); 8 when n is larger than the text left could hold or the
// text runs out inside the block; 57 when the count decoded differs from n;
// 59 for another bad character; 57 for n below 3. On failure *block is null.
int eps_hex_decode(BUF_CURSOR *c, uint32_t n, uint8_t **block);

// Moves *pos forward to the next '%' before end. True, with *pos behind the
// two characters, when a blank follows it; false with *pos at the '%' or at end.
bool eps_skip_comment_prefix(const uint8_t **pos, const uint8_t *end);

// The byte of the two hexadecimal digits at pos (either case), or 0xFFFF when
// they are not both digits or do not lie wholly before end.
uint16_t eps_hex_byte(const uint8_t *pos, const uint8_t *end);

}  // namespace pixlore

#endif
