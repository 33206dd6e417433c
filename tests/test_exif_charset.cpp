// Code-page names and the conversions through UTF-16.
#include "core/exif_charset.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cstring>
#include <langinfo.h>
#include <string>

#include "core/pixlore.h"
#include "support/fixtures.h"

using namespace pixlore;
using fixtures::SettingsGuard;

namespace {

// Sets the four pages of the settings for one test and restores them after.
class CharsetTest : public ::testing::Test {
 protected:
  // Runs before each test body, so a test that needs other pages calls pages() itself and has
  // nothing to undo for the next one.
  void SetUp() override {
    exif_settings->trace = 0;
    exif_settings->no_errors = 0;
    pages(CP_UTF8, CP_UTF8, CP_LATIN1, CP_LATIN1);
  }
  // The argument order is the column order of the tables below: list input, command line, EXIF,
  // IPTC. Mixing up two of them still compiles, since all four are plain numbers.
  void pages(uint32_t cmd_in, uint32_t cmd, uint32_t exif, uint32_t iptc) {
    exif_settings->cmd_in_cp = cmd_in;
    exif_settings->cmd_cp = cmd;
    exif_settings->exif_cp = exif;
    exif_settings->iptc_cp = iptc;
  }
  // Being a member, the guard is constructed before SetUp() changes the settings and destroyed
  // after the test body, even when an ASSERT leaves the body early.
  SettingsGuard settings_;
};

// Source, source length in bytes, destination, destination size in bytes. The result is the number
// of bytes written, without the terminator when the text went through UTF-16.
typedef int (*CONVERSION)(const char *, int, char *, int);

// Runs one conversion and checks its terminator. The buffer holds 4200 bytes, so size must not
// exceed that. Not usable for the plain copies of CP_UNKNOWN, which may fill the whole destination
// and leave no terminator.
std::string run(CONVERSION f, const std::string &in, int size = 64, int *result = nullptr) {
  char out[4200];
  // With 'Z' everywhere, a terminator found at out[n] was written by the conversion and is not
  // left over from the stack.
  memset(out, 'Z', sizeof out);
  int n = f(in.data(), (int)in.size(), out, size);
  if (result) *result = n;
  EXPECT_LT(n, size);
  EXPECT_EQ(out[n], 0) << "not terminated";
  // Built from the count, not up to the first NUL, so that the "kept nul" row can compare three
  // bytes.
  return std::string(out, (size_t)n);
}

TEST(CodePageNames, FromName) {
  // Aliases match in any case and with or without the hyphen, and print nothing. A name that
  // starts with digits is read as a number and reported, and what follows the digits is dropped:
  // "1252x" gives 1252, while "cp1252" is refused.
  struct {
    const char *name;
    bool ok;
    uint32_t cp;
    const char *printed;
  } cases[] = {
      {"latin1", true, 28591, ""},
      {"Latin-1", true, 28591, ""},
      {"LATIN1", true, 28591, ""},
      {"utf8", true, 65001, ""},
      {"Utf-8", true, 65001, ""},
      {"utf-7", true, 65000, ""},
      {"UTF7", true, 65000, ""},
      {"acp", true, 0, ""},
      {"thread_acp", true, 3, ""},
      {"Mac", true, 2, ""},
      {"oem", true, 1, ""},
      {"unknown", true, 0xFFFFFFFFu, ""},
      {"1252", true, 1252, "Code Page '1252' recognised (entered as numeric value)\n"},
      {"1252x", true, 1252, "Code Page '1252' recognised (entered as numeric value)\n"},
      {"0", true, 0, "Code Page '0' recognised (entered as numeric value)\n"},
      {"cp1252", false, 7, ""},
      {"", false, 7, ""},
      {"latin", false, 7, ""},
      {"UTF-8 ", false, 7, ""},
      {"99999999999", false, 7, ""},  // no page has such a number
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.name);
    // No accepted row yields 7, so a 7 afterwards shows that a refused name left the caller's
    // value alone.
    uint32_t cp = 7;
    testing::internal::CaptureStdout();
    EXPECT_EQ(codepage_from_name(c.name, &cp), c.ok);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), c.printed);
    EXPECT_EQ(cp, c.cp);
  }
  uint32_t cp = 7;
  // A hundred digits and a letter would pass as a number by the "1252x" rule, so the refusal here
  // comes from the size of the input.
  EXPECT_FALSE(codepage_from_name((std::string(100, '1') + "x").c_str(), &cp));  // 101 characters
  EXPECT_FALSE(codepage_from_name(nullptr, &cp));
  EXPECT_EQ(cp, 7u);
}

TEST(CodePageNames, Names) {
  struct {
    uint32_t cp;
    const char *name;
  } cases[] = {{0, "ACP"},         {1, "OEM"},        {2, "MAC"},       {3, "THREAD_ACP"},
               {28591, "LATIN-1"}, {65000, "UTF-7"},  {65001, "UTF-8"}, {0xFFFFFFFFu, "UNKNOWN"},
               {1252, "1252"},     {437, "437"}};
  // A page without a name of its own comes back as its decimal number, as 1252 and 437 do.
  for (const auto &c : cases) {
    SCOPED_TRACE(c.cp);
    EXPECT_STREQ(codepage_name(c.cp), c.name);
  }
  // Of the pages tried here, just ACP and OEM are accepted for the command line; THREAD_ACP is
  // refused although it too stands for the locale's character set.
  EXPECT_TRUE(cmd_cp_allowed(0));
  EXPECT_TRUE(cmd_cp_allowed(1));
  EXPECT_FALSE(cmd_cp_allowed(3));
  EXPECT_FALSE(cmd_cp_allowed(28591));
  EXPECT_FALSE(cmd_cp_allowed(65001));
  EXPECT_STREQ(charset_revision(), "?.?");
}

TEST_F(CharsetTest, LocalePages) {
  // ACP, THREAD_ACP and OEM are the locale's character set.
  std::string name = charset_locale_name();  // sets the locale first
  // nl_langinfo() reports on the locale currently set. Asked before charset_locale_name(), it
  // would describe the "C" locale a process starts in.
  EXPECT_EQ(name, nl_langinfo(CODESET));
  pages(CP_ACP, CP_ACP, CP_LATIN1, CP_LATIN1);
  EXPECT_TRUE(cmd_cp_is_acp());
  char16_t w[8];
  // Sizes and results on the wide side count bytes, not units: three characters make 6.
  EXPECT_EQ(acp_to_wide("abc", 3, w, (int)sizeof w), 6);
  EXPECT_EQ(w[0], u'a');
  EXPECT_EQ(w[2], u'c');
  char out[8];
  // A length of -1 means up to the terminator. The terminator is written to out but left out of
  // the result, hence 3.
  EXPECT_EQ(wide_to_mb(CP_OEM, u"xyz", -1, out, 8), 3);
  EXPECT_STREQ(out, "xyz");
  // OEM converts through the same character set as ACP, yet cmd_cp_is_acp() compares the page
  // itself and says no.
  pages(CP_ACP, CP_OEM, CP_LATIN1, CP_LATIN1);
  EXPECT_FALSE(cmd_cp_is_acp());
  // The two expected bytes are the UTF-8 form of U+00E9, so the check makes sense in a UTF-8
  // locale alone.
  if (name == "UTF-8") {
    EXPECT_EQ(run(exif_to_cmd, "\xe9"), "\xc3\xa9");
  }
}

TEST_F(CharsetTest, ConversionsBetweenPages) {
  // Pages a conversion does not use are given as 0. A character missing in the target becomes one
  // '?', even when it takes two UTF-16 units. Malformed input becomes U+FFFD (EF BF BD): the
  // cut-off E2 82 gives one, the overlong C0 AF two, the encoded surrogate ED A0 80 three. In
  // UTF-7, U+00E9 is "+AOk-", and the closing '-' appears only if the converter is flushed at the
  // end of the text. The five unassigned bytes of 1252 map to the control codes of equal value.
  struct {
    const char *what;
    CONVERSION f;
    uint32_t cmd_in, cmd, exif, iptc;
    std::string in, out;
  } cases[] = {
      {"latin1 to utf8", exif_to_cmd, 0, CP_UTF8, CP_LATIN1, 0, "Caf\xe9", "Caf\xc3\xa9"},
      {"utf8 to latin1", cmd_to_exif, 0, CP_UTF8, CP_LATIN1, 0, "Caf\xc3\xa9", "Caf\xe9"},
      {"not in latin1", cmd_to_iptc, 0, CP_UTF8, 0, CP_LATIN1, "a\xe2\x82\xac" "b", "a?b"},
      {"pair is one ?", cmd_to_exif, 0, CP_UTF8, CP_LATIN1, 0, "a\xf0\x9f\x98\x80" "b", "a?b"},
      {"1252 euro", iptc_to_cmd, 0, CP_UTF8, 0, 1252, "\x80", "\xe2\x82\xac"},
      {"1252 holes", iptc_to_cmd, 0, CP_UTF8, 0, 1252, "\x81\x8d\x8f\x90\x9d",
       "\xc2\x81\xc2\x8d\xc2\x8f\xc2\x90\xc2\x9d"},
      {"1252 back", cmd_to_iptc, 0, CP_UTF8, 0, 1252, "\xe2\x82\xac\xc2\x81\xc2\x9d", "\x80\x81\x9d"},
      {"1251 numbered", exif_to_cmd, 0, CP_UTF8, 1251, 0, "\xc0\xff", "\xd0\x90\xd1\x8f"},
      {"437 box", exif_to_cmd, 0, CP_UTF8, 437, 0, "\xc9\xcd", "\xe2\x95\x94\xe2\x95\x90"},
      {"utf7 closes", cmd_to_exif, 0, CP_UTF8, CP_UTF7, 0, "\xc3\xa9", "+AOk-"},
      {"to utf8", cmd_to_utf8, 0, 1252, 0, 0, "\x80", "\xe2\x82\xac"},
      {"from utf8", utf8_to_cmd, 0, 1252, 0, 0, "\xe2\x82\xac\xce\xa9", "\x80?"},
      {"list input", cmd_in_to_cmd, CP_LATIN1, CP_UTF8, 0, 0, "\xfc", "\xc3\xbc"},
      {"bad utf8", utf8_to_cmd, 0, CP_UTF8, 0, 0, "a\xff" "b\xe2\x82", "a\xef\xbf\xbd" "b\xef\xbf\xbd"},
      {"overlong utf8", utf8_to_cmd, 0, CP_UTF8, 0, 0, "\xc0\xaf", "\xef\xbf\xbd\xef\xbf\xbd"},
      {"surrogate utf8", utf8_to_cmd, 0, CP_UTF8, 0, 0, "\xed\xa0\x80",
       "\xef\xbf\xbd\xef\xbf\xbd\xef\xbf\xbd"},
      {"bad shift_jis", exif_to_cmd, 0, CP_UTF8, 932, 0, "a\x81", "a\xef\xbf\xbd"},
      {"kept nul", exif_to_cmd, 0, CP_UTF8, CP_LATIN1, 0, std::string("a\0b", 3), std::string("a\0b", 3)},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.what);
    pages(c.cmd_in, c.cmd, c.exif, c.iptc);
    EXPECT_EQ(run(c.f, c.in), c.out);
  }
}

TEST_F(CharsetTest, CutAtCharacterBoundaries) {
  // size includes the terminator. With 4 bytes, 3 remain for text: the first character takes 2,
  // the second no longer fits and is dropped whole, so no half character is left at the end.
  struct {
    uint32_t cmd;
    std::string in;  // Latin-1
    int size;
    std::string out;
  } cases[] = {
      {CP_UTF8, "\xe9\xe9", 5, "\xc3\xa9\xc3\xa9"},
      {CP_UTF8, "\xe9\xe9", 4, "\xc3\xa9"},  // room for 3 bytes and the terminator
      {CP_UTF8, "\xe9\xe9", 3, "\xc3\xa9"},
      {CP_UTF8, "\xe9\xe9", 2, ""},
      {CP_UTF8, "abc", 1, ""},
      {936, "\xe9\xe9", 4, "\xa8\xa6"},  // GBK: two bytes each
      {936, "a\xe9", 3, "a"},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.size);
    pages(0, c.cmd, CP_LATIN1, 0);
    EXPECT_EQ(run(exif_to_cmd, c.in, c.size), c.out);
  }
  // Called directly, because run() demands a result below size, which a size of 0 cannot give.
  char out[4] = {'Z', 'Z', 'Z', 'Z'};
  EXPECT_EQ(exif_to_cmd("abc", 3, out, 0), 0);  // no room even for a terminator
  EXPECT_EQ(out[0], 'Z');
  EXPECT_EQ(exif_to_cmd("", 0, out, 4), 0);
  EXPECT_EQ(out[0], 0);
}

TEST_F(CharsetTest, UnknownPagesCopy) {
  // CP_UNKNOWN on the file side means the bytes are copied as they are, without UTF-16 and without
  // replacing anything.
  char out[16];
  memset(out, 'Z', sizeof out);
  pages(CP_UTF8, CP_UTF8, CP_UNKNOWN, CP_UNKNOWN);
  EXPECT_EQ(cmd_to_exif("0123456789", 10, out, 6), 6);
  EXPECT_EQ(std::string(out, 7), "012345Z");  // no terminator
  memset(out, 'Z', sizeof out);
  EXPECT_EQ(exif_to_cmd("\xe9xyz", 4, out, 16), 4);
  EXPECT_EQ(std::string(out, 5), "\xe9xyzZ");
  memset(out, 'Z', sizeof out);
  EXPECT_EQ(cmd_to_iptc("0123456789", 10, out, 6), 6);
  EXPECT_EQ(out[6], 'Z');
  memset(out, 'Z', sizeof out);
  // The one copy of the four that terminates when the text is cut: it still returns 6, but the
  // sixth byte is the NUL, so five characters survive.
  EXPECT_EQ(iptc_to_cmd("0123456789", 10, out, 6), 6);
  EXPECT_EQ(std::string(out, 7), std::string("01234\0Z", 7));
  memset(out, 'Z', sizeof out);
  pages(CP_UNKNOWN, CP_UTF8, CP_LATIN1, CP_LATIN1);
  // An unknown list-input page has the same effect: 0xFF passes through, though it is not valid
  // UTF-8, the command-line page set here.
  EXPECT_EQ(cmd_in_to_cmd("a=\xff;b", 5, out, 16), 5);
  EXPECT_EQ(std::string(out, 5), "a=\xff;b");
}

TEST_F(CharsetTest, TooLongForTheWideBuffer) {
  // The conversions go through a wide buffer that takes 1999 units of text, or 2048 for
  // cmd_to_utf8. The destination of 4200 bytes is ample, so an empty result comes from that inner
  // limit.
  const std::string at_limit(1999, 'x'), over(2000, 'x'), big(3000, 'x');
  CONVERSION all[] = {cmd_to_iptc, iptc_to_cmd, cmd_to_exif, exif_to_cmd,
                      cmd_in_to_cmd, cmd_to_utf8, utf8_to_cmd};
  for (CONVERSION f : all) {
    // Starts at -1 so that the 0 checked below must come from the conversion; too long a text
    // yields nothing at all, not a cut one.
    int n = -1;
    EXPECT_EQ(run(f, big, 4200, &n), "");
    EXPECT_EQ(n, 0);
    EXPECT_EQ(run(f, over, 4200), f == cmd_to_utf8 ? over : "");
    EXPECT_EQ(run(f, at_limit, 4200), at_limit);
  }
  EXPECT_EQ(run(cmd_to_utf8, std::string(2048, 'y'), 4200).size(), 2048u);
  EXPECT_EQ(run(cmd_to_utf8, std::string(2049, 'y'), 4200), "");
  // A character outside the BMP takes two units of the buffer.
  std::string pairs;
  // 1000 characters, but 2000 units, one more than the 1999 that fit.
  for (int i = 0; i < 1000; i++) pairs += "\xf0\x9f\x98\x80";
  EXPECT_EQ(run(utf8_to_cmd, pairs, 4200), "");

  // Only the IPTC and UTF-8 readers tell the trace why.
  exif_settings->trace = 1;
  char out[8];
  for (CONVERSION f : all) {
    testing::internal::CaptureStdout();
    f(big.data(), (int)big.size(), out, 8);
    std::string said = testing::internal::GetCapturedStdout();
    EXPECT_EQ(said, f == iptc_to_cmd || f == utf8_to_cmd
                        ? "MultiByteToWideChar returned ERROR_INSUFFICIENT_BUFFER\n"
                        : "");
  }
  // A page that iconv does not know fails the same way as a long text, with result 0 and an empty
  // string, but with another error in the trace.
  pages(0, CP_UTF8, 0, 123456);  // no such page
  testing::internal::CaptureStdout();
  EXPECT_EQ(iptc_to_cmd("abc", 3, out, 8), 0);
  EXPECT_EQ(testing::internal::GetCapturedStdout(),
            "MultiByteToWideChar returned ERROR_INVALID_PARAMETER\n");
  EXPECT_EQ(out[0], 0);
  testing::internal::CaptureStdout();
  // Known numbers are printed by name, others such as 5 in decimal. The last call has a known
  // number too, but trace is off by then, so it adds no line.
  charset_trace_error(1113);
  charset_trace_error(1004);
  charset_trace_error(5);
  exif_settings->trace = 0;
  charset_trace_error(122);
  EXPECT_EQ(testing::internal::GetCapturedStdout(),
            "MultiByteToWideChar returned ERROR_NO_UNICODE_TRANSLATION\n"
            "MultiByteToWideChar returned ERROR_INVALID_FLAGS\n"
            "MultiByteToWideChar returned 5\n");
}

// ISO 8859-1 is converted without iconv; page 819 is the same set through
// iconv (glibc's CP819). Both must agree on every byte and on every UTF-16
// unit, surrogates alone, in pairs and cut off included, and cut a text
// that does not fit at the same place.
TEST_F(CharsetTest, Latin1AsIconvConvertsIt) {
  const uint32_t THROUGH_ICONV = 819;
  char bytes[256];
  for (int i = 0; i < 256; i++) bytes[i] = (char)i;
  char16_t ours[300], theirs[300];
  ASSERT_EQ(mb_to_wide(CP_LATIN1, bytes, 256, ours, sizeof ours), 512);
  ASSERT_EQ(mb_to_wide(THROUGH_ICONV, bytes, 256, theirs, sizeof theirs), 512);
  EXPECT_EQ(memcmp(ours, theirs, 512), 0);
  // 100 bytes hold 50 of the 256 units. The conversion to UTF-16 then returns 0, unlike the way
  // back, which cuts the text.
  EXPECT_EQ(mb_to_wide(CP_LATIN1, bytes, 256, ours, 100), 0);  // does not fit
  EXPECT_EQ(mb_to_wide(THROUGH_ICONV, bytes, 256, theirs, 100), 0);

  // Every unit up to U+0200 and around the surrogates, and a sample of the rest.
  std::u16string all;
  // The counter is 32 bits wide because a char16_t would wrap to 0 before reaching 0x10000 and the
  // loop would not end.
  for (uint32_t u = 1; u < 0x10000; u++)
    if (u < 0x200 || (u >= 0xD7F0 && u < 0xE010) || u % 97 == 0) all += (char16_t)u;
  const char16_t HIGH = 0xD83D, LOW = 0xDE00;
  // After the long text: a proper pair, a high half before an ordinary letter, a high half at the
  // end, a low half on its own, and a high half followed by a proper pair.
  const std::u16string cases[] = {all,
                                  {u'a', HIGH, LOW, u'b'},
                                  {u'a', HIGH, u'x', u'b'},
                                  {u'a', u'b', HIGH},
                                  {LOW, u'a'},
                                  {HIGH, HIGH, LOW, u'\u00e9', u'\u20ac'}};
  for (const std::u16string &c : cases) {
    SCOPED_TRACE(c.size());
    // "a?b" needs 4 bytes with its terminator, so 3 cuts it and 4 just holds it; 70000 has room
    // for the long text.
    for (int size : {3, 4, 70000}) {
      if (c.size() > 10 && size < 10) continue;  // cut texts: the short cases
      std::string a(70001, 'Z'), b(70001, 'Z');
      const int len = (int)(c.size() * 2);
      const int na = wide_to_mb(CP_LATIN1, c.data(), len, &a[0], size);
      const int nb = wide_to_mb(THROUGH_ICONV, c.data(), len, &b[0], size);
      EXPECT_EQ(na, nb) << size;
      // One byte more than the result, so that the terminators are compared as well.
      EXPECT_EQ(a.substr(0, (size_t)na + 1), b.substr(0, (size_t)nb + 1)) << size;
      EXPECT_EQ(wide_to_mb_size(c.data(), len, CP_LATIN1), wide_to_mb_size(c.data(), len, THROUGH_ICONV));
    }
  }
}

TEST_F(CharsetTest, SingleSteps) {
  char16_t w[8];
  // Leaves 0xEEEE in each untouched unit. The nine bytes below are characters of 2, 3 and 4 bytes
  // and become 1 + 1 + 2 units, 8 bytes.
  memset(w, 0xEE, sizeof w);
  // é € and U+1F600 as a surrogate pair.
  EXPECT_EQ(cmd_to_wide("\xc3\xa9\xe2\x82\xac\xf0\x9f\x98\x80", 9, w, 16), 8);
  EXPECT_EQ(w[0], 0x00E9);
  EXPECT_EQ(w[1], 0x20AC);
  EXPECT_EQ(w[2], 0xD83D);
  EXPECT_EQ(w[3], 0xDE00);
  EXPECT_EQ(w[4], 0xEEEE);  // no terminator of its own
  // Room for three units where four are needed: the result is 0 and the reason, 122, stays
  // readable through charset_last_error().
  EXPECT_EQ(cmd_to_wide("\xc3\xa9\xe2\x82\xac\xf0\x9f\x98\x80", 9, w, 6), 0);  // does not fit
  EXPECT_EQ(charset_last_error(), 122);
  EXPECT_EQ(cmd_to_wide("ab", -1, w, 16), 6);  // with the terminator
  EXPECT_EQ(w[2], 0);
  EXPECT_EQ(cmd_to_wide("", 0, w, 16), 0);

  char out[8];
  memset(out, 'Z', sizeof out);
  EXPECT_EQ(wide_to_cmd(u"h\u00e9!", 6, out, 8), 4);
  EXPECT_STREQ(out, "h\xc3\xa9!");
  EXPECT_EQ(wide_to_cmd(u"h\u00e9!", 6, out, 3), 1);  // é would leave no room for the terminator
  EXPECT_STREQ(out, "h");
  EXPECT_EQ(wide_to_cmd(u"\xd800x", -1, out, 8), 4);  // a lone surrogate
  EXPECT_STREQ(out, "\xef\xbf\xbdx");
  EXPECT_EQ(wide_to_mb(CP_LATIN1, u"\u00e9\U0001F600", -1, out, 8), 2);
  EXPECT_STREQ(out, "\xe9?");

  // Measuring with -1 counts the terminator, 1 + 2 + 1, whereas wide_to_mb() leaves it out of its
  // result. With a length in bytes, as in the next line, it is not counted.
  EXPECT_EQ(wide_to_mb_size(u"h\u00e9", -1, CP_UTF8), 4);  // terminator counted
  EXPECT_EQ(wide_to_mb_size(u"h\u00e9", 4, CP_UTF8), 3);
  EXPECT_EQ(wide_to_mb_size(u"h\u00e9", 0, CP_UTF8), 0);
  EXPECT_EQ(wide_to_mb_size(u"a\u20ac", -1, CP_LATIN1), 3);  // '?' counts one
  EXPECT_EQ(wide_to_mb_size(u"\u00e9\u00e9", 4, 936), 4);
  EXPECT_EQ(wide_to_mb_size(u"x", -1, 123456), 0);
  // Measuring is not bound by the wide buffer's limit: 5000 characters of 3 bytes and the
  // terminator make 15001.
  std::u16string long_text(5000, u'\u20ac');
  EXPECT_EQ(wide_to_mb_size(long_text.c_str(), -1, CP_UTF8), 15001);
}

}  // namespace
