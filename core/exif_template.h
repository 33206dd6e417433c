// Template engine: copies literal text, resolves backslash escapes and puts
// field values in place of "{nickname}", rendering one section (head, per
// file, tail) of a template into a buffer or to standard output.
#ifndef PIXLORE_EXIF_TEMPLATE_H
#define PIXLORE_EXIF_TEMPLATE_H

#include <cstdint>

#include "core/pixlore.h"

namespace pixlore {

// Sections of a template, chosen by the markers {exif-head}, {exif-file} and
// {exif-tail}; text before the first marker belongs to the per-file section.
const uint16_t TEMPLATE_HEAD = 0;
const uint16_t TEMPLATE_FILE = 1;
const uint16_t TEMPLATE_TAIL = 2;

const int TEMPLATE_NAME_MAX = 50;  // characters of a nickname between braces

// Character classes of the engine.
enum : int {
    TC_OPEN = 0,      // '{'
    TC_CLOSE = 1,     // '}'
    TC_BACKSLASH = 2,
    TC_ESCAPE = 3,    // 'n', 'r', 't'
    TC_NAME = 4,      // other letters, digits, '[', ']', '*', '-'
    TC_OTHER = 5,     // everything else, bytes from 0x80 on included
    TC_NEWLINE = 6,
    TC_END = 7,       // past the template's last character
};

// States of the engine.
enum : int {
    TS_TEXT = 0,
    TS_NAME = 1,
    TS_BACKSLASH = 2,
    TS_MARKER = 3,    // just after a section marker
    TS_END = 4,
};

// The engine during one call.
struct TEMPLATE_ENGINE {
    const char *tmpl;         // the template
    int position;             // index of the current character
    int last;                 // index of the template's last character (-1: empty)
    int state;                // TS_...
    int name_start;           // index of the pending name's first character
    uint16_t section;         // current section
    uint16_t rendered;        // the section being rendered
    int count;                // substitutions met in the rendered section
    char *out;                // next output place; null: standard output
    char *out_last;           // last place of the buffer, kept for the NUL
    // File-name rendering (template_expand_name): values are cleaned so that
    // only literal text can name directories.
    uint8_t name_mode;
    char replacement;         // replaces separators and dot-only parts from values
    int filled;               // substitutions that wrote at least one character
    uint8_t overflow;         // a character did not fit the buffer
    char *component;          // start of the current path component in the buffer
    uint8_t component_dots;   // the component so far is dots only
    uint8_t component_value;  // the component so far holds value characters
};

// Renders the section (TEMPLATE_...) of the first length characters of the
// template into buffer (size bytes, always terminated; null buffer: standard
// output). Returns 0 when the section held at least one substitution, else
// 45; the text is written in both cases, cut silently at the buffer's end.
// Values have each quote character of the settings escaped with a
// backslash; fields absent from the file and group nicknames give empty
// text; names no table knows are written back with their braces.
EXIF_ERROR template_expand(const char *tmpl, int length, uint16_t section, char *buffer, uint16_t size);

// Renders section 1 of a template that makes a file name into buffer (size
// bytes). Values get no quote escaping, and cannot name directories: a '/'
// or '\' in a value becomes the replacement character, and so do the dots of
// a path component made only of dots ("." or "..") that a value took part
// in (a replacement of '.' is taken as '_' there; one of '/', '\' or NUL
// as '-'). Returns 0; 45 when no
// substitution wrote anything (every field was absent or empty) or the
// name's last component is empty or dots only; 8 when the name did not fit
// the buffer (it holds the cut name then).
EXIF_ERROR template_expand_name(const char *tmpl, int length, char *buffer, uint16_t size,
                                char replacement);

// A generated file name: template_expand_name with '-', then
// sanitize_file_name with '-' (':' '*' '?' '"' '<' '>' '|' '\' become '-';
// '/' stays). Returns template_expand_name's result, which callers need not
// examine.
EXIF_ERROR render_name_template(const char *tmpl, int length, char *buffer, uint16_t size);

// Engine steps, exposed for the engine's tests.
// Class of the character at index position of tmpl (TC_END past last).
int template_char_class(const char *tmpl, int position, int last);
// Writes one character (from_value: it belongs to a field's value): to
// standard output, or into the buffer at e->out (advanced); 8 when it does not
// fit before e->out_last. Outside file-name rendering a quote character of
// the settings in a value is written with a backslash before it (two places).
// Returns 0 or 8.
EXIF_ERROR template_put_char(TEMPLATE_ENGINE *e, char c, uint8_t from_value);
// Writes the characters first..last of the template (nothing when last is
// first - 1), stopping at the first failure. Returns 0 or 8.
EXIF_ERROR template_put_range(TEMPLATE_ENGINE *e, int first, int last, uint8_t from_value);
// Handles the name at first..last of the template: a section marker, or a
// substitution in the rendered section. Always 0.
EXIF_ERROR template_put_field(TEMPLATE_ENGINE *e, int first, int last);

}  // namespace pixlore

#endif
