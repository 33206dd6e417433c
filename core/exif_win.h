// Directory enumeration (one entry at a time, "." and ".." left out, names in
// byte order, each with its type) and the case-blind string comparisons of
// nickname, marker, month-name and value-list matching.
#ifndef PIXLORE_EXIF_WIN_H
#define PIXLORE_EXIF_WIN_H

#include <cstdint>

namespace pixlore {

constexpr int DIR_NAME_MAX = 260;  // name buffer of an entry, terminator included

// Entry types. A symbolic link is reported as a link, never as what it
// points to, so that walkers do not follow it.
constexpr uint8_t DIR_TYPE_UNKNOWN = 0;  // the type could not be read
constexpr uint8_t DIR_TYPE_FILE = 1;     // regular file
constexpr uint8_t DIR_TYPE_DIR = 2;      // directory
constexpr uint8_t DIR_TYPE_LINK = 3;     // symbolic link
constexpr uint8_t DIR_TYPE_OTHER = 4;    // device, pipe, socket

// The entry handed to the caller; overwritten by each read.
struct DIR_ENTRY {
  int16_t inode;              // always 1
  int32_t record_length;      // name length + 15
  int32_t name_length;        // length of the name
  char name[DIR_NAME_MAX];    // the entry's name, terminated
  uint8_t type;               // DIR_TYPE_...
};

struct DIR_LISTING;  // an open enumeration

// Opens an enumeration of a directory. Null when it cannot be read: errno 12
// when memory runs out, 22 for every other failure (no such directory, not a
// directory, no permission, an empty name).
DIR_LISTING *dir_open(const char *directory);

// The next entry, or null at the end (errno 0) or after a failure (errno 2).
// Reading again after the end returns null with errno 0 again.
DIR_ENTRY *dir_read(DIR_LISTING *listing);

// True when the listing holds an entry of exactly that name, whether or not
// it has been read yet (false for null).
bool dir_has_name(const DIR_LISTING *listing, const char *name);

// Releases the listing (null is ignored).
void dir_close(DIR_LISTING *listing);

// Fills an entry from a name: inode 1, the name (cut to 259 characters),
// its length, record length = length + 15. The type is not touched.
void dir_fill_entry(const char *name, DIR_ENTRY *entry);

// How a walk takes an entry listed from the current directory: a regular
// file, or a link to one, is a file; a directory (never a link to one) is
// walked; anything else is passed over.
enum : int { DIR_KIND_FILE = 0, DIR_KIND_DIRECTORY = 1, DIR_KIND_SKIP = 2 };
int dir_entry_kind(const DIR_ENTRY *entry);

// Case-blind comparisons (A-Z as a-z, bytes compared signed): -1, 0 or 1.
// The shorter text is the smaller when one is a prefix of the other.
// str_nicmp compares at most n characters; n 0 gives 0; a negative n
// compares the lengths only.
int str_icmp(const char *a, const char *b);
int str_nicmp(const char *a, const char *b, int n);

}  // namespace pixlore

#endif
