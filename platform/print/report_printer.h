#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/print/print_backend.h"

class QImage;

// The program's report printer: a print job on letter paper with positions in inches from the
// top-left corner of the page, and the cursor, font, pen and brush that printing code sets
// before it draws. Texts are table text (Windows-1252 bytes). Pages go to a backend: the
// system printer, a PDF file, or a recorder in tests. Drawing while no job is open (a job that
// could not start) goes nowhere and is no error.
class TReportPrinter {
  public:
    // The system's default printer; a PDF folder (PdfBackend::defaultFolder()) when no printer
    // is set up.
    TReportPrinter();
    explicit TReportPrinter(std::unique_ptr<PrintBackend> backend);
    ~TReportPrinter();
    TReportPrinter(const TReportPrinter&) = delete;
    TReportPrinter& operator=(const TReportPrinter&) = delete;

    // The backend the program's arguments ask for: "--print-to-pdf FILE" adds every job of the
    // run to that PDF file (a folder of one file per job when FILE does not end in ".pdf");
    // otherwise as the default constructor.
    static std::unique_ptr<PrintBackend> backendFor(const std::vector<std::string>& args);

    // Ends an open job, then prints to `backend`.
    void SetBackend(std::unique_ptr<PrintBackend> backend);
    PrintBackend& Backend() { return *backend_; }

    // Job settings, taken by the next BeginDoc. Orientation and duplex may also change inside
    // a job: the orientation applies from the next page.
    void SetTitle(const std::string& title) { title_ = title; }
    const std::string& Title() const { return title_; }
    TOrientation Orientation() const { return orientation_; }
    void SetOrientation(TOrientation orientation) { orientation_ = orientation; }
    bool SupportsDuplex() const { return backend_->supportsDuplex(); }
    bool Duplex() const { return duplex_; }
    void SetDuplex(bool on);
    int Copies() const { return copies_; }
    void SetCopies(int copies) { copies_ = copies < 1 ? 1 : copies; }

    // Starts the job on its first page; throws EPrintError when the printer or file cannot
    // start it (the job is then not open).
    void BeginDoc();
    void NewPage();
    // Turns the current page while nothing is drawn on it yet; later pages keep Orientation().
    void SetPageOrientation(TOrientation orientation);
    // Finishes the job; nothing happens when none is open. A job written to a file is then
    // told to the handler below.
    void EndDoc();
    // Called with the file's name after each job that went to a file.
    void SetFileWrittenHandler(std::function<void(const std::string& file)> handler) {
        fileWritten_ = std::move(handler);
    }
    bool Printing() const { return printing_; }

    // The text cursor: where the next text's baseline starts.
    void GotoXY(double x, double y);
    double XPos() const { return x_; }
    double YPos() const { return y_; }

    void SetFont(const PrintFont& font) { font_ = font; }
    const PrintFont& Font() const { return font_; }
    void SetFontSize(double points) { font_.size = points; }
    // Degrees counter-clockwise (90: the text runs up the page); kept modulo 360.
    void SetFontRotation(int degrees);
    int FontRotation() const { return rotation_; }

    // Prints at the cursor, the left end of the baseline there, and moves the cursor to the
    // end of the text. A tab moves on to the next tab stop: the stops set by SetTab (inches
    // from the left edge), then every half inch.
    void Print(const std::string& text);
    void PrintXY(double x, double y, const std::string& text);
    // Prints centred on the vertical line at `centre`, on the cursor's line.
    void PrintCenter(const std::string& text, double centre);
    // The printed width of `text` in the current font, in inches.
    double TextWidth(const std::string& text) const;
    void SetTab(double x);
    void ClearTabs() { tabs_.clear(); }

    // Lines and boxes: the pen width is in device units (1/XDPI() inch); boxes are filled with
    // the brush (solid white, as a fresh canvas has, until set otherwise).
    void SetPenWidth(int width) { penWidth_ = width; }
    int PenWidth() const { return penWidth_; }
    void SetBrush(BrushStyle style, std::uint32_t color = 0xFFFFFF);
    void MoveTo(double x, double y);
    void LineTo(double x, double y);
    void Rectangle(double x1, double y1, double x2, double y2);

    // A bitmap stretched over the rectangle.
    void PrintBitmapRect(double x1, double y1, double x2, double y2, const QImage& image);
    // A bitmap with its top-left corner at (x, y), each pixel 1/300 inch whatever the device.
    void PrintBitmap300(double x, double y, const QImage& image);
    double XDPI() const { return backend_->resolution(); }
    double YDPI() const { return backend_->resolution(); }

    // The printer set-up dialog (printer choice and its settings), run through the dialog
    // seam. On OK the chosen printer (or PDF file) becomes the backend; returns true then.
    bool SetupDialog();

  private:
    double nextTabStop(double x) const;

    std::unique_ptr<PrintBackend> backend_;
    std::string title_;
    TOrientation orientation_;
    bool duplex_ = false;
    int copies_ = 1;
    bool printing_ = false;
    double x_ = 0, y_ = 0;
    double penX_ = 0, penY_ = 0;
    PrintFont font_;
    int rotation_ = 0;
    std::vector<double> tabs_;
    int penWidth_ = 1;
    BrushStyle brush_ = BrushStyle::Solid;
    std::uint32_t brushColor_ = 0xFFFFFF;
    std::function<void(const std::string&)> fileWritten_;
};
