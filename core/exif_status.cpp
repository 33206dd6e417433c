// A run's outcome over its operands: whether any file failed, and whether
// the program met an internal error.
#include "core/exif_status.h"

#include "core/pixlore.h"

namespace pixlore {

static bool file_failed = false;
static bool internal_error = false;

void exif_note_file_failure() { file_failed = true; }

bool exif_any_file_failed() { return file_failed; }

void exif_note_internal_error() {
    internal_error = true;
    file_failed = true;
}

int exif_run_status(int status) {
    exif_messages_end_file();
    if (status != 0) return status;
    if (internal_error) return EXIF_EXIT_FATAL & 0xFF;
    return file_failed ? 1 : 0;
}

void exif_reset_file_failures() {
    file_failed = false;
    internal_error = false;
}

}  // namespace pixlore
