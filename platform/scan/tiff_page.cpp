/*
 * Converts between a QImage and a one-page TIFF file held in memory, with libtiff doing the format
 * work. open hands libtiff a MemoryFile through client read, write and seek procedures, caps any
 * single allocation and keeps libtiff's first error message; fail turns that message into
 * EImageError. encode chooses one-bit, grey or RGB storage and writes the rows with PackBits.
 * decode checks the claimed size first, then reads one-bit strips straight into a Format_Mono
 * image and any other layout through libtiff's RGBA reader.
 */
#include "platform/scan/tiff_page.h"

#include <tiffio.h>

#include <cmath>
#include <cstdarg>
#include <cstring>
#include <memory>
#include <vector>

#include "platform/scan/image_error.h"

namespace tiffpage {
namespace {

constexpr double kMetresPerInch = 0.0254;
// No single buffer libtiff allocates for a page may pass this, whatever the file claims.
constexpr tmsize_t kMaxSingleAllocation = 256 * 1024 * 1024;

// A TIFF file in memory that libtiff reads or writes through its client procedures.
struct MemoryFile {
    std::string bytes;
    // May lie past the end after a seek: reads there return 0, and a write there grows bytes with
    // zero bytes in between.
    toff_t pos = 0;
    std::string error;  // libtiff's first error message
};

MemoryFile& fileOf(thandle_t h) { return *static_cast<MemoryFile*>(h); }

// Copies no more than what is left: with 10 bytes left and 100 asked for it returns 10, and 0 at
// or past the end.
tmsize_t readProc(thandle_t h, void* buf, tmsize_t size) {
    MemoryFile& f = fileOf(h);
    if (size < 0 || f.pos >= f.bytes.size()) return 0;
    const tmsize_t n = std::min<toff_t>(static_cast<toff_t>(size), f.bytes.size() - f.pos);
    std::memcpy(buf, f.bytes.data() + f.pos, static_cast<size_t>(n));
    f.pos += static_cast<toff_t>(n);
    return n;
}

tmsize_t writeProc(thandle_t h, void* buf, tmsize_t size) {
    MemoryFile& f = fileOf(h);
    if (size < 0) return -1;
    const toff_t end = f.pos + static_cast<toff_t>(size);
    if (end > f.bytes.size()) f.bytes.resize(static_cast<size_t>(end));
    std::memcpy(f.bytes.data() + f.pos, buf, static_cast<size_t>(size));
    f.pos = end;
    return size;
}

// SEEK_SET and any other whence count from the start; a target before 0 returns -1 cast to toff_t
// and leaves pos unchanged.
toff_t seekProc(thandle_t h, toff_t offset, int whence) {
    MemoryFile& f = fileOf(h);
    long long base = whence == SEEK_CUR   ? static_cast<long long>(f.pos)
                     : whence == SEEK_END ? static_cast<long long>(f.bytes.size())
                                          : 0;
    const long long target = base + static_cast<long long>(offset);
    if (target < 0) return static_cast<toff_t>(-1);
    f.pos = static_cast<toff_t>(target);
    return f.pos;
}

// Nothing to release, since the MemoryFile belongs to the caller; mapProc refusing every mapping
// keeps libtiff on readProc.
int closeProc(thandle_t) { return 0; }
toff_t sizeProc(thandle_t h) { return fileOf(h).bytes.size(); }
int mapProc(thandle_t, void**, toff_t*) { return 0; }
void unmapProc(thandle_t, void*, toff_t) {}

// Keeps only the first message, cut to 511 characters, as "module: text", or the text alone when
// there is no module.
int keepError(TIFF*, void* user, const char* module, const char* fmt, va_list ap) {
    auto& f = *static_cast<MemoryFile*>(user);
    if (f.error.empty()) {
        char text[512];
        std::vsnprintf(text, sizeof text, fmt, ap);
        f.error = (module && *module ? std::string(module) + ": " : std::string()) + text;
    }
    return 1;
}

int ignoreWarning(TIFF*, void*, const char*, const char*, va_list) { return 1; }

struct TiffCloser {
    void operator()(TIFF* t) const { TIFFClose(t); }
};
using TiffPtr = std::unique_ptr<TIFF, TiffCloser>;

// file must outlive the returned TIFF, since its procedures and error handler point at it; encode
// and decode declare file before t, so t closes first. A null result leaves libtiff's reason in
// file.error.
TiffPtr open(MemoryFile& file, const char* mode) {
    TIFFOpenOptions* opts = TIFFOpenOptionsAlloc();
    TIFFOpenOptionsSetMaxSingleMemAlloc(opts, kMaxSingleAllocation);
    TIFFOpenOptionsSetErrorHandlerExtR(opts, keepError, &file);
    TIFFOpenOptionsSetWarningHandlerExtR(opts, ignoreWarning, nullptr);
    TIFF* t = TIFFClientOpenExt("page.tif", mode, &file, readProc, writeProc, seekProc, closeProc,
                                sizeProc, mapProc, unmapProc, opts);
    TIFFOpenOptionsFree(opts);
    return TiffPtr(t);
}

// Gives, for example, "Cannot write the TIFF picture." or "Cannot write the TIFF picture: module:
// text".
[[noreturn]] void fail(const MemoryFile& file, const std::string& what) {
    throw EImageError(what + (file.error.empty() ? std::string(".") : ": " + file.error));
}

// Mono formats count without a scan; other greyscale pictures must hold only greys 0 and 255, and
// a picture that is not greyscale never counts.
bool isBlackAndWhite(const QImage& picture) {
    if (picture.format() == QImage::Format_Mono || picture.format() == QImage::Format_MonoLSB)
        return true;
    if (!picture.isGrayscale()) return false;
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x) {
            const int grey = qGray(picture.pixel(x, y));
            if (grey != 0 && grey != 255) return false;
        }
    return true;
}

// One bit per pixel, most significant first, 1 for black.
std::vector<uint8_t> blackBits(const QImage& mono, int y) {
    // (width + 7) / 8 bytes, e.g. 22 for 170 pixels; spare bits at the end stay 0, and any grey
    // below 128 counts as black.
    std::vector<uint8_t> row((mono.width() + 7) / 8, 0);
    for (int x = 0; x < mono.width(); ++x)
        if (qGray(mono.pixel(x, y)) < 128) row[x / 8] |= static_cast<uint8_t>(0x80 >> (x % 8));
    return row;
}

}  // namespace

int dotsPerInch(const QImage& picture) {
    return static_cast<int>(std::lround(picture.dotsPerMeterX() * kMetresPerInch));
}

// 200 dpi becomes 7874 per metre (200 / 0.0254 = 7874.02), which dotsPerInch turns back into 200
// (7874 * 0.0254 = 199.9996).
void setDotsPerInch(QImage& picture, int dpi) {
    const int perMetre = static_cast<int>(std::lround(dpi / kMetresPerInch));
    picture.setDotsPerMeterX(perMetre);
    picture.setDotsPerMeterY(perMetre);
}

std::string encode(const QImage& picture, int dpi) {
    if (picture.isNull()) throw EImageError("There is no picture to store.");
    MemoryFile file;
    TiffPtr t = open(file, "w");
    if (!t) fail(file, "Cannot write the TIFF picture");
    TIFF* tif = t.get();
    const bool mono = isBlackAndWhite(picture);
    // A greyscale picture of only black and white is stored as one bit, not as grey.
    const bool grey = !mono && picture.isGrayscale();
    const uint16_t samples = mono || grey ? 1 : 3;
    TIFFSetField(tif, TIFFTAG_IMAGEWIDTH, static_cast<uint32_t>(picture.width()));
    TIFFSetField(tif, TIFFTAG_IMAGELENGTH, static_cast<uint32_t>(picture.height()));
    TIFFSetField(tif, TIFFTAG_BITSPERSAMPLE, static_cast<uint16_t>(mono ? 1 : 8));
    TIFFSetField(tif, TIFFTAG_SAMPLESPERPIXEL, samples);
    TIFFSetField(tif, TIFFTAG_PHOTOMETRIC,
                 mono   ? PHOTOMETRIC_MINISWHITE
                 : grey ? PHOTOMETRIC_MINISBLACK
                        : PHOTOMETRIC_RGB);
    TIFFSetField(tif, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG);
    TIFFSetField(tif, TIFFTAG_COMPRESSION, COMPRESSION_PACKBITS);
    TIFFSetField(tif, TIFFTAG_PAGENAME, kPageName);
    TIFFSetField(tif, TIFFTAG_SOFTWARE, kSoftware);
    TIFFSetField(tif, TIFFTAG_XRESOLUTION, static_cast<float>(dpi));
    TIFFSetField(tif, TIFFTAG_YRESOLUTION, static_cast<float>(dpi));
    TIFFSetField(tif, TIFFTAG_RESOLUTIONUNIT, RESUNIT_INCH);
    TIFFSetField(tif, TIFFTAG_ROWSPERSTRIP, TIFFDefaultStripSize(tif, 0));

    // One-bit pictures go through RGB888 too, since blackBits reads each pixel's grey; grey rows
    // are one byte a pixel, and RGB888 rows are three bytes in R, G, B order, as the tags promise.
    const QImage source = mono || !grey ? picture.convertToFormat(QImage::Format_RGB888)
                                        : picture.convertToFormat(QImage::Format_Grayscale8);
    std::vector<uint8_t> row;
    for (int y = 0; y < picture.height(); ++y) {
        if (mono) {
            row = blackBits(source, y);
        } else {
            const uchar* line = source.constScanLine(y);
            // Only width * samples bytes are copied, leaving out QImage's padding to 4-byte rows
            // (61 RGB pixels: 183 of 184 bytes).
            row.assign(line, line + static_cast<size_t>(picture.width()) * samples);
        }
        if (TIFFWriteScanline(tif, row.data(), static_cast<uint32_t>(y), 0) < 0)
            fail(file, "Cannot write the TIFF picture");
    }
    if (!TIFFWriteDirectory(tif)) fail(file, "Cannot write the TIFF picture");
    // Closes the TIFF before the bytes are moved out, since closing may still write to file.
    t.reset();
    return std::move(file.bytes);
}

QImage decode(const std::string& bytes) {
    MemoryFile file;
    file.bytes = bytes;
    // 'm' keeps libtiff from memory-mapping, so reads go through readProc on the copy in file.
    TiffPtr t = open(file, "rm");
    if (!t) fail(file, "The file is not a readable TIFF picture");
    TIFF* tif = t.get();
    uint32_t width = 0, height = 0;
    // Values kept when a tag is missing: width and height stay 0, and photometric stays
    // min-is-white.
    uint16_t bits = 1, samples = 1, photometric = PHOTOMETRIC_MINISWHITE;
    TIFFGetField(tif, TIFFTAG_IMAGEWIDTH, &width);
    TIFFGetField(tif, TIFFTAG_IMAGELENGTH, &height);
    TIFFGetFieldDefaulted(tif, TIFFTAG_BITSPERSAMPLE, &bits);
    TIFFGetFieldDefaulted(tif, TIFFTAG_SAMPLESPERPIXEL, &samples);
    TIFFGetField(tif, TIFFTAG_PHOTOMETRIC, &photometric);
    // Runs before any QImage is made, so a file claiming a huge size is refused before memory for
    // it is asked for.
    checkPictureSize(width, height);

    QImage picture;
    // Only untiled one-bit, one-sample files are read as raw rows; every other layout goes through
    // the RGBA reader.
    const bool bilevel =
        bits == 1 && samples == 1 &&
        (photometric == PHOTOMETRIC_MINISWHITE || photometric == PHOTOMETRIC_MINISBLACK) &&
        !TIFFIsTiled(tif);
    if (bilevel) {
        picture = QImage(static_cast<int>(width), static_cast<int>(height), QImage::Format_Mono);
        if (picture.isNull()) throw EImageError("Not enough memory for the picture.");
        const QRgb white = qRgb(255, 255, 255), black = qRgb(0, 0, 0);
        // The table maps bit values straight to colours, so libtiff's rows are copied without
        // flipping any bits.
        picture.setColorTable(photometric == PHOTOMETRIC_MINISWHITE ? QList<QRgb>{white, black}
                                                                    : QList<QRgb>{black, white});
        const tmsize_t lineSize = TIFFScanlineSize(tif);
        // Format_Mono rows are padded to 32 bits (170 pixels: 22 bytes from libtiff, 24 in
        // QImage); a libtiff row longer than QImage's would overrun it.
        if (lineSize <= 0 || lineSize > picture.bytesPerLine())
            fail(file, "The TIFF picture is damaged");
        for (uint32_t y = 0; y < height; ++y)
            if (TIFFReadScanline(tif, picture.scanLine(static_cast<int>(y)), y, 0) < 0)
                fail(file, "The TIFF picture is damaged");
    } else {
        picture =
            QImage(static_cast<int>(width), static_cast<int>(height), QImage::Format_RGBA8888);
        if (picture.isNull()) throw EImageError("Not enough memory for the picture.");
        // libtiff fills whole rows of 32-bit pixels, R in the lowest byte: RGBA in memory.
        if (!TIFFReadRGBAImageOriented(tif, width, height,
                                       reinterpret_cast<uint32_t*>(picture.bits()),
                                       ORIENTATION_TOPLEFT, 0))
            fail(file, "The TIFF picture is damaged");
    }
    float xres = 0;
    uint16_t unit = RESUNIT_INCH;
    TIFFGetFieldDefaulted(tif, TIFFTAG_RESOLUTIONUNIT, &unit);
    // Only the horizontal resolution is read, and it is set for both directions; a missing tag or
    // a zero, negative, infinite or NaN value leaves the picture's default.
    if (TIFFGetField(tif, TIFFTAG_XRESOLUTION, &xres) && xres > 0 && std::isfinite(xres)) {
        // For example, 78.74 dots per centimetre * 2.54 = 199.9996, which rounds to 200; values
        // outside 1 to 100000 dots per inch are dropped.
        const double perInch = unit == RESUNIT_CENTIMETER ? xres * 2.54 : xres;
        if (perInch >= 1 && perInch <= 100000)
            setDotsPerInch(picture, static_cast<int>(std::lround(perInch)));
    }
    return picture;
}

}  // namespace tiffpage
