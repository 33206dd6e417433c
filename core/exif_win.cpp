// Directory enumeration over opendir/readdir and the case-blind comparisons.
// A listing reads all names when it is opened and hands them out sorted in
// byte order, so that every file system gives the same order.
#include "core/exif_win.h"

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <string>
#include <sys/stat.h>
#include <vector>

namespace pixlore {

// Turns one directory into a sorted list of typed names and decides how a walk treats each of
// them; the two case-blind comparisons stand apart from that. dir_open does the reading, dir_read
// then copies one name after another into the single entry kept inside the listing, and dir_close
// frees both, so an entry must not be used after its listing is closed. dir_has_name searches the
// same sorted names and leaves the reading position alone. Failures are told through a null result
// and errno.
struct LISTED_NAME {
  std::string name;
  uint8_t type;
};

struct DIR_LISTING {
  std::vector<LISTED_NAME> names;  // sorted by name, "." and ".." left out
  size_t next;                     // index of the next name to hand out
  // Names gathered before the failure are still handed out; dir_read reports it only once they are
  // used up.
  bool failed;                     // reading the directory failed after names[]
  DIR_ENTRY entry;
};

// The mode must come from lstat: stat follows links, so its mode would never give DIR_TYPE_LINK.
static uint8_t type_from_mode(mode_t mode) {
  if (S_ISREG(mode)) return DIR_TYPE_FILE;
  if (S_ISDIR(mode)) return DIR_TYPE_DIR;
  if (S_ISLNK(mode)) return DIR_TYPE_LINK;
  return DIR_TYPE_OTHER;
}

// The entry's type from readdir, or from lstat where the file system does
// not say (never following a link).
static uint8_t entry_type(const std::string &dir, const struct dirent *d) {
  switch (d->d_type) {
    case DT_REG: return DIR_TYPE_FILE;
    case DT_DIR: return DIR_TYPE_DIR;
    case DT_LNK: return DIR_TYPE_LINK;
    case DT_UNKNOWN: break;
    default: return DIR_TYPE_OTHER;
  }
  std::string path = dir;
  // Names are relative to the listed directory, not to the working directory: "/tmp" and "a" give
  // "/tmp/a", while "/" gives "/a" without a second slash.
  if (path.empty() || path.back() != '/') path += '/';
  path += d->d_name;
  struct stat st;
  // A name that vanishes between readdir and lstat stays listed with an unknown type, and
  // dir_entry_kind tries it again.
  if (lstat(path.c_str(), &st) != 0) return DIR_TYPE_UNKNOWN;
  return type_from_mode(st.st_mode);
}

DIR_LISTING *dir_open(const char *directory) {
  if (directory == nullptr || directory[0] == 0) {
    errno = EINVAL;
    return nullptr;
  }
  DIR_LISTING *l = new (std::nothrow) DIR_LISTING;
  if (l == nullptr) {
    errno = ENOMEM;
    return nullptr;
  }
  // Plain new leaves these members without a value; only the vector sets itself up.
  l->next = 0;
  l->failed = false;
  memset(&l->entry, 0, sizeof l->entry);
  DIR *d = opendir(directory);
  if (d == nullptr) {
    // Saved first because delete may change errno.
    int e = errno;
    delete l;
    errno = e == ENOMEM ? ENOMEM : EINVAL;
    return nullptr;
  }
  try {
    std::string dir = directory;
    for (;;) {
      // readdir returns null both at the end and on an error, and only errno tells them apart. It
      // is cleared on each pass because the lstat in entry_type may have left a value behind.
      errno = 0;
      struct dirent *e = readdir(d);
      if (e == nullptr) {
        if (errno != 0) l->failed = true;
        break;
      }
      if (strcmp(e->d_name, ".") == 0 || strcmp(e->d_name, "..") == 0) continue;
      l->names.push_back(LISTED_NAME{e->d_name, entry_type(dir, e)});
    }
    // dir_has_name halves its way through this order, so both comparisons must agree. Upper case
    // comes first: "B" (66) before "a" (97).
    std::sort(l->names.begin(), l->names.end(),
              [](const LISTED_NAME &a, const LISTED_NAME &b) { return a.name < b.name; });
  } catch (...) {
    // Growing the vector or a string can throw; the stream and the half-built listing are released
    // here.
    closedir(d);
    delete l;
    errno = ENOMEM;
    return nullptr;
  }
  closedir(d);
  return l;
}

DIR_ENTRY *dir_read(DIR_LISTING *l) {
  if (l == nullptr) {
    errno = ENOENT;
    return nullptr;
  }
  if (l->next >= l->names.size()) {
    errno = l->failed ? ENOENT : 0;
    return nullptr;
  }
  const LISTED_NAME &n = l->names[l->next++];
  // This leaves the type untouched, so the type is set separately afterwards.
  dir_fill_entry(n.name.c_str(), &l->entry);
  l->entry.type = n.type;
  return &l->entry;
}

bool dir_has_name(const DIR_LISTING *l, const char *name) {
  if (l == nullptr) return false;
  // The search stops at the first name not below the wanted one, so equality is still tested: with
  // "a" and "c" listed, "b" stops at "c" and gives false.
  auto it = std::lower_bound(l->names.begin(), l->names.end(), name,
                             [](const LISTED_NAME &a, const char *b) { return a.name < b; });
  return it != l->names.end() && it->name == name;
}

void dir_close(DIR_LISTING *l) { delete l; }

int dir_entry_kind(const DIR_ENTRY *e) {
  struct stat st;
  switch (e->type) {
    case DIR_TYPE_FILE: return DIR_KIND_FILE;
    case DIR_TYPE_DIR: return DIR_KIND_DIRECTORY;
    case DIR_TYPE_LINK:
      // A dangling link fails stat and is skipped, as is a link to a directory.
      return stat(e->name, &st) == 0 && S_ISREG(st.st_mode) ? DIR_KIND_FILE : DIR_KIND_SKIP;
    case DIR_TYPE_UNKNOWN:
      if (lstat(e->name, &st) != 0) return DIR_KIND_SKIP;
      if (S_ISREG(st.st_mode)) return DIR_KIND_FILE;
      if (S_ISDIR(st.st_mode)) return DIR_KIND_DIRECTORY;
      // The second stat overwrites st with the link's target, so the link test has to come before
      // it.
      if (S_ISLNK(st.st_mode) && stat(e->name, &st) == 0 && S_ISREG(st.st_mode)) return DIR_KIND_FILE;
      return DIR_KIND_SKIP;
    default: return DIR_KIND_SKIP;
  }
}

void dir_fill_entry(const char *name, DIR_ENTRY *entry) {
  size_t n = strlen(name);
  if (n > DIR_NAME_MAX - 1) n = DIR_NAME_MAX - 1;
  entry->inode = 1;
  memcpy(entry->name, name, n);
  entry->name[n] = 0;
  entry->name_length = (int32_t)n;
  entry->record_length = (int32_t)n + 15;
}

// Folds ASCII letters only, whatever the locale. The signed value makes byte 0xE9 count as -23,
// below every ASCII character.
static int lower(char c) {
  signed char s = (signed char)c;
  if (s >= 'A' && s <= 'Z') s = (signed char)(s - 'A' + 'a');
  return s;
}

// Compares at most n characters of a and b, case-blind.
static int compare_folded(const char *a, const char *b, size_t n) {
  for (size_t i = 0; i < n; i++, a++, b++) {
    // Handles the end of either text before folding: "ab" against "abc" gives -1, and two texts
    // ending together give 0.
    if (*a == 0 || *b == 0) {
      if (*a == *b) return 0;
      return *a == 0 ? -1 : 1;
    }
    int ca = lower(*a), cb = lower(*b);
    if (ca != cb) return ca < cb ? -1 : 1;
  }
  return 0;
}

int str_icmp(const char *a, const char *b) { return compare_folded(a, b, SIZE_MAX); }

int str_nicmp(const char *a, const char *b, int n) {
  // Content is ignored here: "zz" against "abc" gives -1 because 2 is less than 3.
  if (n < 0) {
    size_t la = strlen(a), lb = strlen(b);
    return la == lb ? 0 : (la < lb ? -1 : 1);
  }
  return compare_folded(a, b, (size_t)n);
}

}  // namespace pixlore
