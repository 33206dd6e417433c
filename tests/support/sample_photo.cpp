// The project's sample photograph, built from fixed values.
#include "support/sample_photo.h"

#include <cstdio>
#include <cstdlib>
#include <string>

#include <jpeglib.h>

using namespace blob;

namespace sample {

// Draws the picture one row at a time from integer formulas, so no image file is needed as input.
// sample_photo uses it for both the main image and the thumbnail.
Bytes gradient_jpeg(uint16_t width, uint16_t height, int quality) {
  jpeg_compress_struct cinfo;
  jpeg_error_mgr jerr;
  cinfo.err = jpeg_std_error(&jerr);
  jpeg_create_compress(&cinfo);
  unsigned char *out = nullptr;
  unsigned long out_size = 0;
  // With out null, libjpeg allocates the buffer itself and may replace it as the data grows, so
  // out and out_size are to be read only after jpeg_finish_compress.
  jpeg_mem_dest(&cinfo, &out, &out_size);
  cinfo.image_width = width;
  cinfo.image_height = height;
  cinfo.input_components = 3;
  cinfo.in_color_space = JCS_RGB;
  // Needs in_color_space to be set already, and sets every other parameter, so the JFIF and
  // quality choices must come after it.
  jpeg_set_defaults(&cinfo);
  cinfo.write_JFIF_header = FALSE;
  // TRUE limits the quantization values to 255, which a baseline JPEG requires.
  jpeg_set_quality(&cinfo, quality, TRUE);
  jpeg_start_compress(&cinfo, TRUE);
  std::vector<unsigned char> row(3u * width);
  // jpeg_write_scanlines advances next_scanline, so the loop needs no counter of its own.
  while (cinfo.next_scanline < cinfo.image_height) {
    const unsigned y = cinfo.next_scanline;
    for (unsigned x = 0; x < width; x++) {
      // Sky above, a green hill below a curve, a warm sun in a corner.
      const bool hill = y * 4 > height * 2 + (x * x * 3) / (width * 4u);
      // The values are unsigned, so the smaller is taken from the larger; a plain difference would
      // wrap. At 160x120 the sun's centre is (120, 30) and the squared radius is 14400 / 64 = 225,
      // a radius of 15 pixels.
      const unsigned dx = x > width * 3 / 4 ? x - width * 3 / 4 : width * 3 / 4 - x;
      const unsigned dy = y > height / 4 ? y - height / 4 : height / 4 - y;
      const bool sun = dx * dx + dy * dy < (unsigned)(height * height / 64);
      unsigned char *p = &row[3u * x];
      if (sun) {
        p[0] = 250, p[1] = 210, p[2] = 80;
      } else if (hill) {
        // x stays below width and y below height, so the ramps stay within a byte: red runs from
        // 40 to at most 99, green from 150 down to no less than 111.
        p[0] = (unsigned char)(40 + x * 60 / width), p[1] = (unsigned char)(150 - y * 40 / height), p[2] = 50;
      } else {
        p[0] = (unsigned char)(90 + y * 80 / height), p[1] = (unsigned char)(150 + y * 60 / height), p[2] = 235;
      }
    }
    JSAMPROW rows[1] = {row.data()};
    jpeg_write_scanlines(&cinfo, rows, 1);
  }
  jpeg_finish_compress(&cinfo);
  // Copied before the free below: jpeg_destroy_compress leaves the buffer from jpeg_mem_dest to
  // the caller.
  Bytes b(out, out + out_size);
  jpeg_destroy_compress(&cinfo);
  free(out);
  return b;
}

// The TIFF structure of the EXIF segment with the thumbnail behind it.
static Bytes exif_tiff(const Bytes &thumbnail, uint16_t width, uint16_t height) {
  // Builds the whole structure for a given thumbnail offset. Only the value of one LONG depends on
  // it, so the size is the same for any offset.
  auto build = [&](uint32_t thumb_offset) {
    Tiff t(II);
    int ifd0 = t.ifd({
        ascii(0x010E, "Sunny hill"),
        ascii(0x010F, "Pixlore"),
        ascii(0x0110, "Sample Camera 1"),
        shorts(0x0112, {1}),
        rationals(0x011A, {{72, 1}}),
        rationals(0x011B, {{72, 1}}),
        shorts(0x0128, {2}),
        ascii(0x0131, "pixlore sample maker"),
        ascii(0x0132, "2024:06:01 12:30:45"),
        ascii(0x013B, "Pixlore project"),
        ascii(0x8298, "Public domain"),
    });
    // Fractions are stored as numerator and denominator: 1/250 s exposure, 56/10 for f/5.6. The
    // exposure bias of -1/3 needs the signed type.
    int exif = t.ifd({
        rationals(0x829A, {{1, 250}}),
        rationals(0x829D, {{56, 10}}),
        shorts(0x8822, {2}),
        shorts(0x8827, {100}),
        undefined(0x9000, text("0230")),
        ascii(0x9003, "2024:06:01 12:30:45"),
        ascii(0x9004, "2024:06:01 12:30:45"),
        srationals(0x9204, {{-1, 3}}),
        shorts(0x9207, {5}),
        shorts(0x9209, {16}),
        rationals(0x920A, {{50, 1}}),
        shorts(0xA001, {1}),
        shorts(0xA002, {width}),
        shorts(0xA003, {height}),
    });
    // Each coordinate is degrees, minutes and seconds: 48, 51 and 2964/100 stand for 48° 51'
    // 29.64", with the N or E in the entry before it.
    int gps = t.ifd({
        bytes(0x0000, Bytes{2, 3, 0, 0}),
        ascii(0x0001, "N"),
        rationals(0x0002, {{48, 1}, {51, 1}, {2964, 100}}),
        ascii(0x0003, "E"),
        rationals(0x0004, {{2, 1}, {17, 1}, {4020, 100}}),
        bytes(0x0005, Bytes{0}),
        rationals(0x0006, {{35, 1}}),
    });
    int ifd1 = t.ifd({
        shorts(0x0103, {6}),
        rationals(0x011A, {{72, 1}}),
        rationals(0x011B, {{72, 1}}),
        shorts(0x0128, {2}),
        longs(0x0201, {thumb_offset}),
        longs(0x0202, {(uint32_t)thumbnail.size()}),
    });
    // The pointers can be added only now, when the sub-IFDs have their indexes. Both tags are
    // higher than those already in IFD0, which keeps the entries in the ascending order TIFF asks
    // for.
    t.entries(ifd0).push_back(sub(0x8769, exif));
    t.entries(ifd0).push_back(sub(0x8825, gps));
    t.chain(ifd0, ifd1);
    return t.build();
  };
  // The first pass only measures. The thumbnail is appended right behind the structure, so the
  // measured size is its offset, and the second pass writes that in.
  Bytes tiff = build(0);
  return build((uint32_t)tiff.size()) + thumbnail;
}

// The title, keywords, creator, city and country are the same as in XMP_PACKET; change both
// together or the two blocks disagree. Dataset 2:25 is repeated, one for each keyword.
static Bytes iptc_block() {
  Bytes d = iim(2, 0, be16(4)) + iim(2, 5, text("Sunny hill")) + iim(2, 25, text("sample")) +
            iim(2, 25, text("pixlore")) + iim(2, 55, text("20240601")) + iim(2, 80, text("Pixlore project")) +
            iim(2, 90, text("Paris")) + iim(2, 101, text("France")) +
            iim(2, 120, text("A sample photograph made by the Pixlore project"));
  return ps_resource(0x0404, d);
}

static const char XMP_PACKET[] =
    "<?xpacket begin='\xef\xbb\xbf' id='W5M0MpCehiHzreSzNTczkc9d'?>\n"
    "<x:xmpmeta xmlns:x='adobe:ns:meta/'>\n"
    " <rdf:RDF xmlns:rdf='http://www.w3.org/1999/02/22-rdf-syntax-ns#'>\n"
    "  <rdf:Description rdf:about=''\n"
    "    xmlns:dc='http://purl.org/dc/elements/1.1/'\n"
    "    xmlns:xmp='http://ns.adobe.com/xap/1.0/'\n"
    "    xmlns:photoshop='http://ns.adobe.com/photoshop/1.0/'>\n"
    "   <dc:title><rdf:Alt><rdf:li xml:lang='x-default'>Sunny hill</rdf:li></rdf:Alt></dc:title>\n"
    "   <dc:creator><rdf:Seq><rdf:li>Pixlore project</rdf:li></rdf:Seq></dc:creator>\n"
    "   <dc:subject><rdf:Bag><rdf:li>sample</rdf:li><rdf:li>pixlore</rdf:li></rdf:Bag></dc:subject>\n"
    "   <xmp:CreatorTool>pixlore sample maker</xmp:CreatorTool>\n"
    "   <xmp:Rating>3</xmp:Rating>\n"
    "   <photoshop:City>Paris</photoshop:City>\n"
    "   <photoshop:Country>France</photoshop:Country>\n"
    "  </rdf:Description>\n"
    " </rdf:RDF>\n"
    "</x:xmpmeta>\n"
    "<?xpacket end='w'?>";

Bytes sample_photo() {
  const uint16_t width = 160, height = 120;
  Bytes image = gradient_jpeg(width, height, 85);
  Bytes thumbnail = gradient_jpeg(40, 30, 75);
  // Makes the begin() + 2 below valid, and gives an empty result rather than a file without its
  // picture.
  if (image.size() < 4 || thumbnail.empty()) return Bytes();
  // The file gets its own SOI because the metadata segments must stand between it and the
  // picture's tables. EXIF goes first, as the Exif standard wants its APP1 directly after SOI.
  Bytes file = hex("FF D8");
  file += app1_exif(exif_tiff(thumbnail, width, height));
  file += app1_xmp(XMP_PACKET);
  file += app13_photoshop(iptc_block());
  file.insert(file.end(), image.begin() + 2, image.end());  // behind the picture's own SOI
  return file;
}

}  // namespace sample
