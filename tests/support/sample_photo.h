// The project's sample photograph (samples/sample.jpg): a small picture
// compressed with libjpeg, with EXIF camera fields, GPS, a thumbnail, IPTC
// datasets and an XMP packet, all written by the blob builder. The demo and
// the README's first steps run on it; tests/make_sample.cpp writes it anew.
#ifndef PIXLORE_TESTS_SUPPORT_SAMPLE_PHOTO_H
#define PIXLORE_TESTS_SUPPORT_SAMPLE_PHOTO_H

#include <cstdint>

#include "support/blob.h"

namespace sample {

// A baseline JPEG of width x height pixels (a colour gradient), without
// JFIF or other application segments; empty when libjpeg fails.
blob::Bytes gradient_jpeg(uint16_t width, uint16_t height, int quality);

// The whole sample file.
blob::Bytes sample_photo();

// Its place in the repository, from the source directory.
const char *const SAMPLE_PATH = "samples/sample.jpg";

}  // namespace sample

#endif
