// Location and copying of whole metadata blocks, and the metadata file of
// pixshow's /e.
#include "core/exif_blocks.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>

#include "core/exif_buf.h"
#include "core/exif_fileio.h"
#include "core/exif_filetype.h"
#include "core/exif_names.h"
#include "core/exif_template.h"

namespace pixlore {

// Finds the metadata blocks of a JPEG or Minolta raw file and copies them out, either singly or as
// a new JPEG-style metadata file. locate_meta_blocks records offsets and lengths in a META_BLOCKS,
// where offset 0 means absent, and the copy routines use those numbers to read the source again.
// In a JPEG, the Exif, XMP, FlashPix and IPTC offsets point at a segment's length field, so a
// copier writes the marker itself and then copies length bytes. In a Minolta file the Exif offset
// points at bare data that still needs a length and header. exif_save runs the whole sequence.
const int OUTPUT_NAME_SIZE = 4096;  // a rendered output name, terminator included

// ---------------------------------------------------------------------------
// Segment walk

// Reads the marker and length of the segment at the file's position, past
// any fill bytes before the marker, whose offset goes to *marker_at. 0; 8
// when the file ends; 2 when the bytes are no marker or the length is below
// 2 (it counts its own two bytes, so a smaller one would never move forward).
static EXIF_ERROR read_segment_head(MFILE *f, uint16_t *marker, uint16_t *length, int64_t *marker_at) {
  EXIF_ERROR r = mf_read_marker(f, marker, marker_at);
  if (r != EXIF_OK) return r;
  if ((*marker & 0xFF00) != 0xFF00) return EXIF_ERR_NOT_JPEG;
  // Returns before *length is touched, so a caller must test for JPEG_SOS before using the length.
  if (*marker == JPEG_SOS) return EXIF_OK;  // its length is not needed
  r = mf_read_u16(f, length, 1);
  if (r != EXIF_OK) return r;
  if (*length < 2) return EXIF_ERR_NOT_JPEG;
  return EXIF_OK;
}

// Reads the first MRW_HEADER_READ bytes into memory and lets mrw_find_block search them for the
// block. On success the file is left positioned at the block; no other field of blocks is set,
// since this path knows nothing but Exif.
static EXIF_ERROR locate_mrw(MFILE *file, META_BLOCKS *blocks) {
  uint8_t *buffer = (uint8_t *)EXIF_MALLOC(MRW_HEADER_READ, EXIF_OWNER_MR);
  if (!buffer) {
    exif_error("Error: Could not allocate memory for Minolta Raw file\n");
    return EXIF_ERR_NO_MEMORY;
  }
  memset(buffer, 0, MRW_HEADER_READ);
  size_t got = 0;
  EXIF_ERROR r = mf_read_at(file, MRW_HEADER_READ, 0, buffer, &got);
  // A file shorter than MRW_HEADER_READ is acceptable, so the byte count decides here and not the
  // result of the read. The cursor below is given got as its size for the same reason.
  if (got < 8) {  // not even the header's magic and block-area length
    exif_error("Can't read Minolta RAW file: %s\n", strerror(errno ? errno : EIO));
    exif_mfree(buffer, EXIF_OWNER_MR);
    return EXIF_ERR_READ;
  }
  BUF_CURSOR c;
  buf_init(&c, file, buffer, (int64_t)got, 0);
  c.big_endian = 1;
  int64_t offset = 0;
  uint32_t length = 0;
  r = mrw_find_block(&c, &offset, &length);
  exif_mfree(buffer, EXIF_OWNER_MR);
  if (r != EXIF_OK) return r;
  // META_BLOCKS holds 32-bit offsets and uses 0 for an absent block, so a position outside 1 to
  // UINT32_MAX cannot be represented.
  if (offset <= 0 || offset > UINT32_MAX) return EXIF_ERR_NO_EXIF;
  blocks->exif_offset = (uint32_t)offset;
  blocks->exif_length = length;
  return mf_seek_set(file, offset);
}

// Walks the segments from the first marker up to JPEG_SOS or the first error. Errors leave the
// loop by break, not return, so that *found still reports what was gathered before the damage;
// locate_meta_blocks relies on that.
static EXIF_ERROR locate_jpeg(MFILE *file, META_BLOCKS *blocks, bool *found) {
  EXIF_ERROR r = seek_to_first_mark(file, FT_JPEG);
  if (r != EXIF_OK) return r;
  // Offset 2 is just past the two-byte start-of-image marker. With a segment of length 16 there,
  // the length field is at 4 and the next marker at 4 + 16 = 20.
  int64_t at = 2;  // the marker being read
  // The FlashPix run: not met yet, being read, or ended by another segment.
  enum { RUN_NONE, RUN_OPEN, RUN_CLOSED } run = RUN_NONE;
  for (;;) {
    uint16_t marker = 0, length = 0;
    const int64_t expected = at;  // where the marker stands unless fill bytes come first
    r = read_segment_head(file, &marker, &length, &at);
    if (r != EXIF_OK) break;
    if (marker == JPEG_SOS) break;
    // The run is copied as one span: fill bytes inside it would be copied
    // too, so they end it.
    if (at != expected && run == RUN_OPEN) run = RUN_CLOSED;
    const int64_t length_field = at + 2;
    if (length_field > UINT32_MAX) {
      r = EXIF_ERR_SEEK;
      break;
    }
    bool fpxr = false;
    if (marker == JPEG_APP1) {
      uint32_t header = 0;
      if (is_xmp_segment(file, at, length, &header)) {
        // The first XMP segment wins. The test is nested so that a second XMP segment is skipped
        // instead of being taken for Exif by the else branch.
        if (blocks->xmp_offset == 0) {
          blocks->xmp_offset = (uint32_t)length_field;
          blocks->xmp_length = length;
        }
      } else if (blocks->exif_offset == 0) {
        blocks->exif_offset = (uint32_t)length_field;
        blocks->exif_length = length;
      }
    } else if (marker == JPEG_APP2) {
      int64_t data_offset = 0;
      uint32_t stream_offset = 0, data_length = 0;
      if (mf_seek_set(file, length_field + 2) != EXIF_OK) {
        r = EXIF_ERR_SEEK;
        break;
      }
      int32_t stream = fpxr_segment_info(file, length, &data_offset, &stream_offset, &data_length);
      // -1 means the APP2 segment is not FlashPix. Other negative results still count as part of
      // the run, but cannot name an audio stream.
      if (stream != -1) {
        fpxr = true;
        // Audio is recognised at the piece with stream offset 0, because that is where the wave
        // header stands. audio_end is the offset just past this segment, which is a marker
        // position such as copy_audio_stream needs for its start.
        if (stream >= 0 && stream_offset == 0 && data_offset > 0 &&
            is_wave_segment(file, data_offset, data_length)) {
          blocks->audio_offset = (uint32_t)data_offset;
          blocks->audio_length = data_length;
          blocks->audio_stream = stream;
          blocks->audio_end = (uint32_t)(length_field + length);
        }
        if (run == RUN_NONE) {
          blocks->fpxr_offset = (uint32_t)length_field;
          blocks->fpxr_length = length;
          run = RUN_OPEN;
        } else if (run == RUN_OPEN) {
          // The extra 2 covers the marker between the two segments. With lengths 100 and 50 and
          // the first length field at 4, the span becomes 100 + 50 + 2 = 152 and ends at 156, the
          // end of the second segment.
          blocks->fpxr_length += (uint32_t)length + 2;
        }
      }
    } else if (marker == JPEG_APP13) {
      blocks->iptc_offset = (uint32_t)length_field;
      blocks->iptc_length = length;
    }
    // A FlashPix run ends at the first other segment: a piece met after it
    // would not be covered by the run's span, so it is left out of it.
    if (!fpxr && run == RUN_OPEN) run = RUN_CLOSED;
    at = length_field + length;
    if (mf_seek_set(file, at) != EXIF_OK) {
      r = EXIF_ERR_SEEK;
      break;
    }
  }
  *found = blocks->exif_offset || blocks->fpxr_offset || blocks->iptc_offset || blocks->xmp_offset;
  return r;
}

// The memset matters because absent blocks are recognised by a zero offset. A read error is
// reduced to a warning when at least one block was found, so a truncated JPEG still yields its
// metadata; with nothing found, the error itself is returned.
EXIF_ERROR locate_meta_blocks(MFILE *file, uint16_t file_type, META_BLOCKS *blocks) {
  memset(blocks, 0, sizeof *blocks);
  if (file_type == FT_MRW) return locate_mrw(file, blocks);
  if (file_type != FT_JPEG) return EXIF_ERR_UNRECOGNISED_OR_NO_EXIF;
  bool found = false;
  EXIF_ERROR r = locate_jpeg(file, blocks, &found);
  if (found) {
    if (r != EXIF_OK)
      exif_warning("Warning: Error '%s' encountered while reading file, ignored\n", exif_strerror(r));
    return EXIF_OK;
  }
  return r != EXIF_OK ? r : EXIF_ERR_NO_EXIF;
}

// ---------------------------------------------------------------------------
// Copies

EXIF_ERROR exif_copy(MFILE *source, uint16_t source_type, const META_BLOCKS *blocks,
                     MFILE *destination) {
  // Both source types start with the APP1 marker, because neither recorded offset includes one.
  EXIF_ERROR r = mf_write_u16(destination, JPEG_APP1, 1);
  if (r != EXIF_OK) return r;
  if (source_type == FT_MRW) {
    // The sum is made in 64 bits so that a huge exif_length cannot wrap around and pass the test.
    // The cast to uint16_t below depends on this check.
    if ((uint64_t)blocks->exif_length + MRW_EXIF_EXTRA > JPEG_SEGMENT_MAX) {
      exif_error("Error: Minolta EXIF data too long for JPG file.\n");
      return EXIF_ERR_EXIF_TOO_LONG;
    }
    // A segment's length counts its own two bytes and the six-byte Exif header as well as the
    // data. The raw block has neither, so both are written here before the copy.
    r = mf_write_u16(destination, (uint16_t)(blocks->exif_length + MRW_EXIF_EXTRA), 1);
    if (r != EXIF_OK) return r;
    static const uint8_t exif_header[6] = {'E', 'x', 'i', 'f', 0, 0};
    r = mf_write_block(destination, "EXIF Save file", exif_header, sizeof exif_header);
    if (r != EXIF_OK) return r;
    return mf_copy_range(source, blocks->exif_offset, destination, -1, blocks->exif_length);
  }
  // The range begins at the segment's length field, so length, Exif header and data all come over
  // in one copy.
  if (source_type == FT_JPEG)
    return mf_copy_range(source, blocks->exif_offset, destination, -1, blocks->exif_length);
  exif_error("Internal Error: Unexpected file type %d in exif_copy\n", (int)source_type);
  return EXIF_ERR_INTERNAL;
}

// Appends the later pieces of one audio stream, in file order. start_offset must be the position
// of a marker. The piece with stream offset 0 is passed over, so its data has to be copied
// separately. Reaching JPEG_SOS is success; a file that ends before it returns the read error.
EXIF_ERROR copy_audio_stream(MFILE *source, MFILE *destination, int32_t stream_index,
                             uint32_t start_offset) {
  int64_t at = start_offset;
  if (mf_seek_set(source, at) != EXIF_OK) return EXIF_ERR_SEEK;
  for (;;) {
    uint16_t marker = 0, length = 0;
    EXIF_ERROR r = read_segment_head(source, &marker, &length, &at);
    if (r != EXIF_OK) return r;
    if (marker == JPEG_SOS) return EXIF_OK;
    // Worked out from at after the head was read, since at may have moved past fill bytes.
    // Examining and copying a piece moves the file position, hence the explicit seek at the end of
    // the loop.
    const int64_t next = at + 2 + length;
    if (marker == JPEG_APP2) {
      int64_t data_offset = 0;
      uint32_t stream_offset = 0, data_length = 0;
      int32_t stream = fpxr_segment_info(source, length, &data_offset, &stream_offset, &data_length);
      if (stream == stream_index && stream_offset > 0 && data_offset > 0) {
        r = mf_copy_range(source, data_offset, destination, -1, data_length);
        if (r != EXIF_OK) {
          // A piece that runs past the end of the file is no system error.
          exif_error("Error: Can't copy audio stream to file: %s\n",
                     r == EXIF_ERR_END_OF_BUFFER ? exif_strerror(r) : strerror(errno ? errno : EIO));
          return r;
        }
      }
    }
    at = next;
    if (mf_seek_set(source, at) != EXIF_OK) return EXIF_ERR_SEEK;
  }
}

// ---------------------------------------------------------------------------
// Output names

bool output_name_allowed(const char *tmpl, int tmpl_length, const char *name,
                         const char *image_name, const char **why) {
  // Judges the last path component, so "out/", "." and "out/.." are all refused, as none of them
  // can be a regular file.
  const char *last = strrchr(name, '/');
  last = last ? last + 1 : name;
  if (last[0] == '\0' || strcmp(last, ".") == 0 || strcmp(last, "..") == 0) {
    *why = "the name names no file";
    return false;
  }
  int template_slashes = 0, name_slashes = 0;
  for (int i = 0; i < tmpl_length && tmpl[i]; i++)
    if (tmpl[i] == '/') template_slashes++;
  for (const char *p = name; *p; p++)
    if (*p == '/') name_slashes++;
  // Separators written in the template are the user's choice, but substituted values may not add
  // more. A template with one slash that renders to "meta/a/b" has two in the name and is refused.
  if (name_slashes > template_slashes) {
    *why = "a substituted value holds a directory separator";
    return false;
  }
  struct stat target, image;
  // Device and inode identify the file itself, so another spelling, a symbolic link or a hard link
  // to the image is caught too. A target that does not exist yet fails stat and passes.
  if (stat(name, &target) == 0 && stat(image_name, &image) == 0 && target.st_dev == image.st_dev &&
      target.st_ino == image.st_ino) {
    *why = "it is the image file itself";
    return false;
  }
  return true;
}

// ---------------------------------------------------------------------------
// Metadata file

EXIF_ERROR exif_save(const char *file_name, const char *display_name, CREATED_LIST *created) {
  FILE_TYPE type = FT_UNKNOWN;
  MFILE *source = nullptr;
  EXIF_ERROR r = open_image_file(file_name, "rb", &type, &source);
  if (r != EXIF_OK) {
    // errno is used just for a failed open; other codes, such as an unknown file type, are
    // described by exif_strerror.
    exif_error("Error: Can't open JPEG file %s: %s\n", file_name,
               r == EXIF_ERR_OPEN_FILE ? strerror(errno) : exif_strerror(r));
    return r;
  }
  META_BLOCKS blocks;
  r = locate_meta_blocks(source, type, &blocks);
  if (r != EXIF_OK) {
    if (r == EXIF_ERR_UNRECOGNISED_OR_NO_EXIF)
      exif_warning("Warning: File %s does not contain a separate EXIF Data block.\n", display_name);
    else if (r == EXIF_ERR_NO_EXIF)
      exif_warning("Warning: Can't extract meta data from %s: file does not contain any meta data\n",
                   display_name);
    else
      exif_warning("Warning: Error reading %s: %s\n", display_name, exif_strerror(r));
    close_file_checked(source);
    return r;
  }

  const SETTINGS *s = exif_settings;
  char name[OUTPUT_NAME_SIZE];
  const bool cut = render_name_template(s->meta_template, s->meta_template_len, name,
                                       (uint16_t)sizeof name) == EXIF_ERR_END_OF_BUFFER;
  // Tested before the output is created, so an oversized block leaves no file behind.
  if ((uint64_t)blocks.exif_length + MRW_EXIF_EXTRA > JPEG_SEGMENT_MAX) {
    exif_error("Error: Can't extract EXIF fields into file %s: %s\n", name,
               exif_strerror(EXIF_ERR_EXIF_TOO_LONG));
    close_file_checked(source);
    return EXIF_ERR_EXIF_TOO_LONG;
  }
  const char *why = cut ? "the name is too long" : nullptr;
  // The name check must precede create_output_file, because afterwards the target would already
  // have been opened for writing. A cut name is rejected without being checked, as it is not the
  // name the template asked for.
  if (cut || !output_name_allowed(s->meta_template, s->meta_template_len, name, file_name, &why)) {
    exif_error("Error: Can't create EXIF Save file %s: %s\n", name, why);
    close_file_checked(source);
    return EXIF_ERR_CREATE_FILE;
  }
  MFILE *out = nullptr;
  r = create_output_file(name, sizeof name, FT_JPEG, &out);
  if (r != EXIF_OK) {
    exif_error("Error: Can't create EXIF Save file %s: %s\n", name, strerror(errno));
    close_file_checked(source);
    return r;
  }
  if (created) created_list_add(created, name);

  // Every present block is attempted; the first failure is the result.
  auto keep_first = [&r](EXIF_ERROR code) {
    if (r == EXIF_OK) r = code;
  };
  if (blocks.exif_offset) keep_first(exif_copy(source, type, &blocks, out));
  if (blocks.xmp_offset)
    keep_first(write_mark_and_copy(source, out, JPEG_APP1, blocks.xmp_offset, blocks.xmp_length));
  if (blocks.fpxr_offset)
    keep_first(write_mark_and_copy(source, out, JPEG_APP2, blocks.fpxr_offset, blocks.fpxr_length));
  if (blocks.iptc_offset)
    keep_first(write_mark_and_copy(source, out, JPEG_APP13, blocks.iptc_offset, blocks.iptc_length));
  // Ends the file with the marker at which the segment walk stops, so reading it back finishes
  // normally instead of running into the end of the file.
  if (r == EXIF_OK) r = mf_write_u16(out, JPEG_SOS, 1);
  // Closing can reveal a failed write of buffered data, so its result counts, but it does not
  // replace an earlier error. The output is closed before a failed file is unlinked below.
  if (close_file_checked(out) != 0 && r == EXIF_OK) r = EXIF_ERR_WRITE;
  close_file_checked(source);
  if (r != EXIF_OK) {
    // A metadata file that lacks a block would pass for a complete one.
    unlink(name);
    exif_error("Error: Can't extract EXIF fields into file %s: %s\n", name, exif_strerror(r));
    return r;
  }
  printf("EXIF fields extracted from %s into %s\n", display_name, name);
  return EXIF_OK;
}

}  // namespace pixlore
