// libFuzzer target over the writer: any input the read driver accepts as a
// JPEG, TIFF or ORF file with fields is rewritten in memory (a JPEG by the
// segment rewrite, the others by the TIFF generator), once as read and once
// with the fixed edit. The result must either be refused with a result code
// or read back with the same records (the edited ones aside). The maker note
// is carried as its bytes at its place with everything its directories
// reach, so the fields of every directory of it come back as they were.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <vector>

#include "blocks/iptc.h"
#include "blocks/xmp.h"
#include "core/exif_filetype.h"
#include "core/exif_read.h"
#include "core/exif_record.h"
#include "core/pixlore.h"
#include "support/write_support.h"
#include "writer/exif_edit.h"
#include "writer/exif_write.h"

using namespace pixlore;
using namespace write_support;

extern "C" int LLVMFuzzerInitialize(int *, char ***) {
    exif_settings->no_errors = 1;
    exif_settings->no_warnings = 1;
    iptc_startup();
    xmp_startup();
    edit_options.exif_add = 1;
    return 0;
}

// The whole new file in memory, or empty when the writer refused it.
static std::vector<uint8_t> rewrite(const std::vector<uint8_t> &src, FILE_RECORD *rec) {
    if (rec->file_type != FT_JPEG) {
        EXIF_ERROR rc = -1;
        return regenerate(src, rec, &rc);
    }
    std::vector<uint8_t> in(src), out(src.size() + 70000);
    MFILE *f = mfopen_memfile(in.data(), (int)in.size(), (int)in.size());
    MFILE *o = mfopen_memfile(out.data(), (int)out.size(), 0);
    static const uint8_t soi[2] = {0xFF, 0xD8};
    mfwrite(soi, 1, 2, o);
    EXIF_ERROR rc = rewrite_jpeg_segments(f, o, rec, 0, &xmp_record);
    out.assign(o->base, o->end);
    mfclose(f);
    mfclose(o);
    if (rc != EXIF_OK) out.clear();
    return out;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    static const char *const names[] = {"fuzz.jpg", "fuzz.tif"};
    if (size == 0 || size > 0x100000) return 0;
    const char *name = names[data[0] & 1];
    std::vector<uint8_t> src(data, data + size);
    ReadCopy before = read_copy(src, name);
    uint16_t type = before.rec->file_type;
    if (before.rc != EXIF_OK || before.rec->field_count == 0 || (type != FT_JPEG && type != FT_TIFF && type != FT_ORF))
        return 0;
    ReadCopy expected = read_copy(src, name);
    for (int edit = 0; edit < 2; edit++) {
        ReadCopy work = read_copy(src, name);
        std::vector<FieldKey> touched;
        if (edit) touched = fixed_edit(work.rec.get());
        std::vector<uint8_t> out = rewrite(src, work.rec.get());
        if (out.empty()) continue;  // refused with a result code
        ReadCopy after = read_copy(out, name);
        if (after.rc != EXIF_OK) {
            fprintf(stderr, "rewritten file not readable: %s\n", exif_strerror(after.rc));
            __builtin_trap();
        }
        std::vector<std::string> d = diff_records(expected.rec.get(), after.rec.get(), touched);
        if (!d.empty()) {
            for (const std::string &l : d) fprintf(stderr, "%s\n", l.c_str());
            __builtin_trap();
        }
    }
    return 0;
}
