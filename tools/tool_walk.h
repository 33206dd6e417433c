// The directory walk and operand loop of pixrename and pixtime: a directory
// is entered without following a link, its sorted listing is read whole
// before any file is handled, regular files (and links to them) go to the
// program's file handler, and subdirectories are walked on request.
#ifndef PIXLORE_TOOLS_TOOL_WALK_H
#define PIXLORE_TOOLS_TOOL_WALK_H

#include <cstddef>
#include <cstdint>

namespace pixlore {

// What a walk does in each directory. dir_state is what enter returned for
// the directory the file lies in (null without enter).
struct TOOL_WALK {
    uint8_t recurse;                                                  // walk subdirectories
    void (*file)(const char *path, const char *name, void *dir_state);  // one file of the listing
    void *(*enter)();                                                 // per-directory state, or null
    void (*leave)(void *dir_state);                                   // releases it, or null
};

// Walks the directory name ("." for the current one) below the current
// directory; path (size bytes) holds the path text of the current directory
// for messages and is extended while the walk is below it, then restored.
// A directory that cannot be entered or listed is reported ("Error: Can't
// open directory %s: %s\n", "Error: Can't open directory %s:%s\n") and
// counts as a failed file. Returning to the parent must succeed: otherwise
// the process ends with status 1 after "Error: Can't return to directory
// %s: %s\n".
void tool_walk_directory(char *path, size_t size, const char *name, const TOOL_WALK *walk);

// A directory operand: changes into it ("Error: Can't open directory %s\n"
// and a failed file when that fails, or when it does not fit path) and walks
// it with the operand, without trailing '/', as path text.
void tool_walk_operand(const char *operand, char *path, size_t size, const TOOL_WALK *walk);

// The working directory kept at start-up and restored after every operand.
// tool_save_dir returns 0, or -1 when it cannot be opened (after a message).
int tool_save_dir();
// Restores it; "Error: Can't open directory %s\n" (the saved directory) when
// that fails. Returns 0 or -1.
int tool_restore_dir();
void tool_release_dir();

}  // namespace pixlore

#endif
