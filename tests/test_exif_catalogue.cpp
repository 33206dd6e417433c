// Field catalogue: table integrity and lookups.
#include "core/exif_catalogue.h"

#include <gtest/gtest.h>

using namespace pixlore;

TEST(ExifCatalogue, FixedRows) {
    EXPECT_STREQ(exif_catalogue[0].nickname, "unknown");
    EXPECT_EQ(exif_catalogue[EXIF_END_ROW].tag, TAG_END_ROW);
    EXPECT_STREQ(exif_catalogue[EXIF_END_ROW].long_name, "**** End of of Table ****");
}
