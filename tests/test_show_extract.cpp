// Extraction of thumbnails and FlashPix audio: the copies byte for byte, the
// names from templates, and the refusals that keep the image and the
// directory safe.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <string>

#include "blocks/iptc.h"
#include "blocks/xmp.h"
#include "core/exif_names.h"
#include "core/exif_read.h"
#include "core/exif_record.h"
#include "core/pixlore.h"
#include "listing/show_extract.h"
#include "support/blob.h"
#include "support/show_support.h"

using namespace pixlore;
using namespace blob;

namespace {

// The thumbnail bytes of the fixture: a small JPEG stream of its own.
Bytes thumbnail() { return hex("FF D8 FF DB 00 04 01 02") + text("thumbnail") + hex("FF D9"); }

// A JPEG whose EXIF block has a thumbnail IFD pointing at thumbnail(),
// stored behind the TIFF structure; length_extra is added to its length.
Bytes jpeg_with_thumbnail(const std::string &make, uint32_t length_extra = 0) {
  auto build = [&](uint32_t offset) {
    Tiff t(II);
    int ifd0 = t.ifd({ascii(0x010F, make)});
    int ifd1 = t.ifd({longs(0x0201, {offset}), longs(0x0202, {(uint32_t)thumbnail().size() + length_extra})});
    t.chain(ifd0, ifd1);
    return t.build();
  };
  Bytes tiff = build(0);
  tiff = build((uint32_t)tiff.size()) + thumbnail();
  return jpeg({app1_exif(tiff)});
}

class ShowExtractTest : public show_support::ShowTest {
 protected:
  void SetUp() override {
    ShowTest::SetUp();
    iptc_startup();
    xmp_startup();
    saved_ = getcwd(nullptr, 0);
    ASSERT_EQ(chdir(dir.path().c_str()), 0);
    created = created_list_new(__LINE__);
  }
  void TearDown() override {
    created_list_free(created);
    EXPECT_EQ(chdir(saved_), 0);
    free(saved_);
    ShowTest::TearDown();
  }
  // Reads name from the directory the way the file road does.
  FILE_RECORD *read(const std::string &name) {
    FILE_RECORD *rec;
    IPTC_LIST *iptc;
    XMP_RECORD *xmp;
    testing::internal::CaptureStderr();
    exif_read_file("photos", name.c_str(), nullptr, 0, &rec, &iptc, &xmp, 1);
    testing::internal::GetCapturedStderr();
    return rec;
  }
  void thumb_template(const char *t) {
    exif_settings->thumb_template = t;
    exif_settings->thumb_template_len = (int)strlen(t);
  }
  template <typename F>
  EXIF_ERROR run(F f) {
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    EXIF_ERROR r = f();
    out = testing::internal::GetCapturedStdout();
    err = testing::internal::GetCapturedStderr();
    return r;
  }
  TempDir dir;
  char *saved_ = nullptr;
  CREATED_LIST *created = nullptr;
  std::string out, err;
};

TEST_F(ShowExtractTest, Thumbnail) {
  dir.write("IMG_1.JPG", jpeg_with_thumbnail("Canon"));
  FILE_RECORD *rec = read("IMG_1.JPG");
  ASSERT_NE(rec->thumb_offset, 0u);
  EXPECT_EQ(run([&] { return extract_thumbnail(rec, created); }), 0);
  EXPECT_EQ(out, "Thumbnail extracted from photos/IMG_1.JPG into IMG_1-th.jpg\n");
  EXPECT_EQ(err, "");
  EXPECT_EQ(read_file(dir.file("IMG_1-th.jpg")), thumbnail());
  EXPECT_EQ(created_list_contains(created, "IMG_1-th.jpg"), 1);

  // A second run never replaces the first file.
  EXPECT_EQ(run([&] { return extract_thumbnail(rec, created); }), 0);
  EXPECT_EQ(out, "Thumbnail extracted from photos/IMG_1.JPG into IMG_1-th(1).jpg\n");

  // Characters a name cannot hold become '-'.
  thumb_template("{file-base}:small?.jpg");
  EXPECT_EQ(run([&] { return extract_thumbnail(rec, created); }), 0);
  EXPECT_EQ(out, "Thumbnail extracted from photos/IMG_1.JPG into IMG_1-small-.jpg\n");

  dir.write("plain.jpg", jpeg({app1_exif([] {
                                Tiff t(II);
                                t.ifd({ascii(0x010F, "x")});
                                return t.build();
                              }())}));
  rec = read("plain.jpg");
  EXPECT_EQ(run([&] { return extract_thumbnail(rec, created); }), EXIF_ERR_NO_THUMBNAIL);
  EXPECT_EQ(err, "Warning: File photos/plain.jpg does not contain a thumbnail image\n");
}

TEST_F(ShowExtractTest, ThumbnailRefusals) {
  const Bytes image = jpeg_with_thumbnail("../../evil");
  dir.write("a.jpg", image);
  FILE_RECORD *rec = read("a.jpg");
  ASSERT_NE(rec->thumb_offset, 0u);

  // The image itself, by its name or through a link.
  thumb_template("{file-name}");
  EXPECT_EQ(run([&] { return extract_thumbnail(rec, created); }), EXIF_ERR_CREATE_FILE);
  EXPECT_EQ(err, "Error: Can't create thumbnail file a.jpg: it is the image file itself\n");
  ASSERT_EQ(symlink("a.jpg", dir.file("a-th.jpg").c_str()), 0);
  thumb_template("{file-base}-th.jpg");
  EXPECT_EQ(run([&] { return extract_thumbnail(rec, created); }), EXIF_ERR_CREATE_FILE);
  EXPECT_EQ(err, "Error: Can't create thumbnail file a-th.jpg: it is the image file itself\n");
  EXPECT_EQ(read_file(dir.file("a.jpg")), image);

  // A link to another file is not written through.
  dir.write("other", text("keep"));
  ASSERT_EQ(symlink("other", dir.file("b.jpg").c_str()), 0);
  thumb_template("b.jpg");
  EXPECT_EQ(run([&] { return extract_thumbnail(rec, created); }), 0);
  EXPECT_EQ(out, "Thumbnail extracted from photos/a.jpg into b(1).jpg\n");
  EXPECT_EQ(read_file(dir.file("other")), text("keep"));

  // A value cannot add directories: the make "../../evil" stays in the name.
  thumb_template("{make}.jpg");
  EXPECT_EQ(run([&] { return extract_thumbnail(rec, created); }), 0);
  std::string name = out.substr(out.find(" into ") + 6);
  name.pop_back();
  EXPECT_EQ(name.find('/'), std::string::npos) << name;
  EXPECT_EQ(read_file(dir.file(name)), thumbnail());
}

TEST_F(ShowExtractTest, FailedThumbnailLeavesNothing) {
  dir.write("long.jpg", jpeg_with_thumbnail("Canon", 1000));  // runs past the end
  FILE_RECORD *rec = read("long.jpg");
  ASSERT_NE(rec->thumb_offset, 0u);
  EXPECT_EQ(run([&] { return extract_thumbnail(rec, created); }), EXIF_ERR_END_OF_BUFFER);
  EXPECT_EQ(out, "");
  EXPECT_EQ(err,
            "Error: Can't extract thumbnail from long.jpg: End of buffer reached while processing "
            "EXIF data\n");
  EXPECT_EQ(access(dir.file("long-th.jpg").c_str(), F_OK), -1);
}

TEST_F(ShowExtractTest, Audio) {
  Bytes w = wave(100);
  Bytes p1(w.begin(), w.begin() + 40), p2(w.begin() + 40, w.begin() + 70), p3(w.begin() + 70, w.end());
  Tiff t(II);
  t.ifd({ascii(0x010F, "Ricoh")});
  dir.write("a.jpg", jpeg({app1_exif(t.build()), app2_fpxr(2, 1, 0, fpxr_propset() + p1),
                           app2_fpxr(2, 1, 40, p2), app2_fpxr(2, 2, 40, zeros(5)),
                           app2_fpxr(2, 1, 70, p3)}));
  FILE_RECORD *rec = read("a.jpg");
  ASSERT_NE(rec->audio_offset, 0u);
  EXPECT_EQ(run([&] { return extract_audio(rec); }), 0);
  EXPECT_EQ(out, "Audio stream extracted from photos/a.jpg into a.wav\n");
  EXPECT_EQ(read_file(dir.file("a.wav")), w);
  EXPECT_EQ(created_list_contains(created, "a.wav"), 0);  // not an image the walk would read

  // A later piece that runs past the end: nothing is left behind.
  Bytes cut = jpeg({app1_exif(t.build()), app2_fpxr(2, 1, 0, fpxr_propset() + p1)});
  cut.resize(cut.size() - 14);  // start of scan, scan and end of image gone
  cut += hex("FF E2 01 00");
  dir.write("cut.jpg", cut);
  rec = read("cut.jpg");
  ASSERT_NE(rec->audio_offset, 0u);
  EXPECT_NE(run([&] { return extract_audio(rec); }), 0);
  EXPECT_EQ(out, "");
  EXPECT_NE(err.find("Error: Can't extract complete audio stream from cut.jpg: "), std::string::npos);
  EXPECT_EQ(access(dir.file("cut.wav").c_str(), F_OK), -1);

  dir.write("none.jpg", jpeg({app1_exif(t.build())}));
  rec = read("none.jpg");
  EXPECT_EQ(run([&] { return extract_audio(rec); }), EXIF_ERR_NO_AUDIO);
  EXPECT_EQ(err, "Warning: File photos/none.jpg does not contain FlashPix Audio data\n");
  exif_settings->no_warnings = 1;
  EXPECT_EQ(run([&] { return extract_audio(rec); }), EXIF_ERR_NO_AUDIO);
  EXPECT_EQ(err, "");
}

}  // namespace
