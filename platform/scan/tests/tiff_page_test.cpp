/*
 * Tests tiffpage's round trip: encode's output is opened with libtiff directly to check its tags,
 * then decode must give back the same pixels and resolution. It also checks one-bit packing, and
 * that decode throws EImageError on damaged, truncated or oversized input.
 */
#include "platform/scan/tiff_page.h"

#include <gtest/gtest.h>
#include <tiffio.h>

#include <QImage>
#include <functional>

#include "platform/scan/image_error.h"
#include "support/scratch_dir.h"
#include "support/test_pages.h"
#include "support/tiff_bytes.h"

namespace tiff_page_test {

namespace {

// Grey values step by 5 across each row (x = 51 gives 255, x = 52 wraps to 4), so the picture has
// many greys and is stored as 8-bit grey.
QImage greyRamp(int width, int height) {
    QImage img(width, height, QImage::Format_Grayscale8);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            img.setPixel(x, y, qRgb(x * 5 % 256, x * 5 % 256, x * 5 % 256));
    return img;
}

// Blue stays 77 while red and green vary, so no pixel is grey and the picture takes the RGB path.
QImage colours(int width, int height) {
    QImage img(width, height, QImage::Format_RGB32);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) img.setPixel(x, y, qRgb(x * 9 % 256, y * 13 % 256, 77));
    return img;
}

// Compares colour only: alpha is masked off because decode returns RGBA pixels for grey and colour
// files.
bool samePixels(const QImage& a, const QImage& b) {
    if (a.size() != b.size()) return false;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            if ((a.pixel(x, y) & 0xFFFFFF) != (b.pixel(x, y) & 0xFFFFFF)) return false;
    return true;
}

struct TiffKind {
    const char* name;
    std::function<QImage()> make;
    uint16_t bits, samples, photometric;
};

// Each kind of picture is stored with PackBits and the page's tags, read by libtiff itself,
// and comes back with the same pixels and resolution.
TEST(TiffPage, StoresEachKindOfPictureWithItsTagsAndReadsItBack) {
    // Odd sizes leave padding: 170 pixels pack into 22 bytes with 6 spare bits, and 61 RGB pixels
    // make 183 bytes in a 184-byte QImage row.
    const TiffKind kinds[] = {
        {"black and white", [] { return markedPage(170, 220); }, 1, 1, PHOTOMETRIC_MINISWHITE},
        {"grey", [] { return greyRamp(60, 40); }, 8, 1, PHOTOMETRIC_MINISBLACK},
        {"colour", [] { return colours(61, 33); }, 8, 3, PHOTOMETRIC_RGB},
    };
    ScratchDir dir;
    for (const TiffKind& kind : kinds) {
        SCOPED_TRACE(kind.name);
        const QImage picture = kind.make();
        const std::string bytes = tiffpage::encode(picture, 200);
        const std::string path = dir.file(std::string(kind.name) + ".tif");
        writeFile(path, bytes);

        TIFF* tif = TIFFOpen(path.c_str(), "r");
        ASSERT_NE(tif, nullptr);
        // A tag libtiff does not find leaves its zero or null start value, which then fails the
        // checks below.
        uint32_t width = 0, height = 0;
        uint16_t compression = 0, bits = 0, samples = 0, photometric = 0, unit = 0;
        float xres = 0, yres = 0;
        const char *pageName = nullptr, *software = nullptr;
        TIFFGetField(tif, TIFFTAG_IMAGEWIDTH, &width);
        TIFFGetField(tif, TIFFTAG_IMAGELENGTH, &height);
        TIFFGetField(tif, TIFFTAG_COMPRESSION, &compression);
        TIFFGetField(tif, TIFFTAG_BITSPERSAMPLE, &bits);
        TIFFGetField(tif, TIFFTAG_SAMPLESPERPIXEL, &samples);
        TIFFGetField(tif, TIFFTAG_PHOTOMETRIC, &photometric);
        TIFFGetField(tif, TIFFTAG_XRESOLUTION, &xres);
        TIFFGetField(tif, TIFFTAG_YRESOLUTION, &yres);
        TIFFGetField(tif, TIFFTAG_RESOLUTIONUNIT, &unit);
        TIFFGetField(tif, TIFFTAG_PAGENAME, &pageName);
        TIFFGetField(tif, TIFFTAG_SOFTWARE, &software);
        EXPECT_EQ(width, uint32_t(picture.width()));
        EXPECT_EQ(height, uint32_t(picture.height()));
        EXPECT_EQ(compression, COMPRESSION_PACKBITS);
        EXPECT_EQ(bits, kind.bits);
        EXPECT_EQ(samples, kind.samples);
        EXPECT_EQ(photometric, kind.photometric);
        EXPECT_EQ(xres, 200.0f);
        EXPECT_EQ(yres, 200.0f);
        EXPECT_EQ(unit, RESUNIT_INCH);
        EXPECT_STREQ(pageName, "MailLog");
        EXPECT_STREQ(software, "Voskard");
        TIFFClose(tif);

        const QImage back = tiffpage::decode(bytes);
        EXPECT_TRUE(samePixels(back, picture));
        EXPECT_EQ(tiffpage::dotsPerInch(back), 200);
    }
}

TEST(TiffPage, ABlackAndWhitePageIsPackedSmall) {
    const QImage page = markedPage(1700, 2200);
    const std::string bytes = tiffpage::encode(page, 200);
    // One bit a pixel: at most a little over 1700 * 2200 / 8 bytes, never a byte a pixel.
    EXPECT_LT(bytes.size(), 1700u * 2200 / 8 + 40000);
    const QImage back = tiffpage::decode(bytes);
    // A one-bit, untiled file comes back through decode's bilevel path as Format_Mono, not as
    // RGBA.
    EXPECT_EQ(back.format(), QImage::Format_Mono);
    EXPECT_TRUE(samePixels(back, page));
}

TEST(TiffPage, DamagedOrOversizedFilesAreRefused) {
    // A valid 64 by 64 file that the truncated cases below are cut from.
    const std::string good = tiffpage::encode(markedPage(64, 64), 200);
    const std::pair<const char*, std::string> files[] = {
        {"empty", ""},
        {"not a TIFF", "GIF89a this is no picture at all"},
        {"cut short", good.substr(0, good.size() / 3)},
        {"header only", good.substr(0, 8)},
        {"claims 100000 by 100000", testtiff::claimedSize(100000, 100000)},
        {"claims 0 by 10", testtiff::claimedSize(0, 10)},
    };
    // Each case must throw EImageError, not crash or return a picture.
    for (const auto& [what, bytes] : files) {
        SCOPED_TRACE(what);
        EXPECT_THROW(tiffpage::decode(bytes), EImageError);
    }
}

}  // namespace

}  // namespace tiff_page_test
