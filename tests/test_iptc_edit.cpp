// IPTC editing: dataset values encoded from text (also as a check only) and
// the APP13 segment built from the dataset list.
#include "blocks/iptc_edit.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "blocks/iptc.h"
#include "core/exif_charset.h"
#include "core/pixlore.h"
#include "support/fixtures.h"

using namespace pixlore;
using fixtures::SettingsGuard;

namespace {

std::string hex(const uint8_t *p, int n)
{
    std::string out;
    char b[4];
    for (int i = 0; i < n; i++) {
        std::snprintf(b, sizeof b, i ? " %02X" : "%02X", p[i]);
        out += b;
    }
    return out;
}

int row_of(const char *nickname)
{
    int row = iptc_find_nickname(nickname);
    EXPECT_GE(row, 0) << nickname;
    return row;
}

class IptcEdit : public ::testing::Test {
protected:
    static void SetUpTestSuite() { iptc_startup(); }
    void SetUp() override { iptc_new_file("dir", "name.jpg"); }
    SettingsGuard settings_;
};

TEST_F(IptcEdit, EncodeByTypeAndValueList)
{
    std::string caption(2100, 'c');
    struct {
        const char *nickname;
        std::string text;
        EXIF_ERROR rc;
        const char *bytes;  // hex
    } const cases[] = {
        {"ip-urgency", "5", 0, "35"},
        {"ip-urgency", "56", 54, "35"},  // cut to the row's length
        {"ip-image-orient", "landscape", 0, "4C"},
        {"ip-image-orient", "sideways", 25, ""},
        {"ip-copyrighted", "yes", 0, "01 00"},
        {"ip-copyrighted", "n", 0, "00 00"},
        {"ip-action-advised", "replace", 0, "30 32"},
        {"ip-action-advised", "burn", 25, ""},
        {"ip-date", "2011:02:05", 0, "32 30 31 31 30 32 30 35"},
        {"ip-date", "2011:02:05 10:20:30", 0, "32 30 31 31 30 32 30 35"},
        {"ip-date", "10:20:30", 18, ""},
        {"ip-date", "someday", 18, ""},
        {"ip-time", "10:20:30", 0, "31 30 32 30 33 30 2B 30 30 30 30"},
        {"ip-version", "4", 0, "00 04"},
        {"ip-version", "4 5", 23, ""},  // one value in one dataset
        {"ip-version", "x", 20, ""},
        {"ip7-max-subfile", "70000", 0, "00 01 11 70"},
        {"ip3-color-seq", "1 2", 16, ""},
        {"ip-exif", "x", 21, ""},
        {"ip-caption", "", 0, ""},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.nickname) + "=" + c.text);
        const uint8_t *value = nullptr;
        uint16_t length = 0;
        EXIF_ERROR rc = iptc_encode_field(row_of(c.nickname), c.text.c_str(), &value, &length, false);
        EXPECT_EQ(rc, c.rc);
        if (rc == 0 || rc == 54) {
            EXPECT_EQ(hex(value, length), c.bytes);
        }
    }

    const uint8_t *value = nullptr;
    uint16_t length = 0;
    ASSERT_EQ(iptc_encode_field(row_of("ip-caption"), caption.c_str(), &value, &length, false), 54);
    EXPECT_EQ(length, 1999);
    EXPECT_EQ(std::string((const char *)value), std::string(1999, 'c'));  // ended by a NUL there
    EXPECT_EQ(iptc_encode_field(-1, "x", &value, &length, false), 48);
    EXPECT_EQ(iptc_encode_field(IPTC_END_ROW, "x", &value, &length, false), 48);
}

TEST_F(IptcEdit, ValidationStoresNothing)
{
    struct {
        const char *nickname;
        const char *text;
        EXIF_ERROR rc;
    } const cases[] = {
        {"ip-date", "{date-taken}", 0},
        {"ip-date", "someday", 18},
        {"ip-action-advised", "burn", 25},
        {"ip-urgency", "56", 54},
        {"ip-exif", "x", 21},
        {"ip-caption", "fine", 0},
    };
    int remaining = iptc_pool_remaining();
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.nickname) + "=" + c.text);
        const uint8_t *value = nullptr;
        uint16_t length = 7;
        EXPECT_EQ(iptc_encode_field(row_of(c.nickname), c.text, &value, &length, true), c.rc);
        EXPECT_EQ(value, nullptr);
        EXPECT_EQ(length, 7);
    }
    EXPECT_EQ(iptc_pool_remaining(), remaining);
}

TEST_F(IptcEdit, Utf8TextsAreNeverCutInsideACharacter)
{
    exif_settings->cmd_cp = CP_UTF8;
    std::string e_acute;
    for (int i = 0; i < 1000; i++)
        e_acute += "\xC3\xA9";
    struct {
        uint32_t iptc_cp;
        const char *nickname;
        int length;
    } const cases[] = {
        {CP_UTF8, "ip-caption", 1998},   // 2000 bytes into 1999
        {CP_LATIN1, "ip-caption", 999},  // cut as UTF-8 first, then converted
        {CP_UTF8, "ip-urgency", 0},      // no whole character fits one byte
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.nickname);
        exif_settings->iptc_cp = c.iptc_cp;
        const uint8_t *value = nullptr;
        uint16_t length = 0;
        ASSERT_EQ(iptc_encode_field(row_of(c.nickname), e_acute.c_str(), &value, &length, false), 54);
        EXPECT_EQ(length, c.length);
        if (c.iptc_cp == CP_UTF8)
            EXPECT_EQ(std::string((const char *)value, length), e_acute.substr(0, (size_t)c.length));
        else
            EXPECT_EQ(std::string((const char *)value, length), std::string((size_t)c.length, '\xE9'));
    }
    // Three bytes of a four-byte character are no character.
    EXPECT_EQ(utf8_whole_length("ab\xF0\x9F\x98", 5), 2);
    EXPECT_EQ(utf8_whole_length("ab\xF0\x9F\x98\x80", 6), 6);
    EXPECT_EQ(utf8_whole_length("ab\xC3", 3), 2);
    EXPECT_EQ(utf8_whole_length("\x80\x80", 2), 2);  // no UTF-8: left alone
}

TEST_F(IptcEdit, FullPoolGives44)
{
    std::string filler((size_t)iptc_pool_remaining() - 3, 'x');
    ASSERT_NE(iptc_pool_add(filler.data(), (int)filler.size()), nullptr);
    const uint8_t *value = nullptr;
    uint16_t length = 0;
    EXPECT_EQ(iptc_encode_field(row_of("ip-urgency"), "5", &value, &length, false), 0);
    EXPECT_EQ(iptc_encode_field(row_of("ip-date"), "2011:02:05", &value, &length, false), 44);
    EXPECT_EQ(iptc_encode_field(row_of("ip-urgency"), "5", &value, &length, true), 0);  // a check needs no room
}

}  // namespace
