// Canon and Minolta maker-note decoders: split the array-valued tags of these
// maker notes into one field record per known element and format the
// remaining tags of the two groups.
#ifndef PIXLORE_EXIF_CANON_H
#define PIXLORE_EXIF_CANON_H

#include <cstdint>

namespace pixlore {

struct BUF_CURSOR;
struct FILE_RECORD;

// Elements one array tag may be split into; the element number lives in the
// high half of a 32-bit tag.
constexpr uint32_t MAKERNOTE_MAX_ELEMENTS = 65535;

// Canon's own units, as its cameras store them in maker notes and CRW files
// (the CRW reader decodes with them; the maker-note rows show the codes).
// Exposure steps in 1/32 EV, where a fraction of 0x0C or 0x14 stands for a
// third or two thirds of a stop; gives the value in EV.
double canon_ev(int16_t v);
// F-number of a Canon aperture value in those steps: "%.1f" of 2^(EV / 2)
// ("%.6g" from a million on) into out (at least 32 bytes).
void canon_format_aperture(int16_t v, char* out);
// A focal length counted in focal units per mm (0 counts as 1): whole mm as
// "%u", otherwise "%.2f" mm, into out (at least 32 bytes).
void canon_format_focal_length(uint16_t v, uint16_t units, char* out);

// Formatter of the Canon groups 11 to 13: writes the entry's own text into
// out (FORMAT_TEXT_SIZE bytes) and, for the array tags, pushes one field
// record per element that has a catalogue row (group, level and sequence of
// the maker-note IFD). The cursor stands at the value. A failing push is not
// reported; the walk meets the full record at its next push.
void decode_canon_makernote(BUF_CURSOR* c, FILE_RECORD* record, uint32_t tag, uint16_t type,
                            uint32_t count, int32_t camera_id, int32_t group, uint16_t level,
                            uint32_t sequence, char* out);

// Formatter of the Minolta group 17, the same way; values are read big-endian.
void decode_minolta_makernote(BUF_CURSOR* c, FILE_RECORD* record, uint32_t tag, uint16_t type,
                              uint32_t count, int32_t camera_id, int32_t group, uint16_t level,
                              uint32_t sequence, char* out);

}  // namespace pixlore

#endif
