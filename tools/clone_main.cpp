// pixclone's command line, the per-file copy (direct merge or copy of fields), the
// two directory modes with their name matching, and the usage screen.
#include "tools/clone_main.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "core/exif_blocks.h"
#include "core/exif_container.h"
#include "core/exif_fileio.h"
#include "core/exif_filetype.h"
#include "core/exif_getopt.h"
#include "core/exif_names.h"
#include "core/exif_status.h"
#include "core/exif_version.h"
#include "core/exif_walk.h"
#include "core/exif_win.h"
#include "blocks/iptc.h"
#include "blocks/xmp.h"
#include "tools/clone_merge.h"
#include "writer/exif_edit.h"
#include "writer/exif_write.h"

namespace pixlore {

// Shared state of the program: pixclone_parse_options fills it once, and the matching, copying and
// replacing code below only reads it. Its field_list and charset members point into the two static
// strings that follow, so those strings must outlive the run and must not be changed while a copy
// is going on.
CLONE_OPTIONS clone_options;

// A colon after a letter marks an option with an argument, here f, m and p. A letter added here
// also needs a case in pixclone_parse_options, because the default case there counts as an error.
static const char CLONE_OPTION_STRING[] = ":bcdf:h?im:op:qv";

// Texts of /f and /p; a relative "@file" list is made absolute here, so that
// the list file read is the one the user meant whatever directory a walk is in.
static std::string field_list_text;
// Owns the text that clone_options.charset points to, so the pointer does not depend on argv.
static std::string charset_text;

// Only the option record is cleared. The static texts keep their old contents, but with both
// pointers null nothing reaches them until the next /f or /p. keep_backups is the one flag that
// starts at 1.
void clone_options_reset() {
    CLONE_OPTIONS &o = clone_options;
    o.help = 0;
    o.version = 0;
    o.overwrite = 0;
    o.keep_backups = 1;
    o.case_sensitive = 0;
    o.match_length = CLONE_MATCH_DEFAULT;
    o.field_list = nullptr;
    o.charset = nullptr;
    o.source_kind = 0;
    o.destination_kind = 0;
    o.source[0] = 0;
    o.destination[0] = 0;
}

// /m: '.' selects the name before its extension; otherwise a decimal number
// read from the start (optional sign; no digits read as 0).
static bool take_match_length(const char *arg) {
    // Only the first character is looked at, so ".5" also selects the extension rule.
    if (arg[0] == '.') {
        clone_options.match_length = CLONE_MATCH_EXTENSION;
        return true;
    }
    long n = strtol(arg, nullptr, 10);
    // Refusing negative numbers also keeps CLONE_MATCH_EXTENSION, which is -1, reachable only
    // through '.'. Zero passes and makes compare_names accept every name.
    if (n < 0) {
        exif_error("Error: Invalid match length specified, value must be greater than or equal to zero.\n");
        return false;
    }
    // The shift binds tighter than the comparison, so the limit is 1048576. The clamp comes before
    // the cast, so a huge value, which strtol returns as LONG_MAX, cannot overflow the int.
    clone_options.match_length = n > 1 << 20 ? 1 << 20 : (int)n;
    return true;
}

// With /work as the working directory, "@list.txt" becomes "@/work/list.txt". A plain list, a bare
// "@", "@-" and an absolute "@/..." are kept as typed. If the working directory cannot be read the
// option fails, and the scan ends in -1.
static bool take_field_list(const char *arg) {
    field_list_text = arg;
    if (arg[0] == '@' && arg[1] != 0 && strcmp(arg, "@-") != 0 && arg[1] != '/') {
        char cwd[CLONE_PATH_SIZE];
        if (get_current_dir(cwd, sizeof cwd) == nullptr) return false;
        field_list_text = std::string("@") + cwd + "/" + (arg + 1);
    }
    // The pointer is taken after the last assignment, since assigning to the string may move its
    // buffer.
    clone_options.field_list = field_list_text.c_str();
    return true;
}

// Sorts an operand into file (1) or directory (0) and copies it into the option record. Anything
// else is refused with a message that starts with what, and out is then left as it was.
static bool take_operand(const char *arg, char *out, int *kind, const char *what) {
    // The test is >= because the terminating zero needs a place too: 4095 characters is the
    // longest operand accepted. The memcpy below relies on this check for its bounds.
    if (strlen(arg) >= (size_t)CLONE_PATH_SIZE) {
        exif_error("Error: %s '%s' is too long.\n", what, arg);
        return false;
    }
    int type = get_path_type(arg);
    if (type == PATH_FILE) {
        *kind = 1;
    } else if (type == PATH_DIRECTORY || type == PATH_DOT || type == PATH_DOTDOT) {
        *kind = 0;
    } else {
        exif_error("%s '%s' is not a file or directory.\n", what, arg);
        return false;
    }
    memcpy(out, arg, strlen(arg) + 1);
    return true;
}

int pixclone_parse_options(int argc, char *argv[]) {
    // This must precede the scan, because /d and /q write through exif_settings. The first
    // argument tells whether the program name begins with '+', and the tests before it cover an
    // empty or null argv[0].
    init_settings(argc > 0 && argv[0] && argv[0][0] == '+', 0);
    clone_options_reset();
    // With no arguments at all the program behaves as if /v had been given. The 1 returned is the
    // index just after the program name.
    if (argc == 1) {
        clone_options.version = 1;
        return 1;
    }
    bool failed = false;
    // Resetting the scan position lets the function be called more than once in a process.
    optind = 1;
    int c;
    // A bad option sets failed but does not end the loop, so the remaining options are still
    // scanned and can report their own errors. Of /c and /i, the last one given wins.
    while ((c = getopt(argc, argv, CLONE_OPTION_STRING)) != -1) {
        switch (c) {
            case 'b': clone_options.keep_backups = 0; break;
            case 'c': clone_options.case_sensitive = 1; break;
            case 'd': exif_settings->debug = 1; break;
            case 'f':
                if (!take_field_list(optarg)) failed = true;
                break;
            case 'h':
            case '/': clone_options.help = 1; break;  // /h, /?
            case 'i': clone_options.case_sensitive = 0; break;
            case 'm':
                if (!take_match_length(optarg)) failed = true;
                break;
            case 'o': clone_options.overwrite = 1; break;
            case 'p':
                charset_text = optarg;
                clone_options.charset = charset_text.c_str();
                break;
            case 'q': exif_settings->no_warnings = 1; break;
            case 'v': clone_options.version = 1; break;
            default: failed = true; break;
        }
    }
    if (failed) return -1;
    // Help and version need no operands, so they leave before the operand checks. A failed option
    // has already returned -1, even when /h was given with it.
    if (clone_options.help || clone_options.version) return optind;
    // Operands past the second are not looked at here; the index returned at the end points to the
    // first of them.
    if (argc - optind < 2) {
        exif_error("Error: did not specify both source and destination\n");
        return -1;
    }
    if (!take_operand(argv[optind], clone_options.source, &clone_options.source_kind, "Source")) return -1;
    if (!take_operand(argv[optind + 1], clone_options.destination, &clone_options.destination_kind,
                      "Destination"))
        return -1;
    // Of the four pairings of file and directory only this one is refused. pixclone_main relies on
    // that and does not look at the destination's kind when the source is a directory.
    if (clone_options.source_kind == 0 && clone_options.destination_kind == 1) {
        exif_error("Error: Destination cannot be a single file when the source is a directory.");
        return -1;
    }
    return optind + 2;
}

// ---------------------------------------------------------------------------
// Names

int compare_names(const char *a, const char *b, int n) {
    // Zero is settled first, so the answer does not depend on how str_nicmp treats a zero length.
    if (n == 0) return 0;
    // The result is flattened to 0 or 1: it tells equal from different and cannot be used for
    // sorting.
    if (clone_options.case_sensitive) return strncmp(a, b, (size_t)n) == 0 ? 0 : 1;
    return str_nicmp(a, b, n) == 0 ? 0 : 1;
}

// snprintf returns the length the whole result would need, so a value of size or more means it was
// cut. "/a" and "b.jpg" give the 8 characters of "/a/b.jpg" and need a size of at least 9. On
// failure out is emptied, so that a shortened path cannot be taken for a real one.
bool join_path(char *out, size_t size, const char *directory, const char *name) {
    int n = name[0] == '/' ? snprintf(out, size, "%s", name)
                           : snprintf(out, size, "%s/%s", directory, name);
    if (n < 0 || (size_t)n >= size) {
        out[0] = 0;
        return false;
    }
    return true;
}

// Examples: "a.tar.gz" gives 5, "img" gives 3 and ".hidden" gives 7, its whole length. It expects
// a bare name, since a dot in a directory part would be found as well; copy_to_directory therefore
// passes the result of base_name.
int extension_position(const char *name) {
    const char *dot = strrchr(name, '.');
    if (dot == nullptr || dot == name) return (int)strlen(name);
    return (int)(dot - name);
}

// "a/b.jpg" gives "b.jpg". The result points into path rather than to a copy, so it lives only as
// long as path does.
const char *base_name(const char *path) {
    const char *slash = strrchr(path, '/');
    if (slash == nullptr || slash == path) return path;
    return slash + 1;
}

// The absolute form of a name in the working directory: the form every
// remembered name is stored and compared in.
static std::string absolute_name(const char *name) {
    // A relative name is completed from the working directory of the moment, so the call must be
    // made while the process is still in the directory the name belongs to. If that directory
    // cannot be read, the name is used as it stands.
    if (name[0] == '/') return name;
    char cwd[CLONE_PATH_SIZE];
    if (get_current_dir(cwd, sizeof cwd) == nullptr) return name;
    return std::string(cwd) + "/" + name;
}

// ---------------------------------------------------------------------------
// The per-file copy

// Puts the merged temporary file in the destination's place, keeping the
// old destination as its backup unless /b; the backup name, when one is
// left, is remembered so that the directory modes never take it for input.
static EXIF_ERROR replace_destination(const char *destination, const char *temp_path, char *backup,
                                      size_t backup_size) {
    bool backup_left = false;
    EXIF_ERROR r = replace_keeping_backup(destination, temp_path, backup, backup_size,
                                          clone_options.keep_backups != 0, &backup_left);
    // This depends on backup_left and not on r, so a backup that was left behind is remembered
    // even when the replacement reported an error.
    if (backup_left) remember_file_name(absolute_name(backup).c_str());
    return r;
}

// copy_file_metadata once the destination is held.
static EXIF_ERROR copy_to_held_file(const char *source, const char *destination) {
    char backup[CLONE_PATH_SIZE];
    // The name is made once for both ways of copying: the field copy remembers it on success, and
    // the merge hands it to replace_destination.
    make_backup_name(destination, "-be", backup);

    FILE_TYPE source_type = FT_UNKNOWN;
    MFILE *src = nullptr;
    EXIF_ERROR opened = open_image_file(source, "rb", &source_type, &src);
    if (opened != 0) {
        // A file that could not be opened at all is reported by open_image_file.
        if (opened != EXIF_ERR_OPEN_FILE) exif_error("Error: Source file %s: %s\n", source, exif_strerror(opened));
        // Failures of the source are returned under this one code, whatever the cause, because
        // copy_to_match ends its walk on it: other destinations would meet the same source.
        return EXIF_ERR_UNRECOGNISED_OR_NO_EXIF;
    }
    const FILE_TYPE_INFO *source_info = file_type_attrs(source_type);
    META_BLOCKS blocks;
    memset(&blocks, 0, sizeof blocks);
    // Only a segment-based source has its blocks located. For other types blocks stays zeroed, and
    // the merge that uses it is not reached.
    if (source_info->segment_based) {
        EXIF_ERROR r = locate_meta_blocks(src, source_type, &blocks);
        if (r != 0) {
            exif_error("Error: Source file %s does not contain meta data.\n", source);
            close_file_checked(src);
            return EXIF_ERR_UNRECOGNISED_OR_NO_EXIF;
        }
    }
    FILE_TYPE dest_type = FT_UNKNOWN;
    MFILE *dst = nullptr;
    EXIF_ERROR r = open_image_file(destination, "rb", &dest_type, &dst);
    if (r != 0) {
        exif_error("Error openning destination file %s: %s\n", destination, exif_strerror(r));
        close_file_checked(src);
        return r;
    }
    const FILE_TYPE_INFO *dest_info = file_type_attrs(dest_type);
    if (dest_info->edit_kind == EDIT_NONE) {
        exif_error("Error: Destination file cannot be a '%s' file\n", dest_info->name);
        close_file_checked(src);
        close_file_checked(dst);
        return EXIF_ERR_EDIT_TYPE_UNSUPPORTED;
    }
    // The direct merge needs all three: a segment-based source, a destination that takes segments,
    // and no field list, since a merge cannot pick single fields. Otherwise both files are closed
    // first, because the pipelines are given paths and not these handles.
    if (!(source_info->segment_based && dest_info->direct_merge && clone_options.field_list == nullptr)) {
        close_file_checked(src);
        close_file_checked(dst);
        printf("Copying Meta data from %s to %s\n", base_name(source), base_name(destination));
        fflush(stdout);
        r = source_type == FT_CRW ? run_crw_pipeline(source, destination, clone_options.field_list)
                                  : run_copy_pipeline(source, destination, clone_options.field_list);
        // The pipeline hands back no backup name, so the one made at the top is remembered, and
        // only when backups are kept and the copy succeeded.
        if (clone_options.keep_backups && r == 0) remember_file_name(absolute_name(backup).c_str());
        return r;
    }

    // A block the reader cannot read whole is not copied, as pixamend does
    // not edit one.
    r = clone_check_source_exif(src, source_type, &blocks, source);
    if (r != 0) {
        close_file_checked(src);
        close_file_checked(dst);
        return r;
    }
    // IPTC datasets of a FotoStation trailer are beyond the segments the
    // merge takes from the source and replaces in the destination.
    if (source_type == FT_JPEG && jpeg_trailer_holds_iptc(src)) {
        exif_error("Error: Source file %s: a copy of its IPTC data lies in a FotoStation trailer after the image "
                   "data, which the copy cannot take; nothing copied\n",
                   source);
        // This code stops a directory walk, since the source is at fault. The trailer of a
        // destination, tested next, gets a different code, so the walk goes on to the next file.
        r = EXIF_ERR_UNRECOGNISED_OR_NO_EXIF;
    } else if (blocks.iptc_offset != 0 && dest_type == FT_JPEG && jpeg_trailer_holds_iptc(dst)) {
        // The destination's trailer matters only when the source brings IPTC data, hence the test
        // of iptc_offset.
        exif_error("Error: File %s: a copy of its IPTC data lies in a FotoStation trailer after the image data, "
                   "which the copy cannot keep in step; file not changed\n",
                   destination);
        r = EXIF_ERR_EDIT_FAILED;
    }
    if (r != 0) {
        close_file_checked(src);
        close_file_checked(dst);
        return r;
    }
    // Checked before the temporary file is created, so a refusal leaves nothing to delete.
    r = check_replaceable(destination);
    if (r != 0) {
        close_file_checked(src);
        close_file_checked(dst);
        return r;
    }
    std::string temp_path;
    MFILE *temp = nullptr;
    r = create_replacement_file(destination, FT_JPEG, &temp_path, &temp);
    if (r != 0) {
        exif_error("Error: Can't create temporary file %s: %s\n", temp_path.c_str(), exif_strerror(r));
        close_file_checked(src);
        close_file_checked(dst);
        return r;
    }
    META_BLOCKS dest_blocks;
    memset(&dest_blocks, 0, sizeof dest_blocks);
    // From here to the common close below, failures set r instead of returning, because the
    // temporary file now exists and has to be closed and deleted.
    r = locate_meta_blocks(dst, dest_type, &dest_blocks);
    // Here r == 0 means that metadata was found in the destination, which without /o is the
    // refusal. A nonzero r only means there is nothing to overwrite; the else branch replaces it
    // with the result of check_image_data_end.
    if (r == 0 && !clone_options.overwrite) {
        exif_error("Error: Destination file %s already contains meta data.\n", destination);
        exif_error("       Use %co option to force overwriting of meta data.\n", '/');
        r = EXIF_ERR_DEST_HAS_EXIF;
    } else if ((r = check_image_data_end(destination, clone_options.keep_backups != 0)) == 0) {
        printf("Copying Meta data from %s to %s\n", base_name(source), base_name(destination));
        fflush(stdout);
        // Cleared just before the merge, so that report_write_failure below judges this file's
        // writes and not those of an earlier one.
        mf_clear_write_error();
        r = merge_metadata_segments(src, source_type, dst, dest_type, &blocks, temp);
        // A failed write is reported by the called function and its code becomes EXIF_ERR_WRITE;
        // other merge errors get the message below.
        if (r != 0 && report_write_failure(destination, temp_path.c_str()))
            r = EXIF_ERR_WRITE;
        else if (r != 0)
            exif_error("Error: Can't merge meta data into %s: %s. File not changed.\n", destination,
                       exif_strerror(r));
        if (r == 0) {
            // It must reach the disk before the only other copy of the
            // destination (its backup) may be deleted.
            r = finish_replacement_file(temp, temp_path.c_str(), destination, !clone_options.keep_backups);
            // The handle has been given up whether or not finishing succeeded; null keeps the
            // common close below from closing it a second time.
            temp = nullptr;
        }
    }
    close_file_checked(src);
    close_file_checked(dst);
    if (temp) close_file_checked(temp);
    // Up to this point only the temporary file has been written, so deleting it leaves the
    // destination as it was.
    if (r != 0) {
        unlink(temp_path.c_str());
        return r;
    }
    return replace_destination(destination, temp_path.c_str(), backup, sizeof backup);
}

EXIF_ERROR copy_file_metadata(const char *source, const char *destination) {
    // The source is remembered before the copy and whatever its result, so that a directory walk
    // does not later take it as a destination or as a new source.
    remember_file_name(absolute_name(source).c_str());
    // The destination is held (locked, so that our programs queue) from
    // before it is read until the merged file has taken its place.
    if (exif_hold_file(destination, HOLD_WAIT_MS) == HOLD_BUSY) return EXIF_ERR_OPEN_FILE;
    // The work sits in a function of its own so that each of its many early returns still passes
    // through the release below.
    EXIF_ERROR r = copy_to_held_file(source, destination);
    exif_release_held_file();
    return r;
}

// ---------------------------------------------------------------------------
// Directory modes

static bool change_directory(const char *directory) {
    if (chdir(directory) == 0) return true;
    exif_error("Error: Can't change directory to %s, directory ignored\n", directory);
    return false;
}

// A walk of one directory, without subdirectories, over its regular files
// (read whole before anything is changed in it, in byte order of their
// names).
static void walk_files(const char *directory, const char *open_error,
                       bool (*file)(const char *, const char *, void *), void *context) {
    // The empty initializer zeroes the members that are not set here. Callers must already have
    // changed into the directory: the walk is given ".", and the callbacks use the bare names they
    // receive with stat and absolute_name.
    DIR_WALK walk = {};
    walk.regular_only = 1;
    walk.open_error = open_error;
    walk.file = file;
    walk.context = context;
    char path[CLONE_PATH_SIZE];
    snprintf(path, sizeof path, "%s", directory);
    dir_walk(path, sizeof path, ".", &walk);
}

// True for a name this run copied from or set aside.
static bool remembered(const char *name) { return is_remembered_file(absolute_name(name).c_str()) != 0; }

// One destination file of copy_to_directory; false once the source cannot
// be used.
struct DESTINATION_MATCH {
    // Points into the source argument of copy_to_directory and is valid only during that call.
    const char *match_base;
    // The number of characters to compare, already worked out from the options, so it is not
    // CLONE_MATCH_EXTENSION here.
    int n;
    // Absolute, because the working directory is the destination's while the walk runs.
    const char *source_path;
    // False when stat failed; source_status is then not filled and must not be read.
    bool have_source;
    struct stat source_status;
};

static bool copy_to_match(const char *, const char *name, void *context) {
    const DESTINATION_MATCH &m = *(const DESTINATION_MATCH *)context;
    // Returning true means "go on", so a name that does not match, or one this run has used or set
    // aside, is simply passed over.
    if (compare_names(m.match_base, name, m.n) != 0 || remembered(name)) return true;
    // The source itself, met in its own directory, is no destination.
    struct stat st;
    // Device and inode identify the file itself, which also catches the source when it is reached
    // through a link or under another spelling, where comparing names would miss it.
    if (m.have_source && stat(name, &st) == 0 && st.st_dev == m.source_status.st_dev &&
        st.st_ino == m.source_status.st_ino)
        return true;
    EXIF_ERROR r = copy_file_metadata(m.source_path, name);
    // The walk goes on after most errors, so the failure is noted here to reach the exit status.
    if (r != 0) exif_note_file_failure();
    return r != EXIF_ERR_UNRECOGNISED_OR_NO_EXIF;
}

// Three directories are involved: the one at entry, to which source is relative, the base, to
// which the destination is relative, and the destination itself. Started in /w with "in" and
// "out", a walk standing in /w/in passes "a.jpg": the source becomes /w/in/a.jpg, the process
// moves to /w and then to /w/out, and it ends back in /w/in.
void copy_to_directory(const char *source, const char *base_directory, const char *destination_directory) {
    char cwd[CLONE_PATH_SIZE], source_path[CLONE_PATH_SIZE];
    // The source has to be made absolute before the first chdir, after which its relative name
    // would mean another file.
    if (get_current_dir(cwd, sizeof cwd) == nullptr || !join_path(source_path, sizeof source_path, cwd, source)) {
        exif_note_file_failure();
        return;
    }
    DESTINATION_MATCH m;
    m.match_base = base_name(source);
    // With /m . the source "img1.jpg" gives 4, so "img1.tif" matches, and so does "img10.tif",
    // since only the first 4 characters are compared.
    m.n = clone_options.match_length == CLONE_MATCH_EXTENSION ? extension_position(m.match_base)
                                                               : clone_options.match_length;
    int base_length = (int)strlen(m.match_base);
    // The count is capped at the length of the source's name, which turns the default of 256 into
    // a comparison by prefix: "a.jpg" gives 5 and matches "a.jpg" as well as "a.jpg.old".
    if (clone_options.match_length != CLONE_MATCH_EXTENSION && base_length < m.n) m.n = base_length;
    m.source_path = source_path;

    if (chdir(base_directory) != 0 ||
        (strcmp(destination_directory, ".") != 0 && chdir(destination_directory) != 0)) {
        exif_error("Error: Can't change directory to %s, directory ignored\n", destination_directory);
        exif_note_file_failure();
        // The first chdir may have succeeded before the second failed, so the way back is needed
        // here too. Failing to return is fatal, because later relative names would be looked up in
        // the wrong directory.
        if (chdir(cwd) != 0) exif_fatal(EXIF_EXIT_LIMIT, "Error: Can't return to directory %s\n", cwd);
        return;
    }
    m.have_source = stat(source_path, &m.source_status) == 0;
    walk_files(destination_directory, "Error: Can't open destination directory %s:%s\n", copy_to_match, &m);
    // Every later step names its files relative to this directory.
    if (chdir(cwd) != 0) exif_fatal(EXIF_EXIT_LIMIT, "Error: Can't return to directory %s\n", cwd);
}

// Carries the two directories through the walk's untyped context pointer to copy_source.
struct SOURCE_WALK {
    const char *base_directory;
    const char *destination_directory;
};

// Returns true in every case, so one unusable source does not keep the others from being copied;
// failures are noted further down, by copy_to_directory and copy_to_match.
static bool copy_source(const char *, const char *name, void *context) {
    const SOURCE_WALK &w = *(const SOURCE_WALK *)context;
    // Skips names already used as a source or left as a backup, which can turn up here when source
    // and destination are the same directory.
    if (!remembered(name)) copy_to_directory(name, w.base_directory, w.destination_directory);
    return true;
}

// base_directory has to be absolute, as it is used after the change into the source directory. The
// process is still in the source directory on return.
void copy_directory(const char *source_directory, const char *base_directory, const char *destination_directory) {
    if (strcmp(source_directory, ".") != 0 && !change_directory(source_directory)) {
        exif_note_file_failure();
        return;
    }
    SOURCE_WALK w = {base_directory, destination_directory};
    walk_files(source_directory, "Error: Can't open source directory %s:%s\n", copy_source, &w);
}

// ---------------------------------------------------------------------------
// The program

void pixclone_usage() {
    // The option character is kept in one place and passed for each %c, so "[%cbq]" prints as
    // "[/bq]".
    const char s = '/';
    printf("\n");
    printf("NAME\n");
    printf("\n");
    printf("   pixclone - Copy meta information from one or more image files into another\n");
    printf("\n");
    printf("SYNOPSIS\n");
    printf("\n");
    printf("   pixclone [%cbq]   [%cf field-list] [%cp charset-list] src-file dest-file\n", s, s, s);
    printf("   pixclone [%cbciq] [%cf field-list] [%cp charset-list] src-file dest-directory\n", s, s, s);
    printf("   pixclone [%cbciq] [%cf field-list] [%cp charset-list] src-directory dest-directory\n", s, s, s);
    printf("   pixclone [%ch|?}v]\n", s);
    printf("\n");
    printf("OPTIONS\n");
    printf("   %cb       Do not save a backup copy of the original destination file(s).\n", s);
    printf("   %cc       File name comparisons are to be case-sensitive.\n", s);
    printf("   %cf [field-name,field-name,...|\n", s);
    printf("      field-name=value,field-name=value,...|\n");
    printf("      @file-name]\n");
    printf("            Copy only the specified fields.\n");
    printf("            If the source file is a Canon .CRW file, a field=value list\n");
    printf("            can be provided describing how to set EXIF fields based on\n");
    printf("            the CRW fields. See Pixlore Command Reference Guide.\n");
    printf("   %ch       Display this usage information\n", s);
    printf("   %ci       File name comparisons are to be case-insensitive\n", s);
    printf("            This is the default.\n");
    printf("   %cm [.|n] Number of characters that are to be compared in file name\n", s);
    printf("            to determine whether a destination file matches a\n");
    printf("            source file.\n");
    printf("   %co       Force overwritting of EXIF data in dest-file\n", s);
    printf("   %cp [cmd=xxx],[iptc=xxx],[exif=xxx]\n", s);
    printf("            Set character sets to be used when interpretting text fields\n");
    printf("             - cmd=xxx   sets the charset to be used for output display from\n");
    printf("                         this command.\n");
    printf("             - exif=xxx  sets the charset to be used for reading/writing EXIF\n");
    printf("                         text fields\n");
    printf("             - iptc=xxx  sets the charset to be used for reading/writing IPTC\n");
    printf("                         text fields\n");
    printf("            Any of the three may be ommitted.\n");
    printf("            Example: iptc=mac,exif=rtf8\n");
    printf("            These value can also be set using the %s, \n", "PIXLORE_CS_CMD");
    printf("            %s, %s environment variables.\n", "PIXLORE_CS_EXIF", "PIXLORE_CS_IPTC");
    printf("            See Command Reference Manual for more information.\n");
    printf("   %cq       Quiet mode. Do not print warning messages.\n", s);
    printf("   %cv       Display program version information\n", s);
    printf("   %c?       Display this usage information\n", s);
    printf("\n");
}

int pixclone_main(int argc, char *argv[]) {
    // Starts the count afresh, so that exif_run_status at the end speaks only of this run.
    exif_reset_file_failures();
    if (pixclone_parse_options(argc, argv) < 0) return 1;
    // The copy of fields reads IPTC and XMP and writes through pixamend's writer.
    iptc_startup();
    xmp_startup();
    find_edit_field_ids();
    // The charset list is parsed before help and version are served, so a bad /p ends with status
    // 1 even beside /h.
    if (clone_options.charset && parse_charset_option(clone_options.charset) != 0) return 1;
    if (clone_options.help) {
        pixclone_usage();
        return 0;
    }
    if (clone_options.version) {
        print_version("pixclone");
        return 0;
    }
    char base[CLONE_PATH_SIZE];
    // Taken before any change of directory; both directory modes use it to find a relative
    // destination.
    if (get_current_dir(base, sizeof base) == nullptr) return 1;
    if (clone_options.source_kind == 1) {
        if (clone_options.destination_kind == 1) {
            // A single copy only returns its code, so the failure is noted here. The two directory
            // functions note their own and return nothing.
            if (copy_file_metadata(clone_options.source, clone_options.destination) != 0)
                exif_note_file_failure();
        } else {
            copy_to_directory(clone_options.source, base, clone_options.destination);
        }
    } else {
        copy_directory(clone_options.source, base, clone_options.destination);
    }
    // Without backups the old contents go once the new files are on disk.
    flush_pending_backups();
    fflush(stdout);
    return exif_run_status(0);
}

}  // namespace pixlore
