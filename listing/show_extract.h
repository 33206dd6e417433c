// pixshow's /t and /w: the embedded EXIF thumbnail and the FlashPix audio
// stream of a file copied into files of their own beside it, named by the
// settings' name templates. A new file is never the image itself, never an
// existing file or a link, and never outside the directory the template
// names; a failed extraction removes what it wrote and reports no success.
#ifndef PIXLORE_LISTING_SHOW_EXTRACT_H
#define PIXLORE_LISTING_SHOW_EXTRACT_H

#include "core/pixlore.h"

namespace pixlore {

struct FILE_RECORD;
struct CREATED_LIST;

const int EXTRACT_NAME_SIZE = 4096;  // a rendered name, terminator included

// Copies the thumbnail the reader found (its recorded offset and length)
// into a new JPEG file and records the new name in the created-file list.
// Returns 0; 19 after the no-thumbnail warning; 40 when the name is refused;
// else the code of the failed step (each reported).
EXIF_ERROR extract_thumbnail(const FILE_RECORD *record, CREATED_LIST *created);

// Copies the FlashPix audio stream the reader found (its first piece, then
// the later pieces of the same stream) into a new Wave file. Returns 0; 41
// after the no-audio warning; 40 when the name is refused; else the code of
// the failed step (each reported).
EXIF_ERROR extract_audio(const FILE_RECORD *record);

}  // namespace pixlore

#endif
