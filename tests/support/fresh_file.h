// A test fixture that starts from a fresh per-file state: the file record,
// the IPTC list and the XMP record reset, the file named, and the settings
// put back when the test ends; fields are pushed by nickname.
#ifndef PIXLORE_TESTS_SUPPORT_FRESH_FILE_H
#define PIXLORE_TESTS_SUPPORT_FRESH_FILE_H

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>

#include "blocks/iptc.h"
#include "blocks/xmp.h"
#include "core/exif_catalogue.h"
#include "core/exif_record.h"
#include "support/fixtures.h"

namespace fixtures {

class FreshFile : public testing::Test {
  protected:
    pixlore::FILE_RECORD *rec = &pixlore::exif_file_record;
    SettingsGuard settings;

    // Resets the three per-file records and names the file.
    void start(const char *directory, const char *name) {
        pixlore::exif_record_reset(rec);
        pixlore::iptc_new_file("", "");
        pixlore::xmp_reset_record("", "");
        ASSERT_EQ(pixlore::exif_record_set_names(rec, directory, name), 0);
    }
    // Pushes a text field of the catalogue row of nickname; count 0 stands
    // for the text's length with its NUL.
    void field(const char *nickname, const char *value, uint32_t count = 0) {
        int32_t row = pixlore::catalogue_find_nickname(nickname);
        ASSERT_GE(row, 0) << nickname;
        const pixlore::FIELD_DEF &d = pixlore::exif_catalogue[row];
        if (count == 0) count = (uint32_t)strlen(value) + 1;
        ASSERT_EQ(pixlore::push_field(rec, (uint16_t)d.group, 0, 0, d.tag, (uint32_t)row, d.long_name, value, 0,
                                      pixlore::DT_STRING, count, nullptr),
                  0);
    }
};

}  // namespace fixtures

#endif
