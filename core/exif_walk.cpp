// The programs' directory walk, what it passes over, and the saved working
// directory.
#include "core/exif_walk.h"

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

static char saved_dir[EXIF_NAME_SIZE];
static int saved_dir_fd = -1;

int walk_save_dir() {
    if (!get_current_dir(saved_dir, sizeof saved_dir)) saved_dir[0] = 0;
    saved_dir_fd = open(".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (saved_dir_fd < 0) {
        exif_error("Error: Can't open directory %s\n", saved_dir[0] ? saved_dir : ".");
        return -1;
    }
    return 0;
}

int walk_restore_dir() {
    if (saved_dir_fd >= 0 && fchdir(saved_dir_fd) == 0) return 0;
    exif_error("Error: Can't open directory %s\n", saved_dir);
    return -1;
}

void walk_release_dir() {
    if (saved_dir_fd >= 0) close(saved_dir_fd);
    saved_dir_fd = -1;
}

bool dir_walk_passes_over(const DIR_LISTING *listing, const char *name) {
    if (is_temp_name(name)) return true;
    char original[EXIF_NAME_SIZE];
    return backup_original_name(name, original, sizeof original) && dir_has_name(listing, original);
}

// Whether the entry is a file the walk hands to the program.
static bool walk_takes_file(const DIR_WALK *walk, const DIR_LISTING *listing, const DIR_ENTRY *e) {
    if (walk->regular_only && e->type != DIR_TYPE_FILE) return false;
    if (dir_walk_passes_over(listing, e->name)) return false;
    return walk->created == nullptr || !created_list_contains(walk->created, e->name);
}

void dir_walk(char *path, size_t size, const char *name, const DIR_WALK *walk) {
    const size_t path_length = strlen(path);
    const char *sep = path_length ? "/" : "";
    int parent_fd = -1;
    if (strcmp(name, ".") != 0) {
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

    // The listing is read whole and sorted when it is opened: a name given
    // to a file below never shows up in it.
    DIR_LISTING *listing = dir_open(".");
    if (!listing) {
        const char *shown = walk->open_error_name && strcmp(name, ".") != 0 ? name : path;
        exif_error(walk->open_error ? walk->open_error : "Error: Can't open directory %s:%s\n", shown,
                   strerror(errno));
        exif_note_file_failure();
    } else {
        for (DIR_ENTRY *e = dir_read(listing); e != nullptr; e = dir_read(listing)) {
            const int kind = dir_entry_kind(e);
            if (kind == DIR_KIND_DIRECTORY && walk->recurse) {
                dir_walk(path, size, e->name, walk);
            } else if (kind == DIR_KIND_FILE && walk_takes_file(walk, listing, e)) {
                if (!walk->file(path, e->name, walk->context)) break;
            }
        }
        dir_close(listing);
    }

    if (parent_fd >= 0) {
        if (fchdir(parent_fd) != 0) {
            // Going on anywhere else would handle files of the wrong directory.
            exif_error("Error: Can't return to directory %s: %s\n", path, strerror(errno));
            exif_exit(EXIF_EXIT_LIMIT);
        }
        close(parent_fd);
    }
    path[path_length] = 0;
}

void dir_walk_operand(const char *operand, char *path, size_t size, const DIR_WALK *walk) {
    if (strlen(operand) >= size || chdir(operand) != 0) {
        exif_error("Error: Can't open directory %s\n", operand);
        exif_note_file_failure();
        return;
    }
    snprintf(path, size, "%s", operand);
    size_t n = strlen(path);
    while (n > 1 && path[n - 1] == '/') path[--n] = 0;
    dir_walk(path, size, ".", walk);
}

}  // namespace pixlore
