// pixtime's main module: options and the date argument, the list of date
// fields, the in-place rewrite of one file, the walk and the usage text.
#include "tools/time_main.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <initializer_list>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

#include "blocks/iptc.h"
#include "blocks/xmp.h"
#include "core/exif_catalogue.h"
#include "core/exif_fileio.h"
#include "core/exif_filetype.h"
#include "core/exif_getopt.h"
#include "core/exif_names.h"
#include "core/exif_read.h"
#include "core/exif_record.h"
#include "core/exif_status.h"
#include "core/exif_version.h"
#include "core/exif_walk.h"
#include "core/pixlore.h"

namespace pixlore {

TIME_OPTIONS time_options;
DATE_FIELD date_fields[DATE_FIELD_SLOTS];

static const char TIME_OPTION_STRING[] = "asrdhqv?";

void build_date_field_list() {
    for (DATE_FIELD &f : date_fields) {
        memset(&f, 0, sizeof f);
        f.row = -1;
    }
    int slot = 0;
    for (int32_t row = 0; row < EXIF_END_ROW && slot < DATE_FIELD_SLOTS; row++) {
        const FIELD_DEF &d = exif_catalogue[row];
        if (!d.date) continue;
        DATE_FIELD &f = date_fields[slot++];
        f.row = row;
        f.group = (uint16_t)d.group;
        f.tag = (uint16_t)(d.tag & 0xFFFF);
        f.display_name = d.long_name;
        f.nickname = d.nickname;
        f.write_length = (int32_t)d.count;
        f.enabled = 1;
    }
}

static bool choose_action(int action) {
    if (time_options.action != TIME_ACTION_NONE) {
        exif_error("Error: More than one action specified.\n");
        return false;
    }
    time_options.action = action;
    return true;
}

int pixtime_parse_options(int argc, char *argv[]) {
    TIME_OPTIONS &o = time_options;
    memset(&o, 0, sizeof o);
    o.action = TIME_ACTION_NONE;
    if (argc <= 1) {
        o.show_version = 1;
        return argc;
    }
    bool error = false;
    optind = 1;
    optarg = nullptr;
    int c;
    while ((c = getopt(argc, argv, TIME_OPTION_STRING)) != -1) {
        switch (c) {
        case 'a':
            if (!choose_action(TIME_ACTION_ADD)) error = true;
            break;
        case 's':
            if (!choose_action(TIME_ACTION_SUBTRACT)) error = true;
            break;
        case 'r': o.recurse = 1; break;
        case 'd': exif_settings->debug = 1; break;
        case 'q': exif_settings->no_warnings = 1; break;
        case 'h':
        case '/': o.show_help = 1; break;
        case 'v': o.show_version = 1; break;
        default: error = true; break;  // '?' after the scanner's own message
        }
    }
    if (o.action == TIME_ACTION_NONE) o.action = TIME_ACTION_REPLACE;
    if (error) return -1;
    if (o.show_help || o.show_version) return optind;
    if (optind >= argc) {
        exif_error("Error: Date/time parameter missing\n");
        return -1;
    }
    if (parse_date_time(argv[optind], &o.offset) != 0) {
        exif_error("Error: Invalid date/time string entered: %s\n", argv[optind]);
        return -1;
    }
    return optind + 1;
}

// ---------------------------------------------------------------------------
// Rewriting one file

// Big-endian numbers read at a file position; false when the file is shorter.
static bool read_be(int fd, uint64_t at, int n, uint32_t *value) {
    uint8_t b[4];
    if (pread(fd, b, (size_t)n, (off_t)at) != n) return false;
    *value = 0;
    for (int i = 0; i < n; i++) *value = *value << 8 | b[i];
    return true;
}

// The span [start, end) of the file that holds its TIFF/EXIF data: the EXIF
// APP1 segment of a JPEG file (that of the JPEG inside a RAF file), the TTW
// block of an MRW file, the whole of a TIFF, ORF or ARW file. False for the
// other types, whose dates are not TIFF values.
static bool exif_data_span(int fd, const FILE_RECORD *rec, uint64_t size, uint64_t *start, uint64_t *end) {
    uint32_t a = 0, b = 0;
    switch (rec->file_type) {
    case FT_JPEG:
        if (rec->exif_seg.offset == 0) return false;
        *start = (uint64_t)rec->exif_seg.offset + 2;
        *end = (uint64_t)rec->exif_seg.offset + rec->exif_seg.length;
        break;
    case FT_TIFF:
    case FT_ORF:
    case FT_ARW:
        *start = 0;
        *end = size;
        break;
    case FT_RAF: {
        // The embedded JPEG's offset (its low half, as the reader takes it),
        // then that JPEG's first segment, which must be the EXIF APP1.
        if (!read_be(fd, (uint64_t)file_type_attrs(FT_RAF)->jpeg_offset_pos, 2, &a)) return false;
        if (!read_be(fd, (uint64_t)a + 2, 2, &b) || b != 0xFFE1) return false;
        if (!read_be(fd, (uint64_t)a + 4, 2, &b)) return false;
        *start = (uint64_t)a + 6;
        *end = (uint64_t)a + 4 + b;
        break;
    }
    case FT_MRW: {
        // "\0MRM", the length of the block area, then blocks: "\0" and three
        // letters, a length, the data.
        uint32_t area = 0;
        if (!read_be(fd, 4, 4, &area)) return false;
        uint64_t p = 8, area_end = 8 + (uint64_t)area;
        while (p + 8 <= area_end) {
            uint32_t tag = 0, length = 0;
            if (!read_be(fd, p, 4, &tag) || !read_be(fd, p + 4, 4, &length)) return false;
            if (tag == 0x00545457) {  // "\0TTW"
                *start = p + 8;
                *end = p + 8 + length;
                break;
            }
            p += 8 + (uint64_t)length;
        }
        if (p + 8 > area_end) return false;
        break;
    }
    default: return false;
    }
    if (*end > size) *end = size;
    return *start < *end;
}

// True when the descriptor is the file standard output or standard error
// writes to: rewriting it would mix the run's report into the file.
static bool is_own_output(const struct stat *st) {
    for (int fd : {STDOUT_FILENO, STDERR_FILENO}) {
        struct stat o;
        if (fstat(fd, &o) == 0 && S_ISREG(o.st_mode) && o.st_dev == st->st_dev && o.st_ino == st->st_ino)
            return true;
    }
    return false;
}

// A date text as stored: its 19 characters and the terminator, or the 19
// characters alone (some cameras count no terminator; the value is then
// exactly the date, and the new one takes its 19 bytes).
const int DATE_TEXT_LENGTH = EXIF_DATE_TEXT_SIZE - 1;

// One date value to write: where, how many bytes, the old and new texts.
struct DATE_CHANGE {
    const DATE_FIELD *slot;
    uint64_t at;
    size_t length;                         // 20, or 19 for a value without terminator
    char old_text[EXIF_DATE_TEXT_SIZE + 1];
    char new_text[EXIF_DATE_TEXT_SIZE];
};

enum DATE_PLAN { DATE_NOTHING, DATE_WRITE, DATE_FAILED };

// One date value: read, checked and changed, not yet written. DATE_NOTHING
// when the file has no such field (or only a record that borrowed the
// row), DATE_FAILED when the value cannot be changed (reported).
static DATE_PLAN plan_date(int fd, const char *path, const DATE_FIELD &slot, const FILE_RECORD *rec,
                           uint64_t span_start, uint64_t span_end, DATE_CHANGE *c) {
    int32_t index = field_index_for_row(rec, slot.row, FIELD_PICK_FIRST);
    if (index < 0) return DATE_NOTHING;  // the file has no such field
    const FIELD_RECORD &f = rec->fields[index];
    const FIELD_STANDING standing = field_standing(&f, slot.row);
    const uint64_t at = f.value_offset;
    const uint64_t length = f.count == (uint32_t)DATE_TEXT_LENGTH ? DATE_TEXT_LENGTH : EXIF_DATE_TEXT_SIZE;
    // Only a date text stored where the reader says, inside the EXIF data,
    // may be overwritten: anything else may be another block's bytes. A
    // record that only borrowed the row (a maker note's tag of the same
    // number) holds something else: it is never written, and no date of
    // the file.
    if (standing != FIELD_OWN || f.data_type != DT_STRING || f.count < (uint32_t)DATE_TEXT_LENGTH ||
        (int32_t)length > slot.write_length || at < span_start || at > span_end || span_end - at < length) {
        exif_warning("Warning: %s: %s is not a %d-byte date text inside the EXIF data; not changed\n", path,
                     slot.nickname, EXIF_DATE_TEXT_SIZE);
        return standing == FIELD_OWN ? DATE_FAILED : DATE_NOTHING;
    }
    memset(c->old_text, 0, sizeof c->old_text);
    if (pread(fd, c->old_text, (size_t)length, (off_t)at) != (ssize_t)length) return DATE_NOTHING;
    c->old_text[EXIF_DATE_TEXT_SIZE] = 0;
    c->slot = &slot;
    c->at = at;
    c->length = (size_t)length;

    const TIME_OPTIONS &o = time_options;
    DATE_PARTS date;
    bool valid = parse_date_time(c->old_text, &date) == 0;
    // Adding and subtracting need a day of the calendar to start from.
    if (valid && o.action != TIME_ACTION_REPLACE && !date_is_calendar(&date)) valid = false;
    if (!valid) {
        exif_warning("Warning: Invalid date %s in file %s\n", c->old_text, path);
        if (o.action != TIME_ACTION_REPLACE) {
            exif_error("Error: %s: %s in file is corrupt. Use replace option to fix it\n", path, slot.display_name);
            return DATE_FAILED;
        }
    }
    int r = o.action == TIME_ACTION_ADD        ? date_add(&date, &o.offset)
            : o.action == TIME_ACTION_SUBTRACT ? date_subtract(&date, &o.offset)
                                               : date_replace(&date, &o.offset);
    if (r == DATE_OUT_OF_RANGE) {
        exif_error("Error: %s: %s would leave the years %d to %d; not changed\n", path, slot.display_name,
                   DATE_YEAR_MIN, DATE_YEAR_MAX);
        return DATE_FAILED;
    }
    if (r == DATE_BAD_MONTH || format_exif_date(&date, c->new_text) != 0) {
        exif_error("Error: %s: %s in file has month %d; replace the month to fix it\n", path, slot.display_name,
                   date.month);
        return DATE_FAILED;
    }
    return DATE_WRITE;
}

// The buffer of the span written, kept from file to file.
static uint8_t *span_buffer;
static size_t span_capacity;

static uint8_t *span_of(size_t length) {
    if (length <= span_capacity) return span_buffer;
    exif_mfree(span_buffer, "DT");
    span_capacity = 0;
    span_buffer = (uint8_t *)EXIF_MALLOC((int64_t)length, "DT");  // a failure is reported
    if (span_buffer) span_capacity = length;
    return span_buffer;
}

// Writes the planned values with one positioned write of the span from the
// first to the last of them, the bytes between as they were read (under the
// lock), so that a kill leaves the file with all its old dates or all the
// new ones. After a failed write each value gets its old bytes back.
// Returns false after a failure (reported).
static bool write_dates(int fd, const char *path, const DATE_CHANGE *changes, int count) {
    if (count == 0) return true;
    uint64_t first = changes[0].at, end = changes[0].at + changes[0].length;
    for (int i = 1; i < count; i++) {
        first = std::min(first, changes[i].at);
        end = std::max(end, changes[i].at + changes[i].length);
    }
    const size_t length = (size_t)(end - first);
    uint8_t *span = span_of(length);
    errno = 0;
    bool ok = span != nullptr && pread(fd, span, length, (off_t)first) == (ssize_t)length;
    if (!ok) {
        exif_error("Error: Can't read file %s: %s\n", path, strerror(errno ? errno : ENOMEM));
        return false;
    }
    for (int i = 0; i < count; i++) memcpy(span + (changes[i].at - first), changes[i].new_text, changes[i].length);
    // A short write (at a file-size limit, on a full disk) is continued,
    // for the system's reason why the rest cannot go.
    size_t written = 0;
    ssize_t n = 0;
    errno = 0;
    while (written < length && (n = pwrite(fd, span + written, length - written, (off_t)(first + written))) > 0)
        written += (size_t)n;
    if (written < length) {
        const int err = n < 0 && errno ? errno : EIO;
        std::string fields = changes[0].slot->nickname;
        for (int i = 1; i < count; i++) fields += std::string(", ") + changes[i].slot->nickname;
        exif_error("Error: %s: Write failed for %s: %s\n", path, fields.c_str(), strerror(err));
        // The bytes written get their old values back.
        for (int j = count - 1; j >= 0; j--) {
            const DATE_CHANGE &c = changes[j];
            if (c.at >= first + written) continue;
            const size_t part = (size_t)std::min<uint64_t>(c.length, first + written - c.at);
            if (pwrite(fd, c.old_text, part, (off_t)c.at) != (ssize_t)part)
                exif_error("Error: %s: Can't restore %s: %s\n", path, c.slot->nickname, strerror(errno));
        }
        return false;
    }
    for (int i = 0; i < count; i++)
        printf("%s: %-20s %s -> %s\n", path, changes[i].slot->display_name, changes[i].old_text, changes[i].new_text);
    return true;
}

void modify_exif_dates(const char *name, const FILE_RECORD *rec) {
    const char *path = rec->path;
    int fd = mf_open_shared(name, O_RDWR | O_CLOEXEC | O_NOCTTY);  // the file that was read
    if (fd < 0) {
        exif_error("Error: Can't open file %s: %s\n", path, strerror(errno));
        exif_note_file_failure();
        return;
    }
    struct stat st;
    if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        exif_error("Error: Can't open file %s: %s\n", path, strerror(errno ? errno : EINVAL));
        exif_note_file_failure();
        close(fd);
        return;
    }
    if (is_own_output(&st)) {
        exif_error("Error: %s: file receives this program's output; not changed\n", path);
        exif_note_file_failure();
        close(fd);
        return;
    }
    uint64_t span_start = 0, span_end = 0;
    if (!exif_data_span(fd, rec, (uint64_t)st.st_size, &span_start, &span_end)) span_start = span_end = 0;
    // Every new date first; the file takes them all, or none when one of
    // them cannot be made.
    DATE_CHANGE changes[DATE_FIELD_SLOTS];
    int count = 0;
    bool ok = true;
    for (const DATE_FIELD &slot : date_fields) {
        if (slot.row < 0) break;
        if (!slot.enabled) continue;
        const DATE_PLAN plan = plan_date(fd, path, slot, rec, span_start, span_end, &changes[count]);
        if (plan == DATE_FAILED) ok = false;
        if (plan == DATE_WRITE) count++;
    }
    if (ok) ok = write_dates(fd, path, changes, count);
    if (close(fd) != 0) {
        exif_error("Error: Can't close file %s: %s\n", path, strerror(errno));
        ok = false;
    }
    if (!ok) exif_note_file_failure();
}

// ---------------------------------------------------------------------------
// Operands

// A file with a value its read could not reach may hold a date that was not
// read: none of its dates is changed then (the reader warned of it).
static bool read_in_part(const FILE_RECORD *rec, EXIF_ERROR r) {
    if (r != EXIF_ERR_END_OF_BUFFER && r != EXIF_ERR_SEEK && r != EXIF_ERR_READ && r != EXIF_ERR_BAD_OFFSET)
        return false;
    exif_error("Error: File %s: EXIF data could not be read whole (%s); dates not changed\n", rec->path,
               exif_strerror(r));
    exif_note_file_failure();
    return true;
}

// The file is held (locked, so that our programs queue) from before its
// read until its dates are written, and is written only while it is still
// the file that was read, unchanged.
static void walk_held_file(const char *path, const char *name) {
    FILE_RECORD *rec = nullptr;
    IPTC_LIST *iptc = nullptr;
    XMP_RECORD *xmp = nullptr;
    EXIF_ERROR r = exif_read_file(path, name, nullptr, 0, &rec, &iptc, &xmp, 1);
    if (xmp) xmp_free_record(xmp);
    // EPS files are passed over before their read result counts.
    if (r == EXIF_ERR_NOT_IMAGE_FILE || rec->file_type == FT_EPSF || rec->file_type == FT_EPS_DOS) return;
    if (r == EXIF_ERR_NO_EXIF) {
        exif_warning("Warning: file %s is JPEG but does not contain EXIF information\n", rec->path);
        return;
    }
    if (r == EXIF_ERR_OPEN_FILE || exif_check_held_file(name) != EXIF_OK) {  // reported
        exif_note_file_failure();
        return;
    }
    if (read_in_part(rec, r)) return;
    modify_exif_dates(name, rec);
}

static bool walk_file(const char *path, const char *name, void *) {
    if (exif_hold_file(name, HOLD_WAIT_MS) == HOLD_BUSY) {
        exif_note_file_failure();
        return true;
    }
    walk_held_file(path, name);
    exif_release_held_file();
    return true;
}

static void file_operand(const char *operand) {
    if (exif_hold_file(operand, HOLD_WAIT_MS) == HOLD_BUSY) {
        exif_note_file_failure();
        return;
    }
    FILE_RECORD *rec = nullptr;
    IPTC_LIST *iptc = nullptr;
    XMP_RECORD *xmp = nullptr;
    EXIF_ERROR r = exif_read_file("", operand, nullptr, 0, &rec, &iptc, &xmp, 1);
    if (xmp) xmp_free_record(xmp);
    // An EPS file is refused as such, whatever its read result.
    if (r != EXIF_ERR_NOT_IMAGE_FILE && (rec->file_type == FT_EPSF || rec->file_type == FT_EPS_DOS)) {
        exif_error("Error: %s: EPS files not supported by pixtime\n", operand);
        exif_note_file_failure();
    } else if (r == EXIF_ERR_NOT_IMAGE_FILE || r == EXIF_ERR_NO_EXIF) {
        exif_error("Error: Cannot extract EXIF fields: %s\n", exif_strerror(r));
        // A photograph without EXIF data simply has no dates to change.
        if (r == EXIF_ERR_NOT_IMAGE_FILE) exif_note_file_failure();
    } else if (r == EXIF_ERR_OPEN_FILE || exif_check_held_file(operand) != EXIF_OK) {
        exif_note_file_failure();  // reported
    } else if (!read_in_part(rec, r)) {
        modify_exif_dates(operand, rec);
    }
    exif_release_held_file();
}

static void run_operand(const char *operand) {
    static char path[EXIF_NAME_SIZE];
    switch (get_path_type(operand)) {
    case PATH_DIRECTORY:
    case PATH_DOT:
    case PATH_DOTDOT: {
        DIR_WALK walk = {};
        walk.recurse = time_options.recurse;
        walk.file = walk_file;
        dir_walk_operand(operand, path, sizeof path, &walk);
        break;
    }
    case PATH_FILE: file_operand(operand); break;
    default: exif_note_file_failure(); break;  // reported by get_path_type
    }
}

int pixtime_main(int argc, char *argv[]) {
    const uint8_t debug = argc > 0 && argv[0] && argv[0][0] == '+' ? 1 : 0;
    init_settings(debug, 0);
    iptc_startup();
    xmp_startup();
    exif_reset_file_failures();
    build_date_field_list();

    int first = pixtime_parse_options(argc, argv);
    if (first < 0) return EXIF_EXIT_LIMIT;
    if (time_options.show_help) {
        pixtime_usage();
        return 0;
    }
    if (time_options.show_version) {
        print_version("pixtime");
        return 0;
    }
    xmp_set_packet_reading(false);  // dates are rewritten in the EXIF data only
    if (walk_save_dir() != 0) return EXIF_EXIT_LIMIT;
    for (int i = first; i < argc; i++) {
        run_operand(argv[i]);
        if (walk_restore_dir() != 0) exif_note_file_failure();
    }
    walk_release_dir();
    fflush(stdout);
    return exif_run_status(0);
}

// ---------------------------------------------------------------------------
// Usage

// clang-format off
// line text                                                          %s arguments
static const USAGE_LINE usage_lines[] = {
    {"\n", nullptr, nullptr},
    {"NAME\n", nullptr, nullptr},
    {"\n", nullptr, nullptr},
    {"   pixtime - Modify EXIF date fields in one or more image files\n", nullptr, nullptr},
    {"\n", nullptr, nullptr},
    {"SYNOPSIS\n", nullptr, nullptr},
    {"\n", nullptr, nullptr},
    {"   pixtime [%cqr] %ca date-time file...\n", nullptr, nullptr},
    {"   pixtime [%cqr] %cs date-time file...\n", nullptr, nullptr},
    {"   pixtime [%cqr]    date-time file...\n", nullptr, nullptr},
    {"   pixtime [%ch|?|v]\n", nullptr, nullptr},
    {"\n", nullptr, nullptr},
    {"OPTIONS\n", nullptr, nullptr},
    {"   %ca       Add date-time to all EXIF date fields\n", nullptr, nullptr},
    {"   %ch       Display usage information.\n", nullptr, nullptr},
    {"   %cs       Subtract date-time from all EXIF date fields\n", nullptr, nullptr},
    {"   %cr       Include subdirectories.\n", nullptr, nullptr},
    {"   %cv       Display program version information\n", nullptr, nullptr},
    {"   %c?       Display usage information.\n", nullptr, nullptr},
    {"\n", nullptr, nullptr},
};
// clang-format on

void pixtime_usage() { print_usage_lines(usage_lines, sizeof usage_lines / sizeof usage_lines[0]); }

}  // namespace pixlore
