// Support for the writer's tests, its fuzz target and its round-trip driver:
// a file read into a record copy of its own, the TIFF/EXIF structure
// regenerated in memory, records compared, and one fixed edit made directly
// on the field records (Artist changed, a GPS field added, DateTime or
// Software removed).
#ifndef PIXLORE_TESTS_SUPPORT_WRITE_SUPPORT_H
#define PIXLORE_TESTS_SUPPORT_WRITE_SUPPORT_H

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/exif_record.h"
#include "core/pixlore.h"
#include "writer/exif_edit.h"

namespace write_support {

// A file read through the memory form of the read driver, its record copied.
struct ReadCopy {
    pixlore::EXIF_ERROR rc = -1;
    std::unique_ptr<pixlore::FILE_RECORD> rec;
};
ReadCopy read_copy(const std::vector<uint8_t> &bytes, const char *name);

// Regenerates the structure of rec from src in memory: a JPEG as SOI, the
// APP1 segment, SOS and EOI; a TIFF or ORF file as the whole new file. The
// code is stored in *rc.
std::vector<uint8_t> regenerate(const std::vector<uint8_t> &src, pixlore::FILE_RECORD *rec, pixlore::EXIF_ERROR *rc);

// A field one edit touched: (group, tag).
struct FieldKey {
    uint16_t group;
    uint16_t tag;
};

// The differences between two records' IFD fields (group, level, sequence,
// tag, type, count, name, value text; raw value fields of 4 bytes or less),
// each as a line of text. Fields in `skip` are not compared; the values of
// tags that hold offsets (513, 273, 324) are not compared.
std::vector<std::string> diff_records(const pixlore::FILE_RECORD *a, const pixlore::FILE_RECORD *b,
                                      const std::vector<FieldKey> &skip = {});

// The fixed edit: Artist (IFD0) set to ARTIST, GPSSatellites set to
// SATELLITES (the GPS IFD made, with its version, when missing), DateTime
// removed (Software when there is no DateTime). The new values live in
// static storage. Returns the fields touched; empty when the record has no
// IFD0 field.
extern const char ARTIST[];
extern const char SATELLITES[];
std::vector<FieldKey> fixed_edit(pixlore::FILE_RECORD *rec);

// One entry of the EXIF edit table as an edit list makes it: "+nick=value"
// adds, "-nick" removes. False for a nickname the catalogue does not know.
bool edit_entry_from(const std::string &edit, pixlore::EDIT_ENTRY *e);

}  // namespace write_support

#endif
