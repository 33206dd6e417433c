// Directory enumeration and the case-blind comparisons.
#include "core/exif_win.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include "support/blob.h"

using namespace pixlore;

namespace {

// Results are compared exactly with -1, 0 and 1, so a comparison that returned a byte difference
// would fail. The limit decides "abc" against "abd": equal for n = 2, -1 for n = 3. A limit past
// the end, as 50 for "cn", stops at the shorter string.
TEST(CaseBlind, Compare) {
  struct {
    const char *a, *b;
    int n;  // -2: str_icmp
    int result;
  } cases[] = {
      {"Jul", "JUL", -2, 0},
      {"abc", "abcd", -2, -1},
      {"abcd", "abc", -2, 1},
      {"b", "A", -2, 1},
      {"A", "b", -2, -1},
      {"", "", -2, 0},
      {"", "a", -2, -1},
      {"_", "A", -2, -1},     // '_' sits between 'Z' and 'a'
      {"\xe9", "a", -2, -1},  // bytes compare signed
      {"cn-serial", "CN-", 3, 0},
      {"cn", "cn-serial", 50, -1},
      {"abc", "abd", 2, 0},
      {"abc", "abd", 3, -1},
      {"abd", "ABC", 3, 1},
      {"xyz", "abc", 0, 0},
      {"ab", "AB", 5, 0},
      {"zz", "a", -1, 1},   // negative n: the lengths only
      {"a", "zz", -1, -1},
      {"ab", "zz", -1, 0},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(std::string(c.a) + " / " + c.b + " / " + std::to_string(c.n));
    // -2 is a marker of this table, so str_nicmp gets its negative limits from the -1 rows alone.
    int r = c.n == -2 ? str_icmp(c.a, c.b) : str_nicmp(c.a, c.b, c.n);
    EXPECT_EQ(r, c.result);
  }
}

class DirTest : public ::testing::Test {
 protected:
  void TearDown() override { EXPECT_TRUE(temp_.remove()) << dir_; }
  std::string path(const std::string &name) { return temp_.file(name); }
  // A failed ASSERT here leaves only this helper; the calling test runs on with the failure
  // recorded.
  void touch(const std::string &name) {
    int fd = open(path(name).c_str(), O_CREAT | O_WRONLY, 0644);
    ASSERT_GE(fd, 0);
    close(fd);
  }
  blob::TempDir temp_;
  // Initialised from temp_, so it must stay declared after it.
  const std::string dir_ = temp_.path();
};

TEST_F(DirTest, EntriesInByteOrderWithTypes) {
  // Made out of order; byte order puts capitals and digits first.
  touch("b.jpg");
  touch("B.JPG");
  touch("a.jpg");
  touch("10.tif");
  touch(".hidden");
  ASSERT_EQ(mkdir(path("sub").c_str(), 0755), 0);
  // The link leads to a directory but is expected as DIR_TYPE_LINK: the listing gives the type of
  // the link itself, not of its target.
  ASSERT_EQ(symlink("sub", path("link").c_str()), 0);
  ASSERT_EQ(mkfifo(path("pipe").c_str(), 0644), 0);

  DIR_LISTING *l = dir_open(dir_.c_str());
  ASSERT_NE(l, nullptr);
  struct {
    const char *name;
    uint8_t type;
  } expected[] = {
      {".hidden", DIR_TYPE_FILE}, {"10.tif", DIR_TYPE_FILE}, {"B.JPG", DIR_TYPE_FILE},
      {"a.jpg", DIR_TYPE_FILE},   {"b.jpg", DIR_TYPE_FILE},  {"link", DIR_TYPE_LINK},
      {"pipe", DIR_TYPE_OTHER},   {"sub", DIR_TYPE_DIR},
  };
  for (const auto &e : expected) {
    SCOPED_TRACE(e.name);
    DIR_ENTRY *d = dir_read(l);
    ASSERT_NE(d, nullptr);
    EXPECT_STREQ(d->name, e.name);
    EXPECT_EQ(d->type, e.type);
    EXPECT_EQ(d->inode, 1);
    EXPECT_EQ(d->name_length, (int)strlen(e.name));
    // The record length is the name's length plus 15: "a.jpg" gives 5 + 15 = 20.
    EXPECT_EQ(d->record_length, (int)strlen(e.name) + 15);
  }
  for (int i = 0; i < 3; i++) {  // the end stays the end
    // A value dir_read must overwrite: null with errno 0 marks the end of the listing.
    errno = 99;
    EXPECT_EQ(dir_read(l), nullptr);
    EXPECT_EQ(errno, 0);
  }
  // Every name is still known after the reads, exactly.
  for (const char *n : {".hidden", "10.tif", "B.JPG", "a.jpg", "b.jpg", "link", "pipe", "sub"})
    EXPECT_TRUE(dir_has_name(l, n)) << n;
  // Near misses: another case, a name cut short or run on, the empty name, the tail of "10.tif",
  // and a name that sorts behind the last entry.
  for (const char *n : {"A.JPG", "a.jp", "a.jpgx", "", "0.tif", "zz"}) EXPECT_FALSE(dir_has_name(l, n)) << n;
  EXPECT_FALSE(dir_has_name(nullptr, "a.jpg"));
  dir_close(l);
}

TEST_F(DirTest, EmptyAndMissingDirectories) {
  DIR_LISTING *l = dir_open(dir_.c_str());  // only "." and ".."
  ASSERT_NE(l, nullptr);
  errno = 99;
  EXPECT_EQ(dir_read(l), nullptr);
  EXPECT_EQ(errno, 0);
  dir_close(l);

  touch("file");
  const std::string refused[] = {path("missing"), path("file"), ""};
  for (const auto &name : refused) {
    SCOPED_TRACE(name);
    errno = 0;
    EXPECT_EQ(dir_open(name.c_str()), nullptr);
    // A missing path, a plain file and an empty name all give the same code, 22 (EINVAL on Linux).
    EXPECT_EQ(errno, 22);
  }
  dir_close(nullptr);
}

TEST_F(DirTest, LongNamesAndPaths) {
  std::string name(255, 'n');  // the longest name the file system allows
  touch(name);
  DIR_LISTING *l = dir_open((dir_ + "/").c_str());  // a trailing '/' is fine
  ASSERT_NE(l, nullptr);
  DIR_ENTRY *d = dir_read(l);
  ASSERT_NE(d, nullptr);
  EXPECT_EQ(std::string(d->name), name);
  EXPECT_EQ(d->name_length, 255);
  dir_close(l);

  // A directory path past 264 bytes is read like any other.
  std::string deep = dir_;
  // Each level adds 101 bytes, 404 in all, so the path passes 264 however short the temporary
  // directory's own path is. mkdir makes one level at a time.
  for (int i = 0; i < 4; i++) {
    deep += "/" + std::string(100, (char)('a' + i));
    ASSERT_EQ(mkdir(deep.c_str(), 0755), 0);
  }
  ASSERT_GT(deep.size(), 264u);
  l = dir_open(deep.c_str());
  ASSERT_NE(l, nullptr);
  EXPECT_EQ(dir_read(l), nullptr);
  EXPECT_EQ(errno, 0);
  dir_close(l);
}

// A name of 300 bytes keeps 259, and the record length follows the cut name: 259 + 15 = 274.
// Filling the same entry again with a 12-byte name shows that nothing of the longer one remains
// visible.
TEST(DirEntry, FillCutsAtTheBuffer) {
  DIR_ENTRY e;
  std::string big(300, 'x');
  dir_fill_entry(big.c_str(), &e);
  EXPECT_EQ(strlen(e.name), 259u);
  EXPECT_EQ(e.name_length, 259);
  EXPECT_EQ(e.record_length, 274);
  dir_fill_entry("IMG_0001.JPG", &e);
  EXPECT_STREQ(e.name, "IMG_0001.JPG");
  EXPECT_EQ(e.name_length, 12);
  EXPECT_EQ(e.record_length, 27);
}

}  // namespace
