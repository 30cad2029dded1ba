#pragma once

#include <QPainter>
#include <deque>
#include <utility>

#include "platform/print/print_backend.h"

class QPagedPaintDevice;

// Drawing shared by the backends that paint on a Qt paged device (PDF file, system printer).
class PainterBackend : public PrintBackend {
  public:
    void drawText(double x, double y, int rotation, const PrintFont& font,
                  const QString& text) override;
    void drawLine(double x1, double y1, double x2, double y2, int penWidth) override;
    void drawRect(double x1, double y1, double x2, double y2, int penWidth, BrushStyle brush,
                  std::uint32_t brushColor) override;
    void drawImage(double x1, double y1, double x2, double y2, const QImage& image) override;

    void turnPage(TOrientation orientation) override;

  protected:
    // Opens a job on `device` whose first page is in `orientation`. A page is laid out when
    // the first thing is drawn on it (or the next page or the end comes), so that a page still
    // blank can be turned.
    void openJob(QPagedPaintDevice* device, TOrientation orientation);
    // Ends the current page (a blank one too) and opens the next in `orientation`.
    void nextPage(TOrientation orientation);
    // Finishes the job; throws EPrintError when the device refused to start painting.
    void closeJob();
    bool jobOpen() const { return device_ != nullptr; }
    QPointF toDevice(double x, double y) const;

  private:
    // `image` as the device stores a one-bit picture one bit to the pixel and losslessly: colour
    // 0 black, colour 1 white. Other images as they are. Recent conversions are kept, so that
    // a form drawn on many pages stays one image of the file.
    const QImage& blackOnWhite(const QImage& image);
    // Lays out the page waiting to start; false when the device cannot be painted on.
    bool ensurePage();
    void setPen(int penWidth);
    // The pen that draws text in `colour`; the one in use when it already does.
    void setTextColour(std::uint32_t colour);
    QPainter painter_;
    QPagedPaintDevice* device_ = nullptr;
    bool pagePending_ = false;
    bool failed_ = false;
    TOrientation pageOrientation_ = TOrientation::Portrait;
    std::deque<std::pair<qint64, QImage>> converted_;
};
