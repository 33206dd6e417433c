// The per-file edit run: the minimal EXIF of a file without any, the
// thumbnail IFD's additions, the IPTC list edits (versions, replacements,
// repeatable datasets, removals, the sort) and the XMP list edits.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "blocks/iptc.h"
#include "blocks/xmp.h"
#include "blocks/xmp_edit.h"
#include "blocks/xmp_nick.h"
#include "core/exif_catalogue.h"
#include "core/exif_record.h"
#include "support/fixtures.h"
#include "support/fresh_file.h"
#include "writer/amend.h"
#include "writer/exif_edit.h"

using namespace pixlore;

namespace {

class AmendEditTest : public fixtures::FreshFile {
  protected:
    static void SetUpTestSuite() {
        iptc_startup();
        xmp_startup();
        find_edit_field_ids();
    }
    void SetUp() override {
        start("", "t.jpg");
        edit_options = EDIT_OPTIONS{0, 0, 0, 0, 0, 0, 1, '"', THUMB_NONE, 0, 0, 0, 0, 0, 0};
        edit_run_options = &edit_options;
        exif_settings->separator = ';';
        for (EDIT_TABLE *t : {&exif_edit_table, &iptc_edit_table, &xmp_edit_table}) t->count = t->base_count = 0;
    }
    void TearDown() override {
        for (EDIT_TABLE *t : {&exif_edit_table, &iptc_edit_table, &xmp_edit_table}) t->count = t->base_count = 0;
    }
    // Appends an IPTC edit of nickname.
    void iptc_edit(const char *nickname, const char *value, int32_t action = EDIT_ADD) {
        int row = iptc_find_nickname(nickname);
        ASSERT_GT(row, 0) << nickname;
        EDIT_ENTRY &e = iptc_edit_table.entries[iptc_edit_table.count++];
        e.action = action;
        e.row = (uint16_t)row;
        e.data_type = iptc_dataset_table[row].type;
        e.sub_part[0] = '\0';
        snprintf(e.value, sizeof e.value, "%s", value);
    }
    // Appends an XMP edit of nickname (with its sub-part, if any).
    void xmp_edit(const char *nickname, const char *value, int32_t action = EDIT_ADD) {
        const char *sub = "";
        int row = xmp_find_nickname(nickname, &sub);
        ASSERT_GT(row, 0) << nickname;
        EDIT_ENTRY &e = xmp_edit_table.entries[xmp_edit_table.count++];
        e.action = action;
        e.row = (uint16_t)row;
        e.data_type = (uint16_t)xmp_properties[row].value_type;
        snprintf(e.sub_part, sizeof e.sub_part, "%s", sub);
        snprintf(e.value, sizeof e.value, "%s", value);
    }
    // A dataset of the list as the reader leaves it.
    void iptc_read(const char *nickname, const char *value) {
        int row = iptc_find_nickname(nickname);
        ASSERT_GT(row, 0) << nickname;
        const IPTC_DATASET_DEF &d = iptc_dataset_table[row];
        ASSERT_EQ(iptc_add_dataset(&iptc_list, row, d.resource_id, d.record, (uint16_t)d.dataset, value,
                                   (int)strlen(value), "", 0, 100, (uint16_t)strlen(value)),
                  0);
    }
    // The list as "nickname=value" lines, edited values shown as stored.
    std::string datasets() {
        std::string s;
        for (int i = 0; i < iptc_list.count; i++) {
            const IPTC_DATASET &d = iptc_list.datasets[i];
            s += std::string(iptc_dataset_table[d.row].nickname) + "=";
            if (d.row == iptc_list.version_rows[0] || d.row == iptc_list.version_rows[1])
                s += "(version)";
            else if (d.edited_value)
                s += std::string((const char *)d.edited_value, d.edited_length);
            else
                s += d.value;
            s += "\n";
        }
        return s;
    }
};

TEST_F(AmendEditTest, MinimalExif) {
    new_minimal_exif(rec);
    ASSERT_EQ(rec->field_count, 2u);
    const FIELD_RECORD &soft = rec->fields[0], &ver = rec->fields[1];
    EXPECT_EQ((int)soft.row, edit_rows.firm_ver);
    EXPECT_EQ(soft.group, 0);
    EXPECT_EQ(soft.tag, 0x0131u);
    EXPECT_EQ(soft.level, 0);
    EXPECT_EQ(soft.index, 0);
    EXPECT_EQ(soft.count, 15u);  // its NUL counted
    EXPECT_STREQ(soft.value, "Pixlore V3.1.4");
    ASSERT_NE(soft.value_data, nullptr);
    EXPECT_EQ(std::string((const char *)soft.value_data, soft.count), std::string("Pixlore V3.1.4", 15));
    EXPECT_EQ((int)ver.row, edit_rows.exif_ver);
    EXPECT_EQ(ver.tag, 0x9000u);
    EXPECT_EQ(ver.level, 1);
    EXPECT_EQ(ver.index, 1);
    EXPECT_EQ(ver.count, 4u);
    EXPECT_EQ(ver.value_data, nullptr);
    EXPECT_EQ(std::string((const char *)ver.raw, 4), "0221");
    EXPECT_STREQ(ver.value, "0221");
    EXPECT_STREQ(ver.name, exif_catalogue[edit_rows.exif_ver].long_name);
    EXPECT_EXIT(new_minimal_exif(rec), testing::ExitedWithCode(1), "");
}

TEST_F(AmendEditTest, ThumbnailEdits) {
    EXPECT_EQ(add_thumbnail_edits(&exif_edit_table, 160, 120, 4321, "upper-left"), 0);
    ASSERT_EQ(exif_edit_table.count, 7);
    const struct {
        int row;
        const char *value;
    } expected[] = {{edit_rows.th_comp, "jpeg"},     {edit_rows.th_orient, "upper-left"},
                    {edit_rows.th_x_res, "72"},      {edit_rows.th_y_res, "72"},
                    {edit_rows.th_res_unit, "inch"}, {edit_rows.th_if_count, "4321"},
                    {edit_rows.th_if_offset, "0"}};
    for (int i = 0; i < 7; i++) {
        const EDIT_ENTRY &e = exif_edit_table.entries[i];
        SCOPED_TRACE(i);
        EXPECT_EQ(e.action, EDIT_ADD);
        EXPECT_EQ((int)e.row, expected[i].row);
        EXPECT_STREQ(e.value, expected[i].value);
        EXPECT_NE(e.data_type, DT_SHORT_OR_LONG);
    }
    // A table with room for three more: three are made, then 9.
    exif_edit_table.count = EDIT_MAX_ENTRIES - 3;
    EXPECT_EQ(add_thumbnail_edits(&exif_edit_table, 0, 0, 1, "x"), EXIF_ERR_TOO_MANY_FIELDS);
    EXPECT_EQ(exif_edit_table.count, EDIT_MAX_ENTRIES);
    EXPECT_EQ(push_thumbnail_edit(&exif_edit_table, EDIT_ADD, edit_rows.th_comp, "jpeg"), EXIF_ERR_TOO_MANY_FIELDS);
    // A value text is cut at 2000 characters.
    exif_edit_table.count = 0;
    push_thumbnail_edit(&exif_edit_table, EDIT_ADD, edit_rows.th_orient, std::string(3000, 'v').c_str());
    EXPECT_EQ(strlen(exif_edit_table.entries[0].value), 2000u);
}

TEST_F(AmendEditTest, DatasetOrderAndDrop) {
    iptc_read("ip-keyword", "k1");
    iptc_read("ip-caption", "c");
    iptc_read("ip-keyword", "k2");
    iptc_list.datasets[1].resource_id = IPTC_RES_REMOVED;
    drop_removed_datasets(&iptc_list);
    EXPECT_EQ(datasets(), "ip-keyword=k1\nip-keyword=k2\n");
    IPTC_DATASET a = iptc_list.datasets[0], b = a;
    EXPECT_EQ(compare_datasets(&a, &b), 0);
    b.sequence = a.sequence + 1;
    EXPECT_EQ(compare_datasets(&a, &b), -1);
    b.dataset = (uint16_t)(a.dataset + 0x100);  // only the low byte counts
    EXPECT_EQ(compare_datasets(&b, &a), 1);
    b.record = (uint16_t)(a.record - 1);
    EXPECT_EQ(compare_datasets(&a, &b), 1);
    for (int i = 0; i < iptc_list.count; i++) iptc_list.datasets[i].resource_id = IPTC_RES_REMOVED;
    drop_removed_datasets(&iptc_list);
    EXPECT_EQ(iptc_list.count, 0);
}

TEST_F(AmendEditTest, IptcEdits) {
    iptc_read("ip-keyword", "old");
    iptc_read("ip-caption", "old caption");
    iptc_edit("ip-keyword", "one;\"t;wo\";three");
    iptc_edit("ip-caption", "new caption");
    std::string err = fixtures::stderr_of([&] { apply_iptc_edits(&iptc_list); });
    EXPECT_EQ(err, "");
    // The record-2 version is added and sorts first; the caption is
    // replaced; the keywords follow the old one, a quoted separator kept.
    EXPECT_EQ(datasets(),
              "ip-version=(version)\nip-keyword=old\nip-keyword=one\nip-keyword=t;wo\nip-keyword=three\n"
              "ip-caption=new caption\n");
}

TEST_F(AmendEditTest, IptcRemovalsAndVersions) {
    iptc_edit("ip-caption", "", EDIT_REMOVE);
    std::string err = fixtures::stderr_of([&] { apply_iptc_edits(&iptc_list); });
    EXPECT_EQ(err, "Warning: Could not delete field 'ip-caption', field not found\n");
    EXPECT_EQ(iptc_list.count, 0);

    // A file that has its record-2 version gets no second one.
    iptc_edit_table.count = 0;
    iptc_read("ip-keyword", "k");
    add_iptc_versions(&iptc_edit_table, &iptc_list);
    EXPECT_EQ(iptc_edit_table.count, 1);
    EXPECT_STREQ(iptc_edit_table.entries[0].value, "2");
    EXPECT_EQ((int)iptc_edit_table.entries[0].row, iptc_list.version_rows[1]);

    // A table of 200 entries takes no version.
    iptc_edit_table.count = 0;
    while (iptc_edit_table.count < IPTC_MAX_DATASETS) iptc_edit("ip-caption", "c");
    err = fixtures::stderr_of([&] { add_iptc_versions(&iptc_edit_table, &iptc_list); });
    EXPECT_EQ(err, "Warning: Can't add IPTC Dataset 2 version field - edit table full\n");
    EXPECT_EQ(iptc_edit_table.count, IPTC_MAX_DATASETS);
}

// A replacement whose value cannot be made leaves the dataset as it was and
// names the field and the file; an empty substitution passes quietly. A
// record version the edits give is written as given.
TEST_F(AmendEditTest, IptcValueMadeBeforeTheOldGoes) {
    iptc_read("ip-date", "20040621");
    iptc_read("ip-city", "Old");
    iptc_edit("ip-date", "not a date");
    iptc_edit("ip-city", "{model}");
    iptc_edit("ip-version", "3");
    edit_reset_failed_fields();
    std::string err = fixtures::stderr_of([&] { apply_iptc_edits(&iptc_list); });
    EXPECT_EQ(err, "Error: File t.jpg: Can't add IPTC field ip-date: " + std::string(exif_strerror(18)) + "\n");
    EXPECT_EQ(edit_failed_fields(), 1);
    ASSERT_EQ(iptc_list.count, 3);
    EXPECT_EQ((int)iptc_list.datasets[0].row, iptc_list.version_rows[1]);
    EXPECT_EQ(std::string((const char *)iptc_list.datasets[0].edited_value, iptc_list.datasets[0].edited_length),
              std::string("\0\3", 2));
    EXPECT_EQ(datasets().substr(datasets().find('\n') + 1), "ip-date=20040621\nip-city=Old\n");
}

TEST_F(AmendEditTest, XmpEdits) {
    XMP_RECORD *xmp = xmp_create_empty_block(&xmp_record);
    ASSERT_NE(xmp->context, nullptr);
    // A list given two items (one quoted, keeping the separator) takes both;
    // a lang-alt value and a value with a sub-part are one value each.
    xmp_edit("xdc-subject", "one;\"t;wo\"");
    xmp_edit("xdc-title", "A;B");
    xmp_edit("xdc-creator[1]", "C;D");
    std::string err = fixtures::stderr_of([&] { apply_xmp_edits(xmp); });
    EXPECT_EQ(err, "");
    uint8_t *packet = nullptr;
    int size = 0;
    ASSERT_EQ(xmp_serialize_block(xmp->context, &packet, &size), 0);
    const std::string text((const char *)packet, size);
    EXPECT_NE(text.find("<rdf:li>one</rdf:li>"), std::string::npos) << text;
    EXPECT_NE(text.find("<rdf:li>t;wo</rdf:li>"), std::string::npos) << text;
    EXPECT_NE(text.find(">A;B</rdf:li>"), std::string::npos) << text;
    EXPECT_NE(text.find("<rdf:li>C;D</rdf:li>"), std::string::npos) << text;
    exif_mfree(packet, EXIF_OWNER_XM);
    xmp_free_record(xmp);
}

}  // namespace
