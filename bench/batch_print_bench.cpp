// A vehicle print batch of short-lien orders (the first argument, 200 unless given) printed to
// one PDF file over form images of the real size (2550x3300 pixels, a letter page at 300 to the
// inch), as the batch run prints it: one job per order, both packets. Prints the run's time,
// the time and bytes per page, the file's size, and what the same pages would take with every
// form image stored on each page.
#include <QApplication>
#include <QFileInfo>
#include <QPainter>
#include <QProcess>
#include <QRegularExpression>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "bench_common.h"
#include "data/data_module.h"
#include "documents/batch_runs.h"
#include "platform/print/pdf_backend.h"
#include "support/document_kit.h"
#include "support/form_markers.h"

namespace {

constexpr int kDefaultOrders = 200;
const QSize kFormSize(2550, 3300);

// A form image with the ink of a real form: ruled boxes and captions over the marker.
QImage realisticForm(const std::string& number) {
    QImage image = markedForm(number, kFormSize);
    QPainter p(&image);
    p.setPen(QPen(Qt::black, 3));
    for (int y = 150; y < kFormSize.height() - 150; y += 90) p.drawLine(120, y, 2430, y);
    for (int x = 120; x < kFormSize.width(); x += 330) p.drawLine(x, 150, x, 3150);
    QFont font("Liberation Sans");
    font.setPixelSize(28);
    p.setFont(font);
    for (int y = 180; y < kFormSize.height() - 150; y += 90)
        p.drawText(140, y + 30, QString("FORM %1 LINE %2 CAPTION").arg(number.c_str()).arg(y));
    return image.convertToFormat(QImage::Format_Mono);
}

long fileSize(const std::string& file) {
    return static_cast<long>(QFileInfo(QString::fromStdString(file)).size());
}

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const std::string folder = BenchFolder(argc, argv, "batch-print-bench-");
    const int kOrders = argc > 1 ? std::max(1, std::atoi(argv[1])) : kDefaultOrders;

    DocumentKit kit;
    {
        BenchTimer t{"fill_orders"};
        for (int i = 0; i < kOrders; ++i) {
            const int order = 5000 + i;
            kit.addRow("tbOrders", {{"ORDER", std::to_string(order)},
                                    {"HOLD", "SL"},
                                    {"STATE", "CA"},
                                    {"CUSTOMER", "B1"},
                                    {"REQNO", "RQ"},
                                    {"COLOR", "REF"},
                                    {"MAKE", "HONDA"}});
            kit.addParty(order, "R", "OWNER " + std::to_string(order), "", "1 Main St", "San Jose",
                         "CA", "95112");
            kit.addParty(order, "L", "LENDER " + std::to_string(order), "LOAN DEPT", "PO Box 9",
                         "Fresno", "CA", "93706");
            kit.state.SelectedLiens.push_back(std::to_string(order));
        }
    }
    {
        BenchTimer t{"make_forms"};
        // The kit's small marked images give way to one-bit forms of the real size.
        for (size_t i = 0; i < kit.formImages.size(); ++i)
            kit.formImages[i] = realisticForm(kit.loadedFormNumbers[i]);
    }
    kit.company.Load();

    const std::string pdf = folder + "/batch.pdf";
    TReportPrinter printer(std::make_unique<PdfBackend>(pdf));
    DocumentContext c = kit.context(printer);
    BatchRun run;
    run.mailDate = dates::EncodeDate(2026, 3, 10);
    run.certNumber = "94071118990000000018";

    const auto start = std::chrono::steady_clock::now();
    const int handled = bVLien(c, run).printed;
    const double ms =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();

    // The same batch on the recorder gives the page and image counts.
    for (int i = 0; i < kOrders; ++i) {
        kit.loadOrder(5000 + i);
        kit.order.Lien = 0;
        kit.order.Sale = 0;
        kit.order.Billed = 0;
        kit.order.Form1 = false;
        (void)kit.order.Save(5000 + i);
    }
    kit.recorder().clear();
    DocumentContext recorded = kit.context();
    bVLien(recorded, run);
    int pages = 0, images = 0;
    for (const PrintOp& op : kit.recorder().ops()) {
        if (op.kind == PrintOp::Kind::Begin || op.kind == PrintOp::Kind::NewPage) ++pages;
        if (op.kind == PrintOp::Kind::Image) ++images;
    }

    // One page holding one form image: what each image drawn costs when stored every time.
    const std::string single = folder + "/one-form.pdf";
    {
        TReportPrinter one(std::make_unique<PdfBackend>(single));
        one.SetTitle("One form");
        one.BeginDoc();
        one.PrintBitmap300(0, 0, kit.formImages.front());
        one.EndDoc();
    }
    const long imageBytes = fileSize(single);
    std::printf("orders %d\n", handled);
    std::printf("pages %d\n", pages);
    std::printf("form_images_drawn %d\n", images);
    std::printf("run_s %.2f\n", ms / 1000);
    std::printf("ms_per_page %.2f\n", pages ? ms / pages : 0.0);
    std::printf("pdf_bytes %ld\n", fileSize(pdf));
    std::printf("bytes_per_page %.0f\n", pages ? double(fileSize(pdf)) / pages : 0.0);
    QProcess info;
    info.start("pdfinfo", {QString::fromStdString(pdf)});
    info.waitForFinished(60000);
    const QString infoText = QString::fromUtf8(info.readAllStandardOutput());
    std::printf("pdf_pages %s\n",
                qPrintable(QRegularExpression(R"(Pages:\s+(\d+))").match(infoText).captured(1)));
    std::printf("one_image_pdf_bytes %ld\n", imageBytes);
    std::printf("pdf_bytes_if_stored_per_drawing %ld\n", imageBytes * images);
    std::filesystem::remove_all(folder);
    return 0;
}
