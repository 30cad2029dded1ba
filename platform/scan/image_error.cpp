/*
 * Refuses picture dimensions before anything is allocated for them.
 */
#include "platform/scan/image_error.h"

#include <string>

void checkPictureSize(long long width, long long height) {
    if (width <= 0 || height <= 0)
        throw EImageError("The picture has no pixels (" + std::to_string(width) + " by " +
                          std::to_string(height) + ").");
    // Sides are tested before the area, so the product is only formed for sides up to 32000; 8200
    // by 8200 passes both side tests, but its 67,240,000 pixels exceed the 67,108,864 allowed.
    if (width > kMaxPictureSide || height > kMaxPictureSide || width * height > kMaxPicturePixels)
        throw EImageError("The picture is too large to read (" + std::to_string(width) + " by " +
                          std::to_string(height) + " pixels).");
}
