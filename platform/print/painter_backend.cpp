/*
 * Paints jobs on a Qt paged device through one QPainter, starting each page late: openJob and
 * nextPage only mark a page pending with its orientation, and ensurePage, called by every draw and
 * by nextPage and closeJob, sets that orientation and begins the painter or asks the device for a
 * new page. A painter that cannot begin sets failed_, after which every draw is dropped until
 * closeJob throws. Coordinates come in inches and are scaled by the device's logical resolution.
 * One-bit images are brought to a single form and kept for reuse.
 */
#include "platform/print/painter_backend.h"

#include <QImage>
#include <QPageLayout>
#include <QPagedPaintDevice>

namespace {

QPageLayout::Orientation qtOrientation(TOrientation o) {
    return o == TOrientation::Landscape ? QPageLayout::Landscape : QPageLayout::Portrait;
}

}  // namespace

void PainterBackend::openJob(QPagedPaintDevice* device, TOrientation orientation) {
    // A job still open is finished first, which throws if that job's device refused to paint.
    closeJob();
    device_ = device;
    failed_ = false;
    pagePending_ = true;
    pageOrientation_ = orientation;
}

bool PainterBackend::ensurePage() {
    // No job, or a device that refused: drawing does nothing.
    if (!device_ || failed_) return false;
    if (!pagePending_) return true;
    pagePending_ = false;
    device_->setPageOrientation(qtOrientation(pageOrientation_));
    // An active painter means a page was already laid out, so this one is a new page of the
    // device; the first page begins the painter instead.
    if (painter_.isActive()) return device_->newPage();
    if (!painter_.begin(device_)) {
        failed_ = true;
        return false;
    }
    painter_.setRenderHint(QPainter::Antialiasing, false);
    return true;
}

void PainterBackend::nextPage(TOrientation orientation) {
    if (!device_) return;
    // The current page is laid out even when nothing was drawn on it, so a blank page still comes
    // out.
    ensurePage();
    pagePending_ = true;
    pageOrientation_ = orientation;
}

void PainterBackend::turnPage(TOrientation orientation) {
    // A page already drawn on keeps its orientation.
    if (pagePending_) pageOrientation_ = orientation;
}

void PainterBackend::closeJob() {
    if (!device_) return;
    // Likewise the last page: a job with nothing drawn still has one page.
    ensurePage();
    if (painter_.isActive()) painter_.end();
    device_ = nullptr;
    pagePending_ = false;
    // failed_ is cleared before the throw so that another job can be opened.
    if (failed_) {
        failed_ = false;
        throw EPrintError("The printer could not start the job");
    }
}

QPointF PainterBackend::toDevice(double x, double y) const {
    const QPaintDevice* d = painter_.device();
    // 1.5 inches on a 300 dpi device gives 450 device units.
    return {x * d->logicalDpiX(), y * d->logicalDpiY()};
}

void PainterBackend::setPen(int penWidth) {
    QPen pen(Qt::black);
    // A width below 1 becomes 1, so a zero width never reaches Qt.
    pen.setWidth(penWidth < 1 ? 1 : penWidth);
    pen.setCapStyle(Qt::FlatCap);
    pen.setJoinStyle(Qt::MiterJoin);
    painter_.setPen(pen);
}

void PainterBackend::drawText(double x, double y, int rotation, const PrintFont& font,
                              const QString& text) {
    if (!ensurePage()) return;
    // Blanks leave no mark unless underlined; amounts printed a cell at a time are mostly blanks.
    if (!font.underline && text.trimmed().isEmpty()) return;
    const QFont qfont = toQFont(font);
    if (rotation == 0) {
        // Most texts run along the page: no turn to set up and undo.
        if (painter_.font() != qfont) painter_.setFont(qfont);
        setTextColour(font.color);
        painter_.drawText(toDevice(x, y), text);
        return;
    }
    painter_.save();
    painter_.setFont(qfont);
    painter_.setPen(QColor::fromRgb(font.color));
    painter_.translate(toDevice(x, y));
    // Rotation is in degrees; Qt turns clockwise when y grows downwards, hence the minus.
    painter_.rotate(-rotation);  // counter-clockwise on the page, y grows downwards
    painter_.drawText(QPointF(0, 0), text);
    painter_.restore();
}

void PainterBackend::setTextColour(std::uint32_t colour) {
    const QColor c = QColor::fromRgb(colour);
    // Only another colour, or a pen that is not solid, replaces the pen in use.
    if (painter_.pen().color() != c || painter_.pen().style() != Qt::SolidLine) painter_.setPen(c);
}

void PainterBackend::drawLine(double x1, double y1, double x2, double y2, int penWidth) {
    if (!ensurePage()) return;
    setPen(penWidth);
    painter_.drawLine(toDevice(x1, y1), toDevice(x2, y2));
}

void PainterBackend::drawRect(double x1, double y1, double x2, double y2, int penWidth,
                              BrushStyle brush, std::uint32_t brushColor) {
    if (!ensurePage()) return;
    setPen(penWidth);
    painter_.setBrush(brush == BrushStyle::Solid ? QBrush(QColor::fromRgb(brushColor))
                                                 : QBrush(Qt::NoBrush));
    painter_.drawRect(QRectF(toDevice(x1, y1), toDevice(x2, y2)).normalized());
    // The painter is left with no brush after each rectangle.
    painter_.setBrush(Qt::NoBrush);
}

void PainterBackend::drawImage(double x1, double y1, double x2, double y2, const QImage& image) {
    if (image.isNull() || !ensurePage()) return;
    painter_.drawImage(QRectF(toDevice(x1, y1), toDevice(x2, y2)).normalized(),
                       blackOnWhite(image));
}

const QImage& PainterBackend::blackOnWhite(const QImage& image) {
    static const QList<QRgb> kBlackWhite{qRgb(0, 0, 0), qRgb(255, 255, 255)};
    if (image.depth() != 1) return image;
    const QList<QRgb> table = image.colorTable();
    // Inverted means colour 0 white and colour 1 black.
    const bool inverted = table == QList<QRgb>{kBlackWhite[1], kBlackWhite[0]};
    if (!inverted && table != kBlackWhite) return image;  // two other colours
    // Already the form the device stores: bits in Format_Mono order and colour 0 black.
    if (!inverted && image.format() == QImage::Format_Mono) return image;
    // More than the forms of one packet, so a batch converts each form once.
    constexpr size_t kKept = 16;
    // Found by cacheKey, which a copy of the same image shares, so its conversion is done once.
    for (const auto& [key, done] : converted_)
        if (key == image.cacheKey()) return done;
    // Any other order of the two colours or bits would reach the file as a colour picture.
    QImage mono = image.convertToFormat(QImage::Format_Mono);
    if (inverted) {
        // Flipping the bits and putting the table back in order shows the same picture with colour
        // 0 black.
        mono.invertPixels();
        mono.setColorTable(kBlackWhite);
    }
    converted_.emplace_front(image.cacheKey(), std::move(mono));
    // The oldest is dropped; references to the entries still kept stay valid.
    if (converted_.size() > kKept) converted_.pop_back();
    return converted_.front().second;
}
