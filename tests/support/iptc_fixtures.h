// Files whose IPTC the edit of one dataset must keep whole, built with the
// blob builder: two Photoshop APP13 segments, repeated By-lines, an IPTC
// digest, a block cut across segments, TIFF files with the IPTC-NAA and the
// Photoshop field. tests/make_fixtures.cpp writes them, with the edit
// fixtures, for tests/scripts/check_iptc_edit.sh and check_fixture_edits.sh;
// the end-to-end tests use them too.
#ifndef PIXLORE_TESTS_SUPPORT_IPTC_FIXTURES_H
#define PIXLORE_TESTS_SUPPORT_IPTC_FIXTURES_H

#include <string>
#include <vector>

#include "support/blob.h"

namespace iptc_fixtures {

struct Fixture {
    std::string name;  // file name, with its extension
    blob::Bytes bytes;
};

// The MD5 of the IIM datasets, as an IPTC digest resource holds it.
blob::Bytes digest(const blob::Bytes &iim_data);

// Every fixture.
std::vector<Fixture> all();

}  // namespace iptc_fixtures

#endif
