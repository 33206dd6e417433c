// Every failure names its file, through the real programs: a packet the XMP
// toolkit refuses, a message repeated for every few bytes of a damaged
// block, EPS files (their Photoshop block, their XMP packet, DOS previews),
// files the writer cannot write back, and the --help and --version words.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/blob.h"
#include "support/show_support.h"

using namespace blob;
using show_support::RUN;
using show_support::run_program;

namespace {

const char DUPLICATE_PACKET[] =
    "<x:xmpmeta xmlns:x='adobe:ns:meta/'><rdf:RDF xmlns:rdf='http://www.w3.org/1999/02/22-rdf-syntax-ns#'>"
    "<rdf:Description rdf:about='' xmlns:dc='http://purl.org/dc/elements/1.1/'>"
    "<dc:format>image/jpeg</dc:format><dc:format>image/png</dc:format>"
    "</rdf:Description></rdf:RDF></x:xmpmeta>";

const char TITLE_PACKET[] =
    "<x:xmpmeta xmlns:x='adobe:ns:meta/'><rdf:RDF xmlns:rdf='http://www.w3.org/1999/02/22-rdf-syntax-ns#'>"
    "<rdf:Description rdf:about='' xmlns:dc='http://purl.org/dc/elements/1.1/'>"
    "<dc:title><rdf:Alt><rdf:li xml:lang='x-default'>Harbour</rdf:li></rdf:Alt></dc:title>"
    "</rdf:Description></rdf:RDF></x:xmpmeta>";

Bytes exif_tiff(const std::string &make) {
  Tiff t(II);
  t.ifd({ascii(0x010F, make)});
  return t.build();
}

class FileMessages : public ::testing::Test {
 protected:
  void SetUp() override {
    for (const char *p : {"pixshow", "pixamend", "pixrename", "pixtime", "pixfields", "pixclone"})
      if (!show_support::have_program(p)) GTEST_SKIP() << p << " is not built";
  }
  RUN run(const std::string &program, const std::vector<std::string> &args) {
    return run_program(program, dir.path(), args);
  }
  TempDir dir;
};

// What the bridge used to print without a file name ("Caught XMP_Error")
// is one warning naming the file; /q hides it, and pixshow's status is 1
// as for a partly read EXIF block. pixamend still makes the EXIF edit.
TEST_F(FileMessages, RefusedXmpPacket) {
  const Bytes file = jpeg({app1_exif(exif_tiff("Canon")), app1_xmp(DUPLICATE_PACKET), sof0(8, 8)});
  const std::string warning =
      "Warning: File %s: XMP packet could not be read (XMP_Error 203 : Duplicate property or field node)\n";
  auto named = [&](const std::string &name) { return warning.substr(0, 14) + name + warning.substr(16); };
  struct Case {
    const char *program;
    std::vector<std::string> args;
    int status;
    std::string err;
  } cases[] = {
      {"pixshow", {"f.jpg"}, 1, named("f.jpg")},
      {"pixshow", {"-q", "f.jpg"}, 1, ""},
      {"pixshow", {"-o", "l", "-f", "xdc-title", "photos"}, 1, named("photos/f.jpg")},
      // A listing that uses no XMP does not parse the packet, nor judge it.
      {"pixshow", {"-o", "l", "-f", "make", "photos"}, 0, ""},
      // An edit that needs no XMP carries the packet as it stands, unparsed.
      {"pixamend", {"-a", "artist=Ann", "f.jpg"}, 0, ""},
      {"pixamend", {"-a", "xdc-title=T", "f.jpg"}, 1,
       named("f.jpg") + "Error: File f.jpg: its XMP packet could not be read; XMP edits refused, file not changed\n"
                        "Error: File f.jpg: Invalid XMP Stream\n"},
      // A copy of the make needs neither packet; one of an XMP field cannot
      // be made from a packet that was not read, and copies nothing.
      {"pixclone", {"-f", "make", "f.jpg", "photos/f.jpg"}, 0, ""},
      {"pixclone", {"-f", "xdc-title", "f.jpg", "photos/f.jpg"}, 1,
       named("f.jpg") + "Error: Source file f.jpg: XMP data could not be read whole (Invalid XMP Stream); nothing copied\n"},
      {"pixrename", {"-n", "{make}{xdc-title}.jpg", "f.jpg"}, 0, named("f.jpg")},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(std::string(c.program) + " " + c.args[0] + " " + c.args.back());
    ASSERT_EQ(system(("rm -rf " + show_support::shell_quote(dir.path()) + "/*").c_str()), 0);
    dir.write("f.jpg", file);
    ASSERT_EQ(system(("mkdir " + show_support::shell_quote(dir.file("photos"))).c_str()), 0);
    dir.write("photos/f.jpg", file);
    RUN r = run(c.program, c.args);
    EXPECT_EQ(r.status, c.status);
    EXPECT_EQ(r.err, c.err);
  }
  // The rename took the make alone, the EXIF edit was made.
  EXPECT_EQ(names_in(dir.path()), "Canon.jpg photos");
}

// A block that makes one complaint for every two bytes of it: ten of them
// for each file, then one line with the count of the rest.
TEST_F(FileMessages, RepeatedMessageIsCutPerFile) {
  const Bytes marks(60, 0x30);  // no dataset mark anywhere: each pair is a missing mark
  const Bytes file = jpeg({app13_photoshop(ps_resource(0x0404, marks)), sof0(8, 8)});
  dir.write("a.jpg", file);
  dir.write("b.jpg", file);
  RUN r = run("pixshow", {"a.jpg", "b.jpg"});
  std::string one;
  for (int i = 0; i < 10; i++) one += "Warning: IPTC Caption field mark missing (3030)\n";
  // 60 bytes give a pair at each even offset that leaves a dataset header's 5 bytes: 28 in all.
  auto rest = [](const std::string &name) {
    return "Warning: Image file " + name + " does not contain any meta data.\n" + "Warning: File " + name +
           ": 18 more messages like \"IPTC Caption field mark missing (3030)\" left out\n";
  };
  EXPECT_EQ(r.err, one + rest("a.jpg") + one + rest("b.jpg"));
  r = run("pixshow", {"-q", "a.jpg", "b.jpg"});
  EXPECT_EQ(r.err, "");
}

// EPSF-3.0 text, its lines ended by end: a Photoshop block with one IPTC
// caption, and an XMP packet announced by %begin_xml_packet.
Bytes epsf_text(const std::string &end, const std::string &packet) {
  Bytes block = ps_resource(0x0404, iim(2, 120, text("A caption")));
  std::string s;
  for (uint8_t b : epsf(block)) s += b == '\n' ? end : std::string(1, (char)b);
  const std::string eof = "%%EOF" + end;
  s.insert(s.size() - eof.size(), "%begin_xml_packet: " + std::to_string(packet.size()) + end + packet + end +
                                      "%end_xml_packet" + end);
  return text(s);
}

TEST_F(FileMessages, EpsFiles) {
  struct Case {
    const char *what;
    Bytes file;
    int status;
    std::string out, err;
  } cases[] = {
      {"LF lines", epsf_text("\n", TITLE_PACKET), 0, "ip-caption=\"A caption\",xdc-title=\"Harbour\"\n", ""},
      {"CR lines", epsf_text("\r", TITLE_PACKET), 0, "ip-caption=\"A caption\",xdc-title=\"Harbour\"\n", ""},
      {"CR LF lines", epsf_text("\r\n", TITLE_PACKET), 0, "ip-caption=\"A caption\",xdc-title=\"Harbour\"\n",
       ""},
      {"refused packet", epsf_text("\r", DUPLICATE_PACKET), 1, "ip-caption=\"A caption\"\n",
       "Warning: File x.eps: XMP packet could not be read (XMP_Error 203 : Duplicate property or field node)\n"},
      // Hexadecimal lines without their "% ": nothing is decoded, and the block is no resource.
      {"bare hexadecimal lines",
       text("%!PS-Adobe-3.0 EPSF-3.0\n%BeginPhotoshop: 16\n3842494D040C00000000000044414243\n%EndPhotoshop\n"), 1, "\n",
       "Error: File x.eps: Photoshop block could not be read whole (Format of IPTC data invalid)\n"},
      // The list has a line for every file read, empty or not.
      {"DOS EPS without a TIFF preview", eps_dos("%!PS-Adobe-3.0 EPSF-3.0\n", Bytes{}), 0, "\n", ""},
      {"DOS EPS with a bad preview", eps_dos("%!PS-Adobe-3.0 EPSF-3.0\n", text("not a TIFF")), 1, "\n",
       "Error: File x.eps: its TIFF preview at offset 54 has no TIFF header\n"},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    dir.write("x.eps", c.file);
    RUN r = run("pixshow", {"-o", "ln", "-f", "ip-caption,xdc-title", "x.eps"});
    EXPECT_EQ(r.status, c.status);
    EXPECT_EQ(r.out, c.out);
    EXPECT_EQ(r.err, c.err);
  }
}

// The shared corpus, when it is there: the EPS files the reader used to
// pass over in silence.
TEST_F(FileMessages, CorpusEpsFiles) {
  const std::string cameras = show_support::camera_dir();
  if (cameras.empty()) GTEST_SKIP() << "no camera files";
  const std::string hostile = cameras.substr(0, cameras.size() - 7) + "hostile";
  RUN r = run("pixshow", {"-o", "ln", "-f", "ip-caption,ip-city,xdc-title", cameras + "/PostScript.eps"});
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.out, "ip-caption=\"A witty caption\",ip-city=\"Kingston\",xdc-title=\"Test IPTC picture\"\n");
  EXPECT_EQ(r.err, "");
  r = run("pixshow", {"//", hostile + "/issue_3511_poc.eps"});
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.err, "Error: File " + hostile + "/issue_3511_poc.eps: Photoshop block could not be read whole (Format of IPTC data invalid)\n");
  r = run("pixshow", {"//", hostile + "/issue_ghsa_496f_x7cq_cq39_poc.jpg"});
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.err, "Warning: Image file " + hostile + "/issue_ghsa_496f_x7cq_cq39_poc.jpg does not contain any meta data.\n");
}

// What the writer cannot write back is a refused file (status 1, named, left
// as it was), not an internal error.
TEST_F(FileMessages, WriterRefusalsAreNoInternalErrors) {
  Tiff full(II);
  std::vector<Entry> entries = {ascii(0x010F, "Canon")};
  for (uint16_t i = 1; i < 500; i++) entries.push_back(shorts((uint16_t)(0xC000 + i), {i}));
  full.ifd(entries);
  Tiff strips(II);
  strips.ifd({shorts(0x0100, {2}), shorts(0x0101, {2}), longs(0x0111, {8, 9}), longs(0x0117, {2})});
  struct Case {
    const char *name;
    Bytes file;
    std::string err;
  } cases[] = {
      {"full.jpg", jpeg({app1_exif(full.build()), sof0(8, 8)}),
       "Error: File full.jpg: IFD with 501 entries, at most 500 can be written. File not changed.\n"
       "Error: File full.jpg: Field edit failed\n"},
      {"strips.tif", strips.build(),
       "Error: File strips.tif: 2 strip offsets but 1 strip lengths. File not changed.\n"
       "Error: File strips.tif: Field edit failed\n"},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    dir.write(c.name, c.file);
    RUN r = run("pixamend", {"-a", "artist=Ann", c.name});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, c.err);
    EXPECT_EQ(read_file(dir.file(c.name)), c.file);
  }
  EXPECT_EQ(names_in(dir.path()), "full.jpg strips.tif");
}

// The Linux words for the help and version screens: the same screens as
// -h and -v, status 0, in every program.
TEST_F(FileMessages, LongHelpAndVersion) {
  for (const char *p : {"pixshow", "pixamend", "pixrename", "pixtime", "pixfields", "pixclone"}) {
    SCOPED_TRACE(p);
    for (const auto &pair : {std::make_pair("--help", "-h"), std::make_pair("--version", "-v")}) {
      RUN word = run(p, {pair.first});
      RUN letter = run(p, {pair.second});
      EXPECT_EQ(word.status, 0);
      EXPECT_EQ(word.err, "");
      EXPECT_EQ(word.out, letter.out);
      EXPECT_GT(word.out.size(), 100u);
    }
  }
}

}  // namespace
