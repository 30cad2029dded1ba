/*
 * Keeps the job settings, text cursor, font, pen and brush, and passes each drawing call to a
 * PrintBackend only while a job is open (printing_). BeginDoc builds a PrintJob from the stored
 * settings and opens it. EndDoc closes it and hands any output file's name to the handler. Outside
 * a job, Print and LineTo still move the cursor and pen but draw nothing. SetBackend and
 * SetupDialog end any open job before swapping backends.
 */
#include "platform/print/report_printer.h"

#include <QDialogButtonBox>
#include <QImage>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <algorithm>
#include <cmath>
#include <numbers>

#include "platform/core/program_options.h"
#include "platform/print/pdf_backend.h"
#include "platform/print/printer_backend.h"
#include "platform/ui/ansi_text.h"
#include "platform/ui/user_dialogs.h"

namespace {

constexpr double kDefaultTabSpacing = 0.5;

// The system printer when one is set up, otherwise a PDF folder.
std::unique_ptr<PrintBackend> defaultBackend() {
    if (auto printer = PrinterBackend::systemDefault()) return printer;
    return std::make_unique<PdfBackend>(PdfBackend::defaultFolder());
}

}  // namespace

TReportPrinter::TReportPrinter() : TReportPrinter(defaultBackend()) {}

// orientation_ is declared after backend_, so backend_ is already set when its default orientation
// is read.
TReportPrinter::TReportPrinter(std::unique_ptr<PrintBackend> backend)
    : backend_(std::move(backend)), orientation_(backend_->defaultOrientation()) {}

// A destructor must not throw, so a failing end of the last open job is swallowed.
TReportPrinter::~TReportPrinter() {
    try {
        EndDoc();
    } catch (...) {
    }
}

std::unique_ptr<PrintBackend> TReportPrinter::backendFor(const std::vector<std::string>& args) {
    // Read as the start-up checked it, from any argument list (the program's name first or not).
    if (const auto file = cli::parseProgramOptions(args).printToPdf)
        return std::make_unique<PdfBackend>(*file);
    return defaultBackend();
}

void TReportPrinter::SetBackend(std::unique_ptr<PrintBackend> backend) {
    // The open job is finished on the backend that began it before that backend is dropped.
    EndDoc();
    backend_ = std::move(backend);
}

void TReportPrinter::SetDuplex(bool on) {
    duplex_ = on;
    // Outside a job the value only waits for the next BeginDoc, which also checks supportsDuplex.
    if (printing_) backend_->setDuplex(on);
}

void TReportPrinter::BeginDoc() {
    if (printing_) throw EPrintError("A print job is already open");
    PrintJob job;
    job.title = ui::fromAnsi(title_);
    job.orientation = orientation_;
    job.duplex = duplex_ && backend_->supportsDuplex();
    job.copies = copies_;
    // printing_ is set only after begin returns, so a begin that throws leaves no job open.
    backend_->begin(job);
    printing_ = true;
}

void TReportPrinter::NewPage() {
    if (printing_) backend_->newPage(orientation_);
}

void TReportPrinter::SetPageOrientation(TOrientation orientation) {
    if (printing_) backend_->turnPage(orientation);
}

void TReportPrinter::EndDoc() {
    if (!printing_) return;
    // Cleared before end(), so a throwing end still counts as closed and the destructor does not
    // end it again.
    printing_ = false;
    backend_->end();
    if (fileWritten_) {
        const std::string file = backend_->outputFile();
        // An empty name means the job did not go to a file, so the handler is not called.
        if (!file.empty()) fileWritten_(file);
    }
}

void TReportPrinter::GotoXY(double x, double y) {
    x_ = x;
    y_ = y;
}

// Folds any input into 0..359: -90 gives 270 and 450 gives 90.
void TReportPrinter::SetFontRotation(int degrees) { rotation_ = ((degrees % 360) + 360) % 360; }

double TReportPrinter::nextTabStop(double x) const {
    // Without the epsilon, a cursor sitting on a stop could stay there instead of moving on. With
    // no set stops, x = 1.0 gives floor(2) + 1 = 3, so 1.5, and x = 1.2 also gives 1.5.
    constexpr double kEpsilon = 1e-9;
    for (double stop : tabs_)
        if (stop > x + kEpsilon) return stop;
    return (std::floor(x / kDefaultTabSpacing + kEpsilon) + 1) * kDefaultTabSpacing;
}

void TReportPrinter::SetTab(double x) {
    // upper_bound keeps tabs_ sorted, which nextTabStop relies on; a duplicate goes after its
    // equal.
    tabs_.insert(std::upper_bound(tabs_.begin(), tabs_.end(), x), x);
}

void TReportPrinter::Print(const std::string& text) {
    const double angle = rotation_ * std::numbers::pi / 180;
    // Page y grows downward, so counter-clockwise turning needs -sin. At 90 degrees dx is 0 and dy
    // is -1, so the text runs up the page.
    const double dx = std::cos(angle), dy = -std::sin(angle);  // along the baseline
    const QString all = ui::fromAnsi(text);
    double along = 0;  // inches from the start of the text
    const QStringList pieces = all.split(u'\t');
    for (qsizetype i = 0; i < pieces.size(); ++i) {
        // Stops are x positions, so a tab sets the offset to the stop's distance from where the
        // text started.
        if (i > 0) along = nextTabStop(x_ + along) - x_;
        if (!pieces[i].isEmpty()) {
            if (printing_)
                backend_->drawText(x_ + along * dx, y_ + along * dy, rotation_, font_, pieces[i]);
            // The width is added even with no job open, so the cursor moves the same either way.
            along += textWidthInches(font_, pieces[i]);
        }
    }
    x_ += along * dx;
    y_ += along * dy;
}

void TReportPrinter::PrintXY(double x, double y, const std::string& text) {
    GotoXY(x, y);
    Print(text);
}

void TReportPrinter::PrintCenter(const std::string& text, double centre) {
    // Only x moves; the text stays on the cursor's current y.
    x_ = centre - TextWidth(text) / 2;
    Print(text);
}

double TReportPrinter::TextWidth(const std::string& text) const {
    return textWidthInches(font_, ui::fromAnsi(text));
}

void TReportPrinter::SetBrush(BrushStyle style, std::uint32_t color) {
    brush_ = style;
    brushColor_ = color;
}

void TReportPrinter::MoveTo(double x, double y) {
    penX_ = x;
    penY_ = y;
}

void TReportPrinter::LineTo(double x, double y) {
    if (printing_) backend_->drawLine(penX_, penY_, x, y, penWidth_);
    MoveTo(x, y);
}

void TReportPrinter::Rectangle(double x1, double y1, double x2, double y2) {
    if (printing_) backend_->drawRect(x1, y1, x2, y2, penWidth_, brush_, brushColor_);
}

void TReportPrinter::PrintBitmapRect(double x1, double y1, double x2, double y2,
                                     const QImage& image) {
    if (printing_) backend_->drawImage(x1, y1, x2, y2, image);
}

void TReportPrinter::PrintBitmap300(double x, double y, const QImage& image) {
    // For example, 2550 x 3300 pixels cover 8.5 x 11 inches.
    PrintBitmapRect(x, y, x + image.width() / 300.0, y + image.height() / 300.0, image);
}

bool TReportPrinter::SetupDialog() {
    // When the current backend is a PrinterBackend, the dialog opens with that printer chosen.
    auto printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
    if (auto* current = dynamic_cast<PrinterBackend*>(backend_.get()))
        printer->setPrinterName(current->printer().printerName());
    QPrintDialog dialog(printer.get());
    dialog.setObjectName("PrintSetupDialog");
    // The dialog chooses the printer here; nothing prints when it closes.
    if (auto* buttons = dialog.findChild<QDialogButtonBox*>())
        if (QPushButton* ok = buttons->button(QDialogButtonBox::Ok)) ok->setText("OK");
    if (ui::runDialog(dialog) != QDialog::Accepted) return false;
    // A PDF file chosen in the dialog becomes a PdfBackend. Otherwise the configured QPrinter
    // itself moves into a PrinterBackend.
    if (printer->outputFormat() == QPrinter::PdfFormat && !printer->outputFileName().isEmpty())
        SetBackend(std::make_unique<PdfBackend>(printer->outputFileName().toStdString()));
    else
        SetBackend(std::make_unique<PrinterBackend>(std::move(printer)));
    return true;
}
