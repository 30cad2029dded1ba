/*
 * Works with mail-log pages without any window. writeScratchPicture encodes a picture as TIFF into
 * TMailLog's scratch file, and storePage then stores that file, so the write must come first.
 * storePage replaces the page with the same certified number and page when Locate finds it, and
 * otherwise inserts a new row. stampOrders scans tbSingleOrder once for order numbers in the
 * range, then loads, stamps and saves each matching order. printPictureJob scales a picture onto a
 * letter sheet and puts the printer's orientation back afterwards.
 */
#include "app/mail_log/mail_log_pages.h"

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <vector>

#include "data/data_module.h"
#include "data/mail_log.h"
#include "data/order.h"
#include "data/record_fields.h"
#include "platform/print/report_printer.h"
#include "platform/scan/image_error.h"
#include "platform/scan/tiff_page.h"

namespace maillog {
namespace {

// Letter size in inches. The rectangle passed to PrintBitmapRect is derived in these units.
constexpr double kLetterWidth = 8.5, kLetterHeight = 11.0;

// The order numbers of tbSingleOrder from `start` to `end`, ascending, each once.
std::vector<int> orderNumbersBetween(int start, int end) {
    TXbDataSet& orders = dataModule().tbSingleOrder;
    std::vector<int> numbers;
    // Walks the whole filtered table, so its cursor ends up past the last row.
    for (orders.First(); !orders.Eof(); orders.Next()) {
        const int n = rec::integer(orders, "ORDER");
        if (n >= start && n <= end) numbers.push_back(n);
    }
    // Duplicate order numbers are visited only once; for example, rows numbered 5, 3 and 5 give 3
    // and 5.
    std::sort(numbers.begin(), numbers.end());
    numbers.erase(std::unique(numbers.begin(), numbers.end()), numbers.end());
    return numbers;
}

}  // namespace

void writeScratchPicture(const QImage& picture) {
    const int dpi = tiffpage::dotsPerInch(picture);
    // Uses the picture's own resolution when it has one, and kScanDpi otherwise.
    const std::string bytes = tiffpage::encode(picture, dpi > 0 ? dpi : kScanDpi);
    const std::string file = TMailLog::ScratchFile();
    std::remove(file.c_str());
    std::ofstream out(file, std::ios::binary);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    out.close();
    // The stream is checked after close, so a failure to open, write or flush is caught. The
    // partial file is removed so it can never be stored.
    if (!out) {
        std::remove(file.c_str());
        throw EImageError("Cannot create file " + file);
    }
}

void storePage(TMailLog& log) {
    // When Locate finds a page with the same certified number and page, it moves tbMailLog onto it
    // and Replace overwrites it. A rescanned page therefore replaces its row rather than adding a
    // second one.
    if (TMailLog::Locate(log.CertNo, log.Page))
        log.Replace();
    else
        log.InsertNew();
}

int stampOrders(const std::string& certNo, const std::string& page, int start, int end,
                const std::function<void(long long)>& progress) {
    int stamped = 0;
    for (int n : orderNumbersBetween(start, end)) {
        TOrder order;
        order.LoadByOrderNo(n);
        // The comparison is exact, so a certified number that differs only in spaces or case is
        // not stamped.
        if (order.DMV2 != certNo) continue;
        // Progress is reported before the save, as an offset from start. For example, with start
        // 100, order 130 reports 30.
        if (progress) progress(static_cast<long long>(n) - start);
        order.DMV3 = page;
        if (order.Save(n)) ++stamped;
    }
    return stamped;
}

void printPictureJob(TReportPrinter& printer, const QImage& picture) {
    // The printer's orientation is saved here and restored both when the job cannot start and
    // after it ends.
    const TOrientation before = printer.Orientation();
    printer.SetTitle(kViewerPrintTitle);
    printer.SetOrientation(TOrientation::Portrait);
    printer.SetCopies(1);
    try {
        printer.BeginDoc();
    } catch (...) {
        printer.SetOrientation(before);
        throw;
    }
    // The smaller of the two ratios keeps the picture's shape. For example, 1700 by 2200 pixels
    // gives 0.005 and fills 8.5 by 11 inches, while 2000 by 2000 gives 0.00425 and prints 8.5 by
    // 8.5 inches.
    const double scale = std::min(kLetterWidth / picture.width(), kLetterHeight / picture.height());
    printer.PrintBitmapRect(0, 0, picture.width() * scale, picture.height() * scale, picture);
    printer.EndDoc();
    printer.SetOrientation(before);
}

}  // namespace maillog
