// Extraction of thumbnails and FlashPix audio streams.
#include "listing/show_extract.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <unistd.h>

#include "core/exif_blocks.h"
#include "core/exif_fileio.h"
#include "core/exif_filetype.h"
#include "core/exif_names.h"
#include "core/exif_record.h"
#include "core/exif_template.h"

namespace pixlore {

// Renders a name template and checks the name; prints create_message with
// the reason when it is refused.
static bool make_output_name(const char *tmpl, int length, const char *image_name,
                             const char *create_message, char *name) {
  // Kept as the reason when rendering fails with EXIF_ERR_END_OF_BUFFER: the && then skips
  // output_name_allowed, which would otherwise supply its own reason through the pointer.
  const char *why = "the name is too long";
  if (render_name_template(tmpl, length, name, (uint16_t)EXTRACT_NAME_SIZE) != EXIF_ERR_END_OF_BUFFER &&
      output_name_allowed(tmpl, length, name, image_name, &why))
    return true;
  // create_message is a format with two %s, filled with the name and then the reason, so a
  // caller's message must keep that order.
  exif_error(create_message, name, why);
  return false;
}

// Closes and removes a partly written output file.
static void discard_output(MFILE *out, const char *name) {
  close_file_checked(out);
  unlink(name);
}

// Must be called straight after the failing step, before another library call can change errno. An
// errno of 0 is reported as EIO, so a failure never prints the text for success.
static const char *system_text() { return strerror(errno ? errno : EIO); }

// Both names are settled before the source is touched: the output is created first, so from then
// on each failure path has to remove it again.
EXIF_ERROR extract_thumbnail(const FILE_RECORD *record, CREATED_LIST *created) {
  // A length of 0 would copy the rest of the file.
  if (record->thumb_offset == 0 || record->thumb_length == 0) {
    exif_warning("Warning: File %s does not contain a thumbnail image\n", record->path);
    return EXIF_ERR_NO_THUMBNAIL;
  }
  const SETTINGS *s = exif_settings;
  // Static to keep 4096 bytes off the stack; the next call overwrites it, so the function is not
  // reentrant.
  static char name[EXTRACT_NAME_SIZE];
  static const char create_message[] = "Error: Can't create thumbnail file %s: %s\n";
  if (!make_output_name(s->thumb_template, s->thumb_template_len, record->file_name, create_message,
                        name))
    return EXIF_ERR_CREATE_FILE;
  MFILE *out = nullptr;
  EXIF_ERROR r = create_output_file(name, sizeof name, FT_JPEG, &out);
  if (r != EXIF_OK) {
    exif_error(create_message, name, system_text());
    return r;
  }
  created_list_add(created, name);

  FILE_TYPE type = FT_UNKNOWN;
  MFILE *source = nullptr;
  r = open_image_file(record->file_name, "rb", &type, &source);
  if (r != EXIF_OK) {
    exif_error("Error: Can't open image file %s: %s\n", record->file_name,
               r == EXIF_ERR_OPEN_FILE ? system_text() : exif_strerror(r));
    discard_output(out, name);
    return r;
  }
  // The thumbnail begins with its own start-of-image marker, which replaces
  // the one create_output_file wrote.
  r = mf_copy_range(source, record->thumb_offset, out, 0, record->thumb_length);
  // Closing is part of the write, since buffered data may fail only then. It is tried only after a
  // good copy, and out is cleared because the handle is gone, which tells the cleanup below to
  // unlink without closing twice.
  if (r == EXIF_OK && close_file_checked(out) != 0) {
    out = nullptr;
    r = EXIF_ERR_WRITE;
  }
  if (r != EXIF_OK) {
    // A source that ends too early is described by the library's own text; the other failures are
    // described from errno.
    exif_error("Error: Can't extract thumbnail from %s: %s\n", record->file_name,
               r == EXIF_ERR_END_OF_BUFFER ? exif_strerror(r) : system_text());
    if (out)
      discard_output(out, name);
    else
      unlink(name);
  } else {
    printf("Thumbnail extracted from %s into %s\n", record->path, name);
  }
  close_file_checked(source);
  return r;
}

EXIF_ERROR extract_audio(const FILE_RECORD *record) {
  // Only the offset decides here. A first piece of length 0 is accepted, and the later pieces are
  // still collected below.
  if (record->audio_offset == 0) {
    exif_warning("Warning: File %s does not contain FlashPix Audio data\n", record->path);
    return EXIF_ERR_NO_AUDIO;
  }
  const SETTINGS *s = exif_settings;
  static char name[EXTRACT_NAME_SIZE];
  static const char create_message[] = "Error: Can't create audio file %s: %s\n";
  if (!make_output_name(s->audio_template, s->audio_template_len, record->file_name, create_message,
                        name))
    return EXIF_ERR_CREATE_FILE;
  MFILE *out = nullptr;
  EXIF_ERROR r = create_output_file(name, sizeof name, FT_WAVE, &out);
  if (r != EXIF_OK) {
    exif_error(create_message, name, system_text());
    return r;
  }
  FILE_TYPE type = FT_UNKNOWN;
  MFILE *source = nullptr;
  r = open_image_file(record->file_name, "rb", &type, &source);
  if (r != EXIF_OK) {
    exif_error("Error: Can't open JPEG file %s: %s\n", record->file_name,
               r == EXIF_ERR_OPEN_FILE ? system_text() : exif_strerror(r));
    discard_output(out, name);
    return r;
  }
  // When the copy is skipped, r still holds EXIF_OK from opening the source, so the check below
  // passes.
  if (record->audio_length > 0)  // a count of 0 would copy the rest of the file
    r = mf_copy_range(source, record->audio_offset, out, 0, record->audio_length);
  if (r != EXIF_OK) {
    exif_error("Error: Can't extract audio stream from %s: %s\n", record->file_name,
               r == EXIF_ERR_END_OF_BUFFER ? exif_strerror(r) : system_text());
    discard_output(out, name);
    close_file_checked(source);
    return r;
  }
  // Runs after the first piece because it adds to the same output, taking the stream number and
  // the position audio_next from the record.
  r = copy_audio_stream(source, out, (int32_t)record->audio_stream, record->audio_next);
  if (r != EXIF_OK) {
    exif_error("Error: Can't extract complete audio stream from %s: %s\n", record->file_name,
               exif_strerror(r));
    discard_output(out, name);
    close_file_checked(source);
    return r;
  }
  // The source is closed first, so that the errno shown for a failed close of the output is not
  // overwritten by closing the source.
  close_file_checked(source);
  if (close_file_checked(out) != 0) {
    exif_error("Error: Can't extract audio stream from %s: %s\n", record->file_name, system_text());
    // The handle was already given up by the close, so only the name is removed here, not through
    // discard_output.
    unlink(name);
    return EXIF_ERR_WRITE;
  }
  printf("Audio stream extracted from %s into %s\n", record->path, name);
  return EXIF_OK;
}

}  // namespace pixlore
