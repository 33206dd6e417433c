// Metadata blocks: where a file's EXIF, XMP, FlashPix and IPTC segments lie,
// the EXIF block as an APP1 segment, the later pieces of an audio stream, and
// the metadata file of /e.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "core/exif_blocks.h"
#include "core/exif_filetype.h"
#include "core/exif_memfile.h"
#include "core/pixlore.h"
#include "support/blob.h"

using namespace pixlore;
using namespace blob;

namespace {

// The working directory of a test, restored when it goes.
class InDirectory {
 public:
  explicit InDirectory(const std::string &dir) {
    // With a null buffer getcwd allocates the path itself, which is why the destructor frees it.
    saved_ = getcwd(nullptr, 0);
    EXPECT_EQ(chdir(dir.c_str()), 0);
  }
  ~InDirectory() {
    // Going back comes first, since the saved path is still needed for it. Tests create their
    // temporary directory outside this object, so the process has left it before it is deleted.
    EXPECT_EQ(chdir(saved_), 0);
    free(saved_);
  }

 private:
  char *saved_;
};

Bytes exif_segment() {
  Tiff t(MM);
  t.ifd({ascii(0x010F, "Canon")});
  return app1_exif(t.build());
}

Bytes xmp_segment() {
  return app1_xmp("<x:xmpmeta xmlns:x='adobe:ns:meta/'></x:xmpmeta>");
}

Bytes iptc_segment(const std::string &caption) {
  // The zero after the name is added by hand because text() is used here for plain characters; the
  // caption is IPTC dataset 2:120 inside resource 0x0404.
  return segment(0xFFED, text("Photoshop 3.0") + Bytes{0} +
                             ps_resource(0x0404, iim(2, 120, text(caption))));
}

// A FlashPix segment whose whole length value is length.
Bytes fpxr_of_length(uint16_t length) {
  // The length value counts its own two bytes and the 13 header bytes, so 100 leaves 85 bytes of
  // contents. A length below 15 would wrap around to a huge size.
  return app2_fpxr(1, 0, 0, zeros((size_t)length - 15));  // kind 1: a contents list
}

struct LOCATED {
  EXIF_ERROR result;
  META_BLOCKS blocks;
  std::string messages;
};

// Writes the bytes to a temporary file, scans it as the given type and keeps the result, the
// blocks found and the messages. The file is closed before its directory goes.
LOCATED locate(const Bytes &file, uint16_t type = FT_JPEG) {
  TempDir dir;
  std::string path = dir.write("f", file);
  MFILE *f = mfopen(path.c_str(), "rb");
  EXPECT_NE(f, nullptr);
  LOCATED l;
  testing::internal::CaptureStderr();
  l.result = locate_meta_blocks(f, type, &l.blocks);
  l.messages = testing::internal::GetCapturedStderr();
  mfclose(f);
  return l;
}

TEST(MetaBlocks, JpegSegments) {
  const Bytes exif = exif_segment(), xmp = xmp_segment(), iptc = iptc_segment("one");
  LOCATED l = locate(jpeg({app0_jfif(), exif, xmp, iptc}));
  ASSERT_EQ(l.result, 0);
  // The 2 is the start-of-image marker that opens each JPEG.
  const uint32_t exif_at = 2 + (uint32_t)app0_jfif().size();
  // Offsets point to a segment's length field, just behind its two marker bytes, and lengths leave
  // the marker out in the same way.
  EXPECT_EQ(l.blocks.exif_offset, exif_at + 2);
  EXPECT_EQ(l.blocks.exif_length, exif.size() - 2);
  EXPECT_EQ(l.blocks.xmp_offset, exif_at + exif.size() + 2);
  EXPECT_EQ(l.blocks.xmp_length, xmp.size() - 2);
  EXPECT_EQ(l.blocks.iptc_offset, exif_at + exif.size() + xmp.size() + 2);
  EXPECT_EQ(l.blocks.iptc_length, iptc.size() - 2);
  EXPECT_EQ(l.blocks.fpxr_offset, 0u);
  EXPECT_EQ(l.blocks.fpxr_length, 0u);
  EXPECT_EQ(l.messages, "");

  // XMP first, then EXIF; a second EXIF segment is ignored; the last APP13 wins.
  const Bytes iptc2 = iptc_segment("second");
  l = locate(jpeg({xmp, exif, exif_segment(), iptc, iptc2}));
  ASSERT_EQ(l.result, 0);
  EXPECT_EQ(l.blocks.xmp_offset, 4u);
  EXPECT_EQ(l.blocks.exif_offset, 2 + xmp.size() + 2);
  // Both EXIF segments have the same size, so twice that size steps over the used one and the
  // ignored one.
  EXPECT_EQ(l.blocks.iptc_offset, 2 + xmp.size() + 2 * exif.size() + iptc.size() + 2);
  EXPECT_EQ(l.blocks.iptc_length, iptc2.size() - 2);

  l = locate(jpeg({app0_jfif(), sof0(8, 8)}));
  EXPECT_EQ(l.result, EXIF_ERR_NO_EXIF);
  // The same kind of bytes is refused once the caller names another type: the type argument
  // decides how the file is scanned, not its contents.
  EXPECT_EQ(locate(jpeg({exif}), FT_TIFF).result, EXIF_ERR_UNRECOGNISED_OR_NO_EXIF);
}

TEST(MetaBlocks, FillBytesBeforeMarkers) {
  const Bytes exif = exif_segment(), iptc = iptc_segment("one");
  LOCATED l = locate(jpeg({hex("FF FF"), exif, hex("FF"), iptc, hex("FF"), fpxr_of_length(100), hex("FF"),
                           fpxr_of_length(50)}));
  ASSERT_EQ(l.result, 0);
  // Two bytes of start marker and two fill bytes put the real marker at 4, and the length field
  // follows at 6. Counting from the first FF would give a wrong offset.
  EXPECT_EQ(l.blocks.exif_offset, 4u + 2);
  EXPECT_EQ(l.blocks.exif_length, exif.size() - 2);
  EXPECT_EQ(l.blocks.iptc_offset, 4 + exif.size() + 1 + 2);
  const uint32_t fpxr_at = 4 + (uint32_t)(exif.size() + 1 + iptc.size() + 1);
  EXPECT_EQ(l.blocks.fpxr_offset, fpxr_at + 2);
  // The run is copied as one span: fill bytes end it.
  EXPECT_EQ(l.blocks.fpxr_length, 100u);
}

TEST(MetaBlocks, FlashPixRun) {
  LOCATED l = locate(jpeg({exif_segment(), fpxr_of_length(100), fpxr_of_length(200),
                           fpxr_of_length(50)}));
  ASSERT_EQ(l.result, 0);
  EXPECT_EQ(l.blocks.fpxr_offset, 2 + exif_segment().size() + 2);
  // The first segment counts without its marker, as in the other blocks, but the later ones lie
  // inside the span with theirs: 100 + 202 + 52 = 354.
  EXPECT_EQ(l.blocks.fpxr_length, 100u + 202u + 52u);
  // A piece behind another segment is not part of the run.
  l = locate(jpeg({fpxr_of_length(100), iptc_segment("x"), fpxr_of_length(50), fpxr_of_length(60)}));
  ASSERT_EQ(l.result, 0);
  EXPECT_EQ(l.blocks.fpxr_offset, 4u);
  // The two pieces after the IPTC segment touch each other but not the first one, so they do not
  // start a second run.
  EXPECT_EQ(l.blocks.fpxr_length, 100u);
  // An APP2 segment that is no FlashPix segment neither starts nor breaks a run.
  l = locate(jpeg({segment(0xFFE2, text("ICC_PROFILE") + zeros(20)), fpxr_of_length(100)}));
  EXPECT_EQ(l.blocks.fpxr_offset, 2 + 2 + 2 + 11 + 20 + 2u);
  EXPECT_EQ(l.blocks.fpxr_length, 100u);
}

TEST(MetaBlocks, AudioStream) {
  const Bytes first = app2_fpxr(2, 3, 0, fpxr_propset() + wave(40));
  LOCATED l = locate(jpeg({exif_segment(), first, app2_fpxr(2, 3, 40, zeros(30))}));
  ASSERT_EQ(l.result, 0);
  const uint32_t first_at = 2 + (uint32_t)exif_segment().size();
  // Skips the marker and length (4), the FlashPix header (13) and the property set in front of the
  // sound (28).
  EXPECT_EQ(l.blocks.audio_offset, first_at + 4 + 13 + 28);
  EXPECT_EQ(l.blocks.audio_length, wave(40).size());
  EXPECT_EQ(l.blocks.audio_stream, 3);
  // This is the end of the first segment, the position from which copy_audio_stream goes on to
  // look for later pieces.
  EXPECT_EQ(l.blocks.audio_end, first_at + first.size());
  EXPECT_EQ(l.blocks.fpxr_length, first.size() - 2 + 30 + 15 + 2);
}

TEST(MetaBlocks, DamagedSegments) {
  // The scan reaches the end of a file without a start of scan: what was
  // found is kept, the failure is a warning.
  Bytes cut = hex("FF D8") + exif_segment() + hex("FF E1 00");
  // The last segment breaks off in the middle of its length field.
  LOCATED l = locate(cut);
  EXPECT_EQ(l.result, 0);
  EXPECT_EQ(l.blocks.exif_offset, 4u);
  EXPECT_EQ(l.messages,
            "Warning: Error 'End of buffer reached while processing EXIF data' encountered while "
            "reading file, ignored\n");
  // A length below 2 would never move on: refused.
  l = locate(hex("FF D8") + exif_segment() + hex("FF ED 00 01") + iptc_segment("later"));
  EXPECT_EQ(l.result, 0);
  // The scan stops at the bad length, so the sound IPTC segment behind it is not found.
  EXPECT_EQ(l.blocks.iptc_offset, 0u);
  EXPECT_EQ(l.messages,
            "Warning: Error 'File is not a valid JPEG file' encountered while reading file, "
            "ignored\n");
  // With nothing found before the damage there is nothing to keep, and the error itself is
  // returned instead of a warning.
  l = locate(hex("FF D8 FF ED 00 00 FF DA"));
  EXPECT_EQ(l.result, EXIF_ERR_NOT_JPEG);
  l = locate(hex("FF D8 00 11 22 33"));  // no marker
  EXPECT_EQ(l.result, EXIF_ERR_NOT_JPEG);
  l = locate(hex("FF D8 FF"));
  EXPECT_EQ(l.result, EXIF_ERR_END_OF_BUFFER);
}

TEST(MetaBlocks, MinoltaBlock) {
  Tiff t(MM);
  t.ifd({ascii(0x010F, "Minolta")});
  Bytes tiff = t.build();
  Bytes file = mrw({mrw_block("PRD", zeros(8)), mrw_block("TTW", tiff)});
  TempDir dir;
  std::string path = dir.write("a.mrw", file);
  MFILE *f = mfopen(path.c_str(), "rb");
  META_BLOCKS b;
  ASSERT_EQ(locate_meta_blocks(f, FT_MRW, &b), 0);
  // An 8-byte file header, the PRD block with its 8-byte header and 8 bytes of data, and the
  // header of the TTW block: the TIFF data starts at 32.
  EXPECT_EQ(b.exif_offset, 8 + 16 + 8u);
  EXPECT_EQ(b.exif_length, tiff.size());
  MFILE *out = mfopen(dir.file("out").c_str(), "wb");
  ASSERT_EQ(exif_copy(f, FT_MRW, &b, out), 0);
  mfclose(out);
  mfclose(f);
  // The raw TIFF block gets an APP1 frame. The added 8 in the length are the length field's two
  // bytes and the six of "Exif" with its two zeros.
  EXPECT_EQ(read_file(dir.file("out")),
            hex("FF E1") + be16((uint16_t)(tiff.size() + 8)) + textz("Exif") + Bytes{0} + tiff);

  // A block too long for one segment: only the marker is written.
  b.exif_length = 65528;
  f = mfopen(path.c_str(), "rb");
  out = mfopen(dir.file("long").c_str(), "wb");
  testing::internal::CaptureStderr();
  EXPECT_EQ(exif_copy(f, FT_MRW, &b, out), EXIF_ERR_EXIF_TOO_LONG);
  EXPECT_EQ(testing::internal::GetCapturedStderr(),
            "Error: Minolta EXIF data too long for JPG file.\n");
  mfclose(out);
  mfclose(f);
  EXPECT_EQ(read_file(dir.file("long")), hex("FF E1"));

  // A Minolta file without a TTW block has no EXIF data to offer.
  EXPECT_EQ(locate(mrw({mrw_block("PRD", zeros(8))}), FT_MRW).result, EXIF_ERR_NO_EXIF);
}

TEST(MetaBlocks, AudioPieces) {
  // Stream 1 in three pieces, stream 2 interleaved, then the start of scan.
  Bytes w = wave(100);
  // The offsets 40 and 70 used in the segments below are the places where the sound is cut.
  Bytes p1(w.begin(), w.begin() + 40), p2(w.begin() + 40, w.begin() + 70), p3(w.begin() + 70, w.end());
  Bytes first = app2_fpxr(2, 1, 0, fpxr_propset() + p1);
  Bytes rest = app2_fpxr(2, 1, 40, p2) + app2_fpxr(2, 2, 40, zeros(9)) + app2_fpxr(2, 1, 70, p3);
  Bytes file = jpeg({first, rest});
  TempDir dir;
  std::string path = dir.write("a.jpg", file);
  MFILE *src = mfopen(path.c_str(), "rb");
  MFILE *dst = mfopen(dir.file("a.wav").c_str(), "wb");
  EXPECT_EQ(copy_audio_stream(src, dst, 1, 2 + (uint32_t)first.size()), 0);
  mfclose(dst);
  // The piece in the first segment is not copied, since the search starts behind it, and the nine
  // bytes of stream 2 must not slip in between.
  EXPECT_EQ(read_file(dir.file("a.wav")), p2 + p3);
  // A file cut before its start of scan fails.
  std::string cut_path = dir.write("cut.jpg", Bytes(file.begin(), file.begin() + 2 + first.size() + 20));
  // The cut falls 20 bytes behind the first segment, in the middle of the second piece.
  MFILE *cut = mfopen(cut_path.c_str(), "rb");
  dst = mfopen(dir.file("b.wav").c_str(), "wb");
  testing::internal::CaptureStderr();
  EXPECT_EQ(copy_audio_stream(cut, dst, 1, 2 + (uint32_t)first.size()), EXIF_ERR_END_OF_BUFFER);
  EXPECT_EQ(testing::internal::GetCapturedStderr(),
            "Error: Can't copy audio stream to file: End of buffer reached while processing EXIF "
            "data\n");
  mfclose(dst);
  mfclose(cut);
  mfclose(src);
}

struct SAVED {
  EXIF_ERROR result;
  std::string out, err;
};

// Saves from inside the directory, so that bare names work in the template and the messages stay
// the same wherever the temporary directory lies.
SAVED save(const std::string &dir, const char *name) {
  InDirectory in(dir);
  SAVED s;
  testing::internal::CaptureStdout();
  testing::internal::CaptureStderr();
  // The name to show differs from the name to open, which lets the expected messages prove which
  // of the two each one uses.
  s.result = exif_save(name, ("shown/" + std::string(name)).c_str(), nullptr);
  s.out = testing::internal::GetCapturedStdout();
  s.err = testing::internal::GetCapturedStderr();
  return s;
}

class MetaSave : public ::testing::Test {
 protected:
  void SetUp() override {
    init_settings(0, 0);
    // Copied after init_settings, so each test hands back the defaults and not its own template.
    saved_ = *exif_settings;
  }
  void TearDown() override { *exif_settings = saved_; }
  void use_template(const char *t) {
    // Just the pointer is stored, so the text must outlive the save; the tests pass string
    // literals.
    exif_settings->meta_template = t;
    exif_settings->meta_template_len = (int)strlen(t);
  }
  SETTINGS saved_;
};

TEST_F(MetaSave, SkeletonOfTheBlocks) {
  TempDir dir;
  const Bytes exif = exif_segment(), iptc = iptc_segment("caption"), xmp = xmp_segment();
  const Bytes fp = fpxr_of_length(40) + fpxr_of_length(30);
  dir.write("a.jpg", jpeg({app0_jfif(), iptc, fp, exif, xmp, sof0(8, 8)}));
  use_template("a.exi");
  SAVED s = save(dir.path(), "a.jpg");
  EXPECT_EQ(s.result, 0);
  EXPECT_EQ(s.err, "");
  EXPECT_EQ(s.out, "EXIF fields extracted from shown/a.jpg into a.exi\n");
  // The blocks come out in a fixed order, not the order of the image, where IPTC stood first. The
  // JFIF and frame segments are dropped, and the start-of-scan marker ends the file so that it can
  // be read like a JPEG.
  EXPECT_EQ(read_file(dir.file("a.exi")), hex("FF D8") + exif + xmp + fp + iptc + hex("FF DA"));

  // The name is taken: the next free numbered name.
  s = save(dir.path(), "a.jpg");
  EXPECT_EQ(s.out, "EXIF fields extracted from shown/a.jpg into a(1).exi\n");
}

TEST_F(MetaSave, RefusalsAndFailures) {
  TempDir dir;
  dir.write("plain.jpg", jpeg({app0_jfif(), sof0(8, 8)}));
  Tiff t(II);
  t.ifd({ascii(0x010F, "x")});
  dir.write("t.tif", t.build() + zeros(64));
  use_template("x.exi");
  SAVED s = save(dir.path(), "plain.jpg");
  EXPECT_EQ(s.result, EXIF_ERR_NO_EXIF);
  EXPECT_EQ(s.err,
            "Warning: Can't extract meta data from shown/plain.jpg: file does not contain any meta "
            "data\n");
  s = save(dir.path(), "t.tif");
  EXPECT_EQ(s.result, EXIF_ERR_UNRECOGNISED_OR_NO_EXIF);
  EXPECT_EQ(s.err, "Warning: File shown/t.tif does not contain a separate EXIF Data block.\n");
  // Both refusals must come before the output is created, or an empty file would remain.
  EXPECT_EQ(access(dir.file("x.exi").c_str(), F_OK), -1);

  // The image itself, directly or through a link, is never the target.
  dir.write("b.jpg", jpeg({exif_segment()}));
  // Read before the attempts so that the final comparison can show the image was not truncated.
  const Bytes before = read_file(dir.file("b.jpg"));
  use_template("b.jpg");
  s = save(dir.path(), "b.jpg");
  EXPECT_EQ(s.result, EXIF_ERR_CREATE_FILE);
  EXPECT_EQ(s.err, "Error: Can't create EXIF Save file b.jpg: it is the image file itself\n");
  // The link's name differs from the image's, so comparing names would not reveal that both are
  // the same file.
  ASSERT_EQ(symlink("b.jpg", dir.file("link.exi").c_str()), 0);
  use_template("link.exi");
  s = save(dir.path(), "b.jpg");
  EXPECT_EQ(s.result, EXIF_ERR_CREATE_FILE);
  EXPECT_EQ(s.out, "");
  EXPECT_EQ(read_file(dir.file("b.jpg")), before);

  // A block that runs past the end of the file: the partial file goes, and
  // no success is reported.
  dir.write("cut.jpg", hex("FF D8") + exif_segment() + hex("FF ED 01 00") + text("Photoshop"));
  use_template("cut.exi");
  // The APP13 length says 256 bytes but just nine follow it, so the failure comes while copying,
  // after the output has been opened.
  s = save(dir.path(), "cut.jpg");
  EXPECT_EQ(s.result, EXIF_ERR_END_OF_BUFFER);
  EXPECT_EQ(s.out, "");
  // Searched for instead of compared whole, because the scan of the damaged file may print a
  // warning of its own first.
  EXPECT_NE(s.err.find("Error: Can't extract EXIF fields into file cut.exi: End of buffer reached "
                       "while processing EXIF data\n"),
            std::string::npos);
  EXPECT_EQ(access(dir.file("cut.exi").c_str(), F_OK), -1);

  s = save(dir.path(), "none.jpg");
  EXPECT_EQ(s.result, EXIF_ERR_OPEN_FILE);
  EXPECT_NE(s.err.find("Error: Can't open JPEG file none.jpg: No such file or directory\n"),
            std::string::npos);
}

}  // namespace
