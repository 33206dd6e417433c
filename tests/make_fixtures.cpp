// Writes the edit fixtures and the IPTC fixtures into a directory:
// make_fixtures DIR. Prints one line per file: its name and what it stands
// for.
#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "support/edit_fixtures.h"
#include "support/iptc_fixtures.h"

namespace {

// Writes bytes to path; false, with the reason on standard error, when it fails.
bool put(const std::string &path, const blob::Bytes &bytes) {
    FILE *out = fopen(path.c_str(), "wb");
    if (out == nullptr || fwrite(bytes.data(), 1, bytes.size(), out) != bytes.size() || fclose(out) != 0) {
        perror(path.c_str());
        return false;
    }
    return true;
}

}  // namespace

int main(int argc, char **argv) {
    if (argc != 2) {
        fprintf(stderr, "usage: %s DIR\n", argv[0]);
        return 2;
    }
    const std::string dir = argv[1];
    std::vector<fixtures::Fixture> files = fixtures::edit_fixtures();
    for (const iptc_fixtures::Fixture &f : iptc_fixtures::all())
        files.push_back({f.name, "IPTC datasets an edit of one dataset must keep whole", f.bytes});
    for (const fixtures::Fixture &f : files) {
        if (!put(dir + "/" + f.name, f.bytes)) return 1;
        printf("%s\t%s\n", f.name.c_str(), f.what.c_str());
    }
    // The destinations of the copies, named so that no walk takes them for photos.
    const std::pair<const char *, blob::Bytes> destinations[] = {
        {"/destination.jpg.in", fixtures::plain_destination()},
        {"/destination.tif.in", fixtures::plain_tiff_destination()},
    };
    for (const auto &d : destinations)
        if (!put(dir + d.first, d.second)) return 1;
    return 0;
}
