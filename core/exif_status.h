// A run's outcome over its operands: every program notes each file it set out
// to process and could not (not opened, not read, not an image when named on
// the command line, an extraction or a write that failed), and ends with
// status 1 after all its operands when any did.
#ifndef PIXLORE_EXIF_STATUS_H
#define PIXLORE_EXIF_STATUS_H

namespace pixlore {

// Notes that one file of this run failed.
void exif_note_file_failure();

// True once any file of this run failed.
bool exif_any_file_failed();

// The program's exit status after its operands: status itself when it is not
// 0 (an option error, a fatal limit), else 1 when a file failed, else 0.
int exif_run_status(int status);

// Forgets the failures noted so far (a program's start; tests).
void exif_reset_file_failures();

}  // namespace pixlore

#endif
