// Names of the files the programs write next to the files they process
// (temporary, numbered and backup names, and how to know them again),
// renaming without replacing, the small path helpers, file-name cleaning, the
// created-file list with which a directory walk skips this run's own output,
// and pixclone's remembered names.
#ifndef PIXLORE_EXIF_NAMES_H
#define PIXLORE_EXIF_NAMES_H

#include <cstddef>
#include <cstdint>

namespace pixlore {

// Buffers for names and paths: the system's path limit, terminator included.
// Every output below is such a buffer unless a size is passed.
const size_t EXIF_NAME_SIZE = 4096;
const int NUMBERED_NAME_MAX = 99;        // highest "(n)" of a numbered name
const int CREATED_LIST_TIME_MODE_AT = 1000;  // names before the list also judges by time
const int CREATED_NAME_MAX = 256;        // characters of a name in either list

// "pixlore_%lx%d": the process id in lower-case hexadecimal and a counter
// (0, 1, ...) of this process's temporary names. out holds size bytes (32 do).
void make_temp_name(char *out, size_t size);

// True when the bare name has the shape of make_temp_name's names, of this
// or any other run: "pixlore_", a lower-case hexadecimal number without
// leading zero and a decimal one (at most 26 characters after "pixlore_").
bool is_temp_name(const char *name);

// When the bare name has the shape of make_backup_name's names with "-be"
// (NAME-be.EXT, NAME-be(n).EXT with n from 1 to 99, NAME-be and NAME-be(n)
// for a name without extension), writes the name it is the backup of
// (NAME.EXT, NAME) into out (size bytes) and returns true; false (out
// unspecified) for any other name or when it does not fit.
bool backup_original_name(const char *name, char *out, size_t size);

// Renames from to to unless a file (or link) of that name exists: 0, or -1
// with errno set (EEXIST when the name is taken).
int rename_noreplace(const char *from, const char *to);

// Swaps the files of two names in one step: each name holds the other's
// file afterwards, and at no moment is either name missing. 0, or -1 with
// errno set: EINVAL (or ENOSYS, ENOTSUP) where the file system cannot
// exchange, ENOENT when either name is missing.
int rename_exchange(const char *a, const char *b);

// Renames old_name to new_name without ever replacing a file. When the new
// name is taken, the numbered names "name(1).ext" .. "name(99).ext" are tried
// in turn (a name taken between test and rename counts as taken too); the
// name used is copied back into new_name (a buffer of new_size bytes).
// Returns 0, or -1 with errno set: EEXIST when all 99 numbered names are
// taken, ENAMETOOLONG when a numbered name does not fit new_name or the
// system, or the system's error of the rename.
int rename_numbered(const char *old_name, char *new_name, size_t new_size);

// The same, trying the plain name only when first is 0 and the numbered
// names from "(first)" on otherwise (a caller that knows the lower ones are
// taken); *used (may be null) gets the number of the name used, 0 for the
// plain name.
int rename_numbered_from(const char *old_name, char *new_name, size_t new_size, int first, int *used);

// Gives the file old_name a second name (a hard link), new_name or the first
// free numbered form of it, as rename_numbered names it; the name used is
// copied back. 0, or -1 with errno set (EPERM, ENOTSUP... where the file
// system has no hard links).
int link_numbered(const char *old_name, char *new_name, size_t new_size);

// The same for the file open on descriptor fd, whatever its name holds now:
// the new name becomes a second name of that very file. -1 with errno set as
// link_numbered, ENOENT where the system cannot link an open file this way.
int link_numbered_fd(int fd, char *new_name, size_t new_size);

// The name with "(n)" (n above 99 counts as 99) before the '.' of the
// extension of its last path component (a '.' that begins the component does
// not count), or after the name when there is none: photo.jpg gives
// photo(3).jpg, .profile gives .profile(3). A result that does not fit
// EXIF_NAME_SIZE bytes fails the internal check (status 1).
void make_numbered_name(const char *name, int n, char *out);

// The same into size bytes: 0, or -1 (nothing useful in out) when the
// result does not fit.
int make_numbered_name_sized(const char *name, int n, char *out, size_t size);

// The other way: when name is make_numbered_name of some name with a number
// from 1 to 99, writes that name into out (size bytes), the number into *n,
// and returns true; false for any other name (photo(3).jpg gives photo.jpg
// and 3; photo(03).jpg and photo(100).jpg are no numbered names).
bool numbered_name_base(const char *name, char *out, size_t size, int *n);

// The name with text inserted before the last '.' of its last path
// component (a leading '.' counts: .profile gives -be.profile), or appended
// when that component has none: photo.jpg with "-be" gives photo-be.jpg.
// Returns 0, or -1 when the result had to be cut to EXIF_NAME_SIZE - 1
// characters to fit.
int insert_before_extension(const char *name, const char *text, char *out);

// The name up to the last '.' of its last path component (or the whole
// name), then "." and the extension. A result that does not fit
// EXIF_NAME_SIZE bytes fails the internal check (status 1).
void set_file_extension(const char *name, const char *extension, char *out);

// The text after the last '.' of the last path component; empty without one.
void get_file_ext(const char *name, char *out);

// The name up to the last '.' of its last path component; the whole name
// when that component has none; so ".jpg" gives the empty text.
void get_file_base(const char *name, char *out);

// Splits a path at its last '/': no '/' gives an empty directory and the
// whole path as name; a '/' that stands first gives the directory "/".
// Returns 0, or -1 when a part does not fit EXIF_NAME_SIZE bytes (both
// outputs are then empty).
int split_dir_name(const char *path, char *directory, char *name);

// Replaces in place every character of text that occurs in set.
void replace_name_chars(char *text, const char *set, char replacement);

// Cleans a name made from a template: replaces the characters that Windows
// does not allow in names, "\\:*?\"<>|"; the separator '/' is kept, so a
// path stays a path.
void sanitize_file_name(char *name, char replacement);

// Cleans a new bare name: replaces "\\/:*?\"<>|", and blanks too when
// blanks is set.
void replace_invalid_name_chars(char *name, char replacement, uint8_t blanks);

// The directory a created file lies in, by identity: the same directory
// reached through another path (a second operand, a link) is the same.
struct CREATED_DIR {
    uint64_t device;        // 0 with inode 0: the directory could not be examined
    uint64_t inode;
};

// The directory a name (relative to the working directory, or absolute)
// lies in, by identity, and the name's last component. False, with the
// identity 0 and the whole name as leaf, when the directory cannot be
// examined.
bool name_location(const char *name, CREATED_DIR *dir, const char **leaf);

// The created-file list of a run. A name is recorded with the directory it
// names a file in (the working directory, or the directory part of the
// name), so one list serves every operand and directory level of the run.
// Every name added is kept; from the 1000th name on a file also counts as
// created when its modification time is strictly later than the time the
// list was made (time mode).
struct CREATED_LIST {
    int32_t count;          // names recorded
    int64_t start_time;     // seconds when the list was made, 0 when the clock failed
    uint8_t time_mode;      // set once 1000 names have been recorded (and the clock worked)
    int32_t capacity;       // name slots in names and dirs
    char (*names)[CREATED_NAME_MAX + 1];  // tracked block "CF": last components of the names
    CREATED_DIR *dirs;      // tracked block "CF": the directory of each name
    uint32_t *hash;         // tracked block "CF": slot -> name index + 1, 0 empty
    uint32_t hash_size;     // slots, a power of two above twice the count
};

// Makes a list (owner tag "CF", line: the caller's source line). Null after
// "Error: Could not allocate memory for created file list\n". A clock that
// cannot be read gives "Error: Can't get initial timestamp for creatred file
// list\n" and a list that never enters time mode.
CREATED_LIST *created_list_new(int line);
void created_list_free(CREATED_LIST *list);

// Records a name (relative to the working directory, or absolute); the list
// grows as needed. A name of more than 256
// characters ends the process with status 1 after "Error: File name '%s' too
// long - exiting\n"; memory running out for a longer list ends it with
// status -1 after the allocator's message.
void created_list_add(CREATED_LIST *list, const char *name);

// 1 when the name was recorded, for the same directory, by whatever path;
// in time mode also when the file's
// modification time is later than the list's start time, or (after
// "Error: Can't determine file modification timestamp for %s: %s\n" and
// "       File will be ignored\n") when its status cannot be read.
uint8_t created_list_contains(const CREATED_LIST *list, const char *name);

// pixclone's remembered names for the whole run: every name given, compared
// exactly as it was given.
void remember_file_name(const char *name);
uint8_t is_remembered_file(const char *name);

// The first free backup name: insert_before_extension(path, text), then its
// numbered forms 1..99 while the name is taken; "Warning: Maximum retry count
// for backup file reached, backup may not be created for %s\n" when the 99th
// had to be made (out keeps it).
void make_backup_name(const char *path, const char *text, char *out);

}  // namespace pixlore

#endif
