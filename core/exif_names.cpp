// File names: temporary, numbered and backup names and their shapes,
// renaming that never replaces a file, the path helpers, name cleaning, the
// created-file list of a run and pixclone's remembered names.
#include "core/exif_names.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <initializer_list>
#include <string>
#include <unordered_set>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "core/exif_date.h"
#include "core/exif_fileio.h"
#include "core/pixlore.h"

namespace pixlore {

// ---------------------------------------------------------------------------
// Name helpers

// First character of the last path component.
static const char *last_component(const char *name) {
    const char *slash = strrchr(name, '/');
    return slash ? slash + 1 : name;
}

// Last '.' of the last path component, from position `from` of the component
// on (1: a '.' that begins the component does not count); null when none.
static const char *extension_dot(const char *name, size_t from) {
    const char *comp = last_component(name);
    const char *dot = strrchr(comp, '.');
    // The dot is looked for in the last component, so "dir.d/file" has no extension. With from 1,
    // ".profile" has none either; with from 0 its dot at position 0 counts.
    if (!dot || (size_t)(dot - comp) < from) return nullptr;
    return dot;
}

// Copies at most size - 1 characters of src (n of them, or up to its end)
// behind *used characters of out; returns false when something was cut.
static bool append_bounded(char *out, size_t size, size_t *used, const char *src, size_t n) {
    bool whole = true;
    // A full buffer, or one of size 0, takes nothing, and an empty src then still counts as whole.
    // Leaving here also keeps the subtraction below from wrapping.
    if (*used + 1 >= size) return n == 0;
    size_t room = size - 1 - *used;
    if (n > room) {
        n = room;
        whole = false;
    }
    memcpy(out + *used, src, n);
    *used += n;
    out[*used] = 0;
    return whole;
}

// Numbers the temporary names of this process; the process id in the name keeps those of two
// running processes apart.
static int temp_counter;

// The process id in hexadecimal and the counter in decimal stand side by side with no separator:
// id 0x1a2b and counter 7 give "pixlore_1a2b7". is_temp_name relies on this shape.
void make_temp_name(char *out, size_t size) {
    snprintf(out, size, "pixlore_%lx%d", (unsigned long)getpid(), temp_counter++);
}

// Must stay equal to the text in the format of make_temp_name, or is_temp_name stops recognising
// the names made there.
static const char TEMP_PREFIX[] = "pixlore_";
const size_t TEMP_NUMBERS_MAX = 26;  // 16 hexadecimal digits of a long, 10 decimal of an int

bool is_temp_name(const char *name) {
    const size_t prefix = sizeof TEMP_PREFIX - 1;
    if (strncmp(name, TEMP_PREFIX, prefix) != 0) return false;
    const char *numbers = name + prefix;
    const size_t n = strlen(numbers);
    // The process id (never 0, so no leading zero), then at least one digit
    // of the counter.
    if (n < 2 || n > TEMP_NUMBERS_MAX || numbers[0] == '0') return false;
    // With no separator the place where the id ends can't be found, so the digits are checked as
    // one run. The counter is decimal, so the last character must be 0 to 9: "pixlore_1a2b7"
    // passes, "pixlore_1a2b" does not.
    if (strspn(numbers, "0123456789abcdef") != n) return false;
    return numbers[n - 1] >= '0' && numbers[n - 1] <= '9';
}

// The text by which backup_original_name knows a backup. make_backup_name takes its text from the
// caller, so a backup made with another text is not recognised.
static const char BACKUP_TEXT[] = "-be";

// The reverse of make_numbered_name_sized: "photo(3).jpg" gives "photo.jpg" and 3. Use out and *n
// only after a true result, as both may have been written before the last test fails.
bool numbered_name_base(const char *name, char *out, size_t size, int *n) {
    const char *dot = extension_dot(name, 1);
    const size_t head = dot ? (size_t)(dot - name) : strlen(name);
    if (head == 0 || name[head - 1] != ')') return false;
    // Walks back from the ')' to the first digit. In "a(12).jpg" head is 5 and open goes from 4 to
    // 2, so digits is 2, the '(' is at 1 and the base keeps one character.
    size_t open = head - 1;
    while (open > 0 && name[open - 1] >= '0' && name[open - 1] <= '9') open--;
    const size_t digits = head - 1 - open;
    // A number is one or two digits without a leading zero, since "%d" writes none: "a(05).jpg" is
    // an ordinary name.
    if (open == 0 || name[open - 1] != '(' || digits == 0 || digits > 2 || name[open] == '0') return false;
    const int len = snprintf(out, size, "%.*s%s", (int)(open - 1), name, dot ? dot : "");
    if (len <= 0 || (size_t)len >= size) return false;
    // The number stands where make_numbered_name puts it for that name.
    char again[EXIF_NAME_SIZE];
    *n = atoi(name + open);
    // Building the name again catches a number in the wrong place. "(3).jpg" would give ".jpg",
    // but the numbered form of that is ".jpg(3)", so the result is false.
    return make_numbered_name_sized(out, *n, again, sizeof again) == 0 && strcmp(again, name) == 0;
}

// Takes off the number first, then the backup text: "photo-be(2).jpg" becomes "photo-be.jpg" and
// then "photo.jpg". False means that name is not a backup name or that the result does not fit
// out.
bool backup_original_name(const char *name, char *out, size_t size) {
    // A backup name is insert_before_extension(NAME, "-be"), or a numbered
    // form of that.
    char plain[EXIF_NAME_SIZE];
    int n = 0;
    if (!numbered_name_base(name, plain, sizeof plain, &n)) {
        if (strlen(name) >= sizeof plain) return false;
        strcpy(plain, name);
    }
    // From 0, as in insert_before_extension, which turns ".jpg" into "-be.jpg"; this way that name
    // leads back to ".jpg".
    const char *dot = extension_dot(plain, 0);
    const size_t head = dot ? (size_t)(dot - plain) : strlen(plain);
    const size_t text = sizeof BACKUP_TEXT - 1;
    if (head < text || strncmp(plain + head - text, BACKUP_TEXT, text) != 0) return false;
    const size_t stem = head - text;
    const char *ext = dot ? dot : "";
    // A bare "-be" would leave an empty original name.
    if (stem + strlen(ext) == 0) return false;
    const int len = snprintf(out, size, "%.*s%s", (int)stem, plain, ext);
    return len > 0 && (size_t)len < size;
}

int make_numbered_name_sized(const char *name, int n, char *out, size_t size) {
    // A larger n gives the name of the maximum again, so a loop looking for a free name must stop
    // at NUMBERED_NAME_MAX itself.
    if (n > NUMBERED_NAME_MAX) n = NUMBERED_NAME_MAX;
    // A leading dot is part of the name here: "a.jpg" gives "a(1).jpg", ".profile" gives
    // ".profile(1)".
    const char *dot = extension_dot(name, 1);
    int len;
    if (dot)
        len = snprintf(out, size, "%.*s(%d)%s", (int)(dot - name), name, n, dot);
    else
        len = snprintf(out, size, "%s(%d)", name, n);
    if (len < 0 || (size_t)len >= size) {
        // A cut name could be that of a different file, so a failure leaves an empty string.
        if (size) out[0] = 0;
        return -1;
    }
    return 0;
}

void make_numbered_name(const char *name, int n, char *out) {
    // The name is made inside the assertion, so EXIF_ASSERT has to evaluate its argument. out must
    // hold EXIF_NAME_SIZE bytes.
    EXIF_ASSERT(make_numbered_name_sized(name, n, out, EXIF_NAME_SIZE) == 0);
}

// Unlike the numbered names, a leading dot starts an extension here: ".profile" with "-be" gives
// "-be.profile". On -1 out holds the terminated beginning of the result.
int insert_before_extension(const char *name, const char *text, char *out) {
    const char *dot = extension_dot(name, 0);
    size_t used = 0;
    bool whole;
    out[0] = 0;
    if (dot) {
        whole = append_bounded(out, EXIF_NAME_SIZE, &used, name, (size_t)(dot - name));
        // The append stands left of && so that it runs whatever came before. After a cut the
        // buffer is full, so the later pieces add nothing and no gap can arise.
        whole = append_bounded(out, EXIF_NAME_SIZE, &used, text, strlen(text)) && whole;
        whole = append_bounded(out, EXIF_NAME_SIZE, &used, dot, strlen(dot)) && whole;
    } else {
        whole = append_bounded(out, EXIF_NAME_SIZE, &used, name, strlen(name));
        whole = append_bounded(out, EXIF_NAME_SIZE, &used, text, strlen(text)) && whole;
    }
    return whole ? 0 : -1;
}

// extension comes without its dot: "a.jpg" with "xmp" gives "a.xmp", and "a" gains the extension
// as well. The result must fit EXIF_NAME_SIZE.
void set_file_extension(const char *name, const char *extension, char *out) {
    const char *dot = extension_dot(name, 0);
    size_t keep = dot ? (size_t)(dot - name) : strlen(name);
    size_t used = 0;
    out[0] = 0;
    bool whole = append_bounded(out, EXIF_NAME_SIZE, &used, name, keep);
    whole = append_bounded(out, EXIF_NAME_SIZE, &used, ".", 1) && whole;
    whole = append_bounded(out, EXIF_NAME_SIZE, &used, extension, strlen(extension)) && whole;
    EXIF_ASSERT(whole);
}

// The extension without its dot; empty both for a name without one and for a name that ends in a
// dot. A result too long for out is cut without notice.
void get_file_ext(const char *name, char *out) {
    const char *dot = extension_dot(name, 0);
    size_t used = 0;
    out[0] = 0;
    if (dot) append_bounded(out, EXIF_NAME_SIZE, &used, dot + 1, strlen(dot + 1));
}

// The directory stays in front: "dir/a.jpg" gives "dir/a".
void get_file_base(const char *name, char *out) {
    const char *dot = extension_dot(name, 0);
    size_t used = 0;
    out[0] = 0;
    append_bounded(out, EXIF_NAME_SIZE, &used, name, dot ? (size_t)(dot - name) : strlen(name));
}

int split_dir_name(const char *path, char *directory, char *name) {
    const char *slash = strrchr(path, '/');
    size_t dused = 0, nused = 0;
    bool whole;
    directory[0] = 0;
    name[0] = 0;
    if (!slash) {
        whole = append_bounded(name, EXIF_NAME_SIZE, &nused, path, strlen(path));
    } else {
        // For a file in the root the slash itself is the directory: "/a.jpg" gives "/" and
        // "a.jpg", while "d/a.jpg" gives "d". An empty directory thus means that path had no
        // slash.
        size_t dlen = slash == path ? 1 : (size_t)(slash - path);
        whole = append_bounded(directory, EXIF_NAME_SIZE, &dused, path, dlen);
        whole = append_bounded(name, EXIF_NAME_SIZE, &nused, slash + 1, strlen(slash + 1)) && whole;
    }
    if (whole) return 0;
    // Both parts are emptied, so that a caller can't join a cut directory to a whole name.
    directory[0] = 0;
    name[0] = 0;
    return -1;
}

void replace_name_chars(char *text, const char *set, char replacement) {
    // strchr also finds the zero that ends set, so the loop has to stop before it tests the end of
    // text.
    for (char *p = text; *p; p++)
        if (strchr(set, *p)) *p = replacement;
}

void sanitize_file_name(char *name, char replacement) {
    // '/' is missing from this set, so name may be a whole path and keeps its directories.
    replace_name_chars(name, "\\:*?\"<>|", replacement);
}

void replace_invalid_name_chars(char *name, char replacement, uint8_t blanks) {
    // Here '/' is replaced too, so name has to be a single component; a path would be joined into
    // one name.
    replace_name_chars(name, blanks ? "\\/:*?\"<>| " : "\\/:*?\"<>|", replacement);
}

// ---------------------------------------------------------------------------
// Renaming

// Renames without replacing: the kernel's no-replace rename; where the file
// system lacks it, a hard link (which never replaces) and the removal of the
// old name; where hard links are missing too, a test before the rename.
int rename_noreplace(const char *from, const char *to) {
    if (renameat2(AT_FDCWD, from, AT_FDCWD, to, RENAME_NOREPLACE) == 0) return 0;
    // These errors mean that the kernel or the file system lacks the no-replace rename. Others,
    // EEXIST among them, are the answer itself and go back to the caller.
    if (errno != EINVAL && errno != ENOSYS && errno != ENOTSUP) return -1;
    if (link(from, to) == 0) {
        if (unlink(from) == 0) return 0;
        int e = errno;
        // The old name could not be removed, so the new one is taken back and the file keeps its
        // single old name. errno is saved because this unlink may change it.
        unlink(to);
        errno = e;
        return -1;
    }
    if (errno != EPERM && errno != ENOTSUP && errno != ENOSYS) return -1;
    if (file_exists(to)) {
        errno = EEXIST;
        return -1;
    }
    return rename(from, to);
}

int rename_exchange(const char *a, const char *b) {
    return renameat2(AT_FDCWD, a, AT_FDCWD, b, RENAME_EXCHANGE);
}

// Gives old_name the name new_name, or the first free numbered form of it,
// by op (a no-replace rename, or a hard link), which fails with EEXIST when
// the name is taken.
static int place_numbered(int (*op)(const char *, const char *), const char *old_name, char *new_name,
                          size_t new_size, int first, int *used) {
    int unused;
    if (!used) used = &unused;
    *used = 0;
    // With first 0 or below the plain name is tried before the numbers, and *used stays 0 when it
    // was free. A positive first goes straight to the numbered forms.
    if (first <= 0) {
        if (op(old_name, new_name) == 0) return 0;
        if (errno != EEXIST) return -1;
        first = 1;
    }
    char candidate[EXIF_NAME_SIZE];
    for (int n = first; n <= NUMBERED_NAME_MAX; n++) {
        // Candidates come from the unchanged new_name, so "a.jpg" leads to "a(1).jpg" and
        // "a(2).jpg", not "a(1)(2).jpg". The second test is for a caller's buffer smaller than
        // EXIF_NAME_SIZE.
        if (make_numbered_name_sized(new_name, n, candidate, sizeof candidate) != 0 ||
            strlen(candidate) >= new_size) {
            errno = ENAMETOOLONG;
            return -1;
        }
        if (op(old_name, candidate) == 0) {
            memcpy(new_name, candidate, strlen(candidate) + 1);
            *used = n;
            return 0;
        }
        // Only a taken name is worth another number; a different error would not go away with it.
        if (errno != EEXIST) return -1;
    }
    errno = EEXIST;
    return -1;
}

// new_name goes in as the wanted name and comes back as the one given; on failure it is unchanged.
int rename_numbered(const char *old_name, char *new_name, size_t new_size) {
    return place_numbered(rename_noreplace, old_name, new_name, new_size, 0, nullptr);
}

int rename_numbered_from(const char *old_name, char *new_name, size_t new_size, int first, int *used) {
    return place_numbered(rename_noreplace, old_name, new_name, new_size, first, used);
}

// The old name stays, so afterwards both names lead to the same file.
int link_numbered(const char *old_name, char *new_name, size_t new_size) {
    return place_numbered(link, old_name, new_name, new_size, 0, nullptr);
}

// A link to the file behind a /proc/self/fd name, not to that name itself.
static int link_through(const char *fd_name, const char *to) {
    return linkat(AT_FDCWD, fd_name, AT_FDCWD, to, AT_SYMLINK_FOLLOW);
}

int link_numbered_fd(int fd, char *new_name, size_t new_size) {
    char fd_name[40];
    snprintf(fd_name, sizeof fd_name, "/proc/self/fd/%d", fd);
    return place_numbered(link_through, fd_name, new_name, new_size, 0, nullptr);
}

// ---------------------------------------------------------------------------
// Created-file list

// The key a name is recorded and looked up by: the identity of the
// directory it names a file in, and its last component. A directory that
// cannot be examined gives the identity 0 and the whole name.
struct CREATED_KEY {
    CREATED_DIR dir;
    // Points into the name the key was made from, so the key must not outlive that text;
    // created_list_add copies it.
    const char *leaf;
};

// The directory is examined, not the file, which need not exist. "a.jpg" and "./a.jpg" get the
// same key, as does a path to that directory through a symbolic link.
bool name_location(const char *name, CREATED_DIR *dir, const char **leaf) {
    const char *slash = strrchr(name, '/');
    std::string d = slash == nullptr ? "." : slash == name ? "/" : std::string(name, (size_t)(slash - name));
    struct stat st;
    if (stat(d.c_str(), &st) != 0) {
        *dir = {0, 0};
        *leaf = name;
        return false;
    }
    *dir = {(uint64_t)st.st_dev, (uint64_t)st.st_ino};
    *leaf = slash ? slash + 1 : name;
    return true;
}

static CREATED_KEY created_key(const char *name) {
    CREATED_KEY key;
    name_location(name, &key.dir, &key.leaf);
    return key;
}

// FNV-1a over the leaf and then the two directory numbers, low byte first.
static uint32_t key_hash(const CREATED_DIR &dir, const char *leaf) {
    uint32_t h = 2166136261u;
    for (const unsigned char *p = (const unsigned char *)leaf; *p; p++) h = (h ^ *p) * 16777619u;
    for (uint64_t v : {dir.device, dir.inode})
        for (int i = 0; i < 8; i++) h = (h ^ (uint8_t)(v >> (8 * i))) * 16777619u;
    return h;
}

// Open addressing with linear probing. size must be a power of two for the mask, and a slot must
// be free or the search would not end. Slots hold index + 1, so that 0 can mean empty.
static void hash_insert(uint32_t *hash, uint32_t size, const CREATED_DIR &dir, const char *leaf, uint32_t index) {
    uint32_t slot = key_hash(dir, leaf) & (size - 1);
    while (hash[slot]) slot = (slot + 1) & (size - 1);
    hash[slot] = index + 1;
}

// Allocations of the list end the process when memory runs out: a list that
// silently stopped recording would let a walk process its own output.
static void *list_alloc(int64_t bytes) {
    void *block = EXIF_MALLOC(bytes, EXIF_OWNER_CF);
    if (!block) exif_exit(EXIF_EXIT_FATAL);
    return block;
}

// The mask changes with the size, so the names are all placed anew. The old table goes once the
// new one is filled; on failure the list is unchanged.
static bool rebuild_hash(CREATED_LIST *list, uint32_t size) {
    uint32_t *hash = (uint32_t *)EXIF_MALLOC((int64_t)size * sizeof(uint32_t), EXIF_OWNER_CF);
    if (!hash) return false;
    memset(hash, 0, (size_t)size * sizeof(uint32_t));
    for (int32_t i = 0; i < list->count; i++) hash_insert(hash, size, list->dirs[i], list->names[i], (uint32_t)i);
    exif_mfree(list->hash, EXIF_OWNER_CF);
    list->hash = hash;
    list->hash_size = size;
    return true;
}

CREATED_LIST *created_list_new(int line) {
    CREATED_LIST *list = (CREATED_LIST *)exif_malloc(sizeof(CREATED_LIST), EXIF_OWNER_CF, line);
    if (!list) {
        exif_error("Error: Could not allocate memory for created file list\n");
        return nullptr;
    }
    memset(list, 0, sizeof *list);
    list->capacity = CREATED_LIST_TIME_MODE_AT;
    list->names = (char(*)[CREATED_NAME_MAX + 1])exif_malloc(
        (int64_t)list->capacity * (CREATED_NAME_MAX + 1), EXIF_OWNER_CF, line);
    list->dirs = (CREATED_DIR *)exif_malloc((int64_t)list->capacity * sizeof(CREATED_DIR), EXIF_OWNER_CF, line);
    // A power of two, as the masks need; doubling keeps it one.
    list->hash_size = 2048;
    list->hash = (uint32_t *)exif_malloc((int64_t)list->hash_size * sizeof(uint32_t), EXIF_OWNER_CF, line);
    if (!list->names || !list->dirs || !list->hash) {
        exif_mfree(list->names, EXIF_OWNER_CF);
        exif_mfree(list->dirs, EXIF_OWNER_CF);
        exif_mfree(list->hash, EXIF_OWNER_CF);
        exif_mfree(list, EXIF_OWNER_CF);
        exif_error("Error: Could not allocate memory for created file list\n");
        return nullptr;
    }
    // Names and dirs need no clearing, since entries at or beyond count are not read.
    memset(list->hash, 0, (size_t)list->hash_size * sizeof(uint32_t));
    list->start_time = get_time_now();
    // The list still works by name; with a start time of 0 the time mode does not turn on.
    if (list->start_time == 0) exif_error("Error: Can't get initial timestamp for creatred file list\n");
    return list;
}

void created_list_free(CREATED_LIST *list) {
    if (!list) return;
    exif_mfree(list->names, EXIF_OWNER_CF);
    exif_mfree(list->dirs, EXIF_OWNER_CF);
    exif_mfree(list->hash, EXIF_OWNER_CF);
    exif_mfree(list, EXIF_OWNER_CF);
}

void created_list_add(CREATED_LIST *list, const char *name) {
    if (!list) return;
    // The whole name is measured, not the last component, because it becomes the leaf when its
    // directory can't be examined and must then fit one row.
    if (strlen(name) > (size_t)CREATED_NAME_MAX)
        exif_fatal(EXIF_EXIT_LIMIT, "Error: File name '%s' too long - exiting\n", name);
    if (list->count == list->capacity) {
        int32_t capacity = list->capacity * 2;
        char(*names)[CREATED_NAME_MAX + 1] =
            (char(*)[CREATED_NAME_MAX + 1])list_alloc((int64_t)capacity * (CREATED_NAME_MAX + 1));
        memcpy(names, list->names, (size_t)list->count * (CREATED_NAME_MAX + 1));
        exif_mfree(list->names, EXIF_OWNER_CF);
        list->names = names;
        CREATED_DIR *dirs = (CREATED_DIR *)list_alloc((int64_t)capacity * sizeof(CREATED_DIR));
        memcpy(dirs, list->dirs, (size_t)list->count * sizeof(CREATED_DIR));
        exif_mfree(list->dirs, EXIF_OWNER_CF);
        list->dirs = dirs;
        list->capacity = capacity;
    }
    // Keeps the table at most half full, and runs before the insertion so that probing finds a
    // free slot. With 2048 slots the 1025th name doubles it: 1025 * 2 is above 2048.
    if ((uint32_t)(list->count + 1) * 2 > list->hash_size &&
        !rebuild_hash(list, list->hash_size * 2))
        exif_exit(EXIF_EXIT_FATAL);
    const CREATED_KEY key = created_key(name);
    memcpy(list->names[list->count], key.leaf, strlen(key.leaf) + 1);
    list->dirs[list->count] = key.dir;
    hash_insert(list->hash, list->hash_size, key.dir, key.leaf, (uint32_t)list->count);
    list->count++;
    // From this count on, created_list_contains also goes by modification time. The equality lets
    // the switch and its warning happen once.
    if (list->count == CREATED_LIST_TIME_MODE_AT && list->start_time != 0 && !list->time_mode) {
        list->time_mode = 1;
        // A file written in the second the list was started is not later than start_time, so the
        // time test can't tell it from older input.
        if (time_now() == list->start_time && !exif_settings->no_warnings)
            fprintf(stderr, "Created file list timestamp == now, should sleep.\n");
    }
}

uint8_t created_list_contains(const CREATED_LIST *list, const char *name) {
    // An empty list (never in time mode, which begins at its 1000th name)
    // holds nothing: no need to look at the file's directory.
    if (!list || list->count == 0) return 0;
    const CREATED_KEY key = created_key(name);
    uint32_t slot = key_hash(key.dir, key.leaf) & (list->hash_size - 1);
    for (; list->hash[slot]; slot = (slot + 1) & (list->hash_size - 1)) {
        const uint32_t i = list->hash[slot] - 1;
        if (list->dirs[i].device == key.dir.device && list->dirs[i].inode == key.dir.inode &&
            strcmp(list->names[i], key.leaf) == 0)
            return 1;
    }
    if (!list->time_mode) return 0;
    struct stat st;
    if (stat(name, &st) != 0) {
        exif_error("Error: Can't determine file modification timestamp for %s: %s\n", name, strerror(errno));
        exif_error("       File will be ignored\n");
        return 1;
    }
    return (int64_t)st.st_mtime > list->start_time ? 1 : 0;
}

// ---------------------------------------------------------------------------
// pixclone's remembered names

// Every name of the run is kept, whatever its length or their number: a
// name forgotten would be taken for new input by the directory modes.
static std::unordered_set<std::string> remembered;

// Names are compared as text, unlike in the created-file list: "a.jpg" and "./a.jpg" are two names
// here.
void remember_file_name(const char *name) { remembered.insert(name); }

uint8_t is_remembered_file(const char *name) { return remembered.count(name) ? 1 : 0; }

// Chooses a name without creating the file: for "a.jpg" and "-be" first "a-be.jpg", then
// "a-be(1).jpg" and so on. out needs EXIF_NAME_SIZE bytes, as make_numbered_name writes into it.
void make_backup_name(const char *path, const char *text, char *out) {
    char candidate[EXIF_NAME_SIZE];
    insert_before_extension(path, text, candidate);
    memcpy(out, candidate, strlen(candidate) + 1);
    for (int n = 1; n <= NUMBERED_NAME_MAX && file_exists(out); n++) {
        make_numbered_name(candidate, n, out);
        // Given when the last number is reached, before that name is tested; out keeps it even if
        // it is taken.
        if (n == NUMBERED_NAME_MAX)
            exif_warning("Warning: Maximum retry count for backup file reached, backup may not be created for %s\n",
                         path);
    }
}

}  // namespace pixlore
