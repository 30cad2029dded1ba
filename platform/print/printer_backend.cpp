/*
 * Drives a QPrinter for the backend calls. begin applies the job's title, copies, duplex setting
 * and a letter-sized, zero-margin layout, checks that the printer can start, then hands it to
 * openJob. newPage and end pass through to nextPage and closeJob. Duplex is set only when the
 * printer reports a long-side or automatic mode.
 */
#include "platform/print/printer_backend.h"

#include <QPageLayout>
#include <QPrinter>
#include <QPrinterInfo>

namespace {

QPageLayout::Orientation qtOrientation(TOrientation o) {
    return o == TOrientation::Landscape ? QPageLayout::Landscape : QPageLayout::Portrait;
}

}  // namespace

PrinterBackend::PrinterBackend(std::unique_ptr<QPrinter> printer) : printer_(std::move(printer)) {}

// Any job still open is closed; errors are swallowed so that the destructor never throws.
PrinterBackend::~PrinterBackend() {
    try {
        closeJob();
    } catch (...) {
    }
}

// HighResolution makes the device use the printer's own resolution, which resolution() then
// reports.
std::unique_ptr<PrinterBackend> PrinterBackend::systemDefault() {
    QPrinterInfo info = QPrinterInfo::defaultPrinter();
    if (info.isNull()) return nullptr;
    return std::make_unique<PrinterBackend>(
        std::make_unique<QPrinter>(info, QPrinter::HighResolution));
}

bool PrinterBackend::supportsDuplex() const {
    // The system is asked for the printer's modes by name on each call.
    const QList<QPrinter::DuplexMode> modes =
        QPrinterInfo::printerInfo(printer_->printerName()).supportedDuplexModes();
    return modes.contains(QPrinter::DuplexLongSide) || modes.contains(QPrinter::DuplexAuto);
}

double PrinterBackend::resolution() const { return printer_->resolution(); }

TOrientation PrinterBackend::defaultOrientation() const {
    return printer_->pageLayout().orientation() == QPageLayout::Landscape ? TOrientation::Landscape
                                                                          : TOrientation::Portrait;
}

void PrinterBackend::begin(const PrintJob& job) {
    // Any job still open is closed before the new one is set up.
    end();
    printer_->setDocName(job.title);
    printer_->setCopyCount(job.copies);
    if (supportsDuplex())
        printer_->setDuplex(job.duplex ? QPrinter::DuplexLongSide : QPrinter::DuplexNone);
    // Full page with zero margins makes inch positions count from the paper's corner.
    printer_->setFullPage(true);
    printer_->setPageLayout(QPageLayout(QPageSize(QPageSize::Letter),
                                        qtOrientation(job.orientation), QMarginsF(0, 0, 0, 0)));
    // Painting starts with the first page's drawing; a printer the system does not know is
    // refused here already.
    const bool known =
        !QPrinterInfo::printerInfo(printer_->printerName()).isNull() ||
        (printer_->outputFormat() == QPrinter::PdfFormat && !printer_->outputFileName().isEmpty());
    // A PDF output with a file name passes even though the system knows no printer by that name.
    if (!printer_->isValid() || !known)
        throw EPrintError("The printer " + printer_->printerName().toStdString() +
                          " cannot start the job");
    openJob(printer_.get(), job.orientation);
}

void PrinterBackend::newPage(TOrientation orientation) { nextPage(orientation); }

void PrinterBackend::setDuplex(bool on) {
    // On a printer without long-side or automatic duplex, this call does nothing.
    if (supportsDuplex()) printer_->setDuplex(on ? QPrinter::DuplexLongSide : QPrinter::DuplexNone);
}

void PrinterBackend::end() { closeJob(); }
