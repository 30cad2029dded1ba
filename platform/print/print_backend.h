#pragma once

#include <QString>
#include <string>

#include "platform/core/exception.h"
#include "platform/print/print_font.h"

class QImage;

// A print job could not be started or written.
class EPrintError : public Exception {
  public:
    using Exception::Exception;
};

enum class TOrientation { Portrait, Landscape };

enum class BrushStyle { Solid, Clear };

struct PrintJob {
    QString title;
    TOrientation orientation = TOrientation::Portrait;
    bool duplex = false;
    int copies = 1;
};

// Where a report printer's pages go. Positions are inches from the top-left corner of the
// page, texts are placed by the left end of their baseline, rotations are degrees counter-
// clockwise, pen widths are device units (1/resolution() inch).
class PrintBackend {
  public:
    virtual ~PrintBackend() = default;

    virtual bool supportsDuplex() const = 0;
    // Device units per inch.
    virtual double resolution() const = 0;
    // The orientation the output is set to before any job sets its own.
    virtual TOrientation defaultOrientation() const { return TOrientation::Portrait; }

    // Opens the job on its first page; throws EPrintError when it cannot.
    virtual void begin(const PrintJob& job) = 0;
    // Ends the current page and starts one in `orientation`.
    virtual void newPage(TOrientation orientation) = 0;
    // Turns the current page, on which nothing has been drawn yet, to `orientation`.
    virtual void turnPage(TOrientation orientation) = 0;
    // Two-sided printing switched inside a job.
    virtual void setDuplex(bool on) = 0;
    // Finishes the job (the output is complete afterwards).
    virtual void end() = 0;
    // While on, the jobs of one run follow each other in one output where each would otherwise
    // stand alone; switching it off completes that output. A PDF file keeps every job of the
    // session anyway, and a printer keeps every job apart.
    virtual void joinJobs(bool) {}
    // The file the last job was written to; empty for an output that is no file.
    virtual std::string outputFile() const { return {}; }
    // The file the current job reaches as a whole when it ends and that exists only from then
    // on, so that its presence tells the job came out; empty where the output cannot tell (a
    // printer, a file that takes every job).
    virtual std::string jobFileOnceOut() const { return {}; }

    virtual void drawText(double x, double y, int rotation, const PrintFont& font,
                          const QString& text) = 0;
    virtual void drawLine(double x1, double y1, double x2, double y2, int penWidth) = 0;
    virtual void drawRect(double x1, double y1, double x2, double y2, int penWidth,
                          BrushStyle brush, std::uint32_t brushColor) = 0;
    virtual void drawImage(double x1, double y1, double x2, double y2, const QImage& image) = 0;
};
