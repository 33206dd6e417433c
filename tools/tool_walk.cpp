// Directory walk of the small programs and the saved working directory.
#include "tools/tool_walk.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

#include "core/exif_fileio.h"
#include "core/exif_names.h"
#include "core/exif_status.h"
#include "core/exif_win.h"
#include "core/pixlore.h"

namespace pixlore {

// Walks directories by moving the process's working directory into each one, so a file callback
// runs with its file in the current directory, while the path text is built alongside for messages
// and callbacks. tool_walk_operand leaves the process in the operand's directory, so relative
// operands need tool_save_dir before the first and tool_restore_dir between them.
static char saved_dir[EXIF_NAME_SIZE];
static int saved_dir_fd = -1;

int tool_save_dir() {
    // The name serves only messages; the return goes through the descriptor, so a failed lookup
    // here is no error.
    if (!get_current_dir(saved_dir, sizeof saved_dir)) saved_dir[0] = 0;
    saved_dir_fd = open(".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (saved_dir_fd < 0) {
        exif_error("Error: Can't open directory %s\n", saved_dir[0] ? saved_dir : ".");
        return -1;
    }
    return 0;
}

int tool_restore_dir() {
    if (saved_dir_fd >= 0 && fchdir(saved_dir_fd) == 0) return 0;
    exif_error("Error: Can't open directory %s\n", saved_dir);
    return -1;
}

// Resetting to -1 makes a second call harmless and a later restore fail.
void tool_release_dir() {
    if (saved_dir_fd >= 0) close(saved_dir_fd);
    saved_dir_fd = -1;
}

// On return, path and the working directory are as they were on entry, which lets the recursion
// share one buffer.
void tool_walk_directory(char *path, size_t size, const char *name, const TOOL_WALK *walk) {
    const size_t path_length = strlen(path);
    int parent_fd = -1;
    if (strcmp(name, ".") != 0) {
        const char *sep = path_length ? "/" : "";
        // The >= keeps room for the NUL: "photos" + "/" + "abc" is 10 characters and needs a size
        // of 11.
        if (path_length + strlen(sep) + strlen(name) >= size) {
            exif_error("Error: Can't open directory %s%s%s: %s\n", path, sep, name, strerror(ENAMETOOLONG));
            exif_note_file_failure();
            return;
        }
        // Entered through a descriptor opened without following a link, and
        // left through one of the directory it was entered from.
        parent_fd = open(".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        int fd = parent_fd < 0 ? -1 : openat(parent_fd, name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        if (fd < 0 || fchdir(fd) != 0) {
            exif_error("Error: Can't open directory %s%s%s: %s\n", path, sep, name, strerror(errno));
            exif_note_file_failure();
            if (fd >= 0) close(fd);
            if (parent_fd >= 0) close(parent_fd);
            return;
        }
        close(fd);
        strcat(path, sep);
        strcat(path, name);
    }

    // The state belongs to this one directory; leave gets it back even when the listing fails.
    void *state = walk->enter ? walk->enter() : nullptr;
    // The listing is read whole and sorted when it is opened: a name given
    // to a file below never shows up in it.
    DIR_LISTING *listing = dir_open(".");
    if (!listing) {
        exif_error("Error: Can't open directory %s:%s\n", path, strerror(errno));
        exif_note_file_failure();
    } else {
        for (DIR_ENTRY *e = dir_read(listing); e != nullptr; e = dir_read(listing)) {
            switch (dir_entry_kind(e)) {
            case DIR_KIND_DIRECTORY:
                // A subdirectory that cannot be entered is noted as a failure and its siblings
                // still follow.
                if (walk->recurse) tool_walk_directory(path, size, e->name, walk);
                break;
            case DIR_KIND_FILE: walk->file(path, e->name, state); break;
            default: break;
            }
        }
        dir_close(listing);
    }
    if (walk->leave) walk->leave(state);

    if (parent_fd >= 0) {
        if (fchdir(parent_fd) != 0) {
            // Going on anywhere else would handle files of the wrong directory.
            exif_error("Error: Can't return to directory %s: %s\n", path, strerror(errno));
            exif_exit(EXIF_EXIT_LIMIT);
        }
        close(parent_fd);
    }
    // Cuts off the name added above: "a/b" becomes "a" again.
    path[path_length] = 0;
}

void tool_walk_operand(const char *operand, char *path, size_t size, const TOOL_WALK *walk) {
    if (strlen(operand) >= size || chdir(operand) != 0) {
        exif_error("Error: Can't open directory %s\n", operand);
        exif_note_file_failure();
        return;
    }
    snprintf(path, size, "%s", operand);
    // "photos//" becomes "photos", but a lone "/" stays.
    size_t n = strlen(path);
    while (n > 1 && path[n - 1] == '/') path[--n] = 0;
    // "." means already entered: nothing is appended and no way back is kept.
    tool_walk_directory(path, size, ".", walk);
}

}  // namespace pixlore
