// pixamend's command line and main loop: the option scan into the edit
// options and tables, the thumbnail option, the usage screen, the operand
// loop with the road of one file, and the directory walk.
#ifndef PIXLORE_WRITER_AMEND_MAIN_H
#define PIXLORE_WRITER_AMEND_MAIN_H

#include <cstdint>

#include "core/pixlore.h"

namespace pixlore {

struct CREATED_LIST;

const int AMEND_PATH_SIZE = 4096;        // path buffers, terminator included
const int THUMB_MIN_SIZE = 20;           // smallest thumbnail side /t a,WxH takes
const int THUMB_MAX_SIZE = 1024;         // largest; a bigger one cannot fit the thumbnail block

// The command-line state beside the edit options, set by the option scan.
struct AMEND_COMMAND {
    uint8_t show_help;        // /h, /?
    uint8_t show_version;     // /v, or no arguments
    uint8_t include_subdirs;  // /i
    uint8_t raw_values;       // /l: EXIF values of the /a lists after it are raw
    const char *thumb_path;   // absolute name of the /t a,@file thumbnail
    int32_t thumb_width;      // -1: the thumbnail maker's default
    int32_t thumb_height;     // -1: proportions kept
};
extern AMEND_COMMAND amend_command;

// Runs pixamend over argc UTF-16 arguments. Returns the run status after the
// operands (exif_run_status: 1 when any file failed); ends the process with
// 1 after an option error, a missing action or a lost working directory, 0
// after help or version, -1 (255) when a created-file list cannot be made.
int pixamend_main(int argc, char16_t *const wargv[]);

// Scans the options (converted to the command code page into *argv, again
// after /y and after a /p that changes the command code page). Returns the
// index of the first operand, or -1 after an option error.
int pixamend_parse_options(int argc, char16_t *const wargv[], char ***argv);

// The /t argument: "r", "a", "a,N", "a,WxH", "a,@file". 0, or 1 after a
// message.
int parse_thumbnail_option(const char *text);

// path as an absolute name into out (AMEND_PATH_SIZE bytes): unchanged when
// it begins with '/', else the working directory, '/' and path. 0, or 1 when
// the working directory cannot be read or the name does not fit.
int make_absolute_path(const char *path, char *out);

// Loads the JPEG thumbnail file at path into a new "TF" block of its size
// (*width/*height from its frame header). 0; 39 (memory), the open result,
// 2 (not a JPEG), 17 (larger than the thumbnail block), or the copy's result,
// each after a message; no block is handed out on failure.
EXIF_ERROR load_user_thumbnail(const char *path, uint8_t **block, int32_t *width, int32_t *height,
                               uint32_t *size);

// Walks directory `name` (dir_walk; "." for the working directory): entered
// here, never through a link, and left again through a descriptor of the
// directory it was called in. path is the relative directory text
// (AMEND_PATH_SIZE bytes), extended by the name for the walk and restored
// before return. Regular files are read and edited, with created, the run's
// created-file list, unless they are on it, are temporary files or backups
// beside their originals, or wait under a backup name to be removed;
// subdirectories are walked when recurse is set.
void pixamend_walk_directory(char *path, const char *name, uint8_t recurse, CREATED_LIST *created);

// The usage screen, to standard output.
void pixamend_usage();

}  // namespace pixlore

#endif
