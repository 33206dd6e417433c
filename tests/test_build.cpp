// The build itself: every program of programs/ is built next to the tests
// from this source tree and starts (its version screen, status 0).
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "core/exif_version.h"

namespace {

// Standard output and exit status of a command without arguments from the
// test (the program path and one option).
std::string run(const std::string &command, int *status) {
    std::string out;
    FILE *p = popen(command.c_str(), "r");
    if (p == nullptr) {
        *status = -1;
        return out;
    }
    char buf[4096];
    size_t n;
    while ((n = fread(buf, 1, sizeof buf, p)) > 0) out.append(buf, n);
    int rc = pclose(p);
    *status = WIFEXITED(rc) ? WEXITSTATUS(rc) : -1;
    return out;
}

}  // namespace

TEST(Build, EveryProgramIsBuiltFromThisTree) {
    namespace fs = std::filesystem;
    int programs = 0;
    for (const auto &entry : fs::directory_iterator(std::string(PIXLORE_SOURCE_DIR) + "/programs")) {
        const fs::path &main = entry.path();
        if (main.extension() != ".cpp" || main.stem().string().rfind("pix", 0) != 0) continue;
        const std::string name = main.stem().string();
        SCOPED_TRACE(name);
        programs++;
        const std::string exe = std::string(PIXLORE_BIN_DIR) + "/" + name;
        ASSERT_TRUE(fs::exists(exe));
        // pixfields has a version screen of its own; the others share one
        // whose first line (after a blank one) names the program, the version and its date.
        if (name == "pixfields") continue;
        int status = 0;
        std::string out = run("'" + exe + "' -v 2>&1", &status);
        EXPECT_EQ(status, 0) << out;
        out.erase(0, out.find_first_not_of('\n'));
        EXPECT_EQ(out.substr(0, out.find('\n')),
                  name + " " + pixlore::PIXLORE_VERSION + " - " + pixlore::PIXLORE_VERSION_DATE);
    }
    EXPECT_GE(programs, 1);
}
