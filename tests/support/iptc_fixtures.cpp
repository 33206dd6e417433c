// The IPTC fixtures: see iptc_fixtures.h.
#include "support/iptc_fixtures.h"

#include <md5.h>

namespace iptc_fixtures {

using namespace blob;

Bytes digest(const Bytes &iim_data) {
    uint8_t md5[MD5_DIGEST_LENGTH];
    MD5_CTX ctx;
    MD5Init(&ctx);
    MD5Update(&ctx, iim_data.data(), iim_data.size());
    MD5Final(md5, &ctx);
    return Bytes(md5, md5 + sizeof md5);
}

namespace {

const uint16_t IIM = 0x0404, DIGEST = 0x0425, RESOLUTION = 0x03ED, COPYRIGHT_FLAG = 0x040A;

Bytes exif_app1() {
    Tiff t(MM);
    t.ifd({ascii(0x010F, "Pixlore"), ascii(0x0110, "IPTC fixture")});
    return app1_exif(t.build());
}

Bytes resolution() { return hex("00 48 00 00 00 01 00 01 00 48 00 00 00 01 00 01"); }

// Datasets as a photo agency writes them: the version, two By-lines and
// two Contacts, a By-line Title, a City and a Credit.
Bytes first_datasets() {
    return iim(2, 0, hex("00 02")) + iim(2, 80, text("Byline One")) + iim(2, 80, text("Byline Two")) +
           iim(2, 85, text("Staff")) + iim(2, 90, text("Old City")) + iim(2, 110, text("This is credit number one")) +
           iim(2, 118, text("Desk A")) + iim(2, 118, text("Desk B"));
}

Bytes second_datasets() {
    return iim(2, 0, hex("00 02")) + iim(2, 110, text("This is credit number two")) + iim(2, 25, text("second"));
}

// Two Photoshop APP13 segments, each a block of its own with datasets and
// other resources; the first holds a digest of its datasets.
Fixture two_segments() {
    Bytes one = first_datasets(), two = second_datasets();
    return {"two-segments.jpg",
            jpeg({app0_jfif(), exif_app1(),
                  app13_photoshop(ps_resource(IIM, one) + ps_resource(DIGEST, digest(one)) +
                                  ps_resource(RESOLUTION, resolution())),
                  app13_photoshop(ps_resource(IIM, two) + ps_resource(COPYRIGHT_FLAG, hex("01"))),
                  sof0(8, 8)})};
}

// One block of resources cut across two segments inside a dataset, as a
// writer does with a block longer than a segment.
Fixture cut_block() {
    Bytes datasets = first_datasets() + iim(2, 120, text(std::string(300, 'c')));
    Bytes block = ps_resource(IIM, datasets) + ps_resource(DIGEST, digest(datasets)) +
                  ps_resource(RESOLUTION, resolution());
    const size_t cut = 12 + 5 + 7;  // inside the second dataset
    Bytes head(block.begin(), block.begin() + cut), tail(block.begin() + cut, block.end());
    return {"cut-block.jpg", jpeg({exif_app1(), app13_photoshop(head), app13_photoshop(tail), sof0(8, 8)})};
}

// Datasets without a digest resource: none is added.
Fixture no_digest() {
    return {"no-digest.jpg", jpeg({exif_app1(), app13_photoshop(ps_resource(IIM, first_datasets())), sof0(8, 8)})};
}

Bytes tiff_of(const std::vector<Entry> &iptc_fields) {
    Tiff t(II);
    std::vector<Entry> ifd0 = {longs(0x0100, {8}), longs(0x0101, {8}), ascii(0x010F, "Pixlore")};
    for (const Entry &e : iptc_fields) ifd0.push_back(e);
    t.ifd(ifd0);
    return t.build();
}

// The IIM datasets padded to whole LONGs, as the IPTC-NAA field holds them.
Entry naa_field(Bytes datasets) {
    while (datasets.size() % 4) datasets.push_back(0);
    return raw(0x83BB, 4, (uint32_t)datasets.size() / 4, datasets);
}

// A TIFF with both fields, the Photoshop one holding the datasets again and
// their digest.
Fixture tiff_both() {
    Bytes datasets = first_datasets();
    Bytes resources = ps_resource(IIM, datasets) + ps_resource(DIGEST, digest(datasets)) +
                      ps_resource(RESOLUTION, resolution());
    return {"both-fields.tif", tiff_of({naa_field(datasets), raw(0x8649, 1, (uint32_t)resources.size(), resources)})};
}

Fixture tiff_naa() { return {"naa-field.tif", tiff_of({naa_field(first_datasets())})}; }

}  // namespace

std::vector<Fixture> all() { return {two_segments(), cut_block(), no_digest(), tiff_both(), tiff_naa()}; }

}  // namespace iptc_fixtures
