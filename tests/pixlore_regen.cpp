// Round-trip driver for tests/scripts/check_writer_roundtrip.sh: rewrites the
// file in place with its EXIF/TIFF structure regenerated from the field
// records as read (no backup kept), with -e after the fixed edit (Artist
// changed, GPSSatellites added, DateTime or Software removed). Exit status:
// 0, or the writer's result code.
#include <cstdio>
#include <cstring>

#include "blocks/iptc.h"
#include "blocks/xmp.h"
#include "core/exif_filetype.h"
#include "core/exif_read.h"
#include "core/exif_record.h"
#include "support/blob.h"
#include "support/write_support.h"
#include "writer/exif_edit.h"
#include "writer/exif_write.h"

using namespace pixlore;

int main(int argc, char **argv) {
    bool edit = argc == 3 && strcmp(argv[1], "-e") == 0;
    if (argc != 2 && !edit) {
        fprintf(stderr, "usage: pixlore_regen [-e] FILE\n");
        return 2;
    }
    const char *path = argv[argc - 1];
    iptc_startup();
    xmp_startup();
    exif_settings->no_errors = 1;  // the reader reports damaged files itself
    write_support::ReadCopy r = write_support::read_copy(blob::read_file(path), path);
    exif_settings->no_errors = 0;
    if (r.rc != EXIF_OK) {
        fprintf(stderr, "pixlore_regen: %s: %s\n", path, exif_strerror(r.rc));
        return r.rc;
    }
    if (edit && write_support::fixed_edit(r.rec.get()).empty()) {
        fprintf(stderr, "pixlore_regen: %s: no IFD0 field to edit\n", path);
        return 2;
    }
    snprintf(r.rec->file_name, sizeof r.rec->file_name, "%s", path);
    edit_options.exif_add = 1;
    edit_options.backup = 0;
    EXIF_ERROR rc = write_edited_file(path, r.rec.get(), 0, &xmp_record, nullptr);
    if (rc != EXIF_OK) fprintf(stderr, "pixlore_regen: %s: %s\n", path, exif_strerror(rc));
    return rc;
}
