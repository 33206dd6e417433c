// Fixtures the module tests share: the settings record kept and put back
// around a test, the text a call prints to standard output or error, and a
// memory file over bytes the test holds.
//
//   SettingsGuard settings;                       // restored when it goes
//   exif_settings->no_errors = 0;
//   EXPECT_EQ(stderr_of([&] { exif_error("x\n"); }), "x\n");
#ifndef PIXLORE_TESTS_SUPPORT_FIXTURES_H
#define PIXLORE_TESTS_SUPPORT_FIXTURES_H

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>

#include "core/exif_memfile.h"
#include "core/pixlore.h"
#include "support/blob.h"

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

// A memory file over bytes this object keeps alive: the data, then up to
// `capacity` bytes in all (the rest filled with `fill`), and at least one,
// since a memory file needs a capacity of 1.
struct MemFile {
    blob::Bytes bytes;
    pixlore::MFILE *f = nullptr;
    explicit MemFile(blob::Bytes data, size_t capacity = 0, uint8_t fill = 0) : bytes(std::move(data)) {
        size_t n = bytes.size();
        if (capacity > n) bytes.resize(capacity, fill);
        if (bytes.empty()) bytes.resize(1, 0);
        f = pixlore::mfopen_memfile(bytes.data(), (int)bytes.size(), (int)n);
    }
    ~MemFile() { pixlore::mfclose(f); }
    MemFile(const MemFile &) = delete;
    MemFile &operator=(const MemFile &) = delete;
    blob::Bytes data() const { return blob::Bytes(f->base, f->end); }  // the file's data as it stands
};

}  // namespace fixtures

#endif
