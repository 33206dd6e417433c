// Read driver: fills the per-file record, the IPTC list and the XMP record
// for one image file (from a path or a memory buffer), and opens and closes
// image files, remembering their names, size and times.
#ifndef PIXLORE_EXIF_READ_H
#define PIXLORE_EXIF_READ_H

#include <cstdint>

#include "core/exif_buf.h"
#include "core/exif_memfile.h"
#include "core/pixlore.h"

namespace pixlore {

struct FILE_RECORD;
struct IPTC_LIST;
struct XMP_RECORD;

const int64_t EXIF_READ_WINDOW = BUF_READ_WINDOW;  // the first read window, 256 KB
const int64_t EXIF_MIN_FILE = 6;           // fewer bytes are no image file

// Reads one file into the library's record, IPTC list and XMP record, which
// are all reset first and whose addresses go to the three out pointers
// whatever happens. directory may be null or empty; the file name is opened
// relative to the current directory. With a buffer its length bytes stand
// for the file and the name serves for messages and type recognition only.
// With sort, the field records are sorted (field_record_order) after a
// successful read. Returns 0; 1 when the file or buffer cannot be opened;
// 3 when no TIFF/EXIF data was found; 4, 7, 10 for a bad or unreachable DOS
// EPS preview; 8, 10, 11, 55 when the walk could not reach a value (it read
// the rest; record->exif_skipped counts what it left out); 9 for a full
// record; 49 for fewer than 6 bytes or an unrecognised
// type; a CRW or EPSF-3.0 file gives its block reader's result. Prints
// nothing of its own (the walk warns of a file read only in part).
EXIF_ERROR exif_read_file(const char *directory, const char *file_name, const uint8_t *buffer,
                          int64_t buffer_length, FILE_RECORD **record, IPTC_LIST **iptc,
                          XMP_RECORD **xmp, uint8_t sort);

// Opens the file for binary reading and stores its name, directory, path
// ("directory/name"), size and times in the record. Returns the open file;
// null after "Error: Can't open file %s: %s\n" when it cannot be opened or a
// name does not fit the record (the file-name field is then cleared). When
// its status cannot be read: "Warning: Can't determine size of file %s: %s\n"
// and size 0.
MFILE *open_exif_file(const char *directory, const char *file_name);

// Closes the file; "Error: Can't close file %s: %s\n" when that fails.
void close_exif_file(MFILE *file);

}  // namespace pixlore

#endif
