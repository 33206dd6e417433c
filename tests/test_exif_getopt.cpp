// The option scanner, the argument-array conversions and the character-set
// option.
#include "core/exif_getopt.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "core/exif_charset.h"
#include "core/pixlore.h"
#include "support/fixtures.h"

using namespace pixlore;
using fixtures::SettingsGuard;

namespace {

// Runs the option scanner, the argument-array conversions and the character-set option on small
// inputs and compares results, global state and printed text. All three work through globals: the
// scanner through optind and optarg, the conversions and the option parser through exif_settings.
// Each test therefore puts the globals it depends on into a known state before the call. Scanner
// cases go through scan(), which rewinds getopt and collects a whole run; the other suites derive
// from this fixture and choose code pages before converting or parsing.
class SettingsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    exif_settings->no_errors = 0;
    exif_settings->no_warnings = 0;
    exif_settings->trace = 0;
  }
  SettingsGuard settings_;
};

// ---------------------------------------------------------------------------
// Option scanner

struct SCAN {
  std::vector<int> results;         // getopt's results up to and with the first -1
  std::vector<std::string> values;  // optarg after each option that took one
  int optind;
  std::string output;
};

// Takes the arguments by value, so getopt gets writable strings that live until the scan ends. The
// program name goes in before any pointer is taken, because an insertion may move the strings.
SCAN scan(std::vector<std::string> args, const char *optstring) {
  args.insert(args.begin(), "pixshow");
  std::vector<char *> argv;
  // For an empty argument this points at the string's terminator, so getopt still sees a valid
  // empty text.
  for (auto &a : args) argv.push_back(&a[0]);
  // The null end is not counted in the size passed to getopt, as with the argv of main.
  argv.push_back(nullptr);
  SCAN s;
  // The scan position outlives a call, so without this reset a case would start where the previous
  // one stopped. Index 0 is the program name.
  pixlore::optind = 1;
  pixlore::optarg = nullptr;
  testing::internal::CaptureStdout();
  // Caps the run at 20 calls, so a scanner that failed to reach -1 would give a wrong result list
  // and not a hang. The longest row expects four results.
  for (int guard = 0; guard < 20; guard++) {
    int r = pixlore::getopt((int)args.size(), argv.data(), optstring);
    s.results.push_back(r);
    if (r == -1) break;
    // '?' reports an error and '/' stands for the option '?', so neither is looked up. Otherwise
    // the character after the option decides: in "a:bq", 'a' is followed by ':' and has a value,
    // 'b' is followed by 'q' and has none.
    if (r != '?' && r != '/' && strchr(optstring, r) && strchr(optstring, r)[1] == ':')
      s.values.push_back(pixlore::optarg);
  }
  s.output = testing::internal::GetCapturedStdout();
  s.optind = pixlore::optind;
  return s;
}

TEST(GetOpt, Sequences) {
  const std::string illegal = "Pixlore: illegal option -- ";
  struct {
    // Without the program name, which scan() adds. Positions thus count from 1, and the empty list
    // ends with optind 1.
    std::vector<std::string> args;
    const char *optstring;
    std::vector<int> results;
    std::vector<std::string> values;
    // Index of the first argument left unscanned. In the first row /q is 1, /a and its value x are
    // 2 and 3, and the rejected /y is 4, which leaves 5 for "file".
    int optind;
    std::string output;
  } cases[] = {
      {{"/q", "/a", "x", "/y", "file"}, "a:bq", {'q', 'a', '?', -1}, {"x"}, 5, illegal + "y\n"},
      {{"/q", "x", "/b"}, "a:bq", {'q', -1}, {}, 2, ""},
      {{"-q", "-a", "x", "file"}, "a:bq", {'q', 'a', -1}, {"x"}, 4, ""},
      {{"-qa", "file"}, "a:bq", {'q', -1}, {}, 2, ""},           // only the second character counts
      {{"/a"}, "a:bq", {'?', -1}, {}, 2, "Pixlore: option requires an argument -- a\n"},
      {{"-a", "-q", "/b"}, "a:bq", {'a', 'b', -1}, {"-q"}, 4, ""},  // a value may begin with '-'
      {{"-a", "/x/y.jpg"}, "a:bq", {'a', -1}, {"/x/y.jpg"}, 3, ""},
      {{"//", "/file"}, "a:bq", {-1}, {}, 2, ""},
      {{"-/", "-q"}, "a:bq", {-1}, {}, 2, ""},
      {{"/?"}, "a:bq?", {'/', -1}, {}, 2, ""},
      {{"-?"}, "a:bq?", {'/', -1}, {}, 2, ""},
      {{"/?"}, "a:bq", {'?', -1}, {}, 2, illegal + "?\n"},
      {{}, "a:bq", {-1}, {}, 1, ""},
      {{"/:"}, "a:bq", {':', -1}, {}, 2, ""},                 // the first ':' of the string
      {{"-"}, "a:bq", {'?', -1}, {}, 2, illegal + std::string(1, '\0') + "\n"},
      // A longer argument beginning with '/' is a path: the first operand.
      {{"/home/user/photo.jpg", "-q"}, "a:bq", {-1}, {}, 1, ""},
      {{"-q", "/qa"}, "a:bq", {'q', -1}, {}, 2, ""},
      {{"/"}, "a:bq", {-1}, {}, 1, ""},
      {{"", "-q"}, "a:bq", {-1}, {}, 1, ""},
      // The Linux long forms of help and version, as whole words only.
      {{"--help", "--version", "x"}, "a:hqv?", {'h', 'v', -1}, {}, 3, ""},
      {{"--help"}, "a:bq", {'?', -1}, {}, 2, illegal + "-\n"},  // no h to stand for
      {{"--version"}, "v:", {'?', -1}, {}, 2, illegal + "-\n"},  // v takes a value there
      {{"--helpx", "--", "-v"}, "hv", {'?', '?', 'v', -1}, {}, 4, illegal + "-\n" + illegal + "-\n"},
      {{"//", "--help"}, "hv", {-1}, {}, 2, ""},  // an operand after //
  };
  for (const auto &c : cases) {
    std::string trace;
    for (const auto &a : c.args) trace += a + " ";
    SCOPED_TRACE(trace);
    SCAN s = scan(c.args, c.optstring);
    EXPECT_EQ(s.results, c.results);
    EXPECT_EQ(s.values, c.values);
    EXPECT_EQ(s.optind, c.optind);
    EXPECT_EQ(s.output, c.output);
  }
}

// Not built on the fixture, so it holds its own guard. The message has to appear on standard
// output with both silence flags set.
TEST(GetOpt, MessagesIgnoreSilenceFlags) {
  SettingsGuard settings;
  exif_settings->no_errors = 1;
  exif_settings->no_warnings = 1;
  SCAN s = scan({"-z"}, "q");
  EXPECT_EQ(s.output, "Pixlore: illegal option -- z\n");
}

// ---------------------------------------------------------------------------
// Argument arrays

std::u16string u(const char16_t *s) { return s ? std::u16string(s) : std::u16string(u"<null>"); }

class ArgvTest : public SettingsTest {};

// Converts the same four texts twice, first into a new array and then into the existing one, to
// pin down when memory is allocated and what happens when a text no longer fits.
TEST_F(ArgvTest, FromWideNewAndReused) {
  const char16_t *wide[] = {u"pixamend", u"", u"caf\u00e9", u"\u00e9\u00e9\u00e9\u00e9"};
  char16_t *wargv[4];
  for (int i = 0; i < 4; i++) wargv[i] = const_cast<char16_t *>(wide[i]);
  // Baseline for the block counts: an array costs two blocks, reuse adds none, and freeing returns
  // to this number.
  int live = exif_live_blocks();

  exif_settings->cmd_cp = CP_LATIN1;
  // A null pointer asks for a new array; the later call passes the filled pointer and gets the
  // same array back.
  char **narrow = nullptr;
  argv_from_wide(4, wargv, &narrow);
  ASSERT_NE(narrow, nullptr);
  EXPECT_STREQ(narrow[0], "pixamend");
  EXPECT_STREQ(narrow[1], "");  // an empty argument stays an empty text
  EXPECT_STREQ(narrow[2], "caf\xE9");
  EXPECT_STREQ(narrow[3], "\xE9\xE9\xE9\xE9");
  EXPECT_EQ(narrow[4], nullptr);
  EXPECT_EQ(exif_live_blocks(), live + 2);

  // Again into UTF-8 in the same 24 bytes (each text's size and one byte):
  // the first three take 16, the last needs 9 of the 8 left.
  char **same = narrow;
  exif_settings->cmd_cp = CP_UTF8;
  argv_from_wide(4, wargv, &narrow);
  EXPECT_EQ(narrow, same);
  EXPECT_EQ(exif_live_blocks(), live + 2);
  EXPECT_STREQ(narrow[0], "pixamend");
  EXPECT_STREQ(narrow[1], "");
  EXPECT_STREQ(narrow[2], "caf\xC3\xA9");
  EXPECT_STREQ(narrow[3], "argv conversion failure");
  free_argv(narrow);
  EXPECT_EQ(exif_live_blocks(), live);
}

// The room of a reused block is its real size, not the length of the texts
// its entries now point at ("argv conversion failure" lives elsewhere).
TEST_F(ArgvTest, ReuseAfterFailuresKeepsInsideBlock) {
  const char16_t *wide[] = {u"abc", u"defgh", u"ijklmnopq"};
  char16_t *wargv[3];
  for (int i = 0; i < 3; i++) wargv[i] = const_cast<char16_t *>(wide[i]);
  exif_settings->cmd_cp = 12345;  // a page that does not exist: nothing converts
  char **narrow = nullptr;
  argv_from_wide(3, wargv, &narrow);
  for (int i = 0; i < 3; i++) EXPECT_STREQ(narrow[i], "argv conversion failure");
  exif_settings->cmd_cp = CP_UTF8;
  // Even "abc" needs four bytes with its terminator. Measuring the 23-character failure text
  // instead would suggest ample room and let the conversion write past the block.
  argv_from_wide(3, wargv, &narrow);  // room of 3 bytes: none fits
  for (int i = 0; i < 3; i++) EXPECT_STREQ(narrow[i], "argv conversion failure");
  free_argv(narrow);
}

TEST_F(ArgvTest, StartupKeepsOriginalBytes) {
  // In UTF-8 the byte E9 opens a three-byte sequence that '.' cannot continue. The wide form of
  // this argument is not compared; what counts is that the byte comes back unchanged.
  std::string a0 = "pixshow", a1 = "caf\xE9.jpg", a2 = "", a3 = "-q";
  char *argv[] = {&a0[0], &a1[0], &a2[0], &a3[0], nullptr};
  char16_t **wide = nullptr;
  argv_startup_wide(4, argv, &wide);
  ASSERT_NE(wide, nullptr);
  EXPECT_EQ(u(wide[0]), u"pixshow");
  EXPECT_EQ(u(wide[2]), u"");
  EXPECT_EQ(u(wide[3]), u"-q");
  exif_settings->cmd_cp = CP_OEM;
  char **narrow = nullptr;
  argv_from_wide(4, wide, &narrow);
  EXPECT_STREQ(narrow[1], "caf\xE9.jpg");  // not valid text in the locale, kept as given
  EXPECT_STREQ(narrow[2], "");
  EXPECT_STREQ(narrow[3], "-q");
  // The second page reuses the narrow array and must return the same byte, so the result does not
  // depend on choosing OEM or ACP.
  exif_settings->cmd_cp = CP_ACP;
  argv_from_wide(4, wide, &narrow);
  EXPECT_STREQ(narrow[1], "caf\xE9.jpg");
  free_argv(narrow);
  free_argv(wide);
}

TEST_F(ArgvTest, ToWideAndOemAsAcp) {
  std::string a0 = "pixamend", a1 = "", a2 = "a=1";
  char *argv[] = {&a0[0], &a1[0], &a2[0], nullptr};
  char16_t **wide = nullptr;
  argv_to_wide(3, argv, &wide);
  EXPECT_EQ(u(wide[0]), u"pixamend");
  EXPECT_EQ(u(wide[1]), u"");
  EXPECT_EQ(u(wide[2]), u"a=1");
  EXPECT_EQ(wide[3], nullptr);

  exif_settings->cmd_cp = CP_ACP;
  char16_t **oem = nullptr;
  argv_oem_as_acp(3, wide, &oem);
  EXPECT_EQ(exif_settings->cmd_cp, CP_ACP);  // restored
  EXPECT_EQ(u(oem[0]), u"pixamend");
  EXPECT_EQ(u(oem[1]), u"");
  EXPECT_EQ(u(oem[2]), u"a=1");
  // pixamend converts the result again into its reused narrow array.
  char **narrow = nullptr;
  // The first call allocates the array and the second overwrites it. Both sources hold the same
  // texts, so the room is exactly enough.
  argv_from_wide(3, wide, &narrow);
  argv_from_wide(3, oem, &narrow);
  EXPECT_STREQ(narrow[0], "pixamend");
  EXPECT_STREQ(narrow[1], "");
  EXPECT_STREQ(narrow[2], "a=1");
  free_argv(narrow);
  free_argv(oem);
  free_argv(wide);
  // The two bytes C3 A9 make one character only under a UTF-8 locale, so the check is left out
  // elsewhere.
  if (strcmp(charset_locale_name(), "UTF-8") == 0) {
    std::string e = "caf\xC3\xA9";
    char *argv2[] = {&e[0]};
    argv_to_wide(1, argv2, &wide);
    EXPECT_EQ(u(wide[0]), u"caf\u00e9");
    free_argv(wide);
  }
}

TEST_F(ArgvTest, ConvertAcpArguments) {
  std::string a0 = "pixtime", a1 = "", a2 = "x.jpg";
  char *argv[] = {&a0[0], &a1[0], &a2[0], nullptr};
  char **array = nullptr;
  exif_settings->cmd_cp = CP_OEM;
  EXPECT_EQ(convert_argv_acp(3, argv, &array), 0);
  ASSERT_NE(array, nullptr);
  EXPECT_NE(array, argv);
  EXPECT_STREQ(array[0], "pixtime");
  EXPECT_STREQ(array[1], "");
  EXPECT_STREQ(array[2], "x.jpg");
  // Taken while the OEM copy is still alive, which is why the ACP call must bring the count down
  // by two.
  int live = exif_live_blocks();
  exif_settings->cmd_cp = CP_ACP;
  EXPECT_EQ(convert_argv_acp(3, argv, &array), 0);
  // With ACP there is nothing to convert and the result is the caller's own array. It must not be
  // freed, and the test ends without a free.
  EXPECT_EQ(array, argv);
  EXPECT_EQ(exif_live_blocks(), live - 2);  // the previous conversion released
}

TEST_F(ArgvTest, ConvertOneText) {
  exif_settings->cmd_cp = CP_OEM;
  char dst[16];
  // The filler makes a missing terminator show up, since the comparison would run on into the Z
  // characters.
  memset(dst, 'Z', sizeof(dst));
  EXPECT_EQ(convert_acp_to_cmd("", 0, dst, sizeof(dst)), 0);
  EXPECT_STREQ(dst, "");
  EXPECT_EQ(convert_acp_to_cmd("abc", 3, dst, sizeof(dst)), 3);
  EXPECT_STREQ(dst, "abc");
  // A short destination truncates and does not fail: of 8 bytes, 7 hold letters and the last the
  // terminator, which the result leaves out.
  EXPECT_EQ(convert_acp_to_cmd("abcdefghijklmnopqrstuvwxyz", 26, dst, 8), 7);
  EXPECT_STREQ(dst, "abcdefg");
  // Here the source is too long, although 4000 bytes would hold the 3000 characters. The call
  // returns 0, and the destination must become an empty text.
  std::string big(3000, 'x');
  std::vector<char> out(4000, 'Z');
  exif_settings->trace = 1;
  testing::internal::CaptureStdout();
  EXPECT_EQ(convert_acp_to_cmd(big.c_str(), 3000, out.data(), 4000), 0);
  EXPECT_EQ(testing::internal::GetCapturedStdout(),
            "MultiByteToWideChar returned ERROR_INSUFFICIENT_BUFFER\n");
  EXPECT_EQ(out[0], '\0');
}

// ---------------------------------------------------------------------------
// Character-set option

class CharsetOptionTest : public SettingsTest {
 protected:
  // Gives the values that a row expects back for each set it does not change. Pairs also calls
  // this directly, once per row.
  void SetUp() override {
    SettingsTest::SetUp();
    exif_settings->cmd_in_cp = CP_ACP;
    exif_settings->cmd_cp = CP_ACP;
    exif_settings->exif_cp = CP_LATIN1;
    exif_settings->iptc_cp = CP_LATIN1;
    exif_settings->quote = '"';
  }
};

TEST_F(CharsetOptionTest, Pairs) {
  struct {
    const char *text;
    // 1 as soon as one pair is in error, even if a later pair is applied; a warning about a
    // repeated set leaves it 0.
    int result;
    // Only an accepted value counts as the first: "exif=nonsense,exif=utf8" ends with UTF-8, while
    // "exif=utf8,exif=acp" keeps UTF-8 and warns.
    uint32_t cmd, exif, iptc;
    std::string messages;
  } cases[] = {
      {"cmd=oem,cmd=acp", 0, CP_OEM, CP_LATIN1, CP_LATIN1,
       "Warning: Attempt to set CMD character set mutlple times on /p option, only first value used.\n"},
      {"exif=nonsense,exif=utf8", 1, CP_ACP, CP_UTF8, CP_LATIN1,
       "Error: Unrecognised EXIF character set name 'NONSENSE' on /p option.\n"},
      {"cmd=utf8,cmd=oem", 1, CP_OEM, CP_LATIN1, CP_LATIN1,
       "Error: Can't set CMD character set name to 'UTF8' on /p option, only ACP and OEM are valid.\n"},
      {"cmd=bogus", 1, CP_ACP, CP_LATIN1, CP_LATIN1,
       "Error: Unrecognised CMD character set name 'BOGUS' on /p option.\n"},
      {"IPTC=utf-8, exif=\"unknown\"", 0, CP_ACP, CP_UNKNOWN, CP_UTF8, ""},
      {"iptc=latin1,iptc=utf8,iptc=oem", 0, CP_ACP, CP_LATIN1, CP_LATIN1,
       "Warning: Attempt to set IPTC character set mutlple times on /p option, only first value used.\n"
       "Warning: Attempt to set IPTC character set mutlple times on /p option, only first value used.\n"},
      {"iptc=what", 1, CP_ACP, CP_LATIN1, CP_LATIN1,
       "Error: Unrecognised IPTC character set name 'WHAT' on /p option.\n"},
      {"exif=utf8,exif=acp", 0, CP_ACP, CP_UTF8, CP_LATIN1,
       "Warning: Attempt to set EXIF character set mutlple times on /p option, only first value used.\n"},
      {"foo=1,exif=utf8", 1, CP_ACP, CP_UTF8, CP_LATIN1,
       "Error: Invalid character set type 'FOO' on /p option.\n"},
      {"", 0, CP_ACP, CP_LATIN1, CP_LATIN1, ""},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.text);
    // The fixture ran this only once for the whole test, and a row's code pages would otherwise
    // carry over into the next.
    SetUp();
    testing::internal::CaptureStderr();
    EXPECT_EQ(parse_charset_option(c.text), c.result);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), c.messages);
    EXPECT_EQ(exif_settings->cmd_cp, c.cmd);
    // The option sets the input and the output page of the command line together, so both are held
    // to the same expected value.
    EXPECT_EQ(exif_settings->cmd_in_cp, c.cmd);
    EXPECT_EQ(exif_settings->exif_cp, c.exif);
    EXPECT_EQ(exif_settings->iptc_cp, c.iptc);
  }
}

TEST_F(CharsetOptionTest, NumericPageAndSilencedErrors) {
  testing::internal::CaptureStdout();
  // A number is accepted in place of a name. The notice goes to standard output, unlike the errors
  // and warnings, which are captured from standard error.
  EXPECT_EQ(parse_charset_option("exif=1252"), 0);
  EXPECT_EQ(testing::internal::GetCapturedStdout(),
            "Code Page '1252' recognised (entered as numeric value)\n");
  EXPECT_EQ(exif_settings->exif_cp, 1252u);
  // An error that is not shown still counts.
  exif_settings->no_errors = 1;
  testing::internal::CaptureStderr();
  EXPECT_EQ(parse_charset_option("cmd=latin1"), 1);
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
}

}  // namespace
