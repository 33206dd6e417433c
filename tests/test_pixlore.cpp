// Settings from the environment, result-code texts, tracked memory, the
// message functions and the library's end of the process.
#include "core/pixlore.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <regex>
#include <string>
#include <unistd.h>

#include "core/exif_status.h"
#include "support/fixtures.h"

using namespace pixlore;
using fixtures::SettingsGuard;

namespace {

// Keeps the settings record and the variables read by init_settings as they
// were before the test.
class SettingsTest : public ::testing::Test {
 protected:
  // The index into this table is also the index into had_ and env_, and the count 4 is repeated in
  // both arrays and both loops, so a further variable needs all of these places changed together.
  static constexpr const char *VARS[4] = {"PIXLORE_UNICODE_COMMENT", "PIXLORE_CS_CMD",
                                         "PIXLORE_CS_EXIF", "PIXLORE_CS_IPTC"};
  // Each test starts with the four variables unset, so a value in the caller's shell cannot alter
  // the expected defaults.
  void SetUp() override {
    for (int i = 0; i < 4; i++) {
      const char *v = getenv(VARS[i]);
      had_[i] = v != nullptr;
      // The text is copied before unsetenv, because the pointer from getenv may not stay valid
      // once the environment changes. had_ is kept apart from the text so that a variable set to
      // an empty string is restored as empty and not removed.
      if (v) env_[i] = v;
      unsetenv(VARS[i]);
    }
  }
  // GoogleTest calls this after a failed assertion too, so a test may set any of the four
  // variables and leave them set.
  void TearDown() override {
    for (int i = 0; i < 4; i++) {
      if (had_[i])
        setenv(VARS[i], env_[i].c_str(), 1);
      else
        unsetenv(VARS[i]);
    }
  }
  // Runs init_settings and returns what it printed to standard error.
  std::string init(uint8_t debug, uint8_t oem_allowed) {
    // Only standard error is captured here, which lets a caller hold a capture of standard output
    // around the call. GoogleTest allows one capture per stream at a time, so a test must not call
    // this while capturing standard error itself.
    testing::internal::CaptureStderr();
    init_settings(debug, oem_allowed);
    return testing::internal::GetCapturedStderr();
  }
  // As a member it is built before SetUp and destroyed after TearDown, so it spans every call of
  // init_settings in the test.
  SettingsGuard settings_;
  bool had_[4];
  std::string env_[4];
};

TEST(ErrorTexts, TableHas64CodesAndKeyRows) {
  int known = 0;
  // The range runs past both ends of the known codes, so negative and large codes are tried as
  // well. A code counts as known when its text differs from the fallback text, hence a code added
  // to or dropped from the table changes the 64.
  for (int code = -10; code < 200; code++) {
    std::string unknown = "Unknown EXIF error code " + std::to_string(code);
    if (exif_strerror(code) != unknown) known++;
  }
  EXPECT_EQ(known, 64);
  struct {
    int code;
    const char *text;
  } rows[] = {
      {0, "Unspecified"},
      {EXIF_ERR_OPEN_FILE, "Can't open file"},
      {EXIF_ERR_TOO_MANY_FIELDS, "Too many EXIF fields (>4000)"},
      {EXIF_ERR_DATE_FORMAT, "Date format invalid"},
      {EXIF_ERR_TEXT_TOO_LONG, "Text string too long"},
      {EXIF_ERR_COPY_FAILED, "Copying of selected fields failed due to system error"},
      {EXIF_ERR_TOO_MANY_DELETED, "Too many fields deleted"},
      {EXIF_ERR_FRACTION_NOT_ALLOWED, "Fractional value not allowed in this value"},
      {EXIF_ERR_NO_MEMORY, "Can't allocate memory"},
      {EXIF_ERR_DATE_AMBIGUOUS, "Specified Date and/or time is ambiguous"},
      {EXIF_ERR_VALUE_TRUNCATED, "Field value too long - truncating"},
      {EXIF_ERR_HEX_BAD_CHAR,
       "Binary hexadecimal string contains characters other than '0123456789AaBbCcDdEeFf'"},
      {EXIF_ERR_NOT_BOOLEAN, "Value must be 'True' or 'False'"},
      {EXIF_ERR_STRUCT_NOT_EDITABLE, "Struct container not editable. Edit individual subfields"},
      {EXIF_ERR_EMPTY_SUBSTITUTION, "Value substitution resulted in empty string"},
      {28, "Unknown EXIF error code 28"},
      {53, "Unknown EXIF error code 53"},
      {73, "Unknown EXIF error code 73"},
      {-1, "Unknown EXIF error code -1"},
  };
  for (const auto &r : rows) {
    // Names the code in a failure report, since all rows share one expectation.
    SCOPED_TRACE(r.code);
    EXPECT_STREQ(exif_strerror(r.code), r.text);
  }
}

TEST(ErrorTexts, FormattedTextsShareOneBuffer) {
  // The pointer is kept on purpose across the next call. A caller that needs a formatted text for
  // longer must copy it first.
  const char *a = exif_strerror(53);
  EXPECT_STREQ(a, "Unknown EXIF error code 53");
  exif_strerror(9);
  EXPECT_STREQ(a, "Too many EXIF fields (>4000)");  // overwritten by the next formatted text
}

TEST_F(SettingsTest, DefaultsWithoutEnvironment) {
  // The fields first get values other than the defaults, so the checks below pass only if
  // init_settings really resets them and not because the record happened to hold zeros.
  exif_settings->no_errors = exif_settings->no_warnings = exif_settings->trace = 1;
  exif_settings->raw_values = exif_settings->excel_compat = 1;
  exif_settings->quote = '\'';
  EXPECT_EQ(init(1, 0), "");
  const SETTINGS &s = *exif_settings;
  EXPECT_EQ(s.debug, 1);
  EXPECT_EQ(s.trace + s.no_errors + s.no_warnings + s.raw_values + s.excel_compat, 0);
  EXPECT_EQ(s.quote, '"');
  EXPECT_EQ(s.separator, ';');
  EXPECT_STREQ(s.thumb_template, "{file-base}-th.jpg");
  // Lengths leave out the terminating zero: "{file-base}" has 11 characters and "-th.jpg" 7, which
  // gives 18; with ".wav" or ".exi" it is 11 + 4 = 15.
  EXPECT_EQ(s.thumb_template_len, 18);
  EXPECT_STREQ(s.audio_template, "{file-base}.wav");
  EXPECT_EQ(s.audio_template_len, 15);
  EXPECT_STREQ(s.meta_template, "{file-base}.exi");
  EXPECT_EQ(s.meta_template_len, 15);
  EXPECT_EQ(s.unicode_comment, 0);
  EXPECT_EQ(s.cmd_in_cp, 0u);
  EXPECT_EQ(s.cmd_cp, 0u);  // standard output of the tests is no console
  EXPECT_EQ(s.iptc_cp, 28591u);
  EXPECT_EQ(s.exif_cp, 28591u);
}

TEST_F(SettingsTest, UnicodeCommentVariable) {
  // A leading y in either case turns the flag on; a blank before it is not skipped, and "1" does
  // not count as yes. The rows with 0 follow rows with 1, so they also show that a later
  // init_settings clears the flag.
  struct {
    const char *value;
    int flag;
  } cases[] = {{"yes", 1}, {"Y", 1}, {"y", 1}, {"no", 0}, {"1", 0}, {"", 0}, {" yes", 0}};
  for (const auto &c : cases) {
    SCOPED_TRACE(c.value);
    setenv("PIXLORE_UNICODE_COMMENT", c.value, 1);
    EXPECT_EQ(init(0, 0), "");
    EXPECT_EQ(exif_settings->unicode_comment, c.flag);
  }
}

TEST_F(SettingsTest, CodePageVariables) {
  // Each row sets one variable and gives the pages expected for all three, so a value leaking into
  // another setting is noticed. The cmd column is checked against both the output and the input
  // page. The names accepted depend on the variable: UTF8 is refused for the command page, while
  // utf8 gives 65001 for EXIF. An empty value counts as set and is reported, unlike an absent
  // variable.
  struct {
    const char *var, *value;
    uint32_t cmd, exif, iptc;
    const char *message;
  } cases[] = {
      {"PIXLORE_CS_CMD", "oem", 1, 28591, 28591, ""},
      {"PIXLORE_CS_CMD", "ACP", 0, 28591, 28591, ""},
      {"PIXLORE_CS_CMD", "UTF8", 0, 28591, 28591,
       "Error: Invalid environment variable value PIXLORE_CS_CMD=UTF8, defaulting to '0'.\n"},
      {"PIXLORE_CS_CMD", "klingon", 0, 28591, 28591,
       "Error: Invalid environment variable value PIXLORE_CS_CMD=klingon, defaulting to '0'.\n"},
      {"PIXLORE_CS_EXIF", "utf8", 0, 65001, 28591, ""},
      {"PIXLORE_CS_EXIF", "unknown", 0, 0xFFFFFFFFu, 28591, ""},
      {"PIXLORE_CS_EXIF", "klingon", 0, 28591, 28591,
       "Error: Invalid environment variable value PIXLORE_CS_EXIF=klingon, defaulting to 'LATIN1'.\n"},
      {"PIXLORE_CS_IPTC", "Latin-1", 0, 28591, 28591, ""},
      {"PIXLORE_CS_IPTC", "", 0, 28591, 28591,
       "Error: Invalid environment variable value PIXLORE_CS_IPTC=, defaulting to 'LATIN1'.\n"},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(std::string(c.var) + "=" + c.value);
    setenv(c.var, c.value, 1);
    EXPECT_EQ(init(0, 0), c.message);
    EXPECT_EQ(exif_settings->cmd_cp, c.cmd);
    EXPECT_EQ(exif_settings->cmd_in_cp, c.cmd);
    EXPECT_EQ(exif_settings->exif_cp, c.exif);
    EXPECT_EQ(exif_settings->iptc_cp, c.iptc);
    // Without this the next row would still see the variable, and its message and pages would mix
    // with those of that row.
    unsetenv(c.var);
  }
}

TEST_F(SettingsTest, NumericCodePageAnnouncesItself) {
  setenv("PIXLORE_CS_IPTC", "1252", 1);
  // The notice about a numeric page goes to standard output, while init checks that standard error
  // stays empty.
  testing::internal::CaptureStdout();
  EXPECT_EQ(init(0, 0), "");
  EXPECT_EQ(testing::internal::GetCapturedStdout(),
            "Code Page '1252' recognised (entered as numeric value)\n");
  EXPECT_EQ(exif_settings->iptc_cp, 1252u);
}

// With standard output on a terminal and OEM allowed the command page is OEM,
// and the rejected variable's message names 1.
TEST_F(SettingsTest, ConsoleOutputSelectsOem) {
  setenv("PIXLORE_CS_CMD", "UTF8", 1);
  // The block runs in a child process, so replacing standard output by the pseudo-terminal does
  // not touch the test run. Status 3 means the terminal could not be set up, 8 that the pages were
  // wrong and 7 that they were as expected. The message is still matched because standard error is
  // left alone.
  EXPECT_EXIT(
      {
        int master = posix_openpt(O_RDWR | O_NOCTTY);
        if (master < 0 || grantpt(master) != 0 || unlockpt(master) != 0) _exit(3);
        int tty = open(ptsname(master), O_RDWR | O_NOCTTY);
        if (tty < 0 || dup2(tty, STDOUT_FILENO) < 0) _exit(3);
        init_settings(0, 1);
        _exit(exif_settings->cmd_cp == 1 && exif_settings->cmd_in_cp == 0 ? 7 : 8);
      },
      testing::ExitedWithCode(7),
      "^Error: Invalid environment variable value PIXLORE_CS_CMD=UTF8, defaulting to '1'\\.\n$");
}

TEST(TrackedMemory, HeaderCountersAndRelease) {
  // Both counters cover the whole process and other tests may have allocated before, so everything
  // below is compared with these starting values.
  int serial = exif_alloc_serial();
  int live = exif_live_blocks();
  char *p = (char *)exif_malloc(100, "CB", 321);
  ASSERT_NE(p, nullptr);
  // The 16 bytes before the returned pointer hold the tag at 0, the total size at 4, the caller's
  // line at 8 and the serial number at 12, each 4 bytes long.
  const char *h = p - 16;
  EXPECT_EQ(std::string(h, 4), "EXCB");
  int32_t total, line, stamp;
  memcpy(&total, h + 4, 4);
  memcpy(&line, h + 8, 4);
  memcpy(&stamp, h + 12, 4);
  // The stored size includes the header: 100 + 16 = 116.
  EXPECT_EQ(total, 116);
  EXPECT_EQ(line, 321);
  // The block carries the serial number as it was before this allocation raised it.
  EXPECT_EQ(stamp, serial);
  EXPECT_EQ(exif_alloc_serial(), serial + 1);
  EXPECT_EQ(exif_live_blocks(), live + 1);
  memset(p, 0xAA, 100);  // the whole requested size is usable

  char *f = (char *)EXIF_MALLOC(8, EXIF_OWNER_F);
  ASSERT_NE(f, nullptr);
  // The header starts at f - 16 with 'E' and 'X', so the owner's letters are at -14 and -13.
  EXPECT_EQ(f[-14], 'F');
  EXPECT_EQ(f[-13], 0);  // one-letter tag
  EXPECT_EQ(exif_live_blocks(), live + 2);
  exif_mfree(f, "F");
  exif_mfree(p, "CB");
  EXPECT_EQ(exif_live_blocks(), live);
  EXPECT_EQ(exif_alloc_serial(), serial + 2);  // never decremented

  exif_mfree(nullptr, "CB");  // nothing to release
  EXPECT_EQ(exif_live_blocks(), live);
  exif_mcheck(nullptr);
}

TEST(TrackedMemory, RefusedSizes) {
  // The limit comes from the header: 2147483632 + 16 is 2147483648, one more than a 32-bit int
  // holds. The low 32 bits of 1 << 40 are all zero, so the last row also shows that the size is
  // not narrowed before it is tested or printed.
  struct {
    int64_t size;
    const char *message;
  } cases[] = {
      {0, "Attempt to allocate zero bytes: Type=TF, Line=77, Size=0\n"},
      {-5, "Attempt to allocate zero bytes: Type=TF, Line=77, Size=-5\n"},
      {(int64_t)INT_MAX - 15, "Attempt to allocate zero bytes: Type=TF, Line=77, Size=2147483632\n"},
      {(int64_t)1 << 40, "Attempt to allocate zero bytes: Type=TF, Line=77, Size=1099511627776\n"},
  };
  int live = exif_live_blocks();
  for (const auto &c : cases) {
    SCOPED_TRACE(c.size);
    testing::internal::CaptureStderr();
    EXPECT_EQ(exif_malloc(c.size, "TF", 77), nullptr);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), c.message);
  }
  EXPECT_EQ(exif_live_blocks(), live);
}

TEST(TrackedMemoryDeathTest, WrongTagEndsWith255) {
  EXPECT_EXIT(
      {
        void *p = exif_malloc(10, "CB", 1);
        exif_mfree(p, "TF");
      },
      testing::ExitedWithCode(255),
      "^Interal Error: exif_mfree buffer type incorrect \\('EXCB' != 'EXTF'\\)\n$");
  // The tags 'FH' and 'F' share their first letter, so this fails if only that letter is compared.
  EXPECT_EXIT(
      {
        void *p = exif_malloc(10, "FH", 1);
        exif_mfree(p, "F");
      },
      testing::ExitedWithCode(255), "\\('EXFH' != 'EXF'\\)");
}

TEST(Messages, SilenceFlags) {
  SettingsGuard settings;
  exif_settings->no_errors = 0;
  exif_settings->no_warnings = 0;
  exif_settings->trace = 0;
  testing::internal::CaptureStderr();
  testing::internal::CaptureStdout();
  exif_error("Error: %s %d\n", "one", 1);
  exif_warning("Warning: %s\n", "two");
  exif_trace("trace %d\n", 3);
  // From here errors are off and warnings on, and further down the reverse, which shows that
  // neither flag affects the other kind.
  exif_settings->no_errors = 1;
  exif_settings->trace = 1;
  exif_error("Error: hidden\n");
  exif_warning("Warning: shown\n");
  exif_trace("trace %d\n", 4);
  exif_settings->no_errors = 0;
  exif_settings->no_warnings = 1;
  exif_error("Error: shown\n");
  exif_warning("Warning: hidden\n");
  // Both captures end before the first expectation, as a failure printed earlier would land in the
  // captured text.
  std::string out = testing::internal::GetCapturedStdout();
  std::string err = testing::internal::GetCapturedStderr();
  EXPECT_EQ(err, "Error: one 1\nWarning: two\nWarning: shown\nError: shown\n");
  EXPECT_EQ(out, "trace 4\n");
}

// One message is shown ten times for a file, then counted: when the file's
// messages end, one line per message tells how many were left out. The
// count is the format's, whatever its values; every file starts anew.
TEST(Messages, RepeatsOfOneFile) {
  SettingsGuard settings;
  exif_settings->no_errors = 0;
  exif_settings->no_warnings = 0;
  auto file_messages = [](const char *name) {
    exif_messages_new_file("photos/", name);
    // With ten shown, 13 calls leave 3 to be counted and the 12 errors below leave 2; the two
    // "other" warnings stay under the limit and get no closing line.
    for (int i = 0; i < 13; i++) exif_warning("Warning: IPTC Caption field mark missing (%x)\n", 0x3030 + i);
    for (int i = 0; i < 2; i++) exif_warning("Warning: other %d\n", i);
    for (int i = 0; i < 12; i++) exif_error("\nCaught XMP_Error %d : bad in xmp_iter_get_next()\n", i);
    exif_messages_end_file();
  };
  std::string err = fixtures::stderr_of([&] { file_messages("a.jpg"); });
  std::string expected;
  // The values are printed in hexadecimal, but 0x3030 to 0x3039 read the same as the decimal
  // numbers 3030 to 3039, so decimal addition serves for the ten shown.
  for (int i = 0; i < 10; i++) expected += "Warning: IPTC Caption field mark missing (" + std::to_string(3030 + i) + ")\n";
  expected += "Warning: other 0\nWarning: other 1\n";
  for (int i = 0; i < 10; i++) expected += "\nCaught XMP_Error " + std::to_string(i) + " : bad in xmp_iter_get_next()\n";
  // The closing lines quote the first message of each format with its values, without its
  // "Warning: " prefix or leading line break. The XMP message has no prefix of its own, and its
  // line begins with "Error: " because it came through exif_error.
  expected +=
      "Warning: File photos/a.jpg: 3 more messages like \"IPTC Caption field mark missing (3030)\" left out\n"
      "Error: File photos/a.jpg: 2 more messages like \"Caught XMP_Error 0 : bad in xmp_iter_get_next()\" left out\n";
  EXPECT_EQ(err, expected);
  // The next file is counted from 0; messages outside a file are not counted.
  EXPECT_EQ(fixtures::stderr_of([&] { file_messages("b.jpg"); }), std::regex_replace(expected, std::regex("a\\.jpg"), "b.jpg"));
  err = fixtures::stderr_of([] {
    // Twelve is above the limit of ten, so the size check fails if these messages are counted.
    for (int i = 0; i < 12; i++) exif_warning("Warning: outside\n");
  });
  EXPECT_EQ(err.size(), 12 * strlen("Warning: outside\n"));
  // Silenced messages are not due: nothing is counted, no line follows.
  exif_settings->no_warnings = 1;
  err = fixtures::stderr_of([&] { file_messages("c.jpg"); });
  EXPECT_EQ(err.find("Warning"), std::string::npos) << err;
  EXPECT_NE(err.find("Error: File photos/c.jpg: 2 more messages like"), std::string::npos) << err;
}

// An "Internal Error: " message, shown or not, makes the run end with 255;
// a failed file alone with 1; an option error keeps its own status.
TEST(Messages, InternalErrorStatus) {
  SettingsGuard settings;
  // Failures and internal errors are remembered for the whole process, so marks left by earlier
  // tests are cleared first.
  exif_reset_file_failures();
  EXPECT_EQ(exif_run_status(0), 0);
  exif_note_file_failure();
  EXPECT_EQ(exif_run_status(0), 1);
  exif_settings->no_errors = 1;
  exif_error("Error: not internal\n");
  EXPECT_EQ(exif_run_status(0), 1);
  // no_errors is still 1 here, so the message is hidden and yet raises the status from 1 to 255.
  exif_error("Internal Error: Unknown group nickname index %d\n", 3);
  EXPECT_EQ(exif_run_status(0), 255);
  EXPECT_EQ(exif_run_status(1), 1);
  // Clears the mark of the internal error as well as the failed file, and leaves nothing behind
  // for later tests.
  exif_reset_file_failures();
  EXPECT_EQ(exif_run_status(0), 0);
}

TEST(MessagesDeathTest, FatalEnds) {
  // The system keeps only the low 8 bits of an exit status, so -1 arrives as 255.
  EXPECT_EXIT(exif_fatal(-1, "Internal Error: Unknown substitution action %d\n", 9),
              testing::ExitedWithCode(255), "^Internal Error: Unknown substitution action 9\n$");
  EXPECT_EXIT(exif_exit(1), testing::ExitedWithCode(1), "");
  // The message obeys the no-errors flag; the end does not.
  EXPECT_EXIT(
      {
        exif_settings->no_errors = 1;
        exif_fatal(-1, "Internal Error: hidden\n");
      },
      testing::ExitedWithCode(255), "^$");
  // The ASSERT line goes to standard output; the child sends it to stderr to be seen.
  EXPECT_EXIT(
      {
        dup2(STDERR_FILENO, STDOUT_FILENO);
        EXIF_ASSERT(1 + 1 == 3);
      },
      testing::ExitedWithCode(1), "^ASSERT failed at [0-9]+ in test_pixlore\\.cpp\n$");
}

TEST(Revision, RecordRule) {
  char buf[16];
  // The revision is the text between ",v " and the next blank. A record lacking either gives
  // "?.?".
  struct {
    const char *record, *revision;
  } cases[] = {
      {"$Id: exif_date.cpp,v 1.12 2008/01/02 10:00:00 user Exp user $", "1.12"},
      {"$Id: a.cpp,v 2.0 $", "2.0"},
      {"$Id$", "?.?"},
      {"$Id: a.cpp,v 1.3", "?.?"},  // no blank after the revision
      {"$Id: a.cpp,v", "?.?"},
      {"", "?.?"},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.record);
    EXPECT_STREQ(exif_revision(c.record, buf, (int)sizeof buf), c.revision);
  }
  // The size counts the terminating zero, so 5 leaves room for four characters.
  EXPECT_STREQ(exif_revision("x,v 123456789 ", buf, 5), "1234");  // cut to the buffer
  EXPECT_STREQ(util_revision(), "1.9");
}

}  // namespace
