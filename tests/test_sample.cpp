// The sample photograph of the repository: it is what the sample maker
// writes, it decodes as a picture, and pixshow reads its camera fields, GPS,
// IPTC, XMP and thumbnail.
#include <gtest/gtest.h>

#include <csetjmp>
#include <cstdio>
#include <string>

#include <jpeglib.h>

#include "support/blob.h"
#include "support/sample_photo.h"
#include "support/show_support.h"

using namespace blob;
using show_support::RUN;
using show_support::run_pixshow;

namespace {

std::string sample_path() { return std::string(PIXLORE_SOURCE_DIR) + "/" + sample::SAMPLE_PATH; }

// libjpeg's error handler: back to the decoder's caller (its own would end
// the run).
struct DECODE_ERROR {
  jpeg_error_mgr mgr;
  jmp_buf back;
};

static void decode_error_exit(j_common_ptr cinfo) { longjmp(((DECODE_ERROR *)cinfo->err)->back, 1); }

// Decodes a JPEG file in memory; false when libjpeg refuses it or warns.
static bool decodes(const Bytes &file, unsigned *width, unsigned *height) {
  static jpeg_decompress_struct cinfo;  // static: unchanged across the longjmp
  static DECODE_ERROR err;
  static std::vector<unsigned char> row;
  cinfo.err = jpeg_std_error(&err.mgr);
  err.mgr.error_exit = decode_error_exit;
  jpeg_create_decompress(&cinfo);
  if (setjmp(err.back) != 0) {
    jpeg_destroy_decompress(&cinfo);
    return false;
  }
  jpeg_mem_src(&cinfo, file.data(), (unsigned long)file.size());
  jpeg_read_header(&cinfo, TRUE);
  jpeg_start_decompress(&cinfo);
  row.assign((size_t)cinfo.output_width * cinfo.output_components, 0);
  while (cinfo.output_scanline < cinfo.output_height) {
    JSAMPROW rows[1] = {row.data()};
    jpeg_read_scanlines(&cinfo, rows, 1);
  }
  *width = cinfo.output_width;
  *height = cinfo.output_height;
  const bool clean = err.mgr.num_warnings == 0;
  jpeg_finish_decompress(&cinfo);
  jpeg_destroy_decompress(&cinfo);
  return clean;
}

TEST(SamplePhoto, IsWhatTheMakerWrites) {
  Bytes committed = read_file(sample_path());
  ASSERT_FALSE(committed.empty()) << sample_path();
  // Made again here; if this fails, run ./build.sh sample and commit the file.
  EXPECT_TRUE(committed == sample::sample_photo());
  unsigned w = 0, h = 0;
  EXPECT_TRUE(decodes(committed, &w, &h));
  EXPECT_EQ(w, 160u);
  EXPECT_EQ(h, 120u);
  Bytes cut(committed.begin(), committed.begin() + (long)committed.size() / 2);
  EXPECT_FALSE(decodes(cut, &w, &h));  // the check can fail
}

TEST(SamplePhoto, PixshowReadsIt) {
  if (!show_support::have_pixshow()) GTEST_SKIP() << "pixshow is not built";
  TempDir dir;
  dir.write("sample.jpg", read_file(sample_path()));
  RUN r = run_pixshow(dir.path(),
                      {"-o", "ln", "-f",
                       "make,model,date-taken,exp-time,f-number,iso-speed,focal-len,gps-lat-ref,gps-latitude,"
                       "gps-longitude,gps-altitude,ip-city,ip-keyword,xdc-title,xdc-subject,xph-country,yyyy",
                       "sample.jpg"});
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.err, "");
  EXPECT_EQ(r.out,
            "make=\"Pixlore\",model=\"Sample Camera 1\",date-taken=\"2024:06:01 12:30:45\",exp-time=\"1/250\","
            "f-number=\"5.6\",iso-speed=\"100\",focal-len=\"50.00\",gps-lat-ref=\"North\","
            "gps-latitude=\"48 51 29.640\",gps-longitude=\"002 17 40.200\",gps-altitude=\"35.00\","
            "ip-city=\"Paris\",ip-keyword=\"sample; pixlore\",xdc-title=\"Sunny hill\",xdc-subject=\"sample;pixlore\","
            "xph-country=\"France\",yyyy=\"2024\"\n");
  // The thumbnail comes out as a picture of its own.
  r = run_pixshow(dir.path(), {"-t", ".", "sample.jpg"});
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.out, "Thumbnail extracted from sample.jpg into sample-th.jpg\n");
  unsigned w = 0, h = 0;
  EXPECT_TRUE(decodes(read_file(dir.file("sample-th.jpg")), &w, &h));
  EXPECT_EQ(w, 40u);
  EXPECT_EQ(h, 30u);
}

}  // namespace
