// File names: the name helpers, renaming without replacing, the created-file
// list and pixclone's remembered names.
#include "core/exif_names.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ftw.h>
#include <string>
#include <vector>
#include <sys/stat.h>
#include <unistd.h>
#include <utime.h>

#include "core/exif_date.h"
#include "core/pixlore.h"

using namespace pixlore;

namespace {

TEST(FileNames, NumberedNames) {
    struct Case {
        const char *name;
        int n;
        const char *expected;
    } cases[] = {
        {"photo.jpg", 3, "photo(3).jpg"},
        {"photo", 3, "photo(3)"},
        {".profile", 3, ".profile(3)"},
        {"photo.jpg", 150, "photo(99).jpg"},
        {"a.b.jpg", 1, "a.b(1).jpg"},
        {"dir.x/photo", 2, "dir.x/photo(2)"},     // a '.' of a directory is no extension
        {"dir/.profile", 2, "dir/.profile(2)"},   // nor one that begins the name
        {"dir/p.jpg", 12, "dir/p(12).jpg"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.name) + " " + std::to_string(c.n));
        char out[EXIF_NAME_SIZE];
        make_numbered_name(c.name, c.n, out);
        EXPECT_STREQ(out, c.expected);
    }
    // And back, for the names make_numbered_name makes and no others.
    struct Back {
        const char *name;
        const char *base;  // null: no numbered name
        int n;
    } backs[] = {
        {"photo(3).jpg", "photo.jpg", 3}, {"photo(99)", "photo", 99},   {".profile(3)", ".profile", 3},
        {"a.b(1).jpg", "a.b.jpg", 1},     {"photo(03).jpg", nullptr, 0}, {"photo(100).jpg", nullptr, 0},
        {"photo(0).jpg", nullptr, 0},     {"photo().jpg", nullptr, 0},   {"(3).jpg", nullptr, 0},
        {"photo(3)x.jpg", nullptr, 0},    {"photo.jpg", nullptr, 0},     {"photo(3).jpg(1)", "photo.jpg(1)", 3},
    };
    // A number is accepted from 1 to 99, without leading zeros, directly before the extension and
    // with something in front of it. In photo(3).jpg(1) the last dot makes "jpg(1)" the extension,
    // so the number taken off is the 3 and photo.jpg(1) remains.
    for (const Back &b : backs) {
        SCOPED_TRACE(b.name);
        char out[EXIF_NAME_SIZE];
        int n = -1;
        EXPECT_EQ(numbered_name_base(b.name, out, sizeof out, &n), b.base != nullptr);
        // After a refusal neither the buffer nor the number is checked, so callers can rely on
        // them just when the function returned true.
        if (b.base) {
            EXPECT_STREQ(out, b.base);
            EXPECT_EQ(n, b.n);
        }
    }
    char small[13];  // "photo(3).jpg" and its NUL
    // The size argument counts the terminating NUL: photo(3).jpg has 12 characters, so a size of
    // 12 is refused with -1 and 13 is just enough.
    EXPECT_EQ(make_numbered_name_sized("photo.jpg", 3, small, sizeof small - 1), -1);
    EXPECT_EQ(make_numbered_name_sized("photo.jpg", 3, small, sizeof small), 0);
    EXPECT_STREQ(small, "photo(3).jpg");
}

TEST(FileNames, ExtensionsAndParts) {
    struct Case {
        const char *name;
        const char *backup;  // insert_before_extension with "-be"
        const char *ext;
        const char *base;
        const char *thm;     // set_file_extension with "thm"
    } cases[] = {
        {"photo.jpg", "photo-be.jpg", "jpg", "photo", "photo.thm"},
        {"photo", "photo-be", "", "photo", "photo.thm"},
        {"a.b.c", "a.b-be.c", "c", "a.b", "a.b.thm"},
        {".jpg", "-be.jpg", "jpg", "", ".thm"},
        {"IMG_0001.JPG", "IMG_0001-be.JPG", "JPG", "IMG_0001", "IMG_0001.thm"},
        {"dir.x/photo", "dir.x/photo-be", "", "dir.x/photo", "dir.x/photo.thm"},
        {"d/a.jpg", "d/a-be.jpg", "jpg", "d/a", "d/a.thm"},
    };
    // These helpers treat a leading dot as the start of an extension: .jpg has extension jpg and
    // an empty base. make_numbered_name differs, as it takes .profile for a name without
    // extension. A dot in a directory part is ignored by both.
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        char out[EXIF_NAME_SIZE];
        EXPECT_EQ(insert_before_extension(c.name, "-be", out), 0);
        EXPECT_STREQ(out, c.backup);
        get_file_ext(c.name, out);
        EXPECT_STREQ(out, c.ext);
        get_file_base(c.name, out);
        EXPECT_STREQ(out, c.base);
        // Replaces an existing extension and adds one where there is none, so photo.jpg and photo
        // both end up as photo.thm.
        set_file_extension(c.name, "thm", out);
        EXPECT_STREQ(out, c.thm);
    }
}

TEST(FileNames, TooLongNames) {
    std::string longname(EXIF_NAME_SIZE - 4, 'a');
    longname += ".jpg";  // EXIF_NAME_SIZE characters: one too many already
    char out[EXIF_NAME_SIZE];
    // Overflow is reported with -1, yet the buffer still holds a terminated string cut to the
    // EXIF_NAME_SIZE - 1 characters that fit.
    EXPECT_EQ(insert_before_extension(longname.c_str(), "-be", out), -1);
    EXPECT_EQ(strlen(out), EXIF_NAME_SIZE - 1);
    // These two helpers end the process with exit code 1 instead of returning an error.
    // EXPECT_EXIT runs each call in a child process, so the test itself carries on; the empty
    // pattern accepts whatever the child prints.
    EXPECT_EXIT(make_numbered_name(longname.c_str(), 1, out), testing::ExitedWithCode(1), "");
    EXPECT_EXIT(set_file_extension(longname.c_str(), "jpeg", out), testing::ExitedWithCode(1), "");
}

TEST(FileNames, SplitDirName) {
    struct Case {
        const char *path;
        const char *dir;
        const char *name;
    } cases[] = {
        {"/photos/a.jpg", "/photos", "a.jpg"},
        {"photos/x/a.jpg", "photos/x", "a.jpg"},
        {"a.jpg", "", "a.jpg"},
        {"/a.jpg", "/", "a.jpg"},
        {"dir/", "dir", ""},
    };
    // The separator between the parts is dropped, except for a file in the root: /a.jpg keeps "/"
    // as its directory, since an empty one would make it look like the relative name a.jpg. A path
    // ending in a slash yields an empty name.
    for (const Case &c : cases) {
        SCOPED_TRACE(c.path);
        char dir[EXIF_NAME_SIZE], name[EXIF_NAME_SIZE];
        EXPECT_EQ(split_dir_name(c.path, dir, name), 0);
        EXPECT_STREQ(dir, c.dir);
        EXPECT_STREQ(name, c.name);
    }
}

TEST(FileNames, Cleaning) {
    // The helpers edit their argument in place, which is why the inputs are writable arrays and
    // not pointers to literals.
    char a[] = "D:/x:y?.jpg";
    sanitize_file_name(a, '-');
    EXPECT_STREQ(a, "D-/x-y-.jpg");  // the separator stays
    char b[] = "a\\b*c\"d<e>f|g";
    sanitize_file_name(b, '_');
    EXPECT_STREQ(b, "a_b_c_d_e_f_g");
    char c[] = "a b\\c";
    // The last argument decides about spaces: with 1 they are replaced as well, with 0 they stay.
    // Unlike sanitize_file_name, this function also replaces '/', so giving it a whole path would
    // flatten the path into one name.
    replace_invalid_name_chars(c, '_', 1);
    EXPECT_STREQ(c, "a_b_c");
    char d[] = "a b/c:d";
    replace_invalid_name_chars(d, '-', 0);
    EXPECT_STREQ(d, "a b-c-d");
    char e[] = "abcabc";
    // The second argument is a set of characters, not a substring: each b and each c becomes its
    // own x, so the length of the name does not change.
    replace_name_chars(e, "bc", 'x');
    EXPECT_STREQ(e, "axxaxx");
}

TEST(FileNames, TempNames) {
    char first[32], second[32], expected[32];
    make_temp_name(first, sizeof first);
    make_temp_name(second, sizeof second);
    // A temporary name is the prefix, the process id in lower-case hexadecimal and a decimal
    // counter, with nothing between id and counter.
    snprintf(expected, sizeof expected, "pixlore_%lx", (unsigned long)getpid());
    ASSERT_EQ(strncmp(first, expected, strlen(expected)), 0);
    ASSERT_EQ(strncmp(second, expected, strlen(expected)), 0);
    // Only the step between two calls is checked, not the counter's value, because other tests in
    // this process also draw names from it.
    EXPECT_EQ(atoi(second + strlen(expected)), atoi(first + strlen(expected)) + 1);
}

// The names a walk takes for another run's output, and those it does not.
TEST(FileNames, TempAndBackupShapes) {
    char own[32];
    // Ties the recogniser to the generator: if one format changes without the other, this fails
    // even though the fixed strings below still pass.
    make_temp_name(own, sizeof own);
    EXPECT_TRUE(is_temp_name(own));
    struct Case {
        const char *name;
        bool temp;
        const char *original;  // backup_original_name, null: no backup name
    } cases[] = {
        {"pixlore_1a2b0", true, nullptr},
        {"pixlore_31ba0c12", true, nullptr},
        {"pixlore_a5", true, nullptr},
        {"pixlore_", false, nullptr},
        {"pixlore_7", false, nullptr},              // an id and a counter: two characters at least
        {"pixlore_0a1", false, nullptr},            // a process id has no leading zero
        {"pixlore_1a2b", false, nullptr},           // the counter is decimal
        {"pixlore_1A2B0", false, nullptr},          // lower-case hexadecimal
        {"pixlore_1a2b0.jpg", false, nullptr},
        {"pixlore_names_x", false, nullptr},
        {"Pixlore_1a2b0", false, nullptr},
        {"pixlore_1234567890abcdef12345678901", false, nullptr},  // 27 after the prefix
        {"pixlore_1234567890abcdef1234567890", true, nullptr},    // 26
        {"x-be.jpg", false, "x.jpg"},
        {"x-be(1).jpg", false, "x.jpg"},
        {"x-be(99).jpg", false, "x.jpg"},
        {"x-be(100).jpg", false, nullptr},
        {"x-be(0).jpg", false, nullptr},
        {"x-be(01).jpg", false, nullptr},
        {"x-be().jpg", false, nullptr},
        {"x(1).jpg", false, nullptr},
        {"x-be", false, "x"},
        {"x-be(2)", false, "x"},
        {"a.tar-be.gz", false, "a.tar.gz"},
        {"-be.jpg", false, ".jpg"},
        {"x-be-be.jpg", false, "x-be.jpg"},
        {"photo(3)-be.jpg", false, "photo(3).jpg"},
        {"maybe.jpg", false, nullptr},
        {"x.be.jpg", false, nullptr},
        {"x-be.", false, "x."},
        {"-be", false, nullptr},
        {"-be(1)", false, nullptr},
    };
    // After the prefix a temporary name needs 2 to 26 characters, lower-case hexadecimal and
    // ending in a decimal digit. For a backup name, one -be with an optional (1) to (99) is taken
    // out before the extension, so x-be-be.jpg gives x-be.jpg. If nothing would remain, as with
    // -be alone, it is no backup name, while -be.jpg still leaves .jpg.
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(is_temp_name(c.name), c.temp);
        char out[EXIF_NAME_SIZE];
        bool backup = backup_original_name(c.name, out, sizeof out);
        EXPECT_EQ(backup, c.original != nullptr);
        // A mismatch in the check above does not stop the test, so the names are compared just
        // when a result is both reported and expected.
        if (backup && c.original) {
            EXPECT_STREQ(out, c.original);
        }
    }
    char small[6];  // "x.jpg" and its NUL
    // A buffer too small for the original name makes the function return false, the same answer as
    // for a name that is no backup, so callers cannot tell the two apart by the result.
    EXPECT_FALSE(backup_original_name("x-be.jpg", small, sizeof small - 1));
    EXPECT_TRUE(backup_original_name("x-be.jpg", small, sizeof small));
}

// A fresh directory, removed with everything in it at the end.
class TempDir : public testing::Test {
  protected:
    std::string dir;
    // Some tests change the working directory, which belongs to the whole process, so the starting
    // one is kept here for TearDown.
    char saved_cwd[EXIF_NAME_SIZE] = {0};
    void SetUp() override {
        ASSERT_NE(getcwd(saved_cwd, sizeof saved_cwd), nullptr);
        // mkdtemp writes the generated characters over the XXXXXX, so the template has to be a
        // writable array; it holds the real path afterwards.
        char tmpl[] = "/tmp/pixlore_names_XXXXXX";
        ASSERT_NE(mkdtemp(tmpl), nullptr);
        dir = tmpl;
    }
    void TearDown() override {
        // This has to come before the removal. If the process stayed in a deleted directory,
        // getcwd in the next test's SetUp would fail.
        EXPECT_EQ(chdir(saved_cwd), 0);
        // FTW_DEPTH visits the contents before their directory, because remove fails on a
        // directory that is not empty. FTW_PHYS keeps the walk from following symbolic links, so
        // the links some tests make are removed themselves, not what they point to. A nonzero
        // result from remove ends the walk.
        nftw(dir.c_str(), [](const char *p, const struct stat *, int, struct FTW *) { return remove(p); }, 8,
             FTW_DEPTH | FTW_PHYS);
    }
    std::string path(const std::string &name) const { return dir + "/" + name; }
    // A failing ASSERT leaves this helper but not the calling test, which goes on and reports its
    // own failures.
    void make(const std::string &name, const char *content) const {
        FILE *f = fopen(path(name).c_str(), "w");
        ASSERT_NE(f, nullptr);
        fputs(content, f);
        fclose(f);
    }
    // A file that cannot be opened gives "<missing>", which keeps it distinct from an empty file.
    // At most 99 bytes are read, enough for the short markers these tests write.
    std::string content(const std::string &name) const {
        FILE *f = fopen(path(name).c_str(), "r");
        if (!f) return "<missing>";
        char buf[100] = {0};
        size_t n = fread(buf, 1, sizeof buf - 1, f);
        fclose(f);
        return std::string(buf, n);
    }
};

using RenameNumbered = TempDir;

TEST_F(RenameNumbered, FreeNameIsTaken) {
    make("a.jpg", "A");
    char to[EXIF_NAME_SIZE];
    snprintf(to, sizeof to, "%s", path("b.jpg").c_str());
    // The second argument works both ways: it brings in the wanted name and, on success, holds the
    // name the file really got.
    ASSERT_EQ(rename_numbered(path("a.jpg").c_str(), to, sizeof to), 0);
    EXPECT_EQ(std::string(to), path("b.jpg"));
    EXPECT_EQ(content("b.jpg"), "A");
    EXPECT_EQ(content("a.jpg"), "<missing>");
}

TEST_F(RenameNumbered, StepsPastTakenNamesWithoutReplacing) {
    make("a.jpg", "A");
    make("b.jpg", "B");
    make("b(1).jpg", "B1");
    char to[EXIF_NAME_SIZE];
    snprintf(to, sizeof to, "%s", path("b.jpg").c_str());
    // The wanted name and (1) are both taken, so the search ends at (2). The contents checked
    // below show that the files passed over were left alone.
    ASSERT_EQ(rename_numbered(path("a.jpg").c_str(), to, sizeof to), 0);
    EXPECT_EQ(std::string(to), path("b(2).jpg"));
    EXPECT_EQ(content("b.jpg"), "B");
    EXPECT_EQ(content("b(1).jpg"), "B1");
    EXPECT_EQ(content("b(2).jpg"), "A");
}

TEST_F(RenameNumbered, DanglingLinkIsNotReplaced) {
    make("a.jpg", "A");
    // The link's target does not exist, so a check that follows links would call b.jpg free. The
    // directory entry itself has to count as taken.
    ASSERT_EQ(symlink("nowhere", path("b.jpg").c_str()), 0);
    char to[EXIF_NAME_SIZE];
    snprintf(to, sizeof to, "%s", path("b.jpg").c_str());
    ASSERT_EQ(rename_numbered(path("a.jpg").c_str(), to, sizeof to), 0);
    EXPECT_EQ(std::string(to), path("b(1).jpg"));
    char target[32] = {0};
    // readlink returns the length of the target, 7 for "nowhere", which shows that the link is
    // still in place and unchanged.
    EXPECT_EQ(readlink(path("b.jpg").c_str(), target, sizeof target - 1), 7);
}

TEST_F(RenameNumbered, OwnNameCountsAsTaken) {
    make("a.jpg", "A");
    char to[EXIF_NAME_SIZE];
    snprintf(to, sizeof to, "%s", path("a.jpg").c_str());
    // Source and wanted name are the same file. It is handled like any taken name, so the file
    // moves on to a(1).jpg instead of staying where it is.
    ASSERT_EQ(rename_numbered(path("a.jpg").c_str(), to, sizeof to), 0);
    EXPECT_EQ(std::string(to), path("a(1).jpg"));
    EXPECT_EQ(content("a(1).jpg"), "A");
}

TEST_F(RenameNumbered, FromAKnownNumber) {
    make("a.jpg", "A");
    make("c.jpg", "C");
    make("b(4).jpg", "B4");
    char to[EXIF_NAME_SIZE];
    int used = -1;
    // The plain name is free but not tried; (3) is the first free one from 3 on.
    snprintf(to, sizeof to, "%s", path("b.jpg").c_str());
    ASSERT_EQ(rename_numbered_from(path("a.jpg").c_str(), to, sizeof to, 3, &used), 0);
    EXPECT_EQ(std::string(to), path("b(3).jpg"));
    EXPECT_EQ(used, 3);
    snprintf(to, sizeof to, "%s", path("b.jpg").c_str());
    // Starting at 4 meets the existing b(4).jpg and steps to 5. The number used is handed back, so
    // a caller can begin its next search from there.
    ASSERT_EQ(rename_numbered_from(path("c.jpg").c_str(), to, sizeof to, 4, &used), 0);
    EXPECT_EQ(std::string(to), path("b(5).jpg"));
    EXPECT_EQ(used, 5);
    EXPECT_EQ(content("b(4).jpg"), "B4");
    snprintf(to, sizeof to, "%s", path("b.jpg").c_str());
    // A start of 0 means that the plain name is tried first, and 0 is also what is reported when
    // that name was free.
    ASSERT_EQ(rename_numbered_from(path("b(3).jpg").c_str(), to, sizeof to, 0, &used), 0);
    EXPECT_EQ(std::string(to), path("b.jpg"));
    EXPECT_EQ(used, 0);
}

TEST_F(RenameNumbered, AllNumbersTaken) {
    make("a.jpg", "A");
    make("b.jpg", "B");
    // Occupies every number up to 99, the highest that make_numbered_name produces, so no
    // candidate is left.
    for (int n = 1; n <= 99; n++) make("b(" + std::to_string(n) + ").jpg", "N");
    char to[EXIF_NAME_SIZE];
    snprintf(to, sizeof to, "%s", path("b.jpg").c_str());
    // Cleared first, so that the value checked afterwards can only come from this call and not
    // from an earlier failure.
    errno = 0;
    EXPECT_EQ(rename_numbered(path("a.jpg").c_str(), to, sizeof to), -1);
    EXPECT_EQ(errno, EEXIST);
    // When every number is taken the buffer holds the wanted name again, not the last candidate,
    // and the source stays under its old name.
    EXPECT_EQ(std::string(to), path("b.jpg"));
    EXPECT_EQ(content("a.jpg"), "A");
    EXPECT_EQ(content("b(99).jpg"), "N");
}

TEST_F(RenameNumbered, OverlongNumberedNameFailsThatFile) {
    make("a.jpg", "A");
    std::string name(251, 'n');
    name += ".jpg";  // 255 characters: the longest name the system takes
    make(name, "B");
    char to[EXIF_NAME_SIZE];
    snprintf(to, sizeof to, "%s", path(name).c_str());
    errno = 0;
    // The plain name is taken and "(1)" would make it 258 characters. The call reports this
    // through errno, whereas make_numbered_name ends the process when a name is too long; one such
    // file therefore need not stop a whole run.
    EXPECT_EQ(rename_numbered(path("a.jpg").c_str(), to, sizeof to), -1);
    EXPECT_EQ(errno, ENAMETOOLONG);
    EXPECT_EQ(content("a.jpg"), "A");
    // A numbered name that does not fit the caller's buffer fails the same way.
    make("b.jpg", "B");
    std::string b = path("b.jpg");
    // The buffer holds exactly the plain name and its NUL, so the three extra characters of "(1)"
    // have no room.
    std::vector<char> tight(b.begin(), b.end());
    tight.push_back(0);
    errno = 0;
    EXPECT_EQ(rename_numbered(path("a.jpg").c_str(), tight.data(), tight.size()), -1);
    EXPECT_EQ(errno, ENAMETOOLONG);
    EXPECT_EQ(content("a.jpg"), "A");
}

TEST_F(RenameNumbered, MissingSourceReportsTheSystemError) {
    char to[EXIF_NAME_SIZE];
    snprintf(to, sizeof to, "%s", path("b.jpg").c_str());
    errno = 0;
    // An error other than a taken name is passed on with the system's own errno and is not turned
    // into EEXIST.
    EXPECT_EQ(rename_numbered(path("none.jpg").c_str(), to, sizeof to), -1);
    EXPECT_EQ(errno, ENOENT);
}

using BackupName = TempDir;

TEST_F(BackupName, FirstFreeName) {
    char out[EXIF_NAME_SIZE];
    make_backup_name(path("x.jpg").c_str(), "-be", out);
    EXPECT_EQ(std::string(out), path("x-be.jpg"));
    make("x-be.jpg", "");
    make("x-be(1).jpg", "");
    // With x-be.jpg and x-be(1).jpg present the first free number is 2. The name is only chosen
    // here; no file is created by the call.
    make_backup_name(path("x.jpg").c_str(), "-be", out);
    EXPECT_EQ(std::string(out), path("x-be(2).jpg"));
    for (int n = 2; n <= 99; n++) make("x-be(" + std::to_string(n) + ").jpg", "");
    testing::internal::CaptureStderr();
    // With all numbers used up the function warns but still fills the buffer, with the (99) name
    // that already exists. A caller cannot take the result as proof that the name is free.
    make_backup_name(path("x.jpg").c_str(), "-be", out);
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "Warning: Maximum retry count for backup file reached, backup may not be created for " +
                  path("x.jpg") + "\n");
    EXPECT_EQ(std::string(out), path("x-be(99).jpg"));
}

using CreatedList = TempDir;

TEST_F(CreatedList, NamesMatchExactly) {
    CREATED_LIST *list = created_list_new(__LINE__);
    ASSERT_NE(list, nullptr);
    EXPECT_NE(list->start_time, 0);
    // Matching is by exact bytes: another letter case or a trailing space makes a different name.
    created_list_add(list, "IMG_0001.JPG");
    EXPECT_EQ(created_list_contains(list, "IMG_0001.JPG"), 1);
    EXPECT_EQ(created_list_contains(list, "img_0001.jpg"), 0);
    EXPECT_EQ(created_list_contains(list, "IMG_0001.JPG "), 0);
    // CREATED_NAME_MAX is the longest length accepted, not counting the NUL; a single character
    // more ends the process with a message.
    std::string longest(CREATED_NAME_MAX, 'x');
    created_list_add(list, longest.c_str());
    EXPECT_EQ(created_list_contains(list, longest.c_str()), 1);
    EXPECT_EXIT(created_list_add(list, (longest + "x").c_str()), testing::ExitedWithCode(1),
                "Error: File name '" + longest + "x' too long - exiting\n");
    created_list_free(list);
    // Freeing a null list is allowed and does nothing that a caller has to guard against.
    created_list_free(nullptr);
}

// One list serves a whole run: a name counts for the directory it was
// recorded in, however that directory is reached, and for no other.
TEST_F(CreatedList, NamesBelongToTheirDirectory) {
    ASSERT_EQ(mkdir(path("one").c_str(), 0755), 0);
    ASSERT_EQ(mkdir(path("two").c_str(), 0755), 0);
    ASSERT_EQ(symlink("one", path("link").c_str()), 0);
    CREATED_LIST *list = created_list_new(__LINE__);
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(chdir(path("one").c_str()), 0);
    // A name without a directory part is recorded for the working directory at the time of the
    // call, so a later chdir changes what the same bare name refers to.
    created_list_add(list, "a-be.jpg");
    created_list_add(list, "../two/thumb.jpg");  // a name with a directory part
    EXPECT_EQ(created_list_contains(list, "a-be.jpg"), 1);
    EXPECT_EQ(created_list_contains(list, (path("one") + "/a-be.jpg").c_str()), 1);
    EXPECT_EQ(created_list_contains(list, "thumb.jpg"), 0);
    ASSERT_EQ(chdir(path("link").c_str()), 0);
    // The directory is now reached through the link, under another path, and the name is still
    // found. Comparing path strings would miss it.
    EXPECT_EQ(created_list_contains(list, "a-be.jpg"), 1);
    ASSERT_EQ(chdir(path("two").c_str()), 0);
    EXPECT_EQ(created_list_contains(list, "a-be.jpg"), 0);
    EXPECT_EQ(created_list_contains(list, "thumb.jpg"), 1);
    // A directory that cannot be examined: the name as given, exactly.
    created_list_add(list, "missing/x.jpg");
    EXPECT_EQ(created_list_contains(list, "missing/x.jpg"), 1);
    EXPECT_EQ(created_list_contains(list, "x.jpg"), 0);
    created_list_free(list);
}

TEST_F(CreatedList, TimeModeKeepsEveryName) {
    // The list is given bare names and the files are made inside the test directory, so both must
    // refer to the same place.
    ASSERT_EQ(chdir(dir.c_str()), 0);
    CREATED_LIST *list = created_list_new(__LINE__);
    ASSERT_NE(list, nullptr);
    testing::internal::CaptureStderr();
    for (int i = 0; i < 2500; i++) {
        created_list_add(list, ("out" + std::to_string(i) + ".jpg").c_str());
        // The switch to time mode comes with the 1000th name, at i = 999, and stays on. Names
        // added later are still stored, as the count of 2500 below shows.
        EXPECT_EQ(list->time_mode, i >= 999 ? 1 : 0);
    }
    std::string err = testing::internal::GetCapturedStderr();
    // Whether the message appears depends on the clock at the moment of the switch, so silence and
    // this exact text are both accepted.
    EXPECT_TRUE(err.empty() || err == "Created file list timestamp == now, should sleep.\n") << err;
    EXPECT_EQ(list->count, 2500);
    // Written in the second the list was made: not newer, but recorded by name.
    make("out1700.jpg", "");
    struct utimbuf same = {(time_t)list->start_time, (time_t)list->start_time};
    ASSERT_EQ(utime("out1700.jpg", &same), 0);
    EXPECT_EQ(created_list_contains(list, "out1700.jpg"), 1);
    // A file of another name judged by its time.
    make("other.jpg", "");
    ASSERT_EQ(utime("other.jpg", &same), 0);
    // A file must be strictly newer than the list to count by time; one with the same second does
    // not, while ten seconds later does.
    EXPECT_EQ(created_list_contains(list, "other.jpg"), 0);
    struct utimbuf later = {(time_t)list->start_time + 10, (time_t)list->start_time + 10};
    ASSERT_EQ(utime("other.jpg", &later), 0);
    EXPECT_EQ(created_list_contains(list, "other.jpg"), 1);
    // A file whose status cannot be read is skipped with a message.
    testing::internal::CaptureStderr();
    // In time mode an unreadable status gives 1, as if the file had been created by this run, so
    // that the caller passes over it.
    EXPECT_EQ(created_list_contains(list, "gone.jpg"), 1);
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "Error: Can't determine file modification timestamp for gone.jpg: No such file or directory\n"
              "       File will be ignored\n");
    created_list_free(list);
}

// Remembered names live in process-wide storage: no list is passed in, and what one test adds
// stays visible to later ones. Names used here should therefore not be ones another test expects
// to be absent.
TEST(RememberedNames, EveryNameKeptWhateverItsLengthOrNumber) {
    remember_file_name("pixlore_1a2b0");
    EXPECT_EQ(is_remembered_file("pixlore_1a2b0"), 1);
    EXPECT_EQ(is_remembered_file("pixlore_1a2b1"), 0);
    EXPECT_EQ(is_remembered_file("/pixlore_1a2b0"), 0);  // compared exactly as given
    std::string long_path(4000, 'r');
    remember_file_name(long_path.c_str());
    EXPECT_EQ(is_remembered_file(long_path.c_str()), 1);
    // Adds t0 to t4999. Finding the first and the last shows that neither growth nor age drops a
    // name, and t5000 was never added.
    for (int i = 0; i < 5000; i++) remember_file_name(("/photos/t" + std::to_string(i) + "-be.jpg").c_str());
    EXPECT_EQ(is_remembered_file("/photos/t0-be.jpg"), 1);
    EXPECT_EQ(is_remembered_file("/photos/t4999-be.jpg"), 1);
    EXPECT_EQ(is_remembered_file("/photos/t5000-be.jpg"), 0);
}

}  // namespace
