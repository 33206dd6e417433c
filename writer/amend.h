// pixamend's per-file edit run: the edit tables brought back to the command
// line's entries, the fields every new EXIF block and every new thumbnail
// needs, the IPTC and XMP edits, then the EXIF edits and the rewrite.
#ifndef PIXLORE_WRITER_AMEND_H
#define PIXLORE_WRITER_AMEND_H

#include <cstdint>

#include "blocks/iptc.h"
#include "blocks/xmp.h"
#include "core/exif_record.h"
#include "core/pixlore.h"
#include "writer/exif_edit.h"

namespace pixlore {

struct CREATED_LIST;

// The text of the IFD0 software field a file without EXIF is given.
extern const char AMEND_SOFTWARE_TEXT[];  // "Pixlore V3.1.4"

// Edits one file of the working directory that exif_read_file has just read
// into rec, iptc and xmp (all changed in place) and rewrites it. The edit
// tables return to their base counts first; options becomes the run's
// options (edit_run_options). Returns 0, the result of the EXIF step (32) or
// of write_edited_file; a failed IPTC block build or XMP serialisation (the
// file is then not written); or, for a file whose EXIF the reader could not read
// whole (edit_run_set_read_result), that read result when the edits would
// regenerate its EXIF, and 11 when the reader left IFDs or entries of the
// file's own tree out (rec->exif_skipped): the file is then not written. XMP
// edits on a file whose packet the reader did not read (xmp->unread) give 60
// after a message and the file is not written. An XMP value that could not be
// encoded is counted among the failed fields (edit_failed_fields), as an EXIF
// or IPTC one is: the file is written with the other edits, and the caller
// fails it.
EXIF_ERROR run_edit_file(const char *file_name, CREATED_LIST *created, FILE_RECORD *rec, IPTC_LIST *iptc,
                         XMP_RECORD *xmp, EDIT_OPTIONS *options);

// Whether the last run_edit_file wrote its file. A run whose options ask
// for field edits alone (no erase, thumbnail or /s) writes nothing when not
// one of the command line's additions and removals changed a field,
// dataset or property (every value failed, every field removed was not
// there, substitutions that came out empty) and returns 0, the failed
// values counted as ever.
bool edit_run_wrote_file();

// The result exif_read_file gave for the file about to be edited. Any result
// other than 0 and 3 (no EXIF at all) means the field records hold only part
// of the file's EXIF. Read by the next run_edit_file.
void edit_run_set_read_result(EXIF_ERROR read_result);

// True when writing the file with these options regenerates its EXIF
// structure from the field records (JPEG: EXIF added or removed; TIFF-like:
// anything but an XMP edit whose packet keeps its room).
bool edit_regenerates_exif(const FILE_RECORD *rec, const XMP_RECORD *xmp, const EDIT_OPTIONS *options);

// The EXIF version the file's own EXIF IFD states ("0221"), or null: what an
// XMP packet made for the file states (xmp_state_exif_version).
const char *edit_file_exif_version(const FILE_RECORD *rec);

// Gives a record without any field record the IFD0 software field and the
// EXIF version "0221". A record that holds fields fails the internal check.
void new_minimal_exif(FILE_RECORD *rec);

// The seven thumbnail-IFD additions (compression, orientation, resolutions,
// unit, length, offset); width and height are not used. 0, or 9 when the
// table filled up (the additions made before stay).
EXIF_ERROR add_thumbnail_edits(EDIT_TABLE *table, int32_t width, int32_t height, uint32_t size,
                               const char *orientation);
// One addition or removal of catalogue row `row` with the value text (cut at
// 2000 characters). 0, or 9 when the table holds 4000 entries.
EXIF_ERROR push_thumbnail_edit(EDIT_TABLE *table, int32_t action, int row, const char *value);

// Applies the IPTC table to the list: replacements and removals mark
// datasets removed, additions append new datasets with their encoded bytes,
// then the list is sorted and the removed ones dropped. Returns the result of
// the last encoding.
EXIF_ERROR apply_iptc_edits(IPTC_LIST *list);
// Adds the record-version datasets (value 2) every IIM record in use needs.
void add_iptc_versions(EDIT_TABLE *table, IPTC_LIST *list);
// Sorts the list (compare_datasets) and drops the removed datasets.
void drop_removed_datasets(IPTC_LIST *list);
// Order by resource id, record, dataset number (low byte), sequence: -1, 0, 1.
int compare_datasets(const IPTC_DATASET *a, const IPTC_DATASET *b);

// Applies the XMP table to the record's tree. A value whose substitutions
// all come out empty is skipped without a message; one that cannot be
// encoded is reported and leaves the property as it was. Returns 0, or the
// code of the first value that could not be encoded.
EXIF_ERROR apply_xmp_edits(XMP_RECORD *xmp);

}  // namespace pixlore

#endif
