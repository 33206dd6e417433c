// The build itself: the test executable links every subsystem library.
#include <gtest/gtest.h>

TEST(Build, LinksAllLibraries) { SUCCEED(); }
