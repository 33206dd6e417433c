// List files and the list scanner: name=value pairs, names, multi-value
// items, the quoting rule and its round trip, and the small text helpers.
#include "core/exif_list.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <unistd.h>
#include <utility>
#include <vector>

#include "core/exif_charset.h"
#include "core/pixlore.h"
#include "support/blob.h"
#include "support/fixtures.h"

using namespace pixlore;
using fixtures::SettingsGuard;

namespace {

// Order and duplicates count in the comparisons, so this is a vector of pairs and not a map. Both
// halves are copies of the scanner's text.
typedef std::vector<std::pair<std::string, std::string>> PAIRS;

// The expected texts below include the scanner's complaints, so SetUp clears both flags that can
// silence them. A test that sets a flag does so after this.
class ListTest : public ::testing::Test {
 protected:
  void SetUp() override {
    exif_settings->no_errors = 0;
    exif_settings->no_warnings = 0;
  }
  SettingsGuard settings_;
};

// All pairs of a list, and what the scanner printed to standard error.
PAIRS pairs_of(const std::string &list, char quote, std::string *messages) {
  PAIRS out;
  const char *pos = list.c_str();
  const char *end = pos + list.size();
  // Capture stays open across the whole scan, because googletest allows one stderr capture at a
  // time and the messages of all calls are compared as one text. The loop is left by break, so the
  // capture is always closed behind it.
  testing::internal::CaptureStderr();
  for (;;) {
    const char *name, *value;
    list_next_pair(&pos, end, &name, &value, quote);
    // A null name marks the end of the list, and value has to be null with it. Fields that the
    // scanner drops do not show up here; they leave a trace only in the messages.
    if (!name) {
      EXPECT_EQ(value, nullptr);
      break;
    }
    // The strings are built before the next call, so the result does not depend on how long the
    // scanner keeps the text behind name and value.
    out.emplace_back(name, value);
  }
  *messages = testing::internal::GetCapturedStderr();
  return out;
}

TEST_F(ListTest, PairsAndComplaints) {
  // Both lengths lie beyond the scanner's limits of 50 characters for a name and 2000 for a value.
  // The surplus is swallowed without a message and does not come back as a further token, so each
  // of these lists still yields exactly one pair.
  const std::string long_name(60, 'n'), long_value(2500, 'v');
  struct {
    // Blanks around '=' are not accepted. In "a=1, b = 2" the blank ends the name b, the '=' is
    // then dropped as stray, and 2 is read as a further name that has no value, which explains
    // three messages and the single pair a=1.
    std::string list;
    // The quote character decides how backslashes read. Before a quote a backslash escapes it, so
    // 'say \'hi\'' gives say 'hi'; elsewhere it is plain text, so D:\dir keeps its one backslash
    // and a\\b keeps both.
    char quote;
    // Blanks behind an unquoted value go when a separator follows, but stay when the list ends
    // there: "Hello world ,x=1" gives "Hello world", while "Hello world " keeps its last blank. A
    // quoted empty value is a real pair, whereas "a=" with nothing behind it yields none.
    PAIRS pairs;
    // The complete standard error text in the order printed, so an empty string demands silence.
    // One mistake can cause several lines, as the scanner carries on with what is left.
    std::string messages;
  } cases[] = {
      {"a=1, b = 2", '"', {{"a", "1"}},
       "Unexpected '=' after ',' ignored\n"
       "No value following field 'b', field ignored\n"
       "Unexpected end of list where value expected. Field '2' ignored\n"},
      {"title=Hello world ,x=1", '"', {{"title", "Hello world"}, {"x", "1"}}, ""},
      {"title=Hello world ", '"', {{"title", "Hello world "}}, ""},
      {"title=Hello \tworld\t\nx=1", '"', {{"title", "Hello \tworld"}, {"x", "1"}}, ""},
      {"title='say \\'hi\\''", '\'', {{"title", "say 'hi'"}}, ""},
      {"path='D:\\dir'", '\'', {{"path", "D:\\dir"}}, ""},
      {"path=\"a\\\\b\"", '"', {{"path", "a\\\\b"}}, ""},
      {"e=\"\",f=1", '"', {{"e", ""}, {"f", "1"}}, ""},
      {"q=\"a,b=c\nd\"", '"', {{"q", "a,b=c\nd"}}, ""},
      {"a==1", '"', {{"a", "1"}}, "Unexpected duplicate '=' ignored\n"},
      {"a=1=2", '"', {{"a", "1"}},
       "Unexpected '=' ignored\n"
       "Unexpected end of list where value expected. Field '2' ignored\n"},
      {"=5", '"', {}, "Unexpected value '5', field ignored\n"},
      {"a=,b=1", '"', {{"b", "1"}},
       "Unexpected ',' where value expected. Previous field name ignored\n"
       "No value following field 'a', field ignored\n"},
      {"a=", '"', {},
       "End of string reached after '='\n"
       "Unexpected end of list where value expected. Field 'a' ignored\n"},
      {"a=\"xyz", '"', {},
       "End of string reached inside quoted string\n"
       "Unexpected end of list where value expected. Field 'a' ignored\n"},
      {"\"a=1", '"', {{"a", "1"}}, "Unexpected quote character '\"' ignored\n"},
      {"a\"b=1", '"', {{"a\"b", "1"}}, "Unexpected quote character '\"' ignored.\n"},
      {"a=x'y", '\'', {{"a", "x'y"}}, "Unexpected '\"' ignored\n"},
      {"a=1,=5", '"', {{"a", "1"}},
       "Unexpected '=' after ',' ignored\n"
       "Unexpected end of list where value expected. Field '5' ignored\n"},
      {"a=1\r\nb=2\r\n", '"', {{"a", "1"}, {"b", "2"}}, ""},
      {"a=1 \r\nb=\"x\r\ny\"\r\n", '"', {{"a", "1"}, {"b", "x\r\ny"}}, ""},
      {"\n  a=1\n\n", '"', {{"a", "1"}}, ""},
      {long_name + "=1", '"', {{long_name.substr(0, 50), "1"}}, ""},
      {"v=" + long_value, '"', {{"v", long_value.substr(0, 2000)}}, ""},
      {"v=\"" + long_value + "\"", '"', {{"v", long_value.substr(0, 2000)}}, ""},
      {"a=\\x'y\\,b=1", '\\', {{"a", "x'y"}, {"b", "1"}}, ""},  // a backslash as quote
      {"", '"', {}, ""},
  };
  for (const auto &c : cases) {
    // The long cases run past 2000 characters, so the trace shows just the start of the list.
    SCOPED_TRACE(c.list.substr(0, 40));
    std::string messages;
    // This call also fills messages, so it has to come before the check of them.
    EXPECT_EQ(pairs_of(c.list, c.quote, &messages), c.pairs);
    EXPECT_EQ(messages, c.messages);
  }
}

// The two flags split the complaints. For "a==1,b=" the duplicate '=' and the missing value count
// as errors, while reaching the end of the string after '=' is a warning. Each half of the test
// sets one flag and expects the other group to remain.
TEST_F(ListTest, FlagsSilenceComplaints) {
  std::string messages;
  exif_settings->no_errors = 1;
  pairs_of("a==1,b=", '"', &messages);
  EXPECT_EQ(messages, "End of string reached after '='\n");
  // Reset first, or the second half would run with both groups silenced.
  exif_settings->no_errors = 0;
  exif_settings->no_warnings = 1;
  pairs_of("a==1,x=", '"', &messages);
  EXPECT_EQ(messages,
            "Unexpected duplicate '=' ignored\n"
            "Unexpected end of list where value expected. Field 'x' ignored\n");
}

// An escaped quote neither changes the list text nor leaves blanks behind
// for the values after it.
TEST_F(ListTest, ScanLeavesTextAlone) {
  const std::string list = "title='it\\'s',iso=100";
  // The scanner runs over copy's own buffer, since pairs_of takes it by reference. A write into
  // the text would therefore show up against list.
  std::string copy = list, messages;
  PAIRS p = pairs_of(copy, '\'', &messages);
  // The extra parentheses keep the commas inside the braces from splitting the macro's arguments.
  EXPECT_EQ(p, (PAIRS{{"title", "it's"}, {"iso", "100"}}));
  EXPECT_EQ(copy, list);
}

TEST_F(ListTest, TokensOneByOne) {
  const char *text = "a=\"\" , b";
  const char *pos = text, *end = text + strlen(text);
  // list_scan_token is given no buffer size, so the caller has to provide LIST_TOKEN_SIZE
  // characters.
  char token[LIST_TOKEN_SIZE];
  // Quote and separator are set once here and kept by the scanner, as list_scan_token takes
  // neither. This call has to come before the first token.
  list_scan_init('"', ',');
  EXPECT_EQ(list_scan_token(&pos, end, token), LIST_TOKEN_NAME);
  EXPECT_STREQ(token, "a");
  EXPECT_EQ(pos, text + 2);  // behind the '=' that ended the name
  EXPECT_EQ(list_scan_token(&pos, end, token), LIST_TOKEN_VALUE);
  EXPECT_STREQ(token, "");  // the empty quoted value
  // The position is right behind the closing quote. The " , " that follows is left to the next
  // call, which skips it on the way to b.
  EXPECT_EQ(pos, text + 4);
  EXPECT_EQ(list_scan_token(&pos, end, token), LIST_TOKEN_NAME);
  EXPECT_STREQ(token, "b");
  EXPECT_EQ(list_scan_token(&pos, end, token), LIST_TOKEN_END);
  EXPECT_EQ(pos, end);
}

TEST_F(ListTest, NamesOnly) {
  // Comma, blank and tab all separate names here. In "x=1" the name counts and the value 1 is
  // reported and skipped; in ",=5" the '=' is dropped, so 5 is taken as a name.
  const std::string list = "date-taken, make\tmodel,x=1,=5, iso";
  const char *pos = list.c_str(), *end = pos + list.size();
  std::vector<std::string> names;
  testing::internal::CaptureStderr();
  for (;;) {
    const char *n = list_next_value(&pos, end, '"');
    // The end is an empty string here, not a null pointer as with list_next_pair.
    if (!*n) break;
    names.push_back(n);
  }
  EXPECT_EQ(testing::internal::GetCapturedStderr(),
            "Unexpected value '1' ignored\n"
            "Unexpected '=' after ',' ignored\n");
  EXPECT_EQ(names, (std::vector<std::string>{"date-taken", "make", "model", "x", "5", "iso"}));
}

std::vector<std::string> items_of(const std::string &text, char quote, char sep,
                                  std::string *messages) {
  std::vector<std::string> out;
  const char *pos = text.c_str(), *end = pos + text.size();
  // list_next_item receives no size either, so the buffer must hold a full token.
  char item[LIST_TOKEN_SIZE];
  testing::internal::CaptureStderr();
  while (list_next_item(&pos, end, item, quote, sep)) out.push_back(item);
  *messages = testing::internal::GetCapturedStderr();
  return out;
}

TEST_F(ListTest, Items) {
  struct {
    // Items are split at sep and at line ends, and '=' is plain text: "a=1,b" with ';' as
    // separator stays one item. Blanks around an item go, except those behind an unquoted last
    // one, as in "blue ".
    std::string text;
    char quote, sep;
    // Empty places between separators give no item, but a quoted empty item comes back as one
    // blank. An item whose closing quote is missing is dropped with a message, and those before it
    // are kept.
    std::vector<std::string> items;
    // Cutting an item to 2000 characters prints nothing, so the long cases expect an empty text.
    std::string messages;
  } cases[] = {
      {" red ; green;'a;b'", '\'', ';', {"red", "green", "a;b"}, ""},
      {"red\ngreen \r\nblue ", '"', ';', {"red", "green", "blue "}, ""},
      {";;\"\";x\"y", '"', ';', {" ", "x\"y"}, "Unexpected '\"' ignored\n"},
      {"a;\"open", '"', ';', {"a"}, "End of string reached inside quoted string\n"},
      {"\"C:\\\\\";\"say \\\"hi\\\"\"", '"', ';', {"C:\\", "say \"hi\""}, ""},
      {"a=1,b", '"', ';', {"a=1,b"}, ""},
      {"  ", '"', ';', {}, ""},
      // Items keep their first 2000 characters, quoted or not, last or not.
      {std::string(2000, 'a') + ";" + std::string(2001, 'b'), '"', ';',
       {std::string(2000, 'a'), std::string(2000, 'b')}, ""},
      {std::string(2001, 'c') + ";x", '"', ';', {std::string(2000, 'c'), "x"}, ""},
      {"\"" + std::string(1999, 'd') + "\\\"\";\"" + std::string(2001, 'e') + "\"", '"', ';',
       {std::string(1999, 'd') + "\"", std::string(2000, 'e')}, ""},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.text.substr(0, 40));
    std::string messages;
    EXPECT_EQ(items_of(c.text, c.quote, c.sep, &messages), c.items);
    EXPECT_EQ(messages, c.messages);
  }
}

// The writer's side of the quoting rule documented in exif_list.h: each run
// of backslashes before a quote or at the end doubled, a backslash before
// each quote.
std::string quote_value(const std::string &v, char q) {
  std::string out(1, q);
  // Backslashes are held back and counted, because how many to write depends on the character
  // after them. As they are caught before the comparison with q, q itself must not be a backslash.
  size_t run = 0;
  for (char c : v) {
    if (c == '\\') {
      run++;
      continue;
    }
    // Before a quote the run is doubled and one more backslash escapes the quote. With a double
    // quote as q, a\"b has a run of 1, so 3 backslashes go out before the quote; before another
    // character the run is written as it is.
    out.append(c == q ? 2 * run + 1 : run, '\\');
    run = 0;
    out += c;
  }
  out.append(2 * run, '\\');
  out += q;
  return out;
}

TEST_F(ListTest, QuotedValuesRoundTrip) {
  // The values mix both quote characters, backslash runs in front of quotes and at the end, and
  // text that would split or end an unquoted value. The longest has 1999 characters, which stays
  // below the cut at 2000.
  const std::vector<std::string> values = {
      "plain", "say \"hi\"", "it's", "C:\\dir\\", "\\", "\\\\", "a\\\"b", "a\\\\\"b",
      "\"", "\\\"", "x\\", "a,b=c", "=", ",", "line one\nline two", "cr\r\nlf\r\n",
      "  padded  ", "D:\\dir", "tab\there", "\"quoted\"", "\\\\server\\share\\",
      "caf\xC3\xA9", std::string(1999, 'w'),
  };
  for (char q : {'"', '\''}) {
    for (const char *sep : {",", "\t", ", "}) {
      SCOPED_TRACE(std::string("quote ") + q + " separator '" + sep + "'");
      // One line per file, as the ln list output writes it.
      std::string list;
      for (size_t i = 0; i < values.size(); i++) {
        if (i) list += sep;
        // The index in the name shows which value was lost or split when a pair does not match.
        list += "n" + std::to_string(i) + "=" + quote_value(values[i], q);
      }
      // The right side is built from the old list before it is appended, so the result is the same
      // line twice, each ended by a newline. Hence twice the number of pairs, and the modulo in
      // the checks below.
      list += "\n" + list + "\n";
      std::string messages;
      PAIRS p = pairs_of(list, q, &messages);
      EXPECT_EQ(messages, "");
      ASSERT_EQ(p.size(), 2 * values.size());
      for (size_t i = 0; i < p.size(); i++) {
        EXPECT_EQ(p[i].first, "n" + std::to_string(i % values.size()));
        EXPECT_EQ(p[i].second, values[i % values.size()]) << quote_value(values[i % values.size()], q);
      }
    }
  }
  // Values without a backslash before a quote or at the end are written as
  // the plain "backslash before every quote" form.
  EXPECT_EQ(quote_value("say \"hi\" D:\\dir", '"'), "\"say \\\"hi\\\" D:\\dir\"");
}

// A value longer than the token buffer is cut to it, and the scanner says so,
// for plain and quoted values alike, escapes counted as they read.
TEST_F(ListTest, TellsWhenAValueWasCut) {
  struct Case {
    // The value as it stands in the list, with its quotes and escapes.
    std::string value;
    bool cut;
  };
  const std::string full(LIST_VALUE_MAX, 'v');
  const Case cases[] = {
      {full, false},
      {full + "w", true},
      {"\"" + full + "\"", false},
      {"\"" + full + "w\"", true},
      {"\"" + std::string(LIST_VALUE_MAX - 1, 'v') + "\\\"\"", false},  // the escaped quote is the last character
      {"\"" + full + "\\\"\"", true},                                // one past, through an escaped quote
      {"\"" + full + "\\\\\"", true},                                // one past, through a halved run
  };
  for (const Case &c : cases) {
    // The second pair proves that scanning resumes at the right place after a cut: the surplus
    // must not leak into the name next.
    std::string list = "name=" + c.value + ",next=1";
    const char *pos = list.c_str(), *end = pos + list.size();
    const char *name, *value;
    list_next_pair(&pos, end, &name, &value, '"');
    ASSERT_NE(name, nullptr);
    // list_token_cut takes no argument and reports on the latest scan, so it has to be asked
    // before the next list_next_pair. That next, short value turns it back to false.
    EXPECT_EQ(list_token_cut(), c.cut) << c.value.size();
    list_next_pair(&pos, end, &name, &value, '"');
    EXPECT_STREQ(value, "1");
    EXPECT_FALSE(list_token_cut());
  }
}

// ---------------------------------------------------------------------------
// List files

class ListFileTest : public ListTest {
 protected:
  void SetUp() override {
    // The override hides the base version, so the message flags are cleared only through this
    // call.
    ListTest::SetUp();
    // Input and output page are the same by default, so the text comes back byte for byte. Tests
    // of the conversion set their own pair afterwards.
    exif_settings->cmd_in_cp = CP_ACP;
    exif_settings->cmd_cp = CP_ACP;
    path_ = dir_.write("list.txt", {});
  }
  // Opening with "wb" replaces the previous content, so a test can write several times, and it
  // keeps CR LF as given. A failed ASSERT leaves just this helper, not the calling test.
  void write(const std::string &content) {
    FILE *f = fopen(path_.c_str(), "wb");
    ASSERT_NE(f, nullptr);
    fwrite(content.data(), 1, content.size(), f);
    fclose(f);
  }
  // read_list_file into a buffer of size bytes; the text, the result and the messages.
  std::string read(int size, int *result, std::string *messages) {
    // The filler 'Z' makes a missing terminator visible, and the 8 spare bytes keep the check at
    // buf[*result] inside the buffer even if the result equalled size.
    std::vector<char> buf((size_t)size + 8, 'Z');
    testing::internal::CaptureStderr();
    *result = read_list_file(path_.c_str(), buf.data(), size);
    *messages = testing::internal::GetCapturedStderr();
    // The result is the text length without the terminator, which is also the terminator's index
    // and so has to stay below size.
    EXPECT_EQ(buf[(size_t)*result], '\0');
    EXPECT_LT(*result, size);
    return std::string(buf.data());
  }
  blob::TempDir dir_;
  std::string path_;
};

TEST_F(ListFileTest, ReadsWholeFile) {
  write("a=1,\r\nb=\"two\"\r\n");
  int n;
  std::string messages;
  std::string text = read(100, &n, &messages);
  EXPECT_EQ(text, "a=1,\r\nb=\"two\"\r\n");
  // 4 + 2 + 7 + 2 bytes: the line ends are counted as two characters each, untranslated.
  EXPECT_EQ(n, 15);
  EXPECT_EQ(messages, "");
  EXPECT_EQ(pairs_of(text, '"', &messages), (PAIRS{{"a", "1"}, {"b", "two"}}));
}

TEST_F(ListFileTest, BufferEdge) {
  std::string content(99, 'x');
  write(content);
  int n;
  std::string messages;
  EXPECT_EQ(read(100, &n, &messages), content);  // exactly size - 1 bytes fit
  EXPECT_EQ(n, 99);
  // With 100 bytes no room is left for the terminator. The list is refused as a whole, because a
  // cut list could end in the middle of a field.
  write(content + "y");
  EXPECT_EQ(read(100, &n, &messages), "");
  EXPECT_EQ(n, 0);
  EXPECT_EQ(messages, "Error: List file " + path_ + " is longer than 99 bytes, list ignored.\n");
}

TEST_F(ListFileTest, MissingFile) {
  // The old content shows that a failed open empties the buffer too, so a caller that ignores the
  // result sees an empty list.
  char buf[16] = "junk";
  testing::internal::CaptureStderr();
  EXPECT_EQ(read_list_file("/nonexistent/list.txt", buf, sizeof(buf)), 0);
  EXPECT_EQ(testing::internal::GetCapturedStderr(),
            "Error: Can't open file list file /nonexistent/list.txt: No such file or directory\n");
  EXPECT_STREQ(buf, "");
}

// The text is converted whole, beyond the 1999 units of a single conversion.
TEST_F(ListFileTest, ConvertsLongText) {
  exif_settings->cmd_in_cp = CP_LATIN1;
  exif_settings->cmd_cp = CP_UTF8;
  std::string latin, utf8;
  for (int i = 0; i < 1500; i++) {
    // Each round adds 7 bytes in Latin-1 and 8 in UTF-8, 10500 against 12000 in total. The file
    // itself thus fits both buffers used below, and the refusal with 12000 bytes can come only
    // from the converted text, which needs 12001 with its terminator.
    latin += "v=caf\xE9,";
    utf8 += "v=caf\xC3\xA9,";
  }
  write(latin);
  int n;
  std::string messages;
  EXPECT_EQ(read((int)utf8.size() + 1, &n, &messages), utf8);
  EXPECT_EQ(n, (int)utf8.size());  // the length of the converted text
  EXPECT_EQ(messages, "");
  // A converted text that no longer fits is refused, not cut.
  EXPECT_EQ(read((int)utf8.size(), &n, &messages), "");
  EXPECT_EQ(n, 0);
  EXPECT_EQ(messages, "Error: Can't convert list file " + path_ +
                          " to the command character set (" + std::to_string(utf8.size() - 1) +
                          " bytes at most).\n");
}

TEST_F(ListFileTest, UnknownInputPageCopies) {
  // Without a known input page nothing is converted. The bytes E9 FF are not valid UTF-8 and still
  // arrive unchanged, although the output page is UTF-8.
  exif_settings->cmd_in_cp = CP_UNKNOWN;
  exif_settings->cmd_cp = CP_UTF8;
  write("a=\xE9\xFF");
  int n;
  std::string messages;
  EXPECT_EQ(read(64, &n, &messages), "a=\xE9\xFF");
  EXPECT_EQ(n, 4);
}

TEST_F(ListFileTest, StandardInput) {
  write("a=1\nb=2\n");
  const std::string path = path_;
  // The statement runs in a child process, so redirecting stdin does not affect the other tests.
  // Exit code 2 means the redirection failed, 1 a wrong text or length, 0 that the name "-"
  // delivered the 8 bytes of the file.
  EXPECT_EXIT(
      {
        if (!freopen(path.c_str(), "rb", stdin)) exit(2);
        char buf[64];
        int n = read_list_file("-", buf, sizeof(buf));
        exit(n == 8 && strcmp(buf, "a=1\nb=2\n") == 0 ? 0 : 1);
      },
      testing::ExitedWithCode(0), "");
}

// ---------------------------------------------------------------------------
// Text helpers

TEST(ListHelpers, ParseByteNumber) {
  struct {
    const char *text;
    // 0 means a number was read, 1 that there was none. Reading stops at the first character that
    // does not fit, so "59x" gives 59, but at least one digit is needed: "0x" alone fails.
    int result;
    // The prefix selects the base, so "010" is 8 and "09" is 0, as 9 is no octal digit. Larger
    // numbers keep their low byte: 300 - 256 = 44.
    uint8_t value;
  } cases[] = {
      {"9", 0, 9},     {"010", 0, 8},  {"0x1F", 0, 31}, {"0X1f", 0, 31}, {"09", 0, 0},
      {"0", 0, 0},     {"300", 0, 44}, {"59x", 0, 59},  {"x", 1, 0},     {"", 1, 0},
      {"0x", 1, 0},    {"-1", 1, 0},   {"0x1FF", 0, 0xFF},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.text);
    // 77 is none of the expected values, so a success that leaves v unwritten is noticed.
    uint8_t v = 77;
    EXPECT_EQ(parse_byte_number(c.text, &v), c.result);
    if (c.result == 0) {
      EXPECT_EQ(v, c.value);
    }
  }
}

TEST(ListHelpers, Numbers) {
  EXPECT_EQ(round_nearest(2.5), 2);
  EXPECT_EQ(round_nearest(2.51), 3);
  // Halves go down, not to the even neighbour, which would be 4 here.
  EXPECT_EQ(round_nearest(3.5), 3);
  EXPECT_EQ(round_nearest(-2.7), -2);
  EXPECT_EQ(round_nearest(0.0), 0);
  EXPECT_EQ(hex_digit_value('0'), 0);
  EXPECT_EQ(hex_digit_value('a'), 10);
  EXPECT_EQ(hex_digit_value('F'), 15);
  EXPECT_EQ(hex_digit_value('g'), -1);
  EXPECT_EQ(hex_digit_value('\0'), -1);
  EXPECT_EQ(is_all_digits("", 0), 1);
  EXPECT_EQ(is_all_digits("2010", 0), 1);
  // The second argument limits how many characters are examined: 2 stops before the x, 3 includes
  // it. A text shorter than the count, like "20" with 4, fails.
  EXPECT_EQ(is_all_digits("20x0", 2), 1);
  EXPECT_EQ(is_all_digits("20x0", 3), 0);
  EXPECT_EQ(is_all_digits("20", 4), 0);
  // 0x7F comes directly after '~', so the two arrays mark the upper edge of the printable range.
  const uint8_t printable[] = {' ', 'a', '~'}, control[] = {'a', 0x7F};
  EXPECT_EQ(is_printable_text(printable, 3), 1);
  EXPECT_EQ(is_printable_text(control, 2), 0);
  EXPECT_EQ(is_printable_text(control, 0), 1);
}

TEST(ListHelpers, Texts) {
  const char *t = "a, b\n";
  EXPECT_EQ(skip_separators(t + 1, t + 5), t + 3);
  EXPECT_EQ(skip_separators(t + 3, t + 5), t + 3);
  EXPECT_EQ(skip_to_separator(t + 3, t + 5), t + 4);
  // The end pointer is a limit and also the answer when no separator is found before it.
  EXPECT_EQ(skip_to_separator(t + 3, t + 4), t + 4);  // the end
  const char *s = "  x y  ";
  EXPECT_EQ(skip_blanks(s), s + 2);
  // Text of blanks alone gives a null pointer, not the terminator, so callers have to check before
  // using the result.
  EXPECT_EQ(skip_blanks("   "), nullptr);
  EXPECT_EQ(last_non_blank(s), s + 4);
  EXPECT_EQ(last_non_blank("   "), nullptr);
  EXPECT_EQ(last_non_blank(""), nullptr);
  EXPECT_EQ(find_char(s, 'y'), s + 4);
  EXPECT_EQ(find_char(s, 'z'), nullptr);
  // Unlike strchr, a search for '\0' does not find the terminator.
  EXPECT_EQ(find_char(s, '\0'), nullptr);
  EXPECT_EQ(find_last_char(s, ' '), s + 6);
  EXPECT_EQ(find_last_char(s, '\0'), nullptr);
  // The result is an index, with -1 for no match; an empty search text matches at 0.
  EXPECT_EQ(find_substring_nocase("file-NAME-exi", "name-EXI"), 5);
  EXPECT_EQ(find_substring_nocase("abc", ""), 0);
  EXPECT_EQ(find_substring_nocase("abc", "abcd"), -1);
  EXPECT_EQ(find_substring_nocase("", "a"), -1);
  char up[] = "Mixed-Case 9", low[] = "Mixed-Case 9";
  EXPECT_STREQ(str_toupper(up), "MIXED-CASE 9");
  EXPECT_STREQ(str_tolower(low), "mixed-case 9");
}

}  // namespace
