// Helpers of the pixshow tests.
#include "support/show_support.h"

#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <sstream>

#include "blocks/iptc.h"
#include "blocks/xmp.h"
#include "core/exif_catalogue.h"
#include "core/exif_getopt.h"
#include "core/exif_pseudo.h"
#include "core/pixlore.h"
#include "listing/show_options.h"
#include "support/blob.h"

using namespace pixlore;

namespace show_support {

// Index r in each vector is row r of its table, so the constructor and destructor must loop over
// the same bounds. The XMP loops use <= and so cover one row beyond XMP_PROPERTY_ROWS.
struct SelectionGuard::Saved {
    std::vector<int32_t> exif, iptc, xmp, pseudo;
    std::vector<std::string> sub_parts;
    SETTINGS settings;
};

SelectionGuard::SelectionGuard() : saved_(new Saved) {
    for (int r = 0; r < EXIF_CATALOGUE_ROWS; r++) saved_->exif.push_back(exif_catalogue[r].slot);
    for (int r = 0; r < IPTC_TABLE_SIZE; r++) saved_->iptc.push_back(iptc_dataset_table[r].slot);
    for (int r = 0; r <= XMP_PROPERTY_ROWS; r++) {
        saved_->xmp.push_back(xmp_properties[r].slot);
        saved_->sub_parts.push_back(xmp_properties[r].sub_part);
    }
    for (int r = 0; r < PSEUDO_END_ROW; r++) saved_->pseudo.push_back(pseudo_fields[r].slot);
    saved_->settings = *exif_settings;
}

// Puts the table rows back first, then resets the options, and writes the saved settings last so
// that they have the final word.
SelectionGuard::~SelectionGuard() {
    for (int r = 0; r < EXIF_CATALOGUE_ROWS; r++) exif_catalogue[r].slot = saved_->exif[r];
    for (int r = 0; r < IPTC_TABLE_SIZE; r++) iptc_dataset_table[r].slot = saved_->iptc[r];
    for (int r = 0; r <= XMP_PROPERTY_ROWS; r++) {
        xmp_properties[r].slot = saved_->xmp[r];
        snprintf(xmp_properties[r].sub_part, sizeof xmp_properties[r].sub_part, "%s",
                 saved_->sub_parts[r].c_str());
    }
    for (int r = 0; r < PSEUDO_END_ROW; r++) pseudo_fields[r].slot = saved_->pseudo[r];
    show_options_reset();
    *exif_settings = saved_->settings;
    delete saved_;
}

// init_settings comes before the guard, so the settings saved, and later put back, are fresh ones
// and not what an earlier test left. This is why the guard is made here and not as a plain member,
// which would be built before SetUp.
void ShowTest::SetUp() {
    init_settings(0, 0);
    guard_ = new SelectionGuard;
    show_options_reset();
}

void ShowTest::TearDown() {
    delete guard_;
    guard_ = nullptr;
}

int scan_options(const std::vector<std::string> &args, std::string *out, std::string *err) {
    std::vector<std::string> all = {"pixshow"};
    all.insert(all.end(), args.begin(), args.end());
    std::vector<char *> argv;
    // The pointers lead into the strings of all, which must not change until the arguments are
    // converted. The closing null is not counted in the argc passed on.
    for (std::string &a : all) argv.push_back(&a[0]);
    argv.push_back(nullptr);
    char16_t **wide = nullptr;
    argv_to_wide((int)all.size(), argv.data(), &wide);
    char **narrow = nullptr;
    // Capture starts after the conversion, so only what the option parser prints is returned.
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    int r = pixshow_parse_options((int)all.size(), wide, &narrow);
    fflush(stdout);
    *out = testing::internal::GetCapturedStdout();
    *err = testing::internal::GetCapturedStderr();
    free_argv(narrow);
    free_argv(wide);
    return r;
}

std::string pixshow_path() { return std::string(PIXLORE_BIN_DIR) + "/pixshow"; }

bool have_pixshow() { return access(pixshow_path().c_str(), X_OK) == 0; }

// Empty text gives '', so an empty argument still reaches the program as an argument of its own.
std::string shell_quote(const std::string &text) {
    std::string q = "'";
    for (char c : text) {
        if (c == '\'')
            q += "'\\''";
        else
            q += c;
    }
    return q + "'";
}

// A file that cannot be opened reads as "", the same as an empty one.
static std::string slurp(const std::string &path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

RUN run_pixshow(const std::string &dir, const std::vector<std::string> &args,
                const std::string &input) {
    return run_program("pixshow", dir, args, input);
}

bool have_program(const std::string &name) {
    return access((std::string(PIXLORE_BIN_DIR) + "/" + name).c_str(), X_OK) == 0;
}

RUN run_program(const std::string &name, const std::string &dir, const std::vector<std::string> &args,
                const std::string &input) {
    blob::TempDir io;
    // The program runs only if cd succeeds. The redirections added below belong to the program
    // alone, so after a failed cd there are no output files: out and err are empty and the status
    // is the shell's.
    std::string cmd = "cd " + shell_quote(dir) + " && " + shell_quote(std::string(PIXLORE_BIN_DIR) + "/" + name);
    for (const std::string &a : args) cmd += " " + shell_quote(a);
    if (!input.empty()) {
        // The temporary stream closes at the end of this statement, so the input is fully on disk
        // before the command starts.
        std::ofstream(io.file("in"), std::ios::binary) << input;
        cmd += " <" + shell_quote(io.file("in"));
    } else {
        // A program that reads standard input meets its end at once instead of waiting on the
        // terminal.
        cmd += " </dev/null";
    }
    cmd += " >" + shell_quote(io.file("out")) + " 2>" + shell_quote(io.file("err"));
    int raw = system(cmd.c_str());
    RUN r;
    // The status is that of the shell, which passes on the program's own exit code and gives 127
    // when the program is not found.
    r.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    r.out = slurp(io.file("out"));
    r.err = slurp(io.file("err"));
    return r;
}

std::string camera_dir() {
    std::string dir = std::string(PIXLORE_CORPUS_DIR) + "/cameras";
    return access(dir.c_str(), R_OK) == 0 ? dir : "";
}

}  // namespace show_support
