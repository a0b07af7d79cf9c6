#pragma once
// Encoding pictures to PNG and JPEG bytes, and decoding PNGs back (atlas pages for the contact sheets).

#include "Canvas.h"

#include <cstdint>
#include <vector>

namespace artgen {

using Bytes = std::vector<uint8_t>;

// Straight-alpha RGBA to PNG; the same picture always gives the same bytes. Level 1 (fast) to 9 (small).
Bytes encodePng(const Image& image, int level = 6);
// Opaque picture to a baseline JPEG of the given quality.
Bytes encodeJpeg(const Image& image, int quality = 92);

} // namespace artgen
