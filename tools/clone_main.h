// pixclone: copies the metadata of one image file, or of every file of a
// directory, into matching files, by merging segments into a JPEG
// destination or by copying the fields through pixamend's writer.
#ifndef PIXLORE_CLONE_MAIN_H
#define PIXLORE_CLONE_MAIN_H

#include <cstdint>
#include <string>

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

// The copy of fields, where the segment merge does not apply: the source is
// read once while it stands as it was, however many destinations it is
// copied into, and its fields go into the destination in this process
// through pixamend's writer (no other program is started). Without a field
// list the XMP packet and the Photoshop resources go whole (in a TIFF as
// its XMP, IPTC-NAA and Photoshop fields), and every EXIF entry of IFD0
// (but for those that describe the source's image), the EXIF, GPS and
// interoperability IFDs with its type, count and bytes, unknown tags
// included; not the thumbnail, the maker note or what points into the
// source; a destination with a maker note of its own keeps its Make and
// Model. With a field list (pixshow's: nicknames, wildcards, group names)
// each selected value goes as stored; a whole group takes its block whole.
// A field that can never be written into the destination (a pointer, a
// maker-note field its own note lacks or has no room for) is left out
// when the list named only its group. A CRW source gives its fields through
// a template (clone_crw_template), encoded as pixamend encodes a value.
// The destination gets all of its copy or nothing: 0; 15 after a message
// when the source cannot be read whole or holds nothing to copy; 21 after a
// message naming each value that cannot go as stored (the list named it, or
// no destination can hold it); 45 for a field list that names nothing; the
// reader's and the writer's codes, the destination unchanged.
EXIF_ERROR run_copy_pipeline(const char *source, const char *destination, const char *field_list);
// The same for a CRW source, whose field list is the template.
EXIF_ERROR run_crw_pipeline(const char *source, const char *destination, const char *field_list);

// The add list a CRW source's fields are copied through: the field list
// given with it, or the built-in mapping of its fields onto EXIF fields.
std::string clone_crw_template(const char *field_list);

}  // namespace pixlore

#endif
