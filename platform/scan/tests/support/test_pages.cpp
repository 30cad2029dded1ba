/*
 * Draws the shared black-and-white test page pixel by pixel at 200 dots per inch.
 */
#include "support/test_pages.h"

#include "platform/scan/tiff_page.h"

QImage markedPage(int width, int height) {
    QImage page(width, height, QImage::Format_Mono);
    // Index 0 is white, so fill(0) clears the page before marks are set to 1.
    page.setColorTable({qRgb(255, 255, 255), qRgb(0, 0, 0)});
    page.fill(0);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            if ((x + 2 * y) % 13 == 0 || (x < 20 && y < 10)) page.setPixel(x, y, 1);
    tiffpage::setDotsPerInch(page, 200);
    return page;
}
