// Containers: finds the TIFF header inside each kind of image file (JPEG
// APP1 "Exif", the JPEG inside a RAF, the MRW block, the DOS EPS preview, the
// start of TIFF, ORF and ARW files), scans a JPEG file's segments for the
// IPTC, XMP, RMETA and FlashPix blocks and the frame size, and reads the
// frame size for pixamend's thumbnail code.
#ifndef PIXLORE_EXIF_CONTAINER_H
#define PIXLORE_EXIF_CONTAINER_H

#include <cstdint>

#include "core/exif_memfile.h"
#include "core/pixlore.h"

namespace pixlore {

struct BUF_CURSOR;

// JPEG markers the scans know.
const uint16_t JPEG_SOI = 0xFFD8;
const uint16_t JPEG_SOS = 0xFFDA;
const uint16_t JPEG_APP1 = 0xFFE1;
const uint16_t JPEG_APP2 = 0xFFE2;
const uint16_t JPEG_APP5 = 0xFFE5;
const uint16_t JPEG_APP13 = 0xFFED;

const uint16_t TIFF_MAGIC = 42;          // the number after the byte-order mark
const int64_t EPS_DOS_PREVIEW_AT = 20;   // header position of the TIFF preview's offset
const int EXIF_HEADER_LENGTH = 6;        // "Exif", NUL, one more byte

// 1 for the start-of-frame markers whose segment carries the frame size:
// SOF0-3, SOF5-7, SOF9-11, SOF13-15.
int jpeg_is_sof(uint16_t marker);

// Positions the cursor (whose file type and byte order the type recognition
// set, and which stands after the signature) so that its TIFF base is the
// file's TIFF header, and gives the offset of IFD0. The cursor's TIFF block
// is set to the data that hold the TIFF structure where the container
// bounds them: the EXIF segment of a JPEG or RAF, the TTW block of an MRW
// (the read driver bounds the others by the file). Returns 0; 3 for JPEG,
// RAF and MRW files without usable TIFF data and for CRW and EPSF-3.0 (whose
// blocks are read without a TIFF header); 49 for Wave and unknown types;
// for TIFF, ORF, ARW and DOS EPS the results of tiff_ifd0_offset and
// eps_dos_tiff_offset.
EXIF_ERROR find_tiff_header(BUF_CURSOR *c, uint32_t *ifd0_offset);

// Walks the segments of a JPEG file from offset 2 to its first APP1 segment
// that begins with "Exif" (other APP1 segments, an XMP packet for one, are
// passed over; so are the 0xFF fill bytes before any marker) and refills the cursor's window from that segment's length
// field, leaving the cursor behind the length at the segment data; the
// cursor keeps its file type, and its TIFF block is the segment's data. Segments passed over cost a read of their
// marker and length only. Returns 0; 3 at SOS or when the markers end; 10
// when a seek fails; 11 when the window cannot be read.
EXIF_ERROR find_jpeg_exif(BUF_CURSOR *c);

// Reads a TIFF header at the cursor, whose position becomes the TIFF base:
// "II" or "MM" (stored as the byte order of the cursor and of the file
// record), 42, the IFD0 offset. Returns 0; 4 for another byte-order mark
// (little-endian is set); 7 after "Error: file %s -TIFF tag value %x
// incorrect (expected %x)\n" when the number is not 42.
EXIF_ERROR check_tiff_header(BUF_CURSOR *c, uint32_t *ifd0_offset);

// TIFF, ORF and ARW: reads the IFD0 offset behind the 4-byte signature and
// refills the window from that file offset (TIFF offsets count from the start
// of the file). Returns 0, or 10 when the seek fails.
EXIF_ERROR tiff_ifd0_offset(BUF_CURSOR *c, uint32_t *ifd0_offset);

// DOS EPS: refills the window from the TIFF preview whose little-endian
// offset stands at header position 20 (its length at 24), and reads its TIFF
// header. Returns 0; 3 when the file has no TIFF preview (offset or length
// 0); 10 when the preview cannot be reached, 7 for a number other than 42 and
// 4 for a bad byte-order mark, each after an error naming the file.
EXIF_ERROR eps_dos_tiff_offset(BUF_CURSOR *c, uint32_t *ifd0_offset);

// Walks the segments of a JPEG file up to SOS (passing over the 0xFF fill
// bytes before any marker) and records in the file record
// the positions of the first EXIF APP1 ("Exif"), XMP APP1, APP5 and APP13
// segments, the FlashPix APP2 run and a FlashPix audio stream, reads the
// first XMP packet, the first RMETA block and every APP13 segment (the
// datasets of the last one are kept), and sets the frame size from an SOFn
// segment. The positions are cleared first. Its outcome is not reported.
void scan_jpeg_markers(const char *directory, const char *file_name, MFILE *file,
                       int32_t *image_width, int32_t *image_height);

// Whether the file ends in a FotoStation trailer (records
// after the image data, each ending in its type, its length and the
// signature A1 B2 C3 D4, big-endian) that holds a record of IPTC datasets.
// False for any other end, and for records that do not fit.
bool jpeg_trailer_holds_iptc(MFILE *file);
// The same for the file of that name (through its descriptor where it is
// held): false when it cannot be opened or is no JPEG file.
bool jpeg_file_trailer_holds_iptc(const char *name);

// Frame size of a JPEG file, 0 and 0 for other types or when the file cannot
// be opened ("Error: Can't open file %s to determine image size.\n").
void get_image_size(const char *file_name, int32_t *width, int32_t *height);

// Walks the segments of the open JPEG file from offset 2 to the first SOFn
// (fill bytes before a marker passed over) and reads its frame size; when SOS, the end of the file or a failed seek
// comes first, width and height are left unchanged.
void jpeg_sof_size(MFILE *file, int32_t *width, int32_t *height);

// Reads the frame size of an SOFn segment whose length field the file stands
// behind; unchanged when fewer than 5 bytes can be read.
void read_sof(MFILE *file, int32_t *width, int32_t *height);

}  // namespace pixlore

#endif
