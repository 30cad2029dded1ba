#pragma once

#include <string>

namespace testtiff {

// A small uncompressed 8-bit grey TIFF file whose header claims `width` by `height` pixels but
// that holds only a few bytes of pixels: what a damaged or hostile file looks like.
std::string claimedSize(unsigned width, unsigned height);

// A PNG file's first bytes that claim `width` by `height` pixels (a valid header and nothing
// after it).
std::string pngClaimingSize(unsigned width, unsigned height);

}  // namespace testtiff
