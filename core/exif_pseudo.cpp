// Pseudo fields and the lookup of any nickname's value: EXIF catalogue first,
// then IPTC datasets, XMP properties and the pseudo-field table.
#include "core/exif_pseudo.h"

#include <cinttypes>
#include <cstdio>
#include <cstring>

#include "blocks/iptc.h"
#include "blocks/xmp.h"
#include "blocks/xmp_nick.h"
#include "core/exif_catalogue.h"
#include "core/exif_names.h"
#include "core/exif_record.h"
#include "core/exif_template.h"
#include "core/exif_win.h"

namespace pixlore {

// Turns a nickname into the text of its value for the file held in exif_file_record, and keeps the
// table of pseudo fields. field_value_by_nickname is the entry for a name of any kind: it asks the
// EXIF, IPTC and XMP tables in turn and comes to pseudo_find_nickname and pseudo_field_value last.
// Row numbers tie the parts together, so the order of pseudo_fields, the PSEUDO_ constants and the
// array of date parts must change together. Results are pointers into the record or into static
// buffers, so callers own nothing and two threads must not use this at once.
const char *const pseudo_category_names[PSEUDO_CATEGORY_COUNT] = {
    "File Name Parts", "Generated File Names", "File Attributes", "Group Fields", "Date Taken Subfields",
};

// clang-format off
const PSEUDO_FIELD pseudo_fields[PSEUDO_FIELD_ROWS] = {
    // row   category                nickname              description                                   group text slot
    /*  0 */ {PSEUDO_NAME_PARTS,      "uNkNoWn",            "UnKnOwN NiCkNaMe",                           0, 1, -2},
    /*  1 */ {PSEUDO_GROUP_FIELDS,    "all",                "All EXIF, IPTC, and XMP fields",             1, 1, -2},
    /*  2 */ {PSEUDO_GROUP_FIELDS,    "exif",               "All EXIF fields",                            1, 1, -2},
    /*  3 */ {PSEUDO_GROUP_FIELDS,    "iptc",               "All IPTC fields",                            1, 1, -2},
    /*  4 */ {PSEUDO_GROUP_FIELDS,    "xmp",                "All XMP fields",                             1, 1, -2},
    /*  5 */ {PSEUDO_GROUP_FIELDS,    "rmeta",              "All Ricoh RMETA fields",                     1, 1, -2},
    /*  6 */ {PSEUDO_GROUP_FIELDS,    "exif-common",        "Common EXIF fields",                         1, 1, -2},
    /*  7 */ {PSEUDO_NAME_PARTS,      "file-dir",           "File directory",                             0, 1, -1},
    /*  8 */ {PSEUDO_NAME_PARTS,      "file-name-full",     "File name with path",                        0, 1,  0},
    /*  9 */ {PSEUDO_NAME_PARTS,      "file-name",          "File name",                                  0, 1, -1},
    /* 10 */ {PSEUDO_NAME_PARTS,      "file-ext",           "File name extension",                        0, 1, -1},
    /* 11 */ {PSEUDO_NAME_PARTS,      "file-base",          "Base file name",                             0, 1, -1},
    /* 12 */ {PSEUDO_GENERATED_NAMES, "file-name-thumb",    "Thumbnail file name",                        0, 1, -1},
    /* 13 */ {PSEUDO_GENERATED_NAMES, "file-name-audio",    "Audio file name",                            0, 1, -1},
    /* 14 */ {PSEUDO_GENERATED_NAMES, "file-name-backup",   "Backup file name",                           0, 1, -1},
    /* 15 */ {PSEUDO_GENERATED_NAMES, "file-name-exi",      "EXIF Save file name",                        0, 1, -1},
    /* 16 */ {PSEUDO_FILE_ATTRIBUTES, "file-size",          "File size in bytes",                         0, 0, -1},
    /* 17 */ {PSEUDO_FILE_ATTRIBUTES, "file-date-mod",      "File date modified",                         0, 1, -1},
    /* 18 */ {PSEUDO_FILE_ATTRIBUTES, "file-date-created",  "File date created (Windows only)",           0, 1, -1},
    /* 19 */ {PSEUDO_DATE_PARTS,      "yyyy",               "Date Taken - Year    (4 digits)",            0, 0, -1},
    /* 20 */ {PSEUDO_DATE_PARTS,      "yy",                 "Date Taken - Year    (2 digits)",            0, 0, -1},
    /* 21 */ {PSEUDO_DATE_PARTS,      "mm",                 "Date Taken - Month   (2 digits)",            0, 0, -1},
    /* 22 */ {PSEUDO_DATE_PARTS,      "mmm",                "Date Taken - Month   (3 letters)",           0, 0, -1},
    /* 23 */ {PSEUDO_DATE_PARTS,      "dd",                 "Date Taken - Day     (2 digits)",            0, 0, -1},
    /* 24 */ {PSEUDO_DATE_PARTS,      "hr",                 "Date Taken - Hour    (2 digits 24hr)",       0, 0, -1},
    /* 25 */ {PSEUDO_DATE_PARTS,      "min",                "Date Taken - Minute  (2 digits)",            0, 0, -1},
    /* 26 */ {PSEUDO_DATE_PARTS,      "sec",                "Date Taken - Seconds (2 digits)",            0, 0, -1},
    /* 27 */ {PSEUDO_NAME_PARTS,      nullptr,              nullptr,                                      0, 1, -2},
};
// clang-format on

static_assert(sizeof pseudo_fields / sizeof pseudo_fields[0] == PSEUDO_END_ROW + 1, "pseudo-field rows");

const int NICKNAME_COMPARE_MAX = 50;

// Returning the row lets a caller walk all matches of a wildcard by passing the last row plus one:
// "file-name*" from 0 gives row 8, from 9 gives row 9, from 10 gives row 12. A null nickname is
// searched as empty text, and a negative start counts as 0.
int pseudo_find_nickname_from(const char *nickname, int start) {
    if (!nickname) nickname = "";
    if (start < 0) start = 0;
    size_t n = strlen(nickname);
    bool wildcard = n > 0 && nickname[n - 1] == '*';
    for (int row = start; row < PSEUDO_END_ROW && pseudo_fields[row].nickname; row++) {
        const PSEUDO_FIELD &f = pseudo_fields[row];
        if (wildcard) {
            // With a wildcard, "xmp*" passes over row 4 and finds nothing here, while plain "xmp"
            // finds it.
            if (f.group) continue;
            // The comparison stops before the '*', so "file-d*" compares six characters and first
            // meets row 7, "file-dir".
            if (str_nicmp(f.nickname, nickname, (int)(n - 1)) == 0) return row;
        } else if (str_nicmp(f.nickname, nickname, NICKNAME_COMPARE_MAX) == 0) {
            return row;
        }
    }
    return -1;
}

int pseudo_find_nickname(const char *nickname) {
    return pseudo_find_nickname_from(nickname, 0);
}

// Texts computed here, one buffer per row that needs one.
static char ext_text[EXIF_NAME_SIZE];
static char base_text[EXIF_NAME_SIZE];
static char backup_text[EXIF_NAME_SIZE];
// The largest 64-bit size has 20 digits, so 24 bytes hold it with its terminator.
static char size_text[24];

// Generated names: one buffer each, and a mark while each is being rendered,
// so that a template that names itself (directly or through another
// generated name) gets the empty text there instead of rendering forever.
const int GENERATED_NAMES = 3;
// Slots 0, 1 and 2 belong to the thumbnail, audio and EXIF save names; the backup name uses no
// template and has its own buffer.
static char generated_text[GENERATED_NAMES][EXIF_NAME_SIZE];
static bool generated_busy[GENERATED_NAMES];

// If the thumbnail template names the audio file and the audio template names the thumbnail, the
// inner thumbnail request finds its mark set and returns a literal empty text. It must not return
// the slot's buffer, which the outer call is still filling.
static const char *generated_name(int which, const char *tmpl, int length) {
    if (generated_busy[which]) return "";
    generated_busy[which] = true;
    // A null template is rendered as an empty one of length 0, whatever length the settings hold.
    render_name_template(tmpl ? tmpl : "", tmpl ? length : 0, generated_text[which],
                         (uint16_t)sizeof generated_text[which]);
    generated_busy[which] = false;
    return generated_text[which];
}

// On error 48 the value pointer is left as it was, so callers must test the result before using
// it.
EXIF_ERROR pseudo_field_value(int row, const char **value) {
    FILE_RECORD &rec = exif_file_record;
    const SETTINGS *s = exif_settings;
    switch (row) {
    case PSEUDO_FILE_DIR: *value = rec.directory; return 0;
    case PSEUDO_FILE_NAME_FULL: *value = rec.path; return 0;
    case PSEUDO_FILE_NAME: *value = rec.file_name; return 0;
    case PSEUDO_FILE_EXT:
        get_file_ext(rec.file_name, ext_text);
        *value = ext_text;
        return 0;
    case PSEUDO_FILE_BASE:
        get_file_base(rec.file_name, base_text);
        *value = base_text;
        return 0;
    case PSEUDO_FILE_NAME_THUMB: *value = generated_name(0, s->thumb_template, s->thumb_template_len); return 0;
    case PSEUDO_FILE_NAME_AUDIO: *value = generated_name(1, s->audio_template, s->audio_template_len); return 0;
    case PSEUDO_FILE_NAME_EXI: *value = generated_name(2, s->meta_template, s->meta_template_len); return 0;
    case PSEUDO_FILE_NAME_BACKUP:
        insert_before_extension(rec.file_name, "-be", backup_text);
        *value = backup_text;
        return 0;
    case PSEUDO_FILE_SIZE:
        snprintf(size_text, sizeof size_text, "%" PRIu64, rec.file_size);
        *value = size_text;
        return 0;
    case PSEUDO_FILE_DATE_MOD: *value = rec.mod_time; return 0;
    case PSEUDO_FILE_DATE_CREATED: *value = rec.create_time; return 0;
    default: break;
    }
    // Rows 0 to 6, the end row and numbers outside the table stop here. The check also keeps the
    // index into the parts array within 0 to 7.
    if (row < PSEUDO_YYYY || row > PSEUDO_SEC) return EXIF_ERR_UNKNOWN_FIELD;
    // The date is split on the first request for any part; split_date_taken clears the flag, and
    // exif_record_reset sets it again for the next file. Asking before the fields are read would
    // therefore fix empty parts for that file.
    if (rec.date_parts_pending) split_date_taken(&rec);
    // The order follows rows 19 to 26: "mmm" is row 22, so index 3 picks the month name.
    const char *parts[] = {rec.dt_year, rec.dt_year2, rec.dt_month, rec.dt_month_name,
                           rec.dt_day,  rec.dt_hour,  rec.dt_minute, rec.dt_second};
    *value = parts[row - PSEUDO_YYYY];
    return 0;
}

// XMP property of the current file by nickname: -1 when no property has the
// name, else 0 with the value of the first field of that row, or 46 when the
// file has none.
static EXIF_ERROR xmp_value_by_nickname(const char *nickname, const char **value) {
    const char *sub_part = "";
    int row = xmp_find_nickname(nickname, &sub_part);
    if (row < 0) return -1;
    XMP_RECORD *record = &xmp_record;
    // Parsing has to come before the loop, since the loop relies on the record's count and fields.
    xmp_parse_deferred(record);  // a packet read in but not parsed yet
    for (int i = 0; i < record->count && i < XMP_MAX_FIELDS; i++) {
        if (record->fields[i].row == row) {
            *value = xmp_field_value(record, i, sub_part, exif_settings->raw_values != 0);
            return 0;
        }
    }
    return EXIF_ERR_FIELD_NOT_PRESENT;
}

EXIF_ERROR field_value_by_nickname(const char *nickname, const char **value) {
    int32_t row = catalogue_find_nickname(nickname);
    if (row >= 0) {
        int32_t index = field_index_for_row(&exif_file_record, row, FIELD_PICK_FIRST);
        // The search ends here even though later tables might know the name: a nickname in the
        // catalogue hides the same one further down.
        if (index < 0) return EXIF_ERR_FIELD_NOT_PRESENT;
        *value = exif_file_record.fields[index].value;
        return 0;
    }
    int iptc_row = iptc_find_nickname(nickname);
    if (iptc_row >= 0) {
        const char *text = iptc_field_value_text(iptc_row);
        // An empty IPTC text counts as absent, whereas an EXIF field with an empty value is
        // returned with 0.
        if (!text || !*text) return EXIF_ERR_FIELD_NOT_PRESENT;
        *value = text;
        return 0;
    }
    EXIF_ERROR r = xmp_value_by_nickname(nickname, value);
    // Only -1, a name unknown to XMP, goes on to the pseudo fields; 0 and 46 are both final.
    if (r >= 0) return r;
    int pseudo_row = pseudo_find_nickname(nickname);
    if (pseudo_row >= 0) {
        if (pseudo_fields[pseudo_row].group) return EXIF_ERR_GROUP_NICKNAME;
        // Row 0 is found under its nickname but has no value, so it ends in 48, just like a name
        // no table knows.
        return pseudo_field_value(pseudo_row, value);
    }
    return EXIF_ERR_UNKNOWN_FIELD;
}

}  // namespace pixlore
