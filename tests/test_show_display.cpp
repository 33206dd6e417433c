// pixshow's display format: the field line and its wrapping (counted in
// characters), and the headings and names of the EXIF, IPTC and XMP parts.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "blocks/iptc.h"
#include "blocks/xmp.h"
#include "core/exif_catalogue.h"
#include "core/exif_charset.h"
#include "core/exif_record.h"
#include "core/pixlore.h"
#include "listing/show_display.h"
#include "listing/show_options.h"
#include "support/show_support.h"

using namespace pixlore;

namespace {

// Adds nothing to ShowTest; the separate name only groups these tests. They work on the
// process-wide show_options and exif_file_record, so a test must bring the record to a known state
// before it prints.
class ShowDisplayTest : public show_support::ShowTest {};

// Prints one field and returns the exact bytes written, so padding and line ends are compared too.
// Captures of stdout cannot be nested: do not call this while another capture is open. The value
// goes over as a C string, so a NUL inside it ends it.
std::string field_lines(int level, const std::string &name, const std::string &value) {
  testing::internal::CaptureStdout();
  print_display_field(level, name.c_str(), value.c_str());
  return testing::internal::GetCapturedStdout();
}

std::string blanks(size_t n) { return std::string(n, ' '); }

// Repeats a whole string, which the fill constructor of std::string cannot do for characters of
// more than one byte.
std::string repeat(const std::string &s, int n) {
  std::string r;
  for (int i = 0; i < n; i++) r += s;
  return r;
}

TEST_F(ShowDisplayTest, FieldLines) {
  // Level 1 layout: 2 blanks, the name padded to 30, then ": ", which makes 34. The remaining 45
  // columns hold the value.
  const std::string col = "  Make" + blanks(26) + ": ";  // 34 characters
  // Continuation lines are written below as blanks(34), so the cases only hold if the prefix has
  // this width.
  ASSERT_EQ(col.size(), 34u);
  const std::string a45(45, 'a'), b45(45, 'b'), c10(10, 'c');
  // The blank is at index 40, inside the first 45 characters and in their second half, so the line
  // ends after it: 41 characters with the blank kept, then the 19 left over.
  std::string sixty_at_40 = std::string(40, 'x') + " " + std::string(19, 'y');
  // Here the blank is at index 10, too early to be used as a break, so the value is cut hard at 45
  // and the other 15 characters follow.
  std::string sixty_at_10 = std::string(10, 'x') + " " + std::string(49, 'y');
  struct {
    int level;
    std::string name, value, expected;
  } cases[] = {
      {1, "Make", "Canon", col + "Canon\n"},
      {1, "Make", "", col + "\n"},
      {1, "Make", a45 + b45 + c10, col + a45 + "\n" + blanks(34) + b45 + "\n" + blanks(34) + c10 + "\n"},
      {1, "Make", sixty_at_40,
       col + std::string(40, 'x') + " \n" + blanks(34) + std::string(19, 'y') + "\n"},
      {1, "Make", sixty_at_10,
       col + sixty_at_10.substr(0, 45) + "\n" + blanks(34) + sixty_at_10.substr(45) + "\n"},
      {1, "Make", "one\r\ntwo", col + "one\n" + blanks(34) + "\n" + blanks(34) + "two\n"},
      {1, "Make", "last\n", col + "last\n"},
      {1, std::string(40, 'N'), "v", "  " + std::string(30, 'N') + ": v\n"},
      // Level 2: name indented by 4, cut at 28; value column 43, 2 blanks before pieces.
      {2, std::string(40, 'N'), std::string(50, 'v'),
       "    " + std::string(28, 'N') + ": " + "  " + std::string(43, 'v') + "\n" + blanks(34) +
           "  " + std::string(7, 'v') + "\n"},
      // Levels above 7 are written as 7: 14 blanks before the name, 12 before pieces.
      {9, "Deep", "x", blanks(14) + "Deep" + blanks(14) + ": " + blanks(12) + "x\n"},
  };
  // In the "\r\n" case CR and LF each end a piece, which gives an empty line between "one" and
  // "two". A newline at the very end adds no further line.
  for (const auto &c : cases) {
    SCOPED_TRACE(c.value);
    EXPECT_EQ(field_lines(c.level, c.name, c.value), c.expected);
  }
}

// Widths count characters: two-byte and three-byte UTF-8 characters take one
// column each, and no piece ends inside one.
TEST_F(ShowDisplayTest, CharactersNotBytes) {
  if (strcmp(charset_locale_name(), "UTF-8") != 0) GTEST_SKIP() << "the locale is not UTF-8";
  const std::string e = "\xC3\xA9", yen = "\xE2\x82\xAC";
  // 8 characters in 11 bytes. The padding must be 30 - 8 = 22 blanks; counting bytes would give 19
  // and shift the colon.
  std::string name = "Gr" + repeat(e, 3) + "sse";
  EXPECT_EQ(field_lines(1, name, "x"), "  " + name + blanks(30 - 8) + ": x\n");
  std::string value = repeat(e, 44) + yen + repeat(e, 5);  // 50 characters, 103 bytes
  EXPECT_EQ(field_lines(1, "N", value),
            "  N" + blanks(29) + ": " + repeat(e, 44) + yen + "\n" + blanks(34) + repeat(e, 5) + "\n");
  // The limit is in characters but the result is a byte offset: 44 * 2 + 3 = 91 for 45 characters.
  // A caller can therefore use it directly to advance in the text.
  EXPECT_EQ(wrap_break_point(value.c_str(), 45), 91u);
  EXPECT_EQ(wrap_break_point(repeat(e, 45).c_str(), 45), 90u);  // fits whole
  // A name cut at 30 characters keeps whole characters.
  std::string long_name = repeat(yen, 40);
  // 30 characters of three bytes each are kept, 90 bytes in all; a cut at 30 bytes would leave
  // only 10 of them.
  EXPECT_EQ(field_lines(1, long_name, "v"), "  " + repeat(yen, 30) + ": v\n");
  // Invalid bytes count as one character each.
  EXPECT_EQ(display_char_count("\xC3" "a\xFF", 3), 3u);
}

// The result is the length of the first piece, including the character it breaks after. A CR or LF
// wins over the width, text that fits is taken whole, and otherwise a blank or punctuation mark is
// looked for in the second half of the width only.
TEST_F(ShowDisplayTest, BreakPoints) {
  EXPECT_EQ(wrap_break_point("", 45), 0u);
  EXPECT_EQ(wrap_break_point("short", 45), 5u);
  EXPECT_EQ(wrap_break_point("ab\ncd", 45), 3u);
  EXPECT_EQ(wrap_break_point("a\rb", 45), 2u);
  // The full stop is at index 30, between 23 and 44, so the piece is 30 + 1 = 31 long and keeps
  // it.
  std::string s = std::string(30, 'x') + "." + std::string(30, 'y');
  EXPECT_EQ(wrap_break_point(s.c_str(), 45), 31u);
  s = std::string(22, 'x') + "," + std::string(40, 'y');  // position 22 = 45 / 2: not searched
  EXPECT_EQ(wrap_break_point(s.c_str(), 45), 45u);
  // One place further than the comma above: index 23 is the first one searched, so the piece ends
  // after the semicolon, at 24.
  s = std::string(23, 'x') + ";" + std::string(40, 'y');
  EXPECT_EQ(wrap_break_point(s.c_str(), 45), 24u);
  EXPECT_TRUE(wrap_has_newline("a\rb"));
  EXPECT_FALSE(wrap_has_newline("ab"));
}

// Control characters of a name or a value are shown as '?' (widths hold);
// CR and LF in a value still break its lines.
TEST_F(ShowDisplayTest, ControlCharactersShownAsMarks) {
  // Each control byte becomes exactly one '?', so padding and wrapping come out as for ordinary
  // text: 46 bytes of 0x01 still wrap as 45 and 1. In a name CR and LF are replaced as well, since
  // a name has no continuation lines.
  const std::string col = "  Make" + blanks(26) + ": ";
  struct {
    std::string name, value, expected;
  } cases[] = {
      {"Make", "a\x1b[31mred\x07\x7f\tz", col + "a?[31mred???z\n"},
      {"Make", std::string("a\0b", 3), col + "a\n"},  // a C text ends at NUL
      {"Make", "one\r\ntwo\x1b", col + "one\n" + blanks(34) + "\n" + blanks(34) + "two?\n"},
      {"Ma\x1bke\n", "x", "  Ma?ke?" + blanks(24) + ": x\n"},
      {"Make", repeat("\x01", 46), col + repeat("?", 45) + "\n" + blanks(34) + "?\n"},
      {"Make", "caf\xc3\xa9 \x9b", col + "caf\xc3\xa9 \x9b\n"},  // bytes of 0x80 and up stay
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.value);
    EXPECT_EQ(field_lines(1, c.name, c.value), c.expected);
  }
}

TEST_F(ShowDisplayTest, WholeDisplay) {
  // The shared global record, not a local one: fields from an earlier test would show up in the
  // output without the reset.
  FILE_RECORD *rec = &exif_file_record;
  exif_record_reset(rec);
  snprintf(rec->path, sizeof rec->path, "photos/a.jpg");
  const uint8_t raw[4] = {0, 0, 0, 0};
  // The catalogue row found here is passed on with the field, and the nickname output further down
  // depends on it. The field with tag 0x1234 gets 0 instead, meaning no row.
  int32_t make = catalogue_find_tag(GROUP_IFD0, 0x010F, true);
  int32_t expo = catalogue_find_tag(GROUP_EXIF, 0x829A, true);
  push_field(rec, GROUP_IFD0, 0, 0, 0x010F, make, "Make", "Canon", 0, 2, 6, raw);
  push_field(rec, GROUP_EXIF, 1, 0, 0x829A, expo, "Exposure Time (sec)", "1/60", 0, 5, 1, raw);
  // Same group and tag as the field before, but the fourth argument goes from 0 to 1. That alone
  // starts a new part, so the EXIF heading is expected twice.
  push_field(rec, GROUP_EXIF, 1, 1, 0x829A, expo, "Exposure Time (sec)", "1/30", 0, 5, 1, raw);
  push_field(rec, GROUP_EXIF, 1, 1, 0x1234, 0, "Field 0x1234     ", "7", 0, 3, 1, raw);
  // The third argument is 2 here, yet the expected line has the level 1 indent: it does not move
  // the name to the right.
  push_field(rec, GROUP_RICOH_CUSTOM, 2, 0, 0x0001, 0, "Ricoh Thing", "r", 0, 2, 2, raw);

  static IPTC_LIST iptc;
  static XMP_RECORD xmp;
  // With both counts at 0 neither an IPTC nor an XMP heading may appear. The objects are static
  // and keep their contents, so the counts are set explicitly.
  iptc.count = 0;
  xmp.count = 0;
  const std::string exif_part = "\n" + std::string(exif_group_name(GROUP_IFD0)) + "\n" +
                                "  Make                          : Canon\n"
                                "\n" + exif_group_name(GROUP_EXIF) + "\n" +
                                "  Exposure Time (sec)           : 1/60\n"
                                "\n" + exif_group_name(GROUP_EXIF) + "\n" +
                                "  Exposure Time (sec)           : 1/30\n"
                                "  Field 0x1234                  : 7\n";
  const std::string rmeta_part = "\n" + std::string(exif_group_name(GROUP_RICOH_CUSTOM)) + "\n" +
                                 "  Ricoh Thing                   : r\n";
  // Prints the same record again after each change of options or path; everything is captured by
  // reference, so the current state is what counts.
  auto display = [&]() {
    testing::internal::CaptureStdout();
    print_display(rec, &iptc, &xmp);
    return testing::internal::GetCapturedStdout();
  };
  // Both groups have to be switched on at this point. Each part opens with an empty line and its
  // heading, and one more empty line closes the file.
  EXPECT_EQ(display(), "FILE: photos/a.jpg\n" + exif_part + rmeta_part + "\n");
  // The Ricoh part follows this switch and not group_exif. The steps build on each other: each one
  // starts from the switches the previous one left.
  show_options.group_rmeta = 0;
  EXPECT_EQ(display(), "FILE: photos/a.jpg\n" + exif_part + "\n");
  show_options.group_rmeta = 1;
  show_options.group_exif = 0;
  EXPECT_EQ(display(), "FILE: photos/a.jpg\n" + rmeta_part + "\n");
  show_options.group_exif = show_options.group_rmeta = 0;
  // With no part left, the FILE line and the closing empty line are still printed.
  EXPECT_EQ(display(), "FILE: photos/a.jpg\n\n");
  // A file name cannot split the line or reach the terminal as control text.
  snprintf(rec->path, sizeof rec->path, "photos/a\x1b]0;x\x07\nb\rc\x7f.jpg");
  // ESC, BEL, LF, CR and DEL each turn into '?'. Unlike in a field value, LF and CR do not break
  // the line here.
  EXPECT_EQ(display(), "FILE: photos/a?]0;x??b?c?.jpg\n\n");
  snprintf(rec->path, sizeof rec->path, "photos/a.jpg");

  // Nicknames; a field without a catalogue row shows its tag.
  show_options.group_exif = 1;
  // group_rmeta is still 0, so only EXIF fields are printed. Nicknames replace the names in the
  // same 30 columns.
  show_options.show_nicknames = 1;
  std::string dn = display();
  EXPECT_NE(dn.find("  make                          : Canon\n"), std::string::npos);
  EXPECT_NE(dn.find("  exp-time                      : 1/60\n"), std::string::npos);
  EXPECT_NE(dn.find("  tag-1234                      : 7\n"), std::string::npos);
}

TEST_F(ShowDisplayTest, XmpPart) {
  FILE_RECORD *rec = &exif_file_record;
  exif_record_reset(rec);
  snprintf(rec->path, sizeof rec->path, "x.jpg");
  static IPTC_LIST iptc;
  static XMP_RECORD xmp;
  iptc.count = 0;
  // Clears the count and every field, so members that add() does not set are zero.
  memset(&xmp, 0, sizeof xmp);
  // Appends one node in document order; a child has to follow its parent directly, because only
  // depth ties them together. The name serves as local name too, and the value as both raw and
  // display value.
  auto add = [&](int schema, int depth, int options, const char *name, const char *value) {
    XMP_FIELD &f = xmp.fields[xmp.count++];
    f.schema = schema;
    f.depth = depth;
    f.options = options;
    f.schema_uri = "http://example.org/ns/";
    f.name = name;
    f.local_name = name;
    f.raw_value = value;
    f.display_value = value;
  };
  // The node at depth 0 gives the heading with the schema's URI and no field line of its own.
  add(0, 0, 0x8000, "", "");
  add(0, 1, 0x20, "Bag", "");
  // Depth is used as the field level: at 2 the name is indented by 4 and padded to 28, and 2 extra
  // blanks come before the value.
  add(0, 2, 0, "Item", "one");
  add(0, 1, 0x20 | 0x40, "Seq", "");
  // The flags add up and the most specific label wins: 0x20 alone is a list, with 0x40 a sorted
  // one, with 0x80 on top one of alternative values. The label stands where the empty value would
  // be.
  add(0, 1, 0x20 | 0x40 | 0x80, "Alt", "");
  add(0, 1, 0x10, "Struct", "");
  add(0, 2, 0, "Member", "m");
  testing::internal::CaptureStdout();
  print_display(rec, &iptc, &xmp);
  EXPECT_EQ(testing::internal::GetCapturedStdout(),
            "FILE: x.jpg\n"
            "\nXMP http://example.org/ns/\n"
            "  Bag                           : [List]\n"
            "    Item                        :   one\n"
            "  Seq                           : [Sorted List]\n"
            "  Alt                           : [Sorted List of Alternative Values]\n"
            "  Struct                        : [Structure]\n"
            "    Member                      :   m\n"
            "\n");
}

}  // namespace
