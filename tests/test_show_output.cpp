// pixshow's list, SQL and template outputs: quoting that the list scanner
// reads back unchanged, CSV and SQL literals, column and group forms of the
// list, the header, and the INSERT command.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "blocks/iptc.h"
#include "blocks/xmp.h"
#include "core/exif_catalogue.h"
#include "core/exif_list.h"
#include "core/exif_record.h"
#include "core/pixlore.h"
#include "listing/show_options.h"
#include "listing/show_output.h"
#include "listing/show_select.h"
#include "support/show_support.h"

using namespace pixlore;

namespace {

class ShowOutputTest : public show_support::ShowTest {
 protected:
  void SetUp() override {
    ShowTest::SetUp();
    exif_record_reset(&exif_file_record);
    snprintf(exif_file_record.path, sizeof exif_file_record.path, "dir/a.jpg");
    iptc.count = 0;
    memset(&xmp, 0, sizeof xmp);
  }
  void push(uint16_t group, uint32_t tag, const char *value, const char *name = "Name") {
    const uint8_t raw[4] = {0, 0, 0, 0};
    push_field(&exif_file_record, group, 0, 0, tag, catalogue_find_tag(group, tag, true), name, value,
               0, 2, 1, raw);
  }
  std::string list() {
    testing::internal::CaptureStdout();
    print_list(&exif_file_record, &iptc, &xmp);
    return testing::internal::GetCapturedStdout();
  }
  std::string sql() {
    testing::internal::CaptureStdout();
    print_sql_insert(&exif_file_record, &iptc, &xmp);
    return testing::internal::GetCapturedStdout();
  }
  void select(const char *fields) {
    testing::internal::CaptureStderr();
    ASSERT_EQ(pixshow_parse_field_list(fields), 0);
    testing::internal::GetCapturedStderr();
  }
  IPTC_LIST iptc;
  XMP_RECORD xmp;
};

template <typename F>
std::string captured(F f) {
  testing::internal::CaptureStdout();
  f();
  return testing::internal::GetCapturedStdout();
}

std::string quoted(const std::string &v, char q) {
  return captured([&] { print_quoted(v.c_str(), q); });
}

using PAIRS = std::vector<std::pair<std::string, std::string>>;

PAIRS scan_pairs(const std::string &text, char quote, std::string *messages) {
  PAIRS out;
  const char *pos = text.c_str(), *end = pos + text.size();
  testing::internal::CaptureStderr();
  for (;;) {
    const char *name, *value;
    list_next_pair(&pos, end, &name, &value, quote);
    if (!name) break;
    out.emplace_back(name, value);
  }
  *messages = testing::internal::GetCapturedStderr();
  return out;
}

// Every value comes back from the list scanner as it was written.
TEST_F(ShowOutputTest, QuotedValuesRoundTrip) {
  const std::vector<std::string> values = {
      "plain", "say \"hi\"", "it's", "C:\\dir\\", "\\", "\\\\", "a\\\"b", "a\\\\\"b", "\"", "\\\"",
      "x\\", "a,b=c", "=", ",", "line one\nline two", "cr\r\nlf\r\n", "  padded  ", "D:\\dir",
      "tab\there", "\"quoted\"", "\\\\server\\share\\", "caf\xC3\xA9", "", " ",
      "'); DROP TABLE pictures; --", std::string(1999, 'w'), std::string(1000, '"'),
      std::string(999, '\\') + "\"",
  };
  for (char q : {'"', '\''}) {
    for (const char *sep : {",", "\t"}) {
      SCOPED_TRACE(std::string("quote ") + q + " separator '" + sep + "'");
      std::string text;
      for (size_t i = 0; i < values.size(); i++)
        text += (i ? sep : "") + ("n" + std::to_string(i)) + "=" + quoted(values[i], q);
      text += "\n";
      std::string messages;
      PAIRS p = scan_pairs(text, q, &messages);
      EXPECT_EQ(messages, "");
      ASSERT_EQ(p.size(), values.size());
      for (size_t i = 0; i < values.size(); i++) {
        EXPECT_EQ(p[i].first, "n" + std::to_string(i));
        EXPECT_EQ(p[i].second, values[i]) << quoted(values[i], q);
      }
    }
  }
  EXPECT_EQ(quoted("say \"hi\"", '"'), "\"say \\\"hi\\\"\"");
  EXPECT_EQ(quoted("C:\\dir\\", '"'), "\"C:\\dir\\\\\"");
  EXPECT_EQ(quoted("a\\\"b", '"'), "\"a\\\\\\\"b\"");
  EXPECT_EQ(quoted("", '"'), "\"\"");
}

// Long values are cut to what the scanner keeps, between whole characters,
// and the cut value still reads back (a backslash run at the cut is doubled).
TEST_F(ShowOutputTest, QuotedValuesCut) {
  struct {
    std::string value, expected;
  } cases[] = {
      {std::string(2500, 'a'), std::string(2000, 'a')},
      {std::string(1999, 'a') + "\xC3\xA9", std::string(1999, 'a')},
      {std::string(1998, 'a') + "\\\\x", std::string(1998, 'a') + "\\\\"},
  };
  for (const auto &c : cases) {
    std::string q = quoted(c.value, '"'), messages;
    PAIRS p = scan_pairs("v=" + q, '"', &messages);
    ASSERT_EQ(p.size(), 1u);
    EXPECT_EQ(p[0].second, c.expected);
  }
}

TEST_F(ShowOutputTest, ListItems) {
  struct {
    uint8_t variant;
    const char *value;
    char newline;
    const char *expected;
  } cases[] = {
      {LIST_NICKNAME, "Canon", ';', "make=\"Canon\""},
      {LIST_NICKNAME, "a\"b", ';', "make=\"a\\\"b\""},
      {LIST_NICKNAME, "two\r\nlines", ';', "make=\"two;;lines\""},
      {LIST_NICKNAME, "two\nlines", 0, "make=\"two\nlines\""},
      {LIST_NICKNAME, "", ';', ""},
      {LIST_FULLNAME, "Canon", ';', "Make=Canon"},
      {LIST_FULLNAME, "a,b", ';', "Make=\"a,b\""},
      {LIST_PLAIN, "Canon", ';', "Canon"},
      {LIST_PLAIN, "a,b", ';', "\"a,b\""},
      {LIST_PLAIN, "x\", y", ';', "\"x\"\", y\""},
      {LIST_PLAIN, "say \"hi\"", ';', "\"say \"\"hi\"\"\""},
      {LIST_HEADER, "l1\nl2", 0, "\"l1\nl2\""},
      {LIST_HEADER, "l1\nl2", ';', "l1;l2"},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.value);
    show_options.newline_char = c.newline;
    EXPECT_EQ(captured([&] { print_list_value(c.variant, "Make", "make", c.value); }), c.expected);
  }
}

TEST_F(ShowOutputTest, SqlLiterals) {
  auto lit = [](const std::string &v) { return captured([&] { print_sql_quoted(v.c_str(), '\''); }); };
  EXPECT_EQ(lit("O'Brien"), "'O''Brien'");
  EXPECT_EQ(lit("'); DROP TABLE pictures; --"), "'''); DROP TABLE pictures; --'");
  EXPECT_EQ(lit(""), "''");
  EXPECT_EQ(lit("a\\'b"), "'a\\''b'");  // no backslash escapes in standard SQL
  EXPECT_EQ(lit("l1\r\nl2"), "'l1;;l2'");
  show_options.newline_char = 0;
  EXPECT_EQ(lit("l1\nl2"), "'l1\nl2'");
  // At most 2001 characters between the quotes, never half a pair or character.
  EXPECT_EQ(lit(std::string(3000, 'x')), "'" + std::string(2001, 'x') + "'");
  EXPECT_EQ(lit(std::string(2000, 'x') + "'y"), "'" + std::string(2000, 'x') + "'");
  EXPECT_EQ(lit(std::string(2000, 'x') + "\xC3\xA9"), "'" + std::string(2000, 'x') + "'");

  struct {
    const char *text;
    bool number;
  } numbers[] = {{"0", true},    {"160", true},  {"-2", true},   {"2.5", true},  {"0.33", true},
                 {"", false},    {"007", false}, {"1/60", false}, {"2.", false}, {".5", false},
                 {"1e5", false}, {"+1", false},  {"12 ", false}, {"-", false},  {"0x1F", false}};
  for (const auto &n : numbers) EXPECT_EQ(sql_is_number(n.text), n.number) << n.text;

  struct {
    const char *name;
    bool quotes;
  } names[] = {{"make", false}, {"file_size", false}, {"_x", false}, {"date-taken", true},
               {"ip-keyword", true}, {"xdc-title[x-default]", true}, {"9a", true},
               {"min", true}, {"MIN", true}, {"corr", true}, {"order", true}, {"var_pop", true},
               {"varchar", true}, {"values", true}, {"width", false}};
  for (const auto &n : names) EXPECT_EQ(sql_needs_name_quotes(n.name), n.quotes) << n.name;
}

TEST_F(ShowOutputTest, ColumnList) {
  show_options.out_format = SHOW_FORMAT_LIST;
  show_options.group_exif = show_options.group_iptc = show_options.group_xmp =
      show_options.group_rmeta = 0;
  // The default columns: the file name, then width ... flash; the line ends
  // at the last column the file fills.
  EXPECT_EQ(list(), "dir/a.jpg\n");
  push(GROUP_EXIF, 0x829D, "f/2.8");  // f-number, column 4
  push(GROUP_EXIF, 0xA002, "640");    // width, column 1
  EXPECT_EQ(list(), "dir/a.jpg,640,,,f/2.8\n");

  select("make,model");
  exif_file_record.field_count = 0;
  push(GROUP_IFD0, 0x010F, "Canon");
  EXPECT_EQ(list(), "Canon\n");
  push(GROUP_IFD0, 0x0110, "EOS, 5D");
  EXPECT_EQ(list(), "Canon,\"EOS, 5D\"\n");
  show_options.list_variant = LIST_NICKNAME;
  EXPECT_EQ(list(), "make=\"Canon\",model=\"EOS, 5D\"\n");
  show_options.list_variant = LIST_FULLNAME;
  EXPECT_EQ(list(), "Make=Canon,Model=\"EOS, 5D\"\n");

  // lh: the header once, and every line as wide as the header.
  show_options.list_variant = LIST_HEADER;
  EXPECT_EQ(captured([] { print_list_header(); }), "make,model\n");
  exif_file_record.field_count = 1;
  EXPECT_EQ(list(), "Canon,\n");
  show_options.list_separator = '\t';
  EXPECT_EQ(list(), "Canon\t\n");
  exif_file_record.field_count = 0;
  EXPECT_EQ(list(), "");  // nothing to write: no line
}

// A maker note's tag of the same number borrows the row (Sony keeps a binary
// block under 0x9003): the record of the row's own group is the column's
// value in every variant and in SQL, whichever comes first; without one the
// borrowed record stands in.
TEST_F(ShowOutputTest, OwnRecordBeforeBorrowed) {
  select("date-taken");
  show_options.out_format = SHOW_FORMAT_LIST;
  const char *date = "2003:12:18 13:51:33";
  for (bool own_first : {true, false}) {
    SCOPED_TRACE(own_first);
    exif_file_record.field_count = 0;
    if (own_first) push(GROUP_EXIF, 0x9003, date, "Date/Time Taken");
    push(GROUP_SONY, 0x9003, "01dc7346011a", "Date/Time Taken");
    push(GROUP_GENERIC, 0x9003, "02ff", "Date/Time Taken");
    if (!own_first) push(GROUP_EXIF, 0x9003, date, "Date/Time Taken");
    show_options.list_variant = LIST_PLAIN;
    EXPECT_EQ(list(), std::string(date) + "\n");
    show_options.list_variant = LIST_NICKNAME;
    EXPECT_EQ(list(), "date-taken=\"" + std::string(date) + "\"\n");
    show_options.list_variant = LIST_FULLNAME;
    EXPECT_EQ(list(), "Date/Time Taken=" + std::string(date) + "\n");
    EXPECT_EQ(sql(), "INSERT INTO pictures (\n    \"date-taken\"\n) VALUES (\n    '" + std::string(date) +
                         "'\n);\n\n");
  }
  // Only borrowed records: the last of them, as for own records.
  exif_file_record.field_count = 0;
  push(GROUP_SONY, 0x9003, "01dc", "Date/Time Taken");
  push(GROUP_GENERIC, 0x9003, "02ff", "Date/Time Taken");
  show_options.list_variant = LIST_PLAIN;
  EXPECT_EQ(list(), "02ff\n");
  EXPECT_NE(sql().find("    '02ff'\n"), std::string::npos);
}

TEST_F(ShowOutputTest, GroupList) {
  select("exif");
  show_options.list_variant = LIST_NICKNAME;
  push(GROUP_IFD0, 0x010F, "Canon", "Make");
  push(GROUP_IFD0, 0x1234, "7", "Field 0x1234     ");
  push(GROUP_IFD0, 0x0110, "", "Model");
  push(GROUP_RICOH_CUSTOM, 0x0001, "r", "Ricoh");
  // An empty value keeps its separator; RMETA only with its own switch.
  EXPECT_EQ(list(), "make=\"Canon\",tag-1234=\"7\",\n");
  show_options.group_rmeta = 1;
  EXPECT_EQ(list(), "make=\"Canon\",tag-1234=\"7\",,tag-0001=\"r\"\n");
}

TEST_F(ShowOutputTest, SqlInsert) {
  // Default columns: the file name (text) and the numbers unquoted.
  push(GROUP_EXIF, 0xA002, "640");
  push(GROUP_EXIF, 0x829A, "1/60");
  EXPECT_EQ(sql(),
            "INSERT INTO pictures (\n"
            "    \"file-name-full\",\n"
            "    width,\n"
            "    \"exp-time\"\n"
            ") VALUES (\n"
            "    'dir/a.jpg',\n"
            "    640,\n"
            "    '1/60'\n"
            ");\n\n");

  select("make,model,artist");
  exif_file_record.field_count = 0;
  EXPECT_EQ(sql(), "INSERT INTO pictures DEFAULT VALUES;\n\n");
  push(GROUP_IFD0, 0x013B, "O'Brien'); DROP TABLE pictures; --");
  push(GROUP_IFD0, 0x010F, "12");  // a text field holding digits
  EXPECT_EQ(sql(),
            "INSERT INTO pictures (\n"
            "    make,\n"
            "    artist\n"
            ") VALUES (\n"
            "    '12',\n"
            "    'O''Brien''); DROP TABLE pictures; --'\n"
            ");\n\n");
  // Two rows with one nickname: the column is named once, the first keeps it.
  select("cn-af-*");
  exif_file_record.field_count = 0;
  push(GROUP_CANON, 0x0026, "second");
  push(GROUP_CANON, 0x0012, "first");
  EXPECT_EQ(sql(), "INSERT INTO pictures (\n    \"cn-af-info\"\n) VALUES (\n    'first'\n);\n\n");
}

}  // namespace
