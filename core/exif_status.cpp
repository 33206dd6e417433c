// A run's outcome over its operands: whether any file failed.
#include "core/exif_status.h"

namespace pixlore {

static bool file_failed = false;

void exif_note_file_failure() { file_failed = true; }

bool exif_any_file_failed() { return file_failed; }

int exif_run_status(int status) {
    if (status != 0) return status;
    return file_failed ? 1 : 0;
}

void exif_reset_file_failures() { file_failed = false; }

}  // namespace pixlore
