#pragma once

#include <QImage>
#include <string>

// The TIFF form of a stored page: one picture, PackBits compression, page name "MailLog",
// software "Voskard" and the picture's resolution in dots per inch. A black-and-white picture
// is stored one bit per pixel (0 white), a grey one eight bits, any other as RGB.
namespace tiffpage {

constexpr const char* kPageName = "MailLog";
constexpr const char* kSoftware = "Voskard";

// The bytes of the TIFF file. `dpi` is written as the resolution across and down.
std::string encode(const QImage& picture, int dpi);

// The first picture of a TIFF file held in `bytes`, with its resolution (when the file gives
// one) in the picture's dots per metre. EImageError for a damaged file, or one whose picture is
// larger than a picture may be (image_error.h); nothing larger than the limit is allocated.
QImage decode(const std::string& bytes);

// Whole dots per inch of a picture's horizontal resolution; 0 when it has none.
int dotsPerInch(const QImage& picture);
// Sets a picture's resolution to `dpi` across and down.
void setDotsPerInch(QImage& picture, int dpi);

}  // namespace tiffpage
