#pragma once

#include <memory>

#include "platform/print/painter_backend.h"

class QPrinter;

// Prints on a system printer (CUPS) through QPrinter: letter paper, zero margins, the
// printer's own resolution.
class PrinterBackend final : public PainterBackend {
  public:
    explicit PrinterBackend(std::unique_ptr<QPrinter> printer);
    ~PrinterBackend() override;

    // The system's default printer; nullptr when no printer is set up.
    static std::unique_ptr<PrinterBackend> systemDefault();

    QPrinter& printer() { return *printer_; }

    bool supportsDuplex() const override;
    double resolution() const override;
    TOrientation defaultOrientation() const override;
    void begin(const PrintJob& job) override;
    void newPage(TOrientation orientation) override;
    void setDuplex(bool on) override;
    void end() override;

  private:
    std::unique_ptr<QPrinter> printer_;
};
