// pixclone: copies the metadata of one image file, or of every file of a
// directory, into matching files, by merging segments into a JPEG
// destination or by running pixshow piped into pixamend.
#ifndef PIXLORE_CLONE_MAIN_H
#define PIXLORE_CLONE_MAIN_H

#include <cstdint>
#include <string>
#include <vector>

#include "core/pixlore.h"

namespace pixlore {

const int CLONE_PATH_SIZE = 4096;       // operands and the paths made from them
const int CLONE_MATCH_DEFAULT = 256;    // characters compared by default
const int CLONE_MATCH_EXTENSION = -1;   // /m .: the name before its extension

// The options, set by the option scan.
struct CLONE_OPTIONS {
    uint8_t help;
    uint8_t version;
    uint8_t overwrite;       // /o
    uint8_t keep_backups;    // 1; /b clears it
    uint8_t case_sensitive;  // /c on, /i off
    int match_length;        // /m n, or CLONE_MATCH_EXTENSION
    const char *field_list;  // /f as given, or null
    const char *charset;     // /p as given, or null
    int source_kind;         // 1 file, 0 directory
    int destination_kind;
    char source[CLONE_PATH_SIZE];
    char destination[CLONE_PATH_SIZE];
};

extern CLONE_OPTIONS clone_options;

// Restores the defaults (a program's start; tests).
void clone_options_reset();

// Scans the options and operands (filling the settings first). Returns the
// index after the operands, or -1 after an option error.
int pixclone_parse_options(int argc, char *argv[]);

// The program: exit status 0 when every copy succeeded, 1 after an option
// error or when any copy failed.
int pixclone_main(int argc, char *argv[]);

// Copies the source's metadata into the destination (both relative to the
// working directory, or absolute). 0 or an EXIF_ERROR (13, 14, 15, 30, 50,
// and the codes of opening, creating and merging).
EXIF_ERROR copy_file_metadata(const char *source, const char *destination);

void copy_to_directory(const char *source, const char *base_directory, const char *destination_directory);
void copy_directory(const char *source_directory, const char *base_directory, const char *destination_directory);

// 0 when the first n characters of a and b are equal (n 0: always),
// case-blind unless /c.
int compare_names(const char *a, const char *b, int n);

// directory '/' name into out (size bytes), or name alone when it is
// absolute; false when the result does not fit.
bool join_path(char *out, size_t size, const char *directory, const char *name);

// Index of the last '.' that is not the first character; the length when none.
int extension_position(const char *name);

// The part after the last '/'; the whole path when its only '/' is its first
// character or it has none.
const char *base_name(const char *path);

void pixclone_usage();

// A filter of a listing's pairs, by nickname.
typedef bool (*CLONE_PAIR_FILTER)(const char *nickname);

// One listing of the source that the pipeline gives pixamend.
struct CLONE_LISTING {
    std::vector<std::string> show;  // pixshow's arguments, program name first, the source last
    CLONE_PAIR_FILTER keep;         // the pairs copied; null: the listing as it stands
    bool own_records;               // EXIF: a nickname listed twice is settled by the source's records
};

// The pipeline: pixshow's listings of the source given to pixamend's add list
// for the destination. 0, or 30 when a program could not be started, failed
// or was killed, 15 when nothing is left to copy.
// keep_camera: the destination has a maker note of its own, which its Make
// and Model say how to read: without /f those two are not copied.
EXIF_ERROR run_copy_pipeline(const char *source, const char *destination, const char *field_list,
                             const char *charset, bool keep_camera = false);
EXIF_ERROR run_crw_pipeline(const char *source, const char *destination, const char *field_list);

// The listings and pixamend's arguments of each pipeline. A copy lists the
// EXIF fields with their stored values (pixshow /u, pixamend /l) and the
// IPTC and XMP fields as shown; without /f the whole blocks, narrowed to
// what pixamend writes.
void build_copy_pipeline(const char *source, const char *destination, const char *field_list,
                         const char *charset, std::vector<CLONE_LISTING> *listings, std::vector<std::string> *amend,
                         bool keep_camera = false);
void build_crw_pipeline(const char *source, const char *destination, const char *field_list,
                        std::vector<CLONE_LISTING> *listings, std::vector<std::string> *amend);

// Runs each pixshow to its end, collecting its listing; only when all have
// succeeded (and their pairs kept are not nothing) is pixamend started and
// given them on its standard input, so that nothing is written from a source
// that could not be read. Returns 0; 30 after "Error: Couldn't copy selected
// fields: %s\n" when a program could not be started, failed or was killed;
// 15 after "Error: Source file %s does not contain meta data.\n" (the last
// argument of the first listing) when there is nothing to give. Tests
// replace the runner to see the arrays.
typedef EXIF_ERROR (*CLONE_PIPELINE_RUNNER)(const std::vector<CLONE_LISTING> &listings,
                                            const std::vector<std::string> &amend);
extern CLONE_PIPELINE_RUNNER clone_pipeline_runner;
EXIF_ERROR clone_spawn_pipeline(const std::vector<CLONE_LISTING> &listings, const std::vector<std::string> &amend);

// The pair filters. clone_exif_writable: an editable EXIF field of IFD0
// (less the tags that describe the source's own image, and the IPTC and XMP
// block fields) or of the EXIF, GPS or interoperability IFD; thumbnail,
// maker-note and unknown fields are not copied. clone_block_known: a known
// IPTC dataset or XMP property. clone_exif_named: any EXIF nickname;
// clone_not_exif_named: any other name.
bool clone_exif_writable(const char *nickname);
bool clone_exif_writable_but_camera(const char *nickname);  // less Make and Model
bool clone_block_known(const char *nickname);
bool clone_exif_named(const char *nickname);
bool clone_not_exif_named(const char *nickname);

// True when the file holds a maker note (read quietly, XMP packets not parsed).
bool clone_has_maker_note(const char *path);

// Keeps the pairs of an ln listing whose nickname keep accepts, each exactly
// as listed, joined by ','; nothing when none is kept.
void clone_keep_pairs(std::string *listing, CLONE_PAIR_FILTER keep);

// The same for a raw EXIF listing of source (a path as pixshow was given it),
// settled by the source's own records of each field, as the reader reads the
// source (raw values, XMP packets not parsed): a nickname whose field the
// source does not hold (a maker-note entry listed under the nickname of a
// standard field with its tag) is dropped, and one listed more than once
// keeps only the pair whose value is that of the source's own record.
void clone_keep_own_pairs(std::string *listing, CLONE_PAIR_FILTER keep, const char *source);

}  // namespace pixlore

#endif
