// pixshow end to end: the real executable on small trees of its own and on
// the camera files (read in place): the screens and statuses, the walk and
// its display paths, files without metadata, extraction in a walk, and the
// outputs checked with real tools (SQLite, a CSV reader, an XML parser).
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "support/blob.h"
#include "support/show_support.h"

using namespace blob;
using show_support::RUN;
using show_support::run_pixshow;
using show_support::shell_quote;

namespace {

bool have_tool(const char *name) {
  return system(("command -v " + std::string(name) + " >/dev/null 2>&1").c_str()) == 0;
}

Bytes exif_jpeg(const std::string &make, const std::string &model, const std::string &artist = "") {
  Tiff t(II);
  std::vector<Entry> ifd0 = {ascii(0x010F, make), ascii(0x0110, model)};
  if (!artist.empty()) ifd0.push_back(ascii(0x013B, artist));
  int i0 = t.ifd(ifd0);
  int exif = t.ifd({rationals(0x829A, {{1, 60}}), shorts(0xA002, {640})});
  t.entries(i0).push_back(sub(0x8769, exif));
  return jpeg({app1_exif(t.build()), sof0(8, 8)});
}

Bytes thumb_jpeg(const std::string &make) {
  const Bytes thumb = hex("FF D8 FF D9");
  auto build = [&](uint32_t offset) {
    Tiff t(II);
    int i0 = t.ifd({ascii(0x010F, make)});
    int i1 = t.ifd({longs(0x0201, {offset}), longs(0x0202, {(uint32_t)thumb.size()})});
    t.chain(i0, i1);
    return t.build();
  };
  Bytes tiff = build(0);
  tiff = build((uint32_t)tiff.size()) + thumb;
  return jpeg({app1_exif(tiff)});
}

class ShowMainTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!show_support::have_pixshow()) GTEST_SKIP() << "pixshow is not built";
  }
  RUN run(const std::vector<std::string> &args, const std::string &input = "") {
    return run_pixshow(dir.path(), args, input);
  }
  // photos/: a.jpg, b.jpg (no metadata), notes.txt, sub/c.jpg, a link to
  // sub, a link to a.jpg and a named pipe.
  void make_tree() {
    ASSERT_EQ(mkdir(dir.file("photos").c_str(), 0755), 0);
    ASSERT_EQ(mkdir(dir.file("photos/sub").c_str(), 0755), 0);
    dir.write("photos/a.jpg", exif_jpeg("Canon", "EOS"));
    dir.write("photos/b.jpg", jpeg({app0_jfif(), sof0(8, 8)}));
    dir.write("photos/notes.txt", text("not an image\n"));
    dir.write("photos/sub/c.jpg", exif_jpeg("Nikon", "D70"));
    ASSERT_EQ(symlink("sub", dir.file("photos/link-dir").c_str()), 0);
    ASSERT_EQ(symlink("a.jpg", dir.file("photos/link-file.jpg").c_str()), 0);
    ASSERT_EQ(mkfifo(dir.file("photos/pipe").c_str(), 0644), 0);
  }
  TempDir dir;
};

TEST_F(ShowMainTest, ScreensAndStatuses) {
  RUN r = run({});
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.out.substr(0, 36), "\npixshow V3.1.4 - 05-February-2011\n\n");
  r = run({"-v", "x.jpg"});
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.out.substr(0, 36), "\npixshow V3.1.4 - 05-February-2011\n\n");
  r = run({"//"});
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.out + r.err, "");
  r = run({"-h", "-v"});  // help wins over the version
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.out.substr(0, 7), "\nNAME\n\n");
  r = run({"-i"});
  EXPECT_EQ(r.status, 0);
  EXPECT_NE(r.out.find("EXIF Character Set   : LATIN-1\n"), std::string::npos) << r.out;
  r = run({"-Q", "a.jpg"});
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.out, "Pixlore: illegal option -- Q\n");  // no usage screen
  r = run({"-f", "@-", "-o", "t", "-s", "@-"});
  EXPECT_EQ(r.status, 1);
  // The field list read the (empty) standard input; the template may not.
  EXPECT_EQ(r.err,
            "Error: No valid fields names specified.\n"
            "Error: Input from stdin (@-) specified on more than one option\n"
            "Error: /o option specifies template output, but no template supplied (use /s option)\n");
  r = run({"-z", "-v"});
  EXPECT_EQ(r.out.substr(0, 24), "File In Character Set : ");
}

TEST_F(ShowMainTest, WalkAndDisplayPaths) {
  make_tree();
  RUN r = run({"-o", "l", "-f", "file-name-full,make", "photos"});
  EXPECT_EQ(r.status, 0);
  // Regular files only (also through a link); no subdirectory without /r;
  // the text file is passed over silently; the pipe is not opened.
  EXPECT_EQ(r.out, "photos/a.jpg,Canon\nphotos/b.jpg\nphotos/link-file.jpg,Canon\n");
  EXPECT_EQ(r.err, "");

  r = run({"-r", "-o", "l", "-f", "file-name-full,make", "photos/"});
  EXPECT_EQ(r.out,
            "photos/a.jpg,Canon\nphotos/b.jpg\nphotos/link-file.jpg,Canon\nphotos/sub/c.jpg,Nikon\n");

  r = run_pixshow(dir.file("photos"), {"-o", "l", "-f", "file-name-full", ".", "a.jpg", "sub/c.jpg"});
  EXPECT_EQ(r.out, "./a.jpg\n./b.jpg\n./link-file.jpg\na.jpg\nsub/c.jpg\n");

  char *cwd = realpath(dir.file("photos").c_str(), nullptr);
  r = run_pixshow(dir.file("photos"), {"-a", "-o", "l", "-f", "file-name-full", "a.jpg", "sub"});
  EXPECT_EQ(r.out, std::string(cwd) + "/a.jpg\n" + cwd + "/sub/c.jpg\n");
  free(cwd);

  // Named on the command line, a file that is no image is reported.
  r = run({"photos/notes.txt", "photos/none.jpg", "nodir/x.jpg"});
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.out, "");
  EXPECT_EQ(r.err,
            "Error: Cannot extract EXIF fields: File is not a recognised image file type\n"
            "Error: file photos/none.jpg: can't determine file type: No such file or directory\n"
            "Error: file nodir/x.jpg: can't determine file type: No such file or directory\n");
}

// A file the run set out to process and could not gives status 1 once every
// operand is done; files without metadata, files a walk passes over as no
// images and files that lack what an extraction asks for do not.
TEST_F(ShowMainTest, FailureStatus) {
  make_tree();
  dir.write("photos/empty.jpg", Bytes());
  dir.write("photos/t.jpg", thumb_jpeg("Pentax"));
  struct {
    std::vector<std::string> args;
    int status;
  } cases[] = {
      {{"photos/a.jpg"}, 0},
      {{"photos/b.jpg"}, 0},                         // no metadata
      {{"photos"}, 0},                               // the walk passes over notes.txt and empty.jpg
      {{"-r", "-o", "l", "photos"}, 0},
      {{"-o", "x", "photos/a.jpg"}, 0},              // no XMP packet
      {{"-t", ".", "-w", ".", "-e", ".", "photos/b.jpg"}, 0},
      {{"-t", ".", "photos/a.jpg"}, 0},              // no thumbnail
      {{"photos/none.jpg"}, 1},                      // missing
      {{"nodir/x.jpg"}, 1},                          // its directory is missing
      {{"photos/notes.txt"}, 1},                     // named, no image
      {{"photos/empty.jpg"}, 1},
      {{"photos/a.jpg", "photos/none.jpg"}, 1},
      {{"-t", "nodir/{file-base}.jpg", "photos/t.jpg"}, 1},  // the thumbnail file cannot be made
      {{"-Q", "photos/a.jpg"}, 1},                   // option error
      {{"-h", "photos/none.jpg"}, 0},
      {{"-v", "photos/none.jpg"}, 0},
      {{"-i"}, 0},
  };
  for (const auto &c : cases) {
    std::string line;
    for (const std::string &a : c.args) line += a + " ";
    SCOPED_TRACE(line);
    RUN r = run(c.args);
    EXPECT_EQ(r.status, c.status) << r.err;
  }
  EXPECT_EQ(access(dir.file("photos/t-th.jpg").c_str(), F_OK), -1);
  // The operands after a failed one are still processed.
  RUN r = run({"-o", "l", "-f", "make", "photos/none.jpg", "photos/notes.txt", "photos/a.jpg"});
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.out, "Canon\n");

  // A file that could not be read in whole (the reader left parts out: two
  // values it could not reach, and strip offsets past the end of the file).
  const std::string cameras = show_support::camera_dir();
  if (cameras.empty()) GTEST_SKIP() << "no hostile files";
  const std::string hostile = cameras.substr(0, cameras.size() - 7) + "hostile";
  r = run({"-o", "l", hostile + "/POC7"});
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.err, "Can't read context data: End of file\nCan't read context data: End of file\nWarning: File " +
                       hostile + "/POC7: EXIF data could only partly be read (3 IFDs or entries left out)\n");
  r = run({"-q", "-o", "l", cameras});  // every camera file reads
  EXPECT_EQ(r.status, 0) << r.err;
}

// A crafted file name and value reach the display formats with their control
// characters as '?'; list, SQL and template outputs keep every byte.
TEST_F(ShowMainTest, ControlCharacters) {
  const std::string name = "a\x1b[2J\nb.jpg";
  const std::string artist = "x\x1b]0;pwned\x07\x7fy";
  dir.write(name, exif_jpeg("Canon", "EOS", artist));
  RUN r = run({"-f", "exif", name});
  EXPECT_EQ(r.out.substr(0, r.out.find('\n') + 1), "FILE: a?[2J?b.jpg\n");
  EXPECT_NE(r.out.find(": x?]0;pwned??y\n"), std::string::npos) << r.out;
  r = run({"-o", "dn", "-f", "exif", name});
  EXPECT_NE(r.out.find("  artist                        : x?]0;pwned??y\n"), std::string::npos) << r.out;
  EXPECT_EQ(r.out.find('\x1b'), std::string::npos);
  r = run({"-o", "l", "-n", "00", "-f", "file-name,artist", name});
  EXPECT_EQ(r.out, "\"" + name + "\"," + artist + "\n");
  r = run({"-o", "t", "-s", "{file-name}|{artist}", name});
  EXPECT_EQ(r.out, name + "|" + artist);
  r = run({"-o", "s", "-f", "artist", name});
  EXPECT_NE(r.out.find("'" + artist + "'"), std::string::npos);
}

TEST_F(ShowMainTest, FilesWithoutMetadata) {
  make_tree();
  RUN r = run({"photos/b.jpg"});
  EXPECT_EQ(r.out, "");
  EXPECT_EQ(r.err, "Warning: Image file photos/b.jpg does not contain any meta data.\n");
  r = run({"-q", "photos/b.jpg"});
  EXPECT_EQ(r.err, "");
  r = run({"-f", "all", "photos/b.jpg"});
  EXPECT_EQ(r.out, "FILE: photos/b.jpg\n\n");
  r = run({"-o", "t", "-s", "[{file-name}]\\n", "photos/b.jpg"});
  EXPECT_EQ(r.out, "[b.jpg]\n");
}

// A file's XMP packet is parsed when the listing uses XMP: the display of
// the XMP group, an XMP column, a template that names an XMP field, or a
// file that holds no other metadata (whether it has any rests on the
// packet). A packet the toolkit refuses is then reported; a listing that
// uses no XMP never parses it and says nothing of it.
TEST_F(ShowMainTest, XmpParsedOnlyWhenTheListingUsesIt) {
  auto packet = [](const std::string &body) {
    return "<x:xmpmeta xmlns:x='adobe:ns:meta/'><rdf:RDF "
           "xmlns:rdf='http://www.w3.org/1999/02/22-rdf-syntax-ns#'><rdf:Description rdf:about='' "
           "xmlns:tiff='http://ns.adobe.com/tiff/1.0/'>" +
           body + "</rdf:Description></rdf:RDF></x:xmpmeta>";
  };
  const std::string refused = packet("<tiff:Make>A</tiff:Make><tiff:Make>B</tiff:Make>");
  const std::string good = packet("<tiff:Make>Packet</tiff:Make>");
  Tiff t(II);
  t.ifd({ascii(0x010F, "Canon")});
  dir.write("bad.jpg", jpeg({app1_exif(t.build()), app1_xmp(refused), sof0(8, 8)}));
  dir.write("only.jpg", jpeg({app1_xmp(good), sof0(8, 8)}));
  dir.write("onlybad.jpg", jpeg({app1_xmp(refused), sof0(8, 8)}));
  struct Case {
    std::vector<std::string> args;
    bool parsed;      // the refusal is reported
    const char *out;  // null: not compared
  } cases[] = {
      {{"-o", "lh", "-f", "make,model", "bad.jpg"}, false, "make,model\nCanon,\n"},
      {{"-o", "ln", "-f", "make", "bad.jpg"}, false, "make=\"Canon\"\n"},
      {{"-o", "s", "bad.jpg"}, false, nullptr},
      {{"-o", "t", "-s", "{make}\\n", "bad.jpg"}, false, "Canon\n"},
      {{"-o", "d", "-f", "exif", "bad.jpg"}, false, nullptr},
      {{"-t", ".", "bad.jpg"}, false, ""},
      {{"-o", "t", "-s", "{make}{xtif-make}\\n", "bad.jpg"}, true, "Canon\n"},
      {{"-o", "lh", "-f", "make,xtif-make", "bad.jpg"}, true, "make,xtif-make\nCanon,\n"},
      {{"bad.jpg"}, true, nullptr},
      {{"-o", "x", "bad.jpg"}, true, ""},
      {{"-o", "lh", "-f", "make", "only.jpg"}, false, "make\n"},
      {{"-o", "t", "-s", "{xtif-make}\\n", "only.jpg"}, false, "Packet\n"},
      {{"-o", "s", "-f", "file-name", "only.jpg"}, false, "INSERT INTO pictures (\n    \"file-name\"\n) VALUES (\n    'only.jpg'\n);\n\n"},
      {{"-o", "s", "onlybad.jpg"}, true, ""},
  };
  for (const Case &c : cases) {
    std::string shown;
    for (const std::string &a : c.args) shown += a + " ";
    SCOPED_TRACE(shown);
    RUN r = run(c.args);
    EXPECT_EQ(r.err.find("XMP_Error") != std::string::npos, c.parsed) << r.err;
    if (!c.parsed) {
      EXPECT_EQ(r.status, 0);
    }
    if (c.out) {
      EXPECT_EQ(r.out, c.out);
    }
  }
  // The file with nothing but a good packet has metadata; the one whose
  // packet is refused has none.
  EXPECT_EQ(run({"-o", "s", "only.jpg"}).err, "");
  EXPECT_NE(run({"-o", "s", "onlybad.jpg"}).err.find("Warning: Image file onlybad.jpg does not contain any meta data.\n"),
            std::string::npos);
}

TEST_F(ShowMainTest, OneBadEntryCostsOneEntry) {
  // The EXIF IFD's date lies past the end of the data: the entries after it
  // and the thumbnail IFD are still read, and the failed read says why.
  const Bytes thumb = hex("FF D8 FF D9");
  auto build = [&](uint32_t offset) {
    Tiff t(II);
    int i0 = t.ifd({ascii(0x010F, "Canon"), sub(0x8769, 2)});
    int i1 = t.ifd({longs(0x0201, {offset}), longs(0x0202, {(uint32_t)thumb.size()})});
    t.ifd({rationals(0x829A, {{1, 60}}), field(0x9003, 2, 20, 0x7FFFFF00), rationals(0x829D, {{28, 10}})});
    t.chain(i0, i1);
    return t.build();
  };
  Bytes tiff = build(0);
  tiff = build((uint32_t)tiff.size()) + thumb;
  dir.write("p.jpg", jpeg({app1_exif(tiff)}));
  RUN r = run({"-o", "ln", "-f", "make,exp-time,date-taken,f-number,th-if-count", "p.jpg"});
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.out, "make=\"Canon\",exp-time=\"1/60\",,f-number=\"2.8\",th-if-count=\"4\"\n");
  EXPECT_EQ(r.err, "Warning: File p.jpg: EXIF data could only partly be read (1 IFDs or entries left out)\n");
  r = run({"-t", ".", "p.jpg"});
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(read_file(dir.file("p-th.jpg")), thumb);
}

TEST_F(ShowMainTest, FillBytesBeforeMarkers) {
  // 0xFF fill bytes after the start of image and between segments.
  Tiff t(II);
  t.ifd({ascii(0x010F, "Canon")});
  dir.write("f.jpg", jpeg({hex("FF"), app1_exif(t.build()), hex("FF FF"),
                           app13_photoshop(ps_resource(0x0404, iim(2, 120, text("caption")))), hex("FF"),
                           sof0(64, 48)}));
  RUN r = run({"-o", "ln", "-f", "make,ip-caption", "f.jpg"});
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.err, "");
  EXPECT_EQ(r.out, "make=\"Canon\",ip-caption=\"caption\"\n");
}

TEST_F(ShowMainTest, TemplateSectionsAndListFromStdin) {
  make_tree();
  RUN r = run({"-o", "t", "-s", "{exif-head}\nHead\n{exif-file}\n{file-name}: {make}\n{exif-tail}\nEnd\n",
               "photos/a.jpg", "photos/sub/c.jpg"});
  EXPECT_EQ(r.out, "Head\na.jpg: Canon\nc.jpg: Nikon\nEnd\n");
  r = run({"-o", "ln", "-f", "@-", "photos/a.jpg"}, "model\nmake\n");
  EXPECT_EQ(r.out, "model=\"EOS\",make=\"Canon\"\n");
}

TEST_F(ShowMainTest, ExtractionInAWalk) {
  make_tree();
  dir.write("photos/t.jpg", thumb_jpeg("Pentax"));
  RUN r = run({"-t", ".", "-w", ".", "photos"});
  EXPECT_EQ(r.status, 0);
  // The new file is not read by the same walk, though it sorts after t.jpg.
  EXPECT_EQ(r.out, "Thumbnail extracted from photos/t.jpg into t-th.jpg\n");
  EXPECT_EQ(r.err,
            "Warning: File photos/a.jpg does not contain a thumbnail image\n"
            "Warning: File photos/a.jpg does not contain FlashPix Audio data\n"
            "Warning: Image file photos/b.jpg does not contain any meta data.\n"
            "Warning: File photos/link-file.jpg does not contain a thumbnail image\n"
            "Warning: File photos/link-file.jpg does not contain FlashPix Audio data\n"
            "Warning: File photos/t.jpg does not contain FlashPix Audio data\n");
  EXPECT_EQ(read_file(dir.file("photos/t-th.jpg")), hex("FF D8 FF D9"));
  // The next run reads it as an ordinary JPEG file.
  r = run({"-q", "-e", ".", "photos"});
  EXPECT_EQ(r.out,
            "EXIF fields extracted from photos/a.jpg into a.exi\n"
            "EXIF fields extracted from photos/link-file.jpg into link-file.exi\n"
            "EXIF fields extracted from photos/t.jpg into t.exi\n");
  EXPECT_EQ(access(dir.file("photos/t-th.exi").c_str(), F_OK), -1);
}

// Sony maker notes keep a binary block under 0x9003, the EXIF date's tag: the
// date column, the template and the date parts show the EXIF date.
TEST_F(ShowMainTest, SonyDateTaken) {
  const std::string cameras = show_support::camera_dir();
  if (cameras.empty()) GTEST_SKIP() << "no camera files";
  RUN r = run({"-o", "ln", "-f", "date-taken,yyyy", cameras + "/Sony.jpg", cameras + "/exiv2-sony-dsc-w7.jpg"});
  EXPECT_EQ(r.out, "date-taken=\"2003:12:18 13:51:33\",yyyy=\"2003\"\n"
                   "date-taken=\"2005:05:27 17:19:34\",yyyy=\"2005\"\n");
  r = run({"-o", "t", "-s", "{date-taken}\\n", cameras + "/Sony.jpg"});
  EXPECT_EQ(r.out, "2003:12:18 13:51:33\n");
}

// ---------------------------------------------------------------------------
// Real tools

std::string write_text(const TempDir &d, const std::string &name, const std::string &text) {
  std::ofstream(d.file(name), std::ios::binary) << text;
  return d.file(name);
}

std::string shell_output(const std::string &cmd, int *status) {
  FILE *p = popen(cmd.c_str(), "r");
  std::string out;
  char buf[4096];
  size_t n;
  while ((n = fread(buf, 1, sizeof buf, p)) > 0) out.append(buf, n);
  int raw = pclose(p);
  *status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
  return out;
}

// The CREATE TABLE command for the columns of an lh header line.
std::string create_table(const std::string &header) {
  std::string sql = "CREATE TABLE pictures (", name;
  std::stringstream s(header.substr(0, header.find('\n')));
  std::vector<std::string> names;
  while (std::getline(s, name, ','))
    if (std::find(names.begin(), names.end(), name) == names.end()) names.push_back(name);
  for (size_t i = 0; i < names.size(); i++) sql += (i ? ", \"" : "\"") + names[i] + "\"";
  return sql + ");\n";
}

// Loads the SQL output of args over the operands into a new database whose
// table has the columns of the same selection; the number of rows.
int load_into_sqlite(const TempDir &work, const std::vector<std::string> &selection,
                     const std::vector<std::string> &operands, const std::string &query,
                     std::string *answer, int *inserts, int expect_status = 0) {
  std::vector<std::string> args = selection;
  args.insert(args.end(), {"-o", "lh", "//"});
  RUN header = run_pixshow(work.path(), args, "");
  args = selection;
  args.insert(args.end(), {"-q", "-o", "s", "//"});
  args.insert(args.end(), operands.begin(), operands.end());
  RUN sql = run_pixshow(work.path(), args, "");
  // Hostile files that cannot be read in whole give status 1.
  EXPECT_EQ(sql.status, expect_status);
  *inserts = 0;
  for (size_t at = sql.out.find("INSERT INTO pictures"); at != std::string::npos;
       at = sql.out.find("INSERT INTO pictures", at + 1))
    (*inserts)++;
  std::string db = work.file("pictures.db");
  unlink(db.c_str());
  write_text(work, "create.sql", create_table(header.out));
  write_text(work, "insert.sql", sql.out);
  int status;
  std::string out = shell_output("sqlite3 -bail " + shell_quote(db) + " <" +
                                     shell_quote(work.file("create.sql")) + " && sqlite3 -bail " +
                                     shell_quote(db) + " <" + shell_quote(work.file("insert.sql")) +
                                     " 2>&1",
                                 &status);
  EXPECT_EQ(status, 0) << out;
  *answer = shell_output("sqlite3 " + shell_quote(db) + " " + shell_quote(query), &status);
  return std::stoi("0" + shell_output("sqlite3 " + shell_quote(db) + " 'SELECT count(*) FROM pictures'",
                                      &status));
}

TEST_F(ShowMainTest, SqlLoadsIntoSqlite) {
  if (!have_tool("sqlite3")) GTEST_SKIP() << "sqlite3 is not installed";
  dir.write("evil.jpg", exif_jpeg("Canon", "x'); DROP TABLE pictures; --", "O'Brien \"the\" \\ artist"));
  std::string answer;
  int inserts = 0;
  int rows = load_into_sqlite(dir, {"-f", "file-name,make,model,artist,exp-time,width"},
                              {dir.file("evil.jpg")}, "SELECT model, artist, width FROM pictures",
                              &answer, &inserts);
  EXPECT_EQ(rows, 1);
  EXPECT_EQ(answer, "x'); DROP TABLE pictures; --|O'Brien \"the\" \\ artist|640\n");

  const std::string cameras = show_support::camera_dir();
  if (cameras.empty()) GTEST_SKIP() << "no camera files";
  const std::string hostile = cameras.substr(0, cameras.size() - 7) + "hostile";
  for (const std::vector<std::string> &selection :
       {std::vector<std::string>{}, std::vector<std::string>{"-f", "all"},
        std::vector<std::string>{"-f", "file-name-full,exif-common,ip-*,xmp"}}) {
    SCOPED_TRACE(selection.empty() ? "default columns" : selection[1]);
    rows = load_into_sqlite(dir, selection, {cameras, hostile}, "SELECT 1", &answer, &inserts, 1);
    EXPECT_GT(inserts, 50);
    EXPECT_EQ(rows, inserts);
  }
  // Every file listed in the list output is a row.
  RUN list = run_pixshow(dir.path(), {"-q", "-o", "l", cameras}, "");
  rows = load_into_sqlite(dir, {}, {cameras}, "SELECT count(DISTINCT \"file-name-full\") FROM pictures",
                          &answer, &inserts);
  EXPECT_EQ(std::to_string(std::count(list.out.begin(), list.out.end(), '\n')) + "\n", answer);
}

// Each row of the lh output has the header's width for a CSV reader.
TEST_F(ShowMainTest, HeaderListIsCsv) {
  if (!have_tool("python3")) GTEST_SKIP() << "python3 is not installed";
  dir.write("q.jpg", exif_jpeg("a,b", "say \"hi\", \"x\", y", "line1\nline2"));
  std::vector<std::vector<std::string>> runs = {
      {"-o", "lh", "-f", "make,model,artist,width", "q.jpg"},
      {"-o", "lh", "-n", "00", "-f", "make,model,artist,width", "q.jpg"},
      {"-o", "lh", "-c", "t", "-f", "make,model,artist,width", "q.jpg"},
  };
  const std::string cameras = show_support::camera_dir();
  if (!cameras.empty()) {
    runs.push_back({"-q", "-o", "lh", cameras});
    runs.push_back({"-q", "-o", "lh", "-f", "all", cameras});
  }
  const std::string check = write_text(dir, "check.py",
      "import csv, sys\n"
      "delim = sys.argv[1]\n"
      "rows = list(csv.reader(open(sys.argv[2], newline=''), delimiter=delim, strict=True))\n"
      "widths = set(len(r) for r in rows)\n"
      "print(len(rows), sorted(widths))\n"
      "sys.exit(0 if len(widths) == 1 else 1)\n");
  for (const auto &args : runs) {
    SCOPED_TRACE(args[args.size() - 2]);
    RUN r = run(args);
    ASSERT_EQ(r.status, 0);
    std::string out = write_text(dir, "out.csv", r.out);
    bool tab = std::find(args.begin(), args.end(), "t") != args.end();
    int status;
    std::string answer = shell_output("python3 " + shell_quote(check) + " " +
                                          shell_quote(tab ? "\t" : ",") + " " + shell_quote(out),
                                      &status);
    EXPECT_EQ(status, 0) << answer << r.out;
  }
  RUN r = run({"-o", "lh", "-n", "00", "-f", "make,model,artist", "q.jpg"});
  EXPECT_EQ(r.out, "make,model,artist\n\"a,b\",\"say \"\"hi\"\", \"\"x\"\", y\",\"line1\nline2\"\n");
}

TEST_F(ShowMainTest, XmpOutputIsXml) {
  if (!have_tool("python3")) GTEST_SKIP() << "python3 is not installed";
  const std::string cameras = show_support::camera_dir();
  if (cameras.empty()) GTEST_SKIP() << "no camera files";
  const std::string check = write_text(dir, "check.py",
      "import sys, xml.dom.minidom\n"
      "xml.dom.minidom.parse(sys.argv[1])\n");
  int packets = 0;
  for (const char *name : {"XMP.jpg", "FurnaceCreekInn.jpg", "MWG.jpg", "Reagan.jpg", "DSC_3079.jpg",
                           "Reagan.tiff", "PhotoMechanic.jpg"}) {
    SCOPED_TRACE(name);
    RUN r = run({"-o", "x", cameras + "/" + name});
    if (r.out.empty()) continue;
    packets++;
    std::string out = write_text(dir, "out.xml", r.out);
    int status;
    std::string answer = shell_output("python3 " + shell_quote(check) + " " + shell_quote(out) + " 2>&1", &status);
    EXPECT_EQ(status, 0) << answer;
  }
  EXPECT_GE(packets, 5);
  RUN r = run({"-o", "x", cameras + "/Canon.jpg"});
  EXPECT_EQ(r.out, "");
  EXPECT_EQ(r.err, "Error: Can't print Serialised XMP metadata: No Meta data in file\n");
}

// ---------------------------------------------------------------------------
// Golden outputs

std::string golden(const std::string &name) {
  std::ifstream in(std::string(PIXLORE_SOURCE_DIR) + "/tests/golden/" + name, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

TEST_F(ShowMainTest, GoldenOutputs) {
  const std::string cameras = show_support::camera_dir();
  if (cameras.empty()) GTEST_SKIP() << "no camera files";
  const std::vector<std::string> files = {"Canon.jpg", "PhotoMechanic.jpg", "MWG.jpg", "Ricoh.jpg"};
  struct {
    const char *golden;
    std::vector<std::string> args;
    std::vector<std::string> only = {};  // other files than the common ones
  } cases[] = {
      {"display.txt", {}},
      {"display-dn.txt", {"-o", "dn", "-f", "iptc,xmp"}},
      {"list.txt", {"-o", "l"}},
      {"list-header.txt", {"-o", "lh", "-f", "file-name,make,model,date-taken,ip-keyword,xdc-subject"}},
      {"list-nicknames.txt", {"-o", "ln", "-f", "exif-common,ip-*,xmp"}},
      {"list-fullnames.txt", {"-o", "lf", "-f", "file-name,make,model,exp-time,ip-caption"}},
      {"sql.txt", {"-o", "s"}},
      {"template.txt",
       {"-o", "t", "-s", "{exif-head}\nfiles:\n{exif-file}\n{file-name} {make} [{model}] {date-taken}\n{exif-tail}\nend\n"}},
      {"xmp.txt", {"-q", "-o", "x"}, {"Canon.jpg", "PhotoMechanic.jpg", "DSC_3079.jpg"}},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.golden);
    std::vector<std::string> args = c.args;
    for (const std::string &f : c.only.empty() ? files : c.only) args.push_back(f);
    RUN r = run_pixshow(cameras, args, "");
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out, golden(c.golden));
  }
}

}  // namespace
