// Every test starts from the state a program starts in: outside any file's
// messages (the counts of one message that the programs keep per file,
// core/pixlore.h), and with the reader's XMP switches as a run begins (a
// program's main, run by a test, may have set them for its own files).
#include <gtest/gtest.h>

#include "blocks/xmp.h"
#include "core/pixlore.h"

namespace {

class ProgramStart : public testing::EmptyTestEventListener {
    void OnTestStart(const testing::TestInfo &) override {
        pixlore::exif_messages_end_file();
        pixlore::xmp_set_packet_reading(true);
        pixlore::xmp_set_packet_deferral(false);
    }
};

[[maybe_unused]] const bool installed = [] {
    testing::UnitTest::GetInstance()->listeners().Append(new ProgramStart);
    return true;
}();

}  // namespace
