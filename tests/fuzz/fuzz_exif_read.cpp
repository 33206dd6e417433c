// libFuzzer target: any bytes read as an image file through the memory form
// of the read driver, under each file name whose extension changes the type.
#include <cstddef>
#include <cstdint>

#include "blocks/iptc.h"
#include "blocks/xmp.h"
#include "core/exif_read.h"
#include "core/exif_record.h"
#include "core/pixlore.h"

using namespace pixlore;

extern "C" int LLVMFuzzerInitialize(int *, char ***) {
    exif_settings->no_errors = 1;
    exif_settings->no_warnings = 1;
    iptc_startup();
    xmp_startup();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    static const char *const names[] = {"fuzz.jpg", "fuzz.arw"};
    if (size > 0x7FFFFFFF) return 0;
    // The first byte picks the name; an ARW name turns unrecognised files
    // and plain TIFF into the extension-only type.
    const char *name = names[size > 0 && (data[0] & 1) ? 1 : 0];
    FILE_RECORD *rec;
    IPTC_LIST *iptc;
    XMP_RECORD *xmp;
    exif_read_file("", name, size ? data : (const uint8_t *)"", (int64_t)size, &rec, &iptc, &xmp, 1);
    xmp_free_record(xmp);
    return 0;
}
