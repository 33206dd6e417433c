// Every test starts outside any file's messages: the counts of one message
// that the programs keep per file (core/pixlore.h) do not run on from one
// test into the next.
#include <gtest/gtest.h>

#include "core/pixlore.h"

namespace {

class EndFileMessages : public testing::EmptyTestEventListener {
    void OnTestStart(const testing::TestInfo &) override { pixlore::exif_messages_end_file(); }
};

[[maybe_unused]] const bool installed = [] {
    testing::UnitTest::GetInstance()->listeners().Append(new EndFileMessages);
    return true;
}();

}  // namespace
