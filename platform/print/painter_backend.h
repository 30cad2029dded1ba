#pragma once

#include <QPainter>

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

  protected:
    // Starts painting on `device`; false when the device refuses.
    bool startPainting(QPagedPaintDevice* device);
    void stopPainting();
    bool painting() const { return painter_.isActive(); }
    QPointF toDevice(double x, double y) const;

  private:
    void setPen(int penWidth);
    QPainter painter_;
};
