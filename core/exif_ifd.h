// IFD walk: walks a chain of TIFF image file directories, follows
// sub-directories and maker notes, checks every entry against the field
// catalogue, formats its value and appends a field record for it.
#ifndef PIXLORE_EXIF_IFD_H
#define PIXLORE_EXIF_IFD_H

#include <cstdint>

namespace pixlore {

struct BUF_CURSOR;
struct FILE_RECORD;

// Format errors and cursor overruns one walk may meet before it gives up.
constexpr int IFD_ERROR_BUDGET = 100;
// Entries an IFD may have; an IFD with more is ignored. The writer builds
// IFDs of up to the same number, so that it never writes one it cannot read.
constexpr int IFD_MAX_ENTRIES = 500;
// Nesting of IFDs inside IFDs (sub-directories, maker notes, blocks held in
// fields); a deeper IFD is counted as an error and not walked.
constexpr int IFD_MAX_DEPTH = 12;
// IFDs one walk (with all its nested walks) may visit; each is walked once.
constexpr int IFD_MAX_WALKED = 1024;

// Walks the chain of IFDs starting at TIFF offset `ifd_offset` of cursor `c`
// and appends a field record to `record` for every entry. `parent` is the tag
// of the entry that pointed to the chain, or a chain marker (PARENT_TIFF,
// PARENT_IMAGES, PARENT_EMBEDDED of core/exif_makernote.h); `level` is the
// nesting depth and `sequence` the number of the first IFD. The cursor is
// moved (and may move onto the walk's own buffer); callers pass a copy when
// they read on. An IFD the walk has already walked (a chain, sub-directory or
// maker note that points back) counts one error and is not walked again.
// An entry whose value cannot be reached (outside the file, or outside the
// cursor's TIFF block: the TIFF data end there, so an IFD, entry or value
// past that end is never read from the bytes behind it) costs one error and
// is skipped; the walk goes on with the next entry. The directories walked
// inside the EXIF IFD's maker note are listed in record->makernote for the
// writer. Returns 0; a full record (9), which ends
// the walk at once; or else the first unreachable value's failure (8, 10,
// 11, 55), once the rest has been walked. Too many errors end the walk with
// "Error: (%s) Too many format errors detected, EXIF data may be incomplete\n".
// Every IFD and entry of the file's own tree that the walk leaves out
// (outside maker notes and TIFF blocks held in fields) is counted in
// record->exif_skipped. A file read only in part gets one warning, "Warning:
// File %s: EXIF data could only partly be read (%s)\n", with the count or
// the failure. A walk started while another is running (a TIFF block inside
// a field) joins that walk's record of walked IFDs and its depth; its
// unreachable values do not become the result.
int ifd_walk(BUF_CURSOR* c, uint32_t ifd_offset, uint32_t parent, uint16_t level,
             uint32_t sequence, FILE_RECORD* record);

// Decodes the 12-byte entry at the cursor of an IFD of chain `parent` with
// sequence number `sequence` at nesting `level`: follows a sub-directory or
// maker note, or formats the value and appends its field record. Adds the
// entry's format errors to *format_errors. On return the cursor stands at the
// next entry. Returns 0, or a failure as ifd_walk.
int ifd_entry(BUF_CURSOR* c, uint32_t parent, uint32_t sequence, uint16_t level,
              FILE_RECORD* record, int* format_errors);

// Prints one trace line (when the trace flag is set) through exif_trace,
// indented by three blanks per nesting level, at most 21. A line is cut at
// 2599 characters.
void ifd_trace(uint16_t level, const char* fmt, ...) __attribute__((format(printf, 2, 3)));

// Abbreviation of a stored type for the trace ("USH", ...); "???" for a type
// without one.
const char* ifd_type_abbrev(uint16_t type);

}  // namespace pixlore

#endif
