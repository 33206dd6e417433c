// Helpers of the pixshow tests: the selection of every table saved and
// restored around a test, option scans from plain argument lists, and runs of
// the real pixshow executable.
#ifndef PIXLORE_TESTS_SUPPORT_SHOW_SUPPORT_H
#define PIXLORE_TESTS_SUPPORT_SHOW_SUPPORT_H

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace show_support {

// Saves the selection slots (and XMP sub-parts) of the four tables, the
// settings and the option record; restores them when it goes.
class SelectionGuard {
  public:
    SelectionGuard();
    ~SelectionGuard();

  private:
    struct Saved;
    Saved *saved_;
};

// A test fixture whose tests start from fresh settings, default options and
// the default selection, and leave them so.
class ShowTest : public ::testing::Test {
  protected:
    void SetUp() override;
    void TearDown() override;

  private:
    SelectionGuard *guard_ = nullptr;
};

// Runs pixshow_parse_options over "pixshow" and args; the result, and what
// went to standard output and standard error.
int scan_options(const std::vector<std::string> &args, std::string *out, std::string *err);

// The result of a run of the real program.
struct RUN {
    int status;
    std::string out;
    std::string err;
};

// True when the executable has been built (PIXLORE_BIN_DIR/pixshow).
bool have_pixshow();
std::string pixshow_path();

// Runs pixshow with args in directory dir (standard input from input when
// not empty, else from /dev/null).
RUN run_pixshow(const std::string &dir, const std::vector<std::string> &args,
                const std::string &input = "");

// The same for any program of PIXLORE_BIN_DIR ("pixtime"), which is skipped
// by have_program when it has not been built.
bool have_program(const std::string &name);
RUN run_program(const std::string &name, const std::string &dir, const std::vector<std::string> &args,
                const std::string &input = "");

// The shared corpus folder of camera files, "" when it is absent.
std::string camera_dir();

// A shell word for text.
std::string shell_quote(const std::string &text);

}  // namespace show_support

#endif
