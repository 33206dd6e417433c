// pixshow's main function: library start-up, the special displays, the
// loop over the operands and the directory walk, and the road each file
// takes from the reader to its output or its extractions.
#ifndef PIXLORE_LISTING_SHOW_MAIN_H
#define PIXLORE_LISTING_SHOW_MAIN_H

#include <cstdint>

namespace pixlore {

struct CREATED_LIST;

const int SHOW_PATH_SIZE = 4096;  // display directory texts, terminator included

// Runs pixshow over argc UTF-16 arguments (argv_startup_wide). Returns, after
// the last operand, 1 when a file it set out to process failed (not opened
// or not read in whole, no image though named, an extraction that failed, a
// directory it could not enter or list; exif_status.h), else 0, also for
// files without metadata and files a walk passes over as no images. Ends
// the process itself with status 1 after an
// option error, 0 after a help, character-set or version display, and -1
// (255) when the created-file list cannot be made.
int pixshow_main(int argc, char16_t *const wargv[]);

// Walks one directory level (dir_walk): name "." is the working directory,
// any other name a subdirectory of it, entered without following a link and
// left again through a descriptor of the directory it was entered from.
// display is the level's display directory text (SHOW_PATH_SIZE bytes;
// extended for a subdirectory and restored before return). Regular files
// (also through a link) go to the file road with created, the run's
// created-file list, unless they are on it or are temporary files or
// backups beside their originals; subdirectories are walked with recurse;
// links to directories and every other kind of entry are passed over.
void pixshow_walk_directory(char *display, const char *name, uint8_t recurse, CREATED_LIST *created);

// The road of one file of the working directory: read, then output or
// extract by the options; a failure is noted (exif_note_file_failure).
// from_walk: a file that is no image is passed over silently.
void pixshow_file_road(const char *display, const char *name, CREATED_LIST *created,
                       bool from_walk);

}  // namespace pixlore

#endif
