// pixshow's field lists and template loading: positions in list order,
// wildcards, groups, duplicates, the 500-position limit, tag-XXXX names and
// the template sources.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "blocks/iptc.h"
#include "blocks/xmp.h"
#include "core/exif_catalogue.h"
#include "core/exif_pseudo.h"
#include "core/pixlore.h"
#include "listing/show_options.h"
#include "listing/show_select.h"
#include "support/blob.h"
#include "support/show_support.h"

using namespace pixlore;

namespace {

// The selection lives in global tables, so a test hands a list to parse and then reads the slot of
// each row: a position from 0 up when selected, a negative value when not. Tests call parse
// several times in a row and expect each successful list to replace the one before.
class ShowSelectTest : public show_support::ShowTest {
 protected:
  // Parses the list; the result and the messages.
  int parse(const std::string &list, std::string *err) {
    // GoogleTest allows one stderr capture at a time, so a test that captures by itself must not
    // call parse until that capture has ended.
    testing::internal::CaptureStderr();
    int r = pixshow_parse_field_list(list.c_str());
    *err = testing::internal::GetCapturedStderr();
    return r;
  }
  // The lookup result is used as an index unchecked, so the nickname must exist in the Exif table.
  // Names of the IPTC and pseudo tables have to be looked up in those tables instead.
  static int32_t slot_of(const char *nickname) {
    return exif_catalogue[catalogue_find_nickname(nickname)].slot;
  }
  // Counts over all four tables, so a test that knows how many rows it expects also proves that no
  // other row kept a slot from an earlier selection.
  static int selected_rows() {
    int n = 0;
    for (int r = 0; r < EXIF_CATALOGUE_ROWS; r++) n += exif_catalogue[r].slot >= 0;
    for (int r = 0; r < IPTC_TABLE_SIZE; r++) n += iptc_dataset_table[r].slot >= 0;
    for (int r = 0; r <= XMP_PROPERTY_END; r++) n += xmp_properties[r].slot >= 0;
    for (int r = 0; r < PSEUDO_END_ROW; r++) n += pseudo_fields[r].slot >= 0;
    return n;
  }
};

// No list is parsed here: this is the selection the fixture starts with, which the next test
// expects to be gone after its first list.
TEST_F(ShowSelectTest, DefaultSelection) {
  EXPECT_EQ(pseudo_fields[pseudo_find_nickname("file-name-full")].slot, 0);
  const char *columns[] = {"width",     "height",   "exp-time", "f-number", "date-taken", "exp-prog",
                           "shutter",   "aperture", "exp-bias", "meter-mode", "flash"};
  // Position 0 belongs to the file name, so the columns run from 1 to 11.
  for (int i = 0; i < 11; i++) {
    SCOPED_TRACE(columns[i]);
    EXPECT_EQ(slot_of(columns[i]), i + 1);
  }
  // One file name and 11 columns make 12, hence nothing else is selected.
  EXPECT_EQ(selected_rows(), 12);
}

TEST_F(ShowSelectTest, NamesInListOrder) {
  std::string err;
  // Set beforehand so that the 0 checked below shows that parsing a plain name list clears the
  // flag.
  show_options.group_exif = 1;
  // The blank after the comma and the capitals must not matter.
  ASSERT_EQ(parse("model, MAKE", &err), 0);
  EXPECT_EQ(err, "");
  EXPECT_EQ(slot_of("model"), 0);
  EXPECT_EQ(slot_of("make"), 1);
  EXPECT_EQ(selected_rows(), 2);  // the default columns are gone
  EXPECT_EQ(show_options.group_exif, 0);
  // file-name-full was selected: files without metadata are listed now.
  EXPECT_EQ(show_options.list_empty_files, 1);

  // A repeated or unknown name costs a warning only; the result stays 0 because one name was
  // usable.
  ASSERT_EQ(parse("make,make,nonesuch", &err), 0);
  EXPECT_EQ(err,
            "Warning: Duplicate field name 'make' ignored\n"
            "Warning: Unknown field name 'nonesuch' ignored.\n");
  EXPECT_EQ(selected_rows(), 1);

  // The unknown-name warning is one that /q does not silence.
  exif_settings->no_warnings = 1;
  // The second make is still a duplicate, but its warning is silenced now, so only the unknown
  // name is reported.
  ASSERT_EQ(parse("make,nonesuch,make", &err), 0);
  EXPECT_EQ(err, "Warning: Unknown field name 'nonesuch' ignored.\n");
}

TEST_F(ShowSelectTest, Wildcards) {
  std::string err;
  ASSERT_EQ(parse("cn-*", &err), 0);
  int expected = 0, last = -1;
  for (int32_t r = 1; r < EXIF_END_ROW; r++) {
    const FIELD_DEF &f = exif_catalogue[r];
    // A matching prefix is not enough: pointer rows and rows marked SLOT_NEVER stay unselected
    // under a wildcard, and both must keep a negative slot.
    if (strncmp(f.nickname, "cn-", 3) != 0 || f.ifd_pointer || f.slot == SLOT_NEVER) {
      EXPECT_LT(f.slot, 0) << f.nickname;
      continue;
    }
    // Since last starts at -1, the first match must have slot 0 and each later match exactly one
    // more; a gap or a swap fails here.
    EXPECT_EQ(f.slot, last + 1) << f.nickname;  // table order
    last = f.slot;
    expected++;
  }
  // Without a lower bound the test would also pass if the prefix matched nothing at all.
  EXPECT_GT(expected, 100);
  EXPECT_EQ(selected_rows(), expected);

  ASSERT_EQ(parse("ip-*", &err), 0);
  int iptc = 0;
  for (int r = 1; r < IPTC_END_ROW; r++)
    if (strncmp(iptc_dataset_table[r].nickname, "ip-", 3) == 0 &&
        iptc_dataset_table[r].slot != IPTC_SLOT_NEVER) {
      // The counter moves only on matching rows, so skipped rows leave no hole in the positions.
      EXPECT_EQ(iptc_dataset_table[r].slot, iptc++);
    }
  EXPECT_GT(iptc, 20);
  EXPECT_EQ(selected_rows(), iptc);
}

TEST_F(ShowSelectTest, Groups) {
  std::string err;
  // The group has already taken make, so naming it afterwards is a duplicate.
  ASSERT_EQ(parse("exif-common,make", &err), 0);
  EXPECT_EQ(err, "Warning: Duplicate field name 'make' ignored\n");
  EXPECT_EQ(show_options.group_exif + show_options.group_iptc + show_options.group_xmp, 0);
  for (int32_t r = 0; r < EXIF_END_ROW; r++) {
    const FIELD_DEF &f = exif_catalogue[r];
    // Comparing the two truth values catches both a common row that was left out and a row that
    // was selected without being common.
    bool common = f.exif_common && !f.ifd_pointer && (f.group == GROUP_IFD0 || f.group == GROUP_EXIF);
    EXPECT_EQ(f.slot >= 0, common) << f.nickname;
  }

  ASSERT_EQ(parse("all", &err), 0);
  EXPECT_EQ(show_options.group_exif + show_options.group_iptc + show_options.group_xmp +
                show_options.group_rmeta,
            4);
  // Far above 500: the limit that stops a wildcard in LimitAndFailures does not cut off the
  // groups.
  EXPECT_GT(selected_rows(), 1700);
  // RMETA rows move behind all the others.
  int32_t highest_other = -1, lowest_rmeta = 1 << 30;
  for (int32_t r = 1; r < EXIF_END_ROW; r++) {
    const FIELD_DEF &f = exif_catalogue[r];
    if (f.slot < 0) continue;
    if (f.group == GROUP_RICOH_CUSTOM)
      lowest_rmeta = std::min(lowest_rmeta, f.slot);
    else
      highest_other = std::max(highest_other, f.slot);
  }
  // If the lowest RMETA slot lies above the highest other one, every RMETA row follows all the
  // rest of the Exif table.
  EXPECT_GT(lowest_rmeta, highest_other);

  // The group flags set by the list before must be cleared, leaving only the one named here.
  ASSERT_EQ(parse("rmeta", &err), 0);
  EXPECT_EQ(show_options.group_rmeta, 1);
  EXPECT_EQ(show_options.group_exif, 0);
}

TEST_F(ShowSelectTest, IptcDuplicateIsNotFound) {
  std::string err;
  // Unlike a repeated make, a repeated IPTC name gets both messages. The result is still 0, as its
  // first mention was selected.
  ASSERT_EQ(parse("ip-keyword,ip-keyword", &err), 0);
  EXPECT_EQ(err,
            "Warning: Duplicate field name 'ip-keyword' ignored\n"
            "Warning: Unknown field name 'ip-keyword' ignored.\n");
}

TEST_F(ShowSelectTest, LimitAndFailures) {
  // A wildcard takes rows up to the limit; the name behind it is one too many.
  std::string err;
  ASSERT_EQ(parse("*,make", &err), 0);
  EXPECT_EQ(err, "Warning: More than 500 fields specified, remainder ignored.\n");
  EXPECT_EQ(selected_rows(), 500);
  // Reaching the limit with the last name is no warning.
  std::string list = "*";
  ASSERT_EQ(parse(list, &err), 0);
  EXPECT_EQ(err, "");

  // Three digits after the prefix are refused with an error, and the name then counts as unknown
  // as well. With no usable name left the result is 1.
  ASSERT_EQ(parse("tag-9c9,nonesuch", &err), 1);
  EXPECT_EQ(err,
            "Error: Invalid tag nickname 'tag-9c9', must formatted as 'tag-9999' where 9999 are "
            "hexadecimal digits\n"
            "Warning: Unknown field name 'tag-9c9' ignored.\n"
            "Warning: Unknown field name 'nonesuch' ignored.\n"
            "Error: No valid fields names specified.\n");

  blob::TempDir dir;
  std::string file = dir.write("fields.txt", blob::text("model\nmake\n"));
  ASSERT_EQ(parse("@" + file, &err), 0);
  EXPECT_EQ(slot_of("model"), 0);
  EXPECT_EQ(slot_of("make"), 1);

  // An unreadable list file is an empty list.
  ASSERT_EQ(parse("@" + dir.file("missing.txt"), &err), 1);
  // Only this message is searched for, so other output about the missing file does not matter
  // here.
  EXPECT_NE(err.find("Error: No valid fields names specified.\n"), std::string::npos);
}

TEST_F(ShowSelectTest, Templates) {
  // The template ends in a backslash and the letter n, not a line break; loading must keep the two
  // characters as they are.
  EXPECT_EQ(load_template("{make} {model}\\n"), 0);
  EXPECT_EQ(std::string(show_options.template_text, (size_t)show_options.template_length),
            "{make} {model}\\n");

  blob::TempDir dir;
  std::string file = dir.write("t.txt", blob::text("{exif-head}Head\n{exif-file}{make}\n"));
  EXPECT_EQ(load_template(("@" + file).c_str()), 0);  // replaces the first
  EXPECT_EQ(std::string(show_options.template_text, (size_t)show_options.template_length),
            "{exif-head}Head\n{exif-file}{make}\n");

  std::string empty = dir.write("empty.txt", blob::Bytes{});
  // One capture spans all three failures, so the exact comparison below also proves that the empty
  // argument prints nothing.
  testing::internal::CaptureStderr();
  EXPECT_EQ(load_template(("@" + empty).c_str()), 1);
  EXPECT_EQ(load_template(("@" + dir.file("none.txt")).c_str()), 1);
  EXPECT_EQ(load_template(""), 1);  // no message of its own
  EXPECT_EQ(testing::internal::GetCapturedStderr(),
            "Error: Can't determine size of template file '" + empty +
                "', or file is empty\n"
                "Error: Can't determine size of template file '" +
                dir.file("none.txt") + "', or file is empty\n");
}

}  // namespace
