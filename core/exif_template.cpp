// Template engine: one pass over the template, driven by a table of
// character class and state, writing literal text, escapes and field values
// into a buffer or to standard output.
#include "core/exif_template.h"

#include <cstdio>
#include <cstring>

#include "core/exif_names.h"
#include "core/exif_pseudo.h"
#include "core/exif_win.h"

namespace pixlore {

// Actions of the table.
enum : int {
    TA_NONE = 0,
    TA_OPEN = 1,        // a name starts at the next character
    TA_RESTART = 2,     // pending '{' and text written, a name starts at the next character
    TA_ESCAPE = 3,      // the character after a backslash
    TA_SUBSTITUTE = 4,  // '}' closes the name
    TA_ABANDON = 5,     // pending '{' and text written with this character
    TA_WRITE = 6,       // the character is written
};

struct TEMPLATE_CELL {
    int action;
    int next;
};

// clang-format off
// [class][state]: action, next state
static const TEMPLATE_CELL template_table[8][4] = {
    //  text                     name                       backslash                 marker
    {{TA_OPEN, TS_NAME},       {TA_RESTART, TS_NAME},     {TA_ESCAPE, TS_TEXT},     {TA_OPEN, TS_NAME}},    // '{'
    {{TA_WRITE, TS_TEXT},      {TA_SUBSTITUTE, TS_TEXT},  {TA_ESCAPE, TS_TEXT},     {TA_WRITE, TS_TEXT}},   // '}'
    {{TA_NONE, TS_BACKSLASH},  {TA_ABANDON, TS_TEXT},     {TA_ESCAPE, TS_TEXT},     {TA_NONE, TS_BACKSLASH}}, // '\'
    {{TA_WRITE, TS_TEXT},      {TA_NONE, TS_NAME},        {TA_ESCAPE, TS_TEXT},     {TA_WRITE, TS_TEXT}},   // n r t
    {{TA_WRITE, TS_TEXT},      {TA_NONE, TS_NAME},        {TA_ESCAPE, TS_TEXT},     {TA_WRITE, TS_TEXT}},   // name character
    {{TA_WRITE, TS_TEXT},      {TA_ABANDON, TS_TEXT},     {TA_ESCAPE, TS_TEXT},     {TA_WRITE, TS_TEXT}},   // other
    {{TA_WRITE, TS_TEXT},      {TA_ABANDON, TS_TEXT},     {TA_ESCAPE, TS_TEXT},     {TA_NONE, TS_TEXT}},    // line feed
    {{TA_NONE, TS_END},        {TA_ABANDON, TS_END},      {TA_ESCAPE, TS_END},      {TA_NONE, TS_END}},     // end
};
// clang-format on

int template_char_class(const char *tmpl, int position, int last) {
    if (position > last) return TC_END;
    unsigned char c = (unsigned char)tmpl[position];
    if (c == '\n') return TC_NEWLINE;
    if (c == '\\') return TC_BACKSLASH;
    if (c == 'n' || c == 'r' || c == 't') return TC_ESCAPE;
    if (c == '{') return TC_OPEN;
    if (c == '}') return TC_CLOSE;
    if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '[' ||
        c == ']' || c == '*' || c == '-')
        return TC_NAME;
    return TC_OTHER;
}

// File names: a path component made only of dots that a value took part in
// could name the directory itself or its parent; its dots are replaced.
static void end_component(TEMPLATE_ENGINE *e) {
    if (e->component_dots && e->component_value && e->out > e->component) {
        char r = e->replacement == '.' ? '_' : e->replacement;
        for (char *p = e->component; p < e->out; p++) *p = r;
    }
}

static void start_component(TEMPLATE_ENGINE *e) {
    e->component = e->out;
    e->component_dots = 1;
    e->component_value = 0;
}

EXIF_ERROR template_put_char(TEMPLATE_ENGINE *e, char c, uint8_t from_value) {
    bool escape = from_value && !e->name_mode && c == exif_settings->quote;
    if (!e->out) {
        if (escape) fputc('\\', stdout);
        fputc((unsigned char)c, stdout);
        return 0;
    }
    if (escape) {
        if (e->out + 1 >= e->out_last) {
            e->overflow = 1;
            return EXIF_ERR_END_OF_BUFFER;
        }
        *e->out++ = '\\';
        *e->out++ = c;
        return 0;
    }
    if (e->out >= e->out_last) {
        e->overflow = 1;
        return EXIF_ERR_END_OF_BUFFER;
    }
    if (e->name_mode) {
        if (from_value && (c == '/' || c == '\\')) c = e->replacement;
        if (c == '/') {
            end_component(e);
            *e->out++ = c;
            start_component(e);
            return 0;
        }
        if (c != '.') e->component_dots = 0;
        if (from_value) e->component_value = 1;
    }
    *e->out++ = c;
    return 0;
}

EXIF_ERROR template_put_range(TEMPLATE_ENGINE *e, int first, int last, uint8_t from_value) {
    for (int i = first; i <= last; i++) {
        EXIF_ERROR r = template_put_char(e, e->tmpl[i], from_value);
        if (r) return r;
    }
    return 0;
}

static EXIF_ERROR put_text(TEMPLATE_ENGINE *e, const char *text, uint8_t from_value) {
    for (const char *p = text; *p; p++) {
        EXIF_ERROR r = template_put_char(e, *p, from_value);
        if (r) return r;
    }
    return 0;
}

// A value written for a list: its quotes get a backslash before them, and a
// run of backslashes standing before a quote (one of the value's, or the
// template's own quote right behind the value) is doubled, so that a list
// scanner reading the text between quotes gives the value back exactly.
static EXIF_ERROR put_value(TEMPLATE_ENGINE *e, const char *value, int next) {
    const char quote = exif_settings->quote;
    if (e->name_mode || quote == '\\') return put_text(e, value, 1);
    int run = 0;
    for (const char *p = value; *p; p++) {
        EXIF_ERROR r = 0;
        if (*p == quote)
            for (; run > 0 && r == 0; run--) r = template_put_char(e, '\\', 0);
        if (r == 0) r = template_put_char(e, *p, 1);
        if (r) return r;
        run = *p == '\\' ? run + 1 : 0;
    }
    if (next <= e->last && e->tmpl[next] == quote)
        for (; run > 0; run--) {
            EXIF_ERROR r = template_put_char(e, '\\', 0);
            if (r) return r;
        }
    return 0;
}

EXIF_ERROR template_put_field(TEMPLATE_ENGINE *e, int first, int last) {
    int length = last - first + 1;
    if (length > TEMPLATE_NAME_MAX) {
        // No nickname is that long: the name is written back as it stands.
        if (e->section == e->rendered) {
            e->count++;
            e->filled++;
            template_put_range(e, first - 1, last + 1, 0);
        }
        return 0;
    }
    char name[TEMPLATE_NAME_MAX + 1];
    memcpy(name, e->tmpl + first, (size_t)(length > 0 ? length : 0));
    name[length > 0 ? length : 0] = 0;
    static const char *const markers[] = {"exif-head", "exif-file", "exif-tail"};
    for (uint16_t s = 0; s < 3; s++) {
        if (str_icmp(name, markers[s]) == 0) {
            e->section = s;
            e->state = TS_MARKER;
            return 0;
        }
    }
    if (e->section != e->rendered) return 0;
    e->count++;
    const char *value = nullptr;
    EXIF_ERROR r = field_value_by_nickname(name, &value);
    if (r == 0) {
        if (value && *value) e->filled++;
        put_value(e, value ? value : "", last + 2);
    } else if (r != EXIF_ERR_FIELD_NOT_PRESENT && r != EXIF_ERR_GROUP_NICKNAME) {
        e->filled++;
        if (template_put_char(e, '{', 0) == 0 && put_text(e, name, 0) == 0) template_put_char(e, '}', 0);
    }
    return 0;
}

static EXIF_ERROR write_escape(TEMPLATE_ENGINE *e, bool write) {
    EXIF_ERROR r = 0;
    int cls = template_char_class(e->tmpl, e->position, e->last);
    char c = cls == TC_END ? 0 : e->tmpl[e->position];
    switch (c) {
    case '\\': return write ? template_put_char(e, '\\', 0) : 0;
    case 'n': return write ? template_put_char(e, '\n', 0) : 0;
    case 'r': return write ? template_put_char(e, '\r', 0) : 0;
    case 't': return write ? template_put_char(e, '\t', 0) : 0;
    default: break;
    }
    if (write) r = template_put_char(e, '\\', 0);
    if (cls == TC_END) return r;
    if (c == '{') {
        // A backslash before '{' stays, and the brace still opens a name.
        e->state = TS_NAME;
        e->name_start = e->position + 1;
        return r;
    }
    if (write && r == 0) r = template_put_char(e, c, 0);
    return r;
}

static EXIF_ERROR expand(TEMPLATE_ENGINE *e) {
    EXIF_ERROR out_error = 0;
    while (e->state != TS_END && out_error == 0) {
        int cls = template_char_class(e->tmpl, e->position, e->last);
        const TEMPLATE_CELL &cell = template_table[cls][e->state];
        e->state = cell.next;
        // Output happens in the rendered section only; the name and state
        // effects of every action happen in all sections, so that every
        // section sees the same markers.
        bool write = e->section == e->rendered;
        switch (cell.action) {
        case TA_NONE: break;
        case TA_OPEN: e->name_start = e->position + 1; break;
        case TA_RESTART:
            if (write) out_error = template_put_range(e, e->name_start - 1, e->position - 1, 0);
            e->name_start = e->position + 1;
            break;
        case TA_ESCAPE: out_error = write_escape(e, write); break;
        case TA_SUBSTITUTE: template_put_field(e, e->name_start, e->position - 1); break;
        case TA_ABANDON:
            if (write)
                out_error = template_put_range(e, e->name_start - 1, cls == TC_END ? e->last : e->position, 0);
            break;
        case TA_WRITE:
            if (write) out_error = template_put_char(e, e->tmpl[e->position], 0);
            break;
        default:
            if (!exif_settings->no_errors)
                fprintf(stderr, "Internal Error: Unknown substitution action %d\n", cell.action);
            exif_exit(EXIF_EXIT_FATAL);
        }
        e->position++;
    }
    return e->count > 0 ? 0 : EXIF_ERR_NO_NICKNAMES;
}

static void engine_init(TEMPLATE_ENGINE *e, const char *tmpl, int length, uint16_t section,
                        char *buffer, uint16_t size) {
    memset(e, 0, sizeof *e);
    e->tmpl = tmpl ? tmpl : "";
    e->last = (tmpl && length > 0 ? length : 0) - 1;
    e->state = TS_TEXT;
    e->section = TEMPLATE_FILE;
    e->rendered = section;
    e->out = buffer && size ? buffer : nullptr;
    e->out_last = e->out ? buffer + size - 1 : nullptr;
    start_component(e);
}

EXIF_ERROR template_expand(const char *tmpl, int length, uint16_t section, char *buffer, uint16_t size) {
    TEMPLATE_ENGINE e;
    engine_init(&e, tmpl, length, section, buffer, size);
    EXIF_ERROR r = expand(&e);
    if (e.out) *e.out = 0;
    return r;
}

EXIF_ERROR template_expand_name(const char *tmpl, int length, char *buffer, uint16_t size,
                                char replacement) {
    if (!buffer || !size) return EXIF_ERR_NO_NICKNAMES;
    TEMPLATE_ENGINE e;
    engine_init(&e, tmpl, length, TEMPLATE_FILE, buffer, size);
    e.name_mode = 1;
    // A separator as replacement would let values name directories again.
    e.replacement = replacement == '/' || replacement == '\\' || replacement == 0 ? '-' : replacement;
    expand(&e);
    end_component(&e);
    *e.out = 0;
    const char *slash = strrchr(buffer, '/');
    const char *name = slash ? slash + 1 : buffer;
    bool dots_only = name[strspn(name, ".")] == 0;  // the empty name too
    if (e.filled == 0 || dots_only) return EXIF_ERR_NO_NICKNAMES;
    return e.overflow ? EXIF_ERR_END_OF_BUFFER : 0;
}

EXIF_ERROR render_name_template(const char *tmpl, int length, char *buffer, uint16_t size) {
    EXIF_ERROR r = template_expand_name(tmpl, length, buffer, size, '-');
    if (buffer && size) sanitize_file_name(buffer, '-');
    return r;
}

}  // namespace pixlore
