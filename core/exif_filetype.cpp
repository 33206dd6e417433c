// File-type recognition by content signature and extension, the per-type
// attribute table, and opening an image file with its type.
#include "core/exif_filetype.h"

#include <cerrno>
#include <cstring>

#include "core/exif_buf.h"
#include "core/exif_fileio.h"

namespace pixlore {

// clang-format off
// row name            signature                                                                                      length extension type big-endian
const FILE_MAGIC file_magic[FILE_MAGIC_ROWS] = {
    // signature rows
    {"JPEG",           "\xFF\xD8",                                                                                   2,  "",    2,  1},
    {"TIFF-MM",        "\x4D\x4D\x00\x2A",                                                                           4,  "",    3,  1},
    {"TIFF-II",        "\x49\x49\x2A\x00",                                                                           4,  "",    3,  0},
    {"Fujifilm .RAF",  "\x46\x55\x4A\x49\x46\x49\x4C\x4D\x43\x43\x44\x2D\x52\x41\x57",                               15, "",    0,  1},
    {"Minolta .MRW",   "\x00\x4D\x52\x4D",                                                                           4,  "",    1,  1},
    {"CRW-MM",         "\x4D\x4D\x00\x10\x00\x00\x48\x45\x41\x50\x43\x43\x44\x52",                                   14, "",    5,  1},
    {"CRW-II",         "\x49\x49\x1A\x00\x00\x00\x48\x45\x41\x50\x43\x43\x44\x52",                                   14, "",    5,  0},
    {"EPSF-3.0",       "\x25\x21\x50\x53\x2D\x41\x64\x6F\x62\x65\x2D\x33\x2E\x30\x20\x45\x50\x53\x46\x2D\x33\x2E\x30", 23, "",    6,  0},
    {"EPS DOS",        "\xC5\xD0\xD3\xC6",                                                                           4,  "",    7,  0},
    {"Olympus .ORFi",  "\x49\x49\x52\x53",                                                                           4,  "",    8,  0},
    {"Olympus .ORFm",  "\x4D\x4D\x52\x53",                                                                           4,  "",    8,  1},
    {"Olympus .ORFoi", "\x49\x49\x52\x4F",                                                                           4,  "",    8,  0},
    {"Olympus .ORFom", "\x4D\x4D\x52\x4F",                                                                           4,  "",    8,  1},
    // extension rows
    {"Sony .ARW",      "",                                                                                           0,  "arw", 9,  1},
    // end row
    {nullptr,          nullptr,                                                                                      0,  nullptr, 10, 1},
};

// display name     JPEG-offset position  edit kind  segment-based  direct merge  EPS
const FILE_TYPE_INFO file_type_info[FILE_TYPE_COUNT] = {
    {"Fujifilm .RAF", 86, 1, 0, 0, 0},  // 0
    {"Minolta .MRW",  0,  1, 1, 0, 0},  // 1
    {"JPEG",          0,  2, 1, 1, 0},  // 2
    {"TIFF",          0,  2, 0, 0, 0},  // 3
    {"Wave Audio",    0,  0, 0, 0, 0},  // 4
    {"Canon .CRW",    0,  0, 0, 0, 0},  // 5
    {"EPSF-3.0",      0,  0, 0, 0, 1},  // 6
    {"EPS DOS",       0,  0, 0, 0, 1},  // 7
    {"Olympus .ORF",  0,  2, 0, 0, 0},  // 8
    {"Sony .ARW",     0,  1, 0, 0, 0},  // 9
    {"Unknown",       0,  0, 0, 0, 0},  // 10
};
// clang-format on

static_assert(sizeof file_magic / sizeof file_magic[0] == 15, "FILE_MAGIC has 15 rows");
// Ties FILE_TYPE_COUNT to 11, the bound that file_type_attrs checks before indexing. A new type
// needs its row at the index equal to its FT_ value, because rows are found by position alone.
static_assert(sizeof file_type_info / sizeof file_type_info[0] == 11, "FILE_TYPE_INFO has 11 rows");

const FILE_TYPE_INFO *file_type_attrs(uint32_t type) {
    // The unsigned comparison also catches a negative int passed in: -1 converts to 4294967295,
    // fails the test and gives row 10, as does 11.
    return &file_type_info[type < (uint32_t)FILE_TYPE_COUNT ? type : (uint32_t)FT_UNKNOWN];
}

void file_type_from_extension(const char *file_name, char *out) {
    // The search covers the whole string, path included: "a.b/file" yields "b/file", which equals
    // no table extension. A null name is treated like one without a '.'.
    const char *dot = file_name ? strrchr(file_name, '.') : nullptr;
    int n = 0;
    // Only ASCII A to Z are lowered, whatever the locale, so "IMG.ARW" gives "arw" and other bytes
    // pass unchanged.
    if (dot)
        for (const char *p = dot + 1; *p && n < FILE_EXT_SIZE - 1; p++, n++)
            out[n] = (*p >= 'A' && *p <= 'Z') ? (char)(*p - 'A' + 'a') : *p;
    // n is at most 20 here, so the NUL lands inside the FILE_EXT_SIZE bytes, and at index 0 when
    // there was no '.'.
    out[n] = '\0';
}

FILE_TYPE exif_file_type(const char *file_name, BUF_CURSOR *c) {
    FILE_TYPE result = FT_UNKNOWN;
    // Ends at the first row of length 0, so the signature rows must stay together at the front of
    // the table. "Nothing found" is FT_UNKNOWN (10) and not 0, since 0 is FT_RAF.
    for (int i = 0; i < FILE_MAGIC_ROWS && file_magic[i].length != 0 && result == FT_UNKNOWN; i++) {
        const FILE_MAGIC *m = &file_magic[i];
        if (!buf_peek_equals(c, m->signature, m->length)) continue;
        result = (FILE_TYPE)m->type;
        c->big_endian = (uint8_t)m->big_endian;
        // Leaves the cursor behind the signature, at position 4 for a TIFF that started at 0, and
        // there it stays even if the extension then changes the type.
        buf_skip(c, m->length);
        exif_trace("Image file type %d (%s), id_len %d, byte_order_mm %d\n\n", m->type,
                   file_type_attrs(m->type)->name, m->length, m->big_endian);
    }
    // A TIFF signature is not final, because a format built on TIFF starts with the same bytes;
    // the extension then picks the narrower type. Any other signature match stands whatever the
    // file is called.
    if (result == FT_UNKNOWN || result == FT_TIFF) {
        char ext[FILE_EXT_SIZE];
        file_type_from_extension(file_name, ext);
        for (int i = 0; i < FILE_MAGIC_ROWS && file_magic[i].name != nullptr; i++) {
            const FILE_MAGIC *m = &file_magic[i];
            // The empty-extension test must come first: a name without a '.' gives an empty ext,
            // which would equal the "" of the JPEG row and the other signature rows.
            if (m->extension[0] == '\0' || strcmp(m->extension, ext) != 0) continue;
            // With a signature match the byte order comes from the content: an "arw" file starting
            // 49 49 2A 00 becomes FT_ARW but stays little-endian, although its extension row says
            // 1.
            if (result == FT_UNKNOWN) c->big_endian = (uint8_t)m->big_endian;
            result = (FILE_TYPE)m->type;
            exif_trace("Image file type %d (%s), id_len %d, byte_order_mm %d based on file extension\n\n",
                       m->type, file_type_attrs(m->type)->name, m->length, m->big_endian);
        }
    }
    return result;
}

uint8_t mf_peek_equals(MFILE *f, const void *signature, int n) {
    // Keeps the read below within buf, which holds FILE_PEEK_MAX bytes.
    EXIF_ASSERT(n >= 0 && n <= FILE_PEEK_MAX);
    uint8_t buf[FILE_PEEK_MAX];
    int64_t at = mf_tell_checked(f);
    size_t got = 0;
    // The result is not needed: after a failed seek or a short read, got differs from a non-zero n
    // and the answer is 0.
    mf_read_at(f, (size_t)n, at, buf, &got);
    mf_seek_set(f, at);
    return (got == (size_t)n && memcmp(buf, signature, (size_t)n) == 0) ? 1 : 0;
}

EXIF_ERROR recognise_open_file(const char *file_name, MFILE *f, FILE_TYPE *type) {
    *type = FT_UNKNOWN;
    uint8_t head[FILE_HEAD_SIZE];
    size_t got = 0;
    EXIF_ERROR r = mf_read_at(f, sizeof head, 0, head, &got);
    // Read errors and short files both become "not an image", so a 49-byte file is refused even if
    // it starts with a valid signature.
    if (r != EXIF_OK || got < sizeof head) return EXIF_ERR_NOT_IMAGE_FILE;
    BUF_CURSOR c;
    buf_init(&c, f, head, sizeof head, 0);
    // A starting value only; the table row that decides the type replaces it.
    c.big_endian = 1;
    FILE_TYPE t = exif_file_type(file_name, &c);
    if (t == FT_UNKNOWN) return EXIF_ERR_NOT_IMAGE_FILE;
    *type = t;
    // Recognition worked from the copy in head, but the read moved the file. If this seek fails,
    // the caller gets an error although *type is already set.
    return mf_seek_set(f, 0);
}

EXIF_ERROR open_image_file(const char *file_name, const char *mode, FILE_TYPE *type, MFILE **file) {
    *type = FT_UNKNOWN;
    *file = nullptr;
    MFILE *f = mfopen(file_name, mode);
    if (f == nullptr) {
        // errno is read straight after the failed open, before another call can change it.
        exif_error("Error: Can't open file %s: %s\n", file_name, strerror(errno));
        return EXIF_ERR_OPEN_FILE;
    }
    EXIF_ERROR r = recognise_open_file(file_name, f, type);
    if (r != EXIF_OK) {
        // Callers treat a failure as "nothing open"; do not leave the file behind.
        close_file_checked(f);
        return r;
    }
    *file = f;
    return EXIF_OK;
}

EXIF_ERROR open_image_file_held(const char *file_name, FILE_TYPE *type, MFILE **file) {
    // Only the held name takes the descriptor route, which keeps reading the locked file even if
    // the name has since been given to another one. The size used is the one recorded when the
    // hold began.
    if (!exif_holds_file(file_name)) return open_image_file(file_name, "rb", type, file);
    *type = FT_UNKNOWN;
    *file = mfopen_descriptor(exif_held_fd(), (int64_t)exif_held_size());
    // Unlike a failed open by name, this prints no message here.
    if (*file == nullptr) return EXIF_ERR_NO_MEMORY;
    // The name still matters for a descriptor, since its extension can turn TIFF into a narrower
    // type.
    EXIF_ERROR rc = recognise_open_file(file_name, *file, type);
    if (rc != EXIF_OK) {
        mfclose(*file);
        *file = nullptr;
    }
    return rc;
}

}  // namespace pixlore
