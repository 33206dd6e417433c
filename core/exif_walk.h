// The directory walk of every program: a directory is entered without
// following a link and left through the directory it was entered from, its
// listing is read whole (in byte order of the names) before any entry is
// handled, subdirectories are walked on request, and each file goes to the
// program's handler unless it is output of a run: a file this run created,
// a temporary file, or a backup that stands beside its original.
#ifndef PIXLORE_EXIF_WALK_H
#define PIXLORE_EXIF_WALK_H

#include <cstddef>
#include <cstdint>

namespace pixlore {

struct CREATED_LIST;
struct DIR_LISTING;

// What a walk does in each directory.
struct DIR_WALK {
    uint8_t recurse;           // walk subdirectories
    uint8_t regular_only;      // a link to a file is passed over instead of taken as a file
    uint8_t open_error_name;   // a listing that cannot be read is named by the directory's own name
                               // (the path text at the top), not by the path text
    const char *open_error;    // that message: the directory and the system's error text;
                               // null: "Error: Can't open directory %s:%s\n"
    const CREATED_LIST *created;  // files this run created, passed over; null: none
    // One file of the listing, in the working directory; path is the path
    // text of that directory. Returns false to pass over the rest of this
    // directory's listing.
    bool (*file)(const char *path, const char *name, void *context);
    void *context;             // handed to file
};

// Walks directory name ("." for the working directory) below the working
// directory. path (size bytes) holds the path text of the working
// directory for messages; it is extended by "/" and the name while the walk
// is below it (only "name" when it is empty), then restored. A subdirectory
// that cannot be entered ("Error: Can't open directory %s%s%s: %s\n") or a
// listing that cannot be read is reported and counts as a failed file.
// Coming back to the parent must succeed: otherwise the process ends with
// status 1 after "Error: Can't return to directory %s: %s\n".
void dir_walk(char *path, size_t size, const char *name, const DIR_WALK *walk);

// A directory operand: changes into it ("Error: Can't open directory %s\n"
// and a failed file when that fails, or when it does not fit path) and walks
// it with the operand, without trailing '/', as path text.
void dir_walk_operand(const char *operand, char *path, size_t size, const DIR_WALK *walk);

// True when a walk passes over the file name of the listing as the output
// of a run of these programs: a temporary file (is_temp_name), or a backup
// (backup_original_name) whose original is in the same listing. A backup
// that stands alone is a file like any other.
bool dir_walk_passes_over(const DIR_LISTING *listing, const char *name);

// The working directory kept at start-up and restored after every operand.
// walk_save_dir returns 0, or -1 when it cannot be opened (after "Error:
// Can't open directory %s\n").
int walk_save_dir();
// Restores it; "Error: Can't open directory %s\n" (the saved directory) when
// that fails. Returns 0 or -1.
int walk_restore_dir();
void walk_release_dir();

}  // namespace pixlore

#endif
