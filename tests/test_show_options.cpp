// pixshow's option scan: every option's effect and message, the combination
// checks, the usage and character-set screens, and the shared version screen.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "core/exif_charset.h"
#include "core/exif_version.h"
#include "core/pixlore.h"
#include "listing/show_options.h"
#include "support/show_support.h"

using namespace pixlore;
using show_support::scan_options;

namespace {

// Runs the option scan on made-up command lines and checks its return value, the text it writes to
// stdout and stderr, and the option state it leaves behind. That state sits in two globals:
// show_options for listing choices and exif_settings for settings such as quote, separator and
// templates. The scans come first, then the usage, character-set and version screens, which are
// called directly with stdout captured. A captured text must be fetched before the next capture
// starts.
class ShowOptionsTest : public show_support::ShowTest {};

// One command line with everything the scan should give back for it. Both texts are compared
// whole, so an empty string means the scan must stay silent on that stream.
struct SCAN_CASE {
  // The arguments without the program name, yet results count as if it stood at position 0.
  std::vector<std::string> args;
  // Position of the first argument after the options, or -1 when the command line is refused. For
  // {"-o", "l", "a.jpg"} it is 3, the place of a.jpg; with no file name it is one past the last
  // argument, as in 2 for "-y" alone. An empty command line gives 0, not 1.
  int result;
  // Expected stdout. Unknown options, missing arguments and bad output variants such as 'dx'
  // report here, and a bad variant does not stop the scan: the result is still 3.
  const char *out;
  // Expected stderr, in the order the checks run. With "-e . -o s -t ." the /t message precedes
  // the /e one although -e was given first.
  const char *err;
};

// The table mixes accepted and refused lines, since several checks depend on defaults. "-k ;"
// alone clashes with the default newline replacement, while adding "-n 00" changes that
// replacement and passes.
TEST_F(ShowOptionsTest, ResultsAndMessages) {
  const SCAN_CASE cases[] = {
      {{}, 0, "", ""},
      {{"//"}, 2, "", ""},
      {{"-o", "l", "a.jpg"}, 3, "", ""},
      {{"/o", "d", "/f", "make,model"}, -1, "",
       "Error: /f option with individual fields cannot be used with '/o d'\n"
       "       Use /f exif, /f iptc, /f xmp, or /f rmeta.\n"},
      // exif hands out more than 500 positions, so make is one name too many.
      {{"-o", "d", "-f", "exif,make"}, 5, "",
       "Warning: More than 500 fields specified, remainder ignored.\n"},
      {{"-o", "t"}, -1, "",
       "Error: /o option specifies template output, but no template supplied (use /s option)\n"},
      {{"-s", "{make}"}, -1, "",
       "Error: /s option cannot be specified unless '/o t' option also specified\n"},
      {{"-o", "l", "-s", "{make}"}, -1, "",
       "Error: /s option cannot be specified unless '/o t' option also specified\n"},
      {{"-o", "t", "-s", "{make}"}, 5, "", ""},
      {{"-t", ".", "-w", ".", "-e", "."}, 7, "", ""},
      {{"-t", ".", "-o", "l"}, -1, "",
       "Error: /t and cannot be specified with /o or /f on the same command\n"},
      // The /f-with-/o-d check runs only while no error has been recorded.
      {{"-w", ".", "-f", "make"}, -1, "",
       "Error: /w cannot be specified with /o or /f on the same command\n"},
      {{"-e", ".", "-o", "s", "-t", "."}, -1, "",
       "Error: /t and cannot be specified with /o or /f on the same command\n"
       "Error: /e cannot be specified with /o or /f on the same command\n"},
      {{"-t", "{file-name-thumb}"}, -1, "",
       "Error: Thumbnail file template (/t) cannot contain [file-name-thumb]\n"},
      {{"-t", "x{File-Name-Thumbnail}"}, -1, "",
       "Error: Thumbnail file template (/t) cannot contain [file-name-thumb]\n"},
      {{"-w", "{FILE-NAME-AUDIO}.wav"}, -1, "",
       "Error: Audio file template (/w) cannot contain [file-name-audio]\n"},
      {{"-e", "{file-name-exi}"}, -1, "",
       "Error: EXIF Save file template (/e) cannot contain [file-name-exi]\n"},
      {{"-k", ";"}, -1, "",
       "Error: Quote character (/k option) and newline replacement character (/n option) cannot "
       "be the same\n\n"},
      {{"-k", ";", "-n", "00"}, 5, "", ""},
      {{"-y"}, 2, "", ""},
      {{"-q", "-y"}, -1, "", "Error: /y option must be the first option on the command line.\n"},
      {{"-o", "l", "-o", "s"}, -1, "", "Error: More than one /o option specified\n"},
      {{"-o", "q", "-j", "0x2c"}, -1, "", "Error: Unknown output option specified 'q'.\n"},
      {{"-o", "dx", "x.jpg"}, 3, "Error: Invalid output list option 'dx' specified.\n", ""},
      {{"-o", "lz"}, 3, "Error: Invalid output list option 'lz' specified.\n", ""},
      {{"-c", "x"}, -1, "", "Error: Unknown separator character 'x' specified.\n"},
      {{"-j", "zz"}, -1, "", "Error: Separator character (/j zz) is invalid\n"},
      {{"-n", "zz"}, -1, "", "Error: /n newline replacement character (zz) is invalid\n"},
      {{"-l", "x"}, -1, "", "Error: /l option depracated, use 'pixfields /f' instead.\n"},
      {{"-Q"}, -1, "Pixlore: illegal option -- Q\n", ""},
      {{"-o"}, -1, "Pixlore: option requires an argument -- o\n", ""},
      {{"-p", "cmd=mac"}, -1, "",
       "Error: Can't set CMD character set name to 'MAC' on /p option, only ACP and OEM are "
       "valid.\n"},
  };
  for (const SCAN_CASE &c : cases) {
    std::string label;
    for (const std::string &a : c.args) label += a + " ";
    SCOPED_TRACE(label);
    // Settings outlive a scan, so each row starts from fresh ones. Otherwise the quote character
    // set by a "-k ;" row could carry over into the rows after it.
    init_settings(0, 0);
    std::string out, err;
    // EXPECT rather than ASSERT, so one failing row does not hide the rest; the trace label names
    // the row.
    EXPECT_EQ(scan_options(c.args, &out, &err), c.result);
    EXPECT_EQ(out, c.out);
    EXPECT_EQ(err, c.err);
  }
}

// Scans repeatedly without resetting the settings in between. Repeating -o in separate scans is no
// error, because the check for a second /o covers one command line only.
TEST_F(ShowOptionsTest, OptionEffects) {
  std::string out, err;
  // Fifteen arguments precede f.jpg, hence 16. The upper-case T and LF show that these option
  // values are accepted in either case.
  ASSERT_EQ(scan_options({"-a", "-r", "-q", "-u", "-x", "-c", "T", "-j", ";", "-k", "'", "-n",
                          "012", "-o", "LF", "f.jpg"},
                         &out, &err),
            16);
  // A reference to the global, not a copy, so it always shows the latest scan.
  const SHOW_OPTIONS &o = show_options;
  const SETTINGS *s = exif_settings;
  EXPECT_EQ(o.absolute_paths, 1);
  EXPECT_EQ(o.recurse, 1);
  EXPECT_EQ(s->no_warnings, 1);
  EXPECT_EQ(s->raw_values, 1);
  EXPECT_EQ(s->excel_compat, 1);
  EXPECT_EQ(o.list_separator, '\t');
  EXPECT_EQ(s->separator, ';');
  EXPECT_EQ(s->quote, '\'');
  EXPECT_EQ(o.newline_char, '\n');  // octal 012
  EXPECT_EQ(o.out_format, SHOW_FORMAT_LIST);
  EXPECT_EQ(o.list_variant, LIST_FULLNAME);
  // One sum checks four flags: with a list format and no -f, no group is selected.
  EXPECT_EQ(o.group_exif + o.group_iptc + o.group_xmp + o.group_rmeta, 0);

  // The forms a character code can take: "59" is decimal for ';', "0x2C" is hex 44 for ',', and
  // "00" is code 0. A single "0" is the digit itself, not code 0.
  struct {
    const char *arg;
    char expected;
  } newline[] = {{"00", 0}, {"59", ';'}, {"0", '0'}, {"0x2C", ','}};
  for (const auto &n : newline) {
    SCOPED_TRACE(n.arg);
    // Only acceptance matters here; a refused value would return -1 and leave nothing worth
    // comparing.
    ASSERT_GT(scan_options({"-n", n.arg}, &out, &err), 0);
    EXPECT_EQ(show_options.newline_char, n.expected);
  }

  // A field list names its groups whichever side of /o l it stands.
  ASSERT_EQ(scan_options({"-f", "exif", "-o", "l"}, &out, &err), 5);
  EXPECT_EQ(show_options.group_exif, 1);
  EXPECT_EQ(show_options.group_iptc, 0);
  ASSERT_EQ(scan_options({"-o", "l", "-f", "exif"}, &out, &err), 5);
  EXPECT_EQ(show_options.group_exif, 1);

  // -d switches on two settings, debug and trace.
  ASSERT_EQ(scan_options({"-o", "dn", "-d"}, &out, &err), 4);
  EXPECT_EQ(show_options.show_nicknames, 1);
  EXPECT_EQ(exif_settings->debug, 1);
  EXPECT_EQ(exif_settings->trace, 1);

  ASSERT_EQ(scan_options({"-h", "-i", "-v"}, &out, &err), 4);
  // The sum is 3 only if asking for help does not end the scan before -i and -v are read.
  EXPECT_EQ(show_options.show_help + show_options.show_charsets + show_options.show_version, 3);
  ASSERT_EQ(scan_options({"/?"}, &out, &err), 2);
  EXPECT_EQ(show_options.show_help, 1);
}

// The name templates are the settings' own copies, not the argument texts.
TEST_F(ShowOptionsTest, NameTemplatesAreCopied) {
  std::string out, err;
  ASSERT_EQ(scan_options({"-t", "{file-base}_small.jpg", "-w", "{file-base}.riff", "-e", "."}, &out,
                         &err),
            7);
  const SETTINGS *s = exif_settings;
  // Building the string from pointer and length checks the stored length along with the text.
  EXPECT_EQ(std::string(s->thumb_template, (size_t)s->thumb_template_len), "{file-base}_small.jpg");
  EXPECT_EQ(std::string(s->audio_template, (size_t)s->audio_template_len), "{file-base}.riff");
  // A lone "." asks for the default name, which for -e is the file's base name with .exi.
  EXPECT_EQ(std::string(s->meta_template, (size_t)s->meta_template_len), "{file-base}.exi");
  // The argument arrays of the scan are gone by now; overwrite what they
  // used to hold and scan again with other arguments.
  ASSERT_EQ(scan_options({"-q", "xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx"}, &out, &err), 2);
  // Unlike the length-based checks above, this one also needs the stored copy to end in a null
  // character.
  EXPECT_STREQ(s->thumb_template, "{file-base}_small.jpg");
  // The switches belong to one scan and are cleared by the next, while the template texts stay.
  EXPECT_EQ(show_options.do_thumbnail + show_options.do_audio + show_options.do_exif_save, 0);
}

TEST_F(ShowOptionsTest, UsageScreen) {
  testing::internal::CaptureStdout();
  pixshow_usage();
  std::string usage = testing::internal::GetCapturedStdout();
  const std::string head = "\nNAME\n\n   pixshow - list meta data from one or more image files\n\nSYNOPSIS\n";
  // substr shortens its count at the end of the text, so a screen that is too short fails the
  // comparison instead of throwing.
  EXPECT_EQ(usage.substr(0, head.size()), head);
  EXPECT_NE(usage.find("   pixshow [options] /o [d|dn|l|lh|ln|lf|s|t|x] [/f field-list] \\\n"
                       "                                        [/c [c|t]] [/j x] [/k x] [/n x] "
                       "file...\n\n"),
            std::string::npos);
  EXPECT_NE(usage.find("            These value can also be set using the PIXLORE_CS_CMD, \n"
                       "            PIXLORE_CS_EXIF, PIXLORE_CS_IPTC environment variables.\n"),
            std::string::npos);
  const std::string tail = "command.\n   /?       Display this usage information.\n\n";
  // The tail is located from the end; a screen shorter than the tail would wrap the subtraction
  // and make substr throw.
  EXPECT_EQ(usage.substr(usage.size() - tail.size()), tail);
  // A percent sign would mean a leftover format placeholder or a doubled %% printed as it stands.
  EXPECT_EQ(usage.find("%"), std::string::npos);
  // The line count covers the text between the checked pieces, so adding or removing a usage line
  // means changing this number.
  EXPECT_EQ(std::count(usage.begin(), usage.end(), '\n'), 85);
}

TEST_F(ShowOptionsTest, CharacterSets) {
  // UTF-8 is shown by name and 1252 by number, so the two pages cover both forms.
  exif_settings->exif_cp = CP_UTF8;
  exif_settings->iptc_cp = 1252;
  testing::internal::CaptureStdout();
  print_charsets();
  // The test does not set the command pages, so their names are looked up instead of being written
  // out.
  std::string cmd = codepage_name(exif_settings->cmd_cp);
  EXPECT_EQ(testing::internal::GetCapturedStdout(),
            "Command Character Set: " + cmd + " (Input text files: " +
                codepage_name(exif_settings->cmd_in_cp) +
                ")\nEXIF Character Set   : UTF-8\nIPTC Character Set   : 1252\n");
}

// Needs no fixture, as the screen depends here on the program name alone. That name fills the
// title and the usage hint, and also decides the extra parts: pixamend adds the libjpeg notice,
// and pixclone shows $B0.000 where the others show $B1.9.
TEST(VersionScreen, SharedForm) {
  testing::internal::CaptureStdout();
  print_version("pixshow");
  EXPECT_EQ(testing::internal::GetCapturedStdout(),
            "\npixshow V3.1.4 - 05-February-2011\n\n"
            "For usage information enter 'pixshow /h'\n\n"
            "Copyright (c) 2011 The Pixlore Project\n"
            "Web  : https://pixlore.example.org/\n"
            "Email: pixlore@example.org\n\n"
            "Build Ref : M1.9 $B1.9 $U1.9 $L1.0 $\n");
  testing::internal::CaptureStdout();
  print_version("pixamend");
  std::string amend = testing::internal::GetCapturedStdout();
  // 36 is the length of the expected title line, counting the newline at both ends.
  EXPECT_EQ(amend.substr(0, 36), "\npixamend V3.1.4 - 05-February-2011\n");
  EXPECT_NE(amend.find("Email: pixlore@example.org\n\n"
                       "This program uses the Independant JPEG Group's libjpeg Ver.6b\n"
                       "to generate thumbnail images.\n\n"
                       "Build Ref : M1.9 $B1.9 $"),
            std::string::npos);
  testing::internal::CaptureStdout();
  print_version("pixclone");
  std::string clone = testing::internal::GetCapturedStdout();
  EXPECT_NE(clone.find("'pixclone /h'"), std::string::npos);
  EXPECT_NE(clone.find("Build Ref : M1.9 $B0.000 $U1.9 $L1.0 $\n"), std::string::npos);
}

}  // namespace
