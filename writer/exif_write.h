// The writer: the TIFF/EXIF structure regenerated from the field records (as
// a JPEG APP1 "Exif" segment or as a TIFF/ORF file's own header and IFDs),
// the JPEG segment rewrite, and the safe replacement of an edited file.
#ifndef PIXLORE_EXIF_WRITE_H
#define PIXLORE_EXIF_WRITE_H

#include <cstdint>
#include <string>

#include "blocks/xmp.h"
#include "core/exif_ifd.h"
#include "core/exif_memfile.h"
#include "core/exif_record.h"
#include "core/pixlore.h"

namespace pixlore {

struct CREATED_LIST;

const int IFD_WRITE_MAX_ENTRIES = IFD_MAX_ENTRIES;  // entries one written IFD can hold: what the reader reads
const int64_t JPEG_EXIF_MAX_SEGMENT = 65535;  // largest APP1 length value
const int IFD_WRITE_MAX_DEPTH = 16;        // nesting of the IFDs written

struct WRITE_STATE;

// The state of one IFD being written; copied for every nested IFD. Offsets
// are kept in 64 bits and checked to fit the 32-bit fields they go into.
struct WRITE_CURSOR {
    int64_t base;        // output file offset of the TIFF header all offsets count from
    int64_t start;       // offset (from base) where the current IFD is written
    int64_t data;        // offset (from base) of the next free byte; even between values
    uint8_t big_endian;  // 1 "MM", 0 "II"
    MFILE *input;        // the source values are copied from
    MFILE *output;       // the file being written
    const char *name;    // file name used in messages
    WRITE_STATE *state;  // shared by every cursor of one generation
};

// Strips or tiles of one IFD, gathered while its entries are written and
// copied after them.
struct STRIP_REQUEST {
    uint32_t strips;           // count of the byte-counts field
    int32_t offsets_record;    // field record of the offsets, -1 none
    int32_t counts_record;     // field record of the byte counts, -1 none
    int64_t offsets_position;  // absolute output position of the new offsets
    uint16_t offsets_type;     // data type of the offsets
    uint16_t counts_type;      // data type of the counts (7 when not set)
};

// Writes the whole TIFF/EXIF structure from the record's field records. For a
// JPEG file out_offset is where the APP1 marker goes and src_tiff_offset the
// source's TIFF header; for TIFF and ORF both are 0 (an ORF keeps its own
// header "IIRO", "IIRS" or "MMOR"). On success the output is positioned after
// the structure. Records of a deleted index, array elements (tag above
// 0xFFFF) and records of blocks outside the IFD tree (embedded TIFF, Canon
// raw, RMETA) are passed over. The EXIF IFD's maker note is written as the
// bytes it was read from (rec->makernote, or the MakerNote field of a note
// read as plain bytes), at the offset from the TIFF header it had, together
// with the data its fields point at outside it; the IFDs and values are laid
// out around those bytes. New values of fields of the note's first IFD are
// put into the copy where the old value's room holds them, and removed
// fields (exif_note_edit_removed) leave its entry table. Source bytes shared
// by several fields, strips or the thumbnail are copied once. 0 or a result
// code: 47 when the APP1 would pass 65535 bytes or an offset would not fit
// its field; 58 for records the IFD tree cannot be rebuilt from (with a
// message); 66 after a message when the maker note cannot be kept intact, an
// edit of it cannot be made inside it, or a thumbnail pointer is not one
// SHORT or LONG; 8, 10, 11, 12, 39 from reading the source and writing the
// output. Any other file type is an internal error that ends the process
// with status -1.
EXIF_ERROR generate_exif(MFILE *src, MFILE *out, int64_t out_offset, int64_t src_tiff_offset, FILE_RECORD *rec);

// Maker-note fields the edits of the current file took away (removed, or
// replaced by a record of the same group, level, sequence and tag): the
// edit step notes each one it deletes, and the next generate_exif drops the
// entries no new record replaces from the copied note, then forgets them.
void exif_note_edits_clear();
void exif_note_edit_removed(const FIELD_RECORD *f);

// Writes one chain of IFDs at `level`, from record *index on, and every IFD
// nested in it; *index is left on the first record not consumed. slot is the
// absolute output position of the second offset of a multi-instance array
// whose instances this chain holds, or -1. 0 or a result code as above.
EXIF_ERROR write_ifd_tree(WRITE_CURSOR *cursor, const FILE_RECORD *rec, uint16_t level, uint32_t *index,
                          int64_t slot);

// Number of entries written for the IFD of this group, level and sequence:
// its field records plus one pointer entry per nested chain. Computed from
// the same tree that write_ifd_tree writes. 0 when there is no such IFD.
int count_ifd_entries(const FILE_RECORD *rec, uint16_t group, uint16_t level, uint32_t sequence);

// Replaces the file at path by its edited form, keeping a backup ("-be")
// unless the edit options say otherwise. The file is read and copied through
// the held file (exif_hold_file; held here until the end when the caller did
// not hold it) and replaced only while its name still holds it unchanged.
// The temporary file is made in the file's directory, private to its owner
// until it takes the original's owner, permissions and attributes; no rename
// ever replaces a file. 0 or a result code; on
// any failure the original is unchanged or safe under its backup name,
// which is told. 50 for a type that cannot be regenerated (RAF, MRW, ARW
// unless the XMP packet is overwritten where it stood), without a message.
EXIF_ERROR write_edited_file(const char *path, FILE_RECORD *rec, int iptc_count, XMP_RECORD *xmp,
                             CREATED_LIST *created);

// Writes the new JPEG after the SOI marker already written to out. Every
// marker must begin with 0xFF and every length be at least 2, and the image
// data must be reached (SOS): otherwise 2, or 8 when the file ends inside a
// segment. 10 after "Seek failed while positioning to next mark: %s\n".
EXIF_ERROR rewrite_jpeg_segments(MFILE *file, MFILE *out, FILE_RECORD *rec, int iptc_count, XMP_RECORD *xmp);

// Copies the file and overwrites the packet where it stood. 58 when the
// packet does not lie inside the file.
EXIF_ERROR update_xmp_in_place(MFILE *file, MFILE *out, int64_t packet_offset, const uint8_t *packet,
                               int packet_size);

// Puts the finished temporary file temp in the place of path, path being
// held (exif_hold_file) or not. The two exchange their names in one step,
// so that path always holds the old or the new content; the old file, now
// under temp's name, must then be the held file as it was read, or the
// exchange is undone ("changed while it was being edited"). Only then does
// the old file take backup ("-be" name of path, or its numbered form when
// taken; the name used is copied back) with keep_backup, or go without it.
// A path renamed away meanwhile is not made again. Where the file system
// cannot exchange names, the backup is made a second name of the original
// and temp then replaces path in one step (without hard links the original
// is renamed to its backup and temp takes the freed name); without
// keep_backup temp (already on disk) replaces path. No other file is ever
// replaced. 0, or 14 after a message, temp removed and path untouched (or
// its content under the name the message gives). *backup_left: a backup
// name exists afterwards.
EXIF_ERROR replace_keeping_backup(const char *path, const char *temp, char *backup, size_t backup_size,
                                  bool keep_backup, bool *backup_left);

// 0 when this user may replace path; in a directory with the sticky bit, a
// file of another user (the directory not being the user's either, and the
// user not privileged) gives 14 after "Error: File %s: Can't replace
// another user's file in a directory with the sticky bit: Operation not
// permitted. File not changed.\n". Asked before anything is made.
EXIF_ERROR check_replaceable(const char *path);

// Creates the file that will replace path: "pixlore_<pid><n>" in path's
// directory, created exclusively (never an existing name or a link; a taken
// name gives way to the next), readable by its owner only until
// finish_replacement_file; a JPEG gets its start-of-image marker. 0, or 1
// after "Error: Can't open file %s: %s\n" (or the marker write's failure,
// the file removed). *name is the name made, *out the open file.
EXIF_ERROR create_replacement_file(const char *path, uint16_t type, std::string *name, MFILE **out);

// Flushes and closes the replacement file out (named name) of original,
// every step checked, after it takes the original's owner, permissions and
// attributes (mf_copy_file_attributes, from the held file when original is
// held); with sync its data reach the disk first. 0, or 12 after "Error:
// File %s: Can't write the new file %s: %s. File not changed.\n".
EXIF_ERROR finish_replacement_file(MFILE *out, const char *name, const char *original, bool sync);

// After a failed write of the replacement file temp of path: when a write
// failed since mf_clear_write_error, the same message as above with what
// the system said (No space left on device), and true (the failure is a
// write failure, 12, whatever code the helper that met it returned).
bool report_write_failure(const char *path, const char *temp);

// For the held JPEG file path about to be replaced: 0 when its image data
// reach their end-of-image marker, or cannot be judged. A file that ends
// inside them gets "Warning: File %s ends inside its image data (no
// end-of-image marker)\n" when its backup is kept (0); without a backup,
// where nothing else would keep its data, 2 after an error saying so.
EXIF_ERROR check_image_data_end(const char *path, bool backup_kept);

// Without backups (/b), write_edited_file leaves each old content under its
// backup name until this call has synced the file systems and removed them;
// it also runs by itself every 256 files. Call it before the program ends.
void flush_pending_backups();

// True for a backup name (relative to the working directory, or absolute)
// waiting for that call: a walk must not take it for a file to edit.
bool is_pending_backup(const char *name);

// Test hook: called at each step of replace_keeping_backup.
enum REPLACE_STEP {
    REPLACE_BEFORE_EXCHANGE,  // checked, temp about to take path's place
    REPLACE_BEFORE_BACKUP,    // temp in path's place, the old file under temp's name
};
extern void (*replace_step_hook)(REPLACE_STEP step, const char *path, const char *temp, const char *backup);

}  // namespace pixlore

#endif
