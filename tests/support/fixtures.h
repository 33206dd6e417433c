// Fixtures the module tests share: the settings record kept and put back
// around a test, and the text a call prints to standard output or error.
//
//   SettingsGuard settings;                       // restored when it goes
//   exif_settings->no_errors = 0;
//   EXPECT_EQ(stderr_of([&] { exif_error("x\n"); }), "x\n");
#ifndef PIXLORE_TESTS_SUPPORT_FIXTURES_H
#define PIXLORE_TESTS_SUPPORT_FIXTURES_H

#include <gtest/gtest.h>

#include <string>

#include "core/pixlore.h"

namespace fixtures {

// Copies *exif_settings when made and writes the copy back when it goes; a
// test fixture holds one as a member, a test body as a local.
struct SettingsGuard {
    pixlore::SETTINGS saved = *pixlore::exif_settings;
    ~SettingsGuard() { *pixlore::exif_settings = saved; }
};

// What f() prints to standard error.
template <typename F>
std::string stderr_of(F f) {
    testing::internal::CaptureStderr();
    f();
    return testing::internal::GetCapturedStderr();
}

// What f() prints to standard output.
template <typename F>
std::string stdout_of(F f) {
    testing::internal::CaptureStdout();
    f();
    return testing::internal::GetCapturedStdout();
}

}  // namespace fixtures

#endif
