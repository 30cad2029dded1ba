/*
 * Checks readPictureFile on real files in a scratch directory: a PNG and an upper-case .TIF
 * written from the same colour picture must read back pixel for pixel, the TIFF keeping its 300
 * dots per inch, and damaged, oversized, mislabelled or missing files must each raise EImageError
 * naming the full path.
 */
#include "platform/scan/picture_file.h"

#include <gtest/gtest.h>

#include <QImage>

#include "platform/scan/image_error.h"
#include "platform/scan/tiff_page.h"
#include "support/scratch_dir.h"
#include "support/tiff_bytes.h"

namespace picture_file_test {

namespace {

// Every pixel differs, and all channels stay within 255: x × 6 reaches at most 234 and y × 8 at
// most 232.
QImage sample() {
    QImage img(40, 30, QImage::Format_RGB32);
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x) img.setPixel(x, y, qRgb(x * 6, y * 8, 200));
    return img;
}

TEST(PictureFile, ReadsPngAndTiffByTheirExtension) {
    ScratchDir dir;
    const QImage picture = sample();
    ASSERT_TRUE(picture.save(QString::fromStdString(dir.file("page.png")), "PNG"));
    // The upper-case extension still selects the TIFF reader, since the suffix is compared in
    // lower case.
    writeFile(dir.file("page.TIF"), tiffpage::encode(picture, 300));

    for (const char* name : {"page.png", "page.TIF"}) {
        SCOPED_TRACE(name);
        const QImage read = readPictureFile(dir.file(name));
        ASSERT_EQ(read.size(), picture.size());
        for (int y = 0; y < read.height(); ++y)
            for (int x = 0; x < read.width(); ++x)
                ASSERT_EQ(read.pixel(x, y) & 0xFFFFFF, picture.pixel(x, y) & 0xFFFFFF);
    }
    EXPECT_EQ(tiffpage::dotsPerInch(readPictureFile(dir.file("page.TIF"))), 300);
}

// A file that is damaged, or claims more pixels than a page can have, is refused with a message
// that names it, before its pixels are allocated.
TEST(PictureFile, RefusesDamagedAndHugeFilesNamingThem) {
    ScratchDir dir;
    ASSERT_TRUE(sample().save(QString::fromStdString(dir.file("whole.png")), "PNG"));
    const std::string png = readFile(dir.file("whole.png"));
    // Each case takes a different way to fail: truncated data, a claimed size above the side
    // limit, a TIFF claiming more, bytes that are not a TIFF, a PDF read as PNG by its extension,
    // and a file never written.
    const std::pair<const char*, std::string> files[] = {
        {"cut.png", png.substr(0, png.size() / 2)},
        {"huge.png", testtiff::pngClaimingSize(60000, 60000)},
        {"huge.tif", testtiff::claimedSize(200000, 200000)},
        {"garbage.tif", std::string(500, '\x42')},
        {"pdf-in-disguise.png", "%PDF-1.4\n1 0 obj\n"},
        {"missing.png", ""},
    };
    for (const auto& [name, bytes] : files) {
        SCOPED_TRACE(name);
        const std::string path = dir.file(name);
        // The missing file is never written, so opening it is what fails.
        if (std::string(name) != "missing.png") writeFile(path, bytes);
        try {
            readPictureFile(path);
            ADD_FAILURE() << "read";
        } catch (const EImageError& e) {
            // The path must appear in the message, which readPictureFile adds to every reason it
            // passes on.
            EXPECT_NE(e.Message().find(path), std::string::npos) << e.Message();
        }
    }
}

}  // namespace

}  // namespace picture_file_test
