// RMETA: the Ricoh custom fields of a JPEG file's APP5 segment, up to five
// name and value pairs, read into field records of group 39 ("rmeta").
#ifndef PIXLORE_BLOCKS_RMETA_H
#define PIXLORE_BLOCKS_RMETA_H

#include <cstdint>

namespace pixlore {

struct BUF_CURSOR;
struct FILE_RECORD;
struct MFILE;

const int RMETA_HEADER_LENGTH = 12;     // "RMETA", NUL, byte order, 4 bytes not interpreted
const int RMETA_MAX_FIELDS = 5;         // names, and values, one block holds
const uint32_t RMETA_NAME_TAG = 0xF5010000u;   // + n: the n-th name
const uint32_t RMETA_VALUE_TAG = 0xF5020000u;  // + n: the n-th value

// Reads data_length bytes of APP5 segment data at the file's current
// position and, when they form an RMETA block, pushes its names and values
// into the record. Nothing is returned: a short read, a missing "RMETA"
// header or a block shorter than its 12-byte header leave the record as it
// was (trace output only); an unknown byte-order mark prints
// "RMETA: Invalid Byte order '0x%02x%02x'\n" as an error. The names are not used.
void rmeta_read_app5(const char *directory, const char *file_name, MFILE *file,
                     int32_t data_length, FILE_RECORD *record);

// Walks the items of a block through a cursor that stands behind the 12-byte
// header and whose window is the block, pushing one field record per name
// and per value (group 39, level 0, sequence 0, tag 0xF501000n or
// 0xF502000n, the text's file offset, ASCII, the text's length as count, n
// as the raw value). Texts never reach beyond their item or the block. A
// full record (push_field failing) ends the walk.
void rmeta_parse_fields(BUF_CURSOR *c, FILE_RECORD *record);

}  // namespace pixlore

#endif
