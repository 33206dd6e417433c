// pixamend's command line, its main loop over the operands and the
// directory walk, and the road of one file from the reader to the edit run.
#include "writer/amend_main.h"
#include "writer/exif_write.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "blocks/iptc.h"
#include "blocks/xmp.h"
#include "blocks/xmp_edit.h"
#include "blocks/xmp_kept.h"
#include "core/exif_charset.h"
#include "core/exif_container.h"
#include "core/exif_fileio.h"
#include "core/exif_filetype.h"
#include "core/exif_getopt.h"
#include "core/exif_list.h"
#include "core/exif_names.h"
#include "core/exif_read.h"
#include "core/exif_record.h"
#include "core/exif_status.h"
#include "core/exif_version.h"
#include "core/exif_walk.h"
#include "writer/amend.h"
#include "writer/exif_edit.h"
#include "writer/exif_thumb.h"

namespace pixlore {

AMEND_COMMAND amend_command;

static const char AMEND_OPTION_STRING[] = "a:bc:de:hij:lp:qr:t:usv?yz";
static const char THUMB_PATH_UNSET[] = "error: file not set";

static char thumb_path_buffer[AMEND_PATH_SIZE];
static char saved_dir[AMEND_PATH_SIZE];   // working directory at start-up, for messages
static int saved_dir_fd = -1;             // and its descriptor, to come back through
static char relative_path[AMEND_PATH_SIZE];  // directory of the files of a walk

// The options of the file being edited: the command line's, less the
// thumbnail when none could be made for this file.
static EDIT_OPTIONS file_options;

// A file that needs no edit run and did not fail.
static const EXIF_ERROR ROAD_NOTHING_TO_DO = -1;

// ---------------------------------------------------------------------------
// Option scan

// One-character arguments are taken as they are, longer ones as a number.
static bool take_character(const char *arg, char *out) {
    if (arg[0] != '\0' && arg[1] == '\0') {
        *out = arg[0];
        return true;
    }
    uint8_t b = 0;
    if (parse_byte_number(arg, &b) != 0) return false;
    *out = (char)b;
    return true;
}

static char lower(char c) { return (c >= 'A' && c <= 'Z') ? (char)(c - 'A' + 'a') : c; }

int make_absolute_path(const char *path, char *out) {
    if (path[0] == '/') {
        if (strlen(path) >= (size_t)AMEND_PATH_SIZE) return 1;
        strcpy(out, path);
        return 0;
    }
    char cwd[AMEND_PATH_SIZE];
    if (get_current_dir(cwd, sizeof cwd) == nullptr) return 1;
    const size_t n = strlen(cwd);
    const char *slash = (n > 0 && cwd[n - 1] == '/') ? "" : "/";
    if (n + strlen(slash) + strlen(path) >= (size_t)AMEND_PATH_SIZE) return 1;
    strcpy(out, cwd);
    strcat(out, slash);
    strcat(out, path);
    return 0;
}

// The decimal number at the start of text; 0 without digits. A number too
// large for any thumbnail stops at THUMB_MAX_SIZE + 1, which the range check
// refuses.
static int32_t leading_number(const char *text) {
    int32_t v = 0;
    for (; *text >= '0' && *text <= '9'; text++) {
        v = v * 10 + (*text - '0');
        if (v > THUMB_MAX_SIZE) return THUMB_MAX_SIZE + 1;
    }
    return v;
}

// Checks one requested side: 0 on success, 1 after the message.
static int check_thumb_side(int32_t value, const char *param, const char *side) {
    if (value == 0) {
        exif_error("Error: Invalid parameter '%s' to '%ct a' option.\n", param, '/');
        return 1;
    }
    if (value < THUMB_MIN_SIZE) {
        exif_error("Error: Specified thumbnail %s %d too small (must be %d or higher)\n", side, value,
                   THUMB_MIN_SIZE);
        return 1;
    }
    if (value > THUMB_MAX_SIZE) {
        exif_error("Error: Specified thumbnail %s too large (must be %d or lower)\n", side, THUMB_MAX_SIZE);
        return 1;
    }
    return 0;
}

int parse_thumbnail_option(const char *text) {
    EDIT_OPTIONS &o = edit_options;
    AMEND_COMMAND &c = amend_command;
    o.thumb_action = THUMB_NONE;
    if (text[0] == 'r') {
        o.thumb_action = THUMB_REMOVE;
        o.exif_remove = 1;
        return 0;
    }
    if (text[0] != 'a') {
        exif_error("Unknown thumbnail action '%s' in %ct option, ignored.\n", text, '/');
        return 1;
    }
    if (text[1] == '\0') {
        o.thumb_action = THUMB_GENERATE;
        o.exif_add = 1;
        return 0;
    }
    if (text[1] != ',') {
        exif_error("Invalid thumbnail add action '%s' in %ct option, ignored.\n", text, '/');
        return 1;
    }
    const char *param = text + 2;
    if (param[0] == '@') {
        if (make_absolute_path(param + 1, thumb_path_buffer) != 0) {
            exif_error("Error: Thumbnail file name %s too long.\n", param + 1);
            return 1;
        }
        c.thumb_path = thumb_path_buffer;
        o.thumb_action = THUMB_USER_FILE;
        o.exif_add = 1;
        return 0;
    }
    o.thumb_action = THUMB_GENERATE;
    o.exif_add = 1;
    c.thumb_width = leading_number(param);
    // The size messages name the width as "size", as the option's own help does.
    if (check_thumb_side(c.thumb_width, param, "size") != 0) return 1;
    const char *x = strchr(param, 'x');
    if (x != nullptr) {
        c.thumb_height = leading_number(x + 1);
        if (check_thumb_side(c.thumb_height, param, "height") != 0) return 1;
    }
    return 0;
}

static void reset_command_state() {
    EDIT_OPTIONS &o = edit_options;
    memset(&o, 0, sizeof o);
    o.backup = 1;
    o.quote_char = '"';
    o.thumb_action = THUMB_NONE;
    AMEND_COMMAND &c = amend_command;
    c.show_help = 0;
    c.show_version = 0;
    c.include_subdirs = 0;
    c.raw_values = 0;
    c.thumb_path = THUMB_PATH_UNSET;
    c.thumb_width = -1;
    c.thumb_height = -1;
    EDIT_TABLE *tables[] = {&exif_edit_table, &iptc_edit_table, &xmp_edit_table};
    for (EDIT_TABLE *t : tables) t->count = t->base_count = 0;
    edit_clear_patterns();
}

int pixamend_parse_options(int argc, char16_t *const wargv[], char ***argv) {
    SETTINGS *s = exif_settings;
    EDIT_OPTIONS &o = edit_options;
    AMEND_COMMAND &c = amend_command;
    argv_from_wide(argc, wargv, argv);
    reset_command_state();
    if (argc == 1) {
        c.show_version = 1;
        return 0;
    }

    // wide: the arguments the narrow array is converted from (/y replaces them).
    char16_t *const *wide = wargv;
    char16_t **oem_wide = nullptr;
    int option_count = 0, action_count = 0;
    bool error = false;

    optind = 1;
    optarg = nullptr;
    int ch;
    while ((ch = getopt(argc, *argv, AMEND_OPTION_STRING)) != -1) {
        option_count++;
        const char *arg = optarg;
        switch (ch) {
            case 'a':
                parse_add_list(arg, o.quote_char, &o.exif_add, &o.iptc_add, &o.xmp_add, c.raw_values != 0);
                action_count++;
                break;
            case 'b':
                o.backup = 0;
                break;
            case 'c':
                if (!take_character(arg, &o.quote_char)) {
                    exif_error("Error: Quote character (%cc %s) is invalid\n", '/', arg);
                    error = true;
                }
                break;
            case 'd':
                s->debug = 1;
                break;
            case 'e':
                switch (lower(arg[0])) {
                    case 'a': o.erase_exif = o.erase_flashpix = o.erase_iptc = o.erase_xmp = 1; break;
                    case 'e': o.erase_exif = 1; break;
                    case 'f': o.erase_flashpix = 1; break;
                    case 'i': o.erase_iptc = 1; break;
                    case 'x': o.erase_xmp = 1; break;
                    default: printf("Error: Invalid erase option '%c%c %s' specified.\n", '/', ch, arg); break;
                }
                break;
            case 'h':
            case '/':
                c.show_help = 1;
                break;
            case 'i':
                c.include_subdirs = 1;
                break;
            case 'l':
                c.raw_values = 1;
                break;
            case 'j':
                if (!take_character(arg, &s->separator)) {
                    exif_error("Error: Separator character (%cj %s) is invalid\n", '/', arg);
                    error = true;
                }
                break;
            case 'p': {
                uint32_t before = s->cmd_cp;
                if (parse_charset_option(arg) != 0) error = true;
                // File names are the bytes given: the ANSI/OEM switch of the
                // file functions has no counterpart here.
                if (s->cmd_cp != before) argv_from_wide(argc, wide, argv);
                break;
            }
            case 'q':
                s->no_warnings = 1;
                break;
            case 'r':
                parse_remove_list(arg, o.quote_char, &o.exif_remove, &o.iptc_remove, &o.xmp_remove);
                action_count++;
                break;
            case 's':
                o.set_dims = 1;
                o.exif_add = 1;
                action_count++;
                break;
            case 't':
                if (parse_thumbnail_option(arg) != 0) error = true;
                action_count++;
                break;
            case 'u':
                s->unicode_comment = 1;
                break;
            case 'v':
                c.show_version = 1;
                break;
            case 'y':
                if (!take_oem_arguments(option_count, argc, &wide, &oem_wide, argv)) error = true;
                break;
            case 'z':
                s->trace = 1;
                break;
            default:  // '?' after the scanner's own message
                error = true;
                break;
        }
    }
    if (oem_wide) free_argv(oem_wide);

    if (action_count >= 1 && (o.erase_exif || o.erase_flashpix || o.erase_iptc || o.erase_xmp)) {
        exif_warning("Warning: Can't specify %ce option with %ca, %cr, %ct, or %cs options.\n", '/', '/', '/', '/',
                     '/');
        exif_warning("         %ce option ignored.\n", '/');
        o.erase_exif = o.erase_flashpix = o.erase_iptc = o.erase_xmp = 0;
    }
    EDIT_TABLE *tables[] = {&exif_edit_table, &iptc_edit_table, &xmp_edit_table};
    for (EDIT_TABLE *t : tables) t->base_count = t->count;
    return error ? -1 : optind;
}

// ---------------------------------------------------------------------------
// Usage screen

// clang-format off
// line text                                                                  %s arguments
static const USAGE_LINE usage_head[] = {
    {"\n", nullptr, nullptr},
    {"NAME\n", nullptr, nullptr},
    {"\n", nullptr, nullptr},
    {"   pixamend - add/remove meta data fields from one or more image files\n", nullptr, nullptr},
    {"\n", nullptr, nullptr},
    {"SYNOPSIS\n", nullptr, nullptr},
    {"\n", nullptr, nullptr},
    {"   pixamend [options] [%ca field-value-list] [%cr field-list] \\\n", nullptr, nullptr},
    {"                      [%ct [r | a | a,size | a,wwwxhhh | a,@filename]] \\\n", nullptr, nullptr},
    {"                      file...\n", nullptr, nullptr},
    {"   pixamend [%ci] %ce [e|f|i|x|a] file...\n", nullptr, nullptr},
    {"   pixamend [%ch] [%c?] [%cv]\n", nullptr, nullptr},
    {"\n", nullptr, nullptr},
    {"   where [options] are: [%cy] [%cb] [%ci] [%cq] [%cs] [%cu] [%cc x] [%cj x] \\\n", nullptr, nullptr},
    {"                        [%cp charset-list]\n", nullptr, nullptr},
    {"\n", nullptr, nullptr},
    {"\n", nullptr, nullptr},
    {"OPTIONS\n", nullptr, nullptr},
    {"   %ca [field-name=value,field-name=value,... | @file-name | @-] \n", nullptr, nullptr},
    {"            Add the specified EXIF fields.\n", nullptr, nullptr},
    {"   %cb       Do not save a backup copy of the original file(s).\n", nullptr, nullptr},
    {"   %cc x     Specify alternative quote character\n", nullptr, nullptr},
    {"   %ce [e|f|i|x|a]\n", nullptr, nullptr},
    {"            Erase meta data from a JPEG file:\n", nullptr, nullptr},
    {"              e = erase EXIF data\n", nullptr, nullptr},
    {"              f = erase Flashpix data\n", nullptr, nullptr},
    {"              i = erase IPTC data\n", nullptr, nullptr},
    {"              x = erase XMP data\n", nullptr, nullptr},
    {"              a = erase EXIF, XMP, IPTC, and Flashpix data\n", nullptr, nullptr},
    {"   %ch       Display this usage information.\n", nullptr, nullptr},
    {"   %ci       Include subdirectories.\n", nullptr, nullptr},
    {"   %cj x     Specify alternative separator character to be used for \n", nullptr, nullptr},
    {"            repeating fields.\n", nullptr, nullptr},
    {"   %cl       EXIF values of the %ca lists that follow are as stored, as\n", nullptr, nullptr},
    {"            'pixshow %cu' lists them (no templates, value names or units).\n", nullptr, nullptr},
};
// then the character-set option
static const USAGE_LINE usage_middle[] = {
    {"   %cq       Quiet mode. Do not display warning messages\n", nullptr, nullptr},
    {"   %cr [field-name,field-name,... | @file-name | @-] \n", nullptr, nullptr},
    {"            Remove the specifed EXIF fields\n", nullptr, nullptr},
    {"   %cs       Set EXIF width/height fields to match actual image\n", nullptr, nullptr},
    {"   %ct [a|a,size|a,widthxheight|a,@filename|r]\n", nullptr, nullptr},
    {"            Add or Remove thumbnail image\n", nullptr, nullptr},
    {"   %cu       Store EXIF 'comment' field as UNICODE (default is ASCII)\n", nullptr, nullptr},
    {"   %cv       Display program version information\n", nullptr, nullptr},
};
// then the /y option
static const USAGE_LINE usage_tail[] = {
    {"   %c?       Display this usage information\n", nullptr, nullptr},
    {"\n", nullptr, nullptr},
};
// clang-format on

void pixamend_usage() {
    print_usage_lines(usage_head, sizeof usage_head / sizeof usage_head[0]);
    print_usage_lines(usage_charset_option, USAGE_CHARSET_OPTION_LINES);
    print_usage_lines(usage_middle, sizeof usage_middle / sizeof usage_middle[0]);
    print_usage_lines(usage_y_option, USAGE_Y_OPTION_LINES);
    print_usage_lines(usage_tail, sizeof usage_tail / sizeof usage_tail[0]);
}

// ---------------------------------------------------------------------------
// One file

EXIF_ERROR load_user_thumbnail(const char *path, uint8_t **block, int32_t *width, int32_t *height,
                               uint32_t *size) {
    *block = nullptr;
    *width = *height = 0;
    // Opened once: a file that cannot be opened gets the one message that
    // says so, whatever else it would fail.
    FILE_TYPE type = FT_UNKNOWN;
    MFILE *file = nullptr;
    EXIF_ERROR r = open_image_file(path, "rb", &type, &file);
    if (r != EXIF_OK) {
        exif_error("Failed to open user-supplied thumbnail %s: %s\n", path, exif_strerror(r));
        return r;
    }
    if (type != FT_JPEG) {
        exif_error("Error: Thumbnail file %s is not a JPEG file.\n", path);
        close_file_checked(file);
        return EXIF_ERR_NOT_JPEG;
    }
    jpeg_sof_size(file, width, height);
    const int64_t file_size = mfseek(file, 0, SEEK_END) == 0 ? mftell(file) : -1;
    // The block is the thumbnail's room in the APP1 segment: a bigger file
    // cannot be stored.
    if (file_size < 0 || file_size > (int64_t)THUMB_BLOCK_SIZE) {
        exif_error("Error: Thumbnail file %s is larger than %d bytes.\n", path, THUMB_BLOCK_SIZE);
        close_file_checked(file);
        return EXIF_ERR_VALUE_TOO_LONG;
    }
    *size = (uint32_t)file_size;
    uint8_t *data = (uint8_t *)EXIF_MALLOC(file_size, EXIF_OWNER_TF);
    if (data == nullptr) {
        exif_error("Failed to allocate memory for useer-supplied thumbnail.\n");
        close_file_checked(file);
        return EXIF_ERR_NO_MEMORY;
    }
    MFILE *memory = mfopen_memfile(data, (int)file_size, 0);
    if (memory == nullptr) {
        close_file_checked(file);
        exif_mfree(data, EXIF_OWNER_TF);
        return EXIF_ERR_NO_MEMORY;
    }
    r = mf_seek_set(file, 0);
    if (r == EXIF_OK) r = mf_copy(file, memory, file_size);
    mfclose(memory);
    close_file_checked(file);
    if (r != EXIF_OK) {
        exif_mfree(data, EXIF_OWNER_TF);
        return r;
    }
    *block = data;
    return EXIF_OK;
}

// True when the options ask nothing of a file.
static bool nothing_to_do(const EDIT_OPTIONS &o) {
    return !o.exif_add && !o.exif_remove && !o.iptc_add && !o.iptc_remove && !o.xmp_add && !o.xmp_remove &&
           !o.erase_exif && !o.erase_flashpix && !o.erase_iptc && !o.erase_xmp && o.thumb_action == THUMB_NONE;
}

// The thumbnail a JPEG file is given: made from its image, or the user's.
static EXIF_ERROR make_file_thumbnail(const char *name, FILE_RECORD *rec) {
    THUMB_REQUEST &t = rec->thumb_request;
    const int32_t index = field_index_of_row(edit_rows.orient);
    t.orientation = index >= 0 ? rec->fields[index].value : "upper-left";
    uint32_t size = 0;
    EXIF_ERROR r;
    if (edit_options.thumb_action == THUMB_GENERATE) {
        t.width = amend_command.thumb_width;
        t.height = amend_command.thumb_height;
        r = make_thumbnail(name, &t.block, rec->image_width, rec->image_height, &t.width, &t.height, &size);
    } else {
        r = load_user_thumbnail(amend_command.thumb_path, &t.block, &t.width, &t.height, &size);
    }
    if (r == EXIF_OK) rec->thumb_length = size;
    return r;
}

// Reading one file of the working directory and readying it for its edit
// run: 0 when it is to be edited (with file_options), ROAD_NOTHING_TO_DO, or
// the result that stops it. shown names it in messages; a file found by a
// walk that cannot be edited is told nothing about.
static EXIF_ERROR prepare_file(const char *directory, const char *name, const char *shown, bool from_walk,
                               FILE_RECORD **rec, IPTC_LIST **iptc, XMP_RECORD **xmp) {
    // Held from before its read to after its replacement (released by the caller).
    if (exif_hold_file(name, HOLD_WAIT_MS) == HOLD_BUSY) return EXIF_ERR_OPEN_FILE;
    // Without XMP edits the packet is carried as it stands: parsed only when
    // a value's template names an XMP field.
    xmp_set_packet_deferral(!edit_options.xmp_add && !edit_options.xmp_remove);
    EXIF_ERROR r = exif_read_file(directory, name, nullptr, 0, rec, iptc, xmp, 0);
    xmp_set_packet_deferral(false);
    // Not opened (the reader said why), not an image: nothing to edit.
    if (r == EXIF_ERR_NOT_JPEG || r == EXIF_ERR_NOT_IMAGE_FILE) {
        if (!from_walk) exif_error("Error: File %s: %s\n", shown, exif_strerror(r));
        return r;
    }
    if (r == EXIF_ERR_OPEN_FILE) return r;
    edit_run_set_read_result(r);
    const FILE_TYPE_INFO *info = file_type_attrs((*rec)->file_type);
    if (info->edit_kind == EDIT_NONE || (info->edit_kind == EDIT_XMP_ONLY && !only_xmp_edits(&edit_options))) {
        if (!from_walk) exif_error("Error: File %s: %s\n", shown, exif_strerror(EXIF_ERR_EDIT_TYPE_UNSUPPORTED));
        return EXIF_ERR_EDIT_TYPE_UNSUPPORTED;
    }
    if ((edit_options.xmp_add || edit_options.xmp_remove) && (*xmp)->context == nullptr)
        xmp_create_empty_block(*xmp);

    file_options = edit_options;
    // FlashPix data lives in JPEG segments only: a TIFF-like file has none.
    if ((*rec)->file_type != FT_JPEG) {
        file_options.erase_flashpix = 0;
        if (nothing_to_do(file_options)) return ROAD_NOTHING_TO_DO;
    }
    if (edit_options.thumb_action == THUMB_GENERATE || edit_options.thumb_action == THUMB_USER_FILE) {
        if ((*rec)->file_type != FT_JPEG) {
            exif_warning("%s: Warning - Generation of thumbnails not supported for this file type.\n", shown);
            // No thumbnail, so no thumbnail fields and the old ones stay.
            file_options.thumb_action = THUMB_NONE;
            if (exif_edit_table.base_count == 0 && !edit_options.set_dims) file_options.exif_add = 0;
            if (nothing_to_do(file_options)) return ROAD_NOTHING_TO_DO;
        } else {
            r = make_file_thumbnail(name, *rec);
            if (r != EXIF_OK) return r;
        }
    }
    return EXIF_OK;
}

static void free_thumbnail(FILE_RECORD *rec) {
    if (rec->thumb_request.block != nullptr) exif_mfree(rec->thumb_request.block, EXIF_OWNER_TF);
    rec->thumb_request.block = nullptr;
}

// A file named on the command line, in the working directory.
static void edit_named_file(const char *operand, const char *directory, const char *name, CREATED_LIST *created) {
    FILE_RECORD *rec = nullptr;
    IPTC_LIST *iptc = nullptr;
    XMP_RECORD *xmp = nullptr;
    EXIF_ERROR r = prepare_file(directory, name, operand, false, &rec, &iptc, &xmp);
    if (r == EXIF_OK) {
        r = run_edit_file(name, created, rec, iptc, xmp, &file_options);
        if (r != EXIF_OK) exif_error("Error: File %s: %s\n", operand, exif_strerror(r));
    }
    // A field whose value could not be made was told and kept; the file
    // still failed the edit asked of it.
    if ((r != EXIF_OK && r != ROAD_NOTHING_TO_DO) || (r == EXIF_OK && edit_failed_fields() > 0))
        exif_note_file_failure();
    exif_release_held_file();
    if (rec) free_thumbnail(rec);
    if (xmp) xmp_free_record(xmp);
}

// A file found by a walk, in the working directory.
static void edit_walked_file(const char *path, const char *name, CREATED_LIST *created) {
    FILE_RECORD *rec = nullptr;
    IPTC_LIST *iptc = nullptr;
    XMP_RECORD *xmp = nullptr;
    EXIF_ERROR r = prepare_file(path, name, name, true, &rec, &iptc, &xmp);
    if (r == EXIF_OK) {
        r = run_edit_file(name, created, rec, iptc, xmp, &file_options);
        if (r != EXIF_OK || edit_failed_fields() > 0)
            exif_note_file_failure();
        else if (edit_run_wrote_file())
            printf("%s: Edit successful.\n", name);
    } else if (r != EXIF_ERR_NOT_IMAGE_FILE && r != ROAD_NOTHING_TO_DO) {
        exif_error("Error: Can't extract EXIF fields: %s\n", exif_strerror(r));
        exif_note_file_failure();
    }
    exif_release_held_file();
    if (rec) free_thumbnail(rec);
    if (xmp) xmp_free_record(xmp);
}

// ---------------------------------------------------------------------------
// Directory walk

static void no_created_list() {
    exif_error("Error: Can't allocate memory for created file list\n");
    exif_exit(EXIF_EXIT_FATAL);
}

// A file of the walk; the old contents of files edited with /b, waiting
// under their backup names for the next sync, are no files to edit.
static bool walk_file(const char *path, const char *name, void *created) {
    if (!is_pending_backup(name)) edit_walked_file(path, name, (CREATED_LIST *)created);
    return true;
}

void pixamend_walk_directory(char *path, const char *name, uint8_t recurse, CREATED_LIST *created) {
    DIR_WALK walk = {};
    walk.recurse = recurse;
    walk.open_error_name = 1;
    walk.created = created;
    walk.file = walk_file;
    walk.context = created;
    dir_walk(path, AMEND_PATH_SIZE, name, &walk);
}

// ---------------------------------------------------------------------------
// Main loop

static void run_operand(const char *operand, CREATED_LIST *created) {
    static char directory[AMEND_PATH_SIZE], name[AMEND_PATH_SIZE];
    if (strlen(operand) >= (size_t)AMEND_PATH_SIZE) {
        exif_error("Error: Can't open directory %s\n", operand);
        exif_note_file_failure();
        return;
    }
    switch (get_path_type(operand)) {
        case PATH_DIRECTORY:
        case PATH_DOT:
        case PATH_DOTDOT:
            if (chdir(operand) != 0) {
                exif_error("Error: Can't open directory %s\n", operand);
                exif_note_file_failure();
                return;
            }
            // The operand, as given, is the directory text of its files.
            snprintf(relative_path, sizeof relative_path, "%s", operand);
            pixamend_walk_directory(relative_path, ".", amend_command.include_subdirs, created);
            break;
        case PATH_FILE:
            if (split_dir_name(operand, directory, name) != 0) {
                exif_error("Error: Can't open directory %s\n", operand);
                exif_note_file_failure();
                return;
            }
            if (directory[0] != '\0' && chdir(directory) != 0) {
                exif_error("Error: Can't open directory %s\n", directory);
                exif_note_file_failure();
                return;
            }
            edit_named_file(operand, directory, name, created);
            break;
        default:  // reported by get_path_type
            exif_note_file_failure();
            break;
    }
}

static bool any_action() {
    const EDIT_OPTIONS &o = edit_options;
    return o.thumb_action != THUMB_NONE || o.set_dims || o.erase_exif || o.erase_flashpix || o.erase_iptc ||
           o.erase_xmp || exif_edit_table.count > 0 || iptc_edit_table.count > 0 || xmp_edit_table.count > 0;
}

int pixamend_main(int argc, char16_t *const wargv[]) {
    const uint8_t debug = (argc > 0 && wargv[0] && wargv[0][0] == u'+') ? 1 : 0;
    init_settings(debug, 0);
    iptc_startup();
    xmp_startup();
    find_edit_field_ids();
    exif_reset_file_failures();

    char **argv = nullptr;
    int first = pixamend_parse_options(argc, wargv, &argv);
    const SETTINGS *s = exif_settings;
    if (s->trace) {
        // codepage_name formats numbers into one static buffer: one at a time.
        printf("File In Character Set : %s\n", codepage_name(s->cmd_in_cp));
        printf("File Out Character Set: %s\n", codepage_name(s->cmd_cp));
        printf("EXIF Character Set    : %s\n", codepage_name(s->exif_cp));
        printf("IPTC Character Set    : %s\n", codepage_name(s->iptc_cp));
    }
    if (first < 0) exif_exit(EXIF_EXIT_LIMIT);
    if (amend_command.show_help) {
        pixamend_usage();
        exif_exit(0);
    }
    if (amend_command.show_version) {
        print_version("pixamend");
        exif_exit(0);
    }
    if (!any_action()) {
        exif_error("Error: No valid edit action specified\n");
        exif_exit(EXIF_EXIT_LIMIT);
    }
    // A packet written back keeps the forms of the properties the edits do
    // not name, as it was written.
    xmpw_keep_forms(true);
    for (int32_t i = 0; i < xmp_edit_table.count; i++) xmp_note_edited_row(xmp_edit_table.entries[i].row);

    if (!get_current_dir(saved_dir, sizeof saved_dir)) saved_dir[0] = '\0';
    saved_dir_fd = open(".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (saved_dir_fd < 0) {
        // Without it the run could not come back after the first operand.
        exif_error("Error: Can't open directory %s\n", saved_dir[0] ? saved_dir : ".");
        exif_exit(EXIF_EXIT_LIMIT);
    }
    CREATED_LIST *created = created_list_new(__LINE__);
    if (!created) no_created_list();

    for (int i = first; i < argc; i++) {
        run_operand(argv[i], created);
        if (fchdir(saved_dir_fd) != 0) {
            // Every later operand would be taken relative to the wrong place.
            exif_error("Error: Can't open directory %s\n", saved_dir);
            exif_exit(EXIF_EXIT_LIMIT);
        }
        relative_path[0] = '\0';
    }

    flush_pending_backups();
    created_list_free(created);
    close(saved_dir_fd);
    saved_dir_fd = -1;
    free_argv(argv);
    fflush(stdout);
    return exif_run_status(0);
}

}  // namespace pixlore
