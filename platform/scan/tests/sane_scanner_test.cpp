/*
 * Scans through SANE's test backend, configured per test by SaneTestBackend with a named test
 * picture and bed size, and checks the page's format, pixel size, resolution and black pixel
 * count, the smaller-bed case, and the error for a device that cannot be opened.
 */
#include "platform/scan/sane_scanner.h"

#include <gtest/gtest.h>

#include "platform/scan/image_error.h"
#include "platform/scan/tiff_page.h"
#include "support/sane_test_backend.h"

namespace sane_scanner_test {

namespace {

// Uses the same cut at half brightness as the scanner code, so a one-bit page counts exactly its
// black pixels.
int blackPixels(const QImage& page) {
    int n = 0;
    for (int y = 0; y < page.height(); ++y)
        for (int x = 0; x < page.width(); ++x) n += qGray(page.pixel(x, y)) < 128;
    return n;
}

// SANE's test scanner, the only one its configuration names, found without being named.
TEST(SaneScanner, ScansALetterPageInBlackAndWhiteAt200Dpi) {
    SaneTestBackend backend("Grid");
    const QImage page = scanPage();
    EXPECT_EQ(page.format(), QImage::Format_Mono);
    // A letter page at 200 dots per inch: 8.5 × 200 = 1700 across and 11 × 200 = 2200 down.
    EXPECT_EQ(page.width(), 1700);
    EXPECT_EQ(page.height(), 2200);
    EXPECT_EQ(tiffpage::dotsPerInch(page), 200);
    const int black = blackPixels(page);
    // A grid is neither blank nor solid, so some but not all pixels are black.
    EXPECT_GT(black, 0);
    EXPECT_LT(black, page.width() * page.height());
}

TEST(SaneScanner, ABedSmallerThanLetterGivesTheWholeBed) {
    SaneTestBackend backend("Solid black", /*bedMm=*/100);
    const QImage page = scanPage("test:0", 200);
    EXPECT_EQ(page.width(), 787);  // 100 mm at 200 dots per inch
    EXPECT_EQ(page.height(), 787);
    // A solid black picture must turn every pixel black.
    EXPECT_EQ(blackPixels(page), page.width() * page.height());
}

TEST(SaneScanner, AScannerThatCannotBeReachedIsAnError) {
    SaneTestBackend backend("Grid");
    try {
        scanPage("nosuchbackend:0");
        ADD_FAILURE() << "scanned";
    } catch (const EImageError& e) {
        // The name reaches the message through the failure to open the scanner.
        EXPECT_NE(e.Message().find("nosuchbackend:0"), std::string::npos) << e.Message();
    }
}

}  // namespace

}  // namespace sane_scanner_test
