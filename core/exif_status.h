// A run's outcome over its operands: every program notes each file it set out
// to process and could not (not opened, not read, not an image when named on
// the command line, an extraction or a write that failed), and ends with
// status 1 after all its operands when any did (255 after an internal error).
#ifndef PIXLORE_EXIF_STATUS_H
#define PIXLORE_EXIF_STATUS_H

namespace pixlore {

// Notes that one file of this run failed.
void exif_note_file_failure();

// True once any file of this run failed.
bool exif_any_file_failed();

// Notes that the program met an inconsistency of its own (an "Internal
// Error: " message); the file it met it in failed too.
void exif_note_internal_error();

// The program's exit status after its operands: status itself when it is not
// 0 (an option error, a fatal limit), else 255 after an internal error, else
// 1 when a file failed, else 0. The messages of the last file end first
// (exif_messages_end_file).
int exif_run_status(int status);

// Forgets the failures and the internal error noted so far (a program's
// start; tests).
void exif_reset_file_failures();

}  // namespace pixlore

#endif
