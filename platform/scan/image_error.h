#pragma once

#include "platform/core/exception.h"

// A picture that cannot be read, written or scanned; the message says why.
class EImageError : public Exception {
  public:
    using Exception::Exception;
};

// The most pixels a picture may have before it is read: a letter page at 600 dots per inch in
// colour fits, a file that claims more is refused before anything is allocated for it.
constexpr long long kMaxPicturePixels = 64LL * 1024 * 1024;
constexpr int kMaxPictureSide = 32000;

// Throws EImageError when a picture of width by height pixels is empty or too large to read.
void checkPictureSize(long long width, long long height);
