#pragma once

#include <QImage>
#include <string>
#include <vector>

#include "platform/print/print_backend.h"

// One operation that reached the recorder, with every value it was given.
struct PrintOp {
    enum class Kind { Begin, NewPage, Duplex, End, Text, Line, Box, Image };
    explicit PrintOp(Kind k) : kind(k) {}
    PrintOp(Kind k, double ax1, double ay1, double ax2, double ay2)
        : kind(k), x1(ax1), y1(ay1), x2(ax2), y2(ay2) {}

    Kind kind;
    double x1 = 0, y1 = 0, x2 = 0, y2 = 0;  // inches; a text uses x1, y1
    int rotation = 0;
    int penWidth = 0;
    PrintFont font;
    std::string text;  // a text's characters as UTF-8; a job's title
    PrintJob job;      // Begin: the job; NewPage: its orientation
    BrushStyle brush = BrushStyle::Solid;
    int imageWidth = 0, imageHeight = 0;
    QImage image;  // the bitmap drawn (shared, not copied)

    // One line such as: text 1.000 2.000 r90 "Arial" 12 bold "ORDER"
    std::string toString() const;
};

// The backend for tests: keeps every operation with its values, draws nothing. It can be told
// that it prints two-sided and that its printer cannot start.
class RecordingBackend final : public PrintBackend {
  public:
    explicit RecordingBackend(bool duplexCapable = true, bool failsToStart = false)
        : duplexCapable_(duplexCapable), failsToStart_(failsToStart) {}

    const std::vector<PrintOp>& ops() const { return ops_; }
    std::vector<std::string> lines() const;
    void clear() { ops_.clear(); }

    bool supportsDuplex() const override { return duplexCapable_; }
    double resolution() const override { return 300; }
    void begin(const PrintJob& job) override;
    void newPage(TOrientation orientation) override;
    void setDuplex(bool on) override;
    void end() override;
    void drawText(double x, double y, int rotation, const PrintFont& font,
                  const QString& text) override;
    void drawLine(double x1, double y1, double x2, double y2, int penWidth) override;
    void drawRect(double x1, double y1, double x2, double y2, int penWidth, BrushStyle brush,
                  std::uint32_t brushColor) override;
    void drawImage(double x1, double y1, double x2, double y2, const QImage& image) override;

  private:
    bool duplexCapable_;
    bool failsToStart_;
    std::vector<PrintOp> ops_;
};
