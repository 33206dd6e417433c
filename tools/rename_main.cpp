// pixrename's main module: options, the operand loop and walk, renaming one
// file by the template, setting its times, and the usage text.
#include "tools/rename_main.h"

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <set>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <unordered_map>
#include <utility>
#include <vector>

#include "blocks/iptc.h"
#include "blocks/xmp.h"
#include "blocks/xmp_nick.h"
#include "core/exif_catalogue.h"
#include "core/exif_fileio.h"
#include "core/exif_getopt.h"
#include "core/exif_list.h"
#include "core/exif_names.h"
#include "core/exif_pseudo.h"
#include "core/exif_read.h"
#include "core/exif_record.h"
#include "core/exif_status.h"
#include "core/exif_template.h"
#include "core/exif_version.h"
#include "core/exif_walk.h"
#include "core/exif_win.h"
#include "core/pixlore.h"
#include "tools/time_shift.h"

namespace pixlore {

RENAME_OPTIONS rename_options;

static const char RENAME_OPTION_STRING[] = "c:dhn:p:rstv?y";
static const char INVALID_NAME_CHARS[] = "\\/:*?\"<>|";

// Files renamed in this run, by device and inode: a file is renamed at most
// once, under whatever name it shows up again.
static std::set<std::pair<uint64_t, uint64_t>> renamed_files;

// The next numbered name to try for a new name in a directory (the
// directory's identity, '/', the name): the names below it were taken when
// this run tried them, so that many photographs of one second cost one
// rename each. A name this run frees brings it back down.
static std::unordered_map<std::string, int> next_number;

// The metadata fields the template names (in its per-file section): fields
// of the EXIF catalogue, IPTC datasets, XMP properties and the parts of the
// date taken. Pseudo fields of the file itself (its old name and the parts
// of it, generated names, size and times) are not among them.
static std::vector<std::string> metadata_names;

// Set while an operand follows the current one: only a later operand can
// name a file renamed now, so only then is its identity recorded.
static bool operands_follow;

static bool file_identity(const char *name, std::pair<uint64_t, uint64_t> *id) {
    struct stat st;
    if (stat(name, &st) != 0) return false;
    *id = {(uint64_t)st.st_dev, (uint64_t)st.st_ino};
    return true;
}

bool is_valid_replacement_char(char c) { return c != 0 && strchr(INVALID_NAME_CHARS, c) == nullptr; }

int set_name_template(const char *text) {
    RENAME_OPTIONS &o = rename_options;
    if (text[0] == '@') {
        if (text[1] == 0) {
            exif_error("Error: File name expected after @ on %cn command line argument\n", '/');
            return 1;
        }
        int n = read_list_file(text + 1, o.name_template, (int)sizeof o.name_template);
        // The line end of a template file is no part of the name.
        while (n > 0 && (o.name_template[n - 1] == '\n' || o.name_template[n - 1] == '\r')) o.name_template[--n] = 0;
        if (n <= 0) return 1;
        o.template_length = n;
        return 0;
    }
    size_t n = strlen(text);
    if (n > (size_t)RENAME_TEMPLATE_MAX) {
        exif_error("Error: File name template (%cn option) too long. Must be less than %d bytes\n", '/',
                   RENAME_TEMPLATE_MAX);
        return 1;
    }
    memcpy(o.name_template, text, n + 1);
    o.template_length = (int)n;
    return 0;
}

int pixrename_parse_options(int argc, char16_t *wargv[], char ***argv) {
    RENAME_OPTIONS &o = rename_options;
    memset(&o, 0, sizeof o);
    o.replacement = '-';
    argv_from_wide(argc, wargv, argv);
    if (argc <= 1) {
        o.show_version = 1;
        return argc;
    }
    SETTINGS *s = exif_settings;
    char16_t *const *wide = wargv;
    char16_t **oem_wide = nullptr;
    int option_count = 0;
    bool error = false;
    optind = 1;
    optarg = nullptr;
    int c;
    while ((c = getopt(argc, *argv, RENAME_OPTION_STRING)) != -1) {
        option_count++;
        const char *arg = optarg;
        switch (c) {
        case 'c':
            o.replacement = arg[0];
            if (!is_valid_replacement_char(o.replacement)) {
                exif_error("Error: Invalid replacement character '%.1s' specified\n", arg);
                exif_error("       Replacement character cannot be any of the following '%s'\n", INVALID_NAME_CHARS);
                error = true;
            }
            break;
        case 'd': s->debug = 1; break;
        case 'h':
        case '/': o.show_help = 1; break;
        case 'n':
            if (set_name_template(arg) != 0) error = true;
            break;
        case 'p': {
            uint32_t before = s->cmd_cp;
            if (parse_charset_option(arg) != 0) error = true;
            // File names are the bytes given: there is no switch of the file
            // functions to make, only the arguments to convert again.
            if (s->cmd_cp != before) argv_from_wide(argc, wide, argv);
            break;
        }
        case 'r': o.recurse = 1; break;
        case 's': o.replace_blanks = 1; break;
        case 't': o.set_time = 1; break;
        case 'v': o.show_version = 1; break;
        case 'y':
            if (!take_oem_arguments(option_count, argc, &wide, &oem_wide, argv)) error = true;
            break;
        default: break;  // reported by the scanner, and otherwise ignored
        }
    }
    if (oem_wide) free_argv(oem_wide);
    return error ? -1 : optind;
}

// The names between braces of the template's per-file section, in order,
// read as the template engine reads them: a '{' restarts a name, a
// character that no name holds abandons it, and the markers {exif-head},
// {exif-file} and {exif-tail} change the section.
static std::vector<std::string> template_names(const char *tmpl, int length) {
    enum { TEXT, NAME, BACKSLASH } state = TEXT;
    uint16_t section = TEMPLATE_FILE;
    int start = 0;
    std::vector<std::string> names;
    for (int i = 0; i < length; i++) {
        const int cls = template_char_class(tmpl, i, length - 1);
        if (state != NAME) {
            state = cls == TC_OPEN ? NAME : cls == TC_BACKSLASH && state == TEXT ? BACKSLASH : TEXT;
            start = i + 1;
        } else if (cls == TC_OPEN) {
            start = i + 1;
        } else if (cls == TC_CLOSE) {
            state = TEXT;
            std::string name(tmpl + start, (size_t)(i - start));
            if (str_icmp(name.c_str(), "exif-head") == 0) section = TEMPLATE_HEAD;
            else if (str_icmp(name.c_str(), "exif-file") == 0) section = TEMPLATE_FILE;
            else if (str_icmp(name.c_str(), "exif-tail") == 0) section = TEMPLATE_TAIL;
            else if (section == TEMPLATE_FILE && !name.empty() && name.size() <= (size_t)TEMPLATE_NAME_MAX)
                names.push_back(name);
        } else if (cls != TC_NAME && cls != TC_ESCAPE) {
            state = TEXT;
        }
    }
    return names;
}

// True when a name is a metadata field of the file (see metadata_names).
static bool is_metadata_name(const char *n) {
    const char *sub_part = "";
    if (catalogue_find_nickname(n) >= 0 || iptc_find_nickname(n) >= 0 || xmp_find_nickname(n, &sub_part) >= 0)
        return true;
    const int row = pseudo_find_nickname(n);
    return row >= 0 && pseudo_fields[row].category == PSEUDO_DATE_PARTS;
}

// True when the template may take a value from an XMP packet: a name that
// the EXIF catalogue and the IPTC datasets do not know, unless it is a
// pseudo field and no XMP property. Without one, packets are not parsed for
// every file.
static bool template_uses_xmp(const std::vector<std::string> &names) {
    for (const std::string &name : names) {
        const char *n = name.c_str();
        if (catalogue_find_nickname(n) >= 0 || iptc_find_nickname(n) >= 0) continue;
        if (pseudo_find_nickname(n) < 0 || name.size() > (size_t)XMP_NICKNAME_MAX ||
            name.find_first_of("[]*.") != std::string::npos || xmp_parse_nickname(n, 0, nullptr) >= 0)
            return true;
    }
    return false;
}

// True when the file has a value for none of the metadata fields that the
// template names (and it names some).
static bool metadata_fields_missing() {
    for (const std::string &name : metadata_names) {
        const char *value = nullptr;
        if (field_value_by_nickname(name.c_str(), &value) == 0 && value && *value) return false;
    }
    return !metadata_names.empty();
}

// ---------------------------------------------------------------------------
// One file

// The separator between the directory text and a name in messages.
static const char *sep_of(const char *path) { return path[0] ? "/" : ""; }

int set_file_time(const char *path, const char *name) {
    const char *date = nullptr;
    if (field_value_by_nickname("date-taken", &date) != 0 || !date) {
        date = nullptr;
        if (field_value_by_nickname("date-digi", &date) == 0 && date) {
            exif_warning("Warning: 'Date Taken' field not found, using 'Date Digitized'\n");
        } else if (date = nullptr, field_value_by_nickname("date-mod", &date) == 0 && date) {
            exif_warning("Warning: 'Date Taken' field not found, using 'Date Modified'\n");
        } else {
            exif_error("Error: Can't set timestamp for file %s%s%s, EXIF date field missing\n", path, sep_of(path),
                       name);
            return 1;
        }
    }
    // Only a whole date of the calendar goes to the runtime: it would make a
    // time of some other day out of month 0, day 32 or year 0.
    DATE_PARTS d;
    bool valid = strlen(date) == EXIF_DATE_TEXT_SIZE - 1 && date[10] == ' ' && parse_date_time(date, &d) == 0 &&
                 d.year_present && d.month_present && d.day_present && d.hour_present && d.minute_present &&
                 d.second_present && date_is_calendar(&d);
    time_t t = -1;
    if (valid) {
        struct tm tm;
        memset(&tm, 0, sizeof tm);
        tm.tm_year = d.year - 1900;
        tm.tm_mon = d.month - 1;
        tm.tm_mday = d.day;
        tm.tm_hour = d.hour;
        tm.tm_min = d.minute;
        tm.tm_sec = d.second;
        tm.tm_isdst = -1;  // the runtime decides on daylight saving
        t = mktime(&tm);
    }
    if (t == (time_t)-1) {
        exif_error("Can't convert EXIF date/time (%s) to file timestamp for file %s\n", date, name);
        return 1;
    }
    struct timespec times[2];
    times[0].tv_sec = times[1].tv_sec = t;
    times[0].tv_nsec = times[1].tv_nsec = 0;
    // The held file is the one that was read, whatever its name holds now.
    const int held = exif_holds_file(name) ? exif_held_fd() : -1;
    if ((held >= 0 ? futimens(held, times) : utimensat(AT_FDCWD, name, times, 0)) != 0) {
        exif_error("ERROR: Could not set file time on file %s%s%s: %s\n", path, sep_of(path), name, strerror(errno));
        return 1;
    }
    return 0;
}

// True when the name has no base: empty, dots only, or nothing before the
// extension (".jpg"), which would make a hidden file.
static bool lacks_base_name(const char *name) {
    if (name[strspn(name, ".")] == 0) return true;
    char base[EXIF_NAME_SIZE];
    get_file_base(name, base);
    return base[0] == 0;
}

// Where a name lies (name_location): the identity of its directory and its
// last component; when the directory cannot be looked at, identity 0 and
// the whole name.
struct NAME_PLACE {
    CREATED_DIR dir;
    const char *leaf;
    bool found;
};

static NAME_PLACE place_of(const char *name) {
    NAME_PLACE p;
    p.leaf = name;
    p.found = name_location(name, &p.dir, &p.leaf);
    return p;
}

// The key of next_number for a name of a directory.
static std::string number_key(const CREATED_DIR &dir, const char *leaf) {
    return std::to_string(dir.device) + ":" + std::to_string(dir.inode) + "/" + leaf;
}

// Which form of the new name the file's own name (in the working directory)
// is: 0 the plain name, n the numbered name "(n)", -1 neither.
static int own_number(const NAME_PLACE &own, const NAME_PLACE &wanted) {
    if (!own.found || !wanted.found || own.dir.device != wanted.dir.device || own.dir.inode != wanted.dir.inode)
        return -1;
    if (strcmp(own.leaf, wanted.leaf) == 0) return 0;
    char base[EXIF_NAME_SIZE];
    int n = 0;
    return numbered_name_base(own.leaf, base, sizeof base, &n) && strcmp(base, wanted.leaf) == 0 ? n : -1;
}

// True when the numbered form n (0 the plain name) of the name is taken.
static bool numbered_form_taken(const char *name, int n) {
    char form[EXIF_NAME_SIZE];
    if (n == 0) return file_exists(name) != 0;
    return make_numbered_name_sized(name, n, form, sizeof form) != 0 || file_exists(form) != 0;
}

// A file renamed away from its name frees it: a later file may take it.
static void note_name_freed(const NAME_PLACE &freed) {
    next_number.erase(number_key(freed.dir, freed.leaf));
    char base[EXIF_NAME_SIZE];
    int n = 0;
    if (!numbered_name_base(freed.leaf, base, sizeof base, &n)) return;
    auto hint = next_number.find(number_key(freed.dir, base));
    if (hint != next_number.end() && hint->second > n) hint->second = n;
}

int rename_file(const char *path, const char *name, CREATED_LIST *created) {
    const RENAME_OPTIONS &o = rename_options;
    const char *sep = sep_of(path);
    char new_name[EXIF_NAME_SIZE];
    EXIF_ERROR r = template_expand_name(o.name_template, o.template_length, new_name, (uint16_t)sizeof new_name,
                                        o.replacement);
    // Fields absent from the file substitute nothing; with every metadata
    // field of the template absent, the old name's parts are no new name.
    if (r == EXIF_ERR_NO_NICKNAMES || metadata_fields_missing()) {
        exif_error("Error: File %s%s%s not renamed to '%s' because no fields substituted into name\n", path, sep,
                   name, new_name);
        return 1;
    }
    if (new_name[0] == 0) {
        exif_error("Error: File %s%s%s not renamed as new file name is zero bytes long\n", path, sep, name);
        return 1;
    }
    replace_invalid_name_chars(new_name, o.replacement, o.replace_blanks);
    // Control characters (a line end from a value) are no better in a name.
    for (char *p = new_name; *p; p++)
        if ((unsigned char)*p < 0x20 || *p == 0x7F) *p = o.replacement;
    if (lacks_base_name(new_name)) {
        exif_error("Error: File %s%s%s not renamed to '%s' because new name has no base name\n", path, sep, name,
                   new_name);
        return 1;
    }
    if (r == EXIF_ERR_END_OF_BUFFER || strlen(new_name) > (size_t)NAME_MAX) {
        exif_error("Error: Can't rename %s%s%s: %s\n", path, sep, name, strerror(ENAMETOOLONG));
        return 1;
    }
    std::pair<uint64_t, uint64_t> id;
    bool known = operands_follow && file_identity(name, &id);
    const NAME_PLACE here = place_of(name), there = place_of(new_name);
    const std::string key = number_key(there.dir, there.leaf);
    auto hint = next_number.find(key);
    const int first = hint == next_number.end() ? 0 : hint->second;
    // A file whose name is its new name, or the numbered form of it that is
    // the first one free but for the file itself, keeps its name.
    const int own = own_number(here, there);
    int from = first;
    while (from < own && numbered_form_taken(new_name, from)) from++;
    if (own >= 0 && from >= own) {
        if (own + 1 > first) next_number[key] = own + 1;
        created_list_add(created, name);
        return 0;
    }
    int used = 0;
    int rc = rename_numbered_from(name, new_name, sizeof new_name, from, &used);
    int e = errno;
    if (rc == 0) {
        next_number[key] = used + 1;
        note_name_freed(here);
    }
    created_list_add(created, new_name);
    if (rc != 0) {
        if (e == EEXIST)
            exif_error("Error: Can't rename %s%s%s: '%s' and its numbered names up to (%d) all exist\n", path, sep,
                       name, new_name, NUMBERED_NAME_MAX);
        else
            exif_error("Error: Can't rename %s%s%s: %s\n", path, sep, name, strerror(e));
        return 1;
    }
    if (known) renamed_files.insert(id);
    return 0;
}

// Reads and handles one file of the current directory.
static void process_file(const char *path, const char *name, CREATED_LIST *created, bool from_walk) {
    // A walk lists a directory before it renames anything there and passes
    // over the names given; an operand may name a file renamed before.
    std::pair<uint64_t, uint64_t> id;
    if (!from_walk && rename_options.template_length && file_identity(name, &id) && renamed_files.count(id)) return;
    // The file is held (locked, so that our programs queue: no edit of it
    // runs while it is read and renamed) from before its read, and renamed
    // or given its times only while the name still holds the file read,
    // unchanged.
    if (exif_hold_file(name, HOLD_WAIT_MS) == HOLD_BUSY) {
        exif_note_file_failure();
        return;
    }
    FILE_RECORD *rec = nullptr;
    IPTC_LIST *iptc = nullptr;
    XMP_RECORD *xmp = nullptr;
    EXIF_ERROR r = exif_read_file(path, name, nullptr, 0, &rec, &iptc, &xmp, 1);
    bool failed = false;
    if (from_walk && r == EXIF_ERR_NO_EXIF) {
        exif_warning("Warning: File %s is JPEG but does not contain EXIF information\n", rec->path);
    } else if (from_walk && r == EXIF_ERR_NOT_IMAGE_FILE) {
        // not an image: passed over
    } else if (r == EXIF_ERR_NOT_IMAGE_FILE || r == EXIF_ERR_NO_EXIF) {
        exif_error("Error: Cannot extract EXIF fields: %s\n", exif_strerror(r));
        // A photograph without EXIF data simply holds nothing to go by.
        failed = r == EXIF_ERR_NOT_IMAGE_FILE;
    } else if (r == EXIF_ERR_OPEN_FILE) {
        failed = true;  // reported by the reader
    } else {
        // The times first, on the file under its old name.
        if (exif_check_held_file(name) != EXIF_OK) {
            failed = true;
        } else {
            if (rename_options.set_time && set_file_time(path, name) != 0) failed = true;
            if (rename_options.template_length && rename_file(path, name, created) != 0) failed = true;
        }
    }
    exif_release_held_file();
    if (xmp) xmp_free_record(xmp);
    if (failed) exif_note_file_failure();
}

// ---------------------------------------------------------------------------
// Operands

static void *no_list() {
    exif_error("Error: Can't allocate memory for created file list\n");
    exif_exit(EXIF_EXIT_FATAL);
}

static bool walk_file(const char *path, const char *name, void *created) {
    process_file(path, name, (CREATED_LIST *)created, true);
    return true;
}

static void run_operand(const char *operand, CREATED_LIST *created) {
    static char path[EXIF_NAME_SIZE];
    static char directory[EXIF_NAME_SIZE], name[EXIF_NAME_SIZE];
    path[0] = 0;
    switch (get_path_type(operand)) {
    case PATH_DIRECTORY:
    case PATH_DOT:
    case PATH_DOTDOT: {
        DIR_WALK walk = {};
        walk.recurse = rename_options.recurse;
        walk.created = created;
        walk.file = walk_file;
        walk.context = created;
        dir_walk_operand(operand, path, sizeof path, &walk);
        break;
    }
    case PATH_FILE:
        if (split_dir_name(operand, directory, name) != 0) {
            exif_error("Error: Can't open directory %s\n", operand);
            exif_note_file_failure();
            return;
        }
        if (directory[0]) {
            if (chdir(directory) != 0) {
                exif_error("Error: Can't open directory %s\n", directory);
                exif_note_file_failure();
                return;
            }
            snprintf(path, sizeof path, "%s", directory);
        }
        process_file(path, name, created, false);
        break;
    default: exif_note_file_failure(); break;  // reported by get_path_type
    }
}

int pixrename_main(int argc, char16_t *wargv[]) {
    const uint8_t debug = argc > 0 && wargv[0] && wargv[0][0] == u'+' ? 1 : 0;
    init_settings(debug, 0);
    iptc_startup();
    xmp_startup();
    exif_reset_file_failures();
    renamed_files.clear();
    next_number.clear();

    char **argv = nullptr;
    int first = pixrename_parse_options(argc, wargv, &argv);
    int status = 0;
    const RENAME_OPTIONS &o = rename_options;
    if (first < 0) {
        status = EXIF_EXIT_LIMIT;
    } else if (o.show_help) {
        pixrename_usage();
    } else if (o.show_version) {
        print_version("pixrename");
    } else if (!o.set_time && o.template_length == 0) {
        exif_error("Error: no valid action specified\n");
        status = EXIF_EXIT_LIMIT;
    } else if (walk_save_dir() != 0) {
        status = EXIF_EXIT_LIMIT;
    } else {
        CREATED_LIST *created = created_list_new(__LINE__);
        if (!created) no_list();
        const std::vector<std::string> names = template_names(o.name_template, o.template_length);
        metadata_names.clear();
        for (const std::string &n : names)
            if (is_metadata_name(n.c_str())) metadata_names.push_back(n);
        xmp_set_packet_reading(template_uses_xmp(names));
        for (int i = first; i < argc; i++) {
            operands_follow = i + 1 < argc;
            run_operand(argv[i], created);
            if (walk_restore_dir() != 0) exif_note_file_failure();
        }
        created_list_free(created);
        walk_release_dir();
        status = exif_run_status(0);
    }
    free_argv(argv);
    fflush(stdout);
    return status;
}

// ---------------------------------------------------------------------------
// Usage

static char replacement_text[2];  // the current replacement character, for its usage line

// clang-format off
// line text                                                                    %s arguments
static const USAGE_LINE usage_lines[] = {
    {"\n", nullptr, nullptr},
    {"NAME\n", nullptr, nullptr},
    {"\n", nullptr, nullptr},
    {"   pixrename - Change image file characteristics based on meta data\n", nullptr, nullptr},
    {"\n", nullptr, nullptr},
    {"SYNOPSIS\n", nullptr, nullptr},
    {"\n", nullptr, nullptr},
    {"   pixrename [%cy] [%cp charset-list] [%cr] [%cs] [%ct] [%cc x] \\\n", nullptr, nullptr},
    {"            [%cn template|@template-file|@-] file...\n\n", nullptr, nullptr},
    {"   pixrename [%ch|?|v]\n\n", nullptr, nullptr},
    {"\n", nullptr, nullptr},
    {"OPTIONS\n", nullptr, nullptr},
    {"   %cc x     Set char with which to replace invalid file chars.\n", nullptr, nullptr},
    {"            The default value is '%s'.\n", replacement_text, nullptr},
    {"   %ch       Display usage information.\n", nullptr, nullptr},
    {"   %cn [\"template\"|@filename|@-]\n", nullptr, nullptr},
    {"            Rename file as specified in template\n", nullptr, nullptr},
};
// behind the lines of the character-set option
static const USAGE_LINE usage_lines_middle[] = {
    {"   %cr       Include subdirectories. \n", nullptr, nullptr},
    {"   %cs       Replace any spaces in the file name (see %cc option)\n", nullptr, nullptr},
    {"   %ct       Set file Last Modified time to the time photo was taken\n", nullptr, nullptr},
    {"   %cv       Display program version information\n", nullptr, nullptr},
};
// behind the lines of the /y option
static const USAGE_LINE usage_lines_end[] = {
    {"   %c?       Display this usage information.\n", nullptr, nullptr},
    {"\n", nullptr, nullptr},
};
// clang-format on

void pixrename_usage() {
    replacement_text[0] = rename_options.replacement;
    replacement_text[1] = 0;
    print_usage_lines(usage_lines, sizeof usage_lines / sizeof usage_lines[0]);
    print_usage_lines(usage_charset_option, USAGE_CHARSET_OPTION_LINES);
    print_usage_lines(usage_lines_middle, sizeof usage_lines_middle / sizeof usage_lines_middle[0]);
    print_usage_lines(usage_y_option, USAGE_Y_OPTION_LINES);
    print_usage_lines(usage_lines_end, sizeof usage_lines_end / sizeof usage_lines_end[0]);
}

}  // namespace pixlore
