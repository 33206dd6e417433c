// pixrename: renames image files by a template filled from their metadata,
// and sets a file's access and modification times to the time the photograph
// was taken. It never writes into a file and never replaces one.
#ifndef PIXLORE_TOOLS_RENAME_MAIN_H
#define PIXLORE_TOOLS_RENAME_MAIN_H

#include <cstdint>

namespace pixlore {

struct CREATED_LIST;

const int RENAME_TEMPLATE_MAX = 768;  // bytes of a name template

// The program's state after the option scan.
struct RENAME_OPTIONS {
    uint8_t recurse;         // /r
    uint8_t show_help;       // /h, /?
    uint8_t show_version;    // /v, or no arguments
    uint8_t set_time;        // /t
    uint8_t replace_blanks;  // /s
    char replacement;        // /c, default '-'
    char name_template[RENAME_TEMPLATE_MAX + 1];  // /n
    int template_length;     // 0: no /n
};
extern RENAME_OPTIONS rename_options;

// The program: returns the exit status (1 after an option error or without
// an action, and after the operands when any file failed; -1 when no
// created-file list can be made).
int pixrename_main(int argc, char16_t *wargv[]);

// Converts the wide arguments into *argv (command code page; /p and /y
// convert them again) and scans the options. Returns the index of the first
// operand, or -1 when an option error was raised.
int pixrename_parse_options(int argc, char16_t *wargv[], char ***argv);

// Sets the name template from /n: inline text of at most 768 bytes, or
// "@file" ("@-": standard input). Returns 0, or 1 after a message.
int set_name_template(const char *text);

// True when c may replace invalid name characters: none of "\\/:*?\"<>|"
// and not the terminator.
bool is_valid_replacement_char(char c);

// Sets the access and modification times of the file name (in the current
// directory; path is the directory text for messages) from the date taken,
// the date digitised or the date modified of the file just read. Returns 0,
// or 1 after a message.
int set_file_time(const char *path, const char *name);

// Renames the file just read by the template to the first free name of the
// new name and its numbered forms, never over another file; the file's own
// name counts as free for it, so a file already under it keeps it. A file
// without any of the metadata fields the template of the run names keeps
// its name with the "no fields substituted" error. The new name (the name
// kept, the numbered name taken, or the name tried when the rename failed)
// is added to created. Returns 0, or 1 after a message.
int rename_file(const char *path, const char *name, CREATED_LIST *created);

// The usage text.
void pixrename_usage();

}  // namespace pixlore

#endif
